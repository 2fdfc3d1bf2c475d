/*
 * Orders and prints list cells, and turns remembered filter criteria into command parameters and a
 * "filter in effect" answer. Cells can be compared directly with CompareCells, or reduced first by
 * SortKeyOf to a class plus a value, whose texts KeyTexts then replaces with collation keys. Both
 * ways take their classes from the same helpers. The filter side is driven by tables: a list kind
 * selects a row of tests, and FilterInEffect evaluates them against the stored criteria and the
 * server's level.
 */
#include "client/kindbase.h"

#include <strings.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "client/convsess.h"
#include "client/regcrit.h"
#include "session/nlmsg.h"

namespace vrt::list {

namespace {

// Class order of the rules that put numbers first: numbers, texts, empty.
int ClassOf(const CellView& c) {
  // Numbers and dates share a class, so two such cells go on to compare their number or dateKey.
  if (c.kind == Cell::Kind::Number) return 0;
  if (c.kind == Cell::Kind::Date) return 0;
  if (c.text.empty()) return 2;
  return 1;
}

// Class order of LimitDesc: "No Limit", numbers, other texts, empty.
int LimitClassOf(const CellView& c) {
  if (c.kind == Cell::Kind::Number) return 1;
  if (c.kind == Cell::Kind::Date || c.text.empty()) return 3;
  // strcasecmp reads up to the NUL behind the view, not to the view's length.
  return strcasecmp(c.text.data(), kNoLimitText) == 0 ? 0 : 2;
}

int Sign(long long v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// The texts of cells are followed by a NUL in their storage.
int NoCase(std::string_view a, std::string_view b) { return Sign(textsort::CompareNames(a.data(), b.data())); }

// Compares instead of subtracting, so 64-bit values far apart cannot overflow.
template <typename T>
int ThreeWay(T a, T b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

// The value a cell sorts by under DecimalDesc (not for null cells).
double DecimalOf(const CellView& c) {
  if (c.kind == Cell::Kind::Number) return static_cast<double>(c.number);
  const NLFormatSettings& f = NLFormats();
  return LeadingNumber(c.text, f.thousandsSep, f.decimalSep);
}

}  // namespace

// A negative result puts a before b. Classes are compared before values, and a descending rule
// reverses only within a class, so empty cells stay last in both directions.
int CompareCells(CompareRule rule, const CellView& a, const CellView& b) {
  switch (rule) {
    case CompareRule::None:
      return 0;
    case CompareRule::TextNoCase:
      return NoCase(a.text, b.text);
    case CompareRule::TextExact:
      return Sign(a.text.compare(b.text));
    case CompareRule::NumberAsc:
    case CompareRule::NumberDesc:
    case CompareRule::DateKey:
    case CompareRule::DateKeyDesc: {
      const int ca = ClassOf(a), cb = ClassOf(b);
      if (ca != cb) return ca < cb ? -1 : 1;
      const bool date = rule == CompareRule::DateKey || rule == CompareRule::DateKeyDesc;
      if (ca == 0) {
        const int r = date ? ThreeWay(a.dateKey, b.dateKey) : ThreeWay(a.number, b.number);
        return rule == CompareRule::NumberDesc || rule == CompareRule::DateKeyDesc ? -r : r;
      }
      // Only NumberDesc reverses the texts; DateKeyDesc turns the dates round but leaves texts
      // ascending.
      if (ca == 1) return rule == CompareRule::NumberDesc ? NoCase(b.text, a.text) : NoCase(a.text, b.text);
      return 0;
    }
    case CompareRule::DecimalDesc: {
      const bool na = a.kind == Cell::Kind::Null, nb = b.kind == Cell::Kind::Null;
      // A null cell is 1 against 0 here and so sorts after the others, although the rule is
      // descending.
      if (na || nb) return ThreeWay(na, nb);
      return ThreeWay(DecimalOf(b), DecimalOf(a));
    }
    case CompareRule::LimitDesc: {
      // The order comes out as "No Limit", 50, 10, other texts from last to first, then empty
      // cells and dates.
      const int ca = LimitClassOf(a), cb = LimitClassOf(b);
      if (ca != cb) return ca < cb ? -1 : 1;
      if (ca == 1) return ThreeWay(b.number, a.number);
      if (ca == 2) return NoCase(b.text, a.text);
      return 0;
    }
    case CompareRule::UnitDesc:
      // This rule is defined on keys alone, so both are built anew at each call; sorting many rows
      // is cheaper with keys made beforehand.
      return CompareKeys(rule, SortKeyOf(rule, a), SortKeyOf(rule, b));
  }
  return 0;
}

// Returns the second word, cut at a blank, slash or tab: "12.5 MB/s" gives "MB". A text of one
// word has no unit and gives an empty view.
std::string_view UnitOf(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return {};
  i = text.find(' ', i);
  if (i == std::string_view::npos) return {};
  const std::size_t from = i + 1;
  const std::size_t to = text.find_first_of(" /\t", from);
  return text.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from);
}

SortKey SortKeyOf(CompareRule rule, const CellView& cell) {
  SortKey k;
  // Borrowed from the cell, not copied: the cell's text must stay in place until KeyTexts has
  // replaced the pointer, or for as long as the key is used without it.
  k.text = cell.text.data();
  switch (rule) {
    case CompareRule::NumberAsc:
    case CompareRule::NumberDesc:
      k.cls = ClassOf(cell);
      k.value = cell.number;
      break;
    case CompareRule::DateKey:
    case CompareRule::DateKeyDesc:
      k.cls = ClassOf(cell);
      k.value = cell.dateKey;
      break;
    case CompareRule::DecimalDesc:
      k.cls = cell.kind == Cell::Kind::Null ? 1 : 0;
      if (k.cls == 0) k.decimal = DecimalOf(cell);
      break;
    case CompareRule::LimitDesc:
      k.cls = LimitClassOf(cell);
      k.value = cell.number;
      break;
    case CompareRule::UnitDesc: {
      // Class 2 is for cells without content, class 1 for values without a unit, class 0 for
      // values with one.
      if (cell.kind == Cell::Kind::Null || (cell.kind == Cell::Kind::Text && cell.text.empty())) {
        k.cls = 2;
        break;
      }
      k.decimal = DecimalOf(cell);
      const std::string_view unit = cell.kind == Cell::Kind::Text ? UnitOf(cell.text) : std::string_view();
      k.cls = unit.empty() ? 1 : 0;
      if (!unit.empty()) {
        // The unit lies inside a longer text without a NUL of its own, so value, otherwise unused
        // under this rule, carries its length.
        k.text = unit.data();
        k.value = static_cast<std::int64_t>(unit.size());
      }
      break;
    }
    default:
      break;
  }
  return k;
}

std::string_view TextKeys::Of(std::string_view text, const textsort::NameOrder& order) {
  // Neighbouring rows often repeat a text, so the latest key is handed out again. The order is
  // compared by address, since the same text has another key under another order.
  if (m_lastOrder == &order && text == m_last) return m_lastKey;
  m_lastKey = order.KeepKey(text, m_keys);
  m_last.assign(text);
  m_lastOrder = &order;
  return m_lastKey;
}

void TextKeys::Reuse() {
  m_keys.Reuse();
  // The remembered key came from the storage just given up. No order has a null address, so the
  // next call to Of is sure to build a new key.
  m_lastOrder = nullptr;
}

// Replaces the text only in classes that are compared by text. Run it once per key, as a second
// run would take the collation key itself for the text, and use the same order for all keys that
// will be compared.
void KeyTexts(CompareRule rule, SortKey& k, TextKeys& keys, const textsort::NameOrder& order) {
  switch (rule) {
    case CompareRule::TextNoCase:
      k.text = keys.Of(k.text, order).data();
      return;
    case CompareRule::NumberAsc:
    case CompareRule::NumberDesc:
    case CompareRule::DateKey:
    case CompareRule::DateKeyDesc:
      if (k.cls == 1) k.text = keys.Of(k.text, order).data();
      return;
    case CompareRule::LimitDesc:
      if (k.cls == 2) k.text = keys.Of(k.text, order).data();
      return;
    case CompareRule::UnitDesc:
      if (k.cls == 0) {
        // The length goes in with the pointer and is replaced with it below; value must match
        // whatever text points to.
        const std::string_view key = keys.Of(std::string_view(k.text, static_cast<std::size_t>(k.value)), order);
        k.text = key.data();
        k.value = static_cast<std::int64_t>(key.size());
      }
      return;
    default:
      return;
  }
}

// Rewrites the number into plain form and then parses it. With "," and "." as separators,
// "-1,234.5 MB" becomes "-1234.5". Text without a leading number gives 0.
double LeadingNumber(std::string_view text, char thousandsSep, char decimalSep) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  std::string plain;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    // from_chars accepts a minus sign but no plus sign, so a plus is skipped and not copied.
    if (text[i] == '-') plain += '-';
    ++i;
  }
  // Digits, with thousands separators only between digits; then the
  // decimal separator and its digits.
  for (; i < text.size(); ++i) {
    if (digit(text[i])) {
      plain += text[i];
    } else if (text[i] == thousandsSep && !plain.empty() && digit(plain.back()) && i + 1 < text.size() &&
               digit(text[i + 1])) {
      continue;
    } else {
      break;
    }
  }
  if (i < text.size() && text[i] == decimalSep) {
    plain += '.';
    for (++i; i < text.size() && digit(text[i]); ++i) plain += text[i];
  }
  double value = 0;
  // from_chars ignores the locale and expects a point, which is why the decimal separator was
  // replaced above.
  const auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::fixed);
  (void)ptr;
  // An empty text, a bare sign or a value out of range ends up as 0.
  return ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

