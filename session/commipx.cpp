// IPX/SPX transport over the platform's emulated SPX II sockets.
#include "session/commipx.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/ipcemu_ipx.h"
#include "session/commnp.h"
#include "session/commwait.h"
#include "session/des.h"
#include "session/options.h"
#include "session/trace.h"

namespace {

// Carries a session's byte stream over one emulated SPX socket. IpxOpen creates an IpxArea,
// connects it and stores it in the session; areaOf fetches it for the later calls and gives null
// when there is no area or it is of another type. IpxWrite collects bytes in the send buffer,
// IpxFlush sends them, and IpxRead flushes before it waits for input. IpxClose sends what is left
// and releases the area. ipxTransport hands these functions out as one table.
IpxArea* areaOf(SessRecord& s) { return dynamic_cast<IpxArea*>(s.comm.get()); }

// Entry and exit lines of every operation (ENTER or COMM).
class EntryExit {
 public:
  explicit EntryExit(const char* name) : name_(name) {
    if (on()) trPrintf(TRACE_SRC, "%s(): Entry.\n", name_);
  }
  // As a destructor it covers each return path, so an operation needs just one EntryExit at its
  // top.
  ~EntryExit() {
    if (on()) trPrintf(TRACE_SRC, "%s(): Exit.\n", name_);
  }
  // A copy would print a second Exit line for the same operation.
  EntryExit(const EntryExit&) = delete;
  EntryExit& operator=(const EntryExit&) = delete;

 private:
  static bool on() { return trOn(TR_ENTER) || trOn(TR_COMM); }
  // Keeps only the pointer, so the name must outlive the object; the callers pass string literals.
  const char* name_;
};

// The sockets library's name of a receive error.
const char* recvErrorName(int e) {
  // The name serves the trace only; IpxRead returns kIpxFailed whatever the error was.
  switch (e) {
    case EINTR: return "WSAEINTR";
    case EINVAL: return "WSAEINVAL";
    case EAGAIN: return "WSAEWOULDBLOCK";
    case EINPROGRESS: return "WSAEINPROGRESS";
    case ENOTSOCK: return "WSAENOTSOCK";
    case EMSGSIZE: return "WSAEMSGSIZE";
    case EOPNOTSUPP: return "WSAEOPNOTSUPP";
    case ENETDOWN: return "WSANENETDOWN";
    case ECONNABORTED: return "WSAECONNABORTED";
    case ECONNRESET: return "WSAECONNRESET";
    case ENOTCONN: return "WSAENOTCONN";
    case ESHUTDOWN: return "WSAESHUTDOWN";
    case EBADF: return "WSANOTINITIALIZED";
    default: return "UNKNOWN";
  }
}

}  // namespace

IpxArea::~IpxArea() {
  // Covers an IpxOpen that fails after creating the socket. IpxClose sets the socket to -1 first,
  // so the descriptor isn't closed twice.
  if (socket >= 0) ::close(socket);
  if (!sendBuffer.empty()) desZero(sendBuffer.data(), sendBuffer.size());
}

// Needs no set-up of its own, but fills the init slot of the transport table.
int IpxInit(SessRecord&) {
  EntryExit trace("IpxInit");
  return 0;
}

int IpxEnd(SessRecord&) {
  EntryExit trace("IpxEnd");
  return 0;
}

