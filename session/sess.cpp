// Session layer: the transport table, the state machine, the life cycle of
// a connection and the movement of whole verbs.
#include "session/sess.h"

#include "session/commtcp.h"
#include "session/cucommon.h"
#include "session/des.h"
#include "session/options.h"
#include "session/trace.h"
#include "session/verb.h"

#include <chrono>
#include <cstring>
#include <new>
#include <vector>

namespace {

// ---- transport table ----------------------------------------------------

std::vector<SessTransport>& transportTable() {
  static std::vector<SessTransport> table{tcpTransport()};
  return table;
}

const SessTransport* transportOf(const SessRecord& s) {
  const auto& t = transportTable();
  if (s.transportIndex < 0 || static_cast<size_t>(s.transportIndex) >= t.size()) return nullptr;
  return &t[static_cast<size_t>(s.transportIndex)];
}

// ---- state machine ------------------------------------------------------

enum Op { kOpInit, kOpOpen, kOpSignedOn, kOpVerb, kOpClose, kOpTerm };
const char* const kOpNames[] = {"sessInit", "sessOpen", "sessOpen", "verb", "sessClose",
                                "sessTerminate"};
constexpr int R = sTRANSERR;
// Rows: operation; columns: the current state. Verbs need an open session.
constexpr int kStateTable[6][5] = {
    /* init     */ {sInit, R, R, R, sInit},
    /* open     */ {R, sOpened, R, R, R},
    /* signedOn */ {R, R, sSignedOn, R, R},
    /* verb     */ {R, R, sOpened, sSignedOn, R},
    /* close    */ {sUninit, sInit, sInit, sInit, R},
    /* term     */ {sUninit, sUninit, R, R, R},
};

void setState(SessRecord& s, int next, Op op) {
  if (s.state != next) TRACE(TR_SESSION, "%s: %s -> %s\n", kOpNames[op], sessStateName(s.state), sessStateName(next));
  s.state = next;
}

// The state the operation leaves, or -1 when it is refused (the session is
// then in sTRANSERR and the caller answers 136).
int checkState(SessRecord& s, Op op) {
  const int cur = (s.state >= sUninit && s.state <= sTRANSERR) ? s.state : sTRANSERR;
  const int next = kStateTable[op][cur];
  if (next != sTRANSERR) return next;
  if (cur != sTRANSERR) {
    const int msg = op == kOpVerb ? 10023 : (op == kOpClose || op == kOpTerm) ? 10030 : 10027;
    TRLOG_NLS(TR_SESSION, msg, sessStateName(cur), kOpNames[op]);
    setState(s, sTRANSERR, op);
  }
  return -1;
}

bool alternate(const SessRecord& s) { return s.alternateSession && !s.callerOwnedBuffers; }

// Closes the open connection of the transport, if any; no SignOff.
int releaseConnection(SessRecord& s) {
  int rc = 0;
  const SessTransport* t = transportOf(s);
  if (s.comm && t) rc = t->close(s);
  s.comm.reset();
  s.commSecret = false;
  return rc;
}

int releaseTransport(SessRecord& s) {
  releaseConnection(s);
  int rc = 0;
  const SessTransport* t = transportOf(s);
  if (s.transportStarted && t) rc = t->term(s);
  s.transportStarted = false;
  return rc;
}

void freeReplyTexts(SessRecord& s) {
  if (s.callerOwnedBuffers) return;
  s.serverName.clear();
  s.serverName.shrink_to_fit();
  s.serverText2.clear();
  s.serverText2.shrink_to_fit();
  s.signOnText.clear();
  s.signOnText.shrink_to_fit();
}

void freeVerbBuffer(SessRecord& s) {
  if (s.callerOwnedBuffers) return;
  if (s.ownedVerbBuffer) desZero(s.ownedVerbBuffer.get(), kVerbBufferSize);
  s.ownedVerbBuffer.reset();
  s.verbBuffer = nullptr;
}

void forgetKey(SessRecord& s) {
  s.encrypted = false;
  desZero(s.sessionKey, sizeof s.sessionKey);
}

bool secretVerb(uint32_t code) { return code == kVerbVerUpd || code == kVerbSignOnAuth; }

void instr(unsigned phase) {
  if (trOn(TR_INSTR_CLIENT)) trInstrClient(phase);
}

// A failed transfer: log, error flag, close (no SignOff), the code.
int transferFailed(SessRecord& s, int msg, int rc) {
  TRLOG_NLS(TR_SESSION, msg, rc);
  s.errorFlag = true;
  sessClose(s);
  return rc;
}

SessNewPasswordHook g_newPasswordHook = nullptr;
SessRestartProgress g_restartProgress = nullptr;
SessRestartFollowUp g_restartFollowUp = nullptr;

}  // namespace

