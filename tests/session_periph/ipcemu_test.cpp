// Emulated named pipes, NetBIOS and IPX/SPX: client and server side over
// loopback, in a private endpoint folder per test.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/ipcemu.h"
#include "platform/ipcemu_ipx.h"
#include "platform/ipcemu_nb.h"
#include "platform/ipcemu_np.h"

using namespace ipcemu;

namespace {

// Gives each test a fresh folder and points the emulation's endpoint folder at a name inside it,
// so pipes and table entries of one test are not seen by the next. The base folder is one setting
// for the whole process, so tests sharing a process must run one after another.
class IpcEmu : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vrt-ipcemu-test-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the template has to be a writable array and
    // not a pointer to a literal.
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    // Only the parent exists at this point. The base itself is left for the code under test to
    // create, which lets FolderMustBePrivate check the mode it is created with.
    base_ = dir_ + "/ipc";
    setBaseDir(base_);
  }
  void TearDown() override {
    setBaseDir("");
    std::error_code ec;
    // The overload with an error_code keeps a failed removal from throwing out of TearDown.
    std::filesystem::remove_all(dir_, ec);
  }
  std::string dir_, base_;
};

// Asks for exactly n bytes and blocks until they are there. When readExact returns anything but 1
// the result is "<eof>", so a broken stream shows up as a readable mismatch and not as partly
// filled data.
std::string readSome(int fd, std::size_t n) {
  std::string s(n, '\0');
  if (readExact(fd, s.data(), n) != 1) return "<eof>";
  return s;
}

// Cuts to whole milliseconds, so a check for at least 200 passes only once 200 full milliseconds
// have gone by. The steady clock does not jump when the system time is set.
long msSince(std::chrono::steady_clock::time_point t) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t).count());
}

// ---- shared parts -----------------------------------------------------------

