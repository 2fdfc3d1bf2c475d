/*
 * Runs the two schedule add windows, from filling their pages to sending the new schedule.
 * OpenSchedAddDlgs makes a dialog for each list item passed to it. serverCmd then queries the
 * model schedule, or takes the server's time and defaults, and puts the values into the members of
 * the pages, from where ShowFilled moves them into the controls. Add goes the other way: OnOK
 * reads and checks each page into its members, and BuildAndSend turns them into one define command
 * and, for a client schedule, association commands. The page members are the shared state, so they
 * must be current before a command is built.
 */
#include "kinds/sched/schedadd.h"

#include "client/cmdtmpl.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "client/regcrit.h"
#include "kinds/sched/schedcodec.h"
#include "kinds/sched/schednode.h"
#include "kinds/sched/schedprop.h"
#include "kinds/sched/schedview.h"
#include "platform/app.h"
#include "platform/combobox.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "resources/dlgbuild.h"
#include "session/datetime.h"
#include "session/trace.h"

using namespace schedadd::ids;
using namespace vrt::sched;

namespace {

// The error log's entry of a failed Add.
constexpr unsigned kLogApplyStep = 25008;
// Tab labels of the pages. RegisterSchedAddResources registers the same numbers as literals, so
// the two places have to change together.
constexpr UINT kStrAcsGeneral = 513, kStrAcsTiming = 514, kStrBasGeneral = 313, kStrBasOperation = 314,
               kStrBasTiming = 315;
// Positions in the schedule query's field list.
enum : std::size_t { kFPd = 0, kFSched = 1, kFDesc = 2, kFAction = 4, kFOptions = 5, kFObjects = 6, kFActive = 20 };

// Gives "" for an index past the row's count, a row without values or a null value, so a short row
// leaves a page member empty and no null pointer reaches a std::string.
std::string TextAt(const vrt::RespRow& row, std::size_t j) {
  const char* t = j < row.count && row.values != nullptr && row.values[j] != nullptr ? row.Text(j) : nullptr;
  return t != nullptr ? t : "";
}

// Splits on blanks only. Leading, trailing and repeated blanks give no empty words, so "A  B "
// yields A and B.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    // For the last word find gives npos, which min cuts to the text's length. After trailing
    // blanks end equals i, so nothing is added and the loop ends.
    const std::size_t end = std::min(text.find(' ', i), text.size());
    if (end > i) out.push_back(text.substr(i, end - i));
    i = end;
  }
  return out;
}

}  // namespace

// ---- pages ------------------------------------------------------------------------

CCSBASAddPg1::CCSBASAddPg1() : CVrtSheetPage(kBasAddPg1) {
  MapControl(LBN_SELCHANGE, kBasAddNodes, [this] { UpdateButtons(); });
  MapControl(BN_CLICKED, kBasAddDelNode, [this] {
    DeleteSelectedNames(this, kBasAddNodes);
    UpdateButtons();
  });
  // m_strPd is brought up to date at once because the Add nodes handler passes it to
  // PickScheduleNodes, and DoDataExchange reads the combo box only on a save.
  MapControl(CBN_SELCHANGE, kBasAddPd, [this] {
    m_strPd = SelectedText(this, kBasAddPd);
    UpdateButtons();
  });
  // The schedule name comes from the control, since m_strSched follows what the user types only
  // when data is exchanged.
  MapControl(BN_CLICKED, kBasAddAddNodes, [this] {
    PickScheduleNodes(this, kBasAddNodes, ControlText(this, kBasAddName), m_strPd);
    UpdateButtons();
  });
}

BOOL CCSBASAddPg1::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // Nodes are picked from a policy domain: none is chosen yet.
  Enable(kBasAddAddNodes, false);
  // Both buttons start disabled. A later fill through DoDataExchange ends in UpdateButtons, which
  // enables them as the lists allow.
  Enable(kBasAddDelNode, false);
  return TRUE;
}

// Works from the controls as they stand, not from m_strPd or m_nodes, so it is right straight
// after a selection change, when the members may still lag behind.
void CCSBASAddPg1::UpdateButtons() {
  Enable(kBasAddAddNodes, !SelectedText(this, kBasAddPd).empty());
  Enable(kBasAddDelNode, AnyNameSelected(this, kBasAddNodes));
}

