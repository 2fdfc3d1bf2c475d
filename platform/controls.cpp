// CButton, CStatic and CListBox.
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QKeyEvent>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <strings.h>

#include "platform/controls.h"
#include "platform/listboxfill.h"
#include "platform/resource.h"
#include "platform/typeahead.h"
#include "platform/wndimpl.h"

using namespace vrt::gui;

namespace {

// Reads the type from the window record rather than from the widget, so a type set later by
// BM_SETSTYLE counts from the next click on. A window without a record passes for a plain push
// button.
DWORD ButtonType(HWND h) {
  WindowRec* r = Rec(h);
  return r ? (r->style & BS_TYPEMASK) : BS_PUSHBUTTON;
}

// The class is compared first because the low style bits are shared by the window classes: the
// same value in a static or a list box means something else. Both radio types count, automatic or
// not.
bool IsRadio(HWND h) {
  WindowRec* r = Rec(h);
  if (r == nullptr || strcasecmp(r->className.c_str(), WC_BUTTON) != 0) return false;
  DWORD t = r->style & BS_TYPEMASK;
  return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON;
}

// The radio buttons of the group a button belongs to (its siblings from the
// group start to before the next one).
std::vector<HWND> RadioGroup(HWND h) {
  // The result is in sibling order and includes h itself if it is a radio button; siblings of
  // other kinds inside the group are passed over, not taken as its end. With children A
  // (WS_GROUP), B, C (WS_GROUP) and h = B, the walk back stops at A, the walk forward stops before
  // C, and A and B are returned. Without a parent the result is empty.
  std::vector<HWND> out;
  WindowRec* r = Rec(h);
  WindowRec* p = r ? Rec(r->parent) : nullptr;
  if (p == nullptr) return out;
  const auto& sib = p->children;
  auto it = std::find(sib.begin(), sib.end(), h);
  if (it == sib.end()) return out;
  size_t pos = static_cast<size_t>(it - sib.begin());
  size_t first = pos;
  while (first > 0 && !(Rec(sib[first])->style & WS_GROUP)) --first;
  for (size_t i = first; i < sib.size(); ++i) {
    // The test starts after the first member, since that one normally carries WS_GROUP itself and
    // would end the group at once.
    if (i > first && (Rec(sib[i])->style & WS_GROUP)) break;
    if (IsRadio(sib[i])) out.push_back(sib[i]);
  }
  return out;
}

// Takes an icon number written as "#12" or "12" and gives 12. An empty text or one with anything
// but digits after the optional '#' gives 0.
UINT IconIdOf(const std::string& text) {
  std::string t = text;
  if (!t.empty() && t[0] == '#') t.erase(0, 1);
  if (t.empty() || t.find_first_not_of("0123456789") != std::string::npos) return 0;
  return static_cast<UINT>(std::stoul(t));
}

}  // namespace

namespace {

// A button shows its mnemonic underlined; the key is the dialog's to
// handle (IsDialogMessage), not a shortcut of the toolkit's.
void NoToolkitShortcut(QAbstractButton* b) { b->setShortcut(QKeySequence()); }

// A label that shows its mnemonic underlined: the toolkit's labels do so
// only with a buddy, and then take the key themselves. Its text is the
// display form (for its size), the mnemonic form is drawn.
class StaticLabel : public QLabel {
 public:
  explicit StaticLabel(QWidget* parent) : QLabel(parent) {}
  // When both forms are equal there is nothing to underline, and mnemonic_ stays empty so that
  // paintEvent leaves the drawing to QLabel. The explicit update() matters when only the
  // underlined letter moves: the shown text is then the same and setText alone need not repaint.
  void SetTexts(const QString& shown, const QString& withMnemonic) {
    mnemonic_ = withMnemonic == shown ? QString() : withMnemonic;
    setText(shown);
    update();
  }

 protected:
  // A label with a picture or without a mnemonic is painted by QLabel. Otherwise the frame is
  // drawn first and then the text, in the same room and with the same alignment and wrapping as
  // QLabel would use, so that a label looks alike on both paths.
  void paintEvent(QPaintEvent* e) override {
    if (mnemonic_.isEmpty() || !pixmap().isNull()) {
      QLabel::paintEvent(e);
      return;
    }
    QPainter p(this);
    drawFrame(&p);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    int flags = int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::TextShowMnemonic;
    if (wordWrap()) flags |= Qt::TextWordWrap;
    style()->drawItemText(&p, room, flags, palette(), isEnabled(), mnemonic_, foregroundRole());
  }

 private:
  QString mnemonic_;
};

}  // namespace

