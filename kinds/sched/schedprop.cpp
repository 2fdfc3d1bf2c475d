/*
 * Shows one schedule's properties on a tabbed sheet, and changes, resets and prints them.
 * serverCmd queries the schedule and, for client schedules, its nodes; row callbacks fill the
 * pages' members, and ShowValues brings those to the controls. Each page keeps a second set of
 * values as the baseline: IsPropChanged compares with it, Reset goes back to it, and the
 * difference between the two node lists decides which associations are defined or deleted. After a
 * successful Apply the schedule is queried again and the answer becomes the new baseline.
 */
#include "kinds/sched/schedprop.h"

#include <algorithm>

#include "client/cmdtmpl.h"
#include "client/convsess.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "client/regcrit.h"
#include "kinds/sched/schedcodec.h"
#include "kinds/sched/schednode.h"
#include "kinds/sched/schedview.h"
#include "platform/app.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/nlmsg.h"
#include "session/trace.h"

using namespace schedprop::ids;
using namespace vrt::sched;

namespace {

constexpr UINT kStrBasGeneral = 582, kStrOperation = 302, kStrBasTiming = 303, kStrAcsGeneral = 580,
               kStrAcsTiming = 581, kStrBasPropTail = 515, kStrAcsPropTail = 516;
constexpr std::size_t kLabelWidth = 25;
// The error log's entry of a failed Apply.
constexpr unsigned kLogApplyStep = 25008;
// An upper bound for one comma-separated list of nodes: AssocBatches keeps joined names below this
// length.
constexpr std::size_t kBatchRoom = 512;
constexpr int kPagePos = 30, kPagePosY = 50;

// Positions in the schedule query's field list.
enum : std::size_t {
  // Field 6 serves both kinds: the objects of a client schedule and the command of an
  // administrative one.
  kFPd = 0, kFSched = 1, kFDesc = 2, kFAction = 4, kFOptions = 5, kFObjects = 6, kFLastBy = 16, kFLastAt = 17,
  kFActive = 20
};

// A row may have fewer fields than expected or a null in a column; TextAt and DateAt turn both
// into an empty text.
bool Present(const vrt::RespRow& row, std::size_t j) {
  return j < row.count && row.values != nullptr && row.values[j] != nullptr;
}
std::string TextAt(const vrt::RespRow& row, std::size_t j) {
  const char* t = Present(row, j) ? row.Text(j) : nullptr;
  return t != nullptr ? t : "";
}
std::string DateAt(const vrt::RespRow& row, std::size_t j) {
  const DateRecord* d = Present(row, j) ? row.Date(j) : nullptr;
  if (d == nullptr) return {};
  char date[NL_DATE_BUF] = {};
  char time[NL_TIME_BUF] = {};
  NLFormatDateTime(d, date, time);
  return std::string(date) + " " + time;
}
// Splits at blanks and yields no empty words. In "N1  N2" the first word ends at 2, the blanks up
// to 4 are skipped, and the missing blank after N2 makes the end of the text, 6, the limit.
// Trailing blanks add nothing, because then end equals i.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t end = std::min(text.find(' ', i), text.size());
    if (end > i) out.emplace_back(text.substr(i, end - i));
    i = end;
  }
  return out;
}
// Case counts here, unlike in the picker's search of its target list.
bool Holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}
// The names of from that to does not hold, in from's order.
std::vector<std::string> Missing(const std::vector<std::string>& from, const std::vector<std::string>& to) {
  std::vector<std::string> out;
  for (const std::string& n : from) {
    if (!Holds(to, n)) out.push_back(n);
  }
  return out;
}

CVrtSheetDlg::Buttons SheetButtons(bool client) {
  CVrtSheetDlg::Buttons b;
  b.tab = client ? kBasTab : kAcsTab;
  b.apply = kApply;
  b.reset = client ? kBasReset : kAcsReset;
  b.print = client ? kBasPrintBtn : kAcsPrintBtn;
  b.help = client ? kBasHelp : kAcsHelp;
  return b;
}

CListBox* NodeList(const CWnd* page, int id) { return dynamic_cast<CListBox*>(page->GetDlgItem(id)); }

}  // namespace