// The policy domain and the node list are copied by hand, in a different way for each direction;
// the name and description go through DDX, which handles both.
void CCSBASAddPg1::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  if (pDX->m_bSaveAndValidate) {
    m_strPd = SelectedText(this, kBasAddPd);
    m_nodes = ListedNames(this, kBasAddNodes);
  } else {
    FillList(this, kBasAddPd, m_domains);
    // The domains have to be in the list before one can be selected by its text.
    SelectByText(this, kBasAddPd, m_strPd);
    FillNames(this, kBasAddNodes, m_nodes);
    // Windows sends no CBN_SELCHANGE for a selection made by the program, so the buttons are
    // worked out here.
    UpdateButtons();
  }
  // m_strPd was read without a DDX call, so the combo box is named here as the current control; a
  // failed check then puts the focus there and not on some other field.
  pDX->PrepareCtrl(kBasAddPd);
  DDV_Required(pDX, m_strPd, TRUE, 30);
  DDX_Text(pDX, kBasAddName, m_strSched);
  DDV_CharCheck(pDX, m_strSched, TRUE, 30);
  DDX_Text(pDX, kBasAddDesc, m_strDesc);
  DDV_MaxChars(pDX, m_strDesc, 255);
}

CCSACSAddPg1::CCSACSAddPg1() : CVrtSheetPage(kAcsAddPg1) {}

// Each check directly follows the DDX call of its field, because a failing DDV routine returns the
// focus to the control that was exchanged last.
void CCSACSAddPg1::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Text(pDX, kAcsAddName, m_strSched);
  DDV_CharCheck(pDX, m_strSched, TRUE, 30);
  DDX_Text(pDX, kAcsAddDesc, m_strDesc);
  DDV_MaxChars(pDX, m_strDesc, 255);
  DDX_Text(pDX, kAcsAddCmd, m_strCmd);
  DDV_Required(pDX, m_strCmd, TRUE, 512);
  // DDX_Radio counts from the first button of the group, so the 0 and 1 that FillRow and serverCmd
  // store depend on Yes standing before No in the template.
  DDX_Radio(pDX, kAcsAddYes, m_nActive);
}

// ---- the window -------------------------------------------------------------------

CSchedAddDlg::CSchedAddDlg(const std::optional<std::pair<std::string, std::string>>& model, int item,
                           CVrtSchedView* pView)
    : CVrtSheetDlg(pView->Twin().client ? kBasAddDlg : kAcsAddDlg, nullptr, model ? model->second : "", pView,
                   pView->Twin().client ? Buttons{kBasAddTab, 0, 0, 0, kBasAddHelp}
                                        : Buttons{kAcsAddTab, 0, 0, 0, kAcsAddHelp},
                   pView->Twin().client ? kBasIcon : kAcsIcon),
      m_bClient(pView->Twin().client),
      m_model(model),
      m_nItem(item) {
  // The callbacks look the pages up when a row arrives, not now, so no page has to exist yet.
  m_pCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) { FillRow(row); });
  // One row can hold several node names parted by blanks; the names of all rows are added to the
  // same list.
  m_pAssCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
    for (std::string& n : Words(TextAt(row, 0))) BasPg1()->m_nodes.push_back(std::move(n));
  });
  // Like the association callback, this one uses BasPg1, which is null in the administrative
  // window; serverCmd runs both queries for client schedules only.
  m_pPDCB = std::make_unique<CVrtSheetRowCB>(
      [this](const vrt::RespRow& row) { BasPg1()->m_domains.push_back(TextAt(row, 0)); });
  MapCommand(kAddOk, [this] { OnOK(); });
  MapCommand(kAddCancel, [this] { OnCancel(); });
  const std::vector<int> ids =
      m_bClient ? std::vector<int>{1573, 1574, 1575, 1577, 1578, 1579, 1583, 1584, 1585, 1587, 1589, 1591, 1593,
                                   1595, 1597, 1598, 1999, 2000, 2002, 2004, 2006, 2008, 2010, 2012, 1567, 1568}
                : std::vector<int>{1293, 1294, 1295, 1296, 1297, 1306, 1307, 1308, 1311, 1312, 1314,
                                   1316, 1315, 1317, 1318, 1319, 1321, 1323, 1324, 1325, 1289, 1288};
  for (int id : ids) m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  m_helpMap.AddHelpId(kAddOk, 0x8000074C);
  m_helpMap.AddHelpId(kAddCancel, 0x80000472);
  // Comes last because CreatePages and serverCmd depend on m_bClient, m_model and the callbacks.
  // The base constructor could not do this, as virtual calls made there do not reach this class.
  CreateSheet(m_bClient ? kBasAddDlg : kAcsAddDlg, nullptr);
}

// Deleted by the closing list window.
CSchedAddDlg::~CSchedAddDlg() { DestroyBeforeDelete(); }

