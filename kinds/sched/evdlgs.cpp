/*
 * Runs the two modeless dialogs of the event lists: one edits the remembered criteria that filter
 * a list, the other deletes events by a date and time. One flag, taken from the opening view,
 * picks the control ids, criteria and command variant for the client or the administrative list.
 * Each constructor wires its handlers first and creates the window last, because creation already
 * runs OnInitDialog. Include reads stored criteria into its members and rows, and Register checks
 * everything before it stores anything. Delete turns its one row into a server command, sends it
 * and refreshes the view before the dialog destroys itself.
 */
#include "kinds/sched/evdlgs.h"

#include "client/cmdtmpl.h"
#include "client/conv.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/regcrit.h"
#include "kinds/sched/evview.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "platform/spin.h"
#include "session/datetime.h"
#include "session/trace.h"

using namespace vrt;
using namespace vrt::sched;
using namespace evdlg::ids;

namespace {

// The remembered criteria of a twin: patterns, bounds, exceptions.
struct EventCrit {
  // CritOf fills these by position, so a changed order here has to be changed there too; all are
  // UINT and the compiler would not notice a swap.
  UINT sdate, stime, edate, etime, status;
};
EventCrit CritOf(bool client) {
  return client ? EventCrit{kCritCseSDate, kCritCseSTime, kCritCseEDate, kCritCseETime, kCritCseStatus}
                : EventCrit{kCritCsaeSDate, kCritCsaeSTime, kCritCsaeEDate, kCritCsaeETime, kCritCsaeStatus};
}

// Every part 0: what the fields show when the server's time is not known.
DtValue Zeros() {
  // Writes each part explicitly, so the result does not depend on what a new DtValue holds.
  DtValue v;
  for (std::size_t p = 0; p < kDtParts; ++p) v.Part(static_cast<DtPart>(p)) = 0;
  return v;
}

}  // namespace

// ---- Include --------------------------------------------------------------------

CEventIncludeDlg::CEventIncludeDlg(CVrtEventView* pView)
    : CVrtIncludeDlg(pView->Twin().client ? kBaeInc : kAceInc, nullptr,
                     pView->Twin().client ? kBaeIncHelp : kAceIncHelp, pView),
      m_pView(pView),
      m_bClient(pView->Twin().client),
      m_dt(this, pView->Twin().client ? std::vector<DtRowIds>{kBaeIncBegin, kBaeIncEnd}
                                      : std::vector<DtRowIds>{kAceIncBegin, kAceIncEnd}) {
  m_dt.RealDatesOnly();  // remembered as criteria
  const auto help = [this](int id) { m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id)); };
  for (const DtRowIds& row : m_bClient ? std::vector<DtRowIds>{kBaeIncBegin, kBaeIncEnd}
                                       : std::vector<DtRowIds>{kAceIncBegin, kAceIncEnd}) {
    for (int id : row.edits) help(id);
  }
  if (m_bClient) {
    for (int id : {kBaeIncPd, kBaeIncSched, kBaeIncNode, kBaeIncEx, kBaeIncOk, kBaeIncApply, kBaeIncCancel, kBaeIncHelp})
      help(id);
    // Each pattern has its own restore string, so a refused change in one field leaves the others
    // alone. An edit control sends EN_CHANGE for text set by code as well as for typing.
    MapControl(EN_CHANGE, kBaeIncPd, [this] { grValidateEF(this, kBaeIncPd, 0, m_strLastPd, kCheckInclude); });
    MapControl(EN_CHANGE, kBaeIncSched,
               [this] { grValidateEF(this, kBaeIncSched, 0, m_strLastSched, kCheckInclude); });
    MapControl(EN_CHANGE, kBaeIncNode, [this] { grValidateEF(this, kBaeIncNode, 0, m_strLastNode, kCheckInclude); });
  } else {
    for (int id : {kAceIncSched, kAceIncEx, kAceIncOk, kAceIncApply, kAceIncCancel, kAceIncHelp}) help(id);
    MapControl(EN_CHANGE, kAceIncSched,
               [this] { grValidateEF(this, kAceIncSched, 0, m_strLastSched, kCheckInclude); });
  }
  for (auto& [id, fn] : m_dt.FocusHandlers()) MapControl(EN_SETFOCUS, id, fn);
  for (auto& [id, fn] : m_dt.SpinHandlers()) MapNotify(UDN_DELTAPOS, id, fn);
  MapCommand(m_bClient ? kBaeIncOk : kAceIncOk, [this] { OnOK(); });
  MapCommand(m_bClient ? kBaeIncApply : kAceIncApply, [this] { OnApply(); });
  MapCommand(m_bClient ? kBaeIncCancel : kAceIncCancel, [this] { OnCancel(); });
  // Has to stay last: OnInitDialog runs inside this call and uses m_bClient, m_dt and the handlers
  // set up above. As the constructor is still running, overrides of a further derived class would
  // not be reached.
  Create(m_bClient ? kBaeInc : kAceInc, nullptr);
}

