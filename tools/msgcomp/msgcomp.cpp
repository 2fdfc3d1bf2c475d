// The message repository compiler.
#include "tools/msgcomp/msgcomp.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "session/nlmsg.h"
#include "session/nlsrepo.h"

namespace {

// The index entry of message n is two bytes at offset 62 + 2 * n, so the entry of message 65535
// starts at 131132 and the index ends just before 131134.
constexpr std::size_t kIndexEnd = 62 + 2 * 65535 + 2;  // first byte after the index
// Blocks are counted from 1. The division rounds the index up to whole blocks, and the last + 1
// names the block after them.
constexpr unsigned kFirstMessageBlock = (kIndexEnd + NL_BLOCK - 1) / NL_BLOCK + 1;
// The table form begins with a zero byte instead, so the first byte tells the two forms apart.
constexpr unsigned char kPrintfMarker = 0x01;  // first byte of a printf-form text
constexpr int kMaxInserts = 6;

struct Piece {
  int severity = 0;
  std::string response;
  std::string text;
};

// line is where the number was defined; errors found while encoding, after parsing is over, point
// back to it.
struct Message {
  unsigned number = 0;
  int line = 0;
  std::vector<Piece> pieces;
};

// State shared by parsing and encoding. Errors are collected rather than ending the run, so one
// run can report several; a single entry is enough for msgCompile to discard the output. The map
// is ordered by number, so messages are encoded in ascending order whatever their order in the
// source.
struct Compiler {
  std::string source;
  std::vector<std::string> errors;
  int dateCode = 1, timeCode = 1, numberCode = 1;
  std::map<unsigned, Message> messages;

  void error(int line, const std::string& text) {
    errors.push_back(source + ":" + std::to_string(line) + ": " + text);
  }
};

// The code is the letter's position in the string: Z is 0, K is 3, S is 7. It has to fit the three
// severity bits of a piece header. Anything but one known letter gives -1.
int severityCode(const std::string& word) {
  if (word.size() != 1) return -1;
  const char* p = std::strchr("ZTRKIWES", word[0]);
  // strchr also finds the terminating zero of the string, so without the *p test a NUL character
  // would pass as code 8.
  return p && *p ? static_cast<int>(p - "ZTRKIWES") : -1;
}

void skipBlanks(std::string_view s, std::size_t& i) {
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
}

// Stops at a quote as well as at a blank, so resp=AB"text" splits before the quote. At a quote or
// at the end of the line the result is empty.
std::string word(std::string_view s, std::size_t& i) {
  skipBlanks(s, i);
  const std::size_t start = i;
  while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '"') ++i;
  return std::string(s.substr(start, i - start));
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text with C escapes; the rest of the line may only hold a
// comment.
bool quoted(std::string_view s, std::size_t& i, std::string& out, std::string& why) {
  skipBlanks(s, i);
  if (i >= s.size() || s[i] != '"') {
    why = "a quoted text is expected";
    return false;
  }
  ++i;
  out.clear();
  for (;;) {
    if (i >= s.size()) {
      why = "the text has no closing quote";
      return false;
    }
    const char c = s[i++];
    if (c == '"') break;
    if (c != '\\') {
      out += c;
      continue;
    }
    if (i >= s.size()) {
      why = "a backslash ends the line";
      return false;
    }
    const char e = s[i++];
    switch (e) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      case '"': out += '"'; break;
      case 'x': {
        const int hi = i < s.size() ? hexValue(s[i]) : -1;
        const int lo = i + 1 < s.size() ? hexValue(s[i + 1]) : -1;
        // A zero byte is refused because encodeTable ends its strings with one.
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) {
          why = "\\x needs two hex digits (not 00)";
          return false;
        }
        // \x41 gives 4 * 16 + 1 = 65, the letter A. Exactly two digits are taken, so \x412 is A
        // followed by the character 2.
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        break;
      }
      default:
        why = std::string("unknown escape \\") + e;
        return false;
    }
  }
  skipBlanks(s, i);
  if (i < s.size() && s[i] != '#') {
    why = "unexpected text after the quoted text";
    return false;
  }
  return true;
}

// Severity, optional resp=, quoted text.
bool pieceLine(Compiler& c, int line, std::string_view s, std::size_t& i, Piece& p) {
  const std::string sev = word(s, i);
  p.severity = severityCode(sev);
  if (p.severity < 0) {
    c.error(line, "severity must be one of Z T R K I W E S, not '" + sev + "'");
    return false;
  }
  // resp= is optional. When the next word is something else, going back to save lets quoted() read
  // from there, and a stray word is reported as a missing quoted text.
  std::size_t save = i;
  const std::string w = word(s, i);
  if (w.rfind("resp=", 0) == 0) {
    p.response = w.substr(5);
    // The length is stored in three header bits, so 7 is the largest; a length of 0 there stands
    // for a piece without a response.
    if (p.response.empty() || p.response.size() > 7) {
      c.error(line, "a response string has 1 to 7 characters");
      return false;
    }
  } else {
    i = save;
  }
  std::string why;
  if (!quoted(s, i, p.text, why)) {
    c.error(line, why);
    return false;
  }
  return true;
}

