// The properties window of a volume set: the fields a set's copies leave
// open, defining a new copy, varying the copies touched as one change,
// Apply with nothing touched, Reset, and its print file.
#include "kinds/dblog/dbvprop.h"
#include "dbv_fixture.h"

namespace dbvtest {
namespace {

using Sents = std::vector<listtest::Sent>;

// Each test starts with a volume list open on three scripted sets, each in a different state: VOL2
// has one copy, vol10 has three, and empty2 has two with no free space. A test opens one set's
// window through OpenSet, drives its controls and reads the commands that reached the server.
class DBVPropTest : public DBVTest {
 protected:
  void SetUp() override {
    DBVTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so without this check
    // the code below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    std::string rules;
    // A row holds name and status for copies 1 to 3, then the numbers. The first three numbers are
    // available, allocated and free space, so VOL2 has 50, 48 and 2.
    for (const char* row : {R"(["VOL2", "Sync'd", "", "Undefined", "", "Undefined", 50, 48, 2, 0, 23, 23])",
                            R"(["vol10", "Sync'd", "vol10b", "Sync'd", "vol10c", "Off-Line", 100, 80, 20, 0, 0, 0])",
                            R"(["empty2", "Sync'd", "e2", "off-line", "", "Undefined", 10, 10, 0, 0, 0, 23])"}) {
      const std::string json(row);
      // The name runs from index 2, just past the opening bracket and quote, to the next quote:
      // for VOL2 the quote is found at 6, giving 4 characters. A row must therefore start with
      // exactly those two characters.
      const std::string name = json.substr(2, json.find('"', 2) - 2);
      rules += R"({"exact": "Query DBVolume )" + name + R"( Format=GUI", "table": {"columns": )" +
               std::string(kVolColumns) + R"(, "rows": [)" + json + "]}},";
    }
    Serve(rules + R"({"prefix": "Define ", "returnCode": 0}, {"prefix": "Vary ", "returnCode": 0},
                     {"exact": "COMMIT", "returnCode": 0},)");
    view = Open(false);
  }
  // Goes the way a user does: select the row, run the open command, pump messages, then take the
  // window from the list entry. Null means the command was not taken, the entry is gone or it
  // holds no window of this type, so callers assert on the result.
  CDBVolPropDlg* OpenSet(const std::string& name) {
    SelectNames(view, {name});
    if (!td.InvokeCommand(frame, DBVTwin().cmdOpen)) return nullptr;
    td.Pump();
    CVrtObjDlgEntry* e = view->GetListDoc()->FindEntry(name);
    return e != nullptr ? dynamic_cast<CDBVolPropDlg*>(e->m_pPropDlg) : nullptr;
  }
  CWnd* Item(CDBVolPropDlg* d, int page, int id) { return d->PageAt(page)->GetDlgItem(id); }
  // Keeps the order of sending and drops the commands that start with "Query", so refreshes don't
  // disturb the comparison. The rfind from position 0 matches at the start of the text only.
  std::vector<listtest::Sent> Changes() const {
    std::vector<listtest::Sent> out;
    for (const auto& s : Seq()) {
      if (std::get<0>(s).rfind("Query", 0) != 0) out.push_back(s);
    }
    return out;
  }
  CVrtDBVolView* view = nullptr;
};

TEST_F(DBVPropTest, ANewCopyIsNamedOnTheFirstPageAndDefined) {
  ASSERT_NE(view, nullptr);
  CDBVolPropDlg* d = OpenSet("VOL2");
  ASSERT_NE(d, nullptr);
  const dbvprop::PropDesc& p = d->Desc();
  EXPECT_EQ(d->GetWindowText(), "VOL2 - Properties");
  // Copy 1 alone: copy 2 open, copy 3 waits; the missing copies show Offline.
  EXPECT_TRUE(vrt::TestDriver::Enabled(Item(d, 0, p.vol[1])));
  EXPECT_FALSE(vrt::TestDriver::Enabled(Item(d, 0, p.vol[2])));
  EXPECT_TRUE(d->PageAt(2)->Checked(p.online[0]));
  // Page 2 + k carries the vary choices of copy k + 1, so pages 3 and 4 are checked here.
  for (int k = 1; k < 3; ++k) {
    EXPECT_TRUE(d->PageAt(2 + k)->Checked(p.offline[k])) << k;
    EXPECT_FALSE(vrt::TestDriver::Enabled(Item(d, 2 + k, p.online[k]))) << k;
  }
  EXPECT_EQ(vrt::TestDriver::Text(Item(d, 1, p.alloc)), "48");
  // Nothing touched: Apply sends nothing.
  srv->clearReceived();
  td.Click(d->GetDlgItem(1002));
  td.Pump();
  EXPECT_TRUE(Seq().empty());
  // A blank is refused as it is typed.
  td.Type(Item(d, 0, p.vol[1]), "v 2");
  EXPECT_EQ(vrt::TestDriver::Text(Item(d, 0, p.vol[1])), "v2");
  td.Click(d->GetDlgItem(1002));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(Changes(), (Sents{{"Define DBCopy VOL2 v2", 1, true}}));
  // The window asked again, and the list with it; the window stays.
  EXPECT_EQ(SeqLike("Query DBVolume VOL2").size(), 1u);
  EXPECT_EQ(SeqLike("Query DBVolume *").size(), 1u);
  EXPECT_NE(view->GetListDoc()->FindEntry("VOL2"), nullptr);
}

TEST_F(DBVPropTest, TheVaryChoicesTouchedAreSentAsOneChangeAndResetUndoesThem) {
  ASSERT_NE(view, nullptr);
  CDBVolPropDlg* d = OpenSet("vol10");
  ASSERT_NE(d, nullptr);
  const dbvprop::PropDesc& p = d->Desc();
  // Three copies: neither name field is open; "Off-Line" shows Offline.
  EXPECT_FALSE(vrt::TestDriver::Enabled(Item(d, 0, p.vol[1])));
  EXPECT_FALSE(vrt::TestDriver::Enabled(Item(d, 0, p.vol[2])));
  EXPECT_TRUE(d->PageAt(4)->Checked(p.offline[2]));
  // Reset undoes a click; closing then does not ask.
  d->FlipToPage(2);
  td.Click(Item(d, 2, p.offline[0]));
  EXPECT_TRUE(d->AnyModified());
  td.Click(d->GetDlgItem(p.buttons.reset));
  EXPECT_FALSE(d->AnyModified());
  EXPECT_TRUE(d->PageAt(2)->Checked(p.online[0]));
  srv->clearReceived();
  // Copy 2 is already Sync'd, yet the click on Online further down still produces a Vary: what
  // counts is that a choice was touched, not that it differs from the status.
  td.Click(Item(d, 2, p.offline[0]));
  d->FlipToPage(3);
  td.Click(Item(d, 3, p.online[1]));
  d->FlipToPage(4);
  td.Click(Item(d, 4, p.online[2]));
  td.Click(d->GetDlgItem(1002));
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  // The Varys go in copy order, numbered 1 to 3 with the last field false; COMMIT closes the
  // change as number 4 with true.
  EXPECT_EQ(Changes(), (Sents{{"Vary Offline vol10", 1, false},
                              {"Vary Online vol10b", 2, false},
                              {"Vary Online vol10c", 3, false},
                              {"COMMIT", 4, true}}));
  EXPECT_FALSE(d->AnyModified());
}

TEST_F(DBVPropTest, PrintsTheCopiesAndTheSpace) {
  ASSERT_NE(view, nullptr);
  CDBVolPropDlg* d = OpenSet("empty2");
  ASSERT_NE(d, nullptr);
  // Copy 2 exists: copy 3 is the field open; "off-line" is not "Off-Line".
  EXPECT_TRUE(vrt::TestDriver::Enabled(Item(d, 0, d->Desc().vol[2])));
  EXPECT_TRUE(d->PageAt(3)->Checked(d->Desc().online[1]));
  const std::string path = PrintPath("dbvprop");
  // The handler has to be in place before Print is clicked, because the modal dialog is answered
  // from within that click.
  td.ExpectModal(vrt::ModalMatch::Template(CVrtPropPrtDlg::IDD), [&](CDialog& dlg) {
    EXPECT_EQ(dlg.GetWindowText(), "empty2 - Print to File");
    td.Paste(dlg.GetDlgItem(1965), path);
    td.Click(dlg.GetDlgItem(IDOK));
  });
  td.Click(d->GetDlgItem(d->Desc().buttons.print));
  td.Pump();
  // Pads the label with blanks to the width: "Status" at 37 gets 31. A label longer than its width
  // would wrap the unsigned subtraction.
  const auto line = [](const std::string& label, std::size_t width, const std::string& value) {
    return label + std::string(width - label.size(), ' ') + " : " + value + "\n";
  };
  // The rule of 19 dashes is as long as "empty2 - Properties". Status lines print the server's
  // text unchanged, so copy 2 reads "off-line" beside a Vary of "Online", while the undefined copy
  // 3 prints an empty name and "Offline".
  const std::string expected = "\n" + std::string(80, '=') + "\n" + "empty2 - Properties\n" +
                               std::string(19, '-') + "\n" + line("Volume 1", 40, "empty2") +
                               "  " + line("Status", 37, "Sync'd") + "  " + line("Vary", 37, "Online") +
                               line("Volume 2", 40, "e2") + "  " + line("Status", 37, "off-line") + "  " +
                               line("Vary", 37, "Online") + line("Volume 3", 40, "") + "  " +
                               line("Status", 37, "Undefined") + "  " + line("Vary", 37, "Offline") +
                               line("Available space", 40, "10") + line("Allocated space", 40, "10") +
                               line("Free space", 40, "0");
  EXPECT_EQ(ReadFile(path), expected);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace dbvtest
