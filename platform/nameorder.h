// The order in which the client sorts names, without regard to case: the
// collation of the user's locale, or (C, POSIX, or a locale the toolkit
// does not know) the client's case-blind order (textsort.h). A locale's
// order is each text's key compared byte by byte, made from a table of
// the locale's weights for the client's 256 characters, or, where a table
// cannot follow the collator, by the collator itself. Equal texts keep
// their order in every sort.
// Plain C++ (no toolkit); the platform works the orders out.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/textsort.h"

namespace vrt::textsort {

// The table of a locale's weights, and the keys it makes (the platform's
// own).
class NameTable;

class NameOrder {
 public:
  // A key of the collator's own for a text (without its ending 0 byte;
  // none of its bytes 0): keys compared byte by byte compare as the texts.
  using KeyMaker = std::function<void(std::string_view text, std::string& key)>;

  // The case-blind order (kCaseBlindRank).
  NameOrder();
  // A locale's order by its table.
  NameOrder(std::string locale, std::shared_ptr<const NameTable> table);
  // A locale's order by its collator's keys.
  NameOrder(std::string locale, KeyMaker keys);
  ~NameOrder();

  // The locale's name ("C" for the case-blind order).
  const std::string& Locale() const { return m_locale; }
  // Whether each byte compares by its case-blind rank alone (the
  // case-blind order): texts then sort by their bytes' ranks as they are.
  bool ByRanks() const { return m_byRanks; }
  // Whether the table or the collator's keys make the keys.
  bool ByTable() const { return m_table != nullptr; }

  // Negative, 0 or positive as a sorts before b, with it or after it.
  int Compare(std::string_view a, std::string_view b) const {
    return m_byRanks ? CompareCaseBlind(a, b) : CompareByKeys(a, b);
  }
  int Compare(const char* a, const char* b) const {
    return m_byRanks ? CompareCaseBlind(a, b) : CompareByKeys(a, b);
  }
  // The text's key (the table's or the collator's; for the case-blind
  // order its ranks), none of its bytes 0: keys compared byte by byte, a
  // key that ends first first, compare as their texts. Appended to key.
  void AppendKey(std::string_view text, std::string& key) const;
  // A copy of the text's key kept in the blocks, followed by a 0 byte:
  // copies compared as they are compare as the texts do in this order.
  std::string_view KeepKey(std::string_view text, TextBlocks& blocks) const;

 private:
  int CompareByKeys(std::string_view a, std::string_view b) const;

  std::string m_locale;
  bool m_byRanks = true;
  std::shared_ptr<const NameTable> m_table;
  KeyMaker m_keys;
};

namespace detail {
extern std::atomic<const NameOrder*> g_names;
const NameOrder& FirstNames();
}  // namespace detail

// The order of names in force: at first the environment's locale's
// (CollationLocaleOfEnvironment()), unless UseNames chose one before. Made
// at the first call, unless PrepareNames made it, or is making it (the
// call then waits for it).
inline const NameOrder& Names() {
  const NameOrder* n = detail::g_names.load(std::memory_order_acquire);
  return n != nullptr ? *n : detail::FirstNames();
}
// Starts making the environment's order of names on a thread of its own,
// unless an order is in force or being made: the program calls it once its
// main window is up, so that the order is ready by the user's first sort.
// The environment's order reads, and keeps, what the check of its table
// found in the user's cache folder ($XDG_CACHE_HOME/vorn, else
// ~/.cache/vorn), under the collator's version and the locale. Called on
// the thread of the windows; an order still being made when the program
// ends is stopped and waited for.
void PrepareNames();
// Puts an order in force (kept to the end of the program); one being made
// is stopped first.
void UseNames(std::shared_ptr<const NameOrder> order);
// No order in force, as when the program starts (one being made is
// stopped): the next Names() or PrepareNames() makes the environment's
// again. For benchmarks of the first sort of a session; every order put
// aside is kept.
void ForgetNames();

// The order of names of a locale named as the environment names it
// ("de_DE.UTF-8", "sv_SE", "C"): the toolkit's collation of that locale
// without regard to case; the case-blind order for "C", "POSIX", an empty
// name, or a locale the toolkit does not know. Made by the platform.
std::shared_ptr<const NameOrder> NameOrderOf(std::string_view locale);
// The locale the environment names for collation: LC_ALL, else
// LC_COLLATE, else LANG (the first that is set and not empty; "C" when
// none is).
std::string CollationLocaleOfEnvironment();

// Texts in the order of names in force (Names()).
inline int CompareNames(std::string_view a, std::string_view b) { return Names().Compare(a, b); }
inline int CompareNames(const char* a, const char* b) { return Names().Compare(a, b); }

// The places of the texts in the order of names (any bytes, 0 among them
// too), equal ones in the order given: the order of a sorted list box,
// which AddString keeps one text at a time.
std::vector<std::size_t> SortedNames(std::span<const std::string_view> texts, const NameOrder& order = Names());

}  // namespace vrt::textsort
