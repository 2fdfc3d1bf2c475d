// The Qt side of the report list: a table model that reads a ListCore and
// asks its owner for texts only for the cells being painted, and a view of
// flat rows of one height that paints the list's own selection and focus
// and turns mouse and keys into the list's own selection rules.
#pragma once

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <compare>
#include <functional>
#include <map>
#include <vector>

#include "platform/listctrl_core.h"
#include "platform/qtbridge.h"

namespace vrt {

// What the model needs from the list's owner.
class ListTextSource {
 public:
  virtual ~ListTextSource() = default;
  virtual QString cellText(int item, int subItem) = 0;
  virtual QPixmap itemImage(int item) = 0;
};

class ListModel : public QAbstractTableModel {
 public:
  ListModel(ListCore& core, ListTextSource& source, QObject* parent = nullptr);

  // What pads the texts of a column of numbers to their field (a digit's
  // width).
  static constexpr QChar kFigureSpace{0x2007};

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  // The table model's own answers, without its checks through virtual
  // calls: the tree view's layout asks them of every row.
  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override {
    if (parent.isValid() || row < 0 || column < 0 || row >= shown_ || column >= core_.columnCount()) return {};
    return createIndex(row, column);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return {};
    if (index.model() != this) return Qt::ItemNeverHasChildren;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
  }
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override {
    return !parent.isValid() && shown_ > 0 && core_.columnCount() > 0;
  }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;

  // Called by the owner after changing the core. Appends are gathered and
  // told to the view in one piece on the next turn of the event loop (or
  // at the next other change), so filling long lists stays linear; so are
  // changes of rows (states, texts, images), as one changed range.
  void appended(int at);
  void inserted(int at);
  void removed(int at);
  void resetAll();
  void rowChanged(int item) {
    // Inline: a list whose rows are selected one by one passes here per row.
    if (gatherRowChange(item) && !flushQueued_) queueFlush();
  }
  // Whether a flush is queued: a changed row shown then needs only join
  // the changed range.
  bool flushQueued() const { return flushQueued_; }
  // rowChanged without the queueing of the flush: the row joins the
  // changed range when the view shows it (true).
  bool gatherRowChange(int item) {
    if (!shows(item)) return false;
    joinChangedRange(item);
    return true;
  }
  // A shown row joins the changed range (none: both ends are -1, and -1
  // is above every row as unsigned).
  void joinChangedRange(int item) {
    if (static_cast<unsigned>(item) < static_cast<unsigned>(changedLo_)) changedLo_ = item;
    if (item > changedHi_) changedHi_ = item;
  }
  void allRowsChanged();
  void reordered();
  void columnsReset();
  // Tells the view about gathered appends now; whether there were any.
  bool flush();
  // Called after the flush of the next turn of the event loop has told the
  // view of appended rows (not after a flush made at another change, which
  // can come once per row).
  void setAppendsToldHook(std::function<void()> hook) { appendsTold_ = std::move(hook); }
  int shownRows() const { return shown_; }
  // Whether the view shows the row (it has been told of it, and there are
  // columns to show it in).
  bool shows(int item) const {
    return static_cast<unsigned>(item) < static_cast<unsigned>(shown_) && core_.hasColumns();  // also item < 0
  }

 private:
  ListCore& core_;
  ListTextSource& source_;
  // Tells the view about gathered appends and changed rows on the next
  // turn of the event loop.
  void queueFlush();
  // Tells the view about the gathered changed rows now.
  void flushChanges();

  std::function<void()> appendsTold_;
  int shown_ = 0;  // rows the view has been told about
  bool flushQueued_ = false;
  int changedLo_ = -1, changedHi_ = -1;  // changed rows not yet told
};

class ListView;

// Paints the list's own selection and focus instead of Qt's. A cell of one
// line of plain text is painted as the style's item painting paints it,
// with the parts' places kept from cell to cell and the text laid out once
// (the style lays it out again for every part it places), its glyphs kept
// for the paints that follow; any other cell goes through the style.
class ListDelegate : public QStyledItemDelegate {
 public:
  ListDelegate(ListCore& core, ListView* view);
  ~ListDelegate() override;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // A cell painted wholly by the style (what paint does for the cells it
  // does not paint itself).
  void paintThroughStyle(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const;
  // Cells painted by the quick path so far.
  long quickCells() const { return quickCells_; }
  // The style changed: the places of the parts are laid out again.
  void styleChanged();
  // A cell's text as it is painted in option.rect: cut with an ellipsis
  // when wider than its place.
  QString shownText(const QStyleOptionViewItem& option, const QModelIndex& index) const;

 protected:
  void initStyleOption(QStyleOptionViewItem* opt, const QModelIndex& index) const override;

 private:
  struct CellRects;
  const CellRects& rectsFor(const QStyleOptionViewItem& opt, const QStyle* style) const;
  // The text of a cell in its place (the text's part of the cell less the
  // margins), as the style draws it: one line, aligned, cut with an
  // ellipsis when it is wider than its place. The painter's pen is used.
  // In a column of numbers (places > 0) a text shorter than its field ends
  // where the field ends.
  static void drawText(QPainter* p, const QStyleOptionViewItem& opt, const QRect& textRect, int places);
  // The pen of a cell's text, as the style's item painting takes it.
  static void setTextPen(QPainter* p, const QStyleOptionViewItem& opt);

  // A selected row's icon as the desktop shows it: blended half and half
  // with the selection's colour where it is opaque, every other pixel (a
  // checkerboard) in that colour and the others the icon's own. The icon's
  // shapes and colours stay recognisable under the selection, also an icon
  // of one flat colour near the selection's, which a tint all over (the
  // style's selected icon) washes into the selection. Kept per icon, size
  // and colour; source names the image the icon is made of.
  QIcon selectedIcon(const QIcon& icon, qint64 source, const QSize& size, const QColor& highlight) const;

  ListCore& core_;
  ListView* view_;
  struct BlendKey {
    qint64 icon;
    int width, height, dpr;
    QRgb highlight;
    auto operator<=>(const BlendKey&) const = default;
  };
  mutable std::map<BlendKey, QIcon> selectedIcons_;
  mutable std::vector<CellRects> rects_;
  mutable const QStyle* rectsStyle_ = nullptr;
  mutable long quickCells_ = 0;
};

// Hooks the view calls; the control routes them to its owner.
struct ListViewHooks {
  std::function<void(int item, Qt::KeyboardModifiers)> click;
  std::function<void(int item)> doubleClick;
  std::function<void(int item)> rightClick;
  std::function<void(int column)> columnClick;
  // A key the list itself does not use; true when taken.
  std::function<bool(int key, Qt::KeyboardModifiers)> otherKey;
  // Told of every key before the list uses it.
  std::function<void(int key)> keyNotify;
  std::function<void(bool gained)> focusChange;
};

// The column headings: one wider than its section ends in an ellipsis
// (the header's own painting cuts a centred heading on both sides).
class ListHeader : public QHeaderView {
 public:
  explicit ListHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}
  // The heading as it is painted at the section's width now.
  QString shownText(int logicalIndex) const;

