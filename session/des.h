#pragma once
// DES in cipher-block-chaining mode as the server protocol uses it.
//
//   desCBC       enciphers or deciphers in place; a final partial block is
//                XORed with the encipherment of the last whole cipher block
//                (or of the vector), so the length never changes.
//   desUtEncKey  derives an 8-byte key from a password under the fixed key.
//   desUtRandKey draws an 8-byte random value (getrandom, whitened under the
//                fixed key).
//
// The fixed key and the fixed initialisation vector are settings
// (DesSettings): client and server must use the same values. They default
// to kDesDefaultKey / kDesDefaultIV and can be replaced with desSetSettings()
// or read from a small settings file (desReadSettingsFile). They are never
// traced. Used by the client session library and by the test server.

#include <cstddef>
#include <cstdint>

inline constexpr int kDesDecipher = 0;
inline constexpr int kDesEncipher = 1;

inline constexpr uint8_t kDesDefaultKey[8] = {0x5A, 0x3C, 0x91, 0x6E, 0x0B, 0xD4, 0x27, 0xF2};
inline constexpr uint8_t kDesDefaultIV[8] = {0x3D, 0x8A, 0x14, 0xC6, 0x72, 0xE9, 0x05, 0xBB};

struct DesSettings {
  uint8_t fixedKey[8];
  uint8_t fixedIV[8];
};

// The settings in force (the defaults until desSetSettings is called).
const DesSettings& desSettings();
void desSetSettings(const DesSettings& s);
void desResetSettings();

// Reads a settings file of lines "KEY <16 hex digits>" and "IV <16 hex digits>"
// (blank lines and lines starting with '#' or '*' are skipped). Values not in
// the file keep their current setting. Returns 0, 12 when the file cannot be
// opened, 14 for a bad line (nothing is changed then).
int desReadSettingsFile(const char* path);

// direction kDesEncipher or kDesDecipher; data is changed in place. Returns 0.
int desCBC(int direction, const uint8_t key[8], const uint8_t iv[8], uint8_t* data, size_t length);

// Derives the key from `length` bytes of an already prepared password (upper
// case, converted to the server's code page, no terminator). The work block is
// the length rounded up to a multiple of 8, zero-filled. Returns false (no
// key) for length 0.
bool desUtEncKey(const uint8_t* password, size_t length, uint8_t key[8]);

// Fills value with 8 random bytes. Returns 0, or -1 when the system's random
// source fails (value is then zeroed).
int desUtRandKey(uint8_t value[8]);

// Clears memory in a way the compiler does not drop.
void desZero(void* p, size_t n);
