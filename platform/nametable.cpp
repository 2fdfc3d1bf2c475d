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
  for (const Joined& j : parts.joined) {
    const auto* s = reinterpret_cast<const unsigned char*>(j.bytes.data());
    const std::size_t n = j.bytes.size();
    if (n < 2 || n > kMostJoined || (j.inContext && n != 2) || !InRange(j.weights)) return nullptr;
    (j.inContext ? t.m_contexts : t.m_joins).push_back({UnitBytes(s, n), Pack(j.weights)});
    if (!j.inContext) t.m_startsJoin[s[0]] = true;
    t.m_endsJoin[s[n - 1]] = 1;
    t.m_tails[s[n - 2]][s[n - 1] >> 6] |= std::uint64_t{1} << (s[n - 1] & 63);
  }
  for (std::vector<Unit>* units : {&t.m_joins, &t.m_contexts}) {
    std::sort(units->begin(), units->end());
    const auto same = [](const Unit& a, const Unit& b) { return a.bytes == b.bytes; };
    if (std::adjacent_find(units->begin(), units->end(), same) != units->end()) return nullptr;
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
                                              (one && t.m_endsJoin[b] != 0 ? kEndsByte : 0));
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

std::uint64_t NameTable::UnitBytes(const unsigned char* t, std::size_t n) {
  std::uint64_t v = 0;
  for (std::size_t k = 0; k < n; ++k) v = v << 8 | t[k];
  return v << 8 * (kMostJoined - n) << 8 | n;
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
        unsigned others = 0;  // kMarkedByte, kEndsByte of any of the eight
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
        const std::uint64_t zeros = (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
        const std::size_t ones = zeros == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(zeros)) / 8;
        std::memcpy(letters, &word, 8);
        letters += ones;
        std::size_t from = 0;  // the first byte whose plain accent is not yet in run
        if ((others & (kMarkedByte | kEndsByte)) != 0) {
          for (std::size_t k = 0; k < ones; ++k) {
            const std::uint16_t v = m_block[t[i + k]];
            // A byte that may end bytes read together, after the byte
            // before it there: the text is read unit by unit instead.
            if ((v & kEndsByte) != 0 && i + k > 0 && Tail(t[i + k - 1], t[i + k])) return WriteByUnits(text, out);
            if ((v & kMarkedByte) == 0) continue;
            run += k + 1 - from;
            if (run >= kRunPiece) [[unlikely]] accents = PutRunPieces(accents, run);
            accents[0] = static_cast<char>(kRunZero - run);
            accents[1] = static_cast<char>(m_markedAccent[t[i + k]]);
            accents += 2;
            run = 0;
            from = k + 1;
          }
        }
        run += ones - from;
        if (ones == 8) {
          i += 8;
          continue;
        }
        // The rest of the eight one at a time: bytes of other weights seldom
        // come alone.
        byByte = i + 8;
        i += ones;
      }
    }
    const unsigned char b = t[i];
    // The last byte of bytes the locale reads together, after the byte
    // before it there: the text is read unit by unit instead. (Bytes taken
    // alone so far were all single letters: none of them ended bytes read
    // together.)
    if (m_endsJoin[b] != 0 && i > 0 && Tail(t[i - 1], b)) [[unlikely]] return WriteByUnits(text, out);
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

std::size_t NameTable::WriteByUnits(std::string_view text, char* const out) const {
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  char* letters = out;
  char* const accentsFrom = out + 4 * n + 1;
  char* accents = accentsFrom;
  std::size_t run = 0;
  const auto find = [](const std::vector<Unit>& units, std::uint64_t bytes) -> const Packed* {
    const auto at = std::lower_bound(units.begin(), units.end(), Unit{bytes, {}});
    return at != units.end() && at->bytes == bytes ? &at->weights : nullptr;
  };
  for (std::size_t i = 0; i < n;) {
    const Packed* p = nullptr;
    std::size_t took = 1;
    if (m_startsJoin[t[i]]) {
      // The longest run of bytes joined from here.
      for (std::size_t len = std::min(kMostJoined, n - i); len >= 2 && p == nullptr; --len) {
        if ((p = find(m_joins, UnitBytes(t + i, len))) != nullptr) took = len;
      }
    }
    if (p == nullptr && i > 0 && Tail(t[i - 1], t[i])) p = find(m_contexts, UnitBytes(t + i - 1, 2));
    Put(p != nullptr ? *p : m_packed[t[i]], letters, accents, run);
    i += took;
  }
  return Finish(out, letters, accentsFrom, accents, run, n);
}

std::size_t NameTable::Finish(char* const out, const char* letters, const char* accentsFrom, const char* accents,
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
    // From the last accent to the first (read from a copy: the key's
    // accents may overlap where they were written).
    thread_local std::string forward;
    forward.assign(accentsFrom, count);
    if (m_accentsWhole) {
      std::reverse_copy(forward.begin(), forward.end(), out + length);
      return length + count;
    }
    // The accents not the plain letter's in turn from the last, each after
    // the run of plain ones after it in the text, the run before the first
    // left out.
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