namespace vrt::sched {

// Joins names with commas into texts short enough for one command each, keeping their order. With
// names of 64 characters, seven make 7 * 64 + 6 = 454; an eighth would need 65 more, 519 in all,
// so it starts the next batch. An empty input gives no batch.
std::vector<std::string> AssocBatches(const std::vector<std::string>& names) {
  std::vector<std::string> out;
  std::string batch;
  for (const std::string& n : names) {
    // The comma is counted with the name unless the name opens the batch.
    const std::size_t added = (batch.empty() ? 0 : 1) + n.size();
    // The test for an empty batch lets an overlong single name go out alone and keeps an empty
    // batch from being stored.
    if (!batch.empty() && batch.size() + added >= kBatchRoom) {
      out.push_back(batch);
      batch.clear();
    }
    if (!batch.empty()) batch += ',';
    batch += n;
  }
  // The last batch never reaches the limit inside the loop, so it is stored here.
  if (!batch.empty()) out.push_back(batch);
  return out;
}

std::vector<std::string> ListedNames(const CWnd* page, int id) {
  std::vector<std::string> out;
  if (CListBox* lb = NodeList(page, id)) {
    for (int i = 0; i < lb->GetCount(); ++i) out.push_back(lb->GetText(i));
  }
  return out;
}

void FillNames(CWnd* page, int id, const std::vector<std::string>& names) {
  CListBox* lb = NodeList(page, id);
  if (lb == nullptr) return;
  lb->ResetContent();
  for (const std::string& n : names) lb->AddString(n);
}

void DeleteSelectedNames(CWnd* page, int id) {
  CListBox* lb = NodeList(page, id);
  if (lb == nullptr) return;
  // Runs from the end because deleting an item moves the later ones down; going upwards would skip
  // the neighbour of each deleted name.
  for (int i = lb->GetCount() - 1; i >= 0; --i) {
    if (lb->GetSel(i) > 0) lb->DeleteString(static_cast<UINT>(i));
  }
}

bool AnyNameSelected(const CWnd* page, int id) {
  CListBox* lb = NodeList(page, id);
  return lb != nullptr && lb->GetSelCount() > 0;
}

// Builds the define or update command for either kind; id must fit f.client. Both forms put six
// parameters in front, so the timing parameters always start at the seventh place of the template.
std::int16_t BuildScheduleCmd(vrt::ActionId id, const ScheduleFields& f, const TimingValues& timing,
                              std::string& cmd) {
  TimingParams tp;
  BuildTimingParams(timing, tp);
  const std::string desc = vrt::QuoteValue(f.desc);
  // The parameters hold pointers into these strings, so second and third are declared outside the
  // branches and live until BuildCommand has run.
  std::string second, third;
  std::vector<vrt::CmdParam> p;
  if (f.client) {
    second = vrt::QuoteValue(f.options);
    third = vrt::QuoteValue(f.objects);
    // The action travels as an alternative number looked up by its word; a word that the table
    // does not hold gives 0.
    p = {{1, f.pd.c_str()},
         {1, f.sched.c_str()},
         {1, desc.c_str()},
         {AlternativeOfWord(ActionWords(), f.action), nullptr},
         {1, second.c_str()},
         {1, third.c_str()}};
  } else {
    second = vrt::QuoteValue(f.command);
    // f.active is a radio index, where 0 is Yes. The two empty parameters at the end bring this
    // form to the same six as the client form.
    p = {{1, f.sched.c_str()},
         {1, second.c_str()},
         {1, desc.c_str()},
         {f.active == 0 ? kActiveYes : kActiveNo, nullptr},
         {0, nullptr},
         {0, nullptr}};
  }
  p.insert(p.end(), tp.params.begin(), tp.params.end());
  return vrt::BuildCommand(vrt::GetActionTemplate(id), p, cmd, vrt::kRoomMeasuredLater);
}

}  // namespace vrt::sched

// ---- pages ------------------------------------------------------------------------

