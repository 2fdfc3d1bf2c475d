// Session states, sign-on with and without the DES challenge, administrative
// commands, transactions and the verifier update, against an in-memory
// scripted server; malformed and missing replies end the session cleanly.
#include "fake_server.h"

#include "session/cuadmin.h"
#include "session/cucommon.h"
#include "session/cutxn.h"
#include "session/options.h"
#include "session/trace.h"
#include "trace_capture.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using fake::Bytes;

Bytes txt(const char* s) { return Bytes(s, s + std::strlen(s)); }
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The smallest complete command response, one message and the end mark, already cut into
// AdmCmdResp verbs as the server would send them.
Bytes endResponse(uint16_t rc = 0) {
  VerbResponseBuilder b;
  b.message("ANR0000I done").end(rc);
  Bytes out;
  for (auto& v : verbSplitAdmCmdResp(b.bytes())) out.insert(out.end(), v.begin(), v.end());
  return out;
}

// Every test starts with a fresh server and record. TearDown closes and terminates through
// g_server, so a test that installs a local server has to install srv again before it ends;
// otherwise the pointer would refer to a destroyed object.
class SessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::install(srv);
    fake::fill(s);
    srv.admResponse = endResponse();
  }
  void TearDown() override {
    sessClose(s);
    sessTerminate(s);
    // The options are shared by the whole process and a successful open may rewrite this one, so
    // it must not leak into the next test.
    poOptions().passwordDir.clear();
  }
  int open() {
    int rc = sessInit(s);
    return rc ? rc : sessOpen(s);
  }
  fake::Server srv;
  SessRecord s;
};

// ---- states -------------------------------------------------------------

TEST_F(SessionTest, InitWithoutTransportKeepsTheState) {
  // None of these methods has a transport here. The state must stay sUninit, and the fake
  // transport must not be called in place of the one asked for.
  for (int method : {2, 3, 4, 5, 6, 10, 11, 12}) {
    s.commMethod = method;
    EXPECT_EQ(kSessNoTransport, sessInit(s)) << method;
    EXPECT_EQ(s.state, sUninit);
  }
  EXPECT_EQ(srv.inits, 0);
}

// A call in the wrong state does more than fail: it moves the session to sTRANSERR, from which
// sessInit starts over. The empty verb list at the end proves that no refused call reached the
// wire.
TEST_F(SessionTest, VerbsAreRefusedUnlessOpen) {
  uint8_t ping[4];
  verbPutHeader(ping, kVerbPing, 4);
  EXPECT_EQ(kSessProtocol, sessSendVerb(s, ping));  // uninitialised
  EXPECT_EQ(s.state, sTRANSERR);
  ASSERT_EQ(0, sessInit(s));  // starts afresh from sTRANSERR
  EXPECT_EQ(s.state, sInit);
  EXPECT_EQ(kSessProtocol, sessSendVerb(s, ping));
  EXPECT_EQ(kSessProtocol, sessRecvVerb(s));
  EXPECT_EQ(kSessProtocol, sessFlushVerb(s));
  EXPECT_EQ(kSessProtocol, cuAdmCmd(s, "QUERY ADMIN", 1, 0));
  EXPECT_EQ(s.state, sTRANSERR);
  EXPECT_TRUE(srv.verbs.empty());
}

// The refused second open puts a live session into sTRANSERR. Terminate then reports the wrong
// state, yet it must close the transport and free the verb buffer, or both would leak. The
// counters staying at 1 show that the repeated calls do not release anything twice.
TEST_F(SessionTest, TerminateOnOpenSessionIsRefusedButReleasesEverything) {
  ASSERT_EQ(0, open());
  EXPECT_EQ(kSessProtocol, sessOpen(s));  // already open: refused
  EXPECT_EQ(s.state, sTRANSERR);
  EXPECT_EQ(kSessProtocol, sessTerminate(s));
  EXPECT_EQ(s.state, sTRANSERR);
  EXPECT_EQ(srv.closes, 1);
  EXPECT_EQ(srv.terms, 1);
  EXPECT_EQ(s.comm, nullptr);
  EXPECT_EQ(s.verbBuffer, nullptr);
  // Close and terminate again do no harm; init starts over.
  EXPECT_EQ(kSessProtocol, sessClose(s));
  EXPECT_EQ(kSessProtocol, sessTerminate(s));
  EXPECT_EQ(srv.closes, 1);
  EXPECT_EQ(srv.terms, 1);
  ASSERT_EQ(0, open());
  EXPECT_EQ(s.state, sSignedOn);
}

