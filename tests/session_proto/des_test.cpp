// DES-CBC: known answers of the published standard, the partial-block rule,
// key derivation from a password and the fixed-key settings.
#include "session/des.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> hex(const char* h) {
  std::vector<uint8_t> out;
  for (size_t i = 0; h[i] && h[i + 1]; i += 2) {
    if (h[i] == ' ') { --i; continue; }
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(h + i, 2), nullptr, 16)));
  }
  return out;
}

std::vector<uint8_t> bytes(const char* s) { return {s, s + std::strlen(s)}; }

class DesTest : public ::testing::Test {
 protected:
  void TearDown() override { desResetSettings(); }
};

struct Kat {
  const char* key;
  const char* iv;
  const char* plain;
  const char* cipher;
};

TEST_F(DesTest, KnownAnswers) {
  const Kat kats[] = {
      // Single block (CBC with a zero vector is the plain block cipher).
      {"133457799BBCDFF1", "0000000000000000", "0123456789ABCDEF", "85E813540F0AB405"},
      // Variable-plaintext known answers, key with only parity bits set.
      {"0101010101010101", "0000000000000000", "8000000000000000", "95F8A5E5DD31D900"},
      {"0101010101010101", "0000000000000000", "4000000000000000", "DD7F121CA5015619"},
      // Parity bits are ignored: an all-zero key is the same key.
      {"0000000000000000", "0000000000000000", "8000000000000000", "95F8A5E5DD31D900"},
      // The CBC example of the modes-of-operation standard: "Now is the time for all ".
      {"0123456789ABCDEF", "1234567890ABCDEF", "4E6F77206973207468652074696D6520666F7220616C6C20",
       "E5C7CDDE872BF27C43E934008C389C0F683788499A7C05F6"},
  };
  for (const auto& k : kats) {
    auto key = hex(k.key), iv = hex(k.iv), data = hex(k.plain);
    desCBC(kDesEncipher, key.data(), iv.data(), data.data(), data.size());
    EXPECT_EQ(data, hex(k.cipher)) << k.key << " " << k.plain;
    desCBC(kDesDecipher, key.data(), iv.data(), data.data(), data.size());
    EXPECT_EQ(data, hex(k.plain)) << k.key << " " << k.plain;
  }
}

TEST_F(DesTest, PartialBlockWithoutWholeBlockUsesTheVector) {
  // With no whole block the tail is XORed with DES(key, vector).
  auto key = hex("0101010101010101"), iv = hex("8000000000000000");
  auto data = bytes("HELLO");
  desCBC(kDesEncipher, key.data(), iv.data(), data.data(), data.size());
  auto expect = hex("95F8A5E5DD");
  for (int i = 0; i < 5; ++i) expect[i] ^= static_cast<uint8_t>("HELLO"[i]);
  EXPECT_EQ(data, expect);
  desCBC(kDesDecipher, key.data(), iv.data(), data.data(), data.size());
  EXPECT_EQ(data, bytes("HELLO"));
}

TEST_F(DesTest, PartialBlockBehindWholeBlocksUsesTheLastCipherBlock) {
  // "Now is the ti": one whole block, then 5 bytes XORed with DES(key, C1).
  auto key = hex("0123456789ABCDEF"), iv = hex("1234567890ABCDEF");
  auto data = bytes("Now is the ti");
  desCBC(kDesEncipher, key.data(), iv.data(), data.data(), data.size());
  // C1 is the first block of the standard's example; DES(key, C1) is the
  // second CBC block of C1's plaintext followed by a zero block.
  auto probe = bytes("Now is t");
  probe.resize(16, 0);
  desCBC(kDesEncipher, key.data(), iv.data(), probe.data(), probe.size());
  ASSERT_EQ(std::vector<uint8_t>(probe.begin(), probe.begin() + 8), hex("E5C7CDDE872BF27C"));
  std::vector<uint8_t> expect(probe.begin(), probe.begin() + 8);
  for (int i = 0; i < 5; ++i) expect.push_back(static_cast<uint8_t>("he ti"[i] ^ probe[8 + i]));
  EXPECT_EQ(data, expect);
  desCBC(kDesDecipher, key.data(), iv.data(), data.data(), data.size());
  EXPECT_EQ(data, bytes("Now is the ti"));
}

TEST_F(DesTest, RoundTripsEveryLengthAndTouchesNothingBehind) {
  auto key = hex("0123456789ABCDEF"), iv = hex("1234567890ABCDEF");
  for (size_t len = 0; len <= 40; ++len) {
    std::vector<uint8_t> buf(len + 8, 0xEE);
    for (size_t i = 0; i < len; ++i) buf[i] = static_cast<uint8_t>(i * 7 + 1);
    auto orig = buf;
    desCBC(kDesEncipher, key.data(), iv.data(), buf.data(), len);
    for (size_t i = len; i < buf.size(); ++i) ASSERT_EQ(buf[i], 0xEE) << len;
    if (len) {
      EXPECT_NE(buf, orig) << len;
    }
    desCBC(kDesDecipher, key.data(), iv.data(), buf.data(), len);
    EXPECT_EQ(buf, orig) << len;
  }
}

