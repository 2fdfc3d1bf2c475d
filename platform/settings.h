// The settings store: keys and values under HKEY_CURRENT_USER and
// HKEY_LOCAL_MACHINE, kept as files. Plain C++.
//
// Layout: <root>/<key path>/.values, one directory per key component (names
// compared without regard to case, stored in lower case with unsafe bytes
// escaped), one file per key holding its values. A write goes to a temporary
// file in the same directory, is flushed and renamed over the old file, so a
// reader sees the old or the new values, never a mix. Directories are 0700,
// files 0600.
//
// A damaged value file (one that cannot be read back) is met once: the
// access that finds it answers ERROR_REGISTRY_CORRUPT and the file is moved
// aside as "<file>.damaged-YYYYMMDD-HHMMSS" (UTC, by the clock of sysinfo.h;
// "-2", "-3"... when the name is taken), so the key then reads as having no
// values and takes new ones. A file that cannot be moved reads as no values
// and is never written over. TakeSettingsDamage tells what was met.
//
// Roots: HKEY_CURRENT_USER under $XDG_CONFIG_HOME/vorn/registry/HKCU (else
// ~/.config/...), HKEY_LOCAL_MACHINE under $XDG_DATA_HOME/vorn/registry/HKLM
// (else ~/.local/share/...). vrt::sys::SetSettingsRoot moves both below one
// directory (tests).
//
// Results: ERROR_SUCCESS 0; ERROR_FILE_NOT_FOUND 2 (no such key or value);
// ERROR_BADKEY 1010 (a bad or closed handle, an empty or invalid name);
// ERROR_REGISTRY_CORRUPT 1015 (a value file that cannot be read back: see
// below);
// ERROR_MORE_DATA 234 (buffer too small; the size is set);
// ERROR_CANTWRITE 1013 (the file system refused the write).
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"

using REGSAM = DWORD;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;
constexpr DWORD REG_MULTI_SZ = 7;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002));

// Key paths are separated by backslashes ("Software\\Ostrane\\VORN").
LONG RegOpenKeyEx(HKEY hKey, const char* subKey, DWORD options, REGSAM sam, HKEY* result);
LONG RegCreateKeyEx(HKEY hKey, const char* subKey, DWORD reserved, const char* keyClass,
                    DWORD options, REGSAM sam, void* security, HKEY* result, DWORD* disposition);
LONG RegCloseKey(HKEY hKey);
// data may be nullptr (only the size and type are answered). Text values
// are stored with their terminating NUL and answered with it.
LONG RegQueryValueEx(HKEY hKey, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                     DWORD* size);
LONG RegSetValueEx(HKEY hKey, const char* valueName, DWORD reserved, DWORD type, const BYTE* data,
                   DWORD size);
LONG RegDeleteValue(HKEY hKey, const char* valueName);
// Deletes a key without subkeys.
LONG RegDeleteKey(HKEY hKey, const char* subKey);

namespace vrt::sys {
// Moves both roots below dir (dir/HKCU, dir/HKLM); empty: back to XDG.
void SetSettingsRoot(const std::string& dir);
// A damaged value file met since the last call: its path and where it was
// kept (empty: it could not be moved and stays where it was).
struct SettingsDamage {
  std::string file;
  std::string keptAs;
};
std::vector<SettingsDamage> TakeSettingsDamage();
std::string SettingsRootOf(HKEY predefined);
// Convenience for text values.
LONG ReadSettingText(HKEY root, const std::string& path, const std::string& name, std::string& out);
LONG WriteSettingText(HKEY root, const std::string& path, const std::string& name,
                      const std::string& value);
}  // namespace vrt::sys
