// Internal to the window layer: the type-ahead of the list control, the
// list box and the tree. Letters typed one soon after the other find the
// next item whose text begins with them; a pause starts a new search. The
// time of each key comes from a clock tests may replace.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vrt::gui {

// Milliseconds on the type-ahead's clock: a steady clock, or the one given
// (nullptr gives the steady clock back).
std::uint64_t TypeAheadNow();
void SetTypeAheadClock(std::function<std::uint64_t()> clock);

class TypeAhead {
 public:
  // Keys further apart than this begin a new search.
  static constexpr std::uint64_t kPauseMs = 1000;

  // A typed character at time `now` in a list of `count` items whose item
  // `current` has the focus (-1: none). Returns the item to go to, -1 when
  // no text begins with what was typed. The first character of a search,
  // and the same character typed again and again, look from the item after
  // the current one, so that they step through the items beginning with
  // it; a longer search looks from the current item on. Letters match
  // without regard to case; the search goes round the end.
  int Key(char c, std::uint64_t now, int count, int current, const std::function<std::string(int)>& textOf);
  // Whether a character typed at `now` goes on with the search under way:
  // a blank is then part of the name searched for ("DATABASE RECOVERY
  // LOG"), else the list's own key.
  bool Continues(std::uint64_t now) const { return !typed_.empty() && now >= last_ && now - last_ <= kPauseMs; }
  // Whether a typed character is one the search takes at `now`.
  bool Takes(char c, std::uint64_t now) const {
    return static_cast<unsigned char>(c) > ' ' ? c != '\x7f' : c == ' ' && Continues(now);
  }

 private:
  std::string typed_;
  std::uint64_t last_ = 0;
};

}  // namespace vrt::gui
