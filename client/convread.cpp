// The response reader: turns the item stream of an answer into rows for the
// data callback, message lines for the message record and the end record's
// return code and process number.
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <cstring>
#include <new>
#include <string>

#include "client/conv.h"
#include "client/convint.h"
#include "session/commwait.h"
#include "session/datetime.h"
#include "session/mempool.h"
#include "session/nlmsg.h"
#include "session/secrets.h"
#include "session/trace.h"
#include "session/util.h"
#include "session/verb.h"

namespace vrt {

namespace {

constexpr std::size_t kCellHeader = 6;
constexpr int kMaxAggregateDepth = 16;

// Severe errors of a malformed table.
constexpr unsigned kEvtBadNumber = 29032;
constexpr unsigned kEvtBadDate = 29033;
constexpr unsigned kEvtBadTime = 29034;
constexpr unsigned kEvtBadDateTime = 29035;
constexpr unsigned kEvtErrorCell = 29036;
constexpr unsigned kEvtBadAggregate = 29037;
constexpr unsigned kEvtPartialRow = 29038;
constexpr unsigned kEvtNoMemory = 25069;
constexpr int kRcMalformed = 4236;

struct CellHeader {
  std::uint8_t type;
  std::uint16_t id;
  std::uint8_t extra;
  std::uint16_t length;
};

// Numbers on the wire are big-endian.
inline std::uint16_t Get16(const std::uint8_t* b) { return static_cast<std::uint16_t>((b[0] << 8) | b[1]); }
inline std::uint32_t Get32(const std::uint8_t* b) {
  return (std::uint32_t(b[0]) << 24) | (std::uint32_t(b[1]) << 16) | (std::uint32_t(b[2]) << 8) | b[3];
}

// Copies n bytes; a short value (most texts of a table) without a call.
inline void CopyValue(std::uint8_t* dst, const std::uint8_t* src, std::size_t n) {
  if (n >= 8 && n <= 16) {
    std::uint64_t head, tail;
    std::memcpy(&head, src, 8);
    std::memcpy(&tail, src + n - 8, 8);
    std::memcpy(dst, &head, 8);
    std::memcpy(dst + n - 8, &tail, 8);
  } else if (n >= 4 && n < 8) {
    std::uint32_t head, tail;
    std::memcpy(&head, src, 4);
    std::memcpy(&tail, src + n - 4, 4);
    std::memcpy(dst, &head, 4);
    std::memcpy(dst + n - 4, &tail, 4);
  } else if (n < 4) {
    for (std::size_t k = 0; k < n; ++k) dst[k] = src[k];
  } else {
    std::memcpy(dst, src, n);
  }
}

// The length a date (10), time (11) or date-and-time (12) value has on the
// wire, and its record.
constexpr std::size_t DateLength(std::uint8_t type) {
  return type == kCellDate ? 4 : type == kCellTime ? 3 : 7;
}
DateRecord DateOf(std::uint8_t type, const std::uint8_t* b) {
  DateRecord d{};
  if (type == kCellDate) {
    d.year[0] = b[0];
    d.year[1] = b[1];
    d.month = b[2];
    d.day = b[3];
  } else if (type == kCellTime) {
    d.hour = b[0];
    d.minute = b[1];
    d.second = b[2];
  } else {
    std::memcpy(&d, b, 7);
  }
  return d;
}

// The bytes a table cell's value takes in the row's pool when it is stored
// as it stands: a text with its terminator and extra byte, a number, a date
// record, or the raw bytes of any other type (at least one). 0 for a cell
// that is not: a null or error cell, an aggregate to render, the end of the
// table, a number or date of a wrong length.
inline std::size_t StoredBytes(std::uint8_t type, std::uint16_t length) {
  switch (type) {
    case kCellText:
    case kCellTextExtra:
      return std::size_t(length) + 2;
    case kCellUnsigned:
    case kCellSigned:
      return length == 4 ? 4 : 0;
    case kCellDate:
    case kCellTime:
    case kCellDateTime:
      return length == DateLength(type) ? sizeof(DateRecord) : 0;
    case kCellAggregate:
    case kCellNull:
    case kCellError:
    case kCellTableEnd:
      return 0;
    default:
      return length == 0 ? 1 : length;
  }
}

// A row record and its two arrays laid out at the start of a row's block: a
// multiple of 8 bytes, so the pool aligns the block for the pointers.
std::size_t RowBytes(std::size_t count) {
  return (sizeof(RespRow) + count * (sizeof(void*) + 1) + 7) & ~std::size_t(7);
}
// Zeroes the n bytes (a multiple of 8) at p sixteen at a time, and a last
// eight: a row's arrays are a few words, which stores empty faster than a
// call would.
inline void ZeroWords(std::uint8_t* p, std::size_t n) {
  std::size_t k = 0;
  for (; k + 16 <= n; k += 16) std::memset(p + k, 0, 16);
  if (k < n) std::memset(p + k, 0, 8);
}
RespRow* LayRow(std::uint8_t* block, std::size_t count) {
  static_assert(sizeof(RespRow) % 8 == 0);
  ZeroWords(block + sizeof(RespRow), RowBytes(count) - sizeof(RespRow));
  auto* row = new (block) RespRow{};
  row->count = static_cast<std::uint16_t>(count);
  if (count != 0) {
    row->values = reinterpret_cast<void**>(block + sizeof(RespRow));
    row->types = block + sizeof(RespRow) + count * sizeof(void*);
  }
  return row;
}
// A row record given by the caller, emptied for the next row.
RespRow* ClearRow(RespRow* row, std::size_t count) {
  for (std::size_t j = 0; j < count; ++j) {
    row->values[j] = nullptr;
    row->types[j] = 0;
  }
  row->count = static_cast<std::uint16_t>(count);
  return row;
}

// One answer being read.
class Reader {
 public:
  Reader(ConvSession& s, MsgRecord& rec) : s_(s), rec_(rec) {
    if (s_.link != nullptr) SetCodePage(s_.link->CodePage());
  }