// ---- CButton -------------------------------------------------------------------

CButton::CButton() = default;

BOOL CButton::Create(const std::string& caption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_BUTTON, caption, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// The type bits of the style choose the widget class here, once; a later BM_SETSTYLE does not
// replace the widget. InitWidget and DefWindowProc find out by casts which kind they have.
QWidget* CButton::CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) {
  const QString text = MnemonicText(cs.lpszName);
  switch (cs.style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
      auto* b = new QCheckBox(text, parentWidget);
      NoToolkitShortcut(b);
      DWORD t = cs.style & BS_TYPEMASK;
      b->setTristate(t == BS_3STATE || t == BS_AUTO3STATE);
      return b;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
      auto* b = new QRadioButton(text, parentWidget);
      NoToolkitShortcut(b);
      // The toolkit's own exclusion would cover all radio buttons of the parent, without regard to
      // WS_GROUP, and would refuse to uncheck the checked one. The click handler in InitWidget
      // does the exclusion by group instead, and needs to be able to clear buttons.
      b->setAutoExclusive(false);
      return b;
    }
    case BS_GROUPBOX: {
      // A group box has no QAbstractButton behind it, so its title gets the display form, and the
      // code for buttons below skips it.
      auto* g = new QGroupBox(DisplayText(cs.lpszName), parentWidget);
      g->setFocusPolicy(Qt::NoFocus);
      return g;
    }
    default: {
      auto* b = new QPushButton(text, parentWidget);
      NoToolkitShortcut(b);
      // With auto-default on, a push button in a dialog could become the default one by taking the
      // focus; here the style alone decides, now and in BM_SETSTYLE.
      b->setAutoDefault(false);
      b->setDefault((cs.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
      return b;
    }
  }
}

// The handler settles the check state first and notifies last, so a parent that calls GetCheck
// while handling BN_CLICKED reads the final state. Automatic check boxes need no branch, as the
// toolkit has already changed them when clicked is emitted. The button is also the connection's
// context, so the handler goes away with it.
void CButton::InitWidget() {
  HWND h = m_hWnd;
  auto* b = qobject_cast<QAbstractButton*>(GetWidget());
  if (b == nullptr) return;
  QObject::connect(b, &QAbstractButton::clicked, b, [h, b](bool) {
    if (IsQuiet(b)) return;
    DWORD t = ButtonType(h);
    if (t == BS_AUTORADIOBUTTON) {
      Quiet q(b);
      // Without the toolkit's exclusion, a click on a radio button that is already checked has
      // just unchecked it; this puts the check back.
      b->setChecked(true);
      for (HWND o : RadioGroup(h)) {
        if (o == h) continue;
        if (auto* ob = qobject_cast<QAbstractButton*>(WidgetOf(o))) {
          // Every other button gets its own Quiet, since the one on b does not cover its siblings.
          Quiet qo(ob);
          ob->setChecked(false);
        }
      }
    } else if (t == BS_RADIOBUTTON || t == BS_CHECKBOX || t == BS_3STATE) {
      // Buttons that are not automatic keep their state; the owner sets it.
      Quiet q(b);
      b->setChecked(!b->isChecked());
    }
    SendCommandNotify(h, BN_CLICKED);
  });
}

// The class's messages are turned into calls on the widget here. Both casts are looked at case by
// case: b is null for a group box, which therefore reports itself unchecked and ignores clicks.
LRESULT CButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  QWidget* w = GetWidget();
  auto* b = qobject_cast<QAbstractButton*>(w);
  switch (message) {
    case WM_SETTEXT: {
      // The base class handles the new text first; the widget's caption is then set from the same
      // text, with a null lParam taken as an empty one.
      CWnd::DefWindowProc(message, wParam, lParam);
      const std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      if (b) {
        b->setText(MnemonicText(text));
        // Setting a text with a mnemonic makes the toolkit create its shortcut anew, so it has to
        // be removed after each setText, not just at creation.
        NoToolkitShortcut(b);
      }
      if (auto* g = qobject_cast<QGroupBox*>(w)) g->setTitle(DisplayText(text));
      return TRUE;
    }
    case BM_GETCHECK:
      if (auto* c = qobject_cast<QCheckBox*>(w)) {
        // The partial state is asked for first because isChecked() is true for it as well; the
        // other way round it would be reported as BST_CHECKED.
        return c->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE : c->isChecked() ? BST_CHECKED : BST_UNCHECKED;
      }
      return (b && b->isCheckable() && b->isChecked()) ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK: {
      Quiet q(w);
      if (auto* c = qobject_cast<QCheckBox*>(w)) {
        // BST_INDETERMINATE needs a box with three states. On a two-state box it falls through to
        // the test for nonzero and checks the box.
        c->setCheckState(wParam == BST_INDETERMINATE && c->isTristate() ? Qt::PartiallyChecked
                                                                         : wParam ? Qt::Checked : Qt::Unchecked);
      } else if (b && b->isCheckable()) {
        b->setChecked(wParam != 0);
      }
      return 0;
    }
    case BM_GETSTATE: {
      // The check value fills the low bits and the flags are added above it: a checked button that
      // has the focus but is not pressed gives 1 | 8 = 9.
      LRESULT s = DefWindowProc(BM_GETCHECK, 0, 0);
      if (b && b->isDown()) s |= 0x0004;
      if (w && w->hasFocus()) s |= 0x0008;
      return s;
    }
    case BM_SETSTATE:
      if (b) b->setDown(wParam != 0);
      return 0;
    case BM_CLICK:
      // click() emits the same signal as the mouse, so the handler in InitWidget runs and
      // BN_CLICKED is sent. A disabled button does nothing.
      if (b && b->isEnabled()) b->click();
      return 0;
    case BM_SETSTYLE: {
      WindowRec* r = Rec(m_hWnd);
      // Only the type bits are replaced; WS_GROUP and the other styles stay, and RadioGroup goes
      // on relying on them. Of the widget itself, just the default mark of a push button follows
      // the new type.
      if (r) r->style = (r->style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
      if (auto* p = qobject_cast<QPushButton*>(w)) p->setDefault((wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return 0;
    default:
      return CWnd::DefWindowProc(message, wParam, lParam);
  }
}

// The accessors go through messages, so a call from C++ and a message sent to the handle end in
// the same case of DefWindowProc.
int CButton::GetCheck() const { return static_cast<int>(::SendMessage(m_hWnd, BM_GETCHECK, 0, 0)); }
void CButton::SetCheck(int nCheck) { ::SendMessage(m_hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0); }
UINT CButton::GetState() const { return static_cast<UINT>(::SendMessage(m_hWnd, BM_GETSTATE, 0, 0)); }
void CButton::SetState(BOOL bHighlight) { ::SendMessage(m_hWnd, BM_SETSTATE, static_cast<WPARAM>(bHighlight), 0); }
UINT CButton::GetButtonStyle() const { return ButtonType(m_hWnd); }
void CButton::SetButtonStyle(UINT nStyle, BOOL) { ::SendMessage(m_hWnd, BM_SETSTYLE, nStyle, 0); }
void CButton::Click() { ::SendMessage(m_hWnd, BM_CLICK, 0, 0); }

// The pixmap cannot be turned back into a handle, so the handle is kept as a property of the
// widget. That is where the previous icon returned here comes from; before the first call the
// property is unset and reads as null. The picture is asked for at 16 by 16.
HICON CButton::SetIcon(HICON hIcon) {
  auto* b = qobject_cast<QAbstractButton*>(GetWidget());
  if (b == nullptr) return nullptr;
  HICON old = reinterpret_cast<HICON>(b->property("vrt_icon").toULongLong());
  QPixmap pm = ResourcePixmap(AfxGetIconId(hIcon), 16, 16);
  b->setIcon(QIcon(pm));
  b->setProperty("vrt_icon", QVariant::fromValue<qulonglong>(reinterpret_cast<std::uintptr_t>(hIcon)));
  return old;
}

// ---- CStatic ----------------------------------------------------------------------

CStatic::CStatic() = default;

BOOL CStatic::Create(const std::string& text, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_STATIC, text, dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

// For SS_ICON the window name is an icon number, not a text to show. All other types get the text
// in both forms, with SS_NOPREFIX passed on to both so that they treat '&' alike.
QWidget* CStatic::CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* l = new StaticLabel(parentWidget);
  // Plain text keeps a caption with angle brackets from being taken for markup.
  l->setTextFormat(Qt::PlainText);
  DWORD t = cs.style & SS_TYPEMASK;
  if (t == SS_ICON) {
    UINT id = IconIdOf(cs.lpszName);
    l->setPixmap(ResourcePixmap(id, 32, 32));
    // The handle is stored along with the picture, so GetIcon, and the first SetIcon, return the
    // icon the control was created with.
    l->setProperty("vrt_icon", QVariant::fromValue<qulonglong>(reinterpret_cast<std::uintptr_t>(AfxLoadIcon(id))));
  } else {
    l->SetTexts(DisplayText(cs.lpszName, (cs.style & SS_NOPREFIX) != 0),
                MnemonicText(cs.lpszName, (cs.style & SS_NOPREFIX) != 0));
    if (t == SS_CENTER) l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    if (t == SS_RIGHT) l->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Left-aligned text is centred vertically, while centred and right-aligned text starts at the
    // top. Types not named here keep the label's default alignment.
    if (t == SS_LEFT) l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  }
  if (cs.style & SS_SUNKEN) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // Set after SS_SUNKEN on purpose of order: with both styles the etched line replaces the panel.
  if (t == SS_ETCHEDHORZ) l->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  return l;
}

void CStatic::InitWidget() {}

LRESULT CStatic::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  auto* l = qobject_cast<QLabel*>(GetWidget());
  if (message == WM_SETTEXT && l != nullptr) {
    CWnd::DefWindowProc(message, wParam, lParam);
    // A new text for an icon control goes to the base class alone; drawing it would replace the
    // picture.
    if ((GetStyle() & SS_TYPEMASK) != SS_ICON) {
      const std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      const bool noPrefix = (GetStyle() & SS_NOPREFIX) != 0;
      // StaticLabel declares no meta-object of its own, so qobject_cast could not tell it from a
      // plain QLabel; dynamic_cast can.
      if (auto* s = dynamic_cast<StaticLabel*>(l))
        s->SetTexts(DisplayText(text, noPrefix), MnemonicText(text, noPrefix));
      else
        l->setText(DisplayText(text, noPrefix));
    }
    return TRUE;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

HICON CStatic::SetIcon(HICON hIcon) {
  auto* l = qobject_cast<QLabel*>(GetWidget());
  if (l == nullptr) return nullptr;
  // The old handle has to be read before the property is overwritten below.
  HICON old = GetIcon();
  QPixmap pm = ResourcePixmap(AfxGetIconId(hIcon), 32, 32);
  // An icon without a picture empties the label, yet its handle is still stored, and GetIcon will
  // return it.
  if (pm.isNull())
    l->clear();
  else
    l->setPixmap(pm);
  l->setProperty("vrt_icon", QVariant::fromValue<qulonglong>(reinterpret_cast<std::uintptr_t>(hIcon)));
  return old;
}

HICON CStatic::GetIcon() const {
  auto* l = qobject_cast<QLabel*>(GetWidget());
  if (l == nullptr) return nullptr;
  return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(l->property("vrt_icon").toULongLong()));
}

// ---- type-ahead ----------------------------------------------------------------------

namespace vrt::gui {

namespace {
// An empty function means that no clock was set, and TypeAheadNow then uses the steady clock.
std::function<std::uint64_t()>& TypeAheadClock() {
  static std::function<std::uint64_t()> clock;
  return clock;
}
}  // namespace

// Milliseconds from an arbitrary start: good for differences, not for the time of day. The steady
// clock does not jump when the system time is changed.
std::uint64_t TypeAheadNow() {
  if (const auto& clock = TypeAheadClock()) return clock();
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// Passing an empty function brings the steady clock back.
void SetTypeAheadClock(std::function<std::uint64_t()> clock) { TypeAheadClock() = std::move(clock); }

// Returns the row to go to, or -1 if none begins with what was typed. Take Anna, Sam, Sara, Sue
// with Anna current: "s" goes to Sam; a quick "a" makes "sa", which Sam still meets, so the row
// stays; "r" makes "sar" and goes to Sara. Pressing "s" twice instead steps from Sam to Sara.
int TypeAhead::Key(char c, std::uint64_t now, int count, int current,
                   const std::function<std::string(int)>& textOf) {
  // The test for a clock that went back comes before the subtraction, which is unsigned and would
  // wrap to a huge pause. A pause of exactly kPauseMs still continues the text.
  if (typed_.empty() || now < last_ || now - last_ > kPauseMs) typed_.clear();
  typed_ += c;
  last_ = now;
  // The character is remembered even when the list is empty.
  if (count <= 0) return -1;
  const auto folded = [](char t) { return std::tolower(static_cast<unsigned char>(t)); };
  const bool repeated =
      std::all_of(typed_.begin(), typed_.end(), [&](char t) { return folded(t) == folded(typed_[0]); });
  // One letter repeated means "the next entry with this letter", so the search text shrinks to
  // that letter. A single character counts as repeated too. It follows that "aa" steps through the
  // entries with "a" and does not look for one that begins with "Aa".
  const std::string want = repeated ? typed_.substr(0, 1) : typed_;
  // A repeated letter starts after the current row, so that it moves on; a longer text starts at
  // the current row, which may still match. After the last row, current + 1 equals count and the
  // remainder below wraps it to 0.
  const int from = current < 0 ? 0 : (repeated ? current + 1 : current);
  for (int k = 0; k < count; ++k) {
    const int i = (from + k) % count;
    const std::string text = textOf(i);
    if (text.size() >= want.size() && strncasecmp(text.c_str(), want.c_str(), want.size()) == 0) return i;
  }
  return -1;
}

}  // namespace vrt::gui

// ---- CListBox ----------------------------------------------------------------------

namespace {

// The list box's widget: a typed character goes to the next item that
// begins with it (and what was typed just before it); the selection
// follows as the arrow keys move it in the box's style: a single or
// extended selection selects the item alone, a multiple selection only
// moves the caret.
class ListBoxWidget : public QListWidget {
 public:
  explicit ListBoxWidget(QWidget* parent) : QListWidget(parent) {}
  // The toolkit's own search keeps time by the wall clock: the box's does.
  void keyboardSearch(const QString&) override {}

 protected:
  // Takes plain single-byte characters for the type-ahead; keys without text, characters of
  // several bytes and combinations with Ctrl or Alt go to the toolkit. No Quiet is held here, so a
  // selection changed by typing notifies the parent like one made with the arrow keys.
  void keyPressEvent(QKeyEvent* e) override {
    const std::string typed = FromQ(e->text());
    const std::uint64_t now = TypeAheadNow();
    // Space stays the box's own key (it toggles an item of a multiple
    // selection), also right after a name was typed.
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && typed.size() == 1 && typed[0] != ' ' &&
        typeAhead_.Takes(typed[0], now)) {
      const int to = typeAhead_.Key(typed[0], now, count(), currentRow(),
                                    [this](int i) { return FromQ(item(i)->text()); });
      if (to >= 0) {
        const bool caretOnly = selectionMode() == QAbstractItemView::MultiSelection;
        selectionModel()->setCurrentIndex(model()->index(to, 0), caretOnly ? QItemSelectionModel::NoUpdate
                                                                             : QItemSelectionModel::ClearAndSelect);
        scrollToItem(item(to));
      }
      // The key is used up even when no item matches, so it does not travel on to the parent
      // widget.
      e->accept();
      return;
    }
    QListWidget::keyPressEvent(e);
  }

 private:
  TypeAhead typeAhead_;
};

// Null when the handle has no widget or one of another kind; the CListBox methods test for it
// before they do anything else.
QListWidget* List(HWND h) { return qobject_cast<QListWidget*>(WidgetOf(h)); }
// An extended selection counts as multiple too.
bool MultiSel(const QListWidget* l) { return l->selectionMode() != QAbstractItemView::SingleSelection; }

// Selects or clears the items first to last in one change of the
// selection (item by item, each change would be merged into a selection
// grown by one range per item: a long list would take quadratic time).
void SelectRange(QListWidget* l, int first, int last, bool select) {
  // The ends are cut to the list: -5 to 100 in a list of ten becomes 0 to 9. In an empty list last
  // becomes -1, and the function returns, as it does for a range given backwards.
  first = std::max(first, 0);
  last = std::min(last, l->count() - 1);
  if (first > last) return;
  const QItemSelection range(l->model()->index(first, 0), l->model()->index(last, 0));
  l->selectionModel()->select(range, select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

// The selected items in list order, read from the selection's ranges once
// (asking item by item would search the ranges for each).
std::vector<int> SelectedRows(const QListWidget* l) {
  std::vector<int> out;
  const QItemSelectionModel* sm = l->selectionModel();
  if (sm == nullptr) return out;
  // The ranges come in no particular order. Marking the rows first and then walking the list gives
  // ascending rows: ranges 7-8 and 2-3 give 2, 3, 7, 8.
  std::vector<char> on(static_cast<std::size_t>(l->count()), 0);
  for (const QItemSelectionRange& r : sm->selection()) {
    if (r.parent().isValid()) continue;
    for (int row = std::max(r.top(), 0); row <= r.bottom() && row < l->count(); ++row) {
      on[static_cast<std::size_t>(row)] = 1;
    }
  }
  for (int row = 0; row < l->count(); ++row) {
    // As QListWidgetItem::isSelected: an item that cannot be selected is not.
    if (on[static_cast<std::size_t>(row)] != 0 &&
        (l->item(row)->flags() & (Qt::ItemIsSelectable | Qt::ItemIsEnabled)) ==
            (Qt::ItemIsSelectable | Qt::ItemIsEnabled)) {
      out.push_back(row);
    }
  }
  return out;
}
}  // namespace

CListBox::CListBox() = default;

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_LISTBOX, std::string(), dwStyle | WS_CHILD, rect, pParentWnd, nID);
}

QWidget* CListBox::CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* l = new ListBoxWidget(parentWidget);
  // LBS_MULTIPLESEL is tested first and wins if both styles are set.
  if (cs.style & LBS_MULTIPLESEL)
    l->setSelectionMode(QAbstractItemView::MultiSelection);
  else if (cs.style & LBS_EXTENDEDSEL)
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  else
    l->setSelectionMode(QAbstractItemView::SingleSelection);
  // AddString finds the place of a new item itself. Sorting by the widget could move items
  // afterwards, and the index returned would no longer be the item's.
  l->setSortingEnabled(false);
  // One item is measured for all, which keeps long lists quick to lay out; SetHorizontalExtent
  // turns it off when it needs the real widths.
  l->setUniformItemSizes(true);
  return l;
}

// Both handlers stay silent while a Quiet is held on the list, which is how the methods below
// change it without notifying. LBS_NOTIFY is looked up at each event, so a change of the style in
// the record takes effect at once.
void CListBox::InitWidget() {
  HWND h = m_hWnd;
  QListWidget* l = List(h);
  if (l == nullptr) return;
  QObject::connect(l, &QListWidget::itemSelectionChanged, l, [h, l] {
    WindowRec* r = Rec(h);
    if (!IsQuiet(l) && r && (r->style & LBS_NOTIFY)) SendCommandNotify(h, LBN_SELCHANGE);
  });
  QObject::connect(l, &QListWidget::itemDoubleClicked, l, [h, l](QListWidgetItem*) {
    WindowRec* r = Rec(h);
    if (!IsQuiet(l) && r && (r->style & LBS_NOTIFY)) SendCommandNotify(h, LBN_DBLCLK);
  });
}

LRESULT CListBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
    WindowRec* r = Rec(m_hWnd);
    if (r && (r->style & LBS_NOTIFY)) SendCommandNotify(m_hWnd, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
    return 0;
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}

void CListBox::SetHorizontalExtent(int cxExtent) {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr) return;
  // A negative extent counts as 0, which also brings the uniform item size back.
  const int extent = std::max(cxExtent, 0);
  l->setProperty("vrt_hextent", extent);
  // Items of one size take the last item's width as everyone's.
  l->setUniformItemSizes(extent == 0);
  l->doItemsLayout();
}

int CListBox::GetHorizontalExtent() const {
  QListWidget* l = List(m_hWnd);
  return l != nullptr ? l->property("vrt_hextent").toInt() : 0;
}

int CListBox::GetTextExtent(const std::string& text) const {
  QListWidget* l = List(m_hWnd);
  return l != nullptr ? QFontMetrics(l->font()).horizontalAdvance(ToQ(text)) : 0;
}

int CListBox::GetCount() const {
  QListWidget* l = List(m_hWnd);
  return l ? l->count() : LB_ERR;
}

// Returns the index at which the item now stands. In a sorted list the binary search relies on the
// items already being in order without regard to case. Adding "bob" to Anna, Bob, Carl: the
// middle, Bob, is equal, so lo becomes 2; Carl is greater, so hi becomes 2; the new item goes in
// at 2, behind its equal.
int CListBox::AddString(const std::string& text) {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr) return LB_ERR;
  QString t = ToQ(text);
  int at = l->count();
  if (GetStyle() & LBS_SORT) {
    // After the last item that does not sort after the new one.
    int lo = 0;
    int hi = l->count();
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      if (QString::compare(l->item(mid)->text(), t, Qt::CaseInsensitive) <= 0)
        lo = mid + 1;
      else
        hi = mid;
    }
    at = lo;
  }
  Quiet q(l);
  l->insertItem(at, t);
  return at;
}

