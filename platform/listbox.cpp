// CListBox: the list box, with the single, multiple and extended
// selections of its styles and the type-ahead of its items; a sorted box
// keeps its texts in the order of names in force (nameorder.h), whether
// they come one by one or many at once (names added one at a time wait,
// each with its key, until the box takes them at once: namefill.h);
// unless its style says otherwise, the box is as tall as a whole number of
// its items.
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QListWidget>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringList>
#include <QStyledItemDelegate>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "platform/controls.h"
#include "platform/listboxfill.h"
#include "platform/namefill.h"
#include "platform/nameorder.h"
#include "platform/typeahead.h"
#include "platform/wndimpl.h"

using namespace vrt::gui;

namespace {

// The list box's widget: a typed character goes to the next item that
// begins with it (and what was typed just before it); the selection
// follows as the arrow keys move it in the box's style: a single or
// extended selection selects the item alone, a multiple selection only
// moves the caret.
//
// An extended selection is the box's own, not the toolkit's: a click or an
// arrow key selects one item alone and makes it the anchor; Ctrl+click and
// Ctrl+Space toggle an item (the anchor moves to it); Shift+click and
// Shift with an arrow key select the items from the anchor to it alone,
// Ctrl+Shift adds them; Ctrl with an arrow key moves the caret only;
// Space selects the caret's item alone; dragging selects from the anchor
// to the item under the pointer. A click below the items changes nothing.
// Each action is one change of the selection (one LBN_SELCHANGE).
class ListBoxWidget : public QListWidget {
 public:
  explicit ListBoxWidget(QWidget* parent) : QListWidget(parent) {}
  // The toolkit's own search keeps time by the wall clock: the box's does.
  void keyboardSearch(const QString&) override {}

  // A box with a horizontal scroll bar of its own (WS_HSCROLL) scrolls its
  // items sideways across its horizontal extent, as the desktop's does:
  // the bar shows while the extent is wider than the box, and at 0 never.
  // A box without one leaves the items' width to the toolkit.
  void SetSideways();
  bool Sideways() const { return sideways_; }
  int Extent() const { return extent_; }
  // The items are laid out again when next shown or asked for: once for a
  // list filled and given its extent at once.
  void SetExtent(int extent) {
    if (extent == extent_) return;
    extent_ = extent;
    if (sideways_) scheduleDelayedItemsLayout();
  }

  // The height of every item, whatever its text: a line of the box's font
  // with the room the style gives an item, and a pixel above and below it
  // so that the marks over a capital (the dots of "\xD6") stand clear of
  // the item above and of the focus frame.
  int ItemHeight() const;
  // The items' height, the box's frame and, in a box with a horizontal
  // scroll bar of its own, the bar: how tall a box that shows these many
  // items whole is.
  int HeightOfItems(int items) const;

  // Unless its style says otherwise (LBS_NOINTEGRALHEIGHT), the box is as
  // tall as a whole number of items, as the desktop's: it shrinks from the
  // height it was given to the last item that shows whole, counting its
  // frame and its horizontal scroll bar while that shows. A box given a
  // new height fits that one; one whose bar comes or goes fits the height
  // it was given again, so it never shrinks by more than an item.
  void SetIntegral() { integral_ = true; }

  // A sorted box's name added one at a time, with the item's data: its
  // place in the list (after the items equal to it). While the items are
  // in the order of names the name waits, with its key, until the box is
  // next asked anything, handles an event or the program waits for events
  // (TakePending): the box then takes every name waiting at once. Items
  // out of that order (a name inserted at a place of the program's) take
  // the name at once, where a binary search of their texts places it.
  int AddSorted(std::string_view text, DWORD_PTR data);
  // Puts the names waiting into the list.
  void TakePending();
  // The items may be out of the order of names: an item's text changed,
  // or an item was inserted at a place of the program's (at `row`).
  void OrderUnknown() { checkedBy_ = nullptr; }
  void Inserted(int row);
  // The list is empty: no name waits, and its order holds.
  void Emptied() {
    pending_.Clear();
    checkedBy_ = nullptr;
  }
  // An empty list was filled in the order of names in force.
  void FilledInOrder() {
    checkedBy_ = &vrt::textsort::Names();
    inOrder_ = true;
  }

