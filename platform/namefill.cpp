#include "platform/namefill.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vrt::textsort {

PendingNames::Head PendingNames::HeadOf(std::string_view key) {
  unsigned char b[16] = {};
  std::memcpy(b, key.data(), std::min(key.size(), sizeof b));
  Head h;
  std::memcpy(h.word, b, sizeof h.word);
  if constexpr (std::endian::native == std::endian::little) {
    h.word[0] = __builtin_bswap64(h.word[0]);
    h.word[1] = __builtin_bswap64(h.word[1]);
  }
  return h;
}

bool PendingNames::After(const Head& a, const char* aKey, std::size_t aLength, const Head& b, std::string_view bKey) {
  if (a.word[0] != b.word[0]) return a.word[0] > b.word[0];
  if (a.word[1] != b.word[1]) return a.word[1] > b.word[1];
  // Alike in their first 16 bytes (a key that ends within them ends there
  // in both): the rest decides.
  if (aLength <= 16 || bKey.size() <= 16) return aLength > bKey.size();
  return std::string_view(aKey + 16, aLength - 16).compare(bKey.substr(16)) > 0;
}

PendingNames::Name PendingNames::NameOf(const Entry& e) {
  void* item = nullptr;
  std::memcpy(&item, e.text - sizeof item, sizeof item);
  return Name{{e.text, e.textLength}, {e.key, e.keyLength}, item};
}

std::size_t PendingNames::Before(std::size_t chunk) const {
  // Summed in 32 bits, which hold far more names than a control.
  std::uint32_t sum = 0;
  const std::size_t group = chunk / kGroup;
  for (std::size_t g = 0; g < group; ++g) sum += m_groupSizes[g];
  for (std::size_t c = group * kGroup; c < chunk; ++c) sum += m_sizes[c];
  return sum;
}

std::pair<std::size_t, std::size_t> PendingNames::UpperBound(const Head& head, std::string_view key) const {
  if (m_size == 0) return {0, 0};
  const auto lastAfter = [&](std::size_t c) {
    const Entry& last = m_chunks[c].back();
    return After(m_lastHeads[c], last.key, last.keyLength, head, key);
  };
  // Names coming in order go after the last at once.
  if (!lastAfter(m_chunks.size() - 1)) return {m_chunks.size() - 1, m_chunks.back().size()};
  // The first chunk whose last entry sorts after the key.
  std::size_t lo = 0, hi = m_chunks.size() - 1;
  while (lo < hi) {
    const std::size_t mid = (lo + hi) / 2;
    if (lastAfter(mid))
      hi = mid;
    else
      lo = mid + 1;
  }
  const Chunk& c = m_chunks[lo];
  const auto at = std::partition_point(c.begin(), c.end(), [&](const Entry& e) {
    return !After(e.head, e.key, e.keyLength, head, key);
  });
  return {lo, static_cast<std::size_t>(at - c.begin())};
}

std::string_view PendingNames::Keep(std::string_view text, const NameOrder& order, void* item) {
  if (m_size == 0) m_order = &order;
  const std::string_view key = order.KeepKey(text, m_bytes);
  // The item and the text, kept together.
  m_scratch.assign(reinterpret_cast<const char*>(&item), sizeof item);
  m_scratch.append(text);
  const std::string_view kept = m_bytes.Keep(m_scratch);
  m_keptBytes += key.size() + kept.size() + 2;
  m_kept = Entry{HeadOf(key), key.data(), kept.data() + sizeof item, static_cast<std::uint32_t>(key.size()),
                 static_cast<std::uint32_t>(text.size())};
  return key;
}

std::size_t PendingNames::AddKept() {
  const Entry& e = m_kept;
  const std::string_view key(e.key, e.keyLength);
  if (m_chunks.empty()) {
    m_chunks.emplace_back().reserve(kChunk);
    m_sizes.push_back(0);
    m_lastHeads.push_back(e.head);
    m_groupSizes.push_back(0);
  }
  auto [chunk, at] = UpperBound(e.head, key);
  const std::size_t before = Before(chunk) + at;
  if (m_chunks[chunk].size() == kChunk) {
    // A full chunk: a name after its last starts a chunk of its own (names
    // coming in order fill their chunks), else the chunk splits into two
    // halves. The chunks after it move up one, and the groups' sizes are
    // summed anew.
    Chunk& full = m_chunks[chunk];
    const std::size_t keep = at == kChunk ? kChunk : kChunk / 2;
    Chunk second;
    second.reserve(kChunk);
    second.assign(full.begin() + static_cast<std::ptrdiff_t>(keep), full.end());
    full.resize(keep);
    const auto next = static_cast<std::ptrdiff_t>(chunk) + 1;
    m_chunks.insert(m_chunks.begin() + next, std::move(second));
    m_sizes[chunk] = static_cast<std::uint32_t>(keep);
    m_sizes.insert(m_sizes.begin() + next, static_cast<std::uint32_t>(kChunk - keep));
    m_lastHeads.insert(m_lastHeads.begin() + next, m_lastHeads[chunk]);
    m_lastHeads[chunk] = m_chunks[chunk].back().head;
    m_groupSizes.assign((m_chunks.size() + kGroup - 1) / kGroup, 0);
    for (std::size_t c = 0; c < m_sizes.size(); ++c) m_groupSizes[c / kGroup] += m_sizes[c];
    if (at >= keep) {
      ++chunk;
      at -= keep;
    }
  }
  Chunk& c = m_chunks[chunk];
  c.insert(c.begin() + static_cast<std::ptrdiff_t>(at), e);
  m_lastHeads[chunk] = c.back().head;
  ++m_sizes[chunk];
  ++m_groupSizes[chunk / kGroup];
  ++m_size;
  return before;
}

std::size_t PendingNames::CountUpTo(std::string_view key) const {
  const auto [chunk, at] = UpperBound(HeadOf(key), key);
  return Before(chunk) + at;
}

void PendingNames::Clear() {
  m_size = 0;
  m_order = nullptr;
  if (m_keptBytes > 64 * 1024 || m_chunks.size() > 8) {
    // A long fill's memory goes back: the control keeps its names itself.
    m_chunks = {};
    m_sizes = {};
    m_lastHeads = {};
    m_groupSizes = {};
    m_bytes = TextBlocks();
  } else {
    m_chunks.clear();
    m_sizes.clear();
    m_lastHeads.clear();
    m_groupSizes.clear();
    m_bytes.Reuse();
  }
  m_keptBytes = 0;
}

}  // namespace vrt::textsort
