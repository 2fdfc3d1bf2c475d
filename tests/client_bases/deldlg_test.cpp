// The delete dialog base and the help map.
#include "client/deldlg.h"

#include <string>
#include <vector>

#include "platform/controls.h"
#include "tests/client_bases/bases_fixture.h"
#include "tests/platform/layout_check.h"

namespace {

TEST(HelpMap, AddAndLookup) {
  CVrtHelpMap map;
  EXPECT_EQ(map.AddHelpId(10, 0x8000000A), 0);
  EXPECT_EQ(map.AddHelpId(11, 0x8000000B), 0);
  EXPECT_EQ(map.AddHelpId(10, 0x80000099), TRUE);  // the first context stays
  EXPECT_EQ(map.GetCount(), 2);
  std::uint32_t ctx = 0;
  EXPECT_TRUE(map.LookupHelpId(10, ctx));
  EXPECT_EQ(ctx, 0x8000000Au);
  ctx = 77;
  EXPECT_FALSE(map.LookupHelpId(12, ctx));
  EXPECT_EQ(ctx, 77u);  // untouched
  map.RemoveAll();
  EXPECT_EQ(map.GetCount(), 0);
  EXPECT_FALSE(map.LookupHelpId(10, ctx));
}

class NodesDelDlg : public CVrtDelDlg {
 public:
  std::vector<std::string> names{"NODE_B", "node_a", "NODE_C"};
  bool showDiscard = false;
  std::vector<std::string> listedAtOk;
  int discardAtOk = -1;

