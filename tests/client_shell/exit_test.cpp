// The program's end, run as a process of its own (the exit probe) so that
// the run-time's exit processing runs as it does for the real program: after
// File > Exit, the server's Halt and a severe protocol error, the session is signed off
// while everything it uses is still there, and the process ends with its
// code and nothing reported by the run-time or a sanitizer. File > Exit is
// also run on an X display, with a session bus and without one, as in a
// user's session, where the toolkit loads the libraries of both; and the
// other ways of closing the main window (the desktop's close, a property
// window's File > Exit, another X client destroying it) with the help
// window, a property window and the dialogs it owns or a question open.
// Another X client destroying any other window leaves the program working
// to its File > Exit; the signals that end a program (SIGTERM, SIGINT,
// SIGHUP) end it as the display's going does.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <tuple>
#include <vector>

#include "shell_fixture.h"

extern char** environ;

namespace shelltest {
namespace {

struct ProbeRun {
  int status = -1;  // the exit code, or -1 when the process did not exit
  int signal = 0;   // the signal that ended the process, if one did
  std::string errors;
};

// Where the probe's windows go: nowhere (the offscreen platform, display
// empty), or to an X display through the xcb platform, the probe started
// by a session-bus runner (bus) when one is named.
struct ProbeDisplay {
  std::string display;
  std::string bus;
};

// The path of a program on PATH, or "" when there is none.
std::string OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "");
  for (std::string d; std::getline(dirs, d, ':');) {
    const std::string candidate = (d.empty() ? "." : d) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// Spawns argv[0] in a process group of its own with the environment, its
// standard error into errPath. The process id, or -1.
pid_t Spawn(std::vector<std::string> argv, std::vector<std::string> env, const std::string& errPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
  posix_spawnattr_setpgroup(&attr, 0);
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, args[0], &actions, &attr, args.data(), envp.data());
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// An X server of the test's own (Xvfb) on a display number it chooses
// itself, ended with the object.
class XServer {
 public:
  XServer(const std::string& xvfb, const std::string& logPath) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
      why = "no pipe";
      return;
    }
    // The server writes its display number to the pipe, which it inherits,
    // once it takes connections.
    ::fcntl(fds[1], F_SETFD, 0);
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
    pid_ = Spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1024x768x24", "-nolisten", "tcp"}, env,
                 logPath);
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    // A minute at most: a loaded machine starts it in a few seconds.
    while (pid_ > 0 && ::poll(&p, 1, 60000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (c == '\n' && !number.empty()) {
      display_ = ":" + number;
    } else {
      why = "Xvfb did not start: " + ReadFile(logPath);
    }
  }
  ~XServer() { Stop(); }
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  const std::string& Display() const { return display_; }
  std::string why;

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// Runs the probe with the fixture's environment, the given arguments and
// extra environment entries, and whileRunning (given its process id) once
// it is started; a probe that has not ended after a minute is killed.
// Under the address sanitizer, leaks are looked for only when asked.
ProbeRun RunProbe(const std::string& dir, std::vector<std::string> args = {}, bool leaks = false,
                  const ProbeDisplay& shown = {}, const std::vector<std::string>& extraEnv = {},
                  const std::function<void(pid_t)>& whileRunning = nullptr) {
  ProbeRun run;
  const std::string probe = vrt::testdirs::binDir() + "/client_exit_probe";
  const std::string errPath = dir + "/stderr.txt";
  // The fixture's environment, with the settings kept in the test's folder
  // and the display and session bus of the run's own (none offscreen).
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name != "HOME" && name != "XDG_CONFIG_HOME" && name != "XDG_DATA_HOME" && name != "QT_QPA_PLATFORM" &&
        name != "ASAN_OPTIONS" && name != "LSAN_OPTIONS" && name != "DISPLAY" && name != "WAYLAND_DISPLAY" &&
        name != "DBUS_SESSION_BUS_ADDRESS")
      env.push_back(entry);
  }
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) env.push_back(std::string(name) + "=" + dir);
  if (shown.display.empty()) {
    env.push_back("QT_QPA_PLATFORM=offscreen");
  } else {
    env.push_back("QT_QPA_PLATFORM=xcb");
    env.push_back("DISPLAY=" + shown.display);
  }
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  // Under the address sanitizer: memory used after it was freed, and
  // when asked memory never freed (less what the toolkit keeps of its own
  // until the process ends, named in the suppressions).
  const char* asan = std::getenv("ASAN_OPTIONS");
  env.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "") +
                (leaks ? "detect_leaks=1" : "detect_leaks=0"));
  if (leaks)
    env.push_back("LSAN_OPTIONS=suppressions=" + vrt::testdirs::sourceDir() +
                  "/tests/client_shell/toolkit_leaks.supp:print_suppressions=0");
  args.insert(args.begin(), probe);
  // The bus runner starts a session bus, runs the probe with its address,
  // ends the bus after it and ends with the probe's code.
  if (!shown.bus.empty()) args.insert(args.begin(), {shown.bus, "--"});
  const pid_t pid = Spawn(args, env, errPath);
  if (pid < 0) {
    run.errors = "cannot start " + args[0];
    return run;
  }
  if (whileRunning) whileRunning(pid);
  int status = 0;
  pid_t done = 0;
  for (int waited = 0; (done = ::waitpid(pid, &status, WNOHANG)) == 0 && waited < 600; ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (done == 0) {
    ::kill(-pid, SIGKILL);  // the probe and what it started with it
    ::waitpid(pid, &status, 0);
    run.errors = "the probe did not end\n";
  }
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.errors += ReadFile(errPath);
  return run;
}

