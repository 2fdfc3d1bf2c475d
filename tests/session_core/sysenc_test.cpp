// The system's encoding: which locale gives which, and the conversions
// between the client's text and the system's bytes.
#include "session/sysenc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/encodingof.h"

namespace {

TEST(SysEncoding, TheLocalesCharacterSetDecides) {
  const struct {
    const char* locale;
    SysEncoding want;
  } cases[] = {
      {"de_DE.UTF-8", SysEncoding::Utf8},     {"C.UTF-8", SysEncoding::Utf8},
      {"sv_SE.utf8", SysEncoding::Utf8},      {"en_US.Utf-8@euro", SysEncoding::Utf8},
      {"C", SysEncoding::Bytes},              {"POSIX", SysEncoding::Bytes},
      {"", SysEncoding::Bytes},               {"de_DE", SysEncoding::Bytes},
      {"de_DE@euro", SysEncoding::Bytes},     {"de_DE.ISO-8859-1", SysEncoding::Bytes},
      {"fr_FR.UTF-16", SysEncoding::Bytes},   {"de_DE.UTF-8x", SysEncoding::Bytes},
  };
  for (const auto& c : cases) EXPECT_EQ(sysEncodingOfLocale(c.locale), c.want) << c.locale;
}

// LC_ALL, else LC_CTYPE, else LANG: the first that is set and not empty.
TEST(SysEncoding, TheEnvironmentNamesTheLocale) {
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  } saved[] = {{"LC_ALL", "", false}, {"LC_CTYPE", "", false}, {"LANG", "", false}};
  for (Saved& s : saved) {
    if (const char* v = std::getenv(s.name)) s = {s.name, v, true};
  }
  const struct {
    const char* all;
    const char* ctype;
    const char* lang;
    const char* want;
  } cases[] = {
      {"C", "de_DE.UTF-8", "de_DE.UTF-8", "C"},
      {"", "de_DE.UTF-8", "C", "de_DE.UTF-8"},
      {nullptr, "", "sv_SE.UTF-8", "sv_SE.UTF-8"},
      {nullptr, nullptr, nullptr, "C"},
  };
  for (const auto& c : cases) {
    const char* values[] = {c.all, c.ctype, c.lang};
    for (int i = 0; i < 3; ++i) {
      if (values[i] != nullptr) setenv(saved[i].name, values[i], 1);
      else unsetenv(saved[i].name);
    }
    EXPECT_EQ(sysLocaleOfEnvironment(), c.want);
  }
  for (const Saved& s : saved) {
    if (s.set) setenv(s.name, s.value.c_str(), 1);
    else unsetenv(s.name);
  }
}

TEST(SysEncoding, EveryByteIsOneCharacterAndBack) {
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const std::string utf8 = sysToSystem(one, SysEncoding::Utf8);
    const SysText back = sysFromSystem(utf8, SysEncoding::Utf8);
    EXPECT_EQ(back.text, one) << b;
    EXPECT_EQ(back.lost, 0u) << b;
    EXPECT_EQ(sysToSystem(one, SysEncoding::Bytes), one) << b;
    unsigned char byte = 0;
    ASSERT_TRUE(sysByteOfChar(sysCharOfByte(static_cast<unsigned char>(b)), &byte)) << b;
    EXPECT_EQ(byte, b);
  }
}

TEST(SysEncoding, ClientTextInUtf8) {
  const struct {
    std::string client, utf8;
  } cases[] = {
      {"pools-\xFC" "bersicht.txt", "pools-\xC3\xBC" "bersicht.txt"},
      {"\xC9" "A", "\xC3\x89" "A"},
      {"\x80 \x96 \x99", "\xE2\x82\xAC \xE2\x80\x93 \xE2\x84\xA2"},  // euro, en dash, trade mark
      {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // the unassigned bytes
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sysToSystem(c.client, SysEncoding::Utf8), c.utf8) << c.client;
    EXPECT_EQ(sysFromSystem(c.utf8, SysEncoding::Utf8).text, c.client) << c.client;
  }
}

// What the client cannot hold stands as one "?" a character or a byte, and
// is counted; under C the bytes are the client's as they stand.
TEST(SysEncoding, WhatTheClientCannotHold) {
  const struct {
    std::string utf8, client;
    std::size_t lost;
  } cases[] = {
      {"M\xC3\xBCller", "M\xFCller", 0},
      {"\xD0\x96uk", "?uk", 1},                          // beyond Windows-1252
      {"\xF0\x9F\x98\x80!", "?!", 1},                    // four bytes
      {"\xE2\x82\xAC\xE2\x82\xAD", "\x80?", 1},          // euro, then the kip sign
      {"M\xFCller", "M?ller", 1},                        // Latin-1, no UTF-8
      {"\xC3", "?", 1},                                  // cut short
      {"\xE2\x82" "A", "??A", 2},
      {"\xC0\xAF", "??", 2},                             // overlong
      {"\xED\xA0\x80", "???", 3},                        // a surrogate
      {"\xF4\x90\x80\x80", "????", 4},                   // beyond U+10FFFF
      {"\xC2\x80", "?", 1},                              // U+0080: no byte of its own
  };
  for (const auto& c : cases) {
    const SysText t = sysFromSystem(c.utf8, SysEncoding::Utf8);
    EXPECT_EQ(t.text, c.client) << c.utf8;
    EXPECT_EQ(t.lost, c.lost) << c.utf8;
    const SysText bytes = sysFromSystem(c.utf8, SysEncoding::Bytes);
    EXPECT_EQ(bytes.text, c.utf8);
    EXPECT_EQ(bytes.lost, 0u);
  }
  {
    EncodingOf utf8("de_DE.UTF-8");
    EXPECT_EQ(sysLostIn("M\xFCller \xD0\x96"), 2u);
    EXPECT_EQ(sysLostIn("M\xC3\xBCller"), 0u);
  }
  EncodingOf c("C");
  EXPECT_EQ(sysLostIn("M\xFCller \xD0\x96"), 0u);
  EXPECT_EQ(sysToSystem("M\xFCller"), "M\xFCller");
}

}  // namespace
