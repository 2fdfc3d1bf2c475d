#include "platform/userfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/codepage.h"

namespace vrt::sys {

namespace {

// A file written in a character set of the system, and the set.
struct UserFile {
  int fd;
  SysEncoding set;
};

// A stream that writes the client's text to a file descriptor in the
// file's set. The client's characters are one byte each, so any piece of
// the text converts on its own, wherever the stream's buffer cut it.
ssize_t WriteConverted(void* cookie, const char* data, size_t size) {
  const UserFile& file = *static_cast<UserFile*>(cookie);
  const std::string out = sysToSystem(std::string_view(data, size), file.set);
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::write(file.fd, out.data() + done, out.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(size);
}

int CloseConverted(void* cookie) {
  auto* file = static_cast<UserFile*>(cookie);
  const int rc = ::close(file->fd);
  delete file;
  return rc;
}

}  // namespace

std::string SystemFileName(std::string_view name) { return sysToSystem(name); }

std::FILE* OpenUserFile(std::string_view name, bool append) {
  const SysEncoding set = sysEncoding();
  if (sysLostOut(name, set) != 0) {
    errno = EILSEQ;
    return nullptr;
  }
  const std::string path = sysToSystem(name, set);
  if (set.IsBytes()) return std::fopen(path.c_str(), append ? "a" : "w");
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  auto* file = new UserFile{fd, set};
  // The descriptor appends by itself; the stream only writes.
  std::FILE* f =
      ::fopencookie(file, "w", cookie_io_functions_t{nullptr, WriteConverted, nullptr, CloseConverted});
  if (f == nullptr) {
    const int err = errno;
    ::close(fd);
    delete file;
    errno = err;
  }
  return f;
}

}  // namespace vrt::sys
