// The client's code page and the system's character set: the locale's
// choice and the conversions, through the system's iconv.
#include "platform/codepage.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>

namespace {

// The characters of the bytes 80 to 9F; every other byte is the character
// of its own value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The form iconv reads and writes Unicode characters in here: four bytes
// each, lowest first, with no byte-order mark.
constexpr const char* kUnicode = "UTF-32LE";

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool allAscii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// An open conversion, closed when it goes.
class Conversion {
 public:
  Conversion(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Conversion() {
    if (ok()) iconv_close(m_cd);
  }
  Conversion(const Conversion&) = delete;
  Conversion& operator=(const Conversion&) = delete;
  bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return m_cd; }
  // Back to the initial state, as after a character that failed.
  void reset() { iconv(m_cd, nullptr, nullptr, nullptr, nullptr); }

 private:
  iconv_t m_cd;
};

}  // namespace

// A character set of the system as the client writes to it: each byte of
// the client's text as the set's bytes for its character (empty where the
// set lacks it).
struct SysCharset {
  std::string name;
  std::array<std::string, 256> bytesOf;

  // The set of that name, read from the system's conversion; nullptr when
  // it is none the client can write to (see SysEncoding::Named).
  static std::unique_ptr<SysCharset> Read(const std::string& name) {
    Conversion to(name.c_str(), kUnicode);
    if (!to.ok()) return nullptr;
    auto set = std::make_unique<SysCharset>();
    set->name = name;
    bool beyondAscii = false;
    for (int b = 0; b < 256; ++b) {
      const char32_t ch = sysCharOfByte(static_cast<unsigned char>(b));
      char in[4] = {static_cast<char>(ch & 0xFF), static_cast<char>((ch >> 8) & 0xFF),
                    static_cast<char>((ch >> 16) & 0xFF), static_cast<char>(ch >> 24)};
      char out[32];
      char* inAt = in;
      char* outAt = out;
      std::size_t inLeft = sizeof in, outLeft = sizeof out;
      // A character converted only by approximation (a count above 0)
      // counts as one the set lacks, as one that failed does.
      const std::size_t done = iconv(to.get(), &inAt, &inLeft, &outAt, &outLeft);
      const bool converted = done == 0 && iconv(to.get(), nullptr, nullptr, &outAt, &outLeft) == 0;
      to.reset();
      if (converted) set->bytesOf[b].assign(out, outAt);
      if (b < 0x80 && set->bytesOf[b] != std::string(1, static_cast<char>(b))) return nullptr;
      beyondAscii = beyondAscii || (b >= 0x80 && converted);
    }
    if (!beyondAscii) return nullptr;
    return set;
  }

  static SysEncoding Encoding(const SysCharset* set) { return SysEncoding(set); }
  static const SysCharset* Of(SysEncoding encoding) { return encoding.m_set; }
};

namespace {

// Every set asked for by name, read once and kept for the program's life
// (an encoding in force may be used by any thread until the end); nullptr
// for a name that gives none.
const SysCharset* charsetNamed(std::string_view name) {
  static std::mutex lock;
  static auto* sets = new std::map<std::string, std::unique_ptr<SysCharset>, std::less<>>();
  std::lock_guard<std::mutex> guard(lock);
  auto it = sets->find(name);
  if (it == sets->end()) {
    const std::string key(name);
    it = sets->emplace(key, SysCharset::Read(key)).first;
  }
  return it->second.get();
}

const SysCharset kUnset{};
std::atomic<const SysCharset*> g_inForce{&kUnset};

}  // namespace

SysEncoding SysEncoding::Utf8() { return Named("UTF-8"); }

SysEncoding SysEncoding::Named(std::string_view name) {
  if (name.empty()) return {};
  return SysEncoding(charsetNamed(name));
}

const char* SysEncoding::Name() const { return m_set != nullptr ? m_set->name.c_str() : ""; }

std::string sysCharsetOfLocale(std::string_view locale) {
  if (locale.empty() || locale == "C" || locale == "POSIX") return {};
  // The machine's locale of that name, read without touching the
  // process's own.
  if (locale.find('/') == std::string_view::npos) {
    const std::string name(locale);
    if (locale_t l = newlocale(LC_CTYPE_MASK, name.c_str(), locale_t{}); l != locale_t{}) {
      std::string set = nl_langinfo_l(CODESET, l);
      freelocale(l);
      return set;
    }
  }
  const std::size_t at = locale.find('@');
  const std::string_view modifier = at == std::string_view::npos ? std::string_view() : locale.substr(at + 1);
  const std::string_view base = locale.substr(0, at);
  if (const std::size_t dot = base.find('.'); dot != std::string_view::npos) {
    return std::string(base.substr(dot + 1));
  }
  std::string lower;
  for (const char c : modifier) lower += lowerAscii(c);
  return lower == "euro" ? "ISO-8859-15" : "ISO-8859-1";
}

