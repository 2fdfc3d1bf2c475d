// Start-up against the test server: logon (success, refusal, three
// failures, expired password and change, cancel), the server line, the
// tree of a current and of a down-level server, the templates' slots.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

#include "client/convsess.h"
#include "client/logon.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/statusbar.h"
#include "platform/sysinfo.h"
#include "shell_fixture.h"
#include "tests/encodingof.h"
#include "tests/localtime.h"

namespace shelltest {
namespace {

std::vector<std::string> Commands(const testserver::TestServer& s) {
  std::vector<std::string> out;
  for (const auto& r : s.commands()) out.push_back(r.text);
  return out;
}

int CountItems(const CTreeCtrl& t, HTREEITEM from) {
  int n = 0;
  for (HTREEITEM h = from; h; h = t.GetNextSiblingItem(h)) n += 1 + CountItems(t, t.GetChildItem(h));
  return n;
}

std::vector<std::string> Children(const CTreeCtrl& t, HTREEITEM parent) {
  std::vector<std::string> out;
  for (HTREEITEM h = parent ? t.GetChildItem(parent) : t.GetRootItem(); h; h = t.GetNextSiblingItem(h))
    out.push_back(t.GetItemText(h));
  return out;
}

TEST_F(ShellTest, LogonShowsTreeServerLineAndEmptyKindSlots) {
  // 14 December 2026 12:34:56 local time on the workstation.
  const std::time_t local = vrt::testclock::LocalTime(2026, 12, 14, 12, 34, 56);
  td.SetClock([local] { return local; });
  StartLoggedOn();

  EXPECT_EQ(vrt::AppSessionLink().Record().serverName, "DEMO");
  EXPECT_EQ(frame->GetWindowText(), "Vorn System Administrator");
  EXPECT_EQ(app->m_pszAppName, "Vrtadm");
  EXPECT_EQ(tree->GetParentFrame()->GetWindowText(), "Component Tree");
  EXPECT_EQ(tree->m_statusBar.GetText(0),
            "Server: DEMO. As of 12/14/2026  10:00:00 (12/14/2026    12:34:56)");
  EXPECT_EQ(Commands(*srv), (std::vector<std::string>{"Show Time"}));

  // The tree: 24 items in their order, the component of each item.
  CTreeCtrl& t = tree->m_treeCtrl;
  EXPECT_EQ(CountItems(t, t.GetRootItem()), 24);
  EXPECT_EQ(Children(t, nullptr),
            (std::vector<std::string>{"Administrators", "Central Scheduler", "Database", "Database Recovery Log",
                                      "File Spaces", "Nodes", "Policy Domains", "Server", "Storage Pools"}));
  EXPECT_EQ(Children(t, tree->ItemOf(1)),
            (std::vector<std::string>{"Administrative Command Schedules", "Administrative Command Events",
                                      "Backup/Archive Schedules", "Backup/Archive Events"}));
  EXPECT_EQ(Children(t, tree->ItemOf(14)),
            (std::vector<std::string>{"Archive Copy Groups", "Backup Copy Groups"}));
  for (int k = 0; k < kComponentCount; ++k) {
    int image = -1, selected = -1;
    ASSERT_TRUE(t.GetItemImage(tree->ItemOf(k), image, selected)) << k;
    EXPECT_EQ(image, k);
    EXPECT_EQ(selected, k);
  }

  // The tree's template in slot 0; the kinds are not built, so slots 1-21
  // stay empty.
  ASSERT_NE(frame->m_pTemplate[kSlotTree], nullptr);
  EXPECT_EQ(frame->m_pTemplate[kSlotTree]->GetResourceId(), 130u);
  for (int slot = 1; slot < kSlotCount; ++slot) EXPECT_EQ(frame->m_pTemplate[slot], nullptr) << slot;
  EXPECT_EQ(vrt::AppMsgRecord().pool > 0, true);
}

// An error log that cannot be written is said once, at start-up, naming its
// folder; the program goes on to the logon.
TEST_F(ShellTest, AnUnwritableLogFolderIsSaidOnceAtStartUp) {
  const std::string folder = dir + "/not-a-folder";
  std::ofstream(folder) << "a file where the log folder should be";
  ::setenv("VRT_LOG", folder.c_str(), 1);
  // LogMsg falls back to the current folder: the test's own.
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  Serve();
  std::string shown;
  ExpectMessage(&shown);
  ExpectLogon("admin", "admin");
  const BOOL started = Start();
  td.Pump();
  std::filesystem::current_path(was);
  EXPECT_TRUE(started);
  EXPECT_NE(shown.find("KWS8095W"), std::string::npos) << shown;
  EXPECT_NE(shown.find("folder " + folder + ","), std::string::npos) << shown;
  EXPECT_EQ(td.PendingModals(), 0u);
}

// The lines of the error log: how many, and each message's identifier with
// the number of lines that begin with it (after the stamp and the source
// tag), as "LINES[3] IDS[KWS5513E:1 KWS8002S:1]".
std::string LogSummary(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  int lines = 0;
  std::map<std::string, int> ids;
  const std::regex id(R"(^\S+ \S+ +(?:\S* *\( *[0-9]+\): )?(KWS[0-9]+[IWES]) )");
  while (std::getline(in, line)) {
    ++lines;
    std::smatch m;
    if (std::regex_search(line, m, id)) ++ids[m[1].str()];
  }
  std::string out = "LINES[" + std::to_string(lines) + "] IDS[";
  for (const auto& [name, count] : ids) out += name + ":" + std::to_string(count) + " ";
  if (out.back() == ' ') out.pop_back();
  return out + "]";
}

// A trace file that cannot be used (a folder) is said once at start-up,
// naming it; the trace goes to standard error and the logon follows. A
// file named before its size is used, with no word.
TEST_F(ShellTest, AnUnusableTraceFileIsSaidAtStartUp) {
  const std::string folder = dir + "/tracedir";
  std::filesystem::create_directory(folder);
  Serve("2.1", "TRACEFILE " + folder + "\nTRACEMAX 10\n");
  std::string shown;
  ExpectMessage(&shown);
  ExpectLogon("admin", "admin");
  EXPECT_TRUE(Start());
  td.Pump();
  EXPECT_NE(shown.find("KWS4910E The trace file " + folder + " cannot be used"), std::string::npos) << shown;
  EXPECT_EQ(td.PendingModals(), 0u);
  // Logged once, when the trace refused it.
  EXPECT_EQ(LogSummary(dir + "/vrterror.log"), "LINES[1] IDS[KWS4910E:1]");
}

TEST_F(ShellTest, ATraceFileNamedBeforeItsSizeStartsWithoutAWord) {
  Serve("2.1", "TRACEFILE " + dir + "/trace.txt\nTRACEMAX 10\n");
  ExpectLogon("admin", "admin");
  EXPECT_TRUE(Start());
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir + "/trace.txt"));
}

