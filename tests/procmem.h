// The process's resident memory, for tests and benchmarks of what the
// program keeps.
#pragma once

#include <unistd.h>

#include <cstdio>

namespace vrt::testmem {

// Resident memory of this process in MiB (0 where it cannot be read).
inline double ResidentMiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace vrt::testmem
