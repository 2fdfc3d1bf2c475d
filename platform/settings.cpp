#include "platform/settings.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/sysinfo.h"

namespace {

constexpr const char* kHeader = "VRTREG1";
constexpr size_t kMaxComponent = 255;
constexpr DWORD kMaxValueSize = 1u << 20;

std::string g_rootOverride;

struct KeyObj {
  HKEY root = nullptr;
  std::string dir;  // the key's directory
};

std::map<std::uintptr_t, KeyObj>& Keys() {
  static std::map<std::uintptr_t, KeyObj> m;
  return m;
}
std::uintptr_t g_nextKey = 0x1000;

std::string HomeDir() {
  const char* h = std::getenv("HOME");
  if (h != nullptr && h[0] == '/') return h;
  if (passwd* pw = getpwuid(getuid())) return pw->pw_dir ? pw->pw_dir : "/tmp";
  return "/tmp";
}

std::string XdgDir(const char* var, const char* fallback) {
  const char* v = std::getenv(var);
  if (v != nullptr && v[0] == '/') return v;  // relative values are ignored
  return HomeDir() + fallback;
}

bool IsPredefined(HKEY h) { return h == HKEY_CURRENT_USER || h == HKEY_LOCAL_MACHINE; }

// One path component: case-blind (ASCII letters in lower case), bytes other
// than letters, digits, '_' and '-' written as %XX, so a name never reaches
// the file system as "..", a slash or a hidden file.
bool EncodeComponent(const std::string& name, std::string& out) {
  if (name.empty() || name.size() > kMaxComponent) return false;
  out.clear();
  for (unsigned char c : name) {
    if (c < 0x20) return false;
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
      out += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      out += buf;
    }
  }
  return true;
}

// "A\\B\\C" -> encoded relative path "a/b/c"; a trailing backslash is
// allowed, a leading one or an empty component is a bad key.
bool EncodePath(const char* subKey, std::string& rel) {
  rel.clear();
  if (subKey == nullptr || subKey[0] == '\0') return true;
  std::string s(subKey);
  if (s[0] == '\\') return false;
  if (s.back() == '\\') s.pop_back();
  size_t pos = 0;
  while (true) {
    size_t next = s.find('\\', pos);
    std::string comp = s.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
    std::string enc;
    if (!EncodeComponent(comp, enc)) return false;
    if (!rel.empty()) rel += '/';
    rel += enc;
    if (next == std::string::npos) break;
    pos = next + 1;
  }
  return true;
}

bool Resolve(HKEY h, KeyObj& out) {
  if (IsPredefined(h)) {
    out.root = h;
    out.dir = vrt::sys::SettingsRootOf(h);
    return true;
  }
  auto it = Keys().find(reinterpret_cast<std::uintptr_t>(h));
  if (it == Keys().end()) return false;
  out = it->second;
  return true;
}

