// The list-window machinery against the test server, driven through a small
// kind described as data: query and criteria, texts on demand, sorting,
// the status bar, menu states and keys, the open-dialog registry, refresh
// and teardown.
#include "list_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "client/regcrit.h"
#include "client/vrtviewprt.h"
#include "tests/namesof.h"

namespace listtest {
namespace {

TEST_F(ListTest, OpensWithTheRowsOfItsQuery) {
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(openViews[9], v);
  const auto cmds = Commands();
  ASSERT_FALSE(cmds.empty());
  EXPECT_EQ(cmds.front(), "Query Node * Domain=*");
  EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "Show Time"), 1);

  ASSERT_EQ(v->m_listCtrl.GetItemCount(), 4);
  EXPECT_EQ(v->m_listCtrl.GetColumnCount(), 6);
  EXPECT_EQ(v->m_listCtrl.GetColumnHeading(3), "Days Since Access");
  EXPECT_EQ(v->m_listCtrl.GetColumnWidth(0), ScaleColumnWidth(150));
  EXPECT_EQ(v->m_listCtrl.GetColumnWidth(1), ScaleColumnWidth(100));
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 0),
            (std::vector<std::string>{"nodeb", "AIX", "STANDARD", "3", "<1", "No"}));
  // A text day count shows "<1"; a null cell is empty in either format.
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 1)[3], "<1");
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 1)[4], "");
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 2)[4], "      30");
  EXPECT_EQ(vrt::drive::ListRowTexts(&v->m_listCtrl, 3)[3], "");

  // Item 0 has the focus, nothing is selected.
  EXPECT_EQ(v->m_listCtrl.GetNextItem(-1, LVNI_FOCUSED), 0);
  EXPECT_EQ(v->m_listCtrl.GetSelectedCount(), 0u);
  EXPECT_EQ(v->GetParentFrame()->GetWindowText(), "Widgets");
  EXPECT_EQ(frame->GetWindowText(), "Vorn System Administrator");

  const auto parts = vrt::drive::StatusBarTexts(&v->m_statusBar);
  ASSERT_EQ(parts.size(), 3u);
  // The local date and time stand four blanks apart, as in the tree's line.
  EXPECT_EQ(parts[0], "Server: LISTSRV. As of 12/14/2026  10:00:00 (12/14/2026    12:34:56)");
  EXPECT_EQ(parts[1], "");
  EXPECT_EQ(parts[2], "0 of 4 selected");
}

// The parts follow the width: three fifths and five sixths of it, or more
// where the server's text needs it; the filter and count parts keep the
// room of their texts (an empty filter part little). A bar too narrow for
// the server's text cuts it and shows it whole as the part's tooltip.
TEST_F(ListTest, StatusBarPartsFollowTheWidthAndTheirTexts) {
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  CStatusBarCtrl& bar = v->m_statusBar;
  const std::string server = bar.GetText(0);
  const int serverW = bar.GetPartWidthFor(server);
  const int filterW = bar.GetPartWidthFor("Filter criteria in effect");
  struct Case {
    int width;
    bool whole;
    bool filter;
  };
  for (Case c : {Case{1400, true, true}, Case{2 * serverW, true, true}, Case{serverW + filterW + 150, true, true},
                 Case{serverW + 200, true, false}, Case{serverW, false, true}}) {
    SCOPED_TRACE(c.width);
    // An empty filter part leaves its room to the server part.
    RegWriteCriteria(243, c.filter ? "NODE?" : "*");
    v->RefreshObject();
    // The child window sized so its view is as wide as wanted.
    CRect frameRect, viewRect;
    v->GetParentFrame()->GetWindowRect(&frameRect);
    v->GetClientRect(&viewRect);
    v->GetParentFrame()->SetWindowPos(nullptr, 0, 0, frameRect.Width() - viewRect.Width() + c.width, 400,
                                      SWP_NOMOVE | SWP_NOZORDER);
    td.Pump();
    v->GetClientRect(&viewRect);
    ASSERT_EQ(viewRect.Width(), c.width);
    int edges[3] = {};
    ASSERT_EQ(bar.GetParts(3, edges), 3);
    EXPECT_EQ(edges[2], -1);
    EXPECT_GE(edges[0], std::min(c.width * 3 / 5, c.width - (c.filter ? filterW : 0) - 150));
    const auto shown = vrt::drive::StatusBarShownTexts(&bar);
    EXPECT_EQ(shown[1], c.filter ? "Filter criteria in effect" : "");
    EXPECT_EQ(shown[2], bar.GetText(2));
    if (c.whole) {
      EXPECT_EQ(shown[0], server);
      EXPECT_EQ(vrt::drive::StatusBarTip(&bar, 0), "");
    } else {
      EXPECT_NE(shown[0], server);
      EXPECT_EQ(vrt::drive::StatusBarTip(&bar, 0), server);
    }
  }
  EXPECT_EQ(CVrtView::CountText(nullptr), "");
}

