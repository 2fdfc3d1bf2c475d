// The error log: line layout, pruning by retention days (kept and saved
// lines, lines appended meanwhile by other processes), and the schedule log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "session/datetime.h"
#include "session/errlog.h"
#include "session/nlmsg.h"
#include "session/nlsrepo.h"
#include "session/options.h"
#include "session/secrets.h"
#include "session/trace.h"
#include "session/util.h"
#include "tests/encodingof.h"
#include "tests/localtime.h"
#include "tests/session_nls/nls_fixture.h"

namespace {

constexpr char kRepo[] = R"(
4740 Z "mm/dd/yyyy"
4745 Z "hh:mm:ss"
4749 Z "1,000.00"
100 E "Failure %d"
101 E "Refused: %s"
)";

// 14 December 2026, 12:00:00 local time: the pruning ages are counted in
// days from today, which must not turn while a test runs.
std::time_t FixedClock() {
  static const std::time_t t = vrt::testclock::LocalTime(2026, 12, 14, 12, 0, 0);
  return t;
}

class ErrLogTest : public NlsTest {
 protected:
  void SetUp() override {
    NlsTest::SetUp();
    dtSetClock(FixedClock);
    ASSERT_EQ(openRepository(kRepo), 0);
  }
  void TearDown() override {
    dtSetClock(nullptr);
    NlsTest::TearDown();
  }

  // A log line dated daysAgo days before today (negative: in the future).
  static std::string dated(int daysAgo, const std::string& text) {
    DateRecord today{}, when{};
    dtNow(&today);
    dtAddDays(&today, -daysAgo, &when);
    char date[NL_DATE_BUF], time[NL_TIME_BUF];
    NLFormatDateTime(&when, date, time);
    return std::string(date) + " " + time + " " + text + "\n";
  }

  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const std::string& l : readLines(logPath())) out.push_back(l.size() > 21 ? l.substr(21) : l);
    return out;
  }

  bool anyFileStartingWith(const std::string& prefix) const {
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().filename().string().rfind(prefix, 0) == 0) return true;
    return false;
  }
};

// A known secret in the text from outside that a line carries (a
// message's inserts, the texts given for "%s") reaches neither the error
// log nor standard output or error; the client's own words stand as they
// are, though a secret be the same word. A line cut to its length is cut
// after its secrets are hidden, and still ends its line.
TEST_F(ErrLogTest, KnownSecretsInOutsideTextAreHiddenFromTheLogAndTheStandardStreams) {
  secRemember("Sesame42");
  secRemember("Refused");
  secRemember("ZQXJ7Q4Z9");
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  NLPrintMsg(101, "PASSWORD=SESAME42");
  NLErrMsg(101, "sesame42!");
  ntFprintf(stderr, "%s\n", "then Sesame42 again");
  ntFprintf(stderr, "Refused, our word: %s\n", "refused");
  // Cut before it was hidden, the line would show ZQXJ7Q4Z.
  ntFprintf(stderr, "%s\n", (std::string(1014, 'a') + " ZQXJ7Q4Z9").c_str());
  ntFprintf(stderr, "%s\n", std::string(1100, 'c').c_str());
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  trLogPrintf(TRACE_SRC, TR_ADMIN, "logged %s and %s", "Sesame42", (std::string(482, 'b') + " ZQXJ7Q4Z9").c_str());
  secForgetAll();
  EXPECT_EQ(out, "KWS0101E Refused: PASSWORD=****");
  EXPECT_EQ(err, "KWS0101E Refused: ****!then **** again\nRefused, our word: ****\n" + std::string(1014, 'a') +
                     " ****\n" + std::string(1022, 'c') + "\n");
  EXPECT_EQ(texts(), (std::vector<std::string>{"KWS0101E Refused: PASSWORD=****",
                                               "logged **** and " + std::string(482, 'b') + " ****"}));
}

