#pragma once
// Emulated IPX/SPX: an SPX II stream socket to an IPX address (network
// number, node number, socket number) becomes a TCP stream to a loopback
// port. The "ipx" endpoint table (ipcemu.h) maps each listening IPX
// address to its port; the table key is the 12 address bytes in
// hexadecimal, in the order the options parser stores them.
//
// Errors as the sockets library would give them: an address nobody listens
// on is unreachable (ENETUNREACH); an entry whose server is gone refuses the
// connection (ECONNREFUSED); a connect that does not complete in time
// gives ETIMEDOUT.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ipcemu.h"

namespace ipcemu {

inline constexpr int kAfIpx = 6;
inline constexpr int kNsProtoSpx2 = 1257;

// The IPX socket address (14 bytes on the wire): family, network number,
// node number, socket number, the numbers in the order given.
struct SockaddrIpx {
  std::int16_t sa_family;
  std::uint8_t sa_netnum[4];
  std::uint8_t sa_nodenum[6];
  std::uint8_t sa_socket[2];
};

// The table key of an address.
std::string ipxTableKey(const SockaddrIpx& a);

// socket(AF_IPX, SOCK_STREAM, NSPROTO_SPXII): a stream socket, or -1 with
// errno EAFNOSUPPORT / EPROTONOSUPPORT for anything else.
int ipxSocket(int family, int type, int protocol);

// connect() to an IPX address, waiting at most timeoutMs (0: the system's
// own bound) and asking keepWaiting between slices. 0, or -1 with errno set.
int ipxConnect(int fd, const SockaddrIpx& address, int timeoutMs, const KeepWaiting& keepWaiting = {});

// The server side: listens on an IPX address; acceptFd() hands out one
// connected stream per client. The entry leaves the table with the
// listener.
class IpxListener : public Acceptor {
 public:
  static std::unique_ptr<IpxListener> open(const SockaddrIpx& address, int* err);
  ~IpxListener() override;
  std::uint16_t port() const { return port_; }

 private:
  IpxListener(int fd, std::uint16_t port, std::string key);
  std::uint16_t port_;
  std::string key_;
};

}  // namespace ipcemu