CCSBASPropPg1::CCSBASPropPg1() : CVrtSheetPage(kBasPg1) {
  MapControl(LBN_SELCHANGE, kBasNodes, [this] { UpdateDeleteButton(); });
  MapControl(BN_CLICKED, kBasDelNode, [this] { OnDeleteNode(); });
  // The picker is modal and writes straight into the list box, so the button is brought up to date
  // once it has closed. m_nodes learns of new names only when the list is read again.
  MapControl(BN_CLICKED, kBasAddNodes, [this] {
    PickScheduleNodes(this, kBasNodes, m_strSched, m_strPd);
    UpdateDeleteButton();
  });
}

BOOL CCSBASPropPg1::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  Enable(kBasAddNodes, true);
  // Nothing is selected in a new list, so there is nothing to delete yet.
  Enable(kBasDelNode, false);
  return TRUE;
}

void CCSBASPropPg1::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Text(pDX, kBasPd, m_strPd);
  DDX_Text(pDX, kBasSched, m_strSched);
  DDX_Text(pDX, kBasDesc, m_strDesc);
  DDV_MaxChars(pDX, m_strDesc, 255);
  DDX_Text(pDX, kBasLastBy, m_strLastBy);
  DDX_Text(pDX, kBasLastAt, m_strLastAt);
  // The node list is exchanged by hand: saving takes the names from the list box, loading replaces
  // its content with the member's.
  if (pDX->m_bSaveAndValidate) {
    m_nodes = ListedNodes();
  } else {
    FillNodes(m_nodes);
  }
}

std::vector<std::string> CCSBASPropPg1::ListedNodes() const { return ListedNames(this, kBasNodes); }

void CCSBASPropPg1::FillNodes(const std::vector<std::string>& names) {
  FillNames(this, kBasNodes, names);
  UpdateDeleteButton();
}

void CCSBASPropPg1::UpdateDeleteButton() { Enable(kBasDelNode, AnyNameSelected(this, kBasNodes)); }

void CCSBASPropPg1::OnDeleteNode() {
  DeleteSelectedNames(this, kBasNodes);
  UpdateDeleteButton();
}

CCSBASPropPg2::CCSBASPropPg2(UINT tmpl, int options, int objects, int action)
    : CVrtSheetPage(tmpl), m_optionsId(options), m_objectsId(objects), m_actionId(action) {}

BOOL CCSBASPropPg2::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  const bool downLevel = vrt::IsServerDownLevel(vrt::AppSessionLink().Record(), 2, 1, 0, 0) != FALSE;
  FillList(this, m_actionId, ActionList(downLevel));
  return TRUE;
}

void CCSBASPropPg2::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Text(pDX, m_optionsId, m_strOptions);
  DDV_MaxChars(pDX, m_strOptions, 512);
  DDX_Text(pDX, m_objectsId, m_strObjects);
  DDV_MaxChars(pDX, m_strObjects, 512);
  // The action goes by its text and not its index, since the sorted and shortened list has
  // positions of its own.
  if (pDX->m_bSaveAndValidate) {
    m_strAction = SelectedText(this, m_actionId);
  } else {
    SelectByText(this, m_actionId, m_strAction);
  }
}

CCSACSPropPg1::CCSACSPropPg1() : CVrtSheetPage(kAcsPg1) {}

void CCSACSPropPg1::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_Text(pDX, kAcsSched, m_strSched);
  DDX_Text(pDX, kAcsDesc, m_strDesc);
  DDV_MaxChars(pDX, m_strDesc, 255);
  DDX_Text(pDX, kAcsCmd, m_strCmd);
  DDV_Required(pDX, m_strCmd, TRUE, 512);
  DDX_Text(pDX, kAcsLastBy, m_strLastBy);
  DDX_Text(pDX, kAcsLastAt, m_strLastAt);
  // The index counts from the Yes button, so 0 is active and 1 is not.
  DDX_Radio(pDX, kAcsYes, m_nActive);
}

// ---- the window -------------------------------------------------------------------

