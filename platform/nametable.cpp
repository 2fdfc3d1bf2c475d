#include "platform/nametable.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace vrt::textsort {

namespace {

// The accents of a key after its letters: each accent that is not the
// plain letter's, after the number of plain ones before it (since the one
// before it). A longer run of plain accents sorts first, as a plain accent
// sorts before every other where the other text has one; so a run is a
// byte that falls as the run grows (kRunZero less its length, a long run in
// pieces of kRunPiece, each piece but the last a kRunZero - kRunPiece), and
// an accent a byte above every run's. The plain accents at the end are
// left out: a text whose accents are plain but where another's are not
// sorts first, as it does by the whole sequences.
constexpr unsigned kRunZero = 128, kRunPiece = 120, kAccentBase = 127;

// The whole pieces of a long run, leaving run shorter than a piece.
char* PutRunPieces(char* out, std::size_t& run) {
  for (; run >= kRunPiece; run -= kRunPiece) *out++ = static_cast<char>(kRunZero - kRunPiece);
  return out;
}

char* PutRun(char* out, std::size_t run) {
  out = PutRunPieces(out, run);
  *out++ = static_cast<char>(kRunZero - run);
  return out;
}

// Whether a byte of the accents is an accent (else a run's).
bool IsAccentByte(char c) { return static_cast<unsigned char>(c) > kRunZero; }

bool InRange(const NameTable::Weights& w) {
  if (w.count > 4) return false;
  for (std::size_t k = 0; k < 4; ++k) {
    if (k >= w.count && (w.letter[k] != 0 || w.accent[k] != 0)) return false;
    if (w.letter[k] == 1) return false;
    if (w.accent[k] == 1 || w.accent[k] > NameTable::kMaxAccent) return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<const NameTable> NameTable::Make(const Parts& parts) {
  std::shared_ptr<NameTable> table(new NameTable);
  NameTable& t = *table;
  t.m_accentsFromEnd = parts.accentsFromEnd;
  t.m_accentsWhole = parts.accentsWhole;
  for (int b = 0; b < 256; ++b) {
    if (!InRange(parts.bytes[b])) return nullptr;
    t.m_packed[b] = Pack(parts.bytes[b]);
  }
  const auto setPair = [](PairBits& bits, unsigned char x, unsigned char y) {
    bits[x][y >> 6] |= std::uint64_t{1} << (y & 63);
  };
  bool secondBytes[256] = {};
  for (const Joined& j : parts.joined) {
    const auto* s = reinterpret_cast<const unsigned char*>(j.bytes.data());
    const std::size_t n = j.bytes.size();
    if (n < 2 || n > kMostJoined || (j.inContext && n != 2) || !InRange(j.weights)) return nullptr;
    if (j.inContext) {
      t.m_contexts.push_back({static_cast<std::uint16_t>(s[0] << 8 | s[1]), Pack(j.weights)});
      setPair(t.m_inContext, s[0], s[1]);
    } else {
      Join join;
      for (std::size_t k = 0; k < n; ++k) join.bytes |= std::uint32_t{s[k]} << (8 * k);
      join.length = static_cast<std::uint8_t>(n);
      join.weights = Pack(j.weights);
      t.m_joins.push_back(join);
    }
    setPair(t.m_heads, s[0], s[1]);
    t.m_startsUnit[s[0]] = true;
    secondBytes[s[1]] = true;
  }
  // Those of each first byte together, the longest first.
  std::sort(t.m_joins.begin(), t.m_joins.end(), [](const Join& x, const Join& y) {
    const unsigned fx = x.bytes & 0xFF, fy = y.bytes & 0xFF;
    if (fx != fy) return fx < fy;
    return x.length != y.length ? x.length > y.length : x.bytes < y.bytes;
  });
  const auto sameJoin = [](const Join& x, const Join& y) { return x.bytes == y.bytes && x.length == y.length; };
  if (std::adjacent_find(t.m_joins.begin(), t.m_joins.end(), sameJoin) != t.m_joins.end() ||
      t.m_joins.size() > 0xFFFF) {
    return nullptr;
  }
  for (const Join& j : t.m_joins) ++t.m_joinsFrom[(j.bytes & 0xFF) + 1];
  for (std::size_t b = 1; b <= 256; ++b) t.m_joinsFrom[b] = static_cast<std::uint16_t>(t.m_joinsFrom[b] + t.m_joinsFrom[b - 1]);
  std::sort(t.m_contexts.begin(), t.m_contexts.end());
  const auto sameContext = [](const Context& x, const Context& y) { return x.bytes == y.bytes; };
  if (std::adjacent_find(t.m_contexts.begin(), t.m_contexts.end(), sameContext) != t.m_contexts.end()) {
    return nullptr;
  }
  for (int b = 0; b < 256; ++b) {
    const Packed& p = t.m_packed[b];
    const bool special = p.markedAccents != 0 && !p.lastAloneMarked();
    std::memcpy(&t.m_letterWord[b], p.letters, 4);
    const bool marked = !special && p.markedAccents != 0;
    const int plainAccents = p.accentCount - (marked ? 1 : 0);
    t.m_step[b] = static_cast<std::uint8_t>(p.letterCount | plainAccents << 3 | (special ? kSpecialStep : 0) |
                                            (marked ? kMarkedStep : 0));
    t.m_markedAccent[b] = marked ? static_cast<std::uint8_t>(kAccentBase + p.accents[p.accentCount - 1]) : 0;
    const bool one = !special && p.letterCount == 1 && plainAccents == 1;
    t.m_block[b] = static_cast<std::uint16_t>((one ? p.letters[0] : 0) | (one && marked ? kMarkedByte : 0) |
                                              (secondBytes[b] ? kSecondByte : 0));
  }
  return table;
}

NameTable::Packed NameTable::Pack(const Weights& w) {
  Packed p;
  for (std::size_t k = 0; k < w.count && k < 4; ++k) {
    if (w.letter[k] != 0) p.letters[p.letterCount++] = w.letter[k];
    if (w.accent[k] != 0) {
      p.accents[p.accentCount++] = w.accent[k];
      if (w.accent[k] != kCommonAccent) p.markedAccents = p.accentCount;
    }
  }
  return p;
}

void NameTable::Put(const Packed& p, char*& letters, char*& accents, std::size_t& run) const {
  std::memcpy(letters, p.letters, 4);
  letters += p.letterCount;
  if (m_accentsWhole) {
    std::memcpy(accents, p.accents, 4);
    accents += p.accentCount;
    return;
  }
  for (std::size_t k = 0; k < p.accentCount; ++k) {
    if (p.accents[k] == kCommonAccent) {
      ++run;
    } else {
      accents = PutRun(accents, run);
      *accents++ = static_cast<char>(kAccentBase + p.accents[k]);
      run = 0;
    }
  }
}

std::size_t NameTable::WriteKey(std::string_view text, char* const out) const {
  if (m_accentsWhole) return WriteByUnits(text, out);
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  // The letters' weights of the whole text from out on; its accents' after
  // room for the most letters, moved to their place at the end. Each
  // character's four letters are copied whole, the pointer then moved on
  // by as many as it has; the plain accents are only counted. A character
  // of other accents, or bytes the locale reads together, are the
  // exceptions.
  std::size_t i = 0;
  char* letters = out;
  char* const accentsFrom = out + 4 * n + 1;
  char* accents = accentsFrom;
  std::size_t run = 0;     // plain accents since the last other one
  std::size_t byByte = 0;  // bytes before it are taken one at a time
  // From a byte where bytes read together may begin, unit by unit, as long
  // as bytes read together may begin or go on: the bytes before it were
  // each one unit (none of them began bytes read together), so it is where
  // the collator's reading begins a unit too.
  const auto byUnits = [&] {
    do {
      i = PutUnit(t, n, i, letters, accents, run);
    } while (i < n && (Pair(m_inContext, t[i - 1], t[i]) || (i + 1 < n && Pair(m_heads, t[i], t[i + 1]))));
    byByte = i;
  };
  while (i < n) {
    if constexpr (std::endian::native == std::endian::little) {
      if (i + 8 <= n && i >= byByte) {
        // Eight bytes at a time by their letters as bytes of one letter
        // (plain or accented), the first byte the lowest of the word; the
        // letters written count up to the first that is not one (a 0).
        // Each of them has a plain accent, and an accented one the accent
        // after it, written after the run of plain ones before it. (The
        // letters never run into the accents' room: at most four a byte
        // before, and i + 8 <= n.)
        std::uint64_t word = 0;
        unsigned others = 0;  // kMarkedByte, kSecondByte of any of the eight
        const auto take = [&](std::size_t k) {
          const std::uint16_t v = m_block[t[i + k]];
          word |= std::uint64_t{v & 0xFFu} << (8 * k);
          others |= v;
        };
        // Written out: the loop's own steps would cost as much.
        take(0);
        take(1);
        take(2);
        take(3);
        take(4);
        take(5);
        take(6);
        take(7);
        // The byte after the eight may be the second of bytes read together
        // that begin with the eighth.
        if (i + 8 < n) others |= m_block[t[i + 8]] & kSecondByte;
        const std::uint64_t zeros = (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
        std::size_t ones = zeros == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(zeros)) / 8;
        std::memcpy(letters, &word, 8);
        std::size_t from = 0;  // the first byte whose plain accent is not yet in run
        bool joined = false;   // bytes read together begin at i + ones
        // The other accents, written after the runs of plain ones before
        // them; and where a byte may be the second of bytes read together,
        // whether they begin at the byte before it: the bytes before that
        // are then done as they are, the rest unit by unit.
        const auto marked = [&](std::size_t k) {
          run += k + 1 - from;
          if (run >= kRunPiece) [[unlikely]] accents = PutRunPieces(accents, run);
          accents[0] = static_cast<char>(kRunZero - run);
          accents[1] = static_cast<char>(m_markedAccent[t[i + k]]);
          accents += 2;
          run = 0;
          from = k + 1;
        };
        if ((others & kSecondByte) != 0) {
          std::uint16_t v = m_block[t[i]];
          for (std::size_t k = 0; k < ones; ++k) {
            const std::uint16_t next = k < 7 || i + 8 < n ? m_block[t[i + k + 1]] : 0;
            if ((next & kSecondByte) != 0 && Pair(m_heads, t[i + k], t[i + k + 1])) {
              ones = k;
              joined = true;
              break;
            }
            if ((v & kMarkedByte) != 0) marked(k);
            v = next;
          }
        } else if ((others & kMarkedByte) != 0) {
          for (std::size_t k = 0; k < ones; ++k) {
            if ((m_block[t[i + k]] & kMarkedByte) != 0) marked(k);
          }
        }
        letters += ones;
        run += ones - from;
        i += ones;
        if (joined) {
          byUnits();
          continue;
        }
        if (ones == 8) continue;
        // The rest of the eight one at a time: bytes of other weights seldom
        // come alone.
        byByte = i - ones + 8;
      }
    }
    const unsigned char b = t[i];
    if (m_startsUnit[b] && i + 1 < n && Pair(m_heads, b, t[i + 1])) [[unlikely]] {
      byUnits();
      continue;
    }
    const std::uint8_t step = m_step[b];
    if ((step & kSpecialStep) != 0) [[unlikely]] {
      Put(m_packed[b], letters, accents, run);
      ++i;
      continue;
    }
    // A byte of plain accents, or of plain ones and then one other (an
    // accented letter), without a test of which: the run and the other
    // accent are written, and kept only where there is one.
    std::memcpy(letters, &m_letterWord[b], 4);
    letters += step & 7;
    run += (step >> 3) & 7;
    const bool marked = (step & kMarkedStep) != 0;
    if (run >= kRunPiece && marked) [[unlikely]] accents = PutRunPieces(accents, run);
    accents[0] = static_cast<char>(kRunZero - run);
    accents[1] = static_cast<char>(m_markedAccent[b]);
    accents += marked ? 2 : 0;
    run = marked ? 0 : run;
    ++i;
  }
  return Finish(out, letters, accentsFrom, accents, run, n);
}

std::size_t NameTable::PutUnit(const unsigned char* t, std::size_t n, std::size_t i, char*& letters, char*& accents,
                               std::size_t& run) const {
  const unsigned char b = t[i];
  const Packed* p = nullptr;
  std::size_t took = 1;
  if (m_joinsFrom[b] != m_joinsFrom[b + 1]) {
    // The text's next four bytes (as many as there are), the first the
    // lowest: the longest run of bytes joined from here is the first of
    // the byte's that they begin with.
    const std::size_t left = std::min(kMostJoined, n - i);
    std::uint32_t next = 0;
    if (std::endian::native == std::endian::little && left == 4) {
      std::memcpy(&next, t + i, 4);
    } else {
      for (std::size_t k = 0; k < left; ++k) next |= std::uint32_t{t[i + k]} << (8 * k);
    }
    const Join* const end = m_joins.data() + m_joinsFrom[b + 1];
    for (const Join* j = m_joins.data() + m_joinsFrom[b]; j != end; ++j) {
      const std::uint32_t mask = j->length == 4 ? ~std::uint32_t{0} : (std::uint32_t{1} << (8 * j->length)) - 1;
      if (j->length <= left && (next & mask) == j->bytes) {
        p = &j->weights;
        took = j->length;
        break;
      }
    }
  }
  if (p == nullptr && i > 0 && Pair(m_inContext, t[i - 1], b)) {
    const auto at = std::lower_bound(m_contexts.begin(), m_contexts.end(),
                                     Context{static_cast<std::uint16_t>(t[i - 1] << 8 | b), {}});
    if (at != m_contexts.end() && at->bytes == (t[i - 1] << 8 | b)) p = &at->weights;
  }
  Put(p != nullptr ? *p : m_packed[b], letters, accents, run);
  return i + took;
}

std::size_t NameTable::WriteByUnits(std::string_view text, char* const out) const {
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  char* letters = out;
  char* const accentsFrom = out + 4 * n + 1;
  char* accents = accentsFrom;
  std::size_t run = 0;
  for (std::size_t i = 0; i < n;) i = PutUnit(t, n, i, letters, accents, run);
  return Finish(out, letters, accentsFrom, accents, run, n);
}

std::size_t NameTable::Finish(char* const out, const char* letters, char* const accentsFrom, char* const accents,
                              std::size_t run, std::size_t n) const {
  std::size_t length = static_cast<std::size_t>(letters - out);
  // Then the accents, after a 1 byte, which sorts before every letter: a
  // text whose letters begin another's sorts first, whatever the accents.
  if (accents != accentsFrom) {
    out[length++] = '\1';
    const std::size_t count = static_cast<std::size_t>(accents - accentsFrom);
    if (!m_accentsFromEnd) {
      std::memmove(out + length, accentsFrom, count);
      return length + count;
    }
    if (m_accentsWhole) {
      std::reverse(accentsFrom, accents);
      std::memmove(out + length, accentsFrom, count);
      return length + count;
    }
    // The accents not the plain letter's in turn from the last, each after
    // the run of plain ones after it in the text, the run before the first
    // left out. Where each run is one byte (shorter than a piece), that is
    // the accents' bytes from the last to the first, the first run's byte
    // (now the last) left out, after the run at the end.
    if (run < kRunPiece && std::memchr(accentsFrom, kRunZero - kRunPiece, count) == nullptr) {
      std::reverse(accentsFrom, accents);
      // Moved first: the run's byte may fall where they began.
      std::memmove(out + length + 1, accentsFrom, count - 1);
      out[length] = static_cast<char>(kRunZero - run);
      return length + count;
    }
    // Runs of pieces keep their pieces in order: from a copy (the key's
    // accents may overlap where they were written).
    thread_local std::string forward;
    forward.assign(accentsFrom, count);
    char* at = PutRun(out + length, run);
    for (std::size_t end = count; end > 0;) {
      *at++ = forward[end - 1];
      std::size_t from = end - 1;
      while (from > 0 && !IsAccentByte(forward[from - 1])) --from;
      if (from > 0) {
        std::memcpy(at, forward.data() + from, end - 1 - from);
        at += end - 1 - from;
      }
      end = from;
    }
    return static_cast<std::size_t>(at - out);
  }
  if (length == 0 && n > 0) {
    // A text of characters the collation passes over still sorts after
    // the empty text, as the toolkit's comparison has it.
    out[length++] = '\1';
  }
  return length;
}

}  // namespace vrt::textsort
