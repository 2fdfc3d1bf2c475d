#pragma once
// NetBIOS transport (communication method 8).
//
// Opens a NetBIOS session from the local name NETBIOSNAME to the server's
// name NETBIOSSERVERNAME on adapter LANADAPTER, issuing every network control
// block asynchronously and polling for its completion every 500 ms (calling
// the host's yield hook meanwhile). NetBIOS itself is emulated by the
// platform layer (platform/ipcemu_nb.h) over loopback TCP with a name table.
//
// Written data waits in a send buffer of NETBIOSBUFFERSIZE bytes until it
// fills, a flush or a read; received messages are delivered from a receive
// buffer of the same size. The two are kept apart so a write never disturbs
// received bytes not yet read.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ipcemu_nb.h"
#include "session/sess.h"

// Failure codes of the transport.
inline constexpr int kNbFailed = -151;       // RESET, ADD.NAME or CALL failed
inline constexpr int kNbBadState = -155;     // wrong state, empty receive, SEND/RECEIVE failure
inline constexpr int kNbNameProblem = -158;  // name conflict or unknown server name
inline constexpr int kNbTimedOut = -159;     // SEND/RECEIVE timed out, or the session ended abnormally

// Transport states.
inline constexpr int kNbStateInit = 1;
inline constexpr int kNbStateReady = 2;
inline constexpr int kNbStateOpen = 3;

// How often a timed-out SEND or RECEIVE is issued in all.
inline constexpr int kNbAttempts = 19;
// The polling interval of a pending control block.
inline constexpr int kNbPollMs = 500;

struct NbArea : SessCommArea {
  std::vector<std::uint8_t> sendBuffer;  // NETBIOSBUFFERSIZE bytes
  std::size_t sendUsed = 0;              // bytes waiting to be sent
  std::vector<std::uint8_t> recvBuffer;  // NETBIOSBUFFERSIZE bytes
  std::size_t readPos = 0;               // next unread received byte
  std::size_t bytesLeft = 0;             // received bytes not yet delivered
  std::unique_ptr<ipcemu::NCB> ncb;      // the session's control block
  ~NbArea() override;
};

int NetbiosInit(SessRecord& s);
int NetbiosOpen(SessRecord& s);
int NetbiosRead(SessRecord& s, std::uint8_t* buffer, std::size_t length);
int NetbiosWrite(SessRecord& s, const std::uint8_t* data, std::size_t length);
int NetbiosFlush(SessRecord& s);
int NetbiosClose(SessRecord& s);
int NetbiosTerm(SessRecord& s);

// The transport state of a session record (kNbStateInit when never set).
int netbiosState(const SessRecord& s);

// Issues one control block asynchronously and waits for it, asking the wait
// hook (session/commwait.h) between slices; returns its return code. When
// the wait for the server is cancelled, a SEND or RECEIVE ends with its
// session (0x18, session ended abnormally); a CALL answers 0xFF (still
// pending), and its block must not be reused or freed by the caller.
int osNetbios(ipcemu::NCB* ncb);

// The text of a control block's return code.
const char* NetbiosErrorText(int code);

// The transport table row of method 8.
SessTransport netbiosTransport();
