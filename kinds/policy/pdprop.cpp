/*
 * Runs the policy domain sheets: it queries a domain into page members, shows them, and turns the
 * fields back into server commands. While a Properties or Add Using sheet is being made, serverCmd
 * runs the query and the row callbacks fill the pages; ShowFilled then copies the members into the
 * controls and shows the window. Apply and OK go through BuildAndSend, which reads the control
 * texts and sends through the caller's sequence. After an Apply, OnApplied queries again and
 * updates the domain's row in the list. A page's modified flag decides which keywords an Apply
 * sends, so code that fills controls clears the flags afterwards.
 */
#include "kinds/policy/pdprop.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "client/cmdtmpl.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "client/vrtdoc.h"
#include "kinds/policy/pdview.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/nlmsg.h"
#include "session/trace.h"

using namespace pdprop::ids;
using namespace vrt::policy;

namespace {

// Positions in the domain detail's field list.
enum : std::size_t {
  // These must match the column order of the DomainDetail reply, which both row callbacks read by
  // position. Position 4 is skipped because no code here reads it.
  kFName = 0, kFPolicySet = 1, kFActivated = 2, kFDays = 3, kFMgmtClass = 5, kFNodes = 6, kFDesc = 7,
  kFBackup = 8, kFArchive = 9, kFUpdatedBy = 10, kFUpdated = 11,
};
// The message that CPDPropDlg::serverCmd takes to mean a domain without nodes, not a failed query.
constexpr const char* kNoNodes[] = {"KWR2034E"};
constexpr unsigned kMsgRequired = 8052, kMsgBadChar = 8050;
// Kept as texts because they go into the command just as a typed value would.
constexpr const char* kDefaultBackup = "30";
constexpr const char* kDefaultArchive = "365";

// A retention field's text as sent: its default when blank.
std::string Retention(CWnd* page, int id, const char* fallback) {
  // Example: an archive field holding only blanks gives "365", while "90" is returned as typed.
  std::string t = SheetItemText(page, id).substr(0, 9);
  return vrt::IsBlankStr(t) ? std::string(fallback) : t;
}

// The definition's values: description, then both retentions.
void AppendValues(std::string& cmd, const std::string& desc, const std::string& backup, const std::string& archive) {
  // The first keyword has no leading blank because the caller's command already ends in one; the
  // other two bring their own.
  vrt::BuildStringCmd(desc, cmd, "DESCription");
  vrt::BuildStringCmd(backup, cmd, " BACKRETention");
  vrt::BuildStringCmd(archive, cmd, " ARCHRETention");
}

}  // namespace

// ---- pages ----------------------------------------------------------------------------

CPDPropPg1::CPDPropPg1() : CVrtSheetPage(kPg1) {
  // The description is the one field here that marks the page modified, and that flag is what
  // makes BuildAndSend add DESCription.
  MapControl(EN_CHANGE, kPg1Desc, [this] { SetModified(TRUE); });
}

// The length check has to stay directly after the description's own exchange, since a DDV routine
// reports on the control exchanged last.
void CPDPropPg1::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Text(pDX, kPg1Name, m_strName);
  DDX_Text(pDX, kPg1Desc, m_strDesc);
  DDV_MaxChars(pDX, m_strDesc, 255);
  DDX_Text(pDX, kPg1Set, m_strPolicySet);
  DDX_Text(pDX, kPg1Act, m_strActivated);
  DDX_Text(pDX, kPg1Days, m_nDays);
  DDX_Text(pDX, kPg1Mc, m_strMgmtClass);
  DDX_Text(pDX, kPg1Nodes, m_nNodes);
}

// An edit marks the page modified only when grValidateEF returns 0 for the limits 0 and 9999, so a
// refused text does not by itself cause the retentions to be sent.
CPDPropPg2::CPDPropPg2() : CVrtSheetPage(kPg2) {
  MapControl(EN_CHANGE, kPg2Back, [this] {
    if (grValidateEF(this, kPg2Back, 0, m_strLastBackup, vrt::kCheckNumRange, 0, 9999) == 0) SetModified(TRUE);
  });
  MapControl(EN_CHANGE, kPg2Arch, [this] {
    if (grValidateEF(this, kPg2Arch, 0, m_strLastArchive, vrt::kCheckNumRange, 0, 9999) == 0) SetModified(TRUE);
  });
}

