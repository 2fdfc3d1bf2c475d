/*
 * Turns a scenario's Answer into response bytes and hands them out in bodies of a fixed size.
 * write appends the items to builder_ in order; table and cell do the same for tables, with
 * rowText filling in the row number. drain moves the built bytes into body_ and calls emit_ when
 * it holds max_ bytes, so a body may end in the middle of a row or span several items. Once emit_
 * returns false, ok_ stays false and nothing more is emitted.
 */
#include "tools/testserver/respstream.h"

#include <algorithm>

namespace testserver {

namespace {
constexpr size_t kMaxField = 65535;  // a 2-byte length
// A longer text loses its tail, so that its length still fits the field: of 70000 bytes the first
// 65535 remain.
std::string cut(std::string s) {
  if (s.size() > kMaxField) s.resize(kMaxField);
  return s;
}
}  // namespace

namespace {

// Byte k of a row's bytes beyond ASCII: the same for the same row and place
// in every run, apart from one row to the next (a mix of the two numbers).
char HighByte(uint64_t row, size_t k) {
  uint64_t z = row * 0x9E3779B97F4A7C15ull + (k + 1) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<char>(0x80 | (z & 0x7F));
}

}  // namespace

std::string rowText(const std::string& text, uint64_t row) {
  size_t at = text.find('{');
  if (at == std::string::npos) return text;
  const std::string n = std::to_string(row);
  std::string out;
  size_t from = 0;
  // A brace that starts no valid sign is passed over with continue; from stays put, so that text
  // is copied along with the next append.
  for (; at != std::string::npos; at = text.find('{', at + 1)) {
    // "{n}", "{n:W}" (the number in at least W digits, zeros before it) or
    // "{x:W}" (W bytes from 0x80 to 0xFF, W from 1 to 99).
    const char what = at + 1 < text.size() ? text[at + 1] : '\0';
    if (what != 'n' && what != 'x') continue;
    size_t width = 0, length = 0;
    if (what == 'n' && text.compare(at, 3, "{n}") == 0) {
      length = 3;
    } else if (at + 2 < text.size() && text[at + 2] == ':') {
      size_t end = at + 3;
      while (end < text.size() && end < at + 3 + (what == 'x' ? 2 : 1) && text[end] >= '0' && text[end] <= '9') {
        width = width * 10 + static_cast<size_t>(text[end] - '0');
        ++end;
      }
      // At least one digit, no leading zero and a closing brace are needed: {n:3} passes, while
      // {n:12}, {x:0} and {x:100} stay in the text as they are.
      if (end == at + 3 || end >= text.size() || text[end] != '}' || text[at + 3] == '0') continue;
      length = end + 1 - at;
    } else {
      continue;  // text of its own
    }
    out.append(text, from, at - from);
    if (what == 'x') {
      for (size_t k = 0; k < width; ++k) out += HighByte(row, k);
    } else {
      // Row 7 with {n:3} gives 007; row 1234 is wider and goes in whole.
      if (n.size() < width) out.append(width - n.size(), '0');
      out += n;
    }
    from = at + length;
  }
  out.append(text, from);
  return out;
}

// A maxBody of 0 becomes 1, since drain could otherwise take no byte on any turn and would not
// advance.
ResponseWriter::ResponseWriter(int codePage, size_t maxBody, Emit emit)
    : codePage_(codePage), max_(std::max<size_t>(maxBody, 1)), emit_(std::move(emit)), builder_(codePage) {
  body_.reserve(max_);
}

// Moves what the builder holds into bodies of max_ bytes and emits each
// full one; with `all` the last partial body goes too.
bool ResponseWriter::drain(bool all) {
  const std::vector<uint8_t>& built = builder_.bytes();
  size_t at = 0;
  while (ok_ && at < built.size()) {
    // body_ holds less than max_ bytes here, so at least one byte moves. With max_ 100, 30 bytes
    // waiting and 250 built, the turns take 70, 100 and 80: two bodies go out and 80 bytes wait.
    size_t take = std::min(max_ - body_.size(), built.size() - at);
    body_.insert(body_.end(), built.begin() + static_cast<ptrdiff_t>(at),
                 built.begin() + static_cast<ptrdiff_t>(at + take));
    at += take;
    if (body_.size() == max_) {
      ok_ = emit_(body_.data(), body_.size());
      body_.clear();
    }
  }
  builder_ = VerbResponseBuilder(codePage_);
  if (ok_ && all && !body_.empty()) {
    ok_ = emit_(body_.data(), body_.size());
    body_.clear();
  }
  return ok_;
}

void ResponseWriter::cell(const Cell& c, uint64_t row) {
  switch (c.type) {
    case kCellAggregate:
      builder_.beginAggregate(c.id);
      // Nested items get the same row, so their signs show the number of the row they sit in.
      for (const Cell& item : c.items) cell(item, row);
      builder_.endAggregate();
      break;
    case kCellText:
    case kCellTextExtra:
      builder_.textCell(c.id, cut(rowText(c.text, row)), c.type, c.extra);
      break;
    case kCellUnsigned:
      builder_.unsignedCell(c.id, static_cast<uint32_t>(c.numberIsRow ? row : static_cast<uint64_t>(c.number)));
      break;
    case kCellSigned:
      builder_.signedCell(c.id, static_cast<int32_t>(c.numberIsRow ? static_cast<int64_t>(row) : c.number));
      break;
    case kCellDate: {
      // The year goes high byte first: 2024 is 07 E8.
      uint8_t v[4] = {static_cast<uint8_t>(c.dt[0] >> 8), static_cast<uint8_t>(c.dt[0]),
                      static_cast<uint8_t>(c.dt[1]), static_cast<uint8_t>(c.dt[2])};
      builder_.cell(c.type, c.id, v, sizeof v, c.extra);
      break;
    }
    case kCellTime: {
      uint8_t v[3] = {static_cast<uint8_t>(c.dt[3]), static_cast<uint8_t>(c.dt[4]), static_cast<uint8_t>(c.dt[5])};
      builder_.cell(c.type, c.id, v, sizeof v, c.extra);
      break;
    }
    case kCellDateTime: {
      uint8_t v[7] = {static_cast<uint8_t>(c.dt[0] >> 8), static_cast<uint8_t>(c.dt[0]), static_cast<uint8_t>(c.dt[1]),
                      static_cast<uint8_t>(c.dt[2]),      static_cast<uint8_t>(c.dt[3]), static_cast<uint8_t>(c.dt[4]),
                      static_cast<uint8_t>(c.dt[5])};
      builder_.dateTimeCell(c.id, v);
      break;
    }
    case kCellNull:
      builder_.nullCell(c.id);
      break;
    default:
      builder_.cell(c.type, c.id, c.raw.data(), std::min(c.raw.size(), kMaxField), c.extra);
      break;
  }
}

bool ResponseWriter::table(const Table& t) {
  std::vector<VerbColumn> cols;
  cols.reserve(t.columns.size());
  for (const Column& c : t.columns) cols.push_back(VerbColumn{c.id, c.type, cut(c.name)});
  builder_.beginTable(cut(t.title), cols);
  // Without repeat the rows go out once each. With 2 rows and repeat 5 the order is 0, 1, 0, 1, 0,
  // numbered 1 to 5. tableOf refuses a repeat without rows, which keeps the remainder below from
  // dividing by zero.
  uint64_t count = t.repeat ? t.repeat : t.rows.size();
  for (uint64_t r = 0; r < count; ++r) {
    for (const Cell& c : t.rows[r % t.rows.size()]) cell(c, r + 1);
    if (builder_.bytes().size() >= max_ && !drain(false)) return false;
  }
  if (t.endMarker) builder_.endTable();
  return drain(false);
}

bool ResponseWriter::write(const Answer& a) {
  for (const AnswerItem& item : a.items) {
    switch (item.kind) {
      case AnswerItem::Message:
        builder_.message(cut(item.message.line));
        break;
      case AnswerItem::TableItem:
        if (!table(*item.table)) return false;
        break;
      case AnswerItem::Raw:
        builder_.raw(item.raw.data(), item.raw.size());
        break;
    }
  }
  if (a.endRecord) builder_.end(a.returnCode, a.process);
  return drain(true);
}

}  // namespace testserver
