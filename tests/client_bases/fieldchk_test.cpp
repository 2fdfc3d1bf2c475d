// Field checks: the character checks and kinds, the typing check on a live
// edit field, the data-exchange pairs and the keystroke-filtering edits.
#include "client/fieldchk.h"

#include <limits>

#include "platform/combobox.h"

#include "tests/client_bases/bases_fixture.h"

namespace {

using vrt::CheckTyping;

// Checks what text an input field takes, first through plain functions fed with literal strings,
// then on live windows. FieldDlg calls grValidateEF on each change notification, and the last
// accepted text it keeps is what a refused change is put back to. PairDlg makes the same kind of
// check only when UpdateData runs, while the filter edits stop single characters before they enter
// the text. The live tests drive keys and pastes through td, which also counts the beeps.
TEST(FieldChecks, CharacterChecksByPosition) {
  struct Case {
    int (*fn)(const char*, int);
    const char* text;
    int pos;
    int want;
  };
  // A position of -1 checks the whole text, one from 0 up checks that single character; 0 means
  // passed and 1 refused. "12x" gives 1 at -1 because of the x, 0 at 1 where the 2 stands, and 1
  // at 99, past its end.
  const Case cases[] = {
      {grNumOnlyInEF, "12x", -1, 1},        {grNumOnlyInEF, "12x", 1, 0},
      {grNumOnlyInEF, "12x", 99, 1},        {grNumOnlyInEF, "", -1, 0},
      {grNumOnlyInEF, "1*", -1, 1},         {grNumSplatInEF, "1*", -1, 0},
      {grNumSplatInEF, "1?", -1, 1},        {grCharCheckInEF, "A&B+_.-", 1, 0},
      {grCharCheckInEF, "A B", 1, 1},       {grCharCheckInEF, "A*", -1, 1},
      {grNoSpaceInEF, "A B", 1, 1},         {grNoSpaceInEF, "A\tB", 1, 0},  // a tab is no blank
      {grCharCheckInIncludeEF, "A*?", 1, 0}, {grCharCheckInIncludeEF, "A,", -1, 1},
      {grCharCheckInMIncludeEF, "A,", -1, 0}, {grCharCheckInMIncludeEF, "A;", -1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.fn(c.text, c.pos), c.want) << "\"" << c.text << "\" at " << c.pos;
  }
}

TEST(FieldChecks, KindsAndTheirSets) {
  struct Case {
    int kind;
    const char* text;
    bool passes;
  };
  // Neighbouring kinds are told apart by one character: kind 2 adds "*" to the digits of kind 1,
  // and kind 7 takes the comma that kind 6 refuses. Kind 3 takes no sign, and kind 5 refuses a
  // blank but not a tab.
  const Case cases[] = {
      {1, "0123456789", true}, {1, "1*", false},  {2, "1*", true},     {2, "1?", false},
      {3, "42", true},         {3, "-4", false},  {4, "Node_1.a-b+&", true}, {4, "a?", false},
      {5, "a\tb", true},       {5, "a b", false}, {6, "N*?", true},    {6, "N,", false},
      {7, "N,*?", true},       {7, "N;", false},  {8, "12*", true},    {8, "x", false},
      {9, "any thing!", true}, {0, "a b", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vrt::TextPassesKind(c.text, c.kind), c.passes) << c.kind << " \"" << c.text << "\"";
  }
}

TEST(FieldChecks, CommandNamesAreNotEmptyAndOnlyNameCharacters) {
  for (const char* ok : {"NODE1", "a_b.c-d+e&f"}) EXPECT_TRUE(vrt::IsCommandName(ok)) << ok;
  // The empty name is refused here, although the character checks above let an empty text pass.
  for (const char* bad : {"", "A B", "A*", "A?", "A,B", "A=B", "'A'", "A\"B"}) {
    EXPECT_FALSE(vrt::IsCommandName(bad)) << bad;
  }
}

TEST(FieldChecks, NumbersSaturate) {
  EXPECT_EQ(vrt::LeadingNumber("123abc"), 123);
  EXPECT_EQ(vrt::LeadingNumber("abc"), 0);
  EXPECT_EQ(vrt::LeadingNumber(std::string(40, '9')), std::numeric_limits<std::int64_t>::max());
  // A huge number is above any maximum, never wrapped into the range.
  EXPECT_FALSE(vrt::WholeTextPasses("18446744073709551617", 3, 1, 100));
  // The number is 2^64 + 1, so 64-bit arithmetic that wrapped would make it 1, which lies within 1
  // to 100.
  EXPECT_FALSE(CheckTyping("1", "18446744073709551617", 3, 1, 100).accepted);
}

TEST(FieldChecks, ChangedRangeOfTwoTexts) {
  EXPECT_EQ(vrt::GetFirstDiffPos("abc", "a b"), 1);
  // The result is the index of the old text's last character before the tail both texts share.
  // "abc" and "a b" share no tail, so it is 2, the index of the c.
  EXPECT_EQ(vrt::GetChangedEnd("abc", "a b"), 2);
  EXPECT_EQ(vrt::GetChangedEnd("12", "12x"), 1);
  EXPECT_EQ(vrt::GetChangedEnd("bc", "abc"), -1);  // the whole old text ends the new one
  EXPECT_EQ(vrt::GetFirstDiffPos("", "x"), 0);
}

TEST(FieldChecks, TypingRule) {
  struct Case {
    const char* last;
    const char* now;
    int kind;
    // Rows whose kinds have no range pass 0 for both limits: "12" to "123" is accepted with them.
    long min, max;
    bool accepted;
  };
  const Case cases[] = {
      {"12", "12x", 1, 0, 0, false},       // a letter in a number field
      {"12", "123", 1, 0, 0, true},
      {"abc", "a b", 4, 0, 0, false},      // the pasted blank
      {"abc", "aXc", 4, 0, 0, true},
      {"10", "100", 3, 1, 100, true},      // within the range
      {"100", "1000", 3, 1, 100, false},   // beyond it
      {"10", "0", 3, 1, 100, false},       // deleting can leave the range
      {"", "*", 8, 1, 9999, true},
      {"", "0", 8, 1, 9999, false},
      {"12", "12*", 8, 1, 9999, true},
      {"abc", "", 1, 0, 0, true},          // an emptied field is always accepted
      {"aa", "aaa", 4, 0, 0, true},
      {"11", "111", 1, 0, 0, true},
      {"1 1", "1 1 1", 1, 0, 0, false},    // repeated text is still checked
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckTyping(c.last, c.now, c.kind, c.min, c.max).accepted, c.accepted)
        << "\"" << c.last << "\" -> \"" << c.now << "\" kind " << c.kind;
  }
  // Equal texts are flagged apart from accepted ones, which lets a caller ignore the notification
  // raised by its own put-back.
  EXPECT_TRUE(CheckTyping("ab", "ab", 4, 0, 0).unchanged);
}

