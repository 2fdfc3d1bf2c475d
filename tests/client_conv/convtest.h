// Test doubles for the conversation layer: a message service that keeps
// what it was asked to do, and a session link that plays scripted answers.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "client/conv.h"
#include "client/msgrec.h"
#include "session/mempool.h"
#include "session/verb.h"

namespace vrt::test {

inline std::string ArgText(const NLArg& a) {
  switch (a.kind()) {
    case NLArg::Kind::Int:
      return std::to_string(a.asInt());
    case NLArg::Kind::UInt:
      return std::to_string(a.asUInt());
    case NLArg::Kind::Double:
      return std::to_string(a.asDouble());
    case NLArg::Kind::Str:
      return std::string(a.asStr());
  }
  return {};
}

inline std::string Joined(unsigned num, NLArgList args) {
  std::string t = std::to_string(num);
  for (const NLArg& a : args) t += " " + ArgText(a);
  return t;
}

// Records "<number> <inserts>" as the message text; keeps a log of calls.
class CaptureMsgs : public MsgService {
 public:
  std::vector<std::string> recorded;  // every recorded client message, in order
  std::vector<std::string> logged;    // every logged event with its inserts
  std::vector<unsigned> displays;     // title of each display
  int severe = 0;

  CaptureMsgs() { SetMsgService(this); }
  ~CaptureMsgs() override { SetMsgService(nullptr); }

  bool Recorded(unsigned num) const {
    const std::string n = std::to_string(num);
    for (const std::string& r : recorded) {
      if (r == n || r.rfind(n + " ", 0) == 0) return true;
    }
    return false;
  }
  bool Logged(const std::string& prefix) const {
    for (const std::string& l : logged) {
      if (l.rfind(prefix, 0) == 0) return true;
    }
    return false;
  }

  std::int16_t RecordMsgWithArgList(MsgRecord& rec, std::uint16_t kind, std::uint32_t style,
                                    unsigned num, NLArgList args) override {
    const std::string text = Joined(num, args);
    recorded.push_back(text);
    if (kind != 0) rec.kind = kind;
    if (style != kBoxStyleOwn) rec.boxStyle = style;
    auto* node = static_cast<MsgNode*>(mpAlloc(rec.pool, sizeof(MsgNode)));
    char* copy = mpStrdup(rec.pool, text.c_str());
    if (node == nullptr || copy == nullptr) return 8;
    node->text = copy;
    node->next = rec.recorded;
    rec.recorded = node;
    return 0;
  }
  std::int16_t RecordIntErr(MsgRecord& rec) override {
    return RecordMsg(rec, kMsgKindError, kBoxStyleWarning, 8001);
  }
  std::int16_t RecordActMsgAndTitle(MsgRecord&, unsigned title, bool, bool) override {
    logged.push_back("title " + std::to_string(title));
    return 0;
  }
  std::int16_t RecordServerInfo(MsgRecord& rec, std::int16_t rc, MsgNode* lines) override {
    MsgKeepServerLines(rec, rc, lines);
    return 0;
  }
  std::int16_t LogMsgsWithArgList(MsgRecord&, const char*, unsigned, bool, unsigned num,
                                  NLArgList args) override {
    logged.push_back(Joined(num, args));
    return 0;
  }
  int DisplayRecordedMsgs(MsgRecord& rec, unsigned title) override {
    displays.push_back(title);
    DestroyMsgsAndInit(rec);
    return 1;
  }
  std::int16_t DestroyMsgsAndInit(MsgRecord& rec) override {
    if (rec.pool != 0) mpDestroy(rec.pool);
    rec.pool = mpCreate(1);
    MsgRecordReset(rec);
    return 0;
  }
  void SevereError(MsgRecord&, bool) override { ++severe; }
};

// A record with a pool of its own.
struct PooledRecord {
  MsgRecord rec;
  PooledRecord() { rec.pool = mpCreate(1); }
  ~PooledRecord() {
    if (rec.pool != 0) mpDestroy(rec.pool);
  }
};

// Lines of a message list, in list order.
inline std::vector<std::string> Lines(const MsgNode* n) {
  std::vector<std::string> out;
  for (; n != nullptr; n = n->next) out.emplace_back(n->text != nullptr ? n->text : "");
  return out;
}

// One step of what the link hands the reader: an AdmCmdResp body, or a
// failure code of cuGetAdmCmdResp.
struct Fetch {
  std::vector<std::uint8_t> body;
  int rc = 0;
};

// The bodies of an answer: the stream cut every `cut` bytes.
inline std::deque<Fetch> Bodies(const std::vector<std::uint8_t>& stream, std::size_t cut = 0) {
  std::deque<Fetch> out;
  if (cut == 0) cut = stream.size() == 0 ? 1 : stream.size();
  for (std::size_t at = 0; at < stream.size(); at += cut) {
    const std::size_t n = std::min(cut, stream.size() - at);
    out.push_back({std::vector<std::uint8_t>(stream.begin() + at, stream.begin() + at + n), 0});
  }
  return out;
}

// A session link without a server: every command is answered by the
// responder; sign-on results are taken from openResults.
class ScriptLink : public SessionLink {
 public:
  std::vector<std::string> sent;
  std::vector<bool> sentSensitive;
  std::function<std::deque<Fetch>(const std::string&)> responder;
  std::deque<int> openResults;   // next Open results (0 when empty)
  std::deque<int> sendResults;   // next AdmCmd results (0 when empty)
  int opens = 0;
  int inits = 0;
  int codePage = kCodePageAscii;
  LogonParams params;
  bool uninit = true;

