// libFuzzer entry: random answers for the response reader.
#include <cstddef>
#include <cstdint>

#include "respfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vrt::test::RunRespReader(data, size);
  return 0;
}
