// The message dialog: buttons, icon and caption by box style, and results.
#include <string>
#include <vector>

#include "msg_fixture.h"
#include "platform/msgbox.h"

namespace {

using vrt::TestDriver;

struct StyleCase {
  std::uint32_t style;
  const char* first;   // "" when the two buttons are hidden
  const char* second;
  UINT icon;           // 0: no icon
};

// The styles the program uses, and a few edges of each part.
const StyleCase kStyles[] = {
    {0x00001, "", "", 0},
    {0x00010, "", "", 0},
    {0x10000, "", "", 613},
    {0x10001, "", "", 613},
    {0x30001, "", "", 614},
    {0x40001, "", "", 616},
    {0x20101, "&OK", "&Cancel", 615},
    {0x20102, "&Return", "&Cancel", 615},
    {0x20103, "&Continue", "&Cancel", 615},
    {0x20107, "&Discard", "&Cancel", 615},
    {0x20108, "&Delete", "&Cancel", 615},
    {0x20404, "&Cancel all sessions", "&Return", 615},
    {0x20407, "&Discard", "&Return", 615},
    {0x30101, "&OK", "&Cancel", 614},
    {0x30103, "&Continue", "&Cancel", 614},
    {0x30405, "&Disable server", "&Return", 614},
    {0x30406, "&Halt server", "&Return", 614},
    {0x00400, "&OK", "&Return", 0},
    {0x00200, "&OK", "&Close", 0},
    {0x00300, "&OK", "&Shutdown", 0},
    {0x00509, "&OK", "&Cancel", 0},   // unknown modes fall back to OK / Cancel
    {0x50101, "&OK", "&Cancel", 0},   // unknown icon: none shows
};

class MsgDlgTest : public MsgTest {};

// The buttons that show the default frame.
std::vector<int> Framed(CDialog& dlg) {
  std::vector<int> framed;
  for (int id : {IDOK, IDCANCEL, vrt::kMsgDlgSingle}) {
    if ((dlg.GetDlgItem(id)->GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON) framed.push_back(id);
  }
  return framed;
}

TEST_F(MsgDlgTest, ButtonsAndIconFollowTheBoxStyle) {
  for (const StyleCase& c : kStyles) {
    SCOPED_TRACE(testing::Message() << std::hex << "style 0x" << c.style);
    Shown seen;
    ExpectMsgDlg(seen);
    CVrtMsgDlg dlg;
    EXPECT_EQ(dlg.ShowMessage("Some text", c.style), IDOK);
    EXPECT_EQ(seen.first, c.first);
    EXPECT_EQ(seen.second, c.second);
    const bool single = std::string(c.first).empty();
    EXPECT_EQ(seen.single, single);
    EXPECT_EQ(seen.singleFocused, single);
    EXPECT_EQ(seen.icon, c.icon);
    EXPECT_EQ(seen.caption, "Vorn System Administrator");
    EXPECT_EQ(seen.text, "Some text");
    EXPECT_EQ(seen.fieldText, "Some text");
    EXPECT_TRUE(seen.textReadOnly);
    EXPECT_TRUE(seen.buttonsWhole);
  }
}

TEST_F(MsgDlgTest, SingleButtonShowsTheTemplatesOk) {
  Shown seen;
  td.ExpectModal(vrt::ModalMatch::Template(216), [&](CDialog& dlg) {
    seen = Inspect(dlg);
    EXPECT_EQ(TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgSingle)), "OK");
    td.PressKey(VK_RETURN);
  });
  CVrtMsgDlg dlg;
  EXPECT_EQ(dlg.ShowMessage("Warning text", 0x30001), IDOK);
  EXPECT_TRUE(seen.single);
  EXPECT_EQ(seen.icon, 614u);
}

TEST_F(MsgDlgTest, ResultsOfEachWayOut) {
  struct Way {
    std::uint32_t style;
    int press;  // button id, or 0 for Escape, -1 for the close box, -2 for Enter
    int result;
  };
  const Way ways[] = {
      {0x20101, IDOK, IDOK},         {0x20101, IDCANCEL, IDCANCEL}, {0x00400, IDCANCEL, IDCANCEL},
      {0x30406, IDOK, IDOK},         {0x20108, 0, IDCANCEL},        {0x20108, -1, IDCANCEL},
      {0x10001, vrt::kMsgDlgSingle, IDOK}, {0x10001, 0, IDCANCEL},
      // Enter presses the first button, whatever it does.
      {0x20101, -2, IDOK},           {0x20103, -2, IDOK},           {0x20108, -2, IDOK},
      {0x20407, -2, IDOK},           {0x20107, -2, IDOK},           {0x10001, -2, IDOK},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(testing::Message() << std::hex << "style 0x" << w.style << std::dec << " press " << w.press);
    td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [&](CDialog& dlg) {
      if (w.press == 0) {
        td.PressKey(VK_ESCAPE);
      } else if (w.press == -2) {
        td.PressKey(VK_RETURN);
      } else if (w.press < 0) {
        td.Close(&dlg);
      } else {
        td.Click(dlg.GetDlgItem(w.press));
      }
    });
    CVrtMsgDlg dlg;
    EXPECT_EQ(dlg.ShowMessage("Question?", w.style), w.result);
  }
}

