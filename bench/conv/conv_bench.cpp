// The response reader on a table answer of 1,000,000 rows, beside the time
// to merely receive, or merely parse, the same bytes.
//
// The answer's item stream is made once and the test server sends it as it
// stands, so no benchmark waits for rows to be generated:
//
//   ReadTable:     SendServerCmd + ReadServerResp over loopback, every row
//                  to a callback
//   ReceiveOnly:   cuAdmCmd + cuGetAdmCmdResp over loopback until the same
//                  bytes are in, without reading their items
//   ReadReplay:    the reader on the answer's AdmCmdResp bodies recorded in
//                  memory, every row to a callback
//   ParseBaseline: a minimal parser of the same recorded bodies that gives
//                  the same rows: each cell's value copied into one growing
//                  arena, the row's values and types in the field list's
//                  order, every row to a callback
// Each reports rows/s (items) and bytes/s of the answer's item stream.
// ReadTable also runs ReceiveOnly's receive, and ReadReplay the minimal
// parser, beside its own work in every pass, outside its timing:
// paired_ratio is the ratio of the two taken at one speed of the machine.
// VRT_BENCH_ROWS sets another number of rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/countlink.h"
#include "bench/paired.h"
#include "client/conv.h"
#include "client/convsess.h"
#include "session/cuadmin.h"
#include "session/mempool.h"
#include "session/options.h"
#include "tools/testserver/respstream.h"
#include "tools/testserver/server.h"

namespace {

// The rows of the answer: VRT_BENCH_ROWS, or 1,000,000.
long Rows() {
  static const long rows = [] {
    const char* v = std::getenv("VRT_BENCH_ROWS");
    const long n = v != nullptr ? std::atol(v) : 0;
    return n > 0 ? n : 1000000L;
  }();
  return rows;
}
const long kRows = Rows();
constexpr const char* kQuery = "Query Node *";

const char* kTable = R"({
  "admins": [{"name": "ADMIN", "password": "SECRET"}],
  "rules": [
    {"exact": "Query Node *", "table": {
       "title": "Nodes",
       "columns": [{"id": 700, "type": 1}, {"id": 701, "type": 1}, {"id": 705, "type": 2},
                   {"id": 706, "type": 12}],
       "rows": [["NODE{n}", "STANDARD", "{n}", "2026-12-14 10:20:30"]],
       "repeat": {rows}}}
  ]
})";

const vrt::FieldId kFields[] = {700, 701, 705, 706, 0};

// The scenario with the table's items made once: the server answers the
// query with those bytes as they stand.
testserver::Scenario RecordedScenario() {
  std::string json = kTable;
  json.replace(json.find("{rows}"), 6, std::to_string(kRows));
  testserver::Scenario sc = testserver::parseScenario(json);
  testserver::Answer items = sc.rules.at(0).answer;
  items.endRecord = false;
  std::vector<std::uint8_t> stream;
  testserver::ResponseWriter w(21, 1 << 20, [&](const std::uint8_t* body, std::size_t n) {
    stream.insert(stream.end(), body, body + n);
    return true;
  });
  w.write(items);
  testserver::AnswerItem raw;
  raw.kind = testserver::AnswerItem::Raw;
  raw.raw = std::move(stream);
  sc.rules.at(0).answer.items = {std::move(raw)};
  return sc;
}

// Hands out recorded AdmCmdResp bodies, as a session would receive them.
class ReplayLink : public vrt::SessionLink {
 public:
  explicit ReplayLink(const std::vector<std::vector<std::uint8_t>>& bodies) : bodies_(bodies) {}
  void Rewind() { next_ = 0; }
  void Configure(const vrt::LogonParams&) override {}
  void SetSessionType(std::uint8_t) override {}
  int Init() override { return 0; }
  int Open() override { return 0; }
  int Close() override { return 0; }
  int Terminate() override { return 0; }
  bool IsUninit() const override { return false; }
  int AdmCmd(std::string_view, std::uint8_t, std::uint8_t, bool) override { return 0; }
  int GetAdmCmdResp(const std::uint8_t** body, std::size_t* length) override {
    if (next_ >= bodies_.size()) return -1;
    *body = bodies_[next_].data();
    *length = bodies_[next_].size();
    ++next_;
    return 0;
  }
  int UpdVerifier(std::string&, std::string&) override { return 0; }
  int CodePage() const override { return 21; }

 private:
  const std::vector<std::vector<std::uint8_t>>& bodies_;
  std::size_t next_ = 0;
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
  vrtbench::CountingLink counting{link};
  vrt::ConvSession conv;
  vrt::MsgRecord rec;
  std::size_t streamBytes = 0;
  std::vector<std::vector<std::uint8_t>> bodies;  // of one answer, as received
  bool ok = false;