  // Delivers n bytes into dst (skips them when dst is null).
  // 0, kReadLost or 12.
  int GetData(void* dst, std::size_t n) {
    if (static_cast<std::size_t>(s_.end - s_.cur) >= n) {
      if (dst != nullptr && n != 0) std::memcpy(dst, s_.cur, n);
      s_.cur += n;
      return 0;
    }
    return GetSplit(dst, n);
  }

  // The next n bytes where they lie in the body received last, or null
  // when they run past its end (then nothing is taken).
  const std::uint8_t* Direct(std::size_t n) {
    if (static_cast<std::size_t>(s_.end - s_.cur) < n) return nullptr;
    const std::uint8_t* p = s_.cur;
    s_.cur += n;
    return p;
  }

  // GetData across the end of the body received last.
  int GetSplit(void* dst, std::size_t n) {
    auto* out = static_cast<std::uint8_t*>(dst);
    for (;;) {
      const auto avail = static_cast<std::size_t>(s_.end - s_.cur);
      if (avail >= n) {
        if (out != nullptr && n != 0) std::memcpy(out, s_.cur, n);
        s_.cur += n;
        return 0;
      }
      if (out != nullptr && avail != 0) {
        std::memcpy(out, s_.cur, avail);
        out += avail;
      }
      n -= avail;
      s_.cur = s_.end;
      const std::uint8_t* body = nullptr;
      std::size_t length = 0;
      const int rc = s_.link->GetAdmCmdResp(&body, &length);
      if (rc < 0) {
        s_.lost = true;
        s_.lostRc = rc;
        s_.cur = s_.end = nullptr;
        return kReadLost;
      }
      if (rc > 0) {
        s_.cur = s_.end = nullptr;
        if (!quiet_) LogFailure(rec_, TRACE_SRC, "admguiGetData", "cuGetAdmCmdResp", rc);
        return SevereRead(rc);
      }
      s_.cur = body;
      s_.end = body + length;
      SetCodePage(s_.link->CodePage());
    }
  }

  int U8(std::uint8_t& v) { return GetData(&v, 1); }
  int U16(std::uint16_t& v) {
    std::uint8_t b[2];
    const int rc = GetData(b, 2);
    v = rc == 0 ? Get16(b) : 0;
    return rc;
  }
  int Header(CellHeader& h) {
    const std::uint8_t* p = Direct(kCellHeader);
    std::uint8_t b[kCellHeader];
    if (p == nullptr) {
      const int rc = GetSplit(b, sizeof b);
      if (rc != 0) return rc;
      p = b;
    }
    h = {p[0], Get16(p + 1), p[3], Get16(p + 4)};
    return 0;
  }