TEST_F(IpcEmu, FolderMustBePrivate) {
  ASSERT_EQ(ensurePrivateDir(base_), 0);
  struct stat st {};
  ASSERT_EQ(::stat(base_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ::chmod(base_.c_str(), 0755);
  // A folder that others can read is refused even though the same user owns it. The table and the
  // pipes go through the same check, so both report EACCES as well.
  EXPECT_EQ(ensurePrivateDir(base_), EACCES);
  EXPECT_EQ(tablePut("ipx", "00", 1234), EACCES);
  int err = 0;
  EXPECT_LT(npOpen("\\PIPE\\X", 0, &err), 0);
  EXPECT_EQ(err, EACCES);
}

TEST_F(IpcEmu, TableEntriesAndClaims) {
  std::uint16_t port = 0;
  EXPECT_EQ(tableGet("netbios", "AA", &port), ENOENT);
  ASSERT_EQ(tablePut("netbios", "AA", 4321), 0);
  ASSERT_EQ(tableGet("netbios", "AA", &port), 0);
  EXPECT_EQ(port, 4321);
  // The port works as proof of ownership: the entry holds 4321, so a removal that names 1111
  // changes nothing. A server that cleans up late can therefore not delete the entry of its
  // successor.
  tableRemove("netbios", "AA", 1111);  // not ours: stays
  EXPECT_EQ(tableGet("netbios", "AA", &port), 0);
  tableRemove("netbios", "AA", 4321);
  EXPECT_EQ(tableGet("netbios", "AA", &port), ENOENT);

  // A live listener keeps its entry; a dead one's is taken over.
  int err = 0;
  std::uint16_t p1 = 0;
  const int fd1 = listenAndClaim("ipx", "BB", &p1, &err);
  ASSERT_GE(fd1, 0);
  std::uint16_t p2 = 0;
  // fd1 is still listening, so the key counts as taken although the second claim would have got a
  // port of its own.
  EXPECT_LT(listenAndClaim("ipx", "BB", &p2, &err), 0);
  EXPECT_EQ(err, EADDRINUSE);
  ::close(fd1);
  // Closing the bare descriptor does not touch the table, so the entry for BB still names the old
  // port. The claim has to notice that nobody listens there any more and replace it.
  const int fd2 = listenAndClaim("ipx", "BB", &p2, &err);
  ASSERT_GE(fd2, 0);
  ::close(fd2);
}

// ---- named pipes ------------------------------------------------------------

TEST_F(IpcEmu, PipeNames) {
  // Names are folded to upper case, and separators inside them are escaped so that they cannot
  // form a path: in A\B the backslash, 0x5C, becomes %5C and the file is A%5CB. Rows that must
  // fail have no file, and their path is not looked at.
  struct {
    const char* name;
    int rc;
    const char* file;
  } const cases[] = {
      {"\\PIPE\\VRTSERV", 0, "VRTSERV"},
      {"\\\\.\\PIPE\\vrtserv", 0, "VRTSERV"},
      {"\\pipe\\A\\B", 0, "A%5CB"},
      {"\\PIPE\\..", 0, "2E2E"},
      {"\\PIPE\\a/../b", 0, "A%2F..%2FB"},
      {"\\\\HOST\\PIPE\\VRTSERV", EHOSTUNREACH, nullptr},
      {"\\\\HOST", EINVAL, nullptr},
      {"PIPE\\X", EINVAL, nullptr},
      {"\\PIPE\\", EINVAL, nullptr},
      {"\\MAILSLOT\\X", EINVAL, nullptr},
  };
  for (const auto& c : cases) {
    std::string path;
    EXPECT_EQ(npSocketPath(c.name, &path), c.rc) << c.name;
    if (c.file != nullptr) {
      EXPECT_EQ(path, base_ + "/pipe/" + c.file) << c.name;
    }
  }
  std::string path;
  // The path of a Unix socket address holds about a hundred bytes, so 200 characters cannot fit.
  // The name has to be refused, because a shortened one could meet another pipe.
  EXPECT_EQ(npSocketPath("\\PIPE\\" + std::string(200, 'X'), &path), ENAMETOOLONG);
}

TEST_F(IpcEmu, PipeRoundTripAndServerClose) {
  int err = 0;
  auto l = NpListener::open("\\PIPE\\VRTSERV", 4, &err);
  ASSERT_TRUE(l) << err;
  // Uses the longer spelling of the name on purpose: both forms must lead to the same socket file.
  const int c = npOpen("\\\\.\\PIPE\\VRTSERV", 1000, &err);
  ASSERT_GE(c, 0) << err;
  // The open above has already succeeded before anyone accepts, because the connection waits in
  // the listener's queue. That is why one thread can play both sides here.
  const int s = l->acceptFd();
  ASSERT_GE(s, 0);
  ASSERT_TRUE(writeAll(c, "ping", 4));
  EXPECT_EQ(readSome(s, 4), "ping");
  ASSERT_TRUE(writeAll(s, "pong!", 5));
  EXPECT_EQ(readSome(c, 5), "pong!");
  ::close(s);
  char b;
  // Zero means a proper end of stream. The server had read everything the client sent before it
  // closed; unread bytes could turn this into a reset.
  EXPECT_EQ(::read(c, &b, 1), 0);
  ::close(c);

  // A second server cannot take a pipe that is in use.
  auto l2 = NpListener::open("\\PIPE\\VRTSERV", 4, &err);
  EXPECT_FALSE(l2);
  EXPECT_EQ(err, EADDRINUSE);
}

TEST_F(IpcEmu, PipeMissingOrRemoteFailsAtOnce) {
  int err = 0;
  const auto t0 = std::chrono::steady_clock::now();
  // Both opens are given the full busy wait. If either error were treated as "busy, try again",
  // the time measured at the end would exceed its limit.
  EXPECT_LT(npOpen("\\PIPE\\NOBODY", kNpBusyWaitMs, &err), 0);
  EXPECT_EQ(err, ENOENT);
  EXPECT_LT(npOpen("\\\\FAR\\PIPE\\VRTSERV", kNpBusyWaitMs, &err), 0);
  EXPECT_EQ(err, EHOSTUNREACH);
  // Not after the busy wait: a bound far above what a loaded machine takes.
  EXPECT_LT(msSince(t0), kNpBusyWaitMs / 2);
}

TEST_F(IpcEmu, PipeLeftBehindIsTakenOverAndRefusesMeanwhile) {
  std::string path;
  ASSERT_EQ(npSocketPath("\\PIPE\\OLD", &path), 0);
  // No listener has run yet, so the folders must be made here, the outer one first; bind does not
  // create missing folders.
  ASSERT_EQ(ensurePrivateDir(base_), 0);
  ASSERT_EQ(ensurePrivateDir(base_ + "/pipe"), 0);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strcpy(a.sun_path, path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ::close(fd);  // the socket file stays, nobody listens
  int err = 0;
  // The file exists but nobody listens behind it. That is told apart both from a missing pipe
  // (ENOENT) and from a busy one (EAGAIN), and it is not worth waiting for.
  EXPECT_LT(npOpen("\\PIPE\\OLD", kNpBusyWaitMs, &err), 0);
  EXPECT_EQ(err, ECONNREFUSED);
  // A plain bind would fail on the file that is still there, so open has to clear it away first.
  auto l = NpListener::open("\\PIPE\\OLD", 1, &err);
  EXPECT_TRUE(l) << err;
}

TEST_F(IpcEmu, PipeBusyWaitsForAFreeInstance) {
  int err = 0;
  auto l = NpListener::open("\\PIPE\\BUSY", 1, &err);
  ASSERT_TRUE(l);
  std::vector<int> waiting;
  // Fills the pipe with opens that do not wait. The number that fit before it is busy need not
  // equal the instance count of 1, so the loop runs until an open fails; the cap of 16 only keeps
  // it finite.
  for (int i = 0; i < 16; ++i) {
    const int c = npOpen("\\PIPE\\BUSY", 0, &err);
    if (c < 0) break;
    waiting.push_back(c);
  }
  ASSERT_EQ(err, EAGAIN);  // every instance busy

  const auto t0 = std::chrono::steady_clock::now();
  // Nobody accepts yet, so the open must use up its whole 200 ms before it gives the same error as
  // the open without a wait.
  EXPECT_LT(npOpen("\\PIPE\\BUSY", 200, &err), 0);
  EXPECT_EQ(err, EAGAIN);
  EXPECT_GE(msSince(t0), 200);

  // Accepting one queued client after 300 ms makes room for another. The open below starts while
  // the pipe is still full and has to keep trying until then; its 10 s limit is only a backstop.
  std::thread server([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const int s = l->acceptFd();
    if (s >= 0) ::close(s);
  });
  const int c = npOpen("\\PIPE\\BUSY", 10000, &err);
  server.join();
  EXPECT_GE(c, 0) << err;
  if (c >= 0) ::close(c);
  for (int w : waiting) ::close(w);
}

TEST_F(IpcEmu, AcceptStopsOnClose) {
  int err = 0;
  auto l = NpListener::open("\\PIPE\\STOP", 1, &err);
  ASSERT_TRUE(l);
  // Starts at 0 so that the -1 checked at the end can only have come from acceptFd.
  int got = 0;
  std::thread t([&] { got = l->acceptFd(); });
  // Gives the thread time to block inside acceptFd, so that close usually meets a waiting accept.
  // If close did not wake it, the join would hang.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  l->close();
  t.join();
  EXPECT_EQ(got, -1);
}

// ---- NetBIOS ----------------------------------------------------------------

NCB makeNcb(std::uint8_t cmd, std::uint8_t lana = 0) {
  // The block starts zeroed, so whatever a helper does not set is zero: adapter 0, no time-outs
  // and no completion routine.
  NCB n{};
  n.ncb_command = cmd;
  n.ncb_lana_num = lana;
  return n;
}

std::uint8_t reset(std::uint8_t lana = 0) {
  NCB n = makeNcb(NCBRESET, lana);
  n.ncb_callname[0] = 1;
  // Size of the name table. NetbiosNamesAndAdapters counts on it: four names fit and the fifth
  // gets NRC_NAMTFUL.
  n.ncb_callname[2] = 4;
  n.ncb_callname[3] = 1;
  return Netbios(&n);
}

std::uint8_t addName(const std::string& name, std::uint8_t lana = 0) {
  NCB n = makeNcb(NCBADDNAME, lana);
  nbSetName(n.ncb_name, name);
  return Netbios(&n);
}

// Blocks until the call is answered or refused. The session number is copied out in either case,
// but it means something only together with NRC_GOODRET.
std::uint8_t call(const std::string& local, const std::string& server, std::uint8_t* lsn) {
  NCB n = makeNcb(NCBCALL);
  nbSetName(n.ncb_name, local);
  nbSetName(n.ncb_callname, server);
  // NetBIOS counts these time-outs in half seconds, so 4 is two seconds for each receive and send
  // of the session.
  n.ncb_rto = n.ncb_sto = 4;
  const std::uint8_t rc = Netbios(&n);
  *lsn = n.ncb_lsn;
  return rc;
}

std::uint8_t send(std::uint8_t lsn, const std::string& data) {
  NCB n = makeNcb(NCBSEND);
  n.ncb_lsn = lsn;
  // The control block has only a non-const buffer pointer; a send just reads from it.
  n.ncb_buffer = reinterpret_cast<std::uint8_t*>(const_cast<char*>(data.data()));
  n.ncb_length = static_cast<std::uint16_t>(data.size());
  return Netbios(&n);
}

// Netbios replaces ncb_length, the room on entry, by the number of bytes received, and that many
// are copied out: with room for 4 and "89" waiting, the result has 2. The spare byte keeps the
// buffer from being empty when room is 0.
std::uint8_t receive(std::uint8_t lsn, std::size_t room, std::string* out, std::uint8_t rto = 0) {
  std::vector<std::uint8_t> buf(room + 1);
  NCB n = makeNcb(NCBRECV);
  n.ncb_lsn = lsn;
  n.ncb_buffer = buf.data();
  n.ncb_length = static_cast<std::uint16_t>(room);
  n.ncb_rto = rto;
  const std::uint8_t rc = Netbios(&n);
  out->assign(reinterpret_cast<char*>(buf.data()), n.ncb_length);
  return rc;
}

std::uint8_t hangUp(std::uint8_t lsn) {
  NCB n = makeNcb(NCBHANGUP);
  n.ncb_lsn = lsn;
  return Netbios(&n);
}

TEST_F(IpcEmu, NetbiosNamesAndAdapters) {
  NCB bad = makeNcb(NCBRESET, 2);
  EXPECT_EQ(Netbios(&bad), NRC_BRIDGE);
  NCB odd = makeNcb(0x7F);
  EXPECT_EQ(Netbios(&odd), NRC_ILLCMD);

  ASSERT_EQ(reset(), NRC_GOODRET);
  EXPECT_EQ(addName("CLIENT1"), NRC_GOODRET);
  EXPECT_EQ(addName("CLIENT1"), NRC_DUPNAME);
  int err = 0;
  auto l = NbListener::open("VORNSERV1", &err);
  ASSERT_TRUE(l) << err;
  // The same name on the same adapter is NRC_DUPNAME; held by somebody else it is NRC_INUSE.
  EXPECT_EQ(addName("VORNSERV1"), NRC_INUSE);  // another adapter has it
  NCB del = makeNcb(NCBDELNAME);
  nbSetName(del.ncb_name, "CLIENT1");
  EXPECT_EQ(Netbios(&del), NRC_GOODRET);
  EXPECT_EQ(Netbios(&del), NRC_NOWILD);
  // The name table of RESET holds four names.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(addName("N" + std::to_string(i)), NRC_GOODRET);
  // CLIENT1 was deleted and VORNSERV1 was refused, so neither takes a place: N0 to N3 fill the
  // table and N4 is one too many.
  EXPECT_EQ(addName("N4"), NRC_NAMTFUL);

  char field[kNcbNameLen];
  nbSetName(field, "ABCDEFGHIJKLMNOPQRST");
  // A name keeps at most 15 characters and the sixteenth byte stays zero, so P to T are dropped.
  EXPECT_EQ(std::string(field, kNcbNameLen), std::string("ABCDEFGHIJKLMNO") + '\0');
}

TEST_F(IpcEmu, NetbiosSessionEndToEnd) {
  int err = 0;
  auto l = NbListener::open("VORNSERV1", &err);
  ASSERT_TRUE(l) << err;
  ASSERT_EQ(reset(), NRC_GOODRET);
  ASSERT_EQ(addName("CLIENT2"), NRC_GOODRET);
  std::uint8_t lsn = 0;
  // Neither failing call needs a server thread: the first finds no entry for the server, the
  // second has a local name that was never added.
  EXPECT_EQ(call("CLIENT2", "NOSUCHSERV", &lsn), NRC_NOCALL);
  EXPECT_EQ(call("UNKNOWN", "VORNSERV1", &lsn), NRC_NOWILD);

  int s = -1;
  // Unlike a pipe open, the call returns only after the server side has answered, so acceptFd must
  // run in another thread. The join below also makes s ready to be read here.
  std::thread acceptor([&] { s = l->acceptFd(); });
  ASSERT_EQ(call("CLIENT2", "VORNSERV1", &lsn), NRC_GOODRET);
  acceptor.join();
  ASSERT_GE(s, 0);
  EXPECT_NE(lsn, 0);

  ASSERT_EQ(send(lsn, "hello"), NRC_GOODRET);
  EXPECT_EQ(readSome(s, 5), "hello");

  // One message longer than the buffer comes in pieces.
  ASSERT_TRUE(writeAll(s, "0123456789", 10));
  std::string got;
  // Ten bytes through a room of 4 arrive as 4, 4 and 2. NRC_INCOMP says that more is waiting; only
  // the last piece ends with NRC_GOODRET.
  EXPECT_EQ(receive(lsn, 4, &got), NRC_INCOMP);
  EXPECT_EQ(got, "0123");
  EXPECT_EQ(receive(lsn, 4, &got), NRC_INCOMP);
  EXPECT_EQ(got, "4567");
  EXPECT_EQ(receive(lsn, 4, &got), NRC_GOODRET);
  EXPECT_EQ(got, "89");

  // Nothing arrives: the receive times out and the session stays.
  const auto t0 = std::chrono::steady_clock::now();
  // One unit is 500 ms; the check below leaves some slack. The receive after this one uses the
  // same session, which shows that a time-out does not close it.
  EXPECT_EQ(receive(lsn, 4, &got, 1), NRC_CMDTMO);
  EXPECT_GE(msSince(t0), 450);

  // Asynchronous receive: pending until the server answers.
  std::vector<std::uint8_t> buf(16);
  NCB n = makeNcb(NCBRECV | ASYNCH);
  n.ncb_lsn = lsn;
  n.ncb_buffer = buf.data();
  n.ncb_length = 16;
  // The good return only says that the command was accepted; its result comes later in
  // ncb_retcode. Until then both the block and its buffer must stay alive and unmoved.
  EXPECT_EQ(Netbios(&n), NRC_GOODRET);
  EXPECT_EQ(NetbiosCompletion(&n), NRC_PENDING);
  // Giving up the wait does not cancel the command: the same receive still takes "late"
  // afterwards.
  EXPECT_FALSE(NetbiosWait(&n, 100));
  ASSERT_TRUE(writeAll(s, "late", 4));
  EXPECT_TRUE(NetbiosWait(&n, 60000));  // at once; the limit only ends a failing test
  EXPECT_EQ(n.ncb_retcode, NRC_GOODRET);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf.data()), n.ncb_length), "late");

  // The server hangs up: the session is closed.
  ::close(s);
  EXPECT_EQ(receive(lsn, 4, &got), NRC_SCLOSED);
  // A session closed by the other side keeps its number until it is hung up. After that the number
  // is unknown, hence NRC_SNUMOUT for the second hang-up and for the send.
  EXPECT_EQ(hangUp(lsn), NRC_GOODRET);
  EXPECT_EQ(hangUp(lsn), NRC_SNUMOUT);
  EXPECT_EQ(send(lsn, "x"), NRC_SNUMOUT);
}

