// The verb codec against byte vectors written by hand from the layout
// tables, both directions, and its refusal of malformed verbs.
#include "session/des.h"
#include "session/util.h"
#include "session/verb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Lets an expected verb be written as one row per field, in wire order.
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Copies the characters without the terminating zero, as texts on the wire carry their length
// separately.
Bytes txt(const char* s) { return Bytes(s, s + std::strlen(s)); }
Bytes zeros(size_t n) { return Bytes(n, 0); }

// Runs an encoder on a full-size buffer and cuts the result to the length it returns, so a
// comparison with the expected bytes also checks that length.
template <class F>
Bytes build(F encode) {
  Bytes buf(kVerbBufferSize);
  size_t n = encode(buf.data(), buf.size());
  buf.resize(n);
  return buf;
}

// Codes without a name, whether a gap such as 8 or far out such as 999, still yield a printable
// text. 8 is also the value that marks an extended header, and 256 is too large for the one-byte
// code of the short form.
TEST(VerbNames, TableAndUnknown) {
  EXPECT_STREQ(sessVerbName(240), "AdmCmd");
  EXPECT_STREQ(sessVerbName(30), "IdentifyResp");
  EXPECT_STREQ(sessVerbName(256), "ExtendedData");
  EXPECT_STREQ(sessVerbName(3), "AuthDel");
  EXPECT_STREQ(sessVerbName(8), "(Unknown)");
  EXPECT_STREQ(sessVerbName(999), "(Unknown)");
}

// The short form is a two-byte length, high byte first, a one-byte code and 0xA5. The extended
// form has length 0 and code 8 there, followed by the real code and length in four bytes each: 300
// is 0x0000012C.
TEST(VerbHeader, ShortAndExtendedForms) {
  Bytes b(4);
  verbPutHeader(b.data(), kVerbIdentify, 4);
  EXPECT_EQ(b, (Bytes{0x00, 0x04, 0x1D, 0xA5}));
  Bytes e(12);
  verbPutExtHeader(e.data(), 300, 0x1234);
  EXPECT_EQ(e, (Bytes{0x00, 0x00, 0x08, 0xA5, 0x00, 0x00, 0x01, 0x2C, 0x00, 0x00, 0x12, 0x34}));
  VerbHeader h;
  // Only the 12 header bytes are passed although 0x1234 are declared. Reading a header does not
  // require the rest of the verb to be present.
  ASSERT_TRUE(verbReadHeader(e.data(), e.size(), h));
  EXPECT_EQ(h.code, 300u);
  EXPECT_EQ(h.length, 0x1234u);
  EXPECT_EQ(h.headerSize, 12u);
  // One byte short, so the four-byte length would be incomplete.
  EXPECT_FALSE(verbReadHeader(e.data(), 11, h));
  // The magic byte is not checked.
  Bytes odd{0x00, 0x04, 0x18, 0x00};
  EXPECT_EQ(0, verbDecodeBare(odd.data(), odd.size(), kVerbPing));
}

TEST(VerbGolden, BareVerbs) {
  struct {
    uint32_t code;
    Bytes wire;
  } rows[] = {
      {kVerbIdentify, {0x00, 0x04, 0x1D, 0xA5}}, {kVerbSignOff, {0x00, 0x04, 0x14, 0xA5}},
      {kVerbPing, {0x00, 0x04, 0x18, 0xA5}},     {kVerbBeginTxn, {0x00, 0x04, 0x12, 0xA5}},
      {kVerbConfirm, {0x00, 0x04, 0x09, 0xA5}},
  };
  for (const auto& r : rows) {
    Bytes b(4);
    verbPutHeader(b.data(), r.code, 4);
    EXPECT_EQ(b, r.wire) << r.code;
    EXPECT_EQ(0, verbDecodeBare(r.wire.data(), r.wire.size(), r.code));
    // The decoder is told which code to expect, so an otherwise valid verb with another code is
    // refused.
    EXPECT_EQ(kVerbBad, verbDecodeBare(r.wire.data(), r.wire.size(), r.code + 1));
  }
}

