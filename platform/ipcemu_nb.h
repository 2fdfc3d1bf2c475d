#pragma once
// Emulated NetBIOS: the network control block (NCB) interface with the
// commands a client session needs (RESET, ADD.NAME, CALL, SEND, RECEIVE,
// HANG.UP, DELETE.NAME), carried over loopback TCP.
//
// Names: a server registers its NetBIOS name in the "netbios" endpoint table
// (ipcemu.h) with the loopback port it listens on; CALL looks the called
// name up there. Each session uses the session-service framing of NetBIOS
// over TCP: a session request naming the called and calling names, a
// positive or negative answer, then one session message (type 0, 17-bit
// length) per SEND; keep-alive messages are skipped.
//
// Commands run synchronously, or, with the ASYNCH bit (0x80) in the
// command, on a worker thread: Netbios() then returns at once with the
// completion code 0xFF ("pending"), and the caller polls NetbiosCompletion
// or waits for it with NetbiosWait (the NCB's event). The NCB must stay in
// place until the command completes.
//
// Adapters (LAN adapter numbers) 0 and 1 exist; each keeps its own name and
// session tables for the process, set up by RESET.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ipcemu.h"

namespace ipcemu {

inline constexpr int kNcbNameLen = 16;

// The control block: the fields of the system's NCB, in its order (widths
// of this platform, so not its 32-bit byte layout).
struct NCB {
  std::uint8_t ncb_command;
  std::uint8_t ncb_retcode;
  std::uint8_t ncb_lsn;  // local session number
  std::uint8_t ncb_num;  // name number
  std::uint8_t* ncb_buffer;
  std::uint16_t ncb_length;
  char ncb_callname[kNcbNameLen];
  char ncb_name[kNcbNameLen];
  std::uint8_t ncb_rto;  // receive time-out, units of 500 ms; 0 none
  std::uint8_t ncb_sto;  // send time-out, units of 500 ms; 0 none
  void (*ncb_post)(NCB*);
  std::uint8_t ncb_lana_num;
  std::uint8_t ncb_cmd_cplt;  // 0xFF while pending
  std::uint8_t ncb_reserve[10];
  void* ncb_event;
};

// Commands.
inline constexpr std::uint8_t NCBCALL = 0x10;
inline constexpr std::uint8_t NCBHANGUP = 0x12;
inline constexpr std::uint8_t NCBSEND = 0x14;
inline constexpr std::uint8_t NCBRECV = 0x15;
inline constexpr std::uint8_t NCBADDNAME = 0x30;
inline constexpr std::uint8_t NCBDELNAME = 0x31;
inline constexpr std::uint8_t NCBRESET = 0x32;
inline constexpr std::uint8_t ASYNCH = 0x80;

// Return codes used here.
inline constexpr std::uint8_t NRC_GOODRET = 0x00;
inline constexpr std::uint8_t NRC_BUFLEN = 0x01;
inline constexpr std::uint8_t NRC_ILLCMD = 0x03;
inline constexpr std::uint8_t NRC_CMDTMO = 0x05;
inline constexpr std::uint8_t NRC_INCOMP = 0x06;
inline constexpr std::uint8_t NRC_SNUMOUT = 0x08;
inline constexpr std::uint8_t NRC_SCLOSED = 0x0A;
inline constexpr std::uint8_t NRC_DUPNAME = 0x0D;
inline constexpr std::uint8_t NRC_NAMTFUL = 0x0E;
inline constexpr std::uint8_t NRC_LOCTFUL = 0x11;
inline constexpr std::uint8_t NRC_REMTFUL = 0x12;
inline constexpr std::uint8_t NRC_ILLNN = 0x13;
inline constexpr std::uint8_t NRC_NOCALL = 0x14;
inline constexpr std::uint8_t NRC_NOWILD = 0x15;
inline constexpr std::uint8_t NRC_INUSE = 0x16;
inline constexpr std::uint8_t NRC_SABORT = 0x18;
inline constexpr std::uint8_t NRC_BRIDGE = 0x23;
inline constexpr std::uint8_t NRC_ENVNOTDEF = 0x34;
inline constexpr std::uint8_t NRC_SYSTEM = 0x40;
inline constexpr std::uint8_t NRC_PENDING = 0xFF;

inline constexpr int kNbAdapters = 2;

// Issues the command. Synchronous: runs it and returns its return code.
// Asynchronous: returns NRC_GOODRET (or the code of a refusal) at once, the
// command pending.
std::uint8_t Netbios(NCB* ncb);

// The completion code as the worker last stored it (0xFF while pending).
std::uint8_t NetbiosCompletion(const NCB* ncb);

// Waits at most timeoutMs for the command to complete; true when it has.
bool NetbiosWait(const NCB* ncb, int timeoutMs);

// Copies a name into a 16-byte NCB name field: at most 16 characters, the
// rest zero, the sixteenth byte always 0.
void nbSetName(char field[kNcbNameLen], const std::string& name);

// The server side: registers `name` in the name table and listens for
// calls to it. acceptFd() completes the session request of the next caller
// and hands out a plain byte stream (one end of a socket pair) whose other
// end a pump turns into session messages and back; closing it hangs the
// session up. Calls to another name are refused ("called name not
// present"). The name leaves the table with the listener.
class NbListener {
 public:
  static std::unique_ptr<NbListener> open(const std::string& name, int* err);
  ~NbListener();
  int acceptFd();
  void close();
  std::uint16_t port() const { return port_; }
  const std::string& name() const { return name_; }

 private:
  NbListener(int fd, std::uint16_t port, std::string name, std::string key);
  Acceptor acceptor_;
  std::uint16_t port_;
  std::string name_;
  std::string key_;
};

// Key of a name in the "netbios" table (the 16-byte field in hexadecimal).
std::string nbTableKey(const std::string& name);

}  // namespace ipcemu