CSchedPropDlg::CSchedPropDlg(CVrtSchedView* pView, const std::string& key, const std::string& domain,
                             const std::string& sched, int item)
    : CVrtSheetDlg(pView->Twin().client ? kBasDlg : kAcsDlg, nullptr, key, pView, SheetButtons(pView->Twin().client),
                   pView->Twin().client ? kBasIcon : kAcsIcon),
      m_bClient(pView->Twin().client),
      m_nItem(item),
      m_strPd(domain),
      m_strSched(sched) {
  // serverCmd passes these callbacks as raw pointers, so they belong to the window and are made
  // before the sheet is.
  m_pCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) { FillRow(row); });
  m_pAssCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
    if (CCSBASPropPg1* p = BasPg1()) {
      // One row may carry several names parted by blanks, and names are appended row by row.
      // Whoever repeats the query must empty m_nodes first, as OnApplied does.
      for (std::string& n : Words(TextAt(row, 0))) p->m_nodes.push_back(std::move(n));
    }
  });
  CreateSheet(m_bClient ? kBasDlg : kAcsDlg, nullptr);
  const std::vector<int> ids =
      m_bClient ? std::vector<int>{kBasPd,      kBasSched,  kBasDesc,    kBasLastBy, kBasLastAt, kBasNodes,
                                   kBasAddNodes, kBasDelNode, kBasOptions, kBasObjects, kBasAction, kBasReset,
                                   kBasPrintBtn,   kBasHelp,   kBasTab}
                : std::vector<int>{kAcsSched, kAcsDesc,  kAcsCmd,  kAcsLastBy, kAcsLastAt, kAcsYes,
                                   kAcsNo,    kAcsReset, kAcsPrintBtn, kAcsHelp,  kAcsTab};
  for (int id : ids) m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  m_helpMap.AddHelpId(kApply, 66537);
}

CSchedPropDlg::~CSchedPropDlg() = default;

void CSchedPropDlg::CreatePages() {
  if (m_bClient) {
    // The general page must stay the first one: the opener looks for the description field on page
    // 0.
    AddPage(new CCSBASPropPg1, AfxLoadString(kStrBasGeneral), kBasPg1, kPagePos, kPagePosY);
    AddPage(new CCSBASPropPg2, AfxLoadString(kStrOperation), kBasPg2, kPagePos, kPagePosY);
    AddPage(new CSchedTimingPg(ClientTimingIds()), AfxLoadString(kStrBasTiming), ClientTimingIds().tmpl, kPagePos,
            kPagePosY);
  } else {
    AddPage(new CCSACSPropPg1, AfxLoadString(kStrAcsGeneral), kAcsPg1, kPagePos, kPagePosY);
    AddPage(new CSchedTimingPg(AdminTimingIds()), AfxLoadString(kStrAcsTiming), AdminTimingIds().tmpl, kPagePos,
            kPagePosY);
  }
}

// The name comes from the page, which the server's row fills, and not from m_strSched. It is
// therefore empty as long as no row has arrived, which serverCmd and the opener use as their test.
std::string CSchedPropDlg::ShownName() const {
  if (m_bClient) return BasPg1() != nullptr ? BasPg1()->m_strSched : std::string();
  return AcsPg1() != nullptr ? AcsPg1()->m_strSched : std::string();
}

void CSchedPropDlg::FillRow(const vrt::RespRow& row) {
  if (CCSBASPropPg1* p = BasPg1()) {
    p->m_strPd = TextAt(row, kFPd);
    p->m_strSched = TextAt(row, kFSched);
    p->m_strDesc = TextAt(row, kFDesc);
    p->m_strLastBy = TextAt(row, kFLastBy);
    p->m_strLastAt = DateAt(row, kFLastAt);
    CCSBASPropPg2* p2 = BasPg2();
    p2->m_strOptions = TextAt(row, kFOptions);
    p2->m_strObjects = TextAt(row, kFObjects);
    std::int32_t s = 0;
    std::uint32_t u = 0;
    const char* w = nullptr;
    // The code may arrive as a signed or an unsigned number, so both readings are tried. A code
    // without a word leaves the action as it was.
    if (row.Signed(kFAction, s)) w = WordOfCode(ActionWords(), s);
    else if (row.Unsigned(kFAction, u)) w = WordOfCode(ActionWords(), u);
    if (w != nullptr) p2->m_strAction = w;
  } else if (CCSACSPropPg1* p = AcsPg1()) {
    p->m_strSched = TextAt(row, kFSched);
    p->m_strDesc = TextAt(row, kFDesc);
    p->m_strCmd = TextAt(row, kFObjects);
    p->m_strLastBy = TextAt(row, kFLastBy);
    p->m_strLastAt = DateAt(row, kFLastAt);
    // Any text but the exact "Yes", a missing field included, shows the schedule as not active.
    p->m_nActive = IsActiveText(TextAt(row, kFActive)) ? 0 : 1;
  }
  // The timing fields sit at the same places for both kinds, so one call serves both branches.
  FillTiming(TimingPg()->m_cur, row, kSchedDetailTiming);
}