// The name is in lower case on purpose, as the encoder is expected to send it in upper case. The
// empty owner checks that a field without text still gets a descriptor.
SignOnFields sampleSignOn() {
  SignOnFields f;
  f.platform = "WinNT";
  f.sessionType = 7;
  f.clientType = 1;
  f.name = "admin";
  f.owner = "";
  f.signOnOption = 1;
  f.repositoryPath = "vrc";
  return f;
}

TEST(VerbGolden, SignOnAscii) {
  // 0x37 is 55: a fixed part of 42 bytes and 13 bytes of text. Each descriptor is a two-byte
  // offset and a two-byte length, with offsets counted from the end of the fixed part, so the path
  // after two 5-byte texts is at 10. The capability bits count from the high end: 0x80 + 0x40 +
  // 0x10 + 0x08 + 0x04 = 0xDC.
  const Bytes wire = cat({{0x00, 0x37, 0x1A, 0xA5},
                          {0x67},                    // administrative client
                          {0x00, 0x00, 0x00, 0x05},  // platform: offset 0, length 5
                          {0x07, 0x01},              // session type, client type
                          {0x00, 0x05, 0x00, 0x05},  // name
                          {0x00, 0x0A, 0x00, 0x00},  // owner (empty)
                          {0x01},                    // sign-on option
                          {0x00, 0x0A, 0x00, 0x03},  // repository path
                          {0x2A, 0x3F},              // "*" "?"
                          {0xDC}, zeros(15),         // capabilities 0, 1, 3, 4, 5
                          txt("WinNTADMINvrc")});
  const auto f = sampleSignOn();
  EXPECT_EQ(build([&](uint8_t* b, size_t c) { return verbEncodeSignOn(f, kCodePageAscii, b, c); }),
            wire);
  SignOnFields d;
  ASSERT_EQ(0, verbDecodeSignOn(wire.data(), wire.size(), kCodePageAscii, d));
  EXPECT_EQ(d.platform, "WinNT");
  // The decoded name is not the one put in, because the lower case was lost when encoding.
  EXPECT_EQ(d.name, "ADMIN");
  EXPECT_EQ(d.repositoryPath, "vrc");
  EXPECT_EQ(d.mark, 103);
  EXPECT_EQ(d.sessionType, 7);
  EXPECT_EQ(d.anyWildcard, '*');
}

TEST(VerbGolden, SignOnEbcdicConvertsTextsAndAdminWildcards) {
  // Lengths, offsets, capabilities and the other binary fields are the same as in the ASCII form.
  // Only the two wildcards and the 13 text bytes differ.
  const Bytes wire = cat({{0x00, 0x37, 0x1A, 0xA5, 0x67, 0x00, 0x00, 0x00, 0x05, 0x07, 0x01},
                          {0x00, 0x05, 0x00, 0x05, 0x00, 0x0A, 0x00, 0x00, 0x01},
                          {0x00, 0x0A, 0x00, 0x03},
                          {0x5C, 0x6F},  // "*" "?" in EBCDIC
                          {0xDC}, zeros(15),
                          {0xE6, 0x89, 0x95, 0xD5, 0xE3},   // WinNT
                          {0xC1, 0xC4, 0xD4, 0xC9, 0xD5},   // ADMIN
                          {0xA5, 0x99, 0x83}});             // vrc
  const auto f = sampleSignOn();
  EXPECT_EQ(build([&](uint8_t* b, size_t c) { return verbEncodeSignOn(f, kCodePageEbcdic, b, c); }),
            wire);
  SignOnFields d;
  ASSERT_EQ(0, verbDecodeSignOn(wire.data(), wire.size(), kCodePageEbcdic, d));
  EXPECT_EQ(d.name, "ADMIN");
  EXPECT_EQ(d.oneWildcard, '?');
  // A node client's wildcards travel as they are.
  auto node = f;
  // The client type decides two things: the mark in byte 4, 103 for type 1 and 102 for type 2, and
  // whether the wildcards in bytes 24 and 25 are converted.
  node.clientType = 2;
  auto b = build([&](uint8_t* p, size_t c) { return verbEncodeSignOn(node, kCodePageEbcdic, p, c); });
  EXPECT_EQ(b[4], 102);
  EXPECT_EQ(b[24], '*');
  EXPECT_EQ(b[25], '?');
}

