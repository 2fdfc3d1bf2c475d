// Platform sources only: a list box filled with many texts at once (a
// Delete dialog of every row of a long list). An empty box takes its items
// in one change, each item keeping its text and data itself.
#pragma once

#include <QListWidgetItem>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/wintypes.h"

namespace vrt::gui {

// An item of a list box filled at once: its text and its data are members
// of its own, not entries in the toolkit's list of values per item, which
// takes memory blocks and time of its own for every item of a long list.
// The text is kept as the bytes it was given, in the item's own block
// (the toolkit's string of it is made when it is asked for: for the rows
// in sight, not for every item of the list). A change of either goes
// through the toolkit's own keeping as well, so the list hears of it as of
// any item's; a text set so is the toolkit's to keep from then on.
class FilledItem : public QListWidgetItem {
 public:
  static FilledItem* Make(std::string_view text, DWORD_PTR data);
  // Made in a block of its own size and its text's.
  static void operator delete(void* p) { ::operator delete(p); }

  QVariant data(int role) const override;
  void setData(int role, const QVariant& value) override;
  QListWidgetItem* clone() const override;

 private:
  FilledItem(std::uint32_t size, DWORD_PTR data) : m_data(data), m_size(size) {}
  // The text's bytes, right after the item.
  std::string_view Bytes() const { return {reinterpret_cast<const char*>(this + 1), m_size}; }

  DWORD_PTR m_data;
  std::uint32_t m_size;  // a list's text is far shorter
  bool m_textSet = false;
};

// Fills an empty list with the texts (shown as ToQ) in the order of
// `order` (their places), each with data[place] when data has one value
// per text: the model is changed item by item without telling anyone, and
// the view then starts afresh on the filled model, as on a new one.
void FillEmptyList(QListWidget* list, std::span<const std::string_view> texts, std::span<const std::size_t> order,
                   std::span<const DWORD_PTR> data);

}  // namespace vrt::gui
