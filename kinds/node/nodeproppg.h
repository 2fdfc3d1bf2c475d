// What the node Properties and Add sheets share, and the five pages of the
// Properties sheet.
//
// CNodeSheetDlg runs the node detail query and the policy-domain query as
// one numbered sequence, reads a node's detail row, and fills and reads the
// domain list.
// The pages send nothing: they keep their values and raise their modified
// flags as the user works.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "client/conv.h"
#include "client/sheetbase.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/tabctrl.h"

class CVrtNodeView;

namespace nodeprop::ids {
// The Properties sheet (191) and its buttons.
inline constexpr UINT kPropDlg = 191;
inline constexpr int kPropTab = 3364, kPropApply = 1002, kPropReset = 3361, kPropPrint = 3362, kPropHelp = 3363;
inline constexpr UINT kPg1 = 102, kPg2 = 104, kPg3 = 105, kPg4 = 106, kPg5 = 107;
// Page 1: general data.
inline constexpr int kPg1NameLabel = 3366, kPg1Name = 3365, kPg1ContactLabel = 3367, kPg1Contact = 1922,
                     kPg1DomainLabel = 3368, kPg1Domain = 3374, kPg1CompGroup = 3373, kPg1Always = 3369,
                     kPg1Never = 3370, kPg1Client = 3371, kPg1Locked = 3372;
// Page 2: read-only data, labels and values.
inline constexpr int kPg2Platform = 3375, kPg2LastAccess = 3376, kPg2DaysAccess = 3377, kPg2RegOn = 3378,
                     kPg2RegBy = 3379, kPg2DaysPw = 3380;
inline constexpr int kPg2PlatformLabel = 3381, kPg2LastAccessLabel = 3382, kPg2DaysAccessLabel = 3953,
                     kPg2RegOnLabel = 3383, kPg2RegByLabel = 3954, kPg2DaysPwLabel = 3955;
// Page 3: password.
inline constexpr int kPg3Group = 3384, kPg3LastUpdateLabel = 3386, kPg3LastUpdate = 3390, kPg3NewLabel = 3387,
                     kPg3New = 3389, kPg3ReLabel = 3388, kPg3Reenter = 3391;
// Page 4: file-space delete permissions.
inline constexpr int kPg4Group = 3392, kPg4Archive = 3393, kPg4Backup = 3394;
// Page 5: seven labels and their values.
inline constexpr int kPg5FirstLabel = 3396, kPg5FirstValue = 3403, kPg5Count = 7;
// Compression radio indexes (Always, Never, Client determined).
inline constexpr int kCompAlways = 0, kCompNever = 1, kCompClient = 2;

// The controls of a general page: name, contact, domain list, the
// compression radios.
struct GeneralIds {
  int name, contact, domain, always, never;
};
inline constexpr GeneralIds kPg1Ids{kPg1Name, kPg1Contact, kPg1Domain, kPg1Always, kPg1Never};

// Strings.
inline constexpr UINT kStrPropSuffix = 116, kStrYes = 117, kStrNo = 118, kStrNodeName = 105,
                      kStrDomainName = 121, kStrLocked = 449, kStrPrintSuffix = 501, kStrAddCaption = 574;
inline constexpr UINT kStrCompClient = 61481, kStrCompAlways = 61482, kStrCompNever = 61483,
                      kStrCanDeleteArchive = 61484, kStrCanDeleteBackup = 61485;
// Messages.
inline constexpr unsigned kMsgContactRefused = 8018, kMsgPasswordsDiffer = 8021, kMsgBadChar = 8050,
                          kMsgRequired = 8052, kTitleApply = 8947, kTitleAdd = 8956, kTitleProps = 8972;
}  // namespace nodeprop::ids

namespace nodeprop {

// A node's row of the detail query ("Query Node name Format=gui"), by the
// positions of its field list. A null cell reads as an empty text, a code
// of its default, a day count as absent.
struct NodeDetail {
  std::string name, platform, domain, lastAccess, pwUpdate, contact, regOn, regBy;
  std::optional<int> daysAccess, daysPw;
  bool locked = false;
  int compression = ids::kCompClient;
  bool archiveDelete = false, backupDelete = false;
  std::array<std::string, ids::kPg5Count> session;  // the last session's values, as text
};
NodeDetail ReadNodeDetail(const vrt::RespRow& row);

// The text of any cell: a text as sent, a number in decimal, a date as the
// date text, one blank and the time text; a null cell is an empty text.
std::string CellText(const vrt::RespRow& row, std::size_t j);

// The controls' text, or empty.
std::string ItemText(CWnd* page, int id);
// Focuses a control and selects its whole text.
void FocusAll(CWnd* control);
// A command of one node name ("UPDate Node @1% " and the like): the name
// goes through the expander, which quotes whatever could split it.
bool NodeCommand(const char* tmpl, const std::string& name, std::string& cmd);
// Overwrites a secret before it is emptied.
void Wipe(std::string& s);

}  // namespace nodeprop

using CNodeSheetPage = CVrtSheetPage;
using CNodePasswordPage = CVrtPasswordPage;

