/*
 * Runs the sheets that show, change, print and create policy sets. The constructors of the three
 * sheets install a row callback and then create the window; serverCmd runs the query whose rows
 * the callback puts into the page, and ShowFilled moves the page's values into the controls and
 * shows the sheet. BuildAndSend reads the controls, checks the names and sends its commands
 * through the sequence it is given. After a change the Properties sheet queries again and brings
 * its row in the list up to date.
 */
#include "kinds/policy/psprop.h"

#include <algorithm>
#include <cstdio>

#include "client/cmdtmpl.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "client/vrtdoc.h"
#include "kinds/policy/psview.h"
#include "platform/app.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace psprop::ids;
using namespace vrt::policy;

namespace {

// Positions in the policy set detail's field list.
enum : std::size_t { kFDomain = 0, kFSet = 1, kFMgmtClass = 2, kFDesc = 3, kFUpdatedBy = 4, kFUpdated = 5 };
constexpr unsigned kMsgRequired = 8052, kMsgBadChar = 8050;

// "<verb> <domain> <set> " with both names quoted as values.
std::string Head(const char* verb, const std::string& domain, const std::string& set) {
  // Ends in a blank so that a keyword can follow directly: the callers pass the result on as the
  // start of a command to which the description is added.
  return std::string(verb) + " " + vrt::QuoteValue(domain) + " " + vrt::QuoteValue(set) + " ";
}

}  // namespace

// ---- Properties -----------------------------------------------------------------------

CPSPropPg1::CPSPropPg1() : CVrtSheetPage(kPropPg) {
  // Windows raises EN_CHANGE when the program fills the edit as well as when the user types, which
  // is why the sheet calls ClearModified after a fill.
  MapControl(EN_CHANGE, kPgDesc, [this] { SetModified(TRUE); });
}

void CPSPropPg1::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Text(pDX, kPgDomain, m_strDomain);
  DDX_Text(pDX, kPgSet, m_strSet);
  DDX_Text(pDX, kPgDesc, m_strDesc);
  // The length check must directly follow the exchange of the same field, because MFC returns the
  // focus to the control exchanged last when a check fails.
  DDV_MaxChars(pDX, m_strDesc, 255);
  DDX_Text(pDX, kPgMc, m_strMgmtClass);
  DDX_Text(pDX, kPgBy, m_strUpdatedBy);
  DDX_Text(pDX, kPgWhen, m_strUpdated);
}

CPSPropDlg::CPSPropDlg(CWnd* pParent, const std::string& domain, const std::string& set, int item,
                       CVrtPSView* pView)
    : CVrtSheetDlg(kPropDlg, pParent, PSKey(domain, set), pView,
                   Buttons{kPropTab, kPropApply, kPropReset, kPropPrint, kPropHelp}, kPSIcon),
      m_strDomain(domain),
      m_strSet(set),
      m_nItem(item) {
  // Installed before CreateSheet, so it is in place when the query runs. It writes through Pg1(),
  // so the page must exist before a row arrives. Fields are taken by position in the answer, where
  // the management class comes before the description.
  m_pCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
    CPSPropPg1& p = *Pg1();
    p.m_strDomain = SheetRowText(row, kFDomain);
    p.m_strSet = SheetRowText(row, kFSet);
    p.m_strDesc = SheetRowText(row, kFDesc);
    p.m_strMgmtClass = SheetRowText(row, kFMgmtClass);
    p.m_strUpdatedBy = SheetRowText(row, kFUpdatedBy);
    p.m_strUpdated = SheetRowDateTime(row, kFUpdated);
  });
  CreateSheet(kPropDlg, pParent);
  for (int id : {kPropTab, kPgDomain, kPgSet, kPgDesc, kPgMc, kPgBy, kPgWhen, kPropReset, kPropPrint, kPropHelp}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(kPropApply, kHelpCmdBase + 1001);
}

void CPSPropDlg::CreatePages() { AddPage(new CPSPropPg1, AfxLoadString(kStrGeneral), kPropPg, 30, 50); }

// OnApplied calls this again to show what the server then holds. It asks for the names given at
// construction, not for the text in the controls.
short CPSPropDlg::serverCmd() {
  const vrt::CmdParam params[] = {{1, m_strDomain.c_str()}, {1, m_strSet.c_str()}};
  return vrt::RunSingleQuery("CPSPropDlg::serverCmd", vrt::QueryId::PolicySetDetail, params, m_pCB.get());
}