// The two directions differ: loading uses the integer exchange, while saving parses the texts
// itself, because the integer exchange would reject a blank field. The limit of 4 characters fits
// the highest value, 9999.
void CPDPropPg2::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  for (int id : {kPg2Back, kPg2Arch}) {
    if (auto* e = dynamic_cast<CEdit*>(GetDlgItem(id))) e->LimitText(4);
  }
  // The retentions go out as texts: a blank field is not an error here.
  if (pDX->m_bSaveAndValidate) {
    // A blank text becomes 0 here. OnApplied therefore has to write the default that was sent into
    // a blank field before it saves the page, or the member would hold 0 instead of 30.
    m_nBackup = std::atoi(SheetItemText(this, kPg2Back).c_str());
    m_nArchive = std::atoi(SheetItemText(this, kPg2Arch).c_str());
  } else {
    DDX_Text(pDX, kPg2Back, m_nBackup);
    DDX_Text(pDX, kPg2Arch, m_nArchive);
  }
  DDX_Text(pDX, kPg2By, m_strUpdatedBy);
  DDX_Text(pDX, kPg2When, m_strUpdated);
}

CPDPropPg3::CPDPropPg3() : CVrtSheetPage(kPg3) {}

// Null when the page has no such list control, so callers test the result before using it.
CListBox* CPDPropPg3::Nodes() const { return dynamic_cast<CListBox*>(GetDlgItem(kPg3List)); }

// Returns copies, so the names survive a later ResetContent; OnApplied relies on this. Without a
// list the result is empty.
std::vector<std::string> CPDPropPg3::NodeNames() const {
  std::vector<std::string> out;
  if (CListBox* l = Nodes()) {
    for (int i = 0; i < l->GetCount(); ++i) out.push_back(l->GetText(i));
  }
  return out;
}

// ---- Properties -----------------------------------------------------------------------

CPDPropDlg::CPDPropDlg(CWnd* pParent, const std::string& name, int item, CVrtPDView* pView)
    : CVrtSheetDlg(kPropDlg, pParent, name, pView, Buttons{kPropTab, kPropApply, kPropReset, kPropPrint, kPropHelp},
                   kPDIcon),
      m_nItem(item) {
  // Fills page members, not controls; nothing shows until UpdatePages(FALSE). Both callbacks must
  // exist before CreateSheet, because the sheet is queried while it is being made and serverCmd
  // passes them on.
  m_pCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
    CPDPropPg1& p1 = *Pg1();
    CPDPropPg2& p2 = *Pg2();
    p1.m_strName = SheetRowText(row, kFName);
    p1.m_strPolicySet = SheetRowText(row, kFPolicySet);
    p1.m_strActivated = SheetRowDateTime(row, kFActivated);
    // Without an activated policy set the activation values stay as they were.
    if (row.Date(kFActivated) != nullptr) {
      p1.m_nDays = row.Text(kFDays) != nullptr ? 0 : static_cast<int>(SheetRowNumber(row, kFDays));
      p1.m_strMgmtClass = SheetRowText(row, kFMgmtClass);
      p1.m_nNodes = static_cast<int>(SheetRowNumber(row, kFNodes));
    }
    p1.m_strDesc = SheetRowText(row, kFDesc);
    p2.m_nBackup = static_cast<int>(SheetRowNumber(row, kFBackup));
    // The last text is set together with the number, so the change handler hands grValidateEF the
    // loaded value and not the initial "0".
    p2.m_strLastBackup = std::to_string(p2.m_nBackup);
    p2.m_nArchive = static_cast<int>(SheetRowNumber(row, kFArchive));
    p2.m_strLastArchive = std::to_string(p2.m_nArchive);
    p2.m_strUpdatedBy = SheetRowText(row, kFUpdatedBy);
    p2.m_strUpdated = SheetRowDateTime(row, kFUpdated);
  });
  // Unlike the detail callback, this one appends straight to the list control, one entry per row.
  // The list must be emptied before a repeated query or the names would appear twice.
  m_pPDCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
    if (CListBox* l = Pg3()->Nodes(); l != nullptr && row.Text(0) != nullptr) l->AddString(row.Text(0));
  });
  CreateSheet(kPropDlg, pParent);
  // The help number is the control's ID added to a fixed base, so a control added to a page needs
  // its ID in this list as well.
  for (int id : {3452, 3457, 3459, 3461, 3466, 3467, 3463, 3470, 3475, 3476, 3477, 3478, 3482, 3453, 3454, 3455}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(kPropApply, kHelpCmdBase + 1001);
}

