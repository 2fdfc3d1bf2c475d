// The test server on its own: scenario checks, answer selection, response
// streaming, and its protocol side driven by a bare peer built on the verb
// codec (sign-on, challenge, commands, transactions, faults, bad input).

#include "rawclient.h"

#include "platform/ipcemu_np.h"
#include "tools/testserver/respstream.h"
#include "tools/testserver/server.h"
#include "tests/testdirs.h"

#include "session/des.h"
#include "session/options.h"
#include "session/verb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <unistd.h>
#include <sys/wait.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

using namespace testserver;
using namespace std::chrono_literals;

namespace {

// The shared scenario. Capabilities are bit numbers counted from the top bit of the first byte, so
// 0 and 9 become 0x80 in byte 0 and 0x40 in byte 1. The three administrators cover a plain
// sign-on, an expired password and a fixed refusal code. Many tests depend on the names, rule
// texts and counts here, so a change in one place shows up in several.
const char* kScenario = R"({
  "server": {"name": "TESTSRV", "level": "3.2.1.4", "codePage": "ASCII",
             "capabilities": [0, 9], "date": "2026-01-02 03:04:05"},
  "admins": [
    {"name": "ADMIN", "password": "secret"},
    {"name": "OLD", "password": "OLDPW", "expired": true},
    {"name": "LOCKED", "password": "X", "refuse": 7}
  ],
  "rules": [
    {"exact": "query admin", "table": {"title": "Admins",
       "columns": [{"id": 10, "type": 1, "name": "Name"}, {"id": 11, "type": 2}],
       "rows": [["ADMIN", 3], ["OTHER", 4]]}},
    {"prefix": "DELETE ", "messages": [{"number": 2034, "severity": "E", "text": "DELETE: nothing"}],
     "returnCode": 11},
    {"regex": "once.*", "times": 1, "returnCode": 5},
    {"exact": "big", "table": {"columns": [{"id": 1, "type": 1}, {"id": 2, "type": 3}],
       "rows": [["row {n}", "{n}"]], "repeat": 20000}},
    {"exact": "hang up", "drop": true}
  ]
})";

// Only the parts named below are taken from the patch; rules or administrators written in it are
// ignored. Authentication can be switched on this way but not off. The faults and drop settings
// are replaced whole, so a patch that leaves them out puts them at their parsed defaults.
Scenario scenario(const std::string& patch = "") {
  Scenario s = parseScenario(kScenario);
  if (!patch.empty()) {
    Scenario p = parseScenario(patch);
    if (p.server.authentication) s.server.authentication = true;
    s.faults = p.faults;
    s.dropAfterCommands = p.dropAfterCommands;
    s.dropTimes = p.dropTimes;
    s.badProof = p.badProof;
  }
  return s;
}

// Reads a whole answer: the bodies of AdmCmdResp verbs up to the one whose
// stream ends with an end record. Returns the joined stream.
std::vector<uint8_t> readAnswer(RawClient& c, size_t* verbs = nullptr) {
  // Bodies are joined before they are looked at, because a record may begin in one verb and finish
  // in the next.
  std::vector<uint8_t> stream;
  for (;;) {
    auto v = c.recvVerb();
    // An empty verb means nothing more could be read. The partial stream goes back to the caller,
    // where endRecord normally reports it as -1.
    if (v.empty()) return stream;
    VerbField body;
    EXPECT_EQ(verbDecodeAdmCmdResp(v.data(), v.size(), body), 0);
    stream.insert(stream.end(), body.data, body.data + body.length);
    if (verbs) ++*verbs;
    // The end record takes seven bytes: the kRespEnd tag, two for the return code and four for the
    // process number. Its tag therefore stands seventh from the end of the joined stream.
    if (stream.size() >= 7 && stream[stream.size() - 7] == kRespEnd) return stream;
  }
}

// The client side of one conversation. The calls have an order: identify learns the code page that
// signOn, challenge and command encode with, challenge fills the session key, and authResult must
// be read before the first command, or its bytes would be taken for the answer.
struct Peer {
  RawClient c;
  int codePage = kCodePageAscii;
  uint8_t key[8] = {};
  // The test sets this itself after a challenge and before authResult, which keeps it only if the
  // server accepted. While it is false, command sends its text without a key, even if challenge
  // has filled one in.
  bool encrypted = false;
  explicit Peer(uint16_t port) : c(port) {}
  explicit Peer(RawClient::Adopt a) : c(a) {}

