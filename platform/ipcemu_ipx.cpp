// Emulated IPX/SPX over loopback TCP.
#include "platform/ipcemu_ipx.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace ipcemu {
namespace {

constexpr const char* kIpxTable = "ipx";

}  // namespace

std::string ipxTableKey(const SockaddrIpx& a) {
  // Network, node and socket number fill 12 bytes in this order, giving a key of 24 digits.
  // Listener and client both build it here, so equal addresses meet in the table; the family takes
  // no part.
  std::uint8_t b[12];
  std::memcpy(b, a.sa_netnum, 4);
  std::memcpy(b + 4, a.sa_nodenum, 6);
  std::memcpy(b + 10, a.sa_socket, 2);
  return hexKey(b, sizeof b);
}

int ipxSocket(int family, int type, int protocol) {
  if (family != kAfIpx) {
    errno = EAFNOSUPPORT;
    return -1;
  }
  if (type != SOCK_STREAM || protocol != kNsProtoSpx2) {
    errno = EPROTONOSUPPORT;
    return -1;
  }
  // The caller gets a TCP socket, which ipxConnect later connects to the port found in the table.
  return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
}

int ipxConnect(int fd, const SockaddrIpx& address, int timeoutMs, const KeepWaiting& keepWaiting) {
  if (address.sa_family != kAfIpx) {
    errno = EAFNOSUPPORT;
    return -1;
  }
  std::uint16_t port = 0;
  const int rc = tableGet(kIpxTable, ipxTableKey(address), &port);
  if (rc != 0) {
    // No entry means that nobody listens at that address, which is reported as an unreachable
    // network; other table errors pass unchanged.
    errno = rc == ENOENT ? ENETUNREACH : rc;
    return -1;
  }
  int err = 0;
  if (connectLoopbackTcp(fd, port, timeoutMs, &err, keepWaiting) != 0) {
    errno = err;
    return -1;
  }
  return 0;
}

IpxListener::IpxListener(int fd, std::uint16_t port, std::string key)
    : Acceptor(fd), port_(port), key_(std::move(key)) {}

IpxListener::~IpxListener() {
  close();
  // The entry goes while the base class still holds the listening socket, so the port cannot yet
  // belong to another listener.
  tableRemove(kIpxTable, key_, port_);
}

std::unique_ptr<IpxListener> IpxListener::open(const SockaddrIpx& address, int* err) {
  const std::string key = ipxTableKey(address);
  std::uint16_t port = 0;
  const int fd = listenAndClaim(kIpxTable, key, &port, err);
  if (fd < 0) return nullptr;
  return std::unique_ptr<IpxListener>(new IpxListener(fd, port, key));
}

}  // namespace ipcemu