// Insert-table form: "%N$spec" inserts, argument groups 1..n.
bool encodeTable(Compiler& c, const Message& m, const std::string& text, std::string& out) {
  struct Insert {
    int group;
    NLConversion conv;
    std::string format;
  };
  std::vector<Insert> inserts;
  // There is one segment more than there are inserts: the literal text before each insert, and the
  // text after the last one.
  std::vector<std::string> segments(1);
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '%') {
      segments.back() += text[i++];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '%') {
      segments.back() += '%';
      i += 2;
      continue;
    }
    std::size_t j = i + 1;
    // The digit loop below stops once group reaches 100, which keeps the number small however many
    // digits follow. A plain conversion such as %d has no digits and leaves 0, which is refused.
    int group = 0;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9' && group < 100) group = group * 10 + (text[j++] - '0');
    if (j >= text.size() || text[j] != '$' || group == 0) {
      c.error(m.line, "message " + std::to_string(m.number) + ": mix of numbered (%N$) and plain conversions");
      return false;
    }
    // Without its "N$" the insert reads as an ordinary conversion, which is what NLParseConversion
    // is given here and what the table stores as the format.
    const std::string spec = "%" + text.substr(j + 1);
    Insert ins;
    ins.group = group;
    const std::size_t end = NLParseConversion(spec, 0, ins.conv);
    if (end == 0) {
      c.error(m.line, "message " + std::to_string(m.number) + ": conversion not allowed at '" + text.substr(i, 8) + "'");
      return false;
    }
    ins.format = spec.substr(0, end);
    inserts.push_back(ins);
    segments.emplace_back();
    // end counts from the '%' of spec, which stands in for the '$' at j. For "%2$s" at i = 0, j is
    // 2, spec is "%s" and end is 2, so i becomes 4.
    i = j + 1 + (end - 1);
  }
  const int n = static_cast<int>(inserts.size());
  if (n > kMaxInserts) {
    c.error(m.line, "message " + std::to_string(m.number) + ": more than 6 inserts");
    return false;
  }
  // order[g - 1] is the position in the text of the insert that takes argument group g. "%2$s
  // %1$d" gives order = {1, 0}: group 1 belongs to the second insert.
  std::vector<int> order(static_cast<std::size_t>(n), -1);
  for (int k = 0; k < n; ++k) {
    const int g = inserts[static_cast<std::size_t>(k)].group;
    // With n inserts, no number above n and none used twice, each number from 1 to n must occur
    // once, so no -1 is left in order.
    if (g > n || order[static_cast<std::size_t>(g - 1)] != -1) {
      c.error(m.line, "message " + std::to_string(m.number) + ": argument numbers must be 1 to " +
                          std::to_string(n) + ", each once");
      return false;
    }
    order[static_cast<std::size_t>(g - 1)] = k;
  }
  // Table layout: a zero byte, the insert count, the order bytes, then star count, type and format
  // for each insert, then the segments. For "%2$s %1$d" that is 4 bytes, two inserts of 5 bytes
  // and segments of 1, 2 and 1 bytes, 18 in all.
  out.assign(1, '\0');
  out += static_cast<char>(n);
  for (int k = 0; k < n; ++k) out += static_cast<char>(order[static_cast<std::size_t>(k)]);
  for (const Insert& ins : inserts) {
    const char cv = ins.conv.conv;
    // Type 0 remains for conversions that match none of the tests below, such as d.
    int type = 0;
    if (std::strchr("uxXo", cv)) type = 1;
    else if (cv == 's') type = 2;
    else if (std::strchr("feg", cv)) type = 3;
    // Each '*' in width or precision takes an argument of its own, so "%1$*.*f" has a star count
    // of 2 in its group.
    out += static_cast<char>((ins.conv.widthStar ? 1 : 0) + (ins.conv.precStar ? 1 : 0));
    out += static_cast<char>(type);
    out += ins.format;
    out += '\0';
  }
  for (const std::string& seg : segments) {
    out += seg;
    out += '\0';
  }
  return true;
}

// The printf form is stored as written, so this only checks it. It is given the joined text, so a
// conversion may run across the join of two pieces.
bool checkPrintf(Compiler& c, const Message& m, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (i + 1 < text.size() && text[i + 1] == '%') {
      ++i;
      continue;
    }
    NLConversion conv;
    const std::size_t end = NLParseConversion(text, i, conv);
    if (end == 0) {
      c.error(m.line, "message " + std::to_string(m.number) + ": conversion not allowed at '" + text.substr(i, 8) + "'");
      return false;
    }
    // The loop's ++i then continues at end, the first character after the conversion.
    i = end - 1;
  }
  return true;
}