int CListBox::AddStrings(const std::vector<std::string>& texts, std::span<const DWORD_PTR> data) {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr) return LB_ERR;
  // Data of any other length than the texts is ignored as a whole, not applied in part.
  const bool withData = data.size() == texts.size();
  QStringList q;
  q.reserve(static_cast<qsizetype>(texts.size()));
  for (const std::string& t : texts) {
    q.push_back(IsAscii(t) ? QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())) : ToQ(t));
  }
  // order holds indexes into texts, not the texts themselves, so that the data can follow its text
  // through the sorting.
  std::vector<std::size_t> order(texts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (GetStyle() & LBS_SORT) {
    // AddString places a text after the last item that does not sort after
    // it: the texts sorted stably by the same rule, then appended.
    order = SortedWithoutCase(texts, q);
    // Comparing the smallest new text with the last item is enough, as the list is in order. If
    // the list ends in Carl, then Dan and Eve can be appended at once, while Bob cannot. A text
    // equal to the last item may be appended too, since AddString would also put it behind.
    if (!order.empty() && l->count() > 0 &&
        QString::compare(q[static_cast<qsizetype>(order.front())], l->item(l->count() - 1)->text(),
                         Qt::CaseInsensitive) < 0) {
      // They go among the items already there: one by one.
      for (std::size_t i = 0; i < texts.size(); ++i) {
        // The data is set right after its text went in, while the index is still valid: a later
        // insertion may shift the item.
        const int at = AddString(texts[i]);
        if (withData && at >= 0) SetItemData(at, data[i]);
      }
      return l->count();
    }
  }
  Quiet quiet(l);
  if (l->count() == 0) {
    FillEmptyList(l, q, order, withData ? data : std::span<const DWORD_PTR>());
    return l->count();
  }
  const int first = l->count();
  QStringList sorted;
  sorted.reserve(q.size());
  for (const std::size_t i : order) sorted.push_back(q[static_cast<qsizetype>(i)]);
  l->addItems(sorted);
  if (withData) {
    // The new items' data, set before any view has shown them: the model
    // tells no one of each change.
    const QSignalBlocker still(l->model());
    for (std::size_t k = 0; k < order.size(); ++k) {
      // The k-th new item shows texts[order[k]]. For "b", "a" in a sorted list the order is 1, 0,
      // and the first new item, "a", gets data[1].
      l->item(first + static_cast<int>(k))->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data[order[k]]));
    }
  }
  return l->count();
}