void CPSPropDlg::OnFirstQueryDone() {
  // The set the server keeps for itself: nothing can be changed.
  if (Pg1()->m_strSet == kActiveSet) {
    Pg1()->Enable(kPgDesc, false);
    Pg1()->Enable(kPgDescLabel, false);
    for (int id : {kPropApply, kPropReset}) {
      if (CWnd* b = GetDlgItem(id)) b->EnableWindow(FALSE);
    }
  }
  // The null leaves the row's description alone, so only its management class is brought up to
  // date here.
  UpdateRow(nullptr);
}

// Does nothing when there is no policy sets document or it has no such row, so the sheet can stay
// open after its row has left the list.
void CPSPropDlg::UpdateRow(const std::string* desc) {
  auto* doc = dynamic_cast<CVrtPSDoc*>(Doc());
  if (doc == nullptr) return;
  CVrtRow* row = doc->RowOf(Pg1()->m_strDomain, Pg1()->m_strSet);
  if (row == nullptr) return;
  row->SetText(kPSColMgmtClass, Pg1()->m_strMgmtClass);
  if (desc != nullptr) row->SetText(kPSColDesc, *desc);
}

void CPSPropDlg::ShowFilled() {
  // Filling the controls marks the page as modified, so ClearModified has to come after it.
  UpdatePages(FALSE);
  ClearModified();
  if (CWnd* d = Pg1()->GetDlgItem(kPgDesc)) d->SetFocus();
  SetWindowText(m_strName + AfxLoadString(kStrPropSuffix));
  ShowWindow(SW_SHOW);
}

void CPSPropDlg::OnPrint() {
  CVrtPSPropPrtDlg dlg(this);
  dlg.DoModal();
}

CVrtSheetDlg::ApplyResult CPSPropDlg::BuildAndSend(CVrtCmdSequence& seq) {
  vrt::MsgRecord& rec = seq.Record();
  CPSPropPg1& p = *Pg1();
  if (ReadOnly()) return ApplyResult::Stopped;
  const std::string domain = SheetItemText(&p, kPgDomain).substr(0, 30);
  const std::string set = SheetItemText(&p, kPgSet).substr(0, 30);
  // The domain is tested before the set, and the first empty name ends the attempt before anything
  // is sent.
  for (auto [value, id] : {std::pair{&domain, kPgDomain}, std::pair{&set, kPgSet}}) {
    if (value->empty()) {
      RefuseField(kMsgRequired, 0, p.GetDlgItem(id));
      return ApplyResult::Failed;
    }
  }
  // Kept in a member because OnApplied writes this same text into the list row.
  m_strSentDesc = SheetItemText(&p, kPgDesc).substr(0, 257);
  std::string cmd = Head("UPDate Policyset", domain, set);
  vrt::BuildStringCmd(m_strSentDesc, cmd, " DESCription");
  const short rc = seq.Send(cmd);
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(rec, TRACE_SRC, "CPSPropDlg::OnApply", "SendAndReadServerCmd", rc);
    RefusedField(kMsgValueRefused, 0, p.GetDlgItem(kPgDesc), true);
    return ApplyResult::Failed;
  }
  return ApplyResult::Ok;
}

void CPSPropDlg::OnApplied() {
  ClearModified();
  // The typed values go into the members first, so a query that fails below leaves them as typed;
  // a good answer overwrites them and is then shown.
  Pg1()->UpdateData(TRUE);
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const short rc = serverCmd();
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(rec, TRACE_SRC, "CPSPropDlg::OnApplied", "SendServerCmd", rc);
    vrt::DisplayRecordedMsgs(this, rec, vrt::kTitleNone);
  } else {
    UpdatePages(FALSE);
  }
  // Refilling the controls has marked the page as modified again.
  ClearModified();
  // The row gets the description that was sent, whether or not the query above worked. The views
  // are told afterwards, so that they draw the changed row.
  UpdateRow(&m_strSentDesc);
  if (CVrtListDoc* doc = Doc()) doc->UpdateAllViews(nullptr);
}

CWnd* CreatePSPropDlg(CVrtPSView* view, CVrtRow& row, int item) {
  CPSPropDlg* dlg =
      OpenedSheet(new CPSPropDlg(nullptr, row.Text(kPSColDomain), row.Text(kPSColSet), item, view));
  if (dlg == nullptr) return nullptr;
  dlg->ShowFilled();
  return dlg;
}

// ---- properties print -----------------------------------------------------------------

CVrtPSPropPrtDlg::CVrtPSPropPrtDlg(CPSPropDlg* pOwner) : CVrtPropPrtDlg(pOwner), m_pOwner(pOwner) {}

