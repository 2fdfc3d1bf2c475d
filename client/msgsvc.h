// The message service: every message the client shows or logs goes through
// here. Callers record client messages by repository number into the
// program's message record (RecordMsg, msgrec.h), the conversation layer
// records the server's lines of each reply (RecordServerInfo), and a display
// joins the recorded texts into one message dialog, writes them to the error
// log and empties the record. All memory comes from the record's pool.
//
// InstallMsgService() puts this service behind Msgs() (msgrec.h), so the
// conversation layer's calls reach it too.
//
// Codes: 0 done, 8 failed (reported in the error log), unless a function
// says otherwise. A log tag and line name the caller's source for the error
// log (TRACE_SRC); a null or empty tag writes nothing.
#pragma once

#include <cstdint>
#include <functional>

#include "client/msgrec.h"
#include "platform/wnd.h"
#include "session/nlargs.h"

namespace vrt {

// Repository messages of the service.
inline constexpr unsigned kMsgAction = 8000;      // "%s." in front of an error display
inline constexpr unsigned kMsgInternal = 8001;    // internal error
inline constexpr unsigned kMsgRtnsFailed = 8004;  // the message routines failed
inline constexpr unsigned kMsgProcFor = 8031;     // process %2$s started for %1$s
inline constexpr unsigned kMsgProc = 8032;
inline constexpr unsigned kMsgProcLostFor = 8042;  // sent, numbers unknown
inline constexpr unsigned kMsgProcLost = 8043;
inline constexpr unsigned kMsgProcEndedFor = 8075;  // negative number: process already ended
inline constexpr unsigned kMsgProcEnded = 8076;
// Severe internal error text of the string table.
inline constexpr UINT kStrSevereError = 171;

// Makes this service the one behind Msgs(). Idempotent.
void InstallMsgService();

// ---- recording -------------------------------------------------------------
// The worker of all recording (RecordMsg in msgrec.h packs the inserts): a
// nonzero kind and a box style other than 1 replace the record's; the text
// of message num is pushed at the head of the recorded list; the part after
// its first "|" becomes the record's title.
std::int16_t RecordMsgWithArgList(MsgRecord& rec, std::uint16_t kind, std::uint32_t boxStyle,
                                  unsigned num, NLArgList inserts);
// Message 8001 as an error (kind 1, warning box).
std::int16_t RecordIntErr(MsgRecord& rec);
// Puts the caption (wantTitle: the part of titleMsg after "|") and, for an
// error, the action message 8000 with the text of titleMsg in front.
std::int16_t RecordActMsgAndTitle(MsgRecord& rec, unsigned titleMsg, bool isError, bool wantTitle);
// The lines of a reply that ended with code rc: with 0 they are only kept
// aside (serverMsgs); otherwise "~" becomes a blank, an error line
// "KWR2034E CMD: text" loses its command part, and the lines become the
// recorded messages of an error. Always 0.
std::int16_t RecordServerInfo(MsgRecord& rec, std::int16_t rc, MsgNode* lines);
// Box style of a reply of lineCount lines (warning for a nonzero server
// code, else information). Always 0.
std::int16_t RecordServerMsgBox(MsgRecord& rec, std::size_t lineCount);
// Looks for pattern (nullptr: any line) in the server lines kept aside; when
// found they become the recorded messages and are shown under titleMsg.
// TRUE when found (or no pattern).
BOOL RecordServerMsgBox(CWnd* pOwner, MsgRecord& rec, const char* pattern, unsigned titleMsg);
// In place: every find becomes replace, or is removed when replace is '\0'.
void ReplaceOrRemoveChar(char* text, char find, char replace);

// ---- logging and emptying ----------------------------------------------------
// Message num with its inserts, or with 0 the recorded messages, to the error
// log; with clear the record is emptied afterwards. (LogMsgs in msgrec.h.)
std::int16_t LogMsgsWithArgList(MsgRecord& rec, const char* file, unsigned line, bool clear,
                                unsigned num, NLArgList inserts);
// Empties the record: a fresh pool when it held anything, then the initial
// state (the pool handle stays).
std::int16_t DestroyMsgsAndInit(MsgRecord& rec);

// ---- display -----------------------------------------------------------------
// Shows the recorded messages in the message dialog, first recording message
// num (nonzero) with its inserts in their place. consume: the record is
// emptied afterwards; otherwise the caller's messages stay. boxStyle 1 takes
// the record's. Without an owner the dialog belongs to the main window and
// has the program's caption; with one, the main window is disabled while the
// dialog is up and the caption is the record's title. Returns IDOK, IDCANCEL,
// or 0 when nothing could be shown.
int DisplayMsgsWithArgList(CWnd* pOwner, MsgRecord& rec, bool consume, unsigned titleMsg,
                           std::uint32_t boxStyle, const char* logTag, unsigned logLine, unsigned num,
                           NLArgList inserts);
template <class... A>
int DisplayMsgs(CWnd* pOwner, MsgRecord& rec, bool consume, unsigned titleMsg, std::uint32_t boxStyle,
                const char* logTag, unsigned logLine, unsigned num, const A&... inserts) {
  const auto list = nl_detail::pack(inserts...);
  return DisplayMsgsWithArgList(pOwner, rec, consume, titleMsg, boxStyle, logTag, logLine, num, list);
}
// Shows and consumes the recorded messages with the record's box style.
int DisplayRecordedMsgs(CWnd* pOwner, MsgRecord& rec, unsigned titleMsg);
inline int DisplayRecordedMsgs(MsgRecord& rec, unsigned titleMsg) {
  return DisplayRecordedMsgs(nullptr, rec, titleMsg);
}
// Records and shows the internal error 8001; 0 whatever the user pressed.
int DisplayIntErr(MsgRecord& rec, unsigned titleMsg);
// The messages cannot be shown: shows 8004; when even that fails the
// program ends (SevereError). 0.
int DisplayMsgRtnsErr(CWnd* pOwner, MsgRecord& rec, const char* file, unsigned line);

// Shows the severe-error box (showBox) and ends the program through the
// shut-down hook. Does not return unless a test's hook does.
void SevereError(MsgRecord& rec, bool showBox);
// What ends the program after a severe error: start-up installs the
// application's shut-down (close the main frame without asking, exit with
// -1). Without one the main window is destroyed and the process exits.
// nullptr puts the default back.
void SetSevereErrorShutDown(std::function<void()> shutDown);

// ---- started server processes --------------------------------------------------
// A node from pool holding the record's process number, appended to head.
std::int16_t AddProcIdToLst(MsgRecord& rec, int pool, ProcIdNode*& head);
// The notice for started processes: refreshes an open processes list, then
// shows the numbers of the list (or the record's process number) with
// objectName (or none). The record's codes, kind, style and process number
// survive; its messages are consumed. Always 0.
std::int16_t DisplayProcIdsMsg(CWnd* pOwner, MsgRecord& rec, int pool, unsigned titleMsg,
                               const char* file, unsigned line, const char* objectName,
                               const ProcIdNode* list);
// The processes list registers how its open view is refreshed
// (CVrtProcView::RefreshObject on the view in the main frame's processes
// slot); the notice calls it before it shows the numbers. The hook itself
// does nothing while no processes list is open. nullptr removes it.
void SetProcViewRefresh(std::function<void()> refresh);

}  // namespace vrt
