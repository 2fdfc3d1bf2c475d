#pragma once
// The system's encoding: where the client's text meets the user's system.
//
// The client's texts are bytes of one single-byte character set,
// Windows-1252 (its five unassigned bytes 81 8D 8F 90 9D stand for the
// control characters of the same value), as the server has them. The
// user's system names its files and reads its text files in the encoding of
// its locale. Text crosses here, and nowhere else:
// - into the system (a file name the user typed, a file written for people,
//   the error log, a message on standard output): sysToSystem;
// - from the system (the command line, the options file, the environment,
//   a file name the system gave): sysFromSystem, which also says what the
//   client could not hold.
// The trace keeps the bytes as they are (its dumps are the bytes sent), and
// a path the system gave is opened by its own bytes, never by a text made
// from them.
//
// Under C, POSIX, no locale or a character set other than UTF-8, the system's
// bytes are the client's bytes: both directions leave them as they stand.

#include <cstddef>
#include <string>
#include <string_view>

enum class SysEncoding {
  Bytes,  // the client's bytes as they stand
  Utf8,   // UTF-8
};

// The encoding a locale name gives: UTF-8 when its character set (after
// the ".", before any "@") is "UTF-8" or "utf8" in any case, with or without
// the dash; else Bytes ("C", "POSIX", "", "de_DE", "de_DE.ISO-8859-1").
SysEncoding sysEncodingOfLocale(std::string_view locale);

// The locale the environment gives a category of the locale ("LC_CTYPE",
// "LC_COLLATE"): LC_ALL, else the category's variable, else LANG, the first
// that is set and not empty ("C" when none is).
std::string sysLocaleOf(const char* category);
// The locale that decides the encoding: sysLocaleOf("LC_CTYPE").
std::string sysLocaleOfEnvironment();

// The encoding in force: the environment's, read when first asked, unless
// one was put in force (sysUseEncoding: tests, or a host that decides).
SysEncoding sysEncoding();
void sysUseEncoding(SysEncoding encoding);

// The client's text as the system writes it: under UTF-8 each byte is its
// character's UTF-8 form (one to three bytes); under Bytes the text as it
// stands.
std::string sysToSystem(std::string_view text, SysEncoding encoding);
std::string sysToSystem(std::string_view text);

// Text the system gave, as the client holds it. lost counts the characters
// the client cannot hold (beyond Windows-1252) and the bytes that are no
// character of the encoding (not UTF-8); each stands as one "?" in text.
// Under Bytes text is the input and lost is 0.
struct SysText {
  std::string text;
  std::size_t lost = 0;
};
SysText sysFromSystem(std::string_view bytes, SysEncoding encoding);
SysText sysFromSystem(std::string_view bytes);
// The lost count of sysFromSystem alone, with no copy of the text made (the
// text may be a secret).
std::size_t sysLostIn(std::string_view bytes);

// The Unicode character of a byte of the client's text, and the byte of a
// character (false when the client's set lacks it).
char32_t sysCharOfByte(unsigned char byte);
bool sysByteOfChar(char32_t ch, unsigned char* byte = nullptr);
