/*
 * Carries a node's data between server rows, the pages of a tabbed sheet and command text.
 * QueryNodeAndDomains sends the queries; the detail row passes through ReadNodeDetail into a
 * NodeDetail that FillFromDetail hands to the pages, while CVrtNodeDomainCB appends one domain
 * name per row to the list. Fill sets page members only, and DoDataExchange moves them to and from
 * the controls. The domain takes another path: SelectDomain can find it only once the list has
 * been filled. The clause builders read the check boxes and radios directly, not the members.
 */
#include "kinds/node/nodeproppg.h"

#include <algorithm>
#include <span>
#include <vector>

#include "client/cmdtmpl.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "kinds/node/nodeprop.h"
#include "kinds/node/nodeview.h"
#include "platform/ddx.h"
#include "session/mempool.h"
#include "session/nlmsg.h"
#include "session/trace.h"

using namespace nodeprop::ids;

namespace nodeprop {

namespace {

// Positions of the detail query's field list.
enum Pos : std::size_t {
  // These must follow the order of the query's field list, because cells are read by position and
  // a shifted entry would silently read its neighbour. kFirstSession starts a run: with kPg5Count
  // at 7, the session values occupy cells 14 to 20.
  kName = 0, kPlatform = 1, kDomain = 2, kLastAccess = 3, kDaysAccess = 4, kPwUpdate = 5, kDaysPw = 6,
  kLocked = 7, kContact = 8, kCompression = 9, kArchiveDelete = 10, kBackupDelete = 11, kRegOn = 12,
  kRegBy = 13, kFirstSession = 14,
};

// Tries the unsigned reading first and then the signed one. The 64-bit result holds both ranges,
// so 4294967295 stays positive and -1 stays negative. A cell that is neither gives nullopt, which
// callers can tell from a real 0.
std::optional<std::int64_t> Number(const vrt::RespRow& row, std::size_t j) {
  std::uint32_t u = 0;
  if (row.Unsigned(j, u)) return u;
  std::int32_t s = 0;
  if (row.Signed(j, s)) return s;
  return std::nullopt;
}


}  // namespace

// The readings are tried in turn: text, number, date. A cell that offers none of them ends as an
// empty string, so callers need no null check.
std::string CellText(const vrt::RespRow& row, std::size_t j) {
  if (const char* t = row.Text(j)) return t;
  if (const auto n = Number(row, j)) return std::to_string(*n);
  if (const DateRecord* d = row.Date(j)) {
    char date[NL_DATE_BUF] = {};
    char time[NL_TIME_BUF] = {};
    NLFormatDateTime(d, date, time);
    return std::string(date) + " " + time;
  }
  return {};
}

NodeDetail ReadNodeDetail(const vrt::RespRow& row) {
  NodeDetail n;
  n.name = SheetRowText(row, kName);
  n.platform = SheetRowText(row, kPlatform);
  n.domain = SheetRowText(row, kDomain);
  n.lastAccess = CellText(row, kLastAccess);
  n.pwUpdate = CellText(row, kPwUpdate);
  n.regOn = CellText(row, kRegOn);
  n.regBy = SheetRowText(row, kRegBy);
  n.contact = SheetRowText(row, kContact);
  // The day counts are assigned only when the cell holds a number, so an absent count stays
  // nullopt and is not shown as 0 days.
  if (const auto v = Number(row, kDaysAccess)) n.daysAccess = static_cast<int>(*v);
  if (const auto v = Number(row, kDaysPw)) n.daysPw = static_cast<int>(*v);
  // Comparing an empty optional with 1 yields false, so a null cell reads as not locked. The two
  // delete permissions below rely on the same rule.
  n.locked = Number(row, kLocked) == 1;
  // 1 always, 0 never, anything else (or nothing) left to the client.
  const auto comp = Number(row, kCompression);
  n.compression = comp == 1 ? kCompAlways : comp == 0 ? kCompNever : kCompClient;
  n.archiveDelete = Number(row, kArchiveDelete) == 1;
  n.backupDelete = Number(row, kBackupDelete) == 1;
  // Session value i comes from cell 14 + i, so the last one, i = 6, reads cell 20.
  for (std::size_t i = 0; i < n.session.size(); ++i) n.session[i] = CellText(row, kFirstSession + i);
  return n;
}

std::string ItemText(CWnd* page, int id) {
  CWnd* c = page != nullptr ? page->GetDlgItem(id) : nullptr;
  return c != nullptr ? c->GetWindowText() : std::string();
}

void FocusAll(CWnd* control) {
  if (control == nullptr) return;
  control->SetFocus();
  control->SendMessage(EM_SETSEL, 0, -1);
}

bool NodeCommand(const char* tmpl, const std::string& name, std::string& cmd) {
  // The parameter points into name's own buffer, which must stay unchanged until BuildCommand
  // returns.
  const vrt::CmdParam param{1, name.c_str()};
  return vrt::BuildCommand(tmpl, std::span<const vrt::CmdParam>(&param, 1), cmd, vrt::kRoomMeasuredLater) ==
         vrt::kBuildOk;
}

void Wipe(std::string& s) {
  std::fill(s.begin(), s.end(), '\0');
  s.clear();
}


}  // namespace nodeprop

