// CEdit on QLineEdit (single line) or QPlainTextEdit (ES_MULTILINE).
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>

#include "platform/controls.h"
#include "platform/msgbox.h"
#include "platform/wndimpl.h"

using namespace vrt::gui;

namespace {

// Takes the activation of a field's window from the field (a repaint
// shows the window's new state): the toolkit's field would clear its
// selection then when it has no focus.
class ActivationKeepsSelection : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::WindowActivate) return false;
    if (auto* w = qobject_cast<QWidget*>(o)) w->update();
    return true;
  }
};

// The toolkit's own insertions into a single-line field (its own menu's
// paste, a drop, the selection's middle click, an input method) pass the
// screen of every text a user brings: one that would bring a character
// without a byte is undone whole.
class BytesOnly : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override { return FieldTakes(input) ? Acceptable : Invalid; }
};

QLineEdit* Line(HWND h) { return qobject_cast<QLineEdit*>(WidgetOf(h)); }
QPlainTextEdit* Multi(HWND h) { return qobject_cast<QPlainTextEdit*>(WidgetOf(h)); }

// Text brought whole to a field (an input method's commit, a drop, the
// selection's middle click) comes in as a paste of that text: screened
// and cut to the limit as one, at the caret.
void PasteGiven(HWND h, QString text) {
  if (h != nullptr) ::SendMessage(h, WM_PASTE, kPasteGiven, reinterpret_cast<LPARAM>(&text));
}

// An input method's commit is the field's paste of the committed text;
// the field's widget takes the rest of the event (what the method shows
// while it composes, now ended) without it. The text the commit replaces
// around the caret is selected first, for the paste to replace it. What
// the method shows while it composes is none of the field's text: its
// changes are no change of the field's (a multi-line field's document
// would report each).
template <class Base>
void TakeCommit(QWidget* field, QInputMethodEvent* e, Base base) {
  const HWND h = HandleOf(field);
  const bool composing = e->commitString().isEmpty() && e->replacementLength() == 0;
  if (composing || h == nullptr) {
    Quiet q(composing ? field : nullptr);
    base(e);
    return;
  }
  QInputMethodEvent rest(e->preeditString(), e->attributes());
  {
    Quiet q(field);
    base(&rest);
  }
  if (e->replacementLength() > 0) {
    int caret = 0;
    if (auto* l = Line(h)) caret = l->cursorPosition();
    else if (auto* m = Multi(h)) caret = m->textCursor().position();
    const int from = caret + e->replacementStart();
    ::SendMessage(h, EM_SETSEL, static_cast<WPARAM>(from), static_cast<LPARAM>(from + e->replacementLength()));
  }
  PasteGiven(h, e->commitString());
}

// A single-line field keeps its selection when the focus leaves with its
// window: deactivated, or disabled while a modal box runs (the toolkit
// would drop the selection then, and the focus come back to none).
class LineField : public QLineEdit {
 public:
  explicit LineField(QWidget* parent) : QLineEdit(parent) {
    KeepSelectionOnActivation(this);
    TakeOnlyBytes(this);
  }

 protected:
  void focusOutEvent(QFocusEvent* e) override {
    LeaveFieldKeepingSelection(this, e, [this](QFocusEvent* out) { QLineEdit::focusOutEvent(out); });
  }
  void inputMethodEvent(QInputMethodEvent* e) override {
    TakeCommit(this, e, [this](QInputMethodEvent* ev) { QLineEdit::inputMethodEvent(ev); });
  }
  // The selection's middle click pastes at the caret, which the press
  // put where it was clicked.
  void mouseReleaseEvent(QMouseEvent* e) override {
    QClipboard* cb = QApplication::clipboard();
    if (e->button() != Qt::MiddleButton || cb == nullptr || !cb->supportsSelection() || isReadOnly()) {
      QLineEdit::mouseReleaseEvent(e);
      return;
    }
    deselect();
    PasteGiven(HandleOf(this), cb->text(QClipboard::Selection));
  }
};

// A multi-line field takes every text the toolkit would insert whole (its
// paste, a drop, the selection's middle click, all at the caret the
// toolkit has placed) as its paste of that text.
class MultiField : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  void inputMethodEvent(QInputMethodEvent* e) override {
    TakeCommit(this, e, [this](QInputMethodEvent* ev) { QPlainTextEdit::inputMethodEvent(ev); });
  }
  void insertFromMimeData(const QMimeData* source) override {
    if (source != nullptr && source->hasText()) PasteGiven(HandleOf(this), source->text());
  }
  // The toolkit's drop wraps the paste in an edit of its own, which
  // reports a change though the paste made none: the paste reports its own.
  void dropEvent(QDropEvent* e) override {
    Quiet q(this);
    QPlainTextEdit::dropEvent(e);
  }
};

