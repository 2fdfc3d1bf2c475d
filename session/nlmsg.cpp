// Message formatting: the safe formatter, the two stored text forms, the
// print family and the national date, time and number formats.
#include "session/nlmsg.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "session/datetime.h"
#include "session/errlog.h"
#include "session/nlsrepo.h"
#include "session/secrets.h"
#include "session/trace.h"
#include "session/util.h"

namespace {

// Widths and precisions above this are refused from stars and clamped from
// digits: no message needs more, and it keeps every scratch buffer bounded.
constexpr int kMaxWidth = 512;
constexpr int kMaxInserts = 6;

// Appends to a bounded buffer, remembering whether anything was cut.
class Out {
 public:
  Out(char* buf, std::size_t cap) : buf_(buf), cap_(cap) {
    if (cap_) buf_[0] = '\0';
  }
  void put(char c) {
    if (cap_ == 0 || pos_ + 1 >= cap_) {
      cut_ = true;
      return;
    }
    buf_[pos_++] = c;
    buf_[pos_] = '\0';
  }
  void put(std::string_view s) {
    for (char c : s) put(c);
  }
  void pad(int n, char c) {
    for (int i = 0; i < n; ++i) put(c);
  }
  std::size_t size() const { return pos_; }
  bool cut() const { return cut_; }

 private:
  char* buf_;
  std::size_t cap_;
  std::size_t pos_ = 0;
  bool cut_ = false;
};

using Spec = NLConversion;

bool isFlag(char c) { return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0'; }
bool isConv(char c) { return std::strchr("diuxXocsfeg", c) != nullptr && c != '\0'; }

}  // namespace

std::size_t NLParseConversion(std::string_view fmt, std::size_t i, NLConversion& s) {
  std::size_t j = i + 1;
  while (j < fmt.size() && isFlag(fmt[j]) && s.flags.size() < 5) s.flags += fmt[j++];
  if (j < fmt.size() && fmt[j] == '*') {
    s.widthStar = true;
    ++j;
  } else {
    int digits = 0, w = 0;
    while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') {
      if (++digits > 3) return 0;
      w = w * 10 + (fmt[j++] - '0');
    }
    if (digits) s.width = w;
  }
  if (j < fmt.size() && fmt[j] == '.') {
    ++j;
    if (j < fmt.size() && fmt[j] == '*') {
      s.precStar = true;
      ++j;
    } else {
      int digits = 0, p = 0;
      while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') {
        if (++digits > 3) return 0;
        p = p * 10 + (fmt[j++] - '0');
      }
      s.precision = p;
    }
  }
  if (j < fmt.size() && fmt[j] == 'l') {
    s.isLong = true;
    ++j;
  }
  if (j >= fmt.size() || !isConv(fmt[j])) return 0;
  s.conv = fmt[j];
  if (s.isLong && (s.conv == 'c' || s.conv == 's')) return 0;  // wide forms
  return j + 1;
}

