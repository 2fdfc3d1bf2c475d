// TCP/IP transport over POSIX sockets.
#include "session/commtcp.h"

#include "session/commwait.h"
#include "session/des.h"
#include "session/options.h"
#include "session/secrets.h"
#include "session/trace.h"
#include "session/verb.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

// Up to this many bytes are dumped whole. It is twice kDumpPart, so the first and last parts of a
// longer dump cannot overlap.
constexpr size_t kDumpWhole = 192;
constexpr size_t kDumpPart = 96;

// Null when the record has no area or one of another transport, so callers test the pointer before
// using the socket.
TcpArea* areaOf(SessRecord& s) { return dynamic_cast<TcpArea*>(s.comm.get()); }

void dumpPiece(const uint8_t* p, size_t n) {
  trDump(p, n, kUtDumpHexGrouped);
  trPrintfRaw("\n");
  trDump(p, n, kUtDumpChars);
  trPrintfRaw("\n");
}

// Data dump of COMMDETAIL / COMMFULL. `shown` bytes of `n` may be dumped
// (the rest is the body of a secret verb).
void dumpData(const char* what, const uint8_t* p, size_t n, size_t shown) {
  const bool detail = trOn(TR_COMMDETAIL);
  const bool full = trOn(TR_COMMFULL);
  if (!detail && !full) return;
  trPrintf(TRACE_SRC, "%s: %zu bytes\n", what, n);
  if (shown < n) trPrintf(TRACE_SRC, "%s: %zu bytes not shown\n", what, n - shown);
  if (shown == 0) return;
  // With 300 shown bytes and COMMDETAIL on, bytes 0 to 95 and 204 to 299 are dumped; COMMFULL
  // alone dumps all 300.
  if (shown <= kDumpWhole || (full && !detail)) {
    dumpPiece(p, shown);
  } else {
    dumpPiece(p, kDumpPart);
    trPrintfRaw("...\n");
    dumpPiece(p + shown - kDumpPart, kDumpPart);
  }
}

// The verb header's bytes of a buffered write, for a secret verb.
size_t headerBytes(const uint8_t* data, size_t n) {
  // The mark in the third byte tells an extended header from a short one, and is read only if a
  // whole short header is there.
  if (n >= kVerbShortHeader && data[2] == kVerbExtendedMark) return std::min(n, kVerbExtendedHeader);
  return std::min(n, kVerbShortHeader);
}

void closeSocket(TcpArea& a) {
  if (a.socket >= 0) {
    if (::close(a.socket) != 0) TRACE(TR_COMM, "TcpClose: close(): errno = %d\n", errno);
  }
  // The descriptor is forgotten even if close() reported an error. Its number may soon belong to
  // another file, so a second close could hit the wrong one.
  a.socket = -1;
  a.connected = false;
}

// Setting aborting first keeps TcpClose() from flushing to a connection that was never made; the
// rest of the clean-up is the normal one.
void abortOpen(SessRecord& s) {
  if (TcpArea* a = areaOf(s)) a->aborting = true;
  TcpClose(s);
}

}  // namespace

TcpArea::~TcpArea() {
  if (socket >= 0) ::close(socket);
  if (!sendBuffer.empty()) desZero(sendBuffer.data(), sendBuffer.size());
  if (!recvBuffer.empty()) desZero(recvBuffer.data(), recvBuffer.size());
}

