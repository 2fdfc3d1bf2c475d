#pragma once
// Verb codec of the server protocol, usable from both ends of a connection.
//
// A verb is a header followed by a body. The short header (4 bytes) is
// length(2, big-endian) code(1) 0xA5; the extended header (12 bytes) has the
// byte 8 at offset 2, the code (4 bytes) at offset 4 and the length (4 bytes)
// at offset 8. Variable fields are reached through descriptors (2-byte
// offset, 2-byte length) relative to the verb's field area.
//
// For each verb this client exchanges there is a plain record (…Fields) and
//   size_t verbEncodeX(const XFields&, …, uint8_t* buf, size_t cap)
//       builds the whole verb into buf, converting texts to the peer's code
//       page (and enciphering where the protocol says so); returns the verb
//       length, or 0 when it does not fit in cap.
//   int verbDecodeX(const uint8_t* verb, size_t len, …, XFields& out)
//       checks the whole received verb first (header, code, declared length
//       equal to len, fixed part present, every descriptor inside the verb)
//       and only then copies the fields out, converted back to ASCII; returns
//       0 or kVerbBad (136).
// The client encodes what it sends and decodes what it receives; the test
// server does the opposite with the same functions. Bare 4-byte verbs
// (Identify, Ping, SignOff, BeginTxn, Confirm) are verbPutHeader(buf, code, 4).
//
// VerbResponseBuilder writes the response items an administrative command is
// answered with (messages, typed tables, the end record); verbSplitAdmCmdResp
// cuts such a stream into AdmCmdResp verbs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Verb codes this client exchanges.
enum : uint32_t {
  kVerbConfirm = 9,
  kVerbConfirmResp = 10,
  kVerbAuthResult = 17,
  kVerbBeginTxn = 18,
  kVerbEndTxn = 19,
  kVerbSignOff = 20,
  kVerbSignOnAuth = 22,
  kVerbPing = 24,
  kVerbSignOn = 26,
  kVerbSignOnResp = 28,
  kVerbIdentify = 29,
  kVerbIdentifyResp = 30,
  kVerbVerUpd = 218,
  kVerbAdmCmd = 240,
  kVerbAdmCmdResp = 241,
};

inline constexpr uint8_t kVerbMagic = 0xA5;
inline constexpr uint8_t kVerbExtendedMark = 8;
inline constexpr size_t kVerbShortHeader = 4;
inline constexpr size_t kVerbExtendedHeader = 12;
inline constexpr size_t kVerbMaxLength = 32768;       // largest verb
inline constexpr size_t kVerbBufferSize = 32776;      // verb buffer: 8 spare bytes
inline constexpr size_t kVerbAuthBufferSize = 72;     // server's SignOnAuth reply
inline constexpr int kVerbBad = 136;                  // malformed or unexpected verb

inline constexpr int kCodePageAscii = 21;
inline constexpr int kCodePageEbcdic = 22;

// Fixed-part sizes (= start of the field area, or the whole verb).
inline constexpr size_t kIdentifyRespFixed = 45;
inline constexpr size_t kSignOnFixed = 42;
inline constexpr size_t kSignOnRespFixed = 18;
inline constexpr size_t kSignOnAuthFixed = 8;
inline constexpr size_t kAuthResultSize = 12;
inline constexpr size_t kAdmCmdFixed = 10;
inline constexpr size_t kVerUpdFixed = 12;
inline constexpr size_t kEndTxnSize = 6;
inline constexpr size_t kConfirmRespSize = 5;

// Name of a verb code for traces; "(Unknown)" for codes not in the table.
const char* sessVerbName(uint32_t code);

// ---- header -------------------------------------------------------------

struct VerbHeader {
  uint32_t code = 0;
  uint32_t length = 0;      // total length, header included
  uint32_t headerSize = 0;  // 4 or 12
};

// Reads the header form from the first bytes of a verb. Needs 4 bytes, and
// 12 when byte 2 is 8. Returns false when fewer bytes are available. The
// magic byte is not checked.
bool verbReadHeader(const uint8_t* p, size_t avail, VerbHeader& h);

// A whole received verb: header readable, length not below the header size,
// and equal to `len` (the bytes actually at hand). Returns 0 or kVerbBad.
int verbCheck(const uint8_t* verb, size_t len, VerbHeader& h);

// Writes a short header (length must be <= 0xFFFF, code <= 255 and not 8).
void verbPutHeader(uint8_t* buf, uint32_t code, uint32_t length);
// Writes an extended header (length includes the 12 header bytes).
void verbPutExtHeader(uint8_t* buf, uint32_t code, uint32_t length);

