// Sign-on (Identify, SignOn, the DES challenge, AuthResult), Ping and the
// verifier update.
#include "session/cucommon.h"

#include "session/cutxn.h"
#include "session/des.h"
#include "session/options.h"
#include "session/trace.h"
#include "session/util.h"
#include "session/verb.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Receives one verb into the verb buffer; on success `len` is its length.
int recvReply(SessRecord& s, size_t& len, int logMsg) {
  const int rc = sessRecvVerb(s, &len);
  if (rc != 0) TRLOG_NLS(TR_SESSION, logMsg, rc);
  return rc;
}

// Receives one reply into the verb buffer and decodes it; a reply that does
// not decode ends the session (136).
template <class Fields, class Decode>
int recvDecoded(SessRecord& s, Fields& f, int recvMsg, int badMsg, int noMemMsg, const char* where,
                Decode decode) {
  size_t len = 0;
  const int rc = recvReply(s, len, recvMsg);
  if (rc != 0) return rc;
  // Running out of memory while decoding gets its own message and code and does not go through
  // sessProtocolFailure, as the server's verb was not at fault.
  try {
    if (decode(s.verbBuffer, len, f) != 0) return sessProtocolFailure(s, badMsg, where);
  } catch (const std::bad_alloc&) {
    TRLOG_NLS(TR_SESSION, noMemMsg);
    return kSessNoMemory;
  }
  return 0;
}

int sendFromVerbBuffer(SessRecord& s, size_t len, int logMsg) {
  // The length comes from the encoder and serves only as a check: 0 means the verb did not fit,
  // and nothing is sent.
  if (len == 0) return sessProtocolFailure(s, logMsg, "verb does not fit");
  const int rc = sessSendVerb(s, s.verbBuffer);
  if (rc != 0) TRLOG_NLS(TR_SESSION, logMsg, rc);
  return rc;
}

const char* openClosed(uint8_t b) { return b == 1 ? "Open" : "Closed"; }
const char* yesNoCd(uint8_t b) { return b == 1 ? "Yes" : b == 2 ? "No" : "CD"; }
const char* yes(uint8_t b) { return b == 1 ? "Yes" : "No"; }

// MSB-first CRC-32 table entry (polynomial 0x04C11DB7) of one byte value.
uint32_t crcEntry(uint32_t n) {
  // The byte starts in the top eight bits, and each step shifts one bit out, folding in the
  // polynomial when that bit was set. For n = 1 the bit reaches the top after seven shifts and the
  // eighth gives 0x04C11DB7.
  uint32_t c = n << 24;
  for (int i = 0; i < 8; ++i) c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
  return c;
}

}  // namespace

// ---- Identify -----------------------------------------------------------

int cuIdentify(SessRecord& s) {
  if (!s.verbBuffer) return sessProtocolFailure(s, 10414, "cuIdentify");
  verbPutHeader(s.verbBuffer, kVerbIdentify, kVerbShortHeader);
  if (trOn(TR_VERBINFO)) trPrintf(TRACE_SRC, "cuIdentify: sending Identify\n");
  return sendFromVerbBuffer(s, kVerbShortHeader, 10414);
}

int cuGetIdentifyResp(SessRecord& s) {
  IdentifyRespFields f;
  const int rc = recvDecoded(s, f, 10416, 10417, 10443, "cuGetIdentifyResp", verbDecodeIdentifyResp);
  if (rc != 0) return rc;
  s.serverPlatform = f.platform;
  // Needed before any text is exchanged: cuSignOn, cuGetSignOnResp and sessSignOnAuth convert with
  // this code page, so Identify has to come first.
  s.serverCodePage = f.codePage;
  std::memcpy(&s.serverDate, f.date, sizeof s.serverDate);
  s.serverName = std::move(f.serverName);
  s.serverText2 = std::move(f.serverText2);
  s.serverVersion = f.version;
  s.serverRelease = f.release;
  s.serverLevel = f.level;
  s.serverSublevel = f.sublevel;
  std::memcpy(s.serverCapabilities, f.capabilities, sizeof s.serverCapabilities);
  if (trOn(TR_VERBINFO))
    trPrintf(TRACE_SRC,
             "cuGetIdentifyResp: server '%s' ('%s'), platform %u, code page %u, level "
             "%u.%u.%u.%u\n",
             s.serverName.c_str(), s.serverText2.c_str(), s.serverPlatform, s.serverCodePage,
             s.serverVersion, s.serverRelease, s.serverLevel, s.serverSublevel);
  return 0;
}