TEST(VerbGolden, WildcardMarkersPassTheConversion) {
  // A marker stands next to the literal character it must stay distinct from. If the conversion
  // changed a marker in either direction, the two could no longer be told apart.
  Bytes t{'*', kUtMarkAny, '?', kUtMarkOne, 'a'};
  verbTextToWire(t.data(), t.size(), kCodePageEbcdic);
  EXPECT_EQ(t, (Bytes{0x5C, kUtMarkAny, 0x6F, kUtMarkOne, 0x81}));
  verbTextFromWire(t.data(), t.size(), kCodePageEbcdic);
  EXPECT_EQ(t, (Bytes{'*', kUtMarkAny, '?', kUtMarkOne, 'a'}));
  Bytes a{'x', 'y'};
  verbTextToWire(a.data(), a.size(), kCodePageAscii);
  EXPECT_EQ(a, (Bytes{'x', 'y'}));
}

// A valid verb that the malformed cases below also start from. The fixed part is 45 bytes and the
// texts add 5, giving 0x32 = 50. Tests that change single bytes depend on these positions: the
// code page is byte 5, the first descriptor is bytes 13 to 16, and the texts start at 45.
const Bytes kIdentifyRespWire = cat({{0x00, 0x32, 0x1E, 0xA5},
                                     {0x02, 0x15},                                // platform, ASCII
                                     {0x07, 0xEA, 0x0C, 0x0E, 0x0A, 0x14, 0x1E},  // 2026-12-14 10:20:30
                                     {0x00, 0x00, 0x00, 0x04},                    // server name
                                     {0x00, 0x04, 0x00, 0x01},                    // second text
                                     {0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03},
                                     {0x80}, zeros(15),
                                     txt("SRV1X")});

TEST(VerbGolden, IdentifyResp) {
  IdentifyRespFields d;
  ASSERT_EQ(0, verbDecodeIdentifyResp(kIdentifyRespWire.data(), kIdentifyRespWire.size(), d));
  EXPECT_EQ(d.platform, 2);
  EXPECT_EQ(d.codePage, 21);
  // The date stays in wire form, with the year in two bytes, so the first element is only its high
  // byte.
  EXPECT_EQ(d.date[0], 0x07);
  EXPECT_EQ(d.date[6], 30);
  EXPECT_EQ(d.serverName, "SRV1");
  EXPECT_EQ(d.serverText2, "X");
  EXPECT_EQ(d.version, 1);
  EXPECT_EQ(d.release, 2);
  EXPECT_EQ(d.level, 0);
  EXPECT_EQ(d.sublevel, 3);
  EXPECT_EQ(d.capabilities[0], 0x80);
  // Encoding the decoded fields must give the same 50 bytes, so nothing is lost on the way.
  EXPECT_EQ(build([&](uint8_t* b, size_t c) { return verbEncodeIdentifyResp(d, b, c); }),
            kIdentifyRespWire);
  // EBCDIC server: the texts arrive converted back.
  Bytes e = kIdentifyRespWire;
  // This decoder gets no code page argument, unlike the sign-on decoder. It takes the page from
  // the verb itself, 21 for ASCII and 22 for EBCDIC, so changing this byte and the five text bytes
  // is enough.
  e[5] = 22;
  const uint8_t srv1[] = {0xE2, 0xD9, 0xE5, 0xF1, 0xE7};
  std::memcpy(e.data() + 45, srv1, 5);
  ASSERT_EQ(0, verbDecodeIdentifyResp(e.data(), e.size(), d));
  EXPECT_EQ(d.serverName, "SRV1");
  EXPECT_EQ(d.serverText2, "X");
}