void FormatCellInto(CellFormat format, const Cell& cell, std::string& out) {
  switch (cell.kind) {
    case Cell::Kind::Null:
      out.clear();
      return;
    case Cell::Kind::Text:
      // Under DaysLt1 a text cell shows "<1" whatever it holds; a number cell prints its number.
      if (format == CellFormat::DaysLt1)
        out.assign("<1");
      else if (&out != &cell.text)
        out.assign(cell.text);
      return;
    case Cell::Kind::Date:
      if (&out != &cell.text) out.assign(cell.text);
      return;
    case Cell::Kind::Number: {
      char buf[kNumberTextMax];
      // PutNumberText returns the end of what it wrote and adds no NUL, so the two pointers
      // delimit the text.
      out.assign(buf, PutNumberText(format, cell.number, buf));
      return;
    }
  }
  out.clear();
}

char* PutNumberText(CellFormat format, std::int64_t number, char* out) {
  // "%8d" of the int the number is, or the number in decimal.
  if (format != CellFormat::Days8) return std::to_chars(out, out + kNumberTextMax, static_cast<long long>(number)).ptr;
  const long long v = static_cast<int>(number);
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  const auto len = ec == std::errc() ? static_cast<std::size_t>(end - buf) : 0;
  // 42 gets six blanks in front. A number of more than eight characters gets none and is written
  // in full, not cut.
  const std::size_t pad = len < 8 ? 8 - len : 0;
  std::memset(out, ' ', pad);
  std::memcpy(out + pad, buf, len);
  return out + pad + len;
}

