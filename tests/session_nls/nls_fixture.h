// Shared helpers of the message, log and trace tests: a scratch folder, a
// repository compiled from source text, and a fresh module state.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  const std::string& path() const { return path_; }
  std::string file(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, std::string_view data);
std::vector<std::string> readLines(const std::string& path);
bool fileExists(const std::string& path);

// Compiles source into dir/name and returns its path (fails the test on a
// compile error).
std::string buildRepository(const ScratchDir& dir, std::string_view source, std::string_view name = "vrcameng.txt");

// Every module back to its start: flags, trace destination, log marks,
// format marks, options.
void resetNls();

// Test fixture: a scratch folder, the module state reset, and the working
// directory moved into the scratch folder (the logs fall back to it).
class NlsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Compiles source and opens it with the given cache size and error log
  // (dir/vrterror.log unless noLog).
  int openRepository(std::string_view source, int cacheSize = 10, bool noLog = false);
  std::string logPath() const { return dir.file("vrterror.log"); }

  ScratchDir dir;

 private:
  std::string oldCwd_;
};