// The order is fixed: Pg1, Pg2 and Pg3 cast Page(0), Page(1) and Page(2) without a check, so a
// reordered page would be used as the wrong class.
void CPDPropDlg::CreatePages() {
  AddPage(new CPDPropPg1, AfxLoadString(kStrGeneral1), kPg1, 30, 50);
  AddPage(new CPDPropPg2, AfxLoadString(kStrGeneral2), kPg2, 30, 50);
  AddPage(new CPDPropPg3, AfxLoadString(kStrNodesTab), kPg3, 30, 50, false);
}

// Runs the detail query first and asks for the nodes only if it succeeded. The result is kConvOk
// when both answered or when the domain has no nodes.
short CPDPropDlg::serverCmd() {
  const vrt::CmdParam name{1, m_strName.c_str()};
  short rc = vrt::RunSingleQuery("CPDPropDlg::serverCmd", vrt::QueryId::DomainDetail, {&name, 1}, m_pCB.get());
  if (rc != vrt::kConvOk) return rc;
  // The domain's nodes; "nothing matched" is a domain without nodes.
  const vrt::CmdParam nodes[] = {{1, "*"}, {1, m_strName.c_str()}};
  rc = vrt::RunSingleQuery("CPDPropDlg::serverCmd", vrt::QueryId::NodeList, nodes, m_pPDCB.get(),
                           vrt::NoMatch::Empty);
  // A node query can still fail with the "no nodes" message. The record is then emptied, so that
  // this message is not left among those of a later failure.
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  if (rc != vrt::kConvOk && AnyMessageHolds(rec, kNoNodes)) {
    vrt::Msgs().DestroyMsgsAndInit(rec);
    return vrt::kConvOk;
  }
  return rc;
}

// The description is left out because UpdateRow reads it from the control, which ShowFilled fills
// later.
void CPDPropDlg::OnFirstQueryDone() {
  // The list's row takes what the sheet found (shown by the opener's update).
  UpdateRow(false);
}

// Looks the row up by name on each call instead of keeping a reference from the opening, and does
// nothing if the document or the row is not found. The node count is the number of entries in page
// 3's list, so that list must be up to date first.
void CPDPropDlg::UpdateRow(bool desc) {
  auto* doc = dynamic_cast<CVrtPDDoc*>(Doc());
  if (doc == nullptr) return;
  CVrtRow* row = doc->RowNamed(Pg1()->m_strName);
  if (row == nullptr) return;
  row->SetText(kColPolicySet, Pg1()->m_strPolicySet);
  row->SetText(kColMgmtClass, Pg1()->m_strMgmtClass);
  if (desc) row->SetText(kColDesc, SheetItemText(Pg1(), kPg1Desc));
  CListBox* l = Pg3()->Nodes();
  CVrtPDDoc::SetNodeCount(*row, l != nullptr ? static_cast<std::size_t>(l->GetCount()) : 0);
}

// Filling the edits can raise EN_CHANGE, whose handlers mark the pages modified; ClearModified
// must therefore follow UpdatePages.
void CPDPropDlg::ShowFilled() {
  UpdatePages(FALSE);
  ClearModified();
  if (CWnd* d = Pg1()->GetDlgItem(kPg1Desc)) d->SetFocus();
  SetWindowText(m_strName + AfxLoadString(kStrPropSuffix));
  ShowWindow(SW_SHOW);
}

// Puts the page members back into the controls without asking the server. Page 3 is left out
// because its list is not filled from members. The flags are cleared last, as the refill can set
// them.
void CPDPropDlg::OnReset() {
  CWaitCursor wait;
  Pg1()->UpdateData(FALSE);
  Pg2()->UpdateData(FALSE);
  ClearModified();
}

// The dialog keeps a plain pointer to this sheet, which holds because DoModal returns before the
// sheet can go on.
void CPDPropDlg::OnPrint() {
  CVrtPDPropPrtDlg dlg(this);
  dlg.DoModal();
}

