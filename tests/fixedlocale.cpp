// Every test program runs in one locale, whatever the one it was started
// in: the order of names (LC_ALL, LC_COLLATE, LANG) and the texts of the
// programs it starts do not follow the machine. A test of another locale
// names that locale itself.
#include <cstdlib>

namespace {

const bool kFixed = [] {
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("LC_COLLATE");
  setenv("LANG", "C.UTF-8", 1);
  return true;
}();

}  // namespace
