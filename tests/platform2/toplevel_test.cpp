// Top-level windows as the desktop handles them: which window is active
// and where the focus is once a message box or dialog has closed, where a
// new window opens, a minimised window brought to the top, and menu mode
// of a window's menu bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/mdi.h"
#include "platform/menubar.h"
#include "platform/msgbox.h"
#include "platform/qtbridge.h"
#include "platform/resource.h"
#include "p2test.h"

namespace {

constexpr UINT kFrameRes = 920, kResTree = 921, kResList = 922, kDlg = 923, kBigDlg = 924;
constexpr int kEditId = 100, kFirstField = 200, kRefusedField = 201;

// A view with one field, which takes the focus with its view (as a list
// view gives it to its list).
class FieldView : public CView {
 public:
  int OnCreate(LPCREATESTRUCT cs) override {
    if (CView::OnCreate(cs) == -1) return -1;
    return m_edit.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 100, 20), this, kEditId) ? 0 : -1;
  }
  void OnSetFocus(CWnd*) override { m_edit.SetFocus(); }
  CEdit m_edit;
};

class OtherDialog : public CDialog {};

void RegisterResources() {
  AfxRegisterMenuTemplate(MenuTemplate{kFrameRes, {p2::Popup("&File", {p2::Item(57665, "E&xit")})}});
  AfxRegisterMenuTemplate(MenuTemplate{
      kResTree, {p2::Popup("&File", {p2::Item(32799, "&Open"), p2::Item(57665, "E&xit")}),
                 p2::Popup("&View", {p2::Item(ID_VIEW_STATUS_BAR, "Status &Bar")}),
                 p2::Popup("&Help", {p2::Item(57667, "&Help Topics")})}});
  AfxRegisterMenuTemplate(MenuTemplate{
      kResList, {p2::Popup("&File", {p2::Item(33110, "&Import..."), p2::Item(33112, "E&xport..."), p2::Sep(),
                                     p2::Item(57602, "&Close"), p2::Item(57665, "E&xit")}),
                 p2::Popup("&Edit", {p2::Item(33147, "Select &All")}),
                 p2::Popup("&Help", {p2::Item(57667, "&Help Topics")})}});
  AfxRegisterString(kResTree, "\nTree\nTree");
  AfxRegisterString(kResList, "\nList\nList");
  DlgTemplate t;
  t.id = kDlg;
  t.caption = "Schedule - Add";
  for (int id : {kFirstField, kRefusedField}) {
    DlgControl e;
    e.id = id;
    e.kind = WC_EDIT;
    e.style = WS_TABSTOP;
    t.controls.push_back(e);
  }
  AfxRegisterDialogTemplate(t);
  DlgTemplate big = t;
  big.id = kBigDlg;
  big.controls.front().cx = 2000;  // dialog units: far wider than any screen
  big.controls.front().cy = 14;
  AfxRegisterDialogTemplate(big);
}

class TopLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    td.Enable();
    td.beeps = 0;
    RegisterResources();
    frame = new p2::StatusMdiFrame;
    ASSERT_TRUE(frame->LoadFrame(kFrameRes));
    app.m_pMainWnd = frame;
    hFrame = frame->m_hWnd;
    frame->ShowWindow(SW_SHOW);
    auto* tTree = new CMultiDocTemplate(kResTree, vrt::Make<CDocument>(), vrt::Make<p2::OwnTitleChild>(),
                                        vrt::Make<FieldView>());
    auto* tList = new CMultiDocTemplate(kResList, vrt::Make<CDocument>(), vrt::Make<p2::OwnTitleChild>(),
                                        vrt::Make<FieldView>());
    app.AddDocTemplate(tTree);
    app.AddDocTemplate(tList);
    // The tree window first, as the program opens it: the first field of
    // the main window in tab order.
    tree = ViewOf(tTree->OpenDocumentFile(nullptr));
    list = ViewOf(tList->OpenDocumentFile(nullptr));
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(list, nullptr);
    p2::Pump();
    list->m_edit.SetFocus();
  }
  void TearDown() override {
    for (CWnd* w : td.TopLevelWindows())
      if (w != frame && IsWindow(w->m_hWnd)) w->DestroyWindow();
    if (IsWindow(hFrame)) ::SendMessage(hFrame, WM_CLOSE);
    p2::Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    EXPECT_TRUE(td.Failures().empty()) << (td.Failures().empty() ? "" : td.Failures()[0]);
    td.ClearFailures();
  }
  static FieldView* ViewOf(CDocument* d) {
    return d == nullptr ? nullptr : dynamic_cast<FieldView*>(d->GetViews().front());
  }
  CMDIChildWnd* ChildOf(FieldView* v) { return dynamic_cast<CMDIChildWnd*>(v->GetParentFrame()); }
  // The list window has the keys: its child is the active one, its field
  // has the focus.
  void ExpectListHasTheKeys() {
    EXPECT_EQ(frame->MDIGetActive(), ChildOf(list));
    EXPECT_TRUE(vrt::TestDriver::Focused(&list->m_edit)) << "focus on " << ::GetFocus();
    EXPECT_EQ(CWnd::GetActiveWindow(), frame);
  }
  // A box as the message service shows it: owned by a window, the main
  // window disabled around it (or not).
  void ShowBox(CWnd* owner, bool mainDisabledAround) {
    td.ExpectModal(vrt::ModalMatch::Class("CMessageBox"), [](CDialog& box) { box.EndDialog(IDOK); });
    if (mainDisabledAround) frame->EnableWindow(FALSE);
    MessageBox(owner != nullptr ? owner->m_hWnd : nullptr, "Refused.", "", MB_OK);
    if (mainDisabledAround) frame->EnableWindow(TRUE);
    p2::Pump();
  }

  vrt::TestDriver& td = vrt::TestDriver::Get();
  CWinApp app;
  p2::StatusMdiFrame* frame = nullptr;
  HWND hFrame = nullptr;
  FieldView* tree = nullptr;
  FieldView* list = nullptr;
};

// ---- the activation after a box or dialog closes ----------------------------------

enum class From { List, Modeless, Modal };
enum class BoxOwner { Main, Opener, None };

