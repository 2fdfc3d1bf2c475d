// The data behind a report-style list control: items with their state,
// image, item data and (optionally) stored texts, the column set, and the
// operations whose cost matters for long lists: appending, counting the
// selection, walking the selection and sorting.
//
// Plain C++ on purpose: the widget (listctrl.h) renders it through a Qt
// model, and the tests and the benchmark drive it directly.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace vrt {

// Item state bits and search flags, with the values the client code uses.
inline constexpr unsigned kLvisFocused = 0x0001;
inline constexpr unsigned kLvisSelected = 0x0002;
inline constexpr unsigned kLvisStateMask = kLvisFocused | kLvisSelected;

struct ListColumn {
  std::string heading;
  int width = 100;
  int format = 0;   // 0 left, 1 right, 2 centre
  int subItem = 0;  // which text of an item this column shows
  // The column's texts are numbers right-aligned in this many places
  // (0: plain texts); see CListCtrl::SetColumnPlaces.
  int places = 0;
};

struct ListItem {
  unsigned state = 0;
  int image = -1;
  std::intptr_t data = 0;
  // Bit k set: the text of sub-item k comes from the owner on demand.
  std::uint32_t callbackMask = 0;
  // Where the core keeps the item's stored texts (-1: none, as for items
  // whose texts all come on demand), so a long list of callback items
  // costs three words per row.
  std::int32_t texts = -1;
};

// One state change of one item, or of all items (item == -1).
struct ListStateChange {
  int item;
  unsigned oldState;
  unsigned newState;
};

class ListCore {
 public:
  using ChangeSink = std::function<void(const ListStateChange&)>;
  // Negative: a first. Any result is tolerated: the sort stays a
  // permutation and finishes even when the answers contradict each other.
  using Compare = std::function<int(std::intptr_t a, std::intptr_t b)>;

  void setChangeSink(ChangeSink sink) { sink_ = std::move(sink); }

  int size() const { return static_cast<int>(items_.size()); }
  bool valid(int i) const { return i >= 0 && i < size(); }
  const ListItem& item(int i) const { return items_[static_cast<std::size_t>(i)]; }

  // Makes room for that many items (a long list about to be filled).
  void reserve(int count) {
    if (count > 0) items_.reserve(static_cast<std::size_t>(count));
  }
  // Inserts before `at` (clamped to the end); returns the index.
  int insert(int at, ListItem item);
  // Appends an item for each of data, alike but for their data, data[k]
  // for the k-th, and their image, firstImage + k (-1: none); no state,
  // and the texts of the sub-items in callbackMask on demand. The index of
  // the first.
  int append(std::span<const std::intptr_t> data, int firstImage, std::uint32_t callbackMask);
  bool erase(int i);
  void clear();

  // Texts stored for an item (empty when none is stored).
  const std::string& storedText(int i, int sub) const;
  bool setStoredText(int i, int sub, std::string text);
  bool isCallbackText(int i, int sub) const {
    return valid(i) && sub >= 0 && sub < 32 && (item(i).callbackMask >> sub & 1u);
  }
  bool setCallbackText(int i, int sub, bool on);

  bool setImage(int i, int image);
  bool setData(int i, std::intptr_t data);

