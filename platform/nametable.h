// Platform sources only: the table of a locale's order of names and the
// keys it makes. Each text's key is the weights of its letters for the
// whole text, then those of its accents; each text's characters are
// looked up in a table of the 256 bytes (a character that expands, such as
// "\xDF" or "\xE6", has several weights; one the collation passes over,
// such as a control character, none; two bytes the locale joins into one
// letter, such as "ch" in Czech, are looked up as a pair).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/nameorder.h"

namespace vrt::textsort {

class NameTable {
 public:
  // Up to four collation elements: a letter's weight (its primary rank,
  // from 2 up; 0 for none) and its accent's (its secondary rank, from 2 to
  // kMaxAccent, kCommonAccent the plain letter's; 0 for none).
  struct Weights {
    std::uint8_t count = 0;
    std::uint8_t letter[4] = {};
    std::uint8_t accent[4] = {};
  };
  // Two bytes the locale joins: the weights of the pair.
  struct Pair {
    unsigned char first = 0, second = 0;
    Weights weights;
  };
  static constexpr std::uint8_t kCommonAccent = 2;
  static constexpr std::uint8_t kMaxAccent = 120;

  NameTable(const Weights (&bytes)[256], std::vector<Pair> pairs);

  // The most bytes a key takes for a text of n bytes (room for four
  // letters a byte, then two bytes for each of four accents a byte and the
  // pieces of a long run of plain ones).
  static constexpr std::size_t MaxKey(std::size_t n) { return 4 * n + 1 + 9 * n + 2; }
  // The key of a text written at out (room for MaxKey bytes); returns its
  // length. None of its bytes is 0.
  std::size_t WriteKey(std::string_view text, char* out) const;

 private:
  // A character's weights as its key takes them: its letters' weights and
  // its accents' (0s left out), and how many of its accents there are up to
  // and with its last one that is not the plain letter's (0: none is).
  struct Packed {
    std::uint8_t letters[4] = {};
    std::uint8_t accents[4] = {};
    std::uint8_t letterCount = 0, accentCount = 0, markedAccents = 0;
    bool pairStart = false;  // a byte that begins a pair
    bool pairEnd = false;    // a byte that ends a pair
    // A byte whose weights are taken one by one: one that ends a pair, or
    // begins one and has accents not the plain letter's, or has accents
    // other than plain ones or one not plain. (A pair is found at its
    // second byte, its first then taken back, unless the first is special
    // itself: a byte that begins a pair is most often a plain letter, l or
    // c, which the second byte follows seldom.)
    bool special() const { return pairEnd || (markedAccents != 0 && (pairStart || !lastAloneMarked())); }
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

  Packed m_packed[256];
  // The same of each byte in the form the key's loop reads: its letters as
  // one word; how many letters and plain accents it has, and whether it is
  // special (kSpecialStep); the letter of a byte that is one letter of the
  // plain accent and not special, 0 for every other.
  static constexpr std::uint8_t kSpecialStep = 0x80;
  // Of a byte that is not special: whether its last accent is one not
  // the plain letter's (m_markedAccent: its byte in the key); the step's
  // accents are then the plain ones before it.
  static constexpr std::uint8_t kMarkedStep = 0x40;
  std::uint32_t m_letterWord[256] = {};
  std::uint8_t m_step[256] = {};
  std::uint8_t m_markedAccent[256] = {};
  std::uint8_t m_plainLetter[256] = {};
  std::vector<Pair> m_pairs;
  std::vector<Packed> m_pairsPacked;  // m_pairs' weights so
  // For a byte that begins a pair, the bytes that end one with it (a bit
  // each).
  std::uint64_t m_pairEnds[256][4] = {};
};

}  // namespace vrt::textsort
