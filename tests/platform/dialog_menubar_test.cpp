// Dialogs with a menu bar: the bar above the controls, chosen items as
// commands, grayed and removed items, the menu's life apart from the
// window's.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include "gui_fixture.h"
#include "platform/menu.h"
#include "platform/menubar.h"
#include "platform/qtbridge.h"
#include "resources/menubuild.h"

namespace {

constexpr UINT kDlg = 9301, kMenu = 9302;
constexpr int kEdit = 300;
constexpr UINT kPrint = 9401, kDump = 9402, kClose = 9403, kRefresh = 9404, kDetails = 9405, kOrphan = 9406,
               kCancelAll = 9407;

void RegisterResources() {
  using vrtres::Item;
  using vrtres::Popup;
  AfxRegisterDialogTemplate(Tmpl(kDlg, "Sheet",
                                 {Ctl(kEdit, WC_EDIT, ES_AUTOHSCROLL, ""), Ctl(IDOK, WC_BUTTON, BS_DEFPUSHBUTTON, "OK", true),
                                  Ctl(IDCANCEL, WC_BUTTON, BS_PUSHBUTTON, "Cancel")}));
  AfxRegisterMenuTemplate(MenuTemplate{
      kMenu,
      {Popup("&File", {Item(kCancelAll, "&Cancel All Sessions..."), Item(kPrint, "&Print to File..."),
                       Item(kDump, "&Dump"), vrtres::Separator(), Item(kClose, "&Close")}),
       Popup("&View", {Item(kRefresh, "&Refresh Now\tF5"), Item(kDetails, "&Details"), Item(kOrphan, "&Orphan")})}});
}

class MenuDlg : public CDialog {
 public:
  MenuDlg() : CDialog(kDlg) {
    RegisterResources();
    for (UINT id : {kPrint, kDump, kRefresh, kDetails, kCancelAll, kClose})
      MapCommand(id, [this, id] { commands.push_back(id); });
    // Details follows its update handler; the others keep what the menu says.
    MapUpdateUI(kDetails, [this](CCmdUI* ui) { ui->Enable(detailsOn ? TRUE : FALSE); });
  }
  BOOL PreTranslateMessage(MSG* pMsg) override {
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F5) {
      commands.push_back(kRefresh);
      return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SIZE) lastSize = {LOWORD(lParam), HIWORD(lParam)};
    if (message == WM_LBUTTONDOWN) lastClick = {LOWORD(lParam), HIWORD(lParam)};
    return CDialog::WindowProc(message, wParam, lParam);
  }
  std::vector<UINT> commands;
  bool detailsOn = false;
  std::pair<int, int> lastSize{-1, -1}, lastClick{-1, -1};
};

class DialogMenuBarTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    dlg = new MenuDlg;
    ASSERT_TRUE(dlg->Create(kDlg));
    menu.LoadMenu(kMenu);
  }
  void TearDown() override {
    if (dlg->GetSafeHwnd() != nullptr) dlg->DestroyWindow();
    delete dlg;
    GuiTest::TearDown();
  }
  // Clicks the item in the bar and lets the posted command arrive.
  bool Choose(UINT id) {
    const bool found = vrt::drive::ClickMenuItem(dlg, id);
    td.Pump();
    return found;
  }
  static RECT ClientRectOf(CWnd* parent, CWnd* child) {
    RECT r;
    child->GetWindowRect(&r);
    parent->ScreenToClient(&r);
    return r;
  }
  // Where the client area begins, from the top of the window.
  static int ClientTopInWindow(CWnd* w) {
    RECT win;
    POINT origin{0, 0};
    w->GetWindowRect(&win);
    w->ClientToScreen(&origin);
    return static_cast<int>(origin.y - win.top);
  }
  MenuDlg* dlg = nullptr;
  CMenu menu;
};

