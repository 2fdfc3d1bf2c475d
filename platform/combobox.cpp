#include "platform/combobox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/dialog.h"
#include "platform/namefill.h"
#include "platform/qtbridge.h"
#include "platform/nameorder.h"

using vrt::gui::FromQ;
using vrt::gui::ToQ;

namespace {

class ComboWidget : public QComboBox {
 public:
  explicit ComboWidget(QWidget* parent) : QComboBox(parent) {}
  bool sorted = false;
  std::vector<DWORD_PTR> data;
  // The entry the keys of the open list chose last (its CBN_SELCHANGE is
  // sent): Enter on it then sends no second one. -1 for none.
  int keyChosen = -1;

  void showPopup() override {
    TakePending();
    keyChosen = -1;
    QComboBox::showPopup();
  }

  // A sorted box's name added one at a time: its place in the list (after
  // the entries equal to it). While the entries are in the order of names
  // the name waits, with its key, until the box is next asked anything,
  // handles an event or the program waits for events (TakePending): the
  // box then takes every name waiting at once. Entries out of that order
  // (a name inserted at a place of the program's) take the name at once,
  // before the first entry from the top that sorts after it: the caller
  // inserts it there.
  struct Place {
    int at;
    bool waiting;
  };
  Place AddSorted(std::string_view text);
  // Puts the names waiting into the list.
  void TakePending();
  // The entries may be out of the order of names: an entry's text changed,
  // or an entry was inserted at a place of the program's (at `row`).
  void OrderUnknown() { checkedBy = nullptr; }
  void Inserted(int row);
  // The list is empty: no name waits, and its order holds.
  void Emptied() {
    pending.Clear();
    checkedBy = nullptr;
  }

  // Whether the edit's text is to be selected when the focus, given to the
  // box while its window was not active, arrives with the activation: true
  // until the box has had the focus, and again once the focus has gone to
  // another control. Text or a selection that code sets in the edit after
  // giving the box the focus clears it: that comes after the selection.
  bool selectOnActivation = true;

  void KeepCodeSelection() {
    if (window()->focusWidget() == this) selectOnActivation = false;
  }

 protected:
  bool event(QEvent* e) override {
    // Whatever the box is to do, the names added to it are in it.
    if (!pending.Empty() && e->type() != QEvent::Paint) TakePending();
    return QComboBox::event(e);
  }

  // The edit's whole text is selected when the box takes the focus by the
  // keyboard (Tab, Shift+Tab, a mnemonic) or from code. A click in the edit
  // puts the caret where it was clicked, and the activation of the window
  // gives the focus back with the selection as it was.
  void focusInEvent(QFocusEvent* e) override {
    if (QLineEdit* edit = lineEdit()) {
      switch (e->reason()) {
        case Qt::MouseFocusReason:
        case Qt::PopupFocusReason:
        case Qt::MenuBarFocusReason:
          break;
        case Qt::ActiveWindowFocusReason:
          if (selectOnActivation) edit->selectAll();
          break;
        default:
          edit->selectAll();
          break;
      }
    }
    selectOnActivation = false;
    QComboBox::focusInEvent(e);
  }

  // The focus taken away with the window (deactivated, or disabled while a
  // modal box runs) comes back as it was, the edit's selection and all.
  void focusOutEvent(QFocusEvent* e) override {
    vrt::gui::LeaveFieldKeepingSelection(this, e, [this](QFocusEvent* out) {
      if (out->reason() != Qt::ActiveWindowFocusReason && out->reason() != Qt::PopupFocusReason)
        selectOnActivation = true;
      QComboBox::focusOutEvent(out);
    });
  }

