// Frames, MDI, documents and views: the order of opening a document, the
// activation order with its menu swap, menu states, command routing,
// accelerators, the status bar, system menus and placements.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/mdi.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/heaprest.h"
#include "tests/procmem.h"
#include "platform/menubar.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "platform/statusbar.h"
#include "p2test.h"

#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QStyleOptionTitleBar>

namespace {

constexpr UINT kFrameRes = 900, kResA = 901, kResB = 902, kResList = 903;
constexpr UINT kProps = 5001, kDelete = 5002, kRefresh = 5003, kOther = 6001;
constexpr UINT kFrameRefresh = 32947, kSelectAll = 33147, kAppCmd = 7000;

std::vector<std::string> g_log;

HMENU g_menuA = nullptr, g_menuB = nullptr;

std::string MenuName(HMENU h) {
  if (h == nullptr) return "none";
  if (h == g_menuA) return "A";
  if (h == g_menuB) return "B";
  return "frame";
}

using p2::Item;
using p2::Popup;
using p2::Sep;

void RegisterResources() {
  AfxRegisterMenuTemplate(MenuTemplate{kFrameRes, {Popup("&File", {Item(32800, "&Open...\tCtrl+O"), Item(57665, "E&xit")}),
                                                    Popup("&View", {Item(ID_VIEW_STATUS_BAR, "Status &Bar")})}});
  AfxRegisterMenuTemplate(MenuTemplate{
      kResA, {Popup("&File", {Item(kProps, "&Properties"), Item(kDelete, "&Delete"), Sep(), Item(57665, "E&xit")}),
              Popup("&View", {Item(ID_VIEW_STATUS_BAR, "Status &Bar"), Item(kRefresh, "Refresh &Now\tF5")}),
              Popup("&Window", {Item(ID_WINDOW_CASCADE, "&Cascade"), Item(ID_WINDOW_TILE_HORZ, "&Tile"),
                                Item(ID_WINDOW_ARRANGE, "&Arrange Icons")})}});
  AfxRegisterMenuTemplate(MenuTemplate{kResB, {Popup("&File", {Item(kOther, "&Other")})}});
  // A list window's menu: its File popup ends in Close and Exit.
  AfxRegisterMenuTemplate(MenuTemplate{kResList, {vrtres::FileMenu({Item(kProps, "&Properties")})}});
  AfxRegisterAccelTable(AccelTable{kFrameRes, {{FVIRTKEY, VK_F5, kFrameRefresh}, {FVIRTKEY | FCONTROL, 'S', kSelectAll},
                                                   {FVIRTKEY, VK_F1, ID_HELP}, {FVIRTKEY | FSHIFT, VK_F1, ID_CONTEXT_HELP}}});
  AfxRegisterAccelTable(AccelTable{kResA, {{FVIRTKEY, VK_F5, kRefresh}, {FVIRTKEY | FCONTROL, 'P', kProps}}});
  AfxRegisterString(kResA, "\nAlpha\nAlpha\n\n\nA.Document\nAlpha Document");
  AfxRegisterString(kResB, "\nBeta\nBeta");
}

class TestApp : public CWinApp {
 public:
  TestApp() { MapCommand(kAppCmd, [] { g_log.push_back("app 7000"); }); }
};

class Doc : public CDocument {
 public:
  Doc() {
    g_log.push_back("doc");
    MapCommand(kDelete, [] { g_log.push_back("doc 5002"); });
  }
  ~Doc() override { g_log.push_back("doc gone"); }
  BOOL OnNewDocument() override {
    g_log.push_back("OnNewDocument");
    return CDocument::OnNewDocument();
  }
};

class View : public CView {
 public:
  explicit View(std::string name) : name_(std::move(name)) {
    MapCommand(kProps, [this] { g_log.push_back("view " + name_ + " 5001"); });
    MapCommand(kRefresh, [this] { g_log.push_back("view " + name_ + " 5003"); });
  }
  int OnCreate(LPCREATESTRUCT cs) override {
    if (CView::OnCreate(cs) == -1) return -1;
    g_log.push_back("view OnCreate" + std::string(GetDocument() ? " with doc" : ""));
    return 0;
  }
  void OnInitialUpdate() override {
    g_log.push_back("OnInitialUpdate");
    CView::OnInitialUpdate();
  }
  void OnUpdate(CView*, LPARAM, CObject*) override { g_log.push_back("OnUpdate " + name_); }
  void OnActivateView(BOOL bActivate, CView* a, CView* d) override {
    auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    g_log.push_back("activate " + name_ + (bActivate ? " TRUE" : " FALSE") + " menu=" +
                    MenuName(main ? main->GetMenuHandle() : nullptr));
    CView::OnActivateView(bActivate, a, d);
  }

