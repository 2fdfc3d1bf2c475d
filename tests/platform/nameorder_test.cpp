// The order of names as the program makes it: on a thread of its own from
// when the main window is up, waited for at the first sort, stopped when
// another order is put in force or the program ends; and what the check of
// a locale's table found, kept in the user's cache folder, read back only
// when it is to the letter what the client would write for what it reads
// from the collator, from a folder and a file of the user's that no one
// else can write to; else the table is checked afresh and the file
// replaced where the folder is the user's.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCollator>
#include <QLocale>
#include <QString>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/namecollator.h"
#include "platform/nameorder.h"

namespace {

using vrt::textsort::MakeNameOrder;
using vrt::textsort::NameOrder;
using vrt::textsort::NameOrderNote;
using vrt::textsort::ResolveNameOrder;

// A folder of the test's own, gone with it.
class TempFolder {
 public:
  TempFolder() {
    char name[] = "/tmp/vrt-names-test-XXXXXX";
    if (::mkdtemp(name) != nullptr) path_ = name;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// Environment variables set (a value) or unset (none) while it lives.
class Environment {
 public:
  Environment(std::initializer_list<std::pair<const char*, std::optional<std::string>>> vars) {
    for (const auto& [name, value] : vars) {
      const char* was = std::getenv(name);
      saved_.push_back({name, was != nullptr ? std::optional<std::string>(was) : std::nullopt});
      if (value) ::setenv(name, value->c_str(), 1);
      else ::unsetenv(name);
    }
  }
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) ::setenv(name, value->c_str(), 1);
      else ::unsetenv(name);
    }
  }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// The one file in a folder, or "".
std::string OnlyFile(const std::string& folder) {
  std::string found;
  std::error_code ignored;
  for (const auto& e : std::filesystem::directory_iterator(folder, ignored)) {
    if (!found.empty()) return "";
    found = e.path().string();
  }
  return found;
}

// Names of the locale's letters, joined ones and accents among others.
std::vector<std::string> Names(unsigned seed) {
  const std::string letters = "aAcCdDhHlLsSzZyY'\x92\xB7-\xE9\xE0\xF4\xE4\xDF\xE6 \x01\xAD";
  std::mt19937 rng(seed);
  std::vector<std::string> t;
  for (int n = 0; n < 3000; ++n) {
    std::string s;
    for (int k = static_cast<int>(rng() % 9); k > 0; --k) {
      s += rng() % 4 == 0 ? static_cast<char>(rng() % 256) : letters[rng() % letters.size()];
    }
    t.push_back(s);
  }
  return t;
}

// The two orders sort the names alike.
void ExpectSameOrder(const NameOrder& a, const NameOrder& b, const char* what) {
  const std::vector<std::string> names = Names(29);
  const std::vector<std::string_view> views(names.begin(), names.end());
  EXPECT_EQ(vrt::textsort::SortedNames(views, a), vrt::textsort::SortedNames(views, b)) << what;
}

// The order of a locale made with a cache folder, and how it was made.
std::shared_ptr<const NameOrder> Made(const char* locale, const std::string& folder, NameOrderNote& note) {
  return MakeNameOrder(ResolveNameOrder(locale, folder), nullptr, &note);
}

// A cache folder of the test's own, with what the check of a locale's table
// found kept in it (file, its text good).
struct Kept {
  TempFolder dir;
  std::string folder = dir.Path() + "/vorn";
  std::string file, good;
  explicit Kept(const char* locale) {
    NameOrderNote note;
    if (dir.Path().empty()) return;
    Made(locale, folder, note);
    file = OnlyFile(folder);
    good = ReadAll(file);
  }
};

// What the check found is kept in a file of the cache folder (made for the
// user alone), and read back the next time: the same order, without the
// whole check.
TEST(NamesKept, WhatTheCheckFoundIsKeptAndReadBack) {
  const TempFolder dir;
  ASSERT_FALSE(dir.Path().empty());
  const std::string folder = dir.Path() + "/cache/vorn";
  for (const char* locale : {"de_DE.UTF-8", "hu_HU", "cy_GB", "fr_CA", "zh_CN"}) {
    NameOrderNote first, second;
    const std::shared_ptr<const NameOrder> made = Made(locale, folder, first);
    EXPECT_FALSE(first.kept) << locale;
    EXPECT_TRUE(made->ByTable()) << locale;
    const std::shared_ptr<const NameOrder> again = Made(locale, folder, second);
    EXPECT_TRUE(second.kept) << locale;
    EXPECT_TRUE(again->ByTable()) << locale;
    ExpectSameOrder(*made, *again, locale);
    ExpectSameOrder(*again, *vrt::textsort::NameOrderOf(locale), locale);
  }
  struct stat st {};
  ASSERT_EQ(::stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    ++files;
    ASSERT_EQ(::stat(e.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << e.path();
  }
  EXPECT_EQ(files, 5);
  // Without a cache folder, nothing is kept; one that cannot be made (a
  // file stands in its way) keeps nothing either.
  NameOrderNote none;
  EXPECT_TRUE(Made("de_DE", "", none)->ByTable());
  EXPECT_FALSE(none.kept);
  WriteAll(dir.Path() + "/file", "x");
  EXPECT_TRUE(Made("de_DE", dir.Path() + "/file/vorn", none)->ByTable());
  EXPECT_TRUE(Made("de_DE", dir.Path() + "/file/vorn", none)->ByTable());
  EXPECT_FALSE(none.kept);
}

// A kept file that is not, to the letter, what the client would write for
// this collator is passed over: the table is checked afresh, and the file
// replaced by what the check found.
TEST(NamesKept, AFileNotAsTheClientWritesItIsCheckedAfreshAndReplaced) {
  const Kept kept("hu_HU");
  ASSERT_FALSE(kept.file.empty());
  const std::string &folder = kept.folder, &file = kept.file, &good = kept.good;
  NameOrderNote note;
  const std::size_t together = good.find("\ntogether ") + 1;
  const std::size_t table = good.find("\ntable ") + 1;
  ASSERT_NE(together, 0u);
  ASSERT_NE(table, 0u);
  const std::size_t firstText = together + 9;  // the first text read together, in hex
  const std::size_t secondText = good.find(' ', firstText) + 1;
  const auto replaced = [&](std::size_t at, std::size_t n, const std::string& by) {
    return std::string(good).replace(at, n, by);
  };
  const struct {
    const char* what;
    std::string text;
  } bad[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() - 1)},
      {"a line more", good + "table 0\n"},
      {"a 0 byte in it", replaced(good.size() - 1, 0, std::string(1, '\0'))},
      {"the digest changed", replaced(good.size() - 2, 1, good[good.size() - 2] == '0' ? "1" : "0")},
      {"another form", replaced(good.find("names ") + 6, 1, "9")},
      {"another collator version", replaced(good.find(" collator ") + 10, 1, "9")},
      {"another locale", replaced(good.find("\nlocale ") + 8, 2, "de")},
      {"a text read together left out", replaced(firstText, secondText - firstText, "")},
      {"texts read together out of order", replaced(firstText, 0, "7a7a ")},
      {"a text read together twice", replaced(firstText, 0, good.substr(firstText, secondText - firstText))},
      {"a text read together of five bytes", replaced(firstText, 0, "6162636465 ")},
      {"a text read together of one byte", replaced(firstText, 0, "61 ")},
      {"a text read together not in hex", replaced(firstText, 4, "zz7a")},
      {"the table's line without its digest", replaced(table + 6, good.size() - table - 7, "")},
      {"a huge file", good + std::string(70000, ' ')},
  };
  for (const auto& b : bad) {
    WriteAll(file, b.text);
    const std::shared_ptr<const NameOrder> order = Made("hu_HU", folder, note);
    EXPECT_FALSE(note.kept) << b.what;
    EXPECT_TRUE(order->ByTable()) << b.what;
    EXPECT_EQ(ReadAll(file), good) << b.what;
  }
  // A link in the file's place is not followed (it is replaced); a folder
  // in its place stays, and the order is made all the same.
  WriteAll(kept.dir.Path() + "/elsewhere", good);
  std::filesystem::remove(file);
  std::filesystem::create_symlink(kept.dir.Path() + "/elsewhere", file);
  Made("hu_HU", folder, note);
  EXPECT_FALSE(note.kept);
  EXPECT_FALSE(std::filesystem::is_symlink(file));
  EXPECT_EQ(ReadAll(file), good);
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  EXPECT_TRUE(Made("hu_HU", folder, note)->ByTable());
  EXPECT_FALSE(note.kept);
}

// A kept file whose texts read together are not the collator's is not
// taken, even with the digest of the table read with those texts: a
// Hungarian table without cs would sort CSABA among c and s, where the
// toolkit sorts it after CZ.
TEST(NamesKept, AListOfJoinedTextsOtherThanTheCollatorsIsNotTaken) {
  const Kept kept("hu_HU");
  ASSERT_FALSE(kept.file.empty());
  const std::string &folder = kept.folder, &file = kept.file, &good = kept.good;
  NameOrderNote note;
  std::vector<std::string> shorter;
  for (const std::string& t : vrt::textsort::TextsReadTogether("hu_HU")) {
    std::string lower = t;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.find("cs") == std::string::npos) shorter.push_back(t);
  }
  const std::string bad = vrt::textsort::KeptTableText(ResolveNameOrder("hu_HU", folder), shorter);
  ASSERT_FALSE(bad.empty());
  ASSERT_NE(bad, good);
  WriteAll(file, bad);
  const std::shared_ptr<const NameOrder> order = Made("hu_HU", folder, note);
  EXPECT_FALSE(note.kept);
  EXPECT_TRUE(order->ByTable());
  EXPECT_EQ(ReadAll(file), good);
  QCollator collator{QLocale(QStringLiteral("hu_HU"))};
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  for (const char* other : {"CZUCZOR", "CSUKA", "cz", "csz", "dzsem"}) {
    const int want = collator.compare(QStringLiteral("CSABA"), QString::fromLatin1(other));
    EXPECT_EQ(order->Compare("CSABA", other) < 0, want < 0) << other;
    EXPECT_EQ(order->Compare("CSABA", other) > 0, want > 0) << other;
  }
  EXPECT_GT(order->Compare("CSABA", "CZUCZOR"), 0);
}

