// The message service: recording, titles, server replies, displays, the
// process notice and the failure paths.
#include <cstring>
#include <string>
#include <vector>

#include "msg_fixture.h"
#include "platform/msgbox.h"

namespace {

using vrt::TestDriver;

constexpr const char* kAppCaption = "Vorn System Administrator";

class MsgSvcTest : public MsgTest {
 protected:
  // A server line in the record's pool, appended to list.
  void AddLine(vrt::MsgNode*& list, const char* text) {
    // The length is passed on its own, so an empty line still becomes a node. A failing ASSERT
    // needs a void function and leaves just this helper; the calling test goes on.
    ASSERT_NE(vrt::MsgListAppend(rec.pool, list, text, std::strlen(text)), nullptr);
  }
  static std::vector<std::string> Texts(const vrt::MsgNode* n) {
    std::vector<std::string> out;
    for (; n != nullptr; n = n->next) out.emplace_back(n->text != nullptr ? n->text : "(none)");
    return out;
  }
  // The resting state after a consuming display: both lists gone, no kind, a single blank as title
  // and the box style back at kBoxStyleOwn. The return codes and processId are not part of it.
  bool RecordIsEmpty() const {
    return rec.recorded == nullptr && rec.serverMsgs == nullptr && rec.kind == 0 &&
           std::strcmp(rec.title, " ") == 0 && rec.boxStyle == vrt::kBoxStyleOwn;
  }
};

// A main window and a window of the program that owns displays.
class OwnedMsgTest : public MsgSvcTest {
 protected:
  void SetUp() override {
    MsgSvcTest::SetUp();
    ASSERT_TRUE(main.Create(101, nullptr));
    app.m_pMainWnd = &main;
    ASSERT_TRUE(owner.Create(750, &main));
  }
  void TearDown() override {
    // Cleared while main still exists: the members are destroyed after TearDown, main before app,
    // and the application would otherwise hold a pointer to a window that is gone.
    app.m_pMainWnd = nullptr;
    MsgSvcTest::TearDown();
  }
  CWinApp app{"MsgTest"};
  CDialog main;
  CDialog owner;
};

TEST_F(MsgSvcTest, RecordedMessagesShowNewestFirstEachFollowedByABlankLine) {
  ASSERT_EQ(vrt::RecordMsg(rec, 0, 1, 8032, "11"), 0);
  // The later message goes in front of the earlier one, and its style 0x30001 replaces the 1 of
  // the first call. The recording routines answer 0 on success.
  ASSERT_EQ(vrt::RecordMsg(rec, 0, 0x30001, 8042, "NODE1"), 0);
  EXPECT_EQ(rec.boxStyle, 0x30001u);
  Shown seen;
  ExpectMsgDlg(seen);
  EXPECT_EQ(vrt::DisplayRecordedMsgs(rec, vrt::kTitleNone), IDOK);
  EXPECT_EQ(seen.text,
            "KWS8042W The operation for NODE1 was sent, but the process numbers cannot be shown. See the "
            "activity log.\r\n\r\nKWS8032I The server started process 11. Its progress is shown in the "
            "activity log and in the processes list.\r\n\r\n");
  EXPECT_EQ(seen.icon, 614u);
  EXPECT_EQ(seen.caption, kAppCaption);
  EXPECT_TRUE(RecordIsEmpty());
  // The display also went to the error log.
  EXPECT_NE(ErrorLog().find("KWS8032I The server started process 11."), std::string::npos);
}

TEST_F(MsgSvcTest, TextAfterTheBarIsTheTitleNotTheMessage) {
  // The stored text of this message has two parts around a bar. The first is recorded as the
  // message, the second goes to rec.title, and the bar itself ends up in neither.
  ASSERT_EQ(vrt::RecordMsg(rec, 0, 1, vrt::kTitleLogon), 0);
  EXPECT_EQ(Texts(rec.recorded), std::vector<std::string>{"The logon did not succeed"});
  EXPECT_STREQ(rec.title, "Logon");
  // Without an owner the caption stays the program's.
  Shown seen;
  ExpectMsgDlg(seen);
  // The last argument, 0, asks for the recorded messages; a message number there would show that
  // message alone. The true consumes the record.
  vrt::DisplayMsgs(nullptr, rec, true, vrt::kTitleNone, 1, " ", 0, 0);
  EXPECT_EQ(seen.caption, kAppCaption);
  EXPECT_EQ(seen.text, "The logon did not succeed\r\n\r\n");
}

// A lost connection is told by what was not sent: a later command of a
// sequence, one command lost again and again, or one whose answer was
// partly taken.
TEST_F(MsgSvcTest, ConnectionLossMessagesNameTheirCase) {
  ASSERT_EQ(vrt::RecordClientMsg(rec, 8038), 0);
  ASSERT_EQ(vrt::RecordClientMsg(rec, 8122, 4), 0);
  ASSERT_EQ(vrt::RecordClientMsg(rec, 8123), 0);
  EXPECT_EQ(Texts(rec.recorded),
            (std::vector<std::string>{
                "KWS8123E The connection to the server was lost while the answer was read. The session was "
                "re-established, but the command was not sent again, because part of the answer had already been "
                "taken: what is shown may be incomplete. Repeat the operation.",
                "KWS8122E The connection to the server was lost 4 times while the command was sent or answered. "
                "The session was re-established, but the command was not sent again. Check the network and the "
                "server, then repeat the operation.",
                "KWS8038E The connection to the server was lost during a sequence of commands. The session was "
                "re-established, but the remaining commands were not sent. Check the results and repeat the "
                "operation."}));
}

TEST_F(MsgSvcTest, ErrorDisplayStartsWithTheActionMessage) {
  ASSERT_EQ(vrt::RecordIntErr(rec), 0);
  // The kind decides how the display opens: with kMsgKindError, action message 8000 comes first,
  // although the test did not record it.
  EXPECT_EQ(rec.kind, vrt::kMsgKindError);
  EXPECT_EQ(rec.boxStyle, 0x30001u);
  Shown seen;
  ExpectMsgDlg(seen);
  EXPECT_EQ(vrt::DisplayRecordedMsgs(rec, vrt::kTitleNone), IDOK);
  EXPECT_EQ(seen.text.rfind("KWS8000I The operation did not succeed.\r\n\r\nKWS8001E An internal error", 0), 0u)
      << seen.text;
  EXPECT_EQ(seen.icon, 614u);
  EXPECT_EQ(seen.caption, kAppCaption);
}

// A question that tells which button to choose names the buttons its box
// shows, in their order, as the program asks it.
TEST_F(MsgSvcTest, QuestionsNameTheButtonsTheirBoxShows) {
  struct Case {
    unsigned msg;
    std::uint32_t style;
  };
  const Case cases[] = {
      {8020, 0x20202},  // print and volume list files
      {8020, 0x30202},  // the policy set's results file
      {8083, 0x20202},
      {8005, 0x20102},
      {8019, 0x20102},
      {8081, 0x20103},
  };
  const auto bare = [](std::string caption) {
    std::erase(caption, '&');
    return caption;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.msg << std::hex << " style 0x" << c.style);
    ASSERT_EQ(vrt::RecordMsg(rec, vrt::kMsgKindClient, c.style, c.msg), 0);
    Shown seen;
    ExpectMsgDlg(seen, IDCANCEL);
    vrt::DisplayRecordedMsgs(rec, vrt::kTitleNone);
    ASSERT_FALSE(seen.single);
    const std::string first = "Choose " + bare(seen.first) + " to ";
    const std::string second = ", or " + bare(seen.second) + ".";
    const std::size_t at = seen.text.find(first);
    EXPECT_NE(at, std::string::npos) << seen.text;
    // Searching on from where the first button's phrase was found makes the order count: the
    // second name standing before the first would not match. If the first phrase is absent, at is
    // npos and this search fails too.
    EXPECT_NE(seen.text.find(second, at), std::string::npos) << seen.text;
  }
}

