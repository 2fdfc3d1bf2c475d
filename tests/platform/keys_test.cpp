// The keyboard in dialogs and lists: mnemonics, the tab order of sheets and
// radio groups, where the focus starts, how read-only fields look, and the
// type-ahead and selection keys of list controls, list boxes and trees.
#include <QApplication>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "gui_fixture.h"
#include "platform/combobox.h"
#include "platform/listctrl.h"
#include "platform/menu.h"
#include "platform/qtbridge.h"
#include "platform/tabctrl.h"
#include "platform/treectrl.h"
#include "platform/typeahead.h"

namespace {

using KeysTest = GuiTest;

// A shown modeless dialog of a template that records the buttons pressed.
class Recorder : public CDialog {
 public:
  explicit Recorder(const std::vector<int>& buttons) {
    for (int id : buttons) MapCommand(static_cast<UINT>(id), [this, id] { pressed.push_back(id); });
  }
  std::vector<int> pressed;
};

// ---- mnemonics -----------------------------------------------------------------

// "&Continue" and "&Cancel" share C, the label "&Size" and the button
// "&Save" share S; the others are alone with their letters.
DlgTemplate MnemonicForm() {
  return Tmpl(0, "Mnemonics",
              {Ctl(10, WC_STATIC, 0, "&Name"), Ctl(11, WC_EDIT, ES_AUTOHSCROLL, ""),
               Ctl(12, WC_BUTTON, BS_PUSHBUTTON, "&Continue", true), Ctl(13, WC_BUTTON, BS_PUSHBUTTON, "&Cancel"),
               Ctl(14, WC_BUTTON, BS_AUTOCHECKBOX, "&Locked", true),
               Ctl(15, WC_BUTTON, BS_AUTORADIOBUTTON, "&Red", true), Ctl(16, WC_BUTTON, BS_AUTORADIOBUTTON, "&Green"),
               Ctl(17, WC_BUTTON, BS_PUSHBUTTON, "&Apply", true), Ctl(18, WC_STATIC, 0, "&Size"),
               Ctl(19, WC_EDIT, ES_AUTOHSCROLL, ""), Ctl(20, WC_BUTTON, BS_PUSHBUTTON, "&Save", true)});
}

TEST_F(KeysTest, AMnemonicOfOneControlActsAndOneSharedOnlyMovesTheFocus) {
  struct Case {
    int from;
    UINT key;
    UINT mods;
    int focus;                // where the focus is afterwards
    std::vector<int> pressed;
    int checked;              // 14, 15 or 16 checked afterwards, 0: none
  } cases[] = {
      // Shared: each press moves on to the next holder, round the end, pressing nothing.
      {11, 'C', FALT, 12, {}, 0},
      {12, 'C', FALT, 13, {}, 0},
      {13, 'C', FALT, 12, {}, 0},
      {12, 'C', 0, 13, {}, 0},  // the bare letter while a button has the focus
      // A label's holder counts as its field: past the field, the button is next.
      {11, 'S', FALT, 19, {}, 0},
      {19, 'S', FALT, 20, {}, 0},
      {20, 'S', FALT, 19, {}, 0},
      // Alone: the push button is pressed where the focus is, the check box
      // and radio button focused and clicked, the label's field focused.
      {11, 'A', FALT, 11, {17}, 0},
      {12, 'A', 0, 12, {17}, 0},
      {11, 'L', FALT, 14, {}, 14},
      {11, 'G', FALT, 16, {}, 16},
      {12, 'N', FALT, 11, {}, 0},
      // A letter typed into a field is the field's.
      {11, 'C', 0, 11, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " " + static_cast<char>(c.key) + (c.mods ? " with Alt" : ""));
    Recorder dlg({12, 13, 17, 20});
    ASSERT_TRUE(dlg.CreateIndirect(MnemonicForm(), nullptr));
    dlg.ShowWindow(SW_SHOW);
    td.PressKey(dlg.GetDlgItem(c.from), c.key, c.mods);
    EXPECT_TRUE(td.Focused(dlg.GetDlgItem(c.focus)));
    EXPECT_EQ(dlg.pressed, c.pressed);
    for (int id : {14, 15, 16}) EXPECT_EQ(td.Checked(dlg.GetDlgItem(id)), id == c.checked ? 1 : 0) << id;
    dlg.DestroyWindow();
  }
}

// Alt with a character key that no control's mnemonic holds beeps and
// changes nothing: neither the field with the focus nor an editable box
// takes the character. A character the layout makes with AltGr is text.
TEST_F(KeysTest, AnAltCharacterThatNoMnemonicHoldsBeepsAndTypesNothing) {
  struct Case {
    const char* what;
    int from;
    int key;  // the toolkit's key
    Qt::KeyboardModifiers mods;
    const char* text;  // the key's text, as the desktop reports it
    const char* edit;  // the texts afterwards
    const char* box;
    int beeps;
    std::vector<int> pressed;
  } cases[] = {
      {"Alt+Q in a field", 11, Qt::Key_Q, Qt::AltModifier, "q", "DEMO", "DEMO", 1, {}},
      {"Alt+Shift+K in a field", 11, Qt::Key_K, Qt::AltModifier | Qt::ShiftModifier, "K", "DEMO", "DEMO", 1, {}},
      {"Alt+5 in a field", 11, Qt::Key_5, Qt::AltModifier, "5", "DEMO", "DEMO", 1, {}},
      {"Alt+U in an editable box", 13, Qt::Key_U, Qt::AltModifier, "u", "DEMO", "DEMO", 1, {}},
      {"Alt+Q on a button", 14, Qt::Key_Q, Qt::AltModifier, "q", "DEMO", "DEMO", 1, {}},
      {"a mnemonic acts and types nothing", 11, Qt::Key_A, Qt::AltModifier, "a", "DEMO", "DEMO", 0, {14}},
      {"AltGr reported as Ctrl+Alt", 11, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "@", "DEMO@", "DEMO", 0, {}},
      {"AltGr as the layout's third level", 13, Qt::Key_E, Qt::GroupSwitchModifier, "\u20ac", "DEMO", "DEMO\x80", 0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Recorder dlg({14});
    ASSERT_TRUE(dlg.CreateIndirect(Tmpl(0, "Server",
                                        {Ctl(10, WC_STATIC, 0, "&Name"), Ctl(11, WC_EDIT, ES_AUTOHSCROLL, "DEMO"),
                                         Ctl(12, WC_STATIC, 0, "&Class"), Ctl(13, WC_COMBOBOX, CBS_DROPDOWN, ""),
                                         Ctl(14, WC_BUTTON, BS_PUSHBUTTON, "&Apply", true)}),
                                   nullptr));
    auto* box = static_cast<CComboBox*>(dlg.GetDlgItem(13));
    box->SetWindowText("DEMO");
    dlg.ShowWindow(SW_SHOW);
    dlg.GetDlgItem(c.from)->SetFocus();
    static_cast<CEdit*>(dlg.GetDlgItem(11))->SetSel(4, 4);
    box->SetEditSel(4, 4);
    const int beeps = td.beeps;
    QKeyEvent press(QEvent::KeyPress, c.key, c.mods, QString::fromUtf8(c.text));
    QApplication::sendEvent(QApplication::focusWidget(), &press);
    EXPECT_EQ(td.Text(dlg.GetDlgItem(11)), c.edit);
    EXPECT_EQ(box->GetWindowText(), c.box);
    EXPECT_EQ(td.beeps - beeps, c.beeps);
    EXPECT_EQ(dlg.pressed, c.pressed);
    dlg.DestroyWindow();
  }
}

// The letter of a menu title is the menu's: the field keeps its text.
TEST_F(KeysTest, AnAltLetterOfAMenuTitleOpensThatMenu) {
  CDialog dlg;
  ASSERT_TRUE(dlg.CreateIndirect(Tmpl(0, "Sheet", {Ctl(11, WC_EDIT, ES_AUTOHSCROLL, "DEMO")}), nullptr));
  CMenu menu;
  menu.CreateMenu();
  CMenu popup;
  popup.CreatePopupMenu();
  popup.AppendMenu(MF_STRING, 9501, "&Refresh");
  menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), "&Query");
  dlg.SetMenu(&menu);
  dlg.ShowWindow(SW_SHOW);
  td.PressKey(dlg.GetDlgItem(11), 'Q', FALT);
  EXPECT_EQ(td.Text(dlg.GetDlgItem(11)), "DEMO");
  EXPECT_NE(QApplication::activePopupWidget(), nullptr);
  if (QWidget* open = QApplication::activePopupWidget()) open->close();
  dlg.DestroyWindow();
}