TEST_F(ShellTest, DownLevelServerHasNoAdministrativeCommandItems) {
  StartLoggedOn("2.0.9.9");
  CTreeCtrl& t = tree->m_treeCtrl;
  EXPECT_EQ(CountItems(t, t.GetRootItem()), 22);
  EXPECT_EQ(Children(t, tree->ItemOf(1)),
            (std::vector<std::string>{"Backup/Archive Schedules", "Backup/Archive Events"}));
  EXPECT_EQ(tree->ItemOf(2), nullptr);
  EXPECT_EQ(tree->ComponentOf(t.GetChildItem(tree->ItemOf(1))), 4);
  EXPECT_TRUE(vrt::TestDriver::Focused(&t));

  // A second tree window (File > Open...) shows all 24 and takes slot 0.
  ASSERT_TRUE(td.InvokeCommand(frame, ID_FILE_OPEN_TREE));
  td.Pump();
  auto* second = dynamic_cast<CVrtTView*>(frame->m_pOpenView[kSlotTree]);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, tree);
  EXPECT_EQ(CountItems(second->m_treeCtrl, second->m_treeCtrl.GetRootItem()), 24);
  EXPECT_EQ(frame->GetMDIChildren().size(), 2u);
}

TEST_F(ShellTest, RefusedLogonComesBackFilledThenSucceeds) {
  Serve();
  ExpectLogon("admin", "wrong");
  std::string shown;
  ExpectMessage(&shown);
  td.ExpectModal(vrt::ModalMatch::Template(101), [this](CDialog& dlg) {
    // Name and password are still there from the first attempt; the dialog
    // starts in the name, its text selected.
    EXPECT_EQ(vrt::TestDriver::Text(dlg.GetDlgItem(3200)), "admin");
    EXPECT_EQ(vrt::TestDriver::Text(dlg.GetDlgItem(3201)), "wrong");
    EXPECT_TRUE(vrt::TestDriver::Focused(dlg.GetDlgItem(3200)));
    int start = -1, end = -1;
    static_cast<CEdit*>(dlg.GetDlgItem(3200))->GetSel(start, end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 5));
    td.Paste(dlg.GetDlgItem(3201), "admin");
    td.Click(dlg.GetDlgItem(IDOK));
  });
  EXPECT_TRUE(Start());
  EXPECT_FALSE(shown.empty());
  EXPECT_NE(VrtMainFrame(), nullptr);
  // Both passwords typed are known to the outputs; the second is the name
  // signed on with, which the program shows in clear wherever it stands.
  EXPECT_EQ(secMasked("'wrong' 'Admin' administrator"), "'****' 'Admin' administrator");
}