const char* sessStateName(int state) {
  static const char* const names[] = {"sUninit", "sInit", "sOpened", "sSignedOn", "sTRANSERR"};
  return state >= 0 && state <= sTRANSERR ? names[state] : "(Unknown)";
}

const char* sessTypeName(int t) {
  switch (t) {
    case 2: return "VORN Open Registration";
    case 3: return "VORN Node Update Verifier";
    case 4: return "VORN Backup Client General";
    case 5: return "VORN Scheduled General";
    case 6: return "VORN Admin Console";
    case 7: return "VORN Admin General";
    case 8: return "VORN Admin Update Verifier";
    case 10: return "VORN Admin Mount";
    default: return "Unknown";
  }
}

int sessRegisterTransport(const SessTransport& t) {
  if (t.method == 0 || !t.init || !t.open || !t.read || !t.write || !t.flush || !t.close || !t.term)
    return -1;
  for (auto& row : transportTable())
    if (row.method == t.method) {
      row = t;
      return 0;
    }
  transportTable().push_back(t);
  return 0;
}

const SessTransport* sessFindTransport(int method) {
  for (const auto& row : transportTable())
    if (row.method == method) return &row;
  return nullptr;
}

SessRecord::~SessRecord() {
  releaseTransport(*this);
  forgetKey(*this);
}

// ---- life cycle ---------------------------------------------------------

int sessInit(SessRecord& s) {
  if (alternate(s)) return kSessAlternate;
  const int next = checkState(s, kOpInit);
  if (next < 0) return kSessProtocol;
  int index = -1;
  const auto& table = transportTable();
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].method == s.commMethod) {
      index = static_cast<int>(i);
      break;
    }
  if (index < 0) {
    TRLOG_NLS(TR_SESSION, 10002);
    TRLOG_NLS(TR_SESSION, 10003, s.commMethod);
    return kSessNoTransport;
  }
  // Anything left from an earlier life of this record goes first.
  releaseTransport(s);
  forgetKey(s);

  const PoOptions& o = poOptions();
  if (o.desKeySet || o.desIvSet) {
    DesSettings d = desSettings();
    if (o.desKeySet) std::memcpy(d.fixedKey, o.desKey, 8);
    if (o.desIvSet) std::memcpy(d.fixedIV, o.desIv, 8);
    desSetSettings(d);
    desZero(&d, sizeof d);
  }

  s.transportIndex = index;
  const int rc = table[static_cast<size_t>(index)].init(s);
  if (rc != 0) {
    TRLOG_NLS(TR_SESSION, 10004, rc);
    s.errorFlag = true;
    return rc;
  }
  s.transportStarted = true;
  s.errorFlag = false;
  setState(s, next, kOpInit);
  if (!s.callerOwnedBuffers && !s.ownedVerbBuffer) {
    s.ownedVerbBuffer.reset(new (std::nothrow) uint8_t[kVerbBufferSize]);
    if (!s.ownedVerbBuffer) {
      TRLOG_NLS(TR_SESSION, 10005);
      sessTerminate(s);
      return kSessNoMemory;
    }
    std::memset(s.ownedVerbBuffer.get(), 0, kVerbBufferSize);
    s.verbBuffer = s.ownedVerbBuffer.get();
  }
  return 0;
}

