#pragma once
// The stored-password service and its registry helpers.
//
// Clients that sign on as a node with PASSWORDACCESS GENERATE keep the
// node's password in the machine-wide part of the settings store
// (HKEY_LOCAL_MACHINE, platform/settings.h: owner-only files), DES-enciphered,
// so the user is asked for it once and the client can change it by itself:
//
//   key   SOFTWARE\Ostrane\VORN\CurrentVersion\BackupClient\Nodes\<node>
//   value "Password", REG_BINARY, 64 bytes: the password with its
//         terminator, zero-filled to 64 bytes, enciphered in CBC mode under
//         the registry key below and the library's fixed vector.
//
// The registry key (8 bytes, built at run time, never stored) comes from
// "<node>@<computer>" reduced by a multiplicative hash modulo an 8-digit
// constant (kPwKeyModulusDefault unless set with pwSetKeyModulus); it keeps
// other programs from reading the password by accident, not an attacker
// with the owner's rights: the files' owner-only access is what protects it.
//
// The administrator client never stores anything: PASSWORDACCESS does not
// apply to it, so RegisterPswdNOTCA (its only call, after a password change)
// returns without writing. No password, key or stored value is ever traced
// or logged.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/settings.h"
#include "session/sess.h"

inline constexpr std::size_t kPwStoredSize = 64;       // stored value, bytes
inline constexpr std::size_t kPwGeneratedLength = 8;   // generated passwords
inline constexpr int kPwNotStored = 104;               // no stored password
inline constexpr int kPwStoreFailed = 168;             // written value not read back / not authorised
inline constexpr std::int32_t kPwKeyModulusDefault = 77594573;

// Characters of generated passwords (41).
inline constexpr char kPwAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.-+&";

// The registry path of the node keys (a backslash and the node name follow).
inline constexpr const char* kPwNodesPath = "SOFTWARE\\Ostrane\\VORN\\CurrentVersion\\BackupClient\\Nodes";

// ---- the service

// Keeps the session record (its password callback prompts), clears the write
// mark, takes the node name (NODENAME, else the computer name) and the
// computer name, and builds the registry key. Must run before the other
// calls. Returns 0.
int InitNOTCA(SessRecord& s);

// The password (up to 64 characters) into `password` (65 bytes): the stored
// one, else the prompt's answer (the write mark is then set). Returns the
// length, -168 when not authorised, the prompt's negative code, or -101 when
// no prompt is known.
int GetPasswordNOTCA(char* password);

// Stores the password when the write mark is set, and clears the mark.
int SavePasswordNOTCA(const char* password);

// After a successful password change: stores it when PASSWORDACCESS is
// GENERATE, else does nothing. Returns 0.
int RegisterPswdNOTCA(const char* password);

// A new 8-character password into newPassword (9 bytes) and the current
// one into current (65 bytes); the current one is written and read back
// (168 when that fails); sets the write mark. Returns 0, 168 or the
// prompt's code.
int GeneratePswdNOTCA(char* current, char* newPassword);

// Fills out with `length` characters drawn evenly from `alphabet` (from the
// system's random source) and a terminator. false when the source fails.
bool GenPswdChars(char* out, std::size_t length, const char* alphabet);

// The registry key of "<node>@<computer>".
void MakePswdKey(const std::string& node, const std::string& computer, std::uint8_t key[8]);
// The hash behind it ("%8d" of the result, first 8 characters, is the key).
std::int32_t HashPswdKey(const std::string& text);
void pwSetKeyModulus(std::int32_t modulus);  // a positive 8-digit number
std::int32_t pwKeyModulus();

// The node's stored password into password (65 bytes): 0, or 104 when the
// key cannot be opened or the value is missing, empty or not binary.
int RegReadPswd(const char* node, char* password);
// Stores the password (at most 63 characters are kept). 0, or 1 on failure
// (reported on standard error).
int RegWritePswd(const char* node, const char* password);
// Sets "Password" to an empty text value: 0 when the key is missing,
// else the close result.
int RegResetPswd(const char* node);

// Always 1 here.
int vrtPswdAuthorized();
// Makes sure a PASSWORDDIR value ends with the path separator.
void vrtPswdFileInit();

// Installs RegisterPswdNOTCA as the session layer's new-password hook
// (sessNewPassword). Call once at start-up.
void pwRegisterService();

// ---- registry helpers (1 done, 0 failed; failures go to the error log)

int RegOpenPathEx(HKEY root, const char* path, HKEY* key);
int RegOpenPath(HKEY root, const char* path, HKEY* key);
int getKeyHandle(HKEY parent, const char* name, HKEY* key);
// data: at least kPwValueBuffer bytes; *size in: unused, out: the size.
inline constexpr DWORD kPwValueBuffer = 255;
int getRegValue(HKEY key, const char* name, BYTE* data, DWORD* type, DWORD* size);
int setRegValue(HKEY key, const char* name, const BYTE* data, DWORD type, DWORD size);
int resetRegValue(HKEY key, const char* name);
// Only the local machine's HKEY_LOCAL_MACHINE exists here.
int connectRegistry(const char* machine, HKEY root, HKEY* key);