// ---- the shared pages ----------------------------------------------------------------

CNodeGeneralPage::CNodeGeneralPage(UINT tmpl, const GeneralIds& ids, int compression)
    : CVrtSheetPage(tmpl), m_ids(ids), m_nCompression(compression) {}

CComboBox* CNodeGeneralPage::DomainList() const { return dynamic_cast<CComboBox*>(GetDlgItem(m_ids.domain)); }

// Each length check directly follows the exchange of its own field, since a DDV routine reports
// against the control exchanged last. m_strDomain is not exchanged here; the list selection is
// handled by SelectDomain and SelectedDomain.
void CNodeGeneralPage::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, m_ids.name, m_strName);
  DDV_MaxChars(pDX, m_strName, 64);
  DDX_Text(pDX, m_ids.contact, m_strContact);
  DDV_MaxChars(pDX, m_strContact, 255);
  DDX_Radio(pDX, m_ids.always, m_nCompression);
}

void CNodeGeneralPage::Fill(const nodeprop::NodeDetail& n) {
  m_strName = n.name;
  m_strContact = n.contact;
  m_strDomain = n.domain;
  m_nCompression = n.compression;
}

// Reads the radios themselves, so it reflects clicks not yet copied into m_nCompression. With
// neither Always nor Never checked, including when no radio is set, the result is Client. The
// leading blank lets the clause be appended straight to a command.
std::string CNodeGeneralPage::CompressionClause() const {
  return std::string(" COMPression=") + (Checked(m_ids.always) ? "Yes" : Checked(m_ids.never) ? "No" : "Client");
}

CNodePermPage::CNodePermPage(UINT tmpl, int archiveId, int backupId, int archiveDelete)
    : CVrtSheetPage(tmpl), m_bArchiveDelete(archiveDelete), m_archiveId(archiveId), m_backupId(backupId) {
  MapControl(BN_CLICKED, archiveId, [this] { SetModified(TRUE); });
  MapControl(BN_CLICKED, backupId, [this] { SetModified(TRUE); });
}

void CNodePermPage::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, m_archiveId, m_bArchiveDelete);
  DDX_Check(pDX, m_backupId, m_bBackupDelete);
}

// The flags become 0 or 1 because DDX_Check exchanges an int.
void CNodePermPage::Fill(const nodeprop::NodeDetail& n) {
  m_bArchiveDelete = n.archiveDelete ? 1 : 0;
  m_bBackupDelete = n.backupDelete ? 1 : 0;
}

std::string CNodePermPage::DeleteClauses() const {
  return std::string(" BACKDELete=") + (Checked(m_backupId) ? "Yes" : "No") + " ARCHDELete=" +
         (Checked(m_archiveId) ? "Yes" : "No");
}

