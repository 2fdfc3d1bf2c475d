#pragma once
// Named-pipe transport (communication method 9).
//
// Opens the pipe named by NAMEDPIPENAME ("\PIPE\VRTSERV" by default) for
// reading and writing. Pipes are emulated by the platform layer
// (platform/ipcemu_np.h): a local pipe name is a Unix-domain stream socket in
// the private endpoint folder, a pipe on another machine ("\\HOST\PIPE\...")
// is refused, and a pipe whose instances are all busy is retried for up to
// 20 seconds (at most the connect bound). Writes go straight to the pipe;
// reads return only when the whole request is in. Every wait goes through
// the wait hook (session/commwait.h); a cancelled one fails like a broken
// pipe.
//
// Also here: the registration of the three transports of this group
// (named pipes, NetBIOS, IPX/SPX) and the data dump they share.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "session/sess.h"

inline constexpr int kNpFailed = -190;
inline constexpr std::size_t kNpSendBufferSize = 8192;

struct NpArea : SessCommArea {
  std::vector<std::uint8_t> sendBuffer;  // kNpSendBufferSize bytes
  std::size_t sendUsed = 0;              // bytes waiting in the send buffer
  int pipe = -1;                         // the open pipe
  ~NpArea() override;
};

int NpInit(SessRecord& s);
int NpOpen(SessRecord& s);
int NpRead(SessRecord& s, std::uint8_t* buffer, std::size_t length);
int NpWrite(SessRecord& s, const std::uint8_t* data, std::size_t length);
int NpFlush(SessRecord& s);
int NpClose(SessRecord& s);
int NpTerm(SessRecord& s);

// The transport table row of method 9.
SessTransport npTransport();

// Adds the rows of named pipes (9), NetBIOS (8) and IPX/SPX (7) to the
// session layer's transport table, in that order after TCP/IP. Call once at
// start-up, before the first sessInit; calling again changes nothing.
void commRegisterPeriphTransports();

// ---- shared by the named-pipe, NetBIOS and IPX/SPX transports

// How much of a transfer may be dumped: all of it, except for a verb the
// session marks secret (a password change or the challenge answer), of
// which only the header of a write is shown and nothing of a read.
std::size_t commShownBytes(const SessRecord& s, const std::uint8_t* data, std::size_t n, bool writing);

// The COMMDETAIL / COMMFULL data dump after `heading`: hex and characters,
// whole up to 192 bytes, else the first and the last 96 (COMMFULL alone:
// always whole; `whole` set: always whole). Only `shown` of the n bytes are
// dumped.
void commDumpData(const char* heading, const std::uint8_t* p, std::size_t n, std::size_t shown,
                  bool whole = false);