namespace {

bool isInteger(const NLArg& a) { return a.kind() == NLArg::Kind::Int || a.kind() == NLArg::Kind::UInt; }

// Expands one checked conversion with its value into out.
void expandOne(Out& out, const Spec& s, const NLArg& v) {
  int width = s.width > kMaxWidth ? kMaxWidth : s.width;
  int prec = s.precision > kMaxWidth ? kMaxWidth : s.precision;
  if (s.conv == 's') {
    std::string_view text = v.asStr();
    if (prec >= 0 && static_cast<std::size_t>(prec) < text.size()) text = text.substr(0, static_cast<std::size_t>(prec));
    const int padding = width > static_cast<int>(text.size()) ? width - static_cast<int>(text.size()) : 0;
    const bool left = s.flags.find('-') != std::string::npos;
    if (!left) out.pad(padding, ' ');
    out.put(text);
    if (left) out.pad(padding, ' ');
    return;
  }
  std::string f = "%" + s.flags;
  if (width >= 0) f += std::to_string(width);
  if (prec >= 0) f += "." + std::to_string(prec);
  char tmp[2 * kMaxWidth + 400];
  int n = 0;
  switch (s.conv) {
    case 'd':
    case 'i':
      if (v.kind() == NLArg::Kind::UInt && v.asUInt() > static_cast<unsigned long long>(LLONG_MAX)) {
        f += "llu";
        n = std::snprintf(tmp, sizeof tmp, f.c_str(), v.asUInt());
      } else {
        f += "lld";
        n = std::snprintf(tmp, sizeof tmp, f.c_str(), v.asInt());
      }
      break;
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
      unsigned long long u = v.asUInt();
      // A negative value shows as the unsigned number of the caller's width.
      if (v.kind() == NLArg::Kind::Int && v.width() < 8) u = static_cast<unsigned>(static_cast<int>(v.asInt()));
      f += "ll";
      f += s.conv;
      n = std::snprintf(tmp, sizeof tmp, f.c_str(), u);
      break;
    }
    case 'c':
      f += 'c';
      n = std::snprintf(tmp, sizeof tmp, f.c_str(), static_cast<int>(static_cast<unsigned char>(v.asInt())));
      break;
    default:  // f e g
      f += s.conv;
      n = std::snprintf(tmp, sizeof tmp, f.c_str(), v.asDouble());
      break;
  }
  if (n < 0) return;
  out.put(std::string_view(tmp, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof tmp - 1)));
}

bool argFits(char conv, const NLArg& a) {
  switch (conv) {
    case 's':
      return a.kind() == NLArg::Kind::Str;
    case 'f':
    case 'e':
    case 'g':
      return a.kind() == NLArg::Kind::Double;
    default:
      return isInteger(a);
  }
}

// Reads a "*" width or precision argument; false when it is not an integer
// or out of range.
bool starArg(NLArgList args, std::size_t& ai, int& value) {
  if (ai >= args.size() || !isInteger(args[ai])) return false;
  const long long v = args[ai].kind() == NLArg::Kind::Int ? args[ai].asInt() : static_cast<long long>(args[ai].asUInt());
  ++ai;
  if (v < -kMaxWidth || v > kMaxWidth) return false;
  value = static_cast<int>(v);
  return true;
}

NLFormatResult format(Out& out, std::string_view fmt, NLArgList args, std::size_t* consumed = nullptr) {
  NLFormatResult r;
  std::size_t ai = 0;
  std::size_t i = 0;
  while (i < fmt.size()) {
    const char c = fmt[i];
    if (c != '%') {
      out.put(c);
      ++i;
      continue;
    }
    if (i + 1 < fmt.size() && fmt[i + 1] == '%') {
      out.put('%');
      i += 2;
      continue;
    }
    Spec s;
    const std::size_t end = NLParseConversion(fmt, i, s);
    if (end == 0) {
      // Not an allowed conversion: shown as it stands.
      r.refused = true;
      out.put('%');
      ++i;
      continue;
    }
    bool ok = true;
    if (s.widthStar) {
      int w = 0;
      ok = starArg(args, ai, w);
      if (w < 0) {
        s.flags += '-';
        w = -w;
      }
      s.width = w;
    }
    if (ok && s.precStar) {
      int p = 0;
      ok = starArg(args, ai, p);
      s.precision = p < 0 ? -1 : p;
    }
    if (ok && (ai >= args.size() || !argFits(s.conv, args[ai]))) ok = false;
    if (!ok) {
      r.refused = true;
      out.put(fmt.substr(i, end - i));
      if (ai < args.size()) ++ai;  // the conversion stands in place of its argument
      i = end;
      continue;
    }
    expandOne(out, s, args[ai++]);
    i = end;
  }
  if (consumed) *consumed = ai;
  r.length = out.size();
  r.truncated = out.cut();
  return r;
}

