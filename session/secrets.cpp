// The gate that finds the secrets in the client's arguments, options lines
// and values, and the registry of the secrets known to the outputs.
#include "session/secrets.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <optional>
#include <utility>

#include "session/options.h"
#include "session/util.h"

namespace {

// Names of a secret that count wherever a run of letters holds them, and
// glue the letters after them to them as their value.
constexpr std::string_view kNames[] = {"PASSWORD", "PASSWD", "PWD", "DESKEY", "DESIV"};
// Other names of a secret, counted as a whole run only.
constexpr std::string_view kWords[] = {"PW", "ADMINPW", "NEWPW"};
constexpr std::string_view kHidden = "****";

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isQuote(char c) { return c == '"' || c == '\''; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
// What may stand between a keyword and its value anywhere.
bool isSeparator(char c) { return c == '=' || c == ':' || isBlank(c) || isQuote(c); }
// What may join a whole keyword to its value: any printable mark but "*",
// which begins the "****" the gate shows for a value.
bool isMark(char c) { return c >= 0x20 && c < 0x7F && c != '*' && !isLetter(c) && !isDigit(c); }
// What the options reader skips around the words of a line.
bool isWhite(char c) { return isBlank(c) || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string upper(std::string_view text) {
  std::string up(text);
  utUpper(up);
  return up;
}

// Overwrites a copy of a secret before it goes.
void wipe(std::string& s) {
  volatile char* p = s.data();
  for (std::size_t i = 0; i < s.size(); ++i) p[i] = '\0';
  s.clear();
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isWhite(text.front())) text.remove_prefix(1);
  while (!text.empty() && isWhite(text.back())) text.remove_suffix(1);
  return text;
}

// An options line the reader passes over: blank, or a comment (its first
// word begins with "*").
bool isCommentLine(std::string_view line) {
  line = trimmed(line);
  return line.empty() || line.front() == '*';
}

// A run of letters that is a secret's keyword: keep of its letters are the
// keyword (the rest is its value run into it); a shortened one counts only
// with a separator after it.
struct Keyword {
  std::size_t keep = 0;
  bool shortened = false;
};

// What the run (upper-cased) is; standsAlone: a separator or the end
// follows it.
std::optional<Keyword> keywordOf(const std::string& up, bool standsAlone) {
  if (standsAlone && poIsPlainOption(up)) return std::nullopt;
  std::optional<Keyword> named;
  for (std::string_view name : kNames) {
    const std::size_t at = up.find(name);
    if (at != std::string::npos && (!named || at + name.size() < named->keep)) named = Keyword{at + name.size()};
  }
  if (named) return named;
  for (std::string_view word : kWords) {
    if (up == word) return Keyword{up.size()};
  }
  if (poIsSecretOption(up)) return Keyword{up.size(), true};
  return std::nullopt;
}

// The first word of a value: a quote's content (to its closing quote or
// the end), else up to a blank.
std::string_view firstWord(std::string_view value) {
  if (value.empty()) return value;
  if (isQuote(value[0])) {
    const std::size_t close = value.find(value[0], 1);
    return value.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
  }
  std::size_t end = 0;
  while (end < value.size() && !isBlank(value[end])) ++end;
  return value.substr(0, end);
}

void found(SecScan& out, std::string_view secret) {
  secret = trimmed(secret);
  if (secret.empty()) return;
  if (std::find(out.secrets.begin(), out.secrets.end(), secret) == out.secrets.end()) out.secrets.emplace_back(secret);
}

// The secret a value holds: its first word, and what follows a "=" or ":"
// in it ("2=hunter" after "PASSWORD" is "hunter" after "PASSWORD2="), or
// the bytes that are no letter or digit of ASCII before it (a no-break
// space).
void foundValue(SecScan& out, std::string_view value) {
  const std::string_view word = firstWord(value);
  found(out, word);
  const std::size_t joint = word.find_first_of("=:");
  if (joint != std::string_view::npos) {
    found(out, firstWord(word.substr(joint + 1)));
    return;
  }
  std::size_t from = 0;
  while (from < word.size() && !isLetter(word[from]) && !isDigit(word[from])) ++from;
  if (from > 0) found(out, word.substr(from));
}

// Where a keyword's value begins after its letters end at `at`: past one
// joining mark (a separator; after a whole keyword any mark; a quote is
// none: it opens the value) and the blanks after.
std::size_t valueStart(std::string_view text, std::size_t at, bool anyMark) {
  if (at < text.size() && !isQuote(text[at]) && (anyMark ? isMark(text[at]) : isSeparator(text[at]))) ++at;
  while (at < text.size() && isBlank(text[at])) ++at;
  return at;
}

// The value that begins at v: none, an empty quote or a lone one makes the
// next text the secret, and the text is shown whole; a quote not closed
// makes the next text the rest of it; on an options line's keyword a
// comment leaves the secret to the next line; else the value is hidden.
void hideValue(std::string_view text, std::size_t v, bool lineKeyword, SecScan& out) {
  const std::string_view value = text.substr(v);
  const bool lone = value.size() == 1 && isQuote(value[0]);
  const bool empty = value.size() >= 2 && isQuote(value[0]) && value[1] == value[0] && trimmed(value.substr(2)).empty();
  if (trimmed(value).empty() || lone || empty) {
    out.shown.assign(text);
    out.next = SecCarry{true, lone ? value[0] : '\0'};
    return;
  }
  out.shown.assign(text.substr(0, v));
  out.shown += kHidden;
  if (isQuote(value[0]) && value.find(value[0], 1) == std::string_view::npos) out.next = SecCarry{true, value[0]};
  if (lineKeyword && value[0] == '*') out.next = SecCarry{true, '\0'};
  foundValue(out, value);
}

// A text that is a secret, or the rest of one a quote opened.
SecScan wholeSecret(std::string_view text, SecCarry carry) {
  SecScan out;
  const std::string_view t = trimmed(text);
  if (t.empty()) {
    out.shown.assign(text);
    out.next = carry;
    return out;
  }
  out.shown.assign(kHidden);
  found(out, t);
  if (carry.quote != '\0') {
    const std::size_t close = t.find(carry.quote);
    if (close == std::string_view::npos) out.next = carry;
    else found(out, t.substr(0, close));
  } else if (isQuote(t[0])) {
    if (t.find(t[0], 1) == std::string_view::npos) out.next = SecCarry{true, t[0]};
    found(out, firstWord(t));
  }
  return out;
}

}  // namespace

SecScan secScan(std::string_view text, SecText kind, SecCarry carry) {
  if (kind == SecText::Line && isCommentLine(text)) {
    SecScan out;
    out.shown.assign(text);
    out.next = carry;
    return out;
  }
  if (carry.secret) return wholeSecret(text, carry);
  SecScan out;
  bool beginning = kind != SecText::Value;
  if (beginning) {
    // An empty keyword: "/=x", "-:x".
    const std::size_t lead = text.find_first_not_of("/- \t");
    if (lead != std::string_view::npos && (text[lead] == '=' || text[lead] == ':')) {
      const std::size_t v = valueStart(text, lead, true);
      if (!trimmed(text.substr(v)).empty()) {
        hideValue(text, v, false, out);
        return out;
      }
      out.shown.assign(text);
      return out;
    }
  }
  for (std::size_t pos = 0;;) {
    std::size_t from = pos;
    while (from < text.size() && !isLetter(text[from])) ++from;
    if (from == text.size()) break;
    std::size_t to = from;
    while (to < text.size() && isLetter(text[to])) ++to;
    pos = to;
    const bool atEnd = to == text.size();
    const bool standsAlone = atEnd || isSeparator(text[to]);
    const bool first = std::exchange(beginning, false);
    const std::optional<Keyword> keyword = keywordOf(upper(text.substr(from, to - from)), standsAlone);
    if (!keyword) continue;
    const std::size_t k = from + keyword->keep;
    if (k < to) {
      // A name with its value run into it.
      out.shown.assign(text.substr(0, k));
      out.shown += kHidden;
      foundValue(out, text.substr(k));
      return out;
    }
    // A shortened keyword: with a separator after it, or alone at the end
    // of an argument or line that it begins.
    if (keyword->shortened && !(standsAlone && (!atEnd || first))) continue;
    hideValue(text, valueStart(text, to, !keyword->shortened), first && kind == SecText::Line, out);
    return out;
  }
  out.shown.assign(text);
  return out;
}

std::string secShown(std::string_view text, SecText kind, SecCarry carry) {
  return std::move(secScan(text, kind, carry).shown);
}

std::string SecReader::Read(std::string_view text) {
  SecScan scan = secScan(text, kind_, carry_);
  for (const std::string& secret : scan.secrets) secRemember(secret);
  carry_ = scan.next;
  for (std::string& secret : scan.secrets) wipe(secret);
  return std::move(scan.shown);
}

// ---- The known secrets ---------------------------------------------------------

namespace {

// Enough for every password a session may type; beyond it a new one is
// still hidden where the gate finds it.
constexpr std::size_t kMaxKnown = 1024;

struct Known {
  std::mutex lock;
  std::vector<std::string> upper;  // each secret with its ASCII letters in capitals
  std::string nameInClear;         // upper-cased; "" none
  std::atomic<bool> any{false};
};

Known& known() {
  static Known k;
  return k;
}

// A letter or digit of ASCII: what a word of its own does not touch.
bool isWordByte(char c) { return isLetter(c) || isDigit(c); }

// Marks in hidden every place of up where secret stands as a word of its
// own.
void markWords(const std::string& up, std::string_view secret, std::vector<bool>& hidden) {
  if (secret.empty()) return;
  for (std::size_t at = up.find(secret); at != std::string::npos; at = up.find(secret, at + 1)) {
    // A secret counts where it stands as a word of its own: a password
    // ADMIN is hidden in "PASSWORD=ADMIN", not in "administrator".
    const std::size_t end = at + secret.size();
    if (at > 0 && isWordByte(up[at - 1]) && isWordByte(secret.front())) continue;
    if (end < up.size() && isWordByte(up[end]) && isWordByte(secret.back())) continue;
    if (hidden.empty()) hidden.assign(up.size(), false);
    std::fill(hidden.begin() + static_cast<std::ptrdiff_t>(at), hidden.begin() + static_cast<std::ptrdiff_t>(end),
              true);
  }
}

// The known secrets and alsoSecret (upper-cased; "" none) hidden in text.
std::string masked(std::string_view text, const std::string& alsoSecret) {
  if (text.empty() || (alsoSecret.empty() && (!secAnyKnown() || text.size() < kSecMinKnown))) {
    return std::string(text);
  }
  std::string up = upper(text);
  std::vector<bool> hidden;
  markWords(up, alsoSecret, hidden);
  if (secAnyKnown()) {
    Known& k = known();
    std::lock_guard<std::mutex> hold(k.lock);
    for (const std::string& secret : k.upper) {
      if (secret != k.nameInClear) markWords(up, secret, hidden);
    }
  }
  wipe(up);
  if (hidden.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!hidden[i]) {
      out.push_back(text[i]);
    } else if (i == 0 || !hidden[i - 1]) {
      out += kHidden;
    }
  }
  return out;
}

}  // namespace

