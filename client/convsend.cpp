// Sending commands: numbering, the resend after a lost connection, the
// rollback of a failed command and the masking of secrets in every echo.
#include <algorithm>
#include <cctype>
#include <climits>
#include <string>

#include "client/conv.h"
#include "client/convint.h"
#include "client/convsess.h"
#include "session/commwait.h"
#include "session/cuadmin.h"
#include "session/des.h"
#include "session/trace.h"

namespace vrt {

namespace {

ConvHooks g_hooks;

constexpr std::size_t kTraceSlice = 500;
constexpr int kTraceSlices = 3;
constexpr const char* kMask = "****";

// Clears a kept text so the secret does not linger in freed memory.
void Wipe(std::string& text) {
  if (!text.empty()) desZero(text.data(), text.size());
  text.clear();
}

// Signs on afresh with the kept name and password: close and terminate the
// old session, init and open a new one. 0, or the failing step's code with
// *step naming it.
int Reestablish(ConvSession& s, MsgRecord& rec, const char** step) {
  (void)rec;
  ConvCloseSession(s);
  *step = "sessInit";
  int rc = s.link->Init();
  if (rc != 0) return rc;
  *step = "sessOpen";
  rc = s.link->Open();
  if (rc != 0) {
    s.link->Close();
    s.link->Terminate();
  }
  return rc;
}

// Makes sure no earlier answer is still on its way before a new command.
short Settle(ConvSession& s, MsgRecord& rec) {
  if (s.pending == ConvSession::Pending::Answer && DrainResp(s) == 0) return 0;
  if (WaitCancelledByUser()) return WaitCancelled(s, rec, "admguiSendCmd");
  if (s.pending == ConvSession::Pending::None) return 0;
  const char* step = "";
  const int rc = Reestablish(s, rec, &step);
  if (rc == 0) return 0;
  if (WaitCancelledByUser()) return WaitCancelled(s, rec, "admguiSendCmd");
  LogFailure(rec, TRACE_SRC, "admguiSendCmd", step, rc);
  recordError(rc, rec);
  RecordClientMsg(rec, kMsgRelogonFailed);
  return kConvSevere;
}

}  // namespace

WaitCursor::WaitCursor() {
  if (g_hooks.beginWait != nullptr) g_hooks.beginWait();
}

WaitCursor::~WaitCursor() {
  if (g_hooks.endWait != nullptr) g_hooks.endWait();
}

void SetConvHooks(const ConvHooks& hooks) { g_hooks = hooks; }

bool WaitCancelledByUser() {
  const CommWaitScope episode;  // the one going on, if any
  return episode.Cancelled();
}

short WaitCancelled(ConvSession& s, MsgRecord& rec, const char* method) {
  LogFailure(rec, TRACE_SRC, method, "commKeepWaiting", kConvFailed);
  ConvCloseSession(s);
  s.lost = false;
  // Signed on afresh before anything else is sent.
  s.pending = ConvSession::Pending::Broken;
  RecordClientMsg(rec, kMsgAnswerCancelled);
  return kConvFailed;
}

ConvSession& AppConv() {
  static ConvSession session;
  if (session.link == nullptr) session.link = &AppSessionLink();
  return session;
}

std::string MaskedCommand(std::string_view text, SecretSpan secret) {
  if (secret.empty() || secret.pos >= text.size()) return std::string(text);
  const std::size_t len = std::min(secret.len, text.size() - secret.pos);
  std::string out(text.substr(0, secret.pos));
  out += kMask;
  out += text.substr(secret.pos + len);
  return out;
}

void ConvForgetSecrets(ConvSession& s) {
  Wipe(s.password);
  Wipe(s.lastCmd);
  s.lastSecret = {};
}

short LogonRetry(ConvSession& s, MsgRecord& rec, bool resend) {
  TRACE_NLS(TR_ADMIN, 25000, "LogonRetry");
  CommWaitScope wait;
  const char* step = "";
  int rc = Reestablish(s, rec, &step);
  if (rc != 0 && wait.Cancelled()) return WaitCancelled(s, rec, "LogonRetry");
  if (rc != 0) {
    LogFailure(rec, TRACE_SRC, "LogonRetry", step, rc);
    recordError(rc, rec);
    RecordClientMsg(rec, kMsgRelogonFailed);
    // Without a numbered sequence the failure is still a failure, but the
    // program can go on: the user may try again.
    return s.lastSeq == 0 ? kConvFailed : kConvSevere;
  }
  s.lost = false;
  ++s.relogons;
  const bool laterInSequence = s.lastSeq != 0 && s.lastSeq != 1;
  if (s.relogons > 3 || laterInSequence || !resend) {
    rec.sessionRc = s.lostRc;
    // The message says why the command was not sent again.
    if (laterInSequence) {
      RecordClientMsg(rec, kMsgResendRefused);
    } else if (!resend) {
      RecordClientMsg(rec, kMsgLostInAnswer);
    } else {
      RecordClientMsg(rec, kMsgLostTooOften, static_cast<int>(s.relogons));
    }
    return kConvFailed;
  }
  rc = s.link->AdmCmd(s.lastCmd, s.lastFlag, s.lastOption, !s.lastSecret.empty());
  if (rc != 0 && wait.Cancelled()) return WaitCancelled(s, rec, "LogonRetry");
  if (rc != 0) {
    LogFailure(rec, TRACE_SRC, "LogonRetry", "cuAdmCmd", rc);
    RecordClientMsg(rec, kMsgInternal);
    recordError(rc, rec);
    return kConvSevere;
  }
  s.pending = ConvSession::Pending::Answer;
  return kConvOk;
}

short admguiSendCmd(ConvSession& s, std::string_view cmd, std::uint8_t last, std::uint8_t option,
                    std::uint16_t seq, MsgRecord& rec, SecretSpan secret) {
  CommWaitScope wait;  // settling, sending and any re-logon are one wait
  short r = Settle(s, rec);
  if (r != 0) return r;
  Wipe(s.lastCmd);
  s.lastCmd.assign(cmd);
  s.lastSeq = seq;
  s.lastFlag = last;
  s.lastOption = option;
  s.lastSecret = secret;
  s.relogons = 0;
  const int rc = s.link->AdmCmd(cmd, last, option, !secret.empty());
  if (rc == 0) {
    s.pending = ConvSession::Pending::Answer;
    return kConvOk;
  }
  LogFailure(rec, TRACE_SRC, "admguiSendCmd", "cuAdmCmd", rc);
  if (wait.Cancelled()) return WaitCancelled(s, rec, "admguiSendCmd");
  s.lostRc = rc;
  r = LogonRetry(s, rec);
  if (r == 0) return kConvOk;
  LogFailure(rec, TRACE_SRC, "admguiSendCmd", "LogonRetry", r);
  if (r == kConvSevere) recordError(r, rec);
  return r;
}

bool IsScheduleDefinition(std::string_view cmd) {
  auto word = [&cmd](std::string_view w) {
    while (!cmd.empty() && cmd.front() == ' ') cmd.remove_prefix(1);
    if (cmd.size() < w.size()) return false;
    for (std::size_t i = 0; i < w.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(cmd[i])) != w[i]) return false;
    }
    cmd.remove_prefix(w.size());
    return cmd.empty() || cmd.front() == ' ';
  };
  return (word("define") || word("update")) && word("schedule");
}

