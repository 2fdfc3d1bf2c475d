// The stored-password service and its registry helpers.
#include "session/pwstore.h"

#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "session/des.h"
#include "session/options.h"
#include "session/trace.h"
#include "session/util.h"

namespace {

// Module state: the session whose prompt asks for the password, the mark that
// the password is to be written, the node and the registry key.
struct PwState {
  // Borrowed, not owned: the record given to InitNOTCA must outlive later calls that may prompt.
  SessRecord* session = nullptr;
  // Set when a password came from the prompt or a new one was generated; cleared by InitNOTCA and
  // once a write has been made for it.
  bool writePassword = false;
  std::string node;
  // Depends on the node, the computer and the modulus at the time of InitNOTCA. Both the read and
  // the write use it, whatever node name they are given.
  std::uint8_t key[8] = {};
  // Guards the service calls against using node and key before InitNOTCA has filled them.
  bool ready = false;
};
PwState g_pw;
std::int32_t g_modulus = kPwKeyModulusDefault;

// Both path openers ask for the same rights. Set access is needed even by RegOpenPath, because
// RegResetPswd writes through the key it returns.
constexpr REGSAM kPathAccess = KEY_QUERY_VALUE | KEY_CREATE_SUB_KEY | KEY_SET_VALUE;
constexpr const char* kPasswordValue = "Password";

void traceEntry(const char* text) {
  if (trOn(TR_TRUSTED)) trPrintf(TRACE_SRC, "%s", text);
}

std::string nodePath(const char* node) { return std::string(kPwNodesPath) + "\\" + node; }

// Splits a backslash-separated path and hands each non-empty component to f
// with the key opened so far; the key of the last component is the result.
template <class OpenOne>
int walkPath(HKEY root, const char* path, HKEY* key, OpenOne openOne) {
  HKEY cur = root;
  const std::string p = path ? path : "";
  std::size_t at = 0;
  bool any = false;
  // The bound is inclusive so that an empty path or a trailing backslash gives one empty part,
  // which is skipped. For "A\B" the parts are "A" (at becomes 2) and "B" (at becomes 4, past the
  // size of 3), and the loop ends.
  while (at <= p.size()) {
    std::size_t end = p.find('\\', at);
    if (end == std::string::npos) end = p.size();
    const std::string part = p.substr(at, end - at);
    at = end + 1;
    if (part.empty()) continue;
    HKEY next = nullptr;
    const int ok = openOne(cur, part, &next);
    // The parent is closed before ok is tested, so it is released on success and failure alike.
    // The root belongs to the caller and is left open.
    if (cur != root) RegCloseKey(cur);
    if (!ok) return 0;
    cur = next;
    any = true;
  }
  // With no component, cur is still the root; handing it out would let the caller close a key it
  // did not open.
  if (!any) return 0;
  *key = cur;
  return 1;
}

}  // namespace

// ---- registry helpers -------------------------------------------------------

int getKeyHandle(HKEY parent, const char* name, HKEY* key) {
  const LONG rc = RegOpenKeyEx(parent, name, 0, kPathAccess, key);
  if (rc != ERROR_SUCCESS) {
    TRLOG(TR_NTREGISTRY, "getKeyHandle(): RegOpenKeyEx: Win32 RC=%d\n", static_cast<int>(rc));
    return 0;
  }
  return 1;
}

// Creates the components that are missing and opens the others, so a write works on a machine that
// has no node key yet. If a later component fails, those already created stay.
int RegOpenPathEx(HKEY root, const char* path, HKEY* key) {
  if (trOn(TR_ENTER)) trPrintf(TRACE_SRC, "RegOpenPathEx(): Entry.\n");
  TRACE(TR_NTREGISTRY, "RegOpenPathEx(): Opening Registry Path '%s' .\n", path ? path : "");
  return walkPath(root, path, key, [](HKEY parent, const std::string& part, HKEY* next) {
    TRACE(TR_NTREGISTRY, "RegOpenPathEx(): Creating SubKey '%s'...\n", part.c_str());
    DWORD disposition = 0;
    const LONG rc = RegCreateKeyEx(parent, part.c_str(), 0, "REG_SZ", REG_OPTION_NON_VOLATILE, kPathAccess,
                                   nullptr, next, &disposition);
    if (rc != ERROR_SUCCESS) {
      TRLOG(TR_NTREGISTRY, "RegOpenPathEx(): RegCreateKeyEx: RC=%d\n", static_cast<int>(rc));
      return 0;
    }
    if (disposition == REG_CREATED_NEW_KEY) {
      TRACE(TR_NTREGISTRY, "RegOpenPathEx(): SubKey '%s' created.\n", part.c_str());
    } else {
      TRACE(TR_NTREGISTRY, "RegOpenPathEx(): SubKey '%s'opened.\n", part.c_str());
    }
    return 1;
  });
}