BOOL CVrtPSPropPrtDlg::OnInitDialog() {
  CVrtPropPrtDlg::OnInitDialog();
  CPSPropPg1* p = m_pOwner->Pg1();
  // For domain STANDARD and set TEST the title is "STANDARD:TEST" followed by the suffix text.
  m_strTitle = SheetItemText(p, kPgDomain) + ":" + SheetItemText(p, kPgSet) + AfxLoadString(kStrPrintSuffix);
  SetWindowText(m_strTitle);
  UpdateData(FALSE);
  return TRUE;
}

std::int16_t CVrtPSPropPrtDlg::PrintProp(FILE* file) {
  constexpr std::size_t kWidth = 25;
  const std::string caption = m_pOwner->GetWindowText().substr(0, 255);
  // The caption is underlined with one dash for each of its characters: "ABC" is followed by
  // "---".
  vrt::PrtWrite(file, caption + "\n" + std::string(caption.size(), '-') + "\n");
  // A label marks its access key with "&", which has no use on paper; "&Description" would print
  // as "Description".
  auto noAmp = [](std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
    return s;
  };
  CPSPropPg1* p = m_pOwner->Pg1();
  // Labels and values are both read from the controls, so a description typed but not yet applied
  // is printed too.
  for (auto [label, value] : {std::pair{kPgDomainLabel, kPgDomain}, std::pair{kPgSetLabel, kPgSet},
                              std::pair{kPgMcLabel, kPgMc}, std::pair{kPgDescLabel, kPgDesc},
                              std::pair{kPgByLabel, kPgBy}, std::pair{kPgWhenLabel, kPgWhen}}) {
    vrt::PrtWritePropLine(file, noAmp(SheetItemText(p, label)), kWidth, SheetItemText(p, value));
  }
  return 0;
}

// ---- Add and Add Using ----------------------------------------------------------------

CPSAddPg1::CPSAddPg1() : CVrtSheetPage(kAddPg) {
  MapControl(EN_CHANGE, kAddSet, [this] { grValidateEF(this, kAddSet, 0, m_strLastSet, vrt::kCheckName); });
}

CComboBox* CPSAddPg1::Domains() const { return dynamic_cast<CComboBox*>(GetDlgItem(kAddDomain)); }

BOOL CPSAddPg1::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The typing check's restore point starts out equal to the text shown, so a refused first change
  // has the right name to go back to.
  m_strLastSet = SheetItemText(this, kAddSet);
  return TRUE;
}

void CPSAddPg1::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  if (auto* e = dynamic_cast<CEdit*>(GetDlgItem(kAddSet))) e->LimitText(30);
  DDX_Text(pDX, kAddSet, m_strSet);
  DDX_Text(pDX, kAddDesc, m_strDesc);
  DDV_MaxChars(pDX, m_strDesc, 255);
}

CPSAddUsingPg1::CPSAddUsingPg1() : CVrtSheetPage(kUsingPg) {
  MapControl(EN_CHANGE, kUsingSet, [this] { grValidateEF(this, kUsingSet, 0, m_strLastSet, vrt::kCheckName); });
}

BOOL CPSAddUsingPg1::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_strLastSet = SheetItemText(this, kUsingSet);
  return TRUE;
}

void CPSAddUsingPg1::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  if (auto* e = dynamic_cast<CEdit*>(GetDlgItem(kUsingSet))) e->LimitText(30);
  DDX_Text(pDX, kUsingDomain, m_strDomain);
  DDX_Text(pDX, kUsingSet, m_strSet);
  DDX_Text(pDX, kUsingDesc, m_strDesc);
  DDV_MaxChars(pDX, m_strDesc, 255);
  DDX_Check(pDX, kUsingCopy, m_bCopy);
}

// The three zeros stand where the Properties sheet names its Apply, Reset and Print buttons, which
// the Add sheets do not have.
CPSAddBase::CPSAddBase(UINT tmpl, const std::string& name, CVrtPSView* pView, int tab, int help)
    : CVrtAddSheetDlg(tmpl, nullptr, name, pView, Buttons{tab, 0, 0, 0, help}, kPSIcon) {}

// The list window deletes the sheets still open when it closes.
CPSAddBase::~CPSAddBase() { DestroyBeforeDelete(); }

// Sends the command that carries the description, for a plain define as well as for the update
// that follows a copy. When it is refused, descField is the control named to the user.
CVrtSheetDlg::ApplyResult CPSAddBase::SendDefinition(CVrtCmdSequence& seq, const std::string& head,
                                                     const char* keyword, CWnd* descField, const std::string& desc) {
  std::string cmd = head;
  vrt::BuildStringCmd(desc, cmd, keyword);
  const short rc = seq.Send(cmd);
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(seq.Record(), TRACE_SRC, "CPSAddDlg::OnOK", "SendAndReadServerCmd", rc);
    RefusedField(kMsgValueRefused, 0, descField, true);
    return ApplyResult::Failed;
  }
  return ApplyResult::Ok;
}