// Close goes back to sInit, not sUninit, so the record can be opened again without another init.
// The second close returns 0 but does not reach the transport, as closes stays at 1.
TEST_F(SessionTest, CloseSendsSignOffAndTwiceIsHarmless) {
  ASSERT_EQ(0, open());
  EXPECT_EQ(0, sessClose(s));
  EXPECT_EQ(srv.codes().back(), kVerbSignOff);
  EXPECT_EQ(s.state, sInit);
  EXPECT_EQ(0, sessClose(s));
  EXPECT_EQ(srv.closes, 1);
  EXPECT_TRUE(s.serverName.empty());
  EXPECT_EQ(0, sessTerminate(s));
  EXPECT_EQ(s.state, sUninit);
  EXPECT_EQ(srv.terms, 1);
}

TEST_F(SessionTest, AlternateSessionAnswers115) {
  s.alternateSession = true;
  EXPECT_EQ(kSessAlternate, sessInit(s));
  EXPECT_EQ(kSessAlternate, sessOpen(s));
  EXPECT_EQ(kSessAlternate, sessClose(s));
  EXPECT_EQ(kSessAlternate, sessNewPassword(s, "X"));
  // The same alternate session now gets 0 from sessNewPassword: the refusal depends on both flags.
  s.callerOwnedBuffers = true;
  EXPECT_EQ(0, sessNewPassword(s, "X"));
}

TEST_F(SessionTest, TransportOpenFailureIsReturned) {
  srv.failOpen = -53;
  ASSERT_EQ(0, sessInit(s));
  // The transport's own code comes back unchanged, and sInit allows another attempt.
  EXPECT_EQ(-53, sessOpen(s));
  EXPECT_EQ(s.state, sInit);
  EXPECT_TRUE(srv.verbs.empty());
}

// The progress callback receives nothing but numbers, so its record has to be a global; the test
// clears it before use.
std::vector<int> g_actions;
void recordAction(int action, int, int, int, int) { g_actions.push_back(action); }

TEST_F(SessionTest, RestartReopensAfterTransportFailures) {
  auto& o = poOptions();
  // Saved and put back by hand, because TearDown resets only passwordDir.
  const int duration = o.commRestartDuration, interval = o.commRestartInterval;
  o.commRestartDuration = 0;
  EXPECT_EQ(kSessNoRestart, sessRestart(s));
  o.commRestartDuration = 9999;
  o.commRestartInterval = 0;
  sessRegisterRestartProgress(recordAction);
  ASSERT_EQ(0, sessInit(s));
  // Two opens fail with a negative code and the third succeeds, hence opens is 3 below.
  srv.failOpen = -50;
  srv.failOpenTimes = 2;
  g_actions.clear();
  EXPECT_EQ(0, sessRestart(s));
  EXPECT_EQ(s.state, sSignedOn);
  EXPECT_EQ(srv.opens, 3);
  // The counts fit the three attempts: 2 occurs three times, 3 twice as the failed opens do, and 4
  // once at the end.
  EXPECT_EQ(g_actions, (std::vector<int>{0, 1, 1, 2, 3, 1, 2, 3, 1, 2, 4}));
  // A refusal by the server (a positive code) ends the attempts at once.
  sessClose(s);
  // failOpenTimes has run down to 0, so the transport opens again and the server's refusal
  // decides: 50 + 2 = 52. One more open, from 3 to 4, shows that there was no second try.
  srv.signOnResult = 2;
  EXPECT_EQ(52, sessRestart(s));
  EXPECT_EQ(srv.opens, 4);
  sessRegisterRestartProgress(nullptr);
  o.commRestartDuration = duration;
  o.commRestartInterval = interval;
}

// ---- sign-on ------------------------------------------------------------

