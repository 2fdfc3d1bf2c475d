// The five pages of the Add Administrator sheet: general (name and
// contact), privilege class, authorized policy domains, authorized storage
// pools and password; and what the administrator Properties sheet shares
// with it: the class page and the authorization pages (placed by an id
// table), reading an administrator's privileges from its row and the GRANT
// they make. The pages keep their values and turn clicks into the enabling
// across pages; they send nothing, and no flag of theirs counts in the Add
// sheet.
#pragma once

#include <string>
#include <vector>

#include <cstdint>
#include <initializer_list>

#include "client/conv.h"
#include "client/sheetbase.h"
#include "platform/controls.h"
#include "platform/tabctrl.h"

class CAdmAddDlg;

namespace admadd::ids {
inline constexpr UINT kAddDlg = 320;
inline constexpr int kAddTab = 1074, kAddOk = 4022, kAddCancel = 4023, kAddHelp = 1075;
inline constexpr UINT kPg1 = 124, kPg3 = 126, kPg4 = 127, kPg5 = 129, kPg6 = 321;
inline constexpr int kPg1Name = 1079, kPg1Contact = 1080;
inline constexpr int kPg3System = 1082, kPg3Specific = 1083, kPg3None = 1088, kPg3Analyst = 1084,
                     kPg3Operator = 1085, kPg3Policy = 1086, kPg3Storage = 1087;
inline constexpr int kPg6Password = 1107, kPg6Reenter = 1109;
// Class radio indexes of page 3, in the group's order System, None, Specific.
inline constexpr int kClassSystem = 0, kClassNone = 1, kClassSpecific = 2;
// Radio indexes of pages 4 and 5.
inline constexpr int kUnrestricted = 0, kRestricted = 1;

// The controls of a privilege-class page.
struct ClassIds {
  int system, specific, none, analyst, op, policy, storage;
};
inline constexpr ClassIds kPg3Ids{kPg3System, kPg3Specific, kPg3None, kPg3Analyst, kPg3Operator, kPg3Policy,
                                  kPg3Storage};
// The controls of an authorization page (domains or pools).
struct AuthIds {
  int unrestricted, restricted, allLabel, all, authLabel, auth, add, del;
};
inline constexpr AuthIds kPg4Ids{1089, 1090, 1091, 1092, 1093, 1094, 1095, 1096};
inline constexpr AuthIds kPg5Ids{1097, 1098, 1099, 1100, 1102, 1103, 1101, 1104};
}  // namespace admadd::ids

namespace admsheet {

// A code or number of a row: an unsigned value, or a signed one's bits;
// 0 when the cell holds neither.
std::uint32_t Num(const vrt::RespRow& row, std::size_t j);
// The text of a cell; empty when it holds none.
std::string Text(const vrt::RespRow& row, std::size_t j);
// The blank-separated words of a text, each cut to maxLen characters.
std::vector<std::string> Words(const char* text, std::size_t maxLen = std::string::npos);
// The names joined by ",".
std::string Join(const std::vector<std::string>& names);
// A command from a template whose parameters 1, 2, ... are the values.
bool Expand(const char* tmpl, std::initializer_list<std::string> values, std::string& cmd);
// Overwrites a secret before it is emptied.
void Wipe(std::string& s);
// Wipes a secret when the scope that holds it ends, on every path out.
struct WipeOnExit {
  std::string& s;
  ~WipeOnExit() { Wipe(s); }
};
// Whether the newest recorded message holds one of the words.
bool NewestHolds(const vrt::MsgRecord& rec, std::initializer_list<const char*> words);
// The client's warning about a contact text the server refused.
inline constexpr unsigned kMsgContactRefused = 8018;

// What an authorization page chose for its privilege class.
enum class AuthChoice { NotChosen, Unrestricted, Restricted };

// The privilege classes the class page and the authorization pages choose.
struct Grant {
  std::vector<std::string> classes;  // "SYSTEM", or of "A", "O", "P", "ST" in this order
  bool system = false, analyst = false, op = false;
  AuthChoice policy = AuthChoice::NotChosen, storage = AuthChoice::NotChosen;
  std::vector<std::string> domains, pools;  // the authorized names of a restricted choice
  bool none = false;                        // None, or Specific with no class: nothing is granted
};

// "GRANT AUTH name CLASS=..." with the authorized domains and pools of a
// restricted choice.
bool BuildGrant(const std::string& name, const Grant& g, std::string& cmd);

// The GRANT built and measured before anything of a sheet's Apply is sent.
// Failed: the messages are recorded; TooLong: also which list to shorten,
// the longer one.
enum class GrantFit { Fits, Failed, DomainsTooLong, PoolsTooLong };
GrantFit BuildMeasuredGrant(const char* method, const std::string& name, const Grant& g, std::string& cmd);

}  // namespace admsheet