// ---- tab order ------------------------------------------------------------------

constexpr UINT kSheet = 9300;
constexpr UINT kPage1 = 9301;
constexpr UINT kPage2 = 9302;

void RegisterSheet() {
  AfxRegisterDialogTemplate(Tmpl(kSheet, "Sheet",
                                 {Ctl(400, WC_TABCONTROL, WS_TABSTOP, ""), Ctl(IDOK, WC_BUTTON, BS_DEFPUSHBUTTON, "&Add"),
                                  Ctl(IDCANCEL, WC_BUTTON, BS_PUSHBUTTON, "Cancel"),
                                  Ctl(402, WC_BUTTON, BS_PUSHBUTTON, "&Help")}));
  AfxRegisterDialogTemplate(Tmpl(kPage1, "",
                                 {Ctl(300, WC_STATIC, 0, "&Name"), Ctl(301, WC_EDIT, ES_AUTOHSCROLL, ""),
                                  Ctl(302, WC_BUTTON, BS_AUTORADIOBUTTON, "&Always", true),
                                  Ctl(303, WC_BUTTON, BS_AUTORADIOBUTTON, "&Never"),
                                  Ctl(304, WC_BUTTON, BS_AUTORADIOBUTTON, "&Client"),
                                  Ctl(305, WC_BUTTON, BS_AUTOCHECKBOX, "L&ocked", true)},
                                 WS_CHILD));
  AfxRegisterDialogTemplate(Tmpl(kPage2, "", {Ctl(310, WC_EDIT, ES_AUTOHSCROLL, "")}, WS_CHILD));
}

// The focus, as a control id, after each of `presses` presses of the key.
std::vector<int> FocusTrail(vrt::TestDriver& td, int presses, UINT mods) {
  std::vector<int> trail;
  for (int i = 0; i < presses; ++i) {
    td.PressKey(VK_TAB, mods);
    CWnd* f = CWnd::GetFocus();
    trail.push_back(f != nullptr ? f->GetDlgCtrlID() : 0);
  }
  return trail;
}

