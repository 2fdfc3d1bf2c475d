// Transactions (BeginTxn / EndTxn) and the Confirm exchange.
#include "session/cutxn.h"

#include "session/options.h"
#include "session/trace.h"
#include "session/verb.h"

#include <cstdio>

// Only a header goes out, and no reply is read here, so a return of 0 says the verb was sent, not
// that the server opened a transaction.
int cuBeginTxn(SessRecord& s) {
  uint8_t verb[kVerbShortHeader];
  verbPutHeader(verb, kVerbBeginTxn, kVerbShortHeader);
  if (trOn(TR_VERBINFO)) trPrintf(TRACE_SRC, "cuBeginTxn: sending BeginTxn\n");
  return sessSendVerb(s, verb);
}

// A return of 0 means the exchange completed, not that the server agreed, so callers must still
// look at vote. On failure both arguments keep the caller's own values.
int cuEndTxn(SessRecord& s, uint8_t& vote, uint8_t& reason) {
  if (!s.verbBuffer) return sessProtocolFailure(s, 10441, "cuEndTxn");
  verbEncodeEndTxn({vote, reason}, s.verbBuffer, kVerbBufferSize);
  if (trOn(TR_VERBINFO))
    trPrintf(TRACE_SRC, "cuEndTxn: vote %u, reason %u\n", vote, reason);
  int rc = sessSendVerb(s, s.verbBuffer);
  if (rc != 0) return rc;
  const int wait = poOptions().endTxnWait;
  if (wait > 0) {
    // The volatile store keeps the compiler from dropping the loop. endTxnWait counts loop rounds,
    // not a unit of time.
    volatile int sink = 0;
    for (int i = 0; i < wait; ++i) sink = i;
    (void)sink;
    std::fflush(stdout);
  }
  size_t len = 0;
  rc = sessRecvVerb(s, &len);
  if (rc != 0) return rc;
  // Decoding into a local leaves vote and reason unchanged when the reply is malformed.
  EndTxnFields f;
  if (verbDecodeEndTxn(s.verbBuffer, len, f) != 0) return sessProtocolFailure(s, 10441, "cuEndTxn");
  vote = f.vote;
  reason = f.reason;
  if (trOn(TR_VERBINFO))
    trPrintf(TRACE_SRC, "cuEndTxn: server vote %u, reason %u\n", vote, reason);
  return 0;
}

// Exchanges through its own 16-byte buffer instead of s.verbBuffer. Any decoded answer other than
// 1 counts as no.
int cuConfirm(SessRecord& s) {
  uint8_t buf[16];
  verbPutHeader(buf, kVerbConfirm, kVerbShortHeader);
  int rc = sessSendVerb(s, buf);
  if (rc != 0) return rc;
  size_t len = 0;
  rc = sessRecvVerb(s, buf, sizeof buf, &len);
  if (rc != 0) return rc;
  uint8_t answer = 0;
  if (verbDecodeConfirmResp(buf, len, answer) != 0) return sessProtocolFailure(s, 10441, "cuConfirm");
  if (trOn(TR_VERBINFO)) trPrintf(TRACE_SRC, "%s\n", answer == 1 ? "Confirm=Yes" : "Confirm=No");
  return answer == 1 ? 0 : kSessConfirmNo;
}

int cuConfirmResp(SessRecord& s, uint8_t answer) {
  uint8_t buf[kConfirmRespSize];
  verbEncodeConfirmResp(answer, buf, sizeof buf);
  return sessSendVerb(s, buf);
}
