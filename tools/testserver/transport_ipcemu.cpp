// Listeners of the test server on the emulated transports: named pipes,
// NetBIOS and IPX/SPX (platform/ipcemu*.h). Each hands out the same
// Connection byte stream as the TCP/IP listener, so the one protocol handler
// serves them all:
//
//   srv.addListener(testserver::openPipeListener("\\PIPE\\VRTSERV", &err, 0));
//   srv.addListener(testserver::openNetbiosListener("VORNSERV1", &err, 0));
//   srv.addListener(testserver::openIpxListener(address, socket, &err, 0));
//
// The client reaches them with COMMMETHOD NAMEDPIPES and NAMEDPIPENAME,
// COMMMETHOD NETBIOS and NETBIOSSERVERNAME, or COMMMETHOD IPXSPX with
// IPXSERVERADDRESS and IPXSOCKET naming the same endpoint.

#include <cstring>
#include <memory>
#include <string>

#include "platform/ipcemu_ipx.h"
#include "platform/ipcemu_nb.h"
#include "platform/ipcemu_np.h"
#include "tools/testserver/transport.h"

namespace testserver {

namespace {

// Any emulated listener with acceptFd() and close().
template <class Emulated>
class EmuListener : public Listener {
 public:
  EmuListener(std::unique_ptr<Emulated> l, std::string where, int idleSeconds)
      : l_(std::move(l)), where_(std::move(where)), idle_(idleSeconds) {}
  ~EmuListener() override { l_->close(); }

  std::unique_ptr<Connection> accept() override {
    const int fd = l_->acceptFd();
    if (fd < 0) return nullptr;
    return socketConnection(fd, where_ + " #" + std::to_string(++count_), idle_);
  }
  void close() override { l_->close(); }
  std::string where() const override { return where_; }

 private:
  std::unique_ptr<Emulated> l_;
  std::string where_;
  int idle_;
  unsigned count_ = 0;
};

template <class Emulated>
std::unique_ptr<Listener> wrap(std::unique_ptr<Emulated> l, int err, std::string where, std::string* error,
                               int idleSeconds) {
  if (!l) {
    if (error) *error = where + ": " + std::strerror(err);
    return nullptr;
  }
  return std::make_unique<EmuListener<Emulated>>(std::move(l), std::move(where), idleSeconds);
}

}  // namespace

std::unique_ptr<Listener> openPipeListener(const std::string& pipeName, std::string* error, int idleSeconds) {
  int err = 0;
  auto l = ipcemu::NpListener::open(pipeName, 8, &err);
  return wrap(std::move(l), err, "pipe " + pipeName, error, idleSeconds);
}

std::unique_ptr<Listener> openNetbiosListener(const std::string& name, std::string* error, int idleSeconds) {
  int err = 0;
  auto l = ipcemu::NbListener::open(name, &err);
  return wrap(std::move(l), err, "netbios " + name, error, idleSeconds);
}

std::unique_ptr<Listener> openIpxListener(const uint8_t address[10], const uint8_t socket[2], std::string* error,
                                          int idleSeconds) {
  ipcemu::SockaddrIpx a{};
  a.sa_family = ipcemu::kAfIpx;
  std::memcpy(a.sa_netnum, address, 4);
  std::memcpy(a.sa_nodenum, address + 4, 6);
  std::memcpy(a.sa_socket, socket, 2);
  int err = 0;
  auto l = ipcemu::IpxListener::open(a, &err);
  return wrap(std::move(l), err, "ipx " + ipcemu::ipxTableKey(a), error, idleSeconds);
}

}  // namespace testserver