// What is kept is taken only from a folder and a file that are the user's
// and that neither the group nor others can write to (a link is not
// followed). A refused folder is left as it is: nothing is written into
// it. A refused file in the user's own folder is replaced by a file of the
// user's alone. The order is made afresh either way.
TEST(NamesKept, OnlyTheUsersOwnFolderAndFileAreTaken) {
  const Kept kept("de_DE");
  ASSERT_FALSE(kept.file.empty());
  const std::string &folder = kept.folder, &file = kept.file, &good = kept.good;
  NameOrderNote note;
  // The collator's keys, kept to the letter: taken wherever they may be.
  const std::string keys = good.substr(0, good.find("\ntable ") + 1) + "keys\n";
  const uid_t me = ::geteuid();
  const uid_t other = 12345;  // another user (the tests may run as root, who can give files away)
  const std::string link = kept.dir.Path() + "/link";
  std::filesystem::create_directory_symlink(folder, link);
  const struct {
    const char* what;
    const std::string& path;  // the cache folder the order is made with
    mode_t folderMode;
    uid_t folderOwner;
    mode_t fileMode;
    uid_t fileOwner;
    bool taken, folderRefused;
  } cases[] = {
      {"the user's own", folder, 0700, me, 0600, me, true, false},
      {"a folder others can read", folder, 0755, me, 0644, me, true, false},
      {"a folder the group can write to", folder, 0770, me, 0600, me, false, true},
      {"a folder others can write to", folder, 0707, me, 0600, me, false, true},
      {"a folder of another user", folder, 0700, other, 0600, me, false, true},
      {"a link to the user's own folder", link, 0700, me, 0600, me, false, true},
      {"a file the group can write to", folder, 0700, me, 0660, me, false, false},
      {"a file others can write to", folder, 0700, me, 0602, me, false, false},
      {"a file of another user", folder, 0700, me, 0600, other, false, false},
  };
  for (const auto& c : cases) {
    if ((c.folderOwner != me || c.fileOwner != me) && me != 0) continue;  // only root gives files away
    WriteAll(file, keys);
    ASSERT_EQ(::chmod(file.c_str(), c.fileMode), 0) << c.what;
    ASSERT_EQ(::chown(file.c_str(), c.fileOwner, static_cast<gid_t>(-1)), 0) << c.what;
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0) << c.what;
    ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, static_cast<gid_t>(-1)), 0) << c.what;
    const std::shared_ptr<const NameOrder> order = Made("de_DE", c.path, note);
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);
    ASSERT_EQ(::chown(folder.c_str(), me, static_cast<gid_t>(-1)), 0);
    EXPECT_EQ(note.kept, c.taken) << c.what;
    EXPECT_NE(order->ByTable(), c.taken) << c.what;  // the kept verdict said "keys"
    EXPECT_EQ(OnlyFile(folder), file) << c.what;
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0) << c.what;
    if (c.taken || c.folderRefused) {
      EXPECT_EQ(ReadAll(file), keys) << c.what;
      EXPECT_EQ(st.st_uid, c.fileOwner) << c.what;
    } else {
      EXPECT_EQ(ReadAll(file), good) << c.what;
      EXPECT_EQ(st.st_uid, me) << c.what;
      EXPECT_EQ(st.st_mode & 0777, 0600u) << c.what;
    }
  }
}

