/*
 * Drives the sheets that show, change, print and define management classes. A sheet first queries
 * the server; row callbacks store the detail in page members and add names to combo boxes, and
 * ShowFilled then moves the members into the controls and shows the window. On sending, the
 * control texts are turned into a command and passed to a command sequence, where a refusal is
 * logged and reported as failed. After a successful change the Properties sheet updates the list
 * row and queries again. The two add sheets share a base that appends the description and
 * migration settings.
 */
#include "kinds/policy/mcprop.h"

#include <algorithm>
#include <cstdio>

#include "client/cmdtmpl.h"
#include "client/convsess.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "client/vrtdoc.h"
#include "kinds/policy/mcview.h"
#include "platform/app.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace mcprop::ids;
using namespace vrt::policy;

namespace {

// Positions in the management class detail's field list.
enum : std::size_t {
  kFDomain = 0, kFSet = 1, kFClass = 2, kFDefault = 3, kFDesc = 5, kFUpdatedBy = 12, kFUpdated = 13,
};
constexpr unsigned kMsgBadChar = 8050;

// Quotes the three names and puts a space after each one, the last included, so callers only put
// the verb in front.
std::string Names(const std::string& domain, const std::string& set, const std::string& mc) {
  return vrt::QuoteValue(domain) + " " + vrt::QuoteValue(set) + " " + vrt::QuoteValue(mc) + " ";
}

// Adds each row's first value to a combo box.
std::unique_ptr<vrt::CVrtCallBack> FillCombo(std::function<CComboBox*()> box, bool unique = false) {
  // The box is looked up again for each row instead of being captured, because the constructors
  // build these callbacks before they call CreateSheet. A row that arrives while there is no box,
  // or that has no first value, is dropped.
  return std::make_unique<CVrtSheetRowCB>([box, unique](const vrt::RespRow& row) {
    CComboBox* c = box();
    const char* t = row.Text(0);
    if (c == nullptr || t == nullptr) return;
    // Without this test a name that comes back in several rows would be listed several times, as
    // the box is only ever added to here.
    if (unique && c->FindStringExact(-1, t) >= 0) return;
    c->AddString(t);
  });
}

short QueryPools(const char* method, vrt::CVrtCallBack* cb) {
  const vrt::CmdParam all{1, "*"};
  // A server with no storage pools is not treated as a failure: the list simply stays empty.
  return vrt::RunSingleQuery(method, vrt::QueryId::StgPoolNames, {&all, 1}, cb, vrt::NoMatch::Empty);
}

}  // namespace

// ---- Properties -----------------------------------------------------------------------

CMCPropPg1::CMCPropPg1() : CVrtSheetPage(kPropPg) {
  MapControl(EN_CHANGE, kPgDesc, [this] { SetModified(TRUE); });
}

void CMCPropPg1::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Text(pDX, kPgDomain, m_strDomain);
  DDX_Text(pDX, kPgSet, m_strSet);
  DDX_Text(pDX, kPgClass, m_strClass);
  DDX_Text(pDX, kPgDesc, m_strDesc);
  DDV_MaxChars(pDX, m_strDesc, 255);
  DDX_Text(pDX, kPgDefault, m_strDefault);
  DDX_Text(pDX, kPgBy, m_strUpdatedBy);
  DDX_Text(pDX, kPgWhen, m_strUpdated);
}

CMCPropDlg::CMCPropDlg(CWnd* pParent, const std::string& domain, const std::string& set, const std::string& mc,
                       int item, CVrtMCView* pView)
    : CVrtSheetDlg(kPropDlg, pParent, MCKey(domain, set, mc), pView,
                   Buttons{kPropTab, kPropApply, kPropReset, kPropPrint, kPropHelp}, kMCIcon),
      m_strDomain(domain),
      m_strSet(set),
      m_strClass(mc),
      m_nItem(item) {
  // The row is stored in page members only. The controls show it once UpdatePages(FALSE) has run,
  // so a caller that queries again must also update the pages.
  m_pCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
    CMCPropPg1& p = *Pg1();
    p.m_strDomain = SheetRowText(row, kFDomain);
    p.m_strSet = SheetRowText(row, kFSet);
    p.m_strClass = SheetRowText(row, kFClass);
    p.m_strDesc = SheetRowText(row, kFDesc);
    p.m_strDefault = SheetRowText(row, kFDefault);
    p.m_strUpdatedBy = SheetRowText(row, kFUpdatedBy);
    p.m_strUpdated = SheetRowDateTime(row, kFUpdated);
    Pg2()->Load(row);
  });
  m_pPoolCB = FillCombo([this] { return Pg2()->Pools(); });
  CreateSheet(kPropDlg, pParent);
  for (int id : {3262, 3264, 3266, 3268, 3270, 3274, 3273, 3282, 3277, 3278, 3279, 3283, 3285, 3287, 3258, 3259, 3260,
                 3257}) {
    // A control's help id is a fixed base plus its own id, so a further control needs only its
    // number in this list.
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(kPropApply, kHelpCmdBase + 1001);
}