TEST_F(TopLevelTest, AClosedBoxGivesTheActivationBackToTheWindowItCameFrom) {
  const struct Case {
    const char* name;
    From from;
    BoxOwner owner;
    bool mainDisabledAround;
  } cases[] = {
      {"list, box of the main window", From::List, BoxOwner::Main, false},
      {"list, box of the list view, main window disabled around it", From::List, BoxOwner::Opener, true},
      {"list, unowned box, main window disabled around it", From::List, BoxOwner::None, true},
      {"modeless dialog, its own box, main window disabled around it", From::Modeless, BoxOwner::Opener, true},
      {"modeless dialog, its own box", From::Modeless, BoxOwner::Opener, false},
      {"modeless dialog, box of the main window", From::Modeless, BoxOwner::Main, false},
      {"modeless dialog, unowned box", From::Modeless, BoxOwner::None, false},
      {"modal dialog, its own box, main window disabled around it", From::Modal, BoxOwner::Opener, true},
      {"modal dialog, box of the main window", From::Modal, BoxOwner::Main, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->m_edit.SetFocus();
    auto ownerOf = [&](CWnd* opener) -> CWnd* {
      return c.owner == BoxOwner::Main ? frame : c.owner == BoxOwner::Opener ? opener : nullptr;
    };
    // The box comes after a field was refused: that field has the focus and
    // keeps it once the box is gone.
    auto refuseIn = [&](CDialog& dlg) {
      CWnd* refused = dlg.GetDlgItem(kRefusedField);
      refused->SetFocus();
      ShowBox(ownerOf(&dlg), c.mainDisabledAround);
      EXPECT_EQ(CWnd::GetActiveWindow(), &dlg);
      EXPECT_TRUE(vrt::TestDriver::Focused(refused)) << "focus on " << ::GetFocus();
    };
    switch (c.from) {
      case From::List:
        ShowBox(ownerOf(list), c.mainDisabledAround);
        break;
      case From::Modeless: {
        auto* dlg = new CDialog;
        ASSERT_TRUE(dlg->Create(kDlg, list));
        dlg->ShowWindow(SW_SHOW);
        p2::Pump();
        refuseIn(*dlg);
        // Closed (Cancel hides a modeless dialog) or destroyed: the list
        // window has the keys again, not the first window of the frame.
        dlg->EndDialog(IDCANCEL);
        p2::Pump();
        ExpectListHasTheKeys();
        dlg->ShowWindow(SW_SHOW);
        p2::Pump();
        dlg->DestroyWindow();
        delete dlg;
        p2::Pump();
        break;
      }
      case From::Modal: {
        td.ExpectModal(vrt::ModalMatch::Template(kDlg), [&](CDialog& dlg) {
          refuseIn(dlg);
          dlg.EndDialog(IDOK);
        });
        CDialog dlg(kDlg, list);
        EXPECT_EQ(dlg.DoModal(), IDOK);
        p2::Pump();
        break;
      }
    }
    ExpectListHasTheKeys();
  }
}

// ---- the activation after a window closes ------------------------------------------

// A window the program opens with the desktop as parent (a property
// window): Esc closes it, destroyed as a property window is or only hidden
// as a plain modeless dialog is.
class PropWindow : public CDialog {
 public:
  explicit PropWindow(bool destroyedOnEsc) : m_destroyed(destroyedOnEsc) {}
  void OnCancel() override {
    if (m_destroyed)
      DestroyWindow();
    else
      CDialog::OnCancel();
  }

 private:
  bool m_destroyed;
};

// The desktop's own part: when the active window disappears with no other
// activated yet, it activates one of its choice (the main window here), as
// the window managers of X do: the program's choice must come first.
class DesktopFallback : public QObject {
 public:
  explicit DesktopFallback(QWidget* fallback) : m_fallback(fallback) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Hide && QApplication::activeWindow() == nullptr) {
      ++picks;
      QApplication::setActiveWindow(m_fallback);
    }
    return false;
  }
  int picks = 0;  // times the desktop had to choose

 private:
  QWidget* m_fallback;
};

