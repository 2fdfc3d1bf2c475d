// A transport that plays a fixed byte stream as the server's side and
// swallows whatever the client writes.
#include "fuzz_entry.h"

#include "session/cuadmin.h"
#include "session/cucommon.h"
#include "session/sess.h"
#include "session/verb.h"

#include <cstring>
#include <memory>

namespace {

// sessRegisterTransport files the functions under this number; fill puts the same number into
// commMethod, so the client finds this transport.
constexpr int kStreamMethod = 98;

struct Stream {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
};
// One stream serves the whole process: install rewinds it for a run and sRead moves pos, so two
// runs must not overlap.
Stream g_stream;

struct StreamArea : SessCommArea {};

int sInit(SessRecord&) { return 0; }
int sOpen(SessRecord& s) {
  s.comm = std::make_unique<StreamArea>();
  return 0;
}
int sRead(SessRecord&, uint8_t* b, size_t n) {
  // A read is all or nothing: with 10 bytes, pos at 8 and n of 4, only 2 are left, so -50 comes
  // back and pos stays. As pos never passes size, the subtraction cannot wrap.
  if (g_stream.size - g_stream.pos < n) return -50;
  if (n) std::memcpy(b, g_stream.data + g_stream.pos, n);
  g_stream.pos += n;
  return 0;
}
int sWrite(SessRecord&, const uint8_t*, size_t) { return 0; }
int sFlush(SessRecord&) { return 0; }
int sClose(SessRecord& s) {
  s.comm.reset();
  return 0;
}
int sTerm(SessRecord&) { return 0; }

void install(const uint8_t* data, size_t size) {
  static bool registered = false;
  if (!registered) {
    sessRegisterTransport(
        {kStreamMethod, "stream", sInit, sOpen, sRead, sWrite, sFlush, sClose, sTerm});
    registered = true;
  }
  // Only the pointer is kept, so the caller's bytes must outlive the run.
  g_stream = {data, size, 0};
}

void fill(SessRecord& s) {
  s.commMethod = kStreamMethod;
  s.name = "fuzz";
  s.platform = "WinNT";
  s.passwordCallback = [](SessRecord&, char* buf) {
    std::strcpy(buf, "secret");
    return 0;
  };
}

}  // namespace

int fuzzVerbReceiver(const uint8_t* data, size_t size) {
  install(data, size);
  SessRecord s;
  fill(s);
  int rc = sessInit(s);
  if (rc == 0) rc = sessFindTransport(kStreamMethod)->open(s);
  // The transport is opened directly and the state set by hand, so no sign-on consumes the stream
  // and its first bytes already reach sessRecvVerb.
  if (rc == 0) s.state = sOpened;
  for (int i = 0; rc == 0 && i < 64; ++i) {
    size_t len = 0;
    rc = sessRecvVerb(s, &len);
    if (rc != 0) break;
    const uint8_t* v = s.verbBuffer;
    IdentifyRespFields ir;
    SignOnRespFields sr;
    AuthResultFields ar;
    EndTxnFields et;
    VerbField f;
    AdmCmdFields ac;
    VerUpdFields vu;
    SignOnFields so;
    uint8_t answer = 0;
    const uint8_t key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Every decoder gets every verb, whatever its kind, and the results are dropped: a decoder
    // must cope with a verb that is not its own.
    verbDecodeIdentifyResp(v, len, ir);
    verbDecodeSignOnResp(v, len, kCodePageEbcdic, sr);
    verbDecodeAuthResult(v, len, ar);
    verbDecodeEndTxn(v, len, et);
    verbDecodeSignOnAuth(v, len, f);
    verbDecodeAdmCmdResp(v, len, f);
    verbDecodeConfirmResp(v, len, answer);
    verbDecodeAdmCmd(v, len, kCodePageEbcdic, key, ac);
    verbDecodeVerUpd(v, len, kCodePageAscii, key, vu);
    verbDecodeSignOn(v, len, kCodePageEbcdic, so);
  }
  sessClose(s);
  sessTerminate(s);
  return rc;
}

int fuzzSignOn(const uint8_t* data, size_t size) {
  install(data, size);
  SessRecord s;
  fill(s);
  int rc = sessInit(s);
  if (rc == 0) rc = sessOpen(s);
  if (rc == 0) rc = cuAdmCmd(s, "Query Admin", 1, 0);
  // The first failure ends the loop, at the latest when the stream runs out; 16 bounds the number
  // of replies. After a stream with one good reply, the second pass returns -50.
  for (int i = 0; rc == 0 && i < 16; ++i) {
    const uint8_t* body = nullptr;
    size_t n = 0;
    rc = cuGetAdmCmdResp(s, body, n);
  }
  sessClose(s);
  sessTerminate(s);
  return rc;
}
