// The code page: which locale gives which character set, and the
// conversions between the client's text and the system's bytes, under
// UTF-8, ISO-8859-15, ISO-8859-1, a set of several bytes a character, and
// none.
#include "platform/codepage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/encodingof.h"

namespace {

// Ü and the euro sign as the system writes them: which set a locale names
// shows in the bytes, whatever the set's name.
TEST(CodePage, TheLocalesCharacterSetDecides) {
  const struct {
    const char* locale;
    const char* charset;  // nullptr: the machine's own name for it
    std::string written;
  } cases[] = {
      {"de_DE.UTF-8", "UTF-8", "\xC3\x9C \xE2\x82\xAC"},
      {"C.UTF-8", nullptr, "\xC3\x9C \xE2\x82\xAC"},
      {"sv_SE.utf8", "utf8", "\xC3\x9C \xE2\x82\xAC"},
      {"en_US.Utf-8@euro", "Utf-8", "\xC3\x9C \xE2\x82\xAC"},
      {"de_DE.ISO-8859-15", "ISO-8859-15", "\xDC \xA4"},
      {"de_DE.iso885915@euro", "iso885915", "\xDC \xA4"},
      {"de_DE@euro", "ISO-8859-15", "\xDC \xA4"},
      {"de_DE.ISO-8859-1", "ISO-8859-1", "\xDC ?"},
      {"de_DE", "ISO-8859-1", "\xDC ?"},
      {"ja_JP.EUC-JP", "EUC-JP", "\x8F\xAA\xE4 ?"},
      // None: the client's bytes as they stand.
      {"C", "", "\xDC \x80"},
      {"POSIX", "", "\xDC \x80"},
      {"", "", "\xDC \x80"},
      {"en_US.ANSI_X3.4-1968", "ANSI_X3.4-1968", "\xDC \x80"},  // nothing beyond ASCII
      {"fr_FR.UTF-16", "UTF-16", "\xDC \x80"},                  // ASCII not as ASCII
      {"de_DE.UTF-8x", "UTF-8x", "\xDC \x80"},                  // no such set
  };
  for (const auto& c : cases) {
    if (c.charset != nullptr) {
      EXPECT_EQ(sysCharsetOfLocale(c.locale), c.charset) << c.locale;
    }
    EXPECT_EQ(sysToSystem("\xDC \x80", sysEncodingOfLocale(c.locale)), c.written) << c.locale;
  }
  EXPECT_TRUE(sysEncodingOfLocale("C").IsBytes());
  EXPECT_STREQ(sysEncodingOfLocale("de_DE@euro").Name(), "ISO-8859-15");
  // A set is read once: the same name gives the same set.
  EXPECT_EQ(sysEncodingOfLocale("de_DE.UTF-8"), SysEncoding::Utf8());
}

// LC_ALL, else LC_CTYPE, else LANG: the first that is set and not empty.
TEST(CodePage, TheEnvironmentNamesTheLocale) {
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

// Every character of the client's set goes out and comes back as itself
// under UTF-8; ISO-8859-15 and ISO-8859-1 each lack 27 of them (written
// "?" and counted), and write every other as one byte that reads back.
TEST(CodePage, EveryByteGoesOutAndComesBack) {
  const struct {
    const char* locale;
    std::size_t lacking;
  } cases[] = {{"de_DE.UTF-8", 0}, {"de_DE.ISO-8859-15", 27}, {"de_DE.ISO-8859-1", 27}};
  for (const auto& c : cases) {
    const SysEncoding set = sysEncodingOfLocale(c.locale);
    std::size_t lacking = 0;
    for (int b = 0; b < 256; ++b) {
      const std::string one(1, static_cast<char>(b));
      const std::string out = sysToSystem(one, set);
      if (sysLostOut(one, set) != 0) {
        ++lacking;
        EXPECT_EQ(out, "?") << c.locale << " " << b;
        continue;
      }
      if (set != SysEncoding::Utf8()) {
        EXPECT_EQ(out.size(), 1u) << c.locale << " " << b;
      }
      const SysText back = sysFromSystem(out, set);
      EXPECT_EQ(back.text, one) << c.locale << " " << b;
      EXPECT_EQ(back.lost, 0u) << c.locale << " " << b;
    }
    EXPECT_EQ(lacking, c.lacking) << c.locale;
  }
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(sysToSystem(one, SysEncoding::Bytes()), one) << b;
    EXPECT_EQ(sysLostOut(one, SysEncoding::Bytes()), 0u) << b;
    unsigned char byte = 0;
    ASSERT_TRUE(sysByteOfChar(sysCharOfByte(static_cast<unsigned char>(b)), &byte)) << b;
    EXPECT_EQ(byte, b);
  }
}

TEST(CodePage, ClientTextInTheSystemsSet) {
  const struct {
    const char* locale;
    std::string client, system;
  } cases[] = {
      {"de_DE.UTF-8", "pools-\xFC" "bersicht.txt", "pools-\xC3\xBC" "bersicht.txt"},
      {"de_DE.UTF-8", "\xC9" "A", "\xC3\x89" "A"},
      {"de_DE.UTF-8", "\x80 \x96 \x99", "\xE2\x82\xAC \xE2\x80\x93 \xE2\x84\xA2"},  // euro, en dash, trade mark
      {"de_DE.UTF-8", "\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},  // the unassigned bytes
      {"de_DE.UTF-8", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"de_DE.UTF-8", "", ""},
      // Euro and S, s, Z, z with caron, OE, oe, Y with diaeresis.
      {"de_DE.ISO-8859-15", "Preis-\x80-Gr\xF6\xDF" "e \x8A\x9A\x8E\x9E\x8C\x9C\x9F",
       "Preis-\xA4-Gr\xF6\xDF" "e \xA6\xA8\xB4\xB8\xBC\xBD\xBE"},
      {"de_DE.ISO-8859-1", "M\xFCller \xE6\xF8\xE5\x81", "M\xFCller \xE6\xF8\xE5\x81"},
      {"ja_JP.EUC-JP", "M\xFCller", "M\x8F\xAB\xE4ller"},
  };
  for (const auto& c : cases) {
    const SysEncoding set = sysEncodingOfLocale(c.locale);
    EXPECT_EQ(sysToSystem(c.client, set), c.system) << c.locale << " " << c.client;
    EXPECT_EQ(sysLostOut(c.client, set), 0u) << c.locale << " " << c.client;
    const SysText back = sysFromSystem(c.system, set);
    EXPECT_EQ(back.text, c.client) << c.locale << " " << c.client;
    EXPECT_EQ(back.lost, 0u) << c.locale << " " << c.client;
  }
}

// What the client cannot hold stands as one "?" a character or a byte that
// is no character, and is counted; with no set the bytes are the client's
// as they stand.
TEST(CodePage, WhatTheClientCannotHold) {
  const struct {
    const char* locale;
    std::string system, client;
    std::size_t lost;
  } cases[] = {
      {"de_DE.UTF-8", "M\xC3\xBCller", "M\xFCller", 0},
      {"de_DE.UTF-8", "\xD0\x96uk", "?uk", 1},                  // beyond Windows-1252
      {"de_DE.UTF-8", "\xF0\x9F\x98\x80!", "?!", 1},            // four bytes
      {"de_DE.UTF-8", "\xE2\x82\xAC\xE2\x82\xAD", "\x80?", 1},  // euro, then the kip sign
      {"de_DE.UTF-8", "M\xFCller", "M?ller", 1},                // Latin-1, no UTF-8
      {"de_DE.UTF-8", "\xC3", "?", 1},                          // cut short
      {"de_DE.UTF-8", "\xE2\x82" "A", "??A", 2},
      {"de_DE.UTF-8", "\xC0\xAF", "??", 2},                     // overlong
      {"de_DE.UTF-8", "\xED\xA0\x80", "???", 3},                // a surrogate
      {"de_DE.UTF-8", "\xF4\x90\x80\x80", "????", 4},           // beyond U+10FFFF
      {"de_DE.UTF-8", "\xC2\x80", "?", 1},                      // U+0080: no byte of its own
      {"de_DE.ISO-8859-1", "M\xFCller \x80\x81", "M\xFCller ?\x81", 1},  // the control U+0080
      {"de_DE.ISO-8859-15", "5 \xA4 \xBC", "5 \x80 \x8C", 0},
      {"ja_JP.EUC-JP", "\xA4\xA2 M\xFC", "? M?", 2},  // a Japanese letter, a byte that is none
  };
  for (const auto& c : cases) {
    const SysEncoding set = sysEncodingOfLocale(c.locale);
    const SysText t = sysFromSystem(c.system, set);
    EXPECT_EQ(t.text, c.client) << c.locale << " " << c.system;
    EXPECT_EQ(t.lost, c.lost) << c.locale << " " << c.system;
    const SysText bytes = sysFromSystem(c.system, SysEncoding::Bytes());
    EXPECT_EQ(bytes.text, c.system);
    EXPECT_EQ(bytes.lost, 0u);
  }
  {
    EncodingOf utf8("de_DE.UTF-8");
    EXPECT_EQ(sysLostIn("M\xFCller \xD0\x96"), 2u);
    EXPECT_EQ(sysLostIn("M\xC3\xBCller"), 0u);
  }
  {
    EncodingOf latin1("de_DE.ISO-8859-1");
    EXPECT_EQ(sysLostIn("M\xFCller"), 0u);
    EXPECT_EQ(sysLostOut("5 \x80"), 1u);
    EXPECT_EQ(sysToSystem("5 \x80"), "5 ?");
  }
  EncodingOf c("C");
  EXPECT_EQ(sysLostIn("M\xFCller \xD0\x96"), 0u);
  EXPECT_EQ(sysLostOut("5 \x80"), 0u);
  EXPECT_EQ(sysToSystem("M\xFCller"), "M\xFCller");
}

// A long text of every kind of byte crosses whole, wherever the
// conversion's pieces end.
TEST(CodePage, ALongTextCrossesWhole) {
  std::string system;
  for (int i = 0; i < 20000; ++i) system += i % 7 == 0 ? "\xD0\x96" : i % 3 == 0 ? "\xC3\xBC" : "a\xFF";
  const SysText t = sysFromSystem(system, SysEncoding::Utf8());
  std::string want;
  std::size_t lost = 0;
  for (int i = 0; i < 20000; ++i) {
    want += i % 7 == 0 ? "?" : i % 3 == 0 ? "\xFC" : "a?";
    lost += i % 7 == 0 || i % 3 != 0 ? 1 : 0;
  }
  EXPECT_EQ(t.text, want);
  EXPECT_EQ(t.lost, lost);
}

}  // namespace