// ---- the shared sheet ---------------------------------------------------------------

CComboBox* CNodeSheetDlg::DomainList() const { return General() != nullptr ? General()->DomainList() : nullptr; }

// Hands over only what the two shared pages hold. Fill is not virtual, so the lock state of
// CNodePropPg1 is not set here, nor are the platform, password and session values in n.
void CNodeSheetDlg::FillFromDetail(const nodeprop::NodeDetail& n) {
  if (CNodeGeneralPage* g = General()) g->Fill(n);
  if (CNodePermPage* p = Permissions()) p->Fill(n);
}

// A null row, a missing list or an empty name adds nothing and returns 0, just as a successful
// append does.
short CVrtNodeDomainCB::dataCallback(vrt::RespRow* row, std::intptr_t) {
  if (row == nullptr || m_pOwner == nullptr) return 0;
  const char* name = row->Text(0);
  CComboBox* list = m_pOwner->DomainList();
  if (name != nullptr && name[0] != '\0' && list != nullptr) list->AddString(name);
  return 0;
}

CNodeSheetDlg::CNodeSheetDlg(UINT nIDTemplate, const std::string& name, CVrtNodeView* pView,
                             const Buttons& buttons)
    : CVrtSheetDlg(nIDTemplate, nullptr, name, pView, buttons, vrt::node::kNodeRowIcon) {}

void CNodeSheetDlg::SelectDomain(const std::string& name) {
  CComboBox* list = DomainList();
  if (list == nullptr) return;
  // An empty name skips the search. Otherwise -1 makes the search start at the top of the list,
  // and a miss ends in SetCurSel(-1), which clears any earlier selection.
  const int i = name.empty() ? CB_ERR : list->FindStringExact(-1, name.c_str());
  list->SetCurSel(i == CB_ERR ? -1 : i);
}

std::string CNodeSheetDlg::SelectedDomain() const {
  CComboBox* list = DomainList();
  if (list == nullptr) return {};
  const int i = list->GetCurSel();
  return i == CB_ERR ? std::string() : list->GetLBText(i);
}

// Runs one or two queries in order and stops at the first failure. With a node, the detail query
// gets number 1 and last flag 0, and the domain query number 2 and flag 1; without a node, the
// domain query alone gets number 1 and flag 1. Rows reach the callbacks while ReadServerResp runs,
// so pages may already be filled when a later step fails.
short CNodeSheetDlg::QueryNodeAndDomains(const char* method, const std::string* node, vrt::CVrtCallBack* nodeCB,
                                         const std::string& domainParam, vrt::CVrtCallBack* domainCB) {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  vrt::ConvSession& s = vrt::AppConv();
  const int pool = vrt::CreateRowPool(rec, TRACE_SRC, 1);
  if (pool <= 0) {
    return vrt::kConvFailed;
  }
  // Holds pointers to the caller's strings and callbacks, which must live until the loop ends.
  struct Step {
    vrt::QueryId id;
    const std::string* value;
    vrt::CVrtCallBack* cb;
  };
  std::vector<Step> steps;
  if (node != nullptr) steps.push_back({vrt::QueryId::NodeDetail, node, nodeCB});
  steps.push_back({vrt::QueryId::DomainNames, &domainParam, domainCB});
  short result = vrt::kConvOk;
  std::uint16_t seq = 0;
  for (const Step& step : steps) {
    const vrt::QueryTemplate& t = vrt::GetQueryTemplate(step.id);
    const vrt::CmdParam param{1, step.value->c_str()};
    std::string cmd;
    if (vrt::BuildMeasuredCommand(method, t.text, std::span<const vrt::CmdParam>(&param, 1), cmd) != vrt::kConvOk) {
      result = vrt::kConvFailed;
      // Failures leave the loop with break, not return, so that the row pool is still destroyed
      // below.
      break;
    }
    ++seq;
    // Comparing addresses works only because step is a reference into the vector; a copy would
    // never match the last element.
    const bool last = &step == &steps.back();
    short rc = vrt::SendServerCmd(s, cmd, seq, last ? 1 : 0, rec);
    if (rc != vrt::kConvOk) {
      vrt::LogFailure(rec, TRACE_SRC, method, "SendServerCmd", rc);
      result = vrt::kConvFailed;
      break;
    }
    rc = vrt::ReadServerResp(s, t.fields, pool, step.cb, 0, rec);
    // A server without any matching domain answers "nothing matched": the
    // list stays empty, which is no failure.
    if (rc != vrt::kConvOk && step.id == vrt::QueryId::DomainNames && rec.serverRc == 11) {
      vrt::Msgs().DestroyMsgsAndInit(rec);
      rc = vrt::kConvOk;
    }
    if (rc != vrt::kConvOk) {
      vrt::LogFailure(rec, TRACE_SRC, method, "ReadServerResp", rc);
      result = vrt::kConvFailed;
      break;
    }
  }
  mpDestroy(pool);
  return result;
}