 protected:
  bool event(QEvent* e) override {
    // Whatever the box is to do, the names added to it are in it.
    if (!pending_.Empty() && e->type() != QEvent::Paint) TakePending();
    if (e->type() == QEvent::Resize && integral_) {
      const int height = static_cast<QResizeEvent*>(e)->size().height();
      if (height != fitted_) asked_ = height;
      ScheduleFit();
    }
    return QListWidget::event(e);
  }
  // A click on an arrow of the bar moves by a character of the box's font,
  // whichever it is.
  void changeEvent(QEvent* e) override {
    QListWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange && sideways_) SetSidewaysStep();
  }
  // The room the items have changed (the box or a scroll bar came or went).
  void resizeEvent(QResizeEvent* e) override {
    QListWidget::resizeEvent(e);
    ScheduleFit();
  }

  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* e) const override {
    if (Extended()) return QItemSelectionModel::NoUpdate;
    return QListWidget::selectionCommand(index, e);
  }

  void keyPressEvent(QKeyEvent* e) override {
    const std::string typed = FromQ(e->text());
    const std::uint64_t now = TypeAheadNow();
    // Space stays the box's own key (it toggles an item of a multiple
    // selection), also right after a name was typed.
    if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && typed.size() == 1 && typed[0] != ' ' &&
        typeAhead_.Takes(typed[0], now)) {
      const int to = typeAhead_.Key(typed[0], now, count(), currentRow(),
                                    [this](int i) { return FromQ(item(i)->text()); });
      if (to >= 0 && Extended()) {
        Alone(to);
      } else if (to >= 0) {
        const bool caretOnly = selectionMode() == QAbstractItemView::MultiSelection;
        selectionModel()->setCurrentIndex(model()->index(to, 0), caretOnly ? QItemSelectionModel::NoUpdate
                                                                             : QItemSelectionModel::ClearAndSelect);
        scrollToItem(item(to));
      }
      e->accept();
      return;
    }
    if (SidewaysKey(*e)) {
      e->accept();
      return;
    }
    if (Extended() && ExtendedKey(*e)) {
      e->accept();
      return;
    }
    QListWidget::keyPressEvent(e);
  }

  void mousePressEvent(QMouseEvent* e) override {
    dragging_ = false;
    if (Extended() && e->button() == Qt::LeftButton) {
      const QModelIndex at = indexAt(e->position().toPoint());
      if (at.isValid()) {
        Click(at.row(), e->modifiers());
        dragging_ = true;
      }
    }
    QListWidget::mousePressEvent(e);
  }

  void mouseMoveEvent(QMouseEvent* e) override {
    if (Extended() && dragging_ && (e->buttons() & Qt::LeftButton)) {
      const QModelIndex at = indexAt(e->position().toPoint());
      if (at.isValid() && at.row() != currentRow()) DragTo(at.row());
    }
    QListWidget::mouseMoveEvent(e);
  }

  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton) dragging_ = false;
    QListWidget::mouseReleaseEvent(e);
  }

 private:
  void SetSidewaysStep();
  bool Extended() const { return selectionMode() == QAbstractItemView::ExtendedSelection; }
  QItemSelection Range(int a, int b) const {
    return QItemSelection(model()->index(std::min(a, b), 0), model()->index(std::max(a, b), 0));
  }
  // The anchor's row; without one (none set yet, or its item is gone) the
  // caret's, else the first item.
  int AnchorRow() const {
    if (anchor_.isValid()) return anchor_.row();
    return currentRow() >= 0 ? currentRow() : 0;
  }
  void SetAnchor(int row) { anchor_ = QPersistentModelIndex(model()->index(row, 0)); }
  // The caret moves first, so that whoever hears of the change finds it
  // where the user is.
  void Apply(int caret, const QItemSelection& selection, QItemSelectionModel::SelectionFlags how) {
    selectionModel()->setCurrentIndex(model()->index(caret, 0), QItemSelectionModel::NoUpdate);
    selectionModel()->select(selection, how);
    scrollTo(model()->index(caret, 0));
  }
  void Alone(int row) {
    SetAnchor(row);
    Apply(row, Range(row, row), QItemSelectionModel::ClearAndSelect);
  }
  void Toggle(int row) {
    SetAnchor(row);
    Apply(row, Range(row, row), QItemSelectionModel::Toggle);
  }
  // From the anchor to the row: alone, or added to what is selected.
  void Extend(int row, bool add) {
    Apply(row, Range(AnchorRow(), row), add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
  }

  void Click(int row, Qt::KeyboardModifiers mods) {
    const bool ctrl = mods & Qt::ControlModifier;
    if (mods & Qt::ShiftModifier) {
      Extend(row, ctrl);
    } else if (ctrl) {
      Toggle(row);
    } else {
      Alone(row);
    }
    // What a drag goes on from: the items selected now but for the
    // anchor's range, which takes the anchor's state.
    dragBase_ = selectionModel()->selection();
    dragBase_.merge(Range(AnchorRow(), row), QItemSelectionModel::Deselect);
    dragSelects_ = selectionModel()->isSelected(model()->index(AnchorRow(), 0));
    dragAdds_ = ctrl;
  }

  void DragTo(int row) {
    QItemSelection s = dragAdds_ ? dragBase_ : QItemSelection();
    const QItemSelection range = Range(AnchorRow(), row);
    s.merge(range, QItemSelectionModel::Deselect);
    if (dragSelects_) s.merge(range, QItemSelectionModel::Select);
    Apply(row, s, QItemSelectionModel::ClearAndSelect);
  }

  // Left and Right scroll a box whose items are wider than it sideways, a
  // click on its bar's arrow at a time, as the desktop's; the caret and
  // the selection stay. In a box whose items fit, the keys go on to the
  // box's other keys. True when the box took the key.
  bool SidewaysKey(const QKeyEvent& e) {
    if (e.key() != Qt::Key_Left && e.key() != Qt::Key_Right) return false;
    if (e.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    QScrollBar* bar = horizontalScrollBar();
    if (bar->maximum() <= bar->minimum()) return false;
    bar->triggerAction(e.key() == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub
                                               : QAbstractSlider::SliderSingleStepAdd);
    return true;
  }

  // An arrow, Home, End, Page Up or Page Down key, or Space: true when
  // the box took it.
  bool ExtendedKey(const QKeyEvent& e) {
    if (e.modifiers() & Qt::AltModifier) return false;
    const bool ctrl = e.modifiers() & Qt::ControlModifier;
    const bool shift = e.modifiers() & Qt::ShiftModifier;
    bool move = true;
    CursorAction action = MoveDown;
    switch (e.key()) {
      case Qt::Key_Up:
      case Qt::Key_Left:
        action = MoveUp;
        break;
      case Qt::Key_Down:
      case Qt::Key_Right:
        action = MoveDown;
        break;
      case Qt::Key_Home:
        action = MoveHome;
        break;
      case Qt::Key_End:
        action = MoveEnd;
        break;
      case Qt::Key_PageUp:
        action = MovePageUp;
        break;
      case Qt::Key_PageDown:
        action = MovePageDown;
        break;
      case Qt::Key_Space:
        move = false;
        break;
      default:
        return false;
    }
    if (count() == 0) return true;
    int to = currentRow();
    if (to < 0) {
      to = 0;  // the caret starts on the first item
    } else if (move) {
      const QModelIndex next = moveCursor(action, Qt::NoModifier);
      if (next.isValid()) to = next.row();
    }
    if (shift) {
      Extend(to, ctrl);
    } else if (ctrl && move) {
      Apply(to, QItemSelection(), QItemSelectionModel::NoUpdate);
    } else if (ctrl) {
      Toggle(to);
    } else {
      Alone(to);
    }
    return true;
  }

  // Fits the height once the box and its scroll bars are laid out (the
  // toolkit places them after a resize), and while the box is shown.
  void ScheduleFit() {
    if (!integral_ || fitPending_) return;
    fitPending_ = true;
    QMetaObject::invokeMethod(this, [this] { Fit(); }, Qt::QueuedConnection);
  }
  void Fit();

  // Appends the key of the item's text in the order to key.
  void AppendItemKey(const vrt::textsort::NameOrder& order, std::size_t row, std::string& key) const {
    order.AppendKey(FromQ(item(static_cast<int>(row))->text()), key);
  }
  // Whether the items are in the order, each item's key made once to know
  // it the first time it is asked after a change that may have broken it.
  bool InOrder(const vrt::textsort::NameOrder& order);
  void PostTakePending();

  vrt::textsort::PendingNames pending_;
  // The order of names the items were found in order of, or not
  // (inOrder_), the last time it was looked at; nullptr: not known.
  const vrt::textsort::NameOrder* checkedBy_ = nullptr;
  bool inOrder_ = true;
  bool taking_ = false;
  bool takePosted_ = false;

  TypeAhead typeAhead_;
  bool sideways_ = false;
  int extent_ = 0;
  bool integral_ = false;
  bool fitPending_ = false;
  int asked_ = -1;   // the height the box was given
  int fitted_ = -1;  // the height it took to show whole items
  QPersistentModelIndex anchor_;
  bool dragging_ = false;
  QItemSelection dragBase_;
  bool dragSelects_ = true;
  bool dragAdds_ = false;
};

// The items' size: the box's item height (ListBoxWidget::ItemHeight). In
// a box that scrolls sideways every item is as wide as the horizontal
// extent and the room the style leaves on either side of an item's text (a
// text as wide as the extent shows whole once scrolled into view), or, at
// 0, no wider than the box. The items are of one size, so this is asked
// once per layout however long the list.
class ListBoxItemDelegate : public QStyledItemDelegate {
 public:
  explicit ListBoxItemDelegate(ListBoxWidget* box) : QStyledItemDelegate(box), box_(box) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(box_->ItemHeight());
    if (box_->Sideways()) {
      // The text's margins as the style draws an item's text.
      const int margin = box_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, box_) + 1;
      size.setWidth(box_->Extent() > 0 ? box_->Extent() + 2 * margin : 0);
    }
    return size;
  }

 private:
  ListBoxWidget* box_;
};