// Splits off a NUL-terminated field of the insert table at pos; false when
// the table ends first.
bool field(std::string_view t, std::size_t& pos, std::string_view& f, bool lastMayEnd) {
  if (pos > t.size()) return false;
  const std::size_t z = t.find('\0', pos);
  if (z == std::string_view::npos) {
    if (!lastMayEnd) return false;
    f = t.substr(pos);
    pos = t.size() + 1;
    return true;
  }
  f = t.substr(pos, z - pos);
  pos = z + 1;
  return true;
}

NLFormatResult expandTable(Out& out, std::string_view t, NLArgList args) {
  NLFormatResult bad;
  bad.refused = true;
  if (t.size() < 2) return bad;
  int n = static_cast<signed char>(t[1]);
  if (n < 0) n = 0;
  if (n > kMaxInserts) return bad;
  std::size_t pos = 2;
  if (pos + static_cast<std::size_t>(n) > t.size()) return bad;
  int order[kMaxInserts];
  bool used[kMaxInserts] = {};
  for (int k = 0; k < n; ++k) {
    const int idx = static_cast<unsigned char>(t[pos++]);
    if (idx >= n || used[idx]) return bad;
    used[idx] = true;
    order[k] = idx;
  }
  int stars[kMaxInserts];
  std::string_view formats[kMaxInserts];
  for (int i = 0; i < n; ++i) {
    if (pos + 2 > t.size()) return bad;
    stars[i] = static_cast<unsigned char>(t[pos]);
    const int type = static_cast<unsigned char>(t[pos + 1]);
    pos += 2;
    if (stars[i] > 2 || type > 3) return bad;
    if (!field(t, pos, formats[i], false)) return bad;
  }
  std::string_view segments[kMaxInserts + 1];
  for (int i = 0; i <= n; ++i)
    if (!field(t, pos, segments[i], i == n)) return bad;

  NLFormatResult r;
  std::string inserts[kMaxInserts];
  std::size_t ai = 0;
  for (int k = 0; k < n; ++k) {
    const int i = order[k];
    const std::size_t take = static_cast<std::size_t>(stars[i]) + 1;
    NLArgList group = ai < args.size() ? args.subspan(ai, std::min(take, args.size() - ai)) : NLArgList{};
    ai += take;
    char tmp[NL_MODULE_BUF];
    Out io(tmp, sizeof tmp);
    std::size_t consumed = 0;
    const NLFormatResult ir = format(io, formats[i], group, &consumed);
    if (ir.refused || consumed != take) r.refused = true;
    inserts[i].assign(tmp, ir.length);
  }
  out.put(segments[0]);
  for (int i = 0; i < n; ++i) {
    out.put(inserts[i]);
    out.put(segments[i + 1]);
  }
  r.length = out.size();
  r.truncated = out.cut();
  return r;
}

// ---- Print family state --------------------------------------------------
bool gSchedLogging = false;

NLFormatSettings& settings() {
  static NLFormatSettings s;
  return s;
}

}  // namespace

NLFormatResult NLFormat(char* out, std::size_t cap, std::string_view fmt, NLArgList args) {
  Out o(out, cap);
  return format(o, fmt, args);
}

NLFormatResult NLSubstArgsEx(char* out, std::size_t cap, std::string_view stored, NLArgList args) {
  Out o(out, cap);
  if (stored.empty()) return {};
  if (stored[0] != '\0') return format(o, stored.substr(1), args);
  return expandTable(o, stored, args);
}

int NLSubstArgs(char* out, std::size_t cap, std::string_view stored, NLArgList args) {
  return static_cast<int>(NLSubstArgsEx(out, cap, stored, args).length);
}