// With the password the same as the name (ADMIN, ADMIN), the name signed
// on with is shown in clear: hiding it would tell the reader the password.
TEST_F(ShellTest, TheNameSignedOnWithIsShownThoughThePasswordIsTheSame) {
  StartLoggedOn("2.1", "TRACEFILE " + dir + "/trace.txt\nTRACEFLAGS ALL\n");
  std::ifstream in(dir + "/trace.txt");
  const std::string trace((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(trace.find("cuSignOn: name 'ADMIN'"), std::string::npos) << trace.substr(0, 4000);
  EXPECT_EQ(secMasked("KWR2117E Administrator ADMIN is currently signed on"),
            "KWR2117E Administrator ADMIN is currently signed on");
}

// An attempt without a password is answered "No password was given" and
// the dialog comes back in the password field: the password typed next is
// taken as the password, hidden, and the name stays as it was. It counts
// as one of the attempts.
TEST_F(ShellTest, AfterNoPasswordTheDialogStartsInThePasswordField) {
  Serve();
  ExpectLogon("admin", "");
  std::string shown;
  ExpectMessage(&shown);
  td.ExpectModal(vrt::ModalMatch::Template(101), [this](CDialog& dlg) {
    CWnd* password = dlg.GetDlgItem(3201);
    EXPECT_TRUE(vrt::TestDriver::Focused(password));
    for (char ch : std::string("ADMIN")) td.PressKey(static_cast<UINT>(ch), FSHIFT);
    EXPECT_EQ(vrt::TestDriver::Text(dlg.GetDlgItem(3200)), "admin");
    EXPECT_EQ(vrt::TestDriver::Text(password), "ADMIN");
    EXPECT_TRUE(password->GetStyle() & ES_PASSWORD);
    td.PressKey(VK_RETURN);
  });
  EXPECT_TRUE(Start());
  EXPECT_NE(shown.find("KWS4075E No password was given. Enter the password."), std::string::npos) << shown;
  std::vector<std::string> signOns;
  for (const auto& r : srv->received())
    if (r.verb == "SignOn") signOns.push_back(r.text);
  EXPECT_EQ(signOns, (std::vector<std::string>{"ADMIN", "ADMIN"}));
}

// After the other refusals the dialog starts again in the name, as at first.
TEST_F(ShellTest, AfterARefusalFollowingNoPasswordTheDialogStartsInTheNameAgain) {
  Serve();
  ExpectLogon("admin", "");
  ExpectMessage();
  ExpectLogon("admin", "wrong");
  ExpectMessage();
  td.ExpectModal(vrt::ModalMatch::Template(101), [this](CDialog& dlg) {
    EXPECT_TRUE(vrt::TestDriver::Focused(dlg.GetDlgItem(3200)));
    td.Click(dlg.GetDlgItem(IDCANCEL));
  });
  EXPECT_FALSE(Start());
}

TEST_F(ShellTest, ThirdFailureEndsWithoutFourthDialogAndFreesPoolOnce) {
  Serve();
  for (int i = 0; i < 3; ++i) {
    ExpectLogon("admin", "wrong");
    ExpectMessage();
  }
  EXPECT_FALSE(Start());
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(vrt::AppMsgRecord().pool, 0);
  int signOns = 0;
  for (const auto& r : srv->received()) signOns += r.verb == "SignOn";
  EXPECT_EQ(signOns, 3);
  // The destructor's shut-down does not free the pool a second time.
  if (app->m_pMainWnd) app->m_pMainWnd->DestroyWindow();
  td.Pump();
  app.reset();
  EXPECT_EQ(vrt::AppMsgRecord().pool, 0);
}

// A name or password longer than the conversation layer holds is refused in
// the logon dialog with the message that names its limit: nothing reaches
// the server, no attempt is counted, and the field's text is selected. At
// the limits the texts go to the server.
TEST_F(ShellTest, OverlongNameOrPasswordIsRefusedBeforeAnythingIsSent) {
  Serve();
  struct Case {
    std::string name, password;
    int field;
    std::string shown;
  };
  const Case cases[] = {
      {"admin", std::string(65, 'p'), 3201,
       "KWS8000I The logon did not succeed.\n\n"
       "KWS4234E The password is empty or longer than 64 characters. Enter a valid password.\n\n"},
      {std::string(104, 'a'), "admin", 3200,
       "KWS8000I The logon did not succeed.\n\n"
       "KWS8120E The administrator name is longer than 103 characters. Enter a valid administrator name.\n\n"},
      {std::string(120, 'a'), std::string(70, 'p'), 3200,
       "KWS8000I The logon did not succeed.\n\n"
       "KWS8120E The administrator name is longer than 103 characters. Enter a valid administrator name.\n\n"},
  };
  td.ExpectModal(vrt::ModalMatch::Template(101), [&](CDialog& dlg) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.field);
      td.Paste(dlg.GetDlgItem(3200), c.name, true);
      td.Paste(dlg.GetDlgItem(3201), c.password, true);
      std::string shown;
      ExpectMessage(&shown);
      td.Click(dlg.GetDlgItem(IDOK));
      EXPECT_EQ(shown, c.shown);
      EXPECT_TRUE(srv->received().empty());
      EXPECT_TRUE(vrt::TestDriver::Focused(dlg.GetDlgItem(c.field)));
    }
    // 103 and 64 characters: sent, and refused by the server, which knows
    // no such administrator; the next attempt logs on.
    td.Paste(dlg.GetDlgItem(3200), std::string(103, 'a'), true);
    td.Paste(dlg.GetDlgItem(3201), std::string(64, 'p'), true);
    ExpectMessage();
    ExpectLogon("admin", "admin");
    td.Click(dlg.GetDlgItem(IDOK));
  });
  EXPECT_TRUE(Start());
  EXPECT_EQ(td.PendingModals(), 0u);
  int signOns = 0;
  for (const auto& r : srv->received()) signOns += r.verb == "SignOn";
  EXPECT_EQ(signOns, 2);
}

TEST_F(ShellTest, CancelAtLogonEndsTheProgram) {
  Serve();
  td.ExpectModal(vrt::ModalMatch::Template(101), [this](CDialog& dlg) { td.Click(dlg.GetDlgItem(IDCANCEL)); });
  EXPECT_FALSE(Start());
  EXPECT_TRUE(srv->received().empty());
}