// Where the check found that no table follows the collator, the file says
// so ("keys"), and the order is then the collator's own keys: the same
// order, made without a table.
TEST(NamesKept, AFileOfTheCollatorsKeysSortsByThem) {
  const TempFolder dir;
  ASSERT_FALSE(dir.Path().empty());
  const std::string folder = dir.Path() + "/vorn";
  for (const char* locale : {"de_DE", "hu_HU", "fr_CA", "zh_CN"}) {
    NameOrderNote note;
    const std::shared_ptr<const NameOrder> table = Made(locale, folder, note);
    const std::string file = OnlyFile(folder);
    const std::string good = ReadAll(file);
    const std::size_t at = good.find("\ntable ");
    ASSERT_NE(at, std::string::npos) << locale;
    WriteAll(file, good.substr(0, at + 1) + "keys\n");
    const std::shared_ptr<const NameOrder> keys = Made(locale, folder, note);
    EXPECT_TRUE(note.kept) << locale;
    EXPECT_FALSE(keys->ByTable()) << locale;
    EXPECT_FALSE(keys->ByRanks()) << locale;
    ExpectSameOrder(*table, *keys, locale);
    std::filesystem::remove(file);
  }
}

// The cache folder: $XDG_CACHE_HOME/vorn, else $HOME/.cache/vorn, each only
// when it names a folder from the root.
TEST(NamesKept, TheCacheFolderIsTheUsers) {
  const struct {
    std::optional<std::string> cache, home;
    const char* want;
  } cases[] = {
      {"/c", "/h", "/c/vorn"},
      {"", "/h", "/h/.cache/vorn"},
      {"relative", "/h", "/h/.cache/vorn"},
      {std::nullopt, "/h", "/h/.cache/vorn"},
      {std::nullopt, "relative", ""},
      {std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const Environment env{{"XDG_CACHE_HOME", c.cache}, {"HOME", c.home}};
    EXPECT_EQ(vrt::textsort::NamesCacheFolder(), c.want);
  }
}

// Leaves the test program's own order in force (the case-blind order of
// its C.UTF-8 environment) whatever a test did.
class NamesInForce : public ::testing::Test {
 protected:
  void TearDown() override { vrt::textsort::UseNames(vrt::textsort::NameOrderOf("C")); }
  TempFolder dir;
};

// Made on a thread of its own from PrepareNames on; the first sort waits
// for it. Another order put in force first stops it.
TEST_F(NamesInForce, PreparedOnAThreadAndWaitedForAtTheFirstSort) {
  ASSERT_FALSE(dir.Path().empty());
  const Environment env{{"LC_ALL", "de_DE.UTF-8"}, {"XDG_CACHE_HOME", dir.Path()}};
  vrt::textsort::ForgetNames();
  vrt::textsort::PrepareNames();
  vrt::textsort::PrepareNames();  // one thread only
  EXPECT_EQ(vrt::textsort::Names().Locale(), "de_DE");
  EXPECT_TRUE(vrt::textsort::Names().ByTable());
  EXPECT_LT(vrt::textsort::CompareNames("\xC9" "A", "EB"), 0);
  EXPECT_FALSE(OnlyFile(dir.Path() + "/vorn").empty());
  // Again, what was kept read back; and stopped by UseNames.
  vrt::textsort::ForgetNames();
  vrt::textsort::PrepareNames();
  vrt::textsort::UseNames(vrt::textsort::NameOrderOf("sv_SE"));
  EXPECT_EQ(vrt::textsort::Names().Locale(), "sv_SE");
  // Without PrepareNames, the first sort makes it.
  vrt::textsort::ForgetNames();
  EXPECT_EQ(vrt::textsort::Names().Locale(), "de_DE");
  // The case-blind order is put in force at once.
  const Environment c{{"LC_ALL", "C.UTF-8"}};
  vrt::textsort::ForgetNames();
  vrt::textsort::PrepareNames();
  EXPECT_TRUE(vrt::textsort::Names().ByRanks());
}

// The program ends (exit, with the run-time's end and the statics' going)
// while the order is being made (nothing kept: the whole check runs), or
// after: the thread is stopped and waited for, and the process ends as
// asked with nothing reported.
TEST(NamesAtTheEnd, TheProgramEndsWhileTheOrderIsMade) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Environment env{{"LC_ALL", "hu_HU.UTF-8"}, {"XDG_CACHE_HOME", std::nullopt}, {"HOME", std::nullopt}};
  EXPECT_EXIT(
      {
        vrt::textsort::ForgetNames();
        vrt::textsort::PrepareNames();
        std::exit(7);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EXIT(
      {
        vrt::textsort::ForgetNames();
        vrt::textsort::PrepareNames();
        if (!vrt::textsort::Names().ByTable()) std::exit(1);
        std::exit(7);
      },
      ::testing::ExitedWithCode(7), "");
}

}  // namespace