TEST_F(ListTest, CriteriaAreCheckedIntoTheQueryAndShownAsAFilter) {
  // The settings are per server: written after the logon.
  RegWriteCriteria(243, "NODE?");
  RegWriteCriteria(244, "DOM 2");  // a blank is refused: sent as "*"
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(Commands().front(), "Query Node NODE? Domain=*");
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[1], "Filter criteria in effect");
}

TEST_F(ListTest, SortsByEachColumnsRule) {
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kSortName));
  EXPECT_EQ(Column(v, 0), (std::vector<std::string>{"NODEA", "nodeb", "NODEC", "NODED"}));
  ASSERT_TRUE(td.InvokeCommand(frame, kSortDays));
  EXPECT_EQ(Column(v, 0), (std::vector<std::string>{"NODEA", "nodeb", "NODEC", "NODED"}));
  EXPECT_EQ(Column(v, 3), (std::vector<std::string>{"12", "3", "<1", ""}));
  vrt::drive::ClickListHeader(&v->m_listCtrl, 4);
  EXPECT_EQ(Column(v, 4), (std::vector<std::string>{"      30", "       5", "<1", ""}));
}

// A long list with many equal values: each header sort gives the order a
// stable sort by the column's rule gives, from the order the list shows,
// again and again on the same window.
// The widget query answered with 700 rows: names out of order, platforms
// differing in case only, repeating day counts.
void LongAnswer(testserver::Scenario& sc) {
  for (testserver::Rule& r : sc.rules) {
    if (r.match != testserver::Rule::Prefix || r.answer.items.empty() || !r.answer.items[0].table) continue;
    testserver::Table& t = *r.answer.items[0].table;
    const std::vector<testserver::Cell> model = t.rows[0];
    t.rows.clear();
    for (int i = 0; i < 700; ++i) {
      std::vector<testserver::Cell> row = model;
      row[0].text = "NODE" + std::to_string(i * 37 % 700);
      row[1].text = i % 3 == 0 ? "aix" : (i % 3 == 1 ? "AIX" : "Linux");
      row[3].type = 2;
      row[3].number = i * 7 % 11;
      row[4].type = 2;
      row[4].number = i % 5;
      t.rows.push_back(row);
    }
  }
}

TEST_F(ListTest, HeaderSortsOfALongListAreStableByTheColumnsRule) {
  Relogon(LongAnswer);
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->m_listCtrl.GetItemCount(), 700);
  for (int col : {1, 3, 4, 0, 4, 1, 3}) {
    std::vector<CVrtRow*> want;
    for (int i = 0; i < v->m_listCtrl.GetItemCount(); ++i) want.push_back(v->RowOfItem(i));
    const CompareRule rule = Kind().columns[static_cast<std::size_t>(col)].compare;
    std::stable_sort(want.begin(), want.end(), [&](const CVrtRow* a, const CVrtRow* b) {
      return vrt::list::CompareCells(rule, a->View(static_cast<std::size_t>(col)), b->View(static_cast<std::size_t>(col))) < 0;
    });
    vrt::drive::ClickListHeader(&v->m_listCtrl, col);
    std::vector<CVrtRow*> got;
    for (int i = 0; i < v->m_listCtrl.GetItemCount(); ++i) got.push_back(v->RowOfItem(i));
    EXPECT_EQ(got, want) << "column " << col;
  }
}