SysEncoding sysEncodingOfLocale(std::string_view locale) { return SysEncoding::Named(sysCharsetOfLocale(locale)); }

std::string sysLocaleOf(const char* category) {
  for (const char* name : {"LC_ALL", category, "LANG"}) {
    const char* v = std::getenv(name);
    if (v != nullptr && *v != '\0') return v;
  }
  return "C";
}

std::string sysLocaleOfEnvironment() { return sysLocaleOf("LC_CTYPE"); }

SysEncoding sysEncoding() {
  const SysCharset* set = g_inForce.load(std::memory_order_acquire);
  if (set == &kUnset) {
    const SysCharset* read = SysCharset::Of(sysEncodingOfLocale(sysLocaleOfEnvironment()));
    // One put in force meanwhile wins.
    if (g_inForce.compare_exchange_strong(set, read, std::memory_order_acq_rel)) set = read;
  }
  return SysCharset::Encoding(set);
}

void sysUseEncoding(SysEncoding encoding) {
  g_inForce.store(SysCharset::Of(encoding), std::memory_order_release);
}

char32_t sysCharOfByte(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : static_cast<char32_t>(byte);
}

bool sysByteOfChar(char32_t ch, unsigned char* byte) {
  unsigned value = 0;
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
  const SysCharset* set = SysCharset::Of(encoding);
  if (set == nullptr || allAscii(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (const char c : text) {
    const std::string& bytes = set->bytesOf[static_cast<unsigned char>(c)];
    if (bytes.empty()) out += '?';
    else out += bytes;
  }
  return out;
}

std::string sysToSystem(std::string_view text) { return sysToSystem(text, sysEncoding()); }

std::size_t sysLostOut(std::string_view text, SysEncoding encoding) {
  const SysCharset* set = SysCharset::Of(encoding);
  if (set == nullptr) return 0;
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [set](char c) {
    return set->bytesOf[static_cast<unsigned char>(c)].empty();
  }));
}

std::size_t sysLostOut(std::string_view text) { return sysLostOut(text, sysEncoding()); }

namespace {

// Reads the set's bytes: each character the client holds, or "?" for one
// it does not and for a byte that is no character (where the conversion
// fails, one byte is passed over and it starts afresh), handed to put; the
// count of the "?". What was read passes through a buffer that is wiped
// before it goes (the text may be a secret).
template <class Put>
std::size_t readCharset(std::string_view bytes, const SysCharset& set, Put put) {
  std::size_t lost = 0;
  const auto lose = [&lost, &put] {
    put('?');
    ++lost;
  };
  if (allAscii(bytes)) {
    for (const char c : bytes) put(c);
    return 0;
  }
  Conversion from(kUnicode, set.name.c_str());
  if (!from.ok()) {
    // The conversion cannot be had now: what is beyond ASCII is lost.
    for (const char c : bytes) static_cast<unsigned char>(c) < 0x80 ? put(c) : lose();
    return lost;
  }
  char* in = const_cast<char*>(bytes.data());
  std::size_t inLeft = bytes.size();
  std::array<char, 1024> out;
  while (inLeft > 0) {
    char* outAt = out.data();
    std::size_t outLeft = out.size();
    const bool failed = iconv(from.get(), &in, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1);
    const int err = failed ? errno : 0;
    for (const char* c = out.data(); c + 4 <= outAt; c += 4) {
      const auto u = [c](int i) { return static_cast<char32_t>(static_cast<unsigned char>(c[i])); };
      unsigned char byte = 0;
      if (sysByteOfChar(u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24, &byte)) put(static_cast<char>(byte));
      else lose();
    }
    if (err == EILSEQ || err == EINVAL) {
      // No character here, or one cut short at the end.
      lose();
      ++in;
      --inLeft;
      from.reset();
    } else if (failed && err != E2BIG) {
      for (; inLeft > 0; --inLeft) lose();
    }
  }
  std::fill(out.begin(), out.end(), '\0');
  return lost;
}

}  // namespace

SysText sysFromSystem(std::string_view bytes, SysEncoding encoding) {
  SysText out;
  const SysCharset* set = SysCharset::Of(encoding);
  if (set == nullptr) {
    out.text.assign(bytes);
    return out;
  }
  out.text.reserve(bytes.size());
  out.lost = readCharset(bytes, *set, [&out](char c) { out.text += c; });
  return out;
}

SysText sysFromSystem(std::string_view bytes) { return sysFromSystem(bytes, sysEncoding()); }

std::size_t sysLostIn(std::string_view bytes) {
  const SysCharset* set = SysCharset::Of(sysEncoding());
  if (set == nullptr) return 0;
  return readCharset(bytes, *set, [](char) {});
}