std::string FormatCell(CellFormat format, const Cell& cell) {
  std::string out;
  FormatCellInto(format, cell, out);
  return out;
}

// ---- the status bar's filter rules ----------------------------------------------

namespace {

constexpr FilterTest Set(UINT id, int check, bool level21 = false) {
  return FilterTest{id, FilterOp::Set, check, "*", level21, false};
}
// Holds when the stored value differs from the given one, which is therefore the value that means
// "no filter".
constexpr FilterTest Not(UINT id, const char* value = "*", bool andNext = false) {
  return FilterTest{id, FilterOp::NotValue, 0, value, false, andNext};
}

// Remembered value names (string ids) and check kinds of the field checks.
constexpr int kNoBlank = 5, kPattern = 6, kAny = 0;

constexpr FilterTest kAdmins[] = {Set(241, kPattern), {242, FilterOp::ClassesGiven, 0, "*", false, false}};
constexpr FilterTest kAdmSchedules[] = {Not(257)};
constexpr FilterTest kAdmEvents[] = {Not(258), Not(259), Not(260), Not(261), Not(262), Not(263, "No")};
// The third and fourth tests are joined: 247 counts only while 248 is not "Yes".
constexpr FilterTest kClientSchedules[] = {Not(246), Not(245), Not(248, "Yes", true), Not(247)};
constexpr FilterTest kClientEvents[] = {Not(249), Not(250), Not(251), Not(252), Not(253),
                                        Not(254), Not(255), Not(256, "No")};
constexpr FilterTest kFileSpaces[] = {Set(264, kPattern), Set(267, kAny)};
constexpr FilterTest kNodes[] = {Set(243, kPattern), Set(244, kPattern)};
constexpr FilterTest kDomains[] = {Set(265, kPattern)};
constexpr FilterTest kPolicySets[] = {Set(266, kPattern), Set(268, kPattern)};
constexpr FilterTest kMgmtClasses[] = {Set(269, kPattern), Set(270, kPattern), Set(271, kPattern)};
constexpr FilterTest kArchiveGroups[] = {Set(272, kPattern), Set(273, kPattern), Set(274, kPattern)};
constexpr FilterTest kBackupGroups[] = {Set(275, kPattern), Set(276, kPattern), Set(277, kPattern)};
// The server lists count a value only when their query would send it.
constexpr int kDate = vrt::kCheckCritDate, kTime = vrt::kCheckCritTime, kNumber = vrt::kCheckNumOrStar;
constexpr FilterTest kActLog[] = {Set(281, kDate), Set(282, kTime), Set(283, kDate),
                                  Set(284, kTime), Set(279, kNumber), Set(280, kAny)};
constexpr FilterTest kProcesses[] = {Set(278, kNumber)};
constexpr FilterTest kSessions[] = {Set(285, kNumber)};
constexpr FilterTest kVolHistory[] = {Set(286, kDate), Set(288, kDate), Set(287, kTime), Set(289, kTime), Not(290)};
constexpr FilterTest kStgPools[] = {Set(291, kPattern), Set(292, kAny, true)};
constexpr FilterTest kStgPoolVolumes[] = {Set(293, kPattern), Set(294, kNoBlank), Set(295, kPattern),
                                          Set(296, kAny, true), Set(297, kAny, true)};

struct RuleEntry {
  const FilterTest* tests;
  std::size_t count;
};
template <std::size_t N>
constexpr RuleEntry R(const FilterTest (&t)[N]) {
  return RuleEntry{t, N};
}
constexpr RuleEntry kNone{nullptr, 0};

// Indexed by list kind, so position matters: kNone holds the place of a kind without a filter, and
// an entry put in the middle would shift all kinds behind it.
constexpr RuleEntry kRules[] = {
    R(kAdmins),        kNone,          R(kAdmSchedules), R(kAdmEvents),       R(kClientSchedules),
    R(kClientEvents),  kNone,          kNone,            kNone,               kNone,
    R(kFileSpaces),    R(kNodes),      R(kDomains),      R(kPolicySets),      R(kMgmtClasses),
    R(kArchiveGroups), R(kBackupGroups), kNone,          R(kActLog),          R(kProcesses),
    R(kSessions),      R(kVolHistory), R(kStgPools),     R(kStgPoolVolumes),  kNone,
};

// The value, or its default when it cannot be read.
std::string ValueOrDefault(UINT id) {
  std::string v;
  if (RegReadCriteriaText(id, v) != 0) v = RegCriteriaDefault(id);
  return v;
}

bool TestHolds(const FilterTest& t, bool serverBelow21) {
  if (t.needsLevel21 && serverBelow21) return false;
  switch (t.op) {
    case FilterOp::Set:
      return IsCriterionSet(t.nameId, t.check) != FALSE;
    case FilterOp::NotValue:
      // An unreadable value is compared through its default, so it counts as a filter only if that
      // default differs from the neutral value.
      return ValueOrDefault(t.nameId) != t.value;
    case FilterOp::ClassesGiven: {
      std::string v;
      return RegReadCriteriaText(t.nameId, v) == 0 && IsClassList(v);
    }
  }
  return false;
}

bool ServerBelow21() { return ServerBelow(2, 1, 0, 0); }

// The array belongs to the caller of SetOpenViewSlots. Only its address is kept, so it must
// outlive its use here or be replaced by null.
CView** g_slots = nullptr;
int g_slotCount = 0;

}  // namespace

