// NetBIOS transport over the platform's emulated control-block interface.
#include "session/commnb.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <new>
#include <string>

#include "session/commnp.h"
#include "session/commwait.h"
#include "session/des.h"
#include "session/options.h"
#include "session/secrets.h"
#include "session/trace.h"
#include "session/util.h"

using ipcemu::NCB;

namespace {

// Transport state per session record, from Init to Term.
std::mutex g_stateLock;
// The key is the record's address, and a record without an entry counts as kNbStateInit, so the
// map holds just the records that are ready or open.
std::map<const SessRecord*, int> g_state;

void setState(const SessRecord& s, int state) {
  std::lock_guard<std::mutex> lock(g_stateLock);
  if (state == kNbStateInit) {
    // Going back to Init removes the entry instead of storing the value. netbiosState() answers
    // the same for a missing key, and finished sessions leave nothing behind.
    g_state.erase(&s);
  } else {
    g_state[&s] = state;
  }
}

// The cast gives null both for a record without an area and for one holding another transport's
// area, so one null check covers both.
NbArea* areaOf(SessRecord& s) { return dynamic_cast<NbArea*>(s.comm.get()); }

// Control blocks given up while their command was pending (a cancelled
// CALL): kept until the command completes, then released; a session that
// such a CALL opened after all is hung up.
// Never destroyed: a worker may still complete an orphan while the
// program ends.
std::mutex& g_orphanLock = *new std::mutex;
std::vector<std::unique_ptr<NCB>>& g_orphans = *new std::vector<std::unique_ptr<NCB>>;

// Uses a control block of its own, because the block that belongs to the session may still be tied
// up by a pending command. No ASYNCH flag is set: the block lives on this stack frame and has to
// be finished with when the call returns.
void hangUpSession(std::uint8_t adapter, std::uint8_t lsn) {
  NCB h{};
  h.ncb_command = ipcemu::NCBHANGUP;
  h.ncb_lana_num = adapter;
  h.ncb_lsn = lsn;
  ipcemu::Netbios(&h);
}

void sweepOrphans() {
  // The lock is held through the whole sweep, hang-ups included. hangUpSession() therefore calls
  // ipcemu::Netbios() directly: going through osNetbios() would start another sweep and lock this
  // non-recursive mutex a second time.
  std::lock_guard<std::mutex> lock(g_orphanLock);
  for (auto it = g_orphans.begin(); it != g_orphans.end();) {
    NCB* n = it->get();
    // A pending block stays where it is, because the platform still has to write its result into
    // it.
    if (ipcemu::NetbiosCompletion(n) == ipcemu::NRC_PENDING) {
      ++it;
      continue;
    }
    // An orphan left osNetbios() with ASYNCH still set in its command, so the top bit is masked
    // off before comparing. A CALL that succeeded late has an open session that no record knows
    // of, and only ncb_lsn in this block can still name it.
    if ((n->ncb_command & 0x7F) == ipcemu::NCBCALL && n->ncb_retcode == ipcemu::NRC_GOODRET)
      hangUpSession(n->ncb_lana_num, n->ncb_lsn);
    it = g_orphans.erase(it);
  }
}

// Takes ownership of the block. The vector moves only the pointers when it grows, so the control
// block keeps the address the pending command was started with.
void orphan(std::unique_ptr<NCB> ncb) {
  std::lock_guard<std::mutex> lock(g_orphanLock);
  g_orphans.push_back(std::move(ncb));
}

// Commands that wait for the server, which the user may give up on.
bool waitsForServer(const NCB* ncb) {
  // Masking with 0x7F drops the ASYNCH bit, so the answer is the same before submission and while
  // the command is pending.
  const std::uint8_t command = ncb->ncb_command & 0x7F;
  return command == ipcemu::NCBSEND || command == ipcemu::NCBRECV || command == ipcemu::NCBCALL;
}

// The user gave up waiting for a pending command. A transfer ends with its
// session (hanging up wakes it) and answers "session ended abnormally"; a
// CALL cannot be stopped and answers "pending": its control block must then
// be orphaned.
int abandonPending(NCB* ncb) {
  if ((ncb->ncb_command & 0x7F) == ipcemu::NCBCALL) return ipcemu::NRC_PENDING;
  // The hang-up makes the pending transfer complete, and the loop below waits until it has.
  // Returning earlier would let the caller reuse or free the block and its data buffer while the
  // command still works on them.
  hangUpSession(ncb->ncb_lana_num, ncb->ncb_lsn);
  while (ipcemu::NetbiosCompletion(ncb) == ipcemu::NRC_PENDING) ipcemu::NetbiosWait(ncb, kNbPollMs);
  // The answer is fixed, whatever code the block ended with, so that mapTransferFailure() turns a
  // cancelled transfer into kNbTimedOut.
  return ipcemu::NRC_SABORT;
}

// The area of an open session, or null when the transport is not open.
NbArea* openArea(SessRecord& s) {
  // Both conditions are needed: the state says that a CALL succeeded, and the area supplies the
  // buffers and the control block the transfers use.
  if (netbiosState(s) != kNbStateOpen) return nullptr;
  NbArea* a = areaOf(s);
  return a && a->ncb ? a : nullptr;
}

std::string localName() {
  const std::string& n = poOptions().netbiosName;
  if (!n.empty()) return n;
  // Without a configured name, the processor time used so far, in hundredths of a second, makes
  // one up: with 1,000,000 clock ticks per second, 250,000 ticks give VORN25. Later calls can give
  // another name, so NetbiosOpen() asks once and uses that string for both ADD.NAME and CALL.
  return "VORN" + std::to_string(static_cast<unsigned long>(std::clock() / (CLOCKS_PER_SEC / 100)));
}

// Only a timeout (5) and an abnormal end (24) count as timed out. Other codes, such as 10 for a
// closed session, become kNbBadState.
int mapTransferFailure(int code) {
  return code == ipcemu::NRC_CMDTMO || code == ipcemu::NRC_SABORT ? kNbTimedOut : kNbBadState;
}

// A local control block is enough here: RESET is not among the commands a user may give up on, so
// osNetbios() does not return while it is pending.
int NetbiosReset(int adapter) {
  NCB ncb{};
  ncb.ncb_command = ipcemu::NCBRESET;
  ncb.ncb_lana_num = static_cast<std::uint8_t>(adapter);
  ncb.ncb_lsn = 0;
  ncb.ncb_callname[0] = 1;  // one session
  ncb.ncb_callname[2] = 1;  // one name
  ncb.ncb_callname[3] = 1;  // use name number 1
  return osNetbios(&ncb);
}

int NetbiosAddName(NCB* ncb, int adapter, const std::string& name) {
  ncb->ncb_command = ipcemu::NCBADDNAME;
  ncb->ncb_lana_num = static_cast<std::uint8_t>(adapter);
  ipcemu::nbSetName(ncb->ncb_name, name);
  return osNetbios(ncb);
}

int NetbiosCall(NCB* ncb, const std::string& server, const std::string& local, int timeoutSeconds) {
  ncb->ncb_command = ipcemu::NCBCALL;
  ipcemu::nbSetName(ncb->ncb_callname, server);
  ipcemu::nbSetName(ncb->ncb_name, local);
  // The timeouts are one byte each and count half seconds: 60 seconds become 120, while 200
  // seconds would be 400 and are held at 255, which is 127.5 seconds.
  const int units = std::clamp(2 * timeoutSeconds, 0, 255);
  ncb->ncb_rto = static_cast<std::uint8_t>(units);
  ncb->ncb_sto = static_cast<std::uint8_t>(units);
  return osNetbios(ncb);
}

// SEND and RECEIVE are issued again while they time out, kNbAttempts in all.
int repeatWhileTimedOut(NCB* ncb, std::uint8_t command, std::uint8_t* buffer, std::size_t length) {
  int rc = 0;
  for (int attempt = 0; attempt < kNbAttempts; ++attempt) {
    // The fields are filled in again for each attempt, because a completed command may have
    // changed them; a RECEIVE, for one, leaves the received length in ncb_length.
    ncb->ncb_command = command;
    ncb->ncb_buffer = buffer;
    ncb->ncb_length = static_cast<std::uint16_t>(length);
    rc = osNetbios(ncb);
    // Any other code ends the loop, success included. If every attempt times out, the last
    // NRC_CMDTMO is returned and reaches the caller as kNbTimedOut.
    if (rc != ipcemu::NRC_CMDTMO) break;
  }
  return rc;
}

int NetbiosSend(NCB* ncb, std::uint8_t* data, std::size_t length) {
  return repeatWhileTimedOut(ncb, ipcemu::NCBSEND, data, length);
}

int NetbiosRecv(NCB* ncb, std::uint8_t* buffer, std::size_t size) {
  const int rc = repeatWhileTimedOut(ncb, ipcemu::NCBRECV, buffer, size);
  // Counted as success so that NetbiosRead() uses up the full buffer like any other message and
  // then asks for the remainder.
  return rc == ipcemu::NRC_INCOMP ? 0 : rc;
}

// The session number is still in the block from the CALL, so the same block has to be passed.
int NetbiosHangUp(NCB* ncb) {
  ncb->ncb_command = ipcemu::NCBHANGUP;
  return osNetbios(ncb);
}

// Relies on ncb_name still holding the name that ADD.NAME put there.
int NetbiosDeleteName(NCB* ncb) {
  ncb->ncb_command = ipcemu::NCBDELNAME;
  return osNetbios(ncb);
}

}  // namespace

