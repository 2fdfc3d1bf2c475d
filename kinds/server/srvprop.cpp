/*
 * Fills a two-page window from one server status query, sends the first page back as a fixed run
 * of Set commands, and carries out the menu commands that disable, enable or halt the server or
 * open child dialogs. serverCmd runs the query, FillFromRow stores the row in the page members,
 * and UpdatePages(FALSE) copies those members to the controls. Apply and print read the controls
 * instead, so the members go on holding what the server last reported and Reset can restore it
 * without a query. After Apply, Disable or Enable the status is queried again, so the window shows
 * the server's answer and not what was asked for.
 */
#include "kinds/server/srvprop.h"

#include <cstdlib>

#include "client/cmdtmpl.h"
#include "client/convsess.h"
#include "client/expimp.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "client/prtdlg.h"
#include "client/regcrit.h"
#include "client/vrtdoc.h"
#include "kinds/server/srvexp.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace srvprop::ids;

namespace {

constexpr const char* kApplyMethod = "CSEPropDlg::OnApply";
constexpr unsigned kMsgRequired = 8052, kAskChanges = 8055, kAskDisable = 8023, kAskHalt = 8024;
constexpr unsigned kTitleHalt = 8916, kTitleEnable = 8917, kTitleDisable = 8918, kTitleApply = 8947,
                   kTitleBackupDev = 8857;
constexpr unsigned kLogDeclinedChanges = 25062, kLogDeclined = 25109, kLogApplyStep = 25004;
constexpr std::uint32_t kBoxContinue = 0x30103, kBoxDisable = 0x30405, kBoxHalt = 0x30406;
// Positions in the status query's field list.
constexpr std::size_t kFAccounting = 0, kFRetention = 2, kFAuthentication = 3, kFAvail = 4, kFInstalled = 6,
                      kFPwExp = 8, kFRegistration = 10, kFRestarted = 11, kFName = 12;

// A missing page or control reads as empty text, which BuildAndSend treats the same as a field
// left blank.
std::string TextOf(CWnd* page, int id) {
  CWnd* c = page != nullptr ? page->GetDlgItem(id) : nullptr;
  return c != nullptr ? c->GetWindowText() : std::string();
}

// A number, or a text holding one.
bool Number(const vrt::RespRow& row, std::size_t j, std::int32_t& out) {
  // A numeric field is taken first, then text through atoi: "30" gives 30, and text without
  // leading digits gives 0 yet still counts as found. With neither the result is false, and
  // FillFromRow then leaves its member alone.
  if (RowNumber(row, j, out)) return true;
  const char* t = row.Text(j);
  if (t != nullptr) out = std::atoi(t);
  return t != nullptr;
}

// Gives date and time with one blank between them, or an empty string when the field holds no
// date.
std::string DateText(const vrt::RespRow& row, std::size_t j) {
  const DateRecord* d = row.Date(j);
  return d != nullptr ? vrt::list::DateTimeCell(*d, " ").text : std::string();
}

}  // namespace

// ---- pages -------------------------------------------------------------------------

CSEPropPg1::CSEPropPg1() : CVrtSheetPage(kPg1) {
  // EN_CHANGE also arrives when the program itself writes an edit's text, not just when the user
  // types. Code that fills this page therefore has to clear or restore the modified flag
  // afterwards, as ShowFilled, OnRefresh and OnReset do.
  MapControl(EN_CHANGE, kName, [this] {
    if (grValidateEF(this, kName, 0, m_strLastName, vrt::kCheckName) == 0) SetModified(TRUE);
  });
  MapControl(EN_CHANGE, kPwExp, [this] {
    if (grValidateEF(this, kPwExp, 0, m_strLastPwExp, vrt::kCheckNumRange, 1, 9999) == 0) SetModified(TRUE);
  });
  // Retention may be 0, while the password expiration above starts at 1.
  MapControl(EN_CHANGE, kRetention, [this] {
    if (grValidateEF(this, kRetention, 0, m_strLastRetention, vrt::kCheckNumRange, 0, 9999) == 0) SetModified(TRUE);
  });
  // Both radio buttons are mapped because a click notifies only for the button clicked. Clicking
  // one that is already chosen marks the page too.
  for (int id : {kAccounting, kAuthentication, kOpen, kClosed}) {
    MapControl(BN_CLICKED, static_cast<UINT>(id), [this] { SetModified(TRUE); });
  }
}