  // Must come before signOn: until the reply is decoded the peer assumes ASCII, and a server
  // running EBCDIC would get names and commands in the wrong code page.
  IdentifyRespFields identify() {
    IdentifyRespFields f;
    c.sendBare(kVerbIdentify);
    auto v = c.recvVerb();
    EXPECT_EQ(verbDecodeIdentifyResp(v.data(), v.size(), f), 0);
    codePage = f.codePage;
    return f;
  }
  // The session type decides what an expired password means: type 7 is refused with result 2,
  // while type 8 is let in so that the password can be changed.
  SignOnRespFields signOn(const std::string& name, uint8_t type = 7) {
    SignOnFields f;
    f.name = name;
    f.platform = "Linux";
    f.sessionType = type;
    std::vector<uint8_t> b(kVerbMaxLength);
    c.send(b.data(), verbEncodeSignOn(f, codePage, b.data(), b.size()));
    SignOnRespFields r;
    auto v = c.recvVerb();
    EXPECT_EQ(verbDecodeSignOnResp(v.data(), v.size(), codePage, r), 0);
    return r;
  }
  // The client's half of the challenge; `answerRight` false sends a wrong
  // answer to the server's challenge. Returns whether the proof matched.
  bool challenge(const std::string& password, bool answerRight = true) {
    const DesSettings& ds = desSettings();
    std::string pw = password;
    // The scenario keeps passwords in upper case, so "Secret" has to become "SECRET" before a key
    // is made from it. The text is then turned into the server's code page, since the key is
    // derived from the bytes and not from the characters.
    for (char& ch : pw) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    verbTextToWire(reinterpret_cast<uint8_t*>(pw.data()), pw.size(), codePage);
    uint8_t kp[8], r[16], plain[16];
    desUtEncKey(reinterpret_cast<const uint8_t*>(pw.data()), pw.size(), kp);
    // Sixteen random bytes in two halves: the first 8 become the session key, the last 8 are the
    // challenge the server has to give back.
    desUtRandKey(r);
    desUtRandKey(r + 8);
    // The plain halves are saved first because desCBC works in place: after it, r holds only the
    // enciphered form that goes on the wire.
    std::memcpy(plain, r, 16);
    std::memcpy(key, r, 8);
    desCBC(kDesEncipher, kp, ds.fixedIV, r, 16);
    uint8_t b[64];
    c.send(b, verbEncodeSignOnAuth(r, 16, b, sizeof b));
    auto v = c.recvVerb();
    VerbField d;
    EXPECT_EQ(verbDecodeSignOnAuth(v.data(), v.size(), d), 0);
    EXPECT_EQ(d.length, 16u);
    uint8_t back[16];
    std::memcpy(back, d.data, 16);
    // The reply is enciphered under the new session key. Its first 8 bytes should be our second
    // half, which a server can return only if it derived the same password key; its last 8 are the
    // server's own challenge.
    desCBC(kDesDecipher, key, ds.fixedIV, back, 16);
    bool proofOk = std::memcmp(back, plain + 8, 8) == 0;
    uint8_t r3[8];
    std::memcpy(r3, back + 8, 8);
    // One flipped bit is enough for a wrong answer while the server's proof, already compared
    // above, still counts as right.
    if (!answerRight) r3[0] ^= 1;
    // The answer goes back as a single block enciphered from the fixed IV, not chained to a block
    // before it as it was when it arrived.
    desCBC(kDesEncipher, key, ds.fixedIV, r3, 8);
    c.send(b, verbEncodeSignOnAuth(r3, 8, b, sizeof b));
    return proofOk;
  }
  AuthResultFields authResult() {
    AuthResultFields a;
    auto v = c.recvVerb();
    EXPECT_EQ(verbDecodeAuthResult(v.data(), v.size(), a), 0);
    // Encryption survives only if the caller had asked for it and the server accepted; a refusal
    // clears it.
    encrypted = a.accepted == 1 && encrypted;
    return a;
  }
  void command(const std::string& text, bool last = true) {
    AdmCmdFields f;
    f.text = text;
    f.last = last ? 1 : 0;
    std::vector<uint8_t> b(kVerbMaxLength);
    c.send(b.data(), verbEncodeAdmCmd(f, codePage, encrypted ? key : nullptr, b.data(), b.size()));
  }
};

// The end record at the tail of a stream: return code and process number.
std::pair<int, uint32_t> endRecord(const std::vector<uint8_t>& s) {
  // The fallback of -1 cannot be mistaken for a return code, because two unsigned bytes give 0 to
  // 65535.
  if (s.size() < 7 || s[s.size() - 7] != kRespEnd) return {-1, 0};
  const uint8_t* e = s.data() + s.size() - 6;
  // Both numbers are big-endian. Return code bytes 0 and 11, for example, give 0 << 8 | 11 = 11.
  return {e[0] << 8 | e[1], uint32_t(e[2]) << 24 | uint32_t(e[3]) << 16 | uint32_t(e[4]) << 8 | e[5]};
}

}  // namespace

// ---- scenario -------------------------------------------------------------

TEST(Scenario, ShippedScenariosLoad) {
  Scenario demo = loadScenarioFile(std::string(VRT_TESTSERVER_SCENARIOS) + "/demo.json");
  EXPECT_EQ(demo.server.name, "DEMO");
  EXPECT_EQ(demo.server.level[0], 2);
  EXPECT_EQ(demo.server.level[1], 1);
  ASSERT_NE(demo.findAdmin("ADMIN"), nullptr);
  EXPECT_EQ(demo.findAdmin("ADMIN")->password, "ADMIN");
  // The kinds' rule files are read with it: their queries get tables.
  for (const char* q : {"Query Node * Domain=*", "Query Admin * "}) {
    Answer a = answerFor(demo, q);
    // Fatal on purpose: front() on an empty list in the next check would be undefined.
    ASSERT_FALSE(a.items.empty()) << q;
    EXPECT_EQ(a.items.front().kind, AnswerItem::TableItem) << q;
  }
}

