// Wildcard matching of file-name patterns.
//
// A pattern is compiled once into a compact byte program (mxCompile) and
// later matched against names (mxMatch). The wildcard characters follow the
// file-name syntax of a platform, chosen with mxInitPlatform.
//
// Program layout (16-bit fields in the machine's byte order):
//   header: u16 minimum text length, u16 number of backtrack points
//   operations, each an opcode byte:
//     MX_LITERAL  u16 length, then that many characters (exact, case-sensitive)
//     MX_ONE      one character, any but the directory separator
//     MX_CLASS    a 256-bit set follows (bit c of byte c / 8)
//     MX_ANY      any sequence within one directory level (backtrack point)
//     MX_ANYDIRS  any sequence of directory levels (backtrack point)
//     MX_END      end of the program
#pragma once

#include <cstddef>
#include <cstdint>

// One character each; 0 means "none".
struct WildcardSet {
  char single = 0;       // single-character wildcard
  char any = 0;          // any-sequence wildcard
  char dirSep = 0;       // directory separator
  char driveSep = 0;     // drive separator
  char classOpen = 0;    // character class: open
  char classRange = 0;   //                  range
  char classClose = 0;   //                  close
  char classEscape = 0;  //                  escape (inside a class)
  char dot = 0;          // three in a row: the any-directories wildcard
  char prefixRule = 0;   // 1: a relative pattern matches in any directory
};

enum : std::uint8_t {
  MX_END = 0,
  MX_ANYDIRS = 4,
  MX_ANY = 8,
  MX_ONE = 32,
  MX_CLASS = 64,
  MX_LITERAL = 128,
};

// Result codes of mxInitPlatform and mxCompile.
enum {
  MX_RC_OK = 0,
  MX_RC_BADPLATFORM = 109,     // unknown platform code
  MX_RC_TOOBIG = 146,          // program larger than the capacity
  MX_RC_OPEN = 147,            // class, range or escape left open at the end
  MX_RC_DIRS_NOSEP_AFTER = 148,  // any-directories not followed by a separator
  MX_RC_DIRS_NOSEP_BEFORE = 149, // any-directories not preceded by a separator
};

// Platform codes with a wildcard set. The administrator client uses 22.
inline constexpr int MX_PLATFORM_CLIENT = 22;

// Fills `set` with the wildcard characters of `platform`; 0 or 109.
int mxInitPlatform(int platform, WildcardSet* set);

// Compiles `pattern` into `program` (at most `capacity` bytes) and stores
// the program's length in `programLen`. Returns 0 or 146-149.
int mxCompile(const char* pattern, std::uint8_t* program, std::size_t capacity,
              std::size_t* programLen, const WildcardSet& set);

// 1 when `text` matches the compiled program, else 0, in time proportional
// to the program's length times the text's, however many wildcards it has.
int mxMatch(const std::uint8_t* program, const char* text, const WildcardSet& set);

// For a backtrack point of kind MX_ANY or MX_ANYDIRS that starts at
// text[offset], the distance to the first place where the operation at
// `operation` can start, or -1 when there is none.
int matchto(const char* text, std::size_t offset, const std::uint8_t* operation,
            int kind, const WildcardSet& set);

// The wildcard set of this process (the client's platform, 22, until
// mxSetPlatform chooses another); mxSetPlatform answers 0 or 109.
int mxSetPlatform(int platform);
const WildcardSet& mxPlatformSet();

// mxCompile with the process's set, in the form of the options parser's
// pattern hook (PoHooks::compilePattern): 0 or 146-149.
int mxCompileOption(const char* pattern, std::uint8_t* program, int capacity, int* length);
