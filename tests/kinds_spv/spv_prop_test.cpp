// The volume Properties sheet in its two forms: what it shows, the exact
// "Update Volume" of each change, the server's KWR2212 warning, and a
// volume made Destroyed.
#include "spv_fixture.h"

#include "kinds/pool/spvprop.h"

namespace spvtest {
namespace {

using namespace spvprop::ids;
using Sents = std::vector<listtest::Sent>;

// The detail row of a volume: its class, access code and location.
std::string DetailRule(const std::string& volume, const std::string& dc, int accessCode,
                       const std::string& location) {
  // A name with a blank is asked for quoted.
  const std::string asked = volume.find(' ') == std::string::npos ? volume : "\\\"" + volume + "\\\"";
  // The prefix ends in a blank after the name, so it answers only the query for this one volume
  // and not the list's "Query Volume * ...", which falls through to the list rule served after it.
  // The backslashes in the quoted form are JSON escapes, so the server compares against plain
  // quotes. The first 21 columns repeat the list's. The access text stays "ReadOnly" whatever code
  // is passed, which lets a test tell whether the code or the text was used.
  return R"({"prefix": "Query Volume )" + asked + R"( ", "table": {"columns": [
      {"id": 417, "type": 1}, {"id": 400, "type": 1}, {"id": 406, "type": 1}, {"id": 427, "type": 1},
      {"id": 1, "type": 1}, {"id": 419, "type": 1}, {"id": 451, "type": 2}, {"id": 404, "type": 1},
      {"id": 446, "type": 2}, {"id": 436, "type": 1}, {"id": 420, "type": 1}, {"id": 452, "type": 2},
      {"id": 437, "type": 1}, {"id": 453, "type": 2}, {"id": 438, "type": 2}, {"id": 439, "type": 2},
      {"id": 440, "type": 2}, {"id": 441, "type": 12}, {"id": 442, "type": 12}, {"id": 443, "type": 2},
      {"id": 444, "type": 2}, {"id": 422, "type": 1}, {"id": 423, "type": 12}, {"id": 464, "type": 1},
      {"id": 400, "type": 1}],
    "rows": [[")" + volume + R"(", "POOL", ")" + dc + R"(", "512.0", "50.0", "Filling", 1, "ReadOnly", )" +
         std::to_string(accessCode) + R"(, "12.5", "No", 0, "No", 0, 2, 7, 1, "1996-12-31 23:59:59", null, 3, 1,
      "ADMIN", "2026-11-02 08:10:00", ")" + location + R"(", "POOL"]]}},)";
}

class SPVPropTest : public SPVTest {
 protected:
  // Selects the row by name, then goes through the menu command as a user would. The last dialog
  // is taken because an earlier sheet may still be open. Null comes back when the command is not
  // available, no sheet appeared or the dialog is of another type, so callers assert on it before
  // use.
  CSPVPropDlg* OpenProps(CVrtSPVView* v, const std::string& name) {
    SelectNames(v, {name});
    if (!td.InvokeCommand(frame, kCmdOpen)) return nullptr;
    td.Pump();
    auto d = Dialogs(kPropDlg);
    return d.empty() ? nullptr : dynamic_cast<CSPVPropDlg*>(d.back());
  }
  static std::string Text(CWnd* page, int id) { return vrt::TestDriver::Text(page->GetDlgItem(id)); }
};

TEST_F(SPVPropTest, TheTwoFormsFollowTheClassesAccessStrategy) {
  // Both volumes get the same access code, so the differences between the sheets come from the
  // device class alone: kDevClassRule has LTO as Sequential and DISK as Random.
  Serve(DetailRule("TAPE02", "LTO", 3, "Vault A") + DetailRule("/stg/vol b.dsm", "DISK", 3, "ignored"));
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  CSPVPropDlg* seq = OpenProps(v, "TAPE02");
  ASSERT_NE(seq, nullptr);
  EXPECT_EQ(seq->GetWindowText(), "TAPE02 - Properties");
  EXPECT_EQ(vrt::TestDriver::Text(seq->GetDlgItem(kPrint)), "&Print to file...");
  EXPECT_EQ(vrt::TestDriver::Text(seq->GetDlgItem(kHelp)), "&Help");
  // The sequential form has three pages, the random one below only two.
  ASSERT_EQ(seq->PageCount(), 3);
  CWnd* p1 = seq->PageOf(kPg1);
  EXPECT_EQ(Text(p1, kLoc), "Vault A");
  EXPECT_TRUE(vrt::TestDriver::Focused(p1->GetDlgItem(kLoc)));
  EXPECT_EQ(Text(seq->PageOf(kPgS3), kWritten), "12/31/1996 23:59:59 ");
  // Access code 3 is Offsite.
  EXPECT_EQ(vrt::TestDriver::Checked(seq->PageOf(kPgS2)->GetDlgItem(kSAccess[4])), 1);
  // Opened while the first sheet is still up, so two sheets for different volumes exist side by
  // side.
  CSPVPropDlg* rnd = OpenProps(v, "/stg/vol b.dsm");
  ASSERT_NE(rnd, nullptr);
  ASSERT_EQ(rnd->PageCount(), 2);
  // The server does send a location for this volume, but the random form keeps the field hidden.
  EXPECT_FALSE(vrt::TestDriver::Visible(rnd->PageOf(kPg1)->GetDlgItem(kLoc)));
  // Offsite has no button here: none is checked.
  for (int id : kRAccess) EXPECT_EQ(vrt::TestDriver::Checked(rnd->PageOf(kPgR2)->GetDlgItem(id)), 0) << id;
  // Closing at once asks nothing.
  td.Close(seq);
  td.Close(rnd);
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_TRUE(Dialogs(kPropDlg).empty());
}

