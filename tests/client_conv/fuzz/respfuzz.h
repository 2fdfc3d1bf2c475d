// Runs the response reader over one answer made from fuzz input:
//   byte 0: the AdmCmdResp body size minus 1 (the stream is cut every n bytes)
//   byte 1: bit 0 EBCDIC texts, bit 1 the callback stops after one row,
//           bit 2 no callback, bit 3 the answer is drained unread
//   rest:   the response stream
// Whatever the bytes, the reader must end (0, 8 or 12) without a crash.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vrt::test {

int RunRespReader(const std::uint8_t* data, std::size_t size);

}  // namespace vrt::test
