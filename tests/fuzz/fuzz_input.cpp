// The input files of the client played through their readers.
#include "fuzz_input.h"

#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "session/errlog.h"
#include "session/matchx.h"
#include "session/nlmsg.h"
#include "session/nlsrepo.h"
#include "session/options.h"
#include "tests/scratchdir.h"

namespace {

// A scratch folder of this process for the files the readers open.
const std::string& scratch() {
  // Settled once per process; without a scratch folder the files go to /tmp.
  static const std::string dir = vrt::testdirs::scratchDir().empty() ? "/tmp" : vrt::testdirs::scratchDir();
  return dir;
}

// Opening with "wb" empties the file first, so nothing of a longer earlier input remains. The path
// is returned even when the file could not be opened.
std::string writeScratch(const char* name, const uint8_t* data, size_t size) {
  const std::string path = scratch() + "/" + name;
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    if (size != 0) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}

}  // namespace

int fuzzOptionsFile(const uint8_t* data, size_t size) {
  // Without a first byte there is no client type to choose, so an empty input counts as success.
  if (size == 0) return 0;
  static const std::string path = scratch() + "/vrt.opt";
  writeScratch("vrt.opt", data + 1, size - 1);
  ::setenv("VRT_CONFIG", path.c_str(), 1);
  // The hooks are read, changed and set again so that the others stay as they were; only the
  // compiling of patterns is replaced.
  PoHooks hooks = poGetHooks();
  hooks.compilePattern = mxCompileOption;
  poSetHooks(hooks);
  poSetClientType(data[0] % 6);
  int line = 0;
  std::string keyword, file;
  return poProcOptions(line, keyword, file);
}

int fuzzRepository(const uint8_t* data, size_t size) {
  NLSetLogging(0);
  const std::string path = writeScratch("vrcameng.txt", data, size);
  NLResetFormatMarks();
  int rc = NLInit(path.c_str(), 10, nullptr);
  if (rc != 0) return rc;
  // This code is what the caller gets; the loop below runs even when the check fails and does not
  // change it.
  rc = NLCheckRepository();
  // Every message the index names, checked through or not: the reader and
  // the formatter meet whatever the file holds.
  constexpr int kMaxMessages = 64;
  const NLArg args[] = {NLArg("text"), NLArg(42), NLArg(2.5), NLArg(7u), NLArg(-1L), NLArg("")};
  char out[NL_MODULE_BUF];
  int expanded = 0;
  for (unsigned n = 1; n <= 0xFFFF && expanded < kMaxMessages; ++n) {
    // The entry of message n is two bytes at 62 + 2n: message 1 at 64, message 65535 at 131132.
    // Entries past the end of a short file, and zero entries, are passed over and do not count
    // towards the limit.
    const size_t at = 62 + 2 * static_cast<size_t>(n);
    if (at + 1 >= size || (data[at] == 0 && data[at + 1] == 0)) continue;
    NLExpandOptions opt;
    opt.toErrorLog = false;
    NLExpandMsg(out, sizeof out, n, args, opt);
    NLPlainText(n, out, sizeof out);
    ++expanded;
  }
  NLTerm();
  return rc;
}

int fuzzMatcher(const uint8_t* data, size_t size) {
  static constexpr int kPlatforms[] = {11, 12, 13, 14, 18, 20, 21, 22, 23};
  if (size == 0) return 0;
  WildcardSet set;
  // The byte is taken modulo the table's nine entries: 7 chooses 22, and 9 wraps round to 11.
  mxInitPlatform(kPlatforms[data[0] % (sizeof kPlatforms / sizeof kPlatforms[0])], &set);
  const char* rest = reinterpret_cast<const char*>(data + 1);
  const size_t restSize = size - 1;
  const void* nul = std::memchr(rest, 0, restSize);
  // Without a NUL the whole rest is the pattern and the name is empty.
  const size_t patternSize = nul != nullptr ? static_cast<size_t>(static_cast<const char*>(nul) - rest) : restSize;
  const std::string pattern(rest, patternSize);
  // Going through c_str() ends the name at its own first NUL; bytes behind that are ignored.
  const std::string name = patternSize < restSize ? std::string(rest + patternSize + 1, restSize - patternSize - 1).c_str() : "";
  std::vector<uint8_t> program(kPoPatternCapacity);
  size_t length = 0;
  const int rc = mxCompile(pattern.c_str(), program.data(), program.size(), &length, set);
  // A pattern that does not compile ends here, so mxMatch never sees a program left half written.
  // The caller cannot tell this code from a match result.
  if (rc != 0) return rc;
  return mxMatch(program.data(), name.c_str(), set);
}