TEST(VerbGolden, SignOnResp) {
  // 18 fixed bytes and 2 of text make 0x14 = 20. The first flags have different values so that a
  // decoder reading one position off is noticed.
  const Bytes wire = cat({{0x00, 0x14, 0x1C, 0xA5, 0x00, 0x00, 0x00, 0x02, 0x00},
                          {0x01, 0x02, 0x03, 0x01, 0x00, 0x00, 0x01},
                          {0x12, 0x34}, txt("Hi")});
  SignOnRespFields d;
  ASSERT_EQ(0, verbDecodeSignOnResp(wire.data(), wire.size(), kCodePageAscii, d));
  EXPECT_EQ(d.text, "Hi");
  EXPECT_EQ(d.result, 0);
  EXPECT_EQ(d.auth(), 1);
  EXPECT_EQ(d.flags[2], 3);
  EXPECT_EQ(d.value, 0x1234);
  EXPECT_EQ(build([&](uint8_t* b, size_t c) { return verbEncodeSignOnResp(d, kCodePageAscii, b, c); }),
            wire);
}

TEST(VerbGolden, SignOnAuthAndAuthResult) {
  Bytes data;
  for (uint8_t i = 0; i < 16; ++i) data.push_back(i);
  // The 16 data bytes follow an 8-byte fixed part, 24 or 0x18 in all. They are compared raw, and
  // no code page is passed for them.
  const Bytes wire = cat({{0x00, 0x18, 0x16, 0xA5, 0x00, 0x00, 0x00, 0x10}, data});
  EXPECT_EQ(build([&](uint8_t* b, size_t c) { return verbEncodeSignOnAuth(data.data(), 16, b, c); }),
            wire);
  VerbField f;
  ASSERT_EQ(0, verbDecodeSignOnAuth(wire.data(), wire.size(), f));
  EXPECT_EQ(Bytes(f.data, f.data + f.length), data);

  // The fields have different widths: four bytes for 5, two for 6, then one each for 7 and the
  // accepted flag, which is the last of the 12 bytes.
  const Bytes ar{0x00, 0x0C, 0x11, 0xA5, 0x00, 0x00, 0x00, 0x05, 0x00, 0x06, 0x07, 0x01};
  AuthResultFields a;
  ASSERT_EQ(0, verbDecodeAuthResult(ar.data(), ar.size(), a));
  EXPECT_EQ(a.value1, 5u);
  EXPECT_EQ(a.value2, 6);
  EXPECT_EQ(a.value3, 7);
  EXPECT_EQ(a.accepted, 1);
  EXPECT_EQ(build([&](uint8_t* b, size_t c) { return verbEncodeAuthResult(a, b, c); }), ar);
}