// Puts the text where it is told, even in a list with LBS_SORT; a text out of order there upsets
// the search in AddString. An index equal to the count is accepted and appends.
int CListBox::InsertString(int nIndex, const std::string& text) {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr || nIndex > l->count()) return LB_ERR;
  int at = nIndex < 0 ? l->count() : nIndex;
  Quiet q(l);
  l->insertItem(at, ToQ(text));
  return at;
}

int CListBox::DeleteString(UINT nIndex) {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr || static_cast<int>(nIndex) >= l->count()) return LB_ERR;
  Quiet q(l);
  // takeItem hands the item over to the caller, so it has to be deleted here. Item data is a plain
  // number to the list: whatever it may refer to is not freed.
  delete l->takeItem(static_cast<int>(nIndex));
  return l->count();
}

void CListBox::ResetContent() {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr) return;
  // Clearing also drops the selection; Quiet keeps that from reaching the parent as LBN_SELCHANGE.
  Quiet q(l);
  l->clear();
}

// The length is in bytes of the converted text, not in characters. On an error the caller's string
// is left as it was.
int CListBox::GetText(int nIndex, std::string& text) const {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
  text = FromQ(l->item(nIndex)->text());
  return static_cast<int>(text.size());
}

// A bad index and an item without text both give an empty string; use the other overload to tell
// them apart.
std::string CListBox::GetText(int nIndex) const {
  std::string t;
  GetText(nIndex, t);
  return t;
}