std::size_t CommandRoom(std::string_view cmd, CmdRoom room) {
  static_assert(kScheduleCmdRoom == kCuMaxCommand, "the schedule commands' room is the command verb's");
  return room == CmdRoom::ScheduleDefinition && IsScheduleDefinition(cmd) ? kScheduleCmdRoom : kMaxCommandLen;
}

namespace {

constexpr unsigned kMsgTooLongForRoom = 8093;

// Records the refusal of a command of length characters that exceeds room,
// and logs it under method. kConvFailed.
short RefuseTooLong(MsgRecord& rec, const char* method, std::size_t length, std::size_t room, unsigned tooLongMsg) {
  const auto excess = static_cast<long>(length - room);
  if (room == kMaxCommandLen) {
    RecordMsg(rec, kMsgKindClient, kBoxStyleWarning, tooLongMsg, static_cast<int>(std::min<long>(excess, INT_MAX)));
  } else {
    RecordMsg(rec, kMsgKindClient, kBoxStyleWarning, kMsgTooLongForRoom,
              static_cast<int>(std::min<long>(excess, INT_MAX)), static_cast<int>(room));
  }
  LogFailure(rec, TRACE_SRC, method, "CmdLenExceeded", excess);
  return kConvFailed;
}

}  // namespace

short CheckCommandLength(const char* method, std::string_view cmd, unsigned tooLongMsg, std::size_t room) {
  if (cmd.size() <= room) return kConvOk;
  return RefuseTooLong(AppMsgRecord(), method, cmd.size(), room, tooLongMsg);
}