 private:
  // Appends the key of the entry's text in the order to key.
  void AppendEntryKey(const vrt::textsort::NameOrder& order, std::size_t row, std::string& key) const {
    order.AppendKey(FromQ(itemText(static_cast<int>(row))), key);
  }
  // Whether the entries are in the order, each entry's key made once to
  // know it the first time it is asked after a change that may have
  // broken it.
  bool InOrder(const vrt::textsort::NameOrder& order) {
    if (checkedBy != &order) {
      inOrder = vrt::textsort::InOrderOfNames(static_cast<std::size_t>(count()), [&](std::size_t row, std::string& key) {
        AppendEntryKey(order, row, key);
      });
      checkedBy = &order;
    }
    return inOrder;
  }

  vrt::textsort::PendingNames pending;
  // The order of names the entries were found in order of, or not
  // (inOrder), the last time it was looked at; nullptr: not known.
  const vrt::textsort::NameOrder* checkedBy = nullptr;
  bool inOrder = true;
  bool taking = false;
  bool takePosted = false;
};

ComboWidget::Place ComboWidget::AddSorted(std::string_view text) {
  const vrt::textsort::NameOrder& order = vrt::textsort::Names();
  if (pending.Order() != nullptr && pending.Order() != &order) TakePending();
  const auto keyOf = [this, &order](std::size_t row, std::string& key) { AppendEntryKey(order, row, key); };
  const std::size_t n = static_cast<std::size_t>(count());
  if (!InOrder(order)) {
    TakePending();
    std::string key, entry;
    order.AppendKey(text, key);
    std::size_t at = 0;
    for (; at < n; ++at) {
      entry.clear();
      keyOf(at, entry);
      if (entry.compare(key) > 0) break;
    }
    return {static_cast<int>(at), false};
  }
  const std::string_view key = pending.Keep(text, order);
  const std::size_t placed = n == 0 ? 0 : vrt::textsort::PlaceAfterEqual(n, key, keyOf);
  const std::size_t among = pending.AddKept();
  vrt::gui::PostOnce(this, takePosted, [this] { TakePending(); });
  return {static_cast<int>(placed + among), true};
}

void ComboWidget::TakePending() {
  if (pending.Empty() || taking) return;
  taking = true;
  const int n = count();
  // As InsertString: nothing selected, the edit text left alone.
  const QString keep = isEditable() ? currentText() : QString();
  const int cur = currentIndex();
  const QSignalBlocker block(this);
  if (n == 0) {
    QStringList all;
    all.reserve(static_cast<qsizetype>(pending.Size()));
    pending.ForEach([&](const vrt::textsort::PendingNames::Name& name) { all.push_back(ToQ(name.text)); });
    insertItems(0, all);
    data.assign(static_cast<std::size_t>(all.size()), 0);
  } else {
    // Among the entries: the names of one place go in as one run.
    const vrt::textsort::NameOrder& order = *pending.Order();
    const std::vector<std::size_t> places = pending.PlacesAmong(
        static_cast<std::size_t>(n), [&](std::size_t row, std::string& key) { AppendEntryKey(order, row, key); });
    QStringList run;
    int runAt = 0;
    const auto put = [&] {
      if (run.isEmpty()) return;
      insertItems(runAt, run);
      data.insert(data.begin() + runAt, static_cast<std::size_t>(run.size()), 0);
      run.clear();
    };
    std::size_t j = 0;
    pending.ForEach([&](const vrt::textsort::PendingNames::Name& name) {
      const int at = static_cast<int>(places[j] + j);
      if (!run.isEmpty() && at != runAt + static_cast<int>(run.size())) put();
      if (run.isEmpty()) runAt = at;
      run.push_back(ToQ(name.text));
      ++j;
    });
    put();
  }
  if (cur < 0) setCurrentIndex(-1);
  if (isEditable()) setEditText(keep);
  pending.Clear();
  taking = false;
}

void ComboWidget::Inserted(int row) {
  if (checkedBy == nullptr || !inOrder) return;
  // Still in order when it sorts neither before the entry above it nor
  // after the one below.
  const vrt::textsort::NameOrder& order = *checkedBy;
  std::string above, it, below;
  AppendEntryKey(order, static_cast<std::size_t>(row), it);
  if (row > 0) AppendEntryKey(order, static_cast<std::size_t>(row - 1), above);
  if (row + 1 < count()) AppendEntryKey(order, static_cast<std::size_t>(row + 1), below);
  if ((row > 0 && above.compare(it) > 0) || (row + 1 < count() && it.compare(below) > 0)) inOrder = false;
}

ComboWidget* boxOf(const CWnd* w) { return w ? dynamic_cast<ComboWidget*>(w->GetWidget()) : nullptr; }
// The box, with the names added to it in it.
ComboWidget* widgetOf(const CWnd* w) {
  ComboWidget* box = boxOf(w);
  if (box != nullptr) box->TakePending();
  return box;
}

bool startsWithNoCase(const QString& s, const QString& prefix) { return s.startsWith(prefix, Qt::CaseInsensitive); }

// Index of the first entry after `after` (wrapping round) that matches.
template <class Match>
int findFrom(const ComboWidget* w, int after, Match match) {
  const int n = w->count();
  if (n == 0) return CB_ERR;
  int start = (after < -1 || after >= n) ? 0 : after + 1;
  for (int k = 0; k < n; ++k) {
    const int i = (start + k) % n;
    if (match(w->itemText(i))) return i;
  }
  return CB_ERR;
}

// The entry whose text is the edit text: the one equal case and all, else
// the first equal but for case (as the desktop's box matches); -1 for none.
// The edit keeps the text as typed.
int entryEqualTo(const ComboWidget* w, const QString& text) {
  int folded = -1;
  for (int i = 0; i < w->count(); ++i) {
    const QString entry = w->itemText(i);
    if (entry == text) return i;
    if (folded < 0 && entry.compare(text, Qt::CaseInsensitive) == 0) folded = i;
  }
  return folded;
}

// The edit text decides the selection of an editable box: the entry it
// equals, else none. The text, caret and marked characters stay as they
// are (choosing no entry would otherwise empty the edit).
void selectEntryOfText(ComboWidget* w) {
  QLineEdit* e = w->lineEdit();
  if (e == nullptr) return;
  const QString text = e->text();
  const int match = entryEqualTo(w, text);
  if (match == w->currentIndex()) return;
  const int caret = e->cursorPosition();
  const int markStart = e->selectionStart();
  const int markLength = static_cast<int>(e->selectedText().size());
  const QSignalBlocker blockBox(w);
  const QSignalBlocker blockEdit(e);
  w->setCurrentIndex(match);
  if (e->text() != text) {
    e->setText(text);
    if (markStart >= 0 && markLength > 0) {
      // The caret stands at one end of the marked characters.
      if (caret == markStart)
        e->setSelection(markStart + markLength, -markLength);
      else
        e->setSelection(markStart, markLength);
    } else {
      e->setCursorPosition(caret);
    }
  }
}

// Keys in the open list move its selection as the user's choice: the box
// takes the entry at once (edit text and all) and sends CBN_SELCHANGE, as
// a pick with the mouse does. Pointing with the mouse only highlights. The
// list's move is known by its current entry changing while a key press is
// handled; any event of the mouse or the key's release ends that. With
// nothing chosen, the first Down or Up chooses the first entry, as on the
// desktop: the entry the toolkit made current, unchosen, as its list took
// the focus is not where the keys start.
class OpenListKeys : public QObject {
 public:
  OpenListKeys(ComboWidget* box, HWND h) : QObject(box), m_box(box), m_hWnd(h) {}

