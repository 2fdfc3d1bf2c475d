// Shared fixture of the dialog-base tests: the test driver on (with a fresh
// settings store), the base templates registered, a server to remember
// settings for, and a message service that keeps what it was asked to show.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <sstream>
#include <string>

#include "client/convsess.h"
#include "client/helpmap.h"
#include "tests/client_conv/convtest.h"
#include "tests/platform/gui_fixture.h"

namespace vrt::test {

// Displays answer from a queue (1, the first button, when it is empty) and
// remember the recorded texts they showed.
class AnsweringMsgs : public CaptureMsgs {
 public:
  std::deque<int> answers;
  std::vector<std::string> shown;  // the recorded texts of each display, joined by "/"
  std::vector<CWnd*> owners;       // the owner of each display (nullptr: unowned)

  int DisplayRecordedMsgs(CWnd* owner, MsgRecord& rec, unsigned title) override {
    owners.push_back(owner);
    return Answer(rec, title);
  }
  int DisplayRecordedMsgs(MsgRecord& rec, unsigned title) override {
    owners.push_back(nullptr);
    return Answer(rec, title);
  }

 private:
  int Answer(MsgRecord& rec, unsigned title) {
    std::string joined;
    for (const std::string& line : Lines(rec.recorded)) joined += (joined.empty() ? "" : "/") + line;
    shown.push_back(joined);
    CaptureMsgs::DisplayRecordedMsgs(rec, title);
    if (answers.empty()) return 1;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
};

class BasesTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    AppSessionLink().Record().serverName = "SERVER1";
    MsgRecord& rec = AppMsgRecord();
    if (rec.pool == 0) rec.pool = mpCreate(1);
    msgs.DestroyMsgsAndInit(rec);
  }
  void TearDown() override {
    GuiTest::TearDown();
    AppSessionLink().Record().serverName.clear();
  }
  AnsweringMsgs msgs;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace vrt::test