TEST_F(KeysTest, TabRunsThroughThePageBeforeTheSheetsButtonsAndIntoARadioGroupAtItsCheckedButton) {
  RegisterSheet();
  CDialog sheet;
  ASSERT_TRUE(sheet.Create(kSheet, nullptr));
  // The pages come after the buttons, as a sheet makes them once it exists.
  CDialog page1;
  CDialog page2;
  ASSERT_TRUE(page1.Create(kPage1, &sheet));
  ASSERT_TRUE(page2.Create(kPage2, &sheet));
  page2.ShowWindow(SW_HIDE);
  page1.CheckRadioButton(302, 304, 303);
  sheet.ShowWindow(SW_SHOW);
  page1.ShowWindow(SW_SHOW);
  sheet.GotoDlgCtrl(sheet.GetDlgItem(400));
  // The hidden page is passed over; the radio group is entered at "Never".
  EXPECT_EQ(FocusTrail(td, 7, 0), (std::vector<int>{301, 303, 305, IDOK, IDCANCEL, 402, 400}));
  EXPECT_EQ(FocusTrail(td, 3, FSHIFT), (std::vector<int>{402, IDCANCEL, IDOK}));
  sheet.GotoDlgCtrl(page1.GetDlgItem(305));
  EXPECT_EQ(FocusTrail(td, 1, FSHIFT), (std::vector<int>{303}));
  // Space on the focused button leaves the setting as it was.
  td.PressKey(VK_SPACE);
  EXPECT_EQ(td.Checked(page1.GetDlgItem(302)), 0);
  EXPECT_EQ(td.Checked(page1.GetDlgItem(303)), 1);
  // A group with nothing checked is entered at its first button.
  page1.CheckRadioButton(302, 304, 0);
  sheet.GotoDlgCtrl(page1.GetDlgItem(301));
  EXPECT_EQ(FocusTrail(td, 1, 0), (std::vector<int>{302}));
  // The other page, once shown instead, takes its place.
  page1.ShowWindow(SW_HIDE);
  page2.ShowWindow(SW_SHOW);
  sheet.GotoDlgCtrl(sheet.GetDlgItem(400));
  EXPECT_EQ(FocusTrail(td, 2, 0), (std::vector<int>{310, IDOK}));
  page1.DestroyWindow();
  page2.DestroyWindow();
  sheet.DestroyWindow();
}

// The default frame shows the button Enter presses, on one button at a
// time: a push button that takes the focus, by key, click or program, takes
// it from the default button, and it goes back to the default button when
// the focus moves on to a control of another kind.
TEST_F(KeysTest, TheDefaultFrameFollowsTheFocusAmongPushButtons) {
  RegisterSheet();
  Recorder sheet({IDOK, IDCANCEL, 402});
  ASSERT_TRUE(sheet.Create(kSheet, nullptr));
  CDialog page;
  ASSERT_TRUE(page.Create(kPage2, &sheet));
  sheet.ShowWindow(SW_SHOW);
  page.ShowWindow(SW_SHOW);
  const auto framed = [&] {
    std::vector<int> ids;
    for (int id : {IDOK, IDCANCEL, 402}) {
      if ((sheet.GetDlgItem(id)->GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON) ids.push_back(id);
    }
    return ids;
  };
  sheet.GotoDlgCtrl(page.GetDlgItem(310));
  EXPECT_EQ(framed(), std::vector<int>{IDOK});
  const struct {
    UINT mods;  // of the Tab key
    int focus;
    int framed;
  } steps[] = {
      {0, IDOK, IDOK},          {0, IDCANCEL, IDCANCEL},       {0, 402, 402},   {0, 400, IDOK},
      {FSHIFT, 402, 402},       {FSHIFT, IDCANCEL, IDCANCEL},  {FSHIFT, IDOK, IDOK}, {FSHIFT, 310, IDOK},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(testing::Message() << (s.mods ? "Shift+Tab to " : "Tab to ") << s.focus);
    td.PressKey(VK_TAB, s.mods);
    EXPECT_EQ(CWnd::GetFocus()->GetDlgCtrlID(), s.focus);
    EXPECT_EQ(framed(), std::vector<int>{s.framed});
    sheet.pressed.clear();
    td.PressKey(VK_RETURN);
    EXPECT_EQ(sheet.pressed, std::vector<int>{s.framed});
  }
  // A click leaves the focus and the frame on the button it pressed; a new
  // default button takes the frame once the focus leaves the buttons.
  td.Click(sheet.GetDlgItem(402));
  EXPECT_EQ(framed(), std::vector<int>{402});
  sheet.SetDefID(IDCANCEL);
  EXPECT_EQ(framed(), std::vector<int>{402});
  sheet.GotoDlgCtrl(page.GetDlgItem(310));
  EXPECT_EQ(framed(), std::vector<int>{IDCANCEL});
  sheet.pressed.clear();
  td.PressKey(VK_RETURN);
  EXPECT_EQ(sheet.pressed, std::vector<int>{IDCANCEL});
  page.DestroyWindow();
  sheet.DestroyWindow();
}

// A group of radio buttons is one stop both ways: Tab and Shift+Tab leave
// it from whichever of its buttons is checked, so that the next arrow key
// changes nothing of the group.
TEST_F(KeysTest, TabAndShiftTabLeaveARadioGroupFromAnyOfItsButtons) {
  struct Case {
    int checked;
    UINT mods;
    int focus;
  } cases[] = {
      {21, FSHIFT, 20}, {22, FSHIFT, 20}, {23, FSHIFT, 20}, {21, 0, 24}, {22, 0, 24}, {23, 0, 24},
  };
  CDialog dlg;
  ASSERT_TRUE(dlg.CreateIndirect(Tmpl(0, "Node",
                                      {Ctl(20, WC_EDIT, ES_AUTOHSCROLL, ""),
                                       Ctl(21, WC_BUTTON, BS_AUTORADIOBUTTON, "&Always", true),
                                       Ctl(22, WC_BUTTON, BS_AUTORADIOBUTTON, "&Never"),
                                       Ctl(23, WC_BUTTON, BS_AUTORADIOBUTTON, "&Client"),
                                       Ctl(24, WC_BUTTON, BS_AUTOCHECKBOX, "&Locked", true)}),
                                 nullptr));
  dlg.ShowWindow(SW_SHOW);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.checked) + (c.mods ? " Shift+Tab" : " Tab"));
    dlg.CheckRadioButton(21, 23, c.checked);
    dlg.GotoDlgCtrl(dlg.GetDlgItem(c.checked));
    td.PressKey(VK_TAB, c.mods);
    EXPECT_TRUE(td.Focused(dlg.GetDlgItem(c.focus)));
    td.PressKey(VK_DOWN);
    for (int id : {21, 22, 23}) EXPECT_EQ(td.Checked(dlg.GetDlgItem(id)), id == c.checked ? 1 : 0) << id;
  }
  dlg.DestroyWindow();
}