  // Converts a text of the answer from the server's code page, in place.
  // A code page whose conversion leaves every byte as it is (the server
  // speaks ASCII) needs no pass over the text.
  void FromWire(void* text, std::size_t n) const {
    if (n != 0 && !asIs_) verbTextFromWire(static_cast<std::uint8_t*>(text), n, codePage_);
  }

  // The code page of the texts that follow; whether its conversion keeps
  // every byte value as it is, found by converting all 256 of them.
  void SetCodePage(int codePage) {
    if (codePage == codePage_ && known_) return;
    codePage_ = codePage;
    known_ = true;
    std::uint8_t all[256];
    for (int b = 0; b < 256; ++b) all[b] = static_cast<std::uint8_t>(b);
    verbTextFromWire(all, sizeof all, codePage);
    asIs_ = true;
    for (int b = 0; b < 256; ++b) asIs_ = asIs_ && all[b] == b;
  }

  // A text of n bytes, converted from the server's code page.
  int Text(std::string& t, std::size_t n) {
    t.resize(n);
    const int rc = GetData(t.data(), n);
    if (rc == 0) FromWire(t.data(), n);
    return rc;
  }

  // The answer is beyond use: record why, show it and end the program.
  int SevereRead(int rc) {
    if (quiet_) return kConvSevere;
    RecordClientMsg(rec_, kMsgInternal);
    recordError(rc, rec_);
    Msgs().DisplayRecordedMsgs(rec_, kTitleNone);
    Msgs().SevereError(rec_, false);
    return kConvSevere;
  }
  int SevereItem(unsigned event, const char* where) {
    if (quiet_) return kConvSevere;
    LogMsgs(rec_, TRACE_SRC, false, event, where);
    return SevereRead(kRcMalformed);
  }

  // Out of memory: recorded once; the answer is still read to its end, with
  // nothing more stored, so the stream stays in step.
  void NoMemory(unsigned event, const char* where) {
    if (failed_ == 0) {
      LogMsgs(rec_, TRACE_SRC, false, event, where);
      recordError(102, rec_);
    }
    failed_ = kConvFailed;
  }

  int ProcessMsg(MsgNode**& tail) {
    std::uint16_t len = 0;
    int rc = U16(len);
    if (rc != 0 || len == 0) return rc;
    if (failed_ != 0) return GetData(nullptr, len);
    auto* node = static_cast<MsgNode*>(mpAlloc(rec_.pool, sizeof(MsgNode)));
    auto* text = static_cast<char*>(mpAlloc(rec_.pool, std::size_t(len) + 1));
    if (node == nullptr || text == nullptr) {
      NoMemory(kEvtNoMemory, "ProcessMsg");
      return GetData(nullptr, len);
    }
    rc = GetData(text, len);
    if (rc != 0) return rc;
    text[len] = '\0';
    FromWire(text, len);
    node->next = nullptr;
    node->text = Shown(text, len);
    *tail = node;
    tail = &node->next;
    return 0;
  }

  // The password the command being answered carried ("" none).
  std::string_view CommandSecret() const {
    const SecretSpan& secret = s_.lastSecret;
    if (secret.empty() || secret.pos >= s_.lastCmd.size()) return {};
    return std::string_view(s_.lastCmd).substr(secret.pos, secret.len);
  }

  // A line of the server comes from outside: every known secret in it is
  // hidden, and so is the password the command carried, whatever its
  // length (a server echoes a password it refuses). The line as read is
  // overwritten; a longer one takes a buffer of its own from the pool,
  // and without one the line is hidden whole.
  char* Shown(char* text, std::size_t len) {
    std::string shown = secMasked(std::string_view(text, len), CommandSecret());
    if (shown.size() == len && std::memcmp(shown.data(), text, len) == 0) return text;
    char* out = shown.size() <= len ? text : static_cast<char*>(mpAlloc(rec_.pool, shown.size() + 1));
    if (out == nullptr) shown.assign("****", std::min<std::size_t>(len, 4));
    std::memset(text, 0, len);
    if (out == nullptr) out = text;
    std::memcpy(out, shown.data(), shown.size());
    out[shown.size()] = '\0';
    return out;
  }