namespace admsheet {
// The queries of both sheets, each its own sequence: the administrator's
// row into adminCB (none without an administrator), then the policy domain
// names and the storage pool names; a server with no domain or pool is no
// failure. 0, or the failing code with the messages recorded.
short QueryAdminAndLists(const char* method, const std::string* admin, vrt::CVrtCallBack* adminCB,
                         vrt::CVrtCallBack* domainsCB, vrt::CVrtCallBack* poolsCB);
}  // namespace admsheet

// Page 4 (policy domains) and page 5 (storage pools) of both sheets: one
// panel, placed by its ids.
class CAdmAuthPage : public CVrtSheetPage {
 public:
  // maxName: the length a name of the lists is cut to.
  CAdmAuthPage(UINT tmpl, const admadd::ids::AuthIds& ids, std::size_t maxName = std::string::npos);
  const admadd::ids::AuthIds m_ids;
  std::vector<std::string> m_saved;  // the authorized names last read or applied
  int m_nRestricted = -1;            // -1 none checked, 0 unrestricted, 1 restricted
  CListBox m_all;
  CListBox m_auth;
  void DoDataExchange(CDataExchange* pDX) override;
  // Adds a name to the list of all names.
  void AddName(const char* name);
  // The authorized list's entries, in list order.
  std::vector<std::string> Authorized() const;
  // Empties both lists and keeps the names (a restricted choice) to show.
  void Fill(bool restricted, const char* names);
  // Empties the authorized list and refills it from the saved copy.
  void RefillAuthorized();
  // The choice of this page for a class box set or clear; names: the
  // authorized ones of a restricted choice.
  admsheet::AuthChoice Choice(bool box, std::vector<std::string>& names) const;
  // The class box of this page is set or clear.
  void FollowClassBox(bool set);
  // System or None: Unrestricted checked, everything disabled.
  void ForceUnrestricted();
  void DisableAll();
  void OnUnrestricted();
  void OnRestricted();
  void OnAdd();
  void OnDelete();

 private:
  void EnableLists(bool on);
  std::size_t m_maxName;
};

// Page 3 of both sheets: the class radios (System, None, Specific) and
// the class boxes, which enable the authorization pages.
class CAdmClassPage : public CVrtSheetPage {
 public:
  CAdmClassPage(UINT tmpl, const admadd::ids::ClassIds& ids, int defaultClass);
  const admadd::ids::ClassIds m_ids;
  int m_nClass;
  int m_bAnalyst = 0, m_bOperator = 0, m_bPolicy = 0, m_bStorage = 0;
  void DoDataExchange(CDataExchange* pDX) override;
  // The authorization pages this page enables; binds their list objects.
  void SetAuthPages(CAdmAuthPage* domains, CAdmAuthPage* pools);
  // The members and both authorization pages from an administrator's row.
  void FillFromRow(const vrt::RespRow& row);
  // What the controls choose.
  admsheet::Grant ReadGrant() const;
  // Re-applies the enabling of the checked class radio; the page's flag
  // stays as it was.
  void SetClassRb();
  void OnAnalystOrOperator() { SetModified(TRUE); }
  void OnPolicy();
  void OnStorage();
  void OnSystemOrNone();
  void OnSpecific();

 private:
  CAdmAuthPage* m_pDomains = nullptr;
  CAdmAuthPage* m_pPools = nullptr;
};

class CAdmAddPage : public CVrtSheetPage {
 public:
  CAdmAddPage(UINT tmpl, CAdmAddDlg* owner) : CVrtSheetPage(tmpl), m_pOwner(owner) {}
  CAdmAddDlg* m_pOwner;
};

class CAdmAddPg1 : public CAdmAddPage {
 public:
  explicit CAdmAddPg1(CAdmAddDlg* owner);
  std::string m_strLastName;  // last accepted text of the name field
  std::string m_strName;      // at most 64 characters
  std::string m_strContact;   // at most 255 characters
  void DoDataExchange(CDataExchange* pDX) override;
};

class CAdmAddPg3 : public CAdmClassPage {
 public:
  explicit CAdmAddPg3(CAdmAddDlg*)
      : CAdmClassPage(admadd::ids::kPg3, admadd::ids::kPg3Ids, admadd::ids::kClassNone) {}
};

using CAdmAddAuthPage = CAdmAuthPage;

class CAdmAddPg4 : public CAdmAuthPage {
 public:
  explicit CAdmAddPg4(CAdmAddDlg*) : CAdmAuthPage(admadd::ids::kPg4, admadd::ids::kPg4Ids) {}
};

class CAdmAddPg5 : public CAdmAuthPage {
 public:
  explicit CAdmAddPg5(CAdmAddDlg*) : CAdmAuthPage(admadd::ids::kPg5, admadd::ids::kPg5Ids) {}
};

// The password and its re-entry; no change raises a flag.
class CAdmAddPg6 : public CVrtPasswordPage {
 public:
  explicit CAdmAddPg6(CAdmAddDlg*)
      : CVrtPasswordPage(admadd::ids::kPg6, admadd::ids::kPg6Password, admadd::ids::kPg6Reenter, false) {}
};