TEST_F(SessionTest, SignOnWithoutAuthentication) {
  ASSERT_EQ(0, open());
  EXPECT_EQ(s.state, sSignedOn);
  EXPECT_FALSE(s.encrypted);
  EXPECT_EQ(srv.codes(), (std::vector<uint32_t>{kVerbIdentify, kVerbSignOn}));
  // Identify is a bare header: length 4, then the code.
  EXPECT_EQ(srv.verbs[0], (Bytes{0x00, 0x04, 0x1D, 0xA5}));
  // 0x37 is 55 bytes: 42 fixed ones and 13 of text. The fixed part holds offset and length pairs
  // into that text: 0/5 for WinNT, 5/5 for ADMIN, 10/0 for an empty field and 10/3 for vrc. The
  // name was set as "admin", so this also checks that it is upper-cased.
  EXPECT_EQ(srv.verbs[1],
            cat({{0x00, 0x37, 0x1A, 0xA5, 0x67, 0x00, 0x00, 0x00, 0x05, 0x07, 0x01, 0x00, 0x05,
                  0x00, 0x05, 0x00, 0x0A, 0x00, 0x00, 0x01, 0x00, 0x0A, 0x00, 0x03, '*', '?', 0xDC},
                 Bytes(15, 0), txt("WinNTADMINvrc")}));
  EXPECT_EQ(s.serverName, "SRV1");
  EXPECT_EQ(s.serverText2, "test");
  EXPECT_EQ(s.serverCodePage, kCodePageAscii);
  EXPECT_EQ(s.serverRelease, 2);
  EXPECT_EQ(s.serverDate.day, 14);
  // The server sends 0x40 in the first capability byte. Bit 1 is set and bit 0 is not, so the bits
  // are counted from the high end, with 0x80 as number 0.
  EXPECT_TRUE(s.serverCapability(1));
  EXPECT_FALSE(s.serverCapability(0));
  EXPECT_EQ(s.signOnText, "Welcome");
}

TEST_F(SessionTest, SignOnWithChallengeEnciphersCommands) {
  srv.auth = 1;
  ASSERT_EQ(0, open());
  EXPECT_TRUE(s.encrypted);
  EXPECT_TRUE(srv.clientAnsweredChallenge);
  EXPECT_TRUE(srv.challengeAnswerOk);
  // Equal keys on both sides show that the server recovered the key the client had sent under the
  // password key.
  EXPECT_EQ(0, std::memcmp(s.sessionKey, srv.sessionKey, 8));
  ASSERT_EQ(0, cuAdmCmd(s, "QUERY SESSION", 1, 0));
  ASSERT_EQ(srv.commands.size(), 1u);
  EXPECT_EQ(srv.commands[0], "QUERY SESSION");
  // On the wire the text is not readable.
  const Bytes& v = srv.verbs.back();
  // 10 bytes in front and 13 of text: enciphering keeps the length, since the 5 bytes behind the
  // whole block are XORed instead of padded.
  EXPECT_EQ(v.size(), 23u);
  EXPECT_NE(Bytes(v.begin() + 10, v.end()), txt("QUERY SESSION"));
}

TEST_F(SessionTest, EbcdicServerWithChallenge) {
  srv.codePage = kCodePageEbcdic;
  // The fake server derives the password key from EBCDIC bytes, so this sign-on succeeds only if
  // the client converts the password before it derives its own key.
  srv.auth = 1;
  ASSERT_EQ(0, open());
  EXPECT_EQ(s.serverName, "SRV1");
  const Bytes& signOn = srv.verbs[1];
  // The two bytes are '*' and '?' in EBCDIC, and the range from 47 is ADMIN. The fixed part of
  // SignOn is converted along with the text.
  EXPECT_EQ(signOn[24], 0x5C);
  EXPECT_EQ(signOn[25], 0x6F);
  EXPECT_EQ(Bytes(signOn.begin() + 47, signOn.begin() + 52), (Bytes{0xC1, 0xC4, 0xD4, 0xC9, 0xD5}));
  ASSERT_EQ(0, cuAdmCmd(s, "query admin *", 1, 0));
  EXPECT_EQ(srv.commands[0], "query admin *");
}

// The client has to check the returned r2 before it answers r3. With one bit wrong it must stop
// there: no second SignOnAuth, no switch to enciphered commands, and the session key wiped.
TEST_F(SessionTest, WrongPasswordOrProofFails138WithoutAnswer) {
  srv.auth = 1;
  srv.wrongProof = true;
  ASSERT_EQ(0, sessInit(s));
  EXPECT_EQ(kSessServerProof, sessOpen(s));
  EXPECT_FALSE(srv.clientAnsweredChallenge);
  EXPECT_FALSE(s.encrypted);
  EXPECT_EQ(s.state, sInit);
  EXPECT_EQ(srv.codes().back(), kVerbSignOnAuth);  // no SignOff either
  EXPECT_EQ(srv.closes, 1);
  for (uint8_t b : s.sessionKey) EXPECT_EQ(b, 0);
}

