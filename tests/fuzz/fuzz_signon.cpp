/*
 * Plays each libFuzzer input as the server's side of a sign-on.
 */
#include "fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzSignOn(data, size);
  return 0;
}