 private:
  std::string name_;
};

class ChildFrame : public p2::OwnTitleChild {
 public:
  int OnCreate(LPCREATESTRUCT cs) override {
    g_log.push_back("frame OnCreate");
    return p2::OwnTitleChild::OnCreate(cs);
  }
};

class MainFrame : public p2::StatusMdiFrame {
 public:
  MainFrame() {
    MapCommand(kFrameRefresh, [] { g_log.push_back("frame 32947"); });
    MapCommand(kSelectAll, [] { g_log.push_back("frame 33147"); });
    MapCommand(kProps, [] { g_log.push_back("frame 5001"); });
  }
};

class MdiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    td.Enable();
    RegisterResources();
    g_log.clear();
    frame = new MainFrame;
    ASSERT_TRUE(frame->LoadFrame(kFrameRes));
    frame->m_bAutoMenuEnable = FALSE;
    app.m_pMainWnd = frame;
    hFrame = frame->m_hWnd;
    frame->ShowWindow(SW_SHOW);
    tA = new CMultiDocTemplate(kResA, vrt::Make<Doc>(), vrt::Make<ChildFrame>(), [] { return new View("A"); });
    tB = new CMultiDocTemplate(kResB, vrt::Make<Doc>(), vrt::Make<ChildFrame>(), [] { return new View("B"); });
    app.AddDocTemplate(tA);
    app.AddDocTemplate(tB);
    g_menuA = tA->m_hMenuShared;
    g_menuB = tB->m_hMenuShared;
  }
  void TearDown() override {
    // The frame deletes itself with its window: only the handle is asked.
    if (IsWindow(hFrame)) ::SendMessage(hFrame, WM_CLOSE);
    p2::Pump();
    EXPECT_TRUE(td.Failures().empty()) << (td.Failures().empty() ? "" : td.Failures()[0]);
    td.ClearFailures();
  }
  CMDIChildWnd* ChildOf(CDocument* doc) {
    return doc ? dynamic_cast<CMDIChildWnd*>(doc->GetViews().front()->GetParentFrame()) : nullptr;
  }

  vrt::TestDriver& td = vrt::TestDriver::Get();
  TestApp app;
  MainFrame* frame = nullptr;
  HWND hFrame = nullptr;
  CMultiDocTemplate* tA = nullptr;
  CMultiDocTemplate* tB = nullptr;
};

TEST_F(MdiFixture, OpenDocumentRunsInTheFrameworksOrder) {
  CDocument* doc = tA->OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(g_log, (std::vector<std::string>{"doc", "OnNewDocument", "frame OnCreate", "view OnCreate with doc",
                                             "OnInitialUpdate", "OnUpdate A", "activate A TRUE menu=A"}));
  CMDIChildWnd* child = ChildOf(doc);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(frame->MDIGetActive(), child);
  EXPECT_TRUE(child->IsWindowVisible());
  EXPECT_EQ(frame->GetActiveDocument(), doc);
  EXPECT_EQ(doc->GetDocTemplate(), tA);
  // UpdateAllViews is synchronous and skips the sender.
  g_log.clear();
  doc->UpdateAllViews(nullptr);
  EXPECT_EQ(g_log, std::vector<std::string>{"OnUpdate A"});
  g_log.clear();
  doc->UpdateAllViews(doc->GetViews().front());
  EXPECT_TRUE(g_log.empty());
}

TEST_F(MdiFixture, ActivationSwapsMenusBetweenTheViews) {
  CDocument* a = tA->OpenDocumentFile(nullptr);
  g_log.clear();
  CDocument* b = tB->OpenDocumentFile(nullptr);
  ASSERT_NE(b, nullptr);
  // The old view hears of it under its own menu, the new one under its.
  const std::vector<std::string> open = {"activate A FALSE menu=A", "activate B TRUE menu=B"};
  std::vector<std::string> seen;
  for (const auto& s : g_log)
    if (s.rfind("activate", 0) == 0) seen.push_back(s);
  EXPECT_EQ(seen, open);
  g_log.clear();
  vrt::drive::ActivateMdiChild(ChildOf(a));
  EXPECT_EQ(g_log, (std::vector<std::string>{"activate B FALSE menu=B", "activate A TRUE menu=A"}));
  EXPECT_EQ(frame->MDIGetActive(), ChildOf(a));
  // The last child gone, the frame's own menu comes back.
  ChildOf(a)->SendMessage(WM_CLOSE);
  ChildOf(b)->SendMessage(WM_CLOSE);
  p2::Pump();
  EXPECT_EQ(MenuName(frame->GetMenuHandle()), "frame");
  EXPECT_EQ(frame->MDIGetActive(), nullptr);
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "doc gone"), 2);
}