NbArea::~NbArea() {
  // The buffers can still hold session data, so they are cleared before the vectors release their
  // memory. They are empty when NetbiosOpen() failed before allocating them.
  if (!sendBuffer.empty()) desZero(sendBuffer.data(), sendBuffer.size());
  if (!recvBuffer.empty()) desZero(recvBuffer.data(), recvBuffer.size());
}

int netbiosState(const SessRecord& s) {
  std::lock_guard<std::mutex> lock(g_stateLock);
  auto it = g_state.find(&s);
  return it == g_state.end() ? kNbStateInit : it->second;
}

int osNetbios(NCB* ncb) {
  // Orphans are released nowhere else, so a CALL given up earlier is tidied up when the next
  // command is issued on any session.
  sweepOrphans();
  CommWaitScope wait;
  if (waitsForServer(ncb) && !commPace()) {
    // The user gave up this wait already (or gives it up now that a
    // trickling server has had a slice): the command is not issued.
    TRLOG(TR_COMM, "osNetbios(): netbios command failed, %s\n", NetbiosErrorText(ipcemu::NRC_SABORT));
    return ipcemu::NRC_SABORT;
  }
  ncb->ncb_command |= ipcemu::ASYNCH;
  if (trOn(TR_COMM)) trPrintf(TRACE_SRC, "osNetbios(): Issuing netbios command 0x%04x ...\n", ncb->ncb_command);
  const std::uint8_t submitted = ipcemu::Netbios(ncb);
  int rc;
  // A refusal is final only if the block is not marked pending. A block that reads as pending is
  // still in use whatever the submission returned, so it goes through the wait loop.
  if (submitted != ipcemu::NRC_GOODRET && ipcemu::NetbiosCompletion(ncb) != ipcemu::NRC_PENDING) {
    rc = submitted;
  } else {
    // The shorter of the two intervals wins: if the wait hook wants a slice of 100 ms, the loop
    // polls every 100 ms instead of every 500.
    const int slice = static_cast<int>(std::min<long long>(kNbPollMs, commWaitSlice().count()));
    // Stands for "not given up". It is replaced by the answer of abandonPending() or, after a
    // normal completion, by the block's own return code.
    rc = -1;
    while (ipcemu::NetbiosCompletion(ncb) == ipcemu::NRC_PENDING) {
      YieldHook(0);
      // Leaving here keeps rc at -1, so the result is taken from the control block below.
      if (ipcemu::NetbiosWait(ncb, slice)) break;
      // Only SEND, RECEIVE and CALL can be given up. RESET, ADD.NAME, DELETE.NAME and HANGUP are
      // polled until they complete, so clean-up also works after a cancellation.
      if (waitsForServer(ncb) && !commKeepWaiting()) {
        rc = abandonPending(ncb);
        break;
      }
    }
    if (rc < 0) rc = ncb->ncb_retcode;
  }
  // A block that is still pending is left untouched, since the platform is using it. Otherwise the
  // flag is removed, so that the command compares equal to its plain code again.
  if (rc != ipcemu::NRC_PENDING) ncb->ncb_command &= static_cast<std::uint8_t>(~ipcemu::ASYNCH);
  if (trOn(TR_COMM)) trPrintf(TRACE_SRC, "osNetbios(): netbios command completed, rc=%d\n", rc);
  // A RECEIVE that ends "message incomplete" delivered a bufferful; the
  // rest comes with the next one. Not a failure.
  const bool incomplete = rc == ipcemu::NRC_INCOMP && (ncb->ncb_command & ~ipcemu::ASYNCH) == ipcemu::NCBRECV;
  if (rc != ipcemu::NRC_GOODRET && !incomplete)
    TRLOG(TR_COMM, "osNetbios(): netbios command failed, %s\n", NetbiosErrorText(rc));
  return rc;
}