// ---- on a live dialog -------------------------------------------------------

constexpr UINT kFieldDlg = 9301;
constexpr int kField = 100;
constexpr int kFiltered = 101;
constexpr int kCombo = 102;

// Both dialog classes call this in their constructors, so the template is registered before Create
// asks for its id.
void RegisterFieldDialog() {
  DlgTemplate t;
  t.id = kFieldDlg;
  t.caption = "Fields";
  t.controls = {Ctl(kField, "Edit", ES_AUTOHSCROLL | WS_BORDER, ""),
                Ctl(kFiltered, "Edit", ES_AUTOHSCROLL | WS_BORDER, ""),
                Ctl(kCombo, WC_COMBOBOX, CBS_DROPDOWN | CBS_AUTOHSCROLL, ""),
                Ctl(IDOK, "Button", BS_DEFPUSHBUTTON, "OK"), Ctl(IDCANCEL, "Button", BS_PUSHBUTTON, "Cancel")};
  AfxRegisterDialogTemplate(t);
}

class FieldDlg : public CDialog {
 public:
  FieldDlg(int kind, long min, long max) : CDialog(kFieldDlg), m_kind(kind), m_min(min), m_max(max) {
    RegisterFieldDialog();
    // EN_CHANGE also follows a SetWindowText, so setting the field's text in a test runs the check
    // just as typing does.
    MapControl(EN_CHANGE, kField, [this] {
      results.push_back(grValidateEF(this, kField, 1, m_last, m_kind, m_min, m_max));
    });
    MapControl(CBN_EDITCHANGE, kCombo, [this] {
      results.push_back(grValidateEF(this, kCombo, vrt::kCtrlComboEdit, m_comboLast, m_kind, m_min, m_max));
    });
  }
  CEdit* Field() { return dynamic_cast<CEdit*>(GetDlgItem(kField)); }
  // The dialog never assigns this itself; grValidateEF stores each accepted text here and falls
  // back to it on a refusal.
  std::string m_last;
  std::string m_comboLast;
  std::vector<int> results;

 private:
  int m_kind;
  long m_min, m_max;
};

using TypingCheckTest = vrt::test::BasesTest;