void CSEPropPg1::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, kName, m_strName);
  DDV_MaxChars(pDX, m_strName, 64);
  DDX_Check(pDX, kAccounting, m_bAccounting);
  DDX_Check(pDX, kAuthentication, m_bAuthentication);
  // DDX_Radio takes the first button of the group and stores an index, so kOpen has to stay first:
  // 0 is Open and 1 is Closed, as FillFromRow sets it.
  DDX_Radio(pDX, kOpen, m_nRegistration);
  DDX_Text(pDX, kPwExp, m_nPwExp);
  DDX_Text(pDX, kRetention, m_nRetention);
}

// No change handler is mapped, as these values are only shown; the checks for unapplied changes
// look at page 1 alone.
CSEPropPg2::CSEPropPg2() : CVrtSheetPage(kPg2) {}

void CSEPropPg2::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, kAvail, m_strAvail);
  DDX_Text(pDX, kInstalled, m_strInstalled);
  DDX_Text(pDX, kRestarted, m_strRestarted);
}

// ---- the window ----------------------------------------------------------------------

CSEPropDlg::CSEPropDlg(CWnd** holder)
    : CVrtTreeSheet(kDlg, holder, Buttons{kTab, kApply, kReset, kPrint, kHelp}, 177, kMenu),
      m_pCB(std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) { FillFromRow(row); })) {
  // Each control's help context is a base plus its id, so kName gives kHelpCtlBase + 3736. kApply
  // is left out of this list because it takes the command base below, like the menu commands.
  for (int id : {kName, kAccounting, kAuthentication, kOpen, kClosed, kPwExp, kRetention, kAvail, kInstalled,
                 kRestarted, kReset, kPrint, kHelp, kTab}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(kApply, kHelpCmdBase + kApply);
  for (UINT id : {kCmdDisable, kCmdEnable, kCmdHalt, kCmdImport, kCmdExport, kCmdBackupDev, kCmdRefresh}) {
    m_helpMap.AddHelpId(static_cast<int>(id), kHelpCmdBase + id);
  }
  m_helpMap.AddHelpId(static_cast<int>(kCmdClose), 0x18120);
  m_helpMap.AddHelpId(static_cast<int>(ID_APP_EXIT), 0x18061);
  m_helpMap.AddHelpId(33199, 0x18164);
  m_helpMap.AddHelpId(33200, 0x18166);
  m_helpMap.AddHelpId(static_cast<int>(kCmdHelpTopics), 0x80000FC4u);
  m_helpMap.AddHelpId(static_cast<int>(kCmdUsingHelp), 0x80000FC5u);
  m_helpMap.AddHelpId(static_cast<int>(kCmdProductInfo), 0x80000FC6u);
  MapMenuCommand(kCmdDisable, [this] { OnDisable(); });
  MapMenuCommand(kCmdEnable, [this] { OnEnable(); });
  MapMenuCommand(kCmdHalt, [this] { OnHalt(); });
  MapMenuCommand(kCmdExport, [this] { OpenChild<CSEExpDlg>(m_pExportDlg); });
  MapMenuCommand(kCmdImport, [this] { OpenChild<CSEImpDlg>(m_pImportDlg); });
  MapMenuCommand(kCmdBackupDev, [this] { OpenChild<CSEBackupDevDlg>(m_pBackupDevDlg); });
  MapMenuCommand(kCmdRefresh, [this] { OnRefresh(); });
  // File > Exit is the program's own Exit: the main window asks whether to
  // end. Posted, so that the main window's closing never destroys this
  // window inside its own command.
  MapMenuCommand(ID_APP_EXIT, [] {
    if (CWnd* main = AfxGetMainWnd()) main->PostMessage(WM_COMMAND, ID_APP_EXIT);
  });
  MapMenuCommand(33199, [this] { WinHelp(kHelpCmdBase + 33199, HELP_CONTEXT); });
  MapMenuCommand(33200, [this] { WinHelp(kHelpCmdBase + 33200, HELP_CONTEXT); });
  // Decided once, when the window is built, from the session's server record: below level 1.2 the
  // device configuration backup is not offered.
  if (vrt::IsServerDownLevel(vrt::AppSessionLink().Record(), 1, 2, 0, 0)) EnableCommand(kCmdBackupDev, false);
  // Called in this constructor's body, so a virtual call made while the sheet is built reaches the
  // overrides of this class, with m_pCB and the command maps already in place.
  CreateSheet(kDlg, nullptr);
}

CSEPropDlg::~CSEPropDlg() = default;

void CSEPropDlg::CreatePages() {
  // The order is fixed: Pg1() and Pg2() cast Page(0) and Page(1) without a check, so swapping
  // these calls would make both casts wrong.
  AddPage(new CSEPropPg1(), AfxLoadString(393), kPg1, 30, 50);
  AddPage(new CSEPropPg2(), AfxLoadString(394), kPg2, 30, 50, false);
}

short CSEPropDlg::serverCmd() {
  CWaitCursor wait;
  // The row reaches FillFromRow through m_pCB during this call, so the callers can show the page
  // members as soon as it returns.
  return vrt::RunSingleQuery("CSEPropDlg::serverCmd", vrt::QueryId::ServerStatus, {}, m_pCB.get());
}

// A member is written only when the row holds a value for it; a missing field leaves the earlier
// value standing. Nothing is shown until the pages are updated.
void CSEPropDlg::FillFromRow(const vrt::RespRow& row) {
  CSEPropPg1& p1 = *Pg1();
  CSEPropPg2& p2 = *Pg2();
  if (const char* t = row.Text(kFName)) p1.m_strName = t;
  std::int32_t v = 0;
  if (Number(row, kFAccounting, v)) p1.m_bAccounting = v == 1 ? 1 : 0;
  if (Number(row, kFAuthentication, v)) p1.m_bAuthentication = v == 1 ? 1 : 0;
  if (Number(row, kFRetention, v)) p1.m_nRetention = v;
  if (Number(row, kFPwExp, v)) p1.m_nPwExp = v;
  // The server's 1 becomes radio index 0 (Open) and any other number becomes 1 (Closed).
  if (Number(row, kFRegistration, v)) p1.m_nRegistration = v == 1 ? 0 : 1;
  if (const char* t = row.Text(kFAvail)) {
    p2.m_strAvail = t;
    // The comparison is exact, case included. Just one of Disable and Enable is offered at a time,
    // and any text other than "Enabled" offers Enable.
    const bool enabled = p2.m_strAvail == "Enabled";
    EnableCommand(kCmdDisable, enabled);
    EnableCommand(kCmdEnable, !enabled);
  }
  // The date is tested first because DateText would turn a missing one into an empty string and
  // wipe the value already held.
  if (row.Date(kFInstalled) != nullptr) p2.m_strInstalled = DateText(row, kFInstalled);
  if (row.Date(kFRestarted) != nullptr) p2.m_strRestarted = DateText(row, kFRestarted);
}

// Sets the texts that the EN_CHANGE handlers hand to grValidateEF. OnReset calls this before it
// writes the controls, since that writing runs those handlers.
void CSEPropDlg::OnFirstQueryDone() {
  CSEPropPg1& p1 = *Pg1();
  p1.m_strLastName = p1.m_strName;
  p1.m_strLastPwExp = std::to_string(p1.m_nPwExp);
  p1.m_strLastRetention = std::to_string(p1.m_nRetention);
}

void CSEPropDlg::ShowFilled() {
  UpdatePages(FALSE);
  // Has to follow UpdatePages, whose writes to the edits mark page 1 as modified.
  ClearModified();
  SetWindowText(AfxLoadString(392));
  ShowWindow(SW_SHOW);
}

void CSEPropDlg::OnRefresh() {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const short rc = serverCmd();
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(rec, TRACE_SRC, "CSEPropDlg::RefreshObject", "SendServerCmd", rc);
    vrt::DisplayRecordedMsgs(this, rec, vrt::kTitleNone);
  }
  NoteQuery(rc);
  // What the server reports is no change of the user's.
  const BOOL modified = Pg1()->IsModified();
  UpdatePages(FALSE);
  Pg1()->SetModified(modified);
}

