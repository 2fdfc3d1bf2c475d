#pragma once
// The client's code page and the system's character set: where the
// client's text meets the user's system. Plain C++ and POSIX, no Qt; the
// session library and the platform layer both take it from here.
//
// The client's texts are bytes of one single-byte character set,
// Windows-1252 (its five unassigned bytes 81 8D 8F 90 9D stand for the
// control characters of the same value), as the server has them. The
// user's system names its files and reads its text files in the character
// set of its locale (UTF-8, ISO-8859-15, ISO-8859-1, EUC-JP...), converted
// by the system's own conversion (iconv). Text crosses here, and nowhere
// else:
// - into the system (a file name the user typed, a file written for people,
//   the error log, a message on standard output): sysToSystem, which writes
//   "?" for a character the set lacks; sysLostOut counts them (a file name
//   holding one is refused, never written with "?" in its place);
// - from the system (the command line, the options file, the environment,
//   a file name the system gave): sysFromSystem, which also says what the
//   client could not hold.
// The trace keeps the bytes as they are (its dumps are the bytes sent), and
// a path the system gave is opened by its own bytes, never by a text made
// from them.
//
// Under C, POSIX, no locale, an ASCII locale or a character set the system
// cannot convert, the system's bytes are the client's bytes: both
// directions leave them as they stand.

#include <cstddef>
#include <string>
#include <string_view>

struct SysCharset;

// A character set of the system, by the name its conversion knows it by,
// or none (the client's bytes as they stand). Each set is read once and
// kept for the program's life; a copy is a pointer.
class SysEncoding {
 public:
  // None: the client's bytes as they stand.
  constexpr SysEncoding() = default;
  static SysEncoding Bytes() { return {}; }
  static SysEncoding Utf8();
  // The set the system knows by this name ("UTF-8", "ISO-8859-15",
  // "iso885915"). None when the system knows no such set, when the set
  // does not write ASCII as ASCII (UTF-16), or when it writes nothing
  // beyond ASCII (ANSI_X3.4-1968, the set of C and POSIX).
  static SysEncoding Named(std::string_view name);

  bool IsBytes() const { return m_set == nullptr; }
  // The set's name as it was asked for; "" for none.
  const char* Name() const;
  friend bool operator==(SysEncoding, SysEncoding) = default;

 private:
  friend struct SysCharset;
  explicit SysEncoding(const SysCharset* set) : m_set(set) {}
  const SysCharset* m_set = nullptr;
};

// The character set a locale names: the one the machine's locale of that
// name has (its CODESET) where the machine has the locale; else the name's
// own, after the "." and before any "@" ("de_DE.ISO-8859-15",
// "en_US.utf8"), ISO-8859-15 for "@euro" with none ("de_DE@euro"), and
// ISO-8859-1 for a language and territory alone ("de_DE"), as the C
// library names such locales; "" for "C", "POSIX" and "".
std::string sysCharsetOfLocale(std::string_view locale);
// The encoding of that set (SysEncoding::Named).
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

// The client's text as the system writes it: each byte as its character's
// bytes in the set, "?" for a character the set lacks; with no set, the
// text as it stands.
std::string sysToSystem(std::string_view text, SysEncoding encoding);
std::string sysToSystem(std::string_view text);
// The count of the characters of the client's text that the set lacks
// (each a "?" in sysToSystem); 0 with no set.
std::size_t sysLostOut(std::string_view text, SysEncoding encoding);
std::size_t sysLostOut(std::string_view text);

// Text the system gave, as the client holds it. lost counts the characters
// the client cannot hold (beyond Windows-1252) and the bytes that are no
// character of the set (not UTF-8 under UTF-8); each stands as one "?" in
// text. With no set, text is the input and lost is 0.
struct SysText {
  std::string text;
  std::size_t lost = 0;
};
SysText sysFromSystem(std::string_view bytes, SysEncoding encoding);
SysText sysFromSystem(std::string_view bytes);
// The lost count of sysFromSystem alone, with no copy of the text kept (the
// text may be a secret).
std::size_t sysLostIn(std::string_view bytes);

// The Unicode character of a byte of the client's text, and the byte of a
// character (false when the client's set lacks it).
char32_t sysCharOfByte(unsigned char byte);
bool sysByteOfChar(char32_t ch, unsigned char* byte = nullptr);
