// The delete dialog base and the help map.
#include "client/deldlg.h"

#include "tests/client_bases/bases_fixture.h"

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