void CMCPropDlg::CreatePages() {
  AddPage(new CMCPropPg1, AfxLoadString(kStrPropGeneral), kPropPg, 30, 50);
  AddPage(new CMCMigPage(mcmig::kPropIds), AfxLoadString(kStrPropMigration), mcmig::kPropIds.tmpl, 30, 50);
}

// Used both for the first fill and to refresh after an apply. The detail comes first, and if it
// fails the pools are not asked for. This first query does not pass NoMatch::Empty, so a class
// that no longer exists is reported as a failure instead of giving a blank sheet.
short CMCPropDlg::serverCmd() {
  const vrt::CmdParam params[] = {{1, m_strDomain.c_str()}, {1, m_strSet.c_str()}, {1, m_strClass.c_str()}};
  const short rc = vrt::RunSingleQuery("CMCPropDlg::serverCmd", vrt::QueryId::MgmtClassDetail, params, m_pCB.get());
  if (rc != vrt::kConvOk) return rc;
  return QueryPools("CMCPropDlg::serverCmd", m_pPoolCB.get());
}

// This has to wait for the query, because Load sets the space management flag that EnableSettings
// reads.
void CMCPropDlg::OnFirstQueryDone() { Pg2()->EnableSettings(); }

void CMCPropDlg::ShowFilled() {
  Pg2()->SelectDest();
  UpdatePages(FALSE);
  // Writing text into an edit control raises EN_CHANGE, and the description's handler marks its
  // page as modified. Clearing the flags after the fill keeps a freshly opened sheet from looking
  // edited.
  ClearModified();
  if (CWnd* d = Pg1()->GetDlgItem(kPgDesc)) d->SetFocus();
  SetWindowText(m_strName + AfxLoadString(kStrPropSuffix));
  ShowWindow(SW_SHOW);
}

// Sends no query: the controls are written again from the page members.
void CMCPropDlg::OnReset() {
  CWaitCursor wait;
  UpdatePages(FALSE);
  ClearModified();
  Pg2()->SelectDest();
}

void CMCPropDlg::OnPrint() {
  CVrtMCPropPrtDlg dlg(this);
  dlg.DoModal();
}

// Only pages marked as modified add to the command. If just the description was changed, it holds
// the three names and DESCription, and the migration settings are not sent. The class is addressed
// by the names kept in the page members, which came from the server's row.
CVrtSheetDlg::ApplyResult CMCPropDlg::BuildAndSend(CVrtCmdSequence& seq) {
  CMCPropPg1& p1 = *Pg1();
  CMCMigPage& p2 = *Pg2();
  std::string cmd = "UPDate MG " + Names(p1.m_strDomain, p1.m_strSet, p1.m_strClass);
  if (p1.IsModified()) vrt::BuildStringCmd(SheetItemText(&p1, kPgDesc).substr(0, 257), cmd, " DESCription");
  // The order of the tests matters: AppendSettings records an internal error when no type is
  // checked, so it must not run for an untouched page or for a class without space management. Its
  // failure ends the apply before anything is sent.
  if (p2.IsModified() && p2.m_bSpaceMgmt != 0 && !p2.AppendSettings(cmd)) return ApplyResult::Failed;
  const short rc = seq.Send(cmd);
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(seq.Record(), TRACE_SRC, "CMCPropDlg::OnApply", "SendAndReadServerCmd", rc);
    RefusedField(kMsgValueRefused, 0, p1.GetDlgItem(kPgDesc), true);
    return ApplyResult::Failed;
  }
  return ApplyResult::Ok;
}