// The administrative template has no policy domain or node field, so only the controls of the
// twin's own template are exchanged.
void CEventIncludeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  if (m_bClient) {
    DDX_Text(pDX, kBaeIncPd, m_strPd);
    DDX_Text(pDX, kBaeIncSched, m_strSched);
    DDX_Text(pDX, kBaeIncNode, m_strNode);
  } else {
    DDX_Text(pDX, kAceIncSched, m_strSched);
  }
  DDX_Check(pDX, m_bClient ? kBaeIncEx : kAceIncEx, m_bExceptions);
}

BOOL CEventIncludeDlg::OnInitDialog() {
  CVrtIncludeDlg::OnInitDialog();
  m_dt.Init();
  // The cast gives null for a missing control or one that is not an edit, and the limit is then
  // skipped.
  const auto limit = [this](int id, int n) {
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id))) edit->LimitText(n);
  };
  // The patterns as the list's query reads them.
  if (m_bClient) {
    // The same limits are given to the field checks in Register; change both together.
    limit(kBaeIncPd, kMaxName);
    limit(kBaeIncSched, kMaxName);
    limit(kBaeIncNode, kMaxNode);
    RegReadCheckedCriteria(kCritCsePd, m_strPd, kCheckInclude);
    RegReadCheckedCriteria(kCritCseSched, m_strSched, kCheckInclude);
    RegReadCheckedCriteria(kCritCseNode, m_strNode, kCheckInclude);
  } else {
    limit(kAceIncSched, kMaxName);
    RegReadCheckedCriteria(kCritCsaeSched, m_strSched, kCheckInclude);
  }
  // Has to follow the reads above, so that the restore points start from the remembered patterns.
  KeepTyped();
  // The list window closes the dialog whatever follows.
  HoldInDoc();
  const EventCrit c = CritOf(m_bClient);
  std::string sdate, stime, edate, etime;
  RegReadCheckedCriteria(c.sdate, sdate, kCheckCritDate);
  RegReadCheckedCriteria(c.stime, stime, kCheckCritTime);
  RegReadCheckedCriteria(c.edate, edate, kCheckCritDate);
  RegReadCheckedCriteria(c.etime, etime, kCheckCritTime);
  DtValue begin, end;
  // Date and time are parsed into the same value, and all four have to succeed. If only the end
  // time is "*", the three good values are dropped too and both rows get the server's day; the
  // partly filled values are overwritten below.
  if (ParseCritDate(sdate, begin) && ParseCritTime(stime, begin) && ParseCritDate(edate, end) &&
      ParseCritTime(etime, end)) {
    m_dt.SetRow(0, begin);
    m_dt.SetRow(1, end);
  } else {
    // No bounds stored: the server's day.
    DateRecord now{};
    const short rc = GetServerTime(now);
    if (rc != kConvOk) {
      MsgRecord& rec = AppMsgRecord();
      LogFailure(rec, TRACE_SRC, "CCSBAEIncludeDlg::OnInitDialog", "GetServerTime", rc);
      DisplayRecordedMsgs(this, rec, kTitleTime);
      m_dt.SetRow(0, Zeros());
      m_dt.SetRow(1, Zeros());
      return FALSE;
    }
    // The end is copied from the begin, so both share one date: a server time of 14:37 gives 00:00
    // to 23:59 of that day.
    begin = DtValueOf(now);
    begin.hour = 0;
    begin.minute = 0;
    end = begin;
    end.hour = 23;
    end.minute = 59;
    m_dt.SetRow(0, begin);
    m_dt.SetRow(1, end);
  }
  std::string status;
  if (RegReadCriteriaText(c.status, status) != 0) status = RegCriteriaDefault(c.status);
  // Compared with the same resource string that Register stores, so any other text counts as off.
  m_bExceptions = status == AfxLoadString(kStrYes) ? 1 : 0;
  return TRUE;
}

