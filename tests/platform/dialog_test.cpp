// Dialogs: modal loops, data exchange, keys, modeless life.
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QWidget>
#include <string>
#include <vector>

#include "gui_fixture.h"
#include "platform/combobox.h"
#include "platform/dlglayout.h"
#include "platform/spin.h"
#include "platform/tabctrl.h"
#include "tests/platform/layout_check.h"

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

namespace {

// Layouts of templates read in rows: what qualifies a field on its row,
// dates and times as one row, notes wrapped, captions shown whole.
using LayoutTest = GuiTest;

QRect RectOf(CWnd* c) { return c->GetWidget()->geometry(); }
int MidY(const QRect& r) { return r.center().y(); }

TEST_F(LayoutTest, ADateOrTimeIsOneRowWithOneSpinOfItsEditsHeight) {
  CSpinButtonCtrl::RegisterControlClass();
  const DWORD spin = UDS_WRAP | UDS_ARROWKEYS;
  const DlgTemplate t =
      Tmpl(0, "Dates", {Ctl(10, WC_STATIC, 0, "&Start date"), Ctl(11, WC_EDIT, ES_NUMBER, ""), Ctl(12, WC_STATIC, 0, "/"),
                        Ctl(13, WC_EDIT, ES_NUMBER, ""), Ctl(14, WC_STATIC, 0, "/"), Ctl(15, WC_EDIT, ES_NUMBER, ""),
                        Ctl(16, WC_UPDOWN, spin, ""), Ctl(20, WC_STATIC, 0, "Start ti&me"),
                        Ctl(21, WC_EDIT, ES_NUMBER, ""), Ctl(22, WC_STATIC, 0, ":"), Ctl(23, WC_EDIT, ES_NUMBER, ""),
                        Ctl(24, WC_UPDOWN, spin, ""), Ctl(IDOK, WC_BUTTON, BS_DEFPUSHBUTTON, "OK")});
  CDialog dlg;
  ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
  for (const std::vector<int>& row : {std::vector<int>{10, 11, 12, 13, 14, 15, 16}, std::vector<int>{20, 21, 22, 23, 24}}) {
    SCOPED_TRACE(row.front());
    const QRect first = RectOf(dlg.GetDlgItem(row[1]));
    int right = RectOf(dlg.GetDlgItem(row[0])).right();
    for (std::size_t k = 1; k < row.size(); ++k) {
      const int id = row[k];
      const QRect r = RectOf(dlg.GetDlgItem(id));
      EXPECT_NEAR(MidY(r), MidY(first), 1) << id;  // one row
      EXPECT_GT(r.left(), right - 1) << id;         // left to right in table order
      right = r.right();
    }
    const QRect spinRect = RectOf(dlg.GetDlgItem(row.back()));
    const QRect lastEdit = RectOf(dlg.GetDlgItem(row[row.size() - 2]));
    EXPECT_EQ(spinRect.height(), lastEdit.height());
    EXPECT_LE(spinRect.left() - lastEdit.right(), 2);
    EXPECT_LT(spinRect.width(), 2 * spinRect.height());
  }
  // Each edit as wide as its digits: the year wider than the month, the
  // month no wider than a few digits.
  EXPECT_GT(RectOf(dlg.GetDlgItem(15)).width(), RectOf(dlg.GetDlgItem(11)).width());
  EXPECT_LT(RectOf(dlg.GetDlgItem(11)).width(), 60);
  // The two rows' fields in one column.
  EXPECT_EQ(RectOf(dlg.GetDlgItem(11)).left(), RectOf(dlg.GetDlgItem(21)).left());
  dlg.DestroyWindow();
}

TEST_F(LayoutTest, UnitsRangesAndBesideControlsStandRightOfTheirFieldsOnTheirRows) {
  CSpinButtonCtrl::RegisterControlClass();
  DlgControl noLimit = Ctl(36, WC_BUTTON, BS_AUTOCHECKBOX, "&No limit", true);
  noLimit.beside = true;
  const DlgTemplate t =
      Tmpl(0, "Units", {Ctl(10, WC_STATIC, 0, "&Capacity"), Ctl(11, WC_EDIT, ES_READONLY, ""), Ctl(12, WC_STATIC, 0, "MB"),
                        Ctl(20, WC_STATIC, 0, "&Maximum sessions", true), Ctl(21, WC_EDIT, ES_NUMBER, ""),
                        Ctl(22, WC_UPDOWN, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, ""),
                        Ctl(23, WC_STATIC, 0, "%"), Ctl(30, WC_STATIC, 0, "Number of &days", true),
                        Ctl(31, WC_EDIT, 0, ""), Ctl(32, WC_STATIC, 0, "(0 - 9999)"), noLimit,
                        Ctl(40, WC_STATIC, 0, "&Size", true), Ctl(41, WC_EDIT, 0, ""),
                        Ctl(42, WC_COMBOBOX, CBS_DROPDOWNLIST, ""), Ctl(50, WC_STATIC, 0, "&Description", true),
                        Ctl(51, WC_EDIT, 0, ""), Ctl(IDOK, WC_BUTTON, BS_DEFPUSHBUTTON, "OK")});
  CDialog dlg;
  ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
  dlg.ShowWindow(SW_SHOW);
  for (const std::vector<int>& row : {std::vector<int>{11, 12}, std::vector<int>{21, 22, 23}, std::vector<int>{31, 32, 36},
                                      std::vector<int>{41, 42}}) {
    SCOPED_TRACE(row.front());
    const QRect field = RectOf(dlg.GetDlgItem(row.front()));
    int right = field.right();
    for (std::size_t k = 1; k < row.size(); ++k) {
      const QRect r = RectOf(dlg.GetDlgItem(row[k]));
      EXPECT_GE(MidY(r), field.top()) << row[k];
      EXPECT_LE(MidY(r), field.bottom()) << row[k];
      EXPECT_GE(r.left(), right) << row[k];
      right = r.right();
    }
  }
  // A field with nothing after it runs to the right edge; one with a unit
  // keeps the room of a number.
  EXPECT_LT(RectOf(dlg.GetDlgItem(11)).width(), RectOf(dlg.GetDlgItem(51)).width());
  // The spin attached to its edit's right end, no taller than it.
  EXPECT_EQ(RectOf(dlg.GetDlgItem(22)).height(), RectOf(dlg.GetDlgItem(21)).height());
  EXPECT_EQ(RectOf(dlg.GetDlgItem(22)).left(), RectOf(dlg.GetDlgItem(21)).right() + 1);
  for (const std::string& fault : layoutcheck::LayoutFaults(dlg)) ADD_FAILURE() << fault;
  for (const std::string& fault : layoutcheck::TemplateFaults(dlg, t)) ADD_FAILURE() << fault;
  dlg.DestroyWindow();
}

TEST_F(LayoutTest, ANoteWrapsAtTheDialogsWidthAndACaptionShowsWhole) {
  const std::string note =
      "Note: The retention period for event records property applies to event records for both backup/archive and "
      "administrative command events.  All other properties apply only to backup/archive schedules";
  const DlgTemplate t = Tmpl(0, "Central Scheduler - Properties of a rather long caption",
                             {Ctl(10, WC_STATIC, 0, "&Retention"), Ctl(11, WC_EDIT, 0, ""),
                              Ctl(12, WC_STATIC, 0, note.c_str(), true), Ctl(IDOK, WC_BUTTON, BS_DEFPUSHBUTTON, "OK")});
  CDialog dlg;
  ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
  dlg.ShowWindow(SW_SHOW);
  CRect client;
  dlg.GetClientRect(&client);
  const QRect label = RectOf(dlg.GetDlgItem(12));
  EXPECT_LT(client.Width(), QFontMetrics(QApplication::font()).horizontalAdvance(QString::fromStdString(note)));
  EXPECT_GT(label.height(), 2 * QFontMetrics(QApplication::font()).height());  // wrapped
  EXPECT_LE(label.right(), client.right);
  for (const std::string& fault : layoutcheck::LayoutFaults(dlg)) ADD_FAILURE() << fault;

  // A caption set later widens the dialog: the field with it, the buttons
  // to the new right edge.
  const QRect field = RectOf(dlg.GetDlgItem(11));
  const QRect ok = RectOf(dlg.GetDlgItem(IDOK));
  const std::string longer = "Storage Pool Volumes - Delete - " + std::string(25, 'W');
  dlg.SetWindowText(longer.c_str());
  CRect wider;
  dlg.GetClientRect(&wider);
  const int dx = wider.Width() - client.Width();
  EXPECT_GT(dx, 0);
  EXPECT_EQ(RectOf(dlg.GetDlgItem(11)).width(), field.width() + dx);
  EXPECT_EQ(RectOf(dlg.GetDlgItem(IDOK)).left(), ok.left() + dx);
  for (const std::string& fault : layoutcheck::LayoutFaults(dlg)) ADD_FAILURE() << "after: " << fault;
  dlg.DestroyWindow();
}

// A sheet: its tab control as large as its largest page where it stands,
// no larger, its buttons below it at the right edge; Ctrl+Tab, Ctrl+PgDn
// and their backward keys flip its tabs as a click would.
TEST_F(LayoutTest, ASheetFitsItsLargestPageAndItsTabsFlipWithCtrlKeys) {
  AfxRegisterDialogTemplate(Tmpl(9101, "", {Ctl(300, WC_EDIT, 0, "")}, WS_CHILD));
  AfxRegisterDialogTemplate(Tmpl(9102, "",
                                 {Ctl(310, WC_STATIC, 0, "&Name"), Ctl(311, WC_EDIT, 0, ""), Ctl(312, WC_STATIC, 0, "&Owner"),
                                  Ctl(313, WC_EDIT, 0, ""), Ctl(314, WC_EDIT, ES_MULTILINE, "")},
                                 WS_CHILD));
  DlgTemplate frame = Tmpl(9100, "Sheet", {Ctl(400, WC_TABCONTROL, WS_TABSTOP, ""), Ctl(IDOK, WC_BUTTON, BS_DEFPUSHBUTTON, "&Apply"),
                                           Ctl(IDCANCEL, WC_BUTTON, 0, "Close")});
  frame.pages = {9101, 9102};
  AfxRegisterDialogTemplate(frame);
  struct Sheet : CDialog {
    Sheet() : CDialog(9100) {
      MapNotify(TCN_SELCHANGE, 400, [this](NMHDR*, LRESULT*) { changes.push_back(tabs->GetCurSel()); });
    }
    CTabCtrl* tabs = nullptr;
    std::vector<int> changes;
  } sheet;
  ASSERT_TRUE(sheet.Create(9100, nullptr));
  sheet.tabs = dynamic_cast<CTabCtrl*>(sheet.GetDlgItem(400));
  ASSERT_NE(sheet.tabs, nullptr);
  std::vector<CWnd*> pages;
  for (UINT id : {9101u, 9102u}) {
    auto* page = new CDialog;
    ASSERT_TRUE(page->Create(id, &sheet));
    page->SetWindowPos(nullptr, 30, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    sheet.tabs->InsertItem(static_cast<int>(pages.size()), id == 9101u ? "General" : "Owner");
    pages.push_back(page);
  }
  const QRect laidOut = RectOf(sheet.tabs);
  sheet.tabs->FitSheet(pages);
  const QRect tab = RectOf(sheet.tabs);
  const QRect largest = RectOf(pages[1]);
  EXPECT_EQ(tab.right(), largest.right() + 10);
  EXPECT_EQ(tab.bottom(), largest.bottom() + 10);
  EXPECT_EQ(tab, laidOut);  // the template's pages sized it already
  CRect client;
  sheet.GetClientRect(&client);
  EXPECT_EQ(RectOf(sheet.GetDlgItem(IDCANCEL)).right() + 1, client.right - 11);
  EXPECT_GT(RectOf(sheet.GetDlgItem(IDOK)).top(), tab.bottom());

  // A sheet made larger than its pages shrinks to them.
  sheet.tabs->MoveWindow(tab.left(), tab.top(), tab.width() + 300, tab.height() + 200);
  sheet.tabs->FitSheet(pages);
  EXPECT_EQ(RectOf(sheet.tabs), tab);

  sheet.ShowWindow(SW_SHOW);
  pages[0]->ShowWindow(SW_SHOW);
  sheet.GotoDlgCtrl(pages[0]->GetDlgItem(300));
  td.PressKey(VK_TAB, FCONTROL);
  td.PressKey(VK_NEXT, FCONTROL);  // round the end
  td.PressKey(VK_TAB, FCONTROL | FSHIFT);
  td.PressKey(VK_PRIOR, FCONTROL);
  EXPECT_EQ(sheet.changes, (std::vector<int>{1, 0, 1, 0}));
  for (CWnd* p : pages) {
    p->DestroyWindow();
    delete p;
  }
  sheet.DestroyWindow();
}

}  // namespace

namespace {

// Mnemonics are underlined and focus marks drawn always: a control looks
// different with the focus, also when code (the dialog's navigation) gave
// it; a mnemonic's letter is underlined in labels and buttons alike, and
// its key presses the button once.
using MarksTest = GuiTest;

QImage Look(CWnd* c) { return c->GetWidget()->grab().toImage(); }

TEST_F(MarksTest, FocusMarksAndMnemonicsAreDrawnAlways) {
  int applied = 0;
  const DlgTemplate t = Tmpl(0, "Marks",
                             {Ctl(10, WC_STATIC, 0, "&Name"), Ctl(11, WC_EDIT, 0, ""), Ctl(12, WC_STATIC, 0, "Name"),
                              Ctl(13, WC_COMBOBOX, CBS_DROPDOWNLIST, ""), Ctl(14, WC_BUTTON, BS_AUTOCHECKBOX, "&Locked", true),
                              Ctl(15, WC_BUTTON, BS_AUTORADIOBUTTON, "&Red", true), Ctl(16, WC_BUTTON, BS_AUTORADIOBUTTON, "Gr&een"),
                              Ctl(17, WC_BUTTON, BS_PUSHBUTTON, "&Apply", true), Ctl(18, WC_BUTTON, BS_PUSHBUTTON, "Apply"),
                              Ctl(IDOK, WC_BUTTON, BS_DEFPUSHBUTTON, "OK")});
  struct Dlg : CDialog {
    explicit Dlg(int* applied) { MapCommand(17, [applied] { ++*applied; }); }
  } dlg(&applied);
  ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
  dlg.ShowWindow(SW_SHOW);
  td.Pump();
  // The same texts with and without their mnemonic look different: the
  // letter is underlined.
  EXPECT_NE(Look(dlg.GetDlgItem(10)), Look(dlg.GetDlgItem(12)));
  EXPECT_NE(Look(dlg.GetDlgItem(17)), Look(dlg.GetDlgItem(18)));
  for (int id : {11, 13, 14, 15, 17, IDOK}) {
    SCOPED_TRACE(id);
    CWnd* c = dlg.GetDlgItem(id);
    dlg.GotoDlgCtrl(dlg.GetDlgItem(id == 11 ? 17 : 11));
    td.Pump();
    const QImage without = Look(c);
    dlg.GotoDlgCtrl(c);
    td.Pump();
    ASSERT_TRUE(td.Focused(c));
    EXPECT_NE(Look(c), without) << "no focus mark";
  }
  // The mnemonic is the dialog's to handle: one press, one click.
  td.PressKey('A', FALT);
  EXPECT_EQ(applied, 1);
  dlg.DestroyWindow();
}

}  // namespace
