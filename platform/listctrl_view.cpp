#include "platform/listctrl_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QApplication>
#include <QTimer>
#include <algorithm>

namespace vrt {

// ---------------------------------------------------------------- model

ListModel::ListModel(ListCore& core, ListTextSource& source, QObject* parent)
    : QAbstractTableModel(parent), core_(core), source_(source) {}

int ListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shown_;
}

int ListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : core_.columnCount();
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
  const int row = index.row(), col = index.column();
  if (!index.isValid() || row >= shown_ || !core_.valid(row) || col >= core_.columnCount())
    return {};
  switch (role) {
    case Qt::DisplayRole:
      return source_.cellText(row, core_.column(col).subItem);
    case Qt::DecorationRole:
      if (col == 0 && core_.item(row).image >= 0) {
        QPixmap pm = source_.itemImage(row);
        if (!pm.isNull()) return pm;
      }
      return {};
    case Qt::TextAlignmentRole: {
      const int f = core_.column(col).format & 3;
      if (f == 1) return int(Qt::AlignRight | Qt::AlignVCenter);
      if (f == 2) return int(Qt::AlignHCenter | Qt::AlignVCenter);
      return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    default:
      return {};
  }
}

QVariant ListModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || section < 0 || section >= core_.columnCount()) return {};
  if (role == Qt::DisplayRole) return QString::fromStdString(core_.column(section).heading);
  if (role == Qt::TextAlignmentRole) {
    const int f = core_.column(section).format & 3;
    return int((f == 1 ? Qt::AlignRight : f == 2 ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  return {};
}

void ListModel::flush() {
  const int n = core_.size();
  if (n > shown_) {
    beginInsertRows(QModelIndex(), shown_, n - 1);
    shown_ = n;
    endInsertRows();
  }
  flushChanges();
}

void ListModel::flushChanges() {
  if (changedLo_ < 0) return;
  const int lo = changedLo_;
  const int hi = std::min(changedHi_, shown_ - 1);
  changedLo_ = changedHi_ = -1;
  if (lo <= hi && core_.columnCount() > 0) emit dataChanged(index(lo, 0), index(hi, core_.columnCount() - 1));
}

void ListModel::queueFlush() {
  if (flushQueued_) return;
  flushQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    flushQueued_ = false;
    flush();
  });
}

void ListModel::appended(int at) {
  if (at < shown_) {
    inserted(at);
    return;
  }
  queueFlush();
}

void ListModel::inserted(int at) {
  flushChanges();
  // The core already holds the new row; tell the gathered appends first,
  // except the new row itself, then the insertion.
  const int n = core_.size();
  if (n - 1 > shown_) {
    beginInsertRows(QModelIndex(), shown_, n - 2);
    shown_ = n - 1;
    endInsertRows();
  }
  if (at > shown_) at = shown_;
  beginInsertRows(QModelIndex(), at, at);
  shown_ = n;
  endInsertRows();
}

void ListModel::removed(int at) {
  flushChanges();
  // The core has already dropped the row.
  if (at < shown_) {
    beginRemoveRows(QModelIndex(), at, at);
    --shown_;
    endRemoveRows();
  }
  if (shown_ > core_.size()) shown_ = core_.size();
}

void ListModel::resetAll() {
  changedLo_ = changedHi_ = -1;
  beginResetModel();
  shown_ = core_.size();
  endResetModel();
}

void ListModel::allRowsChanged() {
  changedLo_ = changedHi_ = -1;
  if (shown_ == 0 || core_.columnCount() == 0) return;
  emit dataChanged(index(0, 0), index(shown_ - 1, core_.columnCount() - 1));
}

void ListModel::reordered() {
  flush();
  // Every place keeps its (uniform) height and only shows another item now:
  // nothing of the layout changes, which a long list would redo row by row,
  // and the view reads what it paints afresh at its next paint (the owner
  // asks for one). Selection and focus are the core's and move with their
  // items.
  changedLo_ = changedHi_ = -1;
}

void ListModel::columnsReset() {
  flush();
  changedLo_ = changedHi_ = -1;
  beginResetModel();
  endResetModel();
}

// ---------------------------------------------------------------- view

namespace {

// Paints the list's own selection and focus instead of Qt's.
class StateDelegate : public QStyledItemDelegate {
 public:
  StateDelegate(ListCore& core, ListView* view) : QStyledItemDelegate(view), core_(core), view_(view) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* opt, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(opt, index);
    opt->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    const int row = index.row();
    const bool focused = view_->hasFocus();
    if (core_.state(row, kLvisSelected) && (focused || view_->showSelectionAlways()))
      opt->state |= QStyle::State_Selected;
    if (core_.state(row, kLvisFocused) && focused && index.column() == 0)
      opt->state |= QStyle::State_HasFocus;
    if (!focused) opt->state &= ~QStyle::State_Active;
  }

