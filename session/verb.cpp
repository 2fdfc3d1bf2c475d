// Verb header, field descriptors, code-page conversion and the encoders and
// decoders of every verb the client exchanges.
#include "session/verb.h"

#include "session/des.h"
#include "session/util.h"

#include <algorithm>
#include <cstring>

namespace {

// Builds and parses the verbs, the binary messages of the session, between plain field structures
// and wire bytes. An encoder checks the total length against the caller's buffer, writes the
// header, fixed bytes and field descriptors, and appends the variable data; it returns the length,
// or 0 when the verb does not fit. A decoder first has the header verified against the received
// length, then resolves each descriptor with bounds checks, and returns 0 or kVerbBad. Texts pass
// through the code-page conversion, and command texts and passwords are also enciphered when a
// session key is given. VerbResponseBuilder collects response items in one byte stream, which
// verbSplitAdmCmdResp cuts into AdmCmdResp verbs.
struct VerbNameRow {
  // Wider than the one-byte code of a short header, because 256 can arrive only in the four-byte
  // code of an extended header.
  uint16_t code;
  const char* name;
};

// Searched from the top by sessVerbName, so the order of rows does not matter for the result, but
// a code entered twice would show only its first name.
constexpr VerbNameRow kVerbNames[] = {
    {3, "AuthDel"},         {4, "AuthQry"},          {7, "Data"},
    {9, "Confirm"},         {10, "ConfirmResp"},     {13, "ArchQryResp"},
    {14, "BackQryResp"},    {17, "AuthResult"},      {18, "BeginTxn"},
    {19, "EndTxn"},         {20, "SignOff"},         {22, "SignOnAuth"},
    {24, "Ping"},           {26, "SignOn"},          {28, "SignOnResp"},
    {29, "Identify"},       {30, "IdentifyResp"},    {32, "CSQryPending"},
    {33, "CSQryPendResp"},  {34, "CSStartOp"},       {35, "CSResults"},
    {36, "CSQrySchedules"}, {37, "CSQrySchedResp"},  {48, "MigrIns"},
    {49, "MigrUpd"},        {50, "MigrRebind"},      {51, "MigrDel"},
    {52, "MigrQryAll"},     {53, "MigrQryItem"},     {54, "MigrQryResp"},
    {55, "MigrRtrv"},       {56, "MigrBeginData"},   {57, "MigrEndData"},
    {70, "ArchQry"},        {71, "BackQry"},         {72, "ObjRtrv"},
    {73, "ObjRtrvPartial"}, {80, "BeginObjData"},    {81, "EndObjData"},
    {82, "PartialObjData"}, {96, "BackActiveQry"},   {97, "BackActiveQryResp"},
    {112, "XIArchive"},     {113, "XIBackup"},       {114, "XISpaceMg"},
    {115, "XIAuth"},        {116, "XIFSImport"},     {117, "XIInsertResp"},
    {118, "XIPrepExport"},  {119, "XIPrepExportResp"}, {120, "XIQryDefn"},
    {121, "XIQryDefnResp"}, {122, "XIQryObject"},    {123, "XIQryObjectResp"},
    {136, "ArchDel"},       {137, "ArchIns"},        {138, "ArchUpd"},
    {139, "ArchMigr"},      {140, "BackDel"},        {141, "BackIns"},
    {142, "BackMigr"},      {143, "BackInsNorm"},    {144, "BackRebind"},
    {145, "BackUpd"},       {146, "ArchInsNorm"},    {147, "MigrInsNorm"},
    {148, "BackUpdAttr"},   {160, "PSQry"},          {161, "PSQryResp"},
    {176, "FSAdd"},         {177, "FSUpd"},          {178, "FSDel"},
    {179, "FSQry"},         {180, "FSQryResp"},      {193, "AuthDef"},
    {194, "AuthQryResp"},   {218, "VerUpd"},         {221, "OpenReg"},
    {240, "AdmCmd"},        {241, "AdmCmdResp"},     {256, "ExtendedData"},
};
// Stops the build when a row is added or lost without the count being changed on purpose.
static_assert(sizeof kVerbNames / sizeof kVerbNames[0] == 81);

uint16_t get16(const uint8_t* p) { return utGetU16(p); }
uint32_t get32(const uint8_t* p) { return utGetU32(p); }
// Keeps only the low 16 bits of v, so a caller must have bounded the value: 65541 would be stored
// as 5.
void put16(uint8_t* p, size_t v) { utPutU16(p, static_cast<uint16_t>(v)); }
void put32(uint8_t* p, size_t v) { utPutU32(p, static_cast<uint32_t>(v)); }

// Lays out one text field: descriptor (offset within the field area, length)
// and the converted bytes. `pos` is the running offset within the area.
void putTextField(uint8_t* verb, size_t descOffset, size_t areaOffset, size_t& pos,
                  const std::string& text, int codePage) {
  // The descriptor holds pos before it advances, so fields lie in the area in call order. With
  // texts of 5 and 3 bytes the descriptors read (0, 5) and (5, 3), and the next field starts at 8.
  put16(verb + descOffset, pos);
  put16(verb + descOffset + 2, text.size());
  uint8_t* dst = verb + areaOffset + pos;
  if (!text.empty()) std::memcpy(dst, text.data(), text.size());
  // The conversion replaces byte for byte, so the length already written in the descriptor stays
  // right. It works on the copy in the verb and leaves the caller's text alone.
  verbTextToWire(dst, text.size(), codePage);
  pos += text.size();
}

// Leaves out unchanged when the descriptor points outside the verb.
bool getTextField(const uint8_t* verb, size_t len, size_t descOffset, size_t areaOffset,
                  int codePage, std::string& out) {
  VerbField f;
  if (!verbGetField(verb, len, descOffset, areaOffset, f)) return false;
  out = verbTextFromWire(f.data, f.length, codePage);
  return true;
}

// Common start of every decoder: whole verb consistent, expected code, and
// at least `fixed` bytes.
bool checkVerb(const uint8_t* verb, size_t len, uint32_t code, size_t fixed, VerbHeader& h) {
  // verbCheck has made h.length equal to len, so the comparison with fixed below also proves that
  // the fixed bytes really lie in the buffer. Decoders read their fixed offsets without further
  // tests on the strength of this.
  if (verbCheck(verb, len, h) != 0) return false;
  if (h.code != code) return false;
  return h.length >= fixed;
}

// The same for the verbs whose fixed part is laid out behind a short header.
bool checkShortVerb(const uint8_t* verb, size_t len, uint32_t code, size_t fixed) {
  VerbHeader h;
  // The header form must be tested too: in an extended header the bytes from offset 4 on hold the
  // code and length, and a decoder would take them for its own fields.
  return checkVerb(verb, len, code, fixed, h) && h.headerSize == kVerbShortHeader;
}

// Converts and, with a key, enciphers a secret field in place.
void sealField(uint8_t* p, size_t n, int codePage, const uint8_t* key) {
  // Conversion comes before enciphering, and openField undoes the two in the opposite order.
  // Swapping them on one side only would garble the text, since the code-page table would then be
  // applied to cipher bytes. A null key leaves the field converted but not enciphered.
  verbTextToWire(p, n, codePage);
  if (key && n) desCBC(kDesEncipher, key, desSettings().fixedIV, p, n);
}

// Works on its own copy, so the received verb stays as it arrived and can be decoded again.
std::string openField(const VerbField& f, int codePage, const uint8_t* key) {
  std::string s(reinterpret_cast<const char*>(f.data), f.length);
  auto* p = reinterpret_cast<uint8_t*>(s.data());
  // Must use the same key and initial vector as sealField. Nothing here tests whether the result
  // makes sense, so a wrong key yields wrong text and not an error.
  if (key && f.length) desCBC(kDesDecipher, key, desSettings().fixedIV, p, f.length);
  verbTextFromWire(p, f.length, codePage);
  return s;
}

}  // namespace

