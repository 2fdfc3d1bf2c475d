#pragma once
// A bare protocol peer for tests of the test server: a blocking loopback
// socket that sends whole verbs built with the verb codec and reads whole
// verbs back (header first, then the declared length, bounded).

#include "session/verb.h"

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

class RawClient {
 public:
  explicit RawClient(uint16_t port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    timeval tv{10, 0};  // a hung server fails the test instead of blocking it
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  // A stream connected elsewhere (an emulated transport); the client owns it.
  struct Adopt {
    int fd;
  };
  explicit RawClient(Adopt a) : fd_(a.fd), connected_(a.fd >= 0) {
    timeval tv{10, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  }
  ~RawClient() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return connected_; }

  bool send(const uint8_t* p, size_t n) {
    while (n > 0) {
      ssize_t k = ::send(fd_, p, n, MSG_NOSIGNAL);
      if (k <= 0) return false;
      p += k;
      n -= static_cast<size_t>(k);
    }
    return true;
  }
  bool send(const std::vector<uint8_t>& v) { return send(v.data(), v.size()); }
  bool sendBare(uint32_t code) {
    uint8_t b[4];
    verbPutHeader(b, code, 4);
    return send(b, 4);
  }

  // Exactly n bytes, or false at end of stream.
  bool read(uint8_t* p, size_t n) {
    while (n > 0) {
      ssize_t k = ::recv(fd_, p, n, 0);
      if (k <= 0) return false;
      p += k;
      n -= static_cast<size_t>(k);
    }
    return true;
  }

  // One whole verb; empty at end of stream or for a length the client
  // would refuse.
  std::vector<uint8_t> recvVerb() {
    std::vector<uint8_t> v(4);
    if (!read(v.data(), 4)) return {};
    if (v[2] == kVerbExtendedMark) {
      v.resize(12);
      if (!read(v.data() + 4, 8)) return {};
    }
    VerbHeader h;
    verbReadHeader(v.data(), v.size(), h);
    if (h.length < h.headerSize || h.length > kVerbBufferSize) return {};
    size_t have = v.size();
    v.resize(h.length);
    if (!read(v.data() + have, h.length - have)) return {};
    return v;
  }

  // Ends our side and reads whatever comes until the server closes too.
  // False when the server keeps the connection open past the time-out.
  bool finish() {
    ::shutdown(fd_, SHUT_WR);
    uint8_t b[4096];
    for (;;) {
      ssize_t k = ::recv(fd_, b, sizeof b, 0);
      if (k == 0) return true;
      if (k < 0) return false;
    }
  }

  // True when the server has closed the connection (no byte arrives).
  bool closedByPeer() {
    uint8_t b;
    return ::recv(fd_, &b, 1, 0) == 0;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
};