void CMCPropDlg::OnApplied() {
  // The server has already taken the change, so the flags are cleared first and stay clear even if
  // the refresh below fails.
  ClearModified();
  CMCPropPg1& p1 = *Pg1();
  if (auto* doc = dynamic_cast<CVrtMCDoc*>(Doc())) {
    // The list row is found by its three names and may be absent, in which case only the views are
    // refreshed. The description is the one column written here.
    if (CVrtRow* row = doc->RowOf(p1.m_strDomain, p1.m_strSet, p1.m_strClass)) {
      row->SetText(kMCColDesc, SheetItemText(&p1, kPgDesc));
    }
    doc->UpdateAllViews(nullptr);
  }
  // serverCmd runs the pool query again and its callback only adds entries, so without emptying
  // the box each apply would list the pools once more.
  if (CComboBox* c = Pg2()->Pools()) c->ResetContent();
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const short rc = serverCmd();
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(rec, TRACE_SRC, "CMCPropDlg::OnApplied", "SendServerCmd", rc);
    vrt::DisplayRecordedMsgs(this, rec, vrt::kTitleNone);
    return;
  }
  // The same steps as on opening, now with the values the server returned. The flags are cleared
  // last because refilling the controls can set them again.
  UpdatePages(FALSE);
  Pg2()->EnableSettings();
  Pg2()->SelectDest();
  ClearModified();
}

// Gives nullptr when the sheet could not be opened; otherwise the window is already filled and
// visible on return.
CWnd* CreateMCPropDlg(CVrtMCView* view, CVrtRow& row, int item) {
  CMCPropDlg* dlg = OpenedSheet(new CMCPropDlg(nullptr, row.Text(kMCColDomain), row.Text(kMCColSet),
                                               row.Text(kMCColClass), item, view));
  if (dlg == nullptr) return nullptr;
  dlg->ShowFilled();
  return dlg;
}

// ---- properties print -----------------------------------------------------------------

CVrtMCPropPrtDlg::CVrtMCPropPrtDlg(CMCPropDlg* pOwner) : CVrtPropPrtDlg(pOwner), m_pOwner(pOwner) {}

BOOL CVrtMCPropPrtDlg::OnInitDialog() {
  CVrtPropPrtDlg::OnInitDialog();
  CMCPropPg1* p = m_pOwner->Pg1();
  // The title joins the three names with colons, so names D, S and M give "D:S:M" followed by the
  // suffix from the resources.
  m_strTitle = SheetItemText(p, kPgDomain) + ":" + SheetItemText(p, kPgSet) + ":" + SheetItemText(p, kPgClass) +
               AfxLoadString(kStrPrintSuffix);
  SetWindowText(m_strTitle);
  UpdateData(FALSE);
  return TRUE;
}

// Prints what the controls show at the moment, so edits not yet applied appear in the output. The
// caption is underlined with as many dashes as it has characters, after being cut to 255.
std::int16_t CVrtMCPropPrtDlg::PrintProp(FILE* file) {
  constexpr std::size_t kWidth = 44;
  const std::string caption = m_pOwner->GetWindowText().substr(0, 255);
  vrt::PrtWrite(file, caption + "\n" + std::string(caption.size(), '-') + "\n");
  // Labels carry an ampersand to mark their access key; "&Domain" is printed as "Domain".
  auto noAmp = [](std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
    return s;
  };
  auto line = [file](const std::string& label, const std::string& value) {
    vrt::PrtWritePropLine(file, label, kWidth, value);
  };
  CMCPropPg1* p1 = m_pOwner->Pg1();
  for (auto [label, value] :
       {std::pair{kPgDomainLabel, kPgDomain}, std::pair{kPgSetLabel, kPgSet}, std::pair{kPgClassLabel, kPgClass},
        std::pair{kPgDescLabel, kPgDesc}, std::pair{kPgDefaultLabel, kPgDefault}, std::pair{kPgByLabel, kPgBy},
        std::pair{kPgWhenLabel, kPgWhen}}) {
    line(noAmp(SheetItemText(p1, label)), SheetItemText(p1, value));
  }
  CMCMigPage* p2 = m_pOwner->Pg2();
  // Without space management the printout ends after the general lines, and this counts as success
  // too.
  if (p2->m_bSpaceMgmt == 0) return 0;
  const mcmig::Ids& ids = p2->Ids();
  line(SheetItemText(p2, ids.typeGroup), p2->TechniqueText());
  std::string days = SheetItemText(p2, ids.days);
  // An empty field prints as "After 0 days of non-usage", in line with the 0 that AppendSettings
  // sends for a blank one.
  if (days.empty()) days = "0";
  line(SheetItemText(p2, ids.eligGroup), "After " + days + " days of non-usage");
  line(noAmp(SheetItemText(p2, ids.backup)), p2->IsDlgButtonChecked(ids.backup) == BST_CHECKED ? "Yes" : "No");
  std::string pool;
  // Falls back to the box's own text for a typed name that is not in the list. Unlike
  // Destination(), it does not put in the default pool, so an empty box prints an empty value.
  if (CComboBox* c = p2->Pools()) pool = c->GetCurSel() >= 0 ? c->GetLBText(c->GetCurSel()) : c->GetWindowText();
  line(noAmp(SheetItemText(p2, ids.poolLabel)), pool);
  return 0;
}

