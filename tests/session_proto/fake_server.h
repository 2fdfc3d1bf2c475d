/*
 * Plays the server end of a session inside the client's own write call. fWrite hands the bytes to
 * take, which cuts them into verbs; onVerb records each one and queues the answer in toClient,
 * where fRead finds it. The transport functions share the Server that g_server points to, so
 * install has to run before a session is initialised and again whenever a test switches servers.
 * fOpen clears the state of the wire, while the recorded verbs and the counters carry on over
 * reopened connections.
 */
#pragma once
// An in-memory transport (method 99) with a scripted server behind it, for
// the session-layer tests: every complete verb the client writes is decoded
// with the codec and answered at once; tests can replace any answer with raw
// bytes to see how the client survives it.
#include "session/des.h"
#include "session/sess.h"
#include "session/util.h"
#include "session/verb.h"

#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fake {

using Bytes = std::vector<uint8_t>;
inline constexpr int kMethod = 99;

struct Server {
  // Server facts and behaviour.
  int codePage = kCodePageAscii;
  std::string serverName = "SRV1";
  uint8_t signOnResult = 0;
  uint8_t auth = 0;                 // 1: DES challenge
  std::string password = "SECRET";  // as the administrator typed it
  bool wrongProof = false;
  uint8_t authAccepted = 1;
  uint8_t endVote = kVoteCommit, endReason = 0;
  Bytes admResponse;                // AdmCmdResp verbs, concatenated
  std::map<uint32_t, Bytes> replaceReply;  // client verb code -> raw reply
  int dropAfterVerbs = -1;          // the line breaks after that many verbs

  // What happened.
  std::vector<Bytes> verbs;         // every complete client verb
  std::vector<std::string> commands;
  VerUpdFields lastVerUpd;
  bool clientAnsweredChallenge = false;
  bool challengeAnswerOk = false;
  int inits = 0, opens = 0, closes = 0, terms = 0;
  int failOpen = 0;
  int failOpenTimes = -1;            // with failOpen: fail only that many opens

  // Wire state.
  Bytes pending;
  std::deque<uint8_t> toClient;
  bool broken = false;
  uint8_t sessionKey[8] = {};
  bool encrypted = false;
  uint8_t r2[8] = {}, r3[8] = {};
  // 0 while the first SignOnAuth is awaited, 1 while the client's answer to r3 is.
  int authStep = 0;

  std::vector<uint32_t> codes() const {
    std::vector<uint32_t> c;
    for (const auto& v : verbs) {
      VerbHeader h;
      verbReadHeader(v.data(), v.size(), h);
      c.push_back(h.code);
    }
    return c;
  }

  void send(const Bytes& b) { toClient.insert(toClient.end(), b.begin(), b.end()); }
  template <class F>
  void sendBuilt(F encode) {
    // The buffer starts at full size because the encoder needs its capacity, then shrinks to the
    // length the encoder returns.
    Bytes b(kVerbBufferSize);
    b.resize(encode(b.data(), b.size()));
    send(b);
  }

  // Upper-casing comes before the code page conversion, and both before the key derivation. The
  // client is given "secret" and this side holds "SECRET", so the two keys agree only if both
  // sides fold the case and use the same wire bytes.
  void passwordKey(uint8_t kp[8]) const {
    std::string pw = password;
    utUpper(pw);
    Bytes p(pw.begin(), pw.end());
    verbTextToWire(p.data(), p.size(), codePage);
    desUtEncKey(p.data(), p.size(), kp);
  }

