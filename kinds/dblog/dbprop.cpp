// The database window: figures of the database, its backup trigger, and
// the Backup or Dump, Extend and Reduce commands.
#include <array>

#include "client/conv.h"
#include "client/expimp.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "kinds/dblog/dbbak.h"
#include "kinds/dblog/dblogprop.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace dblog;
using namespace dblog::ids;

namespace {

// The name under which CheckCommandLength is called for the Apply command.
constexpr const char* kMethod = "CDBPropDlg";
constexpr unsigned kMsgRequired = 8052, kTitleApply = 8947;
// The status row's first column holds this value in roll-forward mode, the one mode in which the
// trigger page accepts input.
constexpr int kLogModeRollForward = 2;
// Shown when no trigger is defined, and put in by OnApply for an edit left empty.
constexpr int kNoTriggerPct = 50, kNoTriggerNum = 6;

// Each row gives the control, the query (0 is the detail query), the column in its row, the kind,
// and the label and unit used in print.
constexpr Figure kPg1[] = {
    {1770, 0, 1, FigureKind::Int, "Assigned capacity", "MB"},
    {1769, 0, 2, FigureKind::Int, "Maximum extension", "MB"},
    {1768, 0, 3, FigureKind::Int, "Maximum reduction", "MB"},
    {1771, 0, 0, FigureKind::Int, "Available space", "MB"},
    {1764, 0, 7, FigureKind::Text, "Current utilization of assigned capacity", "%"},
    {1763, 0, 8, FigureKind::Text, "Maximum utilization of assigned capacity", "%"},
    {1767, 0, 4, FigureKind::Unsigned, "Page size", "bytes"},
    {1766, 0, 5, FigureKind::Unsigned, "Total pages assigned", nullptr},
    {1765, 0, 6, FigureKind::Unsigned, "Used pages", nullptr},
};
constexpr Figure kPg2[] = {
    {1786, 0, 10, FigureKind::Int, "Buffer pool pages", nullptr},
    {1785, 0, 9, FigureKind::Int, "Physical volumes", nullptr},
    {1787, 0, 11, FigureKind::Int, "Total buffer requests", nullptr},
    {1788, 0, 12, FigureKind::Text, "Cache hit", "%"},
    {1789, 0, 13, FigureKind::Text, "Cache wait", "%"},
};
constexpr Figure kPg3[] = {
    {1799, 0, 15, FigureKind::Text, "Database backup in progress?", nullptr},
    {1800, 0, 16, FigureKind::Text, "Type of database backup in progress", nullptr},
    {1803, 0, 19, FigureKind::Date, "Last complete backup date/time", nullptr},
    {1805, 0, 14, FigureKind::Int, "Incremental  backups taken since last full backup", nullptr},
    {1801, 0, 17, FigureKind::Text, "Changed since last backup", "MB"},
    {1802, 0, 18, FigureKind::Text, "Percent changed", "%"},
};
// Filled from the trigger query (query 1).
constexpr Figure kPg5[] = {
    {1824, 1, 5, FigureKind::Date, "Last update date/time", nullptr},
    {1823, 1, 4, FigureKind::Text, "Last update by (administrator)", nullptr},
};
// The trigger page lists no figures here, since MakeOwnPage builds it and the trigger callback
// fills it.
constexpr PageDesc kPages[] = {
    {353, 178, kPg1, false}, {354, 179, kPg2, false}, {355, 181, kPg3, true},
    {356, kDBPg4, {}, true}, {357, 186, kPg5, true},
};
// Controls 1823 and 1824 are left out because PrintOwnPage prints them after the trigger settings.
constexpr int kPrintOrder[] = {1771, 1770, 1769, 1768, 1767, 1766, 1765, 1764, 1763, 1785, 1786,
                               1787, 1788, 1789, 1805, 1799, 1800, 1801, 1802, 1803};
constexpr UINT kRemovedDown[] = {kCmdBackup};
constexpr UINT kRemovedUp[] = {kCmdDump};
constexpr UINT kHelpCmds[] = {kCmdBackup, kCmdDump, kCmdExtend, kCmdReduce, kCmdDBRefresh};

const WindowDesc kDBWindow{
    .name = "CDBPropDlg::serverCmd",
    .tmpl = kDBDlg,
    .menu = kDBMenu,
    .caption = 352,
    .bigIcon = 166,
    .buttons = {kDBTab, kApply, kDBReset, kDBPrint, kDBHelp},
    .detail = vrt::QueryId::DbDetailFull,
    .pages = kPages,
    .printOrder = kPrintOrder,
    .removedDownLevel = kRemovedDown,
    .removedUpLevel = kRemovedUp,
    .refreshCmd = kCmdDBRefresh,
    .helpGeneral = 33176,
    .helpTask = 33177,
    .helpCommands = kHelpCmds,
};

// Gives an empty string both for a list whose window does not exist yet and for one without a
// selection: CB_ERR is negative, so one test covers the two.
std::string SelectedText(CComboBox& list) {
  const int sel = list.GetSafeHwnd() != nullptr ? list.GetCurSel() : CB_ERR;
  return sel >= 0 ? list.GetLBText(sel) : std::string();
}

}  // namespace