// ---- SignOn -------------------------------------------------------------

int cuSignOn(SessRecord& s) {
  if (!s.verbBuffer) return sessProtocolFailure(s, 10427, "cuSignOn");
  SignOnFields f;
  f.platform = s.platform;
  f.sessionType = s.sessionType;
  f.clientType = s.clientType;
  f.name = s.name;
  f.owner = s.owner;
  f.signOnOption = s.signOnOption;
  f.repositoryPath = s.repositoryPath;
  f.anyWildcard = s.anyWildcard;
  f.oneWildcard = s.oneWildcard;
  const size_t len = verbEncodeSignOn(f, s.serverCodePage, s.verbBuffer, kVerbMaxLength);
  if (trOn(TR_VERBINFO))
    trPrintf(TRACE_SRC, "cuSignOn: name '%s', session type %u (%s), client type %u\n",
             f.name.c_str(), s.sessionType, sessTypeName(s.sessionType), s.clientType);
  return sendFromVerbBuffer(s, len, 10427);
}

int cuGetSignOnResp(SessRecord& s) {
  SignOnRespFields f;
  const int rc = recvDecoded(s, f, 10430, 10430, 10444, "cuGetSignOnResp",
                             [&](const uint8_t* v, size_t n, SignOnRespFields& out) {
                               // recvDecoded passes three arguments to its decoder; the lambda
                               // adds the server's code page.
                               return verbDecodeSignOnResp(v, n, s.serverCodePage, out);
                             });
  if (rc != 0) return rc;
  // Text, flags and value are stored before the result is looked at, so they are also there after
  // a refusal.
  s.signOnText = std::move(f.text);
  std::memcpy(s.signOnFlags, f.flags, sizeof s.signOnFlags);
  s.signOnValue = f.value;
  if (trOn(TR_VERBINFO))
    trPrintf(TRACE_SRC,
             "cuGetSignOnResp: result %u, %s, %s, %s, %s, %s, %s, authentication %u, value %u\n",
             f.result, openClosed(f.flags[0]), yesNoCd(f.flags[1]), yesNoCd(f.flags[2]),
             yes(f.flags[3]), yes(f.flags[4]), yes(f.flags[5]), f.flags[6], f.value);
  // The server's result is added to a base, so each refusal reason keeps a code of its own: result
  // 2 returns kSessSignOnRefusedBase + 2.
  if (f.result != 0) {
    TRLOG_NLS(TR_SESSION, 10431, kSessSignOnRefusedBase + f.result);
    return kSessSignOnRefusedBase + f.result;
  }
  return 0;
}

// ---- challenge ----------------------------------------------------------

int cuSignOnAuth(SessRecord& s, const uint8_t* data, size_t length) {
  // The verb is built in a local buffer, which is cleared after the send whether or not that
  // worked; the session's verb buffer is not used.
  uint8_t buf[kVerbAuthBufferSize];
  const size_t len = verbEncodeSignOnAuth(data, length, buf, sizeof buf);
  if (len == 0) return sessProtocolFailure(s, 10428, "cuSignOnAuth");
  const int rc = sessSendVerb(s, buf);
  desZero(buf, sizeof buf);
  if (rc != 0) TRLOG_NLS(TR_SESSION, 10428, rc);
  return rc;
}

