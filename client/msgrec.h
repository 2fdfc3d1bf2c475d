// The message record: client messages recorded by number, the message lines
// of the last server reply, and what the next display of them needs. One
// record serves the whole program; every node and text of it lives in the
// record's memory pool, so emptying it is one pool renewal.
//
// MsgService is the narrow interface through which the conversation layer
// records, logs and shows messages. The full message service (dialogs,
// action messages, process notices) installs its own implementation with
// SetMsgService; until then a plain one is in place that records into the
// pool, logs to the error log and writes displays to the error log too.
//
// A display may be owned by a window (the dialog or view it concerns): the
// full service then shows it as that window's dialog, under the caption of
// its title message. The window is only passed through here, never used, so
// this header needs no window layer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "session/nlargs.h"

class CWnd;

namespace vrt {

struct MsgNode {
  MsgNode* next;
  char* text;
};

// A started server process, collected for the process notice.
struct ProcIdNode {
  char text[16];
  ProcIdNode* next;
};

inline constexpr std::size_t kMsgTextSize = 511;  // a message holds at most 510 characters

// Message kinds and box styles used by the conversation layer.
inline constexpr std::uint16_t kMsgKindPlain = 0;
inline constexpr std::uint16_t kMsgKindError = 1;
inline constexpr std::uint16_t kMsgKindClient = 2;
inline constexpr std::uint32_t kBoxStyleOwn = 1;
inline constexpr std::uint32_t kBoxStyleInfo = 0x10000;
inline constexpr std::uint32_t kBoxStyleInfoOk = 0x10001;
inline constexpr std::uint32_t kBoxStyleWarning = 0x30001;
inline constexpr std::uint32_t kBoxStyleError = 0x40001;

// Title messages of displays.
inline constexpr unsigned kTitleNone = 8999;
inline constexpr unsigned kTitleMsgService = 8998;
inline constexpr unsigned kTitleStartup = 8997;
inline constexpr unsigned kTitleLogon = 8996;

struct MsgRecord {
  std::int16_t serverRc = 0;       // code of the last server reply (11: nothing matched)
  int sessionRc = 0;               // session-library code of the last failure (negative: transport)
  MsgNode* recorded = nullptr;     // what the next display shows
  MsgNode* serverMsgs = nullptr;   // lines of the last successful reply, kept aside
  std::uint16_t kind = kMsgKindPlain;
  const char* title = " ";
  std::uint32_t boxStyle = kBoxStyleOwn;
  int pool = 0;                    // handle of the record's pool; 0 = none
  std::int32_t processId = 0;      // process number of the last reply's end record
};

// Back to the initial state; the pool handle stays.
void MsgRecordReset(MsgRecord& rec);
// Number of nodes of a list.
std::size_t MsgListCount(const MsgNode* head);
// A node holding a copy of text[0..len), appended at the tail of the list
// that head points to, all from the pool. nullptr when the pool refuses.
MsgNode* MsgListAppend(int pool, MsgNode*& head, const char* text, std::size_t len);

// The server-reply part of recording a reply that ended with code rc: with
// 0 the lines are only kept aside; otherwise they become the recorded
// messages of an error, with the code.
void MsgKeepServerLines(MsgRecord& rec, std::int16_t rc, MsgNode* lines);

// The program's one record (start-up gives it its pool).
MsgRecord& AppMsgRecord();

class MsgService {
 public:
  virtual ~MsgService() = default;
  // Records repository message num with its inserts (newest first). A
  // nonzero kind and a box style other than 1 replace the record's. 0 or 8.
  virtual std::int16_t RecordMsgWithArgList(MsgRecord& rec, std::uint16_t kind,
                                            std::uint32_t boxStyle, unsigned num,
                                            NLArgList inserts) = 0;
  // Records the internal-error message 8001 as an error.
  virtual std::int16_t RecordIntErr(MsgRecord& rec) = 0;
  // Puts the action message and caption of title message titleMsg in place.
  virtual std::int16_t RecordActMsgAndTitle(MsgRecord& rec, unsigned titleMsg, bool isError,
                                            bool wantTitle) = 0;
  // Takes the message lines of a reply that ended with code rc.
  virtual std::int16_t RecordServerInfo(MsgRecord& rec, std::int16_t rc, MsgNode* lines) = 0;
  // Writes message num (or, with 0, the recorded messages) to the error log.
  virtual std::int16_t LogMsgsWithArgList(MsgRecord& rec, const char* file, unsigned line,
                                          bool clear, unsigned num, NLArgList inserts) = 0;
  // Shows and consumes the recorded messages; returns the dialog's result.
  virtual int DisplayRecordedMsgs(MsgRecord& rec, unsigned titleMsg) = 0;
  // The same display owned by pOwner (nullptr: unowned). A service without
  // windows has nothing to own a display and shows it as the unowned one.
  virtual int DisplayRecordedMsgs(CWnd* pOwner, MsgRecord& rec, unsigned titleMsg) {
    (void)pOwner;
    return DisplayRecordedMsgs(rec, titleMsg);
  }
  // Shows and consumes the recorded messages of a problem that was written
  // to the error log where it arose: the display writes nothing there. A
  // service without windows shows them as DisplayRecordedMsgs does.
  virtual int DisplayLoggedMsgs(MsgRecord& rec, unsigned titleMsg) { return DisplayRecordedMsgs(rec, titleMsg); }
  // Empties the record and renews its pool. 0 or 8.
  virtual std::int16_t DestroyMsgsAndInit(MsgRecord& rec) = 0;
  // Ends the program after a severe error (the production service does not
  // return).
  virtual void SevereError(MsgRecord& rec, bool showBox) = 0;
};

// The installed service (the plain one when none is installed).
MsgService& Msgs();
// Installs a service; nullptr puts the plain one back.
void SetMsgService(MsgService* service);

template <class... A>
std::int16_t RecordMsg(MsgRecord& rec, std::uint16_t kind, std::uint32_t boxStyle, unsigned num,
                       const A&... inserts) {
  const auto list = nl_detail::pack(inserts...);
  return Msgs().RecordMsgWithArgList(rec, kind, boxStyle, num, list);
}

// "Record N": a client message of kind 2 with the error box style.
template <class... A>
std::int16_t RecordClientMsg(MsgRecord& rec, unsigned num, const A&... inserts) {
  return RecordMsg(rec, kMsgKindClient, kBoxStyleError, num, inserts...);
}

template <class... A>
std::int16_t LogMsgs(MsgRecord& rec, const char* file, unsigned line, bool clear, unsigned num,
                     const A&... inserts) {
  const auto list = nl_detail::pack(inserts...);
  return Msgs().LogMsgsWithArgList(rec, file, line, clear, num, list);
}

// Logs event 25065: method failed calling callee with code rc.
std::int16_t LogFailure(MsgRecord& rec, const char* file, unsigned line, const char* method,
                        const char* callee, long rc);

}  // namespace vrt
