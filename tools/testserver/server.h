#pragma once
// The test server: speaks the server side of the protocol from a scenario.
//
//   testserver::TestServer srv(testserver::loadScenarioFile("demo.json"));
//   std::string err;
//   if (!srv.start(0, &err)) ...;          // loopback, ephemeral port
//   ... connect a client to 127.0.0.1:srv.port() ...
//   srv.waitForCommands(1, std::chrono::seconds(5));
//   auto cmds = srv.commands();          // deciphered texts, numbers, flags
//   srv.stop();                          // also done by the destructor
//
// One thread accepts per listener and one thread serves each connection, up
// to a bound; a connection beyond it is closed at once. Everything a client
// sends is checked before use: a verb whose length is outside the header
// and the largest verb, or whose fields lie outside it, ends that
// connection and is recorded as an error; the server itself goes on.

#include "tools/testserver/scenario.h"
#include "tools/testserver/transport.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testserver {

// One verb the server received (or a protocol error it met).
struct Received {
  uint64_t index = 0;       // 1-based, in arrival order over all connections
  uint32_t connection = 0;  // 1-based connection number
  std::string verb;         // "AdmCmd", "SignOn", "VerUpd", ... or "Error"
  // AdmCmd: the command text as the server read it (deciphered, in ASCII);
  // SignOn: the administrator name; Error: what was wrong. Passwords are
  // never recorded (the in-process record keeps a command exactly as sent;
  // the record file masks the password of REGISTER/UPDATE ADMIN/NODE).
  std::string text;
  uint32_t sequence = 0;  // AdmCmd: number within its sequence (1 after a last command)
  bool last = false;      // AdmCmd: the last-command flag
  uint8_t responseOption = 0;  // AdmCmd
  bool encrypted = false;      // AdmCmd, VerUpd: arrived enciphered
  uint8_t sessionType = 0;     // SignOn
  std::string outcome;         // SignOn, SignOnAuth, VerUpd/EndTxn: what the server answered
};

struct ServerOptions {
  int maxConnections = 16;  // served at the same time
  int idleSeconds = 0;      // a connection silent this long is closed (0: never)
  std::string recordFile;   // JSON lines, one per received verb ("" : none)
};

class TestServer {
 public:
  explicit TestServer(Scenario scenario, ServerOptions options = {});
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // Listens on TCP/IP at 127.0.0.1:port (0: a free port) and serves.
  bool start(uint16_t port = 0, std::string* error = nullptr);
  uint16_t port() const { return port_; }

  // Serves another transport: each connection its listener accepts runs
  // through the same handler. The server owns the listener.
  void addListener(std::unique_ptr<Listener> listener);
  // Serves one connection that arrived elsewhere. False when at the bound.
  bool serve(std::unique_ptr<Connection> connection);

  // Closes the listeners and every connection and waits for their threads.
  void stop();

  std::vector<Received> received() const;
  std::vector<Received> commands() const;  // only the AdmCmd entries
  void clearReceived();
  // Waits until the predicate holds for the record (true) or the time
  // runs out (false).
  bool waitFor(const std::function<bool(const std::vector<Received>&)>& pred, std::chrono::milliseconds timeout);
  bool waitForCommands(size_t n, std::chrono::milliseconds timeout);
  uint32_t connections() const;  // accepted so far

  // Changes the scenario of a running server (later verbs see the change).
  void update(const std::function<void(Scenario&)>& change);
  Scenario scenario() const;

  // For the connection handler.
  void record(Received r);
  template <typename F>
  auto withScenario(F&& f) {
    std::lock_guard<std::mutex> lock(scenarioMutex_);
    return f(scenario_);
  }
  bool takeDrop();  // one more "drop after N commands" allowed?

 private:
  struct Worker {
    std::shared_ptr<Connection> conn;
    std::thread thread;
    bool done = false;
  };
  void acceptLoop(Listener* l);
  void reapLocked();

  mutable std::mutex scenarioMutex_;
  Scenario scenario_;
  ServerOptions options_;
  uint16_t port_ = 0;
  uint32_t drops_ = 0;

  mutable std::mutex recordMutex_;
  std::condition_variable recordChanged_;
  std::vector<Received> received_;
  uint64_t nextIndex_ = 1;
  std::ofstream recordOut_;

  mutable std::mutex workMutex_;
  std::vector<std::unique_ptr<Listener>> listeners_;
  std::vector<std::thread> acceptors_;
  std::list<Worker> workers_;
  uint32_t accepted_ = 0;
  bool stopping_ = false;
};

// The record entry as one JSON line (no trailing newline); the password
// in a REGISTER or UPDATE ADMIN or NODE command is masked.
std::string toJsonLine(const Received& r);

// Serves one connection until it ends (used by the server's threads).
void serveConnection(TestServer& server, Connection& conn, uint32_t number);

}  // namespace testserver