TEST_F(MsgSvcTest, DisplayWithoutConsumeKeepsTheCallersMessages) {
  ASSERT_EQ(vrt::RecordMsg(rec, 0, 1, 8032, "7"), 0);
  Shown first, second;
  ExpectMsgDlg(first);
  ExpectMsgDlg(second);
  // One more message shown alone, then the recorded ones, both kept.
  EXPECT_EQ(vrt::DisplayMsgs(nullptr, rec, false, vrt::kTitleNone, 0x10000, nullptr, 0, 8043), IDOK);
  EXPECT_EQ(vrt::DisplayMsgs(nullptr, rec, false, vrt::kTitleNone, 1, nullptr, 0, 0), IDOK);
  EXPECT_EQ(first.text.rfind("KWS8043W", 0), 0u);
  EXPECT_EQ(first.text.find("8032"), std::string::npos);
  EXPECT_EQ(first.icon, 613u);
  EXPECT_EQ(second.text.rfind("KWS8032I The server started process 7.", 0), 0u);
  EXPECT_EQ(Texts(rec.recorded).size(), 1u);
}

TEST_F(MsgSvcTest, NewlinesAreRemovedFromTheShownText) {
  ASSERT_EQ(vrt::RecordMsg(rec, 0, 1, 8032, "12\n\n\n34"), 0);
  Shown seen;
  ExpectMsgDlg(seen);
  vrt::DisplayRecordedMsgs(rec, vrt::kTitleNone);
  EXPECT_NE(seen.text.find("process 1234."), std::string::npos) << seen.text;
  // Only the separators after the message hold line ends.
  EXPECT_EQ(seen.text.find('\n'), seen.text.size() - 3);
  // The text ends in two CR LF pairs. For a length of n they fill n-4 to n-1, which puts the first
  // line feed at n-3; an earlier one would come from the message itself.
  EXPECT_EQ(seen.text.substr(seen.text.size() - 4), "\r\n\r\n");
}

