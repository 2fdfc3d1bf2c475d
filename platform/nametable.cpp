#include "platform/nametable.h"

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

}  // namespace

NameTable::NameTable(const Weights (&bytes)[256], std::vector<Pair> pairs) : m_pairs(std::move(pairs)) {
  for (int b = 0; b < 256; ++b) m_packed[b] = Pack(bytes[b]);
  for (const Pair& p : m_pairs) {
    m_packed[p.first].pairStart = true;
    m_packed[p.second].pairEnd = true;
    m_pairEnds[p.first][p.second >> 6] |= std::uint64_t{1} << (p.second & 63);
    m_pairsPacked.push_back(Pack(p.weights));
  }
  for (int b = 0; b < 256; ++b) {
    const Packed& p = m_packed[b];
    std::memcpy(&m_letterWord[b], p.letters, 4);
    const bool marked = !p.special() && p.markedAccents != 0;
    const int plainAccents = p.accentCount - (marked ? 1 : 0);
    m_step[b] = static_cast<std::uint8_t>(p.letterCount | plainAccents << 3 | (p.special() ? kSpecialStep : 0) |
                                          (marked ? kMarkedStep : 0));
    m_markedAccent[b] = marked ? static_cast<std::uint8_t>(kAccentBase + p.accents[p.accentCount - 1]) : 0;
    const bool plain = p.letterCount == 1 && p.accentCount == 1 && p.markedAccents == 0 && !p.special();
    m_plainLetter[b] = plain ? p.letters[0] : 0;
  }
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

std::size_t NameTable::WriteKey(std::string_view text, char* const out) const {
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  // The letters' weights of the whole text from out on; its accents' after
  // room for the most letters, moved to their place at the end. Each
  // character's four letters are copied whole, the pointer then moved on
  // by as many as it has; the plain accents are only counted. A character
  // of other accents, or two bytes the locale joins, are the exceptions.
  std::size_t i = 0;
  char* letters = out;
  char* const accentsFrom = out + 4 * n + 1;
  char* accents = accentsFrom;
  std::size_t run = 0;  // plain accents since the last other one
  std::size_t paired = 0;  // the bytes before it may begin a pair
  // Whether bytes a and b are a pair, and its weights.
  const auto pairOf = [this](unsigned char a, unsigned char b) -> const Packed* {
    if ((m_pairEnds[a][b >> 6] >> (b & 63) & 1) == 0) return nullptr;
    for (std::size_t k = 0; k < m_pairs.size(); ++k) {
      if (m_pairs[k].first == a && m_pairs[k].second == b) return &m_pairsPacked[k];
    }
    return nullptr;
  };
  std::size_t byByte = 0;  // bytes before it are taken one at a time
  while (i < n) {
    if constexpr (std::endian::native == std::endian::little) {
      if (i + 8 <= n && i >= byByte) {
        // Eight bytes at a time by their letters as bytes of one letter of
        // the plain accent, the first byte the lowest of the word; the
        // letters written count up to the first that is not one (a 0).
        // (The letters never run into the accents' room: at most four a
        // byte before, and i + 8 <= n.)
        std::uint64_t word = 0;
        for (std::size_t k = 0; k < 8; ++k) word |= std::uint64_t{m_plainLetter[t[i + k]]} << (8 * k);
        std::memcpy(letters, &word, 8);
        const std::uint64_t zeros = (word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
        const std::size_t plain = zeros == 0 ? 8 : static_cast<std::size_t>(std::countr_zero(zeros)) / 8;
        letters += plain;
        run += plain;
        if (plain == 8) {
          i += 8;
          continue;
        }
        // The rest of the eight one at a time: bytes of other weights seldom
        // come alone.
        byByte = i + 8;
        i += plain;
      }
    }
    const unsigned char b = t[i];
    const std::uint8_t step = m_step[b];
    if ((step & kSpecialStep) != 0) [[unlikely]] {
      const Packed* p = &m_packed[b];
      std::size_t took = 1;
      if (p->markedAccents != 0 && p->pairStart && i + 1 < n) {
        // The first of a pair, special itself: the pair looked for here.
        if (const Packed* pair = pairOf(b, t[i + 1])) {
          p = pair;
          took = 2;
          paired = i + 2;
        }
      } else if (p->pairEnd && i > paired) {
        // The second of a pair whose first, a plain letter, was taken
        // alone: taken back, the pair instead.
        const unsigned char a = t[i - 1];
        const Packed& first = m_packed[a];
        if (first.markedAccents == 0) {
          if (const Packed* pair = pairOf(a, b)) {
            letters -= first.letterCount;
            run -= first.accentCount;
            p = pair;
            paired = i + 1;
          }
        }
      }
      std::memcpy(letters, p->letters, 4);
      letters += p->letterCount;
      for (std::size_t k = 0; k < p->accentCount; ++k) {
        if (p->accents[k] == kCommonAccent) {
          ++run;
        } else {
          accents = PutRun(accents, run);
          *accents++ = static_cast<char>(kAccentBase + p->accents[k]);
          run = 0;
        }
      }
      i += took;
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
  std::size_t length = static_cast<std::size_t>(letters - out);
  // Then the accents, after a 1 byte, which sorts before every letter: a
  // text whose letters begin another's sorts first, whatever the accents.
  if (accents != accentsFrom) {
    out[length++] = '\1';
    const std::size_t count = static_cast<std::size_t>(accents - accentsFrom);
    std::memmove(out + length, accentsFrom, count);
    length += count;
  } else if (length == 0 && n > 0) {
    // A text of characters the collation passes over still sorts after
    // the empty text, as the toolkit's comparison has it.
    out[length++] = '\1';
  }
  return length;
}

}  // namespace vrt::textsort