// The arrow keys move among the controls of a group that take input: a
// group box or label inside the group is passed over, as it never takes
// the focus.
TEST_F(KeysTest, ArrowKeysInAGroupPassOverItsGroupBoxesAndLabels) {
  struct Case {
    int from;
    UINT key;
    int to;
  } cases[] = {
      {30, VK_DOWN, 33}, {33, VK_UP, 30}, {33, VK_DOWN, 30}, {30, VK_UP, 33}, {33, VK_RIGHT, 30}, {30, VK_LEFT, 33},
  };
  CDialog dlg;
  ASSERT_TRUE(dlg.CreateIndirect(Tmpl(0, "Server",
                                      {Ctl(30, WC_BUTTON, BS_AUTOCHECKBOX, "&Open", true),
                                       Ctl(31, WC_BUTTON, BS_GROUPBOX, "Limits"), Ctl(32, WC_STATIC, 0, "&Label"),
                                       Ctl(33, WC_BUTTON, BS_AUTOCHECKBOX, "&Closed"),
                                       Ctl(34, WC_EDIT, ES_AUTOHSCROLL, "", true)}),
                                 nullptr));
  dlg.ShowWindow(SW_SHOW);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " key " + std::to_string(c.key));
    dlg.GotoDlgCtrl(dlg.GetDlgItem(c.from));
    td.PressKey(c.key);
    EXPECT_TRUE(td.Focused(dlg.GetDlgItem(c.to)));
  }
  dlg.DestroyWindow();
}

// ---- first focus ------------------------------------------------------------------

TEST_F(KeysTest, TheFocusStartsInTheFirstControlThatTakesInput) {
  struct Case {
    const char* what;
    std::vector<DlgControl> controls;
    int checkRadio;  // checked before the focus is placed, 0: none
    int focus;
  } cases[] = {
      {"read-only fields first",
       {Ctl(10, WC_STATIC, 0, "Available"), Ctl(11, WC_EDIT, ES_READONLY, "40"), Ctl(12, WC_STATIC, 0, "&By"),
        Ctl(13, WC_EDIT, 0, "40"), Ctl(IDOK, WC_BUTTON, BS_DEFPUSHBUTTON, "&Extend")},
       0, 13},
      {"only read-only fields and buttons",
       {Ctl(11, WC_EDIT, ES_READONLY, "a"), Ctl(12, WC_EDIT, ES_READONLY, "b"),
        Ctl(IDOK, WC_BUTTON, BS_DEFPUSHBUTTON, "OK")},
       0, IDOK},
      {"nothing but a read-only field", {Ctl(11, WC_EDIT, ES_READONLY, "a")}, 0, 11},
      {"a radio group",
       {Ctl(21, WC_BUTTON, BS_AUTORADIOBUTTON, "&One", true), Ctl(22, WC_BUTTON, BS_AUTORADIOBUTTON, "&Two"),
        Ctl(IDOK, WC_BUTTON, BS_DEFPUSHBUTTON, "OK", true)},
       22, 22},
  };
  UINT id = 9310;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AfxRegisterDialogTemplate(Tmpl(id, c.what, c.controls));
    struct Dlg : CDialog {
      Dlg(UINT id, int radio) : CDialog(id), radio(radio) {}
      BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        if (radio != 0) CheckRadioButton(21, 22, radio);
        return TRUE;
      }
      int radio;
    } dlg(id, c.checkRadio);
    int focus = 0;
    td.ExpectModal(vrt::ModalMatch::Template(id), [&](CDialog& d) {
      CWnd* f = CWnd::GetFocus();
      focus = f != nullptr ? f->GetDlgCtrlID() : 0;
      d.EndDialog(IDCANCEL);
    });
    dlg.DoModal();
    EXPECT_EQ(focus, c.focus);
    ++id;
  }
}

