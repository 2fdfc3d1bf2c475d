// The six pages of an administrator's Properties sheet: general data (two
// pages), privilege class, authorized policy domains, authorized storage
// pools and password. The class page and the authorization pages are the
// ones of the Add Administrator sheet, placed by their own ids. The pages
// send nothing; they keep their values, turn clicks into the enabling
// across pages and raise their modified flags.
#pragma once

#include <string>
#include <vector>

#include "kinds/admin/admaddpg.h"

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
// Class radio indexes of page 3, in the group's order System, None, Specific.
inline constexpr int kClassSystem = 0, kClassNone = 1, kClassSpecific = 2;
inline constexpr admadd::ids::ClassIds kPg3Ids{kPg3System,   kPg3Specific, kPg3None,   kPg3Analyst,
                                              kPg3Operator, kPg3Policy,   kPg3Storage};
using admadd::ids::AuthIds;
inline constexpr AuthIds kPropPg4Ids{kPg4Unrestricted, kPg4Restricted, kPg4AllLabel, kPg4All,
                                     kPg4AuthLabel,    kPg4Auth,       kPg4Add,      kPg4Delete};
inline constexpr AuthIds kPropPg5Ids{kPg4Unrestricted + kPg5Offset, kPg4Restricted + kPg5Offset,
                                     kPg4AllLabel + kPg5Offset,     kPg4All + kPg5Offset,
                                     kPg4AuthLabel + kPg5Offset,    kPg4Auth + kPg5Offset,
                                     kPg4Add + kPg5Offset,          kPg4Delete + kPg5Offset};
}  // namespace admkind::ids

class CAdmPropPage : public CVrtSheetPage {
 public:
  CAdmPropPage(UINT tmpl, CAdmPropDlg* owner) : CVrtSheetPage(tmpl), m_pOwner(owner) {}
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

class CAdmPropPg3 : public CAdmClassPage {
 public:
  explicit CAdmPropPg3(CAdmPropDlg*) : CAdmClassPage(admkind::ids::kPg3, admkind::ids::kPg3Ids, -1) {}
};

// The names of the Properties sheet's lists are cut to 31 characters.
class CAdmPropPg4 : public CAdmAuthPage {
 public:
  explicit CAdmPropPg4(CAdmPropDlg*) : CAdmAuthPage(admkind::ids::kPg4, admkind::ids::kPropPg4Ids, 31) {}
};

class CAdmPropPg5 : public CAdmAuthPage {
 public:
  explicit CAdmPropPg5(CAdmPropDlg*) : CAdmAuthPage(admkind::ids::kPg5, admkind::ids::kPropPg5Ids, 31) {}
};

class CAdmPropPg6 : public CVrtPasswordPage {
 public:
  explicit CAdmPropPg6(CAdmPropDlg*)
      : CVrtPasswordPage(admkind::ids::kPg6, admkind::ids::kPg6New, admkind::ids::kPg6Reenter, true) {}
  std::string m_strLastUpdate;
  void DoDataExchange(CDataExchange* pDX) override;
};
