#pragma once
// Writes the answer to an administrative command as a stream of response
// items (built with the protocol's VerbResponseBuilder) and cuts it into
// AdmCmdResp bodies of a chosen size while it is written. Rows of a repeated
// table are generated on the way, so a table of millions of rows needs no
// more memory than a few bodies.

#include "tools/testserver/scenario.h"

#include "session/verb.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testserver {

class ResponseWriter {
 public:
  // emit receives each full body (never more than maxBody bytes) and
  // returns false when the connection is gone; writing then stops.
  using Emit = std::function<bool(const uint8_t* body, size_t length)>;

  ResponseWriter(int codePage, size_t maxBody, Emit emit);

  // Writes every item of the answer and, unless left out, its end record,
  // then pushes out the last body. Returns false when emit failed.
  bool write(const Answer& a);

 private:
  bool table(const Table& t);
  void cell(const Cell& c, uint64_t row);
  bool drain(bool all);  // moves built bytes into bodies

  int codePage_;
  size_t max_;
  Emit emit_;
  VerbResponseBuilder builder_;
  std::vector<uint8_t> body_;
  bool ok_ = true;
};

// The text of a cell for row number `row` (1-based): every "{n}" replaced by
// the number, every "{n:W}" (W a digit from 1 to 9) by the number in at
// least W digits, zeros before it, and every "{x:W}" (W from 1 to 99) by W
// bytes from 0x80 to 0xFF drawn from the row number (the same every run).
// The signs in the text are checked first.
std::string rowText(const std::string& text, uint64_t row);

}  // namespace testserver