// The menu bar is swapped in place: the client area below it never changes
// size for a moment (it would be laid out and painted twice, and jump).
TEST_F(MdiFixture, TheClientAreaKeepsItsSizeWhileMenusSwap) {
  auto* main = qobject_cast<QMainWindow*>(frame->GetWidget());
  ASSERT_NE(main, nullptr);
  QWidget* area = main->centralWidget();
  ASSERT_NE(area, nullptr);
  p2::Pump();
  struct Resizes : QObject {
    int seen = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Resize) ++seen;
      return false;
    }
  } resizes;
  area->installEventFilter(&resizes);
  const int height = area->height();
  CDocument* a = tA->OpenDocumentFile(nullptr);
  p2::Pump();
  CDocument* b = tB->OpenDocumentFile(nullptr);
  p2::Pump();
  ASSERT_NE(b, nullptr);
  vrt::drive::ActivateMdiChild(ChildOf(a));
  p2::Pump();
  EXPECT_EQ(MenuName(frame->GetMenuHandle()), "A");
  ChildOf(a)->SendMessage(WM_CLOSE);
  ChildOf(b)->SendMessage(WM_CLOSE);
  p2::Pump();
  EXPECT_EQ(MenuName(frame->GetMenuHandle()), "frame");
  EXPECT_EQ(resizes.seen, 0);
  EXPECT_EQ(area->height(), height);
  area->removeEventFilter(&resizes);
}

TEST_F(MdiFixture, MenuStatesPersistAndAreSharedByTemplate) {
  CDocument* a = tA->OpenDocumentFile(nullptr);
  CMenu* menu = frame->GetMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->EnableMenuItem(kProps, MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(menu->EnableMenuItem(9999, MF_GRAYED), MF_ERROR);  // absent: nothing happens
  EXPECT_EQ(menu->CheckMenuItem(9999, MF_CHECKED), MF_ERROR);
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kProps), 0);
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kDelete), 1);
  EXPECT_EQ(vrt::drive::MenuItemState(frame, 9999), -1);
  tB->OpenDocumentFile(nullptr);
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kProps), -1);  // B's menu has no such item
  CDocument* a2 = tA->OpenDocumentFile(nullptr);
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kProps), 0);  // one menu for every A window
  vrt::drive::ActivateMdiChild(ChildOf(a));
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kProps), 0);
  // A grayed command is refused by the driver and runs no handler.
  g_log.clear();
  EXPECT_FALSE(td.InvokeCommand(frame, kProps));
  EXPECT_TRUE(g_log.empty());
  td.ClearFailures();
  menu->EnableMenuItem(kProps, MF_ENABLED);
  EXPECT_TRUE(td.InvokeCommand(frame, kProps));
  EXPECT_EQ(g_log, std::vector<std::string>{"view A 5001"});
  // DeleteMenu removes an item for good; the Window popup lists the children.
  EXPECT_TRUE(menu->DeleteMenu(kDelete, MF_BYCOMMAND));
  EXPECT_EQ(vrt::drive::MenuItemState(frame, kDelete), -1);
  std::vector<vrt::MenuEntry> extra;
  frame->AddPopupExtras(menu->GetSubMenu(2)->m_hMenu, extra);
  ASSERT_EQ(extra.size(), 4u);  // separator and three children
  EXPECT_EQ(extra[1].id, AFX_IDM_FIRST_MDICHILD);
  EXPECT_EQ(std::count_if(extra.begin(), extra.end(), [](const vrt::MenuEntry& e) { return e.flags & MF_CHECKED; }), 1);
  (void)a2;
}

TEST_F(MdiFixture, CommandsRouteViewDocumentFramesApplication) {
  tA->OpenDocumentFile(nullptr);
  struct Case {
    UINT id;
    std::vector<std::string> want;
  } cases[] = {
      {kProps, {"view A 5001"}},      // view before frame
      {kDelete, {"doc 5002"}},        // the view's document
      {kSelectAll, {"frame 33147"}},  // the main frame
      {kAppCmd, {"app 7000"}},        // the application last
      {4242, {}},                     // nobody: nothing happens
  };
  for (const auto& c : cases) {
    g_log.clear();
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(c.id), 0), 0);
    EXPECT_EQ(g_log, c.want) << c.id;
  }
}

TEST_F(MdiFixture, AcceleratorsOfTheChildComeFirstAndGrayedOnesDoNothing) {
  CDocument* a = tA->OpenDocumentFile(nullptr);
  CView* view = a->GetViews().front();
  g_log.clear();
  td.PressKey(view, VK_F5);
  EXPECT_EQ(g_log, std::vector<std::string>{"view A 5003"});
  g_log.clear();
  td.PressKey(view, 'S', FCONTROL);  // only in the frame's table
  EXPECT_EQ(g_log, std::vector<std::string>{"frame 33147"});
  g_log.clear();
  frame->GetMenu()->EnableMenuItem(kRefresh, MF_GRAYED);
  td.PressKey(view, VK_F5);  // swallowed: neither the child's nor the frame's command
  EXPECT_TRUE(g_log.empty());
  // With B active, F5 is the frame's.
  tB->OpenDocumentFile(nullptr);
  g_log.clear();
  td.PressKey(frame->MDIGetActive()->GetActiveView(), VK_F5);
  EXPECT_EQ(g_log, std::vector<std::string>{"frame 32947"});
}