short CSchedPropDlg::serverCmd() {
  const char* method = m_bClient ? "CCSBASPropDlg::serverCmdQry" : "CCSACSPropDlg::serverCmdQry";
  const vrt::QueryTemplate& q = vrt::GetQueryTemplate(vrt::QueryId::ScheduleDetail);
  // A client schedule is asked for with its domain and alternative 1 of the kind; an
  // administrative one gives no domain and takes alternative 2.
  const vrt::CmdParam params[] = {
      {static_cast<std::int16_t>(m_bClient ? 1 : 0), m_bClient ? m_strPd.c_str() : nullptr},
      {1, m_strSched.c_str()},
      {static_cast<std::int16_t>(m_bClient ? 1 : 2), nullptr},
  };
  short rc = vrt::RunSingleQuery(method, q.text, params, q.fields, m_pCB.get());
  // Nodes are asked for only when the first query worked, the schedule is a client one and a row
  // has set its name.
  if (rc != vrt::kConvOk || !m_bClient || ShownName().empty()) return rc;
  const vrt::QueryTemplate& a = vrt::GetQueryTemplate(vrt::QueryId::AssocNodes);
  const vrt::CmdParam assoc[] = {{1, m_strPd.c_str()}, {1, m_strSched.c_str()}};
  // A schedule without nodes answers "nothing matched".
  return vrt::RunSingleQuery(method, a.text, assoc, a.fields, m_pAssCB.get(), vrt::NoMatch::Empty);
}

// What the first query brought becomes the baseline for comparison and Reset.
void CSchedPropDlg::OnFirstQueryDone() { UpdateOrigData(true); }

// Copies between the current and the original values of the pages, true making the current ones
// the baseline, false bringing the baseline back. It works on members only, so a caller that
// restores has to show the values afterwards, as OnReset does.
void CSchedPropDlg::UpdateOrigData(bool remember) {
  if (CCSBASPropPg1* p = BasPg1()) {
    CCSBASPropPg2* p2 = BasPg2();
    if (remember) {
      p->m_origDesc = p->m_strDesc;
      p->m_origNodes = p->m_nodes;
      p2->m_origObjects = p2->m_strObjects;
      p2->m_origOptions = p2->m_strOptions;
      p2->m_origAction = p2->m_strAction;
    } else {
      p->m_strDesc = p->m_origDesc;
      p->m_nodes = p->m_origNodes;
      p2->m_strObjects = p2->m_origObjects;
      p2->m_strOptions = p2->m_origOptions;
      p2->m_strAction = p2->m_origAction;
    }
  } else if (CCSACSPropPg1* p = AcsPg1()) {
    if (remember) {
      p->m_origCmd = p->m_strCmd;
      p->m_origDesc = p->m_strDesc;
      p->m_nOrigActive = p->m_nActive;
    } else {
      p->m_strCmd = p->m_origCmd;
      p->m_strDesc = p->m_origDesc;
      p->m_nActive = p->m_nOrigActive;
    }
  }
  if (remember) {
    TimingPg()->Remember();
  } else {
    TimingPg()->Restore();
  }
}