// The button Enter presses is the one framed as the default, and the only
// one.
TEST_F(MsgDlgTest, TheDefaultButtonIsTheOneFramed) {
  const std::pair<std::uint32_t, int> cases[] = {{0x20101, IDOK}, {0x20108, IDOK}, {0x20407, IDOK},
                                                 {0x10001, vrt::kMsgDlgSingle}};
  for (const auto& [style, framed] : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << "style 0x" << style);
    td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [&, framed = framed](CDialog& dlg) {
      EXPECT_EQ(Framed(dlg), std::vector<int>{framed});
      td.PressKey(VK_ESCAPE);
    });
    CVrtMsgDlg dlg;
    dlg.ShowMessage("Question?", style);
  }
}

// A question starts with the focus and the frame on its first button, also
// one that deletes, discards or halts; Escape and the second button's
// letter keep everything.
TEST_F(MsgDlgTest, AQuestionStartsOnItsFirstButtonAndAnswersEnterEscapeAndItsLetters) {
  struct Key {
    UINT vk;
    UINT mods;
    int result;
  };
  const struct {
    std::uint32_t style;
    std::vector<Key> keys;
  } cases[] = {
      {0x20407, {{VK_RETURN, 0, IDOK}, {VK_ESCAPE, 0, IDCANCEL}, {'D', FALT, IDOK}, {'R', FALT, IDCANCEL}}},
      {0x20107, {{VK_RETURN, 0, IDOK}, {VK_ESCAPE, 0, IDCANCEL}, {'D', FALT, IDOK}, {'C', FALT, IDCANCEL}}},
      {0x20108, {{VK_RETURN, 0, IDOK}, {VK_ESCAPE, 0, IDCANCEL}, {'D', FALT, IDOK}, {'C', FALT, IDCANCEL}}},
      {0x30406, {{VK_RETURN, 0, IDOK}, {VK_ESCAPE, 0, IDCANCEL}, {'H', FALT, IDOK}, {'R', FALT, IDCANCEL}}},
  };
  for (const auto& c : cases) {
    for (const Key& k : c.keys) {
      SCOPED_TRACE(testing::Message() << std::hex << "style 0x" << c.style << " key 0x" << k.vk);
      td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [&](CDialog& dlg) {
        EXPECT_TRUE(TestDriver::Focused(dlg.GetDlgItem(IDOK)));
        EXPECT_EQ(Framed(dlg), std::vector<int>{IDOK});
        td.PressKey(k.vk, k.mods);
      });
      CVrtMsgDlg dlg;
      EXPECT_EQ(dlg.ShowMessage("Question?", c.style), k.result);
    }
  }
}

// The frame follows the focus from button to button, and goes back to the
// first button when the focus moves into the text: Enter presses the
// framed button.
TEST_F(MsgDlgTest, TheFrameFollowsTheFocusAndEnterPressesTheFramedButton) {
  const struct {
    std::vector<UINT> tabs;  // FSHIFT for Shift+Tab, 0 for Tab
    int focus;
    int framed;
  } cases[] = {
      {{0}, IDCANCEL, IDCANCEL},
      {{0, FSHIFT}, IDOK, IDOK},
      {{0, 0}, vrt::kMsgDlgText, IDOK},
      {{FSHIFT}, vrt::kMsgDlgText, IDOK},
      {{FSHIFT, FSHIFT}, IDCANCEL, IDCANCEL},
      {{0, 0, 0}, IDOK, IDOK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tabs.size() << " keys, focus on " << c.focus);
    td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [&](CDialog& dlg) {
      for (UINT mods : c.tabs) td.PressKey(VK_TAB, mods);
      EXPECT_TRUE(TestDriver::Focused(dlg.GetDlgItem(c.focus)));
      EXPECT_EQ(Framed(dlg), std::vector<int>{c.framed});
      td.PressKey(VK_RETURN);
    });
    CVrtMsgDlg dlg;
    EXPECT_EQ(dlg.ShowMessage("Your changes have not been applied.", 0x20407), c.framed);
  }
}

TEST_F(MsgDlgTest, CaptionGivenOrTheProgramsForABlank) {
  const std::pair<const char*, const char*> cases[] = {
      {"Logon", "Logon"}, {" ", "Vorn System Administrator"}, {"", "Vorn System Administrator"}};
  for (const auto& [given, shown] : cases) {
    Shown seen;
    ExpectMsgDlg(seen);
    CVrtMsgDlg dlg(999, nullptr, given);  // the template id is ignored
    EXPECT_EQ(dlg.ShowMessage("x", 1), IDOK);
    EXPECT_EQ(seen.caption, shown);
  }
}

TEST_F(MsgDlgTest, LongTextStaysWholeAndReadOnly) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "Line " + std::to_string(i) + " of a long reply.\r\n\r\n";
  Shown seen;
  td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [&](CDialog& dlg) {
    seen = Inspect(dlg);
    CWnd* edit = dlg.GetDlgItem(vrt::kMsgDlgText);
    td.Type(edit, "typed");  // refused: the field is read-only
    EXPECT_EQ(TestDriver::Text(edit), seen.fieldText);
    td.Click(dlg.GetDlgItem(vrt::kMsgDlgSingle));
  });
  CVrtMsgDlg dlg;
  EXPECT_EQ(dlg.ShowMessage(text, 0x10000), IDOK);
  EXPECT_TRUE(seen.textReadOnly);
  EXPECT_NE(seen.fieldText.find("Line 59 of a long reply."), std::string::npos);
}

}  // namespace
