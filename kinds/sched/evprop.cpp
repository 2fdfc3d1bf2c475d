/*
 * Opens, fills and prints the properties window of one schedule event. OpenEventPropDlg takes the
 * identifying texts from the list row and makes a CEventPropDlg with them. serverCmd turns those
 * texts into the event query, and the row callback made in the constructor copies the reply into
 * the page's members. The opener then shows them with UpdatePages, unless the schedule name is
 * still empty, which it takes to mean that the event is gone. Printing reads the page's controls
 * back, so it writes what the window shows. One m_bClient flag picks ids, fields and query
 * parameters for both twins.
 */
#include "kinds/sched/evprop.h"

#include <cstdio>

#include "client/cmdtmpl.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "kinds/sched/evview.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/nlmsg.h"
#include "session/trace.h"

using namespace evprop::ids;
using namespace vrt::sched;

namespace {

// evres.cpp registers the texts under these same literal numbers, so an id changed here has to
// change there too.
constexpr UINT kStrGeneral = 511, kStrPrintTail = 501, kStrBaeEvent = 61517, kStrAceEvent = 61518;
constexpr std::size_t kLabelWidth = 18;

// The event query's fields, in the order the callback reads them.
const vrt::FieldId kEventFields[] = {500, 800, 700, 815, 816, 817, 818, 819, 820, 0};
// Positions in kEventFields, so the two lists must change together: field 815 stands fourth there
// and kFStart is 3.
enum : std::size_t { kFPd, kFSched, kFNode, kFStart, kFActual, kFCompleted, kFStatus, kF819, kFResult };

// Three cases count as absent: a reply with fewer values than the index needs, a row without a
// value array, and a null value. The typed readers below ask this before they touch the row.
bool Present(const vrt::RespRow& row, std::size_t j) {
  return j < row.count && row.values != nullptr && row.values[j] != nullptr;
}
std::string TextAt(const vrt::RespRow& row, std::size_t j) {
  const char* t = Present(row, j) ? row.Text(j) : nullptr;
  return t != nullptr ? t : "";
}
// Date text, one blank, time text; empty when the field is absent.
std::string DateAt(const vrt::RespRow& row, std::size_t j) {
  // The typed read may give null even for a value that is present, so the pointer is tested again
  // before it is formatted.
  const DateRecord* d = Present(row, j) ? row.Date(j) : nullptr;
  if (d == nullptr) return {};
  char date[NL_DATE_BUF] = {};
  char time[NL_TIME_BUF] = {};
  NLFormatDateTime(d, date, time);
  return std::string(date) + " " + time;
}
// Takes the value as unsigned first and as signed if that fails. On false, out keeps what it held,
// so callers must test the result.
bool NumberAt(const vrt::RespRow& row, std::size_t j, long& out) {
  if (!Present(row, j)) return false;
  std::uint32_t u = 0;
  std::int32_t s = 0;
  if (row.Unsigned(j, u)) {
    out = static_cast<long>(u);
    return true;
  }
  if (row.Signed(j, s)) {
    out = s;
    return true;
  }
  return false;
}
// The time as the query takes it: one token, without the blank the fixed
// form ends with.
std::string TimeToken(std::string t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  // "08:30:00 " becomes "08:30:00"; a text of blanks alone becomes empty, which BuildQuery checks
  // for.
  return t;
}
std::string ItemText(CWnd* page, int id) {
  // A missing page or control gives an empty text, so PrintProp can go on without testing either.
  CWnd* c = page != nullptr ? page->GetDlgItem(id) : nullptr;
  return c != nullptr ? c->GetWindowText() : std::string();
}
// A label of the page without its accelerator mark.
std::string LabelOf(CWnd* page, int id) {
  std::string t = ItemText(page, id);
  // Takes out the first mark and no other: "&Date" becomes "Date".
  if (const auto amp = t.find('&'); amp != std::string::npos) t.erase(amp, 1);
  return t;
}

CVrtSheetDlg::Buttons SheetButtons(bool client) {
  CVrtSheetDlg::Buttons b;
  b.tab = client ? kBaeTab : kAceTab;
  b.print = client ? kBaePrintBtn : kAcePrintBtn;
  b.help = client ? kBaeHelp : kAceHelp;
  return b;
}

}  // namespace

// ---- the page -------------------------------------------------------------------

CEventPropPg::CEventPropPg(bool client) : CVrtSheetPage(client ? kBaePg : kAcePg), m_bClient(client) {}

