// The conversation layer: how the client talks to the server.
//
// Every document, dialog and view sends a command with SendServerCmd and
// reads its whole answer with ReadServerResp (or does both with
// SendAndReadServerCmd when the answer carries only messages). The reader
// hands each table row, ordered by the caller's field list, to a data
// callback; the server's message lines and return code land in the message
// record. A lost connection is repaired by signing on again and sending the
// command once more, unless that could repeat work (a numbered sequence
// past its first command, or rows already handed out).
//
// Results: 0 done; 8 a failure whose messages are recorded; 12 severe (the
// severe-error exit has run).
//
// The session library is reached through SessionLink, so the same layer runs
// over a real session (SessRecordLink, convsess.h) or over recorded streams.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/cmdtmpl.h"
#include "client/msgrec.h"

struct DateRecord;

namespace vrt {

inline constexpr short kConvOk = 0;
inline constexpr short kConvFailed = 8;
inline constexpr short kConvSevere = 12;

// One table row for a data callback: position j of values and types belongs
// to entry j of the caller's field list. A value is null (and its type 0)
// when no cell filled the position or the cell was null.
struct RespRow {
  void** values = nullptr;
  std::uint8_t* types = nullptr;
  std::uint16_t count = 0;
  std::uint16_t reserved = 0;

  // Text of a text cell (types 1, 4) or of an aggregate (type 0); else null.
  const char* Text(std::size_t j) const;
  // The extra byte stored behind the text of a type-4 cell; 0 otherwise.
  std::uint8_t Extra(std::size_t j) const;
  // Number cells (2 unsigned, 3 signed); false when the position holds none.
  bool Unsigned(std::size_t j, std::uint32_t& out) const;
  bool Signed(std::size_t j, std::int32_t& out) const;
  // Date, time or date-and-time cells (10, 11, 12); else null.
  const DateRecord* Date(std::size_t j) const;
};

// The data callback of a read. A nonzero answer stops the callbacks of the
// rest of the table; the answer is still read to its end.
class CVrtCallBack {
 public:
  virtual ~CVrtCallBack() = default;
  virtual short dataCallback(RespRow* row, std::intptr_t user) = 0;
  // Around the rows of one answer. With rowsStay every row handed out
  // stays as it is until RowsEnd (the answer's pool holds it); without, the
  // reader fills one row record again for each row. RowsEnd runs on every
  // way out of the read, before the answer's memory goes.
  virtual void RowsBegin(bool rowsStay) noexcept { (void)rowsStay; }
  virtual void RowsEnd() noexcept {}
};

// What the conversation layer needs of a session-library session.
struct LogonParams {
  std::string serverAddress;
  std::uint32_t serverPort = 0;
  int commMethod = 1;
  std::string name;  // upper case
  std::uint8_t sessionType = 7;
  std::string repositoryPath;
  std::string platform;
};

class SessionLink {
 public:
  virtual ~SessionLink() = default;
  // Clears the session record and fills it for a sign-on; the password
  // comes from the password callback of the conversation (ConvPassword).
  virtual void Configure(const LogonParams& params) = 0;
  virtual void SetSessionType(std::uint8_t type) = 0;
  virtual int Init() = 0;
  virtual int Open() = 0;
  virtual int Close() = 0;
  virtual int Terminate() = 0;
  virtual bool IsUninit() const = 0;
  // sensitive: the text holds a secret, so the library must not trace it.
  virtual int AdmCmd(std::string_view text, std::uint8_t last, std::uint8_t option,
                     bool sensitive) = 0;
  // The body of the next AdmCmdResp verb; valid until the next call.
  virtual int GetAdmCmdResp(const std::uint8_t** body, std::size_t* length) = 0;
  // Changes the password (both texts are upper-cased in place).
  virtual int UpdVerifier(std::string& oldPassword, std::string& newPassword) = 0;
  // Code page of the server's texts (21 ASCII, 22 EBCDIC).
  virtual int CodePage() const = 0;
};

// A part of a command text that must never be echoed (a password). A trace
// of the command shows "****" in its place.
struct SecretSpan {
  std::size_t pos = 0;
  std::size_t len = 0;
  static SecretSpan Whole() { return {0, std::string::npos}; }
  bool empty() const { return len == 0; }
};

// The command text as it may be traced or logged: the secret span masked.
std::string MaskedCommand(std::string_view text, SecretSpan secret);

// How long a command may be. Every command keeps to kMaxCommandLen; the
// schedule definitions and updates, whose whole timing travels in one
// command, may be given room up to the command verb's own limit. The room
// is asked for explicitly and holds only for those commands.
enum class CmdRoom : std::uint8_t { Standard, ScheduleDefinition };
// The most characters one schedule definition or update may hold.
inline constexpr std::size_t kScheduleCmdRoom = 32768 - 10;
// Whether cmd is a "Define Schedule" or "Update Schedule" (any case,
// leading blanks skipped).
bool IsScheduleDefinition(std::string_view cmd);
// The most characters cmd may hold under room.
std::size_t CommandRoom(std::string_view cmd, CmdRoom room);

// The process-wide state of the conversation.
struct ConvSession {
  SessionLink* link = nullptr;

  // The command being sent, kept for a resend.
  std::string lastCmd;
  std::uint16_t lastSeq = 0;
  std::uint8_t lastFlag = 0;
  std::uint8_t lastOption = 0;
  SecretSpan lastSecret;

  std::uint16_t relogons = 0;   // per response
  bool lost = false;            // the transport lost the connection
  int lostRc = 0;               // the code that lost it

  // Read position in the body of the AdmCmdResp received last.
  const std::uint8_t* cur = nullptr;
  const std::uint8_t* end = nullptr;