TEST_F(IpcEmu, NetbiosHangUpEndsServerStream) {
  int err = 0;
  auto l = NbListener::open("SERV2", &err);
  ASSERT_TRUE(l);
  ASSERT_EQ(reset(), NRC_GOODRET);
  ASSERT_EQ(addName("CLIENT3"), NRC_GOODRET);
  int s = -1;
  std::thread acceptor([&] { s = l->acceptFd(); });
  std::uint8_t lsn = 0;
  ASSERT_EQ(call("CLIENT3", "SERV2", &lsn), NRC_GOODRET);
  acceptor.join();
  ASSERT_EQ(send(lsn, "abc"), NRC_GOODRET);
  ASSERT_EQ(hangUp(lsn), NRC_GOODRET);
  // Read only after the hang-up: bytes already sent must still arrive, followed by the end of the
  // stream.
  EXPECT_EQ(readSome(s, 3), "abc");
  char b;
  EXPECT_EQ(::read(s, &b, 1), 0);
  ::close(s);
}

TEST_F(IpcEmu, NetbiosCallToTheWrongNameIsRefused) {
  int err = 0;
  auto l = NbListener::open("REAL", &err);
  ASSERT_TRUE(l);
  // An entry that points at the listener of another name.
  ASSERT_EQ(tablePut("netbios", nbTableKey("ALIAS"), l->port()), 0);
  ASSERT_EQ(reset(), NRC_GOODRET);
  ASSERT_EQ(addName("CLIENT4"), NRC_GOODRET);
  int got = 0;
  std::thread t([&] { got = l->acceptFd(); });
  std::uint8_t lsn = 0;
  // The entry leads to a live listener, so connecting works; the refusal can only come from
  // comparing the called name with the listener's own.
  EXPECT_EQ(call("CLIENT4", "ALIAS", &lsn), NRC_NOCALL);
  // The refused caller was not handed out by acceptFd, which is still waiting. Closing the
  // listener ends it with -1.
  l->close();
  t.join();
  EXPECT_EQ(got, -1);
}

