// The add and add-mirrored dialogs of both volume lists: the missing-name
// questions, the commands of one change, the extend dialog next, the copies
// a set already has locked, and nothing new typed refused.
#include "kinds/dblog/dbext.h"
#include "kinds/dblog/dbvadd.h"
#include "dbv_fixture.h"

namespace dbvtest {
namespace {

using Sents = std::vector<listtest::Sent>;

class DBVAddTest : public DBVTest {
 protected:
  // The one open dialog of a template, or null.
  CWnd* OnlyDialog(UINT tmpl) const {
    const std::vector<CWnd*> d = Dialogs(tmpl);
    return d.size() == 1 ? d.front() : nullptr;
  }
  std::vector<listtest::Sent> Changes() const {
    std::vector<listtest::Sent> out;
    for (const auto& s : Seq()) {
      if (std::get<0>(s).rfind("Query", 0) != 0) out.push_back(s);
    }
    return out;
  }
};

TEST_F(DBVAddTest, AddSendsTheVolumeAndItsCopiesAsOneChange) {
  Serve(R"({"prefix": "Define ", "returnCode": 0}, {"exact": "COMMIT", "returnCode": 0},
          {"exact": "Query DB Format=Detailed", "table": {"columns": [{"id": 309, "type": 3},
           {"id": 312, "type": 3}, {"id": 313, "type": 3}, {"id": 314, "type": 3}], "rows": [[8, 24, 16, 4]]}},)");
  struct Case {
    bool log;
    std::vector<std::string> names;
    bool extend;
    Sents sent;
  };
  const Case cases[] = {
      {false, {"/db/new.dsm", "", ""}, false, {{"Define DBVolume /db/new.dsm", 1, true}}},
      {false,
       {"a1", "a2", "a3"},
       true,
       {{"Define DBVolume a1", 1, false},
        {"Define DBCopy a1 a2", 2, false},
        {"Define DBCopy a1 a3", 3, false},
        {"COMMIT", 4, true}}},
      {true,
       {"l1", "l2", "l3"},
       false,
       {{"Define LogVolume l1", 1, false},
        {"Define LogCopy l1 l2", 2, false},
        {"Define LogCopy l1 l3", 3, false},
        {"COMMIT", 4, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names[0]);
    const dbvadd::AddDesc& d = dbvadd::AddDescOf(c.log, false);
    CVrtDBVolView* v = Open(c.log);
    ASSERT_NE(v, nullptr);
    SelectNames(v, {});
    ASSERT_TRUE(td.InvokeCommand(frame, TwinOf(c.log).cmdAdd));
    td.Pump();
    CWnd* dlg = OnlyDialog(d.tmpl);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetWindowText(), c.log ? "Recovery Log  - Add Volume" : "Database - Add Volume");
    EXPECT_EQ(v->GetListDoc()->m_others.size(), 1u);
    for (int k = 0; k < 3; ++k) td.Paste(dlg->GetDlgItem(d.vol[k]), c.names[static_cast<std::size_t>(k)]);
    if (!c.extend) td.Click(dlg->GetDlgItem(d.showExtend));
    if (c.extend) {
      td.ExpectModal(vrt::ModalMatch::Template(dblog::DBExtendDesc().tmpl), [this](CDialog& ext) {
        // The new space is offered at once.
        EXPECT_EQ(vrt::TestDriver::Text(ext.GetDlgItem(dblog::DBExtendDesc().maximum)), "16");
        td.Click(ext.GetDlgItem(dblog::DBExtendDesc().cancel));
      });
    }
    srv->clearReceived();
    td.Click(dlg->GetDlgItem(d.add));
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    EXPECT_EQ(Changes(), c.sent);
    // The list asked again, the dialog is gone and left the document.
    EXPECT_FALSE(SeqLike("Query").empty());
    EXPECT_TRUE(Dialogs(d.tmpl).empty());
    EXPECT_TRUE(v->GetListDoc()->m_others.empty());
    v->GetParentFrame()->DestroyWindow();
    td.Pump();
  }
}

TEST_F(DBVAddTest, MissingNamesAskAndARefusalKeepsTheDialog) {
  Serve(Refuse("Define DBCopy", "KWR2222E DEFINE DBCOPY: Volume b is in use.") +
        R"({"prefix": "Define ", "returnCode": 0}, {"exact": "Rollback", "returnCode": 0},)");
  const dbvadd::AddDesc& d = dbvadd::AddDescOf(false, false);
  CVrtDBVolView* v = Open(false);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(td.InvokeCommand(frame, DBVTwin().cmdAdd));
  td.Pump();
  CWnd* dlg = OnlyDialog(d.tmpl);
  ASSERT_NE(dlg, nullptr);
  srv->clearReceived();
  // Volume 3 without volume 2: "&Return" keeps the dialog.
  td.Paste(dlg->GetDlgItem(d.vol[0]), "a");
  td.Paste(dlg->GetDlgItem(d.vol[2]), "c");
  ExpectMessage("volume 2 before volume 3");
  td.Click(dlg->GetDlgItem(d.add));
  td.Pump();
  EXPECT_TRUE(Changes().empty());
  ASSERT_EQ(OnlyDialog(d.tmpl), dlg);
  // A blank is refused as it is typed.
  td.Type(dlg->GetDlgItem(d.vol[1]), "b x");
  EXPECT_EQ(vrt::TestDriver::Text(dlg->GetDlgItem(d.vol[1])), "bx");
  td.Paste(dlg->GetDlgItem(d.vol[1]), "b");
  // The server refuses a copy: the change is rolled back, no extend dialog,
  // the dialog stays with its names.
  ExpectTitled("Add", "is in use");
  td.Click(dlg->GetDlgItem(d.add));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(Changes(), (Sents{{"Define DBVolume a", 1, false}, {"Define DBCopy a b", 2, false}, {"Rollback", 3, true}}));
  ASSERT_EQ(OnlyDialog(d.tmpl), dlg);
  EXPECT_EQ(vrt::TestDriver::Text(dlg->GetDlgItem(d.vol[1])), "b");
  // Cancel closes it; closing the list closes any still open.
  td.Click(dlg->GetDlgItem(d.cancel));
  td.Pump();
  EXPECT_TRUE(Dialogs(d.tmpl).empty());
  ASSERT_TRUE(td.InvokeCommand(frame, DBVTwin().cmdAdd));
  td.Pump();
  ASSERT_EQ(Dialogs(d.tmpl).size(), 1u);
  v->GetParentFrame()->DestroyWindow();
  td.Pump();
  EXPECT_TRUE(Dialogs(d.tmpl).empty());
}

TEST_F(DBVAddTest, AddMirroredOffersOnlyTheMissingCopies) {
  const std::string one = R"({"exact": "Query LogVolume empty2 Format=GUI", "table": {"columns": )" +
                          std::string(kVolColumns) +
                          R"(, "rows": [["empty2", "Sync'd", "e2", "", "", "Undefined", 10, 10, 0, 0, 0, 23]]}},
      {"exact": "Query LogVolume VOL2 Format=GUI", "table": {"columns": )" +
                          std::string(kVolColumns) +
                          R"(, "rows": [["VOL2", "Sync'd", "", "Undefined", "", "Undefined", 50, 50, 0, 0, 23, 23]]}},
      {"prefix": "Define ", "returnCode": 0},)";
  Serve(one);
  const dbvadd::AddDesc& d = dbvadd::AddDescOf(true, true);
  CVrtDBVolView* v = Open(true);
  ASSERT_NE(v, nullptr);
  SelectNames(v, {"empty2", "VOL2"});
  ASSERT_TRUE(td.InvokeCommand(frame, DBRVTwin().cmdAdd));
  td.Pump();
  // One dialog per selected set.
  const std::vector<CWnd*> dlgs = Dialogs(d.tmpl);
  ASSERT_EQ(dlgs.size(), 2u);
  CWnd* withCopy2 = nullptr;
  CWnd* alone = nullptr;
  for (CWnd* w : dlgs) {
    EXPECT_EQ(w->GetWindowText(), "Recovery Log  - Add Mirrored Volume");
    (vrt::TestDriver::Text(w->GetDlgItem(d.vol[0])) == "empty2" ? withCopy2 : alone) = w;
  }
  ASSERT_NE(withCopy2, nullptr);
  ASSERT_NE(alone, nullptr);
  // Copy 2 exists: shown and locked; copy 3 open.
  EXPECT_EQ(vrt::TestDriver::Text(withCopy2->GetDlgItem(d.vol[1])), "e2");
  EXPECT_FALSE(vrt::TestDriver::Enabled(withCopy2->GetDlgItem(d.vol[1])));
  EXPECT_TRUE(vrt::TestDriver::Enabled(withCopy2->GetDlgItem(d.vol[2])));
  // Copy 1 alone: copy 3 waits for copy 2.
  EXPECT_TRUE(vrt::TestDriver::Enabled(alone->GetDlgItem(d.vol[1])));
  EXPECT_FALSE(vrt::TestDriver::Enabled(alone->GetDlgItem(d.vol[2])));
  srv->clearReceived();
  // Volumes 2 and 3 both empty: 8005; Return keeps the dialog with the
  // focus on volume 2.
  ExpectMessage("No new mirror copy");
  td.Click(alone->GetDlgItem(d.add));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(Changes().empty());
  EXPECT_EQ(Dialogs(d.tmpl).size(), 2u);
  EXPECT_TRUE(vrt::TestDriver::Focused(alone->GetDlgItem(d.vol[1])));
  // Volume 2 names the copy the set has, volume 3 is empty: no question,
  // nothing to send; the dialog closes and the list is read again.
  srv->clearReceived();
  td.Click(withCopy2->GetDlgItem(d.add));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(Changes().empty());
  EXPECT_EQ(SeqLike("Query LogVolume").size(), 1u);
  ASSERT_EQ(Dialogs(d.tmpl).size(), 1u);
  td.Paste(alone->GetDlgItem(d.vol[1]), "x2");
  srv->clearReceived();
  td.Click(alone->GetDlgItem(d.add));
  td.Pump();
  EXPECT_EQ(Changes(), (Sents{{"Define LogCopy VOL2 x2", 1, true}}));
  EXPECT_TRUE(Dialogs(d.tmpl).empty());
}

}  // namespace
}  // namespace dbvtest
