// Emulated NetBIOS over loopback TCP with NetBIOS-over-TCP session framing.
#include "platform/ipcemu_nb.h"

#include <sys/socket.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace ipcemu {
namespace {

// Runs NetBIOS control blocks over loopback TCP. A block enters through Netbios(), which calls
// execute() in place or on a detached worker; execute() picks a handler by command, and the
// handler works on one adapter's name and session tables. RESET must come first on an adapter,
// then ADD.NAME, then CALL, which yields the session number that SEND, RECEIVE and HANG.UP use.
// g_lock guards the adapters and the completion of asynchronous blocks, and is not held during
// network traffic. For servers, NbListener answers session requests and starts two pump threads
// per call.
constexpr const char* kNameTable = "netbios";
constexpr std::uint8_t kSessionMessage = 0x00;
constexpr std::uint8_t kSessionRequest = 0x81;
constexpr std::uint8_t kPositiveResponse = 0x82;
constexpr std::uint8_t kNegativeResponse = 0x83;
constexpr std::uint8_t kKeepAlive = 0x85;
// This and the next are reason bytes in the body of a negative response, so they do not clash with
// the packet types of the same values above.
constexpr std::uint8_t kNegNotPresent = 0x82;
constexpr std::uint8_t kNegNoResources = 0x83;
constexpr std::size_t kEncodedName = 34;  // length byte, 32 halves, terminator
constexpr int kHandshakeMs = 10000;       // bound of the session set-up
constexpr int kDefaultTableSize = 16;

using Name = std::array<char, kNcbNameLen>;

Name nameOf(const char* field) {
  Name n{};
  std::memcpy(n.data(), field, kNcbNameLen);
  return n;
}

// Shared by the adapter's table and the commands at work on it, so the descriptor closes when the
// last holder lets go, not under a blocked read. With two locks a send can go out while a receive
// waits.
struct Session {
  int fd = -1;
  Name local{};
  std::vector<std::uint8_t> rest;  // the undelivered part of a message
  std::size_t restPos = 0;
  bool dead = false;
  std::mutex sendLock, recvLock;
  ~Session() {
    if (fd >= 0) ::close(fd);
  }
};

struct Adapter {
  // Until RESET sets this, the name and session commands return NRC_ENVNOTDEF.
  bool reset = false;
  int maxSessions = kDefaultTableSize;
  int maxNames = kDefaultTableSize;
  std::map<int, Name> names;  // name number -> name
  std::map<int, std::shared_ptr<Session>> sessions;
};

std::mutex g_lock;
// One condition serves every block: a waiter may wake for another block's completion and then
// checks its own again.
std::condition_variable g_done;
Adapter g_adapters[kNbAdapters];

// Writes each byte as two letters from 'A' to 'P', high half first: 0x41 becomes 'E' (4) and 'B'
// (1). out needs room for kEncodedName bytes.
void encodeName(const Name& n, std::uint8_t* out) {
  out[0] = 32;
  for (int i = 0; i < kNcbNameLen; ++i) {
    const auto b = static_cast<std::uint8_t>(n[i]);
    out[1 + 2 * i] = static_cast<std::uint8_t>('A' + (b >> 4));
    out[2 + 2 * i] = static_cast<std::uint8_t>('A' + (b & 15));
  }
  out[33] = 0;
}

// Accepts only the form encodeName writes. On false, *n may be partly filled.
bool decodeName(const std::uint8_t* in, Name* n) {
  if (in[0] != 32 || in[33] != 0) return false;
  for (int i = 0; i < kNcbNameLen; ++i) {
    const int hi = in[1 + 2 * i] - 'A', lo = in[2 + 2 * i] - 'A';
    if (hi < 0 || hi > 15 || lo < 0 || lo > 15) return false;
    (*n)[i] = static_cast<char>((hi << 4) | lo);
  }
  return true;
}

// The 17-bit length takes the low bit of byte 1 and bytes 2 and 3: 300 gives 0, 1, 44. Higher bits
// are dropped, so len must not exceed 131071.
void putHeader(std::uint8_t* h, std::uint8_t type, std::size_t len) {
  h[0] = type;
  h[1] = static_cast<std::uint8_t>((len >> 16) & 1);
  h[2] = static_cast<std::uint8_t>(len >> 8);
  h[3] = static_cast<std::uint8_t>(len);
}

std::size_t headerLength(const std::uint8_t* h) {
  return (static_cast<std::size_t>(h[1] & 1) << 16) | (static_cast<std::size_t>(h[2]) << 8) | h[3];
}

// 3 units give 1500 ms; 0 gives -1, no limit.
int unitsToMs(std::uint8_t units) { return units == 0 ? -1 : units * 500; }

// Reads exactly n bytes, each wait bounded by timeoutMs (negative: none).
// 1 done, 0 end of stream before any byte, -2 timed out before any byte,
// -1 failure or a stream ending or stalling in the middle.
int readTimed(int fd, std::uint8_t* p, std::size_t n, int timeoutMs) {
  std::size_t got = 0;
  while (got < n) {
    const int w = waitFd(fd, POLLIN, timeoutMs);
    // With nothing read the stream still stands at a message boundary and can be used again; in
    // the middle of a read that position is lost.
    if (w == 0) return got == 0 ? -2 : -1;
    if (w < 0) return -1;
    const ssize_t r = ::recv(fd, p + got, n - got, 0);
    if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (r < 0) return -1;
    if (r == 0) return got == 0 ? 0 : -1;
    got += static_cast<std::size_t>(r);
  }
  return 1;
}

// Sends all bytes, each wait bounded by timeoutMs. 1 done, -2 timed out
// before any byte left, -3 timed out in the middle, -1 failure.
int sendTimed(int fd, const std::uint8_t* p, std::size_t n, int timeoutMs) {
  std::size_t sent = 0;
  while (sent < n) {
    const int w = waitFd(fd, POLLOUT, timeoutMs);
    if (w == 0) return sent == 0 ? -2 : -3;
    if (w < 0) return -1;
    // MSG_NOSIGNAL makes a closed peer an error instead of a SIGPIPE that would end the process;
    // MSG_DONTWAIT sends a full buffer back to the timed wait instead of blocking past it.
    const ssize_t r = ::send(fd, p + sent, n - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (r < 0) return -1;
    sent += static_cast<std::size_t>(r);
  }
  return 1;
}

bool validAdapter(const NCB* ncb) { return ncb->ncb_lana_num < kNbAdapters; }

std::uint8_t doReset(NCB* ncb) {
  std::map<int, std::shared_ptr<Session>> old;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    Adapter& a = g_adapters[ncb->ncb_lana_num];
    // Moved out under the lock, so the shutdowns below run without it.
    old.swap(a.sessions);
    a.names.clear();
    a.reset = true;
    // RESET takes its limits from two bytes of the called-name field, where 0 means the default of
    // 16.
    const auto sessions = static_cast<std::uint8_t>(ncb->ncb_callname[0]);
    const auto names = static_cast<std::uint8_t>(ncb->ncb_callname[2]);
    a.maxSessions = sessions == 0 ? kDefaultTableSize : sessions;
    a.maxNames = names == 0 ? kDefaultTableSize : names;
  }
  // Wakes commands blocked on the old sessions; each descriptor closes with its last shared_ptr.
  for (auto& s : old) ::shutdown(s.second->fd, SHUT_RDWR);
  return NRC_GOODRET;
}

// The endpoint table is asked before g_lock is taken. The name goes into this process's adapter
// only; it is not registered there for others to call.
std::uint8_t doAddName(NCB* ncb) {
  const Name n = nameOf(ncb->ncb_name);
  std::uint16_t port = 0;
  const bool remote = tableGet(kNameTable, hexKey(n.data(), n.size()), &port) == 0;
  std::lock_guard<std::mutex> lock(g_lock);
  Adapter& a = g_adapters[ncb->ncb_lana_num];
  if (!a.reset) return NRC_ENVNOTDEF;
  // Looked at before the remote check, so a name this adapter already has gives its number and
  // NRC_DUPNAME, even when a server has registered it too.
  for (const auto& e : a.names) {
    if (e.second == n) {
      ncb->ncb_num = static_cast<std::uint8_t>(e.first);
      return NRC_DUPNAME;
    }
  }
  if (static_cast<int>(a.names.size()) >= a.maxNames) return NRC_NAMTFUL;
  if (remote) return NRC_INUSE;
  // The lowest free number is taken, so a deleted one is used again: with 2 and 4 taken, the next
  // is 3.
  int num = 2;  // number 1 is the adapter's permanent name
  while (a.names.count(num) != 0) ++num;
  a.names[num] = n;
  ncb->ncb_num = static_cast<std::uint8_t>(num);
  return NRC_GOODRET;
}

// Sessions opened under the name stay open; only later calls from it fail.
std::uint8_t doDeleteName(NCB* ncb) {
  const Name n = nameOf(ncb->ncb_name);
  std::lock_guard<std::mutex> lock(g_lock);
  Adapter& a = g_adapters[ncb->ncb_lana_num];
  if (!a.reset) return NRC_ENVNOTDEF;
  for (auto it = a.names.begin(); it != a.names.end(); ++it) {
    if (it->second == n) {
      a.names.erase(it);
      return NRC_GOODRET;
    }
  }
  return NRC_NOWILD;
}

// Checks the tables, then connects and shakes hands without g_lock, and enters the session only
// after a positive answer. Until then s is the sole owner, so an early return closes the socket.
std::uint8_t doCall(NCB* ncb) {
  const Name local = nameOf(ncb->ncb_name);
  const Name called = nameOf(ncb->ncb_callname);
  {
    std::lock_guard<std::mutex> lock(g_lock);
    Adapter& a = g_adapters[ncb->ncb_lana_num];
    if (!a.reset) return NRC_ENVNOTDEF;
    bool known = false;
    for (const auto& e : a.names) known = known || e.second == local;
    if (!known) return NRC_NOWILD;
    if (static_cast<int>(a.sessions.size()) >= a.maxSessions) return NRC_LOCTFUL;
  }
  std::uint16_t port = 0;
  if (tableGet(kNameTable, hexKey(called.data(), called.size()), &port) != 0) return NRC_NOCALL;

  auto s = std::make_shared<Session>();
  s->local = local;
  s->fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s->fd < 0) return NRC_SYSTEM;
  int err = 0;
  if (connectLoopbackTcp(s->fd, port, kHandshakeMs, &err) != 0) return NRC_NOCALL;