  // Renders the items of an aggregate (after its cell header) into out.
  int ProcessAggregate(std::string& out, std::uint16_t& cellId, int depth) {
    if (depth > kMaxAggregateDepth) return SevereItem(kEvtBadAggregate, "ProcessAggregate");
    bool first = true;
    for (;;) {
      CellHeader h{};
      int rc = Header(h);
      if (rc != 0) return rc;
      if (first && h.id != 0 && cellId == 0) cellId = h.id;
      first = false;
      std::string piece;
      switch (h.type) {
        case kCellError:
          return GetData(nullptr, h.length);
        case kCellAggregate: {
          if (h.length != 0) return SevereItem(kEvtBadAggregate, "ProcessAggregate");
          std::uint16_t inner = h.id;
          rc = ProcessAggregate(piece, inner, depth + 1);
          break;
        }
        case kCellText:
        case kCellTextExtra:
          rc = Text(piece, h.length);
          break;
        case kCellUnsigned:
        case kCellSigned: {
          if (h.length != 4) return SevereItem(kEvtBadNumber, "ProcessAggregate");
          std::uint8_t b[4];
          rc = GetData(b, 4);
          char num[24];
          if (h.type == kCellUnsigned) {
            std::snprintf(num, sizeof num, "%lu", static_cast<unsigned long>(utGetU32(b)));
          } else {
            std::snprintf(num, sizeof num, "%ld",
                          static_cast<long>(static_cast<std::int32_t>(utGetU32(b))));
          }
          piece = num;
          break;
        }
        case kCellDate:
        case kCellTime:
        case kCellDateTime: {
          DateRecord d{};
          rc = ReadDate(h, d, "ProcessAggregate");
          if (rc != 0) return rc;
          char date[NL_DATE_BUF] = "";
          char time[NL_TIME_BUF] = "";
          if (h.type == kCellDate) {
            NLFormatDateTime(&d, date, nullptr);
            piece = date;
          } else if (h.type == kCellTime) {
            NLFormatDateTime(&d, nullptr, time);
            piece = time;
          } else {
            NLFormatDateTime(&d, date, time);
            piece = std::string(date) + ' ' + time;
          }
          break;
        }
        case kCellNull:
          rc = GetData(nullptr, h.length);
          break;
        default:
          trLogPrintf(TRACE_SRC, TR_ADMIN, "Invalid data type %d within aggregate data.\n",
                      static_cast<int>(h.type));
          rc = GetData(nullptr, h.length);
          break;
      }
      if (rc != 0) return rc;
      if (!piece.empty()) {
        if (!out.empty()) out += ' ';
        out += piece;
      }
    }
  }

  // Reads a date (10), time (11) or date-and-time (12) value into d.
  int ReadDate(const CellHeader& h, DateRecord& d, const char* where) {
    d = DateRecord{};
    if (h.length != DateLength(h.type)) {
      return SevereItem(h.type == kCellDate   ? kEvtBadDate
                        : h.type == kCellTime ? kEvtBadTime
                                              : kEvtBadDateTime,
                        where);
    }
    std::uint8_t b[7];
    const int rc = GetData(b, h.length);
    if (rc == 0) d = DateOf(h.type, b);
    return rc;
  }

  // Finishes a text value read into t: converted from the server's code
  // page, then its terminator and the cell's extra byte (0 unless type 4).
  void FinishText(const CellHeader& h, char* t) const {
    const std::size_t n = h.length;
    FromWire(t, n);
    t[n] = '\0';
    t[n + 1] = h.type == kCellTextExtra ? static_cast<char>(h.extra) : '\0';
  }

  void* Alloc(int pool, std::size_t n) {
    void* p = mpAlloc(pool, n == 0 ? 1 : n);
    if (p == nullptr) NoMemory(kEvtNoMemory, "ProcessTable");
    return p;
  }