// The general page of both node sheets: the node name (at most 64
// characters), the contact (at most 255), the policy-domain list and the
// compression radios.
class CNodeGeneralPage : public CVrtSheetPage {
 public:
  CNodeGeneralPage(UINT tmpl, const nodeprop::ids::GeneralIds& ids, int compression);
  const nodeprop::ids::GeneralIds m_ids;
  std::string m_strDomain;  // the domain to select: the one last read (or STANDARD)
  std::string m_strName;
  std::string m_strContact;
  int m_nCompression;
  CComboBox* DomainList() const;
  void DoDataExchange(CDataExchange* pDX) override;
  // The name, contact, domain and compression of a node's detail.
  void Fill(const nodeprop::NodeDetail& n);
  // " COMPression=Yes|No|Client" as the radios stand.
  std::string CompressionClause() const;
};

// The file-space delete permissions of both node sheets; a click raises
// the page's flag.
class CNodePermPage : public CVrtSheetPage {
 public:
  CNodePermPage(UINT tmpl, int archiveId, int backupId, int archiveDelete);
  int m_bArchiveDelete;
  int m_bBackupDelete = 0;
  void DoDataExchange(CDataExchange* pDX) override;
  void Fill(const nodeprop::NodeDetail& n);
  // " BACKDELete=Yes|No ARCHDELete=Yes|No" as the boxes stand.
  std::string DeleteClauses() const;

 private:
  int m_archiveId, m_backupId;
};

// Appends the first value of each row (a policy domain name) to the
// sheet's domain list.
class CNodeSheetDlg;
class CVrtNodeDomainCB : public vrt::CVrtCallBack {
 public:
  explicit CVrtNodeDomainCB(CNodeSheetDlg* owner) : m_pOwner(owner) {}
  short dataCallback(vrt::RespRow* row, std::intptr_t user) override;
  CNodeSheetDlg* m_pOwner;
};

// Hands a node's detail row, read, to the sheet's pages.
using CVrtNodeDetailCB = CVrtSheetRowCB;

class CNodeSheetDlg : public CVrtSheetDlg {
 public:
  CNodeSheetDlg(UINT nIDTemplate, const std::string& name, CVrtNodeView* pView, const Buttons& buttons);

  // Page 1, the general page, and its policy-domain list.
  CNodeGeneralPage* General() const { return dynamic_cast<CNodeGeneralPage*>(Page(0)); }
  CComboBox* DomainList() const;
  // The page of the file-space delete permissions.
  virtual CNodePermPage* Permissions() const = 0;
  // Fills the pages from a node's detail: the general and permission pages.
  virtual void FillFromDetail(const nodeprop::NodeDetail& n);
  // A callback that fills the pages from the detail query's row.
  std::unique_ptr<CVrtNodeDetailCB> DetailCallback() {
    return std::make_unique<CVrtNodeDetailCB>(
        [this](const vrt::RespRow& row) { FillFromDetail(nodeprop::ReadNodeDetail(row)); });
  }
  // Selects the entry of exactly this name (none when it is not listed).
  void SelectDomain(const std::string& name);
  // The selected entry's text; empty when none is selected.
  std::string SelectedDomain() const;

 protected:
  // The node's detail query into nodeCB (none without a node), then the
  // domain query with domainParam into the domain list, numbered as one
  // sequence that the domain query closes; one pool for both.
  short QueryNodeAndDomains(const char* method, const std::string* node, vrt::CVrtCallBack* nodeCB,
                            const std::string& domainParam, vrt::CVrtCallBack* domainCB);
  // Records message 8052, shows page and focuses control: a required
  // field is empty.
  void RequireField(int page, CWnd* control, unsigned msg = nodeprop::ids::kMsgRequired);
};


// The name is read-only; the domain last read is selected again after
// Reset and a query.
class CNodePropPg1 : public CNodeGeneralPage {
 public:
  CNodePropPg1();
  int m_bLocked = 0;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CNodePropPg2 : public CNodeSheetPage {
 public:
  CNodePropPg2() : CNodeSheetPage(nodeprop::ids::kPg2) {}
  std::string m_strPlatform;
  std::string m_strLastAccess;
  std::optional<int> m_nDaysSinceAccess;
  std::string m_strRegisteredOn;
  std::string m_strRegisteredBy;
  std::optional<int> m_nDaysSincePassword;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CNodePropPg3 : public CNodePasswordPage {
 public:
  CNodePropPg3();
  std::string m_strLastUpdate;
  void DoDataExchange(CDataExchange* pDX) override;
};

class CNodePropPg4 : public CNodePermPage {
 public:
  CNodePropPg4() : CNodePermPage(nodeprop::ids::kPg4, nodeprop::ids::kPg4Archive, nodeprop::ids::kPg4Backup, 0) {}
};

class CNodePropPg5 : public CNodeSheetPage {
 public:
  CNodePropPg5() : CNodeSheetPage(nodeprop::ids::kPg5) {}
  std::array<std::string, nodeprop::ids::kPg5Count> m_session;
  void DoDataExchange(CDataExchange* pDX) override;
};
