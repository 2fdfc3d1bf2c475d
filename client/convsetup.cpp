// Conversation set-up: options and repository at start, sign-on and
// password change, sign-off, and the message for each session-library code.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "client/conv.h"
#include "client/convint.h"
#include "platform/codepage.h"
#include "session/commnp.h"
#include "session/commwait.h"
#include "session/des.h"
#include "session/errlog.h"
#include "session/matchx.h"
#include "session/nlsrepo.h"
#include "session/options.h"
#include "session/pwstore.h"
#include "session/secrets.h"
#include "session/trace.h"
#include "session/util.h"

namespace vrt {

namespace {

constexpr int kClientTypeAdmin = 3;
constexpr std::uint8_t kSessAdminGeneral = 7;
constexpr std::uint8_t kSessAdminUpdVerifier = 8;
constexpr std::size_t kMaxPassword = 64;

constexpr unsigned kMsgBadPrefix = 8015;
constexpr unsigned kMsgArgTooLong = 5512;
constexpr unsigned kMsgArgRefused = 5513;
constexpr unsigned kMsgArgNotHeld = 5520;
constexpr unsigned kMsgUnknownCode = 4081;
constexpr unsigned kMsgErrorLogUnwritable = 8095;
constexpr unsigned kMsgTraceFileUnusable = 4910;

ConvSession* g_signOn = nullptr;  // whose password the callback hands out

void Wipe(std::string& text) {
  if (!text.empty()) desZero(text.data(), text.size());
  text.clear();
}

std::string Upper(std::string_view text) {
  std::string out(text);
  utUpper(out);
  return out;
}

// What the administrator client needs before it reads its options: the
// transports beyond TCP/IP, the stored-password service and the pattern
// compiler of INCLUDE/EXCLUDE. The trace and format hooks of the option
// parser come with the repository (NLInit).
void RegisterServices() {
  commRegisterPeriphTransports();
  pwRegisterService();
  PoHooks hooks = poGetHooks();
  hooks.compilePattern = mxCompileOption;
  poSetHooks(hooks);
}

RepositoryFailureBox g_repositoryBox = nullptr;

// Strings of the program's own table for a repository that cannot be used.
constexpr unsigned kStrRepoOpen = 140;
constexpr unsigned kStrRepoInvalid = 147;
constexpr unsigned kStrRepoLevel = 167;

// Opens the repository and reads it through once: 0 or the reader's code.
int OpenRepository(const PoOptions& o, int cacheSize) {
  const int rc = NLInit(o.repositoryPath.c_str(), cacheSize, o.errorLogPath.c_str());
  return rc != 0 ? rc : NLCheckRepository();
}

// The message repository cannot be used: tell the user which file and why,
// from the program's own texts (the repository's are not to be trusted),
// and stop.
short RepositoryFailure(int code, const char* path, MsgRecord& rec) {
  const char* text = nullptr;
  unsigned stringId = 0;
  switch (code) {
    case 5:
      text = "KWS8011S Message repository %s does not match the program level.";
      stringId = kStrRepoLevel;
      break;
    case NL_RC_OPEN:
      text = "KWS8008S Unable to open message repository %s.";
      stringId = kStrRepoOpen;
      break;
    case NL_RC_HEADER:
    case NL_RC_MAGIC:
    case NL_RC_DATEFMT:
    case NL_RC_TIMEFMT:
    case NL_RC_NUMBERFMT:
    case NL_RC_DAMAGED:
      text = "KWS8010S Invalid data in message repository %s.";
      stringId = kStrRepoInvalid;
      break;
    default:
      RecordClientMsg(rec, kMsgUnknownCode, code);
      break;
  }
  if (text == nullptr) {
    Msgs().DisplayRecordedMsgs(rec, kTitleStartup);
    Msgs().SevereError(rec, false);
    return kConvSevere;
  }
  // The path and the reader's reason are fit to show: the path passed the
  // gate and the known secrets, the reason was made so.
  const std::string shownPath = poShownPath(secShown(path));
  const std::string& reason = NLFailure();
  std::string line = text;
  line.replace(line.find("%s"), 2, shownPath);
  std::fprintf(stderr, "%s\n", sysToSystem(line + "\n" + reason).c_str());
  // One line of the error log, however many lines the reader's reason has.
  std::string logged = line + " " + reason;
  std::replace(logged.begin(), logged.end(), '\n', ' ');
  LogMsg(logged.c_str());
  const bool shown = g_repositoryBox != nullptr && g_repositoryBox(stringId, shownPath, reason);
  Msgs().SevereError(rec, shown);
  return kConvSevere;
}

// Options message for a code of the options reader.
unsigned OptionsMessage(int code) {
  return code >= 12 && code <= 21 ? static_cast<unsigned>(5501 + code - 12) : 5511;
}

constexpr unsigned kMsgOptionsMissing = 5501;
constexpr unsigned kMsgOptionsFolder = 5514;
constexpr unsigned kMsgOptionsNotAFile = 5515;
constexpr unsigned kMsgOptionsTooBig = 5516;
constexpr unsigned kMsgOptionsValueAfterEquals = 5517;
constexpr unsigned kMsgOptionsLineTooLong = 5518;
constexpr unsigned kMsgOptionsNotHeld = 5519;

// Records why the options file was refused, with the details the reader
// handed back (the keyword is already fit to show).
void RecordOptionsFailure(MsgRecord& rec, int code, const std::string& file, int line,
                          const std::string& keyword) {
  const std::string shownFile = poShownPath(secShown(file));
  switch (code) {
    case kPoNoFile:
      RecordClientMsg(rec, kMsgOptionsMissing, shownFile);
      break;
    case kPoIsFolder:
      RecordClientMsg(rec, kMsgOptionsFolder, shownFile);
      break;
    case kPoNotAFile:
      RecordClientMsg(rec, kMsgOptionsNotAFile, shownFile);
      break;
    case kPoFileTooBig:
      RecordClientMsg(rec, kMsgOptionsTooBig, shownFile, static_cast<unsigned>(kPoMaxFileBytes), line);
      break;
    case kPoValueAfterEquals:
      RecordClientMsg(rec, kMsgOptionsValueAfterEquals, shownFile, line, keyword);
      break;
    case kPoLineTooLong:
      RecordClientMsg(rec, kMsgOptionsLineTooLong, shownFile, line, keyword, static_cast<unsigned>(kPoMaxLine));
      break;
    case kPoValueNotHeld:
      RecordClientMsg(rec, kMsgOptionsNotHeld, shownFile, line, keyword);
      break;
    default:
      RecordClientMsg(rec, OptionsMessage(code), shownFile, line, keyword);
      break;
  }
}

// A session-library failure the program cannot go on from.
short SevereSession(ConvSession& s, MsgRecord& rec, int rc) {
  RecordClientMsg(rec, kMsgInternal);
  recordError(rc, rec);
  Msgs().DisplayRecordedMsgs(rec, kTitleLogon);
  Msgs().SevereError(rec, false);
  ConvCloseSession(s);
  ConvForgetSecrets(s);
  return kConvSevere;
}

// A refusal by the server: the message under the logon title, then 8.
short Refused(ConvSession& s, MsgRecord& rec, int rc) {
  recordError(rc, rec);
  Msgs().RecordActMsgAndTitle(rec, kTitleLogon, false, true);
  ConvCloseSession(s);
  ConvForgetSecrets(s);
  return kConvFailed;
}

constexpr unsigned kMsgLogonCancelled = 4027;

// The user cancelled the wait for the server at logon: said under the
// logon title, then 8.
short LogonCancelled(ConvSession& s, MsgRecord& rec) {
  RecordClientMsg(rec, kMsgLogonCancelled);
  Msgs().RecordActMsgAndTitle(rec, kTitleLogon, false, true);
  ConvCloseSession(s);
  ConvForgetSecrets(s);
  return kConvFailed;
}

struct CodeMessage {
  int code;
  unsigned msg;
};

// Session-library codes and the message each records.
constexpr CodeMessage kCodeMessages[] = {
    {1, 4301},    {2, 4302},    {3, 4303},    {4, 4304},    {5, 4305},    {6, 4306},
    {7, 4307},    {8, 4308},    {9, 4309},    {10, 4310},   {11, 4311},   {12, 4312},
    {13, 4313},   {14, 4314},   {15, 4315},   {16, 4316},   {17, 4317},   {18, 4318},
    {19, 4237},   {20, 4320},   {21, 4321},   {22, 4322},   {23, 4323},   {24, 4238},
    {25, 4237},   {26, 4326},   {27, 4028},   {28, 4237},   {29, 4329},   {30, 4362},
    {51, 4351},   {52, 4352},   {53, 4353},   {54, 4354},   {55, 4355},   {56, 4356},
    {57, 4357},   {58, 4358},   {59, 4359},   {60, 4351},   {61, 5657},   {62, 4362},
    {63, 4363},   {64, 4365},   {65, 4364},   {66, 4366},   {101, 4075},  {102, 4033},
    {104, 4089},  {105, 4078},  {106, 4090},  {107, 4231},  {108, 4232},  {110, 4233},
    {111, 4227},  {113, 4234},  {114, 4235},  {115, 4236},  {116, 4241},  {117, 4227},
    {118, 4242},  {119, 4243},  {120, 4244},  {122, 4245},  {125, 4221},  {127, 4222},
    {128, 4092},  {129, 4223},  {130, 4224},  {131, 4031},  {132, 4220},  {136, 4029},
    {137, 4028},  {138, 4026},  {152, 4601},  {153, 4602},  {154, 4225},  {155, 4603},  {156, 4000},
    {158, 4226},  {162, 4251},  {163, 4252},  {164, 4253},  {165, 4254},  {166, 4255},
    {167, 4256},  {173, 4123},  {174, 4024},  {184, 4109},  {185, 4119},  {186, 4108},
    {188, 4099},  {189, 4140},  {190, 4141},  {500, 4032},  {-50, 4017},  {-51, 4037},
    {-52, 4038},  {-53, 4039},  {-54, 4040},  {-101, 4052}, {-102, 4001}, {-103, 4002},
    {-104, 4003}, {-105, 4004}, {-106, 4005}, {-107, 4006}, {-108, 4007}, {-109, 4008},
    {-150, 4009}, {-151, 4010}, {-152, 4011}, {-153, 4012}, {-154, 4013}, {-155, 4014},
    {-156, 4015}, {-157, 4016}, {-158, 4018}, {-159, 4019}, {-160, 4020}, {-190, 4965},
    {-201, 4942}, {-202, 4943}, {-203, 4944}, {-204, 4945}, {-205, 4946}, {-206, 4947},
    {-207, 4948}, {-208, 4949}, {-209, 4950}, {-210, 4951}, {-211, 4952}, {-212, 4953},
    {-213, 4954}, {-214, 4957}, {-215, 4956}, {-216, 4958}, {-218, 4959}, {-219, 4960},
    {-300, 4400}, {-301, 4401}, {-302, 4402}, {-303, 4403}, {-304, 4404},
};

}  // namespace

void recordError(int code, MsgRecord& rec) {
  TRACE(TR_ADMIN, "recordError: rc=%d\n", code);
  if (code == 0 || code == 121 || code == 159) return;
  for (const CodeMessage& cm : kCodeMessages) {
    if (cm.code != code) continue;
    if (code == 158) {
      RecordMsg(rec, kMsgKindClient, kBoxStyleWarning, cm.msg, code);
    } else if (code == -103 || code == -104) {
      const PoOptions& o = poOptions();
      const std::string method(1, static_cast<char>('0' + o.commMethod % 10));
      RecordMsg(rec, kMsgKindClient, kBoxStyleWarning, cm.msg, method);
    } else if (code == -150) {
      RecordMsg(rec, kMsgKindClient, kBoxStyleWarning, cm.msg, secShown(poOptions().tcpServerAddress));
    } else {
      RecordMsg(rec, kMsgKindClient, kBoxStyleWarning, cm.msg);
    }
    return;
  }
  RecordMsg(rec, kMsgKindClient, kBoxStyleWarning, kMsgUnknownCode, code);
}

int ConvPassword(char* buffer65) {
  if (g_signOn == nullptr || g_signOn->password.empty() ||
      g_signOn->password.size() > kMaxPassword) {
    return -1;
  }
  std::memcpy(buffer65, g_signOn->password.data(), g_signOn->password.size());
  buffer65[g_signOn->password.size()] = '\0';
  return 0;
}

void SetRepositoryFailureBox(RepositoryFailureBox box) { g_repositoryBox = box; }

void ConvCloseSession(ConvSession& s) {
  if (!s.link->IsUninit()) s.link->Close();
  s.link->Terminate();
  s.cur = s.end = nullptr;
  s.pending = ConvSession::Pending::None;
}

short admguiInit(int argc, const char* const* argv, std::string* optionsFile, MsgRecord& rec) {
  poSetClientType(kClientTypeAdmin);
  RegisterServices();
  poSetPaths();
  const PoOptions& o = poOptions();
  int rc = OpenRepository(o, 10);
  if (rc != 0) return RepositoryFailure(rc, o.repositoryPath.c_str(), rec);
  trReset();

  int line = 0;
  std::string keyword, file;
  rc = poProcOptions(line, keyword, file);
  if (optionsFile != nullptr) *optionsFile = file;
  if (rc != 0 && keyword != "RESTOREMIGSTATE") {
    LogFailure(rec, TRACE_SRC, "admguiInit", "poProcOptions", rc);
    RecordClientMsg(rec, kMsgInternal);
    RecordOptionsFailure(rec, rc, file, line, keyword);
    Msgs().DisplayRecordedMsgs(rec, kTitleStartup);
    Msgs().SevereError(rec, false);
    return kConvSevere;
  }

  // Every argument passes the gate before it is applied, refused or not:
  // the secrets it holds become known before anything can show them, and
  // an argument may make the next one a secret (a keyword without its
  // value), shown as "****" whole.
  SecReader secrets;
  for (int i = 1; i < argc; ++i) {
    // The argument as the system gave it (the parser reads it), and as the
    // client reads it (the gate reads that, and the messages show it).
    const char* given = argv[i] != nullptr ? argv[i] : "";
    std::string read = sysFromSystem(given).text;
    const bool isSecret = secrets.NextIsSecret();
    const std::string gated = secrets.Read(read);
    std::string kw;
    rc = poParseArgument(given, kw);
    if (rc == 0) {
      Wipe(read);
      continue;
    }
    // The argument as given (less its "/" or "-" where the option is
    // refused), but for the value of a secret (a password, a key), which
    // never reaches a log or a message.
    const std::string shown = poShownText(gated);
    const std::string rest = isSecret || gated.empty() ? shown : poShownText(std::string_view(gated).substr(1));
    Wipe(read);
    if (rc == kPoArgNoPrefix) {
      LogMsgs(rec, TRACE_SRC, false, kEvtBadArgument, shown);
      RecordClientMsg(rec, kMsgInternal);
      RecordClientMsg(rec, kMsgBadPrefix, shown);
    } else if (rc == kPoArgTooLong) {
      LogMsgs(rec, TRACE_SRC, false, kEvtBadArgument, shown);
      RecordClientMsg(rec, kMsgInternal);
      RecordClientMsg(rec, kMsgArgTooLong, i, shown);
    } else {
      LogMsgs(rec, TRACE_SRC, false, kEvtBadArgument, rest);
      RecordClientMsg(rec, kMsgInternal);
      RecordClientMsg(rec, rc == kPoValueNotHeld ? kMsgArgNotHeld : kMsgArgRefused, i, rest);
    }
    Msgs().DisplayRecordedMsgs(rec, kTitleStartup);
    Msgs().SevereError(rec, false);
    return kConvSevere;
  }

  TRACE(TR_ADMIN, "Options processed, Initializing NLS message file.\n");
  rc = OpenRepository(o, 50);
  if (rc != 0) return RepositoryFailure(rc, o.repositoryPath.c_str(), rec);
  WarnUnwritableErrorLog(rec);
  WarnUnusableTraceFile(rec);
  return kConvOk;
}

std::vector<std::string> ToolkitArguments(int argc, const char* const* argv) {
  std::vector<std::string> out;
  SecReader secrets;
  for (int i = 0; i < argc; ++i) {
    const char* given = argv[i] != nullptr ? argv[i] : "";
    if (i == 0) {
      out.emplace_back(given);
      continue;
    }
    std::string read = sysFromSystem(given).text;
    const std::string shown = secrets.Read(read);
    out.push_back(shown == read ? std::string(given) : sysToSystem(shown));
    Wipe(read);
  }
  return out;
}

std::string ToolkitMessage(std::string_view text) {
  // The toolkit writes UTF-8; the known secrets are the client's text. The
  // arguments it quotes passed the gate before it read them.
  const std::string read = sysFromSystem(text, SysEncoding::Utf8()).text;
  const std::string shown = secMasked(read);
  if (shown == read) return std::string(text);
  return sysToSystem(shown, SysEncoding::Utf8());
}

void WarnUnwritableErrorLog(MsgRecord& rec) {
  std::string folder;
  const int err = NLCheckErrorLog(&folder);
  if (err == 0) return;
  const std::string shownFolder = poShownPath(secShown(folder));
  TRACE(TR_ADMIN, "The error log cannot be written in %s: %s\n", shownFolder.c_str(), std::strerror(err));
  RecordMsg(rec, kMsgKindClient, kBoxStyleWarning, kMsgErrorLogUnwritable, shownFolder);
  Msgs().DisplayRecordedMsgs(rec, kTitleNone);
}

void WarnUnusableTraceFile(MsgRecord& rec) {
  const std::string name = trRefusedFileName();
  if (name.empty()) return;
  RecordMsg(rec, kMsgKindClient, kBoxStyleWarning, kMsgTraceFileUnusable, poShownPath(secShown(name)));
  // The trace said so in the error log when it refused the file.
  Msgs().DisplayLoggedMsgs(rec, kTitleNone);
}

short admguiLogon(ConvSession& s, std::string_view name, std::string_view password,
                  MsgRecord& rec) {
  TRACE_NLS(TR_ADMIN, 25000, "admguiLogon");
  Wipe(s.password);
  s.password.assign(password);
  s.name = Upper(name);
  secNameInClear(s.name);
  const PoOptions& o = poOptions();
  s.logon = LogonParams{};
  s.logon.serverAddress = o.tcpServerAddress;
  s.logon.serverPort = static_cast<std::uint32_t>(o.tcpPort);
  s.logon.commMethod = o.commMethod;
  s.logon.name = s.name;
  s.logon.sessionType = kSessAdminGeneral;
  s.logon.repositoryPath = NLRepositoryPath();
  s.logon.platform = osName();
  s.link->Configure(s.logon);
  g_signOn = &s;

  int rc = s.link->Init();
  if (rc != 0) {
    LogFailure(rec, TRACE_SRC, "admguiLogon", "sessInit", rc);
    rec.sessionRc = rc;
    return SevereSession(s, rec, rc);
  }
  bool cancelled = false;
  {
    CommWaitScope wait;  // connecting and signing on are one wait
    rc = s.link->Open();
    cancelled = rc != 0 && wait.Cancelled();
  }
  if (rc != 0) {
    LogFailure(rec, TRACE_SRC, "admguiLogon", "sessOpen", rc);
    TRACE(TR_ADMIN, "SessOpen failed.  Rc = %d\n", rc);
    rec.sessionRc = rc;
    // The user gave up waiting: the logon dialog comes back, so another try
    // (or another server) is a choice, not a restart of the program.
    if (cancelled) return LogonCancelled(s, rec);
    return rc < 0 ? SevereSession(s, rec, rc) : Refused(s, rec, rc);
  }
  s.pending = ConvSession::Pending::None;
  return kConvOk;
}

short admguiUpdPW(ConvSession& s, std::string_view name, std::string_view oldPassword,
                  std::string_view newPassword, MsgRecord& rec) {
  TRACE_NLS(TR_ADMIN, 25000, "admguiUpdPW");
  s.name = Upper(name);
  secNameInClear(s.name);
  s.logon.name = s.name;
  s.logon.sessionType = kSessAdminUpdVerifier;
  s.link->Configure(s.logon);
  Wipe(s.password);
  s.password.assign(oldPassword);
  g_signOn = &s;

  std::string oldPw(oldPassword), newPw(newPassword);
  const char* step = "sessInit";
  int rc = 0;
  {
    CommWaitScope wait;  // the whole change is one wait for the server
    rc = s.link->Init();
    if (rc != 0) rec.sessionRc = rc;
    if (rc == 0) {
      step = "sessOpen";
      rc = s.link->Open();
    }
    if (rc == 0) {
      step = "cuUpdVerifier";
      rc = s.link->UpdVerifier(oldPw, newPw);
    }
    if (rc == 0) {
      step = "sessClose";
      rc = s.link->Close();
    }
    if (rc == 0) {
      Wipe(s.password);
      s.password.assign(newPassword);
      s.logon.sessionType = kSessAdminGeneral;
      s.link->SetSessionType(kSessAdminGeneral);
      step = "sessOpen";
      rc = s.link->Open();
    }
  }
  Wipe(oldPw);
  Wipe(newPw);
  if (rc == 0) {
    s.pending = ConvSession::Pending::None;
    return kConvOk;
  }
  LogFailure(rec, TRACE_SRC, "admguiUpdPW", step, rc);
  if (rc < 0 || std::strcmp(step, "sessInit") == 0) return SevereSession(s, rec, rc);
  rec.sessionRc = rc;
  TRACE(TR_ADMIN, "Sess re-Open failed.  Rc = %d\n", rc);
  return Refused(s, rec, rc);
}

short admguiLogoff(ConvSession& s, MsgRecord&) {
  TRACE(TR_ADMIN, "admguiLogoff: Entry.\n");
  CommWaitScope wait;
  ConvCloseSession(s);
  ConvForgetSecrets(s);
  return kConvOk;
}

short Init(int argc, const char* const* argv) {
  MsgRecord& rec = AppMsgRecord();
  const short rc = admguiInit(argc, argv, nullptr, rec);
  if (rc == 0) return kConvOk;
  LogFailure(rec, TRACE_SRC, "admguiInit", "Init", rc);
  return kConvFailed;
}

short Logon(std::string_view name, std::string_view password) {
  MsgRecord& rec = AppMsgRecord();
  const short rc = admguiLogon(AppConv(), name, password, rec);
  if (rc == 0) return kConvOk;
  LogFailure(rec, TRACE_SRC, "admguiLogon", "Logon", rc);
  return kConvFailed;
}

short Logoff() {
  WaitCursor wait;
  MsgRecord& rec = AppMsgRecord();
  const short rc = admguiLogoff(AppConv(), rec);
  if (rc != 0) LogFailure(rec, TRACE_SRC, "admguiLogoff", "Logoff", rc);
  return rc;
}

}  // namespace vrt