  std::uint8_t req[4 + 2 * kEncodedName];
  putHeader(req, kSessionRequest, 2 * kEncodedName);
  encodeName(called, req + 4);
  encodeName(local, req + 4 + kEncodedName);
  // ncb_rto bounds the wait for the answer: 4 gives 2000 ms, while 0 gives the set-up bound, not
  // an endless wait.
  const int answerMs = ncb->ncb_rto != 0 ? unitsToMs(ncb->ncb_rto) : kHandshakeMs;
  if (sendTimed(s->fd, req, sizeof req, kHandshakeMs) != 1) return NRC_NOCALL;
  std::uint8_t h[4];
  const int r = readTimed(s->fd, h, 4, answerMs);
  if (r == -2) return NRC_CMDTMO;
  if (r != 1) return NRC_NOCALL;
  if (h[0] == kNegativeResponse) {
    std::uint8_t code = 0;
    // Only the "no resources" reason is told apart; another reason, or a body that is not one
    // byte, counts as no answer.
    if (headerLength(h) == 1 && readTimed(s->fd, &code, 1, kHandshakeMs) == 1 && code == kNegNoResources) {
      return NRC_REMTFUL;
    }
    return NRC_NOCALL;
  }
  if (h[0] != kPositiveResponse || headerLength(h) != 0) return NRC_NOCALL;

