// The message record and the plain message service.
#include "client/msgrec.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "session/mempool.h"
#include "session/nlmsg.h"
#include "session/trace.h"

namespace vrt {

namespace {

// Events of the message record's own failures.
constexpr unsigned kEvtFailed = 25065;
constexpr unsigned kEvtNoMemory = 25069;
constexpr unsigned kEvtPoolCreate = 25070;
constexpr unsigned kEvtPoolDestroy = 25071;
constexpr unsigned kEvtNoText = 29041;
constexpr unsigned kEvtNoPool = 29042;
constexpr unsigned kMsgIntErr = 8001;

// Records into the pool, logs to the error log; a display goes to the
// error log as well, since there is no window to show it in.
class PlainMsgService final : public MsgService {
 public:
  std::int16_t RecordMsgWithArgList(MsgRecord& rec, std::uint16_t kind, std::uint32_t boxStyle,
                                    unsigned num, NLArgList inserts) override {
    // Kind and style are stored before anything can fail, so a return of 8 may leave them changed
    // although no message was recorded.
    if (kind != 0) rec.kind = kind;
    if (boxStyle != kBoxStyleOwn) rec.boxStyle = boxStyle;
    if (rec.pool == 0) {
      TRLOG_NLS(TR_ADMIN, kEvtNoPool, num);
      return 8;
    }
    auto* node = static_cast<MsgNode*>(mpAlloc(rec.pool, sizeof(MsgNode)));
    auto* text = static_cast<char*>(mpAlloc(rec.pool, kMsgTextSize));
    if (node == nullptr || text == nullptr) {
      TRLOG_NLS(TR_ADMIN, kEvtNoMemory, "RecordMsgWithArgList");
      return 8;
    }
    std::memset(text, 0, kMsgTextSize);
    // Not written to the error log here: a recorded message reaches it once,
    // when it is shown or logged (DisplayMsgs, LogMsgs).
    NLExpandOptions opt;
    opt.toErrorLog = false;
    int prefix = 0;
    // A message with nothing beyond its prefix counts as having no text: a result of 9 with a
    // prefix of 9 leaves 0 and is refused.
    if (NLExpandMsg(text, kMsgTextSize, num, inserts, opt, nullptr, &prefix) - prefix <= 0 || text[0] == '\0') {
      TRLOG_NLS(TR_ADMIN, kEvtNoText, num);
      return 8;
    }
    node->text = text;
    // New messages go to the head, so the list runs from newest to oldest and is displayed and
    // logged in that order.
    node->next = rec.recorded;
    rec.recorded = node;
    // Text and title share one buffer: "Saved|Result" becomes the text "Saved" and the title
    // "Result". The title points into the pool and dies with it; a text without a bar leaves the
    // earlier title in place.
    if (char* bar = std::strchr(text, '|')) {
      *bar = '\0';
      rec.title = bar + 1;
    }
    return 0;
  }

  std::int16_t RecordIntErr(MsgRecord& rec) override {
    const std::int16_t rc = RecordMsg(rec, kMsgKindError, kBoxStyleWarning, kMsgIntErr);
    if (rc != 0) LogFailure(rec, TRACE_SRC, "RecordIntErr", "RecordMsg", rc);
    return rc;
  }

  std::int16_t RecordActMsgAndTitle(MsgRecord&, unsigned, bool, bool) override { return 0; }

  std::int16_t RecordServerInfo(MsgRecord& rec, std::int16_t rc, MsgNode* lines) override {
    MsgKeepServerLines(rec, rc, lines);
    return 0;
  }

  std::int16_t LogMsgsWithArgList(MsgRecord& rec, const char* file, unsigned line, bool clear,
                                  unsigned num, NLArgList inserts) override {
    std::int16_t rc = 0;
    // A nonzero num logs just that message and ignores the recorded ones, though clear still
    // empties the record afterwards.
    if (num != 0) {
      trLogNlsVPrintf(file, line, TR_ADMIN, num, inserts);
    } else if (rec.recorded != nullptr) {
      for (const MsgNode* n = rec.recorded; n != nullptr; n = n->next) {
        if (n->text != nullptr) trLogShown(file, line, TR_ADMIN, n->text);
      }
    } else {
      trLogNlsPrintf(file, line, TR_ADMIN, 29040);
      rc = 8;
    }
    if (clear) DestroyMsgsAndInit(rec);
    return rc;
  }