// Defined here and not inline because the cast needs the complete CCSBASPropPg2, which the header
// only declares.
CCSBASPropPg2* CSchedAddDlg::BasPg2() const { return m_bClient ? static_cast<CCSBASPropPg2*>(Page(1)) : nullptr; }

// The order is fixed, since BasPg1, BasPg2, AcsPg1 and TimingPg find their pages by index: general
// 0, operation 1 and timing 2 for a client schedule, general 0 and timing 1 for an administrative
// one.
void CSchedAddDlg::CreatePages() {
  if (m_bClient) {
    AddPage(new CCSBASAddPg1, AfxLoadString(kStrBasGeneral), kBasAddPg1, 30, 50, false);
    AddPage(new CCSBASPropPg2(kBasAddPg2, kBasAddOptions, kBasAddObjects, kBasAddAction),
            AfxLoadString(kStrBasOperation), kBasAddPg2, 30, 50, false);
    AddPage(new CSchedTimingPg(ClientAddTimingIds()), AfxLoadString(kStrBasTiming), ClientAddTimingIds().tmpl, 30,
            50, false);
  } else {
    AddPage(new CCSACSAddPg1, AfxLoadString(kStrAcsGeneral), kAcsAddPg1, 30, 50, false);
    AddPage(new CSchedTimingPg(AdminAddTimingIds()), AfxLoadString(kStrAcsTiming), AdminAddTimingIds().tmpl, 30,
            50, false);
  }
}

// Reads the page member, not the control. FillRow sets it from the model's row, so it stays empty
// when the detail query brought no row.
std::string CSchedAddDlg::ShownName() const { return m_bClient ? BasPg1()->m_strSched : AcsPg1()->m_strSched; }

void CSchedAddDlg::FillRow(const vrt::RespRow& row) {
  if (CCSBASAddPg1* p = BasPg1()) {
    p->m_strPd = TextAt(row, kFPd);
    p->m_strSched = TextAt(row, kFSched);
    p->m_strDesc = TextAt(row, kFDesc);
    CCSBASPropPg2* p2 = BasPg2();
    p2->m_strOptions = TextAt(row, kFOptions);
    p2->m_strObjects = TextAt(row, kFObjects);
    // Code 2 becomes ARCHIVE, and both 3 and 7 become COMMAND. An unreadable or unknown code
    // leaves m_strAction as it was.
    std::int32_t code = -1;
    if (row.Signed(kFAction, code)) {
      if (const char* w = WordOfCode(ActionWords(), code)) p2->m_strAction = w;
    }
  } else {
    CCSACSAddPg1& a = *AcsPg1();
    a.m_strSched = TextAt(row, kFSched);
    a.m_strDesc = TextAt(row, kFDesc);
    // The field that holds a client schedule's objects holds the command of an administrative
    // schedule.
    a.m_strCmd = TextAt(row, kFObjects);
    a.m_nActive = IsActiveText(TextAt(row, kFActive)) ? 0 : 1;
  }
  FillTiming(TimingPg()->m_cur, row, kSchedDetailTiming);
}

// With a model it asks for the schedule's details, then for a client schedule its nodes and the
// domain list. Without one it asks for the domain list (client only) and the server's time. The
// first failure ends it, and its code is returned.
short CSchedAddDlg::serverCmd() {
  const char* method = m_bClient ? "CCSBASAddDlg::serverCmdQry" : "CCSACSAddDlg::serverCmdQry";
  short rc = vrt::kConvOk;
  if (m_model) {
    const vrt::QueryTemplate& q = vrt::GetQueryTemplate(vrt::QueryId::ScheduleDetail);
    const vrt::CmdParam params[] = {{static_cast<std::int16_t>(m_bClient ? 1 : 0), m_model->first.c_str()},
                                    {1, m_model->second.c_str()},
                                    {static_cast<std::int16_t>(m_bClient ? 1 : 2), nullptr}};
    rc = vrt::RunSingleQuery(method, q.text, params, q.fields, m_pCB.get());
    // An administrative schedule needs nothing more. An empty name means the model was not found;
    // the other queries are then pointless, as OpenSchedAddDlgs closes the window.
    if (rc != vrt::kConvOk || !m_bClient || ShownName().empty()) return rc;
    const vrt::QueryTemplate& a = vrt::GetQueryTemplate(vrt::QueryId::AssocNodes);
    const vrt::CmdParam assoc[] = {{1, m_model->first.c_str()}, {1, m_model->second.c_str()}};
    rc = vrt::RunSingleQuery(method, a.text, assoc, a.fields, m_pAssCB.get(), vrt::NoMatch::Empty);
  }
  // Stands outside the model branch because the drop-down needs the domains for an empty add too.
  if (rc == vrt::kConvOk && m_bClient) {
    const vrt::QueryTemplate& d = vrt::GetQueryTemplate(vrt::QueryId::DomainNames);
    const vrt::CmdParam all[] = {{1, "*"}};
    rc = vrt::RunSingleQuery(method, d.text, all, d.fields, m_pPDCB.get(), vrt::NoMatch::Empty);
  }
  // A copied schedule keeps the start and units that FillRow took from the model; the server's
  // time and the defaults below would overwrite them.
  if (rc != vrt::kConvOk || m_model) return rc;
  DateRecord now{};
  rc = vrt::GetServerTime(now);
  if (rc != vrt::kConvOk) return rc;
  TimingValues& t = TimingPg()->m_cur;
  SetTimingStart(t, now);
  SetTimingDefaults(t);
  if (m_bClient) {
    BasPg2()->m_strAction = "INCREMENTAL";
  } else {
    AcsPg1()->m_nActive = 0;
  }
  return vrt::kConvOk;
}