// Puts page 1 back from its members without asking the server. The flag is cleared last, after the
// writes that set it.
void CSEPropDlg::OnReset() {
  CWaitCursor wait;
  OnFirstQueryDone();
  Pg1()->UpdateData(FALSE);
  Pg1()->SetModified(FALSE);
}

void CSEPropDlg::OnApply() {
  CWaitCursor wait;
  // Apply always sends the whole sequence, changed or not.
  SendSequence(kApplyMethod);
}

CVrtSheetDlg::ApplyResult CSEPropDlg::BuildAndSend(CVrtCmdSequence& seq) {
  vrt::MsgRecord& rec = seq.Record();
  CSEPropPg1& p1 = *Pg1();
  const std::string name = TextOf(&p1, kName);
  const std::string retention = TextOf(&p1, kRetention);
  const std::string pwExp = TextOf(&p1, kPwExp);
  // The fields are checked in this order and the first empty one is refused, before any command
  // has been sent.
  for (auto [text, id] : {std::pair{&name, kName}, std::pair{&retention, kRetention}, std::pair{&pwExp, kPwExp}}) {
    if (text->empty()) {
      RefuseField(kMsgRequired, 0, p1.GetDlgItem(id));
      return ApplyResult::Failed;
    }
  }
  // The name is one value of the command, whatever was typed.
  std::string setName;
  // The parameter points into name's own buffer, so name has to stay alive and unchanged until the
  // command is built.
  const vrt::CmdParam nameParam[] = {{1, name.c_str()}};
  if (vrt::BuildMeasuredCommand(kApplyMethod, "Set SERVername @1%", nameParam, setName) != vrt::kConvOk) {
    FocusOnFailure(0, p1.GetDlgItem(kName));
    return ApplyResult::Failed;
  }
  // All six commands are built before the first is sent. Passing the numbers through atoi drops
  // leading zeros, so "007" is sent as "Set PASSExp 7".
  const std::string cmds[] = {
      setName,
      p1.Checked(kAccounting) ? "Set ACNt ON" : "Set ACNt OFF",
      p1.Checked(kAuthentication) ? "Set AUthentication ON" : "Set AUthentication OFF",
      "Set ACTlogretention " + std::to_string(std::atoi(retention.c_str())),
      "Set PASSExp " + std::to_string(std::atoi(pwExp.c_str())),
      p1.Checked(kOpen) ? "Set REGistration Open" : "Set REGistration Closed",
  };
  // The first command that fails ends the loop; the ones after it are not sent and the caller gets
  // Failed.
  for (const std::string& cmd : cmds) {
    const short rc = seq.Send(cmd);
    if (rc != vrt::kConvOk) {
      vrt::LogMsgs(rec, TRACE_SRC, false, kLogApplyStep, kApplyMethod, "SendAndReadServerCmd", static_cast<int>(rc));
      return ApplyResult::Failed;
    }
  }
  return ApplyResult::Ok;
}