TEST(VerbGolden, AdmCmdPlainAndEnciphered) {
  // A 10-byte fixed part and 11 bytes of text make 0x15 = 21. The null key passed below selects
  // the plain form.
  const Bytes wire = cat({{0x00, 0x15, 0xF0, 0xA5, 0x00, 0x00, 0x00, 0x0B, 0x01, 0x00},
                          txt("Query Admin")});
  AdmCmdFields f{"Query Admin", 1, 0};
  EXPECT_EQ(build([&](uint8_t* b, size_t c) {
              return verbEncodeAdmCmd(f, kCodePageAscii, nullptr, b, c);
            }),
            wire);
  // An empty command is the 10-byte verb.
  AdmCmdFields empty{"", 0, 0};
  EXPECT_EQ(build([&](uint8_t* b, size_t c) {
              return verbEncodeAdmCmd(empty, kCodePageAscii, nullptr, b, c);
            }),
            (Bytes{0x00, 0x0A, 0xF0, 0xA5, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
  // Enciphered: 13 bytes stay 13 bytes, EBCDIC first, then DES under the key.
  const uint8_t key[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  AdmCmdFields f13{"QUERY SESSION", 0, 0};
  auto enc = build([&](uint8_t* b, size_t c) {
    return verbEncodeAdmCmd(f13, kCodePageEbcdic, key, b, c);
  });
  // The 10-byte fixed part and the 13 text bytes. DES works in blocks of 8, so this length also
  // covers the 5 bytes left after the last full block, which must not be padded.
  ASSERT_EQ(enc.size(), 23u);
  EXPECT_EQ(enc[7], 13);
  // The expected text is built in the same two steps. Swapping them would give other bytes, as the
  // cipher would then run over ASCII.
  Bytes expect = txt("QUERY SESSION");
  verbTextToWire(expect.data(), expect.size(), kCodePageEbcdic);
  desCBC(kDesEncipher, key, desSettings().fixedIV, expect.data(), expect.size());
  EXPECT_EQ(Bytes(enc.begin() + 10, enc.end()), expect);
  AdmCmdFields back;
  // Decoding has to undo the steps in reverse, deciphering first and converting from EBCDIC after,
  // so the key and the page must both match the sender's.
  ASSERT_EQ(0, verbDecodeAdmCmd(enc.data(), enc.size(), kCodePageEbcdic, key, back));
  EXPECT_EQ(back.text, "QUERY SESSION");
  EXPECT_EQ(back.last, 0);
}

TEST(VerbGolden, AdmCmdRespShortAndExtended) {
  // The same 7 bytes travel in both forms. The total is 4 + 7 = 0x0B with the short header and 12
  // + 7 = 0x13 with the extended one, since the length counts the header too.
  const Bytes body{0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  const Bytes shortWire = cat({{0x00, 0x0B, 0xF1, 0xA5}, body});
  const Bytes extWire =
      cat({{0x00, 0x00, 0x08, 0xA5, 0x00, 0x00, 0x00, 0xF1, 0x00, 0x00, 0x00, 0x13}, body});
  for (bool ext : {false, true}) {
    const Bytes& wire = ext ? extWire : shortWire;
    EXPECT_EQ(build([&](uint8_t* b, size_t c) {
                return verbEncodeAdmCmdResp(body.data(), body.size(), ext, b, c);
              }),
              wire);
    VerbField f;
    // One decoder takes both forms, and the field it returns starts after whichever header was
    // found.
    ASSERT_EQ(0, verbDecodeAdmCmdResp(wire.data(), wire.size(), f));
    EXPECT_EQ(Bytes(f.data, f.data + f.length), body) << ext;
  }
}

TEST(VerbGolden, VerUpdEndTxnConfirmResp) {
  // Two descriptors, offset 0 with length 3 and offset 3 with length 5, then both passwords
  // without a separator: 12 + 8 = 0x14.
  const Bytes wire = cat({{0x00, 0x14, 0xDA, 0xA5, 0x00, 0x00, 0x00, 0x03, 0x00, 0x03, 0x00, 0x05},
                          txt("OLDNEWPW")});
  VerUpdFields f{"OLD", "NEWPW"};
  EXPECT_EQ(build([&](uint8_t* b, size_t c) {
              return verbEncodeVerUpd(f, kCodePageAscii, nullptr, b, c);
            }),
            wire);
  // Enciphered, each password chains from the fixed vector on its own.
  const uint8_t key[8] = {8, 7, 6, 5, 4, 3, 2, 1};
  VerUpdFields g{"ABCDEFGHIJ", "SECRET99"};
  auto enc = build([&](uint8_t* b, size_t c) {
    return verbEncodeVerUpd(g, kCodePageAscii, key, b, c);
  });
  ASSERT_EQ(enc.size(), 30u);
  Bytes o = txt("ABCDEFGHIJ"), n = txt("SECRET99");
  // Two separate calls, each starting from the fixed vector. One call over all 18 bytes would
  // chain the second password to the first and give different bytes for it.
  desCBC(kDesEncipher, key, desSettings().fixedIV, o.data(), o.size());
  desCBC(kDesEncipher, key, desSettings().fixedIV, n.data(), n.size());
  // Only the passwords are enciphered. The descriptors stay readable with the lengths 10 and 8,
  // which the cipher does not change, and the total is 12 + 18 = 0x1E.
  EXPECT_EQ(enc, cat({{0x00, 0x1E, 0xDA, 0xA5, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x0A, 0x00, 0x08}, o, n}));
  VerUpdFields back;
  ASSERT_EQ(0, verbDecodeVerUpd(enc.data(), enc.size(), kCodePageAscii, key, back));
  EXPECT_EQ(back.oldPassword, "ABCDEFGHIJ");
  EXPECT_EQ(back.newPassword, "SECRET99");

  const Bytes et{0x00, 0x06, 0x13, 0xA5, 0x02, 0x04};
  EXPECT_EQ(build([](uint8_t* b, size_t c) { return verbEncodeEndTxn({2, 4}, b, c); }), et);
  EndTxnFields e;
  ASSERT_EQ(0, verbDecodeEndTxn(et.data(), et.size(), e));
  EXPECT_EQ(e.vote, 2);
  EXPECT_EQ(e.reason, 4);

  const Bytes cr{0x00, 0x05, 0x0A, 0xA5, 0x01};
  EXPECT_EQ(build([](uint8_t* b, size_t c) { return verbEncodeConfirmResp(1, b, c); }), cr);
  uint8_t ans = 0;
  ASSERT_EQ(0, verbDecodeConfirmResp(cr.data(), cr.size(), ans));
  EXPECT_EQ(ans, 1);
}

TEST(VerbMalformed, EveryDecoderRefuses) {
  struct Case {
    const char* what;
    Bytes wire;
  };
  Bytes shortIdent(kIdentifyRespWire.begin(), kIdentifyRespWire.begin() + 44);
  // 44 bytes is one less than the fixed part. The declared length is lowered to match, so the
  // refusal has to come from the size check and not from a length mismatch.
  shortIdent[1] = 44;
  Bytes badDesc = kIdentifyRespWire;
  // Only 5 text bytes follow the fixed part, so offset 0 with length 6 ends one byte outside.
  badDesc[16] = 0x06;  // server name length 6 runs past the verb
  Bytes lying = kIdentifyRespWire;
  // 0x40 declares 64 bytes where 50 are passed.
  lying[1] = 0x40;  // declares more than was received
  Bytes hugeOffset = kIdentifyRespWire;
  // The high byte of the first offset, which becomes 0xFF00, far behind the text.
  hugeOffset[13] = 0xFF;
  const Case cases[] = {
      {"length below header", {0x00, 0x02, 0x1E, 0xA5}},
      {"identify resp too short", shortIdent},
      {"descriptor outside", badDesc},
      {"declared length differs", lying},
      {"offset outside", hugeOffset},
      {"wrong code", {0x00, 0x04, 0x1D, 0xA5}},
      {"extended header", cat({{0x00, 0x00, 0x08, 0xA5, 0x00, 0x00, 0x00, 0x1E, 0x00, 0x00, 0x00, 0x39},
                               Bytes(kIdentifyRespWire.begin() + 4, kIdentifyRespWire.end()),
                               zeros(7)})},
  };
  for (const auto& c : cases) {
    IdentifyRespFields d;
    EXPECT_EQ(kVerbBad, verbDecodeIdentifyResp(c.wire.data(), c.wire.size(), d)) << c.what;
  }
  // A 4-byte AuthResult is never read as accepted.
  const Bytes ar4{0x00, 0x04, 0x11, 0xA5};
  AuthResultFields a;
  EXPECT_EQ(kVerbBad, verbDecodeAuthResult(ar4.data(), ar4.size(), a));
  // The flag must still be 0 after a refusal, so a caller who looks only at the field does not
  // take a cut-off reply for a successful sign-on.
  EXPECT_EQ(a.accepted, 0);
  // Fixed parts of the other replies.
  const Bytes sr{0x00, 0x08, 0x1C, 0xA5, 0x00, 0x00, 0x00, 0x00};
  SignOnRespFields s;
  EXPECT_EQ(kVerbBad, verbDecodeSignOnResp(sr.data(), sr.size(), kCodePageAscii, s));
  // The vote is there and the reason is missing.
  const Bytes et{0x00, 0x05, 0x13, 0xA5, 0x01};
  EndTxnFields e;
  EXPECT_EQ(kVerbBad, verbDecodeEndTxn(et.data(), et.size(), e));
  const Bytes cr{0x00, 0x04, 0x0A, 0xA5};
  uint8_t ans = 0;
  EXPECT_EQ(kVerbBad, verbDecodeConfirmResp(cr.data(), cr.size(), ans));
  const Bytes sa{0x00, 0x08, 0x16, 0xA5, 0x00, 0x00, 0x00, 0x10};  // 16 bytes promised, none there
  VerbField f;
  EXPECT_EQ(kVerbBad, verbDecodeSignOnAuth(sa.data(), sa.size(), f));
  // Offset 2 and length 3 each fit into the 4 text bytes, but together they end at 5. The decoder
  // has to check the sum, not just the single values.
  const Bytes ac{0x00, 0x0E, 0xF0, 0xA5, 0x00, 0x02, 0x00, 0x03, 0x01, 0x00, 'a', 'b', 'c', 'd'};
  AdmCmdFields cmd;
  EXPECT_EQ(kVerbBad, verbDecodeAdmCmd(ac.data(), ac.size(), kCodePageAscii, nullptr, cmd));
}

TEST(VerbResponse, BuilderWritesTheItemLayout) {
  VerbResponseBuilder b;
  // The calls chain and append in order, so the sequence of calls is the sequence of items on the
  // wire.
  b.message("OK")
      .beginTable("T", {{5, 0, "N"}})
      .textCell(5, "ab")
      .endTable()
      .end(11, 0x01020304);
  // Numbers are written high byte first and texts follow a two-byte length. A cell starts with its
  // kind, then the two-byte column number. The end of the table and the end of the response both
  // begin with 0xFF, but the first has 6 bytes and the second 7, so a reader must know whether it
  // is inside a table.
  const Bytes expect = cat({{0x01, 0x00, 0x02, 'O', 'K'},
                            {0x02, 0x00, 0x01, 0x00, 0x01, 'T'},
                            {0x00, 0x05, 0x00, 0x00, 0x01, 'N'},
                            {0x01, 0x00, 0x05, 0x00, 0x00, 0x02, 'a', 'b'},
                            {0xFF, 0x00, 0x00, 0x00, 0x00, 0x00},
                            {0xFF, 0x00, 0x0B, 0x01, 0x02, 0x03, 0x04}});
  EXPECT_EQ(b.bytes(), expect);

  VerbResponseBuilder n;
  // Numbers take four bytes whatever their size: 258 becomes 00 00 01 02 and -1 becomes four times
  // 0xFF. The null cell and both aggregate marks keep the 6-byte cell header with length 0.
  n.unsignedCell(7, 258).signedCell(8, -1).nullCell(9).beginAggregate(0).endAggregate();
  EXPECT_EQ(n.bytes(), cat({{0x02, 0x00, 0x07, 0x00, 0x00, 0x04, 0x00, 0x00, 0x01, 0x02},
                            {0x03, 0x00, 0x08, 0x00, 0x00, 0x04, 0xFF, 0xFF, 0xFF, 0xFF},
                            {0xFD, 0x00, 0x09, 0x00, 0x00, 0x00},
                            {0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
                            {0xFE, 0x00, 0x00, 0x00, 0x00, 0x00}}));

  // The page given to the constructor applies to the texts only. The kind and length bytes stay
  // binary.
  VerbResponseBuilder eb(kCodePageEbcdic);
  eb.message("A");
  EXPECT_EQ(eb.bytes(), (Bytes{0x01, 0x00, 0x01, 0xC1}));
}

TEST(VerbResponse, SplitIntoVerbs) {
  Bytes stream;
  for (uint8_t i = 0; i < 10; ++i) stream.push_back(i);
  // The limit of 4 counts the payload without the header, so 10 bytes become pieces of 4, 4 and 2
  // in verbs of 8, 8 and 6 bytes. The cut goes by size alone, so a receiver has to join the
  // payloads before reading items from them.
  auto verbs = verbSplitAdmCmdResp(stream, 4);
  ASSERT_EQ(verbs.size(), 3u);
  EXPECT_EQ(verbs[0], (Bytes{0x00, 0x08, 0xF1, 0xA5, 0, 1, 2, 3}));
  EXPECT_EQ(verbs[2], (Bytes{0x00, 0x06, 0xF1, 0xA5, 8, 9}));
  // All 10 bytes fit under the limit of 100, giving one verb of 12 + 10 = 22 bytes. The 8 in byte
  // 2 shows that the extended header was used although the short one would do.
  auto ext = verbSplitAdmCmdResp(stream, 100, true);
  ASSERT_EQ(ext.size(), 1u);
  EXPECT_EQ(ext[0].size(), 22u);
  EXPECT_EQ(ext[0][2], 8);
}

}  // namespace