// Compares the pages with their baseline. With readControls the members are first loaded from the
// controls without validation; without it they must already be current, as after the UpdateData
// calls in OnApply.
bool CSchedPropDlg::IsPropChanged(bool readControls) {
  CSchedTimingPg* t = TimingPg();
  if (t == nullptr) return false;
  if (readControls) {
    for (int i = 0; i < PageCount(); ++i) {
      // A page without a window has no controls to read, and reading them would empty its members,
      // so the sheet counts as unchanged.
      if (Page(i)->GetSafeHwnd() == nullptr) return false;
    }
    t->m_cur = t->ReadControls();
  }
  if (CCSBASPropPg1* p = BasPg1()) {
    CCSBASPropPg2* p2 = BasPg2();
    if (readControls) {
      p->m_strDesc = ControlText(p, kBasDesc);
      p->m_nodes = p->ListedNodes();
      p2->m_strOptions = ControlText(p2, kBasOptions);
      p2->m_strObjects = ControlText(p2, kBasObjects);
      p2->m_strAction = SelectedText(p2, kBasAction);
    }
    // Equal counts with no new name mean the same set whatever the order: {A,B} equals {B,A},
    // while {A,C} against {A,B} differs by C. This relies on neither list holding a name twice.
    const bool sameNodes = p->m_nodes.size() == p->m_origNodes.size() && Missing(p->m_nodes, p->m_origNodes).empty();
    return p->m_strDesc != p->m_origDesc || p2->m_strAction != p2->m_origAction ||
           p2->m_strOptions != p2->m_origOptions || p2->m_strObjects != p2->m_origObjects || !t->Unchanged() ||
           !sameNodes;
  }
  CCSACSPropPg1* p = AcsPg1();
  if (readControls) {
    p->m_strDesc = ControlText(p, kAcsDesc);
    p->m_strCmd = ControlText(p, kAcsCmd);
    p->m_nActive = p->IsDlgButtonChecked(kAcsYes) == BST_CHECKED ? 0 : 1;
  }
  return p->m_strDesc != p->m_origDesc || p->m_strCmd != p->m_origCmd || p->m_nActive != p->m_nOrigActive ||
         !t->Unchanged();
}

// The cast is needed because the comparison loads the controls into the pages. Asking the question
// thus changes the current values, though never the baseline.
bool CSchedPropDlg::AnyModified() const { return const_cast<CSchedPropDlg*>(this)->IsPropChanged(true); }

// Works from the pages' members and not the controls, so these must have been read before.
std::int16_t CSchedPropDlg::BuildUpdate(std::string& cmd) const {
  const ScheduleFields f = FieldsOfPages(BasPg1(), BasPg2(), AcsPg1());
  return BuildScheduleCmd(f.client ? vrt::ActionId::UpdateClientSchedule : vrt::ActionId::UpdateAdminSchedule, f, TimingPg()->m_cur, cmd);
}

void CSchedPropDlg::ShowValues() {
  UpdatePages(FALSE);
  // The rules of the timing page come last, when its controls hold the values just loaded.
  TimingPg()->ApplyRules();
}

void CSchedPropDlg::OnApply() {
  CWaitCursor wait;
  for (int i = 0; i < PageCount(); ++i) {
    // The first page that refuses its input is brought to the front and nothing is sent; later
    // pages are not read.
    if (!Page(i)->UpdateData(TRUE)) {
      FlipToPage(i);
      return;
    }
  }
  // The members are fresh from the loop above, so the controls need no second reading. Without a
  // change the server is left alone.
  if (!IsPropChanged(false)) return;
  SendSequence(m_bClient ? "CCSBASPropDlg::OnApply" : "CCSACSPropDlg::OnApply");
}

// Sends one command per batch of names. No names means no command and success. A failure ends the
// loop, but the batches sent before it have already been handed to the server. Valid for client
// schedules only, since the first page is used without a test.
short CSchedPropDlg::SendAssoc(CVrtCmdSequence& seq, vrt::ActionId id, const std::vector<std::string>& names) {
  const CCSBASPropPg1* p = BasPg1();
  for (const std::string& batch : AssocBatches(names)) {
    const vrt::CmdParam params[] = {{1, p->m_strPd.c_str()}, {1, p->m_strSched.c_str()}, {1, batch.c_str()}};
    std::string cmd;
    if (vrt::BuildMeasuredCommand("CCSBASPropDlg::ProcessAssoc", vrt::GetActionTemplate(id), params, cmd) !=
        vrt::kConvOk) {
      return vrt::kConvFailed;
    }
    const short rc = seq.Send(cmd);
    if (rc != vrt::kConvOk) return rc;
  }
  return vrt::kConvOk;
}

