// Wildcard matching: compile results, program layout and a table of
// patterns per platform.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "session/matchx.h"

namespace {

// Result of one compile. The program is cut to its real length only when rc is 0; after an error
// it still has the full capacity and its content means nothing.
struct Compiled {
  int rc = -1;
  std::vector<std::uint8_t> program;
};

Compiled compile(const std::string& pattern, const WildcardSet& set, std::size_t capacity = 2048) {
  Compiled c;
  // The filler is not zero, so bytes the compiler did not write do not pass for written zeros.
  c.program.assign(capacity, 0xEE);
  std::size_t len = 0;
  c.rc = mxCompile(pattern.c_str(), c.program.data(), capacity, &len, set);
  if (c.rc == 0) c.program.resize(len);
  return c;
}

// Uses EXPECT because the fatal ASSERT macros do not work in a function that returns a value. An
// unknown code fails the test, but the caller still goes on with the set it gets.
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

// Some rows show rules that are easy to miss. With the prefix rule "*.TXT" matches at any depth,
// while platform 23 keeps "*.c" out of "/x/a.c". "..." also stands for no directory at all, so
// "a/.../b" matches "a/b". In the class with two escapes the range runs from "-" (0x2D) to "]"
// (0x5D): "A" (0x41) lies inside it and "z" (0x7A) outside.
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
    // The same set has to serve both compile and match: the program does not spell out the
    // separator, so mxMatch must be told it again.
    const WildcardSet set = platform(c.platform);
    const Compiled prog = compile(c.pattern, set);
    // Fatal, because a program that did not compile must not be run. A wrong match below only
    // fails its own row and the table goes on.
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
  // Zero means that the platform has no such character. Without a separator "*" runs across
  // everything, and with dot at 0 the text "..." is three ordinary characters, as the rows for
  // platform 21 show.
  EXPECT_EQ(s.dirSep, 0);
  EXPECT_EQ(s.dot, 0);
  s = platform(18);
  EXPECT_EQ(s.dirSep, ':');
  EXPECT_EQ(s.prefixRule, 0);
}

TEST(Matchx, CompileErrors) {
  // A "]" right after "[" is a member of the class, so "[]" is still open. "..." needs a separator
  // on both sides: in "/a/....b" the first three dots are taken as the wildcard and the fourth
  // stands where the separator should be. A pattern that ends right after "..." counts as open.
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
  // 0 and 3 cannot hold even the header, 4 holds nothing else, 8 breaks off inside the literal,
  // and 10 lacks just the end mark.
  for (std::size_t cap : {0u, 3u, 4u, 8u, 10u}) {
    // Eight bytes more than the compiler is told about. They must keep their filler, so a write
    // past the capacity is seen even when the return code is right.
    std::vector<std::uint8_t> buf(cap + 8, 0xEE);
    std::size_t len = 0;
    EXPECT_EQ(mxCompile("abc", buf.data(), cap, &len, set), MX_RC_TOOBIG) << cap;
    for (std::size_t i = cap; i < buf.size(); ++i) ASSERT_EQ(buf[i], 0xEE) << cap;
  }
  // The header and the first class take 4 + 33 = 37 bytes, which fit into 40; the second class
  // would need 33 more.
  EXPECT_EQ(compile("[a-z][a-z]", set, 40).rc, MX_RC_TOOBIG);
}

TEST(Matchx, ProgramLayout) {
  const WildcardSet set = platform(23);
  const Compiled c = compile("ab*[x]?", set);
  ASSERT_EQ(c.rc, 0);
  std::uint16_t minLen, points;
  // Numbers in the program are 16 bits in the machine's own byte order and may lie at odd offsets,
  // so they are copied out and not read through a cast pointer.
  std::memcpy(&minLen, c.program.data(), 2);
  std::memcpy(&points, c.program.data() + 2, 2);
  // The shortest text that can match: "a", "b", one character for the class and one for "?". The
  // star may be empty and adds nothing.
  EXPECT_EQ(minLen, 4);
  EXPECT_EQ(points, 1);
  std::size_t i = 4;
  EXPECT_EQ(c.program[i], MX_LITERAL);
  std::uint16_t run;
  std::memcpy(&run, &c.program[i + 1], 2);
  EXPECT_EQ(run, 2);
  EXPECT_EQ(c.program[i + 3], 'a');
  EXPECT_EQ(c.program[i + 4], 'b');
  // One byte of opcode, two of length and the two letters.
  i += 5;
  EXPECT_EQ(c.program[i++], MX_ANY);
  EXPECT_EQ(c.program[i], MX_CLASS);
  // A class is a bitmap of 256 bits. "x" is 120, so it is bit 0 of byte 15, and no other bit of
  // that byte may be set.
  EXPECT_EQ(c.program[i + 1 + 'x' / 8], 1u << ('x' % 8));
  // The opcode and the 32 bytes of its bitmap.
  i += 33;
  EXPECT_EQ(c.program[i++], MX_ONE);
  EXPECT_EQ(c.program[i++], MX_END);
  EXPECT_EQ(i, c.program.size());

  // Relative prefix and the minimum length it keeps: "/" "..." "/" "a".
  const Compiled r = compile("a", platform(12));
  std::memcpy(&minLen, r.program.data(), 2);
  std::memcpy(&points, r.program.data() + 2, 2);
  // The expanded pattern has two separators and a letter, yet the minimum is 2: "..." may share
  // the separator before it with the one after it, so "/a" already matches.
  EXPECT_EQ(minLen, 2);
  EXPECT_EQ(points, 1);
}