// One numbered conversion is enough to choose the table form; encodeTable then refuses any plain
// conversion beside it. "%%" is skipped as a pair, so "%%1$" does not count as numbered.
bool isPositional(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (text[i + 1] == '%') {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j;
    if (j > i + 1 && j < text.size() && text[j] == '$') return true;
  }
  return false;
}

// The message as bytes of its pieces.
bool encodeMessage(Compiler& c, const Message& m, std::string& out) {
  // Works on a copy, because the text of the first piece is replaced or extended below while m
  // stays as parsed.
  std::vector<Piece> pieces = m.pieces;
  std::string joined;
  for (const Piece& p : pieces) joined += p.text;
  if (isPositional(joined)) {
    // The table form of the whole text goes into pieces[0], with the order bytes covering every
    // insert, so it cannot be divided among pieces.
    if (pieces.size() != 1) {
      c.error(m.line, "message " + std::to_string(m.number) + ": numbered inserts need a message of one piece");
      return false;
    }
    if (!encodeTable(c, m, joined, pieces[0].text)) return false;
  } else {
    if (!checkPrintf(c, m, joined)) return false;
    pieces[0].text.insert(pieces[0].text.begin(), static_cast<char>(kPrintfMarker));
  }
  std::size_t total = 0;
  bool prefix = false;
  for (const Piece& p : pieces) {
    if (p.severity > 2 && !prefix) {
      prefix = true;
      total += m.number > 9999 ? 10 : 9;
    }
    total += p.text.size();
  }
  if (total > NL_MAX_TEXT) {
    c.error(m.line, "message " + std::to_string(m.number) + ": text too long (" + std::to_string(total) +
                        " bytes with its prefix; at most 511)");
    return false;
  }
  out.clear();
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const Piece& p = pieces[k];
    // Sixteen bits, low byte first: text length in bits 0-8, response length in 9-11, severity in
    // 12-14, and bit 15 set when another piece follows. Severity I (4), no response and 3 text
    // bytes give 0x4003, written as 03 40. The length check above keeps the text out of the
    // response bits.
    unsigned hdr = static_cast<unsigned>(p.text.size()) | (static_cast<unsigned>(p.response.size()) << 9) |
                   (static_cast<unsigned>(p.severity) << 12);
    if (k + 1 < pieces.size()) hdr |= 0x8000;
    out += static_cast<char>(hdr & 0xFF);
    out += static_cast<char>(hdr >> 8);
    out += p.response;
    out += p.text;
  }
  return true;
}

// Handles one line at a time. A bad line is recorded and parsing goes on with the next.
void parse(Compiler& c, std::string_view src) {
  // The message that '+' and '&' lines extend. It points into the map, which is sound because
  // std::map does not move its elements when others are inserted.
  Message* current = nullptr;
  int lineNo = 0;
  bool controlSeen = false;
  std::size_t pos = 0;
  while (pos <= src.size()) {
    std::size_t nl = src.find('\n', pos);
    if (nl == std::string_view::npos) nl = src.size();
    std::string_view s = src.substr(pos, nl - pos);
    pos = nl + 1;
    ++lineNo;
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    std::size_t i = 0;
    skipBlanks(s, i);
    if (i >= s.size() || s[i] == '#') {
      if (nl == src.size()) break;
      continue;
    }
    const char first = s[i];
    if (first == '.') {
      const std::string dir = word(s, i);
      if (dir != ".control" || controlSeen) {
        c.error(lineNo, dir == ".control" ? "a second .control line" : "unknown directive '" + dir + "'");
        continue;
      }
      controlSeen = true;
      for (std::string w = word(s, i); !w.empty(); w = word(s, i)) {
        const auto eq = w.find('=');
        const std::string key = w.substr(0, eq);
        // A word without '=' or with a value that is no number gives 0, which lies outside all
        // three ranges and ends up as a bad setting.
        const int v = eq == std::string::npos ? 0 : std::atoi(w.c_str() + eq + 1);
        if (key == "date" && v >= 1 && v <= 5) c.dateCode = v;
        else if (key == "time" && v >= 1 && v <= 4) c.timeCode = v;
        else if (key == "number" && v >= 1 && v <= 6) c.numberCode = v;
        else c.error(lineNo, "bad control setting '" + w + "' (date=1-5 time=1-4 number=1-6)");
      }
    } else if (first >= '0' && first <= '9') {
      const std::string num = word(s, i);
      char* end = nullptr;
      const unsigned long n = std::strtoul(num.c_str(), &end, 10);
      // strtoul returns its largest value on overflow, so overlong numbers fail the range test
      // too. Trailing characters, as in 12a, leave *end non-zero.
      if (*end != '\0' || n == 0 || n > 65535) {
        c.error(lineNo, "message number must be 1-65535, not '" + num + "'");
        current = nullptr;
        continue;
      }
      if (c.messages.count(static_cast<unsigned>(n))) {
        c.error(lineNo, "message " + num + " defined twice (first at line " +
                            std::to_string(c.messages[static_cast<unsigned>(n)].line) + ")");
        // Clearing current keeps the '+' and '&' lines that follow a rejected message from being
        // added to the one before it.
        current = nullptr;
        continue;
      }
      Piece p;
      if (!pieceLine(c, lineNo, s, i, p)) {
        current = nullptr;
        continue;
      }
      // The entry is made only after its first piece has parsed, so every message in the map has
      // at least one piece; pieces.back() and pieces[0] rely on that.
      Message& m = c.messages[static_cast<unsigned>(n)];
      m.number = static_cast<unsigned>(n);
      m.line = lineNo;
      m.pieces.push_back(p);
      current = &m;
    } else if (first == '+' || first == '&') {
      ++i;
      if (!current) {
        c.error(lineNo, std::string("'") + first + "' line without a message before it");
        continue;
      }
      if (first == '+') {
        std::string text, why;
        if (!quoted(s, i, text, why)) {
          c.error(lineNo, why);
          continue;
        }
        current->pieces.back().text += text;
      } else {
        Piece p;
        if (pieceLine(c, lineNo, s, i, p)) current->pieces.push_back(p);
      }
    } else {
      c.error(lineNo, "a line begins with a message number, '+', '&', '.control' or '#'");
    }
    if (nl == src.size()) break;
  }
}