// The members filled by serverCmd go into the controls before the window is made visible, so it
// appears with its values in place.
void CSchedAddDlg::ShowFilled() {
  UpdatePages(FALSE);
  TimingPg()->ApplyRules();
  ShowWindow(SW_SHOW);
  if (CWnd* first = Page(0)->GetDlgItem(m_bClient ? kBasAddPd : kAcsAddName)) {
    first->SetFocus();
    // 0 and -1 select the whole text, so typing replaces a copied name. The client window starts
    // on a drop-down list, which has no text to select.
    if (!m_bClient) first->SendMessage(EM_SETSEL, 0, -1);
  }
}

// The accessors give null for the other window's pages, so FieldsOfPages gets either the two
// client pages or the administrative one. Members are read, so input not yet saved by UpdateData
// is not in the command.
std::int16_t CSchedAddDlg::BuildDefine(std::string& cmd) const {
  const ScheduleFields f = FieldsOfPages(BasPg1(), BasPg2(), AcsPg1());
  return BuildScheduleCmd(f.client ? vrt::ActionId::DefineClientSchedule : vrt::ActionId::DefineAdminSchedule, f, TimingPg()->m_cur, cmd);
}

// Stops at the first page that fails its checks and brings it to the front, so the user sees the
// field concerned; nothing has been sent by then.
void CSchedAddDlg::OnOK() {
  CWaitCursor wait;
  for (int i = 0; i < PageCount(); ++i) {
    if (!Page(i)->UpdateData(TRUE)) {
      FlipToPage(i);
      return;
    }
  }
  SendSequence(m_bClient ? "CCSBASAddDlg::OnOK" : "CCSACSAddDlg::OnOK");
}

// The define goes first because the associations name the schedule it creates. The steps sit in a
// lambda so that each failure, wherever it happens, leads to the one closing log entry below.
CVrtSheetDlg::ApplyResult CSchedAddDlg::BuildAndSend(CVrtCmdSequence& seq) {
  const char* method = m_bClient ? "CCSBASAddDlg::serverCmdDefSch" : "CCSACSAddDlg::serverCmdDefSch";
  vrt::MsgRecord& rec = seq.Record();
  const auto steps = [&]() -> short {
    std::string cmd;
    const std::int16_t built = BuildDefine(cmd);
    short rc = SendScheduleCommand(seq, method, built, cmd);
    if (rc != vrt::kConvOk) return rc;
    if (const CCSBASAddPg1* p = BasPg1()) {
      // Each batch becomes a command of its own with the same domain and schedule. A failure only
      // returns its code here; earlier commands are not taken back in this loop.
      for (const std::string& batch : AssocBatches(p->m_nodes)) {
        const vrt::CmdParam params[] = {{1, p->m_strPd.c_str()}, {1, p->m_strSched.c_str()}, {1, batch.c_str()}};
        const short b = vrt::BuildMeasuredCommand("CCSBASAddDlg::ProcessAssoc",
                                                  vrt::GetActionTemplate(vrt::ActionId::DefineAssociation),
                                                  params, cmd);
        if (b != vrt::kConvOk) return b;
        rc = seq.Send(cmd);
        if (rc != vrt::kConvOk) {
          vrt::LogFailure(rec, TRACE_SRC, "CCSBASAddDlg::ProcessAssoc", "SendAndReadServerCmd", rc);
          return rc;
        }
      }
    }
    return vrt::kConvOk;
  };
  const short rc = steps();
  if (rc == vrt::kConvOk) return ApplyResult::Ok;
  // The failed Add as a whole, after the step that failed.
  vrt::LogMsgs(rec, TRACE_SRC, false, kLogApplyStep,
               m_bClient ? "CCSBASAddDlg::OnOK ADD_PBFKA" : "CCSACSAddDlg::OnOK ADD_PBFKA", "ApplySchedNBAdd",
               static_cast<int>(rc));
  return ApplyResult::Failed;
}

