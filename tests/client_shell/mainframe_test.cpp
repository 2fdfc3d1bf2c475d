// The main frame, the component tree and the product-information dialog
// after a real start-up: close confirmation, status bar, View Books, help,
// opening kinds from the tree, the MDI background's placement.
#include "client/about.h"
#include "client/logon.h"
#include "client/vrtdoc.h"
#include "platform/controls.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

// A list kind standing in for one that is not built yet: its view records
// itself in its slot while it lives.
template <int Slot>
class FakeView : public CView {
 public:
  int OnCreate(LPCREATESTRUCT cs) override {
    if (CView::OnCreate(cs) == -1) return -1;
    VrtMainFrame()->m_pOpenView[Slot] = this;
    ++created;
    return 0;
  }
  void OnDestroy() override {
    if (CMainFrame* f = VrtMainFrame())
      if (f->m_pOpenView[Slot] == this) f->m_pOpenView[Slot] = nullptr;
    CView::OnDestroy();
  }
  static inline int created = 0;
};

class FrameTest : public ShellTest {
 protected:
  void StartWithKinds(const std::string& extra = "") {
    FakeView<kSlotAdm>::created = 0;
    FakeView<kSlotPD>::created = 0;
    RegisterKindClasses(kSlotAdm, vrt::Make<CVrtDoc>(), vrt::Make<FakeView<kSlotAdm>>());
    RegisterKindClasses(kSlotPD, vrt::Make<CVrtDoc>(), vrt::Make<FakeView<kSlotPD>>());
    StartLoggedOn("2.1", extra);
  }
  void Select(int component) {
    HTREEITEM h = tree->ItemOf(component);
    ASSERT_NE(h, nullptr);
    tree->m_treeCtrl.SelectItem(h);
  }
};

TEST_F(FrameTest, CloseAsksAndCancelKeepsEverythingOpen) {
  StartLoggedOn();
  const HWND h = frame->m_hWnd;
  std::string asked;
  ExpectMessage(&asked, IDCANCEL);
  td.Close(frame);
  td.Pump();
  EXPECT_NE(asked.find("Do you want to end the administrator program?"), std::string::npos) << asked;
  EXPECT_TRUE(IsWindow(h));
  EXPECT_EQ(frame->GetMDIChildren().size(), 1u);

  ExpectMessage(nullptr, IDOK);
  ASSERT_TRUE(td.InvokeCommand(frame, ID_APP_EXIT));
  td.Pump();
  EXPECT_FALSE(IsWindow(h));
  app->m_pMainWnd = nullptr;
}

TEST_F(FrameTest, ForcedShutDownClosesWithoutAsking) {
  StartLoggedOn();
  const HWND h = frame->m_hWnd;
  frame->m_bNoCloseConfirm = TRUE;
  frame->SendMessage(WM_CLOSE);
  td.Pump();
  EXPECT_FALSE(IsWindow(h));
  app->m_pMainWnd = nullptr;
}

TEST_F(FrameTest, StatusBarTogglesAndHasFourPanes) {
  StartLoggedOn();
  EXPECT_EQ(frame->m_wndStatusBar.GetCount(), 4);
  EXPECT_TRUE(frame->IsStatusBarVisible());
  ASSERT_TRUE(td.InvokeCommand(frame, ID_VIEW_STATUS_BAR));
  EXPECT_FALSE(frame->IsStatusBarVisible());
  ASSERT_TRUE(td.InvokeCommand(frame, ID_VIEW_STATUS_BAR));
  EXPECT_TRUE(frame->IsStatusBarVisible());
}

TEST_F(FrameTest, ViewBooksIsGrayedWithoutTheOption) {
  StartLoggedOn();
  EXPECT_EQ(vrt::drive::MenuItemState(frame, ID_HELP_VIEW_BOOKS), 0);
  // Also in the frame's own menu, shown when no child window is active.
  EXPECT_EQ(CMenu::FromHandle(frame->m_hMenuDefault)->GetMenuState(ID_HELP_VIEW_BOOKS, MF_BYCOMMAND) & MF_GRAYED,
            MF_GRAYED);
  // General Help and Task Help stay enabled.
  EXPECT_EQ(vrt::drive::MenuItemState(frame, ID_TREE_HELP_GENERAL), 1);
}