// What a clean end leaves on standard error: no sanitizer report, no
// message of the C library's heap checks, no failure of the test driver.
void ExpectCleanEnd(const std::string& errors) {
  for (const char* bad : {"AddressSanitizer", "runtime error", "LeakSanitizer", "corrupted", "free()",
                          "malloc()", "test driver:"})
    EXPECT_EQ(errors.find(bad), std::string::npos) << bad << "\n" << errors;
}

bool SignedOff(const testserver::TestServer& s) {
  for (const auto& r : s.received())
    if (r.verb == "SignOff") return true;
  return false;
}

// File > Exit offscreen, and on an X display of the test's own: without a
// session bus (the session-bus library looks for one and gives up) and
// with one, as a user's desktop session has it.
enum class Where { Offscreen, XDisplay, Desktop };

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeaksLookedFor = true;
#else
constexpr bool kLeaksLookedFor = false;
#endif

// A display of the test's own (an X server, none offscreen) and the test
// server. On a machine without the programs for a display the test is
// skipped.
class DisplayTest : public ShellTest {
 protected:
  void StartDisplay(Where where) {
    if (where == Where::Offscreen) return;
    const std::string xvfb = OnPath("Xvfb");
    if (xvfb.empty()) GTEST_SKIP() << "no Xvfb here: the run on an X display is left out";
    if (where == Where::Desktop) {
      shown.bus = OnPath("dbus-run-session");
      if (shown.bus.empty()) GTEST_SKIP() << "no dbus-run-session here: the run with a session bus is left out";
    }
    x = std::make_unique<XServer>(xvfb, dir + "/xvfb.log");
    shown.display = x->Display();
    ASSERT_FALSE(shown.display.empty()) << x->why;
  }
  // The display and the test server; with `leaks` only in the sanitizer
  // build, where leaks are looked for. The test returns when this skips
  // it or fails.
  void Start(Where where, bool leaks = false) {
    if (leaks && !kLeaksLookedFor) GTEST_SKIP() << "leaks are looked for in the sanitizer build";
    StartDisplay(where);
    if (IsSkipped() || HasFatalFailure()) return;
    Serve();
  }
  void TearDown() override {
    ShellTest::TearDown();
    x.reset();
  }