  int DisplayRecordedMsgs(MsgRecord& rec, unsigned) override {
    int shown = 0;
    for (const MsgNode* n = rec.recorded; n != nullptr; n = n->next) {
      if (n->text == nullptr) continue;
      trLogShown(TRACE_SRC, TR_ADMIN, std::string(n->text) + "\n");
      // 1 is the value of IDOK, so callers see the same result as from a confirmed dialog; 0 means
      // that no node had a text.
      shown = 1;
    }
    DestroyMsgsAndInit(rec);
    return shown;
  }

  std::int16_t DestroyMsgsAndInit(MsgRecord& rec) override {
    std::int16_t rc = 0;
    // The pool is renewed only when the record holds a list; otherwise the handle stays and only
    // the fields are reset.
    if (rec.recorded != nullptr || rec.serverMsgs != nullptr) {
      if (rec.pool != 0 && mpDestroy(rec.pool) < 0) TRLOG_NLS(TR_ADMIN, kEvtPoolDestroy, rec.pool);
      rec.pool = mpCreate(1);
      if (rec.pool < 1) {
        TRLOG_NLS(TR_ADMIN, kEvtPoolCreate, "DestroyMsgsAndInit");
        rec.pool = 0;
        rc = 8;
      }
    }
    // This must follow the renewal, because recorded, serverMsgs and title may still point into
    // the destroyed pool.
    MsgRecordReset(rec);
    return rc;
  }

  void SevereError(MsgRecord&, bool) override {
    std::fputs("Severe error in Vorn graphical user interface.\n", stderr);
    std::exit(-1);
  }
};

PlainMsgService& Plain() {
  static PlainMsgService plain;
  return plain;
}

MsgService* g_service = nullptr;

}  // namespace

void MsgRecordReset(MsgRecord& rec) {
  const int pool = rec.pool;
  rec = MsgRecord{};
  rec.pool = pool;
}

std::size_t MsgListCount(const MsgNode* head) {
  std::size_t n = 0;
  for (; head != nullptr; head = head->next) ++n;
  return n;
}

MsgNode* MsgListAppend(int pool, MsgNode*& head, const char* text, std::size_t len) {
  // Both blocks are requested before the list is touched, so a refusal leaves the list as it was.
  auto* node = static_cast<MsgNode*>(mpAlloc(pool, sizeof(MsgNode)));
  auto* copy = static_cast<char*>(mpAlloc(pool, len + 1));
  if (node == nullptr || copy == nullptr) return nullptr;
  if (len != 0) std::memcpy(copy, text, len);
  copy[len] = '\0';
  node->next = nullptr;
  node->text = copy;
  // The walk goes over the links themselves, so an empty list needs no special case: tail then
  // still points at head.
  MsgNode** tail = &head;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = node;
  return node;
}

void MsgKeepServerLines(MsgRecord& rec, std::int16_t rc, MsgNode* lines) {
  rec.serverMsgs = nullptr;
  if (rc == 0) {
    rec.serverMsgs = lines;
    return;
  }
  rec.serverRc = rc;
  // The reply's lines replace the messages recorded so far; these leave the list, but their memory
  // stays in the pool until it is renewed.
  rec.recorded = lines;
  rec.kind = kMsgKindError;
  rec.boxStyle = kBoxStyleWarning;
}

MsgRecord& AppMsgRecord() {
  static MsgRecord rec;
  return rec;
}

MsgService& Msgs() { return g_service != nullptr ? *g_service : Plain(); }

void SetMsgService(MsgService* service) { g_service = service; }

std::int16_t LogFailure(MsgRecord& rec, const char* file, unsigned line, const char* method,
                        const char* callee, long rc) {
  // clear is false, so logging a failure leaves the record's messages in place for a later
  // display.
  return LogMsgs(rec, file, line, false, kEvtFailed, method, callee, rc);
}

}  // namespace vrt