// Names that use every byte from 0x80 to 0xFF among ASCII letters and
// signs, in upper and lower forms, some alike in their first 23 bytes;
// and storage pools named alike but for the case of their letters beyond
// ASCII ("\xD6STE" and "\xF6ste", "\x8A" and "\x9A", "\x9F" and "\xFF", "\xC4"
// and "\xE4"), numbered. In an order of their own.
std::vector<std::string> NamesOfEveryHighByte() {
  std::vector<std::string> names;
  for (int b = 0x80; b <= 0xFF; ++b) {
    const std::string c(1, static_cast<char>(b));
    for (const std::string& name : {"POOL-" + c + "-" + std::to_string(b % 7), "pool-" + c + "a", "Pool-" + c,
                                    "STORAGE-POOL-EAST-0001-" + c + "Z", "storage-pool-east-0001-a" + c,
                                    c + "_" + c, "[" + c}) {
      names.push_back(name);
    }
  }
  for (int n = 1; n <= 12; ++n) {
    for (const char* pool : {"VORN-\xD6STE-", "vorn-\xF6ste-", "VORN-\x8A\x9F\xC4-", "vorn-\x9A\xFF\xE4-"}) {
      names.push_back(pool + std::to_string(n));
    }
  }
  std::mt19937 rng(3);
  std::shuffle(names.begin(), names.end(), rng);
  return names;
}

// The widget query answered with one row per name, in the names' order.
void AnswerWithNames(testserver::Scenario& sc, const std::vector<std::string>& names) {
  for (testserver::Rule& r : sc.rules) {
    if (r.match != testserver::Rule::Prefix || r.answer.items.empty() || !r.answer.items[0].table) continue;
    testserver::Table& t = *r.answer.items[0].table;
    const std::vector<testserver::Cell> model = t.rows[0];
    t.rows.clear();
    for (const std::string& name : names) {
      t.rows.push_back(model);
      t.rows.back()[0].text = name;
    }
  }
}

// The header sort of a name column and a sorted list box (a Delete
// dialog's, filled at once or one name at a time) put the same names in
// one order, the order of names of the locale in force, whatever their
// bytes: a name and the one alike but for case side by side, not each
// case in a run of its own; accented names among the plain ones in German,
// Swedish letters after Z.
TEST_F(ListTest, HeaderSortAndSortedListBoxGiveOneOrderOfNames) {
  std::vector<std::string> names = NamesOfEveryHighByte();
  const std::vector<std::string> pools = {"ZETA", "\xD6LUND", "FOX", "\xC9" "A", "OAK", "EB"};
  names.insert(names.begin() + 100, pools.begin(), pools.end());
  Relogon([&names](testserver::Scenario& sc) { AnswerWithNames(sc, names); });
  const struct {
    const char* locale;
    std::vector<std::string> pools;
  } cases[] = {
      {"C", {"EB", "FOX", "OAK", "ZETA", "\xC9" "A", "\xD6LUND"}},
      {"de_DE.UTF-8", {"\xC9" "A", "EB", "FOX", "OAK", "\xD6LUND", "ZETA"}},
      {"sv_SE.UTF-8", {"\xC9" "A", "EB", "FOX", "OAK", "ZETA", "\xD6LUND"}},
  };
  for (const auto& c : cases) {
    const NamesOf namesOf(c.locale);
    WidgetView* v = Open();
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(Column(v, 0), names);
    ASSERT_TRUE(td.InvokeCommand(frame, kSortName));
    const std::vector<std::string> sorted = Column(v, 0);

    p2::HostWnd host;
    ASSERT_TRUE(host.CreateHost());
    CListBox box;
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_EXTENDEDSEL, CRect(0, 0, 200, 100), &host, 1300));
    const auto texts = [&box] {
      std::vector<std::string> out;
      for (int i = 0; i < box.GetCount(); ++i) out.push_back(box.GetText(i));
      return out;
    };
    box.AddStrings(names);
    EXPECT_EQ(texts(), sorted) << c.locale << ", filled at once";
    box.ResetContent();
    for (const std::string& name : names) box.AddString(name);
    EXPECT_EQ(texts(), sorted) << c.locale << ", one at a time";

    for (int n = 1; n <= 12; ++n) {
      const std::string number = std::to_string(n);
      for (const auto& [upper, lower] : {std::pair{"VORN-\xD6STE-", "vorn-\xF6ste-"},
                                         std::pair{"VORN-\x8A\x9F\xC4-", "vorn-\x9A\xFF\xE4-"}}) {
        const auto a = std::find(sorted.begin(), sorted.end(), upper + number);
        const auto b = std::find(sorted.begin(), sorted.end(), lower + number);
        ASSERT_TRUE(a != sorted.end() && b != sorted.end());
        EXPECT_EQ(std::abs(a - b), 1) << c.locale << ": " << upper << number << " and " << lower << number;
      }
    }
    std::vector<std::string> poolsSorted;
    for (const std::string& name : sorted) {
      if (std::find(pools.begin(), pools.end(), name) != pools.end()) poolsSorted.push_back(name);
    }
    EXPECT_EQ(poolsSorted, c.pools) << c.locale;
    host.DestroyWindow();
  }
}

