// The message repository reader.
//
// Every text the library and the client show or log by number lives in one
// binary repository file ("vrcameng.txt", built from resources/messages.src
// by vrtmsgcomp). The file is made of 64-byte blocks:
//
//   block 1 (offset 0-63)  control record: "CGSM" at 0; default date, time
//                          and number format codes (signed bytes) at 20-22
//   offset 62 + 2n         u16 index entry of message n (1-65535): the block
//                          number k of its first piece, 0 = no such message
//   offset (k - 1) * 64    the message: a chain of pieces, each a u16 header
//                          (bits 0-8 text length, 9-11 response length,
//                          12-14 severity, 15 another piece follows), the
//                          response bytes, then the text bytes
//
// All integers are little-endian. Severity codes 0-7 have the letters
// "ZTRKIWES"; codes 3-7 give a message the prefix "KWS%04u%c ".
//
// NLGetMsg keeps the most recently used messages in a small cache ring.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Return codes of NLInit.
enum : int {
  NL_RC_OPEN = 610,        // repository cannot be opened
  NL_RC_HEADER = 611,      // control record cannot be read
  NL_RC_MAGIC = 612,       // control record invalid
  NL_RC_DATEFMT = 613,     // invalid default date format
  NL_RC_TIMEFMT = 614,     // invalid default time format
  NL_RC_NUMBERFMT = 615,   // invalid default number format
  NL_RC_DAMAGED = 616,     // the index or a message cannot be read whole (NLCheckRepository)
};

inline constexpr std::size_t NL_MAX_TEXT = 511;   // prefix and text together
inline constexpr std::size_t NL_PREFIX_LEN = 9;   // "KWS%04u%c "
inline constexpr std::size_t NL_BLOCK = 64;
inline constexpr char NL_SEVERITY_LETTERS[] = "ZTRKIWESL";

// One message in memory.
struct MsgCacheEntry {
  MsgCacheEntry* next = nullptr;  // links of the circular cache ring
  MsgCacheEntry* prev = nullptr;
  std::uint16_t number = 0;
  std::uint8_t severity = 0;      // of the last piece read
  bool hasPrefix = false;         // text starts with the prefix (own mark)
  std::uint8_t prefixLen = 0;     // its length (9, or 10 from 10000 on)
  char response[8] = "";          // at most 7 characters
  std::string text;               // prefix (when hasPrefix) and joined texts
};

// Opens the repository and checks its control record; keeps a copy of the
// error-log path (nullptr or "" = no error log). 0 or NL_RC_*.
int NLInit(const char* path, int cacheSize, const char* errorLogPath);
// Reads the whole index and every message it names once, so that a
// repository cut short or damaged is found before a message is needed:
// 0, or NL_RC_DAMAGED after the failure has been reported as the reads
// report it (NL_RC_OPEN when no repository is open).
int NLCheckRepository();
// The reader's own words for the last failure it reported (the report
// line, and for a repository that cannot be opened the system's reason);
// "" when none was reported since the last NLInit.
const std::string& NLFailure();
// Closes the repository and flushes the cache (end of process, tests).
void NLTerm();

// Finds message n (from the cache or the file); nullptr when not found.
MsgCacheEntry* NLGetMsg(unsigned n);

std::uint16_t ReadIndex(unsigned n);
MsgCacheEntry* ReadMsg(unsigned n, unsigned block);

void NLFlushCache();
void NLCacheInsert(MsgCacheEntry* e);
void NLCacheRemove(MsgCacheEntry* e);
void NLCacheReset();
// Number of entries in the ring and the head (most recently used).
int NLCacheCount();
const MsgCacheEntry* NLCacheHead();

// The repository path as given to the last NLInit ("" before).
const char* NLRepositoryPath();
// The error-log path kept by NLInit ("" when none).
const char* NLErrorLogPath();

// The module's 512-byte message buffer shared with the formatting routines.
char* NLModuleBuffer();
inline constexpr std::size_t NL_MODULE_BUF = 512;
