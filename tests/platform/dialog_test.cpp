// Dialogs: modal loops, data exchange, keys, modeless life.
#include <QCoreApplication>
#include <QWidget>
#include <string>
#include <vector>

#include "gui_fixture.h"
#include "platform/combobox.h"
#include "platform/dlglayout.h"

namespace {

constexpr UINT kForm = 9001;
constexpr UINT kInner = 9002;
constexpr UINT kPage = 9003;

void RegisterTemplates() {
  AfxRegisterDialogTemplate(Tmpl(kForm, "Form",
                                 {
                                     Ctl(100, WC_STATIC, 0, "&Name"),
                                     Ctl(101, WC_EDIT, ES_AUTOHSCROLL, ""),
                                     Ctl(102, WC_STATIC, 0, "&Count"),
                                     Ctl(103, WC_EDIT, ES_AUTOHSCROLL, ""),
                                     Ctl(104, WC_BUTTON, BS_AUTOCHECKBOX, "&Locked", true),
                                     Ctl(105, WC_BUTTON, BS_AUTORADIOBUTTON, "&Red", true),
                                     Ctl(106, WC_BUTTON, BS_AUTORADIOBUTTON, "&Green"),
                                     Ctl(107, WC_BUTTON, BS_AUTORADIOBUTTON, "&Blue"),
                                     Ctl(IDOK, WC_BUTTON, BS_DEFPUSHBUTTON, "OK", true),
                                     Ctl(IDCANCEL, WC_BUTTON, BS_PUSHBUTTON, "Cancel"),
                                     Ctl(108, WC_BUTTON, BS_PUSHBUTTON, "&Help"),
                                 }));
  AfxRegisterDialogTemplate(
      Tmpl(kInner, "Inner", {Ctl(IDOK, WC_BUTTON, BS_DEFPUSHBUTTON, "OK"), Ctl(IDCANCEL, WC_BUTTON, 0, "Cancel")}));
  AfxRegisterDialogTemplate(Tmpl(kPage, "", {Ctl(200, WC_EDIT, 0, "")}, WS_CHILD));
}

class FormDlg : public CDialog {
 public:
  explicit FormDlg(CWnd* parent = nullptr) : CDialog(kForm, parent) {
    RegisterTemplates();
    MapCommand(108, [this] { WinHelp(0x20000 + kForm); });
    MapControl(EN_CHANGE, 101, [this] { ++changes; });
  }
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 101, name);
    DDV_MaxChars(pDX, name, 8);
    DDX_Text(pDX, 103, count);
    DDX_Check(pDX, 104, locked);
    DDX_Radio(pDX, 105, colour);
  }
  BOOL OnHelpInfo(HELPINFO* info) override {
    helpIds.push_back(info->iCtrlId);
    return TRUE;
  }
  std::string name = "ALPHA";
  int count = 3;
  int locked = 1;
  int colour = 2;
  int changes = 0;
  std::vector<int> helpIds;
};

using DialogTest = GuiTest;