int CListBox::GetTextLen(int nIndex) const {
  std::string t;
  return GetText(nIndex, t);
}

namespace {
int Find(QListWidget* l, int start, const std::string& text, bool exact) {
  if (l == nullptr) return LB_ERR;
  const int n = l->count();
  if (n == 0) return LB_ERR;
  QString t = ToQ(text);
  // The item at start is looked at last: with five items and start 3 the order is 4, 0, 1, 2, 3.
  // So a repeated search finds the same item again if no other matches. A start outside the list
  // begins at the top.
  int first = (start < 0 || start >= n) ? 0 : start + 1;
  for (int k = 0; k < n; ++k) {
    int i = (first + k) % n;
    const QString s = l->item(i)->text();
    bool hit = exact ? QString::compare(s, t, Qt::CaseInsensitive) == 0 : s.startsWith(t, Qt::CaseInsensitive);
    if (hit) return i;
  }
  return LB_ERR;
}
}  // namespace

int CListBox::FindString(int nStartAfter, const std::string& text) const {
  return Find(List(m_hWnd), nStartAfter, text, false);
}

int CListBox::FindStringExact(int nStartAfter, const std::string& text) const {
  return Find(List(m_hWnd), nStartAfter, text, true);
}

// When nothing matches, the selection stays as it is. A match is selected through SetCurSel and so
// sends no notification.
int CListBox::SelectString(int nStartAfter, const std::string& text) {
  int i = FindString(nStartAfter, text);
  if (i != LB_ERR) SetCurSel(i);
  return i;
}