  std::lock_guard<std::mutex> lock(g_lock);
  Adapter& a = g_adapters[ncb->ncb_lana_num];
  // Checked again because other calls may have filled the table while the lock was free.
  if (static_cast<int>(a.sessions.size()) >= a.maxSessions) return NRC_LOCTFUL;
  int lsn = 1;
  while (a.sessions.count(lsn) != 0) ++lsn;
  // Session numbers run from 1 to 254, even when RESET asked for 255 sessions.
  if (lsn > 254) return NRC_LOCTFUL;
  a.sessions[lsn] = s;
  ncb->ncb_lsn = static_cast<std::uint8_t>(lsn);
  return NRC_GOODRET;
}

// Returns a shared owner, so a HANG.UP or RESET meanwhile cannot close the descriptor under the
// caller. *rc is set only when the result is null.
std::shared_ptr<Session> findSession(const NCB* ncb, std::uint8_t* rc) {
  std::lock_guard<std::mutex> lock(g_lock);
  Adapter& a = g_adapters[ncb->ncb_lana_num];
  if (!a.reset) {
    *rc = NRC_ENVNOTDEF;
    return nullptr;
  }
  auto it = a.sessions.find(ncb->ncb_lsn);
  if (it == a.sessions.end()) {
    *rc = NRC_SNUMOUT;
    return nullptr;
  }
  return it->second;
}

