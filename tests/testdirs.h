#pragma once
// The folders tests need: the programs and data files the build produced
// (VRT_TEST_BIN) and the source tree (VRT_SOURCE_DIR). The environment wins,
// as the test command sets it; without it the folders compiled into every
// test program serve.
#include <cstdlib>
#include <string>

namespace vrt::testdirs {

inline std::string fromEnv(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? v : fallback;
}

inline std::string binDir() { return fromEnv("VRT_TEST_BIN", VRT_TEST_BIN_DEFAULT); }
inline std::string sourceDir() { return fromEnv("VRT_SOURCE_DIR", VRT_SOURCE_DIR_DEFAULT); }

}  // namespace vrt::testdirs