// The result is an IPv4 address in network byte order, ready for sin_addr. On failure, which
// includes a null or empty address, out is left as it was.
int GetHostnameOrNumber(const char* address, uint32_t& out) {
  if (!address || !*address) return -1;
  in_addr a{};
  // Numeric addresses are converted directly, so the resolver is asked only for names.
  if (::inet_aton(address, &a) != 0) {
    out = a.s_addr;
    return 0;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  const int rc = ::getaddrinfo(address, nullptr, &hints, &res);
  if (rc != 0 || !res) {
    TRLOG(TR_COMM, "GetHostnameOrNumber(): gethostbyname(): errno = %d.\n", rc);
    if (res) ::freeaddrinfo(res);
    return -1;
  }
  // The hints restrict the results to AF_INET, which is what makes this cast valid. Only the first
  // address found is used.
  out = reinterpret_cast<const sockaddr_in*>(res->ai_addr)->sin_addr.s_addr;
  ::freeaddrinfo(res);
  return 0;
}

int TcpInit(SessRecord&) {
  TRACE(TR_COMM, "TcpInit: sockets ready\n");
  return 0;
}

int TcpOpen(SessRecord& s) {
  const PoOptions& o = poOptions();
  // Smaller settings are raised to 512, so the buffers are never empty and the copy loops of
  // TcpWrite() and TcpRead() always move forward.
  const size_t bufSize = static_cast<size_t>(std::max(o.tcpBuffSize, 512));
  auto area = std::unique_ptr<TcpArea>(new (std::nothrow) TcpArea);
  if (!area) {
    TRLOG_NLS(TR_COMM, 10583);
    return kSessNoMemory;
  }
  try {
    area->sendBuffer.assign(bufSize, 0);
    area->recvBuffer.assign(bufSize, 0);
  } catch (const std::bad_alloc&) {
    TRLOG_NLS(TR_COMM, 10583);
    return kSessNoMemory;
  }
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    TRLOG(TR_COMM, "TcpOpen(): socket(): errno = %d\n", errno);
    TRLOG_NLS(TR_COMM, 10584);
    return kTcpFailed;
  }
  area->socket = fd;
  area->socketCreated = true;
  // The session owns the area from here on and the local pointer is null. Later failures must
  // therefore go through abortOpen(), which closes the socket and frees the area.
  s.comm = std::move(area);

  bool optFailed = false;
  // A refused option is traced and remembered but does not stop the open, since the connection can
  // work without it.
  auto setOpt = [&](int level, int name, int value, const char* text) {
    if (::setsockopt(fd, level, name, &value, sizeof value) != 0) {
      TRLOG(TR_COMM, "TcpOpen(): setsockopt(%s): errno = %d \n", text, errno);
      optFailed = true;
    }
  };
  if (o.tcpDebug) setOpt(SOL_SOCKET, SO_DEBUG, o.tcpDebug, "SO_DEBUG");
  if (o.tcpNoDelay) setOpt(IPPROTO_TCP, TCP_NODELAY, 1, "SO_TCP_NODELAY");
  // Both sizes are set before connecting, because TCP agrees on its window scaling while the
  // connection is set up.
  setOpt(SOL_SOCKET, SO_SNDBUF, o.tcpWindowSize, "SO_SNDBUF");
  setOpt(SOL_SOCKET, SO_RCVBUF, o.tcpWindowSize, "SO_RCVBUF");
  if (optFailed) TRLOG(TR_COMM, "TcpOpen(): setsockopt failed on one or more options\n");

  uint32_t addr = 0;
  if (GetHostnameOrNumber(s.serverAddress.c_str(), addr) != 0) {
    TRLOG_NLS(TR_COMM, 10587, secShown(s.serverAddress));
    abortOpen(s);
    return kTcpBadAddress;
  }
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_port = htons(static_cast<uint16_t>(s.serverPort));
  sa.sin_addr.s_addr = addr;
  if (commConnect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
    TRLOG_NLS(TR_COMM, 10591, errno);
    abortOpen(s);
    return kTcpFailed;
  }
  // Only now may TcpClose() flush buffered data. The area is fetched through the session, since
  // the local pointer has given it up.
  areaOf(s)->connected = true;
  TRACE(TR_COMM, "TcpOpen: connected to %s port %u\n", secShown(s.serverAddress).c_str(), s.serverPort);
  return 0;
}