std::uint8_t doSend(NCB* ncb) {
  std::uint8_t rc = 0;
  auto s = findSession(ncb, &rc);
  if (!s) return rc;
  // Held for the whole message, so the bytes of two sends never mix on the stream.
  std::lock_guard<std::mutex> lock(s->sendLock);
  if (s->dead) return NRC_SCLOSED;
  if (ncb->ncb_length > 0 && ncb->ncb_buffer == nullptr) return NRC_BUFLEN;
  // Header and data go out as one buffer, so "nothing sent" covers the header too.
  std::vector<std::uint8_t> msg(4 + ncb->ncb_length);
  putHeader(msg.data(), kSessionMessage, ncb->ncb_length);
  if (ncb->ncb_length > 0) std::memcpy(msg.data() + 4, ncb->ncb_buffer, ncb->ncb_length);
  switch (sendTimed(s->fd, msg.data(), msg.size(), unitsToMs(ncb->ncb_sto))) {
    case 1: return NRC_GOODRET;
    // No byte left, so the framing is whole and the session stays usable.
    case -2: return NRC_CMDTMO;
    case -3:  // a message cut in the middle ends the session
      s->dead = true;
      ::shutdown(s->fd, SHUT_RDWR);
      return NRC_CMDTMO;
    default:
      s->dead = true;
      return NRC_SABORT;
  }
}

// Hands out as much of the kept message as fits. A 100-byte message and a 60-byte buffer give 60
// bytes with NRC_INCOMP, then 40 with NRC_GOODRET. The caller must hold recvLock.
std::uint8_t deliver(Session& s, NCB* ncb) {
  const std::size_t left = s.rest.size() - s.restPos;
  const std::size_t n = left < ncb->ncb_length ? left : ncb->ncb_length;
  if (n > 0) std::memcpy(ncb->ncb_buffer, s.rest.data() + s.restPos, n);
  s.restPos += n;
  // The length is input and output: the caller sets it to the buffer's size again before the next
  // RECEIVE.
  ncb->ncb_length = static_cast<std::uint16_t>(n);
  if (s.restPos < s.rest.size()) return NRC_INCOMP;
  s.rest.clear();
  s.restPos = 0;
  return NRC_GOODRET;
}

std::uint8_t doReceive(NCB* ncb) {
  std::uint8_t rc = 0;
  auto s = findSession(ncb, &rc);
  if (!s) return rc;
  std::lock_guard<std::mutex> lock(s->recvLock);
  if (ncb->ncb_length > 0 && ncb->ncb_buffer == nullptr) return NRC_BUFLEN;
  // Comes before the dead check, so the tail of a message that arrived whole is still delivered
  // after the session ended.
  if (s->restPos < s->rest.size()) return deliver(*s, ncb);
  if (s->dead) return NRC_SCLOSED;
  const int timeoutMs = unitsToMs(ncb->ncb_rto);
  for (;;) {
    std::uint8_t h[4];
    const int r = readTimed(s->fd, h, 4, timeoutMs);
    // No header byte was taken, so a later RECEIVE can go on with this session.
    if (r == -2) return NRC_CMDTMO;
    if (r == 0) {
      s->dead = true;
      return NRC_SCLOSED;
    }
    if (r != 1) {
      s->dead = true;
      return NRC_SABORT;
    }
    // The full time-out starts again after a keep-alive.
    if (h[0] == kKeepAlive) continue;
    if (h[0] != kSessionMessage) {
      s->dead = true;
      return NRC_SABORT;
    }
    s->rest.assign(headerLength(h), 0);
    s->restPos = 0;
    // Once a header has come, the body has its own bound per wait, whatever ncb_rto says. An empty
    // message skips the read and is delivered with length 0.
    if (!s->rest.empty() && readTimed(s->fd, s->rest.data(), s->rest.size(), kHandshakeMs) != 1) {
      // Otherwise the next RECEIVE would deliver the half-filled body as a kept message.
      s->rest.clear();
      s->dead = true;
      return NRC_SABORT;
    }
    return deliver(*s, ncb);
  }
}

std::uint8_t doHangUp(NCB* ncb) {
  std::shared_ptr<Session> s;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    Adapter& a = g_adapters[ncb->ncb_lana_num];
    if (!a.reset) return NRC_ENVNOTDEF;
    auto it = a.sessions.find(ncb->ncb_lsn);
    if (it == a.sessions.end()) return NRC_SNUMOUT;
    s = it->second;
    // The number is free for a new CALL at once. The shutdown that follows wakes a command still
    // blocked on the session.
    a.sessions.erase(it);
  }
  ::shutdown(s->fd, SHUT_RDWR);
  return NRC_GOODRET;
}