TEST_F(SessionTest, AuthResultRefusalAndShortAuthResult) {
  srv.auth = 1;
  srv.authAccepted = 0;
  ASSERT_EQ(0, sessInit(s));
  EXPECT_EQ(kSessAuthFailed, sessOpen(s));
  EXPECT_EQ(s.state, sInit);

  fake::Server srv2;
  fake::install(srv2);
  // A header without the accepted byte. srv2 asks for no challenge, so this reply comes straight
  // after the SignOnResp.
  srv2.replaceReply[kVerbAuthResult] = {0x00, 0x04, 0x11, 0xA5};
  SessRecord t;
  fake::fill(t);
  ASSERT_EQ(0, sessInit(t));
  EXPECT_EQ(kSessProtocol, sessOpen(t));
  EXPECT_NE(t.state, sSignedOn);
  sessClose(t);
  sessTerminate(t);
  // srv2 ends with this test while TearDown still closes s, so the pointer must go back to srv.
  fake::install(srv);
}

TEST_F(SessionTest, RefusedSignOnGives50PlusResult) {
  srv.signOnResult = 2;
  ASSERT_EQ(0, sessInit(s));
  EXPECT_EQ(52, sessOpen(s));
  EXPECT_EQ(s.state, sInit);
  EXPECT_EQ(srv.codes().back(), kVerbSignOn);  // the error flag suppressed SignOff
}

TEST_F(SessionTest, OpenRegistrationSkipsChallengeAndAuthResult) {
  srv.auth = 1;
  // The server announces a challenge, but type 2 must ignore it and expect no AuthResult either.
  // The empty queue shows that nothing was left unread to be taken for a later reply.
  s.sessionType = 2;
  ASSERT_EQ(0, open());
  EXPECT_EQ(srv.codes(), (std::vector<uint32_t>{kVerbIdentify, kVerbSignOn}));
  EXPECT_TRUE(srv.toClient.empty());
}

TEST_F(SessionTest, PasswordCallbackFailuresAndEmptyPassword) {
  struct Case {
    int cbResult;
    const char* password;
    int expect;
  } cases[] = {{-1, "x", kSessCallbackFailed}, {-5, "x", kSessCallbackFailed}, {0, "", kSessBadPassword}};
  for (const auto& c : cases) {
    fake::Server local;
    local.auth = 1;
    fake::install(local);
    SessRecord t;
    fake::fill(t);
    t.passwordCallback = [c](SessRecord&, char* buf) {
      for (size_t i = 0; i < kSessPasswordBuffer; ++i) EXPECT_EQ(buf[i], 0);
      std::strcpy(buf, c.password);
      return c.cbResult;
    };
    ASSERT_EQ(0, sessInit(t));
    EXPECT_EQ(c.expect, sessOpen(t)) << c.cbResult << " '" << c.password << "'";
    // The callback runs only after the SignOnResp has asked for a challenge, so both verbs are
    // already out, and neither a SignOnAuth nor a SignOff follows the failure.
    EXPECT_EQ(local.codes(), (std::vector<uint32_t>{kVerbIdentify, kVerbSignOn}));
    // Returns 0 because a local failure leaves the session in a regular state, unlike a malformed
    // reply, after which terminate answers kSessProtocol.
    EXPECT_EQ(0, sessClose(t));
    EXPECT_EQ(0, sessTerminate(t));
    EXPECT_EQ(local.closes, 1);
  }
  fake::install(srv);
}

TEST_F(SessionTest, UnknownAuthenticationValue) {
  // Neither 0 nor 1: an unknown value must not pass as "no authentication".
  srv.auth = 7;
  ASSERT_EQ(0, sessInit(s));
  EXPECT_EQ(kSessProtocol, sessOpen(s));
  EXPECT_EQ(srv.codes().size(), 2u);
}