  void OnCurrentChanged(const QModelIndex& current) {
    if (!m_keyDown) return;
    m_keyDown = false;
    const int row = current.row();
    if (!m_box->view()->isVisible() || row < 0 || row == m_box->currentIndex()) return;
    {
      const QSignalBlocker block(m_box);
      m_box->setCurrentIndex(row);
    }
    m_box->keyChosen = row;
    vrt::gui::SendCommandNotify(m_hWnd, CBN_SELCHANGE);
  }

 protected:
  bool eventFilter(QObject*, QEvent* ev) override {
    switch (ev->type()) {
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(ev)->key();
        QItemSelectionModel* chosen = m_box->view()->selectionModel();
        if ((key == Qt::Key_Down || key == Qt::Key_Up) && chosen != nullptr && chosen->currentIndex().isValid() &&
            !chosen->isSelected(chosen->currentIndex()))
          chosen->clearCurrentIndex();
        m_keyDown = true;
        break;
      }
      case QEvent::KeyRelease:
      case QEvent::MouseMove:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::HoverEnter:
      case QEvent::HoverMove:
      case QEvent::Enter:
      case QEvent::Show:
      case QEvent::Hide:
        m_keyDown = false;
        break;
      default:
        break;
    }
    return false;
  }

 private:
  ComboWidget* m_box;
  HWND m_hWnd;
  bool m_keyDown = false;
};