int ListBoxWidget::ItemHeight() const {
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.features |= QStyleOptionViewItem::HasDisplay;
  option.text = QStringLiteral("X");
  return style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height() + 2;
}

int ListBoxWidget::HeightOfItems(int items) const {
  const int bar = sideways_ ? horizontalScrollBar()->sizeHint().height() : 0;
  return std::max(items, 0) * ItemHeight() + 2 * frameWidth() + bar;
}

void ListBoxWidget::Fit() {
  fitPending_ = false;
  // Hidden, the box and its bars wait to be laid out: it fits when shown.
  if (!integral_ || !isVisible() || asked_ < 0) return;
  const int item = ItemHeight();
  // The frame and a horizontal scroll bar while it shows.
  const int around = height() - viewport()->height();
  const int room = asked_ - around;
  // A box given room for no more than one item keeps its height.
  const int height = item > 0 && room > item ? around + room / item * item : asked_;
  fitted_ = height;
  if (height != this->height()) resize(width(), height);
}

void ListBoxWidget::SetSideways() {
  sideways_ = true;
  SetSidewaysStep();
}

void ListBoxWidget::SetSidewaysStep() {
  // A click on an arrow of the bar (and the Left and Right keys) moves the
  // items by an average character, as the desktop's, not by the whole
  // width of an item nor by a pixel.
  horizontalScrollBar()->setSingleStep(std::max(fontMetrics().averageCharWidth(), 1));
}

