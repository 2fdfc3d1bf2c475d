// Message boxes, wait cursor, help, program start, resources.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <string>

#include "gui_fixture.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"
#include "platform/progstart.h"
#include "platform/qtbridge.h"
#include "platform/settings.h"

namespace {

using ServicesTest = GuiTest;

// Exercises the services a window program takes from its platform: message boxes, the wait cursor,
// help, program starts, strings, icons, pictures and settings. A modal box blocks its caller, so a
// callback is set up before the box opens, and checks and answers it from inside. Help requests,
// beeps and program starts are recorded and compared with what was asked. The tests of the real
// help window call Disable first and Enable last. Picture tests read back single pixels.
TEST_F(ServicesTest, MessageBoxButtonsAndResults) {
  struct Case {
    UINT type;
    int press;  // button id, or 0 for Escape
    int result;
  };
  // Escape answers with the cancel button where there is one, so MB_OKCANCEL gives IDCANCEL. No
  // button has the id 0, which leaves it free to stand for Escape.
  const Case cases[] = {
      {MB_OK | MB_ICONINFORMATION, IDOK, IDOK},
      {MB_OK, 0, IDOK},  // Escape with only OK answers OK
      {MB_OKCANCEL | MB_ICONQUESTION, 0, IDCANCEL},
      {MB_YESNO | MB_ICONEXCLAMATION, IDNO, IDNO},
      {MB_YESNOCANCEL | MB_ICONHAND, IDYES, IDYES},
      {MB_RETRYCANCEL, IDRETRY, IDRETRY},
  };
  for (const Case& c : cases) {
    // The match asks for "Disk full" while the box says "Disk full & more", so a part of the text
    // is enough.
    td.ExpectModal(vrt::ModalMatch::Class("CMessageBox").WithCaption("Title").Text("Disk full"),
                   [&](CDialog& box) {
                     // The ampersand has to survive as text and not turn into the mark of an
                     // access key.
                     EXPECT_EQ(td.Text(box.GetDlgItem(IDC_MSGBOX_TEXT)), "Disk full & more");
                     // The icon control exists just when the type has icon bits: MB_RETRYCANCEL
                     // alone has none, so the lookup must give null.
                     EXPECT_EQ(box.GetDlgItem(IDC_MSGBOX_ICON) != nullptr, (c.type & MB_ICONMASK) != 0);
                     if (c.press == 0)
                       td.PressKey(VK_ESCAPE);
                     else
                       td.Click(box.GetDlgItem(c.press));
                   });
    EXPECT_EQ(MessageBox(nullptr, "Disk full & more", "Title", c.type), c.result) << c.type;
  }
  // A box without a caption takes the application's name; without an app a
  // plain one.
  td.ExpectModal(vrt::ModalMatch::Class("CMessageBox"), [&](CDialog& box) {
    EXPECT_FALSE(box.GetWindowText().empty());
    td.PressKey(VK_RETURN);
  });
  EXPECT_EQ(AfxMessageBox("text"), IDOK);
}

TEST_F(ServicesTest, WaitCursorNestsAndIsCounted) {
  EXPECT_EQ(td.WaitCursorDepth(), 0);
  {
    CWaitCursor outer;
    EXPECT_EQ(td.WaitCursorDepth(), 1);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    {
      CWaitCursor inner;
      EXPECT_EQ(td.WaitCursorDepth(), 2);
    }
    // Restore shows the cursor again after something else changed it, and must not add to the
    // depth.
    outer.Restore();
    EXPECT_EQ(td.WaitCursorDepth(), 1);
  }
  EXPECT_EQ(td.WaitCursorDepth(), 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  AfxEndWaitCursor();  // unbalanced end: harmless
  EXPECT_EQ(td.WaitCursorDepth(), 0);
  // Only the step from depth 0 to 1 counts as a begin: two nested objects reached depth 2, and
  // Restore was called once, yet the count is 1.
  EXPECT_EQ(td.waitCursorBegins, 1);
}

TEST_F(ServicesTest, HelpBeepsAndProgramStartsAreRecorded) {
  CWnd w;
  ASSERT_TRUE(w.CreateEx(0, "VrtTest", "w", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
  w.WinHelp(0x80000000u + 3200);
  ASSERT_EQ(td.helpCalls.size(), 1u);
  // 3200 is 0xC80, so the sum arrives as 0x80000C80 with the top bit kept.
  EXPECT_EQ(td.helpCalls[0].data, 0x80000C80u);
  Beep(1000, 200);
  MessageBeep(MB_ICONEXCLAMATION);
  EXPECT_EQ(td.beeps, 2);
  // Beep is recorded by its frequency and MessageBeep by its icon type, in the order of the calls.
  EXPECT_EQ(td.beepKinds, (std::vector<UINT>{1000, MB_ICONEXCLAMATION}));
  // 33 lies above the error codes, which end at 31, so a caller takes it for a successful start
  // although no viewer need be installed.
  EXPECT_EQ(WinExec("viewer \"My Books\\index.txt\" -x", SW_SHOWNORMAL), 33u);
  ASSERT_EQ(td.programStarts.size(), 1u);
  EXPECT_EQ(td.programStarts[0].argv, (std::vector<std::string>{"viewer", "My Books\\index.txt", "-x"}));
  w.DestroyWindow();
}

// Help opens a window of its own (not a tool window) that stays while the
// user works in others, until HELP_QUIT or its close box.
TEST_F(ServicesTest, TheHelpWindowStaysUntilClosed) {
  td.Disable();
  CWnd other;
  ASSERT_TRUE(other.CreateEx(0, "VrtTest", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
  ::WinHelp(nullptr, std::string(), HELP_FINDER, 0);
  auto helpWindow = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->windowTitle() == QStringLiteral("Help")) return w;
    // The cast gives both returns the type QWidget*, which the deduced return type of the lambda
    // requires.
    return static_cast<QWidget*>(nullptr);
  };
  QWidget* help = helpWindow();
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->windowType(), Qt::Window);
  EXPECT_TRUE(help->isVisible());
  other.GetWidget()->activateWindow();
  // activateWindow is a request to the window system, which may refuse it; this call makes the
  // change within Qt.
  QApplication::setActiveWindow(other.GetWidget());
  // Pending events run first, so a window that hides when it loses activation would be gone by the
  // next check.
  AfxPumpMessages();
  EXPECT_TRUE(help->isVisible());
  ::WinHelp(nullptr, std::string(), HELP_CONTEXT, 0x20157);
  EXPECT_TRUE(help->isVisible());
  ::WinHelp(nullptr, std::string(), HELP_QUIT, 0);
  // The widget is still read here, so HELP_QUIT may hide it but must not have destroyed it by now.
  EXPECT_FALSE(help->isVisible());
  other.DestroyWindow();
  td.Enable();
}

// The help window opens against the right edge of the screen's free area,
// halfway down, its frame wholly on the screen, and once shown stays where
// it is, moved only as far as it takes to stay wholly on the screen.
TEST_F(ServicesTest, TheHelpWindowIsWhollyOnTheScreen) {
  struct Case {
    const char* what;
    CRect area;
    CSize frame;
    bool shown;
    CPoint at;  // where it is shown
    CPoint want;
  };
  const CRect screen(0, 0, 1024, 768);
  const CRect panel(0, 24, 1024, 768);  // a panel along the top
  // A first opening puts x at the right edge less the width and y at half the spare height: 1024 -
  // 340 = 684 and (768 - 80) / 2 = 344. Below the panel y is 24 + (744 - 80) / 2 = 356. A shown
  // window moves only by its overhang, so 740 becomes 768 - 80 = 688. For a frame too large both
  // results would be negative, and the top left corner wins with 0, 0.
  const Case cases[] = {
      {"opens at the right, halfway down", screen, CSize(340, 80), false, {}, CPoint(684, 344)},
      {"opens below a panel", panel, CSize(340, 80), false, {}, CPoint(684, 356)},
      {"opens on a second screen", CRect(1024, 0, 2304, 1024), CSize(340, 80), false, {}, CPoint(1964, 472)},
      {"shown, stays", screen, CSize(340, 80), true, CPoint(100, 200), CPoint(100, 200)},
      {"shown at the bottom edge", screen, CSize(340, 80), true, CPoint(300, 740), CPoint(300, 688)},
      {"shown past the right edge", screen, CSize(340, 80), true, CPoint(900, 10), CPoint(684, 10)},
      {"shown above a panel", panel, CSize(340, 80), true, CPoint(-20, 0), CPoint(0, 24)},
      {"larger than the screen", screen, CSize(1100, 800), false, {}, CPoint(0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A null position means the window has not been shown yet; otherwise the place is worked out
    // from where it is.
    const CPoint got = vrt::HelpWindowPlace(c.area, c.frame, c.shown ? &c.at : nullptr);
    EXPECT_EQ(got.x, c.want.x);
    EXPECT_EQ(got.y, c.want.y);
  }

  td.Disable();
  ::WinHelp(nullptr, std::string(), HELP_CONTEXT, 0x20157);
  QWidget* help = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == QStringLiteral("Help")) help = w;
  ASSERT_NE(help, nullptr);
  const QRect area = help->screen()->availableGeometry();
  EXPECT_TRUE(area.contains(help->frameGeometry())) << help->frameGeometry().x() << "," << help->frameGeometry().y();
  // The real frame size depends on the window system, so only the right half is checked, not an
  // exact x.
  EXPECT_GT(help->frameGeometry().center().x(), area.center().x());
  ::WinHelp(nullptr, std::string(), HELP_QUIT, 0);
  td.Enable();
}

TEST_F(ServicesTest, StringsIconsAndPictures) {
  EXPECT_EQ(AfxLoadString(129), "Vorn System Administrator");
  EXPECT_EQ(AfxLoadString(61461), " (");
  char buf[8];
  // Seven characters and the NUL fill the buffer of 8; the text is cut to fit and the result
  // leaves the NUL out.
  EXPECT_EQ(LoadString(nullptr, 129, buf, sizeof buf), 7);
  EXPECT_STREQ(buf, "Vorn Sy");
  // An id without a string gives an empty one, until a string is registered under it.
  EXPECT_EQ(AfxLoadString(1), "");
  AfxRegisterString(1, "mine");
  EXPECT_EQ(AfxLoadString(1), "mine");
  for (UINT id : {613u, 614u, 615u, 616u}) EXPECT_NE(AfxLoadIcon(id), nullptr) << id;
  EXPECT_EQ(AfxLoadIcon(1), nullptr);
  SIZE s = AfxGetImageSize(765);
  EXPECT_EQ(s.cx, 300);
  EXPECT_EQ(s.cy, 300);
  // The picture draws, unscaled and clipped.
  QImage img(200, 120, QImage::Format_ARGB32);
  img.fill(Qt::black);
  {
    // The inner block ends the painter before the image is filled in and read below.
    QPainter p(&img);
    CDC dc(&p);
    // The offsets are -50 and -90, which centre the 300 by 300 picture on the smaller image. Pixel
    // 100, 60 then shows the picture's own middle, 150, 150.
    EXPECT_TRUE(dc.DrawImage(765, (200 - 300) / 2, (120 - 300) / 2));
  }
  EXPECT_NE(img.pixelColor(100, 60), QColor(Qt::black));
}

// Drawn pictures are kept by picture and size; a picture registered again
// shows its new source at every size.
TEST_F(ServicesTest, APictureRegisteredAgainIsDrawnAnew) {
  const auto square = [](const char* colour) {
    return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32"><rect width="32" height="32" fill=")") +
           colour + R"("/></svg>)";
  };
  // The middle lies far from the edges, where scaling could blend the colour with the background.
  const auto centre = [](const QPixmap& pm) { return pm.toImage().pixelColor(pm.width() / 2, pm.height() / 2); };
  AfxRegisterImage(9501, 32, 32, square("#ff0000"));
  // The first round has to draw the pictures, and the second may use the kept ones; both must give
  // the same sizes and colour.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(vrt::gui::ResourcePixmap(9501).size(), QSize(32, 32));
    EXPECT_EQ(vrt::gui::ResourcePixmap(9501, 16, 16).size(), QSize(16, 16));
    // 48 by 20 has other proportions than the source, yet the pixmap has exactly the size asked
    // for.
    EXPECT_EQ(vrt::gui::ResourcePixmap(9501, 48, 20).size(), QSize(48, 20));
    EXPECT_EQ(centre(vrt::gui::ResourcePixmap(9501, 16, 16)), QColor(Qt::red));
  }
  // The sizes below were all drawn in red just before, so a kept copy that outlived the new
  // registration would show.
  AfxRegisterImage(9501, 32, 32, square("#00ff00"));
  for (const QSize size : {QSize(32, 32), QSize(16, 16), QSize(48, 20)})
    EXPECT_EQ(centre(vrt::gui::ResourcePixmap(9501, size.width(), size.height())), QColor(Qt::green)) << size.width();
  // Another picture of the same size is its own.
  AfxRegisterImage(9502, 32, 32, square("#0000ff"));
  EXPECT_EQ(centre(vrt::gui::ResourcePixmap(9502, 16, 16)), QColor(Qt::blue));
  // Both pictures now exist at 16 by 16, so a store that went by size alone would mix them up.
  EXPECT_EQ(centre(vrt::gui::ResourcePixmap(9501, 16, 16)), QColor(Qt::green));
}

}  // namespace