// With multiple or extended selection the answer is the caret's row, selected or not. With single
// selection the current row can be unselected, and then counts as no selection.
int CListBox::GetCurSel() const {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr) return LB_ERR;
  if (MultiSel(l)) return l->currentRow();
  int row = l->currentRow();
  return (row >= 0 && l->item(row)->isSelected()) ? row : LB_ERR;
}

// An index outside the list clears both the selection and the caret and returns LB_ERR, so that
// result also comes from a deliberate clearing with -1.
int CListBox::SetCurSel(int nSelect) {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr) return LB_ERR;
  Quiet q(l);
  if (nSelect < 0 || nSelect >= l->count()) {
    l->clearSelection();
    l->setCurrentRow(-1);
    return LB_ERR;
  }
  l->setCurrentRow(nSelect, QItemSelectionModel::ClearAndSelect);
  return nSelect;
}

int CListBox::GetSel(int nIndex) const {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
  return l->item(nIndex)->isSelected() ? 1 : 0;
}

// Refuses a single-selection list, where SetCurSel does the work. The caret is not moved by either
// branch.
int CListBox::SetSel(int nIndex, BOOL bSelect) {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr || !MultiSel(l) || nIndex >= l->count()) return LB_ERR;
  Quiet q(l);
  if (nIndex < 0) {
    SelectRange(l, 0, l->count() - 1, bSelect != FALSE);
  } else {
    l->item(nIndex)->setSelected(bSelect != FALSE);
  }
  return LB_OKAY;
}

