// The stored-password service over the settings store's machine-wide part.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "platform/settings.h"
#include "session/options.h"
#include "session/pwstore.h"
#include "session/util.h"

namespace {

// Runs the stored-password service against a scratch settings folder, with NODE1 as the computer
// name and a scripted password prompt in place of a user. Each test goes through the service's own
// calls, while raw() reads the registry value directly, so that what is stored can be checked
// apart from what the service decodes. The prompt counter shows whether a password came from the
// store or from the callback. Settings root, client type and options outlive a single test, so
// SetUp sets them before InitNOTCA and TearDown puts them back. The last test needs none of this
// and checks the key arithmetic alone.
class PwStore : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vrt-pwstore-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    vrt::sys::SetSettingsRoot(dir_);
    poSetClientType(2);
    poSetDefaults();
    poOptions().computerName = "NODE1";
    // Tests script the prompt through answer_ and promptResult_; a nonzero result stands for a
    // failed prompt.
    s_.passwordCallback = [this](SessRecord&, char* buf) {
      ++prompts_;
      std::strcpy(buf, answer_.c_str());
      return promptResult_;
    };
    // Comes after the computer name is set; a test that changes the name calls it again to work
    // under the other node's key.
    InitNOTCA(s_);
  }
  void TearDown() override {
    vrt::sys::SetSettingsRoot("");
    poSetClientType(kClientTypeAdmin);
    poSetDefaults();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // The raw stored value, or "" when there is none.
  std::string raw() {
    HKEY key = nullptr;
    const std::string path = std::string(kPwNodesPath) + "\\NODE1";
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return "";
    BYTE data[256];
    DWORD type = 0, size = sizeof data;
    const LONG rc = RegQueryValueEx(key, "Password", nullptr, &type, data, &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS || type != REG_BINARY) return "";
    // Built with the explicit size because the enciphered bytes may include zeros.
    return std::string(reinterpret_cast<char*>(data), size);
  }

  std::string dir_;
  SessRecord s_;
  int prompts_ = 0;
  std::string answer_ = "PROMPTED";
  int promptResult_ = 0;
};

TEST_F(PwStore, RoundTripIsEncipheredAndOwnerOnly) {
  char pw[kSessPasswordBuffer] = {};
  EXPECT_EQ(RegReadPswd("NODE1", pw), kPwNotStored);
  ASSERT_EQ(RegWritePswd("NODE1", "SECRET"), 0);
  const std::string stored = raw();
  ASSERT_EQ(stored.size(), kPwStoredSize);
  EXPECT_EQ(stored.find("SECRET"), std::string::npos);
  ASSERT_EQ(RegReadPswd("NODE1", pw), 0);
  EXPECT_STREQ(pw, "SECRET");

  const std::string longest(63, 'Q');
  ASSERT_EQ(RegWritePswd("NODE1", longest.c_str()), 0);
  // The 63-character password takes as much room as the 6-character one, so the stored size does
  // not give away the length.
  EXPECT_EQ(raw().size(), kPwStoredSize);
  ASSERT_EQ(RegReadPswd("NODE1", pw), 0);
  EXPECT_EQ(std::string(pw), longest);

  for (const auto& e : std::filesystem::recursive_directory_iterator(dir_)) {
    struct stat st {};
    ASSERT_EQ(::lstat(e.path().c_str(), &st), 0);
    // Masks the group and other bits: mode 0600 gives 0, while 0640 would leave 040 and fail.
    EXPECT_EQ(st.st_mode & 077, 0u) << e.path();
  }

  // Another node's key cannot read it.
  poOptions().computerName = "NODE2";
  InitNOTCA(s_);
  std::memset(pw, 0, sizeof pw);
  // Reading with the wrong key may fail or yield other text; both pass, and only getting the
  // original password back is an error.
  if (RegReadPswd("NODE1", pw) == 0) {
    EXPECT_NE(std::string(pw), longest);
  }
}

TEST_F(PwStore, PromptWhenNothingStoredThenSave) {
  char pw[kSessPasswordBuffer] = {};
  // The result on success is the password's length, 8 for "PROMPTED".
  EXPECT_EQ(GetPasswordNOTCA(pw), 8);
  EXPECT_STREQ(pw, "PROMPTED");
  EXPECT_EQ(prompts_, 1);
  EXPECT_EQ(raw(), "");  // nothing written before the save
  EXPECT_EQ(SavePasswordNOTCA(pw), 0);
  EXPECT_EQ(raw().size(), kPwStoredSize);

  // Cleared so that the text checked below can only come from the second call.
  std::memset(pw, 0, sizeof pw);
  EXPECT_EQ(GetPasswordNOTCA(pw), 8);
  EXPECT_EQ(prompts_, 1);  // read from the store this time
  EXPECT_STREQ(pw, "PROMPTED");

  // A reset value counts as no password.
  EXPECT_EQ(RegResetPswd("NODE1"), 0);
  EXPECT_EQ(RegReadPswd("NODE1", pw), kPwNotStored);
  promptResult_ = -7;
  // With nothing stored, the callback's negative result is handed through unchanged.
  EXPECT_EQ(GetPasswordNOTCA(pw), -7);
  EXPECT_EQ(RegResetPswd("NOSUCHNODE"), 0);
}