 protected:
  void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
};

// The report list itself: a flat list of rows of one height under a header,
// scrolled a row at a time. It gives the geometry, hit tests and painting of
// a toolkit tree view set up as a flat list of uniform rows, without laying
// out every row: a row's place follows from its number, so telling the view
// of 100,000 new rows costs what telling it of ten does.
class ListView : public QAbstractItemView {
 public:
  ListView(ListCore& core, ListModel& model, QWidget* parent = nullptr);
  ~ListView() override;

  ListViewHooks hooks;
  // Without "show selection always" the selection is painted only while
  // the view has the focus.
  void setShowSelectionAlways(bool on) { showSelAlways_ = on; }
  // Shift and Ctrl do not extend a single selection.
  void setSingleSelection(bool on) { single_ = on; }
  bool showSelectionAlways() const { return showSelAlways_; }
  void ensureItemVisible(int item);
  // Item under a point of the viewport, or -1.
  int itemAt(const QPoint& p) const;
  ListHeader* header() const { return header_; }
  // The rows and columns the view shows, and its model.
  const ListCore& listCore() const { return core_; }
  ListModel& listModel() const { return model_; }
  int columnWidth(int column) const { return header_->sectionSize(column); }
  int columnViewportPosition(int column) const { return header_->sectionViewportPosition(column); }
  // A column's width. While the view is not shown, the header takes it
  // without telling the view: told, the view would lay its columns out again
  // only after its first paint, and so paint everything twice. Shown, the
  // view lays out its columns as they are.
  void setColumnWidth(int column, int width);
  // Widens or narrows a column to its heading and the texts of the rows
  // about the shown ones (what a double click on the heading's edge does).
  void resizeColumnToContents(int column);
  // Lays out the rows it has been told of and places its scroll bars now,
  // while shown: its next paint is then at its final size. (Laid out in
  // that paint instead, a list that came to need a scroll bar would be
  // painted at its old width, then again.)
  void settle();
  // The height of every row, as last laid out (-1 before there were rows).
  int rowHeight() const { return rowHeight_; }
  // A cell's text as it is painted at its column's width now.
  QString shownText(int row, int column) const;

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  void doItemsLayout() override;
  void setSelectionModel(QItemSelectionModel* selectionModel) override;
  int sizeHintForColumn(int column) const override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles = QList<int>()) override;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex& index) const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void updateGeometries() override;
  void scrollContentsBy(int dx, int dy) override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  QSize viewportSizeHint() const override;
  bool viewportEvent(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void timerEvent(QTimerEvent* e) override;
  void changeEvent(QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  int pageRows() const;
  int rows() const { return model_.shownRows(); }
  // The row at a height of the viewport, or -1.
  int rowAt(int y) const;
  // The whole width of the viewport at a row's height.
  QRect rowRect(int row) const;
  int rowSizeHint() const;
  void updateScrollBars();
  void layOutIfDue() const { const_cast<ListView*>(this)->executeDelayedItemsLayout(); }
  // The columns a rectangle of the viewport touches: the first and last
  // visual ones, the shown ones in visual order and where each stands in a
  // row (the same for every row painted in it), and the logical column in
  // the first visual place.
  struct ShownColumns {
    int left = 0, right = 0;
    int treeColumn = 0;
    std::vector<int> logical;
    std::vector<QStyleOptionViewItem::ViewItemPosition> places;
  };
  ShownColumns columnsIn(const QRect& area) const;
  void drawRow(QPainter* p, const QStyleOptionViewItem& option, int row, const ShownColumns& columns) const;
  void columnResized(int column);
  void columnCountChanged(int oldCount, int newCount);

  ListCore& core_;
  ListModel& model_;
  ListHeader* header_ = nullptr;
  bool showSelAlways_ = false;
  bool single_ = false;
  int rowHeight_ = -1;
  bool inGeometries_ = false;
  int columnResizeTimer_ = 0;
  std::vector<int> columnsToUpdate_;
  QPersistentModelIndex hover_;
  // This view's own connections to its header and model, cut as it goes.
  std::vector<QMetaObject::Connection> connections_;
};

}  // namespace vrt