  std::unique_ptr<XServer> x;
  ProbeDisplay shown;
};

class ExitTest : public DisplayTest, public ::testing::WithParamInterface<Where> {
 protected:
  void Start(bool leaks = false) { DisplayTest::Start(GetParam(), leaks); }
};

const char* WhereName(Where where) {
  switch (where) {
    case Where::Offscreen: return "Offscreen";
    case Where::XDisplay: return "XDisplay";
    default: return "Desktop";
  }
}

TEST_P(ExitTest, ExitSignsOffBeforeTheProcessEnds) {
  Start();
  if (IsSkipped() || HasFatalFailure()) return;
  const ProbeRun run = RunProbe(dir, {}, false, shown);
  EXPECT_EQ(run.status, 0) << run.errors;
  ExpectCleanEnd(run.errors);
  EXPECT_TRUE(SignedOff(*srv));
}

// Built with the sanitizers: after the logon and File > Exit, everything
// the program made is freed (the menus of its windows among it); what the
// toolkit's libraries keep of their own is passed over.
TEST_P(ExitTest, ExitLeavesNothingUnfreed) {
  Start(true);
  if (IsSkipped() || HasFatalFailure()) return;
  const ProbeRun run = RunProbe(dir, {}, true, shown);
  EXPECT_EQ(run.status, 0) << run.errors;
  ExpectCleanEnd(run.errors);
  EXPECT_TRUE(SignedOff(*srv));
}

// What is passed over is the libraries' own: a block the program loses is
// reported on every display, session bus or not.
TEST_P(ExitTest, ALeakOfTheProgramsOwnIsStillReported) {
  Start(true);
  if (IsSkipped() || HasFatalFailure()) return;
  const ProbeRun run = RunProbe(dir, {}, true, shown, {"VRT_PROBE_LEAK=1"});
  EXPECT_NE(run.status, 0) << run.errors;
  EXPECT_NE(run.errors.find("Direct leak of 4096 byte(s)"), std::string::npos) << run.errors;
}

// The program makes the order of names of its locale on a thread of its
// own from when its main window is up; with nothing kept yet in its cache
// folder the whole check of the locale's table runs there. File > Exit
// right after the logon ends the program cleanly while it runs or after
// (in the sanitizer build, leaks looked for too).
TEST_P(ExitTest, ExitWhileTheOrderOfNamesIsMadeEndsCleanly) {
  Start();
  if (IsSkipped() || HasFatalFailure()) return;
  // The locale the probe takes from the test's environment.
  const char* was = std::getenv("LC_ALL");
  const std::optional<std::string> locale = was != nullptr ? std::optional<std::string>(was) : std::nullopt;
  ::setenv("LC_ALL", "hu_HU.UTF-8", 1);
  const ProbeRun run = RunProbe(dir, {}, kLeaksLookedFor, shown);
  if (locale) ::setenv("LC_ALL", locale->c_str(), 1);
  else ::unsetenv("LC_ALL");
  EXPECT_EQ(run.status, 0) << run.errors;
  ExpectCleanEnd(run.errors);
  EXPECT_TRUE(SignedOff(*srv));
}

INSTANTIATE_TEST_SUITE_P(Display, ExitTest, ::testing::Values(Where::Offscreen, Where::XDisplay, Where::Desktop),
                         [](const ::testing::TestParamInfo<Where>& i) { return WhereName(i.param); });