TEST_F(ShellTest, ExpiredPasswordIsChangedAndCompletesTheStartUp) {
  Serve();
  ExpectLogon("oldie", "oldpw");
  ExpectMessage();
  td.ExpectModal(vrt::ModalMatch::Template(750), [this](CDialog& dlg) {
    EXPECT_EQ(vrt::TestDriver::Text(dlg.GetDlgItem(2584)), "oldie");
    td.Paste(dlg.GetDlgItem(2586), "oldpw");
    td.Paste(dlg.GetDlgItem(2588), "  newpw ");
    td.Paste(dlg.GetDlgItem(2590), "  newpw ");
    td.Click(dlg.GetDlgItem(4084));
  });
  ASSERT_TRUE(Start());
  EXPECT_EQ(srv->scenario().findAdmin("OLDIE")->password, "NEWPW");
  EXPECT_EQ(Commands(*srv), (std::vector<std::string>{"Show Time"}));
}

TEST_F(ShellTest, ExpiredPasswordOnTheThirdAttemptStillOffersTheChange) {
  Serve();
  ExpectLogon("admin", "wrong");
  ExpectMessage();
  ExpectLogon("admin", "wrong");
  ExpectMessage();
  ExpectLogon("oldie", "oldpw");
  ExpectMessage();
  td.ExpectModal(vrt::ModalMatch::Template(750), [this](CDialog& dlg) {
    td.Paste(dlg.GetDlgItem(2586), "oldpw");
    td.Paste(dlg.GetDlgItem(2588), "fresh");
    td.Paste(dlg.GetDlgItem(2590), "fresh");
    td.Click(dlg.GetDlgItem(4084));
  });
  EXPECT_TRUE(Start());
  EXPECT_EQ(srv->scenario().findAdmin("OLDIE")->password, "FRESH");
}

TEST_F(ShellTest, CancelledPasswordChangeEndsTheProgram) {
  Serve();
  ExpectLogon("oldie", "oldpw");
  ExpectMessage();
  td.ExpectModal(vrt::ModalMatch::Template(750), [this](CDialog& dlg) { td.Click(dlg.GetDlgItem(IDCANCEL)); });
  EXPECT_FALSE(Start());
  EXPECT_EQ(vrt::AppMsgRecord().pool, 0);
  EXPECT_EQ(srv->scenario().findAdmin("OLDIE")->password, "OLDPW");
}

// Every line the client writes to the error log names its source file
// bare, as "vrtapp.cpp( 203): ", whichever code wrote it: here a refused
// logon, an expired password and a change whose new passwords differ.
TEST_F(ShellTest, LogLinesOfARefusedLogonNameTheirSourceFileBare) {
  Serve();
  ExpectLogon("admin", "wrong");
  ExpectMessage();
  ExpectLogon("oldie", "oldpw");
  ExpectMessage();
  td.ExpectModal(vrt::ModalMatch::Template(750), [this](CDialog& dlg) {
    td.Paste(dlg.GetDlgItem(2586), "oldpw");
    td.Paste(dlg.GetDlgItem(2588), "one");
    td.Paste(dlg.GetDlgItem(2590), "two");
    td.Click(dlg.GetDlgItem(4084));
    td.Click(dlg.GetDlgItem(IDCANCEL));
  });
  ExpectMessage();  // the new passwords differ
  EXPECT_FALSE(Start());
  std::ifstream in(dir + "/vrterror.log");
  std::string line;
  std::set<std::string> sources;
  // The date and time of the line, then the source tag and the line number.
  const std::regex prefixed(R"(^\S+ \S+ +(\S*) *\( *[0-9]+\): )");
  while (std::getline(in, line)) {
    std::smatch m;
    if (!std::regex_search(line, m, prefixed)) continue;
    EXPECT_EQ(m[1].str().find_first_of("/\\"), std::string::npos) << line;
    sources.insert(m[1].str());
  }
  EXPECT_TRUE(sources.count("vrtapp.cpp")) << ::testing::PrintToString(sources);
  EXPECT_TRUE(sources.count("logon.cpp")) << ::testing::PrintToString(sources);
}

// A start-up problem that ends the program reaches the error log once: a
// bad argument, a bad options line, a missing repository. The log is read
// when the first box comes.
TEST_F(ShellTest, AStartUpProblemThatEndsTheProgramIsLoggedOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* options;  // the options file's second line
    const char* argument;
    bool noRepository;
    const char* logged;
  } const cases[] = {
      {"", "/PA=hunter3y", false, "LINES[3] IDS[KWS29006E:1 KWS5513E:1 KWS8002S:1]"},
      {"NOSUCH 1\n", nullptr, false, "LINES[3] IDS[KWS25065E:1 KWS5502E:1 KWS8002S:1]"},
      {"", nullptr, true, "LINES[1] IDS[KWS8008S:1]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    std::filesystem::remove(dir + "/vrterror.log");
    std::ofstream(dir + "/vrt.opt") << "COMMMETHOD TCPIP\n" << c.options;
    // The start-up with the case's argument; the first box writes the
    // summary of the log to standard error.
    auto start = [this, &c] {
      if (c.noRepository) ::setenv("VRT_DIR", (dir + "/none").c_str(), 1);
      td.ExpectModal(vrt::ModalMatch{}, [this](CDialog& dlg) {
        std::fprintf(stderr, "%s\n", LogSummary(dir + "/vrterror.log").c_str());
        dlg.EndDialog(IDOK);
      });
      for (int i = 0; i < 3; ++i) td.ExpectModal(vrt::ModalMatch{}, [](CDialog& dlg) { dlg.EndDialog(IDOK); });
      app = std::make_unique<CVrtApp>();
      char arg[32] = "";
      char* args[] = {arg0, arg, nullptr};
      if (c.argument != nullptr) std::snprintf(arg, sizeof arg, "%s", c.argument);
      app->m_argc = c.argument != nullptr ? 2 : 1;
      app->m_argv = args;
      app->InitInstance();
    };
    const std::string logged = std::regex_replace(c.logged, std::regex(R"([\[\]])"), R"(\$&)");
    EXPECT_EXIT(start(), [](int) { return true; }, logged);
  }
}