// Moves text between members and controls, the direction set by pDX: UpdateData(FALSE) fills the
// controls. The administrative page has no domain or node control, so those two are exchanged for
// client events alone. m_nField819 has no control and stays out.
void CEventPropPg::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  if (m_bClient) {
    DDX_Text(pDX, kBaePd, m_strPd);
    DDX_Text(pDX, kBaeSched, m_strSched);
    DDX_Text(pDX, kBaeNode, m_strNode);
    DDX_Text(pDX, kBaeStart, m_strStart);
    DDX_Text(pDX, kBaeActual, m_strActual);
    DDX_Text(pDX, kBaeCompleted, m_strCompleted);
    DDX_Text(pDX, kBaeStatus, m_strStatus);
    DDX_Text(pDX, kBaeResult, m_strResult);
  } else {
    DDX_Text(pDX, kAceSched, m_strSched);
    DDX_Text(pDX, kAceStart, m_strStart);
    DDX_Text(pDX, kAceActual, m_strActual);
    DDX_Text(pDX, kAceCompleted, m_strCompleted);
    DDX_Text(pDX, kAceStatus, m_strStatus);
    DDX_Text(pDX, kAceResult, m_strResult);
  }
}

// ---- the window -----------------------------------------------------------------

CEventPropDlg::CEventPropDlg(CWnd* pParent, CVrtEventView* pView, const std::string& key, const std::string& domain,
                             const std::string& sched, const std::string& node, const std::string& listed,
                             const std::string& date, const std::string& time, int item)
    : CVrtSheetDlg(pView->Twin().client ? kBaeDlg : kAceDlg, pParent, key, pView,
                   SheetButtons(pView->Twin().client),
                   pView->Twin().client ? kBaeIcon : kAceIcon),
      m_bClient(pView->Twin().client),
      m_nItem(item),
      m_strPd(domain),
      m_strSched(sched),
      m_strNode(node),
      m_strListed(listed),
      m_strDate(date),
      m_strTime(time) {
  // Runs for a reply row and looks the page up at that moment, so the page must exist by then
  // though not yet here. Absent texts and dates empty their members. An absent field 819 leaves
  // its member unchanged, while an absent result gives an empty text rather than "0".
  m_pCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
    CEventPropPg& p = *Pg();
    if (m_bClient) {
      p.m_strPd = TextAt(row, kFPd);
      p.m_strNode = TextAt(row, kFNode);
    }
    p.m_strSched = TextAt(row, kFSched);
    p.m_strStart = DateAt(row, kFStart);
    p.m_strActual = DateAt(row, kFActual);
    p.m_strCompleted = DateAt(row, kFCompleted);
    p.m_strStatus = TextAt(row, kFStatus);
    long n = 0;
    if (NumberAt(row, kF819, n)) p.m_nField819 = static_cast<int>(n);
    p.m_strResult = NumberAt(row, kFResult, n) ? std::to_string(n) : std::string();
  });
  // serverCmd hands m_pCB on, so the callback is made before the sheet and a query has its
  // receiver from the start.
  CreateSheet(m_bClient ? kBaeDlg : kAceDlg, pParent);
  const std::vector<int> ids =
      m_bClient ? std::vector<int>{kBaePd, kBaeSched, kBaeNode, kBaeStart, kBaeActual, kBaeCompleted,
                                             kBaeStatus, kBaeResult, kBaePrintBtn, kBaeHelp, kBaeTab}
                              : std::vector<int>{kAceSched, kAceStart, kAceActual, kAceCompleted, kAceStatus,
                                             kAceResult, kAcePrintBtn, kAceHelp, kAceTab};
  // Each control's help id is its own id added to a common base, so a new control needs no more
  // than an entry in the list above.
  for (int id : ids) m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
}

CEventPropDlg::~CEventPropDlg() = default;

void CEventPropDlg::CreatePages() {
  // Pg() casts page 0 without a check, so this page has to stay the first one added.
  AddPage(new CEventPropPg(m_bClient), AfxLoadString(kStrGeneral), m_bClient ? kBaePg : kAcePg, 30, 50, false);
}

// Fills the template's seven parameters by position. A client event gives domain and node, which
// an administrative one leaves out with count 0. The one scheduled time serves as both begin and
// end, which narrows the query to this event's start.
std::int16_t CEventPropDlg::BuildQuery(std::string& cmd) const {
  const std::string time = TimeToken(m_strTime);
  const vrt::CmdParam params[] = {
      {static_cast<std::int16_t>(m_bClient ? 1 : 0), m_bClient ? m_strPd.c_str() : nullptr},
      {1, m_strSched.c_str()},
      {static_cast<std::int16_t>(m_bClient ? 1 : 0), m_bClient ? m_strNode.c_str() : nullptr},
      {static_cast<std::int16_t>(m_bClient ? 1 : 2), nullptr},
      {1, m_strDate.c_str()},
      {1, time.c_str()},
      {1, time.c_str()},
  };
  const std::int16_t rc =
      vrt::BuildCommand(vrt::GetQueryTemplate(vrt::QueryId::EventDetail).text, params, cmd, vrt::kRoomMeasuredLater);
  // The time text keeps the blanks it came with: they follow each time
  // value on the wire rather than going to the quoting as part of it.
  const std::string trail = m_strTime.substr(time.size());
  // With an empty time the search text would be just the keyword and a blank, so nothing is put
  // back then.
  if (rc == vrt::kBuildOk && !time.empty() && !trail.empty()) {
    for (const char* kw : {"BeginT=", "EndT="}) {
      const std::string tok = std::string(kw) + time + " ";
      // With the time "08:30:00 " the search is for "BeginT=08:30:00 " and the one kept blank goes
      // in before the blank that ends the match, leaving two. A value with no blank after it is
      // not matched and stays as built.
      if (const auto at = cmd.find(tok); at != std::string::npos) cmd.insert(at + tok.size() - 1, trail);
    }
  }
  return rc;
}