  void Configure(const LogonParams& p) override { params = p; }
  void SetSessionType(std::uint8_t t) override { params.sessionType = t; }
  int Init() override {
    ++inits;
    uninit = false;
    return 0;
  }
  int Open() override {
    ++opens;
    pending_.clear();
    if (openResults.empty()) return 0;
    const int rc = openResults.front();
    openResults.pop_front();
    return rc;
  }
  int Close() override { return 0; }
  int Terminate() override {
    uninit = true;
    return 0;
  }
  bool IsUninit() const override { return uninit; }
  int AdmCmd(std::string_view text, std::uint8_t, std::uint8_t, bool sensitive) override {
    if (!sendResults.empty()) {
      const int rc = sendResults.front();
      sendResults.pop_front();
      if (rc != 0) return rc;
    }
    sent.emplace_back(text);
    sentSensitive.push_back(sensitive);
    std::deque<Fetch> answer = responder ? responder(std::string(text)) : std::deque<Fetch>{};
    for (Fetch& f : answer) pending_.push_back(std::move(f));
    return 0;
  }
  int GetAdmCmdResp(const std::uint8_t** body, std::size_t* length) override {
    *body = nullptr;
    *length = 0;
    if (pending_.empty()) return -50;  // nothing more: the line is gone
    current_ = std::move(pending_.front());
    pending_.pop_front();
    if (current_.rc != 0) {
      pending_.clear();
      return current_.rc;
    }
    *body = current_.body.data();
    *length = current_.body.size();
    return 0;
  }
  int UpdVerifier(std::string&, std::string&) override { return 0; }
  int CodePage() const override { return codePage; }

  std::size_t Unread() const { return pending_.size(); }

 private:
  std::deque<Fetch> pending_;
  Fetch current_;
};

// An answer of only an end record.
inline std::vector<std::uint8_t> EndOnly(std::uint16_t rc = 0, std::uint32_t process = 0) {
  VerbResponseBuilder b;
  b.end(rc, process);
  return b.bytes();
}

// Keeps the rows a read hands out: each row's values rendered as text
// ("-" for an empty position), with the type codes.
class RowCollector : public CVrtCallBack {
 public:
  std::vector<std::vector<std::string>> rows;
  std::vector<std::vector<int>> types;
  int stopAfter = -1;  // answer nonzero after this many rows

  short dataCallback(RespRow* row, std::intptr_t) override;
};

// A conversation over a ScriptLink with its message record, a pool for
// rows and a row collector.
struct ScriptedConv {
  CaptureMsgs msgs;
  PooledRecord pr;
  ScriptLink link;
  ConvSession s;
  RowCollector rows;
  int pool = mpCreate(1);

  ScriptedConv() {
    s.link = &link;
    s.name = "ADMIN";
    s.password = "SECRET";
    link.uninit = false;
  }
  ~ScriptedConv() { mpDestroy(pool); }
};

}  // namespace vrt::test