// The texts are string literals, so callers must not free them. A code without an entry gets the
// default text.
const char* NetbiosErrorText(int code) {
  switch (code) {
    case 0: return "The operation succeeded.";
    case 1: return "An illegal buffer length was supplied.";
    case 3: return "An illegal command was supplied.";
    case 5: return "The command was timed out.";
    case 6: return "The message was incomplete. The application is to issue another command.";
    case 7: return "The buffer address was illegal.";
    case 8: return "The session number was out of range.";
    case 9: return "No resource was available.";
    case 10: return "The session was closed.";
    case 11: return "The command was canceled.";
    case 13: return "A duplicate name existed in the local name table.";
    case 14: return "The name table was full.";
    case 15: return "The command finished; the name has active sessions and is no longer registered.";
    case 17: return "The local session table was full.";
    case 18: return "The remote session table was full. The request to open a session was rejected.";
    case 19: return "An illegal name number was specified.";
    case 20: return "The system did not find the name that was called.";
    case 21: return "Wildcards are not permitted in the ncb_name member.";
    case 22: return "The name was already in use on the remote adapter.";
    case 23: return "The name was deleted.";
    case 24: return "The session ended abnormally.";
    case 25: return "A name conflict was detected.";
    case 33: return "The interface was busy.";
    case 34: return "Too many commands were outstanding; the application can retry the command later.";
    case 35: return "The ncb_lana_num member did not specify a valid network number.";
    case 36: return "The command finished while a cancel operation was occurring.";
    case 38: return "The NCBCANCEL command was not valid; the command was not canceled.";
    case 48: return "The name was defined by another local process.";
    case 52: return "The environment was not defined. A reset command must be issued.";
    case 53: return "Operating system resources were exhausted. The application can retry the command later.";
    case 54: return "The maximum number of applications was exceeded.";
    case 55: return "No service access points (SAPs) were available for NetBIOS.";
    case 56: return "The requested resources were not available.";
    case 57: return "The NCB address was not valid.\n";
    case 59: return "The NCB DDID was invalid.";
    case 60: return "The attempt to lock the user area failed.";
    case 63:
      return "An error occurred during an open operation being performed by the device driver. This return code is "
             "not part of the Ostrane NetBIOS 3.0 specification.";
    case 64: return "A system error occurred.";
    case 255: return "An asynchronous operation is not yet finished.";
    default: return "Unknown netbios error.";
  }
}