int CListBox::GetSelCount() const {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr || !MultiSel(l)) return LB_ERR;
  return static_cast<int>(SelectedRows(l).size());
}

// Also answers for a single-selection list, with one row at most, where the overload below returns
// LB_ERR.
std::vector<int> CListBox::GetSelItems() const {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr) return {};
  return SelectedRows(l);
}

int CListBox::GetSelItems(int nMaxItems, int* rgIndex) const {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr || !MultiSel(l)) return LB_ERR;
  std::vector<int> all = GetSelItems();
  // With five items selected and room for three, the first three in list order are written and 3
  // is returned. A null array gets nothing written, but the number is still returned.
  int n = std::min(nMaxItems, static_cast<int>(all.size()));
  for (int i = 0; i < n && rgIndex; ++i) rgIndex[i] = all[static_cast<size_t>(i)];
  return n;
}

// The range is cut to the list by SelectRange; one that lies wholly outside or runs backwards
// changes nothing and still returns LB_OKAY.
int CListBox::SelItemRange(BOOL bSelect, int nFirst, int nLast) {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr || !MultiSel(l)) return LB_ERR;
  Quiet q(l);
  SelectRange(l, nFirst, nLast, bSelect != FALSE);
  return LB_OKAY;
}

int CListBox::GetTopIndex() const {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr) return LB_ERR;
  // The top item is the one under a point just inside the corner of the view. If there is none, as
  // in an empty list, the answer is 0 and not LB_ERR.
  QListWidgetItem* it = l->itemAt(2, 2);
  return it ? l->row(it) : 0;
}

