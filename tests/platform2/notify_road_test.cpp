// The road of a list's notification to its parent: whatever the parent's
// class overrides (WindowProc, OnNotify, OnCmdMsg, DefWindowProc) or maps
// (the message itself), and whatever the list's class does with it
// (OnChildNotify, a reflect map), the notification passes the same steps
// in the same order, told by the list or sent to the parent by hand.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "p2test.h"
#include "platform/listctrl.h"

namespace {

// The tests select and deselect rows of a list control and compare the steps its change
// notification passes with an expected sequence. The parent and list classes push a step's name
// onto one shared vector and hand the notification to their base, save where they answer it
// themselves. One test pairs parents with lists from a table, the next changes something on a road
// already in use, and the last lets handlers replace themselves or end the windows in
// mid-notification. The first two clear the shared vector before a change is told; the last keeps
// its own record.
constexpr UINT kList = 1201;
std::vector<std::string> g_road;

// A parent that overrides nothing: its map takes the list's changes.
class RoadParent : public CWnd {
 public:
  // With mapped false nothing here takes the notification, so it falls through to DefWindowProc,
  // which DefProcParent relies on.
  explicit RoadParent(bool mapped = true) {
    if (mapped)
      MapNotify(LVN_ITEMCHANGED, kList, [this](NMHDR* h, LRESULT* r) {
        // The handler must find WM_NOTIFY for its own window as the current message, also when the
        // list tells it over a kept road. Otherwise another step name is recorded and the
        // comparison with the expected steps fails.
        const MSG* m = GetCurrentMessage();
        const bool current = m != nullptr && m->hwnd == m_hWnd && m->message == WM_NOTIFY && m->wParam == kList;
        g_road.push_back(current ? "map" : "map without its message");
        EXPECT_EQ(reinterpret_cast<NMLISTVIEW*>(h)->iItem, 1);
        *r = 7;
      });
  }
};
class WindowProcParent : public RoadParent {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Other messages of the window pass through here too, so only WM_NOTIFY is recorded.
    if (message == WM_NOTIFY) g_road.push_back("WindowProc");
    return RoadParent::WindowProc(message, wParam, lParam);
  }
};
class OnNotifyParent : public RoadParent {
 public:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    g_road.push_back("OnNotify");
    return RoadParent::OnNotify(wParam, lParam, pResult);
  }
};
class AnsweringParent : public RoadParent {
 public:
  // The base is not called, and it is the base that asks the list and looks up the map. A
  // reflecting list under this parent therefore records only "answered", and a sender gets 3.
  BOOL OnNotify(WPARAM, LPARAM, LRESULT* pResult) override {
    g_road.push_back("answered");
    *pResult = 3;
    return TRUE;
  }
};
class OnCmdMsgParent : public RoadParent {
 public:
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override {
    if (nCode == CN_NOTIFY) g_road.push_back("OnCmdMsg");
    return RoadParent::OnCmdMsg(nID, nCode, pExtra);
  }
};
class DefProcParent : public RoadParent {
 public:
  DefProcParent() : RoadParent(false) {}
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) g_road.push_back("DefWindowProc");
    // The 5 becomes the sender's result. Other messages still need the base for the window's
    // default behaviour.
    return message == WM_NOTIFY ? 5 : RoadParent::DefWindowProc(message, wParam, lParam);
  }
};
class MessageMapParent : public RoadParent {
 public:
  // The base constructor still maps the notification, but a handler for WM_NOTIFY itself comes
  // first: neither "map" nor a list's "reflected" is expected after "message".
  MessageMapParent() {
    MapMessage(WM_NOTIFY, [](WPARAM, LPARAM) -> LRESULT {
      g_road.push_back("message");
      return 9;
    });
  }
};

class ChildNotifyList : public CListCtrl {
 public:
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    if (message == WM_NOTIFY) g_road.push_back("OnChildNotify");
    return CListCtrl::OnChildNotify(message, wParam, lParam, pResult);
  }
};
class ReflectingList : public CListCtrl {
 public:
  explicit ReflectingList(BOOL keep) {
    MapReflectNotify(LVN_ITEMCHANGED, [keep](NMHDR*, LRESULT* r) {
      g_road.push_back(keep ? "reflected" : "reflected, passed on");
      if (keep) *r = 4;
      // TRUE ends the road at the list with result 4. FALSE sends it on, and the parent's answer
      // counts: 7 from its map or 5 from its DefWindowProc.
      return keep;
    });
  }
};