CPSAddDlg::CPSAddDlg(CWnd* pParent, CVrtPSView* pView) : CPSAddBase(kAddDlg, std::string(), pView, kAddTab, kAddHelp) {
  m_pCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
    // Each row of the answer adds one domain name to the box; a row without a name is skipped.
    if (CComboBox* c = Pg()->Domains(); c != nullptr && row.Text(0) != nullptr) c->AddString(row.Text(0));
  });
  CreateSheet(kAddDlg, pParent);
  for (int id : {kAddDomain, kAddSet, kAddDesc, kAddTab, kAddHelp}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(IDOK, 0x8000074c);
  m_helpMap.AddHelpId(IDCANCEL, 0x80000472);
}

void CPSAddDlg::CreatePages() { AddPage(new CPSAddPg1, AfxLoadString(kStrAddTab), kAddPg, 30, 50, false); }

short CPSAddDlg::serverCmd() {
  // A server without a domain has nowhere to put a set: "nothing matched"
  // is a failure here.
  const vrt::CmdParam all{1, "*"};
  return vrt::RunSingleQuery("CPSAddDlg::serverCmd", vrt::QueryId::DomainNames, {&all, 1}, m_pCB.get());
}

void CPSAddDlg::ShowFilled() {
  // The domain box has no entry in the page's DoDataExchange, so its selection is made by hand
  // here and read by hand in OnOK.
  if (CComboBox* c = Pg()->Domains()) c->SelectString(-1, Pg()->m_strDomain.c_str());
  Pg()->UpdateData(FALSE);
  ClearModified();
  if (CWnd* d = Pg()->GetDlgItem(kAddDomain)) d->SetFocus();
  SetWindowText(AfxLoadString(kStrAddCaption));
  ShowWindow(SW_SHOW);
}

void CPSAddDlg::OnOK() {
  CWaitCursor wait;
  CPSAddPg1& pg = *Pg();
  CComboBox* c = pg.Domains();
  // With nothing selected GetCurSel gives -1 and the name stays empty, which Required then
  // refuses. The name is kept in a member for BuildAndSend to use.
  m_strDomainSent = c != nullptr && c->GetCurSel() >= 0 ? c->GetLBText(c->GetCurSel()).substr(0, 30) : std::string();
  if (!Required(m_strDomainSent, c)) return;
  if (!Required(SheetItemText(&pg, kAddSet).substr(0, 30), pg.GetDlgItem(kAddSet))) return;
  SendSequence("CPSAddDlg::OnOK");
}

CVrtSheetDlg::ApplyResult CPSAddDlg::BuildAndSend(CVrtCmdSequence& seq) {
  CPSAddPg1& pg = *Pg();
  const std::string set = SheetItemText(&pg, kAddSet).substr(0, 30);
  // OnOK has only made sure that the name is not empty; its characters are checked here, before
  // anything is sent.
  if (!vrt::IsCommandName(set)) {
    RefuseField(kMsgBadChar, 0, pg.GetDlgItem(kAddSet));
    return ApplyResult::Failed;
  }
  return SendDefinition(seq, Head("DEFine Policyset", m_strDomainSent, set), " DESCription", pg.GetDlgItem(kAddDesc),
                        SheetItemText(&pg, kAddDesc).substr(0, 257));
}

CPSAddUsingDlg::CPSAddUsingDlg(CWnd* pParent, const std::string& domain, const std::string& set, int item,
                               CVrtPSView* pView)
    : CPSAddBase(kUsingDlg, PSKey(domain, set), pView, kUsingTab, kUsingHelp),
      m_strModelDomain(domain),
      m_strModelSet(set),
      m_nItem(item) {
  m_pCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
    CPSAddUsingPg1& pg = *Pg();
    pg.m_strDomain = SheetRowText(row, kFDomain);
    pg.m_strSet = SheetRowText(row, kFSet);
    // The restore point is moved along with the name, so that the typing check does not fall back
    // to an older text once the edit is filled.
    pg.m_strLastSet = pg.m_strSet;
    pg.m_strDesc = SheetRowText(row, kFDesc);
    // The copy names the model as its query gave it.
    m_strModelSet = pg.m_strSet;
  });
  CreateSheet(kUsingDlg, pParent);
  for (int id : {kUsingDomain, kUsingSet, kUsingDesc, kUsingCopy, kUsingTab, kUsingHelp}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(IDOK, 0x8000074c);
  m_helpMap.AddHelpId(IDCANCEL, 0x80000472);
}

