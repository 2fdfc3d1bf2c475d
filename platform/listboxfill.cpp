#include "platform/listboxfill.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <QVariant>

#include <cstring>
#include <new>

#include "platform/qtbridge.h"

namespace vrt::gui {

FilledItem* FilledItem::Make(std::string_view text, DWORD_PTR data) {
  void* block = ::operator new(sizeof(FilledItem) + text.size());
  FilledItem* item = nullptr;
  try {
    item = ::new (block) FilledItem(static_cast<std::uint32_t>(text.size()), data);
  } catch (...) {
    ::operator delete(block);
    throw;
  }
  std::memcpy(static_cast<char*>(block) + sizeof(FilledItem), text.data(), text.size());
  return item;
}

QVariant FilledItem::data(int role) const {
  if ((role == Qt::DisplayRole || role == Qt::EditRole) && !m_textSet) return ToQ(Bytes());
  if (role == Qt::UserRole) return QVariant::fromValue<qulonglong>(m_data);
  return QListWidgetItem::data(role);
}

void FilledItem::setData(int role, const QVariant& value) {
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    m_textSet = true;
  } else if (role == Qt::UserRole) {
    m_data = static_cast<DWORD_PTR>(value.toULongLong());
  }
  QListWidgetItem::setData(role, value);
}

QListWidgetItem* FilledItem::clone() const {
  FilledItem* copy = Make(Bytes(), m_data);
  static_cast<QListWidgetItem&>(*copy) = *this;  // the toolkit's values and flags
  copy->m_textSet = m_textSet;
  return copy;
}

void FillEmptyList(QListWidget* list, std::span<const std::string_view> texts, std::span<const std::size_t> order,
                   std::span<const DWORD_PTR> data) {
  const bool withData = data.size() == texts.size();
  {
    const QSignalBlocker still(list->model());
    // The texts are taken in the list's order, which in a long list lies
    // all over the memory that holds them: each is asked for some items
    // before it is copied, and where its text lies before that, so that
    // the copying does not wait on the memory.
    constexpr std::size_t kAhead = 16;
    const std::size_t n = order.size();
    for (std::size_t k = 0; k < n; ++k) {
      if (k + 2 * kAhead < n) {
        const std::size_t later = order[k + 2 * kAhead];
        __builtin_prefetch(&texts[later]);
        if (withData) __builtin_prefetch(&data[later]);
      }
      if (k + kAhead < n) __builtin_prefetch(texts[order[k + kAhead]].data());
      const std::size_t i = order[k];
      list->insertItem(static_cast<int>(k), FilledItem::Make(texts[i], withData ? data[i] : 0));
    }
  }
  list->reset();
}

}  // namespace vrt::gui