// Builds and runs the query. A failed build is logged and recorded under the twin's own method
// name and returns kConvFailed, with nothing sent.
short CEventPropDlg::serverCmd() {
  const char* method = m_bClient ? "CCSBAEPropDlg::serverCmdQry" : "CCSACEPropDlg::serverCmdQry";
  std::string cmd;
  const std::int16_t built = BuildQuery(cmd);
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  if (built != vrt::kBuildOk) {
    vrt::LogFailure(rec, TRACE_SRC, method, "BuildCommand", built);
    vrt::Msgs().RecordIntErr(rec);
    return vrt::kConvFailed;
  }
  vrt::QueryOptions opt;
  opt.noMatch = vrt::NoMatch::Fails;
  return vrt::RunQueryCommand(method, cmd, kEventFields, m_pCB.get(), opt);
}

// The print window is modal and lives on the stack, so this sheet and its controls outlast it, as
// PrintProp needs.
void CEventPropDlg::OnPrint() {
  CVrtEventPropPrtDlg dlg(this);
  dlg.DoModal();
}

// ---- print ----------------------------------------------------------------------

CVrtEventPropPrtDlg::CVrtEventPropPrtDlg(CEventPropDlg* pOwner) : CVrtPropPrtDlg(pOwner), m_pOwner(pOwner) {}

BOOL CVrtEventPropPrtDlg::OnInitDialog() {
  CVrtPropPrtDlg::OnInitDialog();
  // Joins two strings, as in "Backup/Archive Event" and " - Print to File"; the second brings its
  // own leading blank.
  SetWindowText(AfxLoadString(m_pOwner->m_bClient ? kStrBaeEvent : kStrAceEvent) + AfxLoadString(kStrPrintTail));
  UpdateData(FALSE);
  return TRUE;
}

std::int16_t CVrtEventPropPrtDlg::PrintProp(FILE* file) {
  CEventPropDlg& d = *m_pOwner;
  // The cut to 255 characters comes before the rule is made, so caption and dashes have the same
  // length.
  const std::string caption = d.GetWindowText().substr(0, 255);
  vrt::PrtWrite(file, caption + "\n" + std::string(caption.size(), '-') + "\n");
  CWnd* p = d.Pg();
  // Each field after its label (the static just before it).
  const std::vector<std::pair<int, int>> lines =
      d.m_bClient ? std::vector<std::pair<int, int>>{{1551, kBaePd},      {1555, kBaeSched},
                                                               {1553, kBaeNode},    {1557, kBaeStart},
                                                               {1559, kBaeActual},  {1561, kBaeCompleted},
                                                               {1563, kBaeStatus},  {1565, kBaeResult}}
                  : std::vector<std::pair<int, int>>{{1245, kAceSched},     {1246, kAceStart},
                                                               {1247, kAceActual},    {1248, kAceCompleted},
                                                               {1249, kAceStatus},    {1250, kAceResult}};
  // Labels are read from the page as well, so the file follows the template's wording. The label
  // ids above must match those in evres.cpp.
  for (const auto& [label, field] : lines) vrt::PrtWritePropLine(file, LabelOf(p, label), kLabelWidth, ItemText(p, field));
  return 0;
}

// ---- the opener -----------------------------------------------------------------

CWnd* OpenEventPropDlg(CVrtEventView* pView, CVrtRow& row, int item) {
  CVrtEventDoc* doc = pView->GetEventDoc();
  if (doc == nullptr) return nullptr;
  const bool client = pView->Twin().client;
  std::string date, time;
  // Gives the date and time in the fixed form the query needs; the listed start text goes along
  // separately.
  StartFixedForms(row, client, date, time);
  auto* dlg = new CEventPropDlg(nullptr, pView, doc->RowKey(row), client ? row.Text(kBaeDomain) : std::string(),
                                row.Text(kEvColName), client ? row.Text(kBaeColNode) : std::string(),
                                row.Text(kEvColStart), date, time, item);
  // From here on the pointer OpenedSheet returned is the one in use, and dlg is not touched again.
  CEventPropDlg* open = OpenedSheet(dlg);
  if (open == nullptr) return nullptr;
  if (open->Pg() == nullptr || open->Pg()->m_strSched.empty()) {
    // The event is gone: nothing to show.
    const int keep = pView->m_bConfirmClose;
    // SendMessage returns after the close has been handled, so the flag is off for just that time
    // and the view gets its old value back. The window must not be used after this.
    pView->m_bConfirmClose = 0;
    open->SendMessage(WM_CLOSE);
    pView->m_bConfirmClose = keep;
    return nullptr;
  }
  open->UpdatePages(FALSE);
  open->ShowWindow(SW_SHOW);
  return open;
}
