/*
 * Hands each libFuzzer input to the options reader, ignoring its code.
 */
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzOptionsFile(data, size);
  return 0;
}