TEST(Scenario, RuleFilesStayBesideTheScenario) {
  namespace fs = std::filesystem;
  // The process number in the name keeps test runs going on at the same time out of each other's
  // folder.
  const fs::path dir = fs::temp_directory_path() / ("vrt-rulefiles-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  auto write = [&](const char* name, const char* text) { std::ofstream(dir / name) << text; };
  // A rule file is a bare array of rules, while a scenario is an object; one.json names this one
  // by its plain file name, relative to its own folder.
  write("more.json", R"([{"exact": "Q X", "returnCode": 11}])");
  write("one.json", R"({"rules": [{"exact": "Q A"}], "ruleFiles": ["more.json"]})");
  Scenario s = loadScenarioFile((dir / "one.json").string());
  // One rule of the scenario's own plus one from more.json; the next line shows that the added
  // rule really answers.
  ASSERT_EQ(s.rules.size(), 2u);
  EXPECT_EQ(answerFor(s, "Q X").returnCode, 11);
  // Three refusals: a path that leaves the scenario's folder, a file that does not exist, and a
  // single string where a list is required.
  for (const char* bad : {R"({"ruleFiles": ["../more.json"]})", R"({"ruleFiles": ["missing.json"]})",
                          R"({"ruleFiles": "more.json"})"}) {
    write("bad.json", bad);
    EXPECT_THROW(loadScenarioFile((dir / "bad.json").string()), ScenarioError) << bad;
  }
  fs::remove_all(dir);
}

TEST(Scenario, FactsAreRead) {
  Scenario s = scenario();
  // Bit 0 is the top bit of byte 0, giving 0x80. Bit 9 is bit 1 of byte 1, giving 0x40.
  EXPECT_EQ(s.server.capabilities[0], 0x80);
  EXPECT_EQ(s.server.capabilities[1], 0x40);
  EXPECT_EQ((std::array<uint16_t, 4>{3, 2, 1, 4}), s.server.level);
  EXPECT_EQ(s.findAdmin("ADMIN")->password, "SECRET");  // passwords are kept upper case
  EXPECT_TRUE(s.findAdmin("OLD")->expired);
}

TEST(Scenario, BadScenariosNameTheirFault) {
  // Each case pairs a faulty scenario with words that its error text must contain, mostly the path
  // to the bad value, such as rules[0].returnCode for 70000, which does not fit the two bytes of
  // an end record.
  struct Case {
    const char* json;
    const char* mentions;
  } cases[] = {
      {"{", "not valid JSON"},
      {R"({"serve": {}})", "unknown key \"serve\""},
      {R"({"server": {"codePage": "UTF8"}})", "server.codePage"},
      {R"({"server": {"level": "2.x"}})", "server.level"},
      {R"({"server": {"date": "2026-13-01 00:00:00"}})", "server.date"},
      {R"({"admins": [{"name": "A"}, {"name": "a"}]})", "given twice"},
      {R"({"admins": [{"password": "A"}]})", "admins[0]"},
      {R"({"rules": [{"exact": "Q", "prefix": "Q"}]})", "exactly one of"},
      {R"({"rules": [{"regex": "(("}]})", "rules[0].regex"},
      {R"({"rules": [{"exact": "Q", "returnCode": 70000}]})", "rules[0].returnCode"},
      {R"({"rules": [{"exact": "Q", "table": {"columns": [{"id": 1}], "rows": [[1, 2]]}}]})", "rows[0]"},
      {R"({"rules": [{"exact": "Q", "table": {"columns": [{"id": 1, "type": 2}], "rows": [["x"]]}}]})",
       "rows[0][0]"},
      {R"({"rules": [{"exact": "Q", "table": {"columns": [{"id": 1}], "repeat": 5}}]})", "repeat"},
      {R"({"rules": [{"exact": "Q", "table": {"columns": [{"id": 1, "type": 0}], "rows": [[[1]]]}}]})",
       "aggregate item"},
      {R"({"rules": [{"exact": "Q", "fault": "sometimes"}]})", "unknown fault"},
      {R"({"faults": {"Hello": "drop"}})", "unknown reply"},
      {R"({"rules": [{"exact": "Q", "raw": "abc"}]})", "odd number"},
  };
  for (const auto& c : cases) {
    try {
      parseScenario(c.json);
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const ScenarioError& e) {
      // A thrown error is not enough: the text must name the fault, so a scenario refused for some
      // other reason fails here.
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << c.json << " -> " << e.what();
    }
  }
}

TEST(Scenario, AnswerSelection) {
  // The same scenario object serves all the calls below, and that matters for the "once" rule: its
  // single use is counted from one call to the next.
  Scenario s = scenario();
  EXPECT_EQ(answerFor(s, "QUERY ADMIN").items.size(), 1u);   // exact, any case
  EXPECT_EQ(answerFor(s, "Query Admin").items.size(), 1u);
  // With no rule matching, the answer is the unknown-command one with return code 2. The same 2
  // comes back once the "once" rule is used up.
  EXPECT_EQ(answerFor(s, "query admin x").returnCode, 2);    // exact is exact
  EXPECT_EQ(answerFor(s, "delete admin bob").returnCode, 11);  // prefix
  EXPECT_EQ(answerFor(s, "ONCE more").returnCode, 5);        // regex, used once
  EXPECT_EQ(answerFor(s, "ONCE more").returnCode, 2);
  // The scenario has no rule for COMMIT or ROLLBACK, yet both succeed, in any case, so they are
  // answered apart from the rules.
  EXPECT_EQ(answerFor(s, "commit").returnCode, 0);
  EXPECT_EQ(answerFor(s, "Rollback").returnCode, 0);
  Answer unknown = answerFor(s, "frobnicate now");
  ASSERT_EQ(unknown.items.size(), 1u);
  EXPECT_EQ(unknown.items[0].message.line, "KWR2017E FROBNICATE: Command not recognized by the test server.");
  // A huge command never reaches the regular-expression matcher.
  EXPECT_EQ(answerFor(s, std::string(30000, 'o')).returnCode, 2);
}

// ---- response streaming ---------------------------------------------------

TEST(ResponseWriter, BodiesJoinToTheBuiltStream) {
  // One table with a column for each way a cell is written: text, text with an extra value, date,
  // time, date with time, aggregate, signed number, and a type given as raw hex digits. The second
  // row adds nulls, an empty aggregate, empty raw data and a "{n}" that must turn into a number.
  Scenario s = parseScenario(R"({"rules": [{"exact": "Q",
    "messages": ["KWR0001I first", {"number": 2, "severity": "W", "text": "second"}],
    "table": {"title": "T", "columns": [{"id": 1, "type": 1, "name": "a"}, {"id": 2, "type": 4, "extra": 9},
        {"id": 3, "type": 10}, {"id": 4, "type": 11}, {"id": 5, "type": 12}, {"id": 6, "type": 0},
        {"id": 7, "type": 3}, {"id": 8, "type": 77}],
      "rows": [["r{n}", "x", "2026-02-03", "04:05:06", "2026-02-03 04:05:06",
                [{"type": 1, "value": "AB"}, {"type": 2, "value": 7}, {"type": 253}], -5, "0a0b"],
               [null, "y", "1999-12-31", "23:59:59", "1999-12-31T23:59:59", [], "{n}", ""]],
      "repeat": 7},
    "returnCode": 4, "process": 77}]})");
  Answer a = answerFor(s, "Q");

  // The expected stream is built cell by cell with the codec's own builder, so the writer is
  // compared with an independent construction and not with its own output.
  VerbResponseBuilder expect(kCodePageAscii);
  expect.message("KWR0001I first").message("KWR0002W second");
  expect.beginTable("T", {{1, 1, "a"}, {2, 4, ""}, {3, 10, ""}, {4, 11, ""}, {5, 12, ""}, {6, 0, ""}, {7, 3, ""},
                          {8, 77, ""}});
  // The repeat of 7 counts rows, not passes over the two templates: rows 1, 3, 5 and 7 come from
  // the first and 2, 4 and 6 from the second.
  for (int r = 1; r <= 7; ++r) {
    // Years are two big-endian bytes: 0x07EA is 2026, and 0x07CF below is 1999.
    const uint8_t d1[4] = {0x07, 0xEA, 2, 3}, t1[3] = {4, 5, 6}, dt1[7] = {0x07, 0xEA, 2, 3, 4, 5, 6};
    const uint8_t d2[4] = {0x07, 0xCF, 12, 31}, t2[3] = {23, 59, 59}, dt2[7] = {0x07, 0xCF, 12, 31, 23, 59, 59};
    const uint8_t raw[2] = {0x0a, 0x0b};
    bool odd = r % 2 == 1;
    if (odd) expect.textCell(1, "r" + std::to_string(r));
    else expect.nullCell(1);
    expect.textCell(2, odd ? "x" : "y", kCellTextExtra, 9);
    expect.cell(kCellDate, 3, odd ? d1 : d2, 4);
    expect.cell(kCellTime, 4, odd ? t1 : t2, 3);
    expect.dateTimeCell(5, odd ? dt1 : dt2);
    expect.beginAggregate(6);
    if (odd) expect.textCell(0, "AB").unsignedCell(0, 7).nullCell(0);
    expect.endAggregate();
    // The second template's "{n}" sits in a signed column, so row 4 must carry the number 4 and
    // not its text.
    expect.signedCell(7, odd ? -5 : r);
    expect.cell(77, 8, raw, odd ? 2 : 0);
  }
  expect.endTable().end(4, 77);

  // A limit of 1 cuts inside every field longer than a byte and 7 cuts at shifting places, while
  // the largest limit allows long bodies. The joined bytes must be the same for all four.
  for (size_t max : {size_t(1), size_t(7), size_t(100), size_t(32764)}) {
    std::vector<uint8_t> joined;
    bool tooBig = false;
    ResponseWriter w(kCodePageAscii, max, [&](const uint8_t* p, size_t n) {
      // An empty body counts as a fault too, just like one over the limit.
      tooBig = tooBig || n > max || n == 0;
      joined.insert(joined.end(), p, p + n);
      return true;
    });
    ASSERT_TRUE(w.write(a));
    EXPECT_FALSE(tooBig) << max;
    EXPECT_EQ(joined, expect.bytes()) << "body size " << max;
  }
}