// Builds one command from the modified pages. The retentions travel as a pair: if only the backup
// value changes to 60, the command carries BACKRETention 60 and also the archive value as it
// stands in its field.
CVrtSheetDlg::ApplyResult CPDPropDlg::BuildAndSend(CVrtCmdSequence& seq) {
  vrt::MsgRecord& rec = seq.Record();
  const bool descChanged = Pg1()->IsModified() != FALSE;
  // Kept in a member because OnApplied needs it, together with the two sent texts, once the
  // command has gone.
  m_bRetentionSent = Pg2()->IsModified() != FALSE;
  std::string cmd = "UPDate Domain " + vrt::QuoteValue(Pg1()->m_strName) + " ";
  if (descChanged) vrt::BuildStringCmd(SheetItemText(Pg1(), kPg1Desc).substr(0, 257), cmd, " DESCription");
  if (m_bRetentionSent) {
    m_strSentBackup = Retention(Pg2(), kPg2Back, kDefaultBackup);
    m_strSentArchive = Retention(Pg2(), kPg2Arch, kDefaultArchive);
    vrt::BuildStringCmd(m_strSentBackup, cmd, " BACKRETention");
    vrt::BuildStringCmd(m_strSentArchive, cmd, " ARCHRETention");
  }
  const short rc = seq.Send(cmd);
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(rec, TRACE_SRC, "CPDPropDlg::OnApply", "SendAndReadServerCmd", rc);
    RefusedField(kMsgValueRefused, 0, Pg1()->GetDlgItem(kPg1Desc), true);
    return ApplyResult::Failed;
  }
  return ApplyResult::Ok;
}

// Brings the sheet in line with what was sent, in a strict order: defaults into blank fields,
// controls into members, then the new query. If that query fails, the members already hold the
// applied values.
void CPDPropDlg::OnApplied() {
  CPDPropPg2& p2 = *Pg2();
  if (m_bRetentionSent) {
    // A blank retention went out as its default: the field shows it.
    if (vrt::IsBlankStr(SheetItemText(&p2, kPg2Back))) p2.SetDlgItemText(kPg2Back, m_strSentBackup);
    if (vrt::IsBlankStr(SheetItemText(&p2, kPg2Arch))) p2.SetDlgItemText(kPg2Arch, m_strSentArchive);
  }
  Pg1()->UpdateData(TRUE);
  p2.UpdateData(TRUE);
  ClearModified();
  // Must be taken before the list is emptied; it is the only copy to restore from if the query
  // fails.
  const std::vector<std::string> before = Pg3()->NodeNames();
  if (CListBox* l = Pg3()->Nodes()) l->ResetContent();
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const short rc = serverCmd();
  bool requeried = rc == vrt::kConvOk;
  if (!requeried) {
    vrt::LogFailure(rec, TRACE_SRC, "CPDPropDlg::OnApplied", "SendServerCmd", rc);
    vrt::DisplayRecordedMsgs(this, rec, vrt::kTitleNone);
    // What was listed before stays: the row's node count changes only
    // after a query that answered.
    if (CListBox* l = Pg3()->Nodes()) {
      // Emptied again because the failed query may have added some names before it stopped;
      // restoring on top of those would list them twice.
      l->ResetContent();
      for (const std::string& n : before) l->AddString(n);
    }
  } else {
    UpdatePages(FALSE);
  }
  // Needed a second time because UpdatePages(FALSE) can raise change notifications that set the
  // flags again.
  ClearModified();
  // After a failed query this counts the restored list: with three nodes listed before, the row
  // still shows three.
  UpdateRow(true);
  if (CVrtListDoc* doc = Doc()) doc->UpdateAllViews(nullptr);
}

// A null from OpenedSheet means there is no sheet to show, and the caller gets null too. Otherwise
// the sheet, still hidden, is filled and shown.
CWnd* CreatePDPropDlg(CVrtPDView* view, CVrtRow& row, int item) {
  CPDPropDlg* dlg = OpenedSheet(new CPDPropDlg(nullptr, row.Text(kColName), item, view));
  if (dlg == nullptr) return nullptr;
  dlg->ShowFilled();
  return dlg;
}

