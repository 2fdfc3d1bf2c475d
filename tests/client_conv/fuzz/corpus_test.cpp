// The fixed corpus of malformed answers, run through the reader as the
// fuzz target runs them: every input must end with 0, 8 or 12.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "respfuzz.h"
#include "tests/testdirs.h"

namespace vrt::test {
namespace {

TEST(RespReaderCorpus, EveryInputEndsCleanly) {
  const std::filesystem::path dir = testdirs::sourceDir() + "/tests/client_conv/fuzz/corpus";
  int inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    const int rc = RunRespReader(bytes.data(), bytes.size());
    EXPECT_TRUE(rc == 0 || rc == 8 || rc == 12) << entry.path() << " gave " << rc;
    ++inputs;
  }
  EXPECT_GT(inputs, 0);
}

}  // namespace
}  // namespace vrt::test
