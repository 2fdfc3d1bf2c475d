// vrttestsrv: runs the test server from a scenario file.
//
//   vrttestsrv [--scenario FILE] [--port N] [--record FILE]
//              [--max-connections N] [--idle SECONDS] [--des-settings FILE]
//              [--pipe NAME] [--netbios NAME] [--ipx ADDRESS:SOCKET]
//
// Without --port the server takes the first free port from 1500 (the
// client's default TCPPORT) up to 32767, then from 1024 up: a port that the
// client's TCPPORT option accepts (1000-32767). --port 0 lets the system
// pick any free port. The port is printed as "port N" on standard output
// before anything is served. Without
// --scenario the demo scenario is used. --pipe, --netbios and --ipx (each
// may be repeated) serve the emulated transports as well; each endpoint is
// printed as "listening on ..." after the port line. The server runs until it gets
// SIGINT or SIGTERM.

#include "tools/testserver/server.h"

#include "session/des.h"
#include "session/util.h"
#include "tools/testserver/transport.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void usage(std::FILE* out = stderr) {
  std::fprintf(out,
               "usage: vrttestsrv [--scenario FILE] [--port N] [--record FILE]\n"
               "                  [--max-connections N] [--idle SECONDS] [--des-settings FILE]\n"
               "                  [--pipe NAME] [--netbios NAME] [--ipx <20 hex digits>:<4 hex digits>]\n");
}

// --help: what each option does.
void help() {
  usage(stdout);
  std::fputs(
      "\n"
      "Speaks the server side of the Vorn protocol on 127.0.0.1 and answers every\n"
      "command from a fixed scenario: a change is accepted, and the next query shows\n"
      "the scenario's data again.\n"
      "\n"
      "  --scenario FILE        the scenario (JSON); default: the demo scenario,\n"
      "                         server DEMO, administrator ADMIN, password ADMIN\n"
      "  --port N               TCP port; default: the first free one from 1500 up,\n"
      "                         within the client's TCPPORT range 1000-32767; 0 lets\n"
      "                         the system pick any; the port is printed as \"port N\"\n"
      "                         on the first line\n"
      "  --record FILE          writes every received verb to FILE, one JSON line each\n"
      "                         (passwords are never written)\n"
      "  --max-connections N    connections served at once (1-1024, default 16)\n"
      "  --idle SECONDS         closes a connection silent this long (default: never)\n"
      "  --des-settings FILE    the sign-on cipher's key and vector (lines KEY and IV,\n"
      "                         16 hex digits each); default: the client's defaults\n"
      "  --pipe NAME            also serves the emulated named pipe NAME\n"
      "                         (client: COMMMETHOD NAMEDPIPES, NAMEDPIPENAME)\n"
      "  --netbios NAME         also serves the emulated NetBIOS name NAME\n"
      "                         (client: COMMMETHOD NETBIOS, NETBIOSSERVERNAME)\n"
      "  --ipx ADDRESS:SOCKET   also serves the emulated IPX/SPX address: 8 hex digits\n"
      "                         of network, 12 of node, \":\", 4 of socket\n"
      "                         (client: COMMMETHOD IPXSPX, IPXSERVERADDRESS, IPXSOCKET)\n"
      "  --help                 shows this text\n"
      "\n"
      "--pipe, --netbios and --ipx may be repeated; each endpoint is printed as\n"
      "\"listening on ...\" after the port line. SIGINT or SIGTERM stops the server.\n",
      stdout);
}