TEST_F(ErrLogTest, LineLayoutAndSwitches) {
  ASSERT_EQ(LogMsg("first"), 0);
  ASSERT_EQ(LogMsg("second ends its line\n"), 0);
  const std::string log = readFile(logPath());
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
  const auto lines = readLines(logPath());
  ASSERT_EQ(lines.size(), 2u);
  // "mm/dd/yyyy hh:mm:ss  text": date, blank, time with its blank, blank.
  EXPECT_EQ(lines[0][2], '/');
  EXPECT_EQ(lines[0].substr(10, 1), " ");
  EXPECT_EQ(lines[0].substr(19), "  first");
  EXPECT_FALSE(anyFileStartingWith("vrtprune"));  // retention 10000: no pruning

  NLSetLogging(0);
  EXPECT_EQ(LogMsg("not written"), 0);
  NLSetLogging(1);
  EXPECT_EQ(readLines(logPath()).size(), 2u);

  ASSERT_EQ(NLInit(NLRepositoryPath(), 10, nullptr), 0);
  EXPECT_EQ(LogMsg("no path"), LOG_RC_NOPATH);
}

TEST_F(ErrLogTest, PrunesByRetentionDays) {
  writeFile(logPath(), dated(40, "A 40 days") + "undated after a pruned line\n" + dated(31, "B 31 days") +
                           dated(30, "C 30 days") + dated(29, "D 29 days") + "undated after a kept line\n" +
                           dated(35, "G 35 days, after the first kept line") + dated(0, "E today") +
                           dated(-3, "F in three days"));
  poOptions().errorLogRetention = 30;
  ASSERT_EQ(LogMsg("new line"), 0);
  const std::vector<std::string> expected = {"D 29 days", "undated after a kept line", "E today", "F in three days",
                                             "new line"};
  auto got = texts();
  got[1] = readLines(logPath())[1];  // the undated line has no stamp to cut
  EXPECT_EQ(got, expected);
  EXPECT_FALSE(fileExists(dir.file("vrterlog.pru")));
  EXPECT_FALSE(anyFileStartingWith("vrtprune"));

  // Pruning runs once per process.
  writeFile(logPath(), dated(90, "old but stays"));
  ASSERT_EQ(LogMsg("again"), 0);
  EXPECT_EQ(readLines(logPath()).size(), 2u);
}

TEST_F(ErrLogTest, SavesPrunedLinesAndDropsAnEmptySaveFile) {
  writeFile(logPath(), dated(50, "old one") + "its continuation\n" + dated(2, "recent"));
  poOptions().errorLogRetention = 10;
  poOptions().errorLogSave = 'S';
  ASSERT_EQ(LogMsg("now"), 0);
  const auto saved = readLines(dir.file("vrterlog.pru"));
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_NE(saved[0].find("old one"), std::string::npos);
  EXPECT_EQ(saved[1], "its continuation");
  EXPECT_EQ(readLines(logPath()).size(), 2u);

  // Nothing to prune: the save file made for it is removed again.
  std::filesystem::remove(dir.file("vrterlog.pru"));
  NLResetLogState();
  ASSERT_EQ(LogMsg("still recent"), 0);
  EXPECT_FALSE(fileExists(dir.file("vrterlog.pru")));
}

// Whatever the process's file-creation mask lets through, a log the program
// creates is readable by its owner only: it holds names and commands.
TEST_F(ErrLogTest, CreatedLogsAreTheOwnersOnly) {
  const mode_t mask = ::umask(0);
  const auto modeOf = [](const std::string& path) {
    struct stat sb{};
    return ::stat(path.c_str(), &sb) == 0 ? (sb.st_mode & 0777) : 0777u;
  };
  EXPECT_EQ(LogMsg("first"), 0);
  EXPECT_EQ(modeOf(logPath()), 0600u);

  std::filesystem::remove(logPath());
  writeFile(logPath(), dated(50, "old one") + dated(2, "recent"));
  ::chmod(logPath().c_str(), 0600);
  poOptions().errorLogRetention = 10;
  poOptions().errorLogSave = 'S';
  NLResetLogState();
  EXPECT_EQ(LogMsg("now"), 0);
  ::umask(mask);
  ASSERT_EQ(readLines(dir.file("vrterlog.pru")).size(), 1u);
  EXPECT_EQ(modeOf(dir.file("vrterlog.pru")), 0600u);
  EXPECT_EQ(modeOf(logPath()), 0600u);  // the pruned log that replaced it
}