TEST_F(DesTest, KeysSharingHalfTheirBytesGetTheirOwnSchedule) {
  auto iv = hex("0000000000000000");
  const char* keys[] = {"0123456789ABCDEF", "01234567FEDCBA98", "7654321089ABCDEF", "0123456789ABCDEF"};
  std::vector<std::vector<uint8_t>> out;
  for (const char* k : keys) {
    auto key = hex(k);
    auto data = hex("4E6F772069732074");
    desCBC(kDesEncipher, key.data(), iv.data(), data.data(), data.size());
    out.push_back(data);
  }
  EXPECT_EQ(out[0], hex("3FA40E8A984D4815"));
  EXPECT_NE(out[1], out[0]);
  EXPECT_NE(out[2], out[0]);
  EXPECT_EQ(out[3], out[0]);
}

TEST_F(DesTest, KeyFromPasswordIsTheLastBlockUnderTheFixedKey) {
  DesSettings s{};
  std::memcpy(s.fixedKey, hex("0123456789ABCDEF").data(), 8);
  std::memcpy(s.fixedIV, hex("1234567890ABCDEF").data(), 8);
  desSetSettings(s);
  uint8_t key[8];
  // An 8-character password is one block.
  ASSERT_TRUE(desUtEncKey(reinterpret_cast<const uint8_t*>("Now is t"), 8, key));
  EXPECT_EQ(std::vector<uint8_t>(key, key + 8), hex("E5C7CDDE872BF27C"));
  // 24 characters: three blocks, the key is the last cipher block.
  ASSERT_TRUE(desUtEncKey(reinterpret_cast<const uint8_t*>("Now is the time for all "), 24, key));
  EXPECT_EQ(std::vector<uint8_t>(key, key + 8), hex("683788499A7C05F6"));
  // A trailing zero byte makes the block 16 bytes long: another key.
  ASSERT_TRUE(desUtEncKey(reinterpret_cast<const uint8_t*>("Now is t\0"), 9, key));
  EXPECT_NE(std::vector<uint8_t>(key, key + 8), hex("E5C7CDDE872BF27C"));
  // Shorter passwords are zero-padded: "Now is" and "Now is\0\0" agree.
  uint8_t k6[8], k8[8];
  ASSERT_TRUE(desUtEncKey(reinterpret_cast<const uint8_t*>("Now is"), 6, k6));
  ASSERT_TRUE(desUtEncKey(reinterpret_cast<const uint8_t*>("Now is\0\0"), 8, k8));
  EXPECT_EQ(0, std::memcmp(k6, k8, 8));
  EXPECT_FALSE(desUtEncKey(reinterpret_cast<const uint8_t*>(""), 0, key));
}

TEST_F(DesTest, DefaultSettingsAndSettingsFile) {
  EXPECT_EQ(0, std::memcmp(desSettings().fixedKey, kDesDefaultKey, 8));
  EXPECT_EQ(0, std::memcmp(desSettings().fixedIV, kDesDefaultIV, 8));
  std::string path = ::testing::TempDir() + "des_settings_test.cfg";
  {
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs("# shared with the server\nKEY 0123456789abcdef\n\niv=1234567890ABCDEF\n", f);
    std::fclose(f);
  }
  ASSERT_EQ(0, desReadSettingsFile(path.c_str()));
  EXPECT_EQ(std::vector<uint8_t>(desSettings().fixedKey, desSettings().fixedKey + 8), hex("0123456789ABCDEF"));
  EXPECT_EQ(std::vector<uint8_t>(desSettings().fixedIV, desSettings().fixedIV + 8), hex("1234567890ABCDEF"));
  {
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs("KEY 0123\n", f);
    std::fclose(f);
  }
  desResetSettings();
  EXPECT_EQ(14, desReadSettingsFile(path.c_str()));
  EXPECT_EQ(0, std::memcmp(desSettings().fixedKey, kDesDefaultKey, 8));  // unchanged
  EXPECT_EQ(12, desReadSettingsFile((path + ".missing").c_str()));
  std::remove(path.c_str());
}

TEST_F(DesTest, RandomValuesDiffer) {
  uint8_t a[8], b[8];
  ASSERT_EQ(0, desUtRandKey(a));
  ASSERT_EQ(0, desUtRandKey(b));
  EXPECT_NE(0, std::memcmp(a, b, 8));
}

}  // namespace