// Whatever closes the main window ends the program as File > Exit does,
// whatever other windows are open: once its question is answered OK, the
// session signs off, the process ends with 0, and the help window goes with
// the main window. The server window is open with its export (changed)
// and import, which go with it and ask nothing once the exit is confirmed
// (in the sanitizer build nothing is used after it was freed on the way,
// and nothing of the program's own is left unfreed).
// The probe also reports a window gone before its time: a second close of
// the desktop must not take the main window or a question away while the
// program runs on.
// A way the probe takes: the test's name for it and the probe's argument.
struct ProbeWay {
  const char* name;
  const char* probeArg;
};
constexpr ProbeWay kClosingWays[] = {
    {"DesktopClosesTheMainWindowOverTheHelpWindow", "--close-over-help"},
    {"DesktopClosesTheMainWindowTwice", "--close-twice"},
    {"DesktopClosesTheMainWindowWhileAPropertyWindowAsks", "--close-over-question"},
    {"ExitOfThePropertyWindowWithItsHelpOpen", "--exit-from-server"},
    {"ExitWhileTheServerExportHoldsAChange", "--exit-over-export"},
    {"ExitWhileTheServerExportAsksAboutItsChange", "--exit-while-export-asks"},
};

void PrintTo(const ProbeWay& way, std::ostream* os) { *os << way.probeArg; }

class MainWindowClosedTest : public DisplayTest,
                             public ::testing::WithParamInterface<std::tuple<ProbeWay, Where>> {};

TEST_P(MainWindowClosedTest, SignsOffAndEndsTheProgram) {
  const auto& [way, where] = GetParam();
  Start(where);
  if (IsSkipped() || HasFatalFailure()) return;
  const ProbeRun run = RunProbe(dir, {way.probeArg}, kLeaksLookedFor, shown);
  EXPECT_EQ(run.status, 0) << run.errors;
  ExpectCleanEnd(run.errors);
  EXPECT_TRUE(SignedOff(*srv));
}

INSTANTIATE_TEST_SUITE_P(Way, MainWindowClosedTest,
                         ::testing::Combine(::testing::ValuesIn(kClosingWays),
                                            ::testing::Values(Where::Offscreen, Where::XDisplay)),
                         [](const ::testing::TestParamInfo<std::tuple<ProbeWay, Where>>& i) {
                           return std::string(std::get<0>(i.param).name) + "_" + WhereName(std::get<1>(i.param));
                         });

// The server window's Halt, taken by the server, ends the program with
// exit code -1: the session signs off before the process's exit
// processing frees what it uses.
TEST_F(ShellTest, HaltSignsOffAndEndsTheProcessWithMinusOne) {
  Serve();
  srv->update([](testserver::Scenario& sc) { sc.defaultAnswer = testserver::Answer{}; });
  const ProbeRun run = RunProbe(dir, {"--halt"});
  EXPECT_EQ(run.status, 255) << run.errors;
  ExpectCleanEnd(run.errors);
  bool halted = false;
  for (const auto& r : srv->commands()) halted = halted || r.text == "HALT";
  EXPECT_TRUE(halted);
  EXPECT_TRUE(SignedOff(*srv));
}