short SendScheduleCommand(CVrtCmdSequence& seq, const char* method, std::int16_t built, const std::string& cmd) {
  vrt::MsgRecord& rec = seq.Record();
  // A command that could not be built is recorded as an internal error, and the builder's code is
  // returned without sending.
  if (built != vrt::kBuildOk) {
    vrt::LogFailure(rec, TRACE_SRC, method, "BuildCommand", built);
    vrt::Msgs().RecordIntErr(rec);
    return built;
  }
  // BuildCommand left the length unmeasured, so the room for a schedule definition is named here.
  const short rc = seq.Send(cmd, vrt::CmdRoom::ScheduleDefinition);
  if (rc != vrt::kConvOk) vrt::LogFailure(rec, TRACE_SRC, method, "SendAndReadServerCmd", rc);
  return rc;
}

CVrtSheetDlg::ApplyResult CSchedPropDlg::BuildAndSend(CVrtCmdSequence& seq) {
  const char* method = m_bClient ? "CCSBASPropDlg::serverCmdUpdSch" : "CCSACSPropDlg::serverCmdUpdSch";
  vrt::MsgRecord& rec = seq.Record();
  // The steps sit in a lambda so that every early return meets again below, where the failed Apply
  // is logged once as a whole.
  const auto steps = [&]() -> short {
    std::string cmd;
    const std::int16_t built = BuildUpdate(cmd);
    short rc = SendScheduleCommand(seq, method, built, cmd);
    // Associations are touched only after the schedule itself has been updated.
    if (rc != vrt::kConvOk) return rc;
    if (CCSBASPropPg1* p = BasPg1()) {
      // New associations first, then the removals.
      rc = SendAssoc(seq, vrt::ActionId::DefineAssociation, Missing(p->m_nodes, p->m_origNodes));
      if (rc == vrt::kConvOk)
        rc = SendAssoc(seq, vrt::ActionId::DeleteAssociation, Missing(p->m_origNodes, p->m_nodes));
      if (rc != vrt::kConvOk) vrt::LogFailure(rec, TRACE_SRC, "CCSBASPropDlg::ProcessAssoc", "SendAndReadServerCmd", rc);
    }
    return rc;
  };
  const short rc = steps();
  if (rc == vrt::kConvOk) return ApplyResult::Ok;
  // The failed Apply as a whole, after the step that failed.
  vrt::LogMsgs(rec, TRACE_SRC, false, kLogApplyStep,
               m_bClient ? "CCSBASPropDlg::OnApply APPLY_PBFKA" : "CCSACSPropDlg::OnApply APPLY_PBFKA",
               "ApplySchedNBProp", static_cast<int>(rc));
  return ApplyResult::Failed;
}

void CSchedPropDlg::OnApplied() {
  // The association callback appends, so without this each node would appear twice after the new
  // query.
  if (CCSBASPropPg1* p = BasPg1()) p->m_nodes.clear();
  // If the query fails, the earlier baseline stays in place and the list is not refreshed.
  if (serverCmd() != vrt::kConvOk) {
    ShowFailure(vrt::kTitleNone);
    return;
  }
  ShowValues();
  // The baseline is what the server answered and not what was typed, so later comparisons start
  // from the stored state.
  UpdateOrigData(true);
  if (View() != nullptr) View()->RefreshObject();
}

void CSchedPropDlg::OnReset() {
  CWaitCursor wait;
  // Goes back to the last baseline without asking the server.
  UpdateOrigData(false);
  ShowValues();
}

void CSchedPropDlg::OnPrint() {
  CSchedPropPrtDlg dlg(this);
  dlg.DoModal();
}

// ---- print ------------------------------------------------------------------------

CSchedPropPrtDlg::CSchedPropPrtDlg(CSchedPropDlg* pOwner) : CVrtPropPrtDlg(pOwner), m_pOwner(pOwner) {}