 private:
  ListCore& core_;
  ListView* view_;
};

}  // namespace

// ---------------------------------------------------------------- header

void ListHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const {
  QHeaderView::initStyleOptionForIndex(option, logicalIndex);
  option->text = shownText(logicalIndex);
}

QString ListHeader::shownText(int logicalIndex) const {
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  QHeaderView::initStyleOptionForIndex(&opt, logicalIndex);
  opt.rect = QRect(0, 0, sectionSize(logicalIndex), height());
  const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &opt, this);
  return opt.fontMetrics.elidedText(opt.text, Qt::ElideRight, label.width());
}

// ---------------------------------------------------------------- view

ListView::ListView(ListCore& core, ListModel& model, QWidget* parent)
    : QTreeView(parent), core_(core), model_(model) {
  setModel(&model);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::NoSelection);
  setAllColumnsShowFocus(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  setItemDelegate(new StateDelegate(core, this));
  setHeader(new ListHeader(this));
  header()->setSectionsClickable(true);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  QObject::connect(header(), &QHeaderView::sectionClicked, this, [this](int col) {
    if (hooks.columnClick) hooks.columnClick(col);
  });
}

int ListView::itemAt(const QPoint& p) const {
  const QModelIndex ix = indexAt(p);
  return ix.isValid() ? ix.row() : -1;
}

void ListView::ensureItemVisible(int item) {
  model_.flush();
  if (item >= 0 && item < model_.shownRows() && model_.columnCount() > 0)
    scrollTo(model_.index(item, 0));
}

int ListView::pageRows() const {
  const int h = sizeHintForRow(0);
  return std::max(1, h > 0 ? viewport()->height() / h : 1);
}

void ListView::mousePressEvent(QMouseEvent* e) {
  setFocus(Qt::MouseFocusReason);
  const int item = itemAt(e->position().toPoint());
  if (e->button() == Qt::LeftButton) {
    if (hooks.click) hooks.click(item, e->modifiers());
  } else if (e->button() == Qt::RightButton) {
    // A right click on an unselected item selects it alone, as a left
    // click would; on a selected one the selection stays.
    if (item >= 0 && !core_.state(item, kLvisSelected) && hooks.click) hooks.click(item, Qt::NoModifier);
    if (hooks.rightClick) hooks.rightClick(item);
  }
  viewport()->update();
}

void ListView::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const int item = itemAt(e->position().toPoint());
  if (hooks.doubleClick) hooks.doubleClick(item);
}

void ListView::mouseMoveEvent(QMouseEvent*) {}
void ListView::mouseReleaseEvent(QMouseEvent*) {}

void ListView::keyPressEvent(QKeyEvent* e) {
  if (hooks.keyNotify) hooks.keyNotify(e->key());
  const auto mods = e->modifiers();
  const bool ctrl = !single_ && (mods & Qt::ControlModifier);
  const bool shift = !single_ && (mods & Qt::ShiftModifier);
  const int n = core_.size();
  const int f = core_.focused();
  int to = -2;
  switch (e->key()) {
    case Qt::Key_Up: to = f < 0 ? 0 : std::max(0, f - 1); break;
    case Qt::Key_Down: to = f < 0 ? 0 : std::min(n - 1, f + 1); break;
    case Qt::Key_Home: to = 0; break;
    case Qt::Key_End: to = n - 1; break;
    case Qt::Key_PageUp: to = f < 0 ? 0 : std::max(0, f - pageRows()); break;
    case Qt::Key_PageDown: to = f < 0 ? 0 : std::min(n - 1, f + pageRows()); break;
    case Qt::Key_Space:
      core_.userSpace(ctrl);
      viewport()->update();
      return;
    default:
      if (hooks.otherKey && hooks.otherKey(e->key(), mods)) return;
      e->ignore();
      return;
  }
  if (n == 0 || to < 0) return;
  core_.userMoveFocus(to, ctrl, shift);
  ensureItemVisible(to);
  viewport()->update();
}

void ListView::focusInEvent(QFocusEvent* e) {
  QTreeView::focusInEvent(e);
  viewport()->update();
  if (hooks.focusChange) hooks.focusChange(true);
}

void ListView::focusOutEvent(QFocusEvent* e) {
  QTreeView::focusOutEvent(e);
  viewport()->update();
  if (hooks.focusChange) hooks.focusChange(false);
}

}  // namespace vrt
