// How an object kind's list window is described: one descriptor per kind,
// read by the generic document (query, criteria, rows), the generic view
// (columns, texts on demand, sorting, menu states, keys, refresh, the
// status bar) and the print dialogs (the same column table).
//
// A kind writes its tables once, as constants, and derives a view only
// for what is really its own (the dialogs it opens). See README-kinds.md.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "client/cmdtmpl.h"
#include "platform/nameorder.h"
#include "platform/wintypes.h"

class CView;

namespace vrt::list {

// ---- cells --------------------------------------------------------------------

// One value of a row as the server sent it, with the text the list shows.
// A null cell (no value, or the server's null) is an empty text and is never
// read as a number.
struct Cell {
  enum class Kind : std::uint8_t { Null, Text, Number, Date };
  Kind kind = Kind::Null;
  std::int64_t number = 0;  // Number cells
  std::int64_t dateKey = 0;  // Date cells: sortable yyyymmddhhmmss
  std::string text;         // as shown (after the column's format)
};

// A cell read where it is kept, without a copy of its text (a row keeps
// its cells packed). The text is followed by a NUL in its storage.
struct CellView {
  Cell::Kind kind = Cell::Kind::Null;
  std::int64_t number = 0;
  std::int64_t dateKey = 0;
  std::string_view text{"", 0};
  CellView() = default;
  CellView(const Cell& c) : kind(c.kind), number(c.number), dateKey(c.dateKey), text(c.text) {}
};

// How a column shows its cell.
enum class CellFormat : std::uint8_t {
  Text,    // a text as sent, a number in decimal, a date "date  time" by the
           // message library's formats; null empty
  Days8,   // a number right-aligned in eight places ("%8d"); a text as sent
  DaysLt1, // a number in decimal ("%u"); a text "<1" whatever it says
  Unsigned, // a 32-bit number in decimal as unsigned, whether the server
            // sent it signed or unsigned; a text as sent
};

// Named three-way compare rules. Equal classes compare 0 (two empty cells,
// two "<1" cells), so every rule is a consistent order. "Case ignored" is
// the order of names in force (textsort::CompareNames: the user's locale's
// collation without regard to case), a sorted list box's.
enum class CompareRule : std::uint8_t {
  None,        // every row equal
  TextNoCase,  // text ascending, case ignored
  TextExact,   // text ascending, case counts
  NumberAsc,   // numbers ascending, then texts (case ignored), then empty
  NumberDesc,  // numbers descending, then texts (case ignored, descending), then empty
  DateKey,     // dates ascending, then texts, then empty
  DateKeyDesc, // dates latest first, then texts (ascending, case ignored), then empty
  DecimalDesc, // the decimal value of a number, or of the number a text begins
               // with (LeadingNumber with the national separators; 0 when it
               // begins with none), largest first; null cells last
  LimitDesc,   // a limit: the text "No Limit" (case ignored) above every
               // number, numbers largest first, then other texts (case
               // ignored, descending), then empty
  UnitDesc,    // a number with a unit ("3.5 M", "200"): values with a unit
               // first, by unit (A to Z, case ignored), then the larger
               // value first; then values without a unit, larger first;
               // null cells last
};

// The server's text for a value without a limit (LimitDesc sorts it first).
inline constexpr const char* kNoLimitText = "No Limit";

// The unit of a "number unit" text: the word after the first blank (after
// leading blanks), up to a blank, "/" or tab; empty when there is none.
std::string_view UnitOf(std::string_view text);

int CompareCells(CompareRule rule, const CellView& a, const CellView& b);

// What a cell sorts by under one rule, taken out of it once per sort, so a
// long list compares plain values: CompareKeys of two keys answers as
// CompareCells of their cells. The text points into the cell's storage,
// which must outlive the key.
struct SortKey {
  std::int64_t value = 0;  // number or date key (by the rule); UnitDesc: the unit's length
  double decimal = 0;      // DecimalDesc
  const char* text = "";
  int cls = 0;             // class of the value: before, among and after the texts
};
SortKey SortKeyOf(CompareRule rule, const CellView& cell);

// What the texts of sort keys stand for: the texts themselves, compared in
// the order of names in force (CompareNames), or their keys in that order
// (KeyTexts), compared byte by byte. A sort of many keys in a locale's
// order makes each text's key once, not two at every comparison.
enum class Texts : bool { Names, Keys };

// Two texts of sort keys in the order of names: negative, 0 or positive.
template <Texts T>
int CompareTexts(const char* a, const char* b) {
  if constexpr (T == Texts::Keys) {
    return std::strcmp(a, b);  // a key holds no 0 byte and compares by its bytes
  } else {
    return textsort::CompareNames(a, b);
  }
}
template <Texts T>
int CompareTexts(std::string_view a, std::string_view b) {
  if constexpr (T == Texts::Keys) {
    return a.compare(b);
  } else {
    return textsort::CompareNames(a, b);
  }
}

// The keys of a sort's texts in an order of names, kept together until
// the next sort: a text equal to the one keyed before it takes that key
// again (the texts among a column's numbers are most often one, "<1").
class TextKeys {
 public:
  // The text's key in the order, followed by a 0 byte.
  std::string_view Of(std::string_view text, const textsort::NameOrder& order);
  // Forgets the keys (those kept so far must no longer be read), keeping
  // their memory for the next sort's.
  void Reuse();

