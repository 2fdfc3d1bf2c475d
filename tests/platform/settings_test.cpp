// The settings store: result codes, files, atomic writes, permissions.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/settings.h"
#include "platform/sysinfo.h"

namespace {

// Runs the registry calls against a store made of ordinary files, and checks both the result codes
// and what lies on disk. SetUp points the store at a fresh temporary directory; TearDown lets go
// of that root before it deletes the directory. A key is a directory with a lower-case name, and
// its values share one file named .values, so tests write through the calls and then inspect or
// damage that file. The clock and the XDG variables belong to the whole process, and a test that
// changes them restores them at its end.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vrtregXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = tmpl;
    vrt::sys::SetSettingsRoot(root);
  }
  void TearDown() override {
    vrt::sys::SetSettingsRoot("");
    std::string cmd = "rm -rf '" + root + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  // The size passed includes the NUL, as REG_SZ data should: "vrtprint.txt" has 12 characters and
  // is stored as 13 bytes.
  static LONG SetText(HKEY k, const char* name, const std::string& v) {
    return RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()), static_cast<DWORD>(v.size() + 1));
  }
  // Dot files are listed too, since only the two directory entries are skipped. A directory that
  // cannot be opened gives an empty list, and the order is whatever readdir yields.
  static std::vector<std::string> Files(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = opendir(dir.c_str())) {
      while (dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") out.push_back(e->d_name);
      closedir(d);
    }
    return out;
  }
  std::string root;
  const char* path = "Software\\Ostrane\\VORN\\CurrentVersion\\AdminClient\\ALPHA";
};

TEST_F(SettingsTest, CreateWriteReadAndSizes) {
  HKEY k = nullptr;
  DWORD disp = 0;
  // One call creates the missing levels of the path, and disp tells a new key from one that was
  // there.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, "vrtadm", 0, KEY_ALL_ACCESS, nullptr, &k, &disp), ERROR_SUCCESS);
  EXPECT_EQ(disp, REG_CREATED_NEW_KEY);
  ASSERT_EQ(SetText(k, "prtfilename", "vrtprint.txt"), ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(k), ERROR_SUCCESS);

  // Names of keys and values are compared without regard to case.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software\\OSTRANE\\vorn\\CurrentVersion\\AdminClient\\alpha", 0, KEY_READ, &k),
            ERROR_SUCCESS);
  DWORD type = 0;
  DWORD size = 0;
  // A null buffer asks for the type and size alone, so the caller can make room before the real
  // read.
  ASSERT_EQ(RegQueryValueEx(k, "PRTFILENAME", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 13u);  // with its NUL
  char small[4];
  DWORD smallSize = sizeof small;
  // Too small a buffer is an error, but the size still goes from 4 to the 13 bytes needed.
  EXPECT_EQ(RegQueryValueEx(k, "prtfilename", nullptr, &type, reinterpret_cast<BYTE*>(small), &smallSize), ERROR_MORE_DATA);
  EXPECT_EQ(smallSize, 13u);
  std::string buf(size, 'x');
  ASSERT_EQ(RegQueryValueEx(k, "prtfilename", nullptr, &type, reinterpret_cast<BYTE*>(buf.data()), &size), ERROR_SUCCESS);
  // The length is given because the comparison has to cover the closing NUL as well.
  EXPECT_EQ(buf, std::string("vrtprint.txt\0", 13));
  EXPECT_EQ(RegQueryValueEx(k, "listfilename", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteValue(k, "prtfilename"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValue(k, "prtfilename"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(k);

  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, &disp), ERROR_SUCCESS);
  EXPECT_EQ(disp, REG_OPENED_EXISTING_KEY);
  DWORD number = 0x01020304;
  EXPECT_EQ(RegSetValueEx(k, "n", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4), ERROR_SUCCESS);
  DWORD back = 0;
  // The size goes in as the room in the buffer and comes out as the length of the data, so it is
  // set anew before the read.
  size = 4;
  EXPECT_EQ(RegQueryValueEx(k, "n", nullptr, &type, reinterpret_cast<BYTE*>(&back), &size), ERROR_SUCCESS);
  EXPECT_EQ(back, number);
  EXPECT_EQ(type, REG_DWORD);
  RegCloseKey(k);

  std::string text;
  EXPECT_EQ(vrt::sys::WriteSettingText(HKEY_LOCAL_MACHINE, "SOFTWARE\\X", "v", "machine"), ERROR_SUCCESS);
  EXPECT_EQ(vrt::sys::ReadSettingText(HKEY_LOCAL_MACHINE, "SOFTWARE\\X", "v", text), ERROR_SUCCESS);
  EXPECT_EQ(text, "machine");
  // The two roots are separate stores: the same path and name written under the machine root is
  // not found under the user's.
  EXPECT_EQ(vrt::sys::ReadSettingText(HKEY_CURRENT_USER, "SOFTWARE\\X", "v", text), ERROR_FILE_NOT_FOUND);
}

TEST_F(SettingsTest, BadKeysAndHandles) {
  HKEY k = nullptr;
  // Opening never creates a key, and a failed open leaves no handle behind.
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Nothing", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(k, nullptr);
  // A leading backslash, an empty name between two backslashes and a control character each make
  // the path invalid.
  const char* bad[] = {"\\Software", "Software\\\\Ostrane", "a\x01b"};
  for (const char* p : bad) {
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, p, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), ERROR_BADKEY) << p;
  }
  HKEY bogus = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x7777));
  EXPECT_EQ(RegOpenKeyEx(bogus, "x", 0, KEY_READ, &k), ERROR_BADKEY);
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), ERROR_SUCCESS);
  ASSERT_EQ(RegCloseKey(k), ERROR_SUCCESS);
  // Closing takes the handle by value, so k keeps its old number, and the store has to refuse it
  // from now on in every call below.
  EXPECT_EQ(RegCloseKey(k), ERROR_BADKEY);
  EXPECT_EQ(SetText(k, "v", "x"), ERROR_BADKEY);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(k, "v", nullptr, nullptr, nullptr, &size), ERROR_BADKEY);
  // Names cannot climb out of the store.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "..\\..\\escape", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), ERROR_SUCCESS);
  RegCloseKey(k);
  struct stat st{};
  // The user's keys lie in root/HKCU. If the dots were followed, two steps up would land beside
  // root and one step up in root itself; the call succeeds, yet neither place has the directory.
  EXPECT_NE(stat((root + "/../escape").c_str(), &st), 0);
  EXPECT_NE(stat((root + "/escape").c_str(), &st), 0);
}