TEST_F(SPVPropTest, ApplySendsOnlyWhatChanged) {
  // These answers never change, so each sheet opened below loads "Vault A" or an empty location
  // again, whatever an earlier case has sent.
  Serve(DetailRule("TAPE02", "LTO", 1, "Vault A") + DetailRule("/stg/vol b.dsm", "DISK", 0, "") +
        R"({"prefix": "Update Volume ", "returnCode": 0},)");
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  struct Case {
    const char* volume;
    const char* location;  // null: left as loaded
    int access;            // index into the form's buttons, -1: left
    const char* command;
    const char* rowAccess;
  };
  // The commands are compared to the blank. With the access left out two blanks stand before
  // Location=, and with the location left out one blank ends the command. An emptied location is a
  // change from "Vault A" and is sent as "". No answer holds "Unavailable" for TAPE02 or the
  // spelling "Read-Only", so those row texts come from the choice made in the sheet, not from the
  // query that follows.
  const Case cases[] = {
      // The location alone: the access stays as it is.
      {"TAPE02", "Shelf 3", -1, "Update Volume TAPE02  Location=\"Shelf 3\"", "ReadOnly"},
      {"TAPE02", "", -1, "Update Volume TAPE02  Location=\"\"", "ReadOnly"},
      {"TAPE02", nullptr, 2, "Update Volume TAPE02 Access=Unavailable ", "Unavailable"},
      {"/stg/vol b.dsm", nullptr, 1, "Update Volume \"/stg/vol b.dsm\" Access=ReadOnly ", "Read-Only"},
  };
  for (const Case& c : cases) {
    CSPVPropDlg* d = OpenProps(v, c.volume);
    ASSERT_NE(d, nullptr) << c.command;
    if (c.location != nullptr) d->PageOf(kPg1)->SetDlgItemText(kLoc, c.location);
    // The index counts in the button table of the form that is open: 2 is Unavailable in kSAccess,
    // 1 is ReadOnly in kRAccess. The access buttons are on the second page in both forms.
    if (c.access >= 0) {
      const bool seq = d->m_bSequential;
      d->FlipToPage(1);
      td.Click(d->PageOf(seq ? kPgS2 : kPgR2)->GetDlgItem(seq ? kSAccess[c.access] : kRAccess[c.access]));
    }
    // Drops the queries made while opening the sheet, so the single "Query Volume" counted below
    // is the one that follows the update.
    srv->clearReceived();
    d->OnApply();
    td.Pump();
    EXPECT_EQ(SeqLike("Update"), (Sents{{c.command, 1, true}}));
    EXPECT_TRUE(SeqLike("COMMIT").empty());
    // Queried again, nothing left modified.
    EXPECT_EQ(SeqLike("Query Volume").size(), 1u);
    EXPECT_FALSE(d->AnyModified());
    // Selecting by name again finds the row wherever it stands after the apply.
    SelectNames(v, {c.volume});
    EXPECT_EQ(v->m_listCtrl.GetItemText(v->SelectedItems().front(), kColAccess), c.rowAccess) << c.command;
    td.Close(d);
    td.Pump();
  }
}

TEST_F(SPVPropTest, KWR2212IsShownAndStopsTheApply) {
  // The return code is 0, so it is the message alone that stops the apply, not a failed command.
  Serve(DetailRule("TAPE02", "LTO", 0, "Vault A") +
        R"({"prefix": "Update Volume ", "returnCode": 0, "messages": ["KWR2212W UPDATE VOLUME: Volume TAPE02 is mounted."]},)");
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  CSPVPropDlg* d = OpenProps(v, "TAPE02");
  ASSERT_NE(d, nullptr);
  d->FlipToPage(1);
  td.Click(d->PageOf(kPgS2)->GetDlgItem(kSAccess[2]));
  srv->clearReceived();
  // Must be set up before OnApply, since the message box comes up inside that call.
  ExpectTitled("Properties", "is mounted");
  d->OnApply();
  td.Pump();
  EXPECT_EQ(td.PendingModals(), 0u);
  EXPECT_EQ(SeqLike("Update").size(), 1u);
  EXPECT_TRUE(SeqLike("Query Volume").empty());
  EXPECT_TRUE(d->AnyModified());
  SelectNames(v, {"TAPE02"});
  // The row keeps its old access, because the apply stopped before the list was touched.
  EXPECT_EQ(v->m_listCtrl.GetItemText(v->SelectedItems().front(), kColAccess), "ReadOnly");
}