int TcpFlush(SessRecord& s) {
  TcpArea* a = areaOf(s);
  if (!a || a->socket < 0) return kTcpFailed;
  if (commSendAll(a->socket, a->sendBuffer.data(), a->sendUsed) != 0) {
    TRLOG_NLS(TR_COMM, 10601, errno, a->socket);
    return kTcpFailed;
  }
  // Only the sent part is cleared, as the bytes behind it were never filled since the last flush.
  if (a->sendUsed) desZero(a->sendBuffer.data(), a->sendUsed);
  a->sendUsed = 0;
  return 0;
}

int TcpWrite(SessRecord& s, const uint8_t* data, size_t length) {
  TcpArea* a = areaOf(s);
  if (!a || a->socket < 0) return kTcpFailed;
  dumpData("TcpWrite", data, length, s.commSecret ? headerBytes(data, length) : length);
  size_t done = 0;
  while (done < length) {
    // A full buffer is sent only when more data follows. With 512 bytes of which 500 are used, a
    // write of 20 copies 12, sends 512 and leaves 8 for the next flush, read or write.
    if (a->sendUsed == a->sendBuffer.size() && TcpFlush(s) != 0) return kTcpFailed;
    const size_t n = std::min(length - done, a->sendBuffer.size() - a->sendUsed);
    std::memcpy(a->sendBuffer.data() + a->sendUsed, data + done, n);
    a->sendUsed += n;
    done += n;
  }
  return 0;
}

int TcpRead(SessRecord& s, uint8_t* buffer, size_t length) {
  TcpArea* a = areaOf(s);
  if (!a || a->socket < 0) return kTcpFailed;
  // Data still waiting is sent first, as the server may have to see it before it replies.
  if (a->sendUsed && TcpFlush(s) != 0) return kTcpFailed;
  size_t done = 0;
  while (done < length) {
    if (a->bytesLeft == 0) {
      // Asks for a whole buffer, whatever the caller wants. If 100 bytes arrive for a read of 4,
      // the other 96 stay buffered and serve the next reads without another receive.
      const long n = commRecvSome(a->socket, a->recvBuffer.data(), a->recvBuffer.size());
      // The server has closed the connection. Since the request is not complete here, this is a
      // failure even when some bytes were already copied.
      if (n == 0) {
        TRLOG_NLS(TR_COMM, 10596);
        return kTcpFailed;
      }
      if (n < 0) {
        TRLOG_NLS(TR_COMM, 10595, errno);
        return kTcpFailed;
      }
      a->readPos = 0;
      a->bytesLeft = static_cast<size_t>(n);
    }
    const size_t n = std::min(length - done, a->bytesLeft);
    std::memcpy(buffer + done, a->recvBuffer.data() + a->readPos, n);
    desZero(a->recvBuffer.data() + a->readPos, n);
    a->readPos += n;
    a->bytesLeft -= n;
    done += n;
  }
  dumpData("TcpRead", buffer, length, s.commSecret ? 0 : length);
  return 0;
}

int TcpClose(SessRecord& s) {
  TcpArea* a = areaOf(s);
  if (!a) {
    s.comm.reset();
    return 0;
  }
  // Buffered data is sent only over an established connection that is not being aborted. A failed
  // flush does not stop the close.
  if (!a->aborting && a->connected && a->sendUsed) TcpFlush(s);
  // Closing here rather than in the destructor allows an error to be traced; the socket is then
  // -1, so the destructor does not close it again.
  closeSocket(*a);
  s.comm.reset();  // the buffers are cleared and freed with the area
  TRACE(TR_COMM, "TcpClose: connection closed\n");
  return 0;
}

int TcpTerm(SessRecord&) { return 0; }

SessTransport tcpTransport() {
  // The values are matched by position, so their order must follow the fields of SessTransport.
  // Swapping two functions of the same type, such as flush and close, would still compile.
  return {kCommTcpip, "TCP/IP", TcpInit, TcpOpen, TcpRead, TcpWrite, TcpFlush, TcpClose, TcpTerm};
}
