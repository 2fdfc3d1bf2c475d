// Platform sources only: the table of a locale's order of names and the
// keys it makes. A text's key is the weights of its letters for the whole
// text, then those of its accents, each character's weights looked up in a
// table of the 256 bytes (a character that expands, such as "\xDF" or
// "\xE6", has several; one the collation passes over, such as a control
// character, none). Bytes the locale reads together are looked up together:
// two to four it joins into one letter ("ch" in Czech, "dzs" in
// Hungarian), and a byte whose weights depend on the byte before it ("\xB7"
// after "l"). The accents compare from the first or, as in French of
// Canada, from the last; where each accent sorts after the plain letter's
// (as in most locales), a run of plain ones is written as its length and
// those at the end are left out: the key of a name without accents is its
// letters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vrt::textsort {

class NameTable {
 public:
  // Up to four collation elements: a letter's weight (its primary rank,
  // from 2 up; 0 for none) and its accent's (its secondary rank, from 2 to
  // kMaxAccent; 0 for none). Unless every accent is written, the plain
  // letter's is kCommonAccent, the lowest.
  struct Weights {
    std::uint8_t count = 0;
    std::uint8_t letter[4] = {};
    std::uint8_t accent[4] = {};
  };
  // Bytes the locale reads together: two to kMostJoined it joins into one
  // (their weights), or, inContext, two whose second has the weights given
  // after the first, however the first was read.
  struct Joined {
    std::string bytes;
    bool inContext = false;
    Weights weights;
  };
  static constexpr std::uint8_t kCommonAccent = 2;
  static constexpr std::uint8_t kMaxAccent = 120;
  static constexpr std::size_t kMostJoined = 4;

  // What a table is made of: each byte's weights, the bytes read together,
  // whether the accents compare from the end, and whether every accent is
  // written, the plain letter's too (some sort before it; else runs of
  // plain ones are counted and those at the end left out: every other
  // accent sorts after the plain letter's).
  struct Parts {
    Weights bytes[256];
    std::vector<Joined> joined;
    bool accentsFromEnd = false;
    bool accentsWhole = false;
  };

  // The table of these parts; null when they are beyond what a table holds
  // (a weight out of its range, more than four elements, bytes joined of
  // another number or twice).
  static std::shared_ptr<const NameTable> Make(const Parts& parts);

  // The most bytes a key takes for a text of n bytes (room for four
  // letters a byte, then two bytes for each of four accents a byte and the
  // pieces of long runs of plain ones).
  static constexpr std::size_t MaxKey(std::size_t n) { return 4 * n + 1 + 9 * n + 2; }
  // The key of a text written at out (room for MaxKey bytes); returns its
  // length. None of its bytes is 0.
  std::size_t WriteKey(std::string_view text, char* out) const;

 private:
  NameTable() = default;
  // A character's weights as its key takes them: its letters' weights and
  // its accents' (0s left out), and how many of its accents there are up to
  // and with its last one that is not the plain letter's (0: none is).
  struct Packed {
    std::uint8_t letters[4] = {};
    std::uint8_t accents[4] = {};
    std::uint8_t letterCount = 0, accentCount = 0, markedAccents = 0;
    // Whether its one accent not the plain letter's is its last, the plain
    // ones before it (an accented letter: its letter, then the accent).
    bool lastAloneMarked() const {
      if (markedAccents == 0 || markedAccents != accentCount) return false;
      for (std::size_t k = 0; k + 1 < accentCount; ++k) {
        if (accents[k] != kCommonAccent) return false;
      }
      return true;
    }
  };
  static Packed Pack(const Weights& w);
  // Bytes joined into one, as the key looks them up: the bytes (the first
  // the lowest byte of the word), their number and their weights.
  struct Join {
    std::uint32_t bytes = 0;
    std::uint8_t length = 0;
    Packed weights;
  };
  // A byte read after another: the two bytes (the first the most
  // significant) and the second's weights there.
  struct Context {
    std::uint16_t bytes = 0;
    Packed weights;
    bool operator<(const Context& o) const { return bytes < o.bytes; }
  };
  // A bit for each pair of bytes; whether a and b, in that order, have it.
  using PairBits = std::uint64_t[256][4];
  static bool Pair(const PairBits& bits, unsigned char a, unsigned char b) {
    return (bits[a][b >> 6] >> (b & 63) & 1) != 0;
  }

  // Writes the unit of the text that begins at i as the collator reads it:
  // the longest run of bytes it joins from there, else the byte, in the
  // context of the byte before it where it has one; the place after it.
  std::size_t PutUnit(const unsigned char* t, std::size_t n, std::size_t i, char*& letters, char*& accents,
                      std::size_t& run) const;
  // The key made unit by unit throughout.
  std::size_t WriteByUnits(std::string_view text, char* out) const;
  // Writes a character's weights: its letters at letters, its accents at
  // accents (run: the plain ones since the last other one).
  void Put(const Packed& p, char*& letters, char*& accents, std::size_t& run) const;
  // The key's end: the letters (out to letters), a 1 byte, the accents
  // (accentsFrom to accents; run: the plain ones at the end); its length.
  std::size_t Finish(char* out, const char* letters, char* accentsFrom, char* accents, std::size_t run,
                     std::size_t n) const;

  Packed m_packed[256];
  // The same of each byte in the form the key's loop reads: its letters as
  // one word; how many letters and plain accents it has, and whether it is
  // special (kSpecialStep: of accents other than plain ones or one not
  // plain).
  static constexpr std::uint8_t kSpecialStep = 0x80;
  // Of a byte that is not special: whether its last accent is one not
  // the plain letter's (m_markedAccent: its byte in the key); the step's
  // accents are then the plain ones before it.
  static constexpr std::uint8_t kMarkedStep = 0x40;
  std::uint32_t m_letterWord[256] = {};
  std::uint8_t m_step[256] = {};
  std::uint8_t m_markedAccent[256] = {};
  // What the loop of eight bytes reads: the letter of a byte that is one
  // letter and one plain accent, then perhaps one other (a plain or an
  // accented letter) and not special (0 for every other), and whether it
  // has the other accent (kMarkedByte); and of every byte whether it may
  // be the second of bytes read together (kSecondByte).
  static constexpr std::uint16_t kMarkedByte = 0x100, kSecondByte = 0x200;
  std::uint16_t m_block[256] = {};
  bool m_accentsFromEnd = false;
  bool m_accentsWhole = false;
  // Bytes joined into one, those of each first byte together, the longest
  // first: those of byte b from m_joinsFrom[b] to m_joinsFrom[b + 1].
  std::vector<Join> m_joins;
  std::uint16_t m_joinsFrom[257] = {};
  std::vector<Context> m_contexts;  // in order
  // Whether a byte may begin bytes read together (the first of bytes
  // joined into one, or a byte another is read after).
  bool m_startsUnit[256] = {};
  // The pairs of bytes that begin bytes joined into one, or of which the
  // second is read after the first (a bit each); and the latter alone.
  PairBits m_heads = {};
  PairBits m_inContext = {};
};

}  // namespace vrt::textsort
