// The logon dialog of the program's own templates, driven like a user would,
// and rendered offscreen to a picture.
#include <QDir>
#include <QImage>
#include <QWidget>
#include <string>

#include "gui_fixture.h"
#include "layout_check.h"

namespace {

class LogonDemo : public CDialog {
 public:
  LogonDemo() : CDialog(101) {
    MapCommand(3202, [this] { WinHelp(0x20000 + 101); });
  }
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 3200, name);
    DDX_Text(pDX, 3201, password);
  }
  BOOL OnHelpInfo(HELPINFO* info) override {
    WinHelp(0x80000000u + static_cast<DWORD>(info->iCtrlId));
    return TRUE;
  }
  std::string name;
  std::string password;
};

using DemoTest = GuiTest;

TEST_F(DemoTest, LogonDialogDrivenThroughItsControls) {
  LogonDemo dlg;
  dlg.name = "admin";
  td.ExpectModal(vrt::ModalMatch::Template(101).WithCaption("Vorn Administration - Logon"), [&](CDialog& d) {
    EXPECT_EQ(td.Text(d.GetDlgItem(3200)), "admin");
    EXPECT_TRUE(td.Focused(d.GetDlgItem(3200)));
    EXPECT_EQ(td.Text(d.GetDlgItem(3203)), "&Administrator name");
    // The first field starts with its text selected: End keeps it.
    td.PressKey(VK_END);
    td.Type(d.GetDlgItem(3200), "_1");
    td.PressKey(VK_TAB);
    EXPECT_TRUE(td.Focused(d.GetDlgItem(3201)));
    td.Type(d.GetDlgItem(3201), "Secret 1");
    td.PressKey(VK_F1);
    td.Click(d.GetDlgItem(3202));
    // Enter on a push button presses that button; on a field, the default one.
    td.PressKey(d.GetDlgItem(3201), VK_RETURN);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.name, "admin_1");
  EXPECT_EQ(dlg.password, "Secret 1");
  ASSERT_EQ(td.helpCalls.size(), 2u);
  EXPECT_EQ(td.helpCalls[0].data, 0x80000000u + 3201);
  EXPECT_EQ(td.helpCalls[1].data, 0x20065u);
}

TEST_F(DemoTest, DialogRendersOffscreenToPng) {
  CDialog dlg;
  ASSERT_TRUE(dlg.Create(101, nullptr));
  dlg.SetDlgItemText(3200, "ADMIN");
  dlg.ShowWindow(SW_SHOW);
  td.Pump();
  QWidget* w = dlg.GetWidget();
  ASSERT_NE(w, nullptr);
  QImage img = w->grab().toImage();
  ASSERT_FALSE(img.isNull());
  EXPECT_EQ(img.size(), w->size());
  EXPECT_GT(img.width(), 200);
  EXPECT_GT(img.height(), 80);
  // Not one flat colour: the controls are drawn.
  bool varied = false;
  for (int y = 0; y < img.height() && !varied; y += 3)
    for (int x = 0; x < img.width() && !varied; x += 3) varied = img.pixel(x, y) != img.pixel(0, 0);
  EXPECT_TRUE(varied);
  const std::string path = std::string(TEST_OUTPUT_DIR) + "/logon_dialog.png";
  ASSERT_TRUE(img.save(QString::fromStdString(path), "PNG"));
  QImage back(QString::fromStdString(path));
  EXPECT_EQ(back.size(), img.size());
  dlg.DestroyWindow();
}

}  // namespace

namespace {

// Every dialog template of the program lays out: controls inside the
// dialog, visible controls not on top of each other (group boxes frame
// theirs).
TEST_F(DemoTest, ProgramTemplatesLayOutWithoutOverlaps) {
  for (UINT id : {101u, 150u, 216u, 256u, 332u, 750u}) {
    const DlgTemplate* t = AfxFindDialogTemplate(id);
    ASSERT_NE(t, nullptr) << id;
    CDialog dlg;
    ASSERT_TRUE(dlg.Create(id, nullptr)) << id;
    dlg.ShowWindow(SW_SHOW);
    for (const std::string& fault : layoutcheck::LayoutFaults(dlg)) ADD_FAILURE() << "template " << id << ": " << fault;
    QImage img = dlg.GetWidget()->grab().toImage();
    img.save(QString::fromStdString(std::string(TEST_OUTPUT_DIR) + "/dialog_" + std::to_string(id) + ".png"), "PNG");
    dlg.DestroyWindow();
  }
}

}  // namespace

namespace {

TEST_F(DemoTest, MessageBoxRendersWithIconTextAndButtons) {
  td.ExpectModal(vrt::ModalMatch::Class("CMessageBox"), [&](CDialog& box) {
    QImage img = box.GetWidget()->grab().toImage();
    ASSERT_FALSE(img.isNull());
    EXPECT_TRUE(img.save(QString::fromStdString(std::string(TEST_OUTPUT_DIR) + "/message_box.png"), "PNG"));
    CRect text;
    box.GetDlgItem(IDC_MSGBOX_TEXT)->GetWindowRect(&text);
    CRect yes;
    box.GetDlgItem(IDYES)->GetWindowRect(&yes);
    EXPECT_LT(text.bottom, yes.top);  // buttons below the text
    EXPECT_TRUE(td.Focused(box.GetDlgItem(IDNO)));  // the second button is the default
    td.PressKey(VK_RETURN);
  });
  EXPECT_EQ(AfxMessageBox("Include Criteria file open failed!  Registry corrupted.\n\nSecond paragraph of a longer "
                          "message that has to wrap onto a further line of the box.",
                          MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2),
            IDNO);
}

}  // namespace