void CSEPropDlg::OnApplied() {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const short rc = serverCmd();
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(rec, TRACE_SRC, kApplyMethod, "SendServerCmd", rc);
    vrt::DisplayRecordedMsgs(this, rec, vrt::kTitleNone);
    // When the new query fails the controls and the modified flag stay as they are, so the user's
    // entries remain on the page.
    return;
  }
  UpdatePages(FALSE);
  // UpdatePages has just run the change handlers; this renews the texts they compare with and
  // clears the flag they set.
  OnReset();
}

bool CSEPropDlg::GoOnDespiteChanges(unsigned title) {
  // The question matters because both callers end in SendSimple, whose refresh writes the last
  // reported values over whatever the user typed.
  if (!Pg1()->IsModified()) return true;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  if (vrt::DisplayMsgs(this, rec, true, title, kBoxContinue, TRACE_SRC, kAskChanges) == IDOK) return true;
  vrt::LogMsgs(rec, TRACE_SRC, false, kLogDeclinedChanges, static_cast<int>(kAskChanges));
  return false;
}

void CSEPropDlg::SendSimple(const char* cmd, unsigned title) {
  CWaitCursor wait;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const short rc = vrt::SendAndReadServerCmd(vrt::AppConv(), cmd, 1, 1, rec);
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(rec, TRACE_SRC, "CSEPropDlg", "SendAndReadServerCmd", rc);
    // The user hears why the server's state did not change.
    vrt::DisplayRecordedMsgs(this, rec, title);
    BringWindowToTop();
  }
  // Runs after a failure too, so that the values shown and the choice between Disable and Enable
  // follow the state the server reports.
  OnRefresh();
}

void CSEPropDlg::OnDisable() {
  // Up to two questions come up: the one about unapplied changes, then the one about disabling.
  // Declining either sends nothing.
  if (!GoOnDespiteChanges(kTitleDisable)) return;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  if (vrt::DisplayMsgs(this, rec, true, kTitleDisable, kBoxDisable, TRACE_SRC, kAskDisable) != IDOK) {
    vrt::LogMsgs(rec, TRACE_SRC, false, kLogDeclined, static_cast<int>(kAskDisable));
    return;
  }
  SendSimple("DISAble", kTitleDisable);
}

