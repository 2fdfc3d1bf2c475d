#include "platform/listctrl_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QPainter>
#include <QTextLayout>
#include <QApplication>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <cstring>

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

bool ListModel::flush() {
  const int n = core_.size();
  const bool told = n > shown_;
  if (told) {
    beginInsertRows(QModelIndex(), shown_, n - 1);
    shown_ = n;
    endInsertRows();
  }
  flushChanges();
  return told;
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
    if (flush() && appendsTold_) appendsTold_();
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

// Whether a cell is painted by the quick path of ListDelegate: one line of
// plain printable text (no tab, no line break, nothing the layout would
// treat otherwise), no check box, the icon on the left, no wrapping, left
// to right, and a style that paints items with the common item painting.
bool quickCell(const QStyleOptionViewItem& opt, const QStyle* style) {
  constexpr auto kOther = QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasCheckIndicator;
  if ((opt.features & kOther) || opt.decorationPosition != QStyleOptionViewItem::Left ||
      opt.direction != Qt::LeftToRight || (opt.state & QStyle::State_Editing))
    return false;
  const char* cls = vrt::gui::PaintingStyle(style)->metaObject()->className();
  if (std::strcmp(cls, "QFusionStyle") != 0 && std::strcmp(cls, "QWindowsStyle") != 0) return false;
  const QString& t = opt.text;
  // The layout keeps trailing blanks out of the text's width.
  if (!t.isEmpty() && t.back() == u' ') return false;
  for (const QChar c : t)
    if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- delegate

// The parts of a cell the style lays out: they depend on the cell's size,
// its icon and alignments, never on its text, and are kept relative to the
// cell for the next cell of the same shape.
struct ListDelegate::CellRects {
  QSize size;
  bool hasIcon = false;
  QSize iconSize;
  Qt::Alignment iconAlign, textAlign;
  QRect icon, text, focus;  // relative to the cell's top left corner
  int textMargin = 0;
};

ListDelegate::ListDelegate(ListCore& core, ListView* view) : QStyledItemDelegate(view), core_(core), view_(view) {}
ListDelegate::~ListDelegate() = default;

void ListDelegate::initStyleOption(QStyleOptionViewItem* opt, const QModelIndex& index) const {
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

void ListDelegate::styleChanged() { rects_.clear(); }

const ListDelegate::CellRects& ListDelegate::rectsFor(const QStyleOptionViewItem& opt, const QStyle* style) const {
  const bool hasIcon = opt.features & QStyleOptionViewItem::HasDecoration;
  if (style != rectsStyle_) {
    rects_.clear();
    rectsStyle_ = style;
  }
  for (const CellRects& r : rects_)
    if (r.size == opt.rect.size() && r.hasIcon == hasIcon && r.iconSize == opt.decorationSize &&
        r.iconAlign == opt.decorationAlignment && r.textAlign == opt.displayAlignment)
      return r;
  // Laid out once by the style itself, on a cell at the origin with no
  // text (the text takes what the icon leaves, whatever it says).
  QStyleOptionViewItem o(opt);
  o.rect = QRect(QPoint(0, 0), opt.rect.size());
  o.text.clear();
  o.state &= ~QStyle::State_HasFocus;
  CellRects r;
  r.size = o.rect.size();
  r.hasIcon = hasIcon;
  r.iconSize = opt.decorationSize;
  r.iconAlign = opt.decorationAlignment;
  r.textAlign = opt.displayAlignment;
  r.icon = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &o, view_);
  r.text = style->subElementRect(QStyle::SE_ItemViewItemText, &o, view_);
  o.state |= QStyle::State_HasFocus;
  r.focus = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &o, view_);
  r.textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1;
  // Columns of a few shapes: a handful of entries (a resized column adds
  // one per width it passes).
  if (rects_.size() >= 32) rects_.clear();
  rects_.push_back(r);
  return rects_.back();
}

void ListDelegate::paintThroughStyle(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  view_->style()->drawControl(QStyle::CE_ItemViewItem, &opt, p, view_);
}

void ListDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  QStyle* style = view_->style();
  if (!quickCell(opt, style)) {
    style->drawControl(QStyle::CE_ItemViewItem, &opt, p, view_);
    return;
  }
  // What the style's item painting does, with the parts' places known and
  // the text laid out once.
  ++quickCells_;
  const CellRects& r = rectsFor(opt, style);
  const QPoint at = opt.rect.topLeft();
  p->save();
  if (p->hasClipping())
    p->setClipRect(opt.rect, Qt::IntersectClip);
  else
    p->setClipRect(opt.rect);
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, p, view_);
  const QIcon::Mode mode = !(opt.state & QStyle::State_Enabled)   ? QIcon::Disabled
                           : (opt.state & QStyle::State_Selected) ? QIcon::Selected
                                                                  : QIcon::Normal;
  const QIcon::State iconState = (opt.state & QStyle::State_Open) ? QIcon::On : QIcon::Off;
  opt.icon.paint(p, r.icon.translated(at), opt.decorationAlignment, mode, iconState);
  if (!opt.text.isEmpty()) {
    QPalette::ColorGroup cg = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (cg == QPalette::Normal && !(opt.state & QStyle::State_Active)) cg = QPalette::Inactive;
    p->setPen(opt.palette.color(cg, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
    drawText(p, opt, r.text.translated(at).adjusted(r.textMargin, 0, -r.textMargin, 0));
  }
  if (opt.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect o;
    o.QStyleOption::operator=(opt);
    o.rect = r.focus.translated(at);
    o.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
    const QPalette::ColorGroup cg = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    o.backgroundColor = opt.palette.color(cg, (opt.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &o, p, view_);
  }
  p->restore();
}

void ListDelegate::drawText(QPainter* p, const QStyleOptionViewItem& opt, const QRect& textRect) {
  QTextOption textOption;
  textOption.setWrapMode(QTextOption::ManualWrap);
  textOption.setTextDirection(opt.direction);
  textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
  const auto layOut = [&](QTextLayout& layout) {
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
      line.setLineWidth(textRect.width());
      line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    return line;
  };
  QTextLayout layout(opt.text, opt.font);
  const QTextLine line = layOut(layout);
  if (!line.isValid()) return;
  // The line stands centred (or as aligned) in the text's height; a text
  // wider than its place is cut, with an ellipsis, and laid out again.
  const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment,
                                           layout.boundingRect().size().toSize(), textRect);
  const QPointF pos(textRect.x(), placed.top());
  if (line.naturalTextWidth() <= textRect.width()) {
    layout.draw(p, pos);
    return;
  }
  QTextLayout cut(QFontMetrics(opt.font).elidedText(opt.text, opt.textElideMode, textRect.width()), opt.font);
  layOut(cut);
  cut.draw(p, pos);
}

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

void ListView::setColumnWidth(int column, int width) {
  const QSignalBlocker quiet(isVisible() ? nullptr : header());
  QTreeView::setColumnWidth(column, width);
}

ListView::ListView(ListCore& core, ListModel& model, QWidget* parent)
    : QTreeView(parent), core_(core), model_(model) {
  // The list's own header first: the view's first one goes before it is
  // hooked to the model.
  setHeader(new ListHeader(this));
  setModel(&model);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::NoSelection);
  setAllColumnsShowFocus(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  setItemDelegate(new ListDelegate(core, this));
  header()->setSectionsClickable(true);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  QObject::connect(header(), &QHeaderView::sectionClicked, this, [this](int col) {
    if (hooks.columnClick) hooks.columnClick(col);
  });
  model.setAppendsToldHook([this] { settle(); });
}

ListView::~ListView() { model_.setAppendsToldHook(nullptr); }

void ListView::settle() {
  if (!isVisible()) return;
  executeDelayedItemsLayout();
  // The scroll area places its bars and viewport on a layout request; left
  // to itself it does so only after the next paint.
  QEvent request(QEvent::LayoutRequest);
  QCoreApplication::sendEvent(this, &request);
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

void ListView::changeEvent(QEvent* e) {
  if (e->type() == QEvent::StyleChange)
    if (auto* d = dynamic_cast<ListDelegate*>(itemDelegate())) d->styleChanged();
  QTreeView::changeEvent(e);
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