// Opens existing keys only, so reading or resetting a password never leaves new keys behind.
int RegOpenPath(HKEY root, const char* path, HKEY* key) {
  if (trOn(TR_ENTER)) trPrintf(TRACE_SRC, "RegOpenPathEx(): Entry.\n");
  TRACE(TR_NTREGISTRY, "RegOpenPathEx(): Opening Registry Path '%s' .\n", path ? path : "");
  const int ok = walkPath(root, path, key, [](HKEY parent, const std::string& part, HKEY* next) {
    TRACE(TR_NTREGISTRY, "RegOpenPathEx(): Opening SubKey '%s'...\n", part.c_str());
    return getKeyHandle(parent, part.c_str(), next);
  });
  if (!ok) TRLOG(TR_NTREGISTRY, "RegOpenPathEx(): Key Open failed.\n");
  return ok;
}

// Values are never shown: only their names, types and sizes reach the trace.
int getRegValue(HKEY key, const char* name, BYTE* data, DWORD* type, DWORD* size) {
  // Tells the query how much room data has; on success the query replaces it with the size of the
  // value.
  DWORD n = kPwValueBuffer;
  const LONG rc = RegQueryValueEx(key, name, nullptr, type, data, &n);
  // A missing value is an ordinary state, such as before the first password is stored, so it is
  // traced and not logged as an error.
  if (rc == ERROR_FILE_NOT_FOUND) {
    TRACE(TR_NTREGISTRY, "getRegValue(): Value '%s' isn't set.\n", name);
    return 0;
  }
  if (rc != ERROR_SUCCESS) {
    TRLOG(TR_NTREGISTRY, "getRegValue(): RegQueryValueEx: Win32 RC=%d .\n", static_cast<int>(rc));
    return 0;
  }
  *size = n;
  const bool text = *type == REG_SZ || *type == REG_EXPAND_SZ || *type == REG_MULTI_SZ;
  // Empty text counts as unset, which is how a value cleared by resetRegValue is recognised.
  // Binary values get no such check, so callers test their size themselves.
  if (text && (n == 0 || data[0] == 0)) {
    TRACE(TR_NTREGISTRY, "getRegValue(): Value '%s' isn't set.\n", name);
    return 0;
  }
  TRACE(TR_NTREGISTRY, "getRegValue(): Value '%s' read (%u bytes), type = 0x%02x .\n", name,
        static_cast<unsigned>(n), static_cast<unsigned>(*type));
  return 1;
}

int setRegValue(HKEY key, const char* name, const BYTE* data, DWORD type, DWORD size) {
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
    case REG_MULTI_SZ:
      // The caller's size is ignored for text and counted with the terminator: "abc" is written as
      // 4 bytes.
      size = static_cast<DWORD>(std::strlen(reinterpret_cast<const char*>(data)) + 1);
      TRACE(TR_NTREGISTRY, "setRegValue(): Setting REG_SZ value '%s' ...\n", name);
      break;
    case REG_BINARY:
      TRACE(TR_NTREGISTRY, "setRegValue(): Setting REG_BINARY value '%s' (%u bytes) ...\n", name,
            static_cast<unsigned>(size));
      break;
    case REG_DWORD:
      // The caller's size is ignored here too, so data must point to at least 4 bytes.
      size = 4;
      TRACE(TR_NTREGISTRY, "setRegValue(): Setting REG_DWORD value '%s' ...\n", name);
      break;
    default:
      TRLOG(TR_NTREGISTRY, "setRegValue(): Unsupported value type '0x%02x' .\n", static_cast<unsigned>(type));
      return 0;
  }
  const LONG rc = RegSetValueEx(key, name, 0, type, data, size);
  if (rc != ERROR_SUCCESS) {
    TRLOG(TR_NTREGISTRY, "setRegValue(): RegSetValueEx: Win32 RC=%d.\n", static_cast<int>(rc));
    return 0;
  }
  TRACE(TR_NTREGISTRY, "setRegValue(): Value Set .\n");
  return 1;
}