// ---- the trigger page --------------------------------------------------------------------

CDBPropPg4::CDBPropPg4() : CVrtSheetPage(kDBPg4) {
  // Filling the controls raises change notifications too; m_bReady, set in ShowFilled, keeps those
  // of the first fill from marking the page modified.
  auto changed = [this] {
    if (m_bReady) SetModified(TRUE);
  };
  // Every edit of the percentage is checked against 1 to 99, and the page counts as modified only
  // when the check returns 0.
  MapControl(EN_CHANGE, kTrigPct, [this] {
    if (m_bReady && grValidateEF(this, kTrigPct, 0, m_strLastPct, vrt::kCheckNumRange, 1, 99) == 0) SetModified(TRUE);
  });
  // Zero is a valid count here, unlike the percentage, so the range is 0 to 32.
  MapControl(EN_CHANGE, kTrigNum, [this] {
    if (m_bReady && grValidateEF(this, kTrigNum, 0, m_strLastNum, vrt::kCheckNumRange, 0, 32) == 0) SetModified(TRUE);
  });
  MapControl(BN_CLICKED, kTrigEnabled, changed);
  MapControl(BN_CLICKED, kTrigDisabled, changed);
  MapControl(CBN_SELCHANGE, kTrigFull, changed);
  MapControl(CBN_SELCHANGE, kTrigIncr, changed);
}

// The spin ranges repeat the limits of the edit checks in the constructor; change both together.
// The base call comes first because the spin members are tied to their controls by the data
// exchange.
BOOL CDBPropPg4::OnInitDialog() {
  CVrtSheetPage::OnInitDialog();
  m_spinPct.SetRange(1, 99);
  m_spinNum.SetRange(0, 32);
  SetModified(FALSE);
  return TRUE;
}

// Radio value 0 is Enabled and 1 is Disabled. The two lists are only attached here: their
// selections are not exchanged, so SelectTriggerClasses must set them separately.
void CDBPropPg4::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, kTrigNumSpin, m_spinNum);
  DDX_Control(pDX, kTrigPctSpin, m_spinPct);
  DDX_Control(pDX, kTrigIncr, m_listIncr);
  DDX_Control(pDX, kTrigFull, m_listFull);
  DDX_Radio(pDX, kTrigEnabled, m_nRadio);
  DDX_Text(pDX, kTrigPct, m_nPct);
  DDX_Text(pDX, kTrigNum, m_nNum);
}

// Switches the group box along with its contents. OnApply later reads the enabled state of the box
// to learn whether a command may be sent at all.
void CDBPropPg4::EnableTriggerControls(bool on) {
  for (int id : {kTrigBox, kTrigEnabled, kTrigDisabled, 1809, kTrigPct, kTrigPctSpin, 1810, kTrigFull, 1811,
                 kTrigIncr, 1812, kTrigNum, kTrigNumSpin}) {
    Enable(id, on);
  }
}

// Shows Disabled with the default numbers. The empty class names make SelectTriggerClasses clear
// both lists, and the controls stay usable in roll-forward mode so that a trigger can be defined.
void CDBPropPg4::SetNoTrigger() {
  m_nRadio = 1;
  m_nPct = kNoTriggerPct;
  m_nNum = kNoTriggerNum;
  m_strFullClass.clear();
  m_strIncrClass.clear();
  EnableTriggerControls(m_nLogMode == kLogModeRollForward);
}