  // Reads one cell's value into the row position j (or skips it).
  int StoreCell(const CellHeader& h, const std::string* aggregate, RespRow* row, long j,
                int pool) {
    if (j < 0) {
      return aggregate != nullptr ? 0 : GetData(nullptr, h.length);
    }
    void* value = nullptr;
    int rc = 0;
    switch (h.type) {
      case kCellAggregate: {
        auto* t = static_cast<char*>(Alloc(pool, aggregate->size() + 1));
        if (t == nullptr) return 0;
        std::memcpy(t, aggregate->data(), aggregate->size());
        t[aggregate->size()] = '\0';
        value = t;
        break;
      }
      case kCellText:
      case kCellTextExtra: {
        auto* t = static_cast<char*>(Alloc(pool, StoredBytes(h.type, h.length)));
        if (t == nullptr) return GetData(nullptr, h.length);
        rc = GetData(t, h.length);
        if (rc != 0) return rc;
        FinishText(h, t);
        value = t;
        break;
      }
      case kCellUnsigned:
      case kCellSigned: {
        if (h.length != 4) return SevereItem(kEvtBadNumber, "ProcessTable");
        std::uint8_t b[4];
        rc = GetData(b, 4);
        if (rc != 0) return rc;
        auto* v = static_cast<std::uint32_t*>(Alloc(pool, StoredBytes(h.type, h.length)));
        if (v == nullptr) return 0;
        *v = Get32(b);
        value = v;
        break;
      }
      case kCellDate:
      case kCellTime:
      case kCellDateTime: {
        DateRecord d{};
        rc = ReadDate(h, d, "ProcessTable");
        if (rc != 0) return rc;
        auto* v = static_cast<DateRecord*>(Alloc(pool, StoredBytes(h.type, h.length)));
        if (v == nullptr) return 0;
        *v = d;
        value = v;
        break;
      }
      case kCellNull:
        return GetData(nullptr, h.length);
      case kCellError:
        return SevereItem(kEvtErrorCell, "ProcessTable");
      default: {
        auto* v = static_cast<std::uint8_t*>(Alloc(pool, StoredBytes(h.type, h.length)));
        if (v == nullptr) return GetData(nullptr, h.length);
        rc = GetData(v, h.length);
        if (rc != 0) return rc;
        value = v;
        break;
      }
    }
    row->values[j] = value;
    row->types[j] = h.type;
    return 0;
  }

  RespRow* NewRow(RespRow* rowRec, int pool, std::size_t count) {
    if (rowRec != nullptr) return ClearRow(rowRec, count);
    // The row and its two arrays in one block.
    auto* block = static_cast<std::uint8_t*>(Alloc(pool, RowBytes(count)));
    return block != nullptr ? LayRow(block, count) : nullptr;
  }

  // The row position of the i-th cell of a row, of field id: the position
  // found for the same cell of the rows before is tried first, as the cells
  // of a table come in the same order row after row. -1 for none.
  static long Position(const FieldId* fields, std::size_t count, std::size_t* guesses,
                       std::size_t guessCount, std::size_t i, std::uint16_t id) {
    const std::size_t guess = i < guessCount ? guesses[i] : count;
    if (guess < count && fields[guess] == id) return static_cast<long>(guess);
    for (std::size_t k = 0; k < count; ++k) {
      if (fields[k] == id) {
        if (i < guessCount) guesses[i] = k;
        return static_cast<long>(k);
      }
    }
    return -1;
  }