// Overwrites the value instead of deleting it. The single zero byte also changes the type to text,
// so getRegValue then reports the value as not set.
int resetRegValue(HKEY key, const char* name) {
  if (trOn(TR_ENTER)) trPrintf(TRACE_SRC, "resetRegValue(): Entry.");
  const BYTE empty[1] = {0};
  const LONG rc = RegSetValueEx(key, name, 0, REG_SZ, empty, 1);
  if (rc != ERROR_SUCCESS) {
    TRLOG(TR_NTREGISTRY, "setRegValue(): RegSetValueEx: Win32 RC=%d.\n", static_cast<int>(rc));
    return 0;
  }
  TRACE(TR_NTREGISTRY, "setRegValue(): Value reSet .\n");
  return 1;
}

int connectRegistry(const char* machine, HKEY root, HKEY* key) {
  TRACE(TR_NTREGISTRY, "connectRegistry(): Entry.\n");
  if (root != HKEY_LOCAL_MACHINE) {
    TRLOG(TR_NTREGISTRY, "connectRegistry(): Unsupported Root Key Specified.\n");
    return 0;
  }
  // A null or empty machine name means the local machine; the key handed back is then root itself,
  // not a newly opened handle.
  const bool remote = machine != nullptr && machine[0] != 0;
  TRACE(TR_NTREGISTRY, "connectRegistry(): Connecting to Registry on %s Machine ...\n", remote ? machine : "Local");
  if (remote) {
    // No other machine's registry can be reached from here.
    TRLOG(TR_NTREGISTRY, "connectRegistry(): RegConnectRegistry: Win32 RC=%d.\n", static_cast<int>(ERROR_BADKEY));
    return 0;
  }
  *key = root;
  return 1;
}

// ---- key -------------------------------------------------------------------

void pwSetKeyModulus(std::int32_t modulus) {
  // Other values are ignored and the current modulus stays. A new modulus reaches the key only at
  // the next InitNOTCA, and passwords stored under the old key can then no longer be deciphered.
  if (modulus >= 10000000 && modulus <= 99999999) g_modulus = modulus;
}
std::int32_t pwKeyModulus() { return g_modulus; }

std::int32_t HashPswdKey(const std::string& text) {
  // Starts at 1 because a start of 0 would keep every product at 0.
  std::int32_t h = 1;
  for (const char ch : text) {
    const auto c = static_cast<std::int32_t>(static_cast<signed char>(ch));
    // 32-bit signed product that wraps; the remainder keeps its sign.
    const auto product = static_cast<std::int32_t>(static_cast<std::uint32_t>(h) * static_cast<std::uint32_t>(c));
    // With the default modulus, "A@B" runs 65, then 65 * 64 = 4160, then 4160 * 66 = 274560; all
    // are below the modulus, so the remainder changes nothing. Going through signed char makes
    // bytes from 0x80 up negative on every platform, so the key does not depend on how plain char
    // is defined.
    h = product % g_modulus;
  }
  return h;
}

void MakePswdKey(const std::string& node, const std::string& computer, std::uint8_t key[8]) {
  const std::int32_t h = HashPswdKey(node + "@" + computer);
  char text[16] = {};
  // The width of 8 pads short results with blanks on the left: 274560 becomes two blanks and six
  // digits. A negative result of eight digits prints as nine characters, of which the copy keeps
  // the sign and the first seven digits.
  std::snprintf(text, sizeof text, "%8d", static_cast<int>(h));
  std::memcpy(key, text, 8);
  desZero(text, sizeof text);
}

// ---- stored value ---------------------------------------------------------------