// A widgets document whose rows are made apart; it can be told to fail
// the making of one row.
class ApartDoc : public CVrtListDoc {
 public:
  ApartDoc() : CVrtListDoc(Kind()) {}
  bool MakesRowsApart() const override { return true; }
  std::unique_ptr<CVrtRow> MakeRow(const vrt::RespRow& row) override {
    const int at = made++;
    if (at == failAt) throw std::runtime_error("no row");
    std::unique_ptr<CVrtRow> r = CVrtListDoc::MakeRow(row);
    if (at == iconAt) r->SetIconId(kOwnIcon);
    return r;
  }
  static constexpr int kOwnIcon = 4242;
  int failAt = -1;
  int iconAt = -1;  // the row that names an icon of its own
  int made = 0;  // by one thread at a time: the reader's, then the pipe's
};

// Rows made in place for the first `after` rows of an answer.
struct ApartAfter {
  explicit ApartAfter(std::size_t after) { CVrtRowCallBack::s_apartAfter = after; }
  ~ApartAfter() { CVrtRowCallBack::s_apartAfter = was; }
  std::size_t was = CVrtRowCallBack::s_apartAfter;
};

TEST_F(ListTest, RowsOfALongAnswerMadeApartAreThoseMadeInPlace) {
  Relogon(LongAnswer);
  CVrtListDoc inPlace(Kind());
  ASSERT_EQ(inPlace.serverCmd(), 0);
  ASSERT_EQ(inPlace.m_rows.size(), 700u);
  for (std::size_t after : {0u, 1u, 256u, 699u, 700u}) {
    ApartAfter apartAfter(after);
    ApartDoc apart;
    ASSERT_EQ(apart.serverCmd(), 0);
    ASSERT_EQ(apart.m_rows.size(), inPlace.m_rows.size()) << after;
    for (std::size_t i = 0; i < apart.m_rows.size(); ++i) {
      for (std::size_t col = 0; col < Kind().columns.size(); ++col) {
        const CellView a = apart.m_rows[i]->View(col), b = inPlace.m_rows[i]->View(col);
        ASSERT_TRUE(a.kind == b.kind && a.number == b.number && a.dateKey == b.dateKey && a.text == b.text)
            << "after " << after << ", row " << i << ", column " << col;
      }
    }
  }
  // A short answer takes the same road.
  Relogon([](testserver::Scenario& sc) { sc = testserver::parseScenario(Scenario(kRowsJson)); });
  ApartAfter apartAfter(1);
  ApartDoc shortDoc;
  ASSERT_EQ(shortDoc.serverCmd(), 0);
  ASSERT_EQ(shortDoc.m_rows.size(), 4u);
  EXPECT_EQ(shortDoc.m_rows[3]->Text(0), "NODED");
}

// A row that names an icon of its own is noted whether it was made in place
// or apart, and the note goes with the rows.
TEST_F(ListTest, ARowNamingAnIconOfItsOwnIsNotedWhereverItIsMade) {
  Relogon(LongAnswer);
  ApartAfter apartAfter(100);
  for (const int iconAt : {-1, 5, 650}) {
    SCOPED_TRACE(iconAt);
    ApartDoc doc;
    doc.iconAt = iconAt;
    ASSERT_EQ(doc.serverCmd(), 0);
    ASSERT_EQ(doc.m_rows.size(), 700u);
    EXPECT_EQ(doc.RowsNameIcons(), iconAt >= 0);
    if (iconAt >= 0) {
      EXPECT_EQ(doc.m_rows[static_cast<std::size_t>(iconAt)]->GetIconId(), ApartDoc::kOwnIcon);
    }
    doc.DeleteRows();
    EXPECT_FALSE(doc.RowsNameIcons());
  }
}

TEST_F(ListTest, ARowMadeApartThatFailsFailsTheQueryOnceItsAnswerIsRead) {
  Relogon(LongAnswer);
  ApartAfter apartAfter(10);
  ApartDoc doc;
  doc.failAt = 300;
  EXPECT_THROW(doc.serverCmd(), std::runtime_error);
  // The rows before the failed one are kept, and the conversation is in
  // step: the next query reads its own answer whole.
  EXPECT_EQ(doc.m_rows.size(), 300u);
  doc.DeleteRows();
  doc.failAt = -1;
  EXPECT_EQ(doc.serverCmd(), 0);
  EXPECT_EQ(doc.m_rows.size(), 700u);
}