bool ServerBelow(std::uint16_t version, std::uint16_t release, std::uint16_t level, std::uint16_t sublevel) {
  return IsServerDownLevel(AppSessionLink().Record(), version, release, level, sublevel) != FALSE;
}

bool CriterionBelowLevel(const CriterionDesc& c) {
  // Four zeros mean that the criterion has no minimum level, and the server record is not
  // consulted.
  if (c.level == std::array<std::uint16_t, 4>{0, 0, 0, 0}) return false;
  return ServerBelow(c.level[0], c.level[1], c.level[2], c.level[3]);
}

// The returned parameter is built on value.c_str(), so the caller should leave value unchanged
// while using it. A criterion the server is too old for yields an empty text; the rule decides
// which selector goes with it.
vrt::CmdParam CriterionParamOf(const CriterionDesc& c, std::string& value) {
  const bool below = CriterionBelowLevel(c);
  switch (c.rule) {
    case ParamRule::ClassList: {
      std::string v;
      if (!below && RegReadCriteriaText(c.nameId, v) == 0 && IsClassList(v)) {
        value = v;
        return vrt::CmdParam{1, value.c_str()};
      }
      value.clear();
      return vrt::CmdParam{below ? c.belowSel : std::int16_t{0}, value.c_str()};
    }
    case ParamRule::Choice: {
      RegReadCheckedCriteria(c.nameId, value, c.check);
      std::int16_t sel = c.otherSel;
      for (const ParamChoice& ch : c.choices) {
        if (value == ch.value) {
          // A selBelow of 0 means that the choice has no separate selector for older servers, and
          // sel is used for them too.
          sel = below && ch.selBelow != 0 ? ch.selBelow : ch.sel;
          break;
        }
      }
      // Only the selector stands for the choice; the stored word itself is not passed on.
      value.clear();
      return vrt::CmdParam{sel, value.c_str()};
    }
    case ParamRule::StarBlank:
      RegReadCheckedCriteria(c.nameId, value, c.check);
      if (below) {
        value.clear();
        return vrt::CmdParam{c.belowSel, value.c_str()};
      }
      // A star becomes selector 1 with an empty text, anything else selector 2 with the text. The
      // level test comes first, so an older server gets belowSel even for a star.
      if (value == "*") {
        value.clear();
        return vrt::CmdParam{1, value.c_str()};
      }
      return vrt::CmdParam{2, value.c_str()};
    case ParamRule::Checked:
      break;
  }
  RegReadCheckedCriteria(c.nameId, value, c.check);
  if (below) {
    value.clear();
    return vrt::CmdParam{c.belowSel, value.c_str()};
  }
  return vrt::CmdParam{1, value.c_str()};
}