TEST_F(PwStore, RegisterStoresOnlyWhenGenerated) {
  RegisterPswdNOTCA("NEWPW");
  EXPECT_EQ(raw(), "");  // PASSWORDACCESS PROMPT
  poOptions().passwordAccess = 2;
  RegisterPswdNOTCA("NEWPW");
  char pw[kSessPasswordBuffer] = {};
  ASSERT_EQ(RegReadPswd("NODE1", pw), 0);
  EXPECT_STREQ(pw, "NEWPW");

  // The administrator client never stores anything, also through the hook.
  RegResetPswd("NODE1");
  poSetClientType(kClientTypeAdmin);
  pwRegisterService();
  // The hook reports success even though this client type stores nothing, so the password change
  // itself does not fail.
  EXPECT_EQ(sessNewPassword(s_, "CHANGED"), 0);
  RegisterPswdNOTCA("CHANGED");
  EXPECT_EQ(RegReadPswd("NODE1", pw), kPwNotStored);
}

TEST_F(PwStore, GeneratedPasswords) {
  char cur[kSessPasswordBuffer] = {};
  char fresh[kPwGeneratedLength + 1] = {};
  // The store is empty here, so the current password comes from the prompt; the new one is only
  // returned, as the store still holds the current one afterwards.
  ASSERT_EQ(GeneratePswdNOTCA(cur, fresh), 0);
  EXPECT_STREQ(cur, "PROMPTED");
  EXPECT_EQ(std::strlen(fresh), kPwGeneratedLength);
  char back[kSessPasswordBuffer] = {};
  ASSERT_EQ(RegReadPswd("NODE1", back), 0);  // the current one was stored
  EXPECT_STREQ(back, "PROMPTED");

  std::set<char> seen;
  const std::string alphabet = kPwAlphabet;
  ASSERT_EQ(alphabet.size(), 41u);
  for (int i = 0; i < 400; ++i) {
    char p[kPwGeneratedLength + 1];
    ASSERT_TRUE(GenPswdChars(p, kPwGeneratedLength, kPwAlphabet));
    ASSERT_EQ(std::strlen(p), kPwGeneratedLength);
    for (char c : std::string(p)) {
      ASSERT_NE(alphabet.find(c), std::string::npos) << c;
      seen.insert(c);
    }
  }
  // With even draws each character is expected about 78 times (3200 / 41), so a missing one points
  // to the generator and not to chance.
  EXPECT_EQ(seen.size(), 41u);  // 3200 draws reach every character
}

TEST(PwKey, HashAndKey) {
  EXPECT_EQ(HashPswdKey("AB"), 65 * 66);
  std::uint8_t key[8];
  MakePswdKey("A", "B", key);  // "A@B": 65 * 64 * 66
  // The number is right-aligned in 8 bytes, padded with blanks and not terminated: 274560 has six
  // digits, so two blanks lead.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key), 8), "  274560");
  // Characters are signed: a byte above 127 turns the product negative.
  EXPECT_EQ(HashPswdKey("\xE9"), -23);
  MakePswdKey("\xE9", "", key);  // "\xE9@" : -23 * 64
  EXPECT_EQ(std::string(reinterpret_cast<char*>(key), 8), "   -1472");
  // The 32-bit product wraps before the remainder is taken.
  std::int32_t h = 1;
  const std::string text = "ZZZZZZZZZZ";
  for (char c : text) {
    // Multiplying as unsigned makes the wrap well defined; the cast back restores the sign before
    // the remainder. A remainder of 23860930 times 90 ('Z') is 2147483700, already past the signed
    // 32-bit maximum.
    h = static_cast<std::int32_t>(static_cast<std::uint32_t>(h) * static_cast<std::uint32_t>(c)) % kPwKeyModulusDefault;
  }
  EXPECT_EQ(HashPswdKey(text), h);
  pwSetKeyModulus(123);  // not 8 digits: refused
  EXPECT_EQ(pwKeyModulus(), kPwKeyModulusDefault);
}

}  // namespace