// ---- properties print -----------------------------------------------------------------

CVrtPDPropPrtDlg::CVrtPDPropPrtDlg(CPDPropDlg* pOwner) : CVrtPropPrtDlg(pOwner), m_pOwner(pOwner) {}

BOOL CVrtPDPropPrtDlg::OnInitDialog() {
  CVrtPropPrtDlg::OnInitDialog();
  m_strTitle = SheetItemText(m_pOwner->Pg1(), kPg1Name) + AfxLoadString(kStrPrintSuffix);
  SetWindowText(m_strTitle);
  UpdateData(FALSE);
  return TRUE;
}

// Prints the texts now in the controls, so edits not yet applied are printed as well. The caption
// is cut to 255 characters and underlined with as many dashes as it has characters.
std::int16_t CVrtPDPropPrtDlg::PrintProp(FILE* file) {
  constexpr std::size_t kWidth = 25;
  CPDPropDlg& d = *m_pOwner;
  const std::string caption = d.GetWindowText().substr(0, 255);
  vrt::PrtWrite(file, caption + "\n" + std::string(caption.size(), '-') + "\n");
  auto line = [file](const std::string& label, const std::string& value) {
    vrt::PrtWritePropLine(file, label, kWidth, value);
  };
  // Removes a label's first character whatever it is, so it suits labels that begin with the "&"
  // of an access key. The empty test matters: substr(1) on an empty string throws.
  auto dropFirst = [](std::string s) { return s.empty() ? s : s.substr(1); };
  // For a label with the access key further in: "Ar&chive" becomes "Archive".
  auto noAmp = [](std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
    return s;
  };
  CPDPropPg1* p1 = d.Pg1();
  CPDPropPg2* p2 = d.Pg2();
  for (auto [label, value] : {std::pair{kPg1NameLabel, kPg1Name}, std::pair{kPg1SetLabel, kPg1Set},
                              std::pair{kPg1ActLabel, kPg1Act}, std::pair{kPg1DaysLabel, kPg1Days},
                              std::pair{kPg1McLabel, kPg1Mc}, std::pair{kPg1NodesLabel, kPg1Nodes}}) {
    line(SheetItemText(p1, label), SheetItemText(p1, value));
  }
  line(dropFirst(SheetItemText(p1, kPg1DescLabel)), SheetItemText(p1, kPg1Desc));
  line(dropFirst(SheetItemText(p2, kPg2BackLabel)), SheetItemText(p2, kPg2Back));
  line(noAmp(SheetItemText(p2, kPg2ArchLabel)), SheetItemText(p2, kPg2Arch));
  line(dropFirst(SheetItemText(p2, kPg2ByLabel)), SheetItemText(p2, kPg2By));
  line(SheetItemText(p2, kPg2WhenLabel), SheetItemText(p2, kPg2When));
  std::string nodes;
  // Joins the names with commas and no trailing one: A and B give "A,B". A domain without nodes
  // prints an empty value.
  for (const std::string& n : d.Pg3()->NodeNames()) nodes += (nodes.empty() ? "" : ",") + n;
  line(SheetItemText(d.Pg3(), kPg3Label), nodes);
  return 0;
}

// ---- Add and Add Using ----------------------------------------------------------------

CPDAddPage::CPDAddPage(UINT tmpl, const AddPageIds& ids) : CVrtSheetPage(tmpl), m_ids(ids) {
  // The handlers use the member m_ids and not the parameter, since they run long after the
  // constructor's reference may have ended.
  MapControl(EN_CHANGE, ids.name, [this] { grValidateEF(this, m_ids.name, 0, m_strLastName, vrt::kCheckName); });
  MapControl(EN_CHANGE, ids.back,
             [this] { grValidateEF(this, m_ids.back, 0, m_strLastBackup, vrt::kCheckNumRange, 0, 9999); });
  MapControl(EN_CHANGE, ids.arch,
             [this] { grValidateEF(this, m_ids.arch, 0, m_strLastArchive, vrt::kCheckNumRange, 0, 9999); });
}

BOOL CPDAddPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_strLastName = m_strName;
  return TRUE;
}