TEST_F(MsgSvcTest, DisplayIntErrAnswersZeroWhateverWasPressed) {
  Shown seen;
  ExpectMsgDlg(seen);
  // With the same set-up DisplayRecordedMsgs answers IDOK; here the pressed button is dropped and
  // the caller gets 0.
  EXPECT_EQ(vrt::DisplayIntErr(rec, vrt::kTitleNone), 0);
  EXPECT_NE(seen.text.find("KWS8001E"), std::string::npos);
  EXPECT_EQ(seen.icon, 613u);  // the display's own style wins over the record's
  EXPECT_TRUE(RecordIsEmpty());
}

TEST_F(MsgSvcTest, ServerErrorLinesLoseTheirCommandPart) {
  vrt::MsgNode* lines = nullptr;
  // In an error line the part from the identifier to the colon is dropped: "KWR2034E QUERY NODE:
  // No match" becomes "KWR2034E No match". A tilde turns into a blank. The informational KWR0406I
  // line below keeps its command.
  AddLine(lines, "KWR2034E QUERY NODE: No match found using this criteria.");
  AddLine(lines, "KWR2033E DELETE NODE: Command failed~-~see the log.");
  AddLine(lines, "KWR2099E UPDATE ADMIN: Not authorized.");
  AddLine(lines, "KWR0406I QUERY NODE: Session 5 started.");
  // Edges: the colon last, right after the identifier, and lines too short
  // to hold an identifier.
  AddLine(lines, "KWR2000E CMD:");
  AddLine(lines, "KWR2001E:");
  AddLine(lines, "KWR20E");
  AddLine(lines, "");
  // A return code other than 0 puts the lines straight into the recorded list, in the server's
  // order and not newest first, marks the record as an error and leaves serverMsgs null. The 0
  // answered is the result of recording; the 11 is kept in serverRc.
  EXPECT_EQ(vrt::RecordServerInfo(rec, 11, lines), 0);
  EXPECT_EQ(Texts(rec.recorded),
            (std::vector<std::string>{"KWR2034E No match found using this criteria.",
                                      "KWR2033E Command failed - see the log.", "KWR2099E Not authorized.",
                                      "KWR0406I QUERY NODE: Session 5 started.", "KWR2000E ", "KWR2001E:",
                                      "KWR20E", ""}));
  EXPECT_EQ(rec.serverRc, 11);
  EXPECT_EQ(rec.kind, vrt::kMsgKindError);
  EXPECT_EQ(rec.boxStyle, 0x30001u);
  EXPECT_EQ(rec.serverMsgs, nullptr);
  // More than five lines is noted in the error log.
  EXPECT_NE(ErrorLog().find("RecordServerMsgBox"), std::string::npos);
}

