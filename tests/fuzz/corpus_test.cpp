// The fuzz entry points over a fixed corpus of malformed server streams,
// and over deterministic mutations of a good one: every run ends with a
// code, none crashes or reads out of bounds.
#include "fuzz_entry.h"

#include "session/sess.h"
#include "session/verb.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

template <class F>
Bytes built(F encode) {
  Bytes b(kVerbBufferSize);
  b.resize(encode(b.data(), b.size()));
  return b;
}

Bytes goodSignOnStream(uint8_t auth = 0) {
  IdentifyRespFields ir;
  ir.serverName = "SRV";
  SignOnRespFields sr;
  sr.text = "hi";
  sr.flags[6] = auth;
  AuthResultFields ar;
  ar.accepted = 1;
  VerbResponseBuilder rb;
  rb.message("ok").beginTable("t", {{1, 0, "n"}}).textCell(1, "x").endTable().end(0);
  Bytes out;
  for (const Bytes& b :
       {built([&](uint8_t* p, size_t c) { return verbEncodeIdentifyResp(ir, p, c); }),
        built([&](uint8_t* p, size_t c) { return verbEncodeSignOnResp(sr, kCodePageAscii, p, c); }),
        built([&](uint8_t* p, size_t c) { return verbEncodeAuthResult(ar, p, c); }),
        verbSplitAdmCmdResp(rb.bytes())[0]})
    out.insert(out.end(), b.begin(), b.end());
  return out;
}

TEST(FuzzCorpus, MalformedStreams) {
  const Bytes good = goodSignOnStream();
  Bytes cutHeader(good.begin(), good.begin() + 3);
  Bytes cutBody(good.begin(), good.begin() + 30);
  Bytes zeroLength = good;
  zeroLength[0] = zeroLength[1] = 0;
  Bytes hugeExtended = {0x00, 0x00, 0x08, 0xA5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  Bytes extendedTiny = {0x00, 0x00, 0x08, 0xA5, 0x00, 0x00, 0x00, 0x1E, 0x00, 0x00, 0x00, 0x05};
  Bytes maxShort = {0xFF, 0xFF, 0x1E, 0xA5};
  Bytes authBytes = goodSignOnStream(1);  // asks for a challenge it cannot answer
  Bytes badAuthValue = goodSignOnStream(9);
  Bytes fourByteAuthResult = good;
  const std::vector<Bytes> corpus = {
      {}, {0x00}, cutHeader, cutBody, zeroLength, hugeExtended, extendedTiny, maxShort,
      authBytes, badAuthValue, Bytes(100, 0xFF), Bytes(100, 0x00), Bytes(4096, 0x08),
  };
  for (size_t i = 0; i < corpus.size(); ++i) {
    const Bytes& c = corpus[i];
    EXPECT_NE(0, fuzzSignOn(c.data(), c.size())) << "case " << i;
    fuzzVerbReceiver(c.data(), c.size());
  }
  // The good stream signs on, sends the command and reads its answer; the
  // stream's end is the lost connection.
  EXPECT_EQ(-50, fuzzSignOn(good.data(), good.size()));
}

TEST(FuzzCorpus, MutationsOfAGoodStream) {
  const Bytes good = goodSignOnStream(1);
  uint32_t x = 2463534242u;
  auto next = [&] {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  };
  for (int round = 0; round < 3000; ++round) {
    Bytes m = good;
    const int edits = 1 + static_cast<int>(next() % 4);
    for (int e = 0; e < edits; ++e) {
      const size_t at = next() % m.size();
      switch (next() % 3) {
        case 0: m[at] = static_cast<uint8_t>(next()); break;
        case 1: m.resize(at); break;
        default: m.insert(m.begin() + static_cast<long>(at), static_cast<uint8_t>(next())); break;
      }
      if (m.empty()) break;
    }
    fuzzSignOn(m.data(), m.size());
    fuzzVerbReceiver(m.data(), m.size());
  }
  SUCCEED();
}

}  // namespace