TEST_F(ListTest, SelectionDrivesCountAndMenuStates) {
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(MenuEnabled(kOpen), 0);
  EXPECT_EQ(MenuEnabled(kDelete), 0);
  EXPECT_EQ(MenuEnabled(kSortName), 1);
  EXPECT_EQ(MenuEnabled(kAdd), 1);
  EXPECT_EQ(MenuEnabled(kExport), 0);
  EXPECT_EQ(MenuEnabled(33127), 0) << "View Books without a BOOKS option";
  ASSERT_TRUE(td.InvokeCommand(frame, kSelectAll));
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[2], "4 of 4 selected");
  EXPECT_EQ(MenuEnabled(kOpen), 1);
  // Commands whose dialogs come later stay grayed with or without a selection.
  EXPECT_EQ(MenuEnabled(kExport), 0);
  EXPECT_EQ(MenuEnabled(kImport), 0);
  EXPECT_EQ(v->SelectedNames("*"), "*");
  // Under a filter the listed rows are not every object: the names one by one.
  RegWriteCriteria(244, "DOM*");
  EXPECT_EQ(v->SelectedNames("*"), "nodeb,NODEC,NODEA,NODED");
  RegWriteCriteria(244, "*");
  EXPECT_EQ(v->SelectedNames("*"), "*");
  ASSERT_TRUE(td.InvokeCommand(frame, kDeselectAll));
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[2], "0 of 4 selected");
  EXPECT_EQ(MenuEnabled(kOpen), 0);
  vrt::drive::SelectListItems(&v->m_listCtrl, {0, 2});
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[2], "2 of 4 selected");
  EXPECT_EQ(v->SelectedNames("*"), "nodeb,NODEA");
  ASSERT_TRUE(td.InvokeCommand(frame, kHelpGeneral));
  ASSERT_FALSE(td.helpCalls.empty());
  EXPECT_EQ(td.helpCalls.back().data, 98725u);
}

TEST_F(ListTest, EnterAndDeleteActOnlyWithASelection) {
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  td.PressKey(&v->m_listCtrl, VK_RETURN);
  td.PressKey(&v->m_listCtrl, VK_DELETE);
  td.Pump();
  EXPECT_TRUE(Log().empty());
  vrt::drive::SelectListItems(&v->m_listCtrl, {1});
  td.PressKey(&v->m_listCtrl, VK_DELETE);
  td.PressKey(&v->m_listCtrl, VK_RETURN);
  td.Pump();
  ASSERT_GE(Log().size(), 2u);
  EXPECT_EQ(Log()[0], "command 32777");
  EXPECT_EQ(Log()[1], "command 32782");
  EXPECT_EQ(v->created, 1);
}

TEST_F(ListTest, OpeningAnOpenObjectRaisesItsDialog) {
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  vrt::drive::SelectListItems(&v->m_listCtrl, {0, 2});
  ASSERT_TRUE(td.InvokeCommand(frame, kOpen));
  EXPECT_EQ(v->created, 2);
  ASSERT_TRUE(td.InvokeCommand(frame, kOpen));
  EXPECT_EQ(v->created, 2) << "the open dialogs were raised";
  // The rename dialog is the entry's second dialog: made once as well.
  ASSERT_TRUE(td.InvokeCommand(frame, kRename));
  ASSERT_TRUE(td.InvokeCommand(frame, kRename));
  EXPECT_EQ(v->created, 4);
  EXPECT_EQ(v->GetListDoc()->m_dlgEntries.size(), 2u);
  // A double-click opens the selection too.
  vrt::drive::DoubleClickListItem(&v->m_listCtrl, 3);
  td.Pump();
  EXPECT_EQ(v->created, 5);
}

