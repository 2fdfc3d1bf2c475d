// The system's encoding: the locale's choice and the conversions.
#include "session/sysenc.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iterator>

namespace {

// The characters of the bytes 80 to 9F; every other byte is the character
// of its own value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Lies outside the values of SysEncoding (0 and 1), so it can stand for an encoding not chosen
// yet.
constexpr int kUnset = -1;
// Shared by the whole process; it holds a SysEncoding as an int, or kUnset until the first
// sysEncoding or sysUseEncoding call.
std::atomic<int> g_encoding{kUnset};

// Done by hand for A to Z alone, so the result does not depend on the C locale that tolower would
// consult.
char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The UTF-8 form of one character.
void putUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    // Three bytes are the longest form needed, because the characters come from sysCharOfByte and
    // stay below 0x10000. The byte 80 is 0x20AC and comes out as E2 82 AC.
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

// The character whose UTF-8 form begins at s[at], and its length; 0 when
// the bytes there are no well-formed character (a stray continuation byte,
// a sequence cut short, an overlong form, a surrogate, beyond U+10FFFF).
std::size_t takeUtf8(std::string_view s, std::size_t at, char32_t& ch) {
  // Plain char may be signed; without the cast a byte such as E2 would be negative and fail the
  // range tests below. The caller must pass an at below s.size(), since b(0) is read at once.
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
  const unsigned char lead = b(0);
  std::size_t len = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    ch = lead;
    // The lead ranges leave out C0 and C1, which could begin nothing but overlong forms, and F5
    // upward, which would pass U+10FFFF.
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2, ch = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3, ch = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4, ch = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // Tested before any continuation byte is read, so a sequence cut off by the end of the text is
  // refused without reading past it.
  if (s.size() - at < len) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    if ((b(i) & 0xC0) != 0x80) return 0;
    ch = (ch << 6) | (b(i) & 0x3F);
  }
  // The lead byte alone does not exclude these. E0 80 80 decodes to 0, below its minimum 0x800; F4
  // 90 80 80 decodes to 0x110000.
  if (ch < min || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

SysEncoding sysEncodingOfLocale(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return SysEncoding::Bytes;
  std::string_view set = locale.substr(dot + 1);
  // Without an "@" find gives npos, and substr then keeps the whole rest.
  set = set.substr(0, set.find('@'));
  std::string name;
  for (const char c : set) {
    if (c != '-' && c != '_') name += lowerAscii(c);
  }
  // For "de_DE.UTF-8@euro" set is "UTF-8" and name becomes "utf8".
  return name == "utf8" ? SysEncoding::Utf8 : SysEncoding::Bytes;
}

std::string sysLocaleOf(const char* category) {
  for (const char* name : {"LC_ALL", category, "LANG"}) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as absent, so an empty LC_ALL does not hide LANG.
    if (v != nullptr && *v != '\0') return v;
  }
  return "C";
}

std::string sysLocaleOfEnvironment() { return sysLocaleOf("LC_CTYPE"); }

SysEncoding sysEncoding() {
  int e = g_encoding.load(std::memory_order_relaxed);
  if (e == kUnset) {
    e = static_cast<int>(sysEncodingOfLocale(sysLocaleOfEnvironment()));
    int unset = kUnset;
    // Another thread, or sysUseEncoding, may have stored a value since the load. The exchange then
    // fails and puts that value into unset, so the stored choice wins and callers agree on it.
    if (!g_encoding.compare_exchange_strong(unset, e)) e = unset;
  }
  return static_cast<SysEncoding>(e);
}

// Stores unconditionally, so it also replaces an encoding already read from the environment. Texts
// converted earlier stay as they are.
void sysUseEncoding(SysEncoding encoding) { g_encoding.store(static_cast<int>(encoding)); }

char32_t sysCharOfByte(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : static_cast<char32_t>(byte);
}

bool sysByteOfChar(char32_t ch, unsigned char* byte) {
  unsigned value = 0;
  // The characters 80 to 9F are left to the table search: 0x81 is found at index 1 and gives the
  // byte 81, while 0x80 is not in the table and is refused.
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) {
    value = static_cast<unsigned>(ch);
  } else {
    const auto* hit = std::find(std::begin(kHigh), std::end(kHigh), ch);
    if (ch > 0xFFFF || hit == std::end(kHigh)) return false;
    value = 0x80 + static_cast<unsigned>(hit - std::begin(kHigh));
  }
  if (byte != nullptr) *byte = static_cast<unsigned char>(value);
  return true;
}

std::string sysToSystem(std::string_view text, SysEncoding encoding) {
  if (encoding == SysEncoding::Bytes) return std::string(text);
  std::string out;
  // A first guess that allows a quarter for characters that grow; the string still extends itself
  // when the text needs more.
  out.reserve(text.size() + text.size() / 4);
  for (const char c : text) putUtf8(out, sysCharOfByte(static_cast<unsigned char>(c)));
  return out;
}

std::string sysToSystem(std::string_view text) { return sysToSystem(text, sysEncoding()); }

namespace {

// Reads UTF-8: each character the client holds, or "?" for one it does not
// and for a byte that is no character, handed to put; the count of the "?".
template <class Put>
std::size_t readUtf8(std::string_view bytes, Put put) {
  std::size_t lost = 0;
  for (std::size_t at = 0; at < bytes.size();) {
    char32_t ch = 0;
    const std::size_t len = takeUtf8(bytes, at, ch);
    unsigned char byte = '?';
    // When takeUtf8 gives 0, ch may hold a half-built value; the order of the test keeps it from
    // being looked up.
    if (len == 0 || !sysByteOfChar(ch, &byte)) {
      byte = '?';
      ++lost;
    }
    put(static_cast<char>(byte));
    // A bad byte is skipped alone, so reading resumes at the very next one. E2 82 at the end of
    // the text gives two "?", whereas a well-formed character the client lacks gives one, whatever
    // its length.
    at += len == 0 ? 1 : len;
  }
  return lost;
}

}  // namespace

SysText sysFromSystem(std::string_view bytes, SysEncoding encoding) {
  SysText out;
  if (encoding == SysEncoding::Bytes) {
    out.text.assign(bytes);
    return out;
  }
  out.text.reserve(bytes.size());
  out.lost = readUtf8(bytes, [&out](char c) { out.text += c; });
  return out;
}

std::size_t sysLostIn(std::string_view bytes) {
  if (sysEncoding() == SysEncoding::Bytes) return 0;
  return readUtf8(bytes, [](char) {});
}

SysText sysFromSystem(std::string_view bytes) { return sysFromSystem(bytes, sysEncoding()); }