int NLExpandMsg(char* buf, std::size_t cap, unsigned num, NLArgList args, const NLExpandOptions& opt, int* severity,
                int* prefixWritten) {
  if (cap) buf[0] = '\0';
  if (prefixWritten) *prefixWritten = 0;
  const MsgCacheEntry* e = NLGetMsg(num);
  if (!e) return -1;
  const int sev = e->severity;
  if (severity) *severity = sev;
  std::string_view text = e->text;
  std::string prefix;
  if (e->hasPrefix && text.size() >= e->prefixLen) {
    prefix.assign(text.substr(0, e->prefixLen));
    text.remove_prefix(e->prefixLen);
  }
  // The entry may leave the cache while we work (the error log formats
  // dates, the trace may look up messages): keep our own copy.
  const std::string stored(text);

  // Every text insert but the client's own comes from outside: a known
  // secret in it is hidden before it is placed, cut to its precision,
  // escaped or converted (session/secrets.h).
  std::vector<std::string> maskedTexts;
  std::vector<NLArg> shownArgs;
  if (secAnyKnown()) {
    maskedTexts.reserve(args.size());
    shownArgs.assign(args.begin(), args.end());
    for (NLArg& a : shownArgs) {
      if (a.kind() != NLArg::Kind::Str || a.isNullStr() || a.isOwn()) continue;
      maskedTexts.push_back(secMasked(a.asStr()));
      a = NLArg(std::string_view(maskedTexts.back()));
    }
    args = shownArgs;
  }

  // The whole message (prefix and expansion, bounded to a message's size)
  // is built here; the caller's buffer gets what fits, the log all of it.
  char full[NL_MODULE_BUF];
  Out o(full, sizeof full);
  o.put(prefix);
  const NLFormatResult r = NLSubstArgsEx(full + o.size(), sizeof full - o.size(), stored, args);
  if (r.refused && trFlags[TR_NLS])
    trPrintf(TRACE_SRC, "Message %u: a conversion of its text was refused or lacked its argument.\n", num);

  const std::size_t skip = opt.withPrefix ? 0 : prefix.size();
  Out dest(buf, cap);
  dest.put(std::string_view(full + skip, prefix.size() + r.length - skip));
  if (prefixWritten) *prefixWritten = static_cast<int>(std::min(dest.size(), prefix.size() - skip));
  const int total = static_cast<int>(dest.size());

  if (opt.toErrorLog && sev >= 5 && NLErrorLogPath()[0] != '\0') LogMsg(full);
  return total;
}

namespace {

// Expands into the module buffer; returns the length after the prefix, or -1.
int toModuleBuffer(unsigned num, NLArgList args, bool toLog) {
  char* buf = NLModuleBuffer();
  NLExpandOptions opt;
  opt.toErrorLog = toLog;
  int prefix = 0;
  const int len = NLExpandMsg(buf, NL_MODULE_BUF, num, args, opt, nullptr, &prefix);
  return len < 0 ? -1 : len - prefix;
}

}  // namespace

int NLVPrintMsg(unsigned num, NLArgList args) {
  const int len = toModuleBuffer(num, args, true);
  if (len < 0) return 0;
  std::fputs(sysToSystem(NLModuleBuffer()).c_str(), stdout);
  std::fflush(stdout);
  if (gSchedLogging) LogSchedMsg(NLModuleBuffer());
  return len;
}

int NLVFPrintMsg(std::FILE* stream, unsigned num, NLArgList args) {
  const int len = toModuleBuffer(num, args, true);
  if (len < 0) return 0;
  ntFputs(stream, NLModuleBuffer());
  if (gSchedLogging) LogSchedMsg(NLModuleBuffer());
  return len;
}

int NLVErrMsg(unsigned num, NLArgList args) {
  const int len = toModuleBuffer(num, args, false);
  if (len < 0) return 0;
  ntFputs(stderr, NLModuleBuffer());
  return len;
}

int NLVSPrintMsg(char* buf, std::size_t cap, unsigned num, NLArgList args) {
  int prefix = 0;
  const int len = NLExpandMsg(buf, cap, num, args, NLExpandOptions{}, nullptr, &prefix);
  return len < 0 ? 0 : len - prefix;
}

const char* NLVMsgStr(unsigned num, NLArgList args) {
  if (toModuleBuffer(num, args, true) < 0) return "?????";
  return NLModuleBuffer();
}

std::string NLMsgString(unsigned num, NLArgList args) {
  char buf[NL_MODULE_BUF];
  if (NLExpandMsg(buf, sizeof buf, num, args, NLExpandOptions{}) < 0) return {};
  return buf;
}