// Never returns null; the result is a string constant that the caller must not free.
const char* sessVerbName(uint32_t code) {
  for (const auto& row : kVerbNames)
    if (row.code == code) return row.name;
  return "(Unknown)";
}

// ---- header -------------------------------------------------------------

bool verbReadHeader(const uint8_t* p, size_t avail, VerbHeader& h) {
  // Nothing is read before the short header is known to be present, and h is left untouched when
  // the function fails.
  if (!p || avail < kVerbShortHeader) return false;
  // Byte 2 is the code in a short header, and this one value of it announces the longer form,
  // whose true code and length follow as 32-bit fields. So a short verb of 8 bytes with code 29
  // starts 00 08 1D.
  if (p[2] == kVerbExtendedMark) {
    if (avail < kVerbExtendedHeader) return false;
    h.code = get32(p + 4);
    h.length = get32(p + 8);
    h.headerSize = kVerbExtendedHeader;
  } else {
    h.code = p[2];
    h.length = get16(p);
    h.headerSize = kVerbShortHeader;
  }
  return true;
}

int verbCheck(const uint8_t* verb, size_t len, VerbHeader& h) {
  if (!verbReadHeader(verb, len, h)) return kVerbBad;
  // The length must match exactly, so a truncated verb and one with trailing bytes are both
  // refused. The lower bound lets verbDecodeAdmCmdResp subtract the header size without wrapping
  // below zero.
  if (h.length < h.headerSize || h.length != len) return kVerbBad;
  return 0;
}

