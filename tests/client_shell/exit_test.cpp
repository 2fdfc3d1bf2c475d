// The program's end, run as a process of its own (the exit probe) so that
// the run-time's exit processing runs as it does for the real program: after
// File > Exit, the server's Halt and a severe protocol error, the session is signed off
// while everything it uses is still there, and the process ends with its
// code and nothing reported by the run-time or a sanitizer.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include "shell_fixture.h"

extern char** environ;

namespace shelltest {
namespace {

struct ProbeRun {
  int status = -1;  // the exit code, or -1 when the process did not exit
  std::string errors;
};

// Runs the probe with the fixture's environment (offscreen, unless `own`
// names the platform and display) and the given arguments, and whileRunning
// once it is started; a probe that has not ended after a minute is killed.
// Under the address sanitizer, leaks are looked for only when asked.
ProbeRun RunProbe(const std::string& dir, std::vector<std::string> args = {}, bool leaks = false,
                  std::vector<std::string> own = {}, const std::function<void()>& whileRunning = nullptr) {
  ProbeRun run;
  const std::string probe = vrt::testdirs::binDir() + "/client_exit_probe";
  const std::string errPath = dir + "/stderr.txt";
  if (own.empty()) own.push_back("QT_QPA_PLATFORM=offscreen");
  auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
  // The fixture's environment, with the settings kept in the test's folder.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = nameOf(entry);
    const bool ours = std::any_of(own.begin(), own.end(), [&](const std::string& o) { return nameOf(o) == name; });
    if (!ours && name != "HOME" && name != "XDG_CONFIG_HOME" && name != "XDG_DATA_HOME" &&
        name != "QT_QPA_PLATFORM" && name != "ASAN_OPTIONS" && name != "LSAN_OPTIONS")
      env.push_back(entry);
  }
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) env.push_back(std::string(name) + "=" + dir);
  env.insert(env.end(), own.begin(), own.end());
  // Under the address sanitizer: memory used after it was freed, and
  // when asked memory never freed (less what the toolkit keeps of its own
  // until the process ends, named in the suppressions).
  const char* asan = std::getenv("ASAN_OPTIONS");
  env.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr && *asan != '\0' ? std::string(asan) + ":" : "") +
                (leaks ? "detect_leaks=1" : "detect_leaks=0"));
  if (leaks)
    env.push_back("LSAN_OPTIONS=suppressions=" + vrt::testdirs::sourceDir() +
                  "/tests/client_shell/toolkit_leaks.supp:print_suppressions=0");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  args.insert(args.begin(), probe);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, probe.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    run.errors = "cannot start " + probe;
    return run;
  }
  if (whileRunning) whileRunning();
  int status = 0;
  pid_t done = 0;
  for (int waited = 0; (done = ::waitpid(pid, &status, WNOHANG)) == 0 && waited < 600; ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (done == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    run.errors = "the probe did not end\n";
  }
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  std::ifstream in(errPath);
  std::stringstream text;
  text << in.rdbuf();
  run.errors += text.str();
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

TEST_F(ShellTest, ExitSignsOffBeforeTheProcessEnds) {
  Serve();
  const ProbeRun run = RunProbe(dir);
  EXPECT_EQ(run.status, 0) << run.errors;
  ExpectCleanEnd(run.errors);
  EXPECT_TRUE(SignedOff(*srv));
}

// Built with the sanitizers: after the logon and File > Exit, everything
// the program made is freed (the menus of its windows among it).
TEST_F(ShellTest, ExitLeavesNothingUnfreed) {
#if !defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "leaks are looked for in the sanitizer build";
#endif
  Serve();
  const ProbeRun run = RunProbe(dir, {}, true);
  EXPECT_EQ(run.status, 0) << run.errors;
  ExpectCleanEnd(run.errors);
  EXPECT_TRUE(SignedOff(*srv));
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

// An X server of the test's own (Xvfb, where the machine has it), on the
// first free display; stopped with the test at the latest.
class OwnXServer {
 public:
  ~OwnXServer() { Stop(); }
  // False when there is no X server to start.
  bool Start() {
    const char* xvfb = "/usr/bin/Xvfb";
    if (::access(xvfb, X_OK) != 0) return false;
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {xvfb, "-displayfd", fd, "-screen", "0", "800x600x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&pid_, xvfb, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
      pid_ = 0;
      ::close(fds[0]);
      return false;
    }
    // It writes its display's number once it takes connections.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&p, 1, 60000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) {
      Stop();
      return false;
    }
    display_ = ":" + number;
    return true;
  }
  void Stop() {
    if (pid_ == 0) return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = 0;
  std::string display_;
};

// The X server ends under the running program: the program writes a line
// to its error log and ends with its error status, its teardown not run
// on windows whose display is gone (it crashed there).
TEST_F(ShellTest, LosingTheDisplayEndsTheProgramWithItsErrorStatus) {
  OwnXServer x;
  if (!x.Start()) GTEST_SKIP() << "no X server to take away (Xvfb)";
  Serve();
  bool ran = false;
  const ProbeRun run =
      RunProbe(dir, {}, false, {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + x.Display(), "VRT_PROBE_STAY=1"}, [&] {
        for (int waited = 0; waited < 600 && !std::filesystem::exists(dir + "/running"); ++waited)
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ran = std::filesystem::exists(dir + "/running");
        x.Stop();
      });
  ASSERT_TRUE(ran) << run.errors;
  EXPECT_EQ(run.status, 255) << run.errors;
  ExpectCleanEnd(run.errors);
  std::ifstream log(dir + "/vrterror.log");
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("The connection to the display was lost; the program ends."), std::string::npos)
      << text.str();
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