// Proves the password both ways without sending it. The client sends random r1 and r2 enciphered
// under the password key kp. The server has to answer with r2 and its own r3 enciphered under r1,
// which it can read only with the same kp. The client then returns r3 enciphered under r1, and r1
// stays as the session key.
int sessSignOnAuth(SessRecord& s, const char* password, size_t length) {
  if (!password || length == 0 || length > kSessMaxPassword) return kSessBadPassword;
  uint8_t pw[kSessMaxPassword];
  uint8_t kp[8], r1[8], r2[8], r3[8];
  uint8_t block[16];
  uint8_t reply[kVerbAuthBufferSize];
  // Not run automatically: each return below this point calls it first, and a new one has to do
  // the same.
  auto wipe = [&] {
    desZero(pw, sizeof pw);
    desZero(kp, sizeof kp);
    desZero(r1, sizeof r1);
    desZero(r2, sizeof r2);
    desZero(r3, sizeof r3);
    desZero(block, sizeof block);
    desZero(reply, sizeof reply);
  };
  if (trOn(TR_VERBINFO)) trPrintf(TRACE_SRC, "sessSignOnAuth: deriving the password key\n");
  std::memcpy(pw, password, length);
  // The order matters, as the key depends on the exact bytes: upper case first, then the server's
  // code page, then the key. cuUpdVerifier folds passwords to upper case too, so the same key
  // results however the user typed it.
  utUpperBuf(reinterpret_cast<char*>(pw), length);
  verbTextToWire(pw, length, s.serverCodePage);
  desUtEncKey(pw, length, kp);

  if (desUtRandKey(r1) != 0 || desUtRandKey(r2) != 0) {
    wipe();
    TRLOG_NLS(TR_SESSION, 10044, kSessAuthFailed);
    s.errorFlag = true;
    return kSessAuthFailed;
  }
  // Stored already, but the encoders in cuAdmCmd and cuUpdVerifier are given the key only when
  // s.encrypted is set, which happens at the end.
  std::memcpy(s.sessionKey, r1, 8);
  std::memcpy(block, r1, 8);
  std::memcpy(block + 8, r2, 8);
  // Both halves are enciphered in place as one chain, so the block with r2 also depends on r1.
  desCBC(kDesEncipher, kp, desSettings().fixedIV, block, 16);
  if (trOn(TR_VERBINFO)) trPrintf(TRACE_SRC, "sessSignOnAuth: sending the client challenge\n");
  int rc = cuSignOnAuth(s, block, 16);
  if (rc != 0) {
    wipe();
    return rc;
  }

  size_t len = 0;
  // Received into the local reply buffer rather than the session's, so that wipe clears it.
  rc = sessRecvVerb(s, reply, sizeof reply, &len);
  if (rc != 0) {
    TRLOG_NLS(TR_SESSION, 10043, rc);
    wipe();
    return rc;
  }
  VerbField data;
  // Sixteen bytes are the least that can hold r2 followed by r3.
  if (verbDecodeSignOnAuth(reply, len, data) != 0 || data.length < 16) {
    wipe();
    return sessProtocolFailure(s, 10042, "sessSignOnAuth");
  }
  // Not covered by wipe, so it is cleared separately once r3 has been copied out.
  uint8_t answer[kVerbAuthBufferSize];
  std::memcpy(answer, data.data, data.length);
  desCBC(kDesDecipher, r1, desSettings().fixedIV, answer, data.length);
  const bool proofOk = std::memcmp(answer, r2, 8) == 0;
  std::memcpy(r3, answer + 8, 8);
  desZero(answer, sizeof answer);
  if (!proofOk) {
    // The server does not know the password: it gets no answer.
    TRLOG_NLS(TR_SESSION, 10046, kSessServerProof);
    s.errorFlag = true;
    wipe();
    return kSessServerProof;
  }
  if (trOn(TR_VERBINFO)) trPrintf(TRACE_SRC, "sessSignOnAuth: server proof accepted\n");
  desCBC(kDesEncipher, r1, desSettings().fixedIV, r3, 8);
  rc = cuSignOnAuth(s, r3, 8);
  wipe();
  if (rc != 0) return rc;
  // Set only after the last message has gone out, so a failed exchange does not switch enciphering
  // on.
  s.encrypted = true;
  if (trOn(TR_VERBINFO)) trPrintf(TRACE_SRC, "sessSignOnAuth: session enciphered\n");
  return 0;
}

