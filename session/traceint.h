// Internal state shared by the trace module's source files.
#pragma once

#include <cstdio>
#include <string>

namespace trace_internal {

enum class Dest { None, Stderr, Stdout, File };

struct TraceState {
  Dest dest = Dest::None;
  std::FILE* file = nullptr;   // when dest is File
  std::string name;            // trace file name ("" for standard streams)
  unsigned long maxSize = 0;   // bytes; 0 = no ring
  bool consoleChosen = false;  // NTCONSOLE selected and started
  std::FILE* echo = nullptr;
  bool flagsSeen = false;      // a TRACEFLAGS was applied in this process
  std::string refused;         // the trace file last named that could not be used ("" none)
};

TraceState& state();

// Closes the trace file unless the destination is a standard stream.
void closeFile();

// Writes text to the trace destination, with the stamp when stamped and
// the TIMESTAMP flag is on, as it stands: the outside text in a line was
// masked where the line was made (session/secrets.h), and a byte dump is
// the bytes as they were sent. Returns the count written (0 without a
// stream).
int write(const char* text, std::size_t len, bool stamped);

}  // namespace trace_internal
