// The program's end, run as a process of its own (the exit probe) so that
// the run-time's exit processing runs as it does for the real program: after
// File > Exit, the server's Halt and a severe protocol error, the session is signed off
// while everything it uses is still there, and the process ends with its
// code and nothing reported by the run-time or a sanitizer.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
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

// Runs the probe with the fixture's environment and the given arguments; a
// probe that has not ended after a minute is killed. Under the address
// sanitizer, leaks are looked for only when asked.
ProbeRun RunProbe(const std::string& dir, std::vector<std::string> args = {}, bool leaks = false) {
  ProbeRun run;
  const std::string probe = vrt::testdirs::binDir() + "/client_exit_probe";
  const std::string errPath = dir + "/stderr.txt";
  // The fixture's environment, with the settings kept in the test's folder.
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    if (name != "HOME" && name != "XDG_CONFIG_HOME" && name != "XDG_DATA_HOME" && name != "QT_QPA_PLATFORM" &&
        name != "ASAN_OPTIONS" && name != "LSAN_OPTIONS")
      env.push_back(entry);
  }
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) env.push_back(std::string(name) + "=" + dir);
  env.push_back("QT_QPA_PLATFORM=offscreen");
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