  void onVerb(const Bytes& v) {
    verbs.push_back(v);
    // The verb is recorded before this test, so dropAfterVerbs = 1 leaves two verbs in the list:
    // the first answered, the second without a reply.
    if (dropAfterVerbs >= 0 && static_cast<int>(verbs.size()) > dropAfterVerbs) {
      broken = true;
      return;
    }
    VerbHeader h;
    verbReadHeader(v.data(), v.size(), h);
    auto it = replaceReply.find(h.code);
    // A scripted SignOnAuth reply takes the place of the challenge only. The client's second
    // SignOnAuth still goes through the real check below, which is why authStep is moved on here.
    if (it != replaceReply.end() && !(h.code == kVerbSignOnAuth && authStep == 1)) {
      send(it->second);
      if (h.code == kVerbSignOnAuth) authStep = 1;
      return;
    }
    switch (h.code) {
      case kVerbIdentify: {
        IdentifyRespFields f;
        f.codePage = static_cast<uint8_t>(codePage);
        f.serverName = serverName;
        f.serverText2 = "test";
        f.version = 1;
        f.release = 2;
        const uint8_t date[7] = {0x07, 0xEA, 12, 14, 10, 20, 30};
        std::memcpy(f.date, date, 7);
        f.capabilities[0] = 0x40;
        sendBuilt([&](uint8_t* b, size_t c) { return verbEncodeIdentifyResp(f, b, c); });
        break;
      }
      case kVerbSignOn: {
        SignOnRespFields f;
        f.text = "Welcome";
        f.result = signOnResult;
        f.flags[6] = auth;
        sendBuilt([&](uint8_t* b, size_t c) { return verbEncodeSignOnResp(f, codePage, b, c); });
        SignOnFields so;
        verbDecodeSignOn(v.data(), v.size(), codePage, so);
        // Without a challenge the AuthResult follows the SignOnResp directly. A refused sign-on
        // gets none, and neither does session type 2.
        if (signOnResult == 0 && (auth == 0 && so.sessionType != 2)) sendAuthResult();
        break;
      }
      case kVerbSignOnAuth: {
        VerbField d;
        if (verbDecodeSignOnAuth(v.data(), v.size(), d) != 0) break;
        if (authStep == 0) {
          uint8_t kp[8], blk[16];
          passwordKey(kp);
          // The client's 16 bytes are the session key followed by its random r2, enciphered under
          // the password key.
          std::memcpy(blk, d.data, 16);
          desCBC(kDesDecipher, kp, desSettings().fixedIV, blk, 16);
          std::memcpy(sessionKey, blk, 8);
          std::memcpy(r2, blk + 8, 8);
          const uint8_t r3v[8] = {9, 8, 7, 6, 5, 4, 3, 2};
          std::memcpy(r3, r3v, 8);
          uint8_t reply[16];
          std::memcpy(reply, r2, 8);
          // Flipping the bit before enciphering gives the client a well-formed reply in which just
          // the returned r2 is wrong.
          if (wrongProof) reply[0] ^= 1;
          std::memcpy(reply + 8, r3, 8);
          desCBC(kDesEncipher, sessionKey, desSettings().fixedIV, reply, 16);
          sendBuilt([&](uint8_t* b, size_t c) { return verbEncodeSignOnAuth(reply, 16, b, c); });
          authStep = 1;
        } else {
          clientAnsweredChallenge = true;
          uint8_t a[8];
          std::memcpy(a, d.data, 8);
          desCBC(kDesDecipher, sessionKey, desSettings().fixedIV, a, 8);
          // The result is only noted for the test; the AuthResult goes out even if the answer does
          // not match.
          challengeAnswerOk = std::memcmp(a, r3, 8) == 0;
          encrypted = true;
          sendAuthResult();
        }
        break;
      }
      case kVerbAdmCmd: {
        AdmCmdFields f;
        verbDecodeAdmCmd(v.data(), v.size(), codePage, encrypted ? sessionKey : nullptr, f);
        commands.push_back(f.text);
        send(admResponse);
        break;
      }
      case kVerbVerUpd:
        verbDecodeVerUpd(v.data(), v.size(), codePage, encrypted ? sessionKey : nullptr,
                         lastVerUpd);
        // No reply here: the client learns the outcome from the answer to EndTxn.
        break;
      case kVerbEndTxn:
        sendBuilt([&](uint8_t* b, size_t c) {
          return verbEncodeEndTxn({endVote, endReason}, b, c);
        });
        break;
      case kVerbPing: {
        Bytes p(4);
        verbPutHeader(p.data(), kVerbPing, 4);
        send(p);
        break;
      }
      case kVerbConfirm:
        sendBuilt([&](uint8_t* b, size_t c) { return verbEncodeConfirmResp(1, b, c); });
        break;
      default:
        break;
    }
  }