bool ListBoxWidget::InOrder(const vrt::textsort::NameOrder& order) {
  if (checkedBy_ != &order) {
    inOrder_ = vrt::textsort::InOrderOfNames(static_cast<std::size_t>(count()), [&](std::size_t row, std::string& key) {
      AppendItemKey(order, row, key);
    });
    checkedBy_ = &order;
  }
  return inOrder_;
}

void ListBoxWidget::Inserted(int row) {
  if (checkedBy_ == nullptr || !inOrder_) return;
  // Still in order when it sorts neither before the item above it nor
  // after the one below.
  const vrt::textsort::NameOrder& order = *checkedBy_;
  std::string above, it, below;
  AppendItemKey(order, static_cast<std::size_t>(row), it);
  if (row > 0) AppendItemKey(order, static_cast<std::size_t>(row - 1), above);
  if (row + 1 < count()) AppendItemKey(order, static_cast<std::size_t>(row + 1), below);
  if ((row > 0 && above.compare(it) > 0) || (row + 1 < count() && it.compare(below) > 0)) inOrder_ = false;
}

int ListBoxWidget::AddSorted(std::string_view text, DWORD_PTR data) {
  const vrt::textsort::NameOrder& order = vrt::textsort::Names();
  if (pending_.Order() != nullptr && pending_.Order() != &order) TakePending();
  const auto keyOf = [this, &order](std::size_t row, std::string& key) { AppendItemKey(order, row, key); };
  const std::size_t n = static_cast<std::size_t>(count());
  if (!InOrder(order)) {
    // After the last item that does not sort after it, by a binary search
    // of the items as they stand.
    TakePending();
    std::string key;
    order.AppendKey(text, key);
    const int at = static_cast<int>(vrt::textsort::PlaceAfterEqual(n, key, keyOf));
    Quiet q(this);
    insertItem(at, ToQ(text));
    if (data != 0) item(at)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
    return at;
  }
  const std::string_view key = pending_.Keep(text, order, reinterpret_cast<void*>(data));
  const std::size_t placed = n == 0 ? 0 : vrt::textsort::PlaceAfterEqual(n, key, keyOf);
  const std::size_t among = pending_.AddKept();
  PostTakePending();
  return static_cast<int>(placed + among);
}