  // An answer that has not been read to its end record: at an item
  // boundary it is drained before the next command; in the middle of an
  // item the session is signed on afresh instead.
  enum class Pending { None, Answer, Broken } pending = Pending::None;

  // The administrator name (upper case) and password, for re-logons.
  std::string name;
  std::string password;
  LogonParams logon;
};

// The program's one conversation.
ConvSession& AppConv();

// Hooks of the host: the wait cursor around blocking calls.
struct ConvHooks {
  void (*beginWait)() = nullptr;
  void (*endWait)() = nullptr;
};
void SetConvHooks(const ConvHooks& hooks);

// ---- reading ----------------------------------------------------------------

// A memory pool for the rows of one answer (mpCreate(blocks)). One that
// cannot be made (not above 0) is logged at file:line and recorded as an
// internal error; the caller returns kConvFailed.
int CreateRowPool(MsgRecord& rec, const char* file, unsigned line, int blocks);
short ReadServerResp(ConvSession& s, const FieldId* fields, int pool, CVrtCallBack* cb,
                     std::intptr_t user, MsgRecord& rec);
// The item loop. serverRc receives the end record's code; rowRec, when
// given, is reused for every row (its arrays must have room for the list).
short admguiReadResp(ConvSession& s, const FieldId* fields, MsgNode** head, int pool,
                     CVrtCallBack* cb, std::intptr_t user, std::int16_t* serverRc,
                     RespRow* rowRec, MsgRecord& rec);

// ---- commands measured before they are sent --------------------------------

// Every command that a user's or the server's values go into is measured
// before anything is sent: one longer than its room is refused with the
// message that names the limit (tooLongMsg with the excess: 8060, 8059 for
// the policy export; 8093 with the excess and the room when the room is not
// kMaxCommandLen), never taken for an internal error.
//
// Expands tmpl in full into out and checks it against room. A template
// error records the internal error. Failures are logged under method (in
// the program's record). 0 or 8.
short BuildMeasuredCommand(const char* method, const char* tmpl, std::span<const CmdParam> params,
                           std::string& out, unsigned tooLongMsg = 8060, std::size_t room = kMaxCommandLen);
// The check alone: 0, or 8 with the refusal recorded.
short CheckCommandLength(const char* method, std::string_view cmd, unsigned tooLongMsg = 8060,
                         std::size_t room = kMaxCommandLen);

// ---- sending ----------------------------------------------------------------

// A command longer than CommandRoom(cmd, room) is refused before it leaves,
// as CheckCommandLength refuses it (in rec).
short SendServerCmd(ConvSession& s, std::string_view cmd, std::uint16_t seq, std::uint8_t last,
                    MsgRecord& rec, SecretSpan secret = {}, CmdRoom room = CmdRoom::Standard);
short SendAndReadServerCmd(ConvSession& s, std::string_view cmd, std::uint16_t seq,
                           std::uint8_t last, MsgRecord& rec, SecretSpan secret = {},
                           CmdRoom room = CmdRoom::Standard);
short admguiSendCmd(ConvSession& s, std::string_view cmd, std::uint8_t last, std::uint8_t option,
                    std::uint16_t seq, MsgRecord& rec, SecretSpan secret = {});
// Signs on again; resends the kept command when that is safe (resend false
// forbids it, e.g. when rows of the lost answer were handed out already).
short LogonRetry(ConvSession& s, MsgRecord& rec, bool resend = true);
short RollBackServer(ConvSession& s, MsgRecord& rec);

// ---- set-up -----------------------------------------------------------------

// Ends by saying, once, when the error log cannot be written
// (WarnUnwritableErrorLog) or the trace file named cannot be used
// (WarnUnusableTraceFile); the program goes on.
short admguiInit(int argc, const char* const* argv, std::string* optionsFile, MsgRecord& rec);
// Shows message 8095 naming the error log's folder when lines cannot be
// added to the log there; nothing when they can.
void WarnUnwritableErrorLog(MsgRecord& rec);
// Shows message 4910 naming the trace file the options named when it could
// not be used (its trace goes to standard error); nothing otherwise.
void WarnUnusableTraceFile(MsgRecord& rec);
short admguiLogon(ConvSession& s, std::string_view name, std::string_view password,
                  MsgRecord& rec);
short admguiUpdPW(ConvSession& s, std::string_view name, std::string_view oldPassword,
                  std::string_view newPassword, MsgRecord& rec);
short admguiLogoff(ConvSession& s, MsgRecord& rec);
// How the host shows a message repository that cannot be used: the text
// stringId of the program's string table with the repository's path for
// %1, then the reader's own words for the fault. Answers whether a box was
// shown. Without one the fault goes to standard error and the error log.
using RepositoryFailureBox = bool (*)(unsigned stringId, const std::string& path,
                                      const std::string& reason);
void SetRepositoryFailureBox(RepositoryFailureBox box);
// Forgets the kept password and the resend copy (wiped).
void ConvForgetSecrets(ConvSession& s);
// The password callback of the session: the kept password into a 65-byte
// buffer. 0, or -1 when there is none.
int ConvPassword(char* buffer65);
// Records the message for a session-library code.
void recordError(int code, MsgRecord& rec);

// The toolkit's side of the start-up (AfxToolkitGate): the command-line
// arguments as the toolkit may read them, each through the gate (the
// secrets they hold become known before the toolkit says a word): one the
// gate changes in the system's bytes as the gate shows it, every other as
// given. And a message of the toolkit (UTF-8) as it may be shown: every
// known secret hidden.
std::vector<std::string> ToolkitArguments(int argc, const char* const* argv);
std::string ToolkitMessage(std::string_view text);

// Wrappers on the program's conversation and message record.
short Init(int argc, const char* const* argv);
short Logon(std::string_view name, std::string_view password);
short Logoff();

}  // namespace vrt