// A secret given in the options file or on the command line, whatever
// joins it to its keyword and wherever it stands, reaches no box and no
// file the program writes (the error log, the trace with every flag on,
// standard output and error); what holds no secret is shown whole. The
// boxes' texts are written to a file of the test's.
TEST_F(ShellTest, ASecretsValueIsInNoBoxAndNoFileWhateverJoinsItToItsKeyword) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The arguments and lines as bytes, as under C: a byte beyond ASCII is
  // shown escaped (InitTest.SecretsAreHiddenInTheCharactersOfAUtf8Locale
  // reads them under UTF-8).
  EncodingOf bytes("C");
  struct Case {
    const char* line;  // the options file's last lines
    std::vector<const char*> args;
    const char* secret;  // in no box and no file, in any case; none where nothing is secret
    const char* shown;   // in the boxes
    const char* file = nullptr;  // and in this file the program wrote
    const char* text = nullptr;
  } const cases[] = {
      {"", {"/PASSWORD:hunter4z"}, "hunter4z", "not a valid option: PASSWORD:****"},
      {"", {"/PAS:hunter4y"}, "hunter4y", "PAS:****"},
      {"", {"/DESKEY:hunter4x"}, "hunter4x", "DESKEY:****"},
      {"", {"/PASSWORD hunter4w"}, "hunter4w", "PASSWORD ****"},
      {"", {"-passwordhunter4v"}, "hunter4v", "password****"},
      {"", {"/PASSWORD", "hunter6w"}, "hunter6w", "****"},
      {"PASSWORD:hunter5q\n", {}, "hunter5q", "PASSWORD:****"},
      {"DESIV;hunter5p\n", {}, "hunter5p", "DESIV;****"},
      {"PASSWORDhunter5o\n", {}, "hunter5o", "PASSWORD****"},
      // Whatever stands before the keyword: an en dash, an em dash or a
      // minus sign made of "-" by a word processor (UTF-8, or the en dash
      // of Windows-1252), a no-break space, an accented letter.
      {"", {"\xE2\x80\x93PASSWORD:hunter7a"}, "hunter7a", "\\xE2\\x80\\x93PASSWORD:****"},
      {"", {"\xE2\x80\x94PASSWORD=hunter7b"}, "hunter7b", "\\xE2\\x80\\x94PASSWORD=****"},
      {"", {"\xE2\x88\x92PASSWORD:hunter7c"}, "hunter7c", "\\xE2\\x88\\x92PASSWORD:****"},
      {"", {"\xE2\x80\x93" "DESKEY=hunter7d"}, "hunter7d", "\\xE2\\x80\\x93" "DESKEY=****"},
      {"", {"\x96PASSWORD:hunter7e"}, "hunter7e", "\\x96PASSWORD:****"},
      {"", {"/\xC2\xA0PASSWORD:hunter7f"}, "hunter7f", "\\xC2\\xA0PASSWORD:****"},
      {"", {"/\xA0PASSWORD:hunter7g"}, "hunter7g", "\\xA0PASSWORD:****"},
      {"", {"/\xC3\xA9PASSWORD:hunter7h"}, "hunter7h", "\\xC3\\xA9PASSWORD:****"},
      {"\xE2\x80\x93PASSWORD:hunter8a\n", {}, "hunter8a", "\\xE2\\x80\\x93PASSWORD:****"},
      {"\xC2\xA0PASSWORD:hunter8b\n", {}, "hunter8b", "\\xC2\\xA0PASSWORD:****"},
      {"\xC3\xA9" "DESIV=hunter8c\n", {}, "hunter8c", "\\xC3\\xA9" "DESIV"},
      // Inside another option's value, a whole keyword whatever follows it.
      {"", {"/TCPPORT=1500,PASSWORD2=hunter7i"}, "hunter7i", "TCPPORT=1500,PASSWORD****"},
      {"", {"/TRACEFLAGS=ALL,PASSWORD\xC3\x84pfel7j"}, "pfel7j", "TRACEFLAGS=ALL,PASSWORD****"},
      {"TRACEFLAGS ALL,PASSWORD.hunter7k\n", {}, "hunter7k", "the value of option TRACEFLAGS"},
      // PASSWORD run into its value is no PASSWORDACCESS shortened.
      {"", {"/PASSWORDa1b2c3"}, "a1b2c3", "not a valid option: PASSWORD****"},
      {"PASSWORDac/dc99\n", {}, "ac/dc99", "line 4: PASSWORD**** is not a known option"},
      // Behind another option.
      {"", {"/TCPPORT=1500/PASSWORD=hunter9a"}, "hunter9a", "TCPPORT=1500/PASSWORD=****"},
      {"", {"/DATEFORMAT=3/PASSWORD=hunter9b"}, "hunter9b", "DATEFORMAT=3/PASSWORD=****"},
      {"", {"/DATEFORMAT=3,PASSWORD=hunter9c"}, "hunter9c", "DATEFORMAT=3,PASSWORD=****"},
      {"", {"/TCPPORT=1500/DESKEY=hunter9d"}, "hunter9d", "TCPPORT=1500/DESKEY=****"},
      {"TCPPORT:1500/PASSWORD:hunter9e\n", {}, "hunter9e", "TCPPORT:1500/PASSWORD:****"},
      {"DATEFORMAT:3,PASSWORD:hunter9f\n", {}, "hunter9f", "DATEFORMAT:3,PASSWORD:****"},
      {"DATEFORMAT=3,PASSWORD=hunter9g\n", {}, "hunter9g", "line 4: the value of option DATEFORMAT is missing"},
      // In a value an option takes or refuses: a secret of three letters,
      // which only the gate hides.
      {"", {"/TRACEFLAGS=ALL,PASSWORD=s3c"}, "password=s3c", "not a valid option: TRACEFLAGS=ALL,PASSWORD=****",
       "stdout.txt", "KWS4901E ALL,PASSWORD=**** is not a valid trace flag or group."},
      {"TRACEFLAGS ALL,PASSWORD=s3d\n", {}, "password=s3d", "line 4: the value of option TRACEFLAGS",
       "vrterror.log", "KWS4901E ALL,PASSWORD=**** is not a valid trace flag or group."},
      {"", {"/TCPSERVERADDRESS=127.0.0.1;PASSWORD=x"}, "password=x", "", "vrterror.log",
       "the server address 127.0.0.1;PASSWORD=**** cannot be resolved"},
      {"", {"/TRACEFILE=/nonexistent/PASSWORD=x"}, "password=x",
       "KWS4910E The trace file /nonexistent/PASSWORD=**** cannot be used", "stdout.txt",
       "KWS4910E The trace file /nonexistent/PASSWORD=**** cannot be used"},
      // Under another name.
      {"", {"/ADMINPASSWORD=hunter9h"}, "hunter9h", "ADMINPASSWORD=****"},
      {"", {"/NEWPASSWORD:hunter9i"}, "hunter9i", "NEWPASSWORD:****"},
      {"", {"/XPASSWORD=hunter9j"}, "hunter9j", "XPASSWORD=****"},
      {"", {"/PW=hunter9k"}, "hunter9k", "PW=****"},
      {"", {"/PWD:hunter9l"}, "hunter9l", "PWD:****"},
      {"ADMINPASSWORD:hunter9m\n", {}, "hunter9m", "ADMINPASSWORD:****"},
      {"NEWPWD:hunter9n\n", {}, "hunter9n", "NEWPWD:****"},
      {"", {"/ADMINPW=x"}, "adminpw=x", "not a valid option: ADMINPW=****"},
      {"", {"/NEWPW=x"}, "newpw=x", "not a valid option: NEWPW=****"},
      // Options of ours that hold no secret are named as given; their
      // values are looked at like the rest.
      {"", {"/PARTNERLUNAME"}, nullptr, "not a valid option: PARTNERLUNAME"},
      {"", {"/PASSWORDDIR:/home/me"}, nullptr, "not a valid option: PASSWORDDIR:/home/me"},
      {"PARTNERLUNAME:lu1\n", {}, nullptr, "PARTNERLUNAME:LU1 is not"},
      {"", {"/PARTNERLUNAME=\"lu1/PASSWORD=hunter9o"}, "hunter9o", "PARTNERLUNAME=\"lu1/PASSWORD=****"},
      // The secret as the argument (or the line) after its keyword and an
      // opening or empty quote, or after a keyword glued behind another
      // option.
      {"", {"/PASSWORD=\"", "hunter9p\""}, "hunter9p", "argument \"****\""},
      {"", {"/PASSWORD=\"two", "hunter9q\""}, "hunter9q", "argument \"****\""},
      {"", {"/NODENAME=me,PASSWORD", "hunter9r"}, "hunter9r", "argument \"****\""},
      {"", {"/PASSWORD=\"\"", "hunter9s"}, "hunter9s", "argument \"****\""},
      {"PASSWORD\nhunter9t\n", {}, "hunter9t", "line 5: **** is not a known option"},
      {"PASSWORD\n* set below\n\nhunter9u\n", {}, "hunter9u", "line 7: **** is not a known option"},
      {"PASSWORD   * set below\nhunter9v\n", {}, "hunter9v", "line 5: **** is not a known option"},
      // Nothing secret: shown whole.
      {"", {"/SERVERNAME=denver", "/DATEFROMAT=3"}, nullptr, "argument 2 is not a valid option: DATEFROMAT=3"},
      {"", {"/etc/conf.d/net"}, nullptr, "not a valid option: etc/conf.d/net"},
      {"", {"/etc/PackageKit/Pa/de/d"}, nullptr, "not a valid option: etc/PackageKit/Pa/de/d"},
      {"", {"./vrt.opt"}, nullptr, "argument \"./vrt.opt\" is not valid"},
      // A beginning the options do not accept is no keyword.
      {"", {"/PA:hunter4y"}, nullptr, "not a valid option: PA:hunter4y"},
      {"", {"/PAClsecr37"}, nullptr, "not a valid option: PAClsecr37"},
      {"PAOptsecr50\n", {}, nullptr, "PAOPTSECR50 is not a known option"},
      {"", {"/PWNEW=x"}, nullptr, "not a valid option: PWNEW=x"},
      {"", {"/denver.example.com"}, nullptr, "not a valid option: denver.example.com"},
      {"TCPSERVERADDRESS vorn.example.de\nTCPPORTX 1500\n", {}, nullptr, "line 5: TCPPORTX is not a known option"},
      {"* the password\nTCPPORTX 1500\n", {}, nullptr, "line 5: TCPPORTX is not a known option"},
  };
  // A folder of the test's own, which the program started for a case (this
  // test run again up to that case) is told of: the program's end removes
  // the scratch folder with everything in it. Whatever the program writes
  // goes there: its home and settings folders, and its standard error.
  const char* told = std::getenv("VRT_TEST_SECRETS_DIR");
  std::string files = told != nullptr ? told : "";
  if (files.empty()) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vrt-secrets-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    files = tmpl;
    ::setenv("VRT_TEST_SECRETS_DIR", files.c_str(), 1);
  }
  ::setenv("VRT_LOG", files.c_str(), 1);
  ::setenv("VRT_CONFIG", (files + "/vrt.opt").c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    for (const auto& e : std::filesystem::directory_iterator(files)) std::filesystem::remove_all(e.path());
    std::ofstream(files + "/vrt.opt") << "TRACEFILE " << files << "/trace.txt\nTRACEFLAGS ALL\nCOMMMETHOD TCPIP\n"
                                      << c.line;
    auto start = [this, &c, &files] {
      for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) ::setenv(name, files.c_str(), 1);
      if (std::freopen((files + "/stderr.txt").c_str(), "w", stderr) == nullptr) std::_Exit(2);
      if (std::freopen((files + "/stdout.txt").c_str(), "w", stdout) == nullptr) std::_Exit(2);
      for (int i = 0; i < 4; ++i) {
        td.ExpectModal(vrt::ModalMatch{}, [&files](CDialog& dlg) {
          if (CWnd* text = dlg.GetDlgItem(vrt::kMsgDlgText))
            std::ofstream(files + "/boxes.txt", std::ios::app) << vrt::TestDriver::Text(text) << "\n";
          dlg.EndDialog(IDOK);
        });
      }
      app = std::make_unique<CVrtApp>();
      std::vector<char*> args{arg0};
      for (const char* a : c.args) args.push_back(const_cast<char*>(a));
      args.push_back(nullptr);
      app->m_argc = static_cast<int>(args.size()) - 1;
      app->m_argv = args.data();
      app->InitInstance();
    };
    EXPECT_EXIT(start(), [](int) { return true; }, "");
    std::string boxes, other;
    for (const auto& e : std::filesystem::recursive_directory_iterator(files)) {
      if (!e.is_regular_file() || e.path().filename() == "vrt.opt") continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (e.path().filename() == "boxes.txt") boxes = text;
      if (c.file != nullptr && e.path().filename() == c.file) other = text;
      std::string lower = text;
      for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (c.secret != nullptr) {
        EXPECT_EQ(lower.find(c.secret), std::string::npos) << e.path() << ":\n" << text;
      }
    }
    EXPECT_NE(boxes.find(c.shown), std::string::npos) << boxes;
    if (c.file != nullptr) {
      EXPECT_NE(other.find(c.text), std::string::npos) << c.file << ":\n" << other;
    }
    EXPECT_TRUE(std::filesystem::exists(files + "/vrterror.log"));
    EXPECT_TRUE(std::filesystem::exists(files + "/trace.txt"));
  }
  std::filesystem::remove_all(files);
  ::unsetenv("VRT_TEST_SECRETS_DIR");
  ::setenv("VRT_LOG", dir.c_str(), 1);
}