int RegReadPswd(const char* node, char* password) {
  traceEntry("TCA: Reading password from file.\n");
  // Set first, so that every failing return leaves an empty password.
  password[0] = 0;
  HKEY key = nullptr;
  if (!RegOpenPath(HKEY_LOCAL_MACHINE, nodePath(node).c_str(), &key)) return kPwNotStored;
  // Sized to kPwValueBuffer and not to the 64 stored bytes, because getRegValue offers the query
  // that much room.
  BYTE data[kPwValueBuffer] = {};
  DWORD type = 0, size = 0;
  const int ok = getRegValue(key, kPasswordValue, data, &type, &size);
  RegCloseKey(key);
  // The type test rejects a text value left under this name. A longer binary value is accepted,
  // but only its first 64 bytes are deciphered.
  if (!ok || type != REG_BINARY || size < kPwStoredSize) {
    desZero(data, sizeof data);
    return kPwNotStored;
  }
  desCBC(kDesDecipher, g_pw.key, desSettings().fixedIV, data, kPwStoredSize);
  // The search stops at 63 bytes, so the copy and its terminator fit the caller's buffer even when
  // deciphering with another key yields no zero byte.
  const std::size_t n = strnlen(reinterpret_cast<const char*>(data), kPwStoredSize - 1);
  std::memcpy(password, data, n);
  password[n] = 0;
  desZero(data, sizeof data);
  return 0;
}

int RegWritePswd(const char* node, const char* password) {
  HKEY key = nullptr;
  if (!RegOpenPathEx(HKEY_LOCAL_MACHINE, nodePath(node).c_str(), &key)) {
    std::fputs("\n\nError Creating Registry Entry.\n", stderr);
    return 1;
  }
  BYTE data[kPwStoredSize] = {};
  // At most 63 characters are copied into the zeroed block, so at least one zero byte is
  // enciphered as the terminator that RegReadPswd looks for.
  const std::size_t n = strnlen(password, kPwStoredSize - 1);
  std::memcpy(data, password, n);
  desCBC(kDesEncipher, g_pw.key, desSettings().fixedIV, data, kPwStoredSize);
  const int ok = setRegValue(key, kPasswordValue, data, REG_BINARY, kPwStoredSize);
  desZero(data, sizeof data);
  RegCloseKey(key);
  if (!ok) {
    std::fputs("\n\nError Setting Registry Values.\n", stderr);
    return 1;
  }
  return 0;
}

// Does not create the key when it is missing. After a successful reset RegReadPswd returns
// kPwNotStored, so the next GetPasswordNOTCA prompts.
int RegResetPswd(const char* node) {
  HKEY key = nullptr;
  if (!RegOpenPath(HKEY_LOCAL_MACHINE, nodePath(node).c_str(), &key)) return 0;
  resetRegValue(key, kPasswordValue);
  return static_cast<int>(RegCloseKey(key));
}

// ---- the service --------------------------------------------------------------------

int vrtPswdAuthorized() {
  TRACE(TR_TRUSTED, "vrtPswdAuthorized = %s.\n", "true");
  return 1;
}

void vrtPswdFileInit() {
  std::string& dir = poOptions().passwordDir;
  // An empty value stays empty; a separator added to it would turn "not set" into a path.
  if (!dir.empty() && dir.back() != kUtPathSep[0]) dir += kUtPathSep;
}

int InitNOTCA(SessRecord& s) {
  traceEntry("TCA: Entry to InitNOTCA.\n");
  g_pw.session = &s;
  g_pw.writePassword = false;
  const std::string computer = osComputerName();
  const std::string& node = poOptions().computerName;  // NODENAME replaces the computer name
  g_pw.node = node.empty() ? computer : node;
  // The computer's own name goes into the key even when NODENAME supplies the node: node N on
  // computer H hashes "N@H", and without NODENAME it is "H@H". A change of either name gives
  // another key, and values stored before no longer decipher.
  MakePswdKey(g_pw.node, computer, g_pw.key);
  g_pw.ready = true;
  return 0;
}

int GetPasswordNOTCA(char* password) {
  traceEntry("TCA: Entry to GetPasswordNOTCA.\n");
  password[0] = 0;
  // A stored password that deciphers to an empty string is treated like a missing one and leads to
  // the prompt.
  if (g_pw.ready && RegReadPswd(g_pw.node.c_str(), password) == 0 && password[0] != 0) {
    return static_cast<int>(std::strlen(password));
  }
  if (!vrtPswdAuthorized()) return -kPwStoreFailed;
  if (!g_pw.session || !g_pw.session->passwordCallback) return -kSessCallbackFailed;
  char buf[kSessPasswordBuffer] = {};
  const int rc = g_pw.session->passwordCallback(*g_pw.session, buf);
  if (rc < 0) {
    // The callback may have filled part of the buffer before it failed.
    desZero(buf, sizeof buf);
    return rc;
  }
  const std::size_t n = strnlen(buf, kSessMaxPassword);
  std::memcpy(password, buf, n);
  password[n] = 0;
  desZero(buf, sizeof buf);
  g_pw.writePassword = true;
  return static_cast<int>(n);
}