void CPSAddUsingDlg::CreatePages() {
  AddPage(new CPSAddUsingPg1, AfxLoadString(kStrUsingTab), kUsingPg, 30, 50, false);
}

short CPSAddUsingDlg::serverCmd() {
  // The model must exist: "nothing matched" is a failure here.
  const vrt::CmdParam params[] = {{1, m_strModelDomain.c_str()}, {1, m_strModelSet.c_str()}};
  // The callback replaces m_strModelSet while this runs. That is sound because BuildAndSend uses
  // the model name only later, when the user presses Add.
  return vrt::RunSingleQuery("CPSAddUsingDlg::serverCmd", vrt::QueryId::PolicySetDetail, params, m_pCB.get());
}

void CPSAddUsingDlg::ShowFilled() {
  Pg()->UpdateData(FALSE);
  ClearModified();
  if (auto* e = dynamic_cast<CEdit*>(Pg()->GetDlgItem(kUsingSet))) {
    e->SetFocus();
    // Selects the whole of the model's name, so that the first key typed replaces it with the
    // start of the new one.
    e->SetSel(0, -1);
  }
  SetWindowText(AfxLoadString(kStrUsingCaption));
  ShowWindow(SW_SHOW);
}

void CPSAddUsingDlg::OnOK() {
  CWaitCursor wait;
  CPSAddUsingPg1& pg = *Pg();
  if (!Required(SheetItemText(&pg, kUsingDomain).substr(0, 30), pg.GetDlgItem(kUsingDomain))) return;
  if (!Required(SheetItemText(&pg, kUsingSet).substr(0, 30), pg.GetDlgItem(kUsingSet))) return;
  SendSequence("CPSAddUsingDlg::OnOK");
}

CVrtSheetDlg::ApplyResult CPSAddUsingDlg::BuildAndSend(CVrtCmdSequence& seq) {
  CPSAddUsingPg1& pg = *Pg();
  const std::string domain = SheetItemText(&pg, kUsingDomain).substr(0, 30);
  const std::string set = SheetItemText(&pg, kUsingSet).substr(0, 30);
  if (!vrt::IsCommandName(set)) {
    RefuseField(kMsgBadChar, 0, pg.GetDlgItem(kUsingSet));
    return ApplyResult::Failed;
  }
  const std::string desc = SheetItemText(&pg, kUsingDesc).substr(0, 257);
  // Without the copy choice a single DEFine creates the set together with its description.
  if (!pg.Checked(kUsingCopy)) {
    return SendDefinition(seq, Head("DEFine POlicyset", domain, set), "DESCription", pg.GetDlgItem(kUsingDesc), desc);
  }
  // For domain D1, model S1 and new set S2 the operands are D1, S1 and S2, so the copy is made
  // within one domain. The command carries no description; the Update of S2 below sets it.
  const std::string copy = "COPy POlicyset " + vrt::QuoteValue(domain) + " " + vrt::QuoteValue(m_strModelSet) + " " +
                           vrt::QuoteValue(set) + " ";
  const short rc = seq.Send(copy);
  // A failed copy ends the attempt here, since the Update would have no new set to change.
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(seq.Record(), TRACE_SRC, "CPSAddUsingDlg::OnOK", "SendAndReadServerCmd", rc);
    return ApplyResult::Failed;
  }
  return SendDefinition(seq, Head("Update POlicyset", domain, set) + " ", "DESCription", pg.GetDlgItem(kUsingDesc),
                        desc);
}

void OpenPSAddDlgs(CVrtPSView* view) {
  if (view == nullptr) return;
  CWaitCursor wait;
  // A null model asks for the plain Add sheet. Otherwise item is the list row to use as the model,
  // and the sheet is given that row's domain and set; an item without a row opens nothing.
  OpenAddSheets(view, [view](const std::string* model, int item) {
    if (model == nullptr) {
      if (CPSAddDlg* dlg = OpenedSheet(new CPSAddDlg(nullptr, view))) dlg->ShowFilled();
      return;
    }
    const CVrtRow* row = view->RowOfItem(item);
    if (row == nullptr) return;
    if (CPSAddUsingDlg* dlg = OpenedSheet(
            new CPSAddUsingDlg(nullptr, row->Text(kPSColDomain), row->Text(kPSColSet), item, view))) {
      dlg->ShowFilled();
    }
  });
}