int cuGetAuthResult(SessRecord& s) {
  AuthResultFields f;
  const int rc = recvDecoded(s, f, 10410, 10411, 10445, "cuGetAuthResult", verbDecodeAuthResult);
  if (rc != 0) return rc;
  s.authValue1 = f.value1;
  s.authValue2 = f.value2;
  s.authValue3 = f.value3;
  // Any value other than 1 counts as a refusal; the three values above are kept in that case too.
  if (f.accepted != 1) {
    TRLOG_NLS(TR_SESSION, 10412, kSessAuthFailed);
    s.errorFlag = true;
    return kSessAuthFailed;
  }
  return 0;
}

int cuPing(SessRecord& s) {
  if (!s.verbBuffer) return sessProtocolFailure(s, 10414, "cuPing");
  verbPutHeader(s.verbBuffer, kVerbPing, kVerbShortHeader);
  int rc = sessSendVerb(s, s.verbBuffer);
  if (rc != 0) return rc;
  size_t len = 0;
  rc = sessRecvVerb(s, &len);
  if (rc != 0) return rc;
  // The answer has to be a bare Ping verb; anything else is a protocol failure.
  if (verbDecodeBare(s.verbBuffer, len, kVerbPing) != 0)
    return sessProtocolFailure(s, 10417, "cuPing");
  return 0;
}

// ---- the dialogue -------------------------------------------------------

int sessSignOn(SessRecord& s, bool& keepOpen) {
  // Becomes true only when no usable password was obtained, a case in which the challenge has not
  // begun.
  keepOpen = false;
  int rc = cuIdentify(s);
  if (rc == 0) rc = cuGetIdentifyResp(s);
  if (rc != 0) return rc;

  // Has to follow cuGetIdentifyResp, because the file name is derived from the server name
  // received there.
  sessPswdFileName(s);

  rc = cuSignOn(s);
  if (rc != 0) return rc;
  rc = cuGetSignOnResp(s);
  if (rc != 0) {
    s.errorFlag = true;
    return rc;
  }
  // This session type ends its sign-on here: no challenge is made and no AuthResult is read.
  if (s.sessionType == kSessTypeOpenReg) return 0;

  const uint8_t auth = s.signOnFlags[6];
  // With 1 the password challenge comes first, with 0 the dialogue goes straight on to AuthResult,
  // and other values end it as a protocol failure.
  if (auth == 1) {
    desZero(s.sessionKey, sizeof s.sessionKey);
    char buf[kSessPasswordBuffer] = {};
    // A missing callback is treated like one that failed.
    int cb = s.passwordCallback ? s.passwordCallback(s, buf) : -1;
    // Bounded by the buffer size, since the callback might fill the buffer without a terminating
    // zero.
    const size_t len = strnlen(buf, sizeof buf);
    if (cb < 0) {
      rc = kSessCallbackFailed;
    } else if (len == 0 || len > kSessMaxPassword) {
      rc = kSessBadPassword;
    } else {
      rc = sessSignOnAuth(s, buf, len);
    }
    desZero(buf, sizeof buf);
    if (rc == kSessCallbackFailed || rc == kSessBadPassword) {
      // Nothing of the challenge was sent; the caller closes the session.
      TRLOG_NLS(TR_SESSION, 10019, rc);
      keepOpen = true;
      return rc;
    }
    if (rc != 0) {
      TRLOG_NLS(TR_SESSION, 10019, rc);
      s.errorFlag = true;
      return rc;
    }
  } else if (auth != 0) {
    TRLOG_NLS(TR_SESSION, 10020, static_cast<unsigned>(auth));
    return sessProtocolFailure(s, 10019, "sessSignOn");
  }
  rc = cuGetAuthResult(s);
  if (rc != 0) TRLOG_NLS(TR_SESSION, 10021, rc);
  return rc;
}

// ---- password file name -------------------------------------------------