bool IsDir(const std::string& p) {
  struct stat st{};
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Creates every missing directory of the path, owner-only.
bool MakeDirs(const std::string& path) {
  if (path.empty()) return false;
  std::string cur;
  size_t pos = 0;
  while (pos != std::string::npos) {
    size_t next = path.find('/', pos + 1);
    cur = path.substr(0, next);
    if (!cur.empty() && !IsDir(cur)) {
      if (mkdir(cur.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    pos = next;
  }
  return IsDir(path);
}

struct Value {
  std::string name;  // as given (compared without regard to case)
  DWORD type = REG_NONE;
  std::string data;
};

std::string Lower(const std::string& s) {
  std::string o = s;
  for (char& c : o)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return o;
}

std::string Hex(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string o;
  o.reserve(s.size() * 2);
  for (unsigned char c : s) {
    o += d[c >> 4];
    o += d[c & 15];
  }
  return o;
}

bool Unhex(const std::string& s, std::string& out) {
  if (s.size() % 2 != 0) return false;
  out.clear();
  out.reserve(s.size() / 2);
  auto nib = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (size_t i = 0; i < s.size(); i += 2) {
    int a = nib(s[i]);
    int b = nib(s[i + 1]);
    if (a < 0 || b < 0) return false;
    out += static_cast<char>((a << 4) | b);
  }
  return true;
}

std::string ValuesFile(const std::string& dir) { return dir + "/.values"; }

// ---- damaged files ----------------------------------------------------------------

// What identifies one state of a file: a damaged file that could not be put
// aside is known by it, and is read again only once it has changed.
struct FileState {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  std::time_t mtime = 0;
  long mtimeNs = 0;
  bool operator==(const FileState&) const = default;
};

bool StateOf(const std::string& file, FileState& out) {
  struct stat st{};
  if (lstat(file.c_str(), &st) != 0) return false;
  out = {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  return true;
}

// Damaged files left where they are (they could not be moved), by path.
std::map<std::string, FileState>& Unmovable() {
  static std::map<std::string, FileState> m;
  return m;
}

std::vector<vrt::sys::SettingsDamage>& Reported() {
  static std::vector<vrt::sys::SettingsDamage> v;
  return v;
}

// "<file>.damaged-YYYYMMDD-HHMMSS" by the settings clock in UTC, with "-2",
// "-3"... when that name is taken.
std::string AsideName(const std::string& file) {
  const std::time_t now = vrt::sys::Now();
  std::tm t{};
  gmtime_r(&now, &t);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &t);
  const std::string base = file + ".damaged-" + stamp;
  std::string name = base;
  struct stat st{};
  for (int n = 2; lstat(name.c_str(), &st) == 0 && n < 1000; ++n) name = base + "-" + std::to_string(n);
  return name;
}

// A values file that cannot be read back: it is moved aside under a dated
// name, so the key goes on without values and the damaged file is kept for
// whoever wants to look at it. One that cannot be moved stays known as
// damaged. Either way the damage is reported once.
void PutAside(const std::string& file) {
  vrt::sys::SettingsDamage d{file, AsideName(file)};
  if (rename(file.c_str(), d.keptAs.c_str()) != 0) {
    FileState state;
    if (StateOf(file, state)) Unmovable()[file] = state;
    d.keptAs.clear();
  }
  Reported().push_back(std::move(d));
}

// Whether the file is a damaged one that was reported and left in place
// (and has not changed since).
bool KnownDamaged(const std::string& file) {
  auto it = Unmovable().find(file);
  if (it == Unmovable().end()) return false;
  FileState now;
  if (StateOf(file, now) && now == it->second) return true;
  Unmovable().erase(it);
  return false;
}

// Reads the values of a key. A key without a file has no values. A file
// that cannot be read back answers ERROR_REGISTRY_CORRUPT once, the first
// time it is met: it is then moved aside (or, when it cannot be, known as
// damaged), and the key reads as having no values from then on.
LONG ParseValues(const std::string& dir, std::vector<Value>& out);
LONG ReadValues(const std::string& dir, std::vector<Value>& out) {
  out.clear();
  const std::string file = ValuesFile(dir);
  if (KnownDamaged(file)) return ERROR_SUCCESS;
  const LONG rc = ParseValues(dir, out);
  if (rc != ERROR_REGISTRY_CORRUPT) return rc;
  out.clear();
  PutAside(file);
  return rc;
}

LONG ParseValues(const std::string& dir, std::vector<Value>& out) {
  std::ifstream in(ValuesFile(dir), std::ios::binary);
  if (!in) return ERROR_SUCCESS;
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return ERROR_REGISTRY_CORRUPT;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::istringstream ls(line);
    std::string name;
    std::string type;
    std::string data;
    if (!(ls >> name >> type)) return ERROR_REGISTRY_CORRUPT;
    ls >> data;
    std::string rest;
    if (ls >> rest) return ERROR_REGISTRY_CORRUPT;
    Value v;
    if (name != "=" && !Unhex(name, v.name)) return ERROR_REGISTRY_CORRUPT;
    char* end = nullptr;
    unsigned long t = std::strtoul(type.c_str(), &end, 10);
    if (end == nullptr || *end != '\0' || t > 0xFFFF) return ERROR_REGISTRY_CORRUPT;
    v.type = static_cast<DWORD>(t);
    if (!Unhex(data, v.data)) return ERROR_REGISTRY_CORRUPT;
    out.push_back(std::move(v));
  }
  if (in.bad()) return ERROR_REGISTRY_CORRUPT;
  return ERROR_SUCCESS;
}

// Writes all values: a temporary file in the same directory, flushed, then
// renamed over the old file.
LONG WriteValues(const std::string& dir, const std::vector<Value>& values) {
  std::string body = std::string(kHeader) + "\n";
  for (const Value& v : values)
    body += (v.name.empty() ? std::string("=") : Hex(v.name)) + " " + std::to_string(v.type) + " " + Hex(v.data) + "\n";
  std::string tmpl = dir + "/.values.tmpXXXXXX";
  std::vector<char> path(tmpl.begin(), tmpl.end());
  path.push_back('\0');
  int fd = mkstemp(path.data());  // created 0600
  if (fd < 0) return ERROR_CANTWRITE;
  fchmod(fd, 0600);
  size_t off = 0;
  while (off < body.size()) {
    ssize_t n = write(fd, body.data() + off, body.size() - off);
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      unlink(path.data());
      return ERROR_CANTWRITE;
    }
    off += static_cast<size_t>(n);
  }
  if (fsync(fd) != 0 || close(fd) != 0) {
    unlink(path.data());
    return ERROR_CANTWRITE;
  }
  if (rename(path.data(), ValuesFile(dir).c_str()) != 0) {
    unlink(path.data());
    return ERROR_CANTWRITE;
  }
  int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return ERROR_SUCCESS;
}

HKEY NewHandle(const KeyObj& k) {
  std::uintptr_t id = g_nextKey++;
  Keys()[id] = k;
  return reinterpret_cast<HKEY>(id);
}

bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

}  // namespace

namespace vrt::sys {

void SetSettingsRoot(const std::string& dir) { g_rootOverride = dir; }

std::vector<SettingsDamage> TakeSettingsDamage() {
  std::vector<SettingsDamage> out;
  out.swap(Reported());
  return out;
}

std::string SettingsRootOf(HKEY predefined) {
  if (!g_rootOverride.empty()) return g_rootOverride + (predefined == HKEY_LOCAL_MACHINE ? "/HKLM" : "/HKCU");
  if (predefined == HKEY_LOCAL_MACHINE) return XdgDir("XDG_DATA_HOME", "/.local/share") + "/vorn/registry/HKLM";
  return XdgDir("XDG_CONFIG_HOME", "/.config") + "/vorn/registry/HKCU";
}

LONG ReadSettingText(HKEY root, const std::string& path, const std::string& name, std::string& out) {
  HKEY key = nullptr;
  LONG rc = RegOpenKeyEx(root, path.c_str(), 0, KEY_READ, &key);
  if (rc != ERROR_SUCCESS) return rc;
  DWORD type = 0;
  DWORD size = 0;
  rc = RegQueryValueEx(key, name.c_str(), nullptr, &type, nullptr, &size);
  if (rc == ERROR_SUCCESS) {
    std::string buf(size, '\0');
    rc = RegQueryValueEx(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size);
    if (rc == ERROR_SUCCESS) {
      buf.resize(size);
      while (!buf.empty() && buf.back() == '\0') buf.pop_back();
      out = buf;
    }
  }
  RegCloseKey(key);
  return rc;
}

LONG WriteSettingText(HKEY root, const std::string& path, const std::string& name, const std::string& value) {
  HKEY key = nullptr;
  LONG rc = RegCreateKeyEx(root, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr);
  if (rc != ERROR_SUCCESS) return rc;
  rc = RegSetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>(value.size() + 1));
  RegCloseKey(key);
  return rc;
}

}  // namespace vrt::sys

