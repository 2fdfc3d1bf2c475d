/*
 * Turns the outcome of checking a locale's table into a short text and keeps it in a file of the
 * user's cache folder. KeptHead names what was checked, and KeptText adds to it the texts read
 * together and the table's digest or "keys". KeptFile opens the folder once, and its Read and
 * Write then reach the file through that descriptor. A step that fails reports nothing but a false
 * or a silent return, so a folder that cannot be used only means nothing is kept.
 */
#include "platform/namekept.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unicode/uversion.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "platform/namecollator.h"

namespace vrt::textsort {

namespace {

// Raised whenever the making of a table or its keys changes: what an
// earlier client found then counts no more.
constexpr int kKeptForm = 1;

std::string IcuVersion() {
  UVersionInfo icu;
  u_getVersion(icu);
  char version[U_MAX_VERSION_STRING_LENGTH];
  u_versionToString(icu, version);
  return version;
}

// A 64-bit digest of the table's parts (FNV-1a).
std::uint64_t Digest(const NameTable::Parts& parts) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  const auto add = [&h](unsigned char byte) {
    h ^= byte;
    h *= 0x100000001b3ull;
  };
  const auto addWeights = [&](const NameTable::Weights& w) {
    add(w.count);
    for (std::size_t k = 0; k < 4; ++k) {
      add(w.letter[k]);
      add(w.accent[k]);
    }
  };
  for (const NameTable::Weights& w : parts.bytes) addWeights(w);
  for (const NameTable::Joined& j : parts.joined) {
    // The length goes before the bytes, so that the end of one joined text and the start of the
    // next cannot be taken for each other.
    add(static_cast<unsigned char>(j.bytes.size()));
    for (const char b : j.bytes) add(static_cast<unsigned char>(b));
    add(j.inContext ? 1 : 0);
    addWeights(j.weights);
  }
  add(parts.accentsFromEnd ? 1 : 0);
  add(parts.accentsWhole ? 1 : 0);
  return h;
}

std::string Hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (const char b : bytes) {
    // The cast keeps a byte above 127 from becoming a negative index: 0xE4 gives "e4".
    out += digits[static_cast<unsigned char>(b) >> 4];
    out += digits[static_cast<unsigned char>(b) & 15];
  }
  return out;
}

// Whether what was opened is the user's and neither the group nor others
// can write to it.
bool Owns(const struct stat& st) { return st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0; }

// The folder opened, not through a link, when it is the user's to keep
// files in; else -1.
int OpenOwnFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISDIR(st.st_mode) || !Owns(st)) {
    ::close(fd);
    // Set after close, which may change errno: the constructor tells a refused folder from a
    // missing one (ENOENT) by it.
    errno = EPERM;
    return -1;
  }
  return fd;
}

}  // namespace

std::string KeptHead(std::string_view collatorVersion, std::string_view locale) {
  return "vorn order of names " + std::to_string(kKeptForm) + "\nicu " + IcuVersion() + " collator " +
         std::string(collatorVersion) + "\nlocale " + std::string(locale) + "\n";
}

std::string KeptText(const std::string& head, const std::vector<std::string>& together,
                     const NameTable::Parts* table) {
  std::string text = head + "together";
  // The text "ch" is kept as " 6368"; with no texts the line is "together" alone.
  for (const std::string& t : together) text += " " + Hex(t);
  text += "\n";
  if (table != nullptr) {
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(Digest(*table)));
    text += std::string("table ") + digest + "\n";
  } else {
    text += "keys\n";
  }
  return text;
}

KeptFile::KeptFile(const std::string& folder, std::string_view locale) {
  if (folder.empty() || folder[0] != '/' || locale.empty() || locale.size() > 64) return;
  // Neither '/' nor '.' passes, so the locale cannot lead out of the folder: "sv_SE" serves,
  // "de_DE.UTF-8" leaves m_folder at -1.
  for (const char c : locale) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_')) return;
  }
  m_name = "order-of-names-icu" + IcuVersion() + "-" + std::string(locale);
  m_folder = OpenOwnFolder(folder);
  // Only a missing folder is made; one that was refused is left as it is.
  if (m_folder >= 0 || errno != ENOENT) return;
  // The folder and those above it, for the user alone where they are new.
  for (std::size_t at = folder.find('/', 1); at != std::string::npos; at = folder.find('/', at + 1)) {
    ::mkdir(folder.substr(0, at).c_str(), 0700);
  }
  ::mkdir(folder.c_str(), 0700);
  // The results of mkdir are not looked at, since folders above may exist already: this second
  // open, with the same checks, decides.
  m_folder = OpenOwnFolder(folder);
}

KeptFile::~KeptFile() {
  if (m_folder >= 0) ::close(m_folder);
}

bool KeptFile::Read(std::size_t most, std::string& text) const {
  text.clear();
  if (m_folder < 0) return false;
  // O_NONBLOCK keeps the open from waiting on a pipe without a writer; what was opened is checked
  // afterwards, by its descriptor.
  const int fd = ::openat(m_folder, m_name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && Owns(st) && static_cast<std::size_t>(st.st_size) <= most;
  char buf[4096];
  while (ok) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    text.append(buf, static_cast<std::size_t>(n));
    // Counted again, as the file may have grown since fstat. On false, text may hold part of the
    // file.
    ok = text.size() <= most;
  }
  ::close(fd);
  return ok;
}

void KeptFile::Write(const std::string& text) const {
  if (m_folder < 0) return;
  // A name of its own beside the file's (the process and a count: another
  // client writing at the same time takes another).
  static std::atomic<unsigned> count{0};
  std::string temp;
  int fd = -1;
  for (int tries = 0; fd < 0 && tries < 100; ++tries) {
    temp = m_name + "." + std::to_string(::getpid()) + "." + std::to_string(count++);
    fd = ::openat(m_folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A name already taken leads to the next count; any other error ends the attempt.
    if (fd < 0 && errno != EEXIST) return;
  }
  if (fd < 0) return;
  std::size_t done = 0;
  // write may take fewer bytes than asked, so the rest is offered again.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // close comes first in the condition, so the descriptor is closed after a short write too.
  const bool written = ::close(fd) == 0 && done == text.size();
  if (!written || ::renameat(m_folder, temp.c_str(), m_folder, m_name.c_str()) != 0) {
    ::unlinkat(m_folder, temp.c_str(), 0);
  }
}

std::string NamesCacheFolder() {
  for (const auto& [variable, below] : {std::pair{"XDG_CACHE_HOME", "/vorn"}, std::pair{"HOME", "/.cache/vorn"}}) {
    // An unset, empty or relative value is passed over: XDG_CACHE_HOME "cache" with HOME "/home/u"
    // gives "/home/u/.cache/vorn".
    const char* v = std::getenv(variable);
    if (v != nullptr && v[0] == '/') return std::string(v) + below;
  }
  return {};
}

}  // namespace vrt::textsort