TEST_F(TopLevelTest, AClosedWindowGivesTheActivationToTheWindowActiveBeforeIt) {
  DesktopFallback desktop(frame->GetWidget());
  enum Opener { FromList, FromLast };
  const struct Step {
    Opener from;
    bool ownedByMain;  // made with the list as its parent, else the desktop
  } threeOfTheList[] = {{FromList, false}, {FromList, false}, {FromList, false}},
    ownedFromAWindow[] = {{FromList, false}, {FromLast, true}};
  const struct Case {
    const char* name;
    std::vector<Step> open;
    bool destroyedOnEsc;
    int goneFirst;            // closed by the program before the Esc keys (-1: none)
    std::vector<int> expect;  // the window active after each Esc, newest first (-1: the list)
  } cases[] = {
      {"three windows of the list, destroyed one after the other",
       {std::begin(threeOfTheList), std::end(threeOfTheList)}, true, -1, {1, 0, -1}},
      {"three windows of the list, hidden one after the other",
       {std::begin(threeOfTheList), std::end(threeOfTheList)}, false, -1, {1, 0, -1}},
      {"a window the main window owns, opened from a window of the desktop",
       {std::begin(ownedFromAWindow), std::end(ownedFromAWindow)}, true, -1, {0, -1}},
      {"the window active before it has gone: its owner",
       {std::begin(ownedFromAWindow), std::end(ownedFromAWindow)}, true, 0, {-1}},
      {"the window active before it has gone, no owner: the next one down",
       {std::begin(threeOfTheList), std::end(threeOfTheList)}, true, 1, {0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->m_edit.SetFocus();
    p2::Pump();
    std::vector<std::unique_ptr<PropWindow>> windows;
    // Opened one after the other, each from the list or the window before
    // it, without the desktop's word in between (it comes all at once).
    for (const Step& s : c.open) {
      CWnd* opener = s.from == FromList || windows.empty() ? static_cast<CWnd*>(list) : windows.back().get();
      if (opener != list) opener->SetFocus();
      windows.push_back(std::make_unique<PropWindow>(c.destroyedOnEsc));
      ASSERT_TRUE(windows.back()->Create(kDlg, s.ownedByMain ? list : nullptr));
      windows.back()->GetWidget()->installEventFilter(&desktop);
      windows.back()->ShowWindow(SW_SHOW);
      windows.back()->GetDlgItem(kFirstField)->SetFocus();
    }
    p2::Pump();
    if (c.goneFirst >= 0) {
      windows[static_cast<size_t>(c.goneFirst)]->DestroyWindow();
      p2::Pump();
    }
    CWnd* closing = windows.back().get();
    bool asExpected = CWnd::GetActiveWindow() == closing;
    for (size_t i = 0; i < c.expect.size() && asExpected; ++i) {
      td.PressKey(closing->GetDlgItem(kFirstField), VK_ESCAPE);
      p2::Pump();
      CWnd* want = c.expect[i] < 0 ? static_cast<CWnd*>(frame) : windows[static_cast<size_t>(c.expect[i])].get();
      asExpected = CWnd::GetActiveWindow() == want;
      EXPECT_TRUE(asExpected) << "Esc " << i + 1 << ": the active window is not the one expected";
      closing = want;
    }
    if (asExpected) ExpectListHasTheKeys();
    EXPECT_EQ(desktop.picks, 0);
    desktop.picks = 0;
    for (auto& w : windows)
      if (IsWindow(w->m_hWnd)) w->DestroyWindow();
    p2::Pump();
  }
}

// ---- a box stays above the windows it disabled ------------------------------------

// The desktop's close of a top-level window (its close box, Alt+F4, the
// window list), as the toolkit's window behind the widget receives it.
void DesktopClose(CWnd* w) {
  QCloseEvent close;
  QApplication::sendEvent(w->GetWidget()->window()->windowHandle(), &close);
}

TEST_F(TopLevelTest, AClickOnAWindowABoxDisabledBringsTheBoxBackWithTheKeys) {
  enum Box { OfList, OfPropWindow, OverModal, Unowned };
  enum Act { ClickMain, ClickOwner, DesktopActivatesMain, DesktopClosesMain, DesktopClosesOwner };
  const struct Case {
    const char* name;
    Box box;
    Act act;
  } cases[] = {
      {"a modal dialog of the list, click on the main window", OfList, ClickMain},
      {"a modal dialog of the list, the desktop activates the main window", OfList, DesktopActivatesMain},
      {"a box of a property window, click on the main window", OfPropWindow, ClickMain},
      {"a box of a property window, click on the property window", OfPropWindow, ClickOwner},
      {"a box of a property window, the desktop activates the main window", OfPropWindow, DesktopActivatesMain},
      {"a box over a modal dialog, click on the dialog", OverModal, ClickOwner},
      {"a box over a modal dialog, click on the main window", OverModal, ClickMain},
      {"a box of the program (the logon's), click on the main window", Unowned, ClickMain},
      // A window out of use is not closed either: the box comes back.
      {"a modal dialog of the list, the desktop closes the main window", OfList, DesktopClosesMain},
      {"a box of a property window, the desktop closes the property window", OfPropWindow, DesktopClosesOwner},
      {"a box over a modal dialog, the desktop closes the dialog", OverModal, DesktopClosesOwner},
      {"a box of the program, the desktop closes the main window", Unowned, DesktopClosesMain},
  };
  DesktopFallback desktop(frame->GetWidget());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->m_edit.SetFocus();
    p2::Pump();
    desktop.picks = 0;
    PropWindow prop(true);
    if (c.box == OfPropWindow) {
      ASSERT_TRUE(prop.Create(kDlg, nullptr));
      prop.ShowWindow(SW_SHOW);
      p2::Pump();
    }
    bool checked = false;
    // Inside the box: it is owned by (transient for) the window it came
    // from; what the user does sends the keys back to it.
    auto inTheBox = [&](CDialog& box, CWnd* owner) {
      CWnd* field = box.GetDlgItem(kRefusedField) ? box.GetDlgItem(kRefusedField) : box.GetDlgItem(IDOK);
      field->SetFocus();
      p2::Pump();
      QWindow* transient = box.GetWidget()->windowHandle()->transientParent();
      EXPECT_EQ(transient, owner->GetWidget()->window()->windowHandle());
      const int beeps = td.beeps;
      CWnd* clicked = c.act == ClickOwner || c.act == DesktopClosesOwner ? owner : frame;
      EXPECT_FALSE(clicked->IsWindowEnabled());
      if (c.act == DesktopActivatesMain) {
        frame->GetWidget()->windowHandle()->requestActivate();
      } else if (c.act == DesktopClosesMain || c.act == DesktopClosesOwner) {
        DesktopClose(clicked);
      } else {
        QWidget* at = clicked == frame ? list->m_edit.GetWidget() : clicked->GetDlgItem(kFirstField)->GetWidget();
        vrt::drive::SendClick(at, QPoint(3, 3));
      }
      p2::Pump();
      EXPECT_EQ(td.beeps, beeps + (c.act == DesktopActivatesMain ? 0 : 1));
      EXPECT_TRUE(IsWindow(clicked->m_hWnd));
      EXPECT_TRUE(clicked->IsWindowVisible());
      EXPECT_TRUE(vrt::TestDriver::Visible(&box));
      EXPECT_EQ(CWnd::GetActiveWindow(), &box);
      EXPECT_TRUE(vrt::TestDriver::Focused(field)) << "focus on " << ::GetFocus();
      checked = true;
      // It ends giving the activation back to the window it came from
      // itself, before the desktop would choose one.
      box.GetWidget()->installEventFilter(&desktop);
      box.EndDialog(IDCANCEL);
    };
    switch (c.box) {
      case OfList: {
        td.ExpectModal(vrt::ModalMatch::Template(kDlg), [&](CDialog& dlg) { inTheBox(dlg, frame); });
        CDialog dlg(kDlg, list);
        dlg.DoModal();
        break;
      }
      case OfPropWindow:
        td.ExpectModal(vrt::ModalMatch::Class("CMessageBox"), [&](CDialog& box) { inTheBox(box, &prop); });
        frame->EnableWindow(FALSE);
        MessageBox(prop.m_hWnd, "Discard the changes?", "", MB_OKCANCEL);
        frame->EnableWindow(TRUE);
        break;
      case OverModal: {
        td.ExpectModal(vrt::ModalMatch::Template(kDlg), [&](CDialog& dlg) {
          td.ExpectModal(vrt::ModalMatch::Class("CMessageBox"), [&](CDialog& box) { inTheBox(box, &dlg); });
          MessageBox(dlg.m_hWnd, "Refused.", "", MB_OK);
          p2::Pump();
          EXPECT_EQ(CWnd::GetActiveWindow(), &dlg);
          dlg.EndDialog(IDCANCEL);
        });
        CDialog dlg(kDlg, list);
        dlg.DoModal();
        break;
      }
      case Unowned:
        td.ExpectModal(vrt::ModalMatch::Class("CMessageBox"), [&](CDialog& box) { inTheBox(box, frame); });
        MessageBox(nullptr, "Logon refused.", "", MB_OK);
        break;
    }
    p2::Pump();
    EXPECT_TRUE(checked);
    EXPECT_EQ(desktop.picks, 0);
    if (c.box == OfPropWindow)
      EXPECT_EQ(CWnd::GetActiveWindow(), &prop);
    else
      ExpectListHasTheKeys();
  }
}

// ---- the desktop's close ------------------------------------------------------------

// A window that asks before it closes, as the main window does.
class AskingWindow : public CDialog {
 public:
  void OnCancel() override {
    ++asked;
    if (MessageBox("End the program?", "", MB_OKCANCEL) == IDOK) DestroyWindow();
  }
  int asked = 0;
};

// Whether the toolkit's window behind the widget is still there.
bool HasItsWindow(CWnd* w) {
  QWindow* window = w->GetWidget() != nullptr ? w->GetWidget()->windowHandle() : nullptr;
  return window != nullptr && window->handle() != nullptr;
}

// The desktop may ask again (Alt+F4 held down, a second click on the close
// box) while the window still asks whether to close: the window is out of
// use under its question, so that close is refused as a click on it is,
// and the window and the question stay until the question is answered.
TEST_F(TopLevelTest, TheDesktopsCloseWhileTheWindowAsksIsRefused) {
  AskingWindow win;
  ASSERT_TRUE(win.Create(kDlg, nullptr));
  win.ShowWindow(SW_SHOW);
  p2::Pump();
  for (const int answer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(answer == IDOK ? "answered OK" : "answered Cancel");
    bool asked = false;
    td.ExpectModal(vrt::ModalMatch::Class("CMessageBox"), [&](CDialog& box) {
      asked = true;
      const int beeps = td.beeps;
      DesktopClose(&win);
      DesktopClose(&win);
      p2::Pump();
      EXPECT_EQ(td.beeps, beeps + 2);
      EXPECT_TRUE(HasItsWindow(&win));
      EXPECT_TRUE(win.IsWindowVisible());
      EXPECT_TRUE(HasItsWindow(&box));
      EXPECT_TRUE(vrt::TestDriver::Visible(&box));
      EXPECT_EQ(CWnd::GetActiveWindow(), &box);
      td.Click(box.GetDlgItem(answer));
    });
    DesktopClose(&win);
    p2::Pump();
    EXPECT_TRUE(asked);
  }
  EXPECT_EQ(win.asked, 2);
  EXPECT_FALSE(IsWindow(win.m_hWnd));
}

// ---- where new windows open ---------------------------------------------------------

QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

bool Within(const QRect& r) { return Area().contains(r); }

TEST_F(TopLevelTest, TheMainWindowFitsTheScreen) {
  // Made at its usual size, larger than this screen.
  QWidget* w = frame->GetWidget();
  ASSERT_GT(1024, Area().width());
  EXPECT_TRUE(Within(w->frameGeometry())) << w->frameGeometry().x() << "," << w->frameGeometry().y() << " "
                                          << w->frameGeometry().width() << "x" << w->frameGeometry().height();
  EXPECT_GE(w->width(), Area().width() * 3 / 4);
}

TEST_F(TopLevelTest, NewWindowsOpenOnTheScreenAndNeverExactlyOnOneOfTheirKind) {
  struct Opened {
    CDialog* dlg;
    QRect frame;
  };
  std::vector<Opened> opened;
  auto open = [&](CDialog* dlg, UINT id, CWnd* parent, const CRect* place) {
    EXPECT_TRUE(dlg->Create(id, parent));
    if (place != nullptr) dlg->MoveWindow(*place);
    dlg->ShowWindow(SW_SHOW);
    p2::Pump();
    opened.push_back({dlg, dlg->GetWidget()->frameGeometry()});
    return opened.back().frame;
  };
  // Three windows of one kind opened at once (the properties of three
  // selected rows): each on the screen, no two at one place.
  for (int i = 0; i < 3; ++i) {
    const QRect r = open(new CDialog, kDlg, list, nullptr);
    SCOPED_TRACE(i);
    EXPECT_TRUE(Within(r));
    for (std::size_t j = 0; j + 1 < opened.size(); ++j) EXPECT_NE(opened[j].frame.topLeft(), r.topLeft()) << j;
  }
  // The first over the middle of its owner, not in the screen's corner.
  const QRect main = frame->GetWidget()->frameGeometry();
  EXPECT_NEAR(opened[0].frame.center().x(), main.center().x(), 2);
  EXPECT_NEAR(opened[0].frame.center().y(), main.center().y(), 2);
  // A window of another kind may stand where one of these stands.
  const QRect other = open(new OtherDialog, kDlg, list, nullptr);
  EXPECT_EQ(other.topLeft(), opened[0].frame.topLeft());
  // A window the program places keeps its place; one placed off the
  // screen, and one larger than the screen, come onto it.
  const CRect at(40, 30, 40 + opened[0].frame.width(), 30 + opened[0].frame.height());
  EXPECT_EQ(open(new OtherDialog, kDlg, nullptr, &at).topLeft(), QPoint(40, 30));
  const CRect off(Area().right() - 10, Area().bottom() - 10, Area().right() + 200, Area().bottom() + 100);
  EXPECT_TRUE(Within(open(new OtherDialog, kDlg, nullptr, &off)));
  const QRect big = open(new CDialog, kBigDlg, nullptr, nullptr);
  EXPECT_EQ(big.topLeft().x(), Area().left());
  for (Opened& o : opened) {
    o.dlg->DestroyWindow();
    delete o.dlg;
  }
}

// ---- a minimised window brought to the top ------------------------------------------

TEST_F(TopLevelTest, AWindowBroughtToTheTopIsRestoredAsItWas) {
  const struct Case {
    const char* name;
    bool maximised;
    bool minimised;
  } cases[] = {{"normal", false, false}, {"minimised", false, true}, {"maximised, then minimised", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(kDlg, nullptr));
    dlg.ShowWindow(c.maximised ? SW_SHOWMAXIMIZED : SW_SHOW);
    if (c.minimised) dlg.ShowWindow(SW_MINIMIZE);
    p2::Pump();
    list->m_edit.SetFocus();
    dlg.BringWindowToTop();
    p2::Pump();
    EXPECT_FALSE(dlg.IsIconic());
    EXPECT_EQ(dlg.IsZoomed() != FALSE, c.maximised);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(CWnd::GetActiveWindow(), &dlg);
    dlg.DestroyWindow();
  }
}

// ---- menu mode ----------------------------------------------------------------------

// The bar's picture around a title.
QImage TitleImage(QMenuBar* bar, QAction* title) {
  return bar->grab(bar->actionGeometry(title)).toImage();
}

// Opens a menu of the bar with the mouse and closes it with Esc: the bar is
// left in menu mode with that menu's title highlighted.
void EnterMenuMode(QMenuBar* bar, QAction* title) {
  vrt::drive::SendClick(bar, bar->actionGeometry(title).center());
  p2::Pump();
  ASSERT_NE(QApplication::activePopupWidget(), nullptr);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(QApplication::activePopupWidget(), &esc);
  p2::Pump();
}

TEST_F(TopLevelTest, MenuModeShowsItsTitleAndLosesNoKeyWithoutASign) {
  enum Expect { Opens, First, Last, Beeps, Leaves };
  const struct Case {
    const char* name;
    UINT vk;
    Expect expect;
  } cases[] = {{"Down", VK_DOWN, Opens},   {"Up", VK_UP, Opens},         {"Enter", VK_RETURN, Opens},
               {"Space", VK_SPACE, Opens}, {"Home", VK_HOME, First},     {"End", VK_END, Last},
               {"a letter no title has", 'Q', Beeps}, {"Insert", VK_INSERT, Beeps}, {"Esc", VK_ESCAPE, Leaves}};
  QMenuBar* bar = vrt::gui::MenuBarOf(frame->GetWidget());
  ASSERT_NE(bar, nullptr);
  const QList<QAction*> titles = bar->actions();
  ASSERT_EQ(titles.size(), 3);
  QAction* edit = titles[1];
  const QImage plain = TitleImage(bar, edit);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list->m_edit.SetFocus();
    EnterMenuMode(bar, edit);
    ASSERT_TRUE(bar->hasFocus());
    EXPECT_EQ(bar->activeAction(), edit);
    EXPECT_NE(TitleImage(bar, edit), plain) << "the title is not highlighted";
    const int beeps = td.beeps;
    td.PressKey(c.vk);
    p2::Pump();
    switch (c.expect) {
      case Opens:
        EXPECT_NE(qobject_cast<QMenu*>(QApplication::activePopupWidget()), nullptr);
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        break;
      case First:
      case Last:
        EXPECT_TRUE(bar->hasFocus());
        EXPECT_EQ(bar->activeAction(), c.expect == First ? titles.front() : titles.back());
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        break;
      case Beeps:
        EXPECT_EQ(td.beeps, beeps + 1);
        EXPECT_TRUE(bar->hasFocus());
        EXPECT_EQ(bar->activeAction(), edit);
        break;
      case Leaves:
        EXPECT_FALSE(bar->hasFocus());
        EXPECT_TRUE(vrt::TestDriver::Focused(&list->m_edit));
        EXPECT_EQ(TitleImage(bar, edit), plain);
        break;
    }
    if (c.expect != Beeps) {
      EXPECT_EQ(td.beeps, beeps);
    }
    // Whatever the key did, Esc leaves menu mode and the field has the keys.
    if (bar->hasFocus()) td.PressKey(VK_ESCAPE);
    p2::Pump();
    EXPECT_TRUE(vrt::TestDriver::Focused(&list->m_edit));
  }
}