BOOL CSchedPropPrtDlg::OnInitDialog() {
  CVrtPropPrtDlg::OnInitDialog();
  SetWindowText(m_pOwner->ShownName() + AfxLoadString(kStrPrintTail));
  UpdateData(FALSE);
  return TRUE;
}

// Prints what the controls show at this moment, so edits that have not been applied are printed
// too. Each line takes its label from the page's own label control.
std::int16_t CSchedPropPrtDlg::PrintProp(FILE* file) {
  CSchedPropDlg& d = *m_pOwner;
  const std::string caption = d.GetWindowText();
  // The underline has as many dashes as the caption has characters.
  vrt::PrtWrite(file, caption + "\n" + std::string(caption.size(), '-') + "\n");
  auto line = [file](const CWnd* page, int label, const std::string& value) {
    vrt::PrtWritePropLine(file, LabelText(page, label), kLabelWidth, value);
  };
  if (CCSBASPropPg1* p = d.BasPg1()) {
    std::string nodes;
    // Joins the listed nodes with commas into one value, so an empty list prints an empty value.
    for (const std::string& n : p->ListedNodes()) nodes += (nodes.empty() ? "" : ",") + n;
    // Pairs of label id and field id in the order of the printed lines.
    for (const auto& [label, field] : {std::pair{1620, kBasPd}, {1622, kBasSched}, {1624, kBasDesc},
                                       {1618, kBasLastBy}, {1619, kBasLastAt}}) {
      line(p, label, ControlText(p, field));
    }
    line(p, 1626, nodes);
    CCSBASPropPg2* p2 = d.BasPg2();
    line(p2, 1631, ControlText(p2, kBasOptions));
    line(p2, 1633, ControlText(p2, kBasObjects));
    line(p2, 1635, SelectedText(p2, kBasAction));
  } else if (CCSACSPropPg1* p = d.AcsPg1()) {
    for (const auto& [label, field] : {std::pair{1352, kAcsSched}, {1353, kAcsDesc}, {1355, kAcsCmd},
                                       {1358, kAcsLastBy}, {1359, kAcsLastAt}}) {
      line(p, label, ControlText(p, field));
    }
    line(p, 1357, AfxLoadString(p->IsDlgButtonChecked(kAcsYes) == BST_CHECKED ? 117 : 118));
  }
  d.TimingPg()->PrintLines(file);
  return 0;
}

// ---- the opener -------------------------------------------------------------------

CWnd* OpenSchedPropDlg(CVrtSchedView* pView, CVrtRow& row, int item) {
  CVrtSchedDoc* doc = pView->GetSchedDoc();
  if (doc == nullptr) return nullptr;
  auto* dlg = new CSchedPropDlg(pView, doc->RowKey(row), doc->Domain(row), doc->Name(row), item);
  // From here on only the returned pointer is used: OpenedSheet takes over the new dialog and may
  // give back null.
  CSchedPropDlg* open = OpenedSheet(dlg);
  if (open == nullptr) return nullptr;
  // An empty name means that no row came back for the schedule, so the sheet has nothing to show
  // and is closed again.
  if (open->ShownName().empty()) {
    const int keep = pView->m_bConfirmClose;
    // The close question is switched off for this one close. SendMessage returns only after the
    // message has been handled, so the view's own setting can be put back straight afterwards.
    pView->m_bConfirmClose = 0;
    open->SendMessage(WM_CLOSE);
    pView->m_bConfirmClose = keep;
    return nullptr;
  }
  // The query filled only the members; this brings them to the controls before the window becomes
  // visible.
  open->ShowValues();
  open->SetWindowText(open->ShownName() + AfxLoadString(open->m_bClient ? kStrBasPropTail : kStrAcsPropTail));
  CWnd* desc = open->Page(0)->GetDlgItem(open->m_bClient ? kBasDesc : kAcsDesc);
  open->ShowWindow(SW_SHOW);
  // The description takes the focus with its whole text selected: what is
  // typed first replaces it.
  if (desc != nullptr) {
    desc->SetFocus();
    desc->SendMessage(EM_SETSEL, 0, -1);
  }
  return open;
}