TEST_F(DialogTest, DataExchangeRoundTrip) {
  FormDlg dlg;
  td.ExpectModal(vrt::ModalMatch::Template(kForm), [&](CDialog& d) {
    EXPECT_EQ(td.Text(d.GetDlgItem(101)), "ALPHA");
    EXPECT_EQ(td.Text(d.GetDlgItem(103)), "3");
    EXPECT_EQ(td.Checked(d.GetDlgItem(104)), 1);
    EXPECT_EQ(td.Checked(d.GetDlgItem(107)), 1);
    EXPECT_EQ(td.Checked(d.GetDlgItem(105)), 0);
    // The name field is limited to 8 characters when shown.
    td.Paste(d.GetDlgItem(101), "node_b_long_name");
    td.Paste(d.GetDlgItem(103), "17");
    td.Click(d.GetDlgItem(104));
    td.Click(d.GetDlgItem(105));
    EXPECT_EQ(td.Checked(d.GetDlgItem(107)), 0);
    td.Click(d.GetDlgItem(IDOK));
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.name, "node_b_l");
  EXPECT_EQ(dlg.count, 17);
  EXPECT_EQ(dlg.locked, 0);
  EXPECT_EQ(dlg.colour, 0);
  EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
}

TEST_F(DialogTest, FailedCheckKeepsTheDialogAndFocusesTheField) {
  FormDlg dlg;
  td.ExpectModal(vrt::ModalMatch::Template(kForm), [&](CDialog& d) {
    td.Paste(d.GetDlgItem(103), "12x");
    td.ExpectModal(vrt::ModalMatch::Class("CMessageBox").Text("integer"),
                   [&](CDialog& box) { td.Click(box.GetDlgItem(IDOK)); });
    td.Click(d.GetDlgItem(IDOK));
    EXPECT_TRUE(d.IsWindowVisible());
    EXPECT_TRUE(td.Focused(d.GetDlgItem(103)));
    int s = 0;
    int e = 0;
    static_cast<CEdit*>(d.GetDlgItem(103))->GetSel(s, e);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 3);
    td.PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.count, 3);  // untouched
}

TEST_F(DialogTest, NestedModalsDisableTheirOwnersAndReturnInOrder) {
  CWnd frame;
  ASSERT_TRUE(frame.CreateEx(0, "VrtTest", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  FormDlg outer(&frame);
  int innerResult = 0;
  td.ExpectModal(vrt::ModalMatch::Template(kForm), [&](CDialog& d) {
    EXPECT_FALSE(frame.IsWindowEnabled());
    CDialog inner(kInner, &d);
    td.ExpectModal(vrt::ModalMatch::Caption("Inner"), [&](CDialog& i) {
      EXPECT_FALSE(d.IsWindowEnabled());
      td.PressKey(&i, VK_RETURN);  // the default button
    });
    innerResult = static_cast<int>(inner.DoModal());
    EXPECT_TRUE(d.IsWindowEnabled());
    td.Close(&d);  // the close box: IDCANCEL
  });
  EXPECT_EQ(outer.DoModal(), IDCANCEL);
  EXPECT_EQ(innerResult, IDOK);
  EXPECT_TRUE(frame.IsWindowEnabled());
  frame.DestroyWindow();
}

TEST_F(DialogTest, UnexpectedOrMissingModalsEndWithoutHanging) {
  CollectFailures();
  CDialog missing(4242);
  EXPECT_EQ(missing.DoModal(), -1);
  FormDlg dlg;
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);  // no expectation
  ASSERT_EQ(td.Failures().size(), 1u);
  EXPECT_NE(td.Failures()[0].find("unexpected"), std::string::npos);
  td.ExpectModal(vrt::ModalMatch::Template(kForm), [](CDialog&) {});  // leaves it open
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(td.Failures().size(), 2u);
  td.ClearFailures();
}

TEST_F(DialogTest, KeysOfTheDialog) {
  FormDlg dlg;
  td.ExpectModal(vrt::ModalMatch::Template(kForm), [&](CDialog& d) {
    // Tab order: name, count, check box, first radio of the group...
    EXPECT_TRUE(td.Focused(d.GetDlgItem(101)));
    td.PressKey(VK_TAB);
    EXPECT_TRUE(td.Focused(d.GetDlgItem(103)));
    td.PressKey(VK_TAB, FSHIFT);
    EXPECT_TRUE(td.Focused(d.GetDlgItem(101)));
    // Alt+mnemonic of a label focuses its field; of a radio checks it.
    td.PressKey('C', FALT);
    EXPECT_TRUE(td.Focused(d.GetDlgItem(103)));
    td.PressKey('G', FALT);
    EXPECT_EQ(td.Checked(d.GetDlgItem(106)), 1);
    EXPECT_EQ(td.Checked(d.GetDlgItem(107)), 0);
    // F1 asks the dialog for help on the focus control.
    td.PressKey(d.GetDlgItem(103), VK_F1);
    td.Click(d.GetDlgItem(108));
    td.PressKey(d.GetDlgItem(101), VK_RETURN);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.colour, 1);
  EXPECT_EQ(dlg.helpIds, (std::vector<int>{103}));
  ASSERT_EQ(td.helpCalls.size(), 1u);
  EXPECT_EQ(td.helpCalls[0].data, 0x20000u + kForm);
  EXPECT_EQ(td.helpCalls[0].command, HELP_CONTEXT);
}

// A modeless dialog that deletes itself when its window goes, and whose OK
// handler triggers a refresh that closes it.
class SelfOwned : public CDialog {
 public:
  SelfOwned(bool* deleted, std::vector<std::string>* log) : CDialog(kInner), m_deleted(deleted), m_log(log) {
    RegisterTemplates();
  }
  ~SelfOwned() override { *m_deleted = true; }
  void OnOK() override {
    m_log->push_back("ok");
    DestroyWindow();  // the refresh closes this very dialog
    m_log->push_back(std::string("after:") + (GetSafeHwnd() == nullptr ? "no-window" : "window"));
    m_log->push_back(*m_deleted ? "deleted-too-early" : "still-alive");
  }
  void PostNcDestroy() override { delete this; }
  bool* m_deleted;
  std::vector<std::string>* m_log;
};

TEST_F(DialogTest, ModelessOkHandlerThatClosesItsOwnDialogIsSafe) {
  bool deleted = false;
  std::vector<std::string> log;
  auto* dlg = new SelfOwned(&deleted, &log);
  ASSERT_TRUE(dlg->Create(kInner, nullptr));
  dlg->ShowWindow(SW_SHOW);
  EXPECT_EQ(td.FindByTemplate(kInner), dlg);
  td.Click(dlg->GetDlgItem(IDOK));
  EXPECT_EQ(log, (std::vector<std::string>{"ok", "after:no-window", "still-alive"}));
  EXPECT_TRUE(deleted);
  EXPECT_EQ(td.FindByTemplate(kInner), nullptr);
}

TEST_F(DialogTest, ModelessEndDialogOnlyHidesAndChildPagesNest) {
  CDialog dlg(kForm);
  FormDlg holder;  // registers the templates
  ASSERT_TRUE(dlg.Create(kForm, nullptr));
  dlg.ShowWindow(SW_SHOW);
  EXPECT_EQ(dlg.GetParent(), nullptr);
  dlg.EndDialog(IDOK);
  EXPECT_TRUE(IsWindow(dlg.m_hWnd));
  EXPECT_FALSE(dlg.IsWindowVisible());

  CDialog page;
  ASSERT_TRUE(page.Create(kPage, &dlg));
  EXPECT_EQ(page.GetParent(), &dlg);
  EXPECT_TRUE(page.GetStyle() & WS_CHILD);
  EXPECT_NE(page.GetDlgItem(200), nullptr);
  dlg.DestroyWindow();
  EXPECT_FALSE(IsWindow(page.m_hWnd));
}

}  // namespace

namespace {

TEST_F(DialogTest, DialogsKeepTheirSizeButCodeMayChangeIt) {
  FormDlg holder;
  CDialog dlg;
  ASSERT_TRUE(dlg.Create(kInner, nullptr));
  CRect r;
  dlg.GetClientRect(&r);
  EXPECT_GT(r.Width(), 0);
  dlg.MoveWindow(10, 10, r.Width() + 100, r.Height() + 50);
  CRect after;
  dlg.GetClientRect(&after);
  EXPECT_EQ(after.Width(), r.Width() + 100);
  EXPECT_EQ(after.Height(), r.Height() + 50);
  dlg.DestroyWindow();
}

}  // namespace

namespace {

TEST_F(DialogTest, ModalDialogDestroyedFromItsLoopEndsTheLoop) {
  FormDlg holder;
  CDialog dlg(kInner);
  td.ExpectModal(vrt::ModalMatch::Template(kInner), [&](CDialog& d) {
    d.PostMessage(WM_CLOSE);  // queued: handled by the dialog's own loop
    td.Pump();
    EXPECT_FALSE(d.IsWindowVisible());
  });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  td.ExpectModal(vrt::ModalMatch::Template(kInner), [&](CDialog& d) { d.DestroyWindow(); });
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(dlg.GetSafeHwnd(), nullptr);
}

// Destroying the main window posts the quit meant for the program's loop. A
// quit that finds that loop not running (pumped by hand, or inside a modal
// loop of its own) goes nowhere: later modal loops run as usual.
TEST_F(DialogTest, ModalAfterTheMainWindowWentRunsItsLoop) {
  CWinApp app("QuitTest");
  CWnd main;
  ASSERT_TRUE(main.CreateEx(0, "VrtTest", "Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
  app.m_pMainWnd = &main;
  main.DestroyWindow();
  EXPECT_EQ(app.m_pMainWnd, nullptr);
  td.Pump();  // the quit is handled outside any loop

  FormDlg first;
  td.ExpectModal(vrt::ModalMatch::Template(kForm), [&](CDialog& d) {
    d.SetDlgItemText(101, "BETA");
    td.Click(d.GetDlgItem(IDOK));
  });
  EXPECT_EQ(first.DoModal(), IDOK);
  EXPECT_EQ(first.name, "BETA");

  // A quit handled inside a modal loop outside the program's loop neither
  // ends that dialog nor the next one.
  FormDlg second;
  td.ExpectModal(vrt::ModalMatch::Template(kForm), [&](CDialog& d) {
    PostQuitMessage(0);
    td.Pump();
    EXPECT_TRUE(d.IsWindowVisible());
    td.Click(d.GetDlgItem(IDOK));
  });
  EXPECT_EQ(second.DoModal(), IDOK);
  CDialog third(kInner);
  td.ExpectModal(vrt::ModalMatch::Caption("Inner"), [&](CDialog& d) { td.PressKey(&d, VK_RETURN); });
  EXPECT_EQ(third.DoModal(), IDOK);
  EXPECT_TRUE(td.Failures().empty());
}

}  // namespace

namespace {

// A box over a modeless dialog gives the focus back to the field that had it.
TEST_F(DialogTest, AModalBoxGivesTheFocusBackToItsOwnersField) {
  FormDlg dlg;
  ASSERT_TRUE(dlg.Create(kForm, nullptr));
  dlg.ShowWindow(SW_SHOW);
  dlg.GotoDlgCtrl(dlg.GetDlgItem(103));
  td.Pump();
  ASSERT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(103));
  td.ExpectModal(vrt::ModalMatch::Class("CMessageBox"), [](CDialog& box) { box.EndDialog(IDOK); });
  MessageBox(dlg.m_hWnd, "Count must be a number.", "Form", MB_OK);
  td.Pump();
  EXPECT_EQ(CWnd::GetFocus(), dlg.GetDlgItem(103));
  dlg.DestroyWindow();
}

}  // namespace

namespace {

// A drop-down combo box is laid out as one field row: the row below it
// starts right under it and its list opens over the controls below. A
// simple combo box keeps the room for its open list.
TEST_F(DialogTest, DropDownCombosTakeOneFieldRow) {
  struct Case {
    DWORD type;
    bool oneRow;
  };
  for (Case c : {Case{CBS_DROPDOWN, true}, Case{CBS_DROPDOWNLIST, true}, Case{CBS_SIMPLE, false}}) {
    SCOPED_TRACE(testing::Message() << "combo type " << c.type);
    const DlgTemplate t =
        Tmpl(0, "Combo",
             {Ctl(300, WC_STATIC, 0, "&Class"), Ctl(301, WC_COMBOBOX, c.type | CBS_SORT | WS_VSCROLL, ""),
              Ctl(302, WC_STATIC, 0, "&Volumes"), Ctl(303, WC_EDIT, ES_AUTOHSCROLL, ""),
              Ctl(IDOK, WC_BUTTON, BS_DEFPUSHBUTTON, "OK")});
    const vrt::gui::DialogLayout layout = vrt::gui::LayoutDialog(t);
    const QRect& comboRect = layout.rects[1];
    const QRect& editRect = layout.rects[3];
    if (c.oneRow) {
      EXPECT_EQ(comboRect.height(), editRect.height());
    } else {
      EXPECT_GT(comboRect.height(), 5 * editRect.height());
    }
    EXPECT_EQ(comboRect.left(), editRect.left());

    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    auto* combo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(301));
    ASSERT_NE(combo, nullptr);
    const QWidget* cw = combo->GetWidget();
    const QWidget* ew = dlg.GetDlgItem(303)->GetWidget();
    const int gap = ew->y() - (cw->y() + cw->height());
    EXPECT_GE(gap, 0);
    if (c.oneRow) {
      EXPECT_LE(gap, ew->height() / 2);
      combo->AddString("TAPE");
      combo->ShowDropDown(TRUE);
      EXPECT_TRUE(combo->GetDroppedState());
      combo->ShowDropDown(FALSE);
    }
    dlg.DestroyWindow();
  }
}

}  // namespace
