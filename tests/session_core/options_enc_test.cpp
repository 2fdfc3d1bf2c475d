// The options in the system's encoding: arguments and options-file lines
// read in the locale's encoding, values the client cannot hold refused,
// paths kept in the system's bytes, and the texts shown of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "session/options.h"
#include "session/secrets.h"
#include "tests/encodingof.h"

namespace {

namespace fs = std::filesystem;

class OptionsEncodingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("VRT_CONFIG");
    poSetHooks(PoHooks{});
    poSetClientType(kClientTypeAdmin);
    poSetDefaults();
    dir_ = fs::temp_directory_path() / ("vrt_optenc_" + std::to_string(getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    unsetenv("VRT_CONFIG");
    poSetHooks(PoHooks{});
    poSetDefaults();
    fs::remove_all(dir_);
  }
  int ReadFile(const std::string& text, int& line, std::string& keyword) {
    const fs::path p = dir_ / "enc.opt";
    std::ofstream(p, std::ios::binary) << text;
    setenv("VRT_CONFIG", p.c_str(), 1);
    std::string file;
    return poProcOptions(line, keyword, file);
  }
  fs::path dir_;
};

constexpr char kUtf8Name[] = "M\xC3\xBCller";       // "Müller" in UTF-8
constexpr char kLatin1Name[] = "M\xFCller";         // the same in the client's bytes
constexpr char kCyrillic[] = "\xD0\x96uk";          // a letter beyond Windows-1252
constexpr char kOddPath[] = "/tmp/\xD0\x96/M\xFC";  // beyond Windows-1252, and no UTF-8

// An argument is read in the locale's character set: a value the client
// holds is taken in its characters, one it cannot hold is refused as such
// (kPoValueNotHeld), and under C the bytes are the value as they stand. A
// path is kept as given.
TEST_F(OptionsEncodingTest, ArgumentsAreReadInTheLocalesEncoding) {
  const std::string utf8 = kUtf8Name, latin1 = kLatin1Name, cyr = kCyrillic, odd = kOddPath;
  const struct {
    const char* locale;
    std::string arg;
    int rc;
    std::string serverName, passwordDir;
  } cases[] = {
      {"de_DE.UTF-8", "/SERVERNAME=" + utf8, 0, "M\xFCLLER", ""},
      {"de_DE.UTF-8", "/SERVERNAME=" + cyr, kPoValueNotHeld, "VRTSERV", ""},
      {"de_DE.UTF-8", "/SERVERNAME=" + latin1, kPoValueNotHeld, "VRTSERV", ""},
      {"de_DE.UTF-8", "/SERVERNAME=\xE6\x9D\xB1\xE4\xBA\xAC", kPoValueNotHeld, "VRTSERV", ""},  // Tokyo
      {"de_DE.ISO-8859-1", "/SERVERNAME=" + latin1, 0, "M\xFCLLER", ""},
      {"de_DE.ISO-8859-1", "/SERVERNAME=M\x80X", kPoValueNotHeld, "VRTSERV", ""},  // a control character
      {"de_DE.ISO-8859-1", "/PASSWORDDIR=" + odd, 0, "VRTSERV", odd},
      {"de_DE.ISO-8859-15", "/SERVERNAME=S\xA4X", 0, "S\x80X", ""},  // the euro sign
      {"de_DE.UTF-8", "/PASSWORDDIR=" + odd, 0, "VRTSERV", odd},
      {"de_DE.UTF-8", "/FROB=" + utf8, kPoUnknownKeyword, "VRTSERV", ""},
      {"C", "/SERVERNAME=" + utf8, 0, "M\xC3\xBCLLER", ""},
      {"C", "/SERVERNAME=" + cyr, 0, "\xD0\x96UK", ""},
      {"C", "/SERVERNAME=" + latin1, 0, "M\xFCLLER", ""},
      {"C", "/PASSWORDDIR=" + odd, 0, "VRTSERV", odd},
  };
  for (const auto& c : cases) {
    EncodingOf locale(c.locale);
    poSetDefaults();
    std::string keyword;
    EXPECT_EQ(poParseArgument(c.arg.c_str(), keyword), c.rc) << c.locale << " " << c.arg;
    EXPECT_EQ(poOptions().serverName, c.serverName) << c.locale << " " << c.arg;
    EXPECT_EQ(poOptions().passwordDir, c.passwordDir) << c.locale << " " << c.arg;
  }
}

// An argument's length is counted in characters: 60 letters of two bytes
// each are 72 characters under UTF-8, too long as bytes under C.
TEST_F(OptionsEncodingTest, AnArgumentsLengthIsCountedInCharacters) {
  std::string arg = "/SERVERNAME=";
  for (int i = 0; i < 60; ++i) arg += "\xC3\xBC";
  std::string keyword;
  {
    EncodingOf utf8("de_DE.UTF-8");
    EXPECT_EQ(poParseArgument(arg.c_str(), keyword), 0);
    EXPECT_EQ(poOptions().serverName, std::string(60, '\xFC'));
  }
  EncodingOf c("C");
  EXPECT_EQ(poParseArgument(arg.c_str(), keyword), kPoArgTooLong);
}

// The trace file opens by the bytes given, whatever they are; its length
// is counted in characters.
TEST_F(OptionsEncodingTest, TheTraceFileIsNamedByItsOwnBytes) {
  static std::string opened;
  PoHooks hooks;
  hooks.openTraceFile = [](const char* value) {
    opened = value;
    return 0;
  };
  poSetHooks(hooks);
  EncodingOf utf8("de_DE.UTF-8");
  const std::string odd = kOddPath;
  std::string keyword;
  ASSERT_EQ(poParseArgument(("/TRACEFILE=" + odd).c_str(), keyword), 0);
  EXPECT_EQ(opened, odd);
  EXPECT_EQ(poOptions().traceFile, odd);
  std::string name = "/";
  for (int i = 0; i < 94; ++i) name += "\xC3\xA4";  // 95 characters in 189 bytes
  int line = 0;
  EXPECT_EQ(ReadFile("TRACEFILE " + name + "\n", line, keyword), 0);
  EXPECT_EQ(opened, name);
  EXPECT_EQ(ReadFile("TRACEFILE " + name + "x\n", line, keyword), kPoBadValue);
}

// The options file's lines are read like the arguments; a line refused is
// reported by its keyword and its number.
TEST_F(OptionsEncodingTest, OptionsFileLinesAreReadInTheLocalesEncoding) {
  const std::string utf8 = kUtf8Name, cyr = kCyrillic, odd = kOddPath;
  int line = 0;
  std::string keyword;
  {
    EncodingOf locale("de_DE.UTF-8");
    EXPECT_EQ(ReadFile("* " + cyr + "\nSERVERNAME " + utf8 + "\nPASSWORDDIR " + odd + "\n", line, keyword), 0);
    EXPECT_EQ(poOptions().serverName, "M\xFCLLER");
    EXPECT_EQ(poOptions().passwordDir, odd);
    EXPECT_EQ(ReadFile("TCPPORT 1600\nSERVERNAME " + cyr + "\n", line, keyword), kPoValueNotHeld);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(keyword, "SERVERNAME");
    // A byte-order mark is still no part of the first keyword.
    EXPECT_EQ(ReadFile("\xEF\xBB\xBFSERVERNAME " + utf8 + "\n", line, keyword), 0);
    EXPECT_EQ(poOptions().serverName, "M\xFCLLER");
  }
  {
    EncodingOf locale("de_DE.ISO-8859-15");
    EXPECT_EQ(ReadFile("SERVERNAME \xA4\xBC\n", line, keyword), 0);
    EXPECT_EQ(poOptions().serverName, "\x80\x8C");
  }
  EncodingOf locale("C");
  EXPECT_EQ(ReadFile("SERVERNAME " + cyr + "\n", line, keyword), 0);
  EXPECT_EQ(poOptions().serverName, "\xD0\x96UK");
}

// A message shows the characters the client holds as themselves where the
// locale's set has them, but for those that would not be seen; the others,
// and under C every byte beyond ASCII, are written \xHH.
TEST_F(OptionsEncodingTest, ShownTextsFollowTheLocale) {
  const struct {
    const char* locale;
    std::string text, shown;
  } cases[] = {
      {"de_DE.UTF-8", "FROB=M\xFCller \x80\x96\xFF", "FROB=M\xFCller \x80\x96\xFF"},
      {"de_DE.UTF-8", "\xA0\xAD\x81\x8D\x8F\x90\x9D\x1B\x7F", "\\xA0\\xAD\\x81\\x8D\\x8F\\x90\\x9D\\x1B\\x7F"},
      {"de_DE.ISO-8859-1", "FROB=M\xFCller \x80\xA4", "FROB=M\xFCller \\x80\xA4"},
      {"de_DE.ISO-8859-15", "FROB=M\xFCller \x80\xA4", "FROB=M\xFCller \x80\\xA4"},
      {"C", "FROB=M\xFCller \x80", "FROB=M\\xFCller \\x80"},
  };
  for (const auto& c : cases) {
    EncodingOf locale(c.locale);
    EXPECT_EQ(poShownText(c.text), c.shown) << c.locale;
  }
  {
    EncodingOf locale("de_DE.UTF-8");
    EXPECT_EQ(poShownPath(std::string("/tmp/") + kUtf8Name + "/" + kCyrillic), "/tmp/M\xFCller/?uk");
    EXPECT_EQ(poShownPath(kOddPath), "/tmp/?/M?");
    // The masking of a secret works on the text as the client reads it.
    EXPECT_EQ(poShownText(secShown("/\x96PASSWORD:hunter2", SecText::Argument)), "/\x96PASSWORD:****");
  }
  EncodingOf locale("C");
  EXPECT_EQ(poShownPath(std::string("/tmp/") + kUtf8Name), "/tmp/M\\xC3\\xBCller");
}

}  // namespace