// ---- text conversion ----------------------------------------------------

// In place, for the peer's code page: with kCodePageEbcdic ASCII becomes
// EBCDIC (ToWire) or back (FromWire); any other code page leaves the text.
// The wildcard marker bytes (kUtMarkAny, kUtMarkOne of session/util.h) pass
// unchanged.
void verbTextToWire(uint8_t* p, size_t n, int codePage);
void verbTextFromWire(uint8_t* p, size_t n, int codePage);
std::string verbTextFromWire(const uint8_t* p, size_t n, int codePage);

// ---- field descriptors --------------------------------------------------

struct VerbField {
  const uint8_t* data = nullptr;
  size_t length = 0;
};

// The field whose descriptor sits at descOffset, in a verb whose field area
// starts at areaOffset. False when descriptor or field lies outside the verb.
bool verbGetField(const uint8_t* verb, size_t verbLen, size_t descOffset, size_t areaOffset,
                  VerbField& f);

// ---- the verbs ----------------------------------------------------------

struct IdentifyRespFields {
  uint8_t platform = 0;
  uint8_t codePage = kCodePageAscii;   // also the code page of the texts
  uint8_t date[7] = {};                // year (2, big-endian), month, day, h, m, s
  std::string serverName;
  std::string serverText2;
  uint16_t version = 0, release = 0, level = 0, sublevel = 0;
  uint8_t capabilities[16] = {};
};
size_t verbEncodeIdentifyResp(const IdentifyRespFields& f, uint8_t* buf, size_t cap);
int verbDecodeIdentifyResp(const uint8_t* verb, size_t len, IdentifyRespFields& out);

// SignOn byte 4: 103 for the administrative client (client type 1), else 102.
inline constexpr uint8_t kSignOnAdminMark = 103;
inline constexpr uint8_t kSignOnNodeMark = 102;
inline constexpr uint8_t kSignOnClientAdmin = 1;

struct SignOnFields {
  std::string platform;
  uint8_t sessionType = 7;
  uint8_t clientType = kSignOnClientAdmin;
  std::string name;          // upper-cased (letters only) when encoded
  std::string owner;
  uint8_t signOnOption = 1;
  std::string repositoryPath;
  char anyWildcard = '*';
  char oneWildcard = '?';
  uint8_t capabilities[16] = {0xDC};   // filled by the encoder; read by the decoder
  uint8_t mark = 0;                    // byte 4; filled by encoder, read by decoder
};
size_t verbEncodeSignOn(const SignOnFields& f, int codePage, uint8_t* buf, size_t cap);
int verbDecodeSignOn(const uint8_t* verb, size_t len, int codePage, SignOnFields& out);

struct SignOnRespFields {
  std::string text;
  uint8_t result = 0;      // 0 accepted, r refuses with 50 + r
  uint8_t flags[7] = {};   // bytes 9..15; flags[6] is the authentication byte
  uint16_t value = 0;
  uint8_t auth() const { return flags[6]; }
};
size_t verbEncodeSignOnResp(const SignOnRespFields& f, int codePage, uint8_t* buf, size_t cap);
int verbDecodeSignOnResp(const uint8_t* verb, size_t len, int codePage, SignOnRespFields& out);

// SignOnAuth: binary data only (never converted).
size_t verbEncodeSignOnAuth(const uint8_t* data, size_t n, uint8_t* buf, size_t cap);
int verbDecodeSignOnAuth(const uint8_t* verb, size_t len, VerbField& data);

struct AuthResultFields {
  uint32_t value1 = 0;   // bytes 4-7
  uint16_t value2 = 0;   // bytes 8-9
  uint8_t value3 = 0;    // byte 10
  uint8_t accepted = 0;  // byte 11: 1 accepts the sign-on
};
size_t verbEncodeAuthResult(const AuthResultFields& f, uint8_t* buf, size_t cap);
int verbDecodeAuthResult(const uint8_t* verb, size_t len, AuthResultFields& out);

// AdmCmd: the text is converted, then enciphered with sessionKey when given
// (nullptr: the session is not encrypted) and the fixed vector.
struct AdmCmdFields {
  std::string text;
  uint8_t last = 1;
  uint8_t responseOption = 0;
};
size_t verbEncodeAdmCmd(const AdmCmdFields& f, int codePage, const uint8_t* sessionKey,
                        uint8_t* buf, size_t cap);
