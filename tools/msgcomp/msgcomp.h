// The message repository compiler: turns the message source
// (resources/messages.src, format in README.md here) into the binary
// repository file that the session library reads (session/nlsrepo.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct MsgCompResult {
  bool ok = false;
  std::vector<std::uint8_t> bytes;  // the repository file
  std::vector<std::string> errors;  // "source:line: text"
  int messages = 0;                 // messages compiled
};

// Compiles a message source held in memory. sourceName names it in errors.
MsgCompResult msgCompile(std::string_view source, std::string_view sourceName);

// Reads a source file and writes the repository (through a temporary file
// renamed into place). Returns 0, or 1 with the errors written to err.
int msgCompileFile(const std::string& sourcePath, const std::string& outputPath, std::string& err);