 private:
  textsort::TextBlocks m_keys;
  std::string m_last;  // the text keyed last
  std::string_view m_lastKey;
  const textsort::NameOrder* m_lastOrder = nullptr;
};

// Replaces each text of the key that the rule compares in the order of
// names by its key in `order` (kept in `keys`; UnitDesc: the unit's key
// and its length): CompareKeys<Texts::Keys> of keys so made answers as
// CompareKeys of the keys they were made from when `order` is the order
// in force.
void KeyTexts(CompareRule rule, SortKey& k, TextKeys& keys, const textsort::NameOrder& order);

// Inline: a sort asks it about n log n times.
template <Texts T = Texts::Names>
int CompareKeys(CompareRule rule, const SortKey& a, const SortKey& b) {
  const auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
  const auto threeWay = [](auto x, auto y) { return x < y ? -1 : (x > y ? 1 : 0); };
  switch (rule) {
    case CompareRule::None:
      return 0;
    case CompareRule::TextNoCase:
      return sign(CompareTexts<T>(a.text, b.text));
    case CompareRule::TextExact:
      return sign(std::strcmp(a.text, b.text));
    case CompareRule::NumberAsc:
    case CompareRule::NumberDesc:
    case CompareRule::DateKey:
    case CompareRule::DateKeyDesc: {
      if (a.cls != b.cls) return a.cls < b.cls ? -1 : 1;
      if (a.cls == 0) {
        const int r = threeWay(a.value, b.value);
        return rule == CompareRule::NumberDesc || rule == CompareRule::DateKeyDesc ? -r : r;
      }
      if (a.cls == 1) {
        return sign(rule == CompareRule::NumberDesc ? CompareTexts<T>(b.text, a.text) : CompareTexts<T>(a.text, b.text));
      }
      return 0;
    }
    case CompareRule::DecimalDesc:
      if (a.cls != 0 || b.cls != 0) return threeWay(a.cls, b.cls);
      return threeWay(b.decimal, a.decimal);
    case CompareRule::LimitDesc:
      if (a.cls != b.cls) return a.cls < b.cls ? -1 : 1;
      if (a.cls == 1) return threeWay(b.value, a.value);
      if (a.cls == 2) return sign(CompareTexts<T>(b.text, a.text));
      return 0;
    case CompareRule::UnitDesc: {
      if (a.cls != b.cls) return threeWay(a.cls, b.cls);
      if (a.cls == 2) return 0;
      if (a.cls == 0) {
        // text points at the unit (or its key), value holds its length.
        const int u = CompareTexts<T>(std::string_view(a.text, static_cast<std::size_t>(a.value)),
                                      std::string_view(b.text, static_cast<std::size_t>(b.value)));
        if (u != 0) return sign(u);
      }
      return threeWay(b.decimal, a.decimal);
    }
  }
  return 0;
}
// The decimal number a text begins with (after blanks), 0 when it begins
// with none, read with the given separators: "4,094.7 MB" gives 4094.7. A
// thousands separator counts only between two digits.
double LeadingNumber(std::string_view text, char thousandsSep = ',', char decimalSep = '.');
// The text a cell shows in a column of that format.
std::string FormatCell(CellFormat format, const Cell& cell);
// The same into a text given (which may be the cell's own).
void FormatCellInto(CellFormat format, const Cell& cell, std::string& out);
// The text a number cell shows in a column of that format, written at out
// (no NUL; at most kNumberTextMax - 1 characters). Returns its end.
inline constexpr std::size_t kNumberTextMax = 24;
char* PutNumberText(CellFormat format, std::int64_t number, char* out);

// ---- columns ------------------------------------------------------------------

// Where a column's header and cells sit.
enum class ColumnAlign : std::uint8_t { Center, Left, Right };

struct ColumnDesc {
  UINT titleId = 0;        // string id of the header text
  int width = 100;         // pixels (the kind's first column width overrides column 0)
  CellFormat format = CellFormat::Text;
  CompareRule compare = CompareRule::TextNoCase;
  UINT sortCommand = 0;    // the View, Sort by command of this column (0: none)
  UINT printLabelId = 0;   // label of the print files (0: the title)
  int field = -1;          // position in the field list (-1: the column's index)
  ColumnAlign align = ColumnAlign::Center;
  bool printHeaderWidth = false;  // the formatted print keeps the header's width
};

// ---- criteria -----------------------------------------------------------------

// How a remembered value becomes a query parameter.
enum class ParamRule : std::uint8_t {
  Checked,          // selector 1 with the value, or "*" when it cannot be
                    // read, is empty or fails the check kind
  ClassList,        // selector 0 (left out) unless the value can be read and
                    // is a class list (IsClassList): then 1 and the value
  StarBlank,        // "*" (also a value that cannot be read, is empty or
                    // fails the check kind): selector 1 and no value, the
                    // template's blank alternative; any other value:
                    // selector 2 with the value
  Choice,           // the value picks an alternative of `choices` (exact
                    // compare), any other value `otherSel`; no value
};

// A value of a Choice criterion and the template alternative it selects.
struct ParamChoice {
  const char* value = "";
  std::int16_t sel = 0;
  std::int16_t selBelow = 0;  // below the criterion's level (0: sel)
};

struct CriterionDesc {
  UINT nameId = 0;  // string id of the value name ("admins_admin" ...)
  int check = 0;    // check kind of the remembered value (RegReadCheckedCriteria:
                    // the field checks' 1-8, the date, time and number forms
                    // 20-22 of client/regcrit.h; others none)
  int param = 0;    // 1-based parameter of the list query (0: none)
  ParamRule rule = ParamRule::Checked;
  std::span<const ParamChoice> choices{};  // Choice: the values and their alternatives
  std::int16_t otherSel = 0;               // Choice: any other value
  // A criterion gated by server level: below this level (version, release,
  // level, sublevel; all 0: no gate) a Choice takes its choices' selBelow,
  // and any other rule sends selector belowSel with no value.
  std::array<std::uint16_t, 4> level{0, 0, 0, 0};
  std::int16_t belowSel = 0;
};

// The query parameter of a criterion, from its remembered value read and
// checked by its rule; value receives the text the parameter points at
// (the caller keeps it while the parameter is used).
vrt::CmdParam CriterionParamOf(const CriterionDesc& c, std::string& value);
// Whether the program's server is below a criterion's level (false when it
// has none).
bool CriterionBelowLevel(const CriterionDesc& c);
// Whether the program's server is below that version, release, level and
// sublevel.
bool ServerBelow(std::uint16_t version, std::uint16_t release, std::uint16_t level, std::uint16_t sublevel);

// One test of the status bar's filter rule of a kind.
enum class FilterOp : std::uint8_t {
  Set,          // IsCriterionSet with the check kind
  NotValue,     // the value (its default when unreadable) differs exactly from `value`
  ClassesGiven, // the value is a class list: the query sends it (ParamRule::ClassList)
};
struct FilterTest {
  UINT nameId = 0;
  FilterOp op = FilterOp::Set;
  int check = 0;
  const char* value = "*";
  bool needsLevel21 = false;  // counts only when the server is not below 2.1.0.0
  bool andNext = false;       // holds only together with the next test
};

// The filter rule of a kind (component index 0-24; any other: none).
std::span<const FilterTest> FilterRule(int kind);

// ---- commands -----------------------------------------------------------------

enum class CmdRole : std::uint8_t {
  Selection,    // enabled with at least one selected row; the kind handles it
  Always,       // always enabled; the kind handles it
  Refresh,      // re-query (RefreshObject)
  SelectAll,    // CVrtView::SelectAll
  DeselectAll,  // CVrtView::DeselectAll
  Help,         // the application's help at `help`
  Print,        // the list's print-to-file dialog (enabled as Selection)
  Unavailable,  // always grayed: its dialog is not part of the program yet
                // (no handler; still removed below 1.2.0.0 when so marked)
};
struct CommandDesc {
  UINT id = 0;
  CmdRole role = CmdRole::Always;
  DWORD help = 0;
  bool downLevelRemoved = false;  // removed from the menu below the kind's removedBelow level
};

// ---- the kind -----------------------------------------------------------------

struct KindDesc {
  const char* name = "";        // class stem for the log ("CVrtAdm")
  int kind = -1;                // component index: the status bar's filter rule
  int slot = -1;                // main-frame open-view slot (-1: none)
  UINT templateId = 0;          // document template resource (menu, accelerators)
  UINT frameTitleId = 0;        // child-frame title
  UINT captionId = 129;         // main window caption while active
  QueryId query = QueryId::None;
  const FieldId* fields = nullptr;  // null: the template's own list
  std::span<const ColumnDesc> columns;
  std::span<const CriterionDesc> criteria;
  std::span<const CommandDesc> commands;
  UINT listId = 1001;           // child id of the list control
  UINT rowIcon = 0;             // icon of every row
  UINT openCommand = 0;         // posted by Enter (with a selection)
  UINT deleteCommand = 0;       // run by Delete (with a selection)
  UINT printCaptionId = 0;      // caption of the print dialog ("Nodes - Print to File";
                                // 0: the print title and string 501 " - Print to File")
  UINT printTitleId = 0;        // title line of the print file ("Nodes")
  int firstColumnWidth = 150;
  bool emptyOnNoMatch = true;   // code 11 is an empty list; false: its message is shown
  bool selectAllNeedsItems = false;  // Select All and Deselect All grayed on an empty list
  bool sortNeverGrayed = false;      // the sort commands stay enabled on an empty list
  // The document's MakeRow reads only the response row, the descriptor and
  // what the document held before the query began (and makes its rows in
  // its own room): past the first rows of a long answer they are then made
  // on a thread of their own while the answer is read (MakesRowsApart).
  bool makesRowsApart = false;
  // A refresh closes the dialogs of vanished objects as the user would: a
  // dialog with unapplied changes asks first (m_bConfirmClose untouched).
  bool refreshAsksBeforeClosing = false;
  int askAbove = 50;            // more selected rows than this ask message 8082
  // Open refills the list once its dialogs are made (their first queries
  // have updated the rows); not when the user cancelled the Open.
  bool refillAfterOpen = false;
  // Commands marked downLevelRemoved leave the menu on a server below this
  // level (version, release, level, sublevel).
  std::array<std::uint16_t, 4> removedBelow{1, 2, 0, 0};
  // Server message ids that, in any line of a failed query's answer, mean
  // an empty list as code 11 does ("KWR2034E").
  std::span<const char* const> emptyMessageIds;
};

// ---- services the kinds share -------------------------------------------------
// (The remembered values themselves: RegReadCriteriaText,
// RegReadCheckedCriteria and IsCriterionSet of client/regcrit.h.)

// Whether a privilege-class value is a comma-joined list of known class
// words (System, Analyst, Operator, Policy, Storage; case ignored). Only
// such a value restricts the query (ParamRule::ClassList), and only then
// does the status bar note a filter; "All", "*", nothing or anything else
// restricts nothing.
bool IsClassList(std::string_view value);
// Whether a value is a comma-joined list of words from the given set (case
// ignored; no empty word). The criteria that narrow a list to some of a
// fixed set of words ("ReadOnly,Offsite") send only such a value.
bool IsWordList(std::string_view value, std::span<const std::string_view> words);
// Whether the status bar shows "Filter criteria in effect" for a kind.
bool FilterInEffect(int kind);

// The open list view of each kind lives in a slot of the main frame; the
// frame hands its array over at start-up (null: views are not recorded).
void SetOpenViewSlots(CView** slots, int count);
CView** OpenViewSlot(int slot);

}  // namespace vrt::list
