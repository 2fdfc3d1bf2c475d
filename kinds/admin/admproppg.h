// The six pages of an administrator's Properties sheet: general data (two
// pages), privilege class, authorized policy domains, authorized storage
// pools and password. The pages send nothing; they keep their values, turn
// clicks into the enabling across pages and raise their modified flags.
#pragma once

#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/tabctrl.h"

class CAdmPropDlg;

namespace admkind::ids {
inline constexpr UINT kPropDlg = 304;
inline constexpr int kPropTab = 1140, kPropApply = 1001, kPropReset = 1141, kPropPrint = 1142, kPropHelp = 1143;
inline constexpr UINT kPg1 = 119, kPg2 = 120, kPg3 = 121, kPg4 = 302, kPg5 = 303, kPg6 = 123;
inline constexpr int kPg1Name = 1146, kPg1ContactLabel = 1145, kPg1Contact = 1147, kPg1Locked = 1148;
inline constexpr int kPg2LastAccess = 1155, kPg2RegOn = 1156, kPg2Days = 1157, kPg2RegBy = 1158,
                     kPg2PwDays = 1159;
inline constexpr int kPg3System = 1160, kPg3Specific = 1161, kPg3None = 1162, kPg3Analyst = 1163,
                     kPg3Operator = 1164, kPg3Policy = 1165, kPg3Storage = 1166;
// Page 4's controls; page 5's are the same plus 8.
inline constexpr int kPg4Unrestricted = 1168, kPg4Restricted = 1169, kPg4AllLabel = 1170, kPg4All = 1171,
                     kPg4Add = 1172, kPg4AuthLabel = 1173, kPg4Auth = 1174, kPg4Delete = 1175;
inline constexpr int kPg5Offset = 8;
inline constexpr int kPg6LastUpdate = 1190, kPg6NewLabel = 1185, kPg6ReLabel = 1186, kPg6New = 1187,
                     kPg6Reenter = 1188;
// Class radio indexes of page 3.
inline constexpr int kClassSystem = 0, kClassNone = 1, kClassSpecific = 2;
}  // namespace admkind::ids

class CAdmPropPage : public CPropertyPage {
 public:
  CAdmPropPage(UINT tmpl, CAdmPropDlg* owner) : CPropertyPage(tmpl), m_pOwner(owner) {}
  // Keys go to the owner's dialog handling (Escape closes the sheet).
  BOOL PreTranslateMessage(MSG*) override { return FALSE; }
  void Enable(int id, bool on);
  CAdmPropDlg* m_pOwner;
};

class CAdmPropPg1 : public CAdmPropPage {
 public:
  explicit CAdmPropPg1(CAdmPropDlg* owner);
  std::string m_strName;
  std::string m_strContact;  // at most 255 characters
  int m_bLocked = 0;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CAdmPropPg2 : public CAdmPropPage {
 public:
  explicit CAdmPropPg2(CAdmPropDlg* owner) : CAdmPropPage(admkind::ids::kPg2, owner) {}
  std::string m_strLastAccess;
  std::string m_strRegisteredOn;
  int m_nDaysSinceAccess = 0;
  std::string m_strRegisteredBy;
  int m_nDaysSincePassword = 0;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CAdmPropPg3 : public CAdmPropPage {
 public:
  explicit CAdmPropPg3(CAdmPropDlg* owner);
  int m_nClass = -1;
  int m_bAnalyst = 0, m_bOperator = 0, m_bPolicy = 0, m_bStorage = 0;
  void DoDataExchange(CDataExchange* pDX) override;
  // Re-applies the enabling of the selected class radio; the page's flag
  // stays as it was.
  void SetAdpr3Rb();
  void OnAdpr3CbAnalyst() { SetModified(TRUE); }
  void OnAdpr3CbOperator() { SetModified(TRUE); }
  void OnAdpr3CbPolicy();
  void OnAdpr3CbStorage();
  void OnAdpr3RbSystem();
  void OnAdpr3RbNone();
  void OnAdpr3RbSpecific();
  bool Checked(int id);

 private:
  void RuleS();
};

// Page 4 (policy domains) and page 5 (storage pools): one panel, placed by
// the id of its Unrestricted radio.
class CAdmPropAuthPage : public CAdmPropPage {
 public:
  CAdmPropAuthPage(UINT tmpl, CAdmPropDlg* owner, int offset);
  std::vector<std::string> m_saved;  // the authorized names last read or applied
  int m_nRestricted = -1;            // 0 unrestricted, 1 restricted
  CListBox m_all;
  CListBox m_auth;
  void DoDataExchange(CDataExchange* pDX) override;
  int Id(int page4Id) const { return page4Id + m_offset; }
  // The authorized list's entries.
  std::vector<std::string> Authorized() const;
  // Empties the authorized list and refills it from the saved copy.
  void RefillAuthorized();
  // Rule P: the class box of this page is set or clear.
  void FollowClassBox(bool set);
  // Rule S: unrestricted, everything disabled.
  void ForceUnrestricted();
  void DisableAll();
  void OnUnrestricted();
  void OnRestricted();
  void OnAdd();
  void OnDelete();

 private:
  void EnableLists(bool on);
  int m_offset;
};

class CAdmPropPg4 : public CAdmPropAuthPage {
 public:
  explicit CAdmPropPg4(CAdmPropDlg* owner) : CAdmPropAuthPage(admkind::ids::kPg4, owner, 0) {}
};

class CAdmPropPg5 : public CAdmPropAuthPage {
 public:
  explicit CAdmPropPg5(CAdmPropDlg* owner) : CAdmPropAuthPage(admkind::ids::kPg5, owner, admkind::ids::kPg5Offset) {}
};

class CAdmPropPg6 : public CAdmPropPage {
 public:
  explicit CAdmPropPg6(CAdmPropDlg* owner);
  std::string m_strLastNew;      // last accepted text of the new-password field
  std::string m_strLastReenter;  // of the re-entry field
  std::string m_strLastUpdate;
  std::string m_strNew;      // at most 64 characters
  std::string m_strReenter;  // at most 64 characters
  void DoDataExchange(CDataExchange* pDX) override;
  // Empties the passwords and their last accepted texts.
  void ClearPasswords();
};