void sessHashServerName(const char* name, char out[9]) {
  // All 64 bytes are hashed, so a shorter name is padded with zeros and a longer one counts only
  // up to its 64th byte. A null name hashes like an empty one.
  uint8_t block[64] = {};
  if (name) std::memcpy(block, name, strnlen(name, sizeof block));
  uint32_t low[16], high[16];
  // Two tables of 16 stand in for one of 256, since CRC entries combine by XOR: x = 0x41 takes
  // low[1] and high[4], that is crcEntry(0x01) ^ crcEntry(0x40). Changing the tables changes the
  // digits and with them the password file's name.
  for (uint32_t n = 0; n < 16; ++n) {
    low[n] = crcEntry(n);
    high[n] = n < 8 ? crcEntry(16 * n) : crcEntry(n);
  }
  uint32_t h = 0xFFFFFFFFu;
  for (uint8_t b : block) {
    const uint32_t x = (h >> 24) ^ b;
    h = (h << 8) ^ low[x % 16] ^ high[x / 16];
  }
  h = ~h;
  int32_t v = static_cast<int32_t>(h);
  // Takes the eight lowest decimal digits, lowest first, and drops higher ones. The remainder of a
  // negative value is negative, hence the abs on the single digit: -123 gives "32100000".
  for (int i = 0; i < 8; ++i) {
    out[i] = static_cast<char>('0' + std::abs(v % 10));
    v /= 10;
  }
  out[8] = '\0';
}

void sessPswdFileName(SessRecord& s) {
  std::string& dir = poOptions().passwordDir;
  // The option is extended in place, and only while it ends in a separator. "/p/" becomes
  // "/p/32100000.PWD", which no longer does, so a later sign-on leaves it as it is.
  if (dir.empty() || (dir.back() != '\\' && dir.back() != '/')) return;
  char digits[9];
  sessHashServerName(s.serverName.c_str(), digits);
  dir += digits;
  dir += ".PWD";
}

// ---- verifier update ----------------------------------------------------

int cuUpdVerifier(SessRecord& s, std::string& oldPassword, std::string& newPassword) {
  // Checked before cuBeginTxn, so an unusable password starts no transaction.
  if (oldPassword.empty() || oldPassword.size() > kSessMaxPassword || newPassword.empty() ||
      newPassword.size() > kSessMaxPassword)
    return kSessBadPassword;
  // Folds the caller's own strings, to match the folding sessSignOnAuth does before it derives the
  // key.
  utUpper(oldPassword);
  utUpper(newPassword);
  if (trOn(TR_VERBINFO)) trPrintf(TRACE_SRC, "cuUpdVerifier: starting the password change\n");
  int rc = cuBeginTxn(s);
  if (rc != 0) return rc;
  if (!s.verbBuffer) return sessProtocolFailure(s, 10413, "cuUpdVerifier");

  VerUpdFields f{oldPassword, newPassword};
  const size_t len = verbEncodeVerUpd(f, s.serverCodePage, s.encrypted ? s.sessionKey : nullptr,
                                      s.verbBuffer, kVerbMaxLength);
  desZero(f.oldPassword.data(), f.oldPassword.size());
  desZero(f.newPassword.data(), f.newPassword.size());
  if (len == 0) return sessProtocolFailure(s, 10413, "cuUpdVerifier");
  rc = sessSendVerb(s, s.verbBuffer);
  // Clears the encoded passwords before the result is examined, so a failed send does not leave
  // them behind.
  if (s.verbBuffer) desZero(s.verbBuffer, len);
  if (rc != 0) {
    TRLOG_NLS(TR_SESSION, 10413, rc);
    return rc;
  }
  uint8_t vote = kVoteCommit, reason = 0;
  rc = cuEndTxn(s, vote, reason);
  if (rc != 0) return rc;
  if (vote != kVoteCommit) {
    // A reason of 0 would read as success, so kSessChangeRefused replaces it; a reason of 7 is
    // returned as 7.
    const int code = reason != 0 ? reason : kSessChangeRefused;
    if (trOn(TR_VERBINFO))
      trPrintf(TRACE_SRC, "cuUpdVerifier: the server refused the change, vote %u reason %u\n",
               vote, reason);
    return code;
  }
  if (trOn(TR_VERBINFO)) trPrintf(TRACE_SRC, "cuUpdVerifier: password changed\n");
  // Reached only after the server voted to commit, so a refused or failed change never gets as far
  // as sessNewPassword.
  return sessNewPassword(s, newPassword.c_str());
}