TEST_F(MdiFixture, StatusBarToggle) {
  // With a child active the command still reaches the main frame's bar.
  tA->OpenDocumentFile(nullptr);
  ASSERT_NE(frame->GetStatusBar(), nullptr);
  EXPECT_EQ(frame->GetStatusBar()->GetCount(), 4);
  EXPECT_EQ(frame->GetStatusBar()->CommandToIndex(ID_INDICATOR_NUM), 2);
  EXPECT_TRUE(frame->IsStatusBarVisible());
  EXPECT_TRUE(td.InvokeCommand(frame, ID_VIEW_STATUS_BAR));
  EXPECT_FALSE(frame->IsStatusBarVisible());
  EXPECT_FALSE(vrt::drive::MenuItemChecked(frame, ID_VIEW_STATUS_BAR));
  EXPECT_TRUE(td.InvokeCommand(frame, ID_VIEW_STATUS_BAR));
  EXPECT_TRUE(frame->IsStatusBarVisible());
  EXPECT_TRUE(vrt::drive::MenuItemChecked(frame, ID_VIEW_STATUS_BAR));
  frame->SetMessageText("Working");
  EXPECT_EQ(vrt::drive::StatusBarTexts(frame->GetStatusBar())[0], "Working");
}

// The close button of a child's title bar, as its style places it (empty:
// none to press).
QRect CloseButtonOf(CMDIChildWnd* child) {
  QWidget* sub = child->GetWidget();
  QStyleOptionTitleBar opt;
  opt.initFrom(sub);
  opt.titleBarFlags = sub->windowFlags();
  opt.subControls = QStyle::SC_All;
  opt.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub));
  return sub->style()->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, sub);
}

TEST_F(MdiFixture, SystemMenuWithoutCloseKeepsTheChild) {
  CDocument* a = tA->OpenDocumentFile(nullptr);
  CMDIChildWnd* child = ChildOf(a);
  EXPECT_FALSE(CloseButtonOf(child).isEmpty());
  CMenu* sys = child->GetSystemMenu(FALSE);
  ASSERT_EQ(sys->GetMenuItemCount(), 9u);
  EXPECT_TRUE(sys->RemoveMenu(6, MF_BYPOSITION));  // Close
  EXPECT_TRUE(sys->RemoveMenu(6, MF_BYPOSITION));  // the separator below it
  EXPECT_EQ(sys->GetMenuItemCount(), 7u);
  EXPECT_EQ(sys->GetMenuState(SC_CLOSE, MF_BYCOMMAND), MF_ERROR);
  // Its title bar has no close button left to press.
  EXPECT_TRUE(CloseButtonOf(child).isEmpty());
  const HWND h = child->m_hWnd;
  vrt::drive::CloseMdiChild(child);
  child->SendMessage(WM_SYSCOMMAND, SC_CLOSE);
  p2::Pump();
  EXPECT_TRUE(IsWindow(h));
  // With its Close entry the child closes as usual.
  CDocument* b = tA->OpenDocumentFile(nullptr);
  const HWND hb = ChildOf(b)->m_hWnd;
  vrt::drive::CloseMdiChild(ChildOf(b));
  p2::Pump();
  EXPECT_FALSE(IsWindow(hb));
}

// Window > Cascade restores each shown child at two thirds of the area, one
// title bar lower and further right than the one below it; the active
// child stays on top.
TEST_F(MdiFixture, CascadeKeepsTheChildrenAtAUsableSize) {
  std::vector<CMDIChildWnd*> children;
  for (int i = 0; i < 3; ++i) children.push_back(ChildOf(tA->OpenDocumentFile(nullptr)));
  children[0]->ShowWindow(SW_SHOWMAXIMIZED);
  vrt::drive::ActivateMdiChild(children[1]);
  ASSERT_TRUE(td.InvokeCommand(frame, ID_WINDOW_CASCADE));
  p2::Pump();
  auto* first = qobject_cast<QMdiSubWindow*>(children[0]->GetWidget());
  ASSERT_NE(first, nullptr);
  QMdiArea* area = first->mdiArea();
  ASSERT_NE(area, nullptr);
  const QSize vs = area->viewport()->size();
  QPoint last(-1, -1);
  const QList<QMdiSubWindow*> order = area->subWindowList(QMdiArea::StackingOrder);
  ASSERT_EQ(order.size(), 3);
  for (QMdiSubWindow* sub : order) {
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_EQ(sub->size(), QSize(std::max(200, vs.width() * 2 / 3), std::max(150, vs.height() * 2 / 3)));
    EXPECT_GT(sub->pos().x(), last.x());
    EXPECT_GT(sub->pos().y(), last.y());
    last = sub->pos();
  }
  EXPECT_EQ(order.back(), children[1]->GetWidget());
  EXPECT_EQ(frame->MDIGetActive(), children[1]);
}