  // A row whose cells lie whole in the body received last and are all
  // stored as they stand (or null), read in one piece: its values (and the
  // row record, unless the caller gave one) in one block of the pool, laid
  // out as separate blocks would be aligned. Answers false, having taken
  // nothing, for any other row; the cell-by-cell path reads that one.
  // Otherwise the row is taken and, unless the pool failed, filled in.
  [[gnu::always_inline]] bool WholeRow(const FieldId* fields, std::size_t count,
                                       std::uint16_t cols, std::size_t* guesses, int pool,
                                       RespRow* rowRec, RespRow*& row) {
    const std::uint8_t* p = s_.cur;
    const std::uint8_t* const end = s_.end;
    std::size_t bytes = rowRec != nullptr ? 0 : RowBytes(count);
    Placed* placed = placed_;
    for (std::uint16_t i = 0; i < cols; ++i) {
      if (static_cast<std::size_t>(end - p) < kCellHeader) return false;
      const std::uint8_t type = p[0];
      const std::uint16_t length = Get16(p + 4);
      const std::uint8_t* v = p + kCellHeader;
      if (static_cast<std::size_t>(end - v) < length) return false;
      const std::size_t n = StoredBytes(type, length);
      if (n == 0) {
        if (type != kCellNull) return false;
        p = v + length;
        continue;
      }
      const long j = Position(fields, count, guesses, kRowCells, i, Get16(p + 1));
      if (j >= 0) {
        bytes += (0 - bytes) & (mpBlockAlign(n) - 1);
        *placed++ = {v, static_cast<std::uint32_t>(bytes), length, type, p[3],
                     static_cast<std::uint16_t>(j)};
        bytes += n;
      }
      p = v + length;
    }
    s_.cur = p;
    std::uint8_t* block = nullptr;
    if (bytes != 0) {
      // A multiple of 8, so the pool aligns the block's start for any value.
      block = static_cast<std::uint8_t*>(Alloc(pool, (bytes + 7) & ~std::size_t(7)));
      if (block == nullptr) return true;
    }
    row = rowRec != nullptr ? ClearRow(rowRec, count) : LayRow(block, count);
    void** const values = row->values;
    std::uint8_t* const types = row->types;
    for (const Placed* c = placed_; c != placed; ++c) {
      const Placed cell = *c;
      std::uint8_t* value = block + cell.at;
      switch (cell.type) {
        case kCellText:
        case kCellTextExtra:
          CopyValue(value, cell.v, cell.length);
          FinishText({cell.type, 0, cell.extra, cell.length}, reinterpret_cast<char*>(value));
          break;
        case kCellUnsigned:
        case kCellSigned:
          *reinterpret_cast<std::uint32_t*>(value) = Get32(cell.v);
          break;
        case kCellDate:
        case kCellTime:
        case kCellDateTime:
          *reinterpret_cast<DateRecord*>(value) = DateOf(cell.type, cell.v);
          break;
        default:
          CopyValue(value, cell.v, cell.length);
          break;
      }
      values[cell.j] = value;
      types[cell.j] = cell.type;
    }
    return true;
  }

  // Reads rows in one piece, each to the callback, while the rows allow it
  // and neither the callback nor the pool has stopped the storing.
  [[gnu::noinline]] void WholeRows(const FieldId* fields, std::size_t count, std::uint16_t cols,
                                   std::size_t* guesses, int pool, RespRow* rowRec,
                                   CVrtCallBack* cb, std::intptr_t user, bool& stopped) {
    if (cols > kRowCells) return;
    for (;;) {
      RespRow* row = nullptr;
      if (!WholeRow(fields, count, cols, guesses, pool, rowRec, row)) return;
      if (failed_ != 0) return;
      rowsDelivered_ = true;
      if (cb->dataCallback(row, user) != 0) {
        stopped = true;
        return;
      }
    }
  }

  int ProcessTable(const FieldId* fields, int pool, CVrtCallBack* cb, std::intptr_t user,
                   RespRow* rowRec) {
    const std::size_t count = cb != nullptr ? FieldCount(fields) : 0;
    std::uint16_t cols = 0, titleLen = 0;
    int rc = U16(cols);
    if (rc == 0) rc = U16(titleLen);
    if (rc == 0) rc = GetData(nullptr, titleLen);
    for (std::uint16_t c = 0; rc == 0 && c < cols; ++c) {
      std::uint16_t nameLen = 0;
      rc = GetData(nullptr, 3);
      if (rc == 0) rc = U16(nameLen);
      if (rc == 0) rc = GetData(nullptr, nameLen);
    }
    if (rc != 0) return rc;

    bool stopped = cb == nullptr;
    std::size_t guesses[kRowCells];
    std::fill(std::begin(guesses), std::end(guesses), count);
    for (;;) {
      RespRow* row = nullptr;
      if (!stopped && failed_ == 0 && cols != 0) {
        WholeRows(fields, count, cols, guesses, pool, rowRec, cb, user, stopped);
      }
      for (std::uint16_t i = 0; i == 0 || i < cols; ++i) {
        CellHeader h{};
        rc = Header(h);
        if (rc != 0) return rc;
        if (h.type == kCellTableEnd) {
          if (i != 0 && !quiet_) LogMsgs(rec_, TRACE_SRC, false, kEvtPartialRow, "ProcessTable");
          return 0;
        }
        if (cols == 0) return SevereItem(kEvtBadAggregate, "ProcessTable");
        if (i == 0 && !stopped && failed_ == 0) row = NewRow(rowRec, pool, count);
        std::string aggregate;
        if (h.type == kCellAggregate) {
          if (h.length != 0) return SevereItem(kEvtBadAggregate, "ProcessTable");
          rc = ProcessAggregate(aggregate, h.id, 0);
          if (rc != 0) return rc;
        }
        const long j = row != nullptr && failed_ == 0
                           ? Position(fields, count, guesses, kRowCells, i, h.id)
                           : -1;
        rc = StoreCell(h, h.type == kCellAggregate ? &aggregate : nullptr, row, j, pool);
        if (rc != 0) return rc;
      }
      if (row != nullptr && !stopped && failed_ == 0) {
        rowsDelivered_ = true;
        if (cb->dataCallback(row, user) != 0) stopped = true;
      }
    }
  }