TEST_F(ListTest, MoreThanFiftySelectedAsksFirst) {
  srv->update([](testserver::Scenario& sc) {
    sc = testserver::parseScenario(Scenario(R"([["N{n}", "P", "D", "{n}", "{n}", "No"]], "repeat": 51)"));
  });
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  ASSERT_EQ(v->m_listCtrl.GetItemCount(), 51);
  ASSERT_TRUE(td.InvokeCommand(frame, kSelectAll));
  // Asked without an owner window.
  td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [this](CDialog& dlg) {
    EXPECT_EQ(dlg.m_pParentWnd, nullptr);
    EXPECT_NE(vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText)).find("More than 50"), std::string::npos);
    td.Click(dlg.GetDlgItem(IDCANCEL));
  });
  ASSERT_TRUE(td.InvokeCommand(frame, kOpen));
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(v->created, 0);
  ExpectMessage("More than 50", IDOK);
  ASSERT_TRUE(td.InvokeCommand(frame, kOpen));
  EXPECT_EQ(v->created, 51);
  // Exactly fifty open at once.
  vrt::drive::ClickListItem(&v->m_listCtrl, 50, FCONTROL);
  ASSERT_EQ(v->m_listCtrl.GetSelectedCount(), 50u);
  ASSERT_TRUE(td.InvokeCommand(frame, kRename));
  EXPECT_EQ(v->created, 101);
}

TEST_F(ListTest, RefreshClosesOnlyTheDialogsOfVanishedRows) {
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  vrt::drive::SelectListItems(&v->m_listCtrl, {1, 2});  // NODEC, NODEA
  ASSERT_TRUE(td.InvokeCommand(frame, kOpen));
  ASSERT_TRUE(td.InvokeCommand(frame, kRename));
  auto* other = new OtherDlg(v->GetListDoc());
  (void)other;
  // Another console removes NODEC; "nodec" in lower case is another name.
  srv->update([](testserver::Scenario& sc) {
    sc = testserver::parseScenario(Scenario(R"([["NODEA", "Linux", "STANDARD", 12, 30, "No"],
                                                 ["nodec", "Linux", "DOM2", 1, 1, "No"]])"));
  });
  Log().clear();
  ASSERT_TRUE(td.InvokeCommand(frame, kRefresh));
  EXPECT_EQ(Log(), (std::vector<std::string>{"close NODEC props confirm 0", "close NODEC rename confirm 0"}));
  EXPECT_EQ(v->m_bConfirmClose, 1);
  EXPECT_EQ(Column(v, 0), (std::vector<std::string>{"NODEA", "nodec"}));
  ASSERT_EQ(v->GetListDoc()->m_dlgEntries.size(), 1u);
  EXPECT_STREQ(v->GetListDoc()->m_dlgEntries[0]->GetName(), "NODEA");
  EXPECT_EQ(v->GetListDoc()->m_others.size(), 1u) << "a refresh leaves Add/Export/Import open";
}

// The open entries are found by name through the document's index as
// entries come and go: a second entry of a name is found once the first
// has gone, and a refresh that renames rows closes the entries of the old
// names only, every one of a long list's in one pass.
TEST_F(ListTest, OpenEntriesAreFoundByNameAsTheyComeAndGo) {
  srv->update([](testserver::Scenario& sc) {
    sc = testserver::parseScenario(Scenario(R"([["N{n}", "P", "D", "{n}", "{n}", "No"]], "repeat": 300)"));
  });
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  CVrtListDoc* doc = v->GetListDoc();
  ASSERT_TRUE(td.InvokeCommand(frame, kSelectAll));
  ExpectMessage("More than 50", IDOK);
  ASSERT_TRUE(td.InvokeCommand(frame, kOpen));
  ASSERT_EQ(doc->m_dlgEntries.size(), 300u);
  ASSERT_NE(doc->FindEntry("N17"), nullptr);
  EXPECT_NE(doc->FindEntry("N17")->m_pPropDlg, nullptr);
  EXPECT_EQ(doc->FindEntry("n17"), nullptr) << "case counts";

  // Two entries of one name: the first registered is found until it goes.
  CVrtObjDlgEntry* first = doc->FindEntry("N5");
  auto* second = new CVrtObjDlgEntry;
  second->SetName("N5");
  doc->AddEntry(second);
  EXPECT_EQ(doc->FindEntry("N5"), first);
  doc->RemoveEntry(first);
  EXPECT_EQ(doc->FindEntry("N5"), second);
  doc->AddEntry(first);
  doc->RemoveEntry(second);
  delete second;
  EXPECT_EQ(doc->FindEntry("N5"), first);

  // The server now lists the odd rows under new names.
  srv->update([](testserver::Scenario& sc) {
    sc = testserver::parseScenario(Scenario(R"([["N{n}", "P", "D", "{n}", "{n}", "No"],
                                                 ["M{n}", "P", "D", "{n}", "{n}", "No"]], "repeat": 300)"));
  });
  Log().clear();
  ASSERT_TRUE(td.InvokeCommand(frame, kRefresh));
  // Rows 1, 3, 5, ... are named N1, N3, N5, ...; N2, N4, ... are gone.
  EXPECT_EQ(Log().size(), 150u);
  EXPECT_EQ(doc->m_dlgEntries.size(), 150u);
  EXPECT_NE(doc->FindEntry("N1"), nullptr);
  EXPECT_EQ(doc->FindEntry("N2"), nullptr);
  EXPECT_NE(doc->FindEntry("N5"), nullptr);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "close N2 props confirm 0"), 1);
  EXPECT_EQ(std::count(Log().begin(), Log().end(), "close N1 props confirm 0"), 0);
  // Closing the window closes and forgets the rest.
  Log().clear();
  td.Close(v);
  td.Pump();
  EXPECT_EQ(Log().size(), 150u);
}