// A dialog whose set-up gives no focus starts in its first field with the
// text there selected, as the desktop's dialog manager starts it; text set
// in the field afterwards leaves the caret at its start with nothing
// selected. Exchanging the same text again changes nothing of that. A
// focus the dialog gives itself stays as it set it.
TEST_F(KeysTest, ADialogThatSetsNoFocusStartsInItsFirstFieldWithTheTextThereSelected) {
  enum class Pattern { SetUp, Opener, OwnFocus };
  struct Case {
    const char* what;
    Pattern pattern;
    int focus;
    int selStart, selEnd;
    const char* typed;  // the field's text after typing T
  } cases[] = {
      {"the pattern shown by the set-up", Pattern::SetUp, 11, 0, 1, "T"},
      {"the pattern shown by the opener", Pattern::Opener, 11, 0, 0, "T*"},
      {"the dialog's own focus", Pattern::OwnFocus, 12, 3, 3, "ALLT"},
  };
  const UINT id = 9330;
  AfxRegisterDialogTemplate(Tmpl(id, "Include", {Ctl(10, WC_STATIC, 0, "&Name"), Ctl(11, WC_EDIT, ES_AUTOHSCROLL, ""),
                                                 Ctl(12, WC_EDIT, ES_AUTOHSCROLL, "ALL"),
                                                 Ctl(IDOK, WC_BUTTON, BS_DEFPUSHBUTTON, "OK", true)}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    struct Dlg : CDialog {
      Dlg(UINT id, Pattern p) : CDialog(id), p(p) {}
      void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 11, pattern); }
      BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        pattern = "*";
        if (p == Pattern::SetUp) UpdateData(FALSE);
        if (p == Pattern::OwnFocus) {
          GetDlgItem(12)->SetFocus();
          static_cast<CEdit*>(GetDlgItem(12))->SetSel(3, 3);
        }
        return FALSE;
      }
      Pattern p;
      std::string pattern;
    } dlg(id, c.pattern);
    ASSERT_TRUE(dlg.Create(id, nullptr));
    dlg.UpdateData(FALSE);  // the opener shows the members
    dlg.ShowWindow(SW_SHOW);
    td.Pump();
    CWnd* f = CWnd::GetFocus();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetDlgCtrlID(), c.focus);
    int start = -1, end = -1;
    static_cast<CEdit*>(f)->GetSel(start, end);
    EXPECT_EQ(start, c.selStart);
    EXPECT_EQ(end, c.selEnd);
    td.PressKey('T', FSHIFT);
    EXPECT_EQ(td.Text(f), c.typed);
    dlg.DestroyWindow();
    td.Pump();
  }
}

// ---- the text of a control the focus comes to -------------------------------------

// "Migration &target" with an editable box of pools between a field and a
// check box; the box shows TAPEPOOL with the caret at its end.
DlgTemplate PoolForm() {
  return Tmpl(0, "Migration",
              {Ctl(10, WC_STATIC, 0, "&Name"), Ctl(11, WC_EDIT, ES_AUTOHSCROLL, "NODE"),
               Ctl(12, WC_STATIC, 0, "Migration &target"), Ctl(13, WC_COMBOBOX, CBS_DROPDOWN, ""),
               Ctl(14, WC_BUTTON, BS_AUTOCHECKBOX, "&Locked", true)});
}

std::pair<int, int> EditSel(const CComboBox& box) {
  const DWORD sel = box.GetEditSel();
  return {LOWORD(sel), HIWORD(sel)};
}

// Where the selection of a field lies: an edit's or an editable box's.
std::pair<int, int> FieldSel(CWnd* field) {
  if (auto* box = dynamic_cast<CComboBox*>(field)) return EditSel(*box);
  int start = -1, end = -1;
  static_cast<CEdit*>(field)->GetSel(start, end);
  return {start, end};
}

void SetFieldSel(CWnd* field, int start, int end) {
  if (auto* box = dynamic_cast<CComboBox*>(field))
    box->SetEditSel(start, end);
  else
    static_cast<CEdit*>(field)->SetSel(start, end);
}