TEST_F(MdiFixture, PlacementRestoresAMinimisedChild) {
  CDocument* a = tA->OpenDocumentFile(nullptr);
  tB->OpenDocumentFile(nullptr);  // active, above the first child
  // Through a plain window pointer, as code that keeps handles has it.
  CWnd* child = CWnd::FromHandle(ChildOf(a)->m_hWnd);
  child->MoveWindow(10, 20, 300, 200);
  child->ShowWindow(SW_MINIMIZE);
  EXPECT_TRUE(child->IsIconic());
  EXPECT_TRUE(child->IsWindowVisible());
  EXPECT_TRUE(frame->IsWindowVisible());
  EXPECT_FALSE(frame->IsIconic());
  WINDOWPLACEMENT wp;
  ASSERT_TRUE(child->GetWindowPlacement(&wp));
  EXPECT_EQ(wp.showCmd, UINT(SW_SHOWMINIMIZED));
  EXPECT_EQ(CRect(wp.rcNormalPosition), CRect(10, 20, 310, 220));
  wp.showCmd = SW_SHOWNORMAL;
  ASSERT_TRUE(child->SetWindowPlacement(&wp));
  child->BringWindowToTop();
  EXPECT_FALSE(child->IsIconic());
  CRect r;
  child->GetWindowRect(&r);
  EXPECT_EQ(r.Width(), 300);
  EXPECT_EQ(r.Height(), 200);
  EXPECT_EQ(frame->MDIGetActive(), child);
  // Maximised and restored inside the area; the main window stays as it was.
  child->ShowWindow(SW_SHOWMAXIMIZED);
  BOOL maximized = FALSE;
  EXPECT_EQ(frame->MDIGetActive(&maximized), child);
  EXPECT_TRUE(maximized);
  EXPECT_TRUE(child->IsZoomed());
  EXPECT_FALSE(frame->IsZoomed());
  ASSERT_TRUE(child->GetWindowPlacement(&wp));
  EXPECT_EQ(wp.showCmd, UINT(SW_SHOWMAXIMIZED));
  EXPECT_EQ(CRect(wp.rcNormalPosition), CRect(10, 20, 310, 220));
  child->ShowWindow(SW_RESTORE);
  EXPECT_FALSE(child->IsZoomed());
  child->GetWindowRect(&r);
  EXPECT_EQ(r.Width(), 300);
  // A placement with a new rectangle moves the restored child there.
  wp.showCmd = SW_SHOWNORMAL;
  wp.rcNormalPosition = CRect(40, 30, 240, 180);
  ASSERT_TRUE(child->SetWindowPlacement(&wp));
  ASSERT_TRUE(child->GetWindowPlacement(&wp));
  EXPECT_EQ(CRect(wp.rcNormalPosition), CRect(40, 30, 240, 180));
}

TEST_F(MdiFixture, ClosingAWindowOfAChildClosesOnlyThatChild) {
  CDocument* a = tA->OpenDocumentFile(nullptr);
  CDocument* b = tB->OpenDocumentFile(nullptr);
  const HWND ha = ChildOf(a)->m_hWnd;
  const HWND hb = ChildOf(b)->m_hWnd;
  // The close box of the window the view sits in: the child frame.
  td.Close(a->GetViews().front());
  p2::Pump();
  EXPECT_FALSE(IsWindow(ha));
  EXPECT_TRUE(IsWindow(hb));
  EXPECT_TRUE(IsWindow(hFrame));
  EXPECT_EQ(frame->MDIGetActive(), CWnd::FromHandle(hb));
  td.Close(CWnd::FromHandle(hb));
  p2::Pump();
  EXPECT_FALSE(IsWindow(hb));
  EXPECT_TRUE(IsWindow(hFrame));
  EXPECT_EQ(frame->MDIGetActive(), nullptr);
}

TEST_F(MdiFixture, HelpKeysAskTheActiveWindowThenItsFrames) {
  // No child: the main frame answers with its own resource.
  td.PressKey(frame, VK_F1);
  ASSERT_EQ(td.helpCalls.size(), 1u);
  EXPECT_EQ(td.helpCalls[0].data, HID_BASE_RESOURCE + kFrameRes);
  CDocument* a = tA->OpenDocumentFile(nullptr);
  CView* view = a->GetViews().front();
  // F1 (the accelerator) and WM_HELP that no window took: the child frame of the view.
  td.PressKey(view, VK_F1);
  HELPINFO info;
  info.iCtrlId = static_cast<int>(AFX_IDW_PANE_FIRST);
  info.hItemHandle = view->m_hWnd;
  view->SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
  ASSERT_EQ(td.helpCalls.size(), 3u);
  EXPECT_EQ(td.helpCalls[1].data, HID_BASE_RESOURCE + kResA);
  EXPECT_EQ(td.helpCalls[2].data, HID_BASE_RESOURCE + kResA);
  EXPECT_EQ(td.helpCalls[2].command, UINT(HELP_CONTEXT));
  // F1 on a highlighted menu item: the item's command.
  ASSERT_TRUE(vrt::drive::PressF1OnMenuItem(frame, kProps));
  ASSERT_EQ(td.helpCalls.size(), 4u);
  EXPECT_EQ(td.helpCalls[3].data, HID_BASE_COMMAND + kProps);
  EXPECT_FALSE(vrt::drive::PressF1OnMenuItem(frame, kOther));  // menu B is not shown
  // The contents.
  EXPECT_TRUE(td.InvokeCommand(frame, ID_DEFAULT_HELP));
  ASSERT_EQ(td.helpCalls.size(), 5u);
  EXPECT_EQ(td.helpCalls[4].command, UINT(HELP_FINDER));
}