int IpxOpen(SessRecord& s) {
  EntryExit trace("IpxOpen");
  const PoOptions& o = poOptions();
  // The nothrow new and the catch below turn both kinds of allocation failure into a null area, so
  // a single test handles them.
  auto area = std::unique_ptr<IpxArea>(new (std::nothrow) IpxArea);
  if (area) {
    try {
      // At least one byte, whatever the option says. With an empty buffer IpxWrite would loop
      // forever: the buffer would count as full, the flush would have nothing to send and each
      // pass would copy 0 bytes.
      area->sendBuffer.assign(static_cast<std::size_t>(std::max(o.ipxBufferSize, 1)), 0);
    } catch (const std::bad_alloc&) {
      area.reset();
    }
  }
  if (!area) {
    TRLOG(TR_COMM, "IpxOpen(): No Memory to allocate comm buffer.\n");
    return kSessNoMemory;
  }
  area->socket = ipcemu::ipxSocket(ipcemu::kAfIpx, SOCK_STREAM, ipcemu::kNsProtoSpx2);
  if (area->socket < 0) {
    TRLOG(TR_COMM, "IpxOpen: socket(): rc=%d\n", errno);
    return kIpxFailed;
  }
  ipcemu::SockaddrIpx addr{};
  addr.sa_family = ipcemu::kAfIpx;
  // The configured address is 10 bytes in a row: 4 of network number, then 6 of node number.
  std::memcpy(addr.sa_netnum, o.ipxServerAddress, 4);
  std::memcpy(addr.sa_nodenum, o.ipxServerAddress + 4, 6);
  std::memcpy(addr.sa_socket, o.ipxSocket, 2);
  // The socket number is printed one hex digit at a time, high half first: bytes 0x12 0x0a appear
  // as 120a.
  TRACE(TR_COMM,
        "IpxOpen(): Attempting IPX Server Connection ...\n\n    IPX Connection Parameters:\n\n"
        "       IPX Server Network %02x%02x%02x%02x\n       IPX Server Node    %02x%02x%02x%02x%02x%02x\n"
        "       IPX Server Socket  %x%x%x%x\n\n",
        addr.sa_netnum[0], addr.sa_netnum[1], addr.sa_netnum[2], addr.sa_netnum[3], addr.sa_nodenum[0],
        addr.sa_nodenum[1], addr.sa_nodenum[2], addr.sa_nodenum[3], addr.sa_nodenum[4], addr.sa_nodenum[5],
        addr.sa_socket[0] >> 4, addr.sa_socket[0] & 15, addr.sa_socket[1] >> 4, addr.sa_socket[1] & 15);
  CommWaitScope wait;
  const int boundMs = static_cast<int>(commConnectBound().count());
  if (ipcemu::ipxConnect(area->socket, addr, boundMs, [] { return commKeepWaiting(); }) != 0) {
    // Saved at once, since the trace call may change errno before the switch reads it.
    const int e = errno;
    TRLOG(TR_COMM, "IpxOpen(): connect(): Winsock RC=%d\n", e);
    switch (e) {
      case ENETUNREACH: return kIpxUnreachable;
      case ETIMEDOUT: return kIpxTimedOut;
      case ECONNREFUSED: return kIpxRefused;
      default: return kIpxFailed;
    }
  }
  // The session takes the area only after a successful connect. Earlier returns leave s.comm as it
  // was, and the local pointer destroys the area and closes its socket.
  s.comm = std::move(area);
  return 0;
}

// Sends all buffered bytes and empties the buffer; with nothing buffered it succeeds without
// touching the socket.
int IpxFlush(SessRecord& s) {
  EntryExit trace("IpxFlush");
  IpxArea* a = areaOf(s);
  if (!a || a->socket < 0) return kIpxFailed;
  if (a->sendUsed == 0) return 0;
  TRACE(TR_COMM, "IpxFlush(): Starting send of %u Bytes.\n", static_cast<unsigned>(a->sendUsed));
  std::size_t sent = 0;
  while (sent < a->sendUsed) {
    const std::size_t rest = a->sendUsed - sent;
    TRACE(TR_COMM, "IpxFlush():    Issuing send() for %u Bytes ...\n", static_cast<unsigned>(rest));
    // A zero result counts as all of rest being sent, so the loop ends after one pass and the
    // trace can report 0 bytes remaining.
    if (commSendAll(a->socket, a->sendBuffer.data() + sent, rest) != 0) {
      TRLOG(TR_COMM, "IpxFlush(): Winsock Error %d sending data on IPX Socket %u.\n", errno,
            static_cast<unsigned>(a->socket));
      return kIpxFailed;
    }
    sent += rest;
    TRACE(TR_COMM, "IpxFlush():    %u Bytes sent, %u remain.\n", static_cast<unsigned>(rest), 0u);
  }
  TRACE(TR_COMM, "IpxFlush(): %u Bytes successfully written to IPX Socket %u.\n", static_cast<unsigned>(sent),
        static_cast<unsigned>(a->socket));
  // The dump has to come before the buffer is cleared below.
  if (trOn(TR_COMMDETAIL)) {
    commDumpData("IpxFlush(): Sent Buffer Contents: \n", a->sendBuffer.data(), sent,
                 commShownBytes(s, a->sendBuffer.data(), sent, true), true);
  }
  // Clearing the used part is enough, as the bytes beyond sendUsed are still zero from the
  // allocation or an earlier flush.
  desZero(a->sendBuffer.data(), a->sendUsed);
  a->sendUsed = 0;
  return 0;
}

