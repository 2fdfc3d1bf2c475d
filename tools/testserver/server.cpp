/*
 * Runs a scenario's connections on threads and keeps a log of what clients sent. Each listener has
 * an acceptor thread that passes connections to serve(), which starts a worker running
 * serveConnection(); record() numbers an entry, writes it to the optional file and wakes waiters.
 * Separate mutexes guard the scenario, the record and the thread lists. stop() leaves its flag
 * set, so an instance serves only once.
 */
#include "tools/testserver/server.h"

#include "session/cuadmin.h"

#include <nlohmann/json.hpp>

namespace testserver {

std::string toJsonLine(const Received& r) {
  nlohmann::json j;
  j["index"] = r.index;
  j["connection"] = r.connection;
  j["verb"] = r.verb;
  // The password of an administrator or node definition is masked, as
  // in the client's trace: the file must not keep it in the clear.
  if (!r.text.empty() || r.verb == "AdmCmd") j["text"] = r.verb == "AdmCmd" ? cuMaskCommand(r.text) : r.text;
  if (r.verb == "AdmCmd") {
    j["sequence"] = r.sequence;
    j["last"] = r.last;
    j["responseOption"] = r.responseOption;
  }
  if (r.verb == "AdmCmd" || r.verb == "VerUpd") j["encrypted"] = r.encrypted;
  if (r.verb == "SignOn") j["sessionType"] = r.sessionType;
  if (!r.outcome.empty()) j["outcome"] = r.outcome;
  // Bytes that are not UTF-8 (a client's garbage) are replaced, not thrown.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

TestServer::TestServer(Scenario scenario, ServerOptions options)
    : scenario_(std::move(scenario)), options_(std::move(options)) {
  // A failed open is not reported here; start() checks the stream and returns the error.
  if (!options_.recordFile.empty()) recordOut_.open(options_.recordFile, std::ios::out | std::ios::trunc);
  if (options_.maxConnections < 1) options_.maxConnections = 1;
}

TestServer::~TestServer() { stop(); }

bool TestServer::start(uint16_t port, std::string* error) {
  if (!options_.recordFile.empty() && !recordOut_.is_open()) {
    if (error) *error = "cannot write the record file " + options_.recordFile;
    return false;
  }
  auto l = TcpListener::open(port, error, options_.idleSeconds);
  if (!l) return false;
  port_ = l->port();
  addListener(std::move(l));
  return true;
}

void TestServer::addListener(std::unique_ptr<Listener> listener) {
  std::lock_guard<std::mutex> lock(workMutex_);
  Listener* l = listener.get();
  listeners_.push_back(std::move(listener));
  // After stop() has taken the acceptor list nobody would join a new thread, so a late listener is
  // closed and gets none.
  if (stopping_) {
    l->close();
    return;
  }
  acceptors_.emplace_back([this, l] { acceptLoop(l); });
}

void TestServer::acceptLoop(Listener* l) {
  while (auto c = l->accept()) {
    if (!serve(std::move(c))) {
      Received r;
      r.verb = "Error";
      r.text = "connection refused: " + std::to_string(options_.maxConnections) + " connections already served";
      record(std::move(r));
    }
  }
}

// Call with workMutex_ held. A worker sets done under that mutex as its last step, so the join
// cannot wait for a lock the caller holds.
void TestServer::reapLocked() {
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (it->done) {
      it->thread.join();
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
}

bool TestServer::serve(std::unique_ptr<Connection> connection) {
  std::lock_guard<std::mutex> lock(workMutex_);
  // Finished workers stay listed until reaped, so this comes before the count: with a bound of 16
  // and 3 of 16 done, 13 remain and the connection is taken.
  reapLocked();
  if (stopping_ || workers_.size() >= static_cast<size_t>(options_.maxConnections)) {
    connection->shutdown();
    return stopping_;  // closing while stopping is no refusal worth recording
  }
  uint32_t number = ++accepted_;
  workers_.emplace_back();
  Worker& w = workers_.back();
  w.conn = std::shared_ptr<Connection>(std::move(connection));
  // The reference to the list element stays valid when other elements are erased or the list is
  // spliced. The held mutex keeps done false until w.thread is assigned.
  w.thread = std::thread([this, &w, number] {
    serveConnection(*this, *w.conn, number);
    w.conn->shutdown();
    std::lock_guard<std::mutex> g(workMutex_);
    w.done = true;
  });
  return true;
}

// Must not run on an acceptor or worker thread, which would then join itself.
void TestServer::stop() {
  std::vector<std::thread> acceptors;
  {
    std::lock_guard<std::mutex> lock(workMutex_);
    stopping_ = true;
    for (auto& l : listeners_) l->close();
    for (auto& w : workers_) w.conn->shutdown();
    acceptors.swap(acceptors_);
  }
  for (auto& t : acceptors) t.join();
  // No new workers can start now; wait for the running ones.
  std::list<Worker> workers;
  {
    std::lock_guard<std::mutex> lock(workMutex_);
    // Each worker needs the mutex to set done, so the list is moved out and joined with the lock
    // released.
    workers.splice(workers.end(), workers_);
  }
  for (auto& w : workers) w.thread.join();
  std::lock_guard<std::mutex> lock(workMutex_);
  listeners_.clear();
}

void TestServer::record(Received r) {
  std::lock_guard<std::mutex> lock(recordMutex_);
  // Numbers continue after clearReceived(): three entries and a clear make the next one 4.
  r.index = nextIndex_++;
  if (recordOut_.is_open()) {
    recordOut_ << toJsonLine(r) << '\n';
    recordOut_.flush();
  }
  received_.push_back(std::move(r));
  recordChanged_.notify_all();
}

std::vector<Received> TestServer::received() const {
  std::lock_guard<std::mutex> lock(recordMutex_);
  return received_;
}

std::vector<Received> TestServer::commands() const {
  std::lock_guard<std::mutex> lock(recordMutex_);
  std::vector<Received> out;
  for (const auto& r : received_)
    if (r.verb == "AdmCmd") out.push_back(r);
  return out;
}

void TestServer::clearReceived() {
  std::lock_guard<std::mutex> lock(recordMutex_);
  received_.clear();
}

bool TestServer::waitFor(const std::function<bool(const std::vector<Received>&)>& pred,
                         std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(recordMutex_);
  // The predicate runs with recordMutex_ held, so it must not call received() or commands().
  // Entries already present count, as it is tested before the first wait.
  return recordChanged_.wait_for(lock, timeout, [&] { return pred(received_); });
}

bool TestServer::waitForCommands(size_t n, std::chrono::milliseconds timeout) {
  return waitFor(
      [n](const std::vector<Received>& rs) {
        size_t k = 0;
        for (const auto& r : rs) k += r.verb == "AdmCmd";
        return k >= n;
      },
      timeout);
}

uint32_t TestServer::connections() const {
  std::lock_guard<std::mutex> lock(workMutex_);
  return accepted_;
}

void TestServer::update(const std::function<void(Scenario&)>& change) {
  std::lock_guard<std::mutex> lock(scenarioMutex_);
  change(scenario_);
}

Scenario TestServer::scenario() const {
  std::lock_guard<std::mutex> lock(scenarioMutex_);
  return scenario_;
}

bool TestServer::takeDrop() {
  std::lock_guard<std::mutex> lock(scenarioMutex_);
  // With dropTimes 2, the first two calls give true and the third false.
  if (scenario_.dropTimes != 0 && drops_ >= scenario_.dropTimes) return false;
  ++drops_;
  return true;
}

}  // namespace testserver