const char* NLMsgResp(unsigned num) {
  const MsgCacheEntry* e = NLGetMsg(num);
  return e ? e->response : nullptr;
}

char* NLPlainText(unsigned num, char* buf, std::size_t cap) {
  if (!buf || cap == 0) return buf;
  std::string src;
  if (const MsgCacheEntry* e = NLGetMsg(num)) {
    src = e->text;
  } else {
    char tmp[64];
    std::snprintf(tmp, sizeof tmp, " No message text found for number %u", num);
    src = tmp;
  }
  if (src.rfind("KWS", 2) == std::string::npos) src = "KWS0000X" + src;
  std::string outText;
  for (std::size_t i = 0; i < src.size(); ++i) {
    const char c = src[i];
    const auto rest = src.size() - i;
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
    if (c == '\'' && rest > 1 && src[i + 1] == '%') { i += 4; continue; }
    if (c == '\'' && rest > 1 && src[i + 1] == '@') { i += 5; continue; }
    if (c == '\'' && rest > 1 && src[i + 1] == '\'') { ++i; continue; }
    if (c == '@') { i += 3; continue; }
    if (c == '%') { i += 1; continue; }
    if (c == ' ' && rest > 1 && (src[i + 1] == ' ' || src[i + 1] == '.')) continue;
    outText += c;
  }
  Out o(buf, cap);
  o.put(outText);
  return buf;
}

void NLSetSchedLogging(bool on) { gSchedLogging = on; }

// ---- National formats -------------------------------------------------------

const NLFormatSettings& NLFormats() { return settings(); }

namespace {

// Sets one format: its code, its descriptive text (repository message
// first + code - 1) and its mark; false for a code outside 1-last.
template <std::size_t N>
bool applyFormat(int code, int last, unsigned first, int& slot, char (&text)[N], bool& mark, bool byOptions) {
  if (code < 1 || code > last) return false;
  slot = code;
  text[0] = '\0';
  NLSPrintMsg(text, N, first + static_cast<unsigned>(code) - 1);
  if (byOptions) mark = true;
  return true;
}

}  // namespace

int NLApplyDateFormat(int code, bool byOptions) {
  NLFormatSettings& s = settings();
  if (!applyFormat(code, 5, 4740, s.dateCode, s.dateText, s.dateSet, byOptions)) return 1;
  s.dateSep = dtDateSeparator(code);
  dtSetFormats(s.dateCode, s.timeCode);
  return 0;
}

int NLApplyTimeFormat(int code, bool byOptions) {
  NLFormatSettings& s = settings();
  if (!applyFormat(code, 4, 4745, s.timeCode, s.timeText, s.timeSet, byOptions)) return 1;
  s.timeSep = dtTimeSeparator(code);
  dtSetFormats(s.dateCode, s.timeCode);
  return 0;
}

int NLApplyNumberFormat(int code, bool byOptions) {
  static const char kSeps[6][2] = {{',', '.'}, {',', ','}, {' ', ','}, {' ', '.'}, {'.', ','}, {'\'', ','}};
  NLFormatSettings& s = settings();
  if (!applyFormat(code, 6, 4749, s.numberCode, s.numberText, s.numberSet, byOptions)) return 1;
  s.thousandsSep = kSeps[code - 1][0];
  s.decimalSep = kSeps[code - 1][1];
  return 0;
}

void NLResetFormatMarks() {
  NLFormatSettings& s = settings();
  s.dateSet = s.timeSet = s.numberSet = false;
}