TEST(Matchx, MatchtoLimits) {
  const WildcardSet set = platform(23);
  const Compiled c = compile("*b", set);
  ASSERT_EQ(c.rc, 0);
  // Skips the 4 bytes of header and the one byte of the star.
  const std::uint8_t* lit = c.program.data() + 5;  // the literal after "*"
  ASSERT_EQ(*lit, MX_LITERAL);
  // The result is the number of characters the wildcard has to take before the next step fits, or
  // -1 when it cannot get there. Here "aa" is skipped to reach "b".
  EXPECT_EQ(matchto("aab", 0, lit, MX_ANY, set), 2);
  EXPECT_EQ(matchto("a/b", 0, lit, MX_ANY, set), -1);
  EXPECT_EQ(matchto("a/b", 0, lit, MX_ANYDIRS, set), 2);
  EXPECT_EQ(matchto("aaa", 0, lit, MX_ANY, set), -1);
  const std::uint8_t end = MX_END;
  // Counted from the start position, not from the beginning of the text: from 1 to the end of
  // "abc" is 2. With the end mark as next step the wildcard must swallow the whole rest, which the
  // separator in the line below prevents.
  EXPECT_EQ(matchto("abc", 1, &end, MX_ANY, set), 2);
  EXPECT_EQ(matchto("a/c", 0, &end, MX_ANY, set), -1);
}

TEST(Matchx, LongLiteralRunsAreSplit) {
  const WildcardSet set = platform(23);
  const std::string big(70000, 'x');
  // A run length has 16 bits and ends at 65535, so 70000 letters need more than one literal step.
  // The capacity is raised because the default of 2048 could not hold them.
  const Compiled c = compile(big + "*", set, 80000);
  ASSERT_EQ(c.rc, 0);
  EXPECT_EQ(mxMatch(c.program.data(), (big + "tail").c_str(), set), 1);
  // One letter short. 69999 is still more than any minimum length the 16-bit header can express,
  // so the literal steps themselves have to refuse it.
  EXPECT_EQ(mxMatch(c.program.data(), big.substr(1).c_str(), set), 0);
}

}  // namespace

namespace {

TEST(Matchx, OptionHookUsesTheProcessSet) {
  std::uint8_t prog[2048] = {};
  int len = 0;
  // No set is passed: the hook compiles with the one the process holds, and this pattern relies on
  // that being the client's platform.
  ASSERT_EQ(mxCompileOption("\\DIR\\*.TXT", prog, sizeof prog, &len), 0);
  EXPECT_GT(len, 0);
  EXPECT_EQ(mxMatch(prog, "C:\\DIR\\A.TXT", mxPlatformSet()), 1);
  EXPECT_EQ(mxCompileOption("[AB", prog, sizeof prog, &len), MX_RC_OPEN);
  EXPECT_EQ(mxSetPlatform(99), MX_RC_BADPLATFORM);
  // From here "/" is the separator. The pattern has to be compiled after the switch, and matched
  // with the set that is now current.
  ASSERT_EQ(mxSetPlatform(23), 0);
  ASSERT_EQ(mxCompileOption("a/*", prog, sizeof prog, &len), 0);
  EXPECT_EQ(mxMatch(prog, "a/b", mxPlatformSet()), 1);
  // The set outlives the test, so it is put back for whatever runs later in the same process.
  ASSERT_EQ(mxSetPlatform(MX_PLATFORM_CLIENT), 0);
}

}  // namespace