TEST_F(MdiFixture, ShiftF1EntersContextHelpModeAndTheClickedFrameAnswers) {
  CDocument* a = tA->OpenDocumentFile(nullptr);
  CView* view = a->GetViews().front();
  td.PressKey(view, VK_F1, FSHIFT);
  EXPECT_TRUE(AfxInContextHelpMode());
  EXPECT_TRUE(td.helpCalls.empty());
  td.Click(view);
  EXPECT_FALSE(AfxInContextHelpMode());
  ASSERT_EQ(td.helpCalls.size(), 1u);
  EXPECT_EQ(td.helpCalls[0].data, HID_BASE_RESOURCE + kResA);
  // The MDI area behind the children: the main frame.
  EXPECT_TRUE(td.InvokeCommand(frame, ID_CONTEXT_HELP));
  td.ClickAt(CWnd::FromHandle(frame->m_hWndMDIClient), 1000, 700);
  ASSERT_EQ(td.helpCalls.size(), 2u);
  EXPECT_EQ(td.helpCalls[1].data, HID_BASE_RESOURCE + kFrameRes);
}

// ---- the Window menu with more windows than it numbers -----------------------------

TEST_F(MdiFixture, MoreWindowsReachesEveryChildOfTheWindowMenu) {
  std::vector<CMDIChildWnd*> kids;
  for (int i = 1; i <= 12; ++i) {
    kids.push_back(ChildOf(tA->OpenDocumentFile(nullptr)));
    ASSERT_NE(kids.back(), nullptr);
    kids.back()->SetWindowText("Window " + std::to_string(i));
  }
  p2::Pump();
  auto numbered = [&] {
    std::vector<vrt::MenuEntry> extra;
    frame->AddPopupExtras(frame->GetMenu()->GetSubMenu(2)->m_hMenu, extra);
    std::vector<std::string> texts;
    for (const vrt::MenuEntry& e : extra)
      if (!(e.flags & MF_SEPARATOR)) texts.push_back(e.text + ((e.flags & MF_CHECKED) ? " (checked)" : ""));
    return texts;
  };
  auto pickInMoreWindows = [&](int index, bool doubleClick) {
    td.ExpectModal(vrt::ModalMatch::Template(vrt::kSelectWindowTemplate), [&, index, doubleClick](CDialog& dlg) {
      EXPECT_EQ(dlg.GetWindowText(), "Select Window");
      auto* list = dynamic_cast<CListBox*>(dlg.GetDlgItem(vrt::kSelectWindowList));
      ASSERT_NE(list, nullptr);
      ASSERT_EQ(list->GetCount(), 12);
      for (int i = 0; i < 12; ++i) EXPECT_EQ(list->GetText(i), "Window " + std::to_string(i + 1));
      EXPECT_EQ(list->GetText(list->GetCurSel()), frame->MDIGetActive()->GetWindowText());
      auto* view = qobject_cast<QListWidget*>(list->GetWidget());
      const QPoint at = view->viewport()->mapTo(view, view->visualItemRect(view->item(index)).center());
      if (doubleClick) {
        td.DoubleClickAt(list, at.x(), at.y());
      } else {
        td.ClickAt(list, at.x(), at.y());
        td.Click(dlg.GetDlgItem(IDOK));
      }
    });
    EXPECT_TRUE(td.InvokeCommand(frame, AFX_IDM_FIRST_MDICHILD + 9));
    p2::Pump();
  };
  // Nine numbered, the active (last opened) one in the ninth place, then
  // the entry that lists them all.
  std::vector<std::string> want = {"&1 Window 1", "&2 Window 2", "&3 Window 3", "&4 Window 4",
                                   "&5 Window 5", "&6 Window 6", "&7 Window 7", "&8 Window 8",
                                   "&9 Window 12 (checked)", "&More Windows..."};
  EXPECT_EQ(numbered(), want);
  // Chosen there, the eleventh is active and takes the ninth place.
  pickInMoreWindows(10, false);
  EXPECT_EQ(frame->MDIGetActive(), kids[10]);
  want[8] = "&9 Window 11 (checked)";
  EXPECT_EQ(numbered(), want);
  // A numbered entry activates its window; a double click in the list
  // chooses as OK does, a minimised window comes back.
  EXPECT_TRUE(td.InvokeCommand(frame, AFX_IDM_FIRST_MDICHILD + 2));
  EXPECT_EQ(frame->MDIGetActive(), kids[2]);
  kids[9]->ShowWindow(SW_MINIMIZE);
  pickInMoreWindows(9, true);
  EXPECT_EQ(frame->MDIGetActive(), kids[9]);
  EXPECT_FALSE(kids[9]->IsIconic());
  // Cancel leaves the active window as it is.
  td.ExpectModal(vrt::ModalMatch::Template(vrt::kSelectWindowTemplate), [&](CDialog& dlg) {
    td.Click(dlg.GetDlgItem(IDCANCEL));
  });
  EXPECT_TRUE(td.InvokeCommand(frame, AFX_IDM_FIRST_MDICHILD + 9));
  EXPECT_EQ(frame->MDIGetActive(), kids[9]);
  // With nine windows or fewer there is no such entry.
  for (size_t i = 9; i < kids.size(); ++i) td.Close(kids[i]);
  p2::Pump();
  EXPECT_EQ(numbered().size(), 9u);
  EXPECT_EQ(numbered().back().rfind("&9 Window 9", 0), 0u);
}