// A repository cut short is found at start-up: an error box names the file
// and why it cannot be used, the severe-error box follows, and the program
// ends. The boxes' texts are written to standard error for the check.
TEST_F(ShellTest, CutRepositoryIsNamedInTheStartUpBox) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string good;
  {
    std::ifstream in(vrt::testdirs::binDir() + "/vrcameng.txt", std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_GT(good.size(), 131134u + 64u);
  const std::string repoDir = dir + "/repo";
  std::filesystem::create_directories(repoDir);
  std::ofstream(repoDir + "/vrcameng.txt", std::ios::binary) << good.substr(0, 131134 + 64);
  ::setenv("VRT_DIR", repoDir.c_str(), 1);
  auto answer = [this](CDialog& dlg) {
    std::fprintf(stderr, "BOX[%s]\n", vrt::TestDriver::Text(dlg.GetDlgItem(IDC_MSGBOX_TEXT)).c_str());
    td.Click(dlg.GetDlgItem(IDOK));
  };
  EXPECT_EXIT(
      {
        td.ExpectModal(vrt::ModalMatch::Class("CMessageBox").Text("KWS8010S"), answer);
        td.ExpectModal(vrt::ModalMatch::Class("CMessageBox").Text("KWS8003S"), answer);
        Start();
      },
      [](int) { return true; },
      "BOX\\[KWS8010S Invalid data in message repository [^ ]*/repo/vrcameng\\.txt\\..*"
      "ReadMsg: Error trying to read [a-z]+ for message [0-9]+ from repository '[^']*/repo/vrcameng\\.txt'\\.\\].*"
      "BOX\\[KWS8003S");
}

// An unknown keyword with control bytes ends the start-up with a message
// that shows them escaped, in the dialog and in the error log alike. The
// dialog's text and the log are written to standard error for the check.
TEST_F(ShellTest, UnknownKeywordIsShownEscaped) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::ofstream(dir + "/vrt.opt") << "TCPPORT 1600\n\x1b[2J\x07tcpport 1600\n";
  EXPECT_EXIT(
      {
        td.ExpectModal(vrt::ModalMatch::Template(vrt::kMsgDlgTemplate), [this](CDialog& dlg) {
          std::ifstream in(dir + "/vrterror.log");
          const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
          std::fprintf(stderr, "DIALOG[%s]\nLOG[%s]\n", vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText)).c_str(),
                       log.c_str());
          CWnd* ok = dlg.GetDlgItem(IDOK);
          td.Click(vrt::TestDriver::Visible(ok) ? ok : dlg.GetDlgItem(vrt::kMsgDlgSingle));
        });
        Start();
      },
      [](int) { return true; },
      "DIALOG\\[[^]]*line 2: \\\\x1B\\[2J\\\\x07TCPPORT is not a known option.*"
      "LOG\\[[^]]*line 2: \\\\x1B\\[2J\\\\x07TCPPORT is not a known option");
}

