/*
 * Turns one fuzz input into a scripted session and reads its answer. Two leading bytes set the
 * body size and the options, and the rest is what the fake link returns for commands other than
 * Rollback. After the Query, the answer is either read with the field list or left unread while a
 * Next is sent over it. The last return code is the result.
 */
#include "respfuzz.h"

#include "../convtest.h"
#include "client/conv.h"
#include "session/datetime.h"

namespace vrt::test {

namespace {

class StopAfterOne : public CVrtCallBack {
 public:
  bool stop = false;
  short dataCallback(RespRow* row, std::intptr_t) override {
    // Touch every stored value, as a real callback would.
    volatile std::size_t sum = 0;
    for (std::size_t j = 0; j < row->count; ++j) {
      if (const char* t = row->Text(j)) sum = sum + t[0];
      if (row->Date(j) != nullptr) sum = sum + row->Date(j)->day;
      std::uint32_t u = 0;
      if (row->Unsigned(j, u)) sum = sum + u;
    }
    return stop ? 1 : 0;
  }
};

const FieldId kFields[] = {1, 10, 20, 30, 700, 701, kFieldTableTitle, 10, 0};

}  // namespace

int RunRespReader(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // One to 256, so a body is never cut to zero bytes.
  const std::size_t cut = std::size_t(data[0]) + 1;
  const std::uint8_t flags = data[1];
  const std::vector<std::uint8_t> stream(data + 2, data + size);

  CaptureMsgs msgs;
  PooledRecord pr;
  ScriptLink link;
  link.uninit = false;
  link.codePage = (flags & 1) ? kCodePageEbcdic : kCodePageAscii;
  // A re-logon is refused, so a stream that ends early ends the read.
  link.openResults = {52, 52, 52, 52, 52, 52, 52, 52};
  link.responder = [&](const std::string& cmd) {
    // Rollback gets a plain end answer, not the fuzz bytes.
    if (cmd == "Rollback") return Bodies(EndOnly(0));
    return Bodies(stream, cut);
  };
  ConvSession s;
  s.link = &link;
  StopAfterOne cb;
  cb.stop = (flags & 2) != 0;
  const int pool = mpCreate(1);
  int rc = SendServerCmd(s, "Query", 1, 1, pr.rec);
  if (rc == 0 && (flags & 8) != 0) {
    rc = SendServerCmd(s, "Next", 1, 1, pr.rec);
  } else if (rc == 0) {
    rc = ReadServerResp(s, kFields, pool, (flags & 4) ? nullptr : &cb, 0, pr.rec);
  }
  mpDestroy(pool);
  return rc;
}

}  // namespace vrt::test