// ---- IPX/SPX -----------------------------------------------------------------

SockaddrIpx ipxAddress(std::uint8_t node, std::uint8_t s0 = 0x85, std::uint8_t s1 = 0x22) {
  SockaddrIpx a{};
  a.sa_family = kAfIpx;
  a.sa_nodenum[5] = node;
  a.sa_socket[0] = s0;
  a.sa_socket[1] = s1;
  return a;
}

TEST_F(IpcEmu, IpxSocketsAndConnects) {
  errno = 0;
  EXPECT_LT(ipxSocket(AF_INET, SOCK_STREAM, kNsProtoSpx2), 0);
  EXPECT_EQ(errno, EAFNOSUPPORT);
  EXPECT_LT(ipxSocket(kAfIpx, SOCK_DGRAM, kNsProtoSpx2), 0);
  EXPECT_EQ(errno, EPROTONOSUPPORT);
  // Four network bytes, six node bytes and two socket bytes in hex, 24 digits in all: 00000000,
  // 000000000001, 8522.
  EXPECT_EQ(ipxTableKey(ipxAddress(1)), "000000000000000000018522");

  int fd = ipxSocket(kAfIpx, SOCK_STREAM, kNsProtoSpx2);
  ASSERT_GE(fd, 0);
  // Node 7 has no table entry, which counts as an unreachable network and not as a refused
  // connection.
  EXPECT_EQ(ipxConnect(fd, ipxAddress(7), 1000), -1);
  EXPECT_EQ(errno, ENETUNREACH);
  ::close(fd);

  int err = 0;
  auto l = IpxListener::open(ipxAddress(1), &err);
  ASSERT_TRUE(l) << err;
  fd = ipxSocket(kAfIpx, SOCK_STREAM, kNsProtoSpx2);
  ASSERT_EQ(ipxConnect(fd, ipxAddress(1), 1000), 0);
  const int s = l->acceptFd();
  ASSERT_GE(s, 0);
  ASSERT_TRUE(writeAll(fd, "spx", 3));
  EXPECT_EQ(readSome(s, 3), "spx");
  ::close(s);
  ::close(fd);

  // The same node on another socket number is another endpoint.
  fd = ipxSocket(kAfIpx, SOCK_STREAM, kNsProtoSpx2);
  EXPECT_EQ(ipxConnect(fd, ipxAddress(1, 0x85, 0x23), 1000), -1);
  EXPECT_EQ(errno, ENETUNREACH);
  ::close(fd);

  // An entry whose server is gone refuses the connection.
  const std::uint16_t port = l->port();
  l.reset();
  // Written by hand so that the connect surely finds an entry. The address then resolves and the
  // dead port answers with ECONNREFUSED, not ENETUNREACH.
  ASSERT_EQ(tablePut("ipx", ipxTableKey(ipxAddress(1)), port), 0);
  fd = ipxSocket(kAfIpx, SOCK_STREAM, kNsProtoSpx2);
  EXPECT_EQ(ipxConnect(fd, ipxAddress(1), 1000), -1);
  EXPECT_EQ(errno, ECONNREFUSED);
  ::close(fd);
}

}  // namespace