int sessOpen(SessRecord& s) {
  if (alternate(s)) return kSessAlternate;
  forgetKey(s);
  const int next = checkState(s, kOpOpen);
  if (next < 0) return kSessProtocol;
  const SessTransport* t = transportOf(s);
  if (!t || !s.verbBuffer) {
    TRLOG_NLS(TR_SESSION, 10010, kSessProtocol);
    return kSessProtocol;
  }
  int rc = t->open(s);
  if (rc != 0) {
    TRLOG_NLS(TR_SESSION, 10010, rc);
    sessClose(s);
    return rc;
  }
  setState(s, next, kOpOpen);

  bool keepOpen = false;
  rc = sessSignOn(s, keepOpen);
  if (rc != 0) {
    forgetKey(s);
    if (!keepOpen) sessClose(s);
    return rc;
  }
  const int signedOn = checkState(s, kOpSignedOn);
  if (signedOn < 0) return kSessProtocol;
  setState(s, signedOn, kOpSignedOn);
  s.errorFlag = false;
  return 0;
}

int sessClose(SessRecord& s) {
  if (alternate(s)) return kSessAlternate;
  const int next = checkState(s, kOpClose);
  if (next < 0) {
    // Refused, but the connection and the texts are released all the same.
    releaseConnection(s);
    freeReplyTexts(s);
    forgetKey(s);
    return kSessProtocol;
  }
  freeReplyTexts(s);
  if (s.state == sInit && !s.comm) return 0;
  if (!s.errorFlag && (s.state == sOpened || s.state == sSignedOn) && s.comm) {
    uint8_t signOff[kVerbShortHeader];
    verbPutHeader(signOff, kVerbSignOff, kVerbShortHeader);
    sessSendVerb(s, signOff);  // its result does not matter
  }
  setState(s, next, kOpClose);
  forgetKey(s);
  const int rc = releaseConnection(s);
  if (rc != 0) {
    TRLOG_NLS(TR_SESSION, 10035, rc);
    s.errorFlag = true;
  }
  return rc;
}

int sessTerminate(SessRecord& s) {
  if (alternate(s)) return kSessAlternate;
  const int next = checkState(s, kOpTerm);
  // Whether refused or not, nothing of the session may be left behind.
  freeReplyTexts(s);
  freeVerbBuffer(s);
  forgetKey(s);
  releaseConnection(s);
  const bool started = s.transportStarted;
  const int rc = releaseTransport(s);
  if (next < 0) return kSessProtocol;
  if (started && rc != 0) {
    TRLOG_NLS(TR_SESSION, 10039, rc);
    s.errorFlag = true;
  }
  setState(s, next, kOpTerm);
  return started ? rc : 0;
}

// ---- verbs --------------------------------------------------------------

int sessSendVerb(SessRecord& s, const uint8_t* verb, bool secret) {
  if (alternate(s)) return kSessAlternate;
  const int next = checkState(s, kOpVerb);
  if (next < 0) return kSessProtocol;
  const SessTransport* t = transportOf(s);
  VerbHeader h;
  const size_t avail = verb && verb[2] == kVerbExtendedMark ? kVerbExtendedHeader : kVerbShortHeader;
  if (!t || !s.comm || !verbReadHeader(verb, avail, h) || h.length < h.headerSize ||
      h.length > kVerbMaxLength)
    return sessProtocolFailure(s, 10028, "sessSendVerb");
  instr(1);
  if (trOn(TR_SESSVERB))
    trPrintf(TRACE_SRC, "sessSendVerb: length %u, verb %u (%s)\n", h.length, h.code,
             sessVerbName(h.code));
  s.commSecret = secret || secretVerb(h.code);
  const int rc = t->write(s, verb, h.length);
  s.commSecret = false;
  instr(2);
  if (rc != 0) return transferFailed(s, 10028, rc);
  setState(s, next, kOpVerb);
  return 0;
}