namespace {

// The meaning of a program, written as plain backtracking: slow on runs of
// wildcards, but plainly right on short inputs.
bool reference(const std::uint8_t* op, const std::string& text, std::size_t pos, char sep) {
  // op points at a step behind the 4-byte header. The result is true when the steps from there on
  // use up the text from pos exactly to its end. pos never exceeds the length, so the subtraction
  // below cannot wrap.
  const std::size_t len = text.size();
  switch (*op) {
    case MX_END:
      return pos == len;
    case MX_LITERAL: {
      std::uint16_t n;
      std::memcpy(&n, op + 1, 2);
      return len - pos >= n && text.compare(pos, n, reinterpret_cast<const char*>(op + 3), n) == 0 &&
             reference(op + 3 + n, text, pos + n, sep);
    }
    case MX_ONE:
      return pos < len && text[pos] != sep && reference(op + 1, text, pos + 1, sep);
    case MX_CLASS: {
      // The cast keeps characters above 127 from giving a negative index. There is no test for the
      // separator here: the compiled bitmap itself must leave it out.
      const auto c = pos < len ? static_cast<unsigned char>(text[pos]) : 0u;
      return pos < len && ((op[1 + c / 8] >> (c % 8)) & 1) && reference(op + 33, text, pos + 1, sep);
    }
    case MX_ANY:
      // Tries the rest of the program after taking 0, 1, 2 and more characters. The rest may begin
      // at a separator, but the star may not step over one; with sep 0 nothing stops it.
      for (std::size_t q = pos; q <= len; ++q) {
        if (reference(op + 1, text, q, sep)) return true;
        if (q < len && sep != 0 && text[q] == sep) return false;
      }
      return false;
    case MX_ANYDIRS:
      // Begins one character early when a separator has just been passed, so that it can serve
      // again. For "a/.../b" on "a/b" the literal "a/" leads to position 2; stepping back to 1
      // lets "/b" match.
      for (std::size_t q = pos > 0 && sep != 0 && text[pos - 1] == sep ? pos - 1 : pos; q <= len; ++q) {
        if (reference(op + 1, text, q, sep)) return true;
      }
      return false;
  }
  return false;
}

// Runs of "*" cost the length of the pattern times the length of the name:
// a pattern that sent backtracking into billions of steps answers at once.
TEST(Matchx, StarRuns) {
  const WildcardSet set = platform(23);
  const std::string name26 = "abcdefghijklmnopqrstuvwxyz";
  // The failing rows are the costly ones, because every split has to be ruled out. In the reversed
  // row the only "l" is the first letter, so it can never come after the "a" to "k" that the
  // pattern wants first.
  struct Run {
    std::string pattern, text;
    int expected;
  } const runs[] = {
      {"************z", name26, 1},
      {"************z", name26 + "y", 0},
      {"*a*b*c*d*e*f*g*h*i*j*k*l*", name26, 1},
      {"*a*b*c*d*e*f*g*h*i*j*k*l*", "lkjihgfedcba" + name26.substr(0, 11), 0},
      {std::string(40, '*') + "?", std::string(64, 'a'), 1},
      {"*a" + std::string(30, '*') + "b", std::string(63, 'a'), 0},
      {std::string(20, '*') + "/x", std::string(60, 'a') + "/x", 1},
      {std::string(20, '*') + "x", std::string(60, 'a') + "/x", 0},  // "*" stays in its directory
      {"a/.../" + std::string(20, '*') + "/.../" + std::string(20, '*') + "/b",
       "a/" + std::string(30, 'c') + "/" + std::string(30, 'd') + "/b", 1},
      {"a/.../" + std::string(20, '*') + "/.../" + std::string(20, '*') + "/b", "a/" + std::string(60, 'c') + "/c", 0},
  };
  for (const Run& r : runs) {
    const Compiled c = compile(r.pattern, set);
    ASSERT_EQ(c.rc, 0) << r.pattern;
    EXPECT_EQ(mxMatch(c.program.data(), r.text.c_str(), set), r.expected) << r.pattern << " " << r.text;
  }
}

// The matcher and the plain backtracking agree on every short pattern and
// name of a small alphabet that holds every wildcard of every platform.
TEST(Matchx, AgreesWithPlainBacktracking) {
  const char* const pieces[] = {"a", "b", "*", "**", "?", "%", "/", "\\", ":", "...", "[ab]", "[/a]", "C:"};
  const char letters[] = "ab/\\:.C";
  // Holds the separators of all the platforms drawn, so each of them also meets characters that
  // separate only elsewhere.
  std::uint32_t x = 2463534242u;
  auto next = [&] {
    // A xorshift generator with a fixed start, so each run tries the same cases and a failure can
    // be repeated. The state must not be 0, or it would stay 0.
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  };
  int compared = 0;
  for (int round = 0; round < 20000; ++round) {
    const int code = std::vector<int>{11, 12, 18, 21, 22, 23}[next() % 6];
    const WildcardSet set = platform(code);
    std::string pattern, text;
    // The count is drawn once, at the start of the loop: 0 to 6 pieces here and 0 to 9 letters
    // below. Empty patterns and empty texts are thus among the cases.
    for (unsigned i = next() % 7; i > 0; --i) pattern += pieces[next() % std::size(pieces)];
    // The size includes the closing zero of the literal, which must not be drawn.
    for (unsigned i = next() % 10; i > 0; --i) text += letters[next() % (sizeof letters - 1)];
    const Compiled c = compile(pattern, set);
    // Many random patterns are malformed, such as "..." without separators around it; they have no
    // program to compare.
    if (c.rc != 0) continue;
    std::uint16_t minLen;
    std::memcpy(&minLen, c.program.data(), 2);
    // The minimum length in the header is part of the program's meaning, so it is applied before
    // the steps are run. A minimum set too high therefore does not show up here.
    const int expected = text.size() >= minLen && reference(c.program.data() + 4, text, 0, set.dirSep);
    ASSERT_EQ(mxMatch(c.program.data(), text.c_str(), set), expected)
        << "platform " << code << " pattern " << pattern << " text " << text;
    ++compared;
  }
  // Without this the test would also pass if every pattern failed to compile and nothing had been
  // compared.
  EXPECT_GT(compared, 0);
}

}  // namespace