std::uint8_t execute(NCB* ncb) {
  // The handlers index g_adapters by this number without a check of their own.
  if (!validAdapter(ncb)) return NRC_BRIDGE;
  // Drops the ASYNCH bit: 0x90 runs as NCBCALL, 0x10.
  switch (ncb->ncb_command & 0x7F) {
    case NCBRESET: return doReset(ncb);
    case NCBADDNAME: return doAddName(ncb);
    case NCBDELNAME: return doDeleteName(ncb);
    case NCBCALL: return doCall(ncb);
    case NCBSEND: return doSend(ncb);
    case NCBRECV: return doReceive(ncb);
    case NCBHANGUP: return doHangUp(ncb);
    default: return NRC_ILLCMD;
  }
}

void complete(NCB* ncb, std::uint8_t rc) {
  // Read before completing: the owner may release the block once it sees
  // the completion code.
  void (*post)(NCB*) = ncb->ncb_post;
  {
    // Storing under the lock NetbiosWait checks with keeps a completion from falling between its
    // check and its sleep, where the wake-up would be lost.
    std::lock_guard<std::mutex> lock(g_lock);
    // Stored before ncb_cmd_cplt, so whoever sees the completion also finds the return code.
    std::atomic_ref<std::uint8_t>(ncb->ncb_retcode).store(rc, std::memory_order_release);
    std::atomic_ref<std::uint8_t>(ncb->ncb_cmd_cplt).store(rc, std::memory_order_release);
  }
  g_done.notify_all();
  if (post != nullptr) post(ncb);
}

// ---- server side -----------------------------------------------------------

// Carries the bytes of one accepted session between its TCP connection
// (session messages) and the handler's end of a socket pair (plain bytes).
struct Pump {
  int net = -1;
  int app = -1;  // the pump's end of the pair
  // Both pump threads share the object, so the descriptors close only when the second ends; the
  // threads themselves only shut the sockets down.
  ~Pump() {
    if (net >= 0) ::close(net);
    if (app >= 0) ::close(app);
  }
};

// Strips the headers, so message boundaries are lost to the handler. At the end it sees end of
// stream but can still write, as pumpOutbound goes on.
void pumpInbound(std::shared_ptr<Pump> p) {
  std::vector<std::uint8_t> body;
  for (;;) {
    std::uint8_t h[4];
    if (readTimed(p->net, h, 4, -1) != 1) break;
    if (h[0] == kKeepAlive) continue;
    if (h[0] != kSessionMessage) break;
    body.assign(headerLength(h), 0);
    if (!body.empty() && readTimed(p->net, body.data(), body.size(), kHandshakeMs) != 1) break;
    if (!writeAll(p->app, body.data(), body.size())) break;
  }
  ::shutdown(p->app, SHUT_WR);
  ::shutdown(p->net, SHUT_RD);
}

void pumpOutbound(std::shared_ptr<Pump> p) {
  // Four bytes stay free in front of the data, so header and data go out in one write. Each read
  // becomes one message of at most 65535 bytes.
  std::vector<std::uint8_t> buf(4 + 0xFFFF);
  for (;;) {
    const ssize_t n = ::read(p->app, buf.data() + 4, 0xFFFF);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    putHeader(buf.data(), kSessionMessage, static_cast<std::size_t>(n));
    if (!writeAll(p->net, buf.data(), 4 + static_cast<std::size_t>(n))) break;
  }
  // The handler hung up (or the caller went away): end the session.
  ::shutdown(p->net, SHUT_RDWR);
  ::shutdown(p->app, SHUT_RDWR);
}

// Answers a session request negatively and ends the connection.
void refuseCall(int fd, std::uint8_t reason) {
  std::uint8_t neg[5];
  putHeader(neg, kNegativeResponse, 1);
  neg[4] = reason;
  writeAll(fd, neg, sizeof neg);
  ::close(fd);
}

}  // namespace