  Fixture() {
    srv = std::make_unique<testserver::TestServer>(RecordedScenario());
    std::string err;
    if (!srv->start(0, &err)) {
      std::fprintf(stderr, "test server: %s\n", err.c_str());
      return;
    }
    poOptions().tcpServerAddress = "127.0.0.1";
    poOptions().tcpPort = srv->port();
    rec.pool = mpCreate(1);
    conv.link = &counting;
    ok = vrt::admguiLogon(conv, "ADMIN", "SECRET", rec) == 0 && Read(&bodies) == kRows;
    streamBytes = counting.bytes;
  }
  ~Fixture() {
    vrt::admguiLogoff(conv, rec);
    srv->stop();
  }

  // Sends the query and reads its answer; the rows read, or -1.
  long Read(std::vector<std::vector<std::uint8_t>>* keep = nullptr) {
    const int pool = mpCreate(64);
    CountRows cb;
    counting.bytes = 0;
    counting.keep = keep;
    const bool ok = vrt::SendServerCmd(conv, kQuery, 1, 1, rec) == 0 &&
                    vrt::ReadServerResp(conv, kFields, pool, &cb, 0, rec) == 0;
    counting.keep = nullptr;
    mpDestroy(pool);
    return ok ? cb.rows : -1;
  }
};

Fixture& Fix() {
  static Fixture f;
  return f;
}

void Report(benchmark::State& state, std::size_t bytes) {
  state.SetItemsProcessed(kRows * static_cast<std::int64_t>(state.iterations()));
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * static_cast<std::int64_t>(state.iterations()));
}

// Sends the query and receives the answer's bytes without reading their
// items; false when either fails.
bool ReceiveAnswer(Fixture& f) {
  SessRecord& s = f.link.Record();
  if (cuAdmCmd(s, kQuery, 1, 0) != 0) return false;
  std::size_t got = 0;
  while (got < f.streamBytes) {
    const std::uint8_t* body = nullptr;
    std::size_t length = 0;
    if (cuGetAdmCmdResp(s, body, length) != 0) return false;
    got += length;
  }
  return true;
}

void ReadTable(benchmark::State& state) {
  Fixture& f = Fix();
  if (!f.ok) {
    state.SkipWithError("no session with the test server");
    return;
  }
  vrtbench::Paired paired;
  for (auto _ : state) {
    if (paired.Own([&] { return f.Read(); }) != kRows) {
      state.SkipWithError("the query failed");
      break;
    }
    state.PauseTiming();
    const bool received = paired.Baseline([&] { return ReceiveAnswer(f); });
    state.ResumeTiming();
    if (!received) {
      state.SkipWithError("the bare receive failed");
      break;
    }
  }
  Report(state, f.streamBytes);
  paired.Report(state);
}

void ReceiveOnly(benchmark::State& state) {
  Fixture& f = Fix();
  if (!f.ok) {
    state.SkipWithError("no session with the test server");
    return;
  }
  for (auto _ : state) {
    if (!ReceiveAnswer(f)) {
      state.SkipWithError("the bare receive failed");
      break;
    }
  }
  Report(state, f.streamBytes);
}

// Parses the recorded answer with the minimal parser below into the arena;
// false when it does not give every row.
bool ParseRecorded(const Fixture& f, std::vector<char>& arena);

void ReadReplay(benchmark::State& state) {
  Fixture& f = Fix();
  if (!f.ok) {
    state.SkipWithError("no session with the test server");
    return;
  }
  ReplayLink replay(f.bodies);
  vrt::ConvSession conv;
  conv.link = &replay;
  vrt::MsgRecord rec;
  rec.pool = mpCreate(1);
  std::vector<char> arena(f.streamBytes * 2, 0);
  vrtbench::Paired paired;
  for (auto _ : state) {
    const bool read = paired.Own([&] {
      replay.Rewind();
      conv.cur = conv.end = nullptr;
      const int pool = mpCreate(64);
      CountRows cb;
      std::int16_t serverRc = 0;
      const short rc = vrt::admguiReadResp(conv, kFields, nullptr, pool, &cb, 0, &serverRc, nullptr, rec);
      mpDestroy(pool);
      return rc == 0 && serverRc == 0 && cb.rows == kRows;
    });
    if (!read) {
      state.SkipWithError("the replayed answer was not read");
      break;
    }
    state.PauseTiming();
    const bool parsed = paired.Baseline([&] { return ParseRecorded(f, arena); });
    state.ResumeTiming();
    if (!parsed) {
      state.SkipWithError("the recorded answer did not parse");
      break;
    }
  }
  mpDestroy(rec.pool);
  Report(state, f.streamBytes);
  paired.Report(state);
}