TEST_F(MsgSvcTest, BoxStyleOfAReply) {
  struct Case {
    std::int16_t serverRc;
    std::size_t count;
    std::uint32_t style;
    bool logged;
  };
  // The return code picks the style: 0 gives 0x10001, while 4 and 8 give 0x30001. The count
  // decides on the log entry: 1 and 5 lines pass quietly, 0 and 6 are noted.
  const Case cases[] = {{0, 1, 0x10001, false}, {4, 5, 0x30001, false}, {0, 0, 0x10001, true}, {8, 6, 0x30001, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    std::filesystem::remove(logPath_);
    rec.serverRc = c.serverRc;
    EXPECT_EQ(vrt::RecordServerMsgBox(rec, c.count), 0);
    EXPECT_EQ(rec.boxStyle, c.style);
    EXPECT_EQ(ErrorLog().find("RecordServerMsgBox") != std::string::npos, c.logged);
  }
}

TEST_F(MsgSvcTest, SuccessfulReplyIsKeptAsideUntilAPatternFindsIt) {
  vrt::MsgNode* lines = nullptr;
  AddLine(lines, "KWR0988I Process~12 for EXPORT NODE started.");
  AddLine(lines, "KWR0406I Nothing else.");
  // With return code 0 the lines are not recorded for display. The record keeps the very list it
  // was given, as the pointer comparison shows, until RecordServerMsgBox searches it.
  EXPECT_EQ(vrt::RecordServerInfo(rec, 0, lines), 0);
  EXPECT_EQ(rec.recorded, nullptr);
  EXPECT_EQ(rec.serverMsgs, lines);

  // Not found: nothing is shown and the lines stay aside.
  EXPECT_FALSE(vrt::RecordServerMsgBox(nullptr, rec, "ANR9999", vrt::kTitleNone));
  EXPECT_EQ(rec.serverMsgs, lines);

  Shown seen;
  ExpectMsgDlg(seen);
  // The pattern decides whether to show, not which lines: it matches the first line, yet both are
  // displayed. Showing them consumes the record.
  EXPECT_TRUE(vrt::RecordServerMsgBox(nullptr, rec, "KWR0988I", 8994));
  // A successful reply is no error: no action message in front.
  EXPECT_EQ(seen.text,
            "KWR0988I Process 12 for EXPORT NODE started.\r\n\r\nKWR0406I Nothing else.\r\n\r\n");
  EXPECT_EQ(seen.icon, 613u);
  EXPECT_TRUE(RecordIsEmpty());
}

TEST_F(MsgSvcTest, ServerLinesWithoutPatternAreShown) {
  vrt::MsgNode* lines = nullptr;
  AddLine(lines, "KWR0406I Done.");
  vrt::RecordServerInfo(rec, 0, lines);
  Shown seen;
  ExpectMsgDlg(seen);
  EXPECT_TRUE(vrt::RecordServerMsgBox(nullptr, rec, nullptr, vrt::kTitleNone));
  EXPECT_EQ(seen.text, "KWR0406I Done.\r\n\r\n");
}

TEST_F(MsgSvcTest, ReplaceOrRemoveChar) {
  char a[] = "a~b~~c";
  // Works in place, hence the writable arrays. Neighbouring matches are replaced one for one, so
  // two tildes give two blanks. A replacement of '\0' means removal, and the remaining characters
  // close up.
  vrt::ReplaceOrRemoveChar(a, '~', ' ');
  EXPECT_STREQ(a, "a b  c");
  char b[] = "\na\n\nb\n";
  vrt::ReplaceOrRemoveChar(b, '\n', '\0');
  EXPECT_STREQ(b, "ab");
}

TEST_F(MsgSvcTest, LogMsgsWritesRecordedTextsOrTheNumberedMessage) {
  ASSERT_EQ(vrt::RecordMsg(rec, 0, 1, 8032, "42"), 0);
  EXPECT_EQ(vrt::LogMsgs(rec, "caller.cpp", 10, true, 0), 0);
  EXPECT_TRUE(RecordIsEmpty());
  EXPECT_EQ(vrt::LogMsgs(rec, "caller.cpp", 11, false, 25065, "Method", "Callee", 3), 0);
  EXPECT_EQ(vrt::LogMsgs(rec, "caller.cpp", 12, false, 0), 8);  // nothing to write
  const std::string log = ErrorLog();
  EXPECT_NE(log.find("KWS8032I The server started process 42."), std::string::npos);
  EXPECT_NE(log.find("Method: Callee failed with return code 3."), std::string::npos);
  EXPECT_NE(log.find("29040"), std::string::npos);
}

TEST_F(MsgSvcTest, FailedRecordingLeavesTheRecordAsItWas) {
  EXPECT_EQ(vrt::RecordMsg(rec, 0, 1, 65000), 8);  // no such message
  EXPECT_EQ(rec.recorded, nullptr);
  const int pool = rec.pool;
  // Without a pool there is no room for a message, so even a number that exists fails with 8. The
  // real pool is kept in a local and put back, or the record would lose its handle.
  rec.pool = 0;
  EXPECT_EQ(vrt::RecordMsg(rec, 0, 1, 8032, "1"), 8);
  rec.pool = pool;
  EXPECT_EQ(rec.recorded, nullptr);
  const std::string log = ErrorLog();
  EXPECT_NE(log.find("65000"), std::string::npos);
  EXPECT_NE(log.find("8032 cannot be recorded"), std::string::npos);
}

TEST_F(MsgSvcTest, NothingToShowReportsTheMessageRoutinesFailure) {
  Shown seen;
  ExpectMsgDlg(seen);
  EXPECT_EQ(vrt::DisplayRecordedMsgs(rec, vrt::kTitleNone), 0);
  EXPECT_NE(seen.text.find("KWS8004E"), std::string::npos);
  EXPECT_NE(ErrorLog().find("no message to show"), std::string::npos);
}

TEST_F(MsgSvcTest, NothingToShowWithoutConsumeLeavesTheCallersPoolWhole) {
  vrt::MsgRecord other;
  // other has no messages but shares its pool with rec, so a display that destroyed the pool of
  // other would take away rec's message as well.
  other.pool = rec.pool;
  ASSERT_EQ(vrt::RecordMsg(rec, 0, 1, 8032, "5"), 0);  // lives in the shared pool
  Shown seen;
  ExpectMsgDlg(seen);
  EXPECT_EQ(vrt::DisplayMsgs(nullptr, other, false, vrt::kTitleNone, 1, nullptr, 0, 0), 0);
  EXPECT_NE(seen.text.find("KWS8004E"), std::string::npos);
  EXPECT_EQ(other.pool, rec.pool);
  // A successful allocation shows that the pool still works; the number alone would compare equal
  // even if the pool behind it had been destroyed.
  EXPECT_NE(mpAlloc(rec.pool, 16), nullptr);
  EXPECT_EQ(Texts(rec.recorded).size(), 1u);
  EXPECT_NE(Texts(rec.recorded)[0].find("process 5."), std::string::npos);
}

TEST_F(MsgSvcTest, WhenEvenTheFailureCannotBeShownTheProgramEnds) {
  int shutDowns = 0;
  // The handler takes the place of ending the process, which would take the test run with it, and
  // counts its calls.
  vrt::SetSevereErrorShutDown([&] { ++shutDowns; });
  const int pool = rec.pool;
  rec.pool = 0;  // nothing can be recorded, so nothing can be shown
  // The last step of the fallback: without a pool neither the messages nor the report of their
  // failure can be recorded, so a plain CMessageBox appears in place of the CVrtMsgDlg.
  td.ExpectModal(vrt::ModalMatch::Class("CMessageBox").Text("KWS8003S A severe internal error"),
                 [&](CDialog& box) { td.Click(box.GetDlgItem(IDOK)); });
  EXPECT_EQ(vrt::DisplayRecordedMsgs(rec, vrt::kTitleNone), 0);
  EXPECT_EQ(shutDowns, 1);
  EXPECT_NE(ErrorLog().find("the program ends"), std::string::npos);
  // The record may have been given a new pool during the display. It is destroyed before the saved
  // number overwrites it, or nothing would refer to it any more.
  if (rec.pool > 0) mpDestroy(rec.pool);
  rec.pool = pool;
}

TEST_F(MsgSvcTest, SevereErrorWithoutBoxGoesStraightToShutDown) {
  int shutDowns = 0;
  vrt::SetSevereErrorShutDown([&] { ++shutDowns; });
  vrt::SevereError(rec, false);
  EXPECT_EQ(shutDowns, 1);
}

TEST(SevereErrorDeathTest, WithoutAShutDownTheProcessEndsWithMinusOne) {
  // The threadsafe style runs the test binary anew for this one test, so shutdown handlers that
  // other tests installed are not set in the child process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  vrt::MsgRecord rec;
  // An exit status keeps the low eight bits, so -1 arrives as 255.
  EXPECT_EXIT(vrt::SevereError(rec, false), testing::ExitedWithCode(255), "");
}

TEST_F(MsgSvcTest, ConversationLayerReachesTheInstalledService) {
  ASSERT_EQ(vrt::Msgs().RecordIntErr(rec), 0);
  Shown seen;
  ExpectMsgDlg(seen);
  vrt::Msgs().DisplayRecordedMsgs(rec, vrt::kTitleStartup);
  EXPECT_EQ(seen.text.rfind("KWS8000I The administrator program cannot start.", 0), 0u) << seen.text;
}

// ---- owned displays ---------------------------------------------------------------

TEST_F(OwnedMsgTest, OwnedDisplayTakesTheTitleAndDisablesTheMainWindow) {
  ASSERT_EQ(vrt::RecordMsg(rec, 0, 1, 8032, "3"), 0);
  // Starts as true so that the check after the display also fails if the dialog does not open and
  // the callback does not run.
  bool mainEnabledInside = true;
  Shown seen;
  td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [&](CDialog& dlg) {
    mainEnabledInside = TestDriver::Enabled(&main);
    EXPECT_EQ(dlg.GetOwner(), &owner);
    seen = Inspect(dlg);
    td.Click(dlg.GetDlgItem(vrt::kMsgDlgSingle));
  });
  EXPECT_EQ(vrt::DisplayRecordedMsgs(&owner, rec, vrt::kTitleLogon), IDOK);
  EXPECT_EQ(seen.caption, "Logon");
  EXPECT_EQ(seen.text.rfind("KWS8032I", 0), 0u) << "no action message without an error";
  EXPECT_FALSE(mainEnabledInside);
  EXPECT_TRUE(TestDriver::Enabled(&main));
}