TEST_F(ListTest, FailedRefreshShowsItsMessagesAndClosesNothing) {
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  vrt::drive::SelectListItems(&v->m_listCtrl, {0});
  ASSERT_TRUE(td.InvokeCommand(frame, kOpen));
  srv->update([](testserver::Scenario& sc) {
    sc = testserver::parseScenario(Scenario("[]", R"(
      {"prefix": "Query Node", "messages": [{"number": 9999, "severity": "E", "text": "Server out of sorts."}],
       "returnCode": 2},)"));
  });
  Log().clear();
  ExpectMessage("Server out of sorts.");
  ASSERT_TRUE(td.InvokeCommand(frame, kRefresh));
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(Log().empty()) << Log().front();
  EXPECT_EQ(v->GetListDoc()->m_dlgEntries.size(), 1u);
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 0);
  EXPECT_EQ(v->m_bConfirmClose, 1);
}

TEST_F(ListTest, NothingMatchedIsAnEmptyListThatClosesEveryDialog) {
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  vrt::drive::SelectListItems(&v->m_listCtrl, {0, 3});
  ASSERT_TRUE(td.InvokeCommand(frame, kOpen));
  srv->update([](testserver::Scenario& sc) {
    sc = testserver::parseScenario(Scenario("[]", R"(
      {"prefix": "Query Node", "messages": [{"number": 2034, "severity": "E", "text": "No match found."}],
       "returnCode": 11},)"));
  });
  Log().clear();
  ASSERT_TRUE(td.InvokeCommand(frame, kFrameRefresh));
  EXPECT_EQ(Log().size(), 2u);
  EXPECT_TRUE(v->GetListDoc()->m_dlgEntries.empty());
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 0);
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[2], "0 of 0 selected");
  EXPECT_EQ(MenuEnabled(kSortName), 0);
  EXPECT_EQ(MenuEnabled(kOpen), 0);
}

TEST_F(ListTest, FailedFirstQueryShowsItsMessagesAndTheWindowOpens) {
  srv->update([](testserver::Scenario& sc) {
    sc = testserver::parseScenario(Scenario("[]", R"(
      {"prefix": "Query Node", "messages": [{"number": 9998, "severity": "E", "text": "Not now."}],
       "returnCode": 2},)"));
  });
  ExpectMessage("Not now.");
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 0);
  EXPECT_EQ(openViews[9], v);
}

TEST_F(ListTest, ClosingTheWindowClosesEveryDialogWithoutAsking) {
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  vrt::drive::SelectListItems(&v->m_listCtrl, {0, 1});
  ASSERT_TRUE(td.InvokeCommand(frame, kOpen));
  vrt::drive::SelectListItems(&v->m_listCtrl, {0});
  ASSERT_TRUE(td.InvokeCommand(frame, kRename));
  CVrtListDoc* doc = v->GetListDoc();
  new OtherDlg(doc);
  new OtherDlg(doc);
  doc->m_pIncludeDlg = new IncludeDlg(doc);
  Log().clear();
  td.Close(v);
  td.Pump();
  EXPECT_EQ(Log(), (std::vector<std::string>{"close NODEC props confirm 0", "close nodeb props confirm 0",
                                             "close nodeb rename confirm 0", "other deleted", "other deleted",
                                             "close include"}));
  EXPECT_EQ(openViews[9], nullptr);
}

}  // namespace
}  // namespace listtest