int SavePasswordNOTCA(const char* password) {
  if (trOn(TR_TRUSTED)) {
    trPrintf(TRACE_SRC, "TCA: Entry to SavePasswordNOTCA; writePswdFile = %s\n", g_pw.writePassword ? "true" : "false");
  }
  // The mark is off when the password came from the store, so an unchanged password is not written
  // again.
  if (g_pw.writePassword && g_pw.ready) {
    RegWritePswd(g_pw.node.c_str(), password);
    g_pw.writePassword = false;
  }
  return 0;
}

int RegisterPswdNOTCA(const char* password) {
  traceEntry("TCA: Entry to RegisterPswdNOTCA\n");
  constexpr int kGenerate = 2;
  if (poOptions().passwordAccess != kGenerate || poGetClientType() == kClientTypeAdmin || !g_pw.ready) return 0;
  RegWritePswd(g_pw.node.c_str(), password);
  // The new password has just been handled, so a later SavePasswordNOTCA has nothing left to
  // write.
  g_pw.writePassword = false;
  return 0;
}

bool GenPswdChars(char* out, std::size_t length, const char* alphabet) {
  const std::size_t n = std::strlen(alphabet);
  // An empty alphabet would divide by zero below. With more than 256 characters the limit would be
  // 0, no byte would be accepted and the loop would never end.
  if (n == 0 || n > 256) return false;
  // Bytes at or above the largest multiple of n are drawn again, so every
  // character is equally likely.
  const unsigned limit = static_cast<unsigned>(256 - 256 % n);
  std::size_t done = 0;
  while (done < length) {
    unsigned char pool[64];
    const ssize_t got = ::getrandom(pool, sizeof pool, 0);
    // An interrupted call is simply repeated; other failures and an empty result end with an empty
    // string.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      out[0] = 0;
      return false;
    }
    for (ssize_t i = 0; i < got && done < length; ++i) {
      // For the 41 characters of kPwAlphabet the limit is 256 - 10 = 246: bytes 0 to 245 give each
      // character six values, and 246 to 255 are dropped. Dropped bytes may use up a pool, and the
      // outer loop then draws another.
      if (pool[i] < limit) out[done++] = alphabet[pool[i] % n];
    }
    desZero(pool, sizeof pool);
  }
  out[length] = 0;
  return true;
}

int GeneratePswdNOTCA(char* current, char* newPassword) {
  traceEntry("TCA: Entry to GeneratePswdNOTCA.\n");
  traceEntry("TCA: Generating new password.\n");
  if (!GenPswdChars(newPassword, kPwGeneratedLength, kPwAlphabet)) return kPwStoreFailed;
  const int got = GetPasswordNOTCA(current);
  // Turns -168 into the positive 168 this function reports; other prompt codes stay negative.
  if (got < 0) return got == -kPwStoreFailed ? kPwStoreFailed : got;
  char check[kSessPasswordBuffer] = {};
  // Proves that the store works before the caller goes on with a password change. The checks run
  // in order and stop at the first failure. A password longer than 63 characters comes back cut,
  // so the comparison fails.
  const bool stored = g_pw.ready && RegWritePswd(g_pw.node.c_str(), current) == 0 &&
                      RegReadPswd(g_pw.node.c_str(), check) == 0 && std::strcmp(check, current) == 0;
  desZero(check, sizeof check);
  if (!stored) return kPwStoreFailed;
  g_pw.writePassword = true;
  return 0;
}

namespace {
// Fits RegisterPswdNOTCA to the hook's signature. The session argument is not needed, because the
// service works on the state InitNOTCA set up.
int newPasswordHook(SessRecord&, const char* password) { return RegisterPswdNOTCA(password); }
}  // namespace

// May run before InitNOTCA: until the service is ready, the hook returns 0 without writing.
void pwRegisterService() { sessSetNewPasswordHook(newPasswordHook); }
