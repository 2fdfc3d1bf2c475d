/*
 * Gives message tests a scratch directory and a known process-wide state. SetUp resets the
 * message, trace, log and option state and moves into the directory; openRepository then compiles
 * a test's source, writes the result there and opens it. TearDown resets again and moves back. The
 * file helpers let a test prepare files and compare what the logging left on disk.
 */
#include "tests/session_nls/nls_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "session/errlog.h"
#include "session/nlmsg.h"
#include "session/nlsrepo.h"
#include "session/options.h"
#include "session/trace.h"
#include "tools/msgcomp/msgcomp.h"

ScratchDir::ScratchDir() {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/vrtnls.XXXXXX";
  // mkdtemp fills in the X's inside templ itself, so path_ is taken only afterwards.
  if (!::mkdtemp(templ.data())) ADD_FAILURE() << "mkdtemp failed";
  path_ = templ;
}

ScratchDir::~ScratchDir() {
  std::error_code ec;
  // The error_code overload does not throw on a file system error, which would end the program
  // from a destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void writeFile(const std::string& path, std::string_view data) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

std::vector<std::string> readLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

bool fileExists(const std::string& path) {
  struct stat sb{};
  // lstat does not follow links, so a dangling link still counts as existing.
  return ::lstat(path.c_str(), &sb) == 0;
}

std::string buildRepository(const ScratchDir& dir, std::string_view source, std::string_view name) {
  const MsgCompResult r = msgCompile(source, "test.src");
  // ASSERT cannot be used in a function that returns a value, so a failed compile is recorded and
  // the code runs on.
  EXPECT_TRUE(r.ok) << (r.errors.empty() ? std::string() : r.errors.front());
  const std::string path = dir.file(name);
  writeFile(path, std::string_view(reinterpret_cast<const char*>(r.bytes.data()), r.bytes.size()));
  return path;
}

void resetNls() {
  NLTerm();
  trResetAll();
  // Pruning runs once per process; this lets the next test prune again.
  NLResetLogState();
  NLResetFormatMarks();
  NLSetLogging(1);
  NLSetSchedLogging(false);
  trSetConsoleViewer("");
  poOptions() = PoOptions();
}

void NlsTest::SetUp() {
  resetNls();
  char cwd[4096];
  if (::getcwd(cwd, sizeof cwd)) oldCwd_ = cwd;
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
}

void NlsTest::TearDown() {
  resetNls();
  // Moves out before the directory is removed with the fixture object.
  if (!oldCwd_.empty()) (void)::chdir(oldCwd_.c_str());
}

int NlsTest::openRepository(std::string_view source, int cacheSize, bool noLog) {
  const std::string repo = buildRepository(dir, source);
  return NLInit(repo.c_str(), cacheSize, noLog ? nullptr : logPath().c_str());
}
