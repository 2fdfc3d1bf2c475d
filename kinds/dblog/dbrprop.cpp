// The recovery log window: figures of the log and its mode.
#include "client/conv.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "kinds/dblog/dblogprop.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace dblog;
using namespace dblog::ids;

namespace {

constexpr unsigned kTitleMode = 8848, kTitleApply = 8947;
constexpr unsigned kAskNormal = 8072, kAskRollForward = 8069;
constexpr unsigned kDoneNormalWas = 8066, kDoneNormal = 8067, kDoneRollForwardWas = 8070, kDoneRollForward = 8071;
constexpr std::uint32_t kBoxAsk = 0x20103, kBoxDone = 0x10001;

// The three pages share one detail row: this page takes columns 0 to 6, the second 7 to 12 and the
// third 13 and 14.
constexpr Figure kPg1[] = {
    {3568, 0, 1, FigureKind::Int, "Assigned capacity", "MB"},
    {3565, 0, 0, FigureKind::Int, "Available space", "MB"},
    {3571, 0, 2, FigureKind::Int, "Maximum extension", "MB"},
    {3574, 0, 3, FigureKind::Int, "Maximum reduction", "MB"},
    {3577, 0, 4, FigureKind::Unsigned, "Page size", "bytes"},
    {3580, 0, 5, FigureKind::Unsigned, "Total pages assigned", nullptr},
    {3582, 0, 6, FigureKind::Unsigned, "Used pages", nullptr},
};
constexpr Figure kPg2[] = {
    {3584, 0, 7, FigureKind::Text, "Current utilization of assigned capacity", "%"},
    {3587, 0, 8, FigureKind::Text, "Maximum utilization of assigned capacity", "%"},
    {3590, 0, 9, FigureKind::Int, "Physical volumes", nullptr},
    {3592, 0, 10, FigureKind::Unsigned, "Log pool pages", nullptr},
    {3594, 0, 11, FigureKind::Text, "Log pool utilization", "%"},
    {3597, 0, 12, FigureKind::Text, "Log pool wait", "%"},
};
constexpr Figure kPg3[] = {
    {3606, 0, 14, FigureKind::Date, "Consumption reset (date/time)", nullptr},
    {3603, 0, 13, FigureKind::Text, "Cumulative consumption", "MB"},
};
// The last page has its own template because it holds the mode buttons besides its figures;
// MakeOwnPage creates it.
constexpr PageDesc kPages[] = {
    {359, 318, kPg1, false},
    {360, 310, kPg2, false},
    {361, kDBRPg3, kPg3, true},
};
// Controls 3603 and 3606 are absent because PrintOwnPage prints them below the log mode.
constexpr int kPrintOrder[] = {3565, 3568, 3571, 3574, 3577, 3580, 3582, 3584, 3587, 3590, 3592, 3594, 3597};
constexpr UINT kHelpCmds[] = {kCmdLogExtend, kCmdLogReduce, kCmdLogRefresh};

const WindowDesc kDBRWindow{
    .name = "CDBRPropDlg::serverCmd",
    .tmpl = kDBRDlg,
    .menu = kDBRMenu,
    .caption = 358,
    .bigIcon = 168,
    .buttons = {kDBRTab, kApply, kDBRReset, kDBRPrint, kDBRHelp},
    .detail = vrt::QueryId::LogDetail,
    .pages = kPages,
    .printOrder = kPrintOrder,
    .removedDownLevel = {},
    .removedUpLevel = {},
    .refreshCmd = kCmdLogRefresh,
    .helpGeneral = 33178,
    .helpTask = 33179,
    .helpCommands = kHelpCmds,
};

}  // namespace

// No ready flag is needed: setting a radio button through the data exchange does not raise
// BN_CLICKED, so filling the page does not mark it modified.
CDBRPropPg3::CDBRPropPg3() : CFigurePage(kDBRPg3, kPg3) {
  MapControl(BN_CLICKED, kModeNormal, [this] { SetModified(TRUE); });
  MapControl(BN_CLICKED, kModeRollForward, [this] { SetModified(TRUE); });
}

// Value 0 is Normal and 1 is Rollforward, which the status callback relies on. The base call
// exchanges the figures.
void CDBRPropPg3::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, kModeNormal, m_nRadio);
  CFigurePage::DoDataExchange(pDX);
}

CDBRPropDlg::CDBRPropDlg(CWnd** holder) : CDBLogPropDlg(kDBRWindow, holder) {
  // The callback stores the mode and status that OnApply decides by. Mode 2 selects Rollforward;
  // any other value selects Normal.
  if (!m_bDownLevel) {
    m_pStatusCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
      m_pPg3->m_nLogMode = StatusCode(row, 0);
      m_pPg3->m_nRadio = m_pPg3->m_nLogMode == 2 ? 1 : 0;
      m_pPg3->m_nStatus = StatusCode(row, 1);
    });
  }
  for (int id : {kModeNormal, kModeRollForward}) m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  CreateSheet(kDBRDlg, nullptr);
}

