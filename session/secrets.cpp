// The gate that finds the secrets in the client's arguments, options lines
// and values, and the registry of the secrets known to the outputs.
#include "session/secrets.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

#include "session/options.h"
#include "session/util.h"

namespace {

// Names of a secret that count wherever a run of letters holds them, and
// glue the letters after them to them as their value.
constexpr std::string_view kNames[] = {"PASSWORD", "PASSWD", "PWD", "DESKEY", "DESIV"};
// Keywords whose beginnings count too.
constexpr std::string_view kKeywords[] = {"PASSWORD", "PASSWD", "PWD", "PW", "DESKEY", "DESIV"};
constexpr std::string_view kHidden = "****";

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isQuote(char c) { return c == '"' || c == '\''; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }
// What may stand between a keyword and its value inside a value.
bool isSeparator(char c) { return c == '=' || c == ':' || isBlank(c) || isQuote(c); }
// What may join a keyword to its value at the beginning: any printable mark.
bool isMark(char c) { return c >= 0x20 && c < 0x7F && !isLetter(c) && !isDigit(c); }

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
  while (!text.empty() && (isBlank(text.front()) || text.front() == '\r' || text.front() == '\n')) text.remove_prefix(1);
  while (!text.empty() && (isBlank(text.back()) || text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  return text;
}

// Where a run of letters that is a secret's keyword ends (keep letters),
// and whether those letters are a keyword whole, so that letters after
// them in the run are its value.
struct Cut {
  std::size_t keep = 0;
  bool whole = false;
};

// The earliest end of a name of kNames in the run, and whether a name opens
// it; the end of a run ending in PW counts as such a name's.
std::optional<Cut> byName(const std::string& up, bool& opens) {
  std::optional<Cut> cut;
  opens = false;
  for (std::string_view name : kNames) {
    const std::size_t at = up.find(name);
    if (at == std::string::npos) continue;
    if (!cut || at + name.size() < cut->keep) cut = Cut{at + name.size(), true};
    opens = opens || at == 0;
  }
  if (!cut && up.size() >= 2 && up.compare(up.size() - 2, 2, "PW") == 0) cut = Cut{up.size(), true};
  return cut;
}

// The first run of letters of an argument: two or more of its first letters
// begin a keyword, or all of it does (P, D), or it holds a name. Where both
// a beginning and a name are found, the earlier cut is taken, unless the
// name opens the run (PASSWD is cut after its D, not after the PASS it
// shares with PASSWORD).
std::optional<Cut> beginningCut(const std::string& up) {
  bool opens = false;
  const std::optional<Cut> named = byName(up, opens);
  std::size_t shared = 0;
  bool whole = false;
  for (std::string_view keyword : kKeywords) {
    std::size_t n = 0;
    while (n < up.size() && n < keyword.size() && up[n] == keyword[n]) ++n;
    if (n > shared || (n == shared && n == keyword.size())) {
      shared = n;
      whole = n == keyword.size();
    }
  }
  std::optional<Cut> begun;
  if (shared >= 2 || (shared >= 1 && shared == up.size())) begun = Cut{shared, whole};
  if (named && (opens || !begun || named->keep < begun->keep)) return named;
  return begun;
}

// A run inside a value: a name glued to letters after it counts wherever it
// stands; otherwise the run must be a keyword, a beginning of one, a run
// that holds a name or ends in PW, with a separator or the end after it.
std::optional<Cut> valueCut(const std::string& up, bool standsAlone) {
  bool opens = false;
  const std::optional<Cut> named = byName(up, opens);
  if (named && named->keep < up.size()) return named;
  if (!standsAlone) return std::nullopt;
  if (named) return named;
  for (std::string_view keyword : kKeywords) {
    if (up.size() <= keyword.size() && keyword.compare(0, up.size(), up) == 0) return Cut{up.size(), false};
  }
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

// Where a keyword's value begins after its letters end at `at`: past one
// joining mark (a quote is none: it opens the value) and the blanks after.
std::size_t valueStart(std::string_view text, std::size_t at, bool beginning) {
  if (at < text.size() && !isQuote(text[at]) && (beginning ? isMark(text[at]) : isSeparator(text[at]))) ++at;
  while (at < text.size() && isBlank(text[at])) ++at;
  return at;
}

// The value that begins at v: none, an empty quote or a lone one makes the
// next text the secret, and the text is shown whole; a quote not closed
// makes the next text the rest of it; else the value is hidden.
void hideValue(std::string_view text, std::size_t v, SecScan& out) {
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
  found(out, firstWord(value));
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
  if (carry.secret) return wholeSecret(text, carry);
  SecScan out;
  bool beginning = kind == SecText::Argument;
  if (beginning) {
    // An empty keyword: "/=x", "-:x".
    const std::size_t lead = text.find_first_not_of("/- \t");
    if (lead != std::string_view::npos && (text[lead] == '=' || text[lead] == ':')) {
      const std::size_t v = valueStart(text, lead, true);
      if (!trimmed(text.substr(v)).empty()) {
        hideValue(text, v, out);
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
    const std::string up = upper(text.substr(from, to - from));
    const bool standsAlone = to == text.size() || isSeparator(text[to]);
    const bool first = std::exchange(beginning, false);
    if (standsAlone && poIsPlainOption(up)) continue;
    const std::optional<Cut> cut = first ? beginningCut(up) : valueCut(up, standsAlone);
    if (!cut) continue;
    const std::size_t k = from + cut->keep;
    if (k == to) {
      hideValue(text, valueStart(text, to, first), out);
      return out;
    }
    // Letters go on past the keyword: a whole one's value run into it, or
    // the rest of a keyword mistyped, whose value may follow a mark.
    out.shown.assign(text.substr(0, k));
    out.shown += kHidden;
    found(out, firstWord(text.substr(k)));
    if (!cut->whole) {
      const std::size_t v = valueStart(text, to, true);
      const std::string_view value = text.substr(v);
      if (trimmed(value).empty()) out.next = SecCarry{true, '\0'};
      else if (isQuote(value[0]) && value.find(value[0], 1) == std::string_view::npos) out.next = SecCarry{true, value[0]};
      if (v > to) found(out, firstWord(value));
    }
    return out;
  }
  out.shown.assign(text);
  return out;
}

std::string secShown(std::string_view text, SecText kind, SecCarry carry) {
  return std::move(secScan(text, kind, carry).shown);
}

std::string SecReader::Read(std::string_view text) {
  SecScan scan = secScan(text, SecText::Argument, carry_);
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
  std::atomic<bool> any{false};
};

Known& known() {
  static Known k;
  return k;
}

// A letter or digit of ASCII: what a word of its own does not touch.
bool isWordByte(char c) { return isLetter(c) || isDigit(c); }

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

std::string secMasked(std::string_view text) {
  if (!secAnyKnown() || text.size() < kSecMinKnown) return std::string(text);
  std::string up = upper(text);
  std::vector<bool> hidden;
  {
    Known& k = known();
    std::lock_guard<std::mutex> hold(k.lock);
    for (const std::string& secret : k.upper) {
      for (std::size_t at = up.find(secret); at != std::string::npos; at = up.find(secret, at + 1)) {
        // A secret counts where it stands as a word of its own: a password
        // ADMIN is hidden in "PASSWORD=ADMIN", not in "administrator".
        const std::size_t end = at + secret.size();
        if (at > 0 && isWordByte(up[at - 1]) && isWordByte(secret.front())) continue;
        if (end < up.size() && isWordByte(up[end]) && isWordByte(secret.back())) continue;
        if (hidden.empty()) hidden.assign(text.size(), false);
        std::fill(hidden.begin() + static_cast<std::ptrdiff_t>(at),
                  hidden.begin() + static_cast<std::ptrdiff_t>(at + secret.size()), true);
      }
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

void secForgetAll() {
  Known& k = known();
  std::lock_guard<std::mutex> hold(k.lock);
  for (std::string& s : k.upper) wipe(s);
  k.upper.clear();
  k.any.store(false, std::memory_order_release);
}