// Bytes beyond ASCII as <HH>, so that the check reads plain text.
std::string Marked(const std::string& text) {
  std::string out;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    char hex[8];
    std::snprintf(hex, sizeof hex, "<%02X>", c);
    out += c < 0x80 ? std::string(1, ch) : std::string(hex);
  }
  return out;
}

// A refused argument with a letter beyond ASCII is shown as the user wrote
// it: under a UTF-8 or a Latin-1 locale in its characters, in the box and
// in the error log (written in the locale's set); under C escaped, in both
// alike. A value with characters the client cannot hold is refused with a
// message that says so. The box's text and the log are written to
// standard error for the check.
TEST_F(ShellTest, ARefusedArgumentIsShownInTheLocalesEncoding) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* locale;
    const char* arg;
    const char* box;
    const char* log;  // the message, then the argument as logged
  } cases[] = {
      {"de_DE.UTF-8", "/FROB=M\xC3\xBCller", "FROB=M<FC>ller", "KWS5513E[^]]*FROB=M<C3><BC>ller"},
      {"de_DE.ISO-8859-1", "/FROB=M\xFCller", "FROB=M<FC>ller", "KWS5513E[^]]*FROB=M<FC>ller"},
      {"C", "/FROB=M\xC3\xBCller", "FROB=M\\\\xC3\\\\xBCller", "KWS5513E[^]]*FROB=M\\\\xC3\\\\xBCller"},
      {"de_DE.UTF-8", "/SERVERNAME=\xE6\x9D\xB1\xE4\xBA\xAC", "cannot hold: SERVERNAME=\\?\\?",
       "KWS5520E[^]]*cannot hold: SERVERNAME=\\?\\?"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    std::filesystem::remove(dir + "/vrterror.log");
    std::ofstream(dir + "/vrt.opt") << "COMMMETHOD TCPIP\n";
    auto start = [this, &c] {
      EncodingOf locale(c.locale);
      td.ExpectModal(vrt::ModalMatch{}, [this](CDialog& dlg) {
        std::ifstream in(dir + "/vrterror.log", std::ios::binary);
        const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "BOX[%s]\nLOG[%s]\n", Marked(vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText))).c_str(),
                     Marked(log).c_str());
        dlg.EndDialog(IDOK);
      });
      for (int i = 0; i < 3; ++i) td.ExpectModal(vrt::ModalMatch{}, [](CDialog& dlg) { dlg.EndDialog(IDOK); });
      app = std::make_unique<CVrtApp>();
      std::string arg = c.arg;
      char* args[] = {arg0, arg.data(), nullptr};
      app->m_argc = 2;
      app->m_argv = args;
      app->InitInstance();
    };
    EXPECT_EXIT(start(), [](int) { return true; },
                std::string("BOX\\[[^]]*") + c.box + "[^]]*\\].*LOG\\[[^]]*" + c.log);
  }
}

TEST(ServerLine, WithoutServerTimeTheServerPartIsEmpty) {
  SYSTEMTIME local{};
  local.wYear = 1997;
  local.wMonth = 12;
  local.wDay = 13;
  local.wHour = 14;
  local.wMinute = 5;
  local.wSecond = 9;
  EXPECT_EQ(ComposeServerLine("ALPHA", nullptr, local), "Server: ALPHA. As of  (12/13/1997    14:05:09)");
}

}  // namespace
}  // namespace shelltest