// The X server ends under the running program: the program writes a line
// to its error log, signs off and ends with its error status, its teardown
// not run on windows whose display is gone (it crashed there).
TEST_F(ShellTest, LosingTheDisplayEndsTheProgramWithItsErrorStatus) {
  const std::string xvfb = OnPath("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "no Xvfb here: the display cannot be taken away";
  XServer x(xvfb, dir + "/xvfb.log");
  ASSERT_FALSE(x.Display().empty()) << x.why;
  Serve();
  bool ran = false;
  const ProbeRun run =
      RunProbe(dir, {}, false, {.display = x.Display(), .bus = ""}, {"VRT_PROBE_STAY=1"}, [&](pid_t) {
        for (int waited = 0; waited < 600 && !std::filesystem::exists(dir + "/running"); ++waited)
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ran = std::filesystem::exists(dir + "/running");
        x.Stop();
      });
  ASSERT_TRUE(ran) << run.errors;
  EXPECT_EQ(run.status, 255) << run.errors;
  ExpectCleanEnd(run.errors);
  EXPECT_TRUE(SignedOff(*srv));
  const std::string log = ReadFile(dir + "/vrterror.log");
  EXPECT_NE(log.find("The connection to the display was lost; the program ends."), std::string::npos) << log;
}

// Another client of the X server destroys the main window's window (as
// "xdotool windowclose" does), the server window and its export, changed,
// open: the program writes a line to its error log, signs off and ends
// with its error status, as when the display goes.
TEST_F(ShellTest, AnotherClientDestroyingTheMainWindowEndsTheProgram) {
  const std::string xvfb = OnPath("Xvfb");
  if (xvfb.empty()) GTEST_SKIP() << "no Xvfb here: no other client can destroy the main window";
  XServer x(xvfb, dir + "/xvfb.log");
  ASSERT_FALSE(x.Display().empty()) << x.why;
  Serve();
  const ProbeRun run = RunProbe(dir, {"--destroyed-elsewhere"}, false, {.display = x.Display(), .bus = ""});
  EXPECT_EQ(run.status, 255) << run.errors;
  ExpectCleanEnd(run.errors);
  EXPECT_TRUE(SignedOff(*srv));
  const std::string log = ReadFile(dir + "/vrterror.log");
  EXPECT_NE(log.find("The main window was destroyed by another program; the program ends."), std::string::npos) << log;
}

// Another client of the X server destroys a window of the program other
// than the main window (as "xdotool windowclose" does): the program closes
// it in its books. A modal dialog or message box ends as Escape ends it
// (the server window's question keeps the window and its change; a box
// that Escape does not answer gives No, or Abort), and the window it took
// out of use takes input again; the box of a wait for the server cancels
// the wait; a window without a loop of its own (the server window, its
// export, the help window) opens again as a new window. File > Exit then
// signs off and ends the program with 0. Nothing
// is drawn on a window gone, and the display's refusals of what the
// toolkit still asks of it when it lets go of the window are taken: the
// toolkit, asked to report every error of the display, reports none about
// a window that does not exist or cannot be drawn on (in the sanitizer
// build nothing is used after it was freed, and nothing of the program's
// own is left unfreed).
constexpr ProbeWay kGoneWays[] = {
    {"AModalDialog", "--gone-modal"},
    {"MessageBoxes", "--gone-box"},
    {"WindowsWithoutALoop", "--gone-modeless"},
    {"TheBoxOfAWaitForTheServer", "--gone-wait-box"},
};

class WindowDestroyedElsewhereTest : public DisplayTest, public ::testing::WithParamInterface<ProbeWay> {};

TEST_P(WindowDestroyedElsewhereTest, ClosesInTheProgramsBooksAndExitWorks) {
  Start(Where::XDisplay);
  if (IsSkipped() || HasFatalFailure()) return;
  srv->update([](testserver::Scenario& sc) {
    testserver::Rule slow;
    slow.command = "QUERY SLOW";
    slow.answer.fault = testserver::Fault::Silent;
    sc.rules.insert(sc.rules.begin(), slow);
  });
  const ProbeRun run =
      RunProbe(dir, {GetParam().probeArg}, kLeaksLookedFor, shown, {"QT_LOGGING_RULES=qt.qpa.xcb.debug=true"});
  EXPECT_EQ(run.status, 0) << run.errors;
  ExpectCleanEnd(run.errors);
  for (const char* refusal : {"(BadWindow)", "(BadDrawable)", "(BadGC)"})
    EXPECT_EQ(run.errors.find(refusal), std::string::npos) << refusal << "\n" << run.errors;
  EXPECT_TRUE(SignedOff(*srv));
}

INSTANTIATE_TEST_SUITE_P(Way, WindowDestroyedElsewhereTest, ::testing::ValuesIn(kGoneWays),
                         [](const ::testing::TestParamInfo<ProbeWay>& i) { return std::string(i.param.name); });

// Waits a minute at most for a file the probe writes on its way.
bool Appears(const std::string& path) {
  for (int waited = 0; waited < 600 && !std::filesystem::exists(path); ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return std::filesystem::exists(path);
}

// SIGTERM (the desktop session ends), SIGINT (Ctrl+C in the terminal) and
// SIGHUP (the terminal goes) end the program as when the display goes: a
// line naming the signal in the error log, the session signed off, and
// the status of a program the signal ended, 128 plus its number (nothing
// reported by a sanitizer on the way).
struct EndSignal {
  int number;
  const char* name;
};
constexpr EndSignal kEndSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

void PrintTo(const EndSignal& signal, std::ostream* os) { *os << signal.name; }

class EndSignalTest : public ShellTest, public ::testing::WithParamInterface<EndSignal> {};

TEST_P(EndSignalTest, SignsOffLogsTheSignalAndEnds) {
  Serve();
  const EndSignal& sent = GetParam();
  bool ran = false;
  const ProbeRun run = RunProbe(dir, {}, false, {}, {"VRT_PROBE_STAY=1"}, [&](pid_t pid) {
    ran = Appears(dir + "/running");
    ::kill(pid, sent.number);
  });
  ASSERT_TRUE(ran) << run.errors;
  EXPECT_EQ(run.status, 128 + sent.number) << run.errors;
  ExpectCleanEnd(run.errors);
  EXPECT_TRUE(SignedOff(*srv));
  const std::string log = ReadFile(dir + "/vrterror.log");
  EXPECT_NE(log.find(std::string("The signal ") + sent.name), std::string::npos) << log;
  EXPECT_NE(log.find("was received; the program ends."), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Signal, EndSignalTest, ::testing::ValuesIn(kEndSignals),
                         [](const ::testing::TestParamInfo<EndSignal>& i) { return std::string(i.param.name); });

// A second signal while the end of the first waits (here two minutes)
// ends the process at once, by its default action.
TEST_F(ShellTest, ASecondSignalWhileTheProgramEndsEndsItAtOnce) {
  Serve();
  bool ending = false;
  const ProbeRun run = RunProbe(dir, {}, false, {}, {"VRT_PROBE_STAY=1", "VRT_PROBE_SLOW_END=1"}, [&](pid_t pid) {
    if (!Appears(dir + "/running")) return;
    ::kill(pid, SIGTERM);
    ending = Appears(dir + "/ending");
    ::kill(pid, SIGINT);
  });
  ASSERT_TRUE(ending) << run.errors;
  EXPECT_EQ(run.signal, SIGINT) << run.errors;
}

// The toolkit's own options, after and between the program's, take nothing
// from the start-up: the program's option applies and the logon follows.
TEST_F(ShellTest, ToolkitOptionsOnTheCommandLineLeaveTheStartUpAlone) {
  Serve();
  // The options file names the wrong port; the command line the right one.
  const std::string port = std::to_string(srv->port());
  std::ofstream(dir + "/vrt.opt") << "COMMMETHOD TCPIP\nTCPSERVERADDRESS 127.0.0.1\nTCPPORT 1000\n";
  const ProbeRun run = RunProbe(dir, {"-platform", "offscreen", "/TCPPORT=" + port, "-reverse"});
  EXPECT_EQ(run.status, 0) << run.errors;
  ExpectCleanEnd(run.errors);
  EXPECT_TRUE(SignedOff(*srv));
}

TEST_F(ShellTest, SevereProtocolErrorEndsTheProcessCleanly) {
  Serve();
  // The start-up's first command gets a verb of another kind: a severe
  // error, shown, then the forced shut-down.
  srv->update([](testserver::Scenario& sc) {
    for (auto& r : sc.rules) r.answer.fault = testserver::Fault::WrongVerb;
  });
  const ProbeRun run = RunProbe(dir);
  EXPECT_EQ(run.status, 255) << run.errors;
  ExpectCleanEnd(run.errors);
}

}  // namespace
}  // namespace shelltest
