#include "platform/listboxfill.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/qtbridge.h"
#include "platform/textsort.h"

namespace vrt::gui {

namespace {

// The order of any texts (the toolkit's): each folded once, as
// QString::compare folds them unit by unit (texts with surrogate pairs,
// folded in pairs, are compared as they are), which spares folding every
// unit again in every one of a long list's comparisons.
std::vector<std::size_t> SortedFolded(const QStringList& texts) {
  struct Key {
    QString folded;
    bool plain;  // no surrogate: folded unit by unit
  };
  std::vector<Key> keys;
  keys.reserve(static_cast<std::size_t>(texts.size()));
  for (const QString& t : texts) {
    Key k{t, true};
    QChar* out = k.folded.data();  // detached: folded in place
    for (qsizetype u = 0; u < k.folded.size(); ++u) {
      const char16_t c = out[u].unicode();
      if (c < 0x80) {
        if (c >= u'A' && c <= u'Z') out[u] = QChar(static_cast<char16_t>(c + (u'a' - u'A')));
        continue;
      }
      if (out[u].isSurrogate()) {
        k.plain = false;
        break;
      }
      out[u] = out[u].toCaseFolded();
    }
    keys.push_back(std::move(k));
  }
  // The places are sorted, the keys stay where they are.
  std::vector<std::size_t> order(keys.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const Key& ka = keys[a];
    const Key& kb = keys[b];
    if (ka.plain && kb.plain) return QStringView(ka.folded).compare(QStringView(kb.folded), Qt::CaseSensitive) < 0;
    return QString::compare(texts[static_cast<qsizetype>(a)], texts[static_cast<qsizetype>(b)], Qt::CaseInsensitive) < 0;
  });
  return order;
}

// Whether a text's bytes are its ASCII characters, none of them 0: such
// texts sort by their bytes alone.
bool SortsByBytes(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(static_cast<unsigned char>(c) - 1) < 0x7F; });
}

}  // namespace

std::vector<std::size_t> SortedWithoutCase(std::span<const std::string_view> texts) {
  if (std::all_of(texts.begin(), texts.end(), SortsByBytes)) return textsort::SortedAsciiNoCase(texts);
  QStringList q;
  q.reserve(static_cast<qsizetype>(texts.size()));
  for (const std::string_view t : texts) q.push_back(ToQ(t));
  return SortedFolded(q);
}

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
    for (std::size_t k = 0; k < order.size(); ++k) {
      const std::size_t i = order[k];
      list->insertItem(static_cast<int>(k), FilledItem::Make(texts[i], withData ? data[i] : 0));
    }
  }
  list->reset();
}

}  // namespace vrt::gui