// ---- what a window leaves behind ------------------------------------------------------

// Memory the heap holds for the program (what was allocated and not freed).
std::size_t HeldBytes() {
  const struct mallinfo2 mi = mallinfo2();
  return mi.uordblks + mi.hblkhd;
}

TEST_F(MdiFixture, AWindowOpenedAndClosedLeavesNothingHeld) {
  // Shown and painted, title bar and icon, then closed.
  auto openAndClose = [&] {
    CMDIChildWnd* child = ChildOf(tA->OpenDocumentFile(nullptr));
    ASSERT_NE(child, nullptr);
    child->GetWidget()->grab();
    td.Close(child);
    p2::Pump();
    g_log.clear();
  };
  // The first ones fill what the toolkit keeps for any window (its caches).
  for (int i = 0; i < 20; ++i) openAndClose();
  constexpr int kCycles = 100;
  const std::size_t afterFirst = HeldBytes();
  for (int i = 0; i < kCycles; ++i) openAndClose();
  const std::size_t afterSecond = HeldBytes();
  for (int i = 0; i < kCycles; ++i) openAndClose();
  const std::size_t afterThird = HeldBytes();
  // Not a byte per window each time, but nothing that grows with them.
  const auto grown = [](std::size_t from, std::size_t to) { return to > from ? to - from : 0; };
  EXPECT_LT(std::min(grown(afterFirst, afterSecond), grown(afterSecond, afterThird)), kCycles * 256u)
      << "held after 20, 120 and 220 windows: " << afterFirst << ", " << afterSecond << ", " << afterThird;
}

using vrt::testmem::ResidentMiB;

// What a long list's window frees stays with the program while it is
// busy (the next window takes it again without asking the system page by
// page), and goes back to the system once the program rests after a
// window went, all but 256 MB of it, which the next long list finds at
// hand; less than that is kept whole.
TEST_F(MdiFixture, TheHeapGivesBackWhatWasFreedOnceTheProgramRestsAfterAWindowWent) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's heap keeps freed memory itself";
#endif
  const auto rest = vrt::gui::SetHeapRestTime(std::chrono::milliseconds(0));
  // Blocks the heap hands out itself, written to, then freed, each apart
  // from the next by a small block still in use (as a dialog's memory lies
  // among the rows of the list behind it); the resident memory before they
  // were freed.
  constexpr std::size_t kBlock = 128 << 10;
  std::vector<void*> inUse;
  const auto freed = [&](std::size_t blocks) {
    std::vector<void*> taken(blocks);
    for (void*& b : taken) {
      b = std::malloc(kBlock);
      if (b != nullptr) std::memset(b, 1, kBlock);
      inUse.push_back(std::malloc(64));
    }
    const double full = ResidentMiB();
    for (void* b : taken) std::free(b);
    return full;
  };
  // A window went, and the program rested.
  const auto rested = [&] {
    CMDIChildWnd* child = ChildOf(tA->OpenDocumentFile(nullptr));
    if (child != nullptr) td.Close(child);
    p2::Pump();
    return ResidentMiB();
  };
  // 48 MB freed, less than what is kept: kept whole through the rest.
  const double smaller = freed(384);
  EXPECT_GT(rested(), smaller - 16) << "given back, though less than what is kept";
  // 384 MB: all but 256 MB of it given back.
  const double full = freed(3072);
  EXPECT_GT(ResidentMiB(), full - 32) << "given back while the program was busy";
  const double after = rested();
  EXPECT_LT(after, full - 96) << "kept after the program rested";
  EXPECT_GT(after, full - 384 + 192) << "nothing kept for the next window";
  for (void* b : inUse) std::free(b);
  vrt::gui::SetHeapRestTime(rest);
}

