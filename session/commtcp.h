#pragma once
// TCP/IP transport (communication method 1) over POSIX sockets.
//
// One connected stream socket per open session, with separate send and
// receive buffers of TCPBUFFSIZE bytes each: written data waits in the send
// buffer until it fills, a flush, or a read; received data is delivered from
// the receive buffer, so a write never disturbs bytes not yet read. Sends use
// MSG_NOSIGNAL (a closed peer gives -50, not a signal); interrupted calls
// are repeated. Connecting, sending and receiving wait through the wait
// hook (session/commwait.h): the connect is bounded, and a cancelled wait
// gives -50 like a broken connection. With COMMDETAIL (or COMMFULL) every buffered write and every
// delivered read is dumped, except the body of a verb marked secret
// (SessRecord::commSecret: VerUpd and SignOnAuth).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "session/sess.h"

// Failure codes of the transport.
inline constexpr int kTcpFailed = -50;        // socket, connect, recv, send
inline constexpr int kTcpBadAddress = -53;    // neither a dotted number nor a known host
// Kept for the codes' sake: the sockets library is linked, never searched for.
inline constexpr int kTcpNoLibrary = -55;
inline constexpr int kTcpLoadFailed = -56;
inline constexpr int kTcpNoEntryPoint = -57;

struct TcpArea : SessCommArea {
  int socket = -1;
  std::vector<uint8_t> sendBuffer;
  size_t sendUsed = 0;        // bytes waiting to be sent
  std::vector<uint8_t> recvBuffer;
  size_t readPos = 0;         // next unread received byte
  size_t bytesLeft = 0;       // received bytes not yet delivered
  bool socketCreated = false;
  bool aborting = false;
  bool connected = false;
  ~TcpArea() override;
};

int TcpInit(SessRecord& s);
int TcpOpen(SessRecord& s);
int TcpRead(SessRecord& s, uint8_t* buffer, size_t length);
int TcpWrite(SessRecord& s, const uint8_t* data, size_t length);
int TcpFlush(SessRecord& s);
int TcpClose(SessRecord& s);
int TcpTerm(SessRecord& s);

// Resolves a dotted address or a host name (IPv4). 0 or -1.
int GetHostnameOrNumber(const char* address, uint32_t& networkOrderAddress);

// The transport table row of method 1.
SessTransport tcpTransport();
