// The five pages of the Add Administrator sheet: general (name and
// contact), privilege class, authorized policy domains, authorized storage
// pools and password. The pages keep their values and turn clicks into the
// enabling across pages; they send nothing and carry no modified flag that
// anything reads.
#pragma once

#include <string>
#include <vector>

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

// The controls of an authorization page (domains or pools).
struct AuthIds {
  int unrestricted, restricted, allLabel, all, authLabel, auth, add, del;
};
inline constexpr AuthIds kPg4Ids{1089, 1090, 1091, 1092, 1093, 1094, 1095, 1096};
inline constexpr AuthIds kPg5Ids{1097, 1098, 1099, 1100, 1102, 1103, 1101, 1104};
}  // namespace admadd::ids

class CAdmAddPage : public CPropertyPage {
 public:
  CAdmAddPage(UINT tmpl, CAdmAddDlg* owner) : CPropertyPage(tmpl), m_pOwner(owner) {}
  // Keys go to the owner's dialog handling.
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  void Enable(int id, bool on);
  bool Checked(int id) const;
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

class CAdmAddPg3 : public CAdmAddPage {
 public:
  explicit CAdmAddPg3(CAdmAddDlg* owner);
  int m_nClass = admadd::ids::kClassNone;
  int m_bAnalyst = 0, m_bOperator = 0, m_bPolicy = 0, m_bStorage = 0;
  void DoDataExchange(CDataExchange* pDX) override;
  // Applies the enabling rules of the checked class radio.
  void SetAdad3Rb();
  void OnSystemOrNone();
  void OnSpecific();
  void OnPolicy();
  void OnStorage();
};

// Page 4 (policy domains) and page 5 (storage pools).
class CAdmAddAuthPage : public CAdmAddPage {
 public:
  CAdmAddAuthPage(UINT tmpl, CAdmAddDlg* owner, const admadd::ids::AuthIds& ids);
  int m_nRestricted = -1;  // -1 none checked, 0 unrestricted, 1 restricted
  CListBox m_all;
  CListBox m_auth;
  const admadd::ids::AuthIds& m_ids;
  void DoDataExchange(CDataExchange* pDX) override;
  // The authorized list's entries, in list order.
  std::vector<std::string> Authorized() const;
  // Empties both lists; with names, fills the authorized one.
  void Fill(bool restricted, const std::vector<std::string>& names);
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
};

class CAdmAddPg4 : public CAdmAddAuthPage {
 public:
  explicit CAdmAddPg4(CAdmAddDlg* owner) : CAdmAddAuthPage(admadd::ids::kPg4, owner, admadd::ids::kPg4Ids) {}
};

class CAdmAddPg5 : public CAdmAddAuthPage {
 public:
  explicit CAdmAddPg5(CAdmAddDlg* owner) : CAdmAddAuthPage(admadd::ids::kPg5, owner, admadd::ids::kPg5Ids) {}
};

class CAdmAddPg6 : public CAdmAddPage {
 public:
  explicit CAdmAddPg6(CAdmAddDlg* owner);
  ~CAdmAddPg6() override;
  std::string m_strLastPassword;  // last accepted texts of the two fields
  std::string m_strLastReenter;
  std::string m_strPassword;  // at most 64 characters each
  std::string m_strReenter;
  void DoDataExchange(CDataExchange* pDX) override;
  // Overwrites and empties the passwords and their last accepted texts.
  void ClearPasswords();
};
