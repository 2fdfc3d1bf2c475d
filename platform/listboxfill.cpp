#include "platform/listboxfill.h"

#include <QListWidget>
#include <QSignalBlocker>
#include <QVariant>

#include <algorithm>
#include <bit>
#include <cstring>

namespace vrt::gui {

namespace {

// QString::compare without regard to case folds each unit; an ASCII text's
// units are its bytes, and folding one is taking it to lower case.
unsigned char FoldAscii(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c; }

// The order of ASCII texts by their folded bytes, each text keyed by its
// first 16 folded bytes as two numbers that compare as the bytes do: most
// comparisons of a long list end within the keys, which lie side by side,
// without reading the texts.
std::vector<std::size_t> SortedAscii(const std::vector<std::string>& texts) {
  struct Key {
    std::uint64_t head[2];
    std::uint32_t place;
  };
  std::vector<Key> keys(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    unsigned char b[16] = {};
    const std::string& t = texts[i];
    for (std::size_t k = 0; k < sizeof b && k < t.size(); ++k) b[k] = FoldAscii(static_cast<unsigned char>(t[k]));
    std::uint64_t h[2];
    std::memcpy(h, b, sizeof h);
    if constexpr (std::endian::native == std::endian::little) {
      h[0] = __builtin_bswap64(h[0]);
      h[1] = __builtin_bswap64(h[1]);
    }
    keys[i] = Key{{h[0], h[1]}, static_cast<std::uint32_t>(i)};
  }
  std::stable_sort(keys.begin(), keys.end(), [&texts](const Key& a, const Key& b) {
    if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
    if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
    // Alike in the keys: alike in their first bytes up to 16 or where the
    // shorter ends (a 0 byte of a text and the key's room after a text's
    // end look alike); the rest decides, a text that ends first first.
    const std::string& x = texts[a.place];
    const std::string& y = texts[b.place];
    const std::size_t from = std::min({std::size_t{16}, x.size(), y.size()});
    return std::lexicographical_compare(x.begin() + static_cast<std::ptrdiff_t>(from), x.end(),
                                        y.begin() + static_cast<std::ptrdiff_t>(from), y.end(),
                                        [](char p, char q) {
                                          return FoldAscii(static_cast<unsigned char>(p)) <
                                                 FoldAscii(static_cast<unsigned char>(q));
                                        });
  });
  std::vector<std::size_t> order(keys.size());
  for (std::size_t k = 0; k < keys.size(); ++k) order[k] = keys[k].place;
  return order;
}

// The same order of any texts: each folded once, as QString::compare
// folds them unit by unit (texts with surrogate pairs, folded in pairs,
// are compared as they are), which spares folding every unit again in
// every one of a long list's comparisons.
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

}  // namespace

bool IsAscii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::vector<std::size_t> SortedWithoutCase(const std::vector<std::string>& texts, const QStringList& q) {
  return std::all_of(texts.begin(), texts.end(), IsAscii) ? SortedAscii(texts) : SortedFolded(q);
}

QVariant FilledItem::data(int role) const {
  if (role == Qt::DisplayRole || role == Qt::EditRole) return m_text;
  if (role == Qt::UserRole) return QVariant::fromValue<qulonglong>(m_data);
  return QListWidgetItem::data(role);
}

void FilledItem::setData(int role, const QVariant& value) {
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    m_text = value.toString();
  } else if (role == Qt::UserRole) {
    m_data = static_cast<DWORD_PTR>(value.toULongLong());
  }
  QListWidgetItem::setData(role, value);
}

void FillEmptyList(QListWidget* list, const QStringList& texts, std::span<const std::size_t> order,
                   std::span<const DWORD_PTR> data) {
  const bool withData = data.size() == static_cast<std::size_t>(texts.size());
  {
    const QSignalBlocker still(list->model());
    for (std::size_t k = 0; k < order.size(); ++k) {
      const std::size_t i = order[k];
      list->insertItem(static_cast<int>(k), new FilledItem(texts[static_cast<qsizetype>(i)], withData ? data[i] : 0));
    }
  }
  list->reset();
}

}  // namespace vrt::gui