const struct Registrar {
  Registrar() { CComboBox::RegisterControlClass(); }
} registrar;

}  // namespace

void CComboBox::RegisterControlClass() {
  AfxRegisterControlClass(WC_COMBOBOX, [] { return new CComboBox; });
}

CComboBox::CComboBox() = default;
CComboBox::~CComboBox() = default;

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_COMBOBOX, "", dwStyle, rect, pParentWnd, nID);
}

QWidget* CComboBox::CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* w = new ComboWidget(parentWidget);
  const DWORD kind = cs.style & 3;
  w->setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
  w->setInsertPolicy(QComboBox::NoInsert);
  w->sorted = cs.style & CBS_SORT;
  if (w->lineEdit()) {
    w->lineEdit()->setCompleter(nullptr);
    // Its text goes to the server as it stands: whatever brings text to the
    // edit (a key, a paste, a drop, an input method) brings only characters
    // with a byte, or is refused whole with a beep.
    vrt::gui::TakeOnlyBytes(w->lineEdit());
    vrt::gui::KeepSelectionOnActivation(w->lineEdit());
  }
  // The dialog's height is the dropped height: the closed box keeps its own.
  if (cs.cy > w->sizeHint().height()) cs.cy = w->sizeHint().height();
  return w;
}

void CComboBox::InitWidget() {
  ComboWidget* w = widgetOf(this);
  if (!w) return;
  const HWND h = m_hWnd;
  if (QLineEdit* e = w->lineEdit()) {
    vrt::gui::BindAuxWidget(h, e);
    // The toolkit would choose the entry equal to the text when the edit
    // loses the focus, and report it as the user's choice; here the
    // typing itself has chosen it, and leaving the box chooses nothing.
    QObject::disconnect(e, &QLineEdit::editingFinished, w, nullptr);
    // Typing only: textEdited is not emitted for changes from code. The
    // selection follows the text before the box reports the change.
    QObject::connect(e, &QLineEdit::textEdited, w, [w, h](const QString&) {
      selectEntryOfText(w);
      vrt::gui::SendCommandNotify(h, CBN_EDITUPDATE);
      vrt::gui::SendCommandNotify(h, CBN_EDITCHANGE);
    });
  }
  // An entry's text changed may leave a sorted box out of order.
  QObject::connect(w->model(), &QAbstractItemModel::dataChanged, w,
                   [w](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                     if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole)) {
                       w->OrderUnknown();
                     }
                   });
  if (QAbstractItemView* view = w->view()) {
    auto* keys = new OpenListKeys(w, h);
    view->installEventFilter(keys);
    view->viewport()->installEventFilter(keys);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, keys,
                     [keys](const QModelIndex& current, const QModelIndex&) { keys->OnCurrentChanged(current); });
  }
  // A pick from the open list (mouse or Enter), or a key of the closed box
  // (Up, Down, Page Up, Page Down) or the wheel: the entry is current and
  // shown, then the choice is reported.
  QObject::connect(w, qOverload<int>(&QComboBox::activated), w, [w, h](int index) {
    const bool reported = index == w->keyChosen;
    w->keyChosen = -1;
    vrt::gui::SendCommandNotify(h, CBN_SELENDOK);
    if (!reported) vrt::gui::SendCommandNotify(h, CBN_SELCHANGE);
  });
}