namespace {

// The key below hKey named by subKey (not checked for existence).
LONG SubKeyOf(HKEY hKey, const char* subKey, HKEY* result, KeyObj& k) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  KeyObj base;
  if (!Resolve(hKey, base)) return ERROR_BADKEY;
  std::string rel;
  if (!EncodePath(subKey, rel)) return ERROR_BADKEY;
  k = KeyObj{base.root, rel.empty() ? base.dir : base.dir + "/" + rel};
  return ERROR_SUCCESS;
}

}  // namespace

LONG RegOpenKeyEx(HKEY hKey, const char* subKey, DWORD, REGSAM, HKEY* result) {
  KeyObj k;
  LONG rc = SubKeyOf(hKey, subKey, result, k);
  if (rc != ERROR_SUCCESS) return rc;
  if (!IsDir(k.dir)) return ERROR_FILE_NOT_FOUND;
  *result = NewHandle(k);
  return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY hKey, const char* subKey, DWORD, const char*, DWORD, REGSAM, void*, HKEY* result,
                    DWORD* disposition) {
  KeyObj k;
  LONG rc = SubKeyOf(hKey, subKey, result, k);
  if (rc != ERROR_SUCCESS) return rc;
  bool existed = IsDir(k.dir);
  if (!existed && !MakeDirs(k.dir)) return ERROR_CANTWRITE;
  if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *result = NewHandle(k);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY hKey) {
  if (IsPredefined(hKey)) return ERROR_SUCCESS;
  return Keys().erase(reinterpret_cast<std::uintptr_t>(hKey)) ? ERROR_SUCCESS : ERROR_BADKEY;
}