// File > Close is the document's: enabled in every document window's menu
// without a handler of the window's own, it closes every window of the
// document unless the document keeps them (SaveModified); the other
// documents' windows stay.
TEST_F(MdiFixture, FileCloseClosesEveryWindowOfTheActiveDocument) {
  struct KeepingDoc : Doc {
    bool keep = false;
    BOOL SaveModified() override { return keep ? FALSE : TRUE; }
  };
  auto* tList = new CMultiDocTemplate(kResList, vrt::Make<KeepingDoc>(), vrt::Make<ChildFrame>(),
                                      [] { return new View("L"); });
  app.AddDocTemplate(tList);
  frame->m_bAutoMenuEnable = TRUE;  // as the program's main frame
  const struct Case {
    const char* how;
    bool byMouse;  // the menu item clicked, else the command sent as a menu sends it
    int windows;   // of the document
    bool keep;     // SaveModified says no
  } cases[] = {
      {"clicked", true, 1, false},
      {"sent", false, 1, false},
      {"two windows", true, 2, false},
      {"kept by the document", true, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    CDocument* other = tA->OpenDocumentFile(nullptr);
    const HWND hOther = ChildOf(other)->m_hWnd;
    auto* doc = dynamic_cast<KeepingDoc*>(tList->OpenDocumentFile(nullptr));
    ASSERT_NE(doc, nullptr);
    doc->keep = c.keep;
    for (int i = 1; i < c.windows; ++i) {
      CFrameWnd* more = tList->CreateNewFrame(doc, nullptr);
      ASSERT_NE(more, nullptr);
      tList->InitialUpdateFrame(more, doc);
    }
    std::vector<HWND> windows;
    for (CView* v : doc->GetViews()) windows.push_back(v->GetParentFrame()->m_hWnd);
    ASSERT_EQ(windows.size(), static_cast<size_t>(c.windows));
    p2::Pump();
    EXPECT_EQ(vrt::drive::MenuBarItemState(frame, ID_FILE_CLOSE), 1);
    if (c.byMouse)
      EXPECT_TRUE(vrt::drive::ClickMenuItem(frame, ID_FILE_CLOSE));
    else
      EXPECT_TRUE(td.InvokeCommand(frame, ID_FILE_CLOSE));
    p2::Pump();
    for (HWND h : windows) EXPECT_EQ(IsWindow(h), c.keep);
    EXPECT_EQ(tList->GetDocuments().size(), c.keep ? 1u : 0u);
    EXPECT_TRUE(IsWindow(hOther));
    if (!c.keep) {
      EXPECT_EQ(frame->MDIGetActive(), CWnd::FromHandle(hOther));
    } else {
      doc->keep = false;
      doc->OnCloseDocument();
    }
    other->OnCloseDocument();
    p2::Pump();
  }
}

// The main window takes every document along, and the help window: the
// help it opened goes with it.
TEST_F(MdiFixture, ClosingTheMainFrameClosesEveryDocumentAndTheHelpWindow) {
  tA->OpenDocumentFile(nullptr);
  tB->OpenDocumentFile(nullptr);
  frame->WinHelp(HID_BASE_RESOURCE + kFrameRes);
  QWidget* help = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->windowTitle() == QStringLiteral("Help")) help = w;
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  g_log.clear();
  frame->SendMessage(WM_CLOSE);
  p2::Pump();
  EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "doc gone"), 2);
  EXPECT_TRUE(tA->GetDocuments().empty());
  EXPECT_TRUE(tB->GetDocuments().empty());
  EXPECT_FALSE(help->isVisible());
  ASSERT_FALSE(td.helpCalls.empty());
  EXPECT_EQ(td.helpCalls.back().command, UINT(HELP_QUIT));
}

}  // namespace

TEST_F(MdiFixture, AModalBoxGivesTheActiveChildBackToTheSameChild) {
  CDocument* a = tA->OpenDocumentFile(nullptr);
  CDocument* b = tB->OpenDocumentFile(nullptr);
  ASSERT_NE(b, nullptr);
  p2::Pump();
  ASSERT_EQ(frame->MDIGetActive(), ChildOf(b));
  g_log.clear();
  td.ExpectModal(vrt::ModalMatch::Class("CMessageBox"), [](CDialog& box) { box.EndDialog(IDOK); });
  AfxMessageBox("Done.");
  p2::Pump();
  EXPECT_EQ(frame->MDIGetActive(), ChildOf(b));
  for (const auto& s : g_log) EXPECT_NE(s.rfind("activate", 0), 0u) << s;
  // And after the other child was chosen, that one comes back.
  vrt::drive::ActivateMdiChild(ChildOf(a));
  td.ExpectModal(vrt::ModalMatch::Class("CMessageBox"), [](CDialog& box) { box.EndDialog(IDOK); });
  AfxMessageBox("Done.");
  p2::Pump();
  EXPECT_EQ(frame->MDIGetActive(), ChildOf(a));
}