void secRemember(std::string_view secret) {
  if (secret.size() < kSecMinKnown) return;
  std::string up = upper(secret);
  Known& k = known();
  std::lock_guard<std::mutex> hold(k.lock);
  if (k.upper.size() >= kMaxKnown || std::find(k.upper.begin(), k.upper.end(), up) != k.upper.end()) {
    wipe(up);
    return;
  }
  k.upper.push_back(std::move(up));
  k.any.store(true, std::memory_order_release);
}

bool secAnyKnown() { return known().any.load(std::memory_order_acquire); }

std::string secMasked(std::string_view text) { return masked(text, std::string()); }

std::string secMasked(std::string_view text, std::string_view alsoSecret) {
  std::string up = upper(alsoSecret);
  std::string out = masked(text, up);
  wipe(up);
  return out;
}

void secNameInClear(std::string_view name) {
  Known& k = known();
  std::lock_guard<std::mutex> hold(k.lock);
  k.nameInClear = upper(name);
}

void secForgetAll() {
  Known& k = known();
  std::lock_guard<std::mutex> hold(k.lock);
  for (std::string& s : k.upper) wipe(s);
  k.upper.clear();
  k.nameInClear.clear();
  k.any.store(false, std::memory_order_release);
}

// ---- Formatting with the inserts masked ------------------------------------------