TEST_F(OwnedMsgTest, MainWindowComesBackOnEveryWayOut) {
  // The Cancel button, Escape and closing the window have to give the same answer and enable main
  // again. The message is recorded anew in each pass because the display consumes it.
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    ASSERT_EQ(vrt::RecordMsg(rec, 0, 0x20101, 8032, "3"), 0);
    td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [&](CDialog& dlg) {
      if (way == 0) td.Click(dlg.GetDlgItem(IDCANCEL));
      if (way == 1) td.PressKey(VK_ESCAPE);
      if (way == 2) td.Close(&dlg);
    });
    EXPECT_EQ(vrt::DisplayRecordedMsgs(&owner, rec, vrt::kTitleNone), IDCANCEL);
    EXPECT_TRUE(TestDriver::Enabled(&main));
  }
}

TEST_F(OwnedMsgTest, MainWindowAsOwnerIsEnabledAgainAfterwards) {
  ASSERT_EQ(vrt::RecordMsg(rec, 0, 1, 8032, "3"), 0);
  Shown seen;
  ExpectMsgDlg(seen);
  EXPECT_EQ(vrt::DisplayRecordedMsgs(&main, rec, vrt::kTitleNone), IDOK);
  EXPECT_NE(seen.text.find("process 3."), std::string::npos);
  EXPECT_TRUE(TestDriver::Enabled(&main));
}

