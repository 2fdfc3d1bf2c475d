// Remembered settings per server and the server facts.
#include "client/regcrit.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/fieldchk.h"
#include "platform/settings.h"
#include "platform/sysinfo.h"
#include "session/datetime.h"
#include "session/nlsrepo.h"
#include "session/sess.h"
#include "tests/client_bases/bases_fixture.h"
#include "tests/encodingof.h"
#include "tests/testdirs.h"

namespace {

// Checks that remembered settings are kept under the encoded name of their server, fall back to
// defaults when absent or unfit, and survive a damaged store with a single message box. The
// criteria tests write through RegWriteCriteria, read back through the plain or the checked
// reader, and look beneath both with Stored or at the .values file itself. The key follows the
// server name in the shared session record, so changing that name redirects the next call. The
// server facts at the end need no store: they compare release numbers and run GetServerTime
// against a scripted link.
constexpr const char* kKey = "Software\\Ostrane\\VORN\\CurrentVersion\\AdminClient\\";

std::string Stored(const std::string& server, const std::string& name) {
  std::string v;
  if (vrt::sys::ReadSettingText(HKEY_CURRENT_USER, kKey + server, name, v) != ERROR_SUCCESS) return "<none>";
  return v;
}

TEST(RegCriteriaKey, ServerNameIsOneEncodedComponent) {
  struct Case {
    const char* name;
    const char* encoded;
  };
  // A byte outside the plain set becomes % and two upper-case hex digits, so the two bytes of an
  // accented letter give two escapes. Dots are escaped only when the whole name is "." or "..",
  // which a path would take as a step. The empty name becomes a lone "%", which no other name can
  // yield because a real % turns into "%25".
  const Case cases[] = {
      {"SERVER_1.a-b", "SERVER_1.a-b"}, {"A\\B", "A%5CB"}, {"a/b", "a%2Fb"},   {"a b%", "a%20b%25"},
      {".", "%2E"},                     {"..", "%2E%2E"}, {"...", "..."},      {"", "%"},
      {"\xC3\xA9", "%C3%A9"},
  };
  for (const Case& c : cases) EXPECT_EQ(vrt::RegEncodeServerName(c.name), c.encoded) << c.name;
}

using RegCritTest = vrt::test::BasesTest;

TEST_F(RegCritTest, FirstReadCreatesTheKeyAndStoresTheDefault) {
  ASSERT_EQ(Stored("SERVER1", "css_allnode"), "<none>");
  std::string text;
  ASSERT_EQ(vrt::RegReadCriteriaText(vrt::kCritCssAllNode, text), ERROR_SUCCESS);
  EXPECT_EQ(text, "Yes");
  EXPECT_EQ(Stored("SERVER1", "css_allnode"), "Yes");

  DWORD size = 0;
  // A null buffer asks for the size alone, yet it still counts as a first read: the default lands
  // in the store as well.
  EXPECT_EQ(RegReadCriteria(vrt::kCritPrtFileName, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 13u);  // "vrtprint.txt" and its NUL
  EXPECT_EQ(Stored("SERVER1", "prtfilename"), "vrtprint.txt");
  EXPECT_GT(td.waitCursorBegins, 0);
}

TEST_F(RegCritTest, DefaultsOfTheTable) {
  // The ids are given as plain numbers, which ties each default to the number itself and not just
  // to the name of a constant.
  const std::pair<UINT, const char*> cases[] = {
      {241, "*"}, {248, "Yes"}, {256, "No"}, {263, "No"}, {297, "*"}, {522, "vrtlist.txt"}, {61531, "vrtprint.txt"}};
  for (const auto& [id, want] : cases) {
    std::string text;
    EXPECT_EQ(vrt::RegReadCriteriaText(id, text), ERROR_SUCCESS) << id;
    EXPECT_EQ(text, want) << id;
  }
}

TEST_F(RegCritTest, WriteAndReadBackPerServer) {
  // Success is 1 for a write but ERROR_SUCCESS, which is 0, for a read, so the two results cannot
  // be tested the same way.
  EXPECT_EQ(RegWriteCriteria(vrt::kCritNodesNode, "NODE*"), 1);
  vrt::AppSessionLink().Record().serverName = "OTHER";
  EXPECT_EQ(RegWriteCriteria(vrt::kCritNodesNode, "X?"), 1);
  std::string text;
  vrt::RegReadCriteriaText(vrt::kCritNodesNode, text);
  EXPECT_EQ(text, "X?");
  vrt::AppSessionLink().Record().serverName = "SERVER1";
  vrt::RegReadCriteriaText(vrt::kCritNodesNode, text);
  EXPECT_EQ(text, "NODE*");

  // A buffer of the asked size holds the value and its NUL.
  DWORD size = 0;
  RegReadCriteria(vrt::kCritNodesNode, nullptr, &size);
  ASSERT_EQ(size, 6u);
  // Filled with 'x' so that the closing NUL can only have come from the read.
  std::vector<char> buf(size, 'x');
  EXPECT_EQ(RegReadCriteria(vrt::kCritNodesNode, buf.data(), &size), ERROR_SUCCESS);
  EXPECT_STREQ(buf.data(), "NODE*");
}

TEST_F(RegCritTest, AServerNameNeverLeavesItsKey) {
  vrt::AppSessionLink().Record().serverName = "..\\..\\Evil";
  RegWriteCriteria(vrt::kCritFsNode, "N1");
  // The backslashes are escaped and the dots stay, since the name as a whole is neither "." nor
  // "..". The result is one component below AdminClient, with no step upwards left in it.
  EXPECT_EQ(Stored("..%5C..%5CEvil", "fs_node"), "N1");
  std::string v;
  EXPECT_NE(vrt::sys::ReadSettingText(HKEY_CURRENT_USER, "Software\\Ostrane\\VORN\\CurrentVersion\\Evil", "fs_node", v),
            ERROR_SUCCESS);
  EXPECT_NE(vrt::sys::ReadSettingText(HKEY_CURRENT_USER, std::string(kKey) + "Evil", "fs_node", v), ERROR_SUCCESS);
}

TEST_F(RegCritTest, CheckedReadsVetTheValue) {
  struct Case {
    UINT id;
    const char* stored;  // nullptr: nothing stored
    int kind;
    const char* want;
  };
  // A value that fails its check is replaced by the default of its own id, "*" for the nodes
  // criterion and "Yes" for css_allnode. Kind 9 lets a blank through but still refuses a control
  // character. The rows share one store, so the last one, which stores nothing, needs an id that
  // no earlier row has written.
  const Case cases[] = {
      {vrt::kCritNodesNode, "A B", 5, "*"},       // a blank under "no blank"
      {vrt::kCritNodesNode, "A B", 9, "A B"},     // kind 9 checks nothing
      {vrt::kCritNodesNode, "NODE?", 6, "NODE?"},
      {vrt::kCritNodesNode, "NODE?", 4, "*"},
      {vrt::kCritNodesNode, "N;1", 7, "*"},
      {vrt::kCritNodesNode, "12a", 1, "*"},
      {vrt::kCritNodesNode, "", 6, "*"},
      {vrt::kCritNodesNode, "A\nB", 9, "*"},      // a control character: the default
      {vrt::kCritCssAllNode, "Y\ts", 0, "Yes"},
      {vrt::kCritCssAllNode, "No", 0, "No"},
      {vrt::kCritAdminsPriv, nullptr, 6, "*"},
  };
  for (const Case& c : cases) {
    if (c.stored != nullptr) RegWriteCriteria(c.id, c.stored);
    std::string out = "untouched";
    RegReadCheckedCriteria(c.id, out, c.kind);
    EXPECT_EQ(out, c.want) << c.id << " \"" << (c.stored ? c.stored : "") << "\" kind " << c.kind;
  }
}

TEST_F(RegCritTest, CriterionSet) {
  struct Case {
    const char* stored;
    int kind;
    bool set;
  };
  // A criterion counts as set when its checked value is something other than "*". "A B" is
  // therefore unset under kind 6, where the check turns it into the default, and set under kind 9.
  // The word "all" gets no special treatment.
  const Case cases[] = {{"*", 6, false},   {"", 6, false},     {"NODE1", 6, true}, {"A B", 6, false},
                        {"A B", 9, true},  {"A\x01", 9, false}, {"all", 0, true}};
  for (const Case& c : cases) {
    RegWriteCriteria(vrt::kCritAdminsPriv, c.stored);
    EXPECT_EQ(IsCriterionSet(vrt::kCritAdminsPriv, c.kind) != FALSE, c.set) << c.stored << " " << c.kind;
  }
}

TEST_F(RegCritTest, FileNamesFallBackToTheirDefaults) {
  EXPECT_EQ(vrt::GetPrintFileName(), "vrtprint.txt");
  EXPECT_EQ(vrt::GetListFileName(), "vrtlist.txt");
  RegWriteCriteria(vrt::kCritPrtFileName, "/tmp/out.txt");
  EXPECT_EQ(vrt::GetPrintFileName(), "/tmp/out.txt");
  RegWriteCriteria(vrt::kCritPrtFileName, "");
  EXPECT_EQ(vrt::GetPrintFileName(), "vrtprint.txt");
  RegWriteCriteria(vrt::kCritListFileName, "a\rb");
  EXPECT_EQ(vrt::GetListFileName(), "vrtlist.txt");
}

TEST_F(RegCritTest, CorruptStoreIsShownAndLeavesTheBufferAlone) {
  RegWriteCriteria(vrt::kCritNodesNode, "N1");
  // The store keeps a key as nested folders with lower-case names, so SERVER1 is found as server1,
  // and the values of one key share the file .values. The write above has to come first, because
  // opening a stream does not create folders.
  const std::string file = vrt::sys::SettingsRootOf(HKEY_CURRENT_USER) +
                           "/software/ostrane/vorn/currentversion/adminclient/server1/.values";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "\x01garbage";
  }
  td.ExpectModal(vrt::ModalMatch::Class("CMessageBox").Text("Registry corrupted."),
                 [](CDialog& dlg) { dlg.EndDialog(IDOK); });
  // The plain reader reports the error and leaves the caller's text as it was; the checked reader,
  // used further down, gives the default instead.
  std::string out = "kept";
  EXPECT_NE(vrt::RegReadCriteriaText(vrt::kCritNodesNode, out), ERROR_SUCCESS);
  EXPECT_EQ(out, "kept");
}

// The store's paths are the system's bytes: the error log names them as
// the system has them, written in its set once (a folder "jürgen" under
// UTF-8 is "j\xC3\xBCrgen" in the log, never "j\xC3\x83\xC2\xBCrgen").
TEST_F(RegCritTest, TheStoresPathsAreLoggedAsTheSystemHasThem) {
  EncodingOf utf8("de_DE.UTF-8");
  char tmpl[] = "/tmp/vrt-regcrit-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const std::string log = dir + "/vrterror.log";
  ASSERT_EQ(NLInit((vrt::testdirs::binDir() + "/vrcameng.txt").c_str(), 50, log.c_str()), 0);
  // The root is moved before the first write, so that the key and its damaged file both lie below
  // the folder with the non-ASCII name.
  vrt::sys::SetSettingsRoot(dir + "/j\xC3\xBCrgen");
  RegWriteCriteria(vrt::kCritNodesNode, "N1");
  const std::string key = vrt::sys::SettingsRootOf(HKEY_CURRENT_USER) +
                          "/software/ostrane/vorn/currentversion/adminclient/server1";
  std::ofstream(key + "/.values", std::ios::binary | std::ios::trunc) << "\x01garbage";
  td.ExpectModal(vrt::ModalMatch::Class("CMessageBox").Text("Registry corrupted."),
                 [](CDialog& dlg) { dlg.EndDialog(IDOK); });
  std::string out;
  EXPECT_NE(vrt::RegReadCriteriaText(vrt::kCritNodesNode, out), ERROR_SUCCESS);
  const std::string text = vrt::test::ReadFile(log);
  // The search stops at the dash because the rest of the kept file's name depends on the time of
  // the read.
  EXPECT_NE(text.find("The settings file " + key + "/.values is damaged; it was kept as " + key + "/.values.damaged-"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Registry corrupted. " + vrt::sys::SettingsRootOf(HKEY_CURRENT_USER) + "/"), std::string::npos)
      << text;
  NLTerm();
  std::filesystem::remove_all(dir);
}

// Three windows opened one after the other, each reading both criteria of
// the nodes list: every value each read gave.
std::vector<std::string> ReadInThreeWindows(vrt::TestDriver& td) {
  std::vector<std::string> read;
  for (int window = 0; window < 3; ++window) {
    for (UINT id : {vrt::kCritNodesNode, vrt::kCritNodesPd}) {
      // emplace_back returns a reference to the new string, and the read fills it in place. The
      // reference is used up within the call, so later growth of the vector does no harm. Three
      // windows with two criteria each give six values.
      RegReadCheckedCriteria(id, read.emplace_back(), vrt::kCheckInclude);
    }
    td.Pump();
  }
  return read;
}

TEST_F(RegCritTest, ADamagedStoreIsShownOnceKeptAsideAndStartedAfresh) {
  // The fixed time makes the name of the kept file predictable: it ends in 20261214-093000.
  vrt::sys::SetClock([] { return std::time_t{1797240600}; });  // 2026-12-14 09:30:00 UTC
  RegWriteCriteria(vrt::kCritNodesNode, "N1");
  RegWriteCriteria(vrt::kCritNodesPd, "PD1");
  const std::string dir = vrt::sys::SettingsRootOf(HKEY_CURRENT_USER) +
                          "/software/ostrane/vorn/currentversion/adminclient/server1";
  std::ofstream(dir + "/.values", std::ios::binary | std::ios::trunc) << "\x01garbage";
  int boxes = 0;
  td.ExpectModal(vrt::ModalMatch::Class("CMessageBox").Text("Registry corrupted."), [&boxes](CDialog& dlg) {
    ++boxes;
    dlg.EndDialog(IDOK);
  });
  // PD1 is lost along with N1, since both values lived in the one damaged file. The first read
  // shows the box and the other five must stay quiet.
  EXPECT_EQ(ReadInThreeWindows(td), std::vector<std::string>(6, "*"));
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(vrt::test::ReadFile(dir + "/.values.damaged-20261214-093000"), "\x01garbage");
  // The store goes on, empty, and keeps what is written now.
  RegWriteCriteria(vrt::kCritNodesNode, "N2");
  std::string value;
  RegReadCheckedCriteria(vrt::kCritNodesNode, value, vrt::kCheckInclude);
  EXPECT_EQ(value, "N2");
  // Drops the fixed clock, so that tests running later in the same process do not get this time.
  vrt::sys::SetClock(nullptr);
}

TEST_F(RegCritTest, ASettingsFolderThatIsAFileIsShownOnce) {
  const std::string parent = vrt::sys::SettingsRootOf(HKEY_CURRENT_USER) + "/software/ostrane/vorn/currentversion";
  ASSERT_EQ(std::system(("mkdir -p '" + parent + "'").c_str()), 0);
  // A plain file takes the place of the folder that holds the server keys, so neither a read nor a
  // write can create one. This must come before the first use of a criterion, which would make the
  // folder.
  std::ofstream(parent + "/adminclient") << "not a folder";
  int boxes = 0;
  td.ExpectModal(vrt::ModalMatch::Class("CMessageBox").Text("Include Criteria file open failed!"),
                 [&boxes](CDialog& dlg) {
                   ++boxes;
                   dlg.EndDialog(IDOK);
                 });
  EXPECT_EQ(ReadInThreeWindows(td), std::vector<std::string>(6, "*"));
  for (int i = 0; i < 3; ++i) RegWriteCriteria(vrt::kCritNodesNode, "N3");
  td.Pump();
  EXPECT_EQ(boxes, 1);
}

TEST(ServerFacts, DownLevel) {
  SessRecord s;
  struct Case {
    std::uint16_t v, r, l, sl;
    bool down;
  };
  s.serverVersion = 2;
  s.serverRelease = 1;
  // The parts are compared from left to right and the first difference decides. Against server
  // 2.1, a needed 1.2 is met although release 1 is below 2, while a needed sublevel of 10 is not.
  const Case cases[] = {{2, 1, 0, 0, false}, {2, 1, 0, 10, true}, {1, 2, 0, 0, false}, {3, 0, 0, 0, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(vrt::IsServerDownLevel(s, c.v, c.r, c.l, c.sl) != FALSE, c.down) << c.v << c.r << c.l << c.sl;
  }
  s.serverVersion = 2;
  s.serverRelease = 0;
  s.serverLevel = 9;
  s.serverSublevel = 9;
  EXPECT_TRUE(vrt::IsServerDownLevel(s, 2, 1, 0, 0));
  s.serverVersion = 3;
  s.serverRelease = 0;
  s.serverLevel = 0;
  s.serverSublevel = 0;
  EXPECT_FALSE(vrt::IsServerDownLevel(s, 2, 1, 0, 0));
}

// ---- GetServerTime over a scripted session -----------------------------------

struct TimeConv {
  vrt::test::CaptureMsgs msgs;
  vrt::test::PooledRecord pr;
  vrt::test::ScriptLink link;
  vrt::ConvSession s;
  TimeConv() {
    s.link = &link;
    s.name = "ADMIN";
    link.uninit = false;
  }
};

TEST(ServerFacts, ServerTimeFromShowTime) {
  TimeConv c;
  // The year takes two bytes, high byte first: 0x07EA is 2026. Month, day, hour, minute and second
  // follow with one byte each, and DateRecord must begin with the same seven bytes for the memcmp
  // below to hold.
  const std::uint8_t when[7] = {0x07, 0xEA, 12, 14, 18, 45, 30};
  c.link.responder = [&](const std::string&) {
    VerbResponseBuilder b;
    b.beginTable("Time", {{999, 0, "Time"}}).dateTimeCell(999, when).endTable().end(0);
    return vrt::test::Bodies(b.bytes());
  };
  DateRecord out{};
  EXPECT_EQ(vrt::GetServerTime(c.s, c.pr.rec, out), 0);
  ASSERT_EQ(c.link.sent.size(), 1u);
  EXPECT_EQ(c.link.sent[0], "Show Time");
  EXPECT_EQ(std::memcmp(&out, when, 7), 0);
}

TEST(ServerFacts, ServerTimeWithoutADateKeepsTheCallersRecord) {
  TimeConv c;
  c.link.responder = [](const std::string&) { return vrt::test::Bodies(vrt::test::EndOnly(0)); };
  DateRecord out;
  // The fill pattern shows whether a failed call wrote anything: month must still be 0x5A
  // afterwards.
  std::memset(&out, 0x5A, sizeof out);
  EXPECT_EQ(vrt::GetServerTime(c.s, c.pr.rec, out), 8);
  EXPECT_EQ(out.month, 0x5A);

  // A cell of another type: an internal error is recorded.
  c.link.responder = [](const std::string&) {
    VerbResponseBuilder b;
    b.beginTable("Time", {{999, 0, "Time"}}).textCell(999, "noon").endTable().end(0);
    return vrt::test::Bodies(b.bytes());
  };
  EXPECT_EQ(vrt::GetServerTime(c.s, c.pr.rec, out), 8);
  EXPECT_TRUE(c.msgs.Recorded(8001));
  EXPECT_TRUE(c.msgs.Logged("25065 GetServerTime ReadServerResp"));
  EXPECT_EQ(out.month, 0x5A);

  // The command cannot be sent.
  c.link.sendResults = {-50, -50, -50};
  c.link.openResults = {-50, -50, -50};
  EXPECT_EQ(vrt::GetServerTime(c.s, c.pr.rec, out), 8);
  EXPECT_TRUE(c.msgs.Logged("25065 GetServerTime SendServerCmd"));
}

TEST(ServerFactsDeathTest, ShutDownEndsWithMinusOne) {
  // The exit status keeps only the low eight bits, so -1 arrives as 255.
  EXPECT_EXIT(ShutDown(), ::testing::ExitedWithCode(255), "");
}

}  // namespace
