// Shared pieces of the conversation layer's sources (not for callers).
#pragma once

#include "client/conv.h"

namespace vrt {

// GetData's answer when the transport lost the connection.
inline constexpr int kReadLost = -1;

// Client messages of the conversation layer.
inline constexpr unsigned kMsgInternal = 8002;       // an internal error occurred
inline constexpr unsigned kMsgResendRefused = 8038;  // lost in a sequence, later commands not sent
inline constexpr unsigned kMsgLostTooOften = 8122;   // lost again and again, command not repeated
inline constexpr unsigned kMsgLostInAnswer = 8123;   // lost after rows were taken, not repeated
inline constexpr unsigned kMsgRelogonFailed = 8039;  // the session could not be re-established
inline constexpr unsigned kMsgAnswerCancelled = 8094;  // the user cancelled the wait for the answer
inline constexpr unsigned kMsgCmdTooLong = 8060;       // the command exceeds what the server accepts
inline constexpr unsigned kEvtFailedStep = 25065;
inline constexpr unsigned kEvtBadArgument = 29006;

// Reads the rest of an answer that its caller left unread, keeping nothing
// and reporting nothing. 0 when its end record was reached.
short DrainResp(ConvSession& s);

// Closes and terminates the session, keeping the name and password that a
// re-logon needs.
void ConvCloseSession(ConvSession& s);

// Whether the user cancelled the wait for the server (the wait box) in the
// wait now going on.
bool WaitCancelledByUser();
// What a cancelled wait leaves: the session is ended (so no late answer can
// be taken for a later command's, and the server rolls back what it had
// not committed), and the next command signs on afresh; the server itself
// is not blamed. Message 8094 is recorded and the step logged under method.
// kConvFailed.
short WaitCancelled(ConvSession& s, MsgRecord& rec, const char* method);

// Shows the host's wait cursor while it lives.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace vrt