int NetbiosInit(SessRecord& s) {
  // Removes a state that an earlier record at the same address may have left, before this one is
  // marked ready.
  setState(s, kNbStateInit);
  TRACE(TR_COMM, "NetbiosInit(): local name %s, server name %s\n", secShown(localName()).c_str(),
        secShown(poOptions().netbiosServerName).c_str());
  setState(s, kNbStateReady);
  return 0;
}

// Only the state is dropped; s.comm and the session stay as they are. Call NetbiosClose() first,
// because openArea() finds nothing afterwards and no hang-up would be sent.
int NetbiosTerm(SessRecord& s) {
  setState(s, kNbStateInit);
  return 0;
}

// Runs RESET, ADD.NAME and CALL in that order. The area stays local until the CALL has succeeded,
// so a failure leaves s.comm alone and the state at ready, and the open can be tried again.
int NetbiosOpen(SessRecord& s) {
  if (netbiosState(s) != kNbStateReady) return kNbBadState;
  const PoOptions& o = poOptions();
  const int adapter = o.lanAdapter;
  const std::string local = localName();

  int rc = NetbiosReset(adapter);
  if (rc != 0) {
    TRLOG_NLS(TR_COMM, 10644, adapter, rc);
    return kNbFailed;
  }
  auto area = std::unique_ptr<NbArea>(new (std::nothrow) NbArea);
  if (area) area->ncb.reset(new (std::nothrow) NCB{});
  if (!area || !area->ncb) {
    TRLOG_NLS(TR_COMM, 10645);
    return kSessNoMemory;
  }
  NCB* ncb = area->ncb.get();
  rc = NetbiosAddName(ncb, adapter, local);
  // A duplicate in the local name table means the name is already there for the CALL to use, so
  // the open goes on.
  if (rc != 0 && rc != ipcemu::NRC_DUPNAME) {
    TRLOG_NLS(TR_COMM, 10646, local, rc);
    // Codes that concern the name itself are told apart from general failures: 22, name in use on
    // the remote adapter, gives kNbNameProblem, while 9, no resource available, gives kNbFailed.
    return (rc == 14 || rc == 20 || rc == 22 || rc == 25 || rc == 48) ? kNbNameProblem : kNbFailed;
  }
  // At least one byte is needed. With an empty send buffer, NetbiosWrite() would find it full,
  // flush nothing, copy nothing and never finish.
  const std::size_t size = static_cast<std::size_t>(std::max(o.netbiosBufferSize, 1));
  try {
    area->sendBuffer.assign(size, 0);
    area->recvBuffer.assign(size, 0);
  } catch (const std::bad_alloc&) {
    // The name is registered by now and has to be taken back before the area and its block are
    // freed.
    NetbiosDeleteName(ncb);
    TRLOG_NLS(TR_COMM, 10647);
    return kSessNoMemory;
  }
  rc = NetbiosCall(ncb, o.netbiosServerName, local, o.netbiosTimeout);
  if (rc == ipcemu::NRC_PENDING) {
    TRLOG_NLS(TR_COMM, 10648, rc);
    // The CALL still owns the block, so it can be neither freed with the area nor reused for
    // DELETE.NAME. sweepOrphans() releases it once the CALL has completed.
    orphan(std::move(area->ncb));
    return kNbFailed;
  }
  if (rc != 0) {
    NetbiosDeleteName(ncb);
    TRLOG_NLS(TR_COMM, 10648, rc);
    return (rc == 20 || rc == 25 || rc == 48) ? kNbNameProblem : kNbFailed;
  }
  // Only the owner changes: the area stays at its place on the heap, so ncb remains valid for the
  // trace below.
  s.comm = std::move(area);
  setState(s, kNbStateOpen);
  TRACE(TR_COMM, "NetbiosOpen(): session %u to %s open\n", ncb->ncb_lsn, secShown(o.netbiosServerName).c_str());
  return 0;
}