// The parent and list names are keys into the two factory maps below; at() throws on a name
// missing there.
struct Road {
  const char* parent;
  const char* list;
  std::vector<std::string> steps;
  LRESULT result;  // what a sender by hand gets back
};

TEST(NotifyRoad, EveryOverrideAndMapIsPassedInItsOrderBothWaysIn) {
  vrt::TestDriver::Get().Enable();
  // The base OnNotify asks the list before it looks for a handler, so "on notify" with "child
  // notify" gives OnNotify, OnChildNotify, map. OnCmdMsg belongs to the handler lookup, so it
  // comes after the list and is left out when the list keeps the notification.
  const std::vector<Road> roads = {
      {"plain", "plain", {"map"}, 7},
      {"plain", "child notify", {"OnChildNotify", "map"}, 7},
      {"plain", "reflect", {"reflected"}, 4},
      {"plain", "reflect, pass", {"reflected, passed on", "map"}, 7},
      {"window proc", "plain", {"WindowProc", "map"}, 7},
      {"window proc", "reflect", {"WindowProc", "reflected"}, 4},
      {"on notify", "plain", {"OnNotify", "map"}, 7},
      {"on notify", "child notify", {"OnNotify", "OnChildNotify", "map"}, 7},
      {"answering", "reflect", {"answered"}, 3},
      {"on cmd msg", "plain", {"OnCmdMsg", "map"}, 7},
      {"on cmd msg", "child notify", {"OnChildNotify", "OnCmdMsg", "map"}, 7},
      {"on cmd msg", "reflect", {"reflected"}, 4},
      {"def proc", "plain", {"DefWindowProc"}, 5},
      {"def proc", "reflect, pass", {"reflected, passed on", "DefWindowProc"}, 5},
      {"message map", "plain", {"message"}, 9},
      {"message map", "reflect", {"message"}, 9},
  };
  // Factories, so that each row gets a fresh pair with no road kept from the row before.
  const std::map<std::string, std::function<std::unique_ptr<CWnd>()>> parents = {
      {"plain", [] { return std::make_unique<RoadParent>(); }},
      {"window proc", [] { return std::make_unique<WindowProcParent>(); }},
      {"on notify", [] { return std::make_unique<OnNotifyParent>(); }},
      {"answering", [] { return std::make_unique<AnsweringParent>(); }},
      {"on cmd msg", [] { return std::make_unique<OnCmdMsgParent>(); }},
      {"def proc", [] { return std::make_unique<DefProcParent>(); }},
      {"message map", [] { return std::make_unique<MessageMapParent>(); }},
  };
  const std::map<std::string, std::function<std::unique_ptr<CListCtrl>()>> lists = {
      {"plain", [] { return std::make_unique<CListCtrl>(); }},
      {"child notify", [] { return std::make_unique<ChildNotifyList>(); }},
      {"reflect", [] { return std::make_unique<ReflectingList>(TRUE); }},
      {"reflect, pass", [] { return std::make_unique<ReflectingList>(FALSE); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(std::string(road.parent) + " parent, " + road.list + " list");
    std::unique_ptr<CWnd> parent = parents.at(road.parent)();
    ASSERT_TRUE(parent->Create(nullptr, "road", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    std::unique_ptr<CListCtrl> list = lists.at(road.list)();
    ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), parent.get(), kList));
    list->InsertColumn(0, "Name");
    for (int i = 0; i < 3; ++i) list->InsertItem(i, "x");

    // Told by the list, again and again: a list keeps the road its
    // changes took and takes it again while nothing on it changes.
    for (int k = 0; k < 4; ++k) {
      g_road.clear();
      // Changes 0 and 2 select row 1, changes 1 and 3 deselect it. Setting a state the row already
      // has would change nothing, and no step would be recorded.
      EXPECT_TRUE(list->SetItemState(1, k % 2 == 0 ? LVIS_SELECTED : 0, LVIS_SELECTED));
      EXPECT_EQ(g_road, road.steps) << "change " << k;
    }
    // Sent to the parent by hand, as from the list.
    g_road.clear();
    NMLISTVIEW nm;
    nm.hdr.hwndFrom = list->m_hWnd;
    nm.hdr.idFrom = kList;
    nm.hdr.code = LVN_ITEMCHANGED;
    nm.iItem = 1;
    // Only a sender by hand sees the parent's answer, so the result is checked here and not in the
    // loop above.
    EXPECT_EQ(parent->SendMessage(WM_NOTIFY, kList, reinterpret_cast<LPARAM>(&nm)), road.result);
    EXPECT_EQ(g_road, road.steps);

    list->DestroyWindow();
    parent->DestroyWindow();
  }
  p2::Pump();
  EXPECT_TRUE(vrt::TestDriver::Get().Failures().empty());
}

// A parent and a list whose maps the tests change from outside.
class OpenParent : public RoadParent {
 public:
  using CCmdTarget::MapNotify;
  using CWnd::MapMessage;
};
// Unlike OpenParent it maps nothing of its own, so it records only what a test maps from outside.
class OpenWnd : public CWnd {
 public:
  using CCmdTarget::MapNotify;
};
class OpenList : public CListCtrl {
 public:
  using CWnd::MapReflectNotify;
};

// Whatever changes on a road the list's changes took before, the next
// change takes the road as it now is.
TEST(NotifyRoad, AKeptRoadIsLeftWhenAnythingOnItChanges) {
  vrt::TestDriver::Get().Enable();
  // Members are destroyed in reverse order: the taker and the list go before the two parents.
  struct Scene {
    OpenParent parent;
    OpenWnd other;
    OpenList list;
    std::unique_ptr<OnNotifyParent> taker;
  };
  struct Change {
    const char* what;
    std::function<void(Scene&)> make;
    std::vector<std::string> steps;
  };
  // The handler holds only the pointer, so step must outlive it, as a string literal does.
  auto push = [](const char* step) {
    return [step](NMHDR*, LRESULT*) { g_road.push_back(step); };
  };
  const std::vector<Change> changes = {
      {"the parent maps the change anew",
       [&](Scene& s) { s.parent.MapNotify(LVN_ITEMCHANGED, kList, push("new map")); },
       {"new map"}},
      {"the parent maps another change", [&](Scene& s) { s.parent.MapNotify(LVN_COLUMNCLICK, kList, push("x")); },
       {"map"}},
      {"the parent maps the message",
       [](Scene& s) {
         s.parent.MapMessage(WM_NOTIFY, [](WPARAM, LPARAM) -> LRESULT {
           g_road.push_back("message");
           return 0;
         });
       },
       {"message"}},
      {"the list reflects the change",
       [](Scene& s) {
         s.list.MapReflectNotify(LVN_ITEMCHANGED, [](NMHDR*, LRESULT*) {
           g_road.push_back("reflected");
           return TRUE;
         });
       },
       {"reflected"}},
      {"the list gets another parent", [](Scene& s) { s.list.SetParent(&s.other); }, {"other map"}},
      {"another object takes the parent's window",
       [](Scene& s) {
         // The window keeps its handle and stays the list's parent; only the object behind it
         // changes. The taker has an OnNotify and a map of its own, hence both steps. A failed
         // ASSERT here leaves the lambda, not the test.
         const HWND h = s.parent.UnsubclassWindow();
         s.taker = std::make_unique<OnNotifyParent>();
         ASSERT_TRUE(s.taker->SubclassWindow(h));
       },
       {"OnNotify", "map"}},
      {"the parent's window is taken and given back",
       [](Scene& s) {
         // No change is told between taking and giving back, so nothing tells the list of the
         // taker. The taker must let go of the window before reset() destroys it.
         const HWND h = s.parent.UnsubclassWindow();
         s.taker = std::make_unique<OnNotifyParent>();
         ASSERT_TRUE(s.taker->SubclassWindow(h));
         ASSERT_EQ(s.taker->UnsubclassWindow(), h);
         ASSERT_TRUE(s.parent.SubclassWindow(h));
         s.taker.reset();
       },
       {"map"}},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    Scene s;
    ASSERT_TRUE(s.parent.Create(nullptr, "road", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    ASSERT_TRUE(s.other.Create(nullptr, "other", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
    s.other.MapNotify(LVN_ITEMCHANGED, kList, push("other map"));
    ASSERT_TRUE(s.list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), &s.parent, kList));
    s.list.InsertColumn(0, "Name");
    for (int i = 0; i < 3; ++i) s.list.InsertItem(i, "x");
    // The count runs on across the change made: k = 0, 1, 2 selects, deselects, selects, and k = 3
    // deselects. Starting again at 0 would select a row already selected, and nothing would be
    // told.
    int k = 0;
    auto tell = [&] {
      g_road.clear();
      EXPECT_TRUE(s.list.SetItemState(1, k++ % 2 == 0 ? LVIS_SELECTED : 0, LVIS_SELECTED));
    };
    for (int i = 0; i < 3; ++i) {
      tell();
      EXPECT_EQ(g_road, std::vector<std::string>{"map"}) << "before, change " << i;
    }
    change.make(s);
    for (int i = 0; i < 3; ++i) {
      tell();
      EXPECT_EQ(g_road, change.steps) << "after, change " << i;
    }
    // The list goes while its parent's window still stands. Where a taker remains, it holds the
    // road window and has to end it.
    s.list.DestroyWindow();
    if (s.taker) s.taker->DestroyWindow();
    s.parent.DestroyWindow();
    s.other.DestroyWindow();
  }
  p2::Pump();
  EXPECT_TRUE(vrt::TestDriver::Get().Failures().empty());
}

// A handler on the kept road may replace itself, or end its window or
// the list, while it runs.
TEST(NotifyRoad, AHandlerOnAKeptRoadMayReplaceItselfOrEndTheWindows) {
  vrt::TestDriver::Get().Enable();
  // On the heap, since a handler deletes the list while the test runs.
  auto* parent = new OpenWnd;
  ASSERT_TRUE(parent->Create(nullptr, "road", WS_OVERLAPPEDWINDOW, CRect(0, 0, 300, 200), nullptr, 0));
  auto* list = new CListCtrl;
  ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), parent, kList));
  list->InsertColumn(0, "Name");
  for (int i = 0; i < 8; ++i) list->InsertItem(i, "x");
  std::vector<std::string> told;
  int calls = 0;
  std::function<void(NMHDR*, LRESULT*)> second = [&](NMHDR* h, LRESULT*) {
    told.push_back("second " + std::to_string(reinterpret_cast<NMLISTVIEW*>(h)->iItem));
    if (reinterpret_cast<NMLISTVIEW*>(h)->iItem == 6) {
      delete list;  // the list goes while it tells
      list = nullptr;
    }
  };
  // Calls 1 to 4 come for rows 0 to 3. The fourth records "first 3" and then puts second in its
  // place, so row 4 is the first that second sees.
  parent->MapNotify(LVN_ITEMCHANGED, kList, [&](NMHDR* h, LRESULT*) {
    const int item = reinterpret_cast<NMLISTVIEW*>(h)->iItem;
    told.push_back("first " + std::to_string(item));
    // Replaced while it runs, once the road is kept.
    if (++calls == 4) parent->MapNotify(LVN_ITEMCHANGED, kList, second);
  });
  // At row 6 second deletes the list and sets the variable to null, so the loop works from a copy.
  // Row 6 is its last pass, so the copy is not used after that, and SetItemState must still return
  // TRUE from the call that lost its list.
  CListCtrl* held = list;
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(held->SetItemState(i, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_EQ(told, (std::vector<std::string>{"first 0", "first 1", "first 2", "first 3", "second 4", "second 5",
                                            "second 6"}));
  EXPECT_EQ(list, nullptr);
  // A new list on the same parent, whose handler ends the parent's window.
  list = new CListCtrl;
  ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 300, 200), parent, kList));
  list->InsertColumn(0, "Name");
  for (int i = 0; i < 8; ++i) list->InsertItem(i, "x");
  told.clear();
  const HWND parentWindow = parent->m_hWnd;
  parent->MapNotify(LVN_ITEMCHANGED, kList, [&](NMHDR* h, LRESULT*) {
    const int item = reinterpret_cast<NMLISTVIEW*>(h)->iItem;
    told.push_back(std::to_string(item));
    if (item == 4) parent->DestroyWindow();
  });
  // Ending the parent's window at row 4 takes the list's child window with it, so the loop stops
  // before row 5. The list object itself lives on, which keeps reading its m_hWnd valid.
  for (int i = 0; i < 7 && IsWindow(list->m_hWnd); ++i) list->SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(told, (std::vector<std::string>{"0", "1", "2", "3", "4"}));
  EXPECT_FALSE(IsWindow(parentWindow));
  delete list;
  delete parent;
  p2::Pump();
  EXPECT_TRUE(vrt::TestDriver::Get().Failures().empty());
}

}  // namespace
