#pragma once
// IPX/SPX transport (communication method 7).
//
// An SPX II stream to the server's IPX address (IPXSERVERADDRESS: network
// and node number; IPXSOCKET: socket number) with a send buffer of
// IPXBUFFERSIZE bytes; reads go straight into the caller's buffer. IPX/SPX
// is emulated by the platform layer (platform/ipcemu_ipx.h): each listening
// IPX address is entered in a small table that maps it to a loopback TCP
// port. The connect is bounded and every wait goes through the wait hook
// (session/commwait.h); a cancelled one fails like a broken connection.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "session/sess.h"

// Failure codes of the transport.
inline constexpr int kIpxFailed = -301;        // start-up, socket, send, receive, server gone
inline constexpr int kIpxRefused = -305;       // connection refused
inline constexpr int kIpxTimedOut = -306;      // connection timed out
inline constexpr int kIpxUnreachable = -307;   // network unreachable (no such address)

struct IpxArea : SessCommArea {
  std::vector<std::uint8_t> sendBuffer;  // IPXBUFFERSIZE bytes
  std::size_t sendUsed = 0;              // end of the data waiting to be sent
  int socket = -1;                       // the connected socket, or -1
  ~IpxArea() override;
};

int IpxInit(SessRecord& s);
int IpxOpen(SessRecord& s);
int IpxRead(SessRecord& s, std::uint8_t* buffer, std::size_t length);
int IpxWrite(SessRecord& s, const std::uint8_t* data, std::size_t length);
int IpxFlush(SessRecord& s);
int IpxClose(SessRecord& s);
int IpxEnd(SessRecord& s);

// The transport table row of method 7.
SessTransport ipxTransport();
