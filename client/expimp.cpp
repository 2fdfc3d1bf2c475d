/*
 * Cuts long name lists into commands that each fit a length limit, sends them as numbered
 * sequences, and supplies the device class query, volume quoting and process notice used around
 * them. A NameListCutter holds the names still to be sent. Both senders first let PlanPieces build
 * and measure every command without touching the list, then send the plan in order and commit
 * names as results come in. Failures of planning and sending are recorded in the record that
 * AppMsgRecord returns.
 */
#include "client/expimp.h"

#include <vector>

#include "client/convsess.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "client/regcrit.h"
#include "session/mempool.h"
#include "session/trace.h"

namespace vrt {

namespace {
constexpr char kQuote = '\'';
}  // namespace

// ---- device classes -------------------------------------------------------------

short CVrtDevClassCB::dataCallback(RespRow* row, std::intptr_t /*user*/) {
  if (row == nullptr) return 0;
  const char* name = row->Text(0);
  if (name == nullptr || *name == '\0') return 0;
  if (m_gui && row->count > 1 && row->values != nullptr && row->values[1] != nullptr) {
    const char* flag = row->Text(1);
    std::uint32_t number = 0;
    // A field readable as text hides the class when that text is empty; otherwise it is read as a
    // number and zero hides it. A field that yields neither leaves the class offered.
    if (flag != nullptr ? *flag == '\0' : (row->Unsigned(1, number) && number == 0)) return 0;
  }
  if (m_add) m_add(name);
  return 0;
}

short QueryDevClasses(const char* method, const std::function<void(const char*)>& add) {
  // The same flag picks the query's format parameter and tells the callback whether to test the
  // second field, so the two must stay in step.
  const bool gui = IsServerDownLevel(AppSessionLink().Record(), 1, 2, 0, 0) == FALSE;
  const CmdParam params[] = {CmdParam{static_cast<std::int16_t>(gui ? 1 : 0), "*"}};
  CVrtDevClassCB cb(gui, add);
  return RunSingleQuery(method, QueryId::DevClassForTransfer, params, &cb, NoMatch::Fails, 2);
}

// ---- FileData choices ----------------------------------------------------------------

std::uint16_t FileDataSelector(int radioIndex) {
  // None, Archive, Backup, SpaceManaged, All, BackupActive, AllActive.
  static constexpr std::uint16_t kSelectors[] = {1, 3, 4, 7, 2, 5, 6};
  // The bounds test must precede the table access; 1 is also the table's first entry, None. Within
  // range, index 1 (Archive) gives 3 and index 4 (All) gives 2.
  if (radioIndex < 0 || radioIndex >= static_cast<int>(std::size(kSelectors))) return 1;
  return kSelectors[radioIndex];
}

// ---- measured commands ------------------------------------------------------------------

std::string QuoteVolumeNames(std::string_view text) {
  // A comma does not trigger quoting, so A01,A02 stays as typed, while one blank anywhere puts the
  // whole text, commas included, in quotes.
  if (!HasSpaceInStr(text) && !HasCharInStr(text, '=') && !HasCharInStr(text, '\'') &&
      !HasCharInStr(text, '"')) {
    return std::string(text);
  }
  std::string out;
  QuoteStr(out, text, kQuote);
  return out;
}

// ---- name lists -----------------------------------------------------------------------

NameListCutter::NameListCutter(std::string_view commaList) {
  std::size_t start = 0;
  // After a trailing comma start equals the size, where substr still gives an empty piece that
  // Append drops. Thus "A,,B," stores just A and B.
  while (start <= commaList.size()) {
    const std::size_t comma = commaList.find(',', start);
    const std::size_t end = comma == std::string_view::npos ? commaList.size() : comma;
    Append(commaList.substr(start, end - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

void NameListCutter::Append(std::string_view name) {
  if (!name.empty()) m_names.emplace_back(name);
}

std::size_t NameListCutter::FitRoom(std::size_t maxLen, std::size_t* excess, std::size_t from) const {
  std::size_t len = 0;
  std::size_t n = 0;
  for (std::size_t i = from; i < m_names.size(); ++i) {
    const std::string& name = m_names[i];
    // Each name after the first costs one more character for its comma. With maxLen 6, the names
    // AB, CDE and F give 2, then 2+1+3=6, then 8, so two fit.
    const std::size_t next = len + (n == 0 ? 0 : 1) + name.size();
    if (next > maxLen) break;
    len = next;
    ++n;
  }
  // The subtraction cannot wrap: the loop takes no name only when the first one is longer than
  // maxLen.
  if (n == 0 && from < m_names.size() && excess != nullptr) *excess = m_names[from].size() - maxLen;
  return n;
}

std::size_t NameListCutter::FitFree(std::size_t capacity, std::size_t reserve, std::size_t* excess,
                                    std::size_t from) const {
  std::size_t len = 0;
  std::size_t n = 0;
  for (std::size_t i = from; i < m_names.size(); ++i) {
    const std::string& name = m_names[i];
    const std::size_t next = len + (n == 0 ? 0 : 1) + name.size();
    // Room is tested before each name, so the last one taken may eat into the reserve. With
    // capacity 20, reserve 12 and names of 5, free space is 20, then 15, then 9, so two are taken.
    if (capacity - len <= reserve || next > capacity) break;
    len = next;
    ++n;
  }
  if (n == 0 && from < m_names.size() && excess != nullptr) {
    *excess = m_names[from].size() > capacity ? m_names[from].size() - capacity : 0;
  }
  return n;
}

std::string NameListCutter::Join(std::size_t count, std::size_t from) const {
  std::string out;
  for (std::size_t i = from; i < from + count && i < m_names.size(); ++i) {
    if (i != from) out += ',';
    out += m_names[i];
  }
  return out;
}

// A count beyond the list just empties it. Remaining names move to the front, so positions taken
// before this call no longer apply.
void NameListCutter::Commit(std::size_t count) {
  while (count-- > 0 && !m_names.empty()) m_names.pop_front();
}

// ---- started processes -------------------------------------------------------------------

ProcNotice::ProcNotice() : m_pool(mpCreate(1)) {
  if (m_pool <= 0) {
    m_pool = 0;
    LogMsgs(AppMsgRecord(), TRACE_SRC, false, 25063);
  }
}

ProcNotice::~ProcNotice() {
  if (m_pool > 0) mpDestroy(m_pool);
}

void ProcNotice::Add(MsgRecord& rec) {
  if (m_pool > 0 && rec.processId > 0) AddProcIdToLst(rec, m_pool, m_head);
}

void ProcNotice::Show(CWnd* pOwner, MsgRecord& rec, unsigned titleMsg, bool list, const char* objectName) {
  if (list && m_head == nullptr) return;
  if (!list && rec.processId == 0) return;
  // Even the single number form needs the pool, because the display call is handed it in both
  // cases.
  if (m_pool <= 0) return;
  DisplayProcIdsMsg(pOwner, rec, m_pool, titleMsg, TRACE_SRC, objectName, list ? m_head : nullptr);
}

// ---- numbered sequences ----------------------------------------------------------------

short SendNamePieces(const char* method, NameListCutter& names, std::size_t room, bool allLast,
                     const std::function<short(const std::string& piece, std::string& cmd)>& makeCmd,
                     ProcNotice* notice) {
  PieceRule rule;
  rule.fit = [room](const NameListCutter& n, std::size_t from, std::size_t* excess) {
    return n.FitRoom(room, excess, from);
  };
  // numberOn stays false here, so with allLast each command goes out as number 1.
  rule.allLast = allLast;
  return SendNamePieces(method, names, rule, makeCmd, notice);
}

namespace {

// One command of a press: how many names it takes and its text.
struct Piece {
  std::size_t count = 0;
  std::string cmd;
};

// Cuts the whole list and makes every command before anything is sent, so
// a name no command can carry, or a command that is too long, stops the
// press before it opens a sequence it could not close.
short PlanPieces(const char* method, const NameListCutter& names,
                 const std::function<std::size_t(const NameListCutter&, std::size_t, std::size_t*)>& fit,
                 const std::function<short(const std::string& piece, std::string& cmd)>& makeCmd,
                 std::vector<Piece>& plan) {
  MsgRecord& rec = AppMsgRecord();
  for (std::size_t at = 0; at < names.Count();) {
    std::size_t excess = 0;
    Piece p;
    // An unset fit counts as no names, since calling an empty std::function would throw. The zero
    // then fails below, which also guarantees that the loop always advances.
    p.count = fit ? fit(names, at, &excess) : 0;
    if (p.count == 0) {
      RecordMsg(rec, kMsgKindClient, kBoxStyleWarning, 8060, static_cast<int>(excess));
      LogFailure(rec, TRACE_SRC, method, "CmdLenExceeded", static_cast<long>(excess));
      return kConvFailed;
    }
    if (makeCmd(names.Join(p.count, at), p.cmd) != kConvOk) return kConvFailed;
    if (CheckCommandLength(method, p.cmd) != kConvOk) return kConvFailed;
    at += p.count;
    plan.push_back(std::move(p));
  }
  return kConvOk;
}

}  // namespace

short SendNamePieces(const char* method, NameListCutter& names, const PieceRule& rule,
                     const std::function<short(const std::string& piece, std::string& cmd)>& makeCmd,
                     ProcNotice* notice) {
  const bool allLast = rule.allLast;
  std::vector<Piece> plan;
  if (PlanPieces(method, names, rule.fit, makeCmd, plan) != kConvOk) return kConvFailed;
  MsgRecord& rec = AppMsgRecord();
  ConvSession& s = AppConv();
  std::uint16_t seq = 0;
  // Names sent in the open sequence: a failure rolls the whole sequence
  // back, so they leave the list only when its last command succeeded.
  std::size_t open = 0;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const bool last = allLast || i + 1 == plan.size();
    const short rc = SendAndReadServerCmd(s, plan[i].cmd, ++seq, last ? 1 : 0, rec);
    // Runs before the failure test, so a process number in a failed command's record is collected
    // too.
    if (notice != nullptr) notice->Add(rec);
    if (rc != kConvOk || rec.serverRc > 0) {
      LogFailure(rec, TRACE_SRC, method, "admguiSendCmd", rc != kConvOk ? rc : rec.serverRc);
      return kConvFailed;
    }
    open += plan[i].count;
    if (last) {
      // With pieces of 4, 3 and 2 names in one sequence, all 9 leave after the third command, and
      // a failure at the second keeps all 9. With allLast that same failure keeps 5.
      names.Commit(open);
      open = 0;
      if (allLast && !rule.numberOn) seq = 0;  // every command closes its own sequence
    }
  }
  return kConvOk;
}

short QueryNamePieces(const char* method, NameListCutter& names, std::size_t room,
                      const std::function<short(const std::string& piece, std::string& cmd)>& makeCmd,
                      const FieldId* fields, int poolBlocks, CVrtCallBack* cb) {
  std::vector<Piece> plan;
  const auto fit = [room](const NameListCutter& n, std::size_t from, std::size_t* excess) {
    return n.FitRoom(room, excess, from);
  };
  if (PlanPieces(method, names, fit, makeCmd, plan) != kConvOk) return kConvFailed;
  // One sequence, the last flag on the final piece. A piece that matched
  // nothing is empty; its failure rolled the sequence back, so the next
  // piece opens a new one.
  QueryOptions opt;
  opt.noMatch = NoMatch::Empty;
  opt.poolBlocks = poolBlocks;
  bool nothing = false;
  opt.nothingMatched = &nothing;
  opt.seq = 0;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    // If piece 2 matches nothing, pieces 1 to 4 are numbered 1, 2, 1, 2.
    opt.seq = nothing ? 1 : static_cast<std::uint16_t>(opt.seq + 1);
    opt.last = i + 1 == plan.size();
    if (RunQueryCommand(method, plan[i].cmd, fields, cb, opt) != kConvOk) return kConvFailed;
    // Unlike in SendNamePieces, names leave after each piece, matched or not, so a retry resumes
    // at the piece that failed. Later pieces are unaffected because the plan already holds their
    // texts.
    names.Commit(plan[i].count);
  }
  return kConvOk;
}

}  // namespace vrt