void ListBoxWidget::PostTakePending() {
  vrt::gui::PostOnce(this, takePosted_, [this] { TakePending(); });
}

void ListBoxWidget::TakePending() {
  if (pending_.Empty() || taking_) return;
  taking_ = true;
  Quiet quiet(this);
  const int n = count();
  if (n == 0) {
    // An empty box takes them in one change, each item keeping its text
    // and data itself.
    std::vector<std::string_view> texts;
    std::vector<DWORD_PTR> data;
    texts.reserve(pending_.Size());
    data.reserve(pending_.Size());
    pending_.ForEach([&](const vrt::textsort::PendingNames::Name& name) {
      texts.push_back(name.text);
      data.push_back(reinterpret_cast<DWORD_PTR>(name.item));
    });
    std::vector<std::size_t> places(texts.size());
    std::iota(places.begin(), places.end(), std::size_t{0});
    FillEmptyList(this, texts, places, data);
  } else {
    // Among the items: the names of one place go in as one run.
    const vrt::textsort::NameOrder& order = *pending_.Order();
    const std::vector<std::size_t> places = pending_.PlacesAmong(
        static_cast<std::size_t>(n), [&](std::size_t row, std::string& key) { AppendItemKey(order, row, key); });
    QStringList run;
    std::vector<DWORD_PTR> runData;
    int runAt = 0;
    const auto put = [&] {
      if (run.isEmpty()) return;
      insertItems(runAt, run);
      for (qsizetype k = 0; k < run.size(); ++k) {
        if (runData[static_cast<std::size_t>(k)] != 0) {
          item(runAt + static_cast<int>(k))
              ->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(runData[static_cast<std::size_t>(k)]));
        }
      }
      run.clear();
      runData.clear();
    };
    std::size_t j = 0;
    pending_.ForEach([&](const vrt::textsort::PendingNames::Name& name) {
      const int at = static_cast<int>(places[j] + j);
      if (!run.isEmpty() && at != runAt + static_cast<int>(run.size())) put();
      if (run.isEmpty()) runAt = at;
      run.push_back(ToQ(name.text));
      runData.push_back(reinterpret_cast<DWORD_PTR>(name.item));
      ++j;
    });
    put();
  }
  pending_.Clear();
  taking_ = false;
}