bool number(const char* text, long lo, long hi, long& out) {
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

// "<20 hex digits>:<4 hex digits>": the IPX network and node number, and
// the socket.
bool ipxEndpoint(const std::string& text, uint8_t address[10], uint8_t socket[2]) {
  if (text.size() != 25 || text[20] != ':') return false;
  const std::string addr = text.substr(0, 20), sock = text.substr(21);
  if (!utIsHexDigits(addr) || !utIsHexDigits(sock)) return false;
  for (int i = 0; i < 10; ++i) address[i] = utHexPair(addr[2 * i], addr[2 * i + 1]);
  for (int i = 0; i < 2; ++i) socket[i] = utHexPair(sock[2 * i], sock[2 * i + 1]);
  return true;
}

// An emulated endpoint named on the command line, opened once the idle
// bound is known.
struct Endpoint {
  enum Kind { kPipe, kNetbios, kIpx } kind;
  std::string name;
  uint8_t address[10] = {};
  uint8_t socket[2] = {};
};

// The ports that the client's TCPPORT option accepts, and the first tried
// (the client's default); below 1024 a port needs privileges.
constexpr long kClientPortLow = 1000;
constexpr long kClientPortHigh = 32767;
constexpr long kFirstPortTried = 1500;
constexpr long kLowestPortTried = 1024;

// Starts the server on the first free port that the client accepts; a
// failure other than a port that cannot be bound ends the search.
bool startInClientRange(testserver::TestServer& server, std::string* err) {
  static_assert(kClientPortLow <= kLowestPortTried && kFirstPortTried <= kClientPortHigh);
  for (long i = 0; i <= kClientPortHigh - kLowestPortTried; ++i) {
    // 1500 to 32767, then 1024 to 1499.
    long p = kFirstPortTried + i;
    if (p > kClientPortHigh) p -= kClientPortHigh - kLowestPortTried + 1;
    if (server.start(static_cast<uint16_t>(p), err)) return true;
    if (err->rfind("bind", 0) != 0) return false;
  }
  *err = "no free port from " + std::to_string(kLowestPortTried) + " to " + std::to_string(kClientPortHigh);
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scenarioPath = std::string(VRT_TESTSERVER_SCENARIOS) + "/demo.json";
  long port = -1;  // none given: one the client accepts
  testserver::ServerOptions opts;
  std::vector<Endpoint> endpoints;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "vrttestsrv: %s needs a value\n", name);
        std::exit(2);
      }
      return argv[++i];
    };
    long n = 0;
    if (a == "--scenario") {
      scenarioPath = value("--scenario");
    } else if (a == "--port") {
      if (!number(value("--port"), 0, 65535, port)) return usage(), 2;
    } else if (a == "--record") {
      opts.recordFile = value("--record");
    } else if (a == "--max-connections") {
      if (!number(value("--max-connections"), 1, 1024, n)) return usage(), 2;
      opts.maxConnections = static_cast<int>(n);
    } else if (a == "--idle") {
      if (!number(value("--idle"), 0, 86400, n)) return usage(), 2;
      opts.idleSeconds = static_cast<int>(n);
    } else if (a == "--des-settings") {
      const char* f = value("--des-settings");
      int rc = desReadSettingsFile(f);
      if (rc != 0) {
        std::fprintf(stderr, "vrttestsrv: cannot use the DES settings file %s (%d)\n", f, rc);
        return 2;
      }
    } else if (a == "--pipe") {
      endpoints.push_back({Endpoint::kPipe, value("--pipe")});
    } else if (a == "--netbios") {
      endpoints.push_back({Endpoint::kNetbios, value("--netbios")});
    } else if (a == "--ipx") {
      Endpoint e{Endpoint::kIpx, value("--ipx")};
      if (!ipxEndpoint(e.name, e.address, e.socket)) {
        std::fprintf(stderr, "vrttestsrv: --ipx needs <20 hex digits>:<4 hex digits>, not %s\n", e.name.c_str());
        return 2;
      }
      endpoints.push_back(e);
    } else if (a == "--help" || a == "-h") {
      help();
      return 0;
    } else {
      std::fprintf(stderr, "vrttestsrv: unknown argument %s\n", a.c_str());
      usage();
      return 2;
    }
  }

  testserver::Scenario scenario;
  try {
    scenario = testserver::loadScenarioFile(scenarioPath);
  } catch (const testserver::ScenarioError& e) {
    std::fprintf(stderr, "vrttestsrv: %s\n", e.what());
    return 1;
  }

  // Block the stop signals in every thread; the main thread waits for them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  testserver::TestServer server(std::move(scenario), opts);
  std::string err;
  if (port < 0 ? !startInClientRange(server, &err) : !server.start(static_cast<uint16_t>(port), &err)) {
    if (port < 0) std::fprintf(stderr, "vrttestsrv: cannot listen: %s\n", err.c_str());
    else std::fprintf(stderr, "vrttestsrv: cannot listen on port %ld: %s\n", port, err.c_str());
    return 1;
  }
  std::printf("port %u\n", server.port());
  for (const Endpoint& e : endpoints) {
    std::unique_ptr<testserver::Listener> l;
    switch (e.kind) {
      case Endpoint::kPipe: l = testserver::openPipeListener(e.name, &err, opts.idleSeconds); break;
      case Endpoint::kNetbios: l = testserver::openNetbiosListener(e.name, &err, opts.idleSeconds); break;
      case Endpoint::kIpx: l = testserver::openIpxListener(e.address, e.socket, &err, opts.idleSeconds); break;
    }
    if (!l) {
      std::fprintf(stderr, "vrttestsrv: cannot listen on %s: %s\n", e.name.c_str(), err.c_str());
      server.stop();
      return 1;
    }
    std::printf("listening on %s\n", l->where().c_str());
    server.addListener(std::move(l));
  }
  std::fflush(stdout);

  int sig = 0;
  sigwait(&stopSignals, &sig);
  server.stop();
  return 0;
}
