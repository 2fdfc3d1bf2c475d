#include "platform/userfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "session/sysenc.h"

namespace vrt::sys {

namespace {

// A stream that writes the client's text to a file descriptor in UTF-8.
// The client's characters are one byte each, so any piece of the text
// converts on its own, wherever the stream's buffer cut it.
ssize_t WriteUtf8(void* cookie, const char* data, size_t size) {
  const int fd = *static_cast<int*>(cookie);
  const std::string out = sysToSystem(std::string_view(data, size), SysEncoding::Utf8);
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t n = ::write(fd, out.data() + done, out.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(size);
}

int CloseUtf8(void* cookie) {
  int* fd = static_cast<int*>(cookie);
  const int rc = ::close(*fd);
  delete fd;
  return rc;
}

}  // namespace

std::string SystemFileName(std::string_view name) { return sysToSystem(name); }

std::FILE* OpenUserFile(std::string_view name, bool append) {
  const std::string path = SystemFileName(name);
  if (sysEncoding() == SysEncoding::Bytes) return std::fopen(path.c_str(), append ? "a" : "w");
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  int* cookie = new int(fd);
  // The descriptor appends by itself; the stream only writes.
  std::FILE* f = ::fopencookie(cookie, "w", cookie_io_functions_t{nullptr, WriteUtf8, nullptr, CloseUtf8});
  if (f == nullptr) {
    const int err = errno;
    ::close(fd);
    delete cookie;
    errno = err;
  }
  return f;
}

}  // namespace vrt::sys