// Characters collected by a paste while it screens them through WM_CHAR.
HWND g_collectFor = nullptr;
QString* g_collect = nullptr;

void NotifyChange(HWND h) {
  SendCommandNotify(h, EN_UPDATE);
  if (IsWindow(h)) SendCommandNotify(h, EN_CHANGE);
}

QString TextOf(HWND h) {
  if (auto* l = Line(h)) return l->text();
  if (auto* m = Multi(h)) {
    // As it holds it (a no-break space stays one); its paragraphs are lines.
    QString text = m->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
  }
  return QString();
}

int LimitOf(HWND h) {
  QWidget* w = WidgetOf(h);
  return w ? w->property("vrt_limit").toInt() : 0;
}

void Selection(HWND h, int& start, int& end) {
  start = end = 0;
  if (auto* l = Line(h)) {
    if (l->hasSelectedText()) {
      start = l->selectionStart();
      end = start + static_cast<int>(l->selectedText().size());
    } else {
      start = end = l->cursorPosition();
    }
  } else if (auto* m = Multi(h)) {
    QTextCursor c = m->textCursor();
    start = c.selectionStart();
    end = c.selectionEnd();
  }
}

// Replaces the selection with text (no notification); true when the text changed.
bool ReplaceRaw(HWND h, const QString& text) {
  QString before = TextOf(h);
  if (auto* l = Line(h)) {
    Quiet q(l);
    l->insert(text);
  } else if (auto* m = Multi(h)) {
    Quiet q(m);
    m->textCursor().insertText(text);
  }
  return TextOf(h) != before;
}

bool IsReadOnly(HWND h) {
  if (auto* l = Line(h)) return l->isReadOnly();
  if (auto* m = Multi(h)) return m->isReadOnly();
  return true;
}

// A read-only edit is drawn on the dialog's background, as a field that
// shows a value and takes none; an editable one on the field colour.
void ShowReadOnly(QWidget* w, bool readOnly) {
  const QPalette from = w->parentWidget() != nullptr ? w->parentWidget()->palette() : QApplication::palette(w);
  QPalette pal = w->palette();
  for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    pal.setBrush(g, QPalette::Base, from.brush(g, readOnly ? QPalette::Window : QPalette::Base));
  w->setPalette(pal);
}

// Text that still fits the limit when it replaces the selection.
QString FitLimit(HWND h, const QString& text, bool* cut) {
  *cut = false;
  int limit = LimitOf(h);
  if (limit <= 0) return text;
  int s = 0;
  int e = 0;
  Selection(h, s, e);
  int room = limit - (static_cast<int>(TextOf(h).size()) - (e - s));
  if (room >= static_cast<int>(text.size())) return text;
  *cut = true;
  return room > 0 ? text.left(room) : QString();
}

}  // namespace

void vrt::gui::KeepSelectionOnActivation(QWidget* field) {
  static auto* keep = new ActivationKeepsSelection;
  if (field != nullptr) field->installEventFilter(keep);
}

bool vrt::gui::FieldTakes(const QString& text) {
  if (AllBytes(text)) return true;
  MessageBeep(MB_OK);
  return false;
}

void vrt::gui::TakeOnlyBytes(QLineEdit* field) {
  if (field != nullptr) field->setValidator(new BytesOnly(field));
}

CEdit::CEdit() = default;

BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_EDIT, std::string(), dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CEdit::CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) {
  if (cs.style & ES_MULTILINE) {
    auto* m = new MultiField(parentWidget);
    m->setReadOnly((cs.style & ES_READONLY) != 0);
    ShowReadOnly(m, (cs.style & ES_READONLY) != 0);
    m->setLineWrapMode((cs.style & WS_HSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    m->setVerticalScrollBarPolicy((cs.style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m->setTabChangesFocus(true);
    m->setContextMenuPolicy(Qt::DefaultContextMenu);
    m->setPlainText(ToQ(cs.lpszName));
    return m;
  }
  auto* l = new LineField(parentWidget);
  l->setMaxLength(1 << 24);
  l->setReadOnly((cs.style & ES_READONLY) != 0);
  ShowReadOnly(l, (cs.style & ES_READONLY) != 0);
  if (cs.style & ES_PASSWORD) l->setEchoMode(QLineEdit::Password);
  if (cs.style & ES_CENTER) l->setAlignment(Qt::AlignHCenter);
  if (cs.style & ES_RIGHT) l->setAlignment(Qt::AlignRight);
  l->setDragEnabled(false);
  l->setAcceptDrops(false);
  l->setText(ToQ(cs.lpszName));
  return l;
}

void CEdit::InitWidget() {
  HWND h = m_hWnd;
  if (auto* l = Line(h)) {
    QObject::connect(l, &QLineEdit::textChanged, l, [h, l](const QString&) {
      if (!IsQuiet(l)) NotifyChange(h);
    });
  } else if (auto* m = Multi(h)) {
    QObject::connect(m, &QPlainTextEdit::textChanged, m, [h, m] {
      if (!IsQuiet(m)) NotifyChange(h);
    });
  }
}

LRESULT CEdit::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND h = m_hWnd;
  QWidget* w = GetWidget();
  if (w == nullptr) return CWnd::DefWindowProc(message, wParam, lParam);
  switch (message) {
    case WM_SETTEXT: {
      QString text = ToQ(lParam ? reinterpret_cast<const char*>(lParam) : "");
      if (auto* l = Line(h)) {
        Quiet q(l);
        l->setText(text);
        l->setCursorPosition(0);
      } else if (auto* m = Multi(h)) {
        Quiet q(m);
        m->setPlainText(text);  // shown from its beginning
      }
      NotifyChange(h);
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* out = reinterpret_cast<std::string*>(lParam);
      if (out == nullptr) return 0;
      *out = FromQ(TextOf(h));
      return static_cast<LRESULT>(out->size());
    }
    case WM_CHAR: {
      const auto ch = static_cast<char32_t>(wParam);
      if (g_collectFor == h && g_collect != nullptr) {
        if (ch >= 0x20) g_collect->append(QString::fromUcs4(&ch, 1));
        return 0;
      }
      if (IsReadOnly(h)) return 0;
      if (ch == 0x08) {
        QString before = TextOf(h);
        if (auto* l = Line(h)) {
          Quiet q(l);
          l->backspace();
        } else if (auto* m = Multi(h)) {
          Quiet q(m);
          QTextCursor c = m->textCursor();
          c.deletePreviousChar();
          m->setTextCursor(c);
        }
        if (TextOf(h) != before) NotifyChange(h);
        return 0;
      }
      if (ch < 0x20) return 0;
      if ((GetStyle() & ES_NUMBER) && !(ch >= '0' && ch <= '9')) {
        MessageBeep(MB_OK);
        return 0;
      }
      const QString typed = QString::fromUcs4(&ch, 1);
      QString text = typed;
      if (GetStyle() & ES_UPPERCASE) text = text.toUpper();
      if (GetStyle() & ES_LOWERCASE) text = text.toLower();
      // A character the text could not carry to the server is refused,
      // as typed and as the field's case makes it ("µ" has no capital
      // with a byte).
      if (!FieldTakes(typed) || !FieldTakes(text)) return 0;
      bool cut = false;
      QString fits = FitLimit(h, text, &cut);
      if (cut) {
        SendCommandNotify(h, EN_MAXTEXT);
        return 0;
      }
      if (ReplaceRaw(h, fits)) NotifyChange(h);
      return 0;
    }
    case WM_PASTE: {
      if (IsReadOnly(h)) return 0;
      QString src;
      if (wParam == kPasteGiven && lParam != 0)
        src = *reinterpret_cast<const QString*>(lParam);
      else if (QClipboard* cb = QApplication::clipboard())
        src = cb->text();
      if (Line(h) != nullptr) {
        // A single-line field takes the first line.
        int nl = src.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        if (nl >= 0) src = src.left(nl);
      }
      // A text holding a character the client cannot hold is refused
      // whole: the field stays as it was, rather than take the text with
      // a part of it missing.
      if (!FieldTakes(src)) return 0;
      // Every character passes the keystroke filter as if typed.
      QString accepted;
      HWND prevFor = g_collectFor;
      QString* prevBuf = g_collect;
      g_collectFor = h;
      g_collect = &accepted;
      for (char32_t cp : src.toUcs4()) {
        if (!IsWindow(h)) break;
        ::SendMessage(h, WM_CHAR, cp, 0);
      }
      g_collectFor = prevFor;
      g_collect = prevBuf;
      if (!IsWindow(h) || accepted.isEmpty()) return 0;
      if (GetStyle() & ES_UPPERCASE) accepted = accepted.toUpper();
      if (GetStyle() & ES_LOWERCASE) accepted = accepted.toLower();
      if (!FieldTakes(accepted)) return 0;
      bool cut = false;
      QString fits = FitLimit(h, accepted, &cut);
      if (cut) SendCommandNotify(h, EN_MAXTEXT);
      if (IsWindow(h) && ReplaceRaw(h, fits)) NotifyChange(h);
      return 0;
    }
    case WM_CUT:
    case WM_CLEAR: {
      if (IsReadOnly(h)) return 0;
      QString before = TextOf(h);
      if (auto* l = Line(h)) {
        Quiet q(l);
        if (message == WM_CUT) l->cut(); else l->del();
      } else if (auto* m = Multi(h)) {
        Quiet q(m);
        if (message == WM_CUT) m->cut(); else m->textCursor().removeSelectedText();
      }
      if (TextOf(h) != before) NotifyChange(h);
      return 0;
    }
    case WM_COPY:
      if (auto* l = Line(h)) {
        if (l->echoMode() == QLineEdit::Normal) l->copy();
      } else if (auto* m = Multi(h)) {
        m->copy();
      }
      return 0;
    case WM_KEYDOWN: {
      InputFrame* f = CurrentInput();
      if (f == nullptr || f->target != h) return 0;
      const bool ctrl = (f->modifiers & FCONTROL) != 0;
      const bool shift = (f->modifiers & FSHIFT) != 0;
      const bool alt = (f->modifiers & FALT) != 0;
      if ((ctrl && !alt && wParam == 'V') || (shift && !ctrl && wParam == VK_INSERT)) {
        ::SendMessage(h, WM_PASTE, 0, 0);
        return 0;
      }
      if ((ctrl && !alt && wParam == 'X') || (shift && !ctrl && wParam == VK_DELETE)) {
        ::SendMessage(h, WM_CUT, 0, 0);
        return 0;
      }
      if (!ctrl && !alt && !shift && wParam == VK_DELETE) {
        // Delete: the selection, else the character after the caret.
        int s = 0;
        int e = 0;
        Selection(h, s, e);
        if (s == e) SetSel(s, s + 1, TRUE);
        ::SendMessage(h, WM_CLEAR, 0, 0);
        return 0;
      }
      if ((ctrl || alt) && !f->altGr) {
        f->passToWidget = true;  // copy, select all, undo...
        return 0;
      }
      return CWnd::DefWindowProc(message, wParam, lParam);
    }
    case WM_SETFOCUS:
      SendCommandNotify(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      SendCommandNotify(h, EN_KILLFOCUS);
      return 0;
    case WM_CONTEXTMENU: {
      QMenu menu;
      const bool ro = IsReadOnly(h);
      QAction* cutA = menu.addAction(QStringLiteral("Cu&t"));
      QAction* copyA = menu.addAction(QStringLiteral("&Copy"));
      QAction* pasteA = menu.addAction(QStringLiteral("&Paste"));
      QAction* allA = menu.addAction(QStringLiteral("Select &All"));
      cutA->setEnabled(!ro);
      pasteA->setEnabled(!ro);
      QAction* chosen = menu.exec(QPoint(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))),
                                         static_cast<short>(HIWORD(static_cast<std::uintptr_t>(lParam)))));
      if (!IsWindow(h)) return 0;
      if (chosen == cutA) ::SendMessage(h, WM_CUT, 0, 0);
      else if (chosen == copyA) ::SendMessage(h, WM_COPY, 0, 0);
      else if (chosen == pasteA) ::SendMessage(h, WM_PASTE, 0, 0);
      else if (chosen == allA) SetSel(0, -1);
      return 0;
    }
    case EM_SETSEL:
      SetSel(static_cast<int>(wParam), static_cast<int>(lParam));
      return 0;
    case EM_GETSEL: {
      int s = 0;
      int e = 0;
      Selection(h, s, e);
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(s), static_cast<WORD>(e)));
    }
    case EM_REPLACESEL:
      ReplaceSel(lParam ? reinterpret_cast<const char*>(lParam) : "", static_cast<BOOL>(wParam));
      return 0;
    case EM_SCROLLCARET:
      if (auto* m = Multi(h)) m->ensureCursorVisible();
      return TRUE;  // a single-line field keeps its caret in view by itself
    case EM_LIMITTEXT:
      LimitText(static_cast<int>(wParam));
      return 0;
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

void CEdit::SetSel(int nStartChar, int nEndChar, BOOL bNoScroll) {
  HWND h = m_hWnd;
  const int len = static_cast<int>(TextOf(h).size());
  if (nStartChar == -1) {
    // Removes the selection, leaves the caret.
    if (auto* l = Line(h)) l->deselect();
    if (auto* m = Multi(h)) {
      QTextCursor c = m->textCursor();
      c.clearSelection();
      m->setTextCursor(c);
    }
    return;
  }
  int s = std::clamp(nStartChar, 0, len);
  int e = nEndChar < 0 ? len : std::clamp(nEndChar, 0, len);
  if (auto* l = Line(h)) {
    if (s == e) {
      l->setCursorPosition(s);
      l->deselect();
    } else {
      l->setSelection(s, e - s);
    }
  } else if (auto* m = Multi(h)) {
    QTextCursor c = m->textCursor();
    c.setPosition(s);
    c.setPosition(e, QTextCursor::KeepAnchor);
    m->setTextCursor(c);
    if (!bNoScroll) m->ensureCursorVisible();
  }
}

void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
  int s = static_cast<short>(LOWORD(dwSelection));
  int e = static_cast<short>(HIWORD(dwSelection));
  SetSel(s, e, bNoScroll);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const { Selection(m_hWnd, nStartChar, nEndChar); }

DWORD CEdit::GetSel() const {
  int s = 0;
  int e = 0;
  Selection(m_hWnd, s, e);
  return MAKELONG(static_cast<WORD>(s), static_cast<WORD>(e));
}

void CEdit::ReplaceSel(const std::string& text, BOOL) {
  if (ReplaceRaw(m_hWnd, ToQ(text))) NotifyChange(m_hWnd);
}

void CEdit::LimitText(int nChars) {
  if (QWidget* w = GetWidget()) w->setProperty("vrt_limit", nChars < 0 ? 0 : nChars);
}

UINT CEdit::GetLimitText() const {
  int l = LimitOf(m_hWnd);
  return l > 0 ? static_cast<UINT>(l) : 0x7FFFFFFEu;
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly) {
  if (auto* l = Line(m_hWnd)) l->setReadOnly(bReadOnly != FALSE);
  else if (auto* m = Multi(m_hWnd)) m->setReadOnly(bReadOnly != FALSE);
  else return FALSE;
  ShowReadOnly(GetWidget(), bReadOnly != FALSE);
  ModifyStyle(bReadOnly ? 0 : ES_READONLY, bReadOnly ? ES_READONLY : 0);
  return TRUE;
}

void CEdit::SetPasswordChar(char ch) {
  if (auto* l = Line(m_hWnd)) l->setEchoMode(ch ? QLineEdit::Password : QLineEdit::Normal);
}

int CEdit::GetLineCount() const {
  if (auto* m = Multi(m_hWnd)) return m->document()->blockCount();
  return GetWidget() ? 1 : 0;
}

void CEdit::Clear() { ::SendMessage(m_hWnd, WM_CLEAR, 0, 0); }
void CEdit::Copy() { ::SendMessage(m_hWnd, WM_COPY, 0, 0); }
void CEdit::Cut() { ::SendMessage(m_hWnd, WM_CUT, 0, 0); }
void CEdit::Paste() { ::SendMessage(m_hWnd, WM_PASTE, 0, 0); }

BOOL CEdit::Undo() {
  QString before = TextOf(m_hWnd);
  if (auto* l = Line(m_hWnd)) {
    Quiet q(l);
    l->undo();
  } else if (auto* m = Multi(m_hWnd)) {
    Quiet q(m);
    m->undo();
  }
  if (TextOf(m_hWnd) != before) NotifyChange(m_hWnd);
  return TRUE;
}

BOOL CEdit::CanUndo() const {
  if (auto* l = Line(m_hWnd)) return l->isUndoAvailable();
  if (auto* m = Multi(m_hWnd)) return m->document()->isUndoAvailable();
  return FALSE;
}

BOOL CEdit::GetModify() const {
  if (auto* l = Line(m_hWnd)) return l->isModified();
  if (auto* m = Multi(m_hWnd)) return m->document()->isModified();
  return FALSE;
}

void CEdit::SetModify(BOOL bModified) {
  if (auto* l = Line(m_hWnd)) l->setModified(bModified != FALSE);
  else if (auto* m = Multi(m_hWnd)) m->document()->setModified(bModified != FALSE);
}