namespace {

// One conversion of a printf format, its stars replaced by their values.
struct Conversion {
  std::string spec = "%";  // flags, width, precision and length as written
  std::string length;      // hh h l ll j z t L
  char conv = 0;
};

// Appends one piece formatted by the C library.
template <class T>
void put(std::string& out, const std::string& spec, T value) {
  char small[128];
  const int n = std::snprintf(small, sizeof small, spec.c_str(), value);
  if (n < 0) return;
  if (static_cast<std::size_t>(n) < sizeof small) {
    out.append(small, static_cast<std::size_t>(n));
    return;
  }
  std::string big(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(big.data(), big.size(), spec.c_str(), value);
  out.append(big.data(), static_cast<std::size_t>(n));
}

// Reads the conversion at p (after its "%") into c, taking the values of
// its stars from args; returns the position after it, or nullptr when the
// format holds no conversion there.
const char* readConversion(const char* p, Conversion& c, va_list& args) {
  while (*p != '\0' && std::strchr("-+ #0'", *p) != nullptr) c.spec += *p++;
  if (*p == '*') {
    c.spec += std::to_string(va_arg(args, int));
    ++p;
  } else {
    while (isDigit(*p)) c.spec += *p++;
  }
  if (*p == '.') {
    c.spec += *p++;
    if (*p == '*') {
      const int precision = va_arg(args, int);
      // A negative precision is taken as none.
      if (precision < 0) c.spec.pop_back();
      else c.spec += std::to_string(precision);
      ++p;
    } else {
      while (isDigit(*p)) c.spec += *p++;
    }
  }
  while (*p != '\0' && std::strchr("hljztL", *p) != nullptr) c.length += *p++;
  if (*p == '\0') return nullptr;
  c.conv = *p++;
  c.spec += c.length;
  c.spec += c.conv;
  return p;
}

// Formats one conversion with its value from args into out.
void convert(std::string& out, Conversion& c, va_list& args) {
  const std::string& l = c.length;
  switch (c.conv) {
    case 'd':
    case 'i':
      if (l == "l") put(out, c.spec, va_arg(args, long));
      else if (l == "ll") put(out, c.spec, va_arg(args, long long));
      else if (l == "j") put(out, c.spec, va_arg(args, std::intmax_t));
      else if (l == "z" || l == "t") put(out, c.spec, va_arg(args, std::ptrdiff_t));
      else put(out, c.spec, va_arg(args, int));
      break;
    case 'u':
    case 'o':
    case 'x':
    case 'X':
      if (l == "l") put(out, c.spec, va_arg(args, unsigned long));
      else if (l == "ll") put(out, c.spec, va_arg(args, unsigned long long));
      else if (l == "j") put(out, c.spec, va_arg(args, std::uintmax_t));
      else if (l == "z" || l == "t") put(out, c.spec, va_arg(args, std::size_t));
      else put(out, c.spec, va_arg(args, unsigned));
      break;
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
      if (l == "L") put(out, c.spec, va_arg(args, long double));
      else put(out, c.spec, va_arg(args, double));
      break;
    case 'c':
      if (l == "l") put(out, c.spec, static_cast<std::wint_t>(va_arg(args, std::wint_t)));
      else put(out, c.spec, va_arg(args, int));
      break;
    case 'p':
      put(out, c.spec, va_arg(args, void*));
      break;
    case 'n':
      (void)va_arg(args, void*);  // nothing is written through it
      break;
    case 's':
      if (l == "l") {
        put(out, c.spec, va_arg(args, const wchar_t*));
      } else {
        const char* text = va_arg(args, const char*);
        put(out, c.spec, secMasked(text != nullptr ? text : "(null)").c_str());
      }
      break;
    default:
      out += c.spec;  // not a conversion: as written
      break;
  }
}

}  // namespace

std::string secFormatV(const char* format, va_list ap) {
  std::string out;
  if (format == nullptr) return out;
  va_list args;
  va_copy(args, ap);
  for (const char* p = format; *p != '\0';) {
    const char* percent = std::strchr(p, '%');
    if (percent == nullptr) {
      out += p;
      break;
    }
    out.append(p, static_cast<std::size_t>(percent - p));
    if (percent[1] == '%') {
      out += '%';
      p = percent + 2;
      continue;
    }
    Conversion c;
    const char* next = readConversion(percent + 1, c, args);
    if (next == nullptr) {
      out += percent;
      break;
    }
    convert(out, c, args);
    p = next;
  }
  va_end(args);
  return out;
}