int CListBox::SetTopIndex(int nIndex) {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
  // Near the end the list cannot scroll far enough to bring the item to the top, so GetTopIndex
  // may then give a smaller index.
  l->scrollToItem(l->item(nIndex), QAbstractItemView::PositionAtTop);
  return LB_OKAY;
}

int CListBox::GetCaretIndex() const {
  QListWidget* l = List(m_hWnd);
  return l ? l->currentRow() : LB_ERR;
}

int CListBox::SetCaretIndex(int nIndex, BOOL) {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
  Quiet q(l);
  // NoUpdate moves the caret and leaves the selection alone, unlike SetCurSel.
  l->setCurrentRow(nIndex, QItemSelectionModel::NoUpdate);
  return LB_OKAY;
}

// An item that was never given data returns 0. The error value is LB_ERR converted to an unsigned
// type, which cannot be told from the same number stored as data.
DWORD_PTR CListBox::GetItemData(int nIndex) const {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr || nIndex < 0 || nIndex >= l->count()) return static_cast<DWORD_PTR>(LB_ERR);
  return static_cast<DWORD_PTR>(l->item(nIndex)->data(Qt::UserRole).toULongLong());
}

int CListBox::SetItemData(int nIndex, DWORD_PTR data) {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
  // The role has to be the one that GetItemData reads and AddStrings writes.
  l->item(nIndex)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
  return LB_OKAY;
}