void putU16(std::vector<std::uint8_t>& b, std::size_t at, unsigned v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

}  // namespace

// Parses the whole source, then lays out header, index and messages. Callers must look at ok:
// after any error bytes is empty and errors says why.
MsgCompResult msgCompile(std::string_view source, std::string_view sourceName) {
  Compiler c;
  c.source = std::string(sourceName);
  parse(c, source);

  MsgCompResult r;
  std::vector<std::uint8_t>& b = r.bytes;
  // Zero fill leaves the index entry of an undefined number at 0, which no message can have
  // because blocks are counted from 1.
  b.assign(static_cast<std::size_t>(kFirstMessageBlock - 1) * NL_BLOCK, 0);
  std::memcpy(b.data(), "CGSM", 4);
  b[20] = static_cast<std::uint8_t>(c.dateCode);
  b[21] = static_cast<std::uint8_t>(c.timeCode);
  b[22] = static_cast<std::uint8_t>(c.numberCode);

  for (const auto& [number, m] : c.messages) {
    std::string bytes;
    // A message that fails is skipped but the rest are still encoded, so their errors are reported
    // in the same run.
    if (!encodeMessage(c, m, bytes)) continue;
    // b always ends on a block boundary here, so the next message starts a new block. The index
    // has 16 bits for its number, hence the limit below.
    const std::size_t block = b.size() / NL_BLOCK + 1;
    if (block > 0xFFFF) {
      c.error(m.line, "the repository is full (more than 65535 blocks)");
      break;
    }
    putU16(b, 62 + 2 * static_cast<std::size_t>(number), static_cast<unsigned>(block));
    b.insert(b.end(), bytes.begin(), bytes.end());
    // Rounds up to a whole block with zeros, which keeps the boundary that the next block number
    // is computed from.
    b.resize((b.size() + NL_BLOCK - 1) / NL_BLOCK * NL_BLOCK, 0);
    ++r.messages;
  }
  r.errors = std::move(c.errors);
  r.ok = r.errors.empty();
  if (!r.ok) r.bytes.clear();
  return r;
}

int msgCompileFile(const std::string& sourcePath, const std::string& outputPath, std::string& err) {
  std::ifstream in(sourcePath, std::ios::binary);
  if (!in) {
    err = "vrtmsgcomp: cannot read " + sourcePath + "\n";
    return 1;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  const MsgCompResult r = msgCompile(ss.str(), sourcePath);
  if (!r.ok) {
    for (const std::string& e : r.errors) err += e + "\n";
    return 1;
  }
  // The temporary name extends the output path, so both lie in the same directory and rename can
  // replace the old repository in one step. The process id keeps concurrent runs from sharing a
  // temporary file.
  const std::string temp = outputPath + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(r.bytes.data()), static_cast<std::streamsize>(r.bytes.size()));
    if (!out.good()) {
      err = "vrtmsgcomp: cannot write " + temp + "\n";
      std::remove(temp.c_str());
      return 1;
    }
  }
  if (std::rename(temp.c_str(), outputPath.c_str()) != 0) {
    err = "vrtmsgcomp: cannot rename " + temp + " to " + outputPath + "\n";
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}