TEST_F(SettingsTest, DamagedFileIsReportedOnceAndKeptAsideUnderADatedName) {
  // A fixed clock makes the name of the kept file predictable: this instant is 20261214-093000 in
  // UTC.
  vrt::sys::SetClock([] { return std::time_t{1797240600}; });  // 2026-12-14 09:30:00 UTC
  const std::string dir = root + "/HKCU/k", file = dir + "/.values";
  const std::string kept = file + ".damaged-20261214-093000";
  struct Case {
    const char* why;
    std::string body;
  };
  // Each body fails in its own way. The last is built with a length of 3 because it contains a
  // NUL, at which a plain literal would end.
  const Case cases[] = {{"no header", "garbage that is not a value file\n"},
                        {"bad hex", "VRTREG1\n616 1 zz\n"},
                        {"a word too many", "VRTREG1\n61 1 31 32\n"},
                        {"binary", std::string("\x01\x00\xff", 3)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ASSERT_EQ(vrt::sys::WriteSettingText(HKEY_CURRENT_USER, "K", "a", "1"), ERROR_SUCCESS);
    // The key was written just before, so its directory exists. The temporary stream closes at the
    // end of the statement, which puts the damage on disk before the next read.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << c.body;
    // Reports left from earlier are dropped here, so the count of 1 below belongs to this case
    // alone.
    vrt::sys::TakeSettingsDamage();
    std::string text = "before";
    // Met once: reported, and the damaged file kept as it was.
    EXPECT_EQ(vrt::sys::ReadSettingText(HKEY_CURRENT_USER, "K", "a", text), ERROR_REGISTRY_CORRUPT);
    // A failed read leaves the caller's text as it was.
    EXPECT_EQ(text, "before");
    std::ifstream in(kept, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.body);
    const std::vector<vrt::sys::SettingsDamage> damage = vrt::sys::TakeSettingsDamage();
    ASSERT_EQ(damage.size(), 1u);
    EXPECT_EQ(damage[0].file, file);
    EXPECT_EQ(damage[0].keptAs, kept);
    // Then the key is empty and takes new values; nothing more is reported.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(vrt::sys::ReadSettingText(HKEY_CURRENT_USER, "K", "a", text), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(vrt::sys::WriteSettingText(HKEY_CURRENT_USER, "K", "b", "2"), ERROR_SUCCESS);
    EXPECT_EQ(vrt::sys::ReadSettingText(HKEY_CURRENT_USER, "K", "b", text), ERROR_SUCCESS);
    EXPECT_EQ(text, "2");
    EXPECT_TRUE(vrt::sys::TakeSettingsDamage().empty());
    // The clock stands still, so the next case needs this same name to be free.
    ASSERT_EQ(std::remove(kept.c_str()), 0);
  }
  // A second damage within the same second keeps the first one's file.
  for (const char* suffix : {"", "-2"}) {
    std::ofstream(file, std::ios::trunc) << "damaged\n";
    HKEY key = nullptr;
    // Opening succeeds although the file is damaged: the damage is met when values are read or
    // written, not here.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "K", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
    EXPECT_EQ(SetText(key, "c", "3"), ERROR_REGISTRY_CORRUPT);  // a write meets it too
    RegCloseKey(key);
    struct stat st{};
    EXPECT_EQ(stat((kept + suffix).c_str(), &st), 0) << suffix;
  }
  vrt::sys::SetClock(nullptr);
}

TEST_F(SettingsTest, WritesAreAtomicAndOwnerOnly) {
  for (int i = 0; i < 20; ++i)
    ASSERT_EQ(vrt::sys::WriteSettingText(HKEY_CURRENT_USER, "A\\B", "v" + std::to_string(i % 3), std::to_string(i)),
              ERROR_SUCCESS);
  const std::string dir = root + "/HKCU/a/b";
  // Only the value file may remain after twenty writes to it.
  EXPECT_EQ(Files(dir), (std::vector<std::string>{".values"}));  // no temporary left behind
  struct stat st{};
  ASSERT_EQ(stat(dir.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: 0700 lets the owner alone enter
  // the directory.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((root + "/HKCU").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((dir + "/.values").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string text;
  ASSERT_EQ(vrt::sys::ReadSettingText(HKEY_CURRENT_USER, "a\\b", "V1", text), ERROR_SUCCESS);
  // The names cycle through v0, v1 and v2, and 19 % 3 is 1, so the last write went to v1. The read
  // also uses other letter case than the writes did.
  EXPECT_EQ(text, "19");
  // Values survive in the file, not in memory: a new handle sees them.
  HKEY k = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A\\B", 0, KEY_READ, &k), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueEx(k, "v0", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  RegCloseKey(k);
  // A key with subkeys stays; an empty one goes.
  ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "A", 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
  // Deleting does not reach down into subkeys: A is refused while B exists. B goes although it
  // still holds three values, as values do not stand in the way.
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "A"), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKey(k, "B"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(k, "B"), ERROR_FILE_NOT_FOUND);
  RegCloseKey(k);
}

TEST_F(SettingsTest, RootsFollowTheXdgDirectories) {
  // A root that was set outranks the environment, so it is cleared first to let the variables
  // decide.
  vrt::sys::SetSettingsRoot("");
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const char* oldData = std::getenv("XDG_DATA_HOME");
  // The values are copied because setenv may overwrite or free the text that getenv pointed to.
  std::string savedConfig = oldConfig ? oldConfig : "";
  std::string savedData = oldData ? oldData : "";
  setenv("XDG_CONFIG_HOME", (root + "/cfg").c_str(), 1);
  // The XDG rules accept absolute paths only, so this one is passed over for the default below the
  // home directory.
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(vrt::sys::SettingsRootOf(HKEY_CURRENT_USER), root + "/cfg/vorn/registry/HKCU");
  // The home directory differs between machines, so only the tail of the path is compared.
  EXPECT_NE(vrt::sys::SettingsRootOf(HKEY_LOCAL_MACHINE).find("/.local/share/vorn/registry/HKLM"), std::string::npos);
  ASSERT_EQ(vrt::sys::WriteSettingText(HKEY_CURRENT_USER, "K", "a", "1"), ERROR_SUCCESS);
  struct stat st{};
  EXPECT_EQ(stat((root + "/cfg/vorn/registry/HKCU/k/.values").c_str(), &st), 0);
  // The old pointer serves only to tell whether the variable was set; an unset one is removed
  // again and not left as an empty string.
  if (oldConfig) setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
  if (oldData) setenv("XDG_DATA_HOME", savedData.c_str(), 1); else unsetenv("XDG_DATA_HOME");
}

}  // namespace