// The widths of the characters the bytes stand for, in 64ths of a pixel,
// each rounded up: a text's estimate, its characters' widths summed, falls
// short of the text's width by no more than what kerning adds.
using CharWidths = std::array<std::uint64_t, 256>;

CharWidths CharWidthsOf(const QFontMetricsF& fm) {
  CharWidths widths{};
  for (std::size_t b = 0; b < widths.size(); ++b) {
    const char c = static_cast<char>(b);
    const qreal w = fm.horizontalAdvance(ToQ(std::string_view(&c, 1)));
    widths[b] = static_cast<std::uint64_t>(std::ceil(std::max<qreal>(w, 0) * 64));
  }
  return widths;
}

// A text's estimate, summed four characters at a time into four sums
// (which a long list goes through faster than one sum growing by each).
std::uint64_t EstimatedWidth(const CharWidths& widths, std::string_view text) {
  const auto at = [&](std::size_t i) { return widths[static_cast<unsigned char>(text[i])]; };
  std::uint64_t a = 0, b = 0, c = 0, d = 0;
  std::size_t i = 0;
  for (; i + 4 <= text.size(); i += 4) {
    a += at(i);
    b += at(i + 1);
    c += at(i + 2);
    d += at(i + 3);
  }
  for (; i < text.size(); ++i) a += at(i);
  return a + b + c + d;
}

// The width of the widest of the texts, in time linear in their bytes:
// each text's width is estimated from its characters' widths, and the
// kMeasured widest estimates are measured as the toolkit shows them. A
// text left out counts as its estimate and a character more, room for
// what kerning adds: where more texts than that are estimated as wide as
// the narrowest measured (names alike but in their digits), the width
// comes out a little wider than the widest text is.
int WidestTextWidth(const QFont& font, std::span<const std::string_view> texts) {
  constexpr std::size_t kMeasured = 64;
  const QFontMetricsF fm(font);
  const CharWidths widths = CharWidthsOf(fm);
  using Estimate = std::pair<std::uint64_t, std::size_t>;  // width, place
  // The widest estimates so far, the narrowest of them first (a heap).
  std::vector<Estimate> widest;
  widest.reserve(kMeasured);
  const auto wider = [](const Estimate& a, const Estimate& b) { return a.first > b.first; };
  std::uint64_t unmeasured = 0;  // the widest estimate left out
  bool leftOut = false;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const std::uint64_t w = EstimatedWidth(widths, texts[i]);
    if (widest.size() < kMeasured) {
      widest.emplace_back(w, i);
      std::push_heap(widest.begin(), widest.end(), wider);
      continue;
    }
    leftOut = true;
    if (w <= widest.front().first) {
      unmeasured = std::max(unmeasured, w);
      continue;
    }
    unmeasured = std::max(unmeasured, widest.front().first);
    std::pop_heap(widest.begin(), widest.end(), wider);
    widest.back() = {w, i};
    std::push_heap(widest.begin(), widest.end(), wider);
  }
  qreal width = 0;
  for (const Estimate& e : widest) width = std::max(width, fm.horizontalAdvance(ToQ(texts[e.second])));
  if (leftOut) width = std::max(width, static_cast<qreal>(unmeasured) / 64 + fm.averageCharWidth());
  return static_cast<int>(std::ceil(width));
}

ListBoxWidget* Box(HWND h) { return dynamic_cast<ListBoxWidget*>(WidgetOf(h)); }
// The box's list, with the names added to it in it.
QListWidget* List(HWND h) {
  QListWidget* l = qobject_cast<QListWidget*>(WidgetOf(h));
  if (auto* box = dynamic_cast<ListBoxWidget*>(l)) box->TakePending();
  return l;
}
bool MultiSel(const QListWidget* l) { return l->selectionMode() != QAbstractItemView::SingleSelection; }