// ---- the window -----------------------------------------------------------------------

CDBPropDlg::CDBPropDlg(CWnd** holder) : CDBLogPropDlg(kDBWindow, holder) {
  // The callbacks exist only up-level. They write through m_pPg4, so the trigger page must have
  // been made before the first row arrives.
  if (!m_bDownLevel) {
    m_pDCCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
      const char* name = row.Text(0);
      // Rows without a name, or with a code other than 1 in the second column, are skipped. An
      // accepted class is offered in both lists.
      if (name == nullptr || *name == '\0' || StatusCode(row, 1) != 1) return;
      m_pPg4->m_listFull.AddString(name);
      m_pPg4->m_listIncr.AddString(name);
    });
    m_pStatusCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
      // These two values must be in place before the trigger row is handled, because the next
      // callback chooses the radio button from them.
      m_pPg4->m_nLogMode = StatusCode(row, 0);
      m_pPg4->m_nTrigState = StatusCode(row, 1);
    });
    m_pTrigCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
      CDBPropPg4& p = *m_pPg4;
      const bool rollForward = p.m_nLogMode == kLogModeRollForward;
      // Mode 2 with state 1 gives 0, Enabled; mode 2 with state 2 gives 1, Disabled; with another
      // mode it is Disabled whatever the state, and the controls are greyed as well.
      p.m_nRadio = rollForward && p.m_nTrigState != 2 ? 0 : 1;
      p.EnableTriggerControls(rollForward);
      std::string text;
      // A column that yields no value leaves the member as it was.
      if (FigureText(row, 0, FigureKind::Int, text)) p.m_nPct = std::atoi(text.c_str());
      if (const char* t = row.Text(1)) p.m_strFullClass = t;
      if (const char* t = row.Text(2)) p.m_strIncrClass = t;
      if (FigureText(row, 3, FigureKind::Int, text)) p.m_nNum = std::atoi(text.c_str());
      // Columns 4 and 5 of the same row supply the last update figures, registered as query 1 in
      // kPg5.
      FillFigures(1, row);
    });
  }
  for (int id : {kTrigEnabled, kTrigDisabled, kTrigPct, kTrigFull, kTrigIncr, kTrigNum}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  MapMenuCommand(kCmdBackup, [this] { OnBackup(); });
  MapMenuCommand(kCmdDump, [this] { OnDump(); });
  // Called from here because a virtual call made in the base constructor would not reach overrides
  // of this class such as MakeOwnPage. The callbacks and menu handlers are already in place by
  // now.
  CreateSheet(kDBDlg, nullptr);
}

// Null means the page is not one this class makes. The pointer is kept because the callbacks,
// Apply, Reset and printing all work on the page.
CPropertyPage* CDBPropDlg::MakeOwnPage(const PageDesc& page) {
  if (page.tmpl != kDBPg4) return nullptr;
  m_pPg4 = new CDBPropPg4();
  return m_pPg4;
}

// Runs three queries in a fixed order and stops at the first failure. The status query must
// precede the trigger query, since both the trigger callback and SetNoTrigger depend on the log
// mode it stores.
short CDBPropDlg::QueryUpLevel() {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const char* dc = vrt::GetQueryTemplate(vrt::QueryId::DevClassGui).text;
  short rc = vrt::RunSingleQuery(kDBWindow.name, dc, {}, vrt::kFieldsDevClassAll, m_pDCCB.get());
  if (rc != vrt::kConvOk) return rc;
  rc = vrt::RunSingleQuery(kDBWindow.name, vrt::QueryId::LogStatus, {}, m_pStatusCB.get());
  if (rc != vrt::kConvOk) return rc;
  rc = vrt::RunSingleQuery(kDBWindow.name, vrt::QueryId::DbBackupTrigger, {}, m_pTrigCB.get());
  static constexpr const char* kNoTrigger[] = {"KWR2371E"};
  // Both the server code 11 and the message are required; another failure, or code 11 with a
  // different message, goes back to the caller as an error.
  if (rc != vrt::kConvOk && rec.serverRc == 11 && AnyMessageHolds(rec, kNoTrigger)) {
    // No trigger defined: not a failure.
    vrt::Msgs().DestroyMsgsAndInit(rec);
    // The trigger callback may have had no row to work on, so the page is given its defaults here.
    m_pPg4->SetNoTrigger();
    return vrt::kConvOk;
  }
  return rc;
}