// Only the mode page is made here; null is returned for the others. The status callback writes
// through the stored pointer, so the page must exist before the query runs.
CPropertyPage* CDBRPropDlg::MakeOwnPage(const PageDesc& page) {
  if (page.tmpl != kDBRPg3) return nullptr;
  m_pPg3 = new CDBRPropPg3();
  return m_pPg3;
}

short CDBRPropDlg::QueryUpLevel() {
  return vrt::RunSingleQuery(kDBRWindow.name, vrt::QueryId::LogStatus, {}, m_pStatusCB.get());
}

// Changes the log mode after a confirmation. Only a failed command returns early, with the page
// still modified; a declined question, an unneeded command and a successful one all end in a
// refresh.
void CDBRPropDlg::OnApply() {
  if (m_bDownLevel || m_pPg3 == nullptr || !m_pPg3->IsModified()) return;
  CDBRPropPg3& p = *m_pPg3;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const bool normal = p.Checked(kModeNormal);
  const bool rollForward = p.Checked(kModeRollForward);
  // Both are values from the last status query. They are not updated by the command sent below.
  const int l = p.m_nLogMode, s = p.m_nStatus;
  unsigned ask = 0;
  const char* mode = nullptr;
  // The status outweighs the mode. For Normal, status 1 asks even if the mode is 1, and status 0
  // does not ask even if the mode is 2; with another status, mode 2 decides. Rollforward mirrors
  // this: 0 asks, 1 does not, and otherwise mode 1 decides.
  if (normal && (s == 1 || (s != 0 && l == 2))) {
    ask = kAskNormal;
    mode = "Normal";
  } else if (rollForward && (s == 0 || (s != 1 && l == 1))) {
    ask = kAskRollForward;
    mode = "Rollforward";
  }
  // Declining the question sends nothing and reports no mode: the refresh
  // follows all the same, and the radio returns to the server's mode.
  const bool confirmed = ask != 0 && vrt::DisplayMsgs(this, rec, true, kTitleMode, kBoxAsk, TRACE_SRC, ask) == IDOK;
  if (ask != 0) BringWindowToTop();
  const bool declined = ask != 0 && !confirmed;
  // The command is a single change, such as "Set LogMode Rollforward", so no separate commit is
  // sent.
  if (confirmed) {
    CWaitCursor wait;
    const std::string cmd = std::string("Set LogMode ") + mode;
    const short rc = vrt::SendAndReadServerCmd(vrt::AppConv(), cmd, 1, 1, rec);
    if (rc != vrt::kConvOk) {
      vrt::LogFailure(rec, TRACE_SRC, "CDBRPropDlg::OnOK", "SendAndReadServerCmd", rc);
      ShowFailure(kTitleApply);
      return;
    }
  }
  // The command succeeded or none was needed: the mode the log is in now.
  const unsigned done = normal ? (s == 1 ? kDoneNormalWas : kDoneNormal)
                               : (s == 1 ? kDoneRollForwardWas : kDoneRollForward);
  // The message is also shown when no command was needed. Its variant follows the status read
  // before the command: Normal with status 1 gives 8066, with any other status 8067.
  if (!declined && (normal || rollForward)) {
    vrt::DisplayMsgs(this, rec, true, kTitleMode, kBoxDone, TRACE_SRC, done);
    BringWindowToTop();
  }
  // The flag is cleared before the refresh, which reads the mode from the server again.
  p.SetModified(FALSE);
  p.UpdateData(TRUE);
  OnRefresh();
}

// Prints the mode selected on the page, even if it has not been applied.
void CDBRPropDlg::PrintOwnPage(FILE* file) {
  if (m_bDownLevel || m_pPg3 == nullptr) return;
  CDBRPropPg3& p = *m_pPg3;
  CWnd* box = p.GetDlgItem(kModeBox);
  PrintFigureLine(file, box != nullptr ? box->GetWindowText() : std::string(),
                  AfxLoadString(p.Checked(kModeRollForward) ? 555 : 554), nullptr);
  // The outer loop sets the print order, cumulative consumption before its reset date, the reverse
  // of the table. The inner loop finds the label and unit that belong to the control.
  for (int control : {3603, 3606}) {
    for (const Figure& f : p.m_figures) {
      if (f.control != control) continue;
      CWnd* c = p.GetDlgItem(control);
      PrintFigureLine(file, f.label, c != nullptr ? c->GetWindowText() : std::string(), f.unit);
    }
  }
}