// Stores 16 bits of the length and 8 bits of the code; anything larger is cut without notice, so
// encoders test the total length before they call this.
void verbPutHeader(uint8_t* buf, uint32_t code, uint32_t length) {
  put16(buf, length);
  buf[2] = static_cast<uint8_t>(code);
  buf[3] = kVerbMagic;
}

void verbPutExtHeader(uint8_t* buf, uint32_t code, uint32_t length) {
  // The short length field is zero here because the real length goes into the 32-bit field at
  // offset 8, where verbReadHeader looks once it sees the mark in byte 2.
  put16(buf, 0);
  buf[2] = kVerbExtendedMark;
  buf[3] = kVerbMagic;
  put32(buf + 4, code);
  put32(buf + 8, length);
}

// ---- text conversion ----------------------------------------------------

void verbTextToWire(uint8_t* p, size_t n, int codePage) {
  if (n) utAsciiToEbcdic(codePage, p, n);
}

void verbTextFromWire(uint8_t* p, size_t n, int codePage) {
  if (n) utEbcdicToAscii(codePage, p, n);
}

std::string verbTextFromWire(const uint8_t* p, size_t n, int codePage) {
  std::string s(reinterpret_cast<const char*>(p), n);
  verbTextFromWire(reinterpret_cast<uint8_t*>(s.data()), n, codePage);
  return s;
}

// ---- field descriptors --------------------------------------------------

bool verbGetField(const uint8_t* verb, size_t verbLen, size_t descOffset, size_t areaOffset,
                  VerbField& f) {
  // The descriptor itself takes 4 bytes, two for the offset and two for the length. The test of
  // areaOffset must come before the subtraction below, which is unsigned and would wrap to a huge
  // allowance.
  if (descOffset + 4 > verbLen || areaOffset > verbLen) return false;
  const size_t off = get16(verb + descOffset);
  const size_t n = get16(verb + descOffset + 2);
  // Both values are at most 65535, so their sum cannot overflow. With 5 bytes in the area, offset
  // 2 and length 4 are refused (6 > 5), while offset 5 and length 0 pass as an empty field at the
  // very end.
  if (off + n > verbLen - areaOffset) return false;
  // The field points into the verb and owns nothing, so it is valid only as long as that buffer
  // is.
  f.data = verb + areaOffset + off;
  f.length = n;
  return true;
}

// ---- IdentifyResp -------------------------------------------------------

size_t verbEncodeIdentifyResp(const IdentifyRespFields& f, uint8_t* buf, size_t cap) {
  const size_t len = kIdentifyRespFixed + f.serverName.size() + f.serverText2.size();
  // Besides the buffer, the short header sets a limit: its length field has 16 bits. The test
  // precedes every write, so a refused verb leaves the buffer untouched.
  if (len > cap || len > 0xFFFF) return 0;
  // Clears the fixed part so that bytes no later line sets go out as zero and not as leftovers of
  // the buffer's previous use. It has to run before the header is written.
  std::memset(buf, 0, kIdentifyRespFixed);
  verbPutHeader(buf, kVerbIdentifyResp, static_cast<uint32_t>(len));
  buf[4] = f.platform;
  // The code page travels as a plain byte because the receiver needs it to convert the texts of
  // this same verb.
  buf[5] = f.codePage;
  std::memcpy(buf + 6, f.date, 7);
  size_t pos = 0;
  putTextField(buf, 13, kIdentifyRespFixed, pos, f.serverName, f.codePage);
  putTextField(buf, 17, kIdentifyRespFixed, pos, f.serverText2, f.codePage);
  put16(buf + 21, f.version);
  put16(buf + 23, f.release);
  put16(buf + 25, f.level);
  put16(buf + 27, f.sublevel);
  std::memcpy(buf + 29, f.capabilities, 16);
  return len;
}