// When saving, the retentions are not read into the members; BuildAndSend takes their texts
// through Retention, so a blank field raises no error here. The name limit of 30 equals the cut
// made in OnOK and BuildAndSend.
void CPDAddPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  if (auto* e = dynamic_cast<CEdit*>(GetDlgItem(m_ids.name))) e->LimitText(30);
  for (int id : {m_ids.back, m_ids.arch}) {
    if (auto* e = dynamic_cast<CEdit*>(GetDlgItem(id))) e->LimitText(4);
  }
  DDX_Text(pDX, m_ids.name, m_strName);
  DDX_Text(pDX, m_ids.desc, m_strDesc);
  DDV_MaxChars(pDX, m_strDesc, 255);
  if (!pDX->m_bSaveAndValidate) {
    DDX_Text(pDX, m_ids.back, m_nBackup);
    DDX_Text(pDX, m_ids.arch, m_nArchive);
  }
  // The plain Add page has no copy box and marks this with the ID 0.
  if (m_ids.copy != 0) DDX_Check(pDX, m_ids.copy, m_bCopy);
}

// CreateSheet is left to the derived constructors: a virtual call made while this one runs would
// not reach their serverCmd.
CPDAddBase::CPDAddBase(UINT tmpl, const std::string& model, CVrtPDView* pView, int tab, int help, UINT pageTmpl,
                       const AddPageIds& ids, UINT tabLabel)
    : CVrtAddSheetDlg(tmpl, nullptr, model, pView, Buttons{tab, 0, 0, 0, help}, kPDIcon),
      m_pageTmpl(pageTmpl),
      m_pageIds(ids),
      m_tabLabel(tabLabel) {}

// The list window deletes the sheets still open when it closes.
CPDAddBase::~CPDAddBase() { DestroyBeforeDelete(); }

void CPDAddBase::CreatePages() {
  AddPage(new CPDAddPage(m_pageTmpl, m_pageIds), AfxLoadString(m_tabLabel), m_pageTmpl, 30, 50, false);
}

void CPDAddBase::ShowFilled(UINT captionId) {
  UpdatePages(FALSE);
  ClearModified();
  if (CWnd* n = Pg()->GetDlgItem(m_pageIds.name)) n->SetFocus();
  SetWindowText(AfxLoadString(captionId));
  ShowWindow(SW_SHOW);
}

// An empty name is refused before a sequence is started. Forbidden characters are found later, in
// BuildAndSend.
void CPDAddBase::OnOK() {
  CWaitCursor wait;
  CPDAddPage& pg = *Pg();
  const std::string name = SheetItemText(&pg, m_pageIds.name).substr(0, 30);
  if (name.empty()) {
    RefuseField(kMsgRequired, 0, pg.GetDlgItem(m_pageIds.name));
    ShowFailure(kTitleAdd);
    return;
  }
  SendSequence("CPDAddDlg::OnOK");
}

// Sends one command, or two when the model is copied. The name is checked before the first Send,
// so a bad one leaves the server untouched.
CVrtSheetDlg::ApplyResult CPDAddBase::BuildAndSend(CVrtCmdSequence& seq) {
  vrt::MsgRecord& rec = seq.Record();
  CPDAddPage& pg = *Pg();
  const std::string name = SheetItemText(&pg, m_pageIds.name).substr(0, 30);
  if (!vrt::IsCommandName(name)) {
    RefuseField(kMsgBadChar, 0, pg.GetDlgItem(m_pageIds.name));
    return ApplyResult::Failed;
  }
  const std::string desc = SheetItemText(&pg, m_pageIds.desc).substr(0, 257);
  const std::string backup = Retention(&pg, m_pageIds.back, kDefaultBackup);
  const std::string archive = Retention(&pg, m_pageIds.arch, kDefaultArchive);
  const bool copies = Copies();
  if (copies) {
    // The model comes first and the new name second. If this command fails, the values are not
    // sent.
    const std::string copy = "COPy DOmain " + vrt::QuoteValue(m_strName) + " " + vrt::QuoteValue(name);
    const short rc = seq.Send(copy);
    if (rc != vrt::kConvOk) {
      vrt::LogFailure(rec, TRACE_SRC, "CPDAddUsingDlg::OnOK", "SendAndReadServerCmd", rc);
      return ApplyResult::Failed;
    }
  }
  // After a copy the new domain already exists, so its values go in by an update; without a copy
  // it has to be defined. Copying STANDARD to TEST thus sends a COPy DOmain and then an Update
  // Domain for TEST.
  std::string cmd = std::string(copies ? "Update Domain " : "DEFine DOmain ") + vrt::QuoteValue(name) + " ";
  AppendValues(cmd, desc, backup, archive);
  const short rc = seq.Send(cmd);
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(rec, TRACE_SRC, "CPDAddDlg::OnOK", "SendAndReadServerCmd", rc);
    RefusedField(kMsgValueRefused, 0, pg.GetDlgItem(m_pageIds.desc), true);
    return ApplyResult::Failed;
  }
  return ApplyResult::Ok;
}