TEST_F(FrameTest, ViewBooksStartsItsCommandLineWithoutAShell) {
  StartLoggedOn("2.1", "BOOKS \"/opt/books/viewer guide;rm -rf x\"\n");
  ASSERT_EQ(vrt::drive::MenuItemState(frame, ID_HELP_VIEW_BOOKS), 1);
  ASSERT_TRUE(td.InvokeCommand(frame, ID_HELP_VIEW_BOOKS));
  ASSERT_EQ(td.programStarts.size(), 1u);
  EXPECT_EQ(td.programStarts[0].argv, (std::vector<std::string>{"/opt/books/viewer", "guide;rm", "-rf", "x"}));

  // A failed start says why.
  td.programStartResult = 2;
  td.ExpectModal(vrt::ModalMatch::Class("CMessageBox").Text("The specified file was not found."),
                 [](CDialog& dlg) { dlg.EndDialog(IDOK); });
  ASSERT_TRUE(td.InvokeCommand(frame, ID_HELP_VIEW_BOOKS));
}

TEST(ViewBooks, ResultTexts) {
  const struct {
    UINT result;
    const char* text;
  } cases[] = {{0, "The system is out of memory or resources."},
               {2, "The specified file was not found."},
               {3, "The specified path was not found."},
               {11, "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)."},
               {5, "Error running the View Book Command!"},
               {31, "Error running the View Book Command!"},
               {32, ""}};
  for (const auto& c : cases) EXPECT_EQ(CMainFrame::ViewBooksError(c.result), c.text) << c.result;
}

TEST_F(FrameTest, HelpCommandsOpenTheirContexts) {
  StartLoggedOn();
  ASSERT_TRUE(td.InvokeCommand(frame, ID_HELP_USING));
  ASSERT_TRUE(td.InvokeCommand(frame, ID_TREE_HELP_GENERAL));
  ASSERT_TRUE(td.InvokeCommand(frame, ID_TREE_HELP_TASK));
  ASSERT_EQ(td.helpCalls.size(), 3u);
  EXPECT_EQ(td.helpCalls[0].data, 0x80000000u + 4037);
  EXPECT_EQ(td.helpCalls[1].data, 0x181a3u);
  EXPECT_EQ(td.helpCalls[2].data, 0x181a4u);
  // F1 on a menu item of the frame's help map.
  HELPINFO hi;
  hi.iContextType = HELPINFO_MENUITEM;
  hi.iCtrlId = 33184;
  frame->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
  ASSERT_EQ(td.helpCalls.size(), 4u);
  EXPECT_EQ(td.helpCalls[3].data, 0x18166u);
}

TEST_F(FrameTest, AboutBoxShowsProductAndHelpOnOk) {
  StartLoggedOn();
  td.ExpectModal(vrt::ModalMatch::Template(CAboutDlg::IDD), [this](CDialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "Vorn Product Information");
    td.PressKey(dlg.GetDlgItem(IDOK), VK_F1);
    td.Click(dlg.GetDlgItem(IDOK));
  });
  ASSERT_TRUE(td.InvokeCommand(frame, ID_APP_ABOUT));
  ASSERT_EQ(td.helpCalls.size(), 1u);
  EXPECT_EQ(td.helpCalls[0].data, 0x80000000u + 4033);
}

TEST_F(FrameTest, TreeOpensRaisesAndLeavesUnbuiltKindsClosed) {
  StartWithKinds();
  CTreeCtrl& t = tree->m_treeCtrl;
  // Enter on Administrators opens its list window once; again raises it.
  Select(0);
  td.PressKey(&t, VK_RETURN);
  td.Pump();
  EXPECT_EQ(FakeView<kSlotAdm>::created, 1);
  ASSERT_NE(frame->m_pOpenView[kSlotAdm], nullptr);
  CFrameWnd* admFrame = frame->m_pOpenView[kSlotAdm]->GetParentFrame();
  admFrame->ShowWindow(SW_MINIMIZE);
  vrt::drive::ActivateMdiChild(dynamic_cast<CMDIChildWnd*>(tree->GetParentFrame()));
  Select(0);
  ASSERT_TRUE(td.InvokeCommand(frame, ID_TREE_OPEN));
  td.Pump();
  EXPECT_EQ(FakeView<kSlotAdm>::created, 1);
  EXPECT_FALSE(admFrame->IsIconic());
  EXPECT_EQ(frame->MDIGetActive(), admFrame);

  // A kind whose slot is empty (Nodes) and a property component (Server)
  // open nothing yet.
  const size_t windows = frame->GetMDIChildren().size();
  for (int k : {11, 17, 1}) {
    Select(k);
    td.PressKey(&t, VK_RETURN);
    td.Pump();
    EXPECT_EQ(frame->GetMDIChildren().size(), windows) << k;
  }
}