std::span<const FilterTest> FilterRule(int kind) {
  // A kind outside the table gets an empty rule, for which FilterInEffect returns false.
  if (kind < 0 || kind >= static_cast<int>(std::size(kRules))) return {};
  return {kRules[kind].tests, kRules[kind].count};
}

bool IsClassList(std::string_view value) {
  static constexpr std::string_view kWords[] = {"System", "Analyst", "Operator", "Policy", "Storage"};
  return IsWordList(value, kWords);
}

bool IsWordList(std::string_view value, std::span<const std::string_view> words) {
  if (value.empty()) return false;
  while (true) {
    const std::size_t comma = value.find(',');
    const std::string_view word = value.substr(0, comma);
    const bool known = std::any_of(words.begin(), words.end(), [word](std::string_view w) {
      // Equal sizes are required first, so "Sys" does not match "System" and the comparison stays
      // inside both views.
      return w.size() == word.size() && strncasecmp(w.data(), word.data(), w.size()) == 0;
    });
    if (!known) return false;
    if (comma == std::string_view::npos) return true;
    // After a trailing comma the rest is empty and matches none of the class words, so "System,"
    // is refused. Blanks around a word are not trimmed either.
    value.remove_prefix(comma + 1);
  }
}

bool FilterInEffect(int kind) {
  const std::span<const FilterTest> rule = FilterRule(kind);
  bool below21 = false;
  for (const FilterTest& t : rule) below21 = below21 || t.needsLevel21;
  // The server level is looked up once, and only when some test of the rule depends on it.
  if (below21) below21 = ServerBelow21();
  for (std::size_t i = 0; i < rule.size(); ++i) {
    bool holds = TestHolds(rule[i], below21);
    // A test joined to the next holds only with it.
    while (rule[i].andNext && i + 1 < rule.size()) {
      // Moving i here consumes the joined test, so it is not tried again on its own. The rule as a
      // whole is an "or" over such groups.
      ++i;
      holds = holds && TestHolds(rule[i], below21);
    }
    if (holds) return true;
  }
  return false;
}

void SetOpenViewSlots(CView** slots, int count) {
  g_slots = slots;
  g_slotCount = slots != nullptr ? count : 0;
}

CView** OpenViewSlot(int slot) {
  if (g_slots == nullptr || slot < 0 || slot >= g_slotCount) return nullptr;
  // Gives the address of the slot, so the caller can store a view there as well as read it.
  return &g_slots[slot];
}

}  // namespace vrt::list