int NetbiosFlush(SessRecord& s) {
  NbArea* a = openArea(s);
  if (!a) return kNbBadState;
  // With nothing buffered no message goes out; NetbiosRead() treats an empty message as a failure
  // on the receiving side.
  if (a->sendUsed == 0) return 0;
  const int rc = NetbiosSend(a->ncb.get(), a->sendBuffer.data(), a->sendUsed);
  // On failure sendUsed is unchanged, so the bytes remain in the buffer.
  if (rc != 0) {
    TRLOG_NLS(TR_COMM, 10657, rc);
    return mapTransferFailure(rc);
  }
  desZero(a->sendBuffer.data(), a->sendBuffer.size());
  a->sendUsed = 0;
  return 0;
}

int NetbiosWrite(SessRecord& s, const std::uint8_t* data, std::size_t length) {
  NbArea* a = openArea(s);
  if (!a) return kNbBadState;
  commDumpData("NetbiosWrite(): data:", data, length, commShownBytes(s, data, length, true));
  std::size_t done = 0;
  while (done < length) {
    // The buffer is flushed only when it is full and more data follows. With 4096 bytes of which
    // 4000 are used, a write of 200 copies 96, sends 4096 and leaves 104 waiting. A write that
    // exactly fills the buffer sends nothing yet.
    if (a->sendUsed == a->sendBuffer.size()) {
      const int rc = NetbiosFlush(s);
      if (rc != 0) {
        TRACE(TR_COMM, "NetbiosWrite(): NetbiosFlush(): rc=%d\n", rc);
        return rc;
      }
    }
    const std::size_t n = std::min(length - done, a->sendBuffer.size() - a->sendUsed);
    std::memcpy(a->sendBuffer.data() + a->sendUsed, data + done, n);
    a->sendUsed += n;
    done += n;
  }
  return 0;
}