TEST_F(OwnedMsgTest, MainWindowDisabledBeforeStaysDisabled) {
  // The display has to restore the state it found rather than simply enable main, so a window
  // disabled earlier stays that way.
  main.EnableWindow(FALSE);
  ASSERT_EQ(vrt::RecordMsg(rec, 0, 1, 8032, "3"), 0);
  Shown seen;
  ExpectMsgDlg(seen);
  vrt::DisplayRecordedMsgs(&owner, rec, vrt::kTitleNone);
  EXPECT_FALSE(TestDriver::Enabled(&main));
  EXPECT_EQ(seen.caption, kAppCaption);  // no title recorded
}

// ---- started server processes ----------------------------------------------------

class ProcNoticeTest : public MsgSvcTest {
 protected:
  void SetUp() override {
    MsgSvcTest::SetUp();
    // The number list lives in a pool of the caller, apart from rec.pool, so consuming the
    // record's messages does not touch it.
    callerPool = mpCreate(1);
    ASSERT_GT(callerPool, 0);
    vrt::SetProcViewRefresh([this] {
      events.push_back("refresh");
      // One modal still pending means the notice has not opened yet. Tests on this fixture
      // therefore have to queue their expectation before they call the display.
      EXPECT_EQ(td.PendingModals(), 1u) << "the list is refreshed before the notice shows";
    });
  }
  void TearDown() override {
    mpDestroy(callerPool);
    MsgSvcTest::TearDown();
  }
  int callerPool = 0;
  std::vector<std::string> events;
};

