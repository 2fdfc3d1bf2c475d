#include "kinds/sched/schedadd.h"

#include "client/cmdtmpl.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "client/regcrit.h"
#include "kinds/sched/schedcodec.h"
#include "kinds/sched/schedprop.h"
#include "kinds/sched/schedview.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "resources/dlgbuild.h"
#include "session/datetime.h"
#include "session/trace.h"

using namespace schedadd::ids;
using namespace vrt::sched;

namespace {

constexpr UINT kStrGeneral = 513, kStrTiming = 514;
constexpr const char* kMethod = "CCSACSAddDlg::OnOK";
// Positions in the schedule query's field list.
enum : std::size_t { kFSched = 1, kFDesc = 2, kFCmd = 6, kFActive = 20 };

std::string TextAt(const vrt::RespRow& row, std::size_t j) {
  const char* t = j < row.count && row.values != nullptr && row.values[j] != nullptr ? row.Text(j) : nullptr;
  return t != nullptr ? t : "";
}

}  // namespace

CCSACSAddPg1::CCSACSAddPg1() : CVrtSheetPage(kAcsAddPg1) {}

void CCSACSAddPg1::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Text(pDX, kAcsAddName, m_strSched);
  DDV_CharCheck(pDX, m_strSched, TRUE, 30);
  DDX_Text(pDX, kAcsAddDesc, m_strDesc);
  DDV_MaxChars(pDX, m_strDesc, 255);
  DDX_Text(pDX, kAcsAddCmd, m_strCmd);
  DDV_Required(pDX, m_strCmd, TRUE, 512);
  DDX_Radio(pDX, kAcsAddYes, m_nActive);
}

CCSACSAddDlg::CCSACSAddDlg(const std::optional<std::string>& model, int item, CVrtSchedView* pView)
    : CVrtSheetDlg(kAcsAddDlg, nullptr, model.value_or(""), pView, Buttons{kAcsAddTab, 0, 0, 0, kAcsAddHelp},
                   kAcsIcon),
      m_model(model),
      m_nItem(item) {
  m_pCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
    CCSACSAddPg1& p = *Pg1();
    p.m_strSched = TextAt(row, kFSched);
    p.m_strDesc = TextAt(row, kFDesc);
    p.m_strCmd = TextAt(row, kFCmd);
    p.m_nActive = IsActiveText(TextAt(row, kFActive)) ? 0 : 1;
    FillTiming(TimingPg()->m_cur, row, kSchedDetailTiming);
  });
  MapCommand(kAcsAddOk, [this] { OnOK(); });
  MapCommand(kAcsAddCancel, [this] { OnCancel(); });
  for (int id : {1293, 1294, 1295, 1296, 1297, 1306, 1307, 1308, 1311, 1312, 1314, 1316, 1315, 1317, 1318, 1319, 1321,
                 1323, 1324, 1325, 1289, 1288}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(kAcsAddOk, 0x8000074C);
  m_helpMap.AddHelpId(kAcsAddCancel, 0x80000472);
  CreateSheet(kAcsAddDlg, nullptr);
}

// Deleted by the closing list window.
CCSACSAddDlg::~CCSACSAddDlg() { DestroyBeforeDelete(); }

void CCSACSAddDlg::CreatePages() {
  AddPage(new CCSACSAddPg1, AfxLoadString(kStrGeneral), kAcsAddPg1, 30, 50, false);
  AddPage(new CSchedTimingPg(AdminAddTimingIds()), AfxLoadString(kStrTiming), AdminAddTimingIds().tmpl, 30, 50, false);
}

short CCSACSAddDlg::serverCmd() {
  const char* method = "CCSACSAddDlg::serverCmdQry";
  if (m_model) {
    const vrt::QueryTemplate& q = vrt::GetQueryTemplate(vrt::QueryId::ScheduleDetail);
    const vrt::CmdParam params[] = {{0, nullptr}, {1, m_model->c_str()}, {2, nullptr}};
    return vrt::RunSingleQuery(method, q.text, params, q.fields, m_pCB.get());
  }
  DateRecord now{};
  const short rc = vrt::GetServerTime(now);
  if (rc != vrt::kConvOk) return rc;
  TimingValues& t = TimingPg()->m_cur;
  SetTimingStart(t, now);
  SetTimingDefaults(t);
  Pg1()->m_nActive = 0;
  return vrt::kConvOk;
}

