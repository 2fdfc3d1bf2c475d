#pragma once
#include "session/trace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

// Sends the trace to a file of its own (the trace owns and closes it).
class TraceCapture {
 public:
  TraceCapture(std::initializer_list<int> flags)
      : path_(::testing::TempDir() + "trace_capture_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt") {
    trSetFile(std::fopen(path_.c_str(), "w+"));
    for (int fl : flags) trFlags[fl] = 1;
  }
  ~TraceCapture() {
    trResetAll();
    std::remove(path_.c_str());
  }
  // Ends the capture and returns what was traced.
  std::string text() {
    trResetAll();
    std::string out;
    if (FILE* f = std::fopen(path_.c_str(), "r")) {
      char buf[512];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
      std::fclose(f);
    }
    return out;
  }

 private:
  std::string path_;
};