namespace {

// 12-hour clock: before noon, and noon itself, are "A" with the hour as it
// is; every later time is "P" with 13-23 shown as 1-11.
void twelveHour(const DateRecord& d, int& hour, char& mark) {
  hour = d.hour;
  const bool morning = d.hour < 12 || (d.hour == 12 && d.minute == 0 && d.second == 0);
  mark = morning ? 'A' : 'P';
  if (!morning && hour > 12) hour -= 12;
}

// Appends v in at least `width` characters, zeros after the sign, as
// "%0<width>d" would.
void putNumber(char*& p, int v, int width) {
  // Dates and times are made of two- and four-digit numbers.
  if (width == 2 && v >= 0 && v < 100) {
    p[0] = static_cast<char>('0' + v / 10);
    p[1] = static_cast<char>('0' + v % 10);
    p += 2;
    return;
  }
  if (width == 4 && v >= 1000 && v < 10000) {
    p[0] = static_cast<char>('0' + v / 1000);
    p[1] = static_cast<char>('0' + v / 100 % 10);
    p[2] = static_cast<char>('0' + v / 10 % 10);
    p[3] = static_cast<char>('0' + v % 10);
    p += 4;
    return;
  }
  char digits[12];
  int n = 0;
  unsigned u = static_cast<unsigned>(v);
  if (v < 0) {
    *p++ = '-';
    u = 0u - u;
    --width;
  }
  do {
    digits[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  for (int k = n; k < width; ++k) *p++ = '0';
  while (n > 0) *p++ = digits[--n];
}

// The two digits of each number below 100.
constexpr auto kTwoDigits = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[2 * i] = static_cast<char>('0' + i / 10);
    t[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

// putNumber of a two- or four-digit field, the usual numbers from the table.
[[gnu::always_inline]] inline void putField(char*& p, int v, int width) {
  const auto u = static_cast<unsigned>(v);
  if (width == 2 && u < 100) {
    std::memcpy(p, &kTwoDigits[2 * u], 2);
    p += 2;
  } else if (width == 4 && u < 10000) {
    std::memcpy(p, &kTwoDigits[2 * (u / 100)], 2);
    std::memcpy(p + 2, &kTwoDigits[2 * (u % 100)], 2);
    p += 4;
  } else {
    putNumber(p, v, width);
  }
}

// Three numbers with separators and an optional last character, written
// at p as "%0<wa>d<s1>%0<wb>d<s2>%0<wc>d<tail>" would (no NUL).
[[gnu::always_inline]] inline char* putThree(char* p, int a, int wa, char s1, int b, int wb, char s2, int c, int wc, char tail) {
  putField(p, a, wa);
  *p++ = s1;
  putField(p, b, wb);
  *p++ = s2;
  putField(p, c, wc);
  if (tail != '\0') *p++ = tail;
  return p;
}

// A text into a buffer of cap bytes as snprintf would: cut to the buffer,
// the full length returned.
int putCut(char* out, std::size_t cap, const char* text, std::size_t len) {
  if (cap != 0) {
    const std::size_t n = len < cap ? len : cap - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
  }
  return static_cast<int>(len);
}

// The date, and the time, by the codes given (NLPutDate, NLPutTime).
[[gnu::always_inline]] inline char* putDate(int code, const DateRecord& d, char* out) {
  const int y = dtYear(d), m = d.month, dd = d.day;
  switch (code) {
    case 2: return putThree(out, dd, 2, '-', m, 2, '-', y, 4, '\0');
    case 3: return putThree(out, y, 4, '-', m, 2, '-', dd, 2, '\0');
    case 4: return putThree(out, dd, 2, '.', m, 2, '.', y, 4, '\0');
    case 5: return putThree(out, y, 4, '.', m, 2, '.', dd, 2, '\0');
    default: return putThree(out, m, 2, '/', dd, 2, '/', y, 4, '\0');
  }
}

[[gnu::always_inline]] inline char* putTime(int code, const DateRecord& d, char* out) {
  const int h = d.hour, mi = d.minute, se = d.second;
  switch (code) {
    case 2: return putThree(out, h, 2, ',', mi, 2, ',', se, 2, ' ');
    case 3: return putThree(out, h, 2, '.', mi, 2, '.', se, 2, ' ');
    case 4: {
      int hour;
      char mark;
      twelveHour(d, hour, mark);
      return putThree(out, hour, 2, ':', mi, 2, ':', se, 2, mark);
    }
    default: return putThree(out, h, 2, ':', mi, 2, ':', se, 2, ' ');
  }
}

}  // namespace

// The numbers of a date and a time never pass five digits (a year) or three
// (a byte), so neither text reaches its buffer's end.
char* NLPutDate(const DateRecord& d, char* out) { return putDate(settings().dateCode, d, out); }

char* NLPutTime(const DateRecord& d, char* out) { return putTime(settings().timeCode, d, out); }

namespace {

// A date and time text whose numbers have fixed places: with every number
// of a date of two digits (a year of four), the text of each pair of codes
// and separator is the same but for the digits, so it is written whole and
// its digits put in their places.
struct DateTimePicture {
  int dateCode = 0, timeCode = 0;  // none made yet
  char sep[8] = {};
  std::size_t sepSize = 0;
  char text[40] = {};
  std::size_t size = 0;
  // Where the year's first two digits, its last two, the month, the day,
  // the hour, the minute and the second go; where the 12-hour mark goes
  // (0: none).
  std::uint8_t at[7] = {};
  std::uint8_t markAt = 0;
};

enum : std::size_t { kYearHigh, kYearLow, kMonth, kDay, kHour, kMinute, kSecond };

// Whether the picture is of that separator (one longer than a picture
// keeps is never its).
bool pictureSep(const DateTimePicture& pic, const char* sep) {
  for (std::size_t i = 0; i < pic.sepSize; ++i) {
    if (sep[i] != pic.sep[i]) return false;
  }
  return sep[pic.sepSize] == '\0';
}

// The picture of the codes and separator (a separator longer than the
// picture keeps makes none: size stays 0).
[[gnu::noinline]] void makePicture(DateTimePicture& pic, int dateCode, int timeCode, std::string_view sep) {
  pic = DateTimePicture{};
  pic.dateCode = dateCode;
  pic.timeCode = timeCode;
  if (sep.size() > sizeof pic.sep) return;
  pic.sepSize = sep.size();
  std::memcpy(pic.sep, sep.data(), sep.size());
  // The text of a date of zeros: its separators where every date has them.
  const DateRecord zero{};
  char* p = putDate(dateCode, zero, pic.text);
  const auto dateSize = static_cast<std::size_t>(p - pic.text);
  std::memcpy(p, sep.data(), sep.size());
  p = putTime(timeCode, zero, p + sep.size());
  pic.size = static_cast<std::size_t>(p - pic.text);
  // Day, month and year in the order of the code (as putDate writes them).
  std::size_t first = kMonth, second = kDay;  // month, day, year
  bool yearFirst = false;
  switch (dateCode) {
    case 2: case 4: first = kDay; second = kMonth; break;
    case 3: case 5: yearFirst = true; first = kMonth; second = kDay; break;
    default: break;
  }
  if (yearFirst) {
    pic.at[kYearHigh] = 0;
    pic.at[kYearLow] = 2;
    pic.at[first] = 5;
    pic.at[second] = 8;
  } else {
    pic.at[first] = 0;
    pic.at[second] = 3;
    pic.at[kYearHigh] = 6;
    pic.at[kYearLow] = 8;
  }
  const auto t = static_cast<std::uint8_t>(dateSize + sep.size());
  pic.at[kHour] = t;
  pic.at[kMinute] = static_cast<std::uint8_t>(t + 3);
  pic.at[kSecond] = static_cast<std::uint8_t>(t + 6);
  if (timeCode == 4) pic.markAt = static_cast<std::uint8_t>(t + 8);
}

// The date, sep and the time written apart, by the codes given.
[[gnu::noinline]] char* putDateTimeApart(int dateCode, int timeCode, const DateRecord& d, const char* sep, char* out) {
  char* p = putDate(dateCode, d, out);
  for (; *sep != '\0'; ++sep) *p++ = *sep;
  return putTime(timeCode, d, p);
}

}  // namespace

char* NLPutDateTime(const DateRecord& d, const char* sep, char* out) {
  const NLFormatSettings& s = settings();
  // The last picture made, one per thread (the rows of a long list are made
  // on a thread of their own).
  thread_local DateTimePicture pic;
  if (pic.dateCode != s.dateCode || pic.timeCode != s.timeCode || pic.size == 0 || !pictureSep(pic, sep)) {
    makePicture(pic, s.dateCode, s.timeCode, sep);
  }
  const unsigned year = dtYear(d);
  // Month, day, hour, minute and second: a byte of 100 or more has its top
  // bit set once 28 is added (a carry into the next byte only sets more).
  std::uint64_t bytes = 0;
  std::memcpy(&bytes, reinterpret_cast<const unsigned char*>(&d) + offsetof(DateRecord, month), 5);
  const bool twoDigits = ((bytes | (bytes + 0x1c1c1c1c1cull)) & 0x8080808080ull) == 0;
  // A number of other width: written as it comes.
  if (pic.size == 0 || year > 9999 || !twoDigits) return putDateTimeApart(s.dateCode, s.timeCode, d, sep, out);
  // A 12-hour clock's hour is no larger than the day's.
  int hour = d.hour;
  char mark = ' ';
  if (pic.markAt != 0) twelveHour(d, hour, mark);
  // Every picture is longer than 16 bytes and no longer than 40.
  std::memcpy(out, pic.text, 16);
  std::memcpy(out + pic.size - 16, pic.text + pic.size - 16, 16);
  const auto put = [out](std::uint8_t at, unsigned v) { std::memcpy(out + at, &kTwoDigits[2 * v], 2); };
  put(pic.at[kYearHigh], year / 100);
  put(pic.at[kYearLow], year % 100);
  put(pic.at[kMonth], d.month);
  put(pic.at[kDay], d.day);
  put(pic.at[kHour], static_cast<unsigned>(hour));
  put(pic.at[kMinute], d.minute);
  put(pic.at[kSecond], d.second);
  if (pic.markAt != 0) out[pic.markAt] = mark;
  return out + pic.size;
}

int NLFormatDateTime(const DateRecord* d, char* date, char* time) {
  if (!d) return 0;
  char buf[64];
  int len = 0;
  if (date) len = putCut(date, NL_DATE_BUF, buf, static_cast<std::size_t>(NLPutDate(*d, buf) - buf));
  if (time) len = putCut(time, NL_TIME_BUF, buf, static_cast<std::size_t>(NLPutTime(*d, buf) - buf));
  return len;
}

void NLFormatDateTimeShort(const DateRecord* d, char* date, char* time) {
  if (!d) return;
  const NLFormatSettings& s = settings();
  const int y = dtYear(*d) - 1900, m = d->month, dd = d->day;
  if (date) {
    switch (s.dateCode) {
      case 1: std::snprintf(date, NL_DATE_BUF, "%02d/%02d/%02d", m, dd, y); break;
      case 2: std::snprintf(date, NL_DATE_BUF, "%02d-%02d-%02d", dd, m, y); break;
      case 3: std::snprintf(date, NL_DATE_BUF, "%02d-%02d-%02d", y, m, dd); break;
      case 4: std::snprintf(date, NL_DATE_BUF, "%02d.%02d.%02d", dd, m, y); break;
      case 5: std::snprintf(date, NL_DATE_BUF, "%02d.%02d.%02d", y, m, dd); break;
      default: break;
    }
  }
  if (time) {
    const int h = d->hour, mi = d->minute;
    switch (s.timeCode) {
      case 1: std::snprintf(time, NL_TIME_BUF, "%02d:%02d ", h, mi); break;
      case 2: std::snprintf(time, NL_TIME_BUF, "%02d,%02d ", h, mi); break;
      case 3: std::snprintf(time, NL_TIME_BUF, "%02d.%02d ", h, mi); break;
      case 4: {
        int hour;
        char mark;
        twelveHour(*d, hour, mark);
        std::snprintf(time, NL_TIME_BUF, "%02d:%02d%c", hour, mi, mark);
        break;
      }
      default: break;
    }
  }
}
