// The system's encoding of a locale, in force while a test needs it.
#pragma once

#include "platform/codepage.h"

// Puts the encoding that the locale names in force; the one before again
// when it goes (the tests' own: C.UTF-8, tests/fixedlocale.cpp).
class EncodingOf {
 public:
  explicit EncodingOf(const char* locale) : before_(sysEncoding()) {
    sysUseEncoding(sysEncodingOfLocale(locale));
  }
  ~EncodingOf() { sysUseEncoding(before_); }
  EncodingOf(const EncodingOf&) = delete;
  EncodingOf& operator=(const EncodingOf&) = delete;

 private:
  SysEncoding before_;
};