TEST_F(DialogMenuBarTest, TheBarSitsAboveTheControlsAndTheWindowGrowsByIt) {
  dlg->ShowWindow(SW_SHOW);
  td.Pump();
  RECT win0, client0;
  dlg->GetWindowRect(&win0);
  dlg->GetClientRect(&client0);
  CWnd* edit = dlg->GetDlgItem(kEdit);
  const RECT edit0 = ClientRectOf(dlg, edit);
  const int top0 = ClientTopInWindow(dlg);
  EXPECT_EQ(vrt::gui::MenuBarOf(dlg->GetWidget()), nullptr);

  ASSERT_TRUE(dlg->SetMenu(&menu));
  EXPECT_EQ(dlg->GetMenu(), &menu);
  QMenuBar* bar = vrt::gui::MenuBarOf(dlg->GetWidget());
  ASSERT_NE(bar, nullptr);
  td.Pump();
  EXPECT_TRUE(bar->isVisible());
  std::vector<std::string> titles;
  for (QAction* a : bar->actions()) titles.push_back(a->text().toStdString());
  EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&View"}));

  RECT win1, client1;
  dlg->GetWindowRect(&win1);
  dlg->GetClientRect(&client1);
  const int grown = (win1.bottom - win1.top) - (win0.bottom - win0.top);
  EXPECT_GT(grown, 0);
  EXPECT_EQ(grown, bar->height());
  EXPECT_EQ(win1.right - win1.left, win0.right - win0.left);
  // The client area keeps its size and its controls their places in it;
  // it begins below the bar.
  EXPECT_EQ(client1.right, client0.right);
  EXPECT_EQ(client1.bottom, client0.bottom);
  const RECT edit1 = ClientRectOf(dlg, edit);
  EXPECT_EQ(edit1.left, edit0.left);
  EXPECT_EQ(edit1.top, edit0.top);
  EXPECT_EQ(ClientTopInWindow(dlg), top0 + grown);
  const QPoint barBottom = bar->mapToGlobal(QPoint(0, bar->height()));
  EXPECT_GE(edit->GetWidget()->mapToGlobal(QPoint(0, 0)).y(), barBottom.y());
  EXPECT_TRUE(vrt::TestDriver::Visible(edit));

  // A control made later is placed in client coordinates too.
  CButton later;
  ASSERT_TRUE(later.Create("Later", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(4, 6, 64, 26), dlg, 301));
  const RECT l = ClientRectOf(dlg, &later);
  EXPECT_EQ(l.left, 4);
  EXPECT_EQ(l.top, 6);
  EXPECT_EQ(dlg->ChildWindowFromPoint(POINT{10, 10}), &later);

  // A resize keeps the bar across the window and the area below it.
  dlg->MoveWindow(win1.left, win1.top, (win1.right - win1.left) + 40, (win1.bottom - win1.top) + 30);
  RECT client2;
  dlg->GetClientRect(&client2);
  EXPECT_EQ(client2.right, client1.right + 40);
  EXPECT_EQ(client2.bottom, client1.bottom + 30);
  EXPECT_EQ(bar->width(), dlg->GetWidget()->width());
  td.Pump();
  EXPECT_EQ(dlg->lastSize, std::make_pair(static_cast<int>(client2.right), static_cast<int>(client2.bottom)));
  // Mouse positions are client positions.
  const int x = static_cast<int>(client2.right) - 3, y = static_cast<int>(client2.bottom) - 3;
  td.ClickAt(dlg, x, y);
  EXPECT_EQ(dlg->lastClick, std::make_pair(x, y));

  // Without the menu the bar goes and the window shrinks back.
  const int topWithBar = ClientTopInWindow(dlg);
  ASSERT_TRUE(dlg->SetMenu(nullptr));
  td.Pump();
  EXPECT_EQ(dlg->GetMenu(), nullptr);
  EXPECT_EQ(vrt::drive::MenuBarItemState(dlg, kPrint), -1);
  RECT client3;
  dlg->GetClientRect(&client3);
  EXPECT_EQ(client3.bottom, client2.bottom);
  EXPECT_EQ(ClientTopInWindow(dlg), topWithBar - grown);
  EXPECT_EQ(ClientRectOf(dlg, edit).top, edit0.top);
}