namespace {

TEST_F(ServicesTest, ContextHelpModeAsksTheClickedWindowAndItsParents) {
  class Asking : public CWnd {
   public:
    // The button has no answer of its own, so the question passes to its parent, which answers for
    // the child under the point. Zero means no help here.
    LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override {
      // The point is packed with x in the low word and y in the high one. The casts to short keep
      // the sign, so 0xFFFF is read as -1 and not as 65535.
      POINT p{static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
              static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))};
      CWnd* child = ChildWindowFromPoint(p);
      // A point outside the children can give the parent itself, which must not be taken for a
      // control.
      return child && child != this ? 0x80000000 + child->GetDlgCtrlID() : 0;
    }
  } top;
  ASSERT_TRUE(top.CreateEx(0, "VrtTest", "t", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  CButton button;
  ASSERT_TRUE(button.Create("Press", BS_PUSHBUTTON | WS_VISIBLE, CRect(10, 10, 110, 40), &top, 1951));
  AfxEnterContextHelpMode();
  EXPECT_TRUE(AfxInContextHelpMode());
  td.Click(&button);
  // One click both asks for help and ends the mode; the count of 1 shows that it asked once.
  EXPECT_FALSE(AfxInContextHelpMode());
  ASSERT_EQ(td.helpCalls.size(), 1u);
  EXPECT_EQ(td.helpCalls[0].data, 0x80000000u + 1951);
  // Escape leaves the mode without asking.
  AfxEnterContextHelpMode();
  td.PressKey(&button, VK_ESCAPE);
  EXPECT_FALSE(AfxInContextHelpMode());
  EXPECT_EQ(td.helpCalls.size(), 1u);
  top.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(ServicesTest, ModalDialogsTakeTheWaitCursorAwayAndGiveItBack) {
  CWaitCursor wait;
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  td.ExpectModal(vrt::ModalMatch::Class("CMessageBox"), [&](CDialog&) {
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The cursor is taken off the screen but the depth stays 1, which is what lets it come back
    // when the box closes.
    EXPECT_EQ(td.WaitCursorDepth(), 1);
    td.PressKey(VK_RETURN);
  });
  AfxMessageBox("busy");
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
}

}  // namespace

namespace {

TEST_F(ServicesTest, SettingsOfATestStayInItsOwnFolder) {
  std::string root = vrt::sys::SettingsRootOf(HKEY_CURRENT_USER);
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(root.rfind("/tmp/vrt-test-settings-", 0), 0u) << root;
  EXPECT_EQ(vrt::sys::WriteSettingText(HKEY_CURRENT_USER, "Software\\T", "v", "1"), ERROR_SUCCESS);
}

}  // namespace