// A cell's text names its row: "{n}" by the number, "{n:W}" by the number
// in at least W digits; anything else that begins like them is text.
TEST(ResponseWriter, RowTextsNumberTheRow) {
  // A width is a single digit from 1 to 9, so "{n:0}", "{n:10}" and unclosed forms stay as they
  // are. Width only pads: 42 in {n:6} gives 000042, but 1000000 keeps its seven digits. In "{{n}}"
  // just the inner part is replaced, which gives "{4}" for row 4.
  const struct {
    const char* text;
    uint64_t row;
    const char* want;
  } cases[] = {
      {"plain", 7, "plain"},
      {"N{n}", 7, "N7"},
      {"{n}-{n}", 12, "12-12"},
      {"vol{n:6}.dsm", 42, "vol000042.dsm"},
      {"vol{n:6}.dsm", 1000000, "vol1000000.dsm"},  // wider than W: whole
      {"{n:1}", 5, "5"},
      {"{n:9}", 1, "000000001"},
      {"{n:0}{n:x}{n:10}{n", 3, "{n:0}{n:x}{n:10}{n"},
      {"{n:3", 3, "{n:3"},
      {"{n:2}{n}", 3, "033"},
      {"{x:0}{x:}{x:100}{x:1{x", 3, "{x:0}{x:}{x:100}{x:1{x"},
      {"{{n}}", 4, "{4}"},
  };
  for (const auto& c : cases) EXPECT_EQ(rowText(c.text, c.row), c.want) << c.text;
  // Bytes beyond ASCII: as many as asked, each from 0x80 up, the same for
  // the same row and apart from one row to the next.
  const std::string a = rowText("N{x:12}-{n}", 9), b = rowText("N{x:12}-{n}", 10);
  // One byte for "N", twelve generated bytes and two for "-9".
  ASSERT_EQ(a.size(), 1u + 12 + 2);
  EXPECT_EQ(a, rowText("N{x:12}-{n}", 9));
  EXPECT_NE(a.substr(1, 12), b.substr(1, 12));
  EXPECT_EQ(a.substr(13), "-9");
  // The cast is needed because plain char may be signed, and bytes from 0x80 up would then compare
  // as negative.
  for (size_t k = 1; k <= 12; ++k) EXPECT_GE(static_cast<unsigned char>(a[k]), 0x80u) << k;
}

TEST(ResponseWriter, StopsWhenTheConnectionIsGone) {
  Scenario s = scenario();
  Answer a = answerFor(s, "big");
  int calls = 0;
  // The sink takes two bodies and refuses the third. The count must stay at 3: after a refusal the
  // writer may not call again, although most of the 20000 rows are still unwritten.
  ResponseWriter w(kCodePageAscii, 1000, [&](const uint8_t*, size_t) { return ++calls < 3; });
  EXPECT_FALSE(w.write(a));
  EXPECT_EQ(calls, 3);
}

// ---- protocol -------------------------------------------------------------