TEST_F(SPVPropTest, DestroyedRemovesTheRowAndClosesTheSheet) {
  Serve(DetailRule("TAPE02", "LTO", 0, "Vault A") + R"({"prefix": "Update Volume ", "returnCode": 0},)");
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  CSPVPropDlg* d = OpenProps(v, "TAPE02");
  ASSERT_NE(d, nullptr);
  d->FlipToPage(1);
  // Index 3 is Destroyed; Offsite comes after it at index 4, although its access code is 3.
  td.Click(d->PageOf(kPgS2)->GetDlgItem(kSAccess[3]));
  srv->clearReceived();
  // The sheet closes itself during this apply, so d must not be used afterwards.
  d->OnApply();
  td.Pump();
  EXPECT_EQ(SeqLike("Update"), (Sents{{"Update Volume TAPE02 Access=Destroyed ", 1, true}}));
  EXPECT_TRUE(Dialogs(kPropDlg).empty());
  // The server would still list all four volumes, so three rows mean the row was taken out of the
  // view without a new list query.
  EXPECT_EQ(v->m_listCtrl.GetItemCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_NE(v->m_listCtrl.GetItemText(i, 0), "TAPE02");
}

TEST_F(SPVPropTest, PropertiesPrintWritesTheFormsLines) {
  Serve(DetailRule("TAPE02", "LTO", 3, "Vault A") + DetailRule("/stg/vol b.dsm", "DISK", 1, ""));
  CVrtSPVView* v = OpenSPV();
  ASSERT_NE(v, nullptr);
  // Pads the label to 25 characters, exactly the length of "Number of Writeable Sides". A longer
  // label would be cut here.
  auto line = [](std::string label, const std::string& value) {
    label.resize(25, ' ');
    return label + " : " + value + "\n";
  };
  const auto print = [&](CSPVPropDlg* d, const std::string& caption) {
    const std::string path = PrintPath("spvprops");
    // The expectation has to be in place before the click on the print button, which brings up the
    // modal file dialog.
    td.ExpectModal(vrt::ModalMatch::Template(256), [&](CDialog& dlg) {
      EXPECT_EQ(dlg.GetWindowText(), caption);
      td.Paste(dlg.GetDlgItem(1965), path);
      td.Click(dlg.GetDlgItem(IDOK));
    });
    td.Click(d->GetDlgItem(kPrint));
    td.Pump();
    std::string text = ReadFile(path);
    std::remove(path.c_str());
    return text;
  };
  const std::string head = "\n" + std::string(80, '=') + "\n";
  // %V and %D mark where the volume and device class lines go, as they sit between lines both
  // forms share. The capacity gains its unit and the server's date is turned into month/day/year
  // with a trailing blank.
  const std::string common = line("Storage Pool", "POOL") + "%V" + line("Estimated Capacity", "512.0 MB") +
                             line("Percent Utilized", "50.0") + "%D" + line("Last update by", "ADMIN") +
                             line("Last update date/time", "11/02/2026 08:10:00 ");
  const auto fill = [&](const std::string& volume, const std::string& dc) {
    std::string c = common;
    c.replace(c.find("%V"), 2, line("Volume", volume));
    c.replace(c.find("%D"), 2, line("Device Class", dc));
    return c;
  };
  CSPVPropDlg* seq = OpenProps(v, "TAPE02");
  ASSERT_NE(seq, nullptr);
  // The rule under the title is as long as the title: 19 for "TAPE02 - Properties", 27 for the
  // path below. Access code 3 prints as Offsite despite the "ReadOnly" text in the row, and the
  // null read date leaves an empty value.
  EXPECT_EQ(print(seq, "TAPE02 - Print to File"),
            head + "TAPE02 - Properties\n" + std::string(19, '-') + "\n" + fill("TAPE02", "LTO") +
                line("Location", "Vault A") + line("Error State", "No") + line("Volume Status", "Filling") +
                line("Scratch Volume", "No") + line("Percent Reclaimable", "12.5") + line("Access Mode", "Offsite") +
                line("Number of Mounts", "7") + line("Number of Writeable Sides", "2") +
                line("Date Last Written", "12/31/1996 23:59:59 ") + line("Number of Write Passes", "1") +
                line("Number of Write Errors", "3") + line("Date Last Read", "") + line("Number of Read Errors", "1"));
  CSPVPropDlg* rnd = OpenProps(v, "/stg/vol b.dsm");
  ASSERT_NE(rnd, nullptr);
  // The random form ends after status and access, and words code 1 as "Read only", unlike the
  // list's "Read-Only" after an apply.
  EXPECT_EQ(print(rnd, "/stg/vol b.dsm - Print to File"),
            head + "/stg/vol b.dsm - Properties\n" + std::string(27, '-') + "\n" + fill("/stg/vol b.dsm", "DISK") +
                line("Volume Status", "Filling") + line("Access Mode", "Read only"));
}

}  // namespace
}  // namespace spvtest