int CComboBox::AddString(const char* lpszString) {
  ComboWidget* w = boxOf(this);
  if (!w) return CB_ERR;
  if (!w->sorted) return InsertString(-1, lpszString);
  // After the last item that does not sort after the new one, in the
  // order of names: waiting to go in with the next, or in at once.
  const ComboWidget::Place place = w->AddSorted(lpszString != nullptr ? lpszString : "");
  return place.waiting ? place.at : InsertString(place.at, lpszString);
}

int CComboBox::InsertString(int nIndex, const char* lpszString) {
  ComboWidget* w = widgetOf(this);
  if (!w || nIndex > w->count()) return CB_ERR;
  if (nIndex < 0) nIndex = w->count();
  const QString keep = w->isEditable() ? w->currentText() : QString();
  const int cur = w->currentIndex();
  const QSignalBlocker block(w);
  w->insertItem(nIndex, ToQ(lpszString ? lpszString : ""));
  w->data.insert(w->data.begin() + nIndex, 0);
  w->Inserted(nIndex);
  // Adding entries selects nothing and leaves the edit text alone.
  w->setCurrentIndex(cur >= nIndex ? cur + 1 : cur);
  if (cur < 0) w->setCurrentIndex(-1);
  if (w->isEditable()) w->setEditText(keep);
  return nIndex;
}

int CComboBox::DeleteString(UINT nIndex) {
  ComboWidget* w = widgetOf(this);
  if (!w || static_cast<int>(nIndex) >= w->count()) return CB_ERR;
  const QSignalBlocker block(w);
  w->removeItem(static_cast<int>(nIndex));
  w->data.erase(w->data.begin() + nIndex);
  return w->count();
}

void CComboBox::ResetContent() {
  ComboWidget* w = boxOf(this);
  if (!w) return;
  w->Emptied();
  const QSignalBlocker block(w);
  w->clear();
  w->data.clear();
  if (w->isEditable()) w->setEditText(QString());
}

int CComboBox::GetCount() const {
  ComboWidget* w = widgetOf(this);
  return w ? w->count() : CB_ERR;
}

int CComboBox::GetCurSel() const {
  ComboWidget* w = widgetOf(this);
  return w && w->currentIndex() >= 0 ? w->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int nSelect) {
  ComboWidget* w = widgetOf(this);
  if (!w) return CB_ERR;
  const QSignalBlocker block(w);
  if (nSelect < 0 || nSelect >= w->count()) {
    w->setCurrentIndex(-1);
    if (w->isEditable()) w->setEditText(QString());
    return CB_ERR;
  }
  w->setCurrentIndex(nSelect);
  return nSelect;
}

int CComboBox::FindString(int nStartAfter, const char* lpszString) const {
  ComboWidget* w = widgetOf(this);
  if (!w) return CB_ERR;
  const QString p = ToQ(lpszString ? lpszString : "");
  return findFrom(w, nStartAfter, [&](const QString& s) { return startsWithNoCase(s, p); });
}

int CComboBox::FindStringExact(int nIndexStart, const char* lpszFind) const {
  ComboWidget* w = widgetOf(this);
  if (!w) return CB_ERR;
  const QString p = ToQ(lpszFind ? lpszFind : "");
  return findFrom(w, nIndexStart, [&](const QString& s) { return QString::compare(s, p, Qt::CaseInsensitive) == 0; });
}

int CComboBox::SelectString(int nStartAfter, const char* lpszString) {
  const int i = FindString(nStartAfter, lpszString);
  if (i == CB_ERR) return CB_ERR;
  return SetCurSel(i);
}

int CComboBox::GetLBText(int nIndex, std::string& rString) const {
  ComboWidget* w = widgetOf(this);
  rString.clear();
  if (!w || nIndex < 0 || nIndex >= w->count()) return CB_ERR;
  rString = FromQ(w->itemText(nIndex));
  return static_cast<int>(rString.size());
}