// ---- Add and Add Using ----------------------------------------------------------------

CMCAddPg1::CMCAddPg1() : CVrtSheetPage(kAddPg) {
  MapControl(EN_CHANGE, kAddName, [this] {
    // Only a name that passes the check marks the page as modified; the last value is handed over
    // for the check to work with.
    if (grValidateEF(this, kAddName, 0, m_strLastName, vrt::kCheckName) == 0) SetModified(TRUE);
  });
  MapControl(EN_CHANGE, kAddDesc, [this] { SetModified(TRUE); });
}

CComboBox* CMCAddPg1::Domains() const { return dynamic_cast<CComboBox*>(GetDlgItem(kAddDomain)); }
CComboBox* CMCAddPg1::Sets() const { return dynamic_cast<CComboBox*>(GetDlgItem(kAddSet)); }

BOOL CMCAddPg1::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The last value starts out as the text the control holds, so the first change is checked
  // against what is really on screen.
  m_strLastName = SheetItemText(this, kAddName);
  return TRUE;
}

void CMCAddPg1::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  // The limit is set again on each exchange, in both directions, and matches the 30 characters
  // that OnOK and BuildAndSend take from the field.
  if (auto* e = dynamic_cast<CEdit*>(GetDlgItem(kAddName))) e->LimitText(30);
  DDX_Text(pDX, kAddName, m_strName);
  DDX_Text(pDX, kAddDesc, m_strDesc);
  DDV_MaxChars(pDX, m_strDesc, 255);
}

CMCAddUsingPg1::CMCAddUsingPg1() : CVrtSheetPage(kUsingPg) {
  MapControl(EN_CHANGE, kUsingName, [this] {
    if (grValidateEF(this, kUsingName, 0, m_strLastName, vrt::kCheckName) == 0) SetModified(TRUE);
  });
  MapControl(EN_CHANGE, kUsingDesc, [this] { SetModified(TRUE); });
  MapControl(BN_CLICKED, kUsingCopy, [this] { SetModified(TRUE); });
}

BOOL CMCAddUsingPg1::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  m_strLastName = SheetItemText(this, kUsingName);
  return TRUE;
}

void CMCAddUsingPg1::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  if (auto* e = dynamic_cast<CEdit*>(GetDlgItem(kUsingName))) e->LimitText(30);
  DDX_Text(pDX, kUsingDomain, m_strDomain);
  DDX_Text(pDX, kUsingSet, m_strSet);
  DDX_Text(pDX, kUsingName, m_strName);
  DDX_Text(pDX, kUsingDesc, m_strDesc);
  DDV_MaxChars(pDX, m_strDesc, 255);
  DDX_Check(pDX, kUsingCopy, m_bCopy);
}

CMCAddBase::CMCAddBase(UINT tmpl, const std::string& name, CVrtMCView* pView, int tab, int help)
    : CVrtAddSheetDlg(tmpl, nullptr, name, pView, Buttons{tab, 0, 0, 0, help}, kMCIcon) {
  m_pPoolCB = FillCombo([this] { return Pg2() != nullptr ? Pg2()->Pools() : nullptr; });
}