// An edit and an editable box alike have their whole text selected every
// time the keyboard or the program moves the focus to them, also when they
// had it already (after an Apply, the caret at the start of the field the
// focus stayed in): what is typed next replaces the text. The focus set
// straight on the control selects an editable box's text when it arrives,
// as the desktop's box does, and leaves an edit's caret where it was; a
// click in the field puts the caret where it was clicked.
TEST_F(KeysTest, TheKeyboardAndTheProgramSelectTheWholeTextOfTheFieldTheyMoveTheFocusTo) {
  enum class How { Tab, ShiftTab, Mnemonic, MnemonicTwice, GotoDlgCtrl, NextDlgCtrl, PrevDlgCtrl, SetFocus, Click };
  struct Way {
    const char* what;
    How how;
  } ways[] = {
      {"Tab", How::Tab},
      {"Shift+Tab", How::ShiftTab},
      {"its label's mnemonic", How::Mnemonic},
      {"its label's mnemonic twice", How::MnemonicTwice},
      {"GotoDlgCtrl", How::GotoDlgCtrl},
      {"NextDlgCtrl", How::NextDlgCtrl},
      {"PrevDlgCtrl", How::PrevDlgCtrl},
      {"SetFocus", How::SetFocus},
      {"a click in its text", How::Click},
  };
  struct Kind {
    const char* what;
    int id;
    UINT mnemonic;
    const char* text;
    bool setFocusSelects;
  } kinds[] = {{"an edit", 11, 'N', "NODE", false}, {"an editable box", 13, 'T', "TAPEPOOL", true}};
  for (const Kind& k : kinds) {
    for (const Way& w : ways) {
      for (bool hadFocus : {false, true}) {
        // The focus set straight on a control that has it changes nothing.
        if (hadFocus && (w.how == How::SetFocus || w.how == How::Click)) continue;
        SCOPED_TRACE(std::string(k.what) + " by " + w.what + (hadFocus ? ", focused before" : ""));
        CDialog dlg;
        ASSERT_TRUE(dlg.CreateIndirect(PoolForm(), nullptr));
        auto* box = static_cast<CComboBox*>(dlg.GetDlgItem(13));
        box->AddString("DISKPOOL");
        box->AddString("TAPEPOOL");
        box->SetWindowText("TAPEPOOL");
        dlg.ShowWindow(SW_SHOW);
        CWnd* field = dlg.GetDlgItem(k.id);
        const int len = static_cast<int>(std::string(k.text).size());
        // The control before and after the field in the tab order.
        const int other = k.id == 11 ? 13 : 11;
        if (hadFocus) {
          // The field is the only stop: the keys and calls that step come
          // round to it.
          dlg.GetDlgItem(other)->EnableWindow(FALSE);
          dlg.GetDlgItem(14)->EnableWindow(FALSE);
          field->SetFocus();
        } else {
          const bool fromAfter = w.how == How::ShiftTab || w.how == How::PrevDlgCtrl;
          dlg.GetDlgItem(fromAfter == (k.id == 11) ? other : 14)->SetFocus();
        }
        SetFieldSel(field, 0, 0);
        switch (w.how) {
          case How::Tab: td.PressKey(VK_TAB); break;
          case How::ShiftTab: td.PressKey(VK_TAB, FSHIFT); break;
          case How::Mnemonic: td.PressKey(k.mnemonic, FALT); break;
          case How::MnemonicTwice:
            td.PressKey(k.mnemonic, FALT);
            SetFieldSel(field, 0, 0);
            td.PressKey(k.mnemonic, FALT);
            break;
          case How::GotoDlgCtrl: dlg.GotoDlgCtrl(field); break;
          case How::NextDlgCtrl: dlg.NextDlgCtrl(); break;
          case How::PrevDlgCtrl: dlg.PrevDlgCtrl(); break;
          case How::SetFocus: field->SetFocus(); break;
          case How::Click: {
            QLineEdit* edit = qobject_cast<QLineEdit*>(field->GetWidget());
            if (edit == nullptr) edit = qobject_cast<QComboBox*>(field->GetWidget())->lineEdit();
            QPoint at(0, edit->height() / 2);  // a point after the text's third character
            while (at.x() < edit->width() && edit->cursorPositionAt(at) < 3) at.rx()++;
            vrt::drive::SendClick(edit, at);
            break;
          }
        }
        ASSERT_TRUE(td.Focused(field));
        if (w.how == How::Click) {
          EXPECT_EQ(FieldSel(field), std::make_pair(3, 3));
        } else if (w.how == How::SetFocus && !k.setFocusSelects) {
          EXPECT_EQ(FieldSel(field), std::make_pair(0, 0));
        } else {
          EXPECT_EQ(FieldSel(field), std::make_pair(0, len));
          td.Type(field, "NEWPOOL");
          EXPECT_EQ(field->GetWindowText(), "NEWPOOL");
        }
        dlg.DestroyWindow();
      }
    }
  }
}

// A selection stays as the program or the user made it while the window
// is activated again (also when the activation arrives after the focus
// has gone to another window, as a window manager's may) and while a
// modal box runs over it.
TEST_F(KeysTest, TheActivationAndAModalBoxLeaveTheSelectionAsItWas) {
  enum class Over { Activations, ModalBox };
  for (Over over : {Over::Activations, Over::ModalBox}) {
    for (int focus : {11, 13}) {
      SCOPED_TRACE(std::string(over == Over::ModalBox ? "a modal box" : "activations") + " over " +
                   std::to_string(focus));
      CDialog dlg;
      ASSERT_TRUE(dlg.CreateIndirect(PoolForm(), nullptr));
      auto* box = static_cast<CComboBox*>(dlg.GetDlgItem(13));
      box->SetWindowText("TAPEPOOL");
      CDialog other;
      ASSERT_TRUE(other.CreateIndirect(Tmpl(0, "Nodes", {Ctl(20, WC_EDIT, 0, "")}), nullptr));
      other.ShowWindow(SW_SHOW);
      dlg.ShowWindow(SW_SHOW);
      dlg.GetDlgItem(focus)->SetFocus();
      auto* edit = static_cast<CEdit*>(dlg.GetDlgItem(11));
      edit->SetSel(1, 3);
      box->SetEditSel(2, 6);
      if (over == Over::Activations) {
        other.BringWindowToTop();
        dlg.BringWindowToTop();
        other.BringWindowToTop();
        td.Pump();
        dlg.BringWindowToTop();
      } else {
        td.ExpectModal(vrt::ModalMatch::Class("CMessageBox"), [](CDialog& d) { d.EndDialog(IDOK); });
        ::MessageBox(dlg.m_hWnd, "Volume in use", "Properties", MB_OK);
      }
      td.Pump();
      EXPECT_TRUE(td.Focused(dlg.GetDlgItem(focus)));
      int start = -1, end = -1;
      edit->GetSel(start, end);
      EXPECT_EQ(std::make_pair(start, end), std::make_pair(1, 3));
      EXPECT_EQ(EditSel(*box), std::make_pair(2, 6));
      other.DestroyWindow();
      dlg.DestroyWindow();
    }
  }
}

// ---- read-only look ---------------------------------------------------------------