// There is no model and its serverCmd runs no query, so the page opens with its initial values, 30
// and 365.
CPDAddDlg::CPDAddDlg(CWnd* pParent, CVrtPDView* pView)
    : CPDAddBase(kAddDlg, std::string(), pView, kAddTab, kAddHelp, kAddPg, kAddIds, kStrAddTab) {
  CreateSheet(kAddDlg, pParent);
  for (int id : {kAddIds.name, kAddIds.desc, kAddIds.back, kAddIds.arch, kAddTab, kAddHelp}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(IDOK, 0x8000074c);
  m_helpMap.AddHelpId(IDCANCEL, 0x80000472);
}

CPDAddUsingDlg::CPDAddUsingDlg(CWnd* pParent, const std::string& model, int item, CVrtPDView* pView)
    : CPDAddBase(kUsingDlg, model, pView, kUsingTab, kUsingHelp, kUsingPg, kUsingIds, kStrUsingTab), m_nItem(item) {
  // The model's values become the starting values of the new domain, its name included. The name
  // is also kept in m_strModel, because the user will edit the field while the copy still has to
  // name the model.
  m_pCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
    CPDAddPage& pg = *Pg();
    pg.m_strName = SheetRowText(row, kFName);
    pg.m_strLastName = pg.m_strName;
    m_strModel = pg.m_strName;
    pg.m_strDesc = SheetRowText(row, kFDesc);
    pg.m_nBackup = static_cast<int>(SheetRowNumber(row, kFBackup));
    pg.m_strLastBackup = std::to_string(pg.m_nBackup);
    pg.m_nArchive = static_cast<int>(SheetRowNumber(row, kFArchive));
    pg.m_strLastArchive = std::to_string(pg.m_nArchive);
  });
  CreateSheet(kUsingDlg, pParent);
  for (int id : {kUsingIds.name, kUsingIds.desc, kUsingIds.back, kUsingIds.arch, kUsingIds.copy, kUsingTab,
                 kUsingHelp}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(IDOK, 0x8000074c);
  m_helpMap.AddHelpId(IDCANCEL, 0x80000472);
}

short CPDAddUsingDlg::serverCmd() {
  // The model must exist: "nothing matched" is a failure here.
  const vrt::CmdParam name{1, m_strName.c_str()};
  return vrt::RunSingleQuery("CPDAddUsingDlg::serverCmd", vrt::QueryId::DomainDetail, {&name, 1}, m_pCB.get());
}

void CPDAddUsingDlg::OnFirstQueryDone() {
  // The copy names the model as its query gave it.
  if (!m_strModel.empty()) m_strName = m_strModel;
}

// Reads the box at the moment of sending. When it is cleared, the new domain gets just the
// description and retentions shown on the page, through DEFine DOmain.
bool CPDAddUsingDlg::Copies() const { return Pg()->Checked(kUsingIds.copy); }

void OpenPDAddDlgs(CVrtPDView* view) {
  if (view == nullptr) return;
  CWaitCursor wait;
  // Called with a null model for a plain Add, otherwise with the name of the row to use as the
  // model. A sheet that did not open is skipped.
  OpenAddSheets(view, [view](const std::string* model, int item) {
    if (model == nullptr) {
      if (CPDAddDlg* dlg = OpenedSheet(new CPDAddDlg(nullptr, view))) dlg->ShowFilled(kStrAddCaption);
    } else if (CPDAddUsingDlg* dlg = OpenedSheet(new CPDAddUsingDlg(nullptr, *model, item, view))) {
      dlg->ShowFilled(kStrUsingCaption);
    }
  });
}