TEST_F(DialogMenuBarTest, ChosenItemsReachTheDialogGrayedAndRemovedOnesDoNot) {
  ASSERT_TRUE(dlg->SetMenu(&menu));
  dlg->ShowWindow(SW_SHOW);

  EXPECT_TRUE(Choose(kPrint));
  EXPECT_EQ(dlg->commands, std::vector<UINT>{kPrint});

  // Grayed by the program: shown gray, a click does nothing.
  menu.EnableMenuItem(kPrint, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_EQ(vrt::drive::MenuBarItemState(dlg, kPrint), 0);
  EXPECT_TRUE(Choose(kPrint));
  EXPECT_EQ(dlg->commands, std::vector<UINT>{kPrint});
  menu.EnableMenuItem(kPrint, MF_BYCOMMAND | MF_ENABLED);
  EXPECT_EQ(vrt::drive::MenuBarItemState(dlg, kPrint), 1);

  // Grayed by the dialog's update handler, until the handler says otherwise.
  EXPECT_EQ(vrt::drive::MenuBarItemState(dlg, kDetails), 0);
  EXPECT_TRUE(Choose(kDetails));
  EXPECT_EQ(dlg->commands, std::vector<UINT>{kPrint});
  dlg->detailsOn = true;
  EXPECT_TRUE(Choose(kDetails));
  EXPECT_EQ(dlg->commands, (std::vector<UINT>{kPrint, kDetails}));

  // An item no one handles keeps the state the menu gives it.
  EXPECT_EQ(vrt::drive::MenuBarItemState(dlg, kOrphan), 1);

  // Removed items are gone from the bar, a whole popup too.
  ASSERT_TRUE(menu.DeleteMenu(kDump, MF_BYCOMMAND));
  EXPECT_EQ(vrt::drive::MenuBarItemState(dlg, kDump), -1);
  EXPECT_FALSE(Choose(kDump));
  EXPECT_EQ(vrt::drive::MenuBarItemState(dlg, kClose), 1);
  CMenu* view = menu.GetSubMenu(1);
  ASSERT_NE(view, nullptr);
  const HMENU hView = view->m_hMenu;
  ASSERT_TRUE(menu.RemoveMenu(1, MF_BYPOSITION));
  EXPECT_EQ(vrt::gui::MenuBarOf(dlg->GetWidget())->actions().size(), 1);
  EXPECT_EQ(vrt::drive::MenuBarItemState(dlg, kRefresh), -1);
  EXPECT_FALSE(Choose(kRefresh));
  EXPECT_EQ(dlg->commands, (std::vector<UINT>{kPrint, kDetails}));
  CMenu detached;
  detached.Attach(hView);  // destroyed with this wrapper

  // The dialog's own keys are unchanged by the bar.
  td.PressKey(dlg->GetDlgItem(kEdit), VK_F5);
  td.Pump();
  EXPECT_EQ(dlg->commands, (std::vector<UINT>{kPrint, kDetails, kRefresh}));
}

// A letter that several items of a popup share highlights the next of
// them at each press, round to the first again, and runs nothing; Enter
// runs the one highlighted. A letter of one item alone runs it at once.
TEST_F(DialogMenuBarTest, ALetterItemsShareStepsThroughThemAndEnterRunsTheOneHighlighted) {
  ASSERT_TRUE(dlg->SetMenu(&menu));
  dlg->ShowWindow(SW_SHOW);
  td.Pump();
  QMenuBar* bar = vrt::gui::MenuBarOf(dlg->GetWidget());
  ASSERT_NE(bar, nullptr);
  struct Case {
    const char* keys;
    const char* highlighted;  // nullptr: the menu has closed
    std::vector<UINT> ran;
  };
  const Case cases[] = {
      {"c", "&Cancel All Sessions...", {}},
      {"cc", "&Close", {}},
      {"ccc", "&Cancel All Sessions...", {}},
      {"c\r", nullptr, {kCancelAll}},
      {"cc\r", nullptr, {kClose}},
      {"p", nullptr, {kPrint}},
      {"ccd", nullptr, {kDump}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    dlg->commands.clear();
    vrt::drive::SendClick(bar, bar->actionGeometry(bar->actions().front()).center());
    td.Pump();
    for (const char* k = c.keys; *k != 0; ++k) {
      auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(popup, nullptr);
      const bool enter = *k == '\r';
      QKeyEvent key(QEvent::KeyPress, enter ? Qt::Key_Return : Qt::Key_A + (*k - 'a'), Qt::NoModifier,
                    QString(QChar(*k)));
      QApplication::sendEvent(popup, &key);
      td.Pump();
    }
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (c.highlighted == nullptr) {
      EXPECT_EQ(popup, nullptr);
    } else {
      ASSERT_NE(popup, nullptr);
      ASSERT_NE(popup->activeAction(), nullptr);
      EXPECT_EQ(popup->activeAction()->text().toStdString(), c.highlighted);
      popup->close();
      td.Pump();
    }
    EXPECT_EQ(dlg->commands, c.ran);
    if (bar->hasFocus()) td.PressKey(VK_ESCAPE);
    td.Pump();
  }
}

TEST_F(DialogMenuBarTest, TheMenuAndTheWindowMayGoInEitherOrder) {
  // The window goes first: later changes to the menu touch nothing.
  ASSERT_TRUE(dlg->SetMenu(&menu));
  dlg->DestroyWindow();
  td.Pump();
  EXPECT_NE(menu.EnableMenuItem(kPrint, MF_BYCOMMAND | MF_GRAYED), MF_ERROR);
  EXPECT_TRUE(menu.DeleteMenu(0, MF_BYPOSITION));

  // The menu goes first: its bar goes with it, the window shrinks back and
  // stays usable.
  MenuDlg second;
  ASSERT_TRUE(second.Create(kDlg));
  RECT before;
  second.GetWindowRect(&before);
  {
    CMenu shortLived;
    ASSERT_TRUE(shortLived.LoadMenu(kMenu));
    ASSERT_TRUE(second.SetMenu(&shortLived));
  }
  EXPECT_EQ(second.GetMenu(), nullptr);
  EXPECT_EQ(vrt::gui::MenuBarOf(second.GetWidget()), nullptr);
  RECT after;
  second.GetWindowRect(&after);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
  // A menu made later at the old menu's place is not taken for it.
  CMenu next;
  ASSERT_TRUE(next.LoadMenu(kMenu));
  second.DrawMenuBar();
  EXPECT_EQ(second.GetMenu(), nullptr);
  EXPECT_EQ(vrt::drive::MenuBarItemState(&second, kPrint), -1);
  td.Click(second.GetDlgItem(IDCANCEL));
  td.Pump();
  EXPECT_FALSE(vrt::TestDriver::Visible(&second));
}

}  // namespace