void CSEPropDlg::OnEnable() {
  if (!GoOnDespiteChanges(kTitleEnable)) return;
  SendSimple("ENable", kTitleEnable);
}

void CSEPropDlg::OnHalt() {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  if (vrt::DisplayMsgs(this, rec, true, kTitleHalt, kBoxHalt, TRACE_SRC, kAskHalt) != IDOK) {
    vrt::LogMsgs(rec, TRACE_SRC, false, kLogDeclined, static_cast<int>(kAskHalt));
    return;
  }
  short rc = vrt::kConvOk;
  {
    // The inner block ends the wait cursor before a failure message can be shown.
    CWaitCursor wait;
    rc = vrt::SendAndReadServerCmd(vrt::AppConv(), "HALT", 0, 1, rec);
  }
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(rec, TRACE_SRC, "CSEPropDlg::OnFileSeHalt", "SendAndReadServerCmd", rc);
    vrt::DisplayRecordedMsgs(this, rec, kTitleHalt);
    BringWindowToTop();
    return;
  }
  // Reached only when HALT succeeded; if it was declined or failed, the window stays open.
  ShutDown();
}

template <class Dlg>
void CSEPropDlg::OpenChild(CWnd*& ref) {
  // Keeps one dialog for each reference: a live one is brought to the front instead of making a
  // second. This relies on the dialog clearing the reference when it goes, as
  // CSEBackupDevDlg::OnDestroy does.
  if (ref != nullptr && ::IsWindow(ref->m_hWnd)) {
    ref->BringWindowToTop();
    return;
  }
  auto* dlg = new Dlg(this);
  // The dialog's constructor creates its own window, so a null handle here means that creation
  // failed; ref is then left unchanged.
  if (dlg->GetSafeHwnd() == nullptr) {
    delete dlg;
    return;
  }
  ref = dlg;
  dlg->UpdateData(FALSE);
  dlg->ShowWindow(SW_SHOW);
}

void CSEPropDlg::OnClose() {
  // The export and import are asked to close first, each asking about its
  // own change: one the user keeps keeps this window too, as its dialogs go
  // with it. Closed by the tree (the program ends), it asks nothing, and
  // they go with it unasked.
  if (ConfirmsClose()) {
    for (CWnd** child : {&m_pExportDlg, &m_pImportDlg}) {
      if (*child == nullptr || !::IsWindow((*child)->m_hWnd)) continue;
      // A dialog whose question is up is answered first.
      if ((*child)->IsWindowEnabled()) (*child)->SendMessage(WM_CLOSE);
      // SendMessage returns only after the dialog has handled WM_CLOSE, so a reference that is
      // still live means it stayed open. A disabled dialog was sent nothing and ends up here too.
      // The export is asked first, so it may already be gone when the import stays.
      if (*child != nullptr && ::IsWindow((*child)->m_hWnd)) return;
    }
  }
  CVrtTreeSheet::OnClose();
}

// ---- print ---------------------------------------------------------------------------

std::string CSEPropDlg::PrintCaption() const { return AfxLoadString(593) + AfxLoadString(501); }

void CSEPropDlg::PrintTo(FILE* file) {
  constexpr std::size_t kWidth = 37;
  PrintTitle(file, AfxLoadString(392));
  // The values come from the controls, so entries not yet applied are printed as they stand on the
  // page.
  CWnd* p1 = Pg1();
  CWnd* p2 = Pg2();
  auto yesNo = [p1](int id) { return p1->IsDlgButtonChecked(id) == BST_CHECKED ? "Yes" : "No"; };
  const std::string nameLabel = TextOf(p1, kNameLabel);
  // The label's first character is dropped, so "&Name" would print as "Name". The test for empty
  // is needed because substr(1) on an empty string throws.
  vrt::PrtWritePropLine(file, nameLabel.empty() ? nameLabel : nameLabel.substr(1), kWidth, TextOf(p1, kName));
  vrt::PrtWritePropLine(file, AfxLoadString(594), kWidth, yesNo(kAccounting));
  vrt::PrtWritePropLine(file, AfxLoadString(595), kWidth, yesNo(kAuthentication));
  vrt::PrtWritePropLine(file, AfxLoadString(596), kWidth, TextOf(p1, kRetention) + " days");
  vrt::PrtWritePropLine(file, AfxLoadString(597), kWidth, TextOf(p1, kPwExp) + " days");
  vrt::PrtWritePropLine(file, TextOf(p1, kRegBox), kWidth,
                        p1->IsDlgButtonChecked(kClosed) == BST_CHECKED ? "Close" : "Open");
  vrt::PrtWritePropLine(file, TextOf(p2, kAvailLabel), kWidth, TextOf(p2, kAvail));
  vrt::PrtWritePropLine(file, TextOf(p2, kInstalledLabel), kWidth, TextOf(p2, kInstalled));
  vrt::PrtWritePropLine(file, TextOf(p2, kRestartedLabel), kWidth, TextOf(p2, kRestarted));
}

