// DES-CBC with the partial-block rule, the key utilities and the fixed
// key / vector settings. The block cipher is libcrypto's.
#define OPENSSL_SUPPRESS_DEPRECATED 1
#include "session/des.h"

#include <openssl/crypto.h>
#include <openssl/des.h>
#include <sys/random.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

DesSettings g_settings = [] {
  DesSettings s{};
  std::memcpy(s.fixedKey, kDesDefaultKey, 8);
  std::memcpy(s.fixedIV, kDesDefaultIV, 8);
  return s;
}();

// The last key used and its schedule (encryption and decryption share one
// schedule in libcrypto; the direction is an argument of the block call).
struct ScheduleCache {
  // Keeps the initial contents of key from passing for a cached key before any schedule has been
  // built.
  bool valid = false;
  uint8_t key[8] = {};
  DES_key_schedule ks{};
};
ScheduleCache g_cache;

// Returns a pointer into the single cache entry. A call with another key overwrites that schedule,
// so the pointer must not be kept across calls; desCBC fetches it once for each run.
DES_key_schedule* scheduleFor(const uint8_t key[8]) {
  if (!g_cache.valid || std::memcmp(g_cache.key, key, 8) != 0) {
    DES_cblock kb;
    std::memcpy(kb, key, 8);
    // Parity bits are ignored, as the standard prescribes.
    DES_set_key_unchecked(&kb, &g_cache.ks);
    std::memcpy(g_cache.key, key, 8);
    g_cache.valid = true;
    desZero(kb, sizeof kb);
  }
  return &g_cache.ks;
}

// The local copies allow in and out to be the same block, which is how desCBC calls both block
// functions.
void encryptBlock(DES_key_schedule* ks, const uint8_t in[8], uint8_t out[8]) {
  DES_cblock i, o;
  std::memcpy(i, in, 8);
  DES_ecb_encrypt(&i, &o, ks, DES_ENCRYPT);
  std::memcpy(out, o, 8);
}

void decryptBlock(DES_key_schedule* ks, const uint8_t in[8], uint8_t out[8]) {
  DES_cblock i, o;
  std::memcpy(i, in, 8);
  DES_ecb_encrypt(&i, &o, ks, DES_DECRYPT);
  std::memcpy(out, o, 8);
}

int hexNibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Two digits make one byte: "1F" gives 1 << 4 | 15 = 31. A bad digit can leave out partly written,
// so callers should parse into a scratch copy.
bool parseHex8(const std::string& text, uint8_t out[8]) {
  if (text.size() != 16) return false;
  for (size_t i = 0; i < 8; ++i) {
    int hi = hexNibble(text[2 * i]);
    int lo = hexNibble(text[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<uint8_t>(hi << 4 | lo);
  }
  return true;
}

}  // namespace

const DesSettings& desSettings() { return g_settings; }

// Affects keys derived from now on by desUtEncKey and desUtRandKey. The cached schedule needs no
// reset, as it is matched by key bytes.
void desSetSettings(const DesSettings& s) { g_settings = s; }

void desResetSettings() {
  std::memcpy(g_settings.fixedKey, kDesDefaultKey, 8);
  std::memcpy(g_settings.fixedIV, kDesDefaultIV, 8);
}

int desReadSettingsFile(const char* path) {
  FILE* f = path ? std::fopen(path, "r") : nullptr;
  if (!f) return 12;
  // Lines are parsed into this copy, which replaces the settings only after the whole file has
  // passed. A bad line late in the file thus cannot leave a new key beside an old vector.
  DesSettings next = g_settings;
  char line[256];
  int rc = 0;
  while (rc == 0 && std::fgets(line, sizeof line, f)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ' || s.back() == '\t'))
      s.pop_back();
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos || s[b] == '#' || s[b] == '*') continue;
    size_t e = s.find_first_of(" \t=", b);
    // Trailing blanks are already trimmed, so a keyword without a value ends here.
    if (e == std::string::npos) { rc = 14; break; }
    std::string word = s.substr(b, e - b);
    for (auto& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Blanks, tabs and '=' in any mix separate word and value, so "key = ..." works as well as
    // "KEY ...".
    size_t v = s.find_first_not_of(" \t=", e);
    std::string value = v == std::string::npos ? std::string() : s.substr(v);
    uint8_t* dest = word == "KEY" ? next.fixedKey : word == "IV" ? next.fixedIV : nullptr;
    if (!dest || !parseHex8(value, dest)) rc = 14;
    desZero(value.data(), value.size());
    desZero(s.data(), s.size());
  }
  desZero(line, sizeof line);
  std::fclose(f);
  if (rc == 0) g_settings = next;
  desZero(&next, sizeof next);
  return rc;
}

int desCBC(int direction, const uint8_t key[8], const uint8_t iv[8], uint8_t* data, size_t length) {
  DES_key_schedule* ks = scheduleFor(key);
  // For 20 bytes n is 2 and r is 4: two whole blocks are chained and the tail starts at offset 16.
  const size_t n = length / 8;
  const size_t r = length % 8;
  uint8_t tmp[8];
  if (direction == kDesEncipher) {
    uint8_t chain[8];
    std::memcpy(chain, iv, 8);
    for (size_t b = 0; b < n; ++b) {
      uint8_t* blk = data + 8 * b;
      for (int i = 0; i < 8; ++i) blk[i] ^= chain[i];
      encryptBlock(ks, blk, blk);
      std::memcpy(chain, blk, 8);
    }
    // By now chain holds the last cipher block, or the vector when the data is shorter than 8
    // bytes. Its encipherment masks the tail.
    if (r) {
      encryptBlock(ks, chain, tmp);
      for (size_t i = 0; i < r; ++i) data[8 * n + i] ^= tmp[i];
    }
    desZero(chain, sizeof chain);
  } else {
    // The tail must come before the loop, because its mask is made from the last cipher block,
    // which the loop overwrites with plain text. Undoing an XOR needs the same mask, hence
    // encryptBlock here too.
    if (r) {
      encryptBlock(ks, n ? data + 8 * (n - 1) : iv, tmp);
      for (size_t i = 0; i < r; ++i) data[8 * n + i] ^= tmp[i];
    }
    uint8_t prev[8], cur[8];
    std::memcpy(prev, iv, 8);
    for (size_t b = 0; b < n; ++b) {
      uint8_t* blk = data + 8 * b;
      // Deciphering is in place, so the cipher block is saved first; the next block needs it for
      // its XOR.
      std::memcpy(cur, blk, 8);
      decryptBlock(ks, blk, blk);
      for (int i = 0; i < 8; ++i) blk[i] ^= prev[i];
      std::memcpy(prev, cur, 8);
    }
    desZero(prev, sizeof prev);
    desZero(cur, sizeof cur);
  }
  desZero(tmp, sizeof tmp);
  return 0;
}

// The key is the last cipher block, which through the chaining depends on every password byte. Ten
// bytes are padded to (10 + 7) / 8 * 8 = 16, and bytes 8 to 15 become the key. On false, key is
// left untouched.
bool desUtEncKey(const uint8_t* password, size_t length, uint8_t key[8]) {
  if (length == 0 || !password) return false;
  const size_t rounded = (length + 7) / 8 * 8;
  std::vector<uint8_t> block(rounded, 0);
  std::memcpy(block.data(), password, length);
  desCBC(kDesEncipher, g_settings.fixedKey, g_settings.fixedIV, block.data(), rounded);
  std::memcpy(key, block.data() + rounded - 8, 8);
  desZero(block.data(), block.size());
  return true;
}

int desUtRandKey(uint8_t value[8]) {
  uint8_t block[24];
  size_t got = 0;
  // getrandom may return fewer bytes than asked or be interrupted by a signal, so the loop goes on
  // until all 24 are there.
  while (got < sizeof block) {
    ssize_t n = getrandom(block + got, sizeof block - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      desZero(block, sizeof block);
      desZero(value, 8);
      return -1;
    }
    got += static_cast<size_t>(n);
  }
  desCBC(kDesEncipher, g_settings.fixedKey, g_settings.fixedIV, block, sizeof block);
  // The third cipher block depends on all 24 random bytes through the chaining.
  std::memcpy(value, block + 16, 8);
  desZero(block, sizeof block);
  return 0;
}

void desZero(void* p, size_t n) {
  // Null or zero length does nothing, so the buffer of an empty string or vector can be passed as
  // it is.
  if (p && n) OPENSSL_cleanse(p, n);
}