namespace listtest {
namespace {

TEST_F(ListTest, PrintsTheSelectedRowsInDisplayOrderFromTheColumnTable) {
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, kSortName));
  vrt::drive::SelectListItems(&v->m_listCtrl, {0, 3});  // NODEA, NODED
  const std::string path = ::testing::TempDir() + "/widgets-print-" + std::to_string(::getpid()) + ".txt";
  std::remove(path.c_str());
  td.ExpectModal(vrt::ModalMatch::Template(332), [&](CDialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "Widgets - Print to File");
    auto* p = dynamic_cast<CVrtListPrtDlg*>(&dlg);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_nRows, 2);
    td.Type(dlg.GetDlgItem(1970), path);
    td.Click(dlg.GetDlgItem(IDOK));
  });
  ASSERT_TRUE(td.InvokeCommand(frame, kPrint));
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string out = text.str();
  EXPECT_NE(out.find("Widgets \n-------\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Node Name Platform Domain   Days Since Access"), std::string::npos) << out;
  EXPECT_NE(out.find("ID Lock State"), std::string::npos) << out;
  EXPECT_LT(out.find("NODEA"), out.find("NODED"));
  EXPECT_EQ(out.find("nodeb"), std::string::npos);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace listtest

namespace listtest {
namespace {

class AdmKindTest : public ListTest {
 protected:
  WidgetView* OpenAdm() {
    auto* t = new CMultiDocTemplate(kKindRes, [] { return new CVrtListDoc(AdmKind()); },
                                    vrt::Make<p2::OwnTitleChild>(), [] { return new WidgetView(AdmKind()); });
    app.AddDocTemplate(t);
    return OpenViewOf<WidgetView>(t);
  }
};

TEST_F(AdmKindTest, ClassesAreSentOnlyWhenChosen) {
  struct Case {
    const char* priv;
    const char* command;
  };
  const Case cases[] = {{"SYSTEM,POLICY", "Query Admin *  Class=SYSTEM,POLICY "},
                        {"All", "Query Admin *   "},
                        {"*", "Query Admin *   "},
                        {"", "Query Admin *   "},
                        {"all", "Query Admin *   "},
                        {"System,Class=x", "Query Admin *   "}};
  for (const Case& c : cases) {
    RegWriteCriteria(242, c.priv);
    srv->clearReceived();
    CVrtListDoc doc(AdmKind());
    EXPECT_EQ(doc.serverCmd(), 0) << c.priv;
    ASSERT_FALSE(Commands().empty());
    EXPECT_EQ(Commands().front(), c.command) << c.priv;
    EXPECT_EQ(doc.m_rows.size(), 4u);
  }
  // The status bar's rule is the query's: only a class list that is sent is
  // a filter.
  RegWriteCriteria(242, "all");
  EXPECT_FALSE(vrt::list::FilterInEffect(0));
  RegWriteCriteria(242, "Policy");
  EXPECT_TRUE(vrt::list::FilterInEffect(0));
  RegWriteCriteria(242, "Everything but All");
  EXPECT_FALSE(vrt::list::FilterInEffect(0));
}

TEST_F(AdmKindTest, NothingMatchedIsShownForThisKind) {
  srv->update([](testserver::Scenario& sc) {
    sc = testserver::parseScenario(Scenario("[]", R"(
      {"prefix": "Query Admin", "messages": [{"number": 2034, "severity": "E", "text": "No match found."}],
       "returnCode": 11},)"));
  });
  ExpectMessage("No match found.");
  WidgetView* v = OpenAdm();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 0);
  EXPECT_EQ(vrt::drive::StatusBarTexts(&v->m_statusBar)[2], "0 of 0 selected");
}

}  // namespace
}  // namespace listtest

namespace listtest {
namespace {

TEST_F(ListTest, DownLevelServerLosesItsCommandsAndBooksFollowTheOption) {
  // The session says the server is at level 1.1.
  vrt::AppSessionLink().Record().serverVersion = 1;
  vrt::AppSessionLink().Record().serverRelease = 1;
  poOptions().books = "viewbooks";
  WidgetView* v = Open();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(MenuEnabled(kStgUse), -1) << "removed from the menu";
  EXPECT_EQ(MenuEnabled(kImport), -1) << "a grayed command is removed all the same";
  EXPECT_EQ(MenuEnabled(kExport), 0);
  EXPECT_EQ(MenuEnabled(33127), 1);
  poOptions().books.clear();
}

}  // namespace
}  // namespace listtest