// The list window deletes the sheets still open when it closes.
CMCAddBase::~CMCAddBase() { DestroyBeforeDelete(); }

// Takes cmd by value, so the caller's beginning of the command is extended in a private copy. The
// migration settings go out whenever space management is on, whether or not that page was touched,
// because a new class needs them stated; the Properties sheet sends them only after an edit.
CVrtSheetDlg::ApplyResult CMCAddBase::SendDefinition(CVrtCmdSequence& seq, std::string cmd, CWnd* descField,
                                                     const std::string& desc, const char* method) {
  vrt::BuildStringCmd(desc, cmd, " DESCription");
  if (Pg2()->m_bSpaceMgmt != 0 && !Pg2()->AppendSettings(cmd)) return ApplyResult::Failed;
  const short rc = seq.Send(cmd);
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(seq.Record(), TRACE_SRC, method, "SendAndReadServerCmd", rc);
    // A refusal is shown at the description field whichever part of the command the server
    // objected to.
    RefusedField(kMsgValueRefused, 0, descField, true);
    return ApplyResult::Failed;
  }
  return ApplyResult::Ok;
}

CMCAddDlg::CMCAddDlg(CWnd* pParent, CVrtMCView* pView) : CMCAddBase(kAddDlg, std::string(), pView, kAddTab, kAddHelp) {
  m_pDomainCB = FillCombo([this] { return Pg1()->Domains(); });
  // The sets of every domain, each name once.
  m_pSetCB = FillCombo([this] { return Pg1()->Sets(); }, true);
  CreateSheet(kAddDlg, pParent);
  for (int id : {3211, 3210, 3213, 3214, 3217, 3218, 3219, 3222, 3224, 3226, 3205, 3206}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(IDOK, 0x8000074c);
  m_helpMap.AddHelpId(IDCANCEL, 0x80000472);
}

void CMCAddDlg::CreatePages() {
  AddPage(new CMCAddPg1, AfxLoadString(kStrAddGeneral), kAddPg, 30, 50, false);
  AddPage(new CMCMigPage(mcmig::kAddIds), AfxLoadString(kStrAddMigration), mcmig::kAddIds.tmpl, 30, 50, false);
}

short CMCAddDlg::serverCmd() {
  // Lists to choose from: "nothing matched" leaves a list empty.
  const vrt::CmdParam all[] = {{1, "*"}, {1, "*"}};
  // The domain query takes a single pattern, hence the one-element view of the array; the policy
  // set query below takes two, domain and set. Each query runs only if the one before it
  // succeeded.
  short rc = vrt::RunSingleQuery("CMCAddDlg::serverCmd", vrt::QueryId::DomainNames, {all, 1}, m_pDomainCB.get(),
                                 vrt::NoMatch::Empty);
  if (rc == vrt::kConvOk) {
    rc = vrt::RunSingleQuery("CMCAddDlg::serverCmd", vrt::QueryId::PolicySetNames, all, m_pSetCB.get(),
                             vrt::NoMatch::Empty);
  }
  if (rc == vrt::kConvOk) rc = QueryPools("CMCAddDlg::serverCmd", m_pPoolCB.get());
  return rc;
}

void CMCAddDlg::OnFirstQueryDone() {
  // A new class has no detail row, so Load is not called on this sheet and the flag comes from the
  // server's capability instead. The other settings keep their initial values: type none, 0 days
  // and no backup required.
  Pg2()->m_bSpaceMgmt = vrt::AppSessionLink().Record().serverCapability(kCapSpaceMgmt) ? 1 : 0;
  Pg2()->EnableSettings();
}

void CMCAddDlg::ShowFilled() {
  UpdatePages(FALSE);
  for (CComboBox* c : {Pg1()->Domains(), Pg1()->Sets(), Pg2()->Pools()}) {
    // Nothing is chosen in advance. OnOK insists on a domain and a set, while a pool left unchosen
    // is sent as the default pool.
    if (c != nullptr) c->SetCurSel(-1);
  }
  ClearModified();
  if (CWnd* d = Pg1()->GetDlgItem(kAddDomain)) d->SetFocus();
  SetWindowText(AfxLoadString(kStrAddCaption));
  ShowWindow(SW_SHOW);
}

void CMCAddDlg::OnOK() {
  CWaitCursor wait;
  CMCAddPg1& pg = *Pg1();
  // Gives an empty string when the box is missing or has no selection, which Required then turns
  // down.
  auto chosen = [](CComboBox* c) {
    return c != nullptr && c->GetCurSel() >= 0 ? c->GetLBText(c->GetCurSel()).substr(0, 30) : std::string();
  };
  // The domain and set are kept in members because BuildAndSend reads them from there. The checks
  // run in the order domain, set, name, and the first missing value stops the rest.
  m_strDomainSent = chosen(pg.Domains());
  if (!Required(m_strDomainSent, pg.Domains())) return;
  m_strSetSent = chosen(pg.Sets());
  if (!Required(m_strSetSent, pg.Sets())) return;
  if (!Required(SheetItemText(&pg, kAddName).substr(0, 30), pg.GetDlgItem(kAddName))) return;
  SendSequence("CMCAddDlg::OnOK");
}

CVrtSheetDlg::ApplyResult CMCAddDlg::BuildAndSend(CVrtCmdSequence& seq) {
  CMCAddPg1& pg = *Pg1();
  const std::string name = SheetItemText(&pg, kAddName).substr(0, 30);
  // The name is checked before a command is built, so one with unsuitable characters is refused at
  // its field and nothing is sent.
  if (!vrt::IsCommandName(name)) {
    RefuseField(kMsgBadChar, 0, pg.GetDlgItem(kAddName));
    return ApplyResult::Failed;
  }
  return SendDefinition(seq, "DEFine MGmtclass " + Names(m_strDomainSent, m_strSetSent, name),
                        pg.GetDlgItem(kAddDesc), SheetItemText(&pg, kAddDesc).substr(0, 257), "CMCAddDlg::OnOK");
}

CMCAddUsingDlg::CMCAddUsingDlg(CWnd* pParent, const std::string& domain, const std::string& set,
                               const std::string& mc, int item, CVrtMCView* pView)
    : CMCAddBase(kUsingDlg, MCKey(domain, set, mc), pView, kUsingTab, kUsingHelp),
      m_strModelDomain(domain),
      m_strModelSet(set),
      m_strModelClass(mc),
      m_nItem(item) {
  m_pCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
    CMCAddUsingPg1& p = *Pg1();
    p.m_strDomain = SheetRowText(row, kFDomain);
    p.m_strSet = SheetRowText(row, kFSet);
    p.m_strName = SheetRowText(row, kFClass);
    p.m_strLastName = p.m_strName;
    // The model's name is kept apart from m_strName, which belongs to an editable field and
    // changes when the user types the new name. The copy command needs the original one.
    p.m_strModel = p.m_strName;
    p.m_strDesc = SheetRowText(row, kFDesc);
    Pg2()->Load(row);
  });
  CreateSheet(kUsingDlg, pParent);
  for (int id : {3235, 3236, 3233, 3234, 3237, 3240, 3241, 3242, 3245, 3247, 3249, 3227, 3228}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(IDOK, 0x8000074c);
  m_helpMap.AddHelpId(IDCANCEL, 0x80000472);
}