// ---- device configuration backup ------------------------------------------------------

CSEBackupDevDlg::CSEBackupDevDlg(CSEPropDlg* owner) : CVrtHelpDialog(kBackupDevDlg, owner, kDevHelp), m_pOwner(owner) {
  // The result is not used, as this dialog keeps no modified state.
  MapControl(EN_CHANGE, kDevFiles, [this] { grValidateEF(this, kDevFiles, 0, m_strLast, vrt::kCheckNoSpace); });
  MapCommand(kDevOk, [this] { OnOK(); });
  MapCommand(kDevCancel, [this] { OnCancel(); });
  for (int id : {kDevFiles, kDevOk, kDevCancel, kDevHelp}) m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  // Comes last, once the handlers and help ids are in place. OpenChild checks the window handle
  // afterwards to learn whether it worked.
  Create(kBackupDevDlg, owner);
}

void CSEBackupDevDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kDevFiles, m_strFiles);
}

BOOL CSEBackupDevDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_strLast = m_strFiles;
  if (CWnd* c = GetDlgItem(kDevFiles)) c->SetFocus();
  // FALSE keeps the focus set above; TRUE would let the dialog manager move it to the first
  // control.
  return FALSE;
}

std::string CSEBackupDevDlg::Command(const std::string& files) {
  // Only a single name without "*" or white space is passed on: "devcfg.out" goes in as the
  // parameter, while "*", "a b" and an empty entry give a null parameter of length 0.
  const bool one = !files.empty() && files.find('*') == std::string::npos &&
                   files.find_first_of(" \t\r\n") == std::string::npos;
  const vrt::CmdParam p[] = {{static_cast<std::int16_t>(one ? 1 : 0), one ? files.c_str() : nullptr}};
  std::string cmd;
  // The return value is not looked at here; OnOK takes an empty command as the sign of failure.
  vrt::BuildCommand(vrt::GetActionTemplate(vrt::ActionId::BackupDevConfig), p, cmd, vrt::kRoomMeasuredLater);
  return cmd;
}

void CSEBackupDevDlg::OnOK() {
  CWaitCursor wait;
  if (!UpdateData(TRUE)) return;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const std::string cmd = Command(m_strFiles);
  // Starts as failed, so that an empty command, which is never sent, still reaches the error
  // display below.
  short rc = vrt::kConvFailed;
  if (cmd.empty()) {
    vrt::LogFailure(rec, TRACE_SRC, "CSEBackupDevDlg::OnOK", "BuildCommand", rc);
    vrt::Msgs().RecordIntErr(rec);
  } else {
    rc = vrt::SendAndReadServerCmd(vrt::AppConv(), cmd, 1, 1, rec);
    if (rc != vrt::kConvOk) vrt::LogFailure(rec, TRACE_SRC, "CSEBackupDevDlg::OnOK", "SendAndReadServerCmd", rc);
  }
  if (rc != vrt::kConvOk) {
    vrt::DisplayRecordedMsgs(this, rec, kTitleBackupDev);
    BringWindowToTop();
    // The dialog stays open with its entry, so the user can correct it and try again.
    return;
  }
  // The owner is raised first because DestroyWindow leads to PostNcDestroy, which deletes this
  // object; no member may be used after that call.
  if (m_pOwner != nullptr) m_pOwner->BringWindowToTop();
  DestroyWindow();
}

void CSEBackupDevDlg::OnCancel() {
  CWaitCursor wait;
  // The dialog is modeless, so it is destroyed here and the base OnCancel is not called: that one
  // ends with EndDialog, which would only hide the window.
  DestroyWindow();
}

void CSEBackupDevDlg::OnDestroy() {
  // The owner's reference is cleared only if it names this very dialog; after that OpenChild makes
  // a new one.
  if (m_pOwner != nullptr && m_pOwner->m_pBackupDevDlg == this) m_pOwner->m_pBackupDevDlg = nullptr;
  CDialog::OnDestroy();
}
