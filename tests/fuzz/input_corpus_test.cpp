// The input-file fuzz entry points over fixed corpora: options files,
// repositories cut and flipped from the build's own, and wildcard patterns
// with names. Every input ends with a code; none crashes, hangs or reads
// out of bounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "session/options.h"
#include "tests/testdirs.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies by the string's length, so NUL bytes inside an input survive.
Bytes bytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The fixed seed makes every run repeat the same inputs. The tests of this file share the state,
// so a test run alone draws other numbers than after the tests before it. The state must not be 0,
// or next would return 0 for ever.
uint32_t g_x = 2463534242u;
uint32_t next() {
  g_x ^= g_x << 13;
  g_x ^= g_x >> 17;
  g_x ^= g_x << 5;
  return g_x;
}

TEST(InputCorpus, OptionsFiles) {
  // Joined in as a string of length 1, because a literal turned into std::string ends at its first
  // NUL.
  const std::string nul(1, '\0');
  const std::vector<std::string> files = {
      "",
      "\3",
      "\3* comment only\n",
      "\3TCPPORT 1600\nTCPSERVERADDRESS host\n",
      "\3TCPPORT 99\n",
      "\3" + std::string(5000, '\0'),
      "\3" + std::string(3000, 'A') + "\nTCPPORT 1600\n",
      "\3* " + std::string(3000, 'x') + "\nTCPPORT 1600\n",
      "\3\x1b[31mTCPPORT 1500\n",
      "\3TCPPORT" + nul + "X 1500\n",
      "\3TCPPORT 15" + nul + "00\n",
      "\3TRACEFILE '" + std::string(200, 'f') + "'\n",
      "\3LANGUAGE 'german\n",
      "\3DOMAIN 'C:' \"D:\" ALL-LOCAL\n",
      "\0INCLUDE '\\DIR\\...\\*.TXT' MC\nEXCLUDE [AB\n",
      "\0INCLUDE " + std::string(1000, '*') + "\n",
      "\0EXCLUDE " + std::string(1000, '[') + "\n",
      "\2" + std::string(100, '\n') + "PASSWORD=secret\n",
      "\5OPTIONFORMAT SHORT\r\nSUBDIR yes\r\n",
  };
  for (const std::string& f : files) {
    const Bytes b = bytes(f);
    const int rc = fuzzOptionsFile(b.data(), b.size());
    // Refusing a file is fine here; only a negative code fails.
    EXPECT_GE(rc, 0) << f.substr(0, 40);
  }
  // Random lines of keyword abbreviations and values.
  const char* const words[] = {"TCPP", "TCPS", "COMMM", "INCL", "EXCL", "DOM", "LANG", "ERRORLOGR", "'", "\"",
                               "=", "*", "...", "\\", "[", "]", "YES", "32", "-1", "\t", "\r", "\xff"};
  for (int round = 0; round < 500; ++round) {
    std::string f(1, static_cast<char>(next() % 6));
    // Up to 39 pieces, each followed by a line end about one time in four and by a blank
    // otherwise, so keywords, quotes and values fall together in odd ways.
    for (unsigned i = next() % 40; i > 0; --i) f += std::string(words[next() % std::size(words)]) + (next() % 4 ? " " : "\n");
    const Bytes b = bytes(f);
    fuzzOptionsFile(b.data(), b.size());
  }
}