// Selects or clears the items first to last in one change of the
// selection (item by item, each change would be merged into a selection
// grown by one range per item: a long list would take quadratic time).
void SelectRange(QListWidget* l, int first, int last, bool select) {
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
  if (cs.style & LBS_MULTIPLESEL)
    l->setSelectionMode(QAbstractItemView::MultiSelection);
  else if (cs.style & LBS_EXTENDEDSEL)
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  else
    l->setSelectionMode(QAbstractItemView::SingleSelection);
  l->setSortingEnabled(false);
  l->setUniformItemSizes(true);
  l->setItemDelegate(new ListBoxItemDelegate(l));
  if (cs.style & WS_HSCROLL) l->SetSideways();
  if (!(cs.style & LBS_NOINTEGRALHEIGHT)) l->SetIntegral();
  return l;
}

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
  // An item's text changed may leave a sorted box out of order.
  if (auto* box = dynamic_cast<ListBoxWidget*>(l)) {
    QObject::connect(l->model(), &QAbstractItemModel::dataChanged, l,
                     [box](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                       if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole)) {
                         box->OrderUnknown();
                       }
                     });
  }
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
  if (ListBoxWidget* l = Box(m_hWnd)) l->SetExtent(std::max(cxExtent, 0));
}

int CListBox::GetHorizontalExtent() const {
  const ListBoxWidget* l = Box(m_hWnd);
  return l != nullptr ? l->Extent() : 0;
}

int CListBox::GetItemHeight(int) const {
  const ListBoxWidget* l = Box(m_hWnd);
  return l != nullptr ? l->ItemHeight() : LB_ERR;
}

int CListBox::HeightOfItems(int nItems) const {
  const ListBoxWidget* l = Box(m_hWnd);
  return l != nullptr ? l->HeightOfItems(nItems) : 0;
}

int CListBox::GetTextExtent(const std::string& text) const {
  QListWidget* l = List(m_hWnd);
  return l != nullptr ? QFontMetrics(l->font()).horizontalAdvance(ToQ(text)) : 0;
}

int CListBox::GetTextExtent(std::span<const std::string_view> texts) const {
  QListWidget* l = List(m_hWnd);
  return l != nullptr ? WidestTextWidth(l->font(), texts) : 0;
}

int CListBox::GetCount() const {
  QListWidget* l = List(m_hWnd);
  return l ? l->count() : LB_ERR;
}

int CListBox::AddString(const std::string& text) {
  ListBoxWidget* box = Box(m_hWnd);
  if (box != nullptr && (GetStyle() & LBS_SORT)) return box->AddSorted(text, 0);
  QListWidget* l = List(m_hWnd);
  if (l == nullptr) return LB_ERR;
  const int at = l->count();
  Quiet q(l);
  l->insertItem(at, ToQ(text));
  return at;
}

int CListBox::AddStrings(const std::vector<std::string>& texts, std::span<const DWORD_PTR> data) {
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  return AddStrings(std::span<const std::string_view>(views), data);
}