TEST_F(TypingCheckTest, RefusedKeyBeepsAndRestoresTheText) {
  FieldDlg dlg(1, 0, 0);
  ASSERT_TRUE(dlg.Create(kFieldDlg, nullptr));
  dlg.ShowWindow(SW_SHOW);
  dlg.Field()->SetWindowText("12");
  EXPECT_EQ(dlg.m_last, "12");
  // With the caret at the end the key makes "12x", a change behind the old text.
  dlg.Field()->SetSel(2, 2);
  td.Type(dlg.Field(), "x");
  EXPECT_EQ(dlg.Field()->GetWindowText(), "12");
  EXPECT_EQ(dlg.m_last, "12");
  ASSERT_EQ(td.beepKinds.size(), 1u);
  EXPECT_EQ(td.beepKinds[0], 1000u);  // Beep records its frequency
  // The put-back text raises the notification once more, which finds it unchanged.
  ASSERT_GE(dlg.results.size(), 3u);
  EXPECT_EQ(dlg.results.back(), 8);
  // The refusal left an empty selection behind the 2, so this key is appended and gives "123"
  // instead of replacing something.
  td.Type(dlg.Field(), "3");
  EXPECT_EQ(dlg.m_last, "123");
  EXPECT_EQ(td.beeps, 1);
  dlg.DestroyWindow();
}

TEST_F(TypingCheckTest, PastedBlankBringsTheOldTextBackWithItsChangedPartSelected) {
  FieldDlg dlg(4, 0, 0);
  ASSERT_TRUE(dlg.Create(kFieldDlg, nullptr));
  dlg.ShowWindow(SW_SHOW);
  dlg.Field()->SetWindowText("abc");
  // The paste takes the place of the whole text, so the check compares "abc" with "a b".
  td.Paste(dlg.Field(), "a b");
  EXPECT_EQ(dlg.Field()->GetWindowText(), "abc");
  int start = -1, end = -1;
  dlg.Field()->GetSel(start, end);
  EXPECT_EQ(start, 1);
  // The first difference is at 1 and the last changed character at 2; GetSel's end is exclusive,
  // hence 3.
  EXPECT_EQ(end, 3);
  EXPECT_EQ(td.beeps, 1);
  dlg.DestroyWindow();
}

TEST_F(TypingCheckTest, RangeFieldRefusesADeletionThatLeavesTheRange) {
  FieldDlg dlg(3, 1, 100);
  ASSERT_TRUE(dlg.Create(kFieldDlg, nullptr));
  dlg.ShowWindow(SW_SHOW);
  dlg.Field()->SetWindowText("10");
  // Deleting the selected 1 leaves "0". That is still all digits, so only the lower limit of 1 can
  // refuse it.
  dlg.Field()->SetSel(0, 1);
  td.PressKey(dlg.Field(), VK_DELETE);
  EXPECT_EQ(dlg.Field()->GetWindowText(), "10");
  EXPECT_EQ(td.beeps, 1);
  dlg.DestroyWindow();
}

TEST_F(TypingCheckTest, ComboBoxEditPartIsCheckedToo) {
  FieldDlg dlg(8, 1, 9999);
  ASSERT_TRUE(dlg.Create(kFieldDlg, nullptr));
  dlg.ShowWindow(SW_SHOW);
  auto* combo = dynamic_cast<CComboBox*>(dlg.GetDlgItem(kCombo));
  ASSERT_NE(combo, nullptr);
  td.Type(combo, "12");
  EXPECT_EQ(dlg.m_comboLast, "12");
  td.Type(combo, "x");
  EXPECT_EQ(combo->GetWindowText(), "12");
  EXPECT_EQ(dlg.m_comboLast, "12");
  // The low word of GetEditSel is the start of the selection; 2 puts it behind "12", where the "*"
  // typed below must go.
  EXPECT_EQ(LOWORD(combo->GetEditSel()), 2);
  EXPECT_EQ(td.beeps, 1);
  td.Type(combo, "*");
  EXPECT_EQ(dlg.m_comboLast, "12*");
  dlg.DestroyWindow();
}

// ---- data-exchange pairs ----------------------------------------------------

class PairDlg : public CDialog {
 public:
  PairDlg() : CDialog(kFieldDlg) { RegisterFieldDialog(); }
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_CharCheck(pDX, kField, m_name);
    // The check must directly follow its transfer, since it works on the value just moved into
    // m_name and reports on that field. TRUE demands a text that is not empty, and 8 is the
    // longest length.
    DDV_CharCheck(pDX, m_name, TRUE, 8);
  }
  std::string m_name;
};