int verbDecodeIdentifyResp(const uint8_t* verb, size_t len, IdentifyRespFields& out) {
  if (!checkShortVerb(verb, len, kVerbIdentifyResp, kIdentifyRespFixed))
    return kVerbBad;
  // Filled locally and moved out at the end, so a bad second text does not leave the caller with a
  // half-decoded result.
  IdentifyRespFields r;
  r.platform = verb[4];
  // Must be read before the two texts, which are converted with it.
  r.codePage = verb[5];
  std::memcpy(r.date, verb + 6, 7);
  if (!getTextField(verb, len, 13, kIdentifyRespFixed, r.codePage, r.serverName) ||
      !getTextField(verb, len, 17, kIdentifyRespFixed, r.codePage, r.serverText2))
    return kVerbBad;
  r.version = get16(verb + 21);
  r.release = get16(verb + 23);
  r.level = get16(verb + 25);
  r.sublevel = get16(verb + 27);
  std::memcpy(r.capabilities, verb + 29, 16);
  out = std::move(r);
  return 0;
}

// ---- SignOn -------------------------------------------------------------

size_t verbEncodeSignOn(const SignOnFields& f, int codePage, uint8_t* buf, size_t cap) {
  // Uses the length of f.name although an upper-cased copy is sent; that holds because changing
  // case keeps the length.
  const size_t len =
      kSignOnFixed + f.platform.size() + f.name.size() + f.owner.size() + f.repositoryPath.size();
  if (len > cap || len > 0xFFFF) return 0;
  std::memset(buf, 0, kSignOnFixed);
  verbPutHeader(buf, kVerbSignOn, static_cast<uint32_t>(len));
  const bool admin = f.clientType == kSignOnClientAdmin;
  buf[4] = admin ? kSignOnAdminMark : kSignOnNodeMark;
  buf[9] = f.sessionType;
  buf[10] = f.clientType;
  buf[19] = f.signOnOption;
  buf[24] = static_cast<uint8_t>(f.anyWildcard);
  buf[25] = static_cast<uint8_t>(f.oneWildcard);
  // Only an administrative client's wildcards are converted; for other client types the two bytes
  // go out as given. The decoder makes the same choice from the client type in byte 10.
  if (admin) verbTextToWire(buf + 24, 2, codePage);
  // Bits are counted from the high-order end: 0xDC is 1101 1100. The value is set here and
  // f.capabilities is not consulted.
  buf[26] = 0xDC;  // capability bits 0, 1, 3, 4, 5
  std::string name = f.name;
  // Folding has to happen before the conversion to the wire, since it relies on the ASCII letter
  // ranges. Only a to z change.
  for (auto& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  size_t pos = 0;
  // The descriptors at 5, 11, 15 and 20 have single-byte fields between them, but their texts lie
  // end to end in the area in the order of these calls, all sharing pos.
  putTextField(buf, 5, kSignOnFixed, pos, f.platform, codePage);
  putTextField(buf, 11, kSignOnFixed, pos, name, codePage);
  putTextField(buf, 15, kSignOnFixed, pos, f.owner, codePage);
  putTextField(buf, 20, kSignOnFixed, pos, f.repositoryPath, codePage);
  return len;
}

int verbDecodeSignOn(const uint8_t* verb, size_t len, int codePage, SignOnFields& out) {
  if (!checkShortVerb(verb, len, kVerbSignOn, kSignOnFixed)) return kVerbBad;
  SignOnFields r;
  r.mark = verb[4];
  r.sessionType = verb[9];
  r.clientType = verb[10];
  r.signOnOption = verb[19];
  uint8_t wild[2] = {verb[24], verb[25]};
  // Depends on the client type read above; converting for every client would alter wildcards that
  // were sent unconverted.
  if (r.clientType == kSignOnClientAdmin) verbTextFromWire(wild, 2, codePage);
  r.anyWildcard = static_cast<char>(wild[0]);
  r.oneWildcard = static_cast<char>(wild[1]);
  std::memcpy(r.capabilities, verb + 26, 16);
  if (!getTextField(verb, len, 5, kSignOnFixed, codePage, r.platform) ||
      !getTextField(verb, len, 11, kSignOnFixed, codePage, r.name) ||
      !getTextField(verb, len, 15, kSignOnFixed, codePage, r.owner) ||
      !getTextField(verb, len, 20, kSignOnFixed, codePage, r.repositoryPath))
    return kVerbBad;
  out = std::move(r);
  return 0;
}

// ---- SignOnResp ---------------------------------------------------------

size_t verbEncodeSignOnResp(const SignOnRespFields& f, int codePage, uint8_t* buf, size_t cap) {
  const size_t len = kSignOnRespFixed + f.text.size();
  if (len > cap || len > 0xFFFF) return 0;
  std::memset(buf, 0, kSignOnRespFixed);
  verbPutHeader(buf, kVerbSignOnResp, static_cast<uint32_t>(len));
  size_t pos = 0;
  // The text is the only variable field, so its descriptor offset is always 0.
  putTextField(buf, 4, kSignOnRespFixed, pos, f.text, codePage);
  buf[8] = f.result;
  std::memcpy(buf + 9, f.flags, 7);
  put16(buf + 16, f.value);
  return len;
}

int verbDecodeSignOnResp(const uint8_t* verb, size_t len, int codePage, SignOnRespFields& out) {
  if (!checkShortVerb(verb, len, kVerbSignOnResp, kSignOnRespFixed))
    return kVerbBad;
  SignOnRespFields r;
  if (!getTextField(verb, len, 4, kSignOnRespFixed, codePage, r.text)) return kVerbBad;
  r.result = verb[8];
  std::memcpy(r.flags, verb + 9, 7);
  r.value = get16(verb + 16);
  out = std::move(r);
  return 0;
}

// ---- SignOnAuth ---------------------------------------------------------

size_t verbEncodeSignOnAuth(const uint8_t* data, size_t n, uint8_t* buf, size_t cap) {
  const size_t len = kSignOnAuthFixed + n;
  if (len > cap || len > 0xFFFF) return 0;
  verbPutHeader(buf, kVerbSignOnAuth, static_cast<uint32_t>(len));
  // One field fills the whole area, hence offset 0. The data is copied as bytes with no code-page
  // conversion, and the decoder hands it back the same way.
  put16(buf + 4, 0);
  put16(buf + 6, n);
  if (n) std::memcpy(buf + kSignOnAuthFixed, data, n);
  return len;
}

// On success data points into verb, so the caller must copy the bytes if they are to outlive the
// buffer.
int verbDecodeSignOnAuth(const uint8_t* verb, size_t len, VerbField& data) {
  if (!checkShortVerb(verb, len, kVerbSignOnAuth, kSignOnAuthFixed))
    return kVerbBad;
  VerbField f;
  if (!verbGetField(verb, len, 4, kSignOnAuthFixed, f)) return kVerbBad;
  data = f;
  return 0;
}

// ---- AuthResult ---------------------------------------------------------

size_t verbEncodeAuthResult(const AuthResultFields& f, uint8_t* buf, size_t cap) {
  // The verb has no variable part, so the room for its constant size is the only thing that can
  // fail.
  if (cap < kAuthResultSize) return 0;
  verbPutHeader(buf, kVerbAuthResult, kAuthResultSize);
  put32(buf + 4, f.value1);
  put16(buf + 8, f.value2);
  buf[10] = f.value3;
  buf[11] = f.accepted;
  return kAuthResultSize;
}

int verbDecodeAuthResult(const uint8_t* verb, size_t len, AuthResultFields& out) {
  if (!checkShortVerb(verb, len, kVerbAuthResult, kAuthResultSize))
    return kVerbBad;
  out.value1 = get32(verb + 4);
  out.value2 = get16(verb + 8);
  out.value3 = verb[10];
  out.accepted = verb[11];
  return 0;
}

// ---- AdmCmd / AdmCmdResp ------------------------------------------------

size_t verbEncodeAdmCmd(const AdmCmdFields& f, int codePage, const uint8_t* sessionKey,
                        uint8_t* buf, size_t cap) {
  const size_t len = kAdmCmdFixed + f.text.size();
  if (len > cap || len > kVerbMaxLength) return 0;
  verbPutHeader(buf, kVerbAdmCmd, static_cast<uint32_t>(len));
  put16(buf + 4, 0);
  put16(buf + 6, f.text.size());
  buf[8] = f.last;
  buf[9] = f.responseOption;
  if (!f.text.empty()) std::memcpy(buf + kAdmCmdFixed, f.text.data(), f.text.size());
  // Seals the copy inside the buffer, not the caller's text. The length was written above, so this
  // step relies on the field keeping its size.
  sealField(buf + kAdmCmdFixed, f.text.size(), codePage, sessionKey);
  return len;
}

// This verb's fields do not record whether the text was enciphered, so both sides must agree
// beforehand: pass a key exactly when the sender used one.
int verbDecodeAdmCmd(const uint8_t* verb, size_t len, int codePage, const uint8_t* sessionKey,
                     AdmCmdFields& out) {
  if (!checkShortVerb(verb, len, kVerbAdmCmd, kAdmCmdFixed)) return kVerbBad;
  VerbField f;
  if (!verbGetField(verb, len, 4, kAdmCmdFixed, f)) return kVerbBad;
  out.text = openField(f, codePage, sessionKey);
  out.last = verb[8];
  out.responseOption = verb[9];
  return 0;
}

size_t verbEncodeAdmCmdResp(const uint8_t* body, size_t n, bool extended, uint8_t* buf,
                            size_t cap) {
  // The header size also counts against both limits below, so the largest possible body is
  // slightly smaller with the extended form.
  const size_t hdr = extended ? kVerbExtendedHeader : kVerbShortHeader;
  const size_t len = hdr + n;
  if (len > cap || len > kVerbMaxLength) return 0;
  if (extended)
    verbPutExtHeader(buf, kVerbAdmCmdResp, static_cast<uint32_t>(len));
  else
    verbPutHeader(buf, kVerbAdmCmdResp, static_cast<uint32_t>(len));
  if (n) std::memcpy(buf + hdr, body, n);
  return len;
}

int verbDecodeAdmCmdResp(const uint8_t* verb, size_t len, VerbField& body) {
  VerbHeader h;
  // Unlike most decoders this accepts both header forms, so no fixed size is demanded and the body
  // is taken to start wherever the header ends. A verb with a header alone gives an empty body.
  if (!checkVerb(verb, len, kVerbAdmCmdResp, 0, h)) return kVerbBad;
  body.data = verb + h.headerSize;
  body.length = h.length - h.headerSize;
  return 0;
}

// ---- VerUpd -------------------------------------------------------------

size_t verbEncodeVerUpd(const VerUpdFields& f, int codePage, const uint8_t* sessionKey,
                        uint8_t* buf, size_t cap) {
  const size_t n1 = f.oldPassword.size(), n2 = f.newPassword.size();
  const size_t len = kVerUpdFixed + n1 + n2;
  if (len > cap || len > 0xFFFF) return 0;
  verbPutHeader(buf, kVerbVerUpd, static_cast<uint32_t>(len));
  put16(buf + 4, 0);
  put16(buf + 6, n1);
  // The second descriptor starts where the first field ends. Passwords of 6 and 8 bytes give (0,
  // 6) and (6, 8), and 14 bytes behind the fixed part.
  put16(buf + 8, n1);
  put16(buf + 10, n2);
  uint8_t* p1 = buf + kVerUpdFixed;
  uint8_t* p2 = p1 + n1;
  if (n1) std::memcpy(p1, f.oldPassword.data(), n1);
  if (n2) std::memcpy(p2, f.newPassword.data(), n2);
  // The two passwords are sealed in separate calls, matching the decoder, which opens each field
  // by itself. Sealing them as one run would break that.
  sealField(p1, n1, codePage, sessionKey);
  sealField(p2, n2, codePage, sessionKey);
  return len;
}

int verbDecodeVerUpd(const uint8_t* verb, size_t len, int codePage, const uint8_t* sessionKey,
                     VerUpdFields& out) {
  if (!checkShortVerb(verb, len, kVerbVerUpd, kVerUpdFixed)) return kVerbBad;
  VerbField f1, f2;
  // Both descriptors are verified before either password is opened, so out is not changed by a
  // malformed verb.
  if (!verbGetField(verb, len, 4, kVerUpdFixed, f1) ||
      !verbGetField(verb, len, 8, kVerUpdFixed, f2))
    return kVerbBad;
  out.oldPassword = openField(f1, codePage, sessionKey);
  out.newPassword = openField(f2, codePage, sessionKey);
  return 0;
}

// ---- EndTxn / Confirm ---------------------------------------------------

size_t verbEncodeEndTxn(const EndTxnFields& f, uint8_t* buf, size_t cap) {
  if (cap < kEndTxnSize) return 0;
  verbPutHeader(buf, kVerbEndTxn, kEndTxnSize);
  buf[4] = f.vote;
  buf[5] = f.reason;
  return kEndTxnSize;
}

int verbDecodeEndTxn(const uint8_t* verb, size_t len, EndTxnFields& out) {
  if (!checkShortVerb(verb, len, kVerbEndTxn, kEndTxnSize)) return kVerbBad;
  out.vote = verb[4];
  out.reason = verb[5];
  return 0;
}

size_t verbEncodeConfirmResp(uint8_t answer, uint8_t* buf, size_t cap) {
  if (cap < kConfirmRespSize) return 0;
  verbPutHeader(buf, kVerbConfirmResp, kConfirmRespSize);
  buf[4] = answer;
  return kConfirmRespSize;
}

int verbDecodeConfirmResp(const uint8_t* verb, size_t len, uint8_t& answer) {
  if (!checkShortVerb(verb, len, kVerbConfirmResp, kConfirmRespSize))
    return kVerbBad;
  answer = verb[4];
  return 0;
}

// For verbs of which only the code matters. Either header form passes, and a body, if there is
// one, is accepted without being looked at.
int verbDecodeBare(const uint8_t* verb, size_t len, uint32_t code) {
  VerbHeader h;
  if (verbCheck(verb, len, h) != 0 || h.code != code) return kVerbBad;
  return 0;
}

// ---- response items -----------------------------------------------------

VerbResponseBuilder& VerbResponseBuilder::raw(const uint8_t* p, size_t n) {
  // The bytes are added as they stand, so the caller must supply them already in wire form.
  out_.insert(out_.end(), p, p + n);
  return *this;
}

namespace {
// High byte first, as in the verb fields. Values above 65535 lose their upper bits, which limits
// texts, cell values and column counts to that size.
void append16(std::vector<uint8_t>& v, size_t x) {
  v.push_back(static_cast<uint8_t>(x >> 8));
  v.push_back(static_cast<uint8_t>(x));
}
void appendText(std::vector<uint8_t>& v, const std::string& s, int codePage) {
  // Remembers an index and not a pointer, because the insertion may move the vector's storage.
  // Only the part from here on is converted; the items before it are already in wire form.
  size_t at = v.size();
  v.insert(v.end(), s.begin(), s.end());
  verbTextToWire(v.data() + at, s.size(), codePage);
}
}  // namespace

VerbResponseBuilder& VerbResponseBuilder::message(const std::string& text) {
  out_.push_back(kRespMessage);
  // The length is written ahead of the text so that a reader can find the next item; conversion
  // does not change it.
  append16(out_, text.size());
  appendText(out_, text, codePage_);
  return *this;
}

VerbResponseBuilder& VerbResponseBuilder::beginTable(const std::string& title,
                                                     const std::vector<VerbColumn>& cols) {
  out_.push_back(kRespTable);
  // The column count comes first, then the length of the title and the title itself, then one
  // entry per column: id, flag, name length and name.
  append16(out_, cols.size());
  append16(out_, title.size());
  appendText(out_, title, codePage_);
  for (const auto& c : cols) {
    append16(out_, c.fieldId);
    out_.push_back(c.flag);
    append16(out_, c.name.size());
    appendText(out_, c.name, codePage_);
  }
  return *this;
}

// Every cell has the same 6-byte start: type, two bytes of field id, extra, two bytes of length.
// The value follows unconverted, so callers prepare it, and with n equal to 0 the value pointer
// may be null.
VerbResponseBuilder& VerbResponseBuilder::cell(uint8_t type, uint16_t fieldId,
                                               const uint8_t* value, size_t n, uint8_t extra) {
  out_.push_back(type);
  append16(out_, fieldId);
  out_.push_back(extra);
  append16(out_, n);
  if (n) out_.insert(out_.end(), value, value + n);
  return *this;
}

VerbResponseBuilder& VerbResponseBuilder::textCell(uint16_t fieldId, const std::string& text,
                                                   uint8_t type, uint8_t extra) {
  // Converts a copy, since cell adds its bytes unchanged and the caller's text must stay readable.
  std::string conv = text;
  verbTextToWire(reinterpret_cast<uint8_t*>(conv.data()), conv.size(), codePage_);
  return cell(type, fieldId, reinterpret_cast<const uint8_t*>(conv.data()), conv.size(), extra);
}

VerbResponseBuilder& VerbResponseBuilder::unsignedCell(uint16_t fieldId, uint32_t v) {
  uint8_t b[4];
  // Always four bytes, high byte first: 300 is sent as 00 00 01 2C.
  put32(b, v);
  return cell(kCellUnsigned, fieldId, b, 4);
}

VerbResponseBuilder& VerbResponseBuilder::signedCell(uint16_t fieldId, int32_t v) {
  uint8_t b[4];
  // The cast keeps the two's complement bits, so -2 is sent as FF FF FF FE. The cell type is what
  // tells a reader to take them as signed.
  put32(b, static_cast<uint32_t>(v));
  return cell(kCellSigned, fieldId, b, 4);
}

VerbResponseBuilder& VerbResponseBuilder::dateTimeCell(uint16_t fieldId,
                                                       const uint8_t dateRecord[7]) {
  return cell(kCellDateTime, fieldId, dateRecord, 7);
}

VerbResponseBuilder& VerbResponseBuilder::nullCell(uint16_t fieldId) {
  return cell(kCellNull, fieldId, nullptr, 0);
}

// Carries no count of members: the cells added after this belong to the aggregate until
// endAggregate adds its closing cell, so the two calls must be paired.
VerbResponseBuilder& VerbResponseBuilder::beginAggregate(uint16_t fieldId) {
  return cell(kCellAggregate, fieldId, nullptr, 0);
}

VerbResponseBuilder& VerbResponseBuilder::endAggregate() {
  return cell(kCellError, 0, nullptr, 0);
}

VerbResponseBuilder& VerbResponseBuilder::endTable() {
  // The closing mark has the ordinary cell layout, with field id 0 and no value, so a reader can
  // parse it like any other cell before looking at its type.
  return cell(kCellTableEnd, 0, nullptr, 0);
}

VerbResponseBuilder& VerbResponseBuilder::end(uint16_t returnCode, uint32_t processNumber) {
  // Not laid out as a cell: one type byte, two bytes of return code and four of process number, 7
  // bytes in all.
  out_.push_back(kRespEnd);
  append16(out_, returnCode);
  uint8_t b[4];
  put32(b, processNumber);
  out_.insert(out_.end(), b, b + 4);
  return *this;
}

// Cuts purely by size and pays no heed to item borders, so an item may begin in one verb and end
// in the next. A reader has to join the bodies in order before parsing them.
std::vector<std::vector<uint8_t>> verbSplitAdmCmdResp(const std::vector<uint8_t>& stream,
                                                      size_t maxBody, bool extended) {
  const size_t hdr = extended ? kVerbExtendedHeader : kVerbShortHeader;
  // With a size of 0 the loop below would take no bytes and never advance.
  if (maxBody == 0) maxBody = 1;
  // Leaves room for the header, so that no piece can exceed the limit verbEncodeAdmCmdResp
  // enforces.
  if (maxBody > kVerbMaxLength - hdr) maxBody = kVerbMaxLength - hdr;
  std::vector<std::vector<uint8_t>> verbs;
  size_t at = 0;
  // The test comes last so that an empty stream still yields one verb, consisting of a header
  // alone. A stream of 10 bytes with maxBody 4 yields bodies of 4, 4 and 2.
  do {
    const size_t n = std::min(maxBody, stream.size() - at);
    std::vector<uint8_t> v(hdr + n);
    // The result needs no test: v has exactly the size to be written and the body was limited
    // above, so neither reason for returning 0 can arise.
    verbEncodeAdmCmdResp(stream.data() + at, n, extended, v.data(), v.size());
    verbs.push_back(std::move(v));
    at += n;
  } while (at < stream.size());
  return verbs;
}