LONG RegQueryValueEx(HKEY hKey, const char* valueName, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  KeyObj k;
  if (!Resolve(hKey, k)) return ERROR_BADKEY;
  if (!IsDir(k.dir)) return ERROR_BADKEY;  // deleted under the handle
  std::vector<Value> values;
  LONG rc = ReadValues(k.dir, values);
  if (rc != ERROR_SUCCESS) return rc;
  const std::string want = Lower(valueName ? valueName : "");
  for (const Value& v : values) {
    if (Lower(v.name) != want) continue;
    if (type) *type = v.type;
    const DWORD len = static_cast<DWORD>(v.data.size());
    if (data == nullptr) {
      if (size) *size = len;
      return ERROR_SUCCESS;
    }
    if (size == nullptr) return ERROR_INVALID_PARAMETER;
    if (*size < len) {
      *size = len;
      return ERROR_MORE_DATA;
    }
    std::memcpy(data, v.data.data(), len);
    *size = len;
    return ERROR_SUCCESS;
  }
  return ERROR_FILE_NOT_FOUND;
}

LONG RegSetValueEx(HKEY hKey, const char* valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
  KeyObj k;
  if (!Resolve(hKey, k)) return ERROR_BADKEY;
  if (size > kMaxValueSize || (size > 0 && data == nullptr)) return ERROR_INVALID_PARAMETER;
  if (type == REG_DWORD && size != 4) return ERROR_INVALID_PARAMETER;
  if (IsPredefined(hKey) && !MakeDirs(k.dir)) return ERROR_CANTWRITE;
  if (!IsDir(k.dir)) return ERROR_BADKEY;
  // A damaged file that could not be moved aside is never written over.
  if (KnownDamaged(ValuesFile(k.dir))) return ERROR_REGISTRY_CORRUPT;
  std::vector<Value> values;
  LONG rc = ReadValues(k.dir, values);
  if (rc != ERROR_SUCCESS) return rc;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (IsText(type) && (bytes.empty() || bytes.back() != '\0')) bytes += '\0';
  const std::string name = valueName ? valueName : "";
  bool found = false;
  for (Value& v : values) {
    if (Lower(v.name) == Lower(name)) {
      v.type = type;
      v.data = bytes;
      found = true;
      break;
    }
  }
  if (!found) values.push_back(Value{name, type, bytes});
  return WriteValues(k.dir, values);
}

LONG RegDeleteValue(HKEY hKey, const char* valueName) {
  KeyObj k;
  if (!Resolve(hKey, k)) return ERROR_BADKEY;
  if (!IsDir(k.dir)) return ERROR_BADKEY;
  if (KnownDamaged(ValuesFile(k.dir))) return ERROR_REGISTRY_CORRUPT;
  std::vector<Value> values;
  LONG rc = ReadValues(k.dir, values);
  if (rc != ERROR_SUCCESS) return rc;
  const std::string want = Lower(valueName ? valueName : "");
  for (auto it = values.begin(); it != values.end(); ++it) {
    if (Lower(it->name) == want) {
      values.erase(it);
      return WriteValues(k.dir, values);
    }
  }
  return ERROR_FILE_NOT_FOUND;
}

LONG RegDeleteKey(HKEY hKey, const char* subKey) {
  KeyObj base;
  if (!Resolve(hKey, base)) return ERROR_BADKEY;
  std::string rel;
  if (!EncodePath(subKey, rel) || rel.empty()) return ERROR_BADKEY;
  const std::string dir = base.dir + "/" + rel;
  if (!IsDir(dir)) return ERROR_FILE_NOT_FOUND;
  // A key with subkeys stays as it is.
  std::vector<std::string> files;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return ERROR_ACCESS_DENIED;
  bool hasSubkeys = false;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == "..") continue;
    if (n.rfind(".values", 0) == 0)
      files.push_back(dir + "/" + n);
    else
      hasSubkeys = true;
  }
  closedir(d);
  if (hasSubkeys) return ERROR_ACCESS_DENIED;
  for (const std::string& f : files) unlink(f.c_str());
  return rmdir(dir.c_str()) == 0 ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}