class ServerTest : public ::testing::Test {
 protected:
  // Port 0 lets the system choose a free port, which tests then read from srv_->port(). A failed
  // ASSERT here leaves only this helper, not the test that called it.
  void startWith(Scenario s, ServerOptions o = {}) {
    srv_ = std::make_unique<TestServer>(std::move(s), o);
    std::string err;
    ASSERT_TRUE(srv_->start(0, &err)) << err;
  }
  std::unique_ptr<TestServer> srv_;
};

TEST_F(ServerTest, IdentifyTellsTheScenarioFacts) {
  startWith(scenario());
  Peer p(srv_->port());
  IdentifyRespFields f = p.identify();
  EXPECT_EQ(f.serverName, "TESTSRV");
  EXPECT_EQ(f.codePage, kCodePageAscii);
  EXPECT_EQ(f.version, 3);
  EXPECT_EQ(f.sublevel, 4);
  EXPECT_EQ(f.capabilities[0], 0x80);
  const uint8_t date[7] = {0x07, 0xEA, 1, 2, 3, 4, 5};
  EXPECT_EQ(0, std::memcmp(f.date, date, 7));
}

TEST_F(ServerTest, SignOnAnswersPerAdministrator) {
  startWith(scenario());
  // "admin" in lower case still finds ADMIN. LOCKED gets the 7 of its "refuse" entry, which has
  // nothing to do with session type 7. OLD is refused with 2 as type 7 but accepted as type 8.
  struct Case {
    const char* name;
    uint8_t type;
    uint8_t result;
  } cases[] = {{"admin", 7, 0}, {"NOBODY", 7, 1}, {"LOCKED", 7, 7}, {"OLD", 7, 2}, {"OLD", 8, 0}};
  for (const auto& c : cases) {
    Peer p(srv_->port());
    p.identify();
    SignOnRespFields r = p.signOn(c.name, c.type);
    EXPECT_EQ(r.result, c.result) << c.name;
    EXPECT_EQ(r.auth(), 0);
    // With authentication off, an accepted sign-on is followed directly by an AuthResult, with no
    // challenge between them. No second verb is awaited after a refusal.
    if (c.result == 0) {
      EXPECT_EQ(p.authResult().accepted, 1);
    }
  }
}

TEST_F(ServerTest, ChallengeEnciphersTheSession) {
  Scenario s = scenario();
  s.server.authentication = true;
  // In EBCDIC the password's bytes differ from their ASCII form, so the challenge succeeds only if
  // both sides convert the text before deriving the key.
  s.server.codePage = kCodePageEbcdic;
  startWith(s);
  Peer p(srv_->port());
  p.identify();
  ASSERT_EQ(p.signOn("ADMIN").auth(), 1);
  ASSERT_TRUE(p.challenge("Secret"));
  // Set before authResult, which keeps the flag only on acceptance; set on neither side of that
  // call, the commands would go out in the clear and the encrypted check below would fail.
  p.encrypted = true;
  ASSERT_EQ(p.authResult().accepted, 1);
  p.command("QUERY ADMIN", false);
  auto answer = readAnswer(p.c);
  EXPECT_EQ(endRecord(answer).first, 0);
  p.command("COMMIT");
  // Waiting for the answer makes sure the server has handled COMMIT before its list of commands is
  // looked at.
  readAnswer(p.c);
  auto cmds = srv_->commands();
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].text, "QUERY ADMIN");
  EXPECT_TRUE(cmds[0].encrypted);
  EXPECT_EQ(cmds[0].sequence, 1u);
  EXPECT_FALSE(cmds[0].last);
  EXPECT_EQ(cmds[1].text, "COMMIT");
  EXPECT_EQ(cmds[1].sequence, 2u);
  EXPECT_TRUE(cmds[1].last);
}

TEST_F(ServerTest, ChallengeFailures) {
  Scenario s = scenario();
  s.server.authentication = true;
  startWith(s);
  {  // a wrong password: the server's proof does not match
    Peer p(srv_->port());
    p.identify();
    p.signOn("ADMIN");
    // The server derives another password key and so gets another session key than the peer's. Its
    // proof cannot match, and it refuses the peer's answer in turn.
    EXPECT_FALSE(p.challenge("wrong"));
    EXPECT_EQ(p.authResult().accepted, 0);
  }
  {  // the right password but a wrong answer to the server's challenge
    Peer p(srv_->port());
    p.identify();
    p.signOn("ADMIN");
    EXPECT_TRUE(p.challenge("secret", false));
    EXPECT_EQ(p.authResult().accepted, 0);
  }
  // The running server is changed, not restarted. The password on the next connection is right, so
  // only the badProof setting can make the comparison fail.
  srv_->update([](Scenario& sc) { sc.badProof = true; });
  {
    Peer p(srv_->port());
    p.identify();
    p.signOn("ADMIN");
    EXPECT_FALSE(p.challenge("secret"));
  }
}

TEST_F(ServerTest, PasswordChangeInATransaction) {
  startWith(scenario());
  // Runs one whole password change on its own connection and returns the server's vote. Sign-on
  // uses type 8, as OLD is expired at first. BeginTxn and VerUpd get no reply of their own; the
  // verdict comes with the EndTxn that is read back.
  auto change = [&](const char* oldPw, const char* newPw) {
    Peer p(srv_->port());
    p.identify();
    EXPECT_EQ(p.signOn("OLD", 8).result, 0);
    p.authResult();
    p.c.sendBare(kVerbBeginTxn);
    VerUpdFields f{oldPw, newPw};
    std::vector<uint8_t> b(kVerbMaxLength);
    // No key is passed because this scenario runs without a challenge, so the session is not
    // enciphered.
    p.c.send(b.data(), verbEncodeVerUpd(f, p.codePage, nullptr, b.data(), b.size()));
    uint8_t e[kEndTxnSize];
    p.c.send(e, verbEncodeEndTxn(EndTxnFields{}, e, sizeof e));
    auto v = p.c.recvVerb();
    EndTxnFields out;
    EXPECT_EQ(verbDecodeEndTxn(v.data(), v.size(), out), 0);
    return out;
  };
  // The refused attempt comes first, so the second also proves that it left the old password in
  // force.
  EndTxnFields refused = change("WRONG", "NEWPW");
  EXPECT_EQ(refused.vote, kVoteAbort);
  EXPECT_EQ(refused.reason, 4);
  EndTxnFields done = change("OLDPW", "NEWPW");
  EXPECT_EQ(done.vote, kVoteCommit);
  EXPECT_EQ(srv_->scenario().findAdmin("OLD")->password, "NEWPW");
  EXPECT_FALSE(srv_->scenario().findAdmin("OLD")->expired);
  Peer p(srv_->port());
  p.identify();
  EXPECT_EQ(p.signOn("OLD", 7).result, 0);  // no longer expired
}