  short Run(const FieldId* fields, MsgNode** head, int pool, CVrtCallBack* cb,
            std::intptr_t user, std::int16_t* serverRc, RespRow* rowRec) {
    MsgNode* local = nullptr;
    MsgNode** list = head != nullptr ? head : &local;
    *list = nullptr;
    MsgNode** tail = list;
    s_.relogons = 0;
    s_.lost = false;
    s_.pending = ConvSession::Pending::Broken;
    rec_.processId = 0;

    for (;;) {
      std::uint8_t type = 0;
      int rc = U8(type);
      if (rc == 0) {
        switch (type) {
          case kRespMessage:
            rc = ProcessMsg(tail);
            break;
          case kRespTable:
            rc = ProcessTable(fields, pool, cb, user, rowRec);
            break;
          case kRespIgnored:
            break;
          case kRespEnd: {
            std::uint8_t b[6];
            rc = GetData(b, 6);
            if (rc != 0) break;
            s_.pending = ConvSession::Pending::None;
            const auto code = static_cast<std::int16_t>(utGetU16(b));
            if (failed_ != 0) return quiet_ ? kConvOk : static_cast<short>(failed_);
            if (serverRc != nullptr) *serverRc = code;
            rec_.processId = static_cast<std::int32_t>(utGetU32(b + 2));
            const std::int16_t r = Msgs().RecordServerInfo(rec_, code, *list);
            if (r != 0) LogFailure(rec_, TRACE_SRC, "RecordServerInfo", "RecordServerMsgBox", r);
            return kConvOk;
          }
          default:
            TRACE(TR_ADMIN, "Invalid reponse type %d.\n", static_cast<int>(type));
            break;
        }
      }
      if (rc != 0 && quiet_) return static_cast<short>(rc == kReadLost ? kConvFailed : rc);
      if (rc == kReadLost && WaitCancelledByUser()) return WaitCancelled(s_, rec_, "admguiReadResp");
      if (rc == kReadLost) {
        // Rows already handed out would come twice: no resend then.
        const short r = LogonRetry(s_, rec_, !rowsDelivered_);
        if (r != 0) return r;
        *list = nullptr;
        tail = list;
        failed_ = 0;
        s_.pending = ConvSession::Pending::Broken;
        continue;
      }
      if (rc != 0) return static_cast<short>(rc);
    }
  }

  // Reads without storing or reporting anything.
  void SetQuiet() {
    quiet_ = true;
    failed_ = kConvFailed;
  }

 private:
  // The cells of a row read in one piece that are stored: where the value
  // lies in the body, its header, its offset in the row's block and its
  // row position.
  struct Placed {
    const std::uint8_t* v;
    std::uint32_t at;
    std::uint16_t length;
    std::uint8_t type;
    std::uint8_t extra;
    std::uint16_t j;
  };
  // The cells of a row whose positions are remembered from row to row, and
  // the most a row read in one piece may have.
  static constexpr std::uint16_t kRowCells = 64;

