// Program start: the command line split into arguments, no shell.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/progstart.h"

namespace {

// Checks how a command line is cut into arguments and how those arguments reach a child process.
// The table covers the cutting alone. The fixture then starts real programs in a fresh temporary
// directory, so what they did can be read from the files they leave there. StartProgram also hands
// back a process id, which a test waits on before it looks, while WinExec answers with a code
// alone. The last test puts a hook in place of the start.
TEST(SplitCommandLine, Table) {
  struct Case {
    const char* line;
    std::vector<std::string> args;
  };
  // A backslash is plain text unless a quote follows. Two backslashes and a quote give one
  // backslash and open a quoted part, one backslash and a quote give a plain quote, and two before
  // a letter stay two. Single quotes and semicolons mean nothing here.
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {"viewer", {"viewer"}},
      {"  viewer   a\tb ", {"viewer", "a", "b"}},
      {"viewer \"C:\\My Books\\x.txt\"", {"viewer", "C:\\My Books\\x.txt"}},
      {"a \"\" b", {"a", "", "b"}},
      {"a\\\\\"b c\"", {"a\\b c"}},
      {"a\\\"b", {"a\"b"}},
      {"a\\\\b", {"a\\\\b"}},
      {"x \"unterminated arg", {"x", "unterminated arg"}},
      {"sh -c 'rm -rf /'; echo", {"sh", "-c", "'rm", "-rf", "/';", "echo"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}

class ProgStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vrtexecXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + dir + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  static bool Exists(const std::string& p) {
    struct stat st{};
    return stat(p.c_str(), &st) == 0;
  }
  std::string dir;
};

TEST_F(ProgStartTest, StartsWithoutAShell) {
  // Shell syntax in the line stays text: one file with that very name.
  const std::string odd = dir + "/a; touch pwned $(id) `id` | x";
  int pid = 0;
  UINT rc = vrt::sys::StartProgram("/usr/bin/touch \"" + odd + "\"", 1, &pid);
  // Codes up to 31 are errors by the WinExec convention, so anything above means the program
  // started.
  ASSERT_GT(rc, 31u);
  ASSERT_GT(pid, 0);
  int status = 0;
  // The child runs alongside the test; without this wait the file might not be there yet.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(Exists(odd));
  EXPECT_FALSE(Exists("pwned"));
  // Found on the search path too.
  rc = vrt::sys::StartProgram("touch " + dir + "/second", 1, &pid);
  ASSERT_GT(rc, 31u);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(Exists(dir + "/second"));
}

TEST_F(ProgStartTest, ProgramInheritsNoDescriptorOfOurs) {
  // An open descriptor without close-on-exec, as a socket of a session might be.
  int fd = dup2(2, 57);
  // A number this high cannot be mistaken for the low descriptors that sh and ls open for
  // themselves.
  ASSERT_EQ(fd, 57);
  const std::string out = dir + "/fds";
  int pid = 0;
  std::string line = "/bin/sh -c \"ls /proc/self/fd > " + out + "\"";
  ASSERT_GT(vrt::sys::StartProgram(line, 1, &pid), 31u);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  close(fd);
  std::ifstream in(out);
  std::vector<std::string> fds;
  for (std::string s; in >> s;) fds.push_back(s);
  // An empty list would also pass the count below, so the output must be shown to exist first.
  EXPECT_FALSE(fds.empty());
  EXPECT_EQ(std::count(fds.begin(), fds.end(), std::to_string(fd)), 0);
}

TEST_F(ProgStartTest, ResultCodesOfFailures) {
  {
    std::ofstream f(dir + "/notexec.txt");
    f << "text\n";
  }
  {
    std::ofstream f(dir + "/badformat");
    // The literal is split because the E would otherwise be read as a further hex digit.
    f << std::string("\x7f" "ELF\x01\x02garbage", 13);
  }
  // With the execute bit set the start fails on the content, code 11, and not on permission, code
  // 5.
  chmod((dir + "/badformat").c_str(), 0700);
  struct Case {
    std::string line;
    UINT rc;
  };
  const Case cases[] = {
      {"", 0},
      {"   ", 0},
      {dir + "/missing-program", 2},
      {"no-such-program-on-the-path-vrt", 2},
      {dir + "/no/such/dir/prog", 3},
      {dir + "/notexec.txt", 5},
      {dir + "/badformat", 11},
  };
  for (const Case& c : cases) EXPECT_EQ(WinExec(c.line.c_str(), 1), c.rc) << c.line;
}

TEST_F(ProgStartTest, HookReplacesTheStart) {
  std::vector<std::string> seen;
  // The hook writes to a local by reference, so it has to be cleared before this test returns.
  vrt::sys::SetProgramStartHook([&](const std::string&, const std::vector<std::string>& argv, int) {
    seen = argv;
    return 2u;
  });
  EXPECT_EQ(WinExec("books \"a b\"", 1), 2u);
  vrt::sys::SetProgramStartHook(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"books", "a b"}));
}

}  // namespace