std::string CComboBox::GetLBText(int nIndex) const {
  std::string s;
  GetLBText(nIndex, s);
  return s;
}

int CComboBox::GetLBTextLen(int nIndex) const {
  std::string s;
  return GetLBText(nIndex, s);
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  ComboWidget* w = widgetOf(this);
  if (!w || nIndex < 0 || nIndex >= w->count()) return CB_ERR;
  w->data[size_t(nIndex)] = dwItemData;
  return CB_OKAY;
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const {
  ComboWidget* w = widgetOf(this);
  if (!w || nIndex < 0 || nIndex >= w->count()) return static_cast<DWORD_PTR>(CB_ERR);
  return w->data[size_t(nIndex)];
}

BOOL CComboBox::LimitText(int nMaxChars) {
  ComboWidget* w = widgetOf(this);
  if (!w || !w->lineEdit()) return FALSE;
  w->lineEdit()->setMaxLength(nMaxChars > 0 ? nMaxChars : 32767);
  return TRUE;
}

DWORD CComboBox::GetEditSel() const {
  ComboWidget* w = widgetOf(this);
  if (!w || !w->lineEdit()) return 0;
  QLineEdit* e = w->lineEdit();
  const int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
  const int end = e->hasSelectedText() ? start + static_cast<int>(e->selectedText().size()) : start;
  return MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
}

BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar) {
  ComboWidget* w = widgetOf(this);
  if (!w || !w->lineEdit()) return FALSE;
  QLineEdit* e = w->lineEdit();
  const int len = static_cast<int>(e->text().size());
  if (nStartChar < 0) {
    e->deselect();
    w->KeepCodeSelection();
    return TRUE;
  }
  const int end = (nEndChar < 0 || nEndChar > len) ? len : nEndChar;
  e->setSelection(std::min(nStartChar, len), end - std::min(nStartChar, len));
  w->KeepCodeSelection();
  return TRUE;
}

void CComboBox::ShowDropDown(BOOL bShowIt) {
  ComboWidget* w = widgetOf(this);
  if (!w) return;
  if (bShowIt)
    w->showPopup();
  else
    w->hidePopup();
}

BOOL CComboBox::GetDroppedState() const {
  ComboWidget* w = widgetOf(this);
  return w && w->view() && w->view()->isVisible();
}

LRESULT CComboBox::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  ComboWidget* w = widgetOf(this);
  if (w && message == WM_SETTEXT) {
    CWnd::DefWindowProc(message, wParam, lParam);
    const QString t = ToQ(lParam ? reinterpret_cast<const char*>(lParam) : "");
    const QSignalBlocker block(w);
    if (w->isEditable()) {
      w->setEditText(t);
      selectEntryOfText(w);
      // As in an edit: the caret at the start, nothing selected.
      if (QLineEdit* e = w->lineEdit()) e->setCursorPosition(0);
      w->KeepCodeSelection();
    } else {
      // A list without an edit part shows only its own entries.
      const int i = w->findText(t, Qt::MatchFixedString);
      if (i < 0) return CB_ERR;
      w->setCurrentIndex(i);
    }
    return TRUE;
  }
  // An editable box takes an edit's selection messages for its edit part,
  // as the program sends them to whichever field it refuses.
  if (w && w->lineEdit() && message == EM_SETSEL) {
    SetEditSel(static_cast<int>(wParam), static_cast<int>(lParam));
    return 0;
  }
  if (w && w->lineEdit() && message == EM_GETSEL) return static_cast<LRESULT>(GetEditSel());
  if (w && message == WM_GETTEXT) {
    auto* out = reinterpret_cast<std::string*>(lParam);
    if (!out) return 0;
    *out = FromQ(w->currentText());
    return static_cast<LRESULT>(out->size());
  }
  return CWnd::DefWindowProc(message, wParam, lParam);
}