  // An AuthResult answers no verb of its own, so its replacement is looked up here under its own
  // code instead of in onVerb.
  void sendAuthResult() {
    auto it = replaceReply.find(kVerbAuthResult);
    if (it != replaceReply.end()) {
      send(it->second);
      return;
    }
    AuthResultFields a;
    a.accepted = authAccepted;
    sendBuilt([&](uint8_t* b, size_t c) { return verbEncodeAuthResult(a, b, c); });
  }

  void take(const uint8_t* p, size_t n) {
    pending.insert(pending.end(), p, p + n);
    for (;;) {
      VerbHeader h;
      // A write may hold part of a verb or several, so an incomplete one waits in pending for more
      // bytes. A length below the header size stops the loop too; a length of zero would erase
      // nothing and spin forever.
      if (!verbReadHeader(pending.data(), pending.size(), h) || pending.size() < h.length ||
          h.length < h.headerSize)
        return;
      Bytes v(pending.begin(), pending.begin() + h.length);
      pending.erase(pending.begin(), pending.begin() + h.length);
      onVerb(v);
    }
  }
};

inline Server* g_server = nullptr;

// Holds no data; a non-null comm is what tells the tests that the connection is still there.
struct Area : SessCommArea {};

inline int fInit(SessRecord&) {
  ++g_server->inits;
  return 0;
}
inline int fOpen(SessRecord& s) {
  ++g_server->opens;
  // Failed opens count in opens as well. With failOpenTimes = 2 two calls fail and the third
  // succeeds; the default -1 is never counted down, so every open fails.
  if (g_server->failOpen && g_server->failOpenTimes != 0) {
    if (g_server->failOpenTimes > 0) --g_server->failOpenTimes;
    return g_server->failOpen;
  }
  s.comm = std::make_unique<Area>();
  // Bytes left over from an earlier connection would otherwise be read as replies on the new one.
  g_server->broken = false;
  g_server->pending.clear();
  g_server->toClient.clear();
  g_server->authStep = 0;
  g_server->encrypted = false;
  return 0;
}
inline int fRead(SessRecord&, uint8_t* b, size_t n) {
  // Replies are queued during the write, so waiting could bring no more bytes. A short queue is
  // reported as a lost line and nothing is taken from it.
  if (g_server->broken || g_server->toClient.size() < n) return -50;
  for (size_t i = 0; i < n; ++i) {
    b[i] = g_server->toClient.front();
    g_server->toClient.pop_front();
  }
  return 0;
}
inline int fWrite(SessRecord&, const uint8_t* d, size_t n) {
  if (g_server->broken) return -50;
  // Still returns 0 when this verb breaks the line; the client meets the -50 at its next flush,
  // read or write.
  g_server->take(d, n);
  return 0;
}
inline int fFlush(SessRecord&) { return g_server->broken ? -50 : 0; }
inline int fClose(SessRecord& s) {
  ++g_server->closes;
  s.comm.reset();
  return 0;
}
inline int fTerm(SessRecord&) {
  ++g_server->terms;
  return 0;
}

// Keeps a bare pointer: srv must outlive every session call made through it.
inline void install(Server& srv) {
  g_server = &srv;
  sessRegisterTransport({kMethod, "fake", fInit, fOpen, fRead, fWrite, fFlush, fClose, fTerm});
}

// A session record as the administration client fills it.
inline void fill(SessRecord& s, const std::string& password = "secret") {
  s.commMethod = kMethod;
  s.name = "admin";
  s.platform = "WinNT";
  s.repositoryPath = "vrc";
  s.sessionType = 7;
  // The password is captured by value because the callback runs long after fill has returned.
  // Copying one byte less than the buffer leaves the last byte zero in the cleared buffer that the
  // client passes in.
  s.passwordCallback = [password](SessRecord&, char* buf) {
    std::strncpy(buf, password.c_str(), kSessPasswordBuffer - 1);
    return 0;
  };
}

}  // namespace fake
