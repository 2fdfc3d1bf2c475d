// Wildcard matching: compile results, program layout and a table of
// patterns per platform.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "session/matchx.h"

namespace {

struct Compiled {
  int rc = -1;
  std::vector<std::uint8_t> program;
};

Compiled compile(const std::string& pattern, const WildcardSet& set, std::size_t capacity = 2048) {
  Compiled c;
  c.program.assign(capacity, 0xEE);
  std::size_t len = 0;
  c.rc = mxCompile(pattern.c_str(), c.program.data(), capacity, &len, set);
  if (c.rc == 0) c.program.resize(len);
  return c;
}

WildcardSet platform(int code) {
  WildcardSet s;
  EXPECT_EQ(mxInitPlatform(code, &s), 0) << code;
  return s;
}

struct Case {
  int platform;
  const char* pattern;
  const char* text;
  int expected;
};

const Case kCases[] = {
    // Windows family (the client's own platform 22, with drives).
    {22, "\\DIR\\*.TXT", "C:\\DIR\\A.TXT", 1},
    {22, "\\DIR\\*.TXT", "D:\\DIR\\A.TXT", 1},
    {22, "\\DIR\\*.TXT", "C:\\DIR\\SUB\\A.TXT", 0},
    {22, "\\DIR\\...\\*.TXT", "C:\\DIR\\A.TXT", 1},
    {22, "\\DIR\\...\\*.TXT", "C:\\DIR\\SUB\\A.TXT", 1},
    {22, "\\DIR\\...\\*.TXT", "C:\\DIR\\S\\T\\A.TXT", 1},
    {22, "\\DIR\\...\\*.TXT", "C:\\DIRX\\A.TXT", 0},
    {22, "*.TXT", "C:\\A.TXT", 1},
    {22, "*.TXT", "C:\\X\\Y\\A.TXT", 1},
    {22, "*.TXT", "C:\\A.DOC", 0},
    {22, "*.TXT", "C:\\A.txt", 0},  // case-sensitive
    {22, "*.TXT", "C:\\A.B.TXT", 1},
    {22, "C:\\DIR\\*", "C:\\DIR\\A", 1},
    {22, "C:\\DIR\\*", "D:\\DIR\\A", 0},
    {22, "C:\\DIR\\*", "C:\\DIR\\A\\B", 0},
    {22, "C:*.TXT", "C:\\A.TXT", 1},  // drive-relative: any directory of C:
    {22, "C:*.TXT", "C:\\X\\Y\\A.TXT", 1},
    {22, "C:*.TXT", "D:\\A.TXT", 0},
    {22, "[A-C]X", "C:\\AX", 1},
    {22, "[A-C]X", "C:\\Q\\CX", 1},
    {22, "[A-C]X", "C:\\DX", 0},
    {22, "?.TXT", "C:\\A.TXT", 1},
    {22, "?.TXT", "C:\\AB.TXT", 0},
    {22, "\\*\\A", "C:\\X\\A", 1},
    {22, "\\*\\A", "C:\\X\\Y\\A", 0},
    {22, "\\A?B", "C:\\A\\B", 0},  // the single wildcard skips no separator
    {13, "\\DIR\\*.TXT", "E:\\DIR\\F.TXT", 1},
    {14, "*.TXT", "E:\\X\\F.TXT", 1},
    {20, "[:A]B", "C:\\AB", 1},
    // Unix with the relative prefix (12).
    {12, "*.c", "/a.c", 1},
    {12, "*.c", "/x/y/a.c", 1},
    {12, "*.c", "/a.h", 0},
    {12, "/usr/.../lib*.so", "/usr/libz.so", 1},
    {12, "/usr/.../lib*.so", "/usr/lib/x86/libz.so", 1},
    {12, "/usr/.../lib*.so", "/opt/lib/libz.so", 0},
    {12, "/a?c", "/abc", 1},
    {12, "/a?c", "/a/c", 0},
    // Unix without the prefix rule (23).
    {23, "*.c", "a.c", 1},
    {23, "*.c", "/x/a.c", 0},
    {23, "a*", "abc/d", 0},
    {23, ".../*.c", "x/y/a.c", 1},
    {23, ".../*.c", "/a.c", 1},
    {23, ".../*.c", "a.c", 0},
    {23, "a/.../b", "a/b", 1},
    {23, "a/.../b", "a/x/y/b", 1},
    {23, "a/.../b", "a/xb", 0},
    {23, "a[/b]c", "a/c", 0},  // a class never matches the separator
    {23, "a[/b]c", "abc", 1},
    {23, "*A*B", "XAYAZB", 1},
    {23, "*A*B", "XAYAZ", 0},
    {23, "*?", "ab", 1},
    {23, "*?", "", 0},
    {23, "[]A]X", "]X", 1},
    {23, "[]A]X", "AX", 1},
    {23, "[-A]X", "-X", 1},
    {23, "[A-]X", "-X", 1},
    {23, "[A-]X", "BX", 0},
    {23, "[\\]]X", "]X", 1},
    {23, "[\\--\\]]", "]", 1},
    {23, "[\\--\\]]", "A", 1},
    {23, "[\\--\\]]", "z", 0},
    // Platforms without directories (11, 21).
    {11, "A%C", "ABC", 1},
    {11, "A%C", "AC", 0},
    {11, "A%C", "ABBC", 0},
    {11, "*X*", "AXB", 1},
    {11, "*X*", "X", 1},
    {11, "*X*", "AB", 0},
    {11, "A?", "A?", 1},  // "?" is an ordinary character here
    {11, "A?", "AB", 0},
    {21, "A...B", "A...B", 1},
    {21, "A*B", "A/\\:B", 1},
    // Colon as separator (18).
    {18, "Disk:*:F", "Disk:Dir:F", 1},
    {18, "Disk:*:F", "Disk:A:B:F", 0},
    {18, "Disk:...:F", "Disk:A:B:F", 1},
    {18, "Disk:...:F", "Disk:F", 1},
    {18, "*.c", "a.c", 1},
};

TEST(Matchx, PatternTablePerPlatform) {
  for (const Case& c : kCases) {
    const WildcardSet set = platform(c.platform);
    const Compiled prog = compile(c.pattern, set);
    ASSERT_EQ(prog.rc, 0) << c.platform << " " << c.pattern;
    EXPECT_EQ(mxMatch(prog.program.data(), c.text, set), c.expected)
        << "platform " << c.platform << " pattern " << c.pattern << " text " << c.text;
  }
}

TEST(Matchx, PlatformSets) {
  WildcardSet s;
  EXPECT_EQ(mxInitPlatform(99, &s), MX_RC_BADPLATFORM);
  EXPECT_EQ(mxInitPlatform(10, &s), MX_RC_BADPLATFORM);
  s = platform(22);
  EXPECT_EQ(s.single, '?');
  EXPECT_EQ(s.dirSep, '\\');
  EXPECT_EQ(s.driveSep, ':');
  EXPECT_EQ(s.prefixRule, 1);
  s = platform(21);
  EXPECT_EQ(s.single, '%');
  EXPECT_EQ(s.dirSep, 0);
  EXPECT_EQ(s.dot, 0);
  s = platform(18);
  EXPECT_EQ(s.dirSep, ':');
  EXPECT_EQ(s.prefixRule, 0);
}

TEST(Matchx, CompileErrors) {
  struct Err {
    int platform;
    const char* pattern;
    int rc;
  } const errs[] = {
      {23, "[AB", MX_RC_OPEN},        {23, "[", MX_RC_OPEN},
      {23, "[]", MX_RC_OPEN},         {23, "[A-", MX_RC_OPEN},
      {23, "[\\", MX_RC_OPEN},        {22, "\\DIR\\...", MX_RC_OPEN},
      {22, "\\DIR\\...X", MX_RC_DIRS_NOSEP_AFTER},
      {22, "\\DIR...\\X", MX_RC_DIRS_NOSEP_BEFORE},
      {23, "a...", MX_RC_DIRS_NOSEP_BEFORE},
      {12, "/a/....b", MX_RC_DIRS_NOSEP_AFTER},
  };
  for (const Err& e : errs) {
    EXPECT_EQ(compile(e.pattern, platform(e.platform)).rc, e.rc) << e.pattern;
  }
}

TEST(Matchx, CapacityIsNeverExceeded) {
  const WildcardSet set = platform(23);
  // header 4 + literal (3 + 3) + end 1 = 11 bytes
  EXPECT_EQ(compile("abc", set, 11).rc, 0);
  for (std::size_t cap : {0u, 3u, 4u, 8u, 10u}) {
    std::vector<std::uint8_t> buf(cap + 8, 0xEE);
    std::size_t len = 0;
    EXPECT_EQ(mxCompile("abc", buf.data(), cap, &len, set), MX_RC_TOOBIG) << cap;
    for (std::size_t i = cap; i < buf.size(); ++i) ASSERT_EQ(buf[i], 0xEE) << cap;
  }
  EXPECT_EQ(compile("[a-z][a-z]", set, 40).rc, MX_RC_TOOBIG);
}

TEST(Matchx, ProgramLayout) {
  const WildcardSet set = platform(23);
  const Compiled c = compile("ab*[x]?", set);
  ASSERT_EQ(c.rc, 0);
  std::uint16_t minLen, points;
  std::memcpy(&minLen, c.program.data(), 2);
  std::memcpy(&points, c.program.data() + 2, 2);
  EXPECT_EQ(minLen, 4);
  EXPECT_EQ(points, 1);
  std::size_t i = 4;
  EXPECT_EQ(c.program[i], MX_LITERAL);
  std::uint16_t run;
  std::memcpy(&run, &c.program[i + 1], 2);
  EXPECT_EQ(run, 2);
  EXPECT_EQ(c.program[i + 3], 'a');
  EXPECT_EQ(c.program[i + 4], 'b');
  i += 5;
  EXPECT_EQ(c.program[i++], MX_ANY);
  EXPECT_EQ(c.program[i], MX_CLASS);
  EXPECT_EQ(c.program[i + 1 + 'x' / 8], 1u << ('x' % 8));
  i += 33;
  EXPECT_EQ(c.program[i++], MX_ONE);
  EXPECT_EQ(c.program[i++], MX_END);
  EXPECT_EQ(i, c.program.size());

  // Relative prefix and the minimum length it keeps: "/" "..." "/" "a".
  const Compiled r = compile("a", platform(12));
  std::memcpy(&minLen, r.program.data(), 2);
  std::memcpy(&points, r.program.data() + 2, 2);
  EXPECT_EQ(minLen, 2);
  EXPECT_EQ(points, 1);
}

TEST(Matchx, MatchtoLimits) {
  const WildcardSet set = platform(23);
  const Compiled c = compile("*b", set);
  ASSERT_EQ(c.rc, 0);
  const std::uint8_t* lit = c.program.data() + 5;  // the literal after "*"
  ASSERT_EQ(*lit, MX_LITERAL);
  EXPECT_EQ(matchto("aab", 0, lit, MX_ANY, set), 2);
  EXPECT_EQ(matchto("a/b", 0, lit, MX_ANY, set), -1);
  EXPECT_EQ(matchto("a/b", 0, lit, MX_ANYDIRS, set), 2);
  EXPECT_EQ(matchto("aaa", 0, lit, MX_ANY, set), -1);
  const std::uint8_t end = MX_END;
  EXPECT_EQ(matchto("abc", 1, &end, MX_ANY, set), 2);
  EXPECT_EQ(matchto("a/c", 0, &end, MX_ANY, set), -1);
}

TEST(Matchx, LongLiteralRunsAreSplit) {
  const WildcardSet set = platform(23);
  const std::string big(70000, 'x');
  const Compiled c = compile(big + "*", set, 80000);
  ASSERT_EQ(c.rc, 0);
  EXPECT_EQ(mxMatch(c.program.data(), (big + "tail").c_str(), set), 1);
  EXPECT_EQ(mxMatch(c.program.data(), big.substr(1).c_str(), set), 0);
}

}  // namespace

namespace {

TEST(Matchx, OptionHookUsesTheProcessSet) {
  std::uint8_t prog[2048] = {};
  int len = 0;
  ASSERT_EQ(mxCompileOption("\\DIR\\*.TXT", prog, sizeof prog, &len), 0);
  EXPECT_GT(len, 0);
  EXPECT_EQ(mxMatch(prog, "C:\\DIR\\A.TXT", mxPlatformSet()), 1);
  EXPECT_EQ(mxCompileOption("[AB", prog, sizeof prog, &len), MX_RC_OPEN);
  EXPECT_EQ(mxSetPlatform(99), MX_RC_BADPLATFORM);
  ASSERT_EQ(mxSetPlatform(23), 0);
  ASSERT_EQ(mxCompileOption("a/*", prog, sizeof prog, &len), 0);
  EXPECT_EQ(mxMatch(prog, "a/b", mxPlatformSet()), 1);
  ASSERT_EQ(mxSetPlatform(MX_PLATFORM_CLIENT), 0);
}

}  // namespace