TEST_F(TopLevelTest, MenuModeOfADialogsBarShowsItsTitleAndEscLeavesTheDialogOpen) {
  // File, X (the first of two items with that mnemonic is highlighted),
  // Esc, Esc: the menu closes leaving its title highlighted, then menu mode
  // ends; the dialog stays, its field has the keys.
  CDialog dlg;
  ASSERT_TRUE(dlg.Create(kDlg, nullptr));
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(kResList));
  dlg.SetMenu(&menu);
  dlg.ShowWindow(SW_SHOW);
  p2::Pump();
  dlg.GetDlgItem(kRefusedField)->SetFocus();
  QMenuBar* bar = vrt::gui::MenuBarOf(dlg.GetWidget());
  ASSERT_NE(bar, nullptr);
  QAction* file = bar->actions().front();
  const QImage plain = TitleImage(bar, file);
  vrt::drive::SendClick(bar, bar->actionGeometry(file).center());
  p2::Pump();
  auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(popup, nullptr);
  QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QApplication::sendEvent(popup, &x);
  p2::Pump();
  ASSERT_NE(popup->activeAction(), nullptr);
  EXPECT_EQ(popup->activeAction()->text(), QStringLiteral("E&xport..."));
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(popup, &esc);
  p2::Pump();
  EXPECT_TRUE(bar->hasFocus());
  EXPECT_NE(TitleImage(bar, file), plain) << "the title is not highlighted";
  td.PressKey(VK_ESCAPE);
  p2::Pump();
  EXPECT_TRUE(dlg.IsWindowVisible());
  EXPECT_TRUE(vrt::TestDriver::Focused(dlg.GetDlgItem(kRefusedField)));
  dlg.SetMenu(nullptr);
  dlg.DestroyWindow();
}

}  // namespace
