// The extend and reduce dialogs, opened from the database and recovery log
// windows' File menus against the demo's figures: the figures shown, the
// bounds of the value typed, the command, the process notice and a
// refusal that keeps the dialog open.
#include "kinds/dblog/dbext.h"
#include "tests/kinds_dblog/dblog_fixture.h"

namespace dblogtest {
namespace {

using Figures = std::vector<std::string>;

TEST_F(DBLogTest, ExtendAndReduceCheckTheValueAgainstTheServersLimit) {
  struct Case {
    bool log;
    UINT command;
    const dblog::ExtRdcDesc& desc;
    Figures figures;      // available, assigned, utilized, limit, input
    const char* tooBig;   // one above the limit
    const char* refused;  // the message's words
    const char* sent;     // the limit itself is accepted
  };
  const Case cases[] = {
      // Database: 40 available, 24 assigned, 16 to extend, 16 to reduce.
      {false, kCmdExtend, dblog::DBExtendDesc(), {"40", "24", "8", "16", "16"}, "17", "extended", "Extend DB 16"},
      {false, kCmdReduce, dblog::DBReduceDesc(), {"40", "24", "8", "16", "16"}, "17", "reduced", "Reduce DB 16"},
      // Recovery log: 16 available, 12 assigned, 4 to extend, 8 to reduce.
      {true, kCmdLogExtend, dblog::LogExtendDesc(), {"16", "12", "4", "4", "4"}, "5", "recovery log can be extended",
       "Extend Log 4"},
      {true, kCmdLogReduce, dblog::LogReduceDesc(), {"16", "12", "4", "8", "8"}, "9", "recovery log can be reduced",
       "Reduce Log 8"},
  };
  StartAt("2.1");
  AddRules(R"([{"prefix": "Extend ", "process": 12, "messages": ["KWR0626I Process 12 started."]},
               {"prefix": "Reduce ", "returnCode": 0}])");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    CVrtTreeSheet* w = c.log ? static_cast<CVrtTreeSheet*>(OpenLog()) : static_cast<CVrtTreeSheet*>(OpenDB());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->CommandState(c.command), 1);
    srv->clearReceived();
    td.ExpectModal(vrt::ModalMatch::Template(c.desc.tmpl), [&](CDialog& dlg) {
      const int ids[] = {c.desc.avail, c.desc.assigned, c.desc.utilized, c.desc.maximum, c.desc.input};
      Figures shown;
      for (int id : ids) shown.push_back(vrt::TestDriver::Text(dlg.GetDlgItem(id)));
      EXPECT_EQ(shown, c.figures);
      CWnd* input = dlg.GetDlgItem(c.desc.input);
      // Digits only.
      td.Type(input, "-a");
      EXPECT_EQ(vrt::TestDriver::Text(input), c.figures[4]);
      for (const char* bad : {c.tooBig, "0", "99999999999"}) {
        td.Paste(input, bad);
        ExpectMsg(c.refused);
        td.Click(dlg.GetDlgItem(c.desc.action));
      }
      input->SetWindowText("");
      ExpectMsg("required field is empty");
      td.Click(dlg.GetDlgItem(c.desc.action));
      EXPECT_TRUE(ChangeTexts().empty());
      td.Paste(input, c.figures[3]);
      if (!c.desc.reduce) ExpectMsg("12");
      td.Click(dlg.GetDlgItem(c.desc.action));
    });
    ASSERT_TRUE(td.InvokeCommand(w, c.command));
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    const std::vector<Cmd> changes = Changes();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], (Cmd{c.sent, 1, true}));
    // The window refreshed after the dialog.
    EXPECT_EQ(Sent().back().rfind("Query", 0), 0u);
  }
}

// The focus starts in the value to type, not in the read-only figures
// above it: digits typed at once replace the offered maximum, and Enter
// sends them.
TEST_F(DBLogTest, TheDialogsOpenWithTheFocusInTheirValue) {
  struct Case {
    bool log;
    UINT command;
    const dblog::ExtRdcDesc& desc;
    const char* sent;
  };
  const Case cases[] = {
      {false, kCmdExtend, dblog::DBExtendDesc(), "Extend DB 3"},
      {false, kCmdReduce, dblog::DBReduceDesc(), "Reduce DB 3"},
      {true, kCmdLogExtend, dblog::LogExtendDesc(), "Extend Log 3"},
      {true, kCmdLogReduce, dblog::LogReduceDesc(), "Reduce Log 3"},
  };
  StartAt("2.1");
  AddRules(R"([{"prefix": "Extend ", "process": 12, "messages": ["KWR0626I Process 12 started."]},
               {"prefix": "Reduce ", "returnCode": 0}])");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    CVrtTreeSheet* w = c.log ? static_cast<CVrtTreeSheet*>(OpenLog()) : static_cast<CVrtTreeSheet*>(OpenDB());
    ASSERT_NE(w, nullptr);
    srv->clearReceived();
    td.ExpectModal(vrt::ModalMatch::Template(c.desc.tmpl), [&](CDialog& dlg) {
      EXPECT_TRUE(td.Focused(dlg.GetDlgItem(c.desc.input)));
      td.PressKey('3');
      if (!c.desc.reduce) ExpectMsg("12");
      td.PressKey(VK_RETURN);
    });
    ASSERT_TRUE(td.InvokeCommand(w, c.command));
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u);
    EXPECT_EQ(Changes(), (std::vector<Cmd>{{c.sent, 1, true}}));
  }
}

TEST_F(DBLogTest, ARefusedExtendKeepsTheDialogOpen) {
  StartAt("2.1");
  AddRules(R"([{"prefix": "Extend DB", "returnCode": 4, "messages": ["KWR1234E EXTEND DB: No space."]}])");
  CDBPropDlg* d = OpenDB();
  ASSERT_NE(d, nullptr);
  srv->clearReceived();
  td.ExpectModal(vrt::ModalMatch::Template(dblog::DBExtendDesc().tmpl), [&](CDialog& dlg) {
    ExpectMsg("No space");
    td.Click(dlg.GetDlgItem(dblog::DBExtendDesc().action));
    EXPECT_TRUE(vrt::TestDriver::Visible(&dlg));
    td.Click(dlg.GetDlgItem(dblog::DBExtendDesc().cancel));
  });
  ASSERT_TRUE(td.InvokeCommand(d, kCmdExtend));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(ChangeTexts(), std::vector<std::string>{"Extend DB 16"});
}

}  // namespace
}  // namespace dblogtest