// A missing file gives empty bytes; the size assertion in the Repositories test stops that before
// lastMessageEnd indexes into them.
Bytes buildRepository() {
  std::ifstream in(vrt::testdirs::binDir() + "/vrcameng.txt", std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The end of the last message the index names: a cut before it leaves a
// message that cannot be read whole.
size_t lastMessageEnd(const Bytes& repo) {
  // Index entries are low byte first and count blocks of 64 bytes from 1, so the highest entry
  // names the message stored last: entry 2050 starts at 2049 * 64 = 131136. The repository must
  // hold the whole index and at least one entry that is not zero.
  size_t last = 0;
  for (size_t n = 1; n <= 0xFFFF; ++n) {
    const size_t k = repo[62 + 2 * n] | (repo[63 + 2 * n] << 8);
    last = std::max(last, k);
  }
  size_t at = (last - 1) * 64;
  for (bool more = true; more;) {
    // The low 9 bits count the bytes of a part, the next 3 bits further bytes before the following
    // part, and the top bit says that another part follows. With 0x8205 that is 2 + 1 + 5 = 8
    // bytes, and the loop goes on.
    const unsigned hdr = repo[at] | (repo[at + 1] << 8);
    at += 2 + ((hdr >> 9) & 7) + (hdr & 0x1FF);
    more = (hdr & 0x8000) != 0;
  }
  return at;
}

TEST(InputCorpus, Repositories) {
  const Bytes good = buildRepository();
  // The index ends at 64 + 65535 * 2 = 131134, so there must be messages behind it.
  ASSERT_GT(good.size(), 131134u);
  EXPECT_EQ(fuzzRepository(good.data(), good.size()), 0);
  // Cut anywhere before the end of its last message, the repository is
  // refused as a whole.
  const size_t end = lastMessageEnd(good);
  // The cuts fall before the index, inside it, one byte short of its end, just behind it, and in
  // the messages down to their last byte.
  for (size_t cut : {size_t{0}, size_t{3}, size_t{64}, size_t{1000}, size_t{131133}, size_t{131134} + 64, end / 2,
                     end - 1}) {
    EXPECT_NE(fuzzRepository(good.data(), cut), 0) << "cut at " << cut;
  }
  for (int round = 0; round < 40; ++round) {
    // The remainder is less than end - 131134, so the cut keeps the whole index but always loses
    // at least the last byte of the last message.
    EXPECT_NE(fuzzRepository(good.data(), 131134 + next() % (end - 131134)), 0);
  }
  // Flipped bytes in the index and the messages.
  for (int round = 0; round < 200; ++round) {
    Bytes m = good;
    for (unsigned i = 1 + next() % 8; i > 0; --i) {
      // Odd rounds change only the index, bytes 64 to 131133, and even rounds only what follows
      // it. The code is not checked, as a changed byte may still leave a readable repository.
      const size_t at = round % 2 ? 64 + next() % 131070 : 131134 + next() % (m.size() - 131134);
      m[at] = static_cast<uint8_t>(next());
    }
    fuzzRepository(m.data(), m.size());
  }
  const Bytes empty;
  EXPECT_NE(fuzzRepository(empty.data(), 0), 0);
}

TEST(InputCorpus, PatternsAndNames) {
  const std::string nul(1, '\0');
  // The first byte picks the wildcard set. Thirty stars before a "b" that the name lacks make a
  // matcher that tries every split run practically without end, so that input shows a hang.
  const std::vector<std::string> inputs = {
      "", std::string(1, '\x07'), "\x07*.TXT" + nul + "C:\\A.TXT", "\x07[A-" + nul + "B",
      "\x07\\...\\" + nul + "C:\\X", "\x08" + std::string(64, '*') + nul + std::string(64, 'a'),
      "\x08" + std::string(30, '*') + "b" + nul + std::string(200, 'a'),
      "\x04" + std::string(3000, 'x') + nul + std::string(3000, 'x'),
      "\x06" + std::string(2000, '[') + nul + "[",
  };
  for (const std::string& s : inputs) {
    const Bytes b = bytes(s);
    fuzzMatcher(b.data(), b.size());
  }
  const char pieces[] = "*?%[]-\\/:.ab";
  for (int round = 0; round < 2000; ++round) {
    // Any byte will do, as fuzzMatcher reduces it; even 0 is not taken for the separator, which is
    // looked for from the second byte on.
    std::string s(1, static_cast<char>(next()));
    // The size less one leaves out the literal's closing NUL, so the separator added below is the
    // only NUL after the first byte. Either side of it may be empty.
    for (unsigned i = next() % 64; i > 0; --i) s += pieces[next() % (sizeof pieces - 1)];
    s += nul;
    for (unsigned i = next() % 64; i > 0; --i) s += pieces[next() % (sizeof pieces - 1)];
    const Bytes b = bytes(s);
    fuzzMatcher(b.data(), b.size());
  }
}

}  // namespace
