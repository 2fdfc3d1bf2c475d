// The order of names of a locale, in force while a test needs it.
#pragma once

#include "platform/nameorder.h"

// Puts the locale's order of names in force; the case-blind order (the
// tests' own) again when it goes.
class NamesOf {
 public:
  explicit NamesOf(const char* locale) { vrt::textsort::UseNames(vrt::textsort::NameOrderOf(locale)); }
  ~NamesOf() { vrt::textsort::UseNames(vrt::textsort::NameOrderOf("C")); }
  NamesOf(const NamesOf&) = delete;
  NamesOf& operator=(const NamesOf&) = delete;
};