void CNodeSheetDlg::RequireField(int page, CWnd* control, unsigned msg) { RefuseField(msg, page, control); }

// ---- page 1 -----------------------------------------------------------------------

CNodePropPg1::CNodePropPg1() : CNodeGeneralPage(kPg1, kPg1Ids, -1) {
  // Every editable control of the page raises the modified flag; the name is read-only and needs
  // no handler.
  MapControl(EN_CHANGE, kPg1Contact, [this] { SetModified(TRUE); });
  MapControl(CBN_SELCHANGE, kPg1Domain, [this] { SetModified(TRUE); });
  MapControl(CBN_EDITCHANGE, kPg1Domain, [this] { SetModified(TRUE); });
  for (int id : {kPg1Always, kPg1Never, kPg1Client, kPg1Locked}) {
    MapControl(BN_CLICKED, id, [this] { SetModified(TRUE); });
  }
}

void CNodePropPg1::DoDataExchange(CDataExchange* pDX) {
  CNodeGeneralPage::DoDataExchange(pDX);
  DDX_Check(pDX, kPg1Locked, m_bLocked);
}

// ---- page 2 -----------------------------------------------------------------------

void CNodePropPg2::DoDataExchange(CDataExchange* pDX) {
  if (pDX->m_bSaveAndValidate) return;  // read-only
  // An absent count becomes an empty field, while a real 0 shows as "0". The texts are locals,
  // which suffices because this exchange only ever loads the controls.
  auto days = [](const std::optional<int>& v) { return v ? std::to_string(*v) : std::string(); };
  std::string daysAccess = days(m_nDaysSinceAccess), daysPw = days(m_nDaysSincePassword);
  DDX_Text(pDX, kPg2Platform, m_strPlatform);
  DDX_Text(pDX, kPg2LastAccess, m_strLastAccess);
  DDX_Text(pDX, kPg2DaysAccess, daysAccess);
  DDX_Text(pDX, kPg2RegOn, m_strRegisteredOn);
  DDX_Text(pDX, kPg2RegBy, m_strRegisteredBy);
  DDX_Text(pDX, kPg2DaysPw, daysPw);
}

// ---- page 3 -----------------------------------------------------------------------

CNodePropPg3::CNodePropPg3() : CNodePasswordPage(kPg3, kPg3New, kPg3Reenter, true) {}

void CNodePropPg3::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, kPg3LastUpdate, m_strLastUpdate);
  CNodePasswordPage::DoDataExchange(pDX);
}

// ---- page 5 -----------------------------------------------------------------------

void CNodePropPg5::DoDataExchange(CDataExchange* pDX) {
  // Relies on the value controls having consecutive ids: index 0 is 3403 and index 6 is 3409.
  for (int i = 0; i < kPg5Count; ++i) DDX_Text(pDX, kPg5FirstValue + i, m_session[static_cast<std::size_t>(i)]);
}
