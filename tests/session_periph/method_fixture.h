// Shared by the tests that reach the test server over every communication
// method: the server started on a scratch folder and listening on the
// method of the test's parameter, and a session record that reaches it.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/ipcemu.h"
#include "session/commipx.h"
#include "session/commnb.h"
#include "session/commnp.h"
#include "session/options.h"
#include "session/sess.h"
#include "session/util.h"
#include "tools/testserver/server.h"
#include "tools/testserver/transport.h"

namespace periph {

struct Method {
  int commMethod;
  const char* name;
};

inline std::string MethodName(const ::testing::TestParamInfo<Method>& i) { return i.param.name; }

// The endpoint names of one test suite, so that two suites never meet.
struct Endpoints {
  const char* pipe;
  const char* netbiosClient;
  const char* netbiosServer;
  std::uint8_t ipxAddress[10];
  std::uint8_t ipxSocket[2];
};

class MethodServerTest : public ::testing::TestWithParam<Method> {
 protected:
  // Starts the server of the scenario, reachable over the parameter's
  // method; the options name its endpoints.
  void StartServer(const char* scenario, const Endpoints& ep) {
    char tmpl[] = "/tmp/vrt-periph-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    ipcemu::setBaseDir(dir_ + "/ipc");
    commRegisterPeriphTransports();
    poSetDefaults();
    server_ = std::make_unique<testserver::TestServer>(testserver::parseScenario(scenario));
    std::string err;
    ASSERT_TRUE(server_->start(0, &err)) << err;
    PoOptions& o = poOptions();
    o.commMethod = GetParam().commMethod;
    o.namedPipeName = ep.pipe;
    o.netbiosName = ep.netbiosClient;
    o.netbiosServerName = ep.netbiosServer;
    std::memcpy(o.ipxServerAddress, ep.ipxAddress, sizeof ep.ipxAddress);
    std::memcpy(o.ipxSocket, ep.ipxSocket, sizeof ep.ipxSocket);
    std::unique_ptr<testserver::Listener> l;
    switch (o.commMethod) {
      case kCommNamedPipes: l = testserver::openPipeListener(o.namedPipeName, &err, 0); break;
      case kCommNetbios: l = testserver::openNetbiosListener(o.netbiosServerName, &err, 0); break;
      case kCommIpxspx: l = testserver::openIpxListener(ep.ipxAddress, ep.ipxSocket, &err, 0); break;
      default: break;
    }
    if (o.commMethod != kCommTcpip) {
      ASSERT_TRUE(l) << err;
      server_->addListener(std::move(l));
    }
  }
  void StopServer() {
    if (server_) server_->stop();
    ipcemu::setBaseDir("");
    poSetDefaults();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // A session record that signs on as ADMIN, password SECRET.
  void Prepare(SessRecord& s) {
    s.serverAddress = "127.0.0.1";
    s.serverPort = server_->port();
    s.name = "ADMIN";
    s.platform = osName();
    s.sessionType = kSessTypeAdminGeneral;
    s.commMethod = GetParam().commMethod;
    s.passwordCallback = [](SessRecord&, char* buf) {
      std::strcpy(buf, "SECRET");
      return 0;
    };
  }

  std::string dir_;
  std::unique_ptr<testserver::TestServer> server_;
};

}  // namespace periph
