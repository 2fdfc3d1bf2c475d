// Messages and the life of windows.
#include <QCoreApplication>
#include <QWidget>
#include <string>
#include <vector>

#include "gui_fixture.h"

namespace {

// Checks the order in which windows see sent and posted messages, creation, destruction, key
// presses, commands and notifications, and when the application loop ends. Handlers and life-cycle
// overrides append short entries to the shared g_log, and the tests compare it with the exact
// sequence they expect. The log outlives a test, so a test that reads it clears it first. Posted
// messages wait until something turns the loop: td.Pump, a dialog's DoModal or AfxWinMain. Handles
// are saved before a window is destroyed, because a self-deleting object is gone afterwards.
std::vector<std::string> g_log;

// Logs its messages and the stages of its end under its name. With selfDelete the object must come
// from new, since PostNcDestroy deletes it; the ones on the stack leave it false and log
// ":deleted" when their scope ends, after the checks of their test.
class LogWnd : public CWnd {
 public:
  explicit LogWnd(std::string name, bool selfDelete = false) : m_name(std::move(name)), m_selfDelete(selfDelete) {
    // The wParam goes into the entry, so a test can tell one message from another. Only 1 takes
    // the nested branch: the message it posts carries 2, which logs "app2" and posts nothing more,
    // so the exchange ends there.
    MapMessage(WM_APP + 1, [this](WPARAM w, LPARAM) -> LRESULT {
      g_log.push_back(m_name + ":app" + std::to_string(w));
      if (w == 1) {
        // Posted from inside a handler: runs after this one returns.
        PostMessage(WM_APP + 1, 2);
        g_log.push_back(m_name + ":after-post");
        LRESULT r = SendMessage(WM_APP + 2);  // sent: runs now
        g_log.push_back(m_name + ":sent-returned" + std::to_string(r));
      }
      return 0;
    });
    // Returns a value other than the usual 0, so that "sent-returned42" in the log proves the
    // handler's result came back through SendMessage.
    MapMessage(WM_APP + 2, [this](WPARAM, LPARAM) -> LRESULT {
      g_log.push_back(m_name + ":sent");
      return 42;
    });
  }
  ~LogWnd() override { g_log.push_back(m_name + ":deleted"); }
  // The entry is written before the base call, so it marks the arrival of the call and stands
  // ahead of anything the base sets off.
  void OnDestroy() override {
    g_log.push_back(m_name + ":destroy");
    CWnd::OnDestroy();
  }
  // Logged first because the PostNcDestroy that follows may delete the object, and m_name with it.
  void OnNcDestroy() override {
    g_log.push_back(m_name + ":ncdestroy");
    CWnd::OnNcDestroy();
  }
  // The entry has to precede "delete this", since m_name dies with the object. The destructor can
  // still log ":deleted", because members are destroyed after its body has run.
  void PostNcDestroy() override {
    g_log.push_back(m_name + ":postnc");
    if (m_selfDelete) delete this;
  }
  std::string m_name;
  bool m_selfDelete;
};

using WndTest = GuiTest;

// Handler 1 logs, posts 2, logs again, then sends. The sent message's entry lands between
// "after-post" and "sent-returned42", while the posted one is missing from the log even after the
// handler has returned; it shows up once td.Pump runs.
TEST_F(WndTest, SentRunsNowPostedRunsAfterTheHandler) {
  g_log.clear();
  LogWnd w("w");
  ASSERT_TRUE(w.CreateEx(0, "VrtTest", "top", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
  w.SendMessage(WM_APP + 1, 1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"w:app1", "w:after-post", "w:sent", "w:sent-returned42"}));
  td.Pump();
  EXPECT_EQ(g_log.back(), "w:app2");
  w.DestroyWindow();
}

// The post succeeds because the window still exists at that moment. Destroying it before the pump
// must discard the waiting message, so "w:app7" may not appear; a later post to the same handle is
// refused at once.
TEST_F(WndTest, PostedMessageToAGoneWindowIsDropped) {
  g_log.clear();
  LogWnd w("w");
  ASSERT_TRUE(w.CreateEx(0, "VrtTest", "top", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
  HWND h = w.m_hWnd;
  EXPECT_TRUE(::PostMessage(h, WM_APP + 1, 7));
  w.DestroyWindow();
  td.Pump();
  for (const auto& e : g_log) EXPECT_NE(e, "w:app7");
  EXPECT_FALSE(::PostMessage(h, WM_APP + 1, 8));
}

// Destruction runs down the tree and then up again: WM_DESTROY reaches top, child, grandchild, and
// the final stage goes grandchild, child, top, each window's PostNcDestroy right after its own
// ncdestroy. A parent can therefore still reach its children in OnDestroy.
TEST_F(WndTest, DestroyOrderAndDoubleDestroy) {
  g_log.clear();
  auto* top = new LogWnd("top", true);
  LogWnd child("child");
  LogWnd grandchild("grand");
  ASSERT_TRUE(top->CreateEx(0, "VrtTest", "top", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
  ASSERT_TRUE(child.Create("VrtTest", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), top, 10));
  ASSERT_TRUE(grandchild.Create("VrtTest", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &child, 11));
  // Handle and widget are fetched now, because top deletes itself inside DestroyWindow and may not
  // be touched after it. The child objects live on the stack and stay usable, with a null handle.
  HWND h = top->m_hWnd;
  QWidget* widget = top->GetWidget();
  EXPECT_EQ(top->GetDlgItem(10), &child);
  EXPECT_EQ(child.GetParent(), top);

  EXPECT_TRUE(top->DestroyWindow());
  EXPECT_EQ(g_log, (std::vector<std::string>{"top:destroy", "child:destroy", "grand:destroy", "grand:ncdestroy",
                                             "grand:postnc", "child:ncdestroy", "child:postnc", "top:ncdestroy",
                                             "top:postnc", "top:deleted"}));
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(child.GetSafeHwnd(), nullptr);
  EXPECT_EQ(CWnd::FromHandle(h), nullptr);
  // The widget goes later, from the event loop.
  EXPECT_FALSE(widget->isVisible());
  // The child's window went with its parent, so destroying again reports FALSE, through the object
  // and through the raw handle alike.
  EXPECT_FALSE(child.DestroyWindow());
  EXPECT_FALSE(::DestroyWindow(h));
  td.Pump();
}

// Owned top-level windows go before their owner: those open when it is
// destroyed, and one its WM_DESTROY makes (or asks to close, and the user
// keeps), before the owner's end may delete the object they refer to.
class OwnerWnd : public LogWnd {
 public:
  OwnerWnd() : LogWnd("owner", true) {}
  // The base logs "owner:destroy" first. "late" is created after that, when the windows already
  // owned have gone, so it is taken down only if owned windows are looked for again after
  // WM_DESTROY.
  void OnDestroy() override {
    LogWnd::OnDestroy();
    auto* late = new LogWnd("late", true);
    late->CreateEx(0, "VrtTest", "late", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), this, 0);
  }
};

// Unlike a child, an owned window ends completely before its owner hears WM_DESTROY: "first" is
// even deleted ahead of "owner:destroy". "late" goes between the owner's destroy and ncdestroy,
// while the owner object it refers to still exists.
TEST_F(WndTest, OwnedWindowsGoBeforeTheirOwner) {
  g_log.clear();
  auto* owner = new OwnerWnd;
  ASSERT_TRUE(owner->CreateEx(0, "VrtTest", "owner", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
  auto* first = new LogWnd("first", true);
  ASSERT_TRUE(first->CreateEx(0, "VrtTest", "first", WS_OVERLAPPEDWINDOW, CRect(0, 0, 50, 50), owner, 0));
  EXPECT_EQ(::GetParent(first->m_hWnd), owner->m_hWnd);
  EXPECT_TRUE(owner->DestroyWindow());
  EXPECT_EQ(g_log, (std::vector<std::string>{"first:destroy", "first:ncdestroy", "first:postnc", "first:deleted",
                                             "owner:destroy", "late:destroy", "late:ncdestroy", "late:postnc",
                                             "late:deleted", "owner:ncdestroy", "owner:postnc", "owner:deleted"}));
  td.Pump();
}

// A window destroyed by its own handler stays a valid object until the
// handler has returned; then it deletes itself.
class SelfClosing : public CWnd {
 public:
  explicit SelfClosing(bool* alive) : m_alive(alive) {
    // Setting *m_alive after DestroyWindow exposes an early delete: the destructor would have
    // written false before, this line would turn it back to true, and the test's final check would
    // fail.
    MapMessage(WM_APP, [this](WPARAM, LPARAM) -> LRESULT {
      DestroyWindow();
      // Still inside the handler: the object is intact.
      m_touched = 1;
      *m_alive = true;
      return m_touched;
    });
  }
  ~SelfClosing() override { *m_alive = false; }
  void PostNcDestroy() override { delete this; }
  // Points to a variable of the test, which can be read after the object has gone.
  bool* m_alive;
  int m_touched = 0;
};

// No pump is needed: by the time SendMessage returns, the handler has delivered its 1 and the
// object has been deleted.
TEST_F(WndTest, WindowDestroyedInsideItsOwnHandlerIsDeletedAfterwards) {
  bool alive = true;
  auto* w = new SelfClosing(&alive);
  ASSERT_TRUE(w->CreateEx(0, "VrtTest", "x", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
  HWND h = w->m_hWnd;
  EXPECT_EQ(::SendMessage(h, WM_APP, 0, 0), 1);
  EXPECT_FALSE(alive);
  EXPECT_FALSE(IsWindow(h));
}

// A return of -1 from OnCreate abandons the creation, so CreateEx reports failure and the object
// is left without a handle.
TEST_F(WndTest, CreateFailsWhenOnCreateSaysSo) {
  class Refusing : public CWnd {
   public:
    int OnCreate(LPCREATESTRUCT) override { return -1; }
  } w;
  EXPECT_FALSE(w.CreateEx(0, "VrtTest", "x", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
  EXPECT_EQ(w.GetSafeHwnd(), nullptr);
}

// Keys go through PreTranslateMessage from the target up to its top-level
// window before the target sees them.
class Chain : public CWnd {
 public:
  Chain(std::string n, UINT eat) : m_name(std::move(n)), m_eat(eat) {}
  // Messages other than WM_KEYDOWN pass unlogged, which keeps the expected sequences to key
  // presses. TRUE for the key in m_eat ends the key's way, so neither the windows above nor the
  // target see it.
  BOOL PreTranslateMessage(MSG* m) override {
    if (m->message != WM_KEYDOWN) return FALSE;
    g_log.push_back(m_name + ":pre");
    return m->wParam == m_eat;
  }
  void OnKeyDown(UINT c, UINT r, UINT f) override {
    g_log.push_back(m_name + ":key" + std::to_string(c));
    CWnd::OnKeyDown(c, r, f);
  }
  std::string m_name;
  UINT m_eat;
};

// F2 is eaten by nobody, so the child gets it after both windows have looked (113 is VK_F2). F5 is
// eaten by top, the last in the chain, and no "child:key116" follows.
TEST_F(WndTest, KeysPassPreTranslationUpToTheTopLevelWindow) {
  g_log.clear();
  Chain top("top", VK_F5);
  Chain child("child", 0);
  ASSERT_TRUE(top.CreateEx(0, "VrtTest", "t", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
  ASSERT_TRUE(child.Create("VrtTest", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &top, 5));
  td.PressKey(&child, VK_F2);
  EXPECT_EQ(g_log, (std::vector<std::string>{"child:pre", "top:pre", "child:key113"}));
  g_log.clear();
  td.PressKey(&child, VK_F5);
  EXPECT_EQ(g_log, (std::vector<std::string>{"child:pre", "top:pre"}));
  EXPECT_TRUE(TranslateAccelerator(nullptr, static_cast<const AccelTable*>(nullptr), nullptr) == FALSE);
}

// Ctrl+P yields 32798 and F5 yields 32947. The plain P in between matches no entry because the
// modifiers must fit as well as the key, so exactly two commands arrive.
TEST_F(WndTest, AcceleratorTableSendsItsCommand) {
  class Frame : public CWnd {
   public:
    Frame() {
      m_table.entries = {{FVIRTKEY | FCONTROL, 'P', 32798}, {FVIRTKEY, VK_F5, 32947}};
      MapCommand(32798, [this] { got.push_back(32798); });
      MapCommand(32947, [this] { got.push_back(32947); });
    }
    BOOL PreTranslateMessage(MSG* m) override { return TranslateAccelerator(m_hWnd, &m_table, m); }
    AccelTable m_table;
    std::vector<UINT> got;
  } frame;
  ASSERT_TRUE(frame.CreateEx(0, "VrtTest", "f", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 200), nullptr, 0));
  td.PressKey(&frame, 'P', FCONTROL);
  td.PressKey(&frame, 'P');  // without Ctrl: no command
  td.PressKey(&frame, VK_F5);
  EXPECT_EQ(frame.got, (std::vector<UINT>{32798, 32947}));
}

// With two entries for 100 the later one runs alone: hits becomes 10, not 1 or 11. Command 101 has
// a handler, but its update handler disables it, so the invocation is refused and hits stays at
// 10.
TEST_F(WndTest, CommandMapLaterEntryWinsAndUpdateUiGrays) {
  class Target : public CWnd {
   public:
    Target() {
      MapCommand(100, [this] { hits += 1; });
      MapCommand(100, [this] { hits += 10; });  // a derived class's entry
      MapUpdateUI(101, [](CCmdUI* ui) { ui->Enable(FALSE); });
      MapCommand(101, [this] { hits += 100; });
    }
    int hits = 0;
  } t;
  ASSERT_TRUE(t.CreateEx(0, "VrtTest", "t", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
  EXPECT_TRUE(td.InvokeCommand(&t, 100));
  EXPECT_EQ(t.hits, 10);
  // Must come before the refused command: the driver records that as a failure, which is counted
  // here and then cleared so that it does not count against the test.
  CollectFailures();
  EXPECT_FALSE(td.InvokeCommand(&t, 101));
  EXPECT_EQ(t.hits, 10);
  ASSERT_EQ(td.Failures().size(), 1u);
  td.ClearFailures();
}

// A notification handler may replace its own map entry, be replaced by a
// nested notification, or destroy (and delete) its window, and still use
// what it captured until it returns; later notifications reach the new
// entry.
class NotifyHost : public CWnd {
 public:
  // The captured texts are long enough to live on the heap, so that a
  // freed capture would show.
  NotifyHost(std::vector<std::string>* log, bool* alive) : m_alive(alive) {
    const std::string first = "the first handler, still whole";
    // The first click replaces the running entry and leaves the result at 0; later clicks reach
    // the replacement, which sets 2.
    MapNotify(NM_CLICK, 5, [this, first, log](NMHDR*, LRESULT*) {
      MapNotify(NM_CLICK, 5, [log](NMHDR*, LRESULT* r) {
        log->push_back("second");
        *r = 2;
      });
      log->push_back(first);  // the capture outlives the replacement
    });
    const std::string outer = "the outer call, still whole";
    MapNotify(NM_DBLCLK, 5, [this, outer, log](NMHDR* h, LRESULT*) {
      log->push_back(outer + "-in");
      // Limits the nesting if the replacement did not take effect. The log holds three entries
      // from the clicks, "-in" makes four, and the nested call should log "replaced"; if it came
      // back here instead, the recursion would stop at eight.
      if (log->size() < 8) {
        // Nested: the inner call replaces the entry that runs outside it.
        MapNotify(NM_DBLCLK, 5, [log](NMHDR*, LRESULT*) { log->push_back("replaced"); });
        ::SendMessage(m_hWnd, WM_NOTIFY, 5, reinterpret_cast<LPARAM>(h));
      }
      log->push_back(outer + "-out");
    });
    const std::string gone = "closing its window, still whole";
    MapNotify(NM_RCLICK, 5, [this, gone, log](NMHDR*, LRESULT*) {
      DestroyWindow();  // deletes this object once the handler has returned
      log->push_back(gone);
    });
  }
  ~NotifyHost() override { *m_alive = false; }
  void PostNcDestroy() override { delete this; }

 private:
  bool* m_alive;
};

// The order of the sends matters, since handlers change the map and the double-click handler looks
// at the log's length. The last send closes the window, and alive is false as soon as it returns.
TEST_F(WndTest, NotifyHandlersMayReplaceThemselvesOrCloseTheirWindow) {
  std::vector<std::string> log;
  bool alive = true;
  auto* w = new NotifyHost(&log, &alive);
  ASSERT_TRUE(w->CreateEx(0, "VrtTest", "n", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
  const HWND h = w->m_hWnd;
  auto send = [h](UINT code) {
    NMHDR hdr;
    hdr.idFrom = 5;
    hdr.code = code;
    return ::SendMessage(h, WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&hdr));
  };
  EXPECT_EQ(send(NM_CLICK), 0);
  EXPECT_EQ(send(NM_CLICK), 2);
  EXPECT_EQ(send(NM_CLICK), 2);
  EXPECT_EQ(send(NM_DBLCLK), 0);
  EXPECT_EQ(send(NM_DBLCLK), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"the first handler, still whole", "second", "second",
                                           "the outer call, still whole-in", "replaced",
                                           "the outer call, still whole-out", "replaced"}));
  log.clear();
  EXPECT_EQ(send(NM_RCLICK), 0);
  EXPECT_EQ(log, std::vector<std::string>{"closing its window, still whole"});
  EXPECT_FALSE(alive);
  EXPECT_FALSE(IsWindow(h));
}

}  // namespace

namespace {

// The application object: InitInstance, the loop, and its end when the
// main window goes.
class LoopApp : public CWinApp {
 public:
  explicit LoopApp(bool start) : CWinApp("Loop"), m_start(start) {}
  // Both messages are posted before the loop runs and are handled in order once it does: 5 is
  // logged, then WM_CLOSE ends the window. Returning FALSE skips the loop.
  BOOL InitInstance() override {
    if (!m_start) return FALSE;
    auto* frame = new LogWnd("main", true);
    frame->CreateEx(0, "VrtTest", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0);
    m_pMainWnd = frame;
    frame->PostMessage(WM_APP + 1, 5);
    frame->PostMessage(WM_CLOSE);  // the default closes the window, which ends the loop
    return TRUE;
  }
  // Two different codes let the test see which way AfxWinMain went; the refused start passes
  // through here too and gives 3.
  int ExitInstance() override { return m_start ? 7 : 3; }
  bool m_start;
};

// The inner block ends the first application object, after which AfxGetApp must be null and a
// second one can be made.
TEST_F(WndTest, ApplicationLoopEndsWithItsMainWindow) {
  g_log.clear();
  {
    LoopApp app(true);
    EXPECT_EQ(AfxGetApp(), &app);
    char arg0[] = "test";
    char* argv[] = {arg0, nullptr};
    EXPECT_EQ(AfxWinMain(1, argv), 7);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
  }
  EXPECT_EQ(AfxGetApp(), nullptr);
  EXPECT_EQ(g_log.front(), "main:app5");
  EXPECT_EQ(g_log.back(), "main:deleted");
  LoopApp refused(false);
  char arg0[] = "test";
  char* argv[] = {arg0, nullptr};
  EXPECT_EQ(AfxWinMain(1, argv), 3);
}

TEST_F(WndTest, PostedMessagesRunInsideANestedModalLoop) {
  g_log.clear();
  AfxRegisterDialogTemplate(Tmpl(9301, "Nested", {Ctl(IDOK, WC_BUTTON, BS_DEFPUSHBUTTON, "OK")}));
  LogWnd w("w");
  ASSERT_TRUE(w.CreateEx(0, "VrtTest", "w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 100, 100), nullptr, 0));
  w.PostMessage(WM_APP + 1, 9);
  // The expectation is set before DoModal, which does not return until the dialog is closed.
  // Message 9 was posted earlier still, so the dialog's own loop delivers it ahead of the click.
  td.ExpectModal(vrt::ModalMatch::Template(9301), [&](CDialog& d) {
    g_log.push_back("action");
    td.Click(d.GetDlgItem(IDOK));
  });
  CDialog dlg(9301, &w);
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(g_log, (std::vector<std::string>{"w:app9", "action"}));
  w.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(WndTest, TextByHandle) {
  CWnd w;
  ASSERT_TRUE(w.CreateEx(0, "VrtTest", "Caption text", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 100), nullptr, 0));
  // Eight bytes hold seven characters and the terminating zero, so "Caption text" is cut to
  // "Caption", while its full length is reported as 12. Once the window is gone, setting fails and
  // reading gives 0.
  char buf[8];
  EXPECT_EQ(GetWindowText(w.m_hWnd, buf, sizeof buf), 7);
  EXPECT_STREQ(buf, "Caption");
  EXPECT_EQ(GetWindowTextLength(w.m_hWnd), 12);
  EXPECT_TRUE(SetWindowText(w.m_hWnd, "New"));
  EXPECT_EQ(w.GetWindowText(), "New");
  HWND h = w.m_hWnd;
  w.DestroyWindow();
  EXPECT_FALSE(SetWindowText(h, "x"));
  EXPECT_EQ(GetWindowText(h, buf, sizeof buf), 0);
}

}  // namespace