// Success means the bytes were accepted, not that they were sent. With a 10-byte buffer holding 7,
// a write of 8 copies 3, flushes the full 10, then copies the other 5 and leaves sendUsed at 5.
int IpxWrite(SessRecord& s, const std::uint8_t* data, std::size_t length) {
  EntryExit trace("IpxWrite");
  IpxArea* a = areaOf(s);
  if (!a || a->socket < 0) return kIpxFailed;
  std::size_t done = 0;
  while (done < length) {
    // Flushes only when another byte needs room, so an exactly filled buffer waits for the next
    // write, read, flush or close.
    if (a->sendUsed == a->sendBuffer.size() && IpxFlush(s) != 0) return kIpxFailed;
    const std::size_t n = std::min(length - done, a->sendBuffer.size() - a->sendUsed);
    std::memcpy(a->sendBuffer.data() + a->sendUsed, data + done, n);
    a->sendUsed += n;
    done += n;
  }
  TRACE(TR_COMM, "IpxWrite(): %u byte written of %u requested.\n", static_cast<unsigned>(done),
        static_cast<unsigned>(length));
  if (trOn(TR_COMMDETAIL)) {
    // Dumps the caller's data, because a flush in the loop may already have emptied part of it
    // from the send buffer.
    commDumpData("IpxWrite(): Send Buffer Contents:\n", data, length, commShownBytes(s, data, length, true), true);
  }
  return 0;
}

// Returns 0 only once length bytes have arrived. On failure the buffer may hold a part of them,
// and the count isn't reported.
int IpxRead(SessRecord& s, std::uint8_t* buffer, std::size_t length) {
  EntryExit trace("IpxRead");
  IpxArea* a = areaOf(s);
  if (!a || a->socket < 0) return kIpxFailed;
  // The server may be waiting for the bytes still buffered here; reading first could leave both
  // sides waiting.
  if (a->sendUsed != 0 && IpxFlush(s) != 0) return kIpxFailed;
  std::size_t got = 0;
  while (got < length) {
    TRACE(TR_COMM, "IpxRead(): Issuing recv() for %d Bytes ...\n", static_cast<int>(length - got));
    // One call may deliver less than asked: for 8 bytes, a first result of 5 leads to a second
    // call for 3, stored at offset 5.
    const long n = commRecvSome(a->socket, buffer + got, length - got);
    if (n < 0) {
      const int e = errno;
      TRLOG(TR_COMM, "IpxRead(): recv(): rc=%d\n", -1);
      TRLOG(TR_COMM, "IpxRead(): recv(): Winsock error=%d\n", e);
      TRLOG(TR_COMM, "IpxRead(): recv(): rc=%s\n", recvErrorName(e));
      return kIpxFailed;
    }
    // Zero bytes on a stream means the other end has closed it, so the rest can't arrive.
    if (n == 0) {
      TRLOG(TR_COMM, "IpxRead(): recv() returned zero byte buffer.\n");
      return kIpxFailed;
    }
    if (trOn(TR_COMMDETAIL)) {
      commDumpData("IpxRead(): Receive Buffer Contents: \n", buffer + got, static_cast<std::size_t>(n),
                   commShownBytes(s, buffer + got, static_cast<std::size_t>(n), false), true);
    }
    got += static_cast<std::size_t>(n);
    TRACE(TR_COMM, "IpxRead(): %ld bytes read of %u requested.\n", static_cast<long>(got),
          static_cast<unsigned>(length));
  }
  return 0;
}

int IpxClose(SessRecord& s) {
  EntryExit trace("IpxClose");
  IpxArea* a = areaOf(s);
  if (a) {
    // The result is ignored: closing goes on even if the last bytes can't be sent.
    if (a->sendUsed != 0) IpxFlush(s);
    if (a->socket >= 0 && ::close(a->socket) != 0) TRACE(TR_COMM, "IpxClose(): closesocket(): rc=%d.\n", errno);
    a->socket = -1;
  }
  // Runs for a session without an IpxArea too, and destroying the area wipes its send buffer.
  s.comm.reset();
  return 0;
}

SessTransport ipxTransport() {
  SessTransport t;
  t.method = kCommIpxspx;
  t.name = "IPX/SPX";
  t.init = IpxInit;
  t.open = IpxOpen;
  t.read = IpxRead;
  t.write = IpxWrite;
  t.flush = IpxFlush;
  t.close = IpxClose;
  t.term = IpxEnd;
  return t;
}