// Works in two stages: the patterns and the range are checked first, and only when both pass does
// StoreCriteria get the whole set. A refusal therefore leaves the remembered criteria as they
// were.
std::int16_t CEventIncludeDlg::Register() {
  CWaitCursor wait;
  std::vector<IncludeField> fields;
  if (m_bClient) {
    fields = {{kCritCsePd, kBaeIncPd, kCheckInclude, kMaxName, &m_strPd},
              {kCritCseSched, kBaeIncSched, kCheckInclude, kMaxName, &m_strSched},
              {kCritCseNode, kBaeIncNode, kCheckInclude, kMaxNode, &m_strNode}};
  } else {
    fields = {{kCritCsaeSched, kAceIncSched, kCheckInclude, kMaxName, &m_strSched}};
  }
  // A refused pattern is shown without a title; an end before the begin
  // under the include title (the administrative window's box has one
  // button and no icon).
  if (CheckCriteria(fields, kTitleNone) != 0) return kConvFailed;
  DtValue begin, end;
  if (!m_dt.ReadRange(0, 1, begin, end, kTitleInclude, m_bClient ? 0x30001u : 0x10u)) return kConvFailed;
  const EventCrit c = CritOf(m_bClient);
  // The field list keeps pointers to these strings, so they have to live until StoreCriteria
  // returns.
  std::string sdate = FormatCritDate(begin), stime = FormatCritTime(begin), edate = FormatCritDate(end),
              etime = FormatCritTime(end);
  std::string status = AfxLoadString(m_bExceptions != 0 ? kStrYes : kStrNo);
  for (auto [id, value] : {std::pair{c.sdate, &sdate}, std::pair{c.stime, &stime}, std::pair{c.edate, &edate},
                           std::pair{c.etime, &etime}, std::pair{c.status, &status}}) {
    // These values are formatted here and not typed as text, so they carry control id 0 and no
    // check. They join the list only after CheckCriteria has seen the patterns.
    fields.push_back({id, 0, kCheckNone, 0, value});
  }
  return StoreCriteria(fields, kTitleNone);
}

// Copies the members, not the text in the controls, so the members have to be current before the
// call.
void CEventIncludeDlg::KeepTyped() {
  m_strLastPd = m_strPd;
  m_strLastSched = m_strSched;
  m_strLastNode = m_strNode;
}

// ---- Delete Past Events -----------------------------------------------------------

CEventDelDlg::CEventDelDlg(CVrtEventView* pView)
    : CVrtHelpDialog(pView->Twin().client ? kBaeDel : kAceDel, nullptr,
                     pView->Twin().client ? kBaeDelHelp : kAceDelHelp),
      m_pView(pView),
      m_bClient(pView->Twin().client),
      m_dt(this, std::vector<DtRowIds>{pView->Twin().client ? kBaeDelRow : kAceDelRow}) {
  for (int id : (m_bClient ? kBaeDelRow : kAceDelRow).edits) m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  for (int id : m_bClient ? std::vector<int>{kBaeDelOk, kBaeDelCancel, kBaeDelHelp}
                          : std::vector<int>{kAceDelOk, kAceDelCancel, kAceDelHelp})
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  for (auto& [id, fn] : m_dt.FocusHandlers()) MapControl(EN_SETFOCUS, id, fn);
  for (auto& [id, fn] : m_dt.SpinHandlers()) MapNotify(UDN_DELTAPOS, id, fn);
  MapCommand(m_bClient ? kBaeDelOk : kAceDelOk, [this] { OnDelete(); });
  MapCommand(m_bClient ? kBaeDelCancel : kAceDelCancel, [this] { OnCancel(); });
  // Last for the same reason as in the Include dialog: OnInitDialog runs within it.
  Create(m_bClient ? kBaeDel : kAceDel, nullptr);
}

