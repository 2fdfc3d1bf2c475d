// Text a user brings to a field or a combo box's edit, every way it comes
// (keys of any keyboard layout, an input method, the clipboard, a drop):
// a character the client cannot hold is refused with a beep, the rest goes
// in as the user gave it, and the text read back is the text shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <memory>

#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/qtbridge.h"
#include "p2test.h"

namespace {

using Entry = vrt::TestDriver::Entry;

class TextEntry : public p2::HostTest {
 protected:
  // The text the control's widget holds, as the user sees it.
  static QString Shown(CWnd& w) {
    QWidget* widget = vrt::gui::WidgetOf(w.m_hWnd);
    if (auto* box = qobject_cast<QComboBox*>(widget)) return box->currentText();
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return line->text();
    if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) return multi->toPlainText();
    return QString();
  }
  int Changes() const {
    int n = 0;
    for (const auto& [id, code] : host.commands) n += code == EN_CHANGE || code == CBN_EDITCHANGE;
    return n;
  }
};

enum class Kind { Edit, MultiLine, Combo };

std::unique_ptr<CWnd> MakeField(Kind kind, CWnd* parent) {
  const CRect at(10, 10, 300, 120);
  if (kind == Kind::Combo) {
    auto box = std::make_unique<CComboBox>();
    if (!box->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, at, parent, 1400)) return nullptr;
    box->AddString("ALPHA");
    return box;
  }
  auto edit = std::make_unique<CEdit>();
  const DWORD style = kind == Kind::MultiLine ? ES_MULTILINE | WS_VSCROLL : ES_AUTOHSCROLL;
  if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, at, parent, 1400)) return nullptr;
  return edit;
}

// Every way in, on an edit, a multi-line edit and an editable combo box:
// keys refuse each character the client cannot hold and take the others;
// text brought whole (an input method's commit, a paste, a drop) is
// refused whole when it holds one, so the field is never left with the
// text less some of its characters. A single-line edit takes no drop, as
// on the desktop.
TEST_F(TextEntry, EveryWayInRefusesWhatTheClientCannotHoldAndTakesTheRestAsGiven) {
  struct Case {
    const char* text;   // UTF-8
    const char* keyed;  // what keys leave, UTF-8
    int keyBeeps;
  };
  const Case cases[] = {
      {"M\xC3\xBCller \xC3\xA9\xE2\x82\xAC\xC5\xA0", "M\xC3\xBCller \xC3\xA9\xE2\x82\xAC\xC5\xA0", 0},  // Müller é€Š
      {"Dvo\xC5\x99\xC3\xA1k", "Dvo\xC3\xA1k", 1},                                                  // Dvořák
      {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2", "", 6},                                   // Иванов
      {"I\xC5\x9F\xC4\xB1k", "Ik", 2},                                                                // Işık
      {"x\xF0\x9F\x98\x80y", "xy", 1},                                                                // beyond 16 bits
      {"\xE6\x97\xA5\xE6\x9C\xAC", "", 2},                                                            // 日本
  };
  const std::pair<Kind, const char*> kinds[] = {
      {Kind::Edit, "edit"}, {Kind::MultiLine, "multi-line edit"}, {Kind::Combo, "editable combo box"}};
  const std::pair<Entry, const char*> ways[] = {{Entry::Keys, "keys"},
                                                {Entry::InputMethod, "input method"},
                                                {Entry::Clipboard, "clipboard"},
                                                {Entry::Drop, "drop"}};
  for (const auto& [kind, kindName] : kinds) {
    for (const auto& [way, wayName] : ways) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kindName) + ", " + wayName + ": " + c.text);
        std::unique_ptr<CWnd> field = MakeField(kind, &host);
        ASSERT_NE(field, nullptr);
        host.commands.clear();
        const int beeps = td.beeps;
        td.Enter(field.get(), c.text, way);
        const QString given = QString::fromUtf8(c.text);
        const bool whole = vrt::gui::AllBytes(given);
        QString expected = way == Entry::Keys ? QString::fromUtf8(c.keyed) : whole ? given : QString();
        int expectedBeeps = way == Entry::Keys ? c.keyBeeps : whole ? 0 : 1;
        if (way == Entry::Drop && kind == Kind::Edit) {
          expected.clear();
          expectedBeeps = 0;
        }
        EXPECT_EQ(Shown(*field), expected);
        EXPECT_EQ(td.beeps - beeps, expectedBeeps);
        // Read back as the client's bytes, character for character: none
        // has become "?".
        const std::string read = field->GetWindowText();
        EXPECT_EQ(vrt::gui::ToQ(read), Shown(*field));
        if (expected.isEmpty()) {
          EXPECT_EQ(Changes(), 0);
        }
        field->DestroyWindow();
        p2::Pump();
      }
    }
  }
}

// A field that changes the case of what is typed screens the character
// as typed and as changed: Turkish "ı" is not taken as "I", nor "µ" as a
// Greek capital; a paste holding either is refused whole.
TEST_F(TextEntry, AFieldOfCapitalsTakesNoCharacterItCouldNotHoldAsTyped) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_UPPERCASE | ES_AUTOHSCROLL, CRect(10, 10, 300, 34), &host, 1401));
  int beeps = td.beeps;
  td.Enter(&edit, "\xC4\xB1i\xC2\xB5\xC3\x9F" "a", Entry::Keys);  // ı i µ ß a
  EXPECT_EQ(Shown(edit), QStringLiteral("ISSA"));
  EXPECT_EQ(td.beeps - beeps, 2);
  beeps = td.beeps;
  td.Enter(&edit, "\xC4\xB1i", Entry::Clipboard);
  td.Enter(&edit, "\xC2\xB5", Entry::InputMethod);
  EXPECT_EQ(Shown(edit), QStringLiteral("ISSA"));
  EXPECT_EQ(td.beeps - beeps, 2);
  EXPECT_EQ(edit.GetWindowText(), "ISSA");
}

// An input method's commit that replaces text around the caret (as one
// reconverting a word does) replaces it as a paste would, screened the
// same way; what it shows while it composes is never the field's text.
TEST_F(TextEntry, AnInputMethodsReplacingCommitIsScreenedAsAPaste) {
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 300, 34), &host, 1402));
  td.Enter(&edit, "abc", Entry::Keys);
  QWidget* w = vrt::gui::WidgetOf(edit.m_hWnd);
  QInputMethodEvent composing(QString::fromUtf8("\xE6\x97\xA5"), {});
  QApplication::sendEvent(w, &composing);
  EXPECT_EQ(edit.GetWindowText(), "abc");
  const int beeps = td.beeps;
  QInputMethodEvent refused;
  refused.setCommitString(QString::fromUtf8("\xE6\x97\xA5"), -1, 1);
  QApplication::sendEvent(w, &refused);
  EXPECT_EQ(edit.GetWindowText(), "abc");
  EXPECT_EQ(td.beeps - beeps, 1);
  QInputMethodEvent taken;
  taken.setCommitString(QString::fromUtf8("\xC3\xA9"), -1, 1);
  QApplication::sendEvent(w, &taken);
  EXPECT_EQ(edit.GetWindowText(), "ab\xE9");
  EXPECT_EQ(td.beeps - beeps, 1);
}

}  // namespace