int sessRecvVerb(SessRecord& s, uint8_t* buffer, size_t capacity, size_t* length) {
  if (length) *length = 0;
  if (alternate(s)) return kSessAlternate;
  const int next = checkState(s, kOpVerb);
  if (next < 0) return kSessProtocol;
  const SessTransport* t = transportOf(s);
  if (!t || !s.comm || !buffer || capacity < kVerbExtendedHeader)
    return sessProtocolFailure(s, 10024, "sessRecvVerb");
  instr(3);
  s.commSecret = false;
  int rc = t->read(s, buffer, kVerbShortHeader);
  if (rc == 0 && buffer[2] == kVerbExtendedMark)
    rc = t->read(s, buffer + kVerbShortHeader, kVerbExtendedHeader - kVerbShortHeader);
  if (rc != 0) return transferFailed(s, 10024, rc);
  VerbHeader h;
  verbReadHeader(buffer, kVerbExtendedHeader, h);
  if (h.length < h.headerSize || h.length > capacity) {
    TRLOG(TR_SESSION, "sessRecvVerb: verb %u announces %u bytes; %zu fit\n", h.code, h.length,
          capacity);
    return sessProtocolFailure(s, 10025, "sessRecvVerb");
  }
  s.commSecret = secretVerb(h.code);
  rc = t->read(s, buffer + h.headerSize, h.length - h.headerSize);
  s.commSecret = false;
  if (rc != 0) return transferFailed(s, 10025, rc);
  instr(4);
  if (trOn(TR_SESSVERB))
    trPrintf(TRACE_SRC, "sessRecvVerb: length %u, verb %u (%s)\n", h.length, h.code,
             sessVerbName(h.code));
  setState(s, next, kOpVerb);
  if (length) *length = h.length;
  return 0;
}

int sessRecvVerb(SessRecord& s, size_t* length) {
  return sessRecvVerb(s, s.verbBuffer, kVerbBufferSize, length);
}

int sessFlushVerb(SessRecord& s) {
  if (alternate(s)) return kSessAlternate;
  const int next = checkState(s, kOpVerb);
  if (next < 0) return kSessProtocol;
  const SessTransport* t = transportOf(s);
  if (!t || !s.comm) return sessProtocolFailure(s, 10031, "sessFlushVerb");
  const int rc = t->flush(s);
  if (rc != 0) return transferFailed(s, 10031, rc);
  setState(s, next, kOpVerb);
  return 0;
}

int sessProtocolFailure(SessRecord& s, int msgNum, const char* where) {
  TRLOG_NLS(TR_SESSION, msgNum, kSessProtocol);
  TRLOG(TR_SESSION, "%s: unusable reply, the session ends\n", where);
  s.errorFlag = true;
  if (s.state == sOpened || s.state == sSignedOn) {
    sessClose(s);
  } else {
    releaseConnection(s);
    forgetKey(s);
  }
  return kSessProtocol;
}

// ---- password store and restart -----------------------------------------

void sessSetNewPasswordHook(SessNewPasswordHook hook) { g_newPasswordHook = hook; }

int sessNewPassword(SessRecord& s, const char* password) {
  if (s.alternateSession) return s.callerOwnedBuffers ? 0 : kSessAlternate;
  return g_newPasswordHook ? g_newPasswordHook(s, password) : 0;
}

void sessRegisterRestartProgress(SessRestartProgress cb) { g_restartProgress = cb; }
void sessRegisterRestartFollowUp(SessRestartFollowUp cb) { g_restartFollowUp = cb; }

int sessRestart(SessRecord& s) {
  if (alternate(s)) return kSessAlternate;
  const PoOptions& o = poOptions();
  if (o.commRestartDuration == 0 || (s.sessionType == 5 && !g_restartFollowUp))
    return kSessNoRestart;
  auto progress = [](int action, int value, int last, int done) {
    if (g_restartProgress) g_restartProgress(action, value, last, done, 0);
  };
  TRLOG_NLS(TR_SESSION, 4780);
  progress(0, 0, 0, 0);
  progress(1, o.commRestartInterval, 0, 0);
  const auto start = std::chrono::steady_clock::now();
  int rc = 0;
  for (;;) {
    releaseConnection(s);
    s.state = sInit;
    s.errorFlag = false;
    progress(1, o.commRestartInterval, rc, 0);
    dtWaitSeconds(o.commRestartInterval);
    progress(2, 0, rc, 0);
    rc = sessOpen(s);
    if (rc == 0 && s.sessionType == 5 && g_restartFollowUp) rc = g_restartFollowUp(s);
    if (rc == 0) break;
    progress(3, 0, rc, 0);
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(
                             std::chrono::steady_clock::now() - start)
                             .count();
    if (rc > 0) break;
    if (o.commRestartDuration != 9999 && minutes >= o.commRestartDuration) break;
  }
  TRLOG_NLS(TR_SESSION, rc == 0 ? 4781 : 4782);
  progress(4, 0, rc, 1);
  return rc;
}