TEST_F(KeysTest, ReadOnlyFieldsAreDrawnOnTheDialogsBackground) {
  CDialog dlg;
  ASSERT_TRUE(dlg.CreateIndirect(Tmpl(0, "Fields",
                                      {Ctl(11, WC_EDIT, ES_READONLY | WS_BORDER, ""), Ctl(12, WC_EDIT, WS_BORDER, ""),
                                       Ctl(13, WC_EDIT, ES_MULTILINE | ES_READONLY | WS_BORDER, ""),
                                       Ctl(14, WC_EDIT, WS_BORDER, ""), Ctl(15, WC_EDIT, ES_READONLY | WS_BORDER, "")}),
                                 nullptr));
  static_cast<CEdit*>(dlg.GetDlgItem(14))->SetReadOnly(TRUE);
  static_cast<CEdit*>(dlg.GetDlgItem(15))->SetReadOnly(FALSE);
  dlg.ShowWindow(SW_SHOW);
  td.Pump();
  const QPalette pal = dlg.GetWidget()->palette();
  const QColor background = pal.color(QPalette::Window);
  const QColor field = pal.color(QPalette::Base);
  ASSERT_NE(background, field);
  for (int id : {11, 12, 13, 14, 15}) {
    SCOPED_TRACE(id);
    QWidget* w = dlg.GetDlgItem(id)->GetWidget();
    const QImage look = w->grab().toImage();
    const QColor middle = look.pixelColor(look.width() / 2, look.height() / 2);
    EXPECT_EQ(middle, id == 12 || id == 15 ? field : background);
  }
  dlg.DestroyWindow();
}

// ---- type-ahead -------------------------------------------------------------------

const std::vector<std::string> kNames = {"ALPHA", "PAYROLL", "PRINTSRV", "print2", "SALES"};

TEST(TypeAheadSearch, FindsTheNextItemBeginningWithWhatWasTyped) {
  struct Case {
    const char* what;
    int current;
    std::vector<std::pair<char, std::uint64_t>> keys;  // character, time
    std::vector<int> found;                              // after each key
  } cases[] = {
      {"a prefix narrows", 0, {{'P', 0}, {'R', 100}}, {1, 2}},
      {"without regard to case", 0, {{'p', 0}, {'r', 100}, {'I', 200}}, {1, 2, 2}},
      {"a longer prefix stays on a matching item", 0,
       {{'P', 0}, {'R', 50}, {'I', 90}, {'N', 120}, {'T', 140}, {'2', 160}},
       {1, 2, 2, 2, 2, 3}},
      {"the same letter steps round", 0, {{'P', 0}, {'P', 10}, {'P', 20}, {'P', 30}}, {1, 2, 3, 1}},
      {"a pause begins again", 0, {{'P', 0}, {'S', 1500}}, {1, 4}},
      {"keys a pause apart but within it", 0, {{'P', 0}, {'R', 1000}}, {1, 2}},
      {"a clock going back begins again", 0, {{'P', 5000}, {'A', 10}}, {1, 0}},
      {"nothing matches", 0, {{'X', 0}, {'A', 100}, {'A', 2000}}, {-1, -1, 0}},
      {"no focus yet", -1, {{'A', 0}}, {0}},
      {"the first letter looks after the current item", 4, {{'S', 0}}, {4}},
      {"a blank is part of the name", 0, {{'P', 0}, {'R', 10}, {'I', 20}, {'N', 30}, {'T', 40}, {' ', 50}}, {1, 2, 2, 2, 2, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vrt::gui::TypeAhead ta;
    int current = c.current;
    std::vector<int> found;
    for (auto [ch, t] : c.keys) {
      const int to = ta.Key(ch, t, static_cast<int>(kNames.size()), current,
                            [](int i) { return kNames[static_cast<size_t>(i)]; });
      found.push_back(to);
      if (to >= 0) current = to;
    }
    EXPECT_EQ(found, c.found);
  }
  vrt::gui::TypeAhead empty;
  EXPECT_EQ(empty.Key('A', 0, 0, -1, [](int) { return std::string(); }), -1);
  // A blank begins no search; it goes on with one under way, until a pause.
  vrt::gui::TypeAhead ta;
  EXPECT_FALSE(ta.Takes(' ', 0));
  EXPECT_TRUE(ta.Takes('a', 0));
  ta.Key('A', 100, 1, -1, [](int) { return std::string("A B"); });
  EXPECT_TRUE(ta.Takes(' ', 1100));
  EXPECT_FALSE(ta.Takes(' ', 1101));
  EXPECT_FALSE(ta.Takes('\x7f', 200));
}

// The controls' type-ahead, on a clock of the test's.
class TypeAheadTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    vrt::gui::SetTypeAheadClock([this] { return now; });
  }
  void TearDown() override {
    vrt::gui::SetTypeAheadClock(nullptr);
    GuiTest::TearDown();
  }
  std::uint64_t now = 100000;
};

std::vector<int> ListSelection(const CListCtrl& list) {
  std::vector<int> out;
  for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED)) out.push_back(i);
  return out;
}