// The synchronous path neither calls ncb_post nor wakes NetbiosWait; both belong to complete().
std::uint8_t Netbios(NCB* ncb) {
  if ((ncb->ncb_command & ASYNCH) == 0) {
    const std::uint8_t rc = execute(ncb);
    ncb->ncb_retcode = rc;
    ncb->ncb_cmd_cplt = rc;
    return rc;
  }
  // Set before the worker starts, or it could overwrite a result already stored.
  ncb->ncb_retcode = NRC_PENDING;
  std::atomic_ref<std::uint8_t>(ncb->ncb_cmd_cplt).store(NRC_PENDING, std::memory_order_release);
  try {
    std::thread([ncb] { complete(ncb, execute(ncb)); }).detach();
  } catch (const std::system_error&) {
    // Without a worker the block is completed here, so a waiter does not hang; ncb_post then runs
    // on the caller's thread.
    complete(ncb, NRC_SYSTEM);
    return NRC_SYSTEM;
  }
  return NRC_GOODRET;
}

std::uint8_t NetbiosCompletion(const NCB* ncb) {
  // The acquire load pairs with the release in complete(), so fields the command filled, such as
  // ncb_lsn and ncb_length, can be read once the code is no longer pending.
  return std::atomic_ref<std::uint8_t>(const_cast<NCB*>(ncb)->ncb_cmd_cplt).load(std::memory_order_acquire);
}

bool NetbiosWait(const NCB* ncb, int timeoutMs) {
  std::unique_lock<std::mutex> lock(g_lock);
  return g_done.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                         [ncb] { return NetbiosCompletion(ncb) != NRC_PENDING; });
}

void nbSetName(char field[kNcbNameLen], const std::string& name) {
  std::memset(field, 0, kNcbNameLen);
  std::memcpy(field, name.data(), name.size() < kNcbNameLen ? name.size() : kNcbNameLen);
  // A 16-character name loses its last character, so names alike in their first 15 share one key.
  field[kNcbNameLen - 1] = 0;
}

std::string nbTableKey(const std::string& name) {
  char field[kNcbNameLen];
  nbSetName(field, name);
  return hexKey(field, kNcbNameLen);
}

NbListener::NbListener(int fd, std::uint16_t port, std::string name, std::string key)
    : acceptor_(fd), port_(port), name_(std::move(name)), key_(std::move(key)) {}

NbListener::~NbListener() {
  close();
  tableRemove(kNameTable, key_, port_);
}

std::unique_ptr<NbListener> NbListener::open(const std::string& name, int* err) {
  const std::string key = nbTableKey(name);
  std::uint16_t port = 0;
  const int fd = listenAndClaim(kNameTable, key, &port, err);
  if (fd < 0) return nullptr;
  return std::unique_ptr<NbListener>(new NbListener(fd, port, name, key));
}

void NbListener::close() { acceptor_.close(); }

// Handles one caller at a time on the calling thread and returns only for a completed session, or
// -1 when the acceptor fails. Bad requests, other names and failed set-ups go on to the next
// caller.
int NbListener::acceptFd() {
  char mine[kNcbNameLen];
  nbSetName(mine, name_);
  for (;;) {
    const int c = acceptor_.acceptFd();
    if (c < 0) return -1;
    std::uint8_t req[4 + 2 * kEncodedName];
    Name called{};
    if (readTimed(c, req, sizeof req, kHandshakeMs) != 1 || req[0] != kSessionRequest ||
        headerLength(req) != 2 * kEncodedName || !decodeName(req + 4, &called)) {
      ::close(c);
      continue;
    }
    if (std::memcmp(called.data(), mine, kNcbNameLen) != 0) {
      refuseCall(c, kNegNotPresent);
      continue;
    }
    int pair[2];
    // Made before the positive answer, so a shortage can still be told to the caller as a refusal.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
      refuseCall(c, kNegNoResources);
      continue;
    }
    std::uint8_t pos[4];
    putHeader(pos, kPositiveResponse, 0);
    if (!writeAll(c, pos, sizeof pos)) {
      ::close(c);
      ::close(pair[0]);
      ::close(pair[1]);
      continue;
    }
    // From here the Pump owns the connection and pair[1]; only pair[0] is left to close by hand.
    auto p = std::make_shared<Pump>();
    p->net = c;
    p->app = pair[1];
    try {
      std::thread(pumpInbound, p).detach();
      std::thread(pumpOutbound, p).detach();
    } catch (const std::system_error&) {
      ::shutdown(c, SHUT_RDWR);
      ::close(pair[0]);
      // Leaving the scope drops this reference to the Pump. If the first thread did start, the
      // shutdown and the closed pair end it, and its reference goes too.
      continue;
    }
    return pair[0];
  }
}

}  // namespace ipcemu