TEST_F(ErrLogTest, PruningLosesNoLineAppendedByOtherProcesses) {
  std::string old;
  for (int i = 0; i < 40000; ++i) old += dated(100, "old line " + std::to_string(i));
  writeFile(logPath(), old);
  poOptions().errorLogRetention = 30;

  constexpr int kChildren = 4, kLines = 250;
  std::vector<pid_t> pids;
  for (int c = 0; c < kChildren; ++c) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      poOptions().errorLogRetention = kPoRetentionForever;  // these only append
      for (int i = 0; i < kLines; ++i)
        if (LogMsg(("child " + std::to_string(c) + " line " + std::to_string(i)).c_str()) != 0) ::_exit(1);
      ::_exit(0);
    }
    pids.push_back(pid);
  }
  ASSERT_EQ(LogMsg("parent prunes"), 0);
  for (pid_t pid : pids) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  int children = 0, parent = 0, stale = 0;
  for (const std::string& l : readLines(logPath())) {
    if (l.find(" child ") != std::string::npos) ++children;
    else if (l.find("parent prunes") != std::string::npos) ++parent;
    else if (l.find("old line") != std::string::npos) ++stale;
  }
  EXPECT_EQ(children, kChildren * kLines);
  EXPECT_EQ(parent, 1);
  EXPECT_EQ(stale, 0);
  EXPECT_FALSE(anyFileStartingWith("vrtprune"));
}

TEST_F(ErrLogTest, ALinkInPlaceOfTheLogIsNotFollowed) {
  const std::string target = dir.file("precious.txt");
  writeFile(target, "keep me\n");
  std::filesystem::create_symlink(target, logPath());
  testing::internal::CaptureStdout();
  // The report of the log does not replace the message being printed.
  EXPECT_EQ(NLPrintMsg(100, 3), 9);
  EXPECT_EQ(LogMsg("must not land in the target"), LOG_RC_OPEN);
  EXPECT_EQ(LogMsg("reported once"), LOG_RC_OPEN);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("KWS0100E Failure 3"), std::string::npos);
  EXPECT_NE(out.find("KWS0110E LogMsg: Unable to open error log file 'vrterror.log' for output."), std::string::npos);
  EXPECT_EQ(out.find("KWS0110E"), out.rfind("KWS0110E"));
  EXPECT_EQ(readFile(target), "keep me\n");
}

TEST_F(ErrLogTest, ScheduleLogStampsOnlyNewLines) {
  poOptions().schedLogName = dir.file("vrtsched.log");
  ASSERT_EQ(LogSchedMsg("part one, "), 0);
  ASSERT_EQ(LogSchedMsg("part two\n"), 0);
  ASSERT_EQ(LogSchedMsg("next\n"), 0);
  const auto lines = readLines(dir.file("vrtsched.log"));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(20), "part one, part two");
  EXPECT_EQ(lines[1].substr(20), "next");
  EXPECT_EQ(NLYearDay(nullptr), 0u);
}

// Both logs are written for people: in the locale's character set (a
// character the set lacks as "?"), in the client's own bytes under C.
TEST_F(ErrLogTest, LogsAreInTheLocalesEncoding) {
  poOptions().schedLogName = dir.file("vrtsched.log");
  const struct {
    const char* locale;
    std::string line;
  } cases[] = {
      {"de_DE.UTF-8", "FROB=M\xC3\xBCller \xE2\x82\xAC"},
      {"de_DE.ISO-8859-15", "FROB=M\xFCller \xA4"},
      {"de_DE.ISO-8859-1", "FROB=M\xFCller ?"},
      {"C", "FROB=M\xFCller \x80"},
  };
  for (const auto& c : cases) {
    EncodingOf locale(c.locale);
    std::filesystem::remove(logPath());
    std::filesystem::remove(dir.file("vrtsched.log"));
    ASSERT_EQ(LogMsg("FROB=M\xFCller \x80"), 0);
    ASSERT_EQ(LogSchedMsg("FROB=M\xFCller \x80\n"), 0);
    EXPECT_EQ(texts(), std::vector<std::string>{c.line}) << c.locale;
    const auto sched = readLines(dir.file("vrtsched.log"));
    ASSERT_EQ(sched.size(), 1u);
    EXPECT_EQ(sched[0].substr(20), c.line) << c.locale;
  }
}

}  // namespace