TEST_F(SessionTest, EncryptedFlagIsClearedByEveryOpen) {
  srv.auth = 1;
  ASSERT_EQ(0, open());
  ASSERT_TRUE(s.encrypted);
  sessClose(s);
  // The same record signs on again, now without a challenge. A flag left from the first open would
  // encipher the command under an old key, and the server would read garbage.
  srv.auth = 0;
  ASSERT_EQ(0, sessOpen(s));
  EXPECT_FALSE(s.encrypted);
  ASSERT_EQ(0, cuAdmCmd(s, "QUERY ADMIN", 1, 0));
  EXPECT_EQ(Bytes(srv.verbs.back().begin() + 10, srv.verbs.back().end()), txt("QUERY ADMIN"));
}

TEST_F(SessionTest, MalformedRepliesEndTheSessionWith136) {
  Bytes ident(kVerbBufferSize);
  IdentifyRespFields good;
  good.serverName = "SRV";
  ident.resize(verbEncodeIdentifyResp(good, ident.data(), ident.size()));
  Bytes shortIdent = {0x00, 0x10, 0x1E, 0xA5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Bytes outside = ident;
  outside[16] = 0x40;  // server name runs past the verb
  // An extended header: short length 0 with 0x08, then code 0x1E and length 0x00010000, that is
  // 65536, as four-byte numbers. The client must refuse it from the header alone, before reading a
  // body.
  Bytes huge = {0x00, 0x00, 0x08, 0xA5, 0x00, 0x00, 0x00, 0x1E, 0x00, 0x01, 0x00, 0x00};
  Bytes belowHeader = {0x00, 0x03, 0x1E, 0xA5};
  // A well-formed EndTxn, so that only its kind is wrong.
  Bytes wrongVerb = {0x00, 0x06, 0x13, 0xA5, 0x01, 0x00};
  Bytes shortSignOnResp = {0x00, 0x08, 0x1C, 0xA5, 0x00, 0x00, 0x00, 0x00};
  // Here "on" is the client verb whose answer gets replaced. The overlong SignOnAuth carries 80
  // bytes, 0x58 = 88 with its 8 bytes in front; the short one carries 4 where r2 and r3 take 16.
  struct Case {
    const char* what;
    uint32_t on;
    Bytes reply;
  } cases[] = {
      {"IdentifyResp too short", kVerbIdentify, shortIdent},
      {"descriptor outside", kVerbIdentify, outside},
      {"longer than the buffer", kVerbIdentify, huge},
      {"length below header", kVerbIdentify, belowHeader},
      {"wrong verb", kVerbIdentify, wrongVerb},
      {"SignOnResp too short", kVerbSignOn, shortSignOnResp},
      {"SignOnAuth too long", kVerbSignOnAuth, cat({{0x00, 0x58, 0x16, 0xA5, 0x00, 0x00, 0x00, 0x50}, Bytes(80, 1)})},
      {"SignOnAuth too little data", kVerbSignOnAuth, {0x00, 0x0C, 0x16, 0xA5, 0x00, 0x00, 0x00, 0x04, 1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    fake::Server local;
    // All rows ask for the challenge so that the SignOnAuth rows are reached; the others fail
    // before it matters.
    local.auth = 1;
    local.replaceReply[c.on] = c.reply;
    fake::install(local);
    SessRecord t;
    fake::fill(t);
    ASSERT_EQ(0, sessInit(t));
    EXPECT_EQ(kSessProtocol, sessOpen(t)) << c.what;
    EXPECT_EQ(t.comm, nullptr) << c.what;
    EXPECT_FALSE(t.encrypted) << c.what;
    EXPECT_EQ(local.codes().back(), c.on) << c.what;  // no SignOff into a broken stream
    uint8_t ping[4];
    verbPutHeader(ping, kVerbPing, 4);
    // Refused by the state, not by the missing connection: a malformed reply leaves sTRANSERR,
    // while a refused sign-on falls back to sInit.
    EXPECT_EQ(kSessProtocol, sessSendVerb(t, ping)) << c.what;
    sessClose(t);
    EXPECT_EQ(kSessProtocol, sessTerminate(t)) << c.what;  // refused from sTRANSERR, yet released
    EXPECT_EQ(t.verbBuffer, nullptr);
    EXPECT_EQ(local.terms, 1) << c.what;
  }
  fake::install(srv);
}

TEST_F(SessionTest, LostConnectionDuringSignOn) {
  // Identify is answered; SignOn is recorded but gets no reply.
  srv.dropAfterVerbs = 1;
  ASSERT_EQ(0, sessInit(s));
  EXPECT_EQ(-50, sessOpen(s));
  EXPECT_EQ(s.state, sInit);
  // The error flag keeps the close from sending a SignOff down the dead line, so the server has
  // seen just two verbs.
  EXPECT_TRUE(s.errorFlag);
  EXPECT_EQ(srv.closes, 1);
  EXPECT_EQ(srv.codes().size(), 2u);  // nothing after the failure
}

TEST_F(SessionTest, PasswordDirectoryGetsTheServerHash) {
  poOptions().passwordDir = "/var/lib/vrt/";
  // A value ending in a slash is completed with eight digits hashed from the server name and
  // ".PWD", so each server gets its own file. A second open of the same server must arrive at the
  // same name and not append to it again.
  ASSERT_EQ(0, open());
  char digits[9];
  sessHashServerName("SRV1", digits);
  EXPECT_EQ(poOptions().passwordDir, std::string("/var/lib/vrt/") + digits + ".PWD");
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(digits[i] >= '0' && digits[i] <= '9');
  sessClose(s);
  ASSERT_EQ(0, sessOpen(s));
  EXPECT_EQ(poOptions().passwordDir, std::string("/var/lib/vrt/") + digits + ".PWD");
  char other[9];
  sessHashServerName("SRV2", other);
  EXPECT_STRNE(digits, other);
  // Without the closing slash the value is taken as it stands.
  poOptions().passwordDir = "/var/lib/vrt";
  sessPswdFileName(s);
  EXPECT_EQ(poOptions().passwordDir, "/var/lib/vrt");
}

// ---- administrative commands --------------------------------------------

TEST_F(SessionTest, AdmCmdAndResponseAcrossVerbs) {
  VerbResponseBuilder b;
  b.beginTable("Admins", {{1, 0, "Name"}}).textCell(1, "ADMIN").textCell(1, "OTHER").endTable().end(0);
  // At most 7 data bytes per verb, so table entries are torn apart at verb borders and the pieces
  // must join up without gaps.
  Bytes wire;
  for (auto& v : verbSplitAdmCmdResp(b.bytes(), 7)) wire.insert(wire.end(), v.begin(), v.end());
  srv.admResponse = wire;
  ASSERT_EQ(0, open());
  ASSERT_EQ(0, cuAdmCmd(s, "Query Admin", 1, 0));
  // 0x15 is 21: 10 bytes and the 11 characters of the command, whose case is kept, unlike that of
  // the name at sign-on.
  EXPECT_EQ(srv.verbs.back(), cat({{0x00, 0x15, 0xF0, 0xA5, 0x00, 0x00, 0x00, 0x0B, 0x01, 0x00}, txt("Query Admin")}));
  Bytes body;
  while (body.size() < b.bytes().size()) {
    const uint8_t* p = nullptr;
    size_t n = 0;
    ASSERT_EQ(0, cuGetAdmCmdResp(s, p, n));
    ASSERT_LE(n, 7u);
    body.insert(body.end(), p, p + n);
  }
  EXPECT_EQ(body, b.bytes());
}

TEST_F(SessionTest, ExtendedHeaderAdmCmdRespIsReadWithItsHeaderSize) {
  VerbResponseBuilder b;
  b.message("hello").end(0);
  // The last argument asks for the extended header, and 100 bytes hold the whole response in one
  // verb. Data located by the short header's size would start too early and fail the comparison.
  srv.admResponse = verbSplitAdmCmdResp(b.bytes(), 100, true)[0];
  ASSERT_EQ(0, open());
  ASSERT_EQ(0, cuAdmCmd(s, "Q STATUS", 1, 0));
  const uint8_t* p = nullptr;
  size_t n = 0;
  ASSERT_EQ(0, cuGetAdmCmdResp(s, p, n));
  EXPECT_EQ(Bytes(p, p + n), b.bytes());
}

TEST_F(SessionTest, AdmCmdRespOfAnotherKindEndsTheSession) {
  srv.admResponse = {0x00, 0x06, 0x13, 0xA5, 0x01, 0x00};
  ASSERT_EQ(0, open());
  ASSERT_EQ(0, cuAdmCmd(s, "Q STATUS", 1, 0));
  // Values that are neither null nor zero, so that the checks below prove the call resets both
  // outputs on failure.
  const uint8_t* p = reinterpret_cast<const uint8_t*>(1);
  size_t n = 9;
  EXPECT_EQ(kSessProtocol, cuGetAdmCmdResp(s, p, n));
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(kSessProtocol, cuAdmCmd(s, "Q STATUS", 1, 0));
  // Still one command: the second was refused before anything was written.
  EXPECT_EQ(srv.commands.size(), 1u);
}

TEST_F(SessionTest, OverlongCommandIsRefusedUnsent) {
  ASSERT_EQ(0, open());
  const size_t before = srv.verbs.size();
  // One character too many gives the same code as a wrong state, but the session stays signed on
  // because nothing was sent. The longest permitted command then fills a verb to exactly
  // kVerbMaxLength.
  EXPECT_EQ(kSessProtocol, cuAdmCmd(s, std::string(kCuMaxCommand + 1, 'A'), 1, 0));
  EXPECT_EQ(srv.verbs.size(), before);
  EXPECT_EQ(s.state, sSignedOn);
  EXPECT_EQ(0, cuAdmCmd(s, std::string(kCuMaxCommand, 'A'), 1, 0));
  EXPECT_EQ(srv.verbs.back().size(), kVerbMaxLength);
}

// The password is the fourth word of a register or update command, in whatever case the command is
// typed. A fourth word such as DOMain=X is an option and stays visible. The mask is eight
// asterisks whatever the length, so "pw" gives away nothing, and the spacing between words is
// kept.
TEST(CommandMask, PasswordsOfRegisterAndUpdateAreHidden) {
  struct {
    const char* in;
    const char* out;
  } rows[] = {
      {"REGister Node NODE1 secret DOMain=STANDARD", "REGister Node NODE1 ******** DOMain=STANDARD"},
      {"UPDate ADMIN BOB newpw CONtact=\"x\"", "UPDate ADMIN BOB ******** CONtact=\"x\""},
      {"Register ADMIN  ann  pw", "Register ADMIN  ann  ********"},
      {"UPDate Node N1 DOMain=X", "UPDate Node N1 DOMain=X"},
      {"Query Admin", "Query Admin"},
      {"GRANT AUTH BOB CLASSES=SYSTEM", "GRANT AUTH BOB CLASSES=SYSTEM"},
  };
  for (const auto& r : rows) EXPECT_EQ(cuMaskCommand(r.in), r.out) << r.in;
}

TEST_F(SessionTest, CommandTraceMasksPasswordsAndCutsLines) {
  ASSERT_EQ(0, open());
  TraceCapture cap({TR_VERBADMIN});
  ASSERT_EQ(0, cuAdmCmd(s, "UPDate ADMIN BOB topsecret", 1, 0));
  // 100 characters come out as a line of 80 and a continuation line of 20.
  std::string longCmd(100, 'x');
  ASSERT_EQ(0, cuAdmCmd(s, longCmd, 1, 0));
  const std::string t = cap.text();
  EXPECT_EQ(t.find("topsecret"), std::string::npos) << t;
  EXPECT_NE(t.find("UPDate ADMIN BOB ********"), std::string::npos) << t;
  EXPECT_NE(t.find("cuAdmCmd:  " + std::string(80, 'x') + "\n"), std::string::npos) << t;
  EXPECT_NE(t.find("        +  " + std::string(20, 'x') + "\n"), std::string::npos) << t;
}

// ---- transactions and verifier update -----------------------------------

TEST_F(SessionTest, VerifierUpdateCommits) {
  s.sessionType = 8;
  ASSERT_EQ(0, open());
  std::string oldPw = "oldpw", newPw = "newpw";
  EXPECT_EQ(0, cuUpdVerifier(s, oldPw, newPw));
  // The caller's own string is upper-cased in place, not a copy.
  EXPECT_EQ(oldPw, "OLDPW");
  const auto codes = srv.codes();
  // Guards the iterators and indexes below, which count back from the end: two sign-on verbs and
  // three of the transaction.
  ASSERT_GE(codes.size(), 5u);
  EXPECT_EQ(std::vector<uint32_t>(codes.end() - 3, codes.end()),
            (std::vector<uint32_t>{kVerbBeginTxn, kVerbVerUpd, kVerbEndTxn}));
  EXPECT_EQ(srv.verbs[codes.size() - 3], (Bytes{0x00, 0x04, 0x12, 0xA5}));
  // 0x16 is 22: 12 bytes in front and 10 of text, with the old password at 0/5 and the new one at
  // 5/5.
  EXPECT_EQ(srv.verbs[codes.size() - 2],
            cat({{0x00, 0x16, 0xDA, 0xA5, 0x00, 0x00, 0x00, 0x05, 0x00, 0x05, 0x00, 0x05}, txt("OLDPWNEWPW")}));
  EXPECT_EQ(srv.verbs.back(), (Bytes{0x00, 0x06, 0x13, 0xA5, 0x01, 0x00}));
}

TEST_F(SessionTest, VerifierUpdateRefusals) {
  srv.auth = 1;
  s.sessionType = 8;
  ASSERT_EQ(0, open());
  struct {
    uint8_t vote, reason;
    // A refusal returns the server's reason, here 4. Reason 0 would read as success, so it becomes
    // kSessChangeRefused; vote 1 is a commit and gives 0.
    int expect;
  } rows[] = {{2, 4, 4}, {2, 0, kSessChangeRefused}, {1, 0, 0}};
  for (const auto& r : rows) {
    srv.endVote = r.vote;
    srv.endReason = r.reason;
    std::string o = "abcdefghij", n = "Z";
    EXPECT_EQ(r.expect, cuUpdVerifier(s, o, n)) << int(r.vote) << "/" << int(r.reason);
    EXPECT_EQ(srv.lastVerUpd.oldPassword, "ABCDEFGHIJ");
    EXPECT_EQ(srv.lastVerUpd.newPassword, "Z");
  }
  // Enciphered on the wire: 10 bytes and 1 byte, each from the fixed vector.
  std::string o = "abcdefghij", n = "Z";
  cuUpdVerifier(s, o, n);
  // The last verb is EndTxn, so the update is the one before it.
  const Bytes& v = srv.verbs[srv.verbs.size() - 2];
  Bytes expectOld = txt("ABCDEFGHIJ"), expectNew = txt("Z");
  // Each password is enciphered on its own from the fixed vector, not as one run. The old one has
  // a whole block and 2 tail bytes; the new one is a single tail byte, XORed with the enciphered
  // vector.
  desCBC(kDesEncipher, s.sessionKey, desSettings().fixedIV, expectOld.data(), 10);
  desCBC(kDesEncipher, s.sessionKey, desSettings().fixedIV, expectNew.data(), 1);
  EXPECT_EQ(v, cat({{0x00, 0x17, 0xDA, 0xA5, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0x01}, expectOld, expectNew}));
}

TEST_F(SessionTest, VerifierUpdateLengthRule) {
  ASSERT_EQ(0, open());
  const size_t before = srv.verbs.size();
  // One character and 64 are the limits that pass; 65 and 0 are refused before even BeginTxn is
  // sent.
  std::string p65(65, 'a'), p64(64, 'a'), one = "b", empty;
  EXPECT_EQ(kSessBadPassword, cuUpdVerifier(s, p65, one));
  EXPECT_EQ(kSessBadPassword, cuUpdVerifier(s, one, empty));
  EXPECT_EQ(srv.verbs.size(), before);
  EXPECT_EQ(0, cuUpdVerifier(s, p64, one));
}

TEST_F(SessionTest, PingAndConfirm) {
  ASSERT_EQ(0, open());
  EXPECT_EQ(0, cuPing(s));
  EXPECT_EQ(0, cuConfirm(s));
  EXPECT_EQ(0, cuConfirmResp(s, 1));
  EXPECT_EQ(srv.verbs.back(), (Bytes{0x00, 0x05, 0x0A, 0xA5, 0x01}));
  // The same verb with value 2 is a valid "no" and has its own code; the reply of another kind
  // further down is a protocol error. That one comes last because it ends the session.
  srv.replaceReply[kVerbConfirm] = {0x00, 0x05, 0x0A, 0xA5, 0x02};
  EXPECT_EQ(kSessConfirmNo, cuConfirm(s));
  srv.replaceReply[kVerbConfirm] = {0x00, 0x04, 0x18, 0xA5};
  EXPECT_EQ(kSessProtocol, cuConfirm(s));
}

}  // namespace