void CMCAddUsingDlg::CreatePages() {
  AddPage(new CMCAddUsingPg1, AfxLoadString(kStrUsingGeneral), kUsingPg, 30, 50, false);
  AddPage(new CMCMigPage(mcmig::kUsingIds), AfxLoadString(kStrUsingMigration), mcmig::kUsingIds.tmpl, 30, 50, false);
}

short CMCAddUsingDlg::serverCmd() {
  // The model must exist: "nothing matched" is a failure here.
  const vrt::CmdParam params[] = {
      {1, m_strModelDomain.c_str()}, {1, m_strModelSet.c_str()}, {1, m_strModelClass.c_str()}};
  const short rc =
      vrt::RunSingleQuery("CMCAddUsingDlg::serverCmd", vrt::QueryId::MgmtClassDetail, params, m_pCB.get());
  if (rc != vrt::kConvOk) return rc;
  return QueryPools("CMCAddUsingDlg::serverCmd", m_pPoolCB.get());
}

// Load has taken the space management flag from the model's row, so a model without space
// management gives a disabled Migration page.
void CMCAddUsingDlg::OnFirstQueryDone() { Pg2()->EnableSettings(); }

void CMCAddUsingDlg::ShowFilled() {
  Pg2()->SelectDest();
  UpdatePages(FALSE);
  ClearModified();
  if (auto* e = dynamic_cast<CEdit*>(Pg1()->GetDlgItem(kUsingName))) {
    e->SetFocus();
    // Selects the whole name, which is still the model's, so that typing replaces it.
    e->SetSel(0, -1);
  }
  SetWindowText(AfxLoadString(kStrUsingCaption));
  ShowWindow(SW_SHOW);
}