int NetbiosRead(SessRecord& s, std::uint8_t* buffer, std::size_t length) {
  NbArea* a = openArea(s);
  if (!a) return kNbBadState;
  // Buffered data is sent first, because the server may need it before it can answer; otherwise
  // both sides would wait.
  if (a->sendUsed != 0) {
    const int rc = NetbiosFlush(s);
    if (rc != 0) {
      TRACE(TR_COMM, "NetbiosRead(): NetbiosFlush(): rc=%d\n", rc);
      return rc;
    }
  }
  std::size_t done = 0;
  while (done < length) {
    // A new RECEIVE is issued only when the last message is used up. Reading 100 bytes of a
    // 300-byte message leaves readPos at 100 and bytesLeft at 200, and the next read starts from
    // there.
    if (a->bytesLeft == 0) {
      const int rc = NetbiosRecv(a->ncb.get(), a->recvBuffer.data(), a->recvBuffer.size());
      if (rc != 0) {
        TRLOG_NLS(TR_COMM, 10651, rc);
        return mapTransferFailure(rc);
      }
      // An empty message would bring the loop no further, so it ends the read as a failure.
      if (a->ncb->ncb_length == 0) {
        TRLOG_NLS(TR_COMM, 10652);
        return kNbBadState;
      }
      a->readPos = 0;
      a->bytesLeft = a->ncb->ncb_length;
    }
    const std::size_t n = std::min(length - done, a->bytesLeft);
    std::memcpy(buffer + done, a->recvBuffer.data() + a->readPos, n);
    // Delivered bytes are cleared at once, so the receive buffer keeps only what has not been read
    // yet.
    desZero(a->recvBuffer.data() + a->readPos, n);
    a->readPos += n;
    a->bytesLeft -= n;
    done += n;
  }
  TRACE(TR_COMM, "NetbiosRead(): %zu bytes read\n", length);
  commDumpData("NetbiosRead(): data:", buffer, length, commShownBytes(s, buffer, length, false));
  return 0;
}

int NetbiosClose(SessRecord& s) {
  NbArea* a = openArea(s);
  if (!a) {
    // Without an open session there is nothing to hang up, but a leftover NetBIOS area is still
    // freed. An area of another transport is not touched.
    if (areaOf(s)) s.comm.reset();
    return kNbBadState;
  }
  // The results of the flush and of the two commands below are ignored, so a broken session is
  // still taken down completely.
  if (a->sendUsed != 0) NetbiosFlush(s);
  // The session ends before its name is deleted, as a name with active sessions cannot be removed
  // cleanly (return code 15).
  NetbiosHangUp(a->ncb.get());
  NetbiosDeleteName(a->ncb.get());
  // Frees the block and clears the buffers, so a must not be used from here on. The record returns
  // to ready and can be opened again.
  s.comm.reset();
  setState(s, kNbStateReady);
  TRACE(TR_COMM, "NetbiosClose(): session closed\n");
  return 0;
}

SessTransport netbiosTransport() {
  SessTransport t;
  t.method = kCommNetbios;
  t.name = "NetBIOS";
  t.init = NetbiosInit;
  t.open = NetbiosOpen;
  t.read = NetbiosRead;
  t.write = NetbiosWrite;
  t.flush = NetbiosFlush;
  t.close = NetbiosClose;
  t.term = NetbiosTerm;
  return t;
}