void CCSACSAddDlg::ShowFilled() {
  UpdatePages(FALSE);
  TimingPg()->ApplyRules();
  ShowWindow(SW_SHOW);
  if (CWnd* name = Pg1()->GetDlgItem(kAcsAddName)) {
    name->SetFocus();
    name->SendMessage(EM_SETSEL, 0, -1);
  }
}

std::int16_t CCSACSAddDlg::BuildDefine(std::string& cmd) const {
  const CCSACSAddPg1& p1 = *Pg1();
  TimingParams timing;
  BuildTimingParams(TimingPg()->m_cur, timing);
  const std::string command = vrt::QuoteValue(p1.m_strCmd);
  const std::string desc = vrt::QuoteValue(p1.m_strDesc);
  std::vector<vrt::CmdParam> p = {{1, p1.m_strSched.c_str()},
                                  {1, command.c_str()},
                                  {1, desc.c_str()},
                                  {p1.m_nActive == 0 ? kActiveYes : kActiveNo, nullptr},
                                  {0, nullptr},
                                  {0, nullptr}};
  p.insert(p.end(), timing.params.begin(), timing.params.end());
  return vrt::BuildCommand(vrt::GetActionTemplate(vrt::ActionId::DefineAdminSchedule), p, cmd, vrt::kScheduleCmdRoom);
}

void CCSACSAddDlg::OnOK() {
  CWaitCursor wait;
  for (int i = 0; i < PageCount(); ++i) {
    if (!Page(i)->UpdateData(TRUE)) {
      FlipToPage(i);
      return;
    }
  }
  SendSequence(kMethod);
}

CVrtSheetDlg::ApplyResult CCSACSAddDlg::BuildAndSend(CVrtCmdSequence& seq) {
  vrt::MsgRecord& rec = seq.Record();
  std::string cmd;
  const std::int16_t built = BuildDefine(cmd);
  if (built != vrt::kBuildOk) {
    vrt::LogFailure(rec, TRACE_SRC, "CCSACSAddDlg::serverCmdDefSch", "BuildCommand", built);
    vrt::Msgs().RecordIntErr(rec);
    return ApplyResult::Failed;
  }
  const short rc = seq.Send(cmd, vrt::CmdRoom::ScheduleDefinition);
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(rec, TRACE_SRC, "CCSACSAddDlg::serverCmdDefSch", "SendAndReadServerCmd", rc);
    return ApplyResult::Failed;
  }
  return ApplyResult::Ok;
}

void CCSACSAddDlg::OnApplied() {
  ShowWindow(SW_HIDE);
  if (m_pView != nullptr) m_pView->RefreshObject();
  DestroyWindow();
}

void CCSACSAddDlg::OnCancel() { DestroyWindow(); }

void CCSACSAddDlg::OnClose() {
  CWaitCursor wait;
  DestroyWindow();
}

void OpenSchedAddDlgs(CVrtSchedView* pView) {
  OpenAddSheets(pView, [pView](const std::string* model, int item) {
    std::optional<std::string> name;
    if (model != nullptr) {
      const CVrtRow* row = pView->RowOfItem(item);
      if (row == nullptr) return;
      name = pView->GetSchedDoc()->Name(*row);
    }
    CCSACSAddDlg* dlg = OpenedSheet(new CCSACSAddDlg(name, item, pView));
    if (dlg == nullptr) return;
    if (name && dlg->Pg1()->m_strSched.empty()) {
      dlg->SendMessage(WM_CLOSE);
      return;
    }
    dlg->ShowFilled();
  });
}

void RegisterSchedAddResources() {
  using namespace vrtres;
  static const StringEntry strings[] = {{513, "General"}, {514, "Timing"}};
  RegisterStrings(strings);
  AfxRegisterDialogTemplate(Sheet(kAcsAddDlg, "Administrative Command Schedule - Add", kAcsAddTab,
                                  {Push(kAcsAddOk, "&Add", true), Push(kAcsAddCancel, "&Cancel"),
                                   Push(kAcsAddHelp, "&Help")}));
  AfxRegisterDialogTemplate(Page(kAcsAddPg1, {Label(0, "&Schedule name"), Edit(kAcsAddName), Label(0, "&Description"),
                                              Edit(kAcsAddDesc), Label(0, "Administrative &command"),
                                              Edit(kAcsAddCmd), GroupBox(0, "Activate command"),
                                              Radio(kAcsAddYes, "&Yes", true), Radio(kAcsAddNo, "&No")}));
  AfxRegisterDialogTemplate(TimingPageTemplate(AdminAddTimingIds()));
}
