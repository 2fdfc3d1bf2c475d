// The response reader on a table answer of 1,000,000 rows streamed by the
// test server over loopback, beside the time to merely receive the same
// AdmCmdResp verbs without reading their items.
//
//   ReadTable:    SendServerCmd + ReadServerResp, every row to a callback
//   ReceiveOnly:  cuAdmCmd + cuGetAdmCmdResp until the same bytes are in
// Both report rows/s (items) and bytes/s of the answer's item stream.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "client/conv.h"
#include "client/convsess.h"
#include "session/cuadmin.h"
#include "session/mempool.h"
#include "session/options.h"
#include "tools/testserver/server.h"

namespace {

constexpr long kRows = 1000000;

const char* kScenario = R"({
  "admins": [{"name": "ADMIN", "password": "SECRET"}],
  "rules": [
    {"exact": "Query Node *", "table": {
       "title": "Nodes",
       "columns": [{"id": 700, "type": 1}, {"id": 701, "type": 1}, {"id": 705, "type": 2},
                   {"id": 706, "type": 12}],
       "rows": [["NODE{n}", "STANDARD", "{n}", "2026-12-14 10:20:30"]],
       "repeat": 1000000}}
  ]
})";

const vrt::FieldId kFields[] = {700, 701, 705, 706, 0};

// Counts what the reader is given, to learn the size of the item stream.
class CountingLink : public vrt::SessionLink {
 public:
  explicit CountingLink(vrt::SessionLink& inner) : inner_(inner) {}
  std::size_t bytes = 0;
  void Configure(const vrt::LogonParams& p) override { inner_.Configure(p); }
  void SetSessionType(std::uint8_t t) override { inner_.SetSessionType(t); }
  int Init() override { return inner_.Init(); }
  int Open() override { return inner_.Open(); }
  int Close() override { return inner_.Close(); }
  int Terminate() override { return inner_.Terminate(); }
  bool IsUninit() const override { return inner_.IsUninit(); }
  int AdmCmd(std::string_view t, std::uint8_t l, std::uint8_t o, bool s) override {
    return inner_.AdmCmd(t, l, o, s);
  }
  int GetAdmCmdResp(const std::uint8_t** body, std::size_t* length) override {
    const int rc = inner_.GetAdmCmdResp(body, length);
    if (rc == 0) bytes += *length;
    return rc;
  }
  int UpdVerifier(std::string& o, std::string& n) override { return inner_.UpdVerifier(o, n); }
  int CodePage() const override { return inner_.CodePage(); }

 private:
  vrt::SessionLink& inner_;
};

class CountRows : public vrt::CVrtCallBack {
 public:
  long rows = 0;
  short dataCallback(vrt::RespRow* row, std::intptr_t) override {
    if (row->values[0] != nullptr) ++rows;
    return 0;
  }
};

struct Fixture {
  std::unique_ptr<testserver::TestServer> srv;
  vrt::SessRecordLink link;
  CountingLink counting{link};
  vrt::ConvSession conv;
  vrt::MsgRecord rec;
  std::size_t streamBytes = 0;
  bool ok = false;

  Fixture() {
    srv = std::make_unique<testserver::TestServer>(testserver::parseScenario(kScenario));
    std::string err;
    if (!srv->start(0, &err)) {
      std::fprintf(stderr, "test server: %s\n", err.c_str());
      return;
    }
    poOptions().tcpServerAddress = "127.0.0.1";
    poOptions().tcpPort = srv->port();
    rec.pool = mpCreate(1);
    conv.link = &counting;
    ok = vrt::admguiLogon(conv, "ADMIN", "SECRET", rec) == 0;
  }
  ~Fixture() {
    vrt::admguiLogoff(conv, rec);
    srv->stop();
  }
};

Fixture& Fix() {
  static Fixture f;
  return f;
}

void ReadTable(benchmark::State& state) {
  Fixture& f = Fix();
  if (!f.ok) {
    state.SkipWithError("no session with the test server");
    return;
  }
  long rows = 0;
  for (auto _ : state) {
    const int pool = mpCreate(64);
    CountRows cb;
    f.counting.bytes = 0;
    if (vrt::SendServerCmd(f.conv, "Query Node *", 1, 1, f.rec) != 0 ||
        vrt::ReadServerResp(f.conv, kFields, pool, &cb, 0, f.rec) != 0 || cb.rows != kRows) {
      state.SkipWithError("the query failed");
      mpDestroy(pool);
      break;
    }
    f.streamBytes = f.counting.bytes;
    rows += cb.rows;
    state.PauseTiming();
    mpDestroy(pool);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(rows);
  state.SetBytesProcessed(static_cast<std::int64_t>(f.streamBytes) * state.iterations());
}

void ReceiveOnly(benchmark::State& state) {
  Fixture& f = Fix();
  if (!f.ok || f.streamBytes == 0) {
    state.SkipWithError("run ReadTable first to learn the stream size");
    return;
  }
  SessRecord& s = f.link.Record();
  for (auto _ : state) {
    if (cuAdmCmd(s, "Query Node *", 1, 0) != 0) {
      state.SkipWithError("send failed");
      break;
    }
    std::size_t got = 0;
    while (got < f.streamBytes) {
      const std::uint8_t* body = nullptr;
      std::size_t length = 0;
      if (cuGetAdmCmdResp(s, body, length) != 0) {
        state.SkipWithError("receive failed");
        return;
      }
      got += length;
    }
  }
  state.SetItemsProcessed(kRows * state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(f.streamBytes) * state.iterations());
}

BENCHMARK(ReadTable)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ReceiveOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
