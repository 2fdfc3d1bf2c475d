/*
 * Hands each libFuzzer input to the repository reader, ignoring its code.
 */
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzRepository(data, size);
  return 0;
}