TEST_F(ProcNoticeTest, NumbersOfAListInTheOrderCollected) {
  vrt::ProcIdNode* list = nullptr;
  for (int id : {17, 4, 2305}) {
    // AddProcIdToLst takes the number from the record, so it is set before each call. Numbers are
    // appended, not sorted, and the last one, 2305, stays in rec.processId.
    rec.processId = id;
    ASSERT_EQ(vrt::AddProcIdToLst(rec, callerPool, list), 0);
  }
  rec.serverRc = 4;
  rec.sessionRc = -3;
  rec.kind = 2;
  rec.boxStyle = 0x30001;
  ASSERT_EQ(vrt::RecordMsg(rec, 0, 0x30001, 8032, "left over"), 0);
  Shown seen;
  ExpectMsgDlg(seen);
  EXPECT_EQ(vrt::DisplayProcIdsMsg(nullptr, rec, callerPool, vrt::kTitleNone, "caller.cpp", 7, "NODE1", list), 0);
  EXPECT_EQ(events, std::vector<std::string>{"refresh"});
  EXPECT_EQ(seen.text,
            "KWS8031I The server started process 17, 4, 2305 for NODE1. Its progress is shown in the activity "
            "log and in the processes list.\r\n\r\n");
  EXPECT_EQ(seen.icon, 613u);
  // The record's facts survive; its messages were consumed.
  EXPECT_EQ(rec.serverRc, 4);
  EXPECT_EQ(rec.sessionRc, -3);
  EXPECT_EQ(rec.kind, 2);
  EXPECT_EQ(rec.boxStyle, 0x30001u);
  EXPECT_EQ(rec.processId, 2305);
  EXPECT_EQ(rec.recorded, nullptr);
  EXPECT_STREQ(rec.title, " ");
}

TEST_F(ProcNoticeTest, SingleNumberFromTheRecord) {
  struct Case {
    std::int32_t id;
    const char* object;
    const char* expected;
  };
  // The sign carries the state: a positive number is a started process, a negative one has already
  // ended and is shown without its minus. A null object leaves out the "for" part. The last case
  // is the smallest 32-bit value, whose magnitude 2147483648 does not fit the type, so it has to
  // be negated in a wider one. It is written as a difference because that literal would not fit an
  // int either.
  const Case cases[] = {
      {812, nullptr, "KWS8032I The server started process 812."},
      {-812, "ADMIN1", "KWS8075I The server ran process 812 for ADMIN1; it has already ended."},
      {-2147483647 - 1, nullptr, "KWS8076I The server ran process 2147483648;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    events.clear();
    rec.processId = c.id;
    Shown seen;
    ExpectMsgDlg(seen);
    EXPECT_EQ(vrt::DisplayProcIdsMsg(nullptr, rec, callerPool, vrt::kTitleNone, " ", 0, c.object, nullptr), 0);
    EXPECT_EQ(seen.text.rfind(c.expected, 0), 0u) << seen.text;
    EXPECT_EQ(rec.processId, c.id);
    EXPECT_EQ(events.size(), 1u);
  }
}

TEST_F(ProcNoticeTest, NoRoomForTheNumbersShowsTheFallback) {
  vrt::ProcIdNode* list = nullptr;
  rec.processId = 9;
  ASSERT_EQ(vrt::AddProcIdToLst(rec, callerPool, list), 0);
  EXPECT_EQ(vrt::AddProcIdToLst(rec, 0, list), 8);  // a pool that gives nothing
  Shown seen;
  ExpectMsgDlg(seen);
  // The list holds 9, but pool 0 gives no room to put the numbers into a text, so message 8042 is
  // shown instead, still naming the object.
  vrt::DisplayProcIdsMsg(nullptr, rec, 0, vrt::kTitleNone, " ", 0, "NODE2", list);
  EXPECT_EQ(seen.text.rfind("KWS8042W The operation for NODE2 was sent", 0), 0u) << seen.text;
}

}  // namespace