  BOOL OnInitDialog() override {
    m_strObjects = "Nodes";
    CVrtDelDlg::OnInitDialog();
    SetWindowText("Delete Nodes");
    FillList(names);
    ShowDiscardData(showDiscard ? TRUE : FALSE);
    return TRUE;
  }
  void OnOK() override {
    listedAtOk = ListedNames();
    CVrtDelDlg::OnOK();
    discardAtOk = m_bDiscardData;
  }
};

using DelDlgTest = vrt::test::BasesTest;

TEST_F(DelDlgTest, ListsTheObjectsSortedAndHidesDiscardData) {
  NodesDelDlg dlg;
  td.ExpectModal(vrt::ModalMatch::Template(150).WithCaption("Delete Nodes"), [&](CDialog& d) {
    EXPECT_EQ(vrt::TestDriver::Text(d.GetDlgItem(1946)), "Nodes");
    EXPECT_FALSE(vrt::TestDriver::Visible(d.GetDlgItem(1951)));
    td.Click(d.GetDlgItem(IDOK));
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.listedAtOk, (std::vector<std::string>{"node_a", "NODE_B", "NODE_C"}));
  EXPECT_EQ(dlg.discardAtOk, 0);
}

TEST_F(DelDlgTest, DiscardDataShownAndChecked) {
  NodesDelDlg dlg;
  dlg.showDiscard = true;
  td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& d) {
    EXPECT_TRUE(vrt::TestDriver::Visible(d.GetDlgItem(1951)));
    td.Click(d.GetDlgItem(1951));
    td.Click(d.GetDlgItem(IDOK));
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.discardAtOk, 1);
}

// 2,000 administrators named alike in their first 30 characters and more,
// 64 characters long, accented and wide letters among them: each can be
// scrolled into view whole, a character at a time, and the dialog stays on
// a 1024x768 screen. A few short names show no horizontal scroll bar.
TEST_F(DelDlgTest, EveryNameScrollsIntoViewWhole) {
  const std::string head = "HELPDESK-ANALYST-REGION-NORTH-EAST-DISTRICT-";  // 44 characters
  const std::string accented = head + "\xC9T\xC9-\xC5LESUND-W\xD6RTH-MW";  // in Windows-1252
  const std::string wide = head + "WWWWWWWWWWMMMMMMMMMW";
  std::vector<std::string> alike;
  for (int i = 0; i < 2000; ++i) alike.push_back(head + "OFFICE-" + std::to_string(100000 + i) + "-DESK-1");
  alike.push_back(accented);
  alike.push_back(wide);
  for (const std::string& n : alike) ASSERT_EQ(n.size(), 64u) << n;
  struct Case {
    const char* what;
    std::vector<std::string> names;
    bool bar;
  };
  const Case cases[] = {
      {"2,002 names alike, 64 characters long", alike, true},
      {"short names", {"NODE_B", "node_a", "NODE_C"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NodesDelDlg dlg;
    dlg.names = c.names;
    td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& d) {
      td.Pump();
      CWnd* list = d.GetDlgItem(1947);
      EXPECT_EQ(layoutcheck::ShowsHorizontalBar(list), c.bar);
      const std::vector<std::string> faults = layoutcheck::LayoutFaults(d);
      EXPECT_TRUE(faults.empty()) << faults.front();
      // The first, the last, and the accented and the wide one where listed.
      auto* box = static_cast<CListBox*>(list);
      const int first = 0, last = box->GetCount() - 1;
      for (const int row : {first, last, box->FindStringExact(-1, accented), box->FindStringExact(-1, wide)}) {
        if (row == LB_ERR) continue;
        EXPECT_TRUE(layoutcheck::ShowsRowWholeScrolledRight(list, row)) << box->GetText(row);
      }
      // A click on the bar's arrow, Right and Left scroll by an average
      // character; the caret stays.
      if (c.bar) {
        const layoutcheck::SidewaysSteps steps = layoutcheck::SidewaysStepsOf(list);
        EXPECT_TRUE(layoutcheck::ScrollsByACharacter(steps)) << layoutcheck::Described(steps);
      }
      td.Click(d.GetDlgItem(IDCANCEL));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
}

// The list shows at least eight names whole and no part of another below
// them, with its horizontal scroll bar or without; what stands below it
// (the Discard data box where shown, the buttons) stays clear of it, and
// the dialog on a 1024x768 screen.
TEST_F(DelDlgTest, TheListShowsEightNamesWhole) {
  std::vector<std::string> wide, narrow;
  for (int i = 0; i < 20; ++i) {
    wide.push_back("STORAGE-ADMINISTRATOR-OF-THE-NORTH-EAST-REGION-" + std::to_string(10 + i));
    narrow.push_back("NODE_" + std::to_string(10 + i));
  }
  struct Case {
    const char* what;
    std::vector<std::string> names;
    bool discard;
    bool bar;
  };
  const Case cases[] = {
      {"names wider than the list", wide, false, true},
      {"names wider than the list, Discard data shown", wide, true, true},
      {"short names", narrow, false, false},
      {"three short names", {"NODE_B", "node_a", "NODE_C"}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    NodesDelDlg dlg;
    dlg.names = c.names;
    dlg.showDiscard = c.discard;
    td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& d) {
      td.Pump();
      CWnd* list = d.GetDlgItem(1947);
      EXPECT_EQ(layoutcheck::ShowsHorizontalBar(list), c.bar);
      const layoutcheck::ItemRoom room = layoutcheck::ItemRoomOf(list);
      EXPECT_GE(room.whole, 8);
      EXPECT_FALSE(room.part);
      const std::vector<std::string> faults = layoutcheck::LayoutFaults(d);
      EXPECT_TRUE(faults.empty()) << faults.front();
      td.Click(d.GetDlgItem(IDCANCEL));
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
}

TEST_F(DelDlgTest, HelpOnControlsButtonAndHitTest) {
  NodesDelDlg dlg;
  LRESULT hitList = -1, hitNothing = -1;
  td.ExpectModal(vrt::ModalMatch::Template(150), [&](CDialog& d) {
    td.PressKey(d.GetDlgItem(1947), VK_F1);
    td.Click(d.GetDlgItem(1950));
    CRect r;
    d.GetDlgItem(1947)->GetWindowRect(&r);
    d.ScreenToClient(&r);
    hitList = d.SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(static_cast<WORD>(r.left + 2), static_cast<WORD>(r.top + 2)));
    hitNothing = d.SendMessage(WM_HELPHITTEST, 0, MAKELPARAM(0, 0));
    td.Click(d.GetDlgItem(IDCANCEL));
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_EQ(td.helpCalls.size(), 2u);
  EXPECT_EQ(td.helpCalls[0].data, 0x8000079Bu);
  EXPECT_EQ(td.helpCalls[1].data, 0x20096u);
  EXPECT_EQ(hitList, static_cast<LRESULT>(0x8000079B));
  EXPECT_EQ(hitNothing, 0);
}

}  // namespace
