// The print dialog's messages through the real message service: they are the
// dialog's own, shown under its title with the dialog as owner.
#include "client/prtdlg.h"
#include "client/convsess.h"
#include "tests/client_msg/msg_fixture.h"

namespace {

// Raises a real message from the print dialog and checks whose it is: its title, its owner, and
// that both the dialog and the main window are disabled while it is up. SetUp prepares the session
// name, the application's message record and a main window, and TearDown takes back the window
// pointer and the name. The message's handler runs nested inside the print dialog's own.
class PrtMsgTest : public MsgTest {
 protected:
  void SetUp() override {
    MsgTest::SetUp();
    vrt::AppSessionLink().Record().serverName = "SERVER1";
    vrt::MsgRecord& appRec = vrt::AppMsgRecord();  // the dialogs record here
    if (appRec.pool == 0) appRec.pool = mpCreate(1);
    vrt::DestroyMsgsAndInit(appRec);
    ASSERT_TRUE(main.CreateEx(0, "VrtTest", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              CRect(0, 0, 200, 100), nullptr, 0));
    app.m_pMainWnd = &main;
  }
  void TearDown() override {
    app.m_pMainWnd = nullptr;
    MsgTest::TearDown();
    vrt::AppSessionLink().Record().serverName.clear();
  }
  CWinApp app{"PrtMsgTest"};
  CWnd main;
};

TEST_F(PrtMsgTest, MissingFileNameShowsUnderThePrintTitleOwnedByTheDialog) {
  CVrtPrtDlg dlg;
  CDialog* printDlg = nullptr;
  Shown seen;
  // Both flags start as true, so the test fails if the message's handler never runs.
  bool ownerEnabled = true;
  bool mainEnabled = true;
  td.ExpectModal(vrt::ModalMatch::Template(CVrtPrtDlg::IDD), [&](CDialog& d) {
    printDlg = &d;
    d.SetDlgItemText(1970, "");
    // This click returns only after the message has been answered.
    td.Click(d.GetDlgItem(IDOK));
    EXPECT_TRUE(d.IsWindowVisible());
    EXPECT_TRUE(vrt::TestDriver::Enabled(&d)) << "the dialog is given back after the message";
    d.EndDialog(IDCANCEL);
  });
  td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg").WithCaption("Print"), [&](CDialog& m) {
    EXPECT_EQ(m.GetOwner(), printDlg);
    ownerEnabled = vrt::TestDriver::Enabled(printDlg);
    mainEnabled = vrt::TestDriver::Enabled(&main);
    seen = Inspect(m);
    td.Click(m.GetDlgItem(seen.single ? vrt::kMsgDlgSingle : IDOK));
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(seen.caption, "Print");
  EXPECT_NE(seen.text.find("A required field is empty."), std::string::npos) << seen.text;
  EXPECT_FALSE(ownerEnabled);
  EXPECT_FALSE(mainEnabled);
  EXPECT_TRUE(td.Failures().empty());
}

}  // namespace