// A minimal reader of the item stream: bytes taken from the bodies in
// turn, values copied into an arena made once, each row's values and types
// in the field list's order handed to the callback.
class MiniParser {
 public:
  MiniParser(const std::vector<std::vector<std::uint8_t>>& bodies, char* arena, std::size_t room,
             vrt::CVrtCallBack& cb)
      : bodies_(bodies), arena_(arena), room_(room), cb_(cb) {}

  // Rows of the table, or -1 when the stream is not as expected.
  long Run() {
    long rows = 0;
    for (;;) {
      const std::uint8_t* p = Take(1);
      if (p == nullptr) return -1;
      if (*p == 255) return Take(6) != nullptr ? rows : -1;  // the end record
      if (*p != 2) return -1;                                 // only the table is expected
      p = Take(4);
      if (p == nullptr) return -1;
      const unsigned cols = U16(p);
      const unsigned titleLen = U16(p + 2);
      if (Take(titleLen) == nullptr && titleLen != 0) return -1;
      for (unsigned c = 0; c < cols; ++c) {
        p = Take(5);
        if (p == nullptr) return -1;
        const unsigned nameLen = U16(p + 3);
        if (nameLen != 0 && Take(nameLen) == nullptr) return -1;
      }
      constexpr std::size_t kCount = std::size(kFields) - 1;
      void* values[kCount];
      std::uint8_t types[kCount];
      vrt::RespRow row;
      row.values = values;
      row.types = types;
      row.count = kCount;
      std::size_t used = 0;
      for (;;) {
        unsigned cell = 0;
        for (std::size_t j = 0; j < kCount; ++j) {
          values[j] = nullptr;
          types[j] = 0;
        }
        for (; cell < cols; ++cell) {
          p = Take(6);
          if (p == nullptr) return -1;
          if (p[0] == 0xFF) break;  // the table's end
          const std::uint8_t type = p[0];
          const unsigned id = U16(p + 1);
          const unsigned len = U16(p + 4);
          const std::uint8_t* v = len != 0 ? Take(len) : p;
          if (v == nullptr) return -1;
          std::size_t j = 0;
          while (j < kCount && kFields[j] != id) ++j;
          if (j == kCount || len == 0) continue;
          const std::size_t at = (used + 7) & ~std::size_t(7);
          if (at + len + 2 > room_) return -1;
          std::memcpy(arena_ + at, v, len);
          arena_[at + len] = '\0';
          used = at + len + 1;
          values[j] = arena_ + at;
          types[j] = type;
        }
        if (cell < cols) break;
        cb_.dataCallback(&row, 0);
        ++rows;
      }
    }
  }
 private:
  static unsigned U16(const std::uint8_t* p) { return static_cast<unsigned>(p[0]) << 8 | p[1]; }

  // The next n bytes in one piece, or null at the stream's end.
  const std::uint8_t* Take(std::size_t n) {
    if (static_cast<std::size_t>(end_ - cur_) >= n) {
      const std::uint8_t* p = cur_;
      cur_ += n;
      return p;
    }
    split_.assign(cur_, end_);
    while (split_.size() < n) {
      if (next_ >= bodies_.size()) return nullptr;
      const std::vector<std::uint8_t>& b = bodies_[next_++];
      const std::size_t want = std::min(n - split_.size(), b.size());
      split_.insert(split_.end(), b.begin(), b.begin() + static_cast<std::ptrdiff_t>(want));
      cur_ = b.data() + want;
      end_ = b.data() + b.size();
    }
    return split_.data();
  }

  const std::vector<std::vector<std::uint8_t>>& bodies_;
  char* arena_;
  std::size_t room_;
  vrt::CVrtCallBack& cb_;
  std::size_t next_ = 0;
  const std::uint8_t* cur_ = nullptr;
  const std::uint8_t* end_ = nullptr;
  std::vector<std::uint8_t> split_;
};

bool ParseRecorded(const Fixture& f, std::vector<char>& arena) {
  CountRows cb;
  MiniParser p(f.bodies, arena.data(), arena.size(), cb);
  return p.Run() == kRows && cb.rows == kRows;
}

void ParseBaseline(benchmark::State& state) {
  Fixture& f = Fix();
  if (!f.ok) {
    state.SkipWithError("no session with the test server");
    return;
  }
  // Room for every value of the answer, made once and used again by every
  // pass, as the reader's pool takes its chunks from a heap that has held
  // them before.
  std::vector<char> arena(f.streamBytes * 2, 0);
  for (auto _ : state) {
    if (!ParseRecorded(f, arena)) {
      state.SkipWithError("the recorded answer did not parse");
      break;
    }
  }
  Report(state, f.streamBytes);
}

BENCHMARK(ReadTable)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ReceiveOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ReadReplay)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(ParseBaseline)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