TEST_F(TypeAheadTest, TypingInAListControlSelectsTheItemItNames) {
  CDialog dlg;
  ASSERT_TRUE(dlg.CreateIndirect(Tmpl(0, "Nodes", {Ctl(20, WC_LISTVIEW, LVS_REPORT | WS_BORDER, "")}), nullptr));
  auto* list = dynamic_cast<CListCtrl*>(dlg.GetDlgItem(20));
  ASSERT_NE(list, nullptr);
  list->InsertColumn(0, "Node Name");
  for (size_t i = 0; i < kNames.size(); ++i) list->InsertItem(static_cast<int>(i), kNames[i].c_str());
  dlg.ShowWindow(SW_SHOW);
  list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  td.Type(list, "PR");
  EXPECT_EQ(ListSelection(*list), std::vector<int>{2});
  EXPECT_EQ(list->GetItemState(2, LVIS_FOCUSED), LVIS_FOCUSED);
  now += 2000;
  td.Type(list, "s");
  EXPECT_EQ(ListSelection(*list), std::vector<int>{4});
  now += 2000;
  td.Type(list, "x");  // nothing begins with it: the selection stays
  EXPECT_EQ(ListSelection(*list), std::vector<int>{4});
  // A blank within a name is the name's: "PR " passes PRINTSRV.
  list->InsertItem(5, "PR 7");
  list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  now += 2000;
  td.Type(list, "pr ");
  EXPECT_EQ(ListSelection(*list), std::vector<int>{5});
  dlg.DestroyWindow();
}

std::vector<int> BoxSelection(const CListBox& box) { return box.GetSelItems(); }

TEST_F(TypeAheadTest, ListBoxesFindTypedNamesAndSelectAsTheirStyleSays) {
  CDialog dlg;
  ASSERT_TRUE(dlg.CreateIndirect(Tmpl(0, "Boxes",
                                      {Ctl(31, WC_LISTBOX, WS_BORDER, ""), Ctl(32, WC_LISTBOX, LBS_EXTENDEDSEL | WS_BORDER, ""),
                                       Ctl(33, WC_LISTBOX, LBS_MULTIPLESEL | WS_BORDER, "")}),
                                 nullptr));
  auto* single = static_cast<CListBox*>(dlg.GetDlgItem(31));
  auto* extended = static_cast<CListBox*>(dlg.GetDlgItem(32));
  auto* multiple = static_cast<CListBox*>(dlg.GetDlgItem(33));
  for (CListBox* b : {single, extended, multiple})
    for (const std::string& n : kNames) b->AddString(n);
  dlg.ShowWindow(SW_SHOW);

  td.Type(single, "PR");
  EXPECT_EQ(single->GetCurSel(), 2);
  now += 2000;
  td.Type(single, "S");
  EXPECT_EQ(single->GetCurSel(), 4);

  // Extended: the item alone; Shift+arrow extends, Ctrl+arrow moves the
  // caret only, Ctrl+Space toggles.
  td.Type(extended, "PR");
  EXPECT_EQ(BoxSelection(*extended), std::vector<int>{2});
  td.PressKey(VK_DOWN, FSHIFT);
  EXPECT_EQ(BoxSelection(*extended), (std::vector<int>{2, 3}));
  td.PressKey(VK_DOWN, FCONTROL);
  EXPECT_EQ(extended->GetCaretIndex(), 4);
  td.PressKey(VK_SPACE, FCONTROL);
  EXPECT_EQ(BoxSelection(*extended), (std::vector<int>{2, 3, 4}));
  td.PressKey(VK_SPACE, FCONTROL);
  EXPECT_EQ(BoxSelection(*extended), (std::vector<int>{2, 3}));

  // Multiple: typing and arrows move the caret, Space toggles, also right
  // after a name was typed.
  td.Type(multiple, "PR");
  EXPECT_EQ(multiple->GetCaretIndex(), 2);
  EXPECT_TRUE(BoxSelection(*multiple).empty());
  td.PressKey(VK_SPACE);
  td.PressKey(VK_DOWN);
  td.PressKey(VK_SPACE);
  EXPECT_EQ(BoxSelection(*multiple), (std::vector<int>{2, 3}));
  td.PressKey(VK_SPACE);
  EXPECT_EQ(BoxSelection(*multiple), std::vector<int>{2});
  dlg.DestroyWindow();
}

TEST_F(TypeAheadTest, TypingInATreeGoesToTheShownItemItNames) {
  CDialog dlg;
  ASSERT_TRUE(dlg.CreateIndirect(Tmpl(0, "Tree", {Ctl(40, WC_TREEVIEW, TVS_HASBUTTONS | TVS_LINESATROOT | WS_BORDER, "")}),
                                 nullptr));
  auto* tree = dynamic_cast<CTreeCtrl*>(dlg.GetDlgItem(40));
  ASSERT_NE(tree, nullptr);
  HTREEITEM alpha = tree->InsertItem("ALPHA");
  tree->InsertItem("PROD", alpha);  // under a collapsed item: not shown
  HTREEITEM servers = tree->InsertItem("SERVERS");
  tree->InsertItem("PAYROLL", servers);
  tree->InsertItem("PRINTSRV", servers);
  tree->Expand(servers, TVE_EXPAND);
  dlg.ShowWindow(SW_SHOW);
  tree->SelectItem(alpha);
  td.Type(tree, "P");
  EXPECT_EQ(tree->GetItemText(tree->GetSelectedItem()), "PAYROLL");
  td.Type(tree, "R");
  EXPECT_EQ(tree->GetItemText(tree->GetSelectedItem()), "PRINTSRV");
  now += 2000;
  td.Type(tree, "a");
  EXPECT_EQ(tree->GetItemText(tree->GetSelectedItem()), "ALPHA");
  // A blank within a name is the name's.
  tree->InsertItem("Database");
  tree->InsertItem("Database Recovery Log");
  now += 2000;
  td.Type(tree, "database r");
  EXPECT_EQ(tree->GetItemText(tree->GetSelectedItem()), "Database Recovery Log");
  dlg.DestroyWindow();
}

}  // namespace