TEST_F(TypingCheckTest, CharCheckPairRefusesEmptyAndForeignCharacters) {
  PairDlg dlg;
  ASSERT_TRUE(dlg.Create(kFieldDlg, nullptr));
  // In this direction the pair has nothing to refuse, but it sets the edit's length limit to 8.
  dlg.UpdateData(FALSE);
  EXPECT_EQ(dynamic_cast<CEdit*>(dlg.GetDlgItem(kField))->GetLimitText(), 8u);
  struct Case {
    const char* text;
    bool ok;
    const char* shown;
  };
  const Case cases[] = {{"", false, "8052"}, {"A&B", true, ""}, {"A B", false, "8050"}};
  for (const Case& c : cases) {
    // Messages add up over the cases, so the list is emptied for the count of one below to hold.
    msgs.shown.clear();
    dlg.SetDlgItemText(kField, c.text);
    EXPECT_EQ(dlg.UpdateData(TRUE) != FALSE, c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(dlg.m_name, c.text);
      EXPECT_TRUE(msgs.shown.empty());
    } else {
      ASSERT_EQ(msgs.shown.size(), 1u) << c.text;
      EXPECT_EQ(msgs.shown[0], c.shown);
      EXPECT_EQ(msgs.displays.back(), vrt::kTitleNone);
      EXPECT_EQ(msgs.owners.back(), &dlg) << "the dialog owns its field's message";
    }
  }
  dlg.DestroyWindow();
}

// ---- keystroke filters ------------------------------------------------------

template <class Edit>
class FilterDlg : public CDialog {
 public:
  FilterDlg() : CDialog(kFieldDlg) { RegisterFieldDialog(); }
  // DDX_Control ties m_edit to the plain edit made from the template; without it the keys would
  // not pass through the class under test.
  void DoDataExchange(CDataExchange* pDX) override { DDX_Control(pDX, kFiltered, m_edit); }
  Edit m_edit;
};

// Returns the text that got through and the number of beeps. It uses EXPECT_TRUE on Create because
// ASSERT_TRUE cannot be used in a function that returns a value.
template <class Edit>
std::pair<std::string, int> TypeAndPaste(vrt::TestDriver& td, const std::string& typed,
                                         const std::string& pasted) {
  FilterDlg<Edit> dlg;
  EXPECT_TRUE(dlg.Create(kFieldDlg, nullptr));
  dlg.ShowWindow(SW_SHOW);
  dlg.UpdateData(FALSE);
  // The driver is shared by all calls within one test, so the count starts again for each class.
  td.beeps = 0;
  td.Type(&dlg.m_edit, typed);
  // The false makes the paste join the typed text instead of replacing it.
  td.Paste(&dlg.m_edit, pasted, false);
  std::pair<std::string, int> out{dlg.m_edit.GetWindowText(), td.beeps};
  dlg.DestroyWindow();
  return out;
}

using FilterEditTest = vrt::test::BasesTest;

TEST_F(FilterEditTest, EachClassPassesItsSetAndBeepsOnTheRest) {
  using R = std::pair<std::string, int>;
  // Typing "1-2" leaves "12" with one beep; pasting "3a*" adds the 3 and beeps for the a and the
  // "*", three in all. A paste is thus filtered character by character, not refused whole.
  EXPECT_EQ(TypeAndPaste<CNumOnlyEdit>(td, "1-2", "3a*"), R("123", 3));
  EXPECT_EQ(TypeAndPaste<CNumSplatEdit>(td, "1-*", "?2"), R("1*2", 2));
  EXPECT_EQ(TypeAndPaste<CCharCheckEdit>(td, "A b", "&*c"), R("Ab&c", 2));
  EXPECT_EQ(TypeAndPaste<CCharCheckIncludeEdit>(td, "A* b", "?,c"), R("A*b?c", 2));
  EXPECT_EQ(TypeAndPaste<CNoSpaceEdit>(td, "a b", "cd e"), R("abcde", 2));
  ASSERT_FALSE(td.beepKinds.empty());
  // The filters beep with a message-box sound, unlike the typing check with its frequency of 1000.
  EXPECT_EQ(td.beepKinds.back(), static_cast<UINT>(MB_ICONEXCLAMATION));
}

TEST_F(FilterEditTest, BackspacePasses) {
  FilterDlg<CNumOnlyEdit> dlg;
  ASSERT_TRUE(dlg.Create(kFieldDlg, nullptr));
  dlg.ShowWindow(SW_SHOW);
  dlg.UpdateData(FALSE);
  td.Type(&dlg.m_edit, "12");
  // Backspace reaches an edit as a character too, and it is no digit, so the filter has to let it
  // through expressly.
  td.PressKey(&dlg.m_edit, VK_BACK);
  EXPECT_EQ(dlg.m_edit.GetWindowText(), "1");
  EXPECT_EQ(td.beeps, 0);
  dlg.DestroyWindow();
}

}  // namespace