int CListBox::AddStrings(std::span<const std::string_view> texts, std::span<const DWORD_PTR> data) {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr) return LB_ERR;
  const bool withData = data.size() == texts.size();
  std::vector<std::size_t> order;
  if (GetStyle() & LBS_SORT) {
    // AddString places a text after the last item that does not sort after
    // it: the texts sorted stably by the same rule, then appended.
    order = vrt::textsort::SortedNames(texts);
    if (!order.empty() && l->count() > 0 &&
        vrt::textsort::CompareNames(texts[order.front()], FromQ(l->item(l->count() - 1)->text())) < 0) {
      // They go among the items already there: as one at a time.
      if (ListBoxWidget* box = Box(m_hWnd)) {
        for (std::size_t i = 0; i < texts.size(); ++i) box->AddSorted(texts[i], withData ? data[i] : 0);
        box->TakePending();
      }
      return l->count();
    }
  } else {
    order.resize(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
  }
  Quiet quiet(l);
  if (l->count() == 0) {
    FillEmptyList(l, texts, order, withData ? data : std::span<const DWORD_PTR>());
    ListBoxWidget* box = Box(m_hWnd);
    if (box != nullptr && (GetStyle() & LBS_SORT)) box->FilledInOrder();
    return l->count();
  }
  const int first = l->count();
  QStringList sorted;
  sorted.reserve(static_cast<qsizetype>(order.size()));
  for (const std::size_t i : order) sorted.push_back(ToQ(texts[i]));
  l->addItems(sorted);
  if (withData) {
    // The new items' data, set before any view has shown them: the model
    // tells no one of each change.
    const QSignalBlocker still(l->model());
    for (std::size_t k = 0; k < order.size(); ++k) {
      l->item(first + static_cast<int>(k))->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data[order[k]]));
    }
  }
  return l->count();
}

int CListBox::InsertString(int nIndex, const std::string& text) {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr || nIndex > l->count()) return LB_ERR;
  int at = nIndex < 0 ? l->count() : nIndex;
  Quiet q(l);
  l->insertItem(at, ToQ(text));
  if (ListBoxWidget* box = Box(m_hWnd)) box->Inserted(at);
  return at;
}

int CListBox::DeleteString(UINT nIndex) {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr || static_cast<int>(nIndex) >= l->count()) return LB_ERR;
  Quiet q(l);
  delete l->takeItem(static_cast<int>(nIndex));
  return l->count();
}

void CListBox::ResetContent() {
  ListBoxWidget* box = Box(m_hWnd);
  if (box != nullptr) box->Emptied();
  QListWidget* l = List(m_hWnd);
  if (l == nullptr) return;
  Quiet q(l);
  l->clear();
}

int CListBox::GetText(int nIndex, std::string& text) const {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
  text = FromQ(l->item(nIndex)->text());
  return static_cast<int>(text.size());
}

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

int CListBox::SelectString(int nStartAfter, const std::string& text) {
  int i = FindString(nStartAfter, text);
  if (i != LB_ERR) SetCurSel(i);
  return i;
}

int CListBox::GetCurSel() const {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr) return LB_ERR;
  if (MultiSel(l)) return l->currentRow();
  int row = l->currentRow();
  return (row >= 0 && l->item(row)->isSelected()) ? row : LB_ERR;
}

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

std::vector<int> CListBox::GetSelItems() const {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr) return {};
  return SelectedRows(l);
}

int CListBox::GetSelItems(int nMaxItems, int* rgIndex) const {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr || !MultiSel(l)) return LB_ERR;
  std::vector<int> all = GetSelItems();
  int n = std::min(nMaxItems, static_cast<int>(all.size()));
  for (int i = 0; i < n && rgIndex; ++i) rgIndex[i] = all[static_cast<size_t>(i)];
  return n;
}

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
  QListWidgetItem* it = l->itemAt(2, 2);
  return it ? l->row(it) : 0;
}

int CListBox::SetTopIndex(int nIndex) {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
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
  l->setCurrentRow(nIndex, QItemSelectionModel::NoUpdate);
  return LB_OKAY;
}

DWORD_PTR CListBox::GetItemData(int nIndex) const {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr || nIndex < 0 || nIndex >= l->count()) return static_cast<DWORD_PTR>(LB_ERR);
  return static_cast<DWORD_PTR>(l->item(nIndex)->data(Qt::UserRole).toULongLong());
}

int CListBox::SetItemData(int nIndex, DWORD_PTR data) {
  QListWidget* l = List(m_hWnd);
  if (l == nullptr || nIndex < 0 || nIndex >= l->count()) return LB_ERR;
  l->item(nIndex)->setData(Qt::UserRole, QVariant::fromValue<qulonglong>(data));
  return LB_OKAY;
}