// Normally OnDestroy has already emptied the document's slot; this covers a dialog deleted without
// that message. The comparison keeps a slot that meanwhile holds another dialog.
CEventDelDlg::~CEventDelDlg() {
  if (CVrtEventDoc* doc = Doc(); doc != nullptr && doc->m_pDelDlg == this) doc->m_pDelDlg = nullptr;
}

CVrtEventDoc* CEventDelDlg::Doc() const { return m_pView != nullptr ? m_pView->GetEventDoc() : nullptr; }

BOOL CEventDelDlg::OnInitDialog() {
  CVrtHelpDialog::OnInitDialog();
  // Comes after the base call and before the first SetRow, so the row is set up before it is
  // filled.
  m_dt.Init();
  // The list window closes the dialog whatever follows.
  if (CVrtEventDoc* doc = Doc()) doc->m_pDelDlg = this;
  DateRecord now{};
  const short rc = GetServerTime(now);
  if (rc != kConvOk) {
    MsgRecord& rec = AppMsgRecord();
    LogFailure(rec, TRACE_SRC, "CCSBAEDelDlg::OnInitDialog", "GetServerTime", rc);
    DisplayRecordedMsgs(this, rec, kTitleDelete);
    m_dt.SetRow(0, Zeros());
    return FALSE;
  }
  DtValue v = DtValueOf(now);
  v.hour = 0;
  v.minute = 0;
  m_dt.SetRow(0, v);
  return TRUE;
}

std::int16_t CEventDelDlg::BuildDeleteCommand(bool client, const DtValue& v, std::string& cmd) {
  const std::string date = FormatCritDate(v), time = FormatCritTime(v);
  // The parameters point into the two local strings, which have to outlive BuildCommand. The third
  // has no text; its number alone tells the lists apart, 1 for client and 2 for administrative
  // events.
  const CmdParam params[] = {{1, date.c_str()}, {1, time.c_str()}, {static_cast<std::int16_t>(client ? 1 : 2), nullptr}};
  return BuildCommand(GetActionTemplate(ActionId::DeleteEvent), params, cmd);
}

void CEventDelDlg::OnDelete() {
  CWaitCursor wait;
  const char* method = m_bClient ? "CCSBAEDelDlg::OnBedePbDelete" : "CCSACEDelDlg::OnAedePbDelete";
  DtValue v;
  // Receives which field of the row was refused, so that the message can name that field's range.
  int bad = -1;
  if (!m_dt.GetRow(0, v, &bad)) {
    m_dt.ShowFieldRange(0, bad, kTitleDelete);
    return;
  }
  MsgRecord& rec = AppMsgRecord();
  std::string cmd;
  const std::int16_t built = BuildDeleteCommand(m_bClient, v, cmd);
  if (built != kBuildOk) {
    LogFailure(rec, TRACE_SRC, method, "BuildCommand", built);
    DisplayIntErr(rec, kTitleDelete);
    return;
  }
  const short rc = SendAndReadServerCmd(AppConv(), cmd, 1, 1, rec);
  if (rc != kConvOk) {
    // The values stay for a second try; the list is as it was.
    LogFailure(rec, TRACE_SRC, method, "SendAndReadServerCmd", rc);
    DisplayRecordedMsgs(this, rec, kTitleDelete);
    return;
  }
  // The refresh comes first because m_pView is a member, and the object is gone after
  // DestroyWindow.
  if (m_pView != nullptr) m_pView->RefreshObject();
  EndDialog(IDOK);
  // EndDialog only hides a modeless dialog. Destroying the window leads to PostNcDestroy, which
  // deletes this object, so no member may be used after this line.
  DestroyWindow();
}

// The base call ends in EndDialog, which leaves a modeless window in existence; DestroyWindow then
// frees window and object.
void CEventDelDlg::OnCancel() {
  CDialog::OnCancel();
  DestroyWindow();
}

void CEventDelDlg::OnClose() { DestroyWindow(); }

// Empties the document's slot before the base handling, while the object is still whole, so the
// document does not keep a pointer to a dialog about to be deleted.
void CEventDelDlg::OnDestroy() {
  if (CVrtEventDoc* doc = Doc(); doc != nullptr && doc->m_pDelDlg == this) doc->m_pDelDlg = nullptr;
  CVrtHelpDialog::OnDestroy();
}