  unsigned state(int i, unsigned mask) const {
    return valid(i) ? (item(i).state & mask) : 0;
  }
  // Changes the bits of `mask` to those of `state`, on one item or on all
  // (i == -1). Every item whose state really changes is reported; the
  // all-items form reports one change with item -1 when more than one
  // item changed. Returns false for a bad index.
  bool setState(int i, unsigned state, unsigned mask) {
    ListStateChange change;
    if (!setSelectionUntold(i, state, mask, change)) return setStateGeneral(i, state, mask);
    if (sink_) sink_(change);
    return true;
  }
  // How far on setSelectionUntold asks for items ahead of their turn.
  static constexpr std::size_t kAheadBytes = 16 * sizeof(ListItem);
  // The first part of setState, inline (Select All passes here once per
  // row): a change of the selection alone of one item is made, with the
  // counters, and given back instead of being told to the sink; the
  // caller tells it. False, and nothing changes, for any other call.
  bool setSelectionUntold(int i, unsigned state, unsigned mask, ListStateChange& change) {
    // The item's place in bytes against the items' bytes: one compare,
    // also for i < 0 (whose place wraps far beyond any list).
    const std::size_t at = static_cast<std::size_t>(i) * sizeof(ListItem);
    if (at >= static_cast<std::size_t>(reinterpret_cast<const char*>(items_.data() + items_.size()) -
                                       reinterpret_cast<const char*>(items_.data())))
      return false;
    ListItem& it = *reinterpret_cast<ListItem*>(reinterpret_cast<char*>(items_.data()) + at);
    // Rows are mostly changed one after another (Select All): the items a
    // few rows on are asked for now, so they are at hand when their turn
    // comes. (A prefetch past the end is harmless; the address is formed
    // as a number.)
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(&it) + kAheadBytes), 1);
    const unsigned old = it.state;
    const unsigned now = (old & ~(mask & kLvisStateMask)) | (state & mask & kLvisStateMask);
    if (now == old || ((now ^ old) & kLvisFocused) != 0) return false;
    selected_ += static_cast<int>((now & kLvisSelected) / kLvisSelected) * 2 - 1;  // +1 or -1, with no branch
    it.state = now;
    change = {i, old, now};
    return true;
  }

  int selectedCount() const { return selected_; }
  int focused() const { return focus_; }

  // Next item after `start` (-1: from the first) with all the state bits
  // of `stateBits`; with no bits, simply the next item. -1 when none.
  int nextWithState(int start, unsigned stateBits) const;

  // Stable sort of the items by their item data.
  void sort(const Compare& cmp);
  // Puts the items in a given order: order[k] is the present index of the
  // item that goes to place k. False (and nothing changes) unless order is
  // a permutation of the items.
  bool reorder(const std::vector<int>& order);

  // What the user's mouse and keys do in a multiple-selection list.
  // Click: `ctrl` toggles the item, `shift` selects from the anchor to it
  // (adding to the selection with both); a plain click selects it alone.
  // The item gets the focus; -1 (a click on no item) clears the selection
  // unless a modifier is held.
  void userClick(int i, bool ctrl, bool shift);
  // A key moved the focus to `i`: plain selects it alone, shift selects
  // the range from the anchor, ctrl only moves the focus.
  void userMoveFocus(int i, bool ctrl, bool shift);
  // Space on the focused item: ctrl toggles it, plain selects it.
  void userSpace(bool ctrl);
  int anchor() const { return anchor_; }

  // Columns.
  int columnCount() const { return static_cast<int>(columns_.size()); }
  bool hasColumns() const { return !columns_.empty(); }
  const ListColumn& column(int c) const { return columns_[static_cast<std::size_t>(c)]; }
  int insertColumn(int at, ListColumn col);
  bool eraseColumn(int c);
  bool setColumnWidth(int c, int width);
  bool setColumnPlaces(int c, int places);

 private:
  bool setStateGeneral(int i, unsigned state, unsigned mask);
  void applyState(int i, unsigned newState, bool report);
  // Selects [lo, hi]; without keepOthers everything else is deselected.
  void selectRange(int lo, int hi, bool keepOthers);
  void setFocusTo(int i);
  // Takes the items in the order of the indices (a permutation).
  void applyOrder(const std::vector<int>& order);
  // The most items a reorder moves in place (a list the caches hold).
  static constexpr std::size_t kReorderInPlace = std::size_t{1} << 15;

  std::vector<ListItem> items_;
  // Stored texts by sub-item of the items that have any (ListItem::texts),
  // and the places that erased items left.
  std::vector<std::vector<std::string>> texts_;
  std::vector<std::int32_t> freeTexts_;
  // Marks of a reorder's check (kept: a long list is sorted again and again).
  std::vector<unsigned char> seen_;
  std::vector<ListColumn> columns_;
  int selected_ = 0;
  int focus_ = -1;
  int anchor_ = -1;
  ChangeSink sink_;
};

// Stable merge sort of a permutation that stays safe with a comparator
// that is not a strict weak order: every index it touches is bounded by
// the loop, never by what the comparator answered.
void stableSortIndices(std::vector<int>& order,
                       const std::function<bool(int, int)>& less);

}  // namespace vrt
