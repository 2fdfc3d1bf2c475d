// Named-pipe transport over the platform's emulated pipes.
#include "session/commnp.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/ipcemu_np.h"
#include "session/commipx.h"
#include "session/commnb.h"
#include "session/commwait.h"
#include "session/des.h"
#include "session/options.h"
#include "session/secrets.h"
#include "session/trace.h"
#include "session/verb.h"

namespace {

// Twice kDumpPart equals kDumpWhole, so the two ends of a shortened dump never overlap: for 193
// bytes they are 0 to 95 and 97 to 192.
constexpr std::size_t kDumpWhole = 192;
constexpr std::size_t kDumpPart = 96;

NpArea* areaOf(SessRecord& s) { return dynamic_cast<NpArea*>(s.comm.get()); }

void dumpPiece(const std::uint8_t* p, std::size_t n) {
  trDump(p, n, kUtDumpHexGrouped);
  trPrintfRaw("\n");
  trDump(p, n, kUtDumpChars);
  trPrintfRaw("\n");
}

}  // namespace

std::size_t commShownBytes(const SessRecord& s, const std::uint8_t* data, std::size_t n, bool writing) {
  if (!s.commSecret) return n;
  // Nothing of a secret read is shown, not even its header, because a read may start anywhere in a
  // verb.
  if (!writing) return 0;
  // The length is tested first, so data[2] is looked at only when a whole short header is present.
  // The minimum keeps the result within the data if an extended header is cut short.
  if (n >= kVerbShortHeader && data[2] == kVerbExtendedMark) return std::min(n, kVerbExtendedHeader);
  return std::min(n, kVerbShortHeader);
}

void commDumpData(const char* heading, const std::uint8_t* p, std::size_t n, std::size_t shown, bool whole) {
  const bool detail = trOn(TR_COMMDETAIL);
  const bool full = trOn(TR_COMMFULL);
  if (!detail && !full) return;
  trPrintf(TRACE_SRC, "%s\n", heading);
  if (shown < n) trPrintf(TRACE_SRC, "%zu bytes not shown\n", n - shown);
  if (shown == 0) return;
  // With COMMDETAIL on, 500 shown bytes are dumped as 0 to 95 and 404 to 499. Setting COMMFULL as
  // well does not change that; only COMMFULL alone lifts the limit.
  if (whole || shown <= kDumpWhole || (full && !detail)) {
    dumpPiece(p, shown);
  } else {
    dumpPiece(p, kDumpPart);
    trPrintfRaw("...\n");
    dumpPiece(p + shown - kDumpPart, kDumpPart);
  }
}

NpArea::~NpArea() {
  // NpClose() sets pipe to -1 after closing it, so the descriptor is closed here only if the area
  // goes away without that call.
  if (pipe >= 0) ::close(pipe);
  if (!sendBuffer.empty()) desZero(sendBuffer.data(), sendBuffer.size());
}

int NpInit(SessRecord&) { return 0; }
int NpTerm(SessRecord&) { return 0; }

// The area is handed to the session only after the pipe is open. Until then each failure frees it
// through the unique_ptr and s.comm stays unchanged.
int NpOpen(SessRecord& s) {
  auto area = std::unique_ptr<NpArea>(new (std::nothrow) NpArea);
  if (area) {
    try {
      area->sendBuffer.assign(kNpSendBufferSize, 0);
    } catch (const std::bad_alloc&) {
      // Dropping the area lets a failed buffer allocation share the error path of a failed area
      // allocation below.
      area.reset();
    }
  }
  if (!area) {
    TRLOG(TR_COMM, "NpOpen: Insufficient memory for send buffer.\n");
    return kSessNoMemory;
  }
  const std::string& name = poOptions().namedPipeName;
  int err = 0;
  {
    // A busy pipe is waited for, at most the connect bound.
    CommWaitScope wait;
    const int busyWaitMs = static_cast<int>(std::min<long long>(ipcemu::kNpBusyWaitMs, commConnectBound().count()));
    // The callback lets the wait for a busy pipe ask the wait hook whether to go on, so a
    // cancelled open need not use up its whole time.
    area->pipe = ipcemu::npOpen(name, busyWaitMs, &err, [] { return commKeepWaiting(); });
  }
  if (area->pipe < 0) {
    TRLOG(TR_COMM, "NpOpen: Named pipe error connecting to server.\nNpOpen: call failed with return code:%d pipe name %s\n",
          err, secShown(name).c_str());
    return kNpFailed;
  }
  s.comm = std::move(area);
  TRLOG(TR_COMM, "NpOpen: Named Pipe %s successfully open\n", secShown(name).c_str());
  return 0;
}

