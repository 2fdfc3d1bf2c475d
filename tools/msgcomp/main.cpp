// vrtmsgcomp: compiles the message source into the repository file.
//
//   vrtmsgcomp -o <repository> <source>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/msgcomp/msgcomp.h"

// Turns the arguments into one msgCompileFile call and exits with its result: 0 when the
// repository is written, 1 with the errors on stderr. Bad usage exits with 2.
int main(int argc, char** argv) {
  std::string out, src;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-o") == 0 && i + 1 < argc) {
      out = argv[++i];
    } else if (argv[i][0] != '-' && src.empty()) {
      src = argv[i];
    } else {
      // An option without its value or a second source empties src, which the test below reports
      // as bad usage.
      src.clear();
      break;
    }
  }
  if (out.empty() || src.empty()) {
    std::fprintf(stderr, "usage: vrtmsgcomp -o <repository> <source>\n");
    return 2;
  }
  std::string err;
  const int rc = msgCompileFile(src, out, err);
  if (rc != 0) std::fputs(err.c_str(), stderr);
  return rc;
}