// An empty full class name stands for no trigger and clears both lists. Otherwise the stored names
// are looked up from the top of each list, so the device class query must have filled them first.
void CDBPropDlg::SelectTriggerClasses() {
  if (m_pPg4 == nullptr) return;
  if (m_pPg4->m_strFullClass.empty()) {
    m_pPg4->m_listFull.SetCurSel(-1);
    m_pPg4->m_listIncr.SetCurSel(-1);
    return;
  }
  m_pPg4->m_listFull.SelectString(-1, m_pPg4->m_strFullClass.c_str());
  m_pPg4->m_listIncr.SelectString(-1, m_pPg4->m_strIncrClass.c_str());
}

// With m_bReady set, the fill can mark the page modified through its change handlers;
// ClearModified therefore comes last.
void CDBPropDlg::ShowFilled() {
  if (m_pPg4 != nullptr) {
    m_pPg4->m_bReady = true;
    SelectTriggerClasses();
  }
  CDBLogPropDlg::ShowFilled();
  ClearModified();
}

// Remembers the radio button before new values replace it. The lists are emptied because the
// device class callback only appends: without this, a refresh would show each class twice.
void CDBPropDlg::BeforeRefreshTransfer() {
  if (m_pPg4 == nullptr) return;
  m_bEnabledAtRefresh = m_pPg4->Checked(kTrigEnabled);
  m_pPg4->m_listFull.ResetContent();
  m_pPg4->m_listIncr.ResetContent();
  m_pPg4->m_strSelFull.clear();
  m_pPg4->m_strSelIncr.clear();
}

// Emptying the lists also dropped their selections. They are set again here only if Enabled was
// checked before the refresh.
void CDBPropDlg::AfterRefreshTransfer() {
  if (m_pPg4 != nullptr && m_bEnabledAtRefresh) SelectTriggerClasses();
}

// Restores the values held in the members without asking the server. UpdateData covers the radio
// button and numbers, SelectTriggerClasses the lists. The modified flag is cleared last because
// writing the edits raises EN_CHANGE.
void CDBPropDlg::OnReset() {
  if (m_bDownLevel || m_pPg4 == nullptr) return;
  CWaitCursor wait;
  m_pPg4->m_strSelFull.clear();
  m_pPg4->m_strSelIncr.clear();
  SelectTriggerClasses();
  m_pPg4->UpdateData(FALSE);
  m_pPg4->SetModified(FALSE);
}

