#include "platform/listctrl_core.h"

#include <algorithm>

namespace vrt {

namespace {
const std::string kEmpty;
}

int ListCore::insert(int at, ListItem it) {
  if (at < 0 || at > size()) at = size();
  const unsigned st = it.state & kLvisStateMask;
  it.state &= ~kLvisStateMask;
  it.texts = -1;  // texts are stored afterwards, by setStoredText
  items_.insert(items_.begin() + at, std::move(it));
  if (focus_ >= at) ++focus_;
  if (anchor_ >= at) ++anchor_;
  // Counted through applyState so the counters and the single focus stay
  // right; an item being born is not a change anyone is told about.
  if (st != 0) applyState(at, st, false);
  return at;
}

int ListCore::append(std::span<const std::intptr_t> data, int firstImage, std::uint32_t callbackMask) {
  const int first = size();
  if (data.empty()) return first;
  const std::size_t need = items_.size() + data.size();
  if (need > items_.capacity()) items_.reserve(std::max(need, 2 * items_.capacity()));
  // Appended items hold no state: the focus and the anchor stay where they are.
  items_.resize(need);
  ListItem* out = items_.data() + first;
  for (std::size_t k = 0; k < data.size(); ++k) {
    out[k].image = firstImage < 0 ? -1 : firstImage + static_cast<int>(k);
    out[k].data = data[k];
    out[k].callbackMask = callbackMask;
  }
  return first;
}

bool ListCore::erase(int i) {
  if (!valid(i)) return false;
  if (item(i).state & kLvisSelected) --selected_;
  if (const std::int32_t t = item(i).texts; t >= 0) {
    texts_[static_cast<std::size_t>(t)].clear();
    freeTexts_.push_back(t);
  }
  if (focus_ == i)
    focus_ = -1;
  else if (focus_ > i)
    --focus_;
  if (anchor_ == i)
    anchor_ = -1;
  else if (anchor_ > i)
    --anchor_;
  items_.erase(items_.begin() + i);
  return true;
}

void ListCore::clear() {
  items_.clear();
  texts_.clear();
  freeTexts_.clear();
  selected_ = 0;
  focus_ = -1;
  anchor_ = -1;
}

const std::string& ListCore::storedText(int i, int sub) const {
  if (!valid(i) || sub < 0) return kEmpty;
  const std::int32_t at = item(i).texts;
  if (at < 0) return kEmpty;
  const std::vector<std::string>& t = texts_[static_cast<std::size_t>(at)];
  if (static_cast<std::size_t>(sub) >= t.size()) return kEmpty;
  return t[static_cast<std::size_t>(sub)];
}

bool ListCore::setStoredText(int i, int sub, std::string text) {
  if (!valid(i) || sub < 0) return false;
  std::int32_t& at = items_[static_cast<std::size_t>(i)].texts;
  if (at < 0) {
    if (!freeTexts_.empty()) {
      at = freeTexts_.back();
      freeTexts_.pop_back();
    } else {
      at = static_cast<std::int32_t>(texts_.size());
      texts_.emplace_back();
    }
  }
  std::vector<std::string>& t = texts_[static_cast<std::size_t>(at)];
  if (static_cast<std::size_t>(sub) >= t.size()) t.resize(static_cast<std::size_t>(sub) + 1);
  t[static_cast<std::size_t>(sub)] = std::move(text);
  return true;
}

bool ListCore::setCallbackText(int i, int sub, bool on) {
  if (!valid(i) || sub < 0 || sub >= 32) return false;
  auto& m = items_[static_cast<std::size_t>(i)].callbackMask;
  if (on)
    m |= (1u << sub);
  else
    m &= ~(1u << sub);
  return true;
}

bool ListCore::setImage(int i, int image) {
  if (!valid(i)) return false;
  items_[static_cast<std::size_t>(i)].image = image;
  return true;
}

bool ListCore::setData(int i, std::intptr_t data) {
  if (!valid(i)) return false;
  items_[static_cast<std::size_t>(i)].data = data;
  return true;
}

void ListCore::applyState(int i, unsigned newState, bool report) {
  ListItem& it = items_[static_cast<std::size_t>(i)];
  const unsigned old = it.state;
  if (old == newState) return;
  // Only one item holds the focus: taking it moves it away from the other.
  if ((newState & kLvisFocused) && !(old & kLvisFocused)) {
    if (focus_ >= 0 && focus_ != i) applyState(focus_, items_[static_cast<std::size_t>(focus_)].state & ~kLvisFocused, report);
    focus_ = i;
  } else if (!(newState & kLvisFocused) && (old & kLvisFocused)) {
    focus_ = -1;
  }
  if ((newState & kLvisSelected) && !(old & kLvisSelected)) ++selected_;
  if (!(newState & kLvisSelected) && (old & kLvisSelected)) --selected_;
  it.state = newState;
  if (report && sink_) sink_({i, old, newState});
}

bool ListCore::setStateGeneral(int i, unsigned state, unsigned mask) {
  mask &= kLvisStateMask;
  if (i >= 0) {
    if (!valid(i)) return false;
    const unsigned old = item(i).state;
    applyState(i, (old & ~mask) | (state & mask), true);
    return true;
  }
  if (i != -1) return false;
  // All items. The focus belongs to one item only, so "focus all" is
  // not a thing: only its removal applies to every item.
  if ((state & mask & kLvisFocused) != 0) mask &= ~kLvisFocused;
  int changed = 0, last = -1;
  unsigned lastOld = 0;
  for (int k = 0; k < size(); ++k) {
    const unsigned old = item(k).state;
    const unsigned now = (old & ~mask) | (state & mask);
    if (now == old) continue;
    applyState(k, now, false);
    ++changed;
    last = k;
    lastOld = old;
  }
  if (changed == 1 && sink_)
    sink_({last, lastOld, item(last).state});
  else if (changed > 1 && sink_)
    sink_({-1, 0, state & mask});
  return true;
}

int ListCore::nextWithState(int start, unsigned stateBits) const {
  stateBits &= kLvisStateMask;
  if (start < -1) start = -1;
  if (stateBits == kLvisFocused) {
    // The focus is one known item: no walk needed.
    return focus_ > start ? focus_ : -1;
  }
  if (stateBits & kLvisSelected) {
    if (selected_ == 0) return -1;
  }
  for (int k = start + 1; k < size(); ++k)
    if ((item(k).state & stateBits) == stateBits) return k;
  return -1;
}

void stableSortIndices(std::vector<int>& order,
                       const std::function<bool(int, int)>& less) {
  const std::size_t n = order.size();
  if (n < 2) return;
  std::vector<int> buf(n);
  // Short runs by insertion with a guarded inner loop, then merges of
  // doubling width. Both take the left element unless the right one is
  // strictly less, which keeps equal items in their order.
  constexpr std::size_t kRun = 16;
  for (std::size_t lo = 0; lo < n; lo += kRun) {
    const std::size_t hi = std::min(lo + kRun, n);
    for (std::size_t i = lo + 1; i < hi; ++i) {
      const int v = order[i];
      std::size_t j = i;
      while (j > lo && less(v, order[j - 1])) {
        order[j] = order[j - 1];
        --j;
      }
      order[j] = v;
    }
  }
  std::vector<int>* src = &order;
  std::vector<int>* dst = &buf;
  for (std::size_t width = kRun; width < n; width *= 2) {
    for (std::size_t lo = 0; lo < n; lo += 2 * width) {
      const std::size_t mid = std::min(lo + width, n);
      const std::size_t hi = std::min(lo + 2 * width, n);
      std::size_t a = lo, b = mid, o = lo;
      while (a < mid && b < hi) {
        if (less((*src)[b], (*src)[a]))
          (*dst)[o++] = (*src)[b++];
        else
          (*dst)[o++] = (*src)[a++];
      }
      while (a < mid) (*dst)[o++] = (*src)[a++];
      while (b < hi) (*dst)[o++] = (*src)[b++];
    }
    std::swap(src, dst);
  }
  if (src != &order) order.swap(*src);
}

void ListCore::sort(const Compare& cmp) {
  if (size() < 2 || !cmp) return;
  std::vector<int> order(items_.size());
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
  // Snapshot of the item data: the comparator may look at the list while
  // it runs, and must see the items as they were.
  std::vector<std::intptr_t> keys(items_.size());
  for (std::size_t k = 0; k < keys.size(); ++k) keys[k] = items_[k].data;
  stableSortIndices(order, [&](int a, int b) {
    return cmp(keys[static_cast<std::size_t>(a)], keys[static_cast<std::size_t>(b)]) < 0;
  });
  applyOrder(order);
}

bool ListCore::reorder(const std::vector<int>& order) {
  if (order.size() != items_.size()) return false;
  seen_.assign(order.size(), 0);
  for (int k : order) {
    if (!valid(k) || seen_[static_cast<std::size_t>(k)]) return false;
    seen_[static_cast<std::size_t>(k)] = 1;
  }
  applyOrder(order);
  return true;
}

void ListCore::applyOrder(const std::vector<int>& order) {
  int focus = -1;
  if (items_.size() <= kReorderInPlace) {
    // A list the caches hold follows the permutation's cycles in place:
    // place p takes the item at order[p], each item moved once. No array
    // of the list's size is taken afresh, which a window's first sort
    // would wait on the system for, page by page.
    const std::size_t n = items_.size();
    seen_.assign(n, 0);
    for (std::size_t start = 0; start < n; ++start) {
      if (seen_[start] != 0) continue;
      const ListItem first = items_[start];
      std::size_t p = start;
      for (;;) {
        seen_[p] = 1;
        const auto from = static_cast<std::size_t>(order[p]);
        if (from == start) {
          items_[p] = first;
          break;
        }
        items_[p] = items_[from];
        p = from;
      }
    }
    for (std::size_t p = 0; p < n && focus < 0; ++p) {
      if ((items_[p].state & kLvisFocused) != 0) focus = static_cast<int>(p);
    }
  } else {
    // A longer one is gathered into a new array, place by place: the reads
    // of the items do not wait on one another. (Following the permutation's
    // cycles in place reads each item only once the one before is in: on a
    // list longer than the caches hold, one wait for memory after another.)
    // The items stay as they were when there is no memory for the array.
    std::vector<ListItem> sorted;
    sorted.reserve(items_.size());
    for (const int k : order) {
      const ListItem& it = items_[static_cast<std::size_t>(k)];
      if (focus < 0 && (it.state & kLvisFocused) != 0) focus = static_cast<int>(sorted.size());
      sorted.push_back(it);
    }
    items_.swap(sorted);
  }
  anchor_ = -1;
  focus_ = focus;
}

void ListCore::setFocusTo(int i) {
  if (valid(i)) setState(i, kLvisFocused, kLvisFocused);
}

void ListCore::selectRange(int lo, int hi, bool keepOthers) {
  if (lo > hi) std::swap(lo, hi);
  lo = std::max(lo, 0);
  hi = std::min(hi, size() - 1);
  if (!keepOthers) {
    // Items leaving the selection: reported one by one when there is one,
    // as a single all-items change when there are more.
    int leaving = 0, last = -1;
    unsigned lastOld = 0;
    for (int k = 0; k < size(); ++k) {
      if ((k < lo || k > hi) && (item(k).state & kLvisSelected)) {
        lastOld = item(k).state;
        applyState(k, lastOld & ~kLvisSelected, false);
        ++leaving;
        last = k;
      }
    }
    if (leaving == 1 && sink_)
      sink_({last, lastOld, item(last).state});
    else if (leaving > 1 && sink_)
      sink_({-1, 0, 0});
  }
  // The owner hears of each item as it is selected and may change the
  // list meanwhile: the bounds are checked again on every step.
  for (int k = lo; k <= hi && k < size(); ++k)
    if (!(item(k).state & kLvisSelected)) setState(k, kLvisSelected, kLvisSelected);
}

void ListCore::userClick(int i, bool ctrl, bool shift) {
  if (!valid(i)) {
    if (!ctrl && !shift) setState(-1, 0, kLvisSelected);
    return;
  }
  if (shift) {
    // Without an anchor of the user's, the range starts at the focus.
    const int from = valid(anchor_) ? anchor_ : valid(focus_) ? focus_ : i;
    selectRange(from, i, ctrl);
    setFocusTo(i);
    if (!valid(anchor_)) anchor_ = from;
    return;
  }
  if (ctrl) {
    setState(i, item(i).state ^ kLvisSelected, kLvisSelected);
  } else {
    selectRange(i, i, false);
  }
  setFocusTo(i);
  anchor_ = i;
}

void ListCore::userMoveFocus(int i, bool ctrl, bool shift) {
  if (!valid(i)) return;
  if (shift) {
    const int from = valid(anchor_) ? anchor_ : valid(focus_) ? focus_ : i;
    selectRange(from, i, ctrl);
    if (!valid(anchor_)) anchor_ = from;
  } else if (!ctrl) {
    selectRange(i, i, false);
    anchor_ = i;
  }
  setFocusTo(i);
}

void ListCore::userSpace(bool ctrl) {
  if (!valid(focus_)) return;
  if (ctrl)
    setState(focus_, item(focus_).state ^ kLvisSelected, kLvisSelected);
  else
    setState(focus_, kLvisSelected, kLvisSelected);
  anchor_ = focus_;
}

int ListCore::insertColumn(int at, ListColumn col) {
  if (at < 0 || at > columnCount()) at = columnCount();
  columns_.insert(columns_.begin() + at, std::move(col));
  return at;
}

bool ListCore::eraseColumn(int c) {
  if (c < 0 || c >= columnCount()) return false;
  columns_.erase(columns_.begin() + c);
  return true;
}

bool ListCore::setColumnWidth(int c, int width) {
  if (c < 0 || c >= columnCount()) return false;
  columns_[static_cast<std::size_t>(c)].width = width;
  return true;
}

bool ListCore::setColumnPlaces(int c, int places) {
  if (c < 0 || c >= columnCount() || places < 0) return false;
  columns_[static_cast<std::size_t>(c)].places = places;
  return true;
}

}  // namespace vrt