void CMCAddUsingDlg::OnOK() {
  CWaitCursor wait;
  CMCAddUsingPg1& pg = *Pg1();
  // Domain and set are read from the page's controls, not from the model strings given to the
  // constructor; BuildAndSend reads the same controls.
  if (!Required(SheetItemText(&pg, kUsingDomain).substr(0, 30), pg.GetDlgItem(kUsingDomain))) return;
  if (!Required(SheetItemText(&pg, kUsingSet).substr(0, 30), pg.GetDlgItem(kUsingSet))) return;
  if (!Required(SheetItemText(&pg, kUsingName).substr(0, 30), pg.GetDlgItem(kUsingName))) return;
  SendSequence("CMCAddUsingDlg::OnOK");
}

// With the copy box checked two commands go out: for model OLD and new name NEW, "COPy MGmtclass"
// names the domain, the set, OLD and NEW, and "Update MGmtclass" then sets the description and
// migration settings on NEW. Unchecked, a single "DEFine MGmtclass" does it all.
CVrtSheetDlg::ApplyResult CMCAddUsingDlg::BuildAndSend(CVrtCmdSequence& seq) {
  CMCAddUsingPg1& pg = *Pg1();
  const std::string domain = SheetItemText(&pg, kUsingDomain).substr(0, 30);
  const std::string set = SheetItemText(&pg, kUsingSet).substr(0, 30);
  const std::string name = SheetItemText(&pg, kUsingName).substr(0, 30);
  if (!vrt::IsCommandName(name)) {
    RefuseField(kMsgBadChar, 0, pg.GetDlgItem(kUsingName));
    return ApplyResult::Failed;
  }
  const std::string desc = SheetItemText(&pg, kUsingDesc).substr(0, 257);
  const bool copy = pg.Checked(kUsingCopy);
  if (copy) {
    const std::string cmd = "COPy MGmtclass " + vrt::QuoteValue(domain) + " " + vrt::QuoteValue(set) + " " +
                            vrt::QuoteValue(pg.m_strModel) + " " + vrt::QuoteValue(name) + " ";
    const short rc = seq.Send(cmd);
    // The update needs the class that the copy makes, so a failed copy ends the sequence here.
    if (rc != vrt::kConvOk) {
      vrt::LogFailure(seq.Record(), TRACE_SRC, "CMCAddUsingDlg::OnOK", "SendAndReadServerCmd", rc);
      return ApplyResult::Failed;
    }
  }
  // Update replaces DEFine after a copy because the class exists by then.
  return SendDefinition(seq, std::string(copy ? "Update MGmtclass " : "DEFine MGmtclass ") + Names(domain, set, name),
                        pg.GetDlgItem(kUsingDesc), desc, "CMCAddUsingDlg::OnOK");
}

void OpenMCAddDlgs(CVrtMCView* view) {
  if (view == nullptr) return;
  CWaitCursor wait;
  // A null model asks for the empty Add sheet. Otherwise only the item number is used: it leads to
  // the list row that supplies the model's three names, and an item without a row opens nothing.
  OpenAddSheets(view, [view](const std::string* model, int item) {
    if (model == nullptr) {
      if (CMCAddDlg* dlg = OpenedSheet(new CMCAddDlg(nullptr, view))) dlg->ShowFilled();
      return;
    }
    const CVrtRow* row = view->RowOfItem(item);
    if (row == nullptr) return;
    if (CMCAddUsingDlg* dlg = OpenedSheet(new CMCAddUsingDlg(nullptr, row->Text(kMCColDomain), row->Text(kMCColSet),
                                                             row->Text(kMCColClass), item, view))) {
      dlg->ShowFilled();
    }
  });
}