  ConvSession& s_;
  MsgRecord& rec_;
  Placed placed_[kRowCells];
  int codePage_ = 0;    // of the body received last
  bool known_ = false;  // codePage_ and asIs_ are set
  bool asIs_ = false;   // the conversion of codePage_ keeps every byte
  bool quiet_ = false;
  int failed_ = 0;
  bool rowsDelivered_ = false;
};

}  // namespace

const char* RespRow::Text(std::size_t j) const {
  if (j >= count || values[j] == nullptr) return nullptr;
  const std::uint8_t t = types[j];
  return t == kCellText || t == kCellTextExtra || t == kCellAggregate
             ? static_cast<const char*>(values[j])
             : nullptr;
}

std::uint8_t RespRow::Extra(std::size_t j) const {
  if (j >= count || values[j] == nullptr || types[j] != kCellTextExtra) return 0;
  const char* t = static_cast<const char*>(values[j]);
  return static_cast<std::uint8_t>(t[std::strlen(t) + 1]);
}

bool RespRow::Unsigned(std::size_t j, std::uint32_t& out) const {
  if (j >= count || values[j] == nullptr || types[j] != kCellUnsigned) return false;
  out = *static_cast<const std::uint32_t*>(values[j]);
  return true;
}

bool RespRow::Signed(std::size_t j, std::int32_t& out) const {
  if (j >= count || values[j] == nullptr || types[j] != kCellSigned) return false;
  out = static_cast<std::int32_t>(*static_cast<const std::uint32_t*>(values[j]));
  return true;
}

const DateRecord* RespRow::Date(std::size_t j) const {
  if (j >= count || values[j] == nullptr) return nullptr;
  const std::uint8_t t = types[j];
  return t == kCellDate || t == kCellTime || t == kCellDateTime
             ? static_cast<const DateRecord*>(values[j])
             : nullptr;
}

short admguiReadResp(ConvSession& s, const FieldId* fields, MsgNode** head, int pool,
                     CVrtCallBack* cb, std::intptr_t user, std::int16_t* serverRc,
                     RespRow* rowRec, MsgRecord& rec) {
  CommWaitScope wait;  // the whole answer is one wait for the server
  struct Rows {
    CVrtCallBack* cb;
    explicit Rows(CVrtCallBack* c, bool stay) : cb(c) {
      if (cb != nullptr) cb->RowsBegin(stay);
    }
    ~Rows() {
      if (cb != nullptr) cb->RowsEnd();
    }
  } rows(cb, rowRec == nullptr);
  Reader reader(s, rec);
  return reader.Run(fields, head, pool, cb, user, serverRc, rowRec);
}

short DrainResp(ConvSession& s) {
  CommWaitScope wait;
  MsgRecord scratch;
  Reader reader(s, scratch);
  reader.SetQuiet();
  const short rc = reader.Run(nullptr, nullptr, 0, nullptr, 0, nullptr, nullptr);
  TRACE(TR_ADMIN, "DrainResp: rc=%d\n", static_cast<int>(rc));
  return rc;
}

int CreateRowPool(MsgRecord& rec, const char* file, unsigned line, int blocks) {
  const int pool = mpCreate(blocks);
  if (pool <= 0) {
    LogMsgs(rec, file, line, false, 25063);
    Msgs().RecordIntErr(rec);
  }
  return pool;
}

short ReadServerResp(ConvSession& s, const FieldId* fields, int pool, CVrtCallBack* cb,
                     std::intptr_t user, MsgRecord& rec) {
  WaitCursor wait;
  TRACE_NLS(TR_ADMIN, 25000, "ReadServerResp");
  rec.serverRc = 0;
  rec.sessionRc = 0;
  rec.recorded = nullptr;
  rec.serverMsgs = nullptr;
  rec.processId = 0;

  short rc;
  if (s.pending != ConvSession::Pending::Answer) {
    // Nothing was sent whose answer is still to be read from its start.
    LogFailure(rec, TRACE_SRC, "ReadServerResp", "admguiReadResp", kConvFailed);
    Msgs().RecordIntErr(rec);
    rc = kConvFailed;
  } else {
    rc = admguiReadResp(s, fields, nullptr, pool, cb, user, nullptr, nullptr, rec);
    if (rc == kConvSevere) {
      Msgs().DisplayRecordedMsgs(rec, kTitleNone);
      Msgs().SevereError(rec, false);
    } else if (rc != kConvOk || rec.serverRc != 0) {
      rc = kConvFailed;
      // Without a session (it could not be re-established) there is
      // nothing to roll back.
      if (!s.link->IsUninit()) {
        const short rb = RollBackServer(s, rec);
        if (rb != 0) LogFailure(rec, TRACE_SRC, "ReadServerResp", "RollBackServer", rb);
      }
    }
  }
  TRACE_NLS(TR_ADMIN, 25001, "ReadServerResp", static_cast<int>(rc));
  return rc;
}

}  // namespace vrt
