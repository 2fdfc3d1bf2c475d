// The toolkit's side of the start-up: it reads the program's arguments
// with their secrets hidden, and its own messages pass the gate before
// they reach standard error. Each case starts the toolkit through the
// program's entry in a process of its own (no toolkit may run before).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/conv.h"
#include "platform/app.h"
#include "session/secrets.h"
#include "tests/scratchdir.h"

namespace {

// Writes the arguments the program was left to read.
class ArgumentsApp : public CWinApp {
 public:
  std::string seen;
  BOOL InitInstance() override {
    for (int i = 0; i < m_argc; ++i) seen += std::string(i == 0 ? "" : " ") + m_argv[i];
    return FALSE;
  }
};

// Starts the toolkit with the arguments through the gate, standard error
// caught in a file; writes "ARGS[...]" (the program's arguments) and
// "STDERR[...]" (what the toolkit wrote) to standard error, and ends: 0, or
// 1 when what the toolkit wrote holds a secret of the arguments.
[[noreturn]] void StartAndTell(std::vector<std::string> args) {
  AfxSetToolkitGate({&vrt::ToolkitArguments, &vrt::ToolkitMessage});
  static ArgumentsApp app;
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const std::string caught = vrt::testdirs::scratchDir() + "/toolkit-stderr.txt";
  std::fflush(stderr);
  const int saved = ::dup(2);
  std::FILE* file = std::fopen(caught.c_str(), "w");
  ::dup2(::fileno(file), 2);
  AfxWinMain(static_cast<int>(args.size()), argv.data());
  std::fflush(stderr);
  ::dup2(saved, 2);
  std::fclose(file);
  std::ifstream in(caught);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::fprintf(stderr, "ARGS[%s]\nSTDERR[%s]\n", app.seen.c_str(), text.c_str());
  std::fflush(stderr);
  std::string lower = text;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool leaked = lower.find("geheim99") != std::string::npos || lower.find("sesam4321") != std::string::npos;
  std::_Exit(leaked ? 1 : 0);
}

// A secret in an argument the toolkit takes is hidden from it: the style
// it refuses is named as the gate shows it. The program reads its own
// arguments, and the secret ones, as given.
TEST(ToolkitGate, TheToolkitIsGivenTheArgumentsWithTheirSecretsHidden) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StartAndTell({"vrtadm", "-platform", "offscreen", "-style", "PASSWORD=geheim99", "/TCPPORT=1500",
                            "/PASSWORD", "Sesam4321"}),
              ::testing::ExitedWithCode(0),
              "ARGS\\[vrtadm /TCPPORT=1500 /PASSWORD Sesam4321\\]\n"
              "STDERR\\[[^]]*invalid style override 'PASSWORD=\\*\\*\\*\\*' passed[^]]*\\]");
}

// A known secret the toolkit's own message quotes is hidden in it: the
// arguments made it known before the toolkit spoke.
TEST(ToolkitGate, TheToolkitsMessagesHideTheKnownSecrets) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StartAndTell({"vrtadm", "/PASSWORD=Sesam4321", "-platform", "offscreen", "-style", "sesam4321"}),
              ::testing::ExitedWithCode(0),
              "ARGS\\[vrtadm /PASSWORD=Sesam4321\\]\n"
              "STDERR\\[[^]]*invalid style override '\\*\\*\\*\\*'[^]]*\\]");
}

}  // namespace