// The window is hidden first so that it is not on screen while the list refreshes, and destroyed
// last.
void CSchedAddDlg::OnApplied() {
  ShowWindow(SW_HIDE);
  if (m_pView != nullptr) m_pView->RefreshObject();
  DestroyWindow();
}

// The base dialog's OnCancel ends in EndDialog, which hides a modeless window without destroying
// it.
void CSchedAddDlg::OnCancel() { DestroyWindow(); }

void CSchedAddDlg::OnClose() {
  CWaitCursor wait;
  DestroyWindow();
}

void OpenSchedAddDlgs(CVrtSchedView* pView) {
  OpenAddSheets(pView, [pView](const std::string* model, int item) {
    std::optional<std::pair<std::string, std::string>> named;
    if (model != nullptr) {
      // The model argument only tells whether an item is to be copied; its domain and name come
      // from the row. An item without a row opens no window.
      const CVrtRow* row = pView->RowOfItem(item);
      if (row == nullptr) return;
      named.emplace(pView->GetSchedDoc()->Domain(*row), pView->GetSchedDoc()->Name(*row));
    }
    CSchedAddDlg* dlg = OpenedSheet(new CSchedAddDlg(named, item, pView));
    if (dlg == nullptr) return;
    // The query found no schedule to copy, so the window is closed before ShowFilled would make it
    // visible.
    if (named && dlg->ShownName().empty()) {
      dlg->SendMessage(WM_CLOSE);
      return;
    }
    dlg->ShowFilled();
  });
}

void RegisterSchedAddResources() {
  using namespace vrtres;
  static const StringEntry strings[] = {
      {313, "General"}, {314, "Operation"}, {315, "Timing"}, {513, "General"}, {514, "Timing"}};
  RegisterStrings(strings);
  AfxRegisterDialogTemplate(WithPages(Sheet(kBasAddDlg, "Backup/Archive Schedule - Add", kBasAddTab,
                                            {Push(kAddOk, "&Add", true), Push(kAddCancel, "&Cancel"),
                                             Push(kBasAddHelp, "&Help")}),
                                      {kBasAddPg1, kBasAddPg2, ClientAddTimingIds().tmpl}));
  AfxRegisterDialogTemplate(Page(kBasAddPg1, {Label(0, "&Policy domain"), DropList(kBasAddPd),
                                              Label(0, "&Schedule name"), Edit(kBasAddName),
                                              Label(0, "&Description"), Edit(kBasAddDesc),
                                              Label(0, "Associated nodes"), MultiList(kBasAddNodes),
                                              Push(kBasAddAddNodes, "Add &nodes..."),
                                              Push(kBasAddDelNode, "Dele&te node")}));
  // The three control ids must be the ones CreatePages hands to CCSBASPropPg2, which works on this
  // template.
  AfxRegisterDialogTemplate(Page(kBasAddPg2, {Label(0, "O&verriding client options"), Edit(kBasAddOptions),
                                              Label(0, "O&bjects"), Edit(kBasAddObjects), Label(0, "A&ction"),
                                              DropList(kBasAddAction)}));
  // Takes the id set from the same function as CreatePages, so the timing page and its template
  // stay in step.
  AfxRegisterDialogTemplate(TimingPageTemplate(ClientAddTimingIds()));
  AfxRegisterDialogTemplate(WithPages(Sheet(kAcsAddDlg, "Administrative Command Schedule - Add", kAcsAddTab,
                                            {Push(kAddOk, "&Add", true), Push(kAddCancel, "&Cancel"),
                                             Push(kAcsAddHelp, "&Help")}),
                                      {kAcsAddPg1, AdminAddTimingIds().tmpl}));
  AfxRegisterDialogTemplate(Page(kAcsAddPg1, {Label(0, "&Schedule name"), Edit(kAcsAddName), Label(0, "&Description"),
                                              Edit(kAcsAddDesc), Label(0, "Administrative &command"),
                                              Edit(kAcsAddCmd), GroupBox(0, "Activate command"),
                                              Radio(kAcsAddYes, "&Yes", true), Radio(kAcsAddNo, "&No")}));
  AfxRegisterDialogTemplate(TimingPageTemplate(AdminAddTimingIds()));
  RegisterSchedNodeResources();
}