short BuildMeasuredCommand(const char* method, const char* tmpl, std::span<const CmdParam> params,
                           std::string& out, unsigned tooLongMsg, std::size_t room) {
  // Built in full, however long, so that the excess can be told.
  const std::int16_t rc = tmpl == nullptr ? kBuildError : BuildCommand(tmpl, params, out, kRoomMeasuredLater);
  if (rc != kBuildOk) {
    MsgRecord& rec = AppMsgRecord();
    LogFailure(rec, TRACE_SRC, method, "BuildCommand", rc);
    Msgs().RecordIntErr(rec);
    out.clear();
    return kConvFailed;
  }
  return CheckCommandLength(method, out, tooLongMsg, room);
}

short SendServerCmd(ConvSession& s, std::string_view cmd, std::uint16_t seq, std::uint8_t last,
                    MsgRecord& rec, SecretSpan secret, CmdRoom room) {
  WaitCursor wait;
  TRACE_NLS(TR_ADMIN, 25000, "SendServerCmd");
  if (trOn(TR_ADMIN)) {
    const std::string shown = MaskedCommand(cmd, secret);
    for (int i = 0; i < kTraceSlices && std::size_t(i) * kTraceSlice < shown.size(); ++i) {
      const std::string slice = shown.substr(std::size_t(i) * kTraceSlice, kTraceSlice);
      TRACE(TR_ADMIN, "%s\n", slice.c_str());
    }
  }
  if (const std::size_t most = CommandRoom(cmd, room); cmd.size() > most) {
    return RefuseTooLong(rec, "SendServerCmd", cmd.size(), most, kMsgCmdTooLong);
  }
  TRACE_NLS(TR_ADMIN, 25002, "cuAdmCmd");
  const short rc = admguiSendCmd(s, cmd, last, 0, seq, rec, secret);
  if (rc == kConvSevere) {
    Msgs().DisplayRecordedMsgs(rec, kTitleNone);
    Msgs().SevereError(rec, false);
  }
  if (rc != 0) {
    LogFailure(rec, TRACE_SRC, "cuAdmCmd", "SendServerCmd", rc);
    return kConvFailed;
  }
  TRACE_NLS(TR_ADMIN, 25003, "cuAdmCmd", 0);
  return kConvOk;
}

short SendAndReadServerCmd(ConvSession& s, std::string_view cmd, std::uint16_t seq,
                           std::uint8_t last, MsgRecord& rec, SecretSpan secret, CmdRoom room) {
  WaitCursor wait;
  TRACE_NLS(TR_ADMIN, 25000, "SendAndReadServerCmd");
  short rc = SendServerCmd(s, cmd, seq, last, rec, secret, room);
  if (rc != 0) {
    LogFailure(rec, TRACE_SRC, "SendAndReadServerCmd", "SendServerCmd", rc);
    return kConvFailed;
  }
  rc = ReadServerResp(s, nullptr, 0, nullptr, 0, rec);
  if (rc != 0) LogFailure(rec, TRACE_SRC, "SendAndReadServerCmd", "ReadServerResp", rc);
  return rc;
}

short RollBackServer(ConvSession& s, MsgRecord& rec) {
  // The answer being rolled back keeps its messages and return code: the
  // rollback's own answer only decides whether a second attempt is made.
  const MsgRecord saved = rec;
  short result = kConvFailed;
  bool sendFailed = false;
  for (int attempt = 0; attempt < 2; ++attempt) {
    short rc = admguiSendCmd(s, "Rollback", 1, 0, 1, rec);
    if (rc != 0) {
      LogFailure(rec, TRACE_SRC, "RollBackServer", "cuAdmCmd", rc);
      sendFailed = true;
      result = kConvFailed;
      if (rc == kConvSevere) break;
      continue;
    }
    std::int16_t code = -1;
    MsgNode* head = nullptr;
    rc = admguiReadResp(s, nullptr, &head, 0, nullptr, 0, &code, nullptr, rec);
    result = rc != 0 ? rc : (code == 0 ? kConvOk : kConvFailed);
    if (result == kConvOk || rc == kConvSevere) break;
  }
  if (rec.pool == saved.pool) {
    rec = saved;
    if (sendFailed && result != kConvOk) Msgs().RecordIntErr(rec);
  }
  return result;
}

}  // namespace vrt