TEST_F(ServerTest, LargeTableStreamsInBoundedVerbs) {
  startWith(scenario());
  Peer p(srv_->port());
  p.identify();
  p.signOn("ADMIN");
  p.authResult();
  p.command("big");
  size_t verbs = 0;
  auto stream = readAnswer(p.c, &verbs);
  EXPECT_EQ(endRecord(stream).first, 0);
  // With 20000 rows the answer must arrive in many verbs; a count of 10 or fewer would mean that
  // the table was not sent in full or not split as expected.
  EXPECT_GT(verbs, 10u);
  // The last row carries its number.
  std::string tail(stream.end() - 200, stream.end());
  EXPECT_NE(tail.find("row 20000"), std::string::npos);
}

TEST_F(ServerTest, RuleDropAndDropAfterCommands) {
  // The connection is to be cut at its second command, and this may happen once for the whole
  // server, not once per connection.
  Scenario s = scenario(R"({"dropAfterCommands": 2, "dropTimes": 1})");
  startWith(s);
  {
    Peer p(srv_->port());
    p.identify();
    p.signOn("ADMIN");
    p.authResult();
    p.command("query admin");
    EXPECT_EQ(endRecord(readAnswer(p.c)).first, 0);
    // The command that reaches the limit gets no answer: the connection closes in its place.
    p.command("query admin");
    EXPECT_TRUE(p.c.recvVerb().empty());  // dropped
  }
  {
    Peer p(srv_->port());  // only once: the next connection is served
    p.identify();
    p.signOn("ADMIN");
    p.authResult();
    p.command("query admin");
    readAnswer(p.c);
    p.command("query admin");
    EXPECT_EQ(endRecord(readAnswer(p.c)).first, 0);
    // The rule's own "drop" still works after the counted drop is used up.
    p.command("hang up");
    EXPECT_TRUE(p.c.recvVerb().empty());
  }
}

