// The files the user names: the name the system knows, and the text that
// reaches the file, under UTF-8, ISO-8859-15, ISO-8859-1 and C.
#include "platform/userfile.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/encodingof.h"

namespace {

class UserFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/vrt-userfile-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The bytes of the file at a path in the system's bytes.
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string dir;
};

TEST_F(UserFileTest, TheNameAndTheTextInTheLocalesEncoding) {
  const std::string folder = "/berichte-\xFC" "bersicht";  // as the client holds it
  const struct {
    const char* locale;
    std::string folder, file, text;
  } cases[] = {
      {"de_DE.UTF-8", "/berichte-\xC3\xBC" "bersicht", "/pools-\xC3\xBC" "bersicht.txt",
       "\xC3\x89" "A \xE2\x82\xAC\n"},
      {"de_DE.ISO-8859-15", "/berichte-\xFC" "bersicht", "/pools-\xFC" "bersicht.txt", "\xC9" "A \xA4\n"},
      {"de_DE.ISO-8859-1", "/berichte-\xFC" "bersicht", "/pools-\xFC" "bersicht.txt", "\xC9" "A ?\n"},
      {"C", "/berichte-\xFC" "bersicht", "/pools-\xFC" "bersicht.txt", "\xC9" "A \x80\n"},
  };
  for (const auto& c : cases) {
    EncodingOf locale(c.locale);
    std::filesystem::create_directory(dir + c.folder);
    const std::string name = dir + folder + "/pools-\xFC" "bersicht.txt";
    EXPECT_EQ(vrt::sys::SystemFileName(name), dir + c.folder + c.file);
    std::FILE* f = vrt::sys::OpenUserFile(name, false);
    ASSERT_NE(f, nullptr) << c.locale;
    std::fputs("\xC9" "A", f);
    std::fprintf(f, " %s\n", "\x80");
    ASSERT_EQ(std::fclose(f), 0);
    EXPECT_EQ(Bytes(dir + c.folder + c.file), c.text) << c.locale;
    // Appending adds to it; replacing starts it anew.
    f = vrt::sys::OpenUserFile(name, true);
    ASSERT_NE(f, nullptr);
    std::fputs("\xFC", f);
    ASSERT_EQ(std::fclose(f), 0);
    EXPECT_EQ(Bytes(dir + c.folder + c.file), c.text + sysToSystem("\xFC"));
    f = vrt::sys::OpenUserFile(name, false);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fclose(f), 0);
    EXPECT_EQ(Bytes(dir + c.folder + c.file), "");
    std::filesystem::remove_all(dir + c.folder);
  }
}

// A text longer than the stream's buffer reaches the file whole, wherever
// the buffer cuts it.
TEST_F(UserFileTest, ALongTextReachesTheFileWhole) {
  EncodingOf utf8("de_DE.UTF-8");
  std::string text;
  for (int i = 0; i < 100000; ++i) text += static_cast<char>(0x20 + i % 0xE0);
  std::FILE* f = vrt::sys::OpenUserFile(dir + "/long.txt", false);
  ASSERT_NE(f, nullptr);
  for (std::size_t at = 0; at < text.size(); at += 777) {
    const std::string piece = text.substr(at, 777);
    ASSERT_EQ(std::fwrite(piece.data(), 1, piece.size(), f), piece.size());
  }
  ASSERT_EQ(std::fclose(f), 0);
  const std::string got = Bytes(dir + "/long.txt");
  EXPECT_EQ(got, sysToSystem(text, SysEncoding::Utf8()));
  EXPECT_EQ(sysFromSystem(got, SysEncoding::Utf8()).text, text);
}

// A name with a character the locale's set lacks names no file: refused
// (EILSEQ), with nothing made, neither by that name nor with "?" in its
// place. The same name is a file's under a set that has the character.
TEST_F(UserFileTest, ANameTheSetCannotWriteIsRefused) {
  const std::string name = dir + "/Preis-\x80.txt";
  for (const char* locale : {"de_DE.ISO-8859-1", "de_DE.ISO-8859-15"}) {
    EncodingOf enc(locale);
    errno = 0;
    std::FILE* f = vrt::sys::OpenUserFile(name, false);
    if (std::string(locale) == "de_DE.ISO-8859-1") {
      EXPECT_EQ(f, nullptr);
      EXPECT_EQ(errno, EILSEQ);
      EXPECT_TRUE(std::filesystem::is_empty(dir));
    } else {
      ASSERT_NE(f, nullptr);
      ASSERT_EQ(std::fclose(f), 0);
      EXPECT_TRUE(std::filesystem::exists(dir + "/Preis-\xA4.txt"));
    }
  }
}

// A folder that is not there: no file, and the reason; a file the system
// cannot take: the close says so.
TEST_F(UserFileTest, FailuresAreReported) {
  for (const char* locale : {"de_DE.UTF-8", "de_DE.ISO-8859-1", "C"}) {
    EncodingOf enc(locale);
    errno = 0;
    EXPECT_EQ(vrt::sys::OpenUserFile(dir + "/none/x.txt", false), nullptr) << locale;
    EXPECT_EQ(errno, ENOENT) << locale;
    std::FILE* f = vrt::sys::OpenUserFile("/dev/full", false);
    ASSERT_NE(f, nullptr) << locale;
    std::fputs("\xC9" "A\n", f);
    EXPECT_NE(std::fclose(f), 0) << locale;
  }
}

}  // namespace