TEST_F(FrameTest, DoubleClickOpensOnLabelButNotOnTheExpandButton) {
  StartWithKinds();
  CTreeCtrl& t = tree->m_treeCtrl;
  HTREEITEM pd = tree->ItemOf(12);
  const UINT expandedBefore = t.GetItemState(pd, TVIS_EXPANDED);
  ASSERT_TRUE(vrt::drive::DoubleClickTreeItem(&t, pd, vrt::drive::TreeHitPart::Button));
  td.Pump();
  EXPECT_EQ(FakeView<kSlotPD>::created, 0);
  ASSERT_TRUE(vrt::drive::DoubleClickTreeItem(&t, pd, vrt::drive::TreeHitPart::Label));
  td.Pump();
  EXPECT_EQ(FakeView<kSlotPD>::created, 1);
  // The label's double-click opened the kind without folding the branch.
  EXPECT_EQ(tree->m_treeCtrl.GetItemState(pd, TVIS_EXPANDED) & TVIS_EXPANDED,
            (expandedBefore ^ TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST_F(FrameTest, TreeWindowCannotBeClosedFromItsSystemMenu) {
  StartLoggedOn();
  auto* child = dynamic_cast<CMDIChildWnd*>(tree->GetParentFrame());
  ASSERT_NE(child, nullptr);
  EXPECT_FALSE(child->HasSystemCommand(SC_CLOSE));
  vrt::drive::CloseMdiChild(child);
  td.Pump();
  EXPECT_EQ(frame->GetMDIChildren().size(), 1u);
  // Placed at the top left, at most 360 wide.
  CRect r;
  child->GetWindowRect(&r);
  EXPECT_LE(r.Width(), 360);
}

TEST_F(FrameTest, ChangePasswordChecksItsFields) {
  StartLoggedOn();
  CVrtChangePassword dlg(frame);
  dlg.m_strName = "ADMIN";
  std::string mismatch;
  td.ExpectModal(vrt::ModalMatch::Template(750), [&](CDialog& d) {
    // It opens in the first field to type in, not in the name it only shows.
    EXPECT_TRUE(vrt::TestDriver::Focused(d.GetDlgItem(2586)));
    // All three empty: the current password field gets the focus.
    td.Click(d.GetDlgItem(4084));
    EXPECT_TRUE(vrt::TestDriver::Focused(d.GetDlgItem(2586)));
    // Only the re-entered one empty.
    td.Paste(d.GetDlgItem(2586), "Current9");
    td.Paste(d.GetDlgItem(2588), "abc");
    td.Click(d.GetDlgItem(4084));
    EXPECT_TRUE(vrt::TestDriver::Focused(d.GetDlgItem(2590)));
    // Differing only in case is still a difference.
    td.Paste(d.GetDlgItem(2590), "ABC");
    td.Click(d.GetDlgItem(4084));
    EXPECT_TRUE(vrt::TestDriver::Focused(d.GetDlgItem(2588)));
    int start = -1, end = -1;
    static_cast<CEdit*>(d.GetDlgItem(2588))->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
    td.Click(d.GetDlgItem(IDCANCEL));
  });
  ExpectMessage();
  ExpectMessage();
  ExpectMessage(&mismatch);
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_NE(mismatch.find("are not the same"), std::string::npos) << mismatch;
  // The passwords typed are known to the outputs, but for one too short.
  EXPECT_EQ(secMasked("current9 abc"), "**** abc");
  // Nothing was sent to the server.
  for (const auto& r : srv->received()) EXPECT_NE(r.verb, "VerUpd");
}

TEST(ChangePassword, NewPasswordIsTrimmedAndUpperCased) {
  EXPECT_EQ(NormalizeNewPassword("  newpw "), "NEWPW");
  EXPECT_EQ(NormalizeNewPassword("a b"), "A B");
  EXPECT_EQ(NormalizeNewPassword("   "), "");
}

TEST(MdiClient, PictureIsCentredAndClippedEquallyWhenTooSmall) {
  const struct {
    int cx, cy, x, y;
  } cases[] = {{1000, 700, 350, 200}, {300, 300, 0, 0}, {200, 100, -50, -100}, {301, 301, 0, 0}};
  for (const auto& c : cases) {
    const CPoint p = CVrtMDIClient::PicturePos(c.cx, c.cy);
    EXPECT_EQ(p.x, c.x) << c.cx;
    EXPECT_EQ(p.y, c.y) << c.cy;
  }
}

}  // namespace
}  // namespace shelltest