// Every fault on AuthResult as the bytes on the wire show it.
TEST_F(ServerTest, FaultsSpoilTheReply) {
  // In these raw checks bytes 0 and 1 are the verb's big-endian length and byte 2 its code. The
  // cases read the socket directly because most of these replies are not well-formed verbs.
  struct Case {
    const char* fault;
    std::function<void(RawClient&)> check;
  } cases[] = {
      {"short",
       [](RawClient& c) {
         uint8_t b[4];
         ASSERT_TRUE(c.read(b, 4));
         EXPECT_EQ((b[0] << 8 | b[1]), 4);
         EXPECT_EQ(b[2], kVerbAuthResult);
       }},
      {"underLength",
       [](RawClient& c) {
         uint8_t b[4];
         ASSERT_TRUE(c.read(b, 4));
         // A length of 3 is impossible, since the header alone takes 4 bytes.
         EXPECT_EQ((b[0] << 8 | b[1]), 3);
       }},
      {"oversize",
       [](RawClient& c) {
         uint8_t b[4];
         ASSERT_TRUE(c.read(b, 4));
         EXPECT_EQ((b[0] << 8 | b[1]), 0xFFFF);
       }},
      {"truncated",
       [](RawClient& c) {
         uint8_t b[12];
         ASSERT_TRUE(c.read(b, 4));
         EXPECT_EQ((b[0] << 8 | b[1]), 12);
         // The header promises 12 bytes, but the remaining 8 do not arrive in full, so the read
         // must fail.
         EXPECT_FALSE(c.read(b + 4, 8));
       }},
      {"wrongVerb",
       [](RawClient& c) {
         auto v = c.recvVerb();
         // The length is that of a real AuthResult; only the verb code is changed.
         ASSERT_EQ(v.size(), 12u);
         EXPECT_EQ(v[2], kVerbPing);
       }},
      {"drop", [](RawClient& c) { EXPECT_TRUE(c.closedByPeer()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    // Each fault gets a server of its own. The old one is destroyed here, before the new one is
    // built; the assignment in startWith alone would do it the other way round.
    srv_.reset();
    startWith(scenario(std::string(R"({"faults": {"AuthResult": ")") + c.fault + "\"}}"));
    Peer p(srv_->port());
    p.identify();
    p.signOn("ADMIN");
    c.check(p.c);
  }
  // A field descriptor that points outside the verb.
  srv_.reset();
  startWith(scenario(R"({"faults": {"SignOnResp": "malformed"}})"));
  Peer p(srv_->port());
  p.identify();
  // The sign-on is sent by hand because Peer::signOn expects its reply to decode, and here the
  // decoder must report kVerbBad.
  SignOnFields f;
  f.name = "ADMIN";
  std::vector<uint8_t> b(kVerbMaxLength);
  p.c.send(b.data(), verbEncodeSignOn(f, p.codePage, b.data(), b.size()));
  auto v = p.c.recvVerb();
  SignOnRespFields r;
  EXPECT_EQ(verbDecodeSignOnResp(v.data(), v.size(), p.codePage, r), kVerbBad);
}

TEST_F(ServerTest, BadClientInputEndsOnlyThatConnection) {
  startWith(scenario());
  std::vector<std::vector<uint8_t>> bad = {
      {0x00, 0x03, 29, 0xA5},                            // below the header
      {0xFF, 0xFF, 240, 0xA5},                           // above the largest verb
      {0x00, 0x0C, 8, 0xA5, 0, 0, 0, 240, 0x7F, 0, 0, 0},  // extended, far too long
      {0x00, 0x08, 240, 0xA5, 0, 0, 0, 9},               // AdmCmd before sign-on
      {0x00, 0x04, 99, 0xA5},                            // unknown verb
  };
  for (const auto& v : bad) {
    RawClient c(srv_->port());
    c.send(v);
    EXPECT_TRUE(c.closedByPeer());
  }
  // Random bytes on many connections; then a proper conversation works.
  std::mt19937 rng(42);
  // The fixed seed makes a failing run repeatable. Lengths go from 0 to 299, so empty input is
  // covered as well.
  for (int i = 0; i < 200; ++i) {
    RawClient c(srv_->port());
    std::vector<uint8_t> junk(rng() % 300);
    for (auto& b : junk) b = static_cast<uint8_t>(rng());
    // Purely random bytes seldom carry a known verb code, so each third connection with enough
    // bytes gets one: i = 0 Identify, i = 3 SignOn, and so on in turn. That takes the junk past
    // the check for unknown verbs.
    if (i % 3 == 0 && junk.size() >= 4) junk[2] = static_cast<uint8_t>(i % 2 ? kVerbSignOn : kVerbIdentify);
    c.send(junk);
    EXPECT_TRUE(c.finish());
  }
  Peer p(srv_->port());
  EXPECT_EQ(p.identify().serverName, "TESTSRV");
  size_t errors = 0;
  // Each of the five fixed inputs must leave an "Error" entry. The random ones may add more, hence
  // a lower bound and not an exact count.
  for (const auto& r : srv_->received()) errors += r.verb == "Error";
  EXPECT_GE(errors, bad.size());
}

TEST_F(ServerTest, ConnectionsBeyondTheBoundAreClosed) {
  ServerOptions o;
  o.maxConnections = 1;
  startWith(scenario(), o);
  Peer first(srv_->port());
  // Waiting for the reply settles who holds the single place. Without it the second connection
  // might be the one that is served.
  first.identify();  // the first one is being served
  RawClient second(srv_->port());
  EXPECT_TRUE(second.closedByPeer());
  // Turning the second away must not disturb the conversation already under way.
  EXPECT_EQ(first.signOn("ADMIN").result, 0);
}

TEST_F(ServerTest, RecordFileHoldsOneLinePerVerb) {
  std::string path = ::testing::TempDir() + "testserver_record.jsonl";
  ServerOptions o;
  o.recordFile = path;
  startWith(scenario(), o);
  {
    Peer p(srv_->port());
    p.identify();
    p.signOn("ADMIN");
    p.authResult();
    p.command("QUERY ADMIN");
    readAnswer(p.c);
    p.command("register admin bob hunter2 contact=x");
    readAnswer(p.c);
    p.c.sendBare(kVerbSignOff);
    EXPECT_TRUE(p.c.closedByPeer());
  }
  // The server is stopped before the file is read, so that no line is still to be written.
  srv_->stop();
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  // Identify, SignOn, two commands and SignOff. Only what the client sent is recorded; the
  // server's replies have no lines.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_NE(lines[2].find(R"("text":"QUERY ADMIN")"), std::string::npos) << lines[2];
  EXPECT_NE(lines[2].find(R"("last":true)"), std::string::npos);
  // The file masks the password; the in-process record keeps the text.
  EXPECT_NE(lines[3].find(R"("text":"register admin bob ******** contact=x")"), std::string::npos) << lines[3];
  EXPECT_EQ(srv_->commands()[1].text, "register admin bob hunter2 contact=x");
  EXPECT_NE(lines[4].find(R"("verb":"SignOff")"), std::string::npos);
  std::remove(path.c_str());
}

// ---- the program ----------------------------------------------------------

namespace {

// Starts vrttestsrv with the arguments; its standard output (and error)
// arrive on the returned descriptor.
pid_t spawn(const std::vector<std::string>& args, int& out) {
  int fds[2];
  // The -1 is the same value a failed fork gives, so callers need just one check that the result
  // is above 0.
  if (::pipe(fds) != 0) return -1;
  std::string prog = vrt::testdirs::binDir() + "/vrttestsrv";
  // The list holds pointers into prog and args, which both outlive the fork. It is complete before
  // the fork, so the child has only to redirect its output and call execv.
  std::vector<char*> argv{prog.data()};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(fds[1], 1);
    ::dup2(fds[1], 2);
    ::close(fds[0]);
    ::close(fds[1]);
    ::execv(prog.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(fds[1]);
  // The caller now owns the read end and has to close it. The parent has given up its copy of the
  // write end, so reads see the end of output once the child is gone.
  out = fds[0];
  return pid;
}

// Reads byte by byte so that later lines stay in the pipe for the next call. It blocks until a
// full line or the end of output, and returns whatever it has got by then.
std::string readLine(int fd) {
  std::string line;
  char ch;
  while (::read(fd, &ch, 1) == 1 && ch != '\n') line += ch;
  return line;
}

int waitExit(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Death by a signal gives -1. The tests that send SIGTERM expect 0, so the program has to catch
  // the signal and leave in an orderly way.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(Program, ServesTheDemoAndRecords) {
  std::string record = ::testing::TempDir() + "vrttestsrv_record.jsonl";
  int out = -1;
  pid_t pid = spawn({"--port", "0", "--record", record}, out);
  ASSERT_GT(pid, 0);
  // This line also serves as the start signal: connecting is possible only once the port number is
  // known.
  std::string line = readLine(out);
  unsigned port = 0;
  ASSERT_EQ(std::sscanf(line.c_str(), "port %u", &port), 1) << line;
  {
    Peer p(static_cast<uint16_t>(port));
    EXPECT_EQ(p.identify().serverName, "DEMO");
    SignOnRespFields r = p.signOn("admin");
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.auth(), 1);
    EXPECT_TRUE(p.challenge("admin"));
    p.encrypted = true;
    EXPECT_EQ(p.authResult().accepted, 1);
    p.command("query status");
    EXPECT_EQ(endRecord(readAnswer(p.c)).first, 0);
  }
  ::kill(pid, SIGTERM);
  // Once the process has exited, its record file is complete and can be read.
  EXPECT_EQ(waitExit(pid), 0);
  ::close(out);
  std::ifstream in(record);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_NE(all.str().find(R"("text":"query status")"), std::string::npos) << all.str();
  std::remove(record.c_str());
}

// Without --port the program takes a port that the client's TCPPORT
// option accepts, a free one: a second program beside the first takes
// another.
TEST(Program, DefaultPortIsOneTheClientAccepts) {
  int out1 = -1, out2 = -1;
  const pid_t first = spawn({}, out1);
  ASSERT_GT(first, 0);
  unsigned port1 = 0;
  // The first program has announced its port before the second starts, so the two do not race for
  // the same one.
  const std::string line1 = readLine(out1);
  ASSERT_EQ(std::sscanf(line1.c_str(), "port %u", &port1), 1) << line1;
  const pid_t second = spawn({}, out2);
  ASSERT_GT(second, 0);
  unsigned port2 = 0;
  const std::string line2 = readLine(out2);
  ASSERT_EQ(std::sscanf(line2.c_str(), "port %u", &port2), 1) << line2;
  EXPECT_NE(port1, port2);
  for (const unsigned port : {port1, port2}) {
    EXPECT_EQ(poParseOption(std::to_string(port).c_str(), "TCPPORT", 1), 0) << port;
    Peer p(static_cast<uint16_t>(port));
    EXPECT_EQ(p.identify().serverName, "DEMO") << port;
  }
  // The option parsing above acted on this process's own options, so they go back to their
  // defaults for the tests that follow.
  poSetDefaults();
  for (const pid_t pid : {first, second}) {
    ::kill(pid, SIGTERM);
    EXPECT_EQ(waitExit(pid), 0);
  }
  ::close(out1);
  ::close(out2);
}

TEST(Program, RefusesABadScenario) {
  std::string path = ::testing::TempDir() + "vrttestsrv_bad.json";
  // The stream is a temporary, destroyed at the end of this statement, so the file is written and
  // closed before the program starts.
  std::ofstream(path) << R"({"rules": [{"exact": "Q", "returnCode": "zero"}]})";
  int out = -1;
  pid_t pid = spawn({"--scenario", path}, out);
  ASSERT_GT(pid, 0);
  std::string msg = readLine(out);
  // A bad scenario ends with exit code 1; a malformed command-line value, as in the IPX cases,
  // ends with 2.
  EXPECT_EQ(waitExit(pid), 1);
  EXPECT_NE(msg.find("rules[0].returnCode"), std::string::npos) << msg;
  ::close(out);
  std::remove(path.c_str());
}

// The emulated transports named on the command line serve the same
// scenario; a malformed IPX endpoint is refused before anything is served.
TEST(Program, ServesTheEmulatedTransports) {
  const std::string runtime = ::testing::TempDir() + "vrttestsrv_xdg_" + std::to_string(::getpid());
  std::filesystem::create_directories(runtime);
  // A runtime folder of this kind is meant to be open to its owner only.
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  const char* oldXdg = std::getenv("XDG_RUNTIME_DIR");
  // The value is copied because setenv may make the pointer from getenv invalid. Afterwards oldXdg
  // is used only to tell unset from set.
  const std::string savedXdg = oldXdg ? oldXdg : "";
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);  // the child's endpoint folder
  // The child finds its endpoint folder through the environment, while this process is told
  // directly. Both must mean the same folder, or the pipe opened below would not be found.
  ipcemu::setBaseDir(runtime + "/vrt-ipc");

  int out = -1;
  pid_t pid = spawn({"--pipe", "\\PIPE\\PROGTEST", "--netbios", "PROGTEST", "--ipx",
                     "0000000100000000002a:8522"},
                    out);
  ASSERT_GT(pid, 0);
  unsigned port = 0;
  const std::string first = readLine(out);
  EXPECT_EQ(std::sscanf(first.c_str(), "port %u", &port), 1) << first;
  EXPECT_EQ(readLine(out), "listening on pipe \\PIPE\\PROGTEST");
  EXPECT_EQ(readLine(out), "listening on netbios PROGTEST");
  // rfind with position 0 looks only at the start of the line, so this checks the prefix and
  // leaves the rest open.
  EXPECT_EQ(readLine(out).rfind("listening on ipx ", 0), 0u);
  {
    int err = 0;
    // The pipe handle is adopted by the raw client, so the same Peer conversation runs over it as
    // over TCP.
    Peer p(RawClient::Adopt{ipcemu::npOpen("\\PIPE\\PROGTEST", 5000, &err)});
    ASSERT_TRUE(p.c.connected()) << err;
    EXPECT_EQ(p.identify().serverName, "DEMO");
  }
  ::kill(pid, SIGTERM);
  EXPECT_EQ(waitExit(pid), 0);
  ::close(out);

  // The accepted form above is 20 hex digits, a colon and 4 more. These break it in turn: too few
  // digits before the colon, no colon, and a G that is not a hex digit.
  for (const char* bad : {"00000001:8522", "0000000100000000002A8522", "0000000100000000002G:8522"}) {
    pid = spawn({"--ipx", bad}, out);
    ASSERT_GT(pid, 0);
    EXPECT_NE(readLine(out).find("--ipx needs"), std::string::npos) << bad;
    EXPECT_EQ(waitExit(pid), 2) << bad;
    ::close(out);
  }

  ipcemu::setBaseDir("");
  // The variable is put back as it was, including the case where it was not set at all, so later
  // tests in this process see their own environment.
  if (oldXdg) ::setenv("XDG_RUNTIME_DIR", savedXdg.c_str(), 1);
  else ::unsetenv("XDG_RUNTIME_DIR");
  std::filesystem::remove_all(runtime);
}