// Chooses the command from the radio button and the trigger state last read. State 1 gives Update
// for Enabled and Delete for Disabled; Enabled gives Update in state 0 and Define in state 2. A
// failure returns early and leaves the page modified, so Apply can be repeated.
void CDBPropDlg::OnApply() {
  if (m_bDownLevel || m_pPg4 == nullptr || !m_pPg4->IsModified()) return;
  CWaitCursor wait;
  CDBPropPg4& p = *m_pPg4;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const bool enabled = p.Checked(kTrigEnabled);
  const bool disabled = p.Checked(kTrigDisabled);
  CWnd* box = p.GetDlgItem(kTrigBox);
  // A greyed box means the log is not in roll-forward mode, and then no command is built.
  const bool boxOn = box != nullptr && box->IsWindowEnabled();

  // The parameters: empty numbers take the defaults, which the edits then show.
  auto number = [&p](int id, int fallback) {
    CWnd* c = p.GetDlgItem(id);
    std::string t = c != nullptr ? c->GetWindowText() : std::string();
    if (t.empty()) {
      t = std::to_string(fallback);
      if (c != nullptr) c->SetWindowText(t);
    }
    return std::atoi(t.c_str());
  };
  // With both edits empty and no class selected the result is " LogFullPct=50 NumInc=6". The
  // leading blank separates it from the command words.
  std::string params = " LogFullPct=" + std::to_string(number(kTrigPct, kNoTriggerPct));
  const std::string full = SelectedText(p.m_listFull), incr = SelectedText(p.m_listIncr);
  if (!full.empty()) vrt::BuildStringCmd(full, params, "DevClass");
  if (!incr.empty()) vrt::BuildStringCmd(incr, params, "IncrDevClass");
  params += " NumInc=" + std::to_string(number(kTrigNum, kNoTriggerNum));

  std::string cmd;
  if (boxOn) {
    const int state = p.m_nTrigState;
    if (state == 1) {
      if (enabled) cmd = "Update DBBackuptrigger" + params;
      if (disabled) cmd = "Delete DBBackuptrigger";
    } else if (enabled) {
      // Only a first definition is checked for classes. The full class is reported before the
      // incremental one, and nothing has been sent when the focus goes to the missing field.
      if (state == 2) {
        // A new trigger needs both device classes.
        const int missing = full.empty() ? kTrigFull : incr.empty() ? kTrigIncr : 0;
        if (missing != 0) {
          vrt::Msgs().DestroyMsgsAndInit(rec);
          RefuseField(kMsgRequired, 3, p.GetDlgItem(missing));
          ShowFailure(kTitleApply);
          return;
        }
      }
      cmd = (state == 0 ? "Update DBBackuptrigger " : "Define DBBackuptrigger ") + params;
    }
  }
  // A choice that needs no command (Disabled where the trigger is not
  // defined or not active) is taken as it stands: the flag is cleared and
  // the window shows the server's state again.
  if (!cmd.empty()) {
    // The length is checked before sending; a command that fails the check is not sent and takes
    // the same failure path as one the server refuses.
    short rc = vrt::CheckCommandLength(kMethod, cmd);
    if (rc == vrt::kConvOk) {
      rc = vrt::SendAndReadServerCmd(vrt::AppConv(), cmd, 1, 1, rec);
      if (rc != vrt::kConvOk) vrt::LogFailure(rec, TRACE_SRC, "CDBPropDlg::OnOK", "SendAndReadServerCmd", rc);
    }
    if (rc != vrt::kConvOk) {
      ShowFailure(kTitleApply);
      return;
    }
  }
  // Reached after a successful command or when none was needed. The edits are copied to the
  // members, then the refresh reads the server's state.
  p.SetModified(FALSE);
  p.UpdateData(TRUE);
  OnRefresh();
}

// Prints what the controls show at the moment, including changes not yet applied.
void CDBPropDlg::PrintOwnPage(FILE* file) {
  if (m_bDownLevel || m_pPg4 == nullptr) return;
  CDBPropPg4& p = *m_pPg4;
  auto text = [](CWnd* page, int id) {
    CWnd* c = page != nullptr ? page->GetDlgItem(id) : nullptr;
    return c != nullptr ? c->GetWindowText() : std::string();
  };
  // The caption of the group box serves as the label of the Enabled or Disabled line.
  PrintFigureLine(file, text(&p, kTrigBox), AfxLoadString(p.Checked(kTrigEnabled) ? 519 : 520), nullptr);
  PrintFigureLine(file, AfxLoadString(544), text(&p, kTrigPct), "% full");
  PrintFigureLine(file, AfxLoadString(545), SelectedText(p.m_listFull), nullptr);
  PrintFigureLine(file, AfxLoadString(546), SelectedText(p.m_listIncr), nullptr);
  PrintFigureLine(file, AfxLoadString(547), text(&p, kTrigNum), nullptr);
  // The administrator is printed before the date, the reverse of the table, so the indexes 1 and 0
  // depend on the row order in kPg5.
  if (CFigurePage* p5 = FigurePageOf(1823)) {
    PrintFigureLine(file, kPg5[1].label, text(p5, 1823), nullptr);
    PrintFigureLine(file, kPg5[0].label, text(p5, 1824), nullptr);
  }
}

void CDBPropDlg::OnBackup() {
  CDBBakDlg dlg(this);
  RunModal(dlg);
}

void CDBPropDlg::OnDump() {
  CDBDumpDlg dlg(this);
  RunModal(dlg);
}