int NpFlush(SessRecord& s) {
  NpArea* a = areaOf(s);
  if (!a || a->pipe < 0) return kNpFailed;
  if (a->sendUsed == 0) return 0;
  if (commSendAll(a->pipe, a->sendBuffer.data(), a->sendUsed) != 0) {
    TRLOG(TR_COMM, "NpFlush: Error %d sending data on Pipe\n", errno);
    return kNpFailed;
  }
  TRACE(TR_COMM, "NpFlush: %d bytes written.\n", static_cast<int>(a->sendUsed));
  commDumpData("NpFlush: data:", a->sendBuffer.data(), a->sendUsed,
               commShownBytes(s, a->sendBuffer.data(), a->sendUsed, true));
  // What has been sent is cleared, and sendUsed goes back to zero only after a successful send.
  desZero(a->sendBuffer.data(), a->sendUsed);
  a->sendUsed = 0;
  return 0;
}

int NpWrite(SessRecord& s, const std::uint8_t* data, std::size_t length) {
  NpArea* a = areaOf(s);
  if (!a || a->pipe < 0) return kNpFailed;
  std::size_t done = 0;
  while (done < length) {
    // Data goes out directly from the caller's memory in pieces of at most 8192 bytes: 20000 bytes
    // become 8192, 8192 and 3616.
    const std::size_t piece = std::min(length - done, kNpSendBufferSize);
    if (commSendAll(a->pipe, data + done, piece) != 0) {
      TRLOG(TR_COMM, "NpWrite: Error %d writing to named pipe\n", errno);
      return kNpFailed;
    }
    done += piece;
  }
  TRACE(TR_COMM, "NpWrite: %u bytes written of %u requested.\n", static_cast<unsigned>(done),
        static_cast<unsigned>(length));
  commDumpData("NpWrite: data:", data, length, commShownBytes(s, data, length, true));
  a->sendUsed = 0;
  return 0;
}

int NpRead(SessRecord& s, std::uint8_t* buffer, std::size_t length) {
  NpArea* a = areaOf(s);
  if (!a || a->pipe < 0) return kNpFailed;
  if (a->sendUsed != 0 && NpFlush(s) != 0) return kNpFailed;
  std::size_t got = 0;
  // A stream may return fewer bytes than asked for, so the loop asks for the remainder until the
  // request is complete.
  while (got < length) {
    TRACE(TR_COMM, "NpRead: issuing read for %d bytes.\n", static_cast<int>(length - got));
    const long n = commRecvSome(a->pipe, buffer + got, length - got);
    if (n < 0) {
      TRLOG(TR_COMM, "NpRead: Error reading data, rc=%d\n", errno);
      return kNpFailed;
    }
    // Zero bytes mean that the other end has closed the stream. The read fails even if part of the
    // request has arrived, so the caller must not use the buffer then.
    if (n == 0) {
      TRACE(TR_COMM, "NpRead: Zero byte buffer read.\n");
      return kNpFailed;
    }
    got += static_cast<std::size_t>(n);
    TRACE(TR_COMM, "NpRead: %d bytes read of %d requested.\n", static_cast<int>(got), static_cast<int>(length));
  }
  commDumpData("NpRead: data:", buffer, length, commShownBytes(s, buffer, length, false));
  return 0;
}

// Succeeds without an area too, so it can be called again. The result of the flush is ignored,
// because the pipe is closed in any case.
int NpClose(SessRecord& s) {
  NpArea* a = areaOf(s);
  if (a) {
    if (a->sendUsed != 0) NpFlush(s);
    if (a->pipe >= 0) ::close(a->pipe);
    // Must happen before the reset below, whose destructor would otherwise close the same
    // descriptor number a second time.
    a->pipe = -1;
  }
  s.comm.reset();
  TRACE(TR_COMM, "NpClose: Np session closed.\n");
  return 0;
}

SessTransport npTransport() {
  SessTransport t;
  t.method = kCommNamedPipes;
  t.name = "Named pipes";
  t.init = NpInit;
  t.open = NpOpen;
  t.read = NpRead;
  t.write = NpWrite;
  t.flush = NpFlush;
  t.close = NpClose;
  t.term = NpTerm;
  return t;
}

void commRegisterPeriphTransports() {
  sessRegisterTransport(npTransport());
  sessRegisterTransport(netbiosTransport());
  sessRegisterTransport(ipxTransport());
}