int verbDecodeAdmCmd(const uint8_t* verb, size_t len, int codePage, const uint8_t* sessionKey,
                     AdmCmdFields& out);

// AdmCmdResp: the body is a byte stream of response items, not converted.
// The decoder accepts the short and the extended header.
size_t verbEncodeAdmCmdResp(const uint8_t* body, size_t n, bool extended, uint8_t* buf,
                            size_t cap);
int verbDecodeAdmCmdResp(const uint8_t* verb, size_t len, VerbField& body);

// VerUpd: each password converted, then enciphered by itself from the fixed
// vector when sessionKey is given.
struct VerUpdFields {
  std::string oldPassword;
  std::string newPassword;
};
size_t verbEncodeVerUpd(const VerUpdFields& f, int codePage, const uint8_t* sessionKey,
                        uint8_t* buf, size_t cap);
int verbDecodeVerUpd(const uint8_t* verb, size_t len, int codePage, const uint8_t* sessionKey,
                     VerUpdFields& out);

inline constexpr uint8_t kVoteCommit = 1;
inline constexpr uint8_t kVoteAbort = 2;
struct EndTxnFields {
  uint8_t vote = kVoteCommit;
  uint8_t reason = 0;
};
size_t verbEncodeEndTxn(const EndTxnFields& f, uint8_t* buf, size_t cap);
int verbDecodeEndTxn(const uint8_t* verb, size_t len, EndTxnFields& out);

size_t verbEncodeConfirmResp(uint8_t answer, uint8_t* buf, size_t cap);
int verbDecodeConfirmResp(const uint8_t* verb, size_t len, uint8_t& answer);

// A bare verb (header only) of the expected code: 0 or kVerbBad.
int verbDecodeBare(const uint8_t* verb, size_t len, uint32_t code);

// ---- response items (the body of AdmCmdResp) ----------------------------

enum : uint8_t {
  kRespMessage = 1,
  kRespTable = 2,
  kRespIgnored = 3,
  kRespEnd = 255,
};
enum : uint8_t {
  kCellAggregate = 0,
  kCellText = 1,
  kCellUnsigned = 2,
  kCellSigned = 3,
  kCellTextExtra = 4,
  kCellDate = 10,
  kCellTime = 11,
  kCellDateTime = 12,
  kCellNull = 253,
  kCellError = 254,
  kCellTableEnd = 255,
};

struct VerbColumn {
  uint16_t fieldId = 0;
  uint8_t flag = 0;
  std::string name;
};

// Builds a response stream; texts are converted to the code page given.
class VerbResponseBuilder {
 public:
  explicit VerbResponseBuilder(int codePage = kCodePageAscii) : codePage_(codePage) {}
  VerbResponseBuilder& message(const std::string& text);
  VerbResponseBuilder& beginTable(const std::string& title, const std::vector<VerbColumn>& cols);
  // One cell: the 6-byte cell header and the raw value bytes as given.
  VerbResponseBuilder& cell(uint8_t type, uint16_t fieldId, const uint8_t* value, size_t n,
                            uint8_t extra = 0);
  VerbResponseBuilder& textCell(uint16_t fieldId, const std::string& text, uint8_t type = kCellText,
                                uint8_t extra = 0);
  VerbResponseBuilder& unsignedCell(uint16_t fieldId, uint32_t v);
  VerbResponseBuilder& signedCell(uint16_t fieldId, int32_t v);
  VerbResponseBuilder& dateTimeCell(uint16_t fieldId, const uint8_t dateRecord[7]);
  VerbResponseBuilder& nullCell(uint16_t fieldId);
  // An aggregate cell: header with length 0, then items until endAggregate.
  VerbResponseBuilder& beginAggregate(uint16_t fieldId);
  VerbResponseBuilder& endAggregate();   // the type-254 item
  VerbResponseBuilder& endTable();       // the 6-byte end marker
  VerbResponseBuilder& end(uint16_t returnCode, uint32_t processNumber = 0);
  VerbResponseBuilder& raw(const uint8_t* p, size_t n);
  const std::vector<uint8_t>& bytes() const { return out_; }

 private:
  int codePage_;
  std::vector<uint8_t> out_;
};

// Cuts a response stream into AdmCmdResp verbs of at most maxBody body bytes
// (1 .. kVerbMaxLength - header).
std::vector<std::vector<uint8_t>> verbSplitAdmCmdResp(const std::vector<uint8_t>& stream,
                                                      size_t maxBody = kVerbMaxLength - 4,
                                                      bool extended = false);
