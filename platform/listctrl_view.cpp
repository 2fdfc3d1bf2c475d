#include "platform/listctrl_view.h"

#include <QHeaderView>
#include <QImage>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTimerEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QPainter>
#include <QGlyphRun>
#include <QTextLayout>
#include <QApplication>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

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
    case Qt::DisplayRole: {
      const ListColumn& c = core_.column(col);
      QString text = source_.cellText(row, c.subItem);
      if (c.places > 0) {
        // A field of `places` digit widths: the blanks before the text
        // become figure spaces (a digit's width each), as many as make up
        // the field.
        qsizetype blanks = 0;
        while (blanks < text.size() && text[blanks] == u' ') ++blanks;
        text.remove(0, blanks);
        if (!text.isEmpty() && text.size() < c.places) text.prepend(QString(c.places - text.size(), kFigureSpace));
      }
      return text;
    }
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
  if (role == Qt::DisplayRole) return vrt::gui::ToQ(core_.column(section).heading);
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
  // A text may end in blanks (a time as the national formats write it
  // does): they are laid out with it and take no room of its own.
  const QString& t = opt.text;
  for (const QChar c : t)
    if ((c.unicode() < 0x20 || c.unicode() > 0x7e) && c != ListModel::kFigureSpace) return false;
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
  // A disabled list (its window under a modal dialog, while the user checks
  // what is selected) shows a selected row's icon the same way, blended
  // with its selection's colour: the toolkit's disabled icon would be a
  // flat grey shape on the grey selection.
  if ((opt->state & QStyle::State_Selected) && (opt->features & QStyleOptionViewItem::HasDecoration) &&
      !opt->icon.isNull()) {
    const QPalette::ColorGroup cg = !(opt->state & QStyle::State_Enabled) ? QPalette::Disabled
                                    : (opt->state & QStyle::State_Active) ? QPalette::Active
                                                                          : QPalette::Inactive;
    // The list's icons are the image list's pixmaps, the same for every
    // row of a kind: the icon made of one anew for each cell is not.
    const QVariant image = index.data(Qt::DecorationRole);
    const qint64 source = image.typeId() == QMetaType::QPixmap ? image.value<QPixmap>().cacheKey()
                                                                : opt->icon.cacheKey();
    opt->icon = selectedIcon(opt->icon, source, opt->decorationSize, opt->palette.color(cg, QPalette::Highlight));
  }
}

QIcon ListDelegate::selectedIcon(const QIcon& icon, qint64 source, const QSize& size, const QColor& highlight) const {
  const qreal dpr = view_->devicePixelRatioF();
  const BlendKey key{source, size.width(), size.height(), static_cast<int>(dpr * 100), highlight.rgba()};
  if (auto it = selectedIcons_.find(key); it != selectedIcons_.end()) return it->second;
  QImage image = icon.pixmap(size, dpr, QIcon::Normal, QIcon::Off).toImage().convertToFormat(
      QImage::Format_ARGB32_Premultiplied);
  {
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    // The pattern's squares are device pixels, at any scale of the screen.
    p.scale(1 / image.devicePixelRatio(), 1 / image.devicePixelRatio());
    p.fillRect(QRect(QPoint(0, 0), image.size()), QBrush(highlight, Qt::Dense4Pattern));
  }
  const QPixmap blended = QPixmap::fromImage(image);
  QIcon shown;
  shown.addPixmap(blended, QIcon::Normal);
  shown.addPixmap(blended, QIcon::Selected);
  shown.addPixmap(blended, QIcon::Disabled);
  // The icons of a list's kinds and a colour or two: a handful of entries.
  if (selectedIcons_.size() >= 64) selectedIcons_.clear();
  selectedIcons_.emplace(key, shown);
  return shown;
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

QString ListDelegate::shownText(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  const CellRects& r = rectsFor(opt, view_->style());
  const int width = r.text.width() - 2 * r.textMargin;
  // Whether it fits as drawText lays it out: on one line, never broken at
  // a blank or a "/" (blanks at its end take no room).
  QTextLayout layout(opt.text, opt.font);
  QTextOption oneLine;
  oneLine.setWrapMode(QTextOption::ManualWrap);
  layout.setTextOption(oneLine);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) line.setLineWidth(width);
  layout.endLayout();
  if (!line.isValid() || line.naturalTextWidth() <= width) return opt.text;
  return opt.fontMetrics.elidedText(opt.text, opt.textElideMode, width);
}

void ListDelegate::paintThroughStyle(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  view_->style()->drawControl(QStyle::CE_ItemViewItem, &opt, p, view_);
}

void ListDelegate::setTextPen(QPainter* p, const QStyleOptionViewItem& opt) {
  QPalette::ColorGroup cg = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
  if (cg == QPalette::Normal && !(opt.state & QStyle::State_Active)) cg = QPalette::Inactive;
  p->setPen(opt.palette.color(cg, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text));
}

void ListDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt(option);
  initStyleOption(&opt, index);
  QStyle* style = view_->style();
  const int places = core_.column(index.column()).places;
  if (!quickCell(opt, style)) {
    if (places <= 0 || opt.text.isEmpty() || (opt.features & QStyleOptionViewItem::WrapText) ||
        opt.direction != Qt::LeftToRight) {
      style->drawControl(QStyle::CE_ItemViewItem, &opt, p, view_);
      return;
    }
    // A field of a column of numbers: the cell by the style but its text,
    // the text where the field puts it.
    QStyleOptionViewItem bare(opt);
    bare.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &bare, p, view_);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1;
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &bare, view_);
    p->save();
    p->setClipRect(opt.rect, p->hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    setTextPen(p, opt);
    drawText(p, opt, textRect.adjusted(margin, 0, -margin, 0), places);
    p->restore();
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
    setTextPen(p, opt);
    drawText(p, opt, r.text.translated(at).adjusted(r.textMargin, 0, -r.textMargin, 0), places);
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

namespace {

// One line of text laid out in a width, as drawText draws it: cut with an
// ellipsis first when it is wider than its place.
struct LaidOutText {
  QList<QGlyphRun> runs;  // the line's glyphs, placed from its top left
  QSizeF size;            // the laid out line's bounding size
  qreal textWidth = 0;    // the width of the line's text (its end blanks aside)
  bool cut = false;       // cut with an ellipsis
  bool empty = true;      // no line at all
};

// How far a text in the field of a column of numbers (places > 0) moves
// from where its alignment puts it, so that it ends where the field ends:
// a field of `places` digit widths, placed in the text's width as the
// column aligns it. A text of other characters than digits is wider or
// narrower than the field and so moves either way, its padding (figure
// spaces) and all, but its own characters stay in their place. A text cut,
// or longer than the field, stays.
qreal fieldShift(const QStyleOptionViewItem& opt, int places, const LaidOutText& laid, int width) {
  if (places <= 0 || laid.empty || laid.cut || opt.direction != Qt::LeftToRight || opt.text.size() > places) return 0;
  const Qt::Alignment h = opt.displayAlignment & Qt::AlignHorizontal_Mask;
  if (h & Qt::AlignRight) return 0;  // the field ends where the text does
  const QFontMetricsF fm(opt.font);
  const qreal field = std::min<qreal>(places * fm.horizontalAdvance(QChar(u'0')), width);
  // Where the alignment ends the text, and where the field ends.
  const bool centred = h & Qt::AlignHCenter;
  const qreal end = centred ? (width + laid.textWidth) / 2 : laid.textWidth;
  const qreal fieldEnd = centred ? (width + field) / 2 : field;
  qsizetype pad = 0;
  while (pad < opt.text.size() && opt.text[pad] == ListModel::kFigureSpace) ++pad;
  const qreal ownStart = end - laid.textWidth + static_cast<qreal>(pad) * fm.horizontalAdvance(ListModel::kFigureSpace);
  return std::max(fieldEnd - end, -ownStart);
}

// The texts laid out lately. A list painted again (after a refresh, a
// scroll back, a change of selection) shows mostly the texts it showed
// before, and laying a text out (shaping it) costs more than drawing it.
// The lists of the application share it; it is emptied when full.
class LaidOutTexts {
 public:
  const LaidOutText& get(const QString& text, const QFont& font, int width, const QTextOption& option,
                         Qt::TextElideMode elide) {
    Key key{text, font, width, int(option.alignment()), int(option.textDirection()), int(elide)};
    if (auto it = texts_.find(key); it != texts_.end()) return it->second;
    LaidOutText laid;
    QTextLayout layout;
    const bool fits = layOut(layout, text, font, width, option);
    if (!fits) layOut(layout, QFontMetrics(font).elidedText(text, elide, width), font, width, option);
    laid.empty = layout.lineCount() == 0;
    laid.cut = !fits;
    laid.size = layout.boundingRect().size();
    if (!laid.empty) {
      laid.runs = layout.lineAt(0).glyphRuns();
      laid.textWidth = layout.lineAt(0).naturalTextWidth();
    }
    if (texts_.size() >= kMost) texts_.clear();
    return texts_.emplace(std::move(key), std::move(laid)).first->second;
  }

 private:
  static constexpr std::size_t kMost = 2048;  // some screens of cells of several lists
  struct Key {
    QString text;
    QFont font;
    int width, align, direction, elide;
    bool operator==(const Key& o) const {
      return width == o.width && align == o.align && direction == o.direction && elide == o.elide &&
             text == o.text && font == o.font;
    }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept {
      return qHash(k.text, qHash(k.font, std::size_t(k.width) * 31u + std::size_t(k.align)));
    }
  };
  // Lays the text out as one line in the width; false when it is wider.
  static bool layOut(QTextLayout& layout, const QString& text, const QFont& font, int width,
                     const QTextOption& option) {
    layout.setText(text);
    layout.setFont(font);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
      line.setLineWidth(width);
      line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
    return !line.isValid() || line.naturalTextWidth() <= width;
  }
  std::unordered_map<Key, LaidOutText, KeyHash> texts_;
};

}  // namespace

void ListDelegate::drawText(QPainter* p, const QStyleOptionViewItem& opt, const QRect& textRect, int places) {
  QTextOption textOption;
  textOption.setWrapMode(QTextOption::ManualWrap);
  textOption.setTextDirection(opt.direction);
  textOption.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
  static LaidOutTexts texts;
  const LaidOutText& laid = texts.get(opt.text, opt.font, textRect.width(), textOption, opt.textElideMode);
  if (laid.empty) return;
  // The line stands centred (or as aligned) in the text's height.
  const QRect placed =
      QStyle::alignedRect(Qt::LayoutDirectionAuto, opt.displayAlignment, laid.size.toSize(), textRect);
  const QPointF at(textRect.x() + fieldShift(opt, places, laid, textRect.width()), placed.top());
  for (const QGlyphRun& run : laid.runs) p->drawGlyphRun(at, run);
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

QString ListView::shownText(int row, int column) const {
  const QModelIndex cell = model_.index(row, column);
  auto* delegate = dynamic_cast<ListDelegate*>(itemDelegateForIndex(cell));
  if (!cell.isValid() || delegate == nullptr) return {};
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = QRect(0, 0, header_->sectionSize(column), rowHeight_ > 0 ? rowHeight_ : rowSizeHint());
  return delegate->shownText(option, cell);
}

void ListView::setColumnWidth(int column, int width) {
  const QSignalBlocker quiet(isVisible() ? nullptr : header_);
  header_->resizeSection(column, width);
}

ListView::ListView(ListCore& core, ListModel& model, QWidget* parent)
    : QAbstractItemView(parent), core_(core), model_(model), header_(new ListHeader(this)) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // A row at a time, as the styles of this platform scroll item views.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  setAttribute(Qt::WA_MacShowFocusRect);
  header_->setFirstSectionMovable(false);
  connections_ = {
      connect(header_, &QHeaderView::sectionResized, this, [this](int column, int, int) { columnResized(column); }),
      connect(header_, &QHeaderView::sectionMoved, this,
              [this] {
                updateEditorGeometries();
                viewport()->update();
              }),
      connect(header_, &QHeaderView::sectionCountChanged, this,
              [this](int oldCount, int newCount) { columnCountChanged(oldCount, newCount); }),
      connect(header_, &QHeaderView::sectionHandleDoubleClicked, this,
              [this](int column) { resizeColumnToContents(column); }),
      connect(header_, &QHeaderView::geometriesChanged, this, [this] { updateGeometries(); }),
  };
  header_->setSortIndicatorShown(false);
  inGeometries_ = true;  // the header's signals while it takes the model change nothing yet
  header_->setModel(&model);
  inGeometries_ = false;
  setModel(&model);
  connections_.push_back(connect(&model, &QAbstractItemModel::rowsRemoved, this, [this] { scheduleDelayedItemsLayout(); }));
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setItemDelegate(new ListDelegate(core, this));
  header_->setSectionsClickable(true);
  header_->setStretchLastSection(false);
  header_->setSectionsMovable(false);
  connections_.push_back(connect(header_, &QHeaderView::sectionClicked, this, [this](int col) {
    if (hooks.columnClick) hooks.columnClick(col);
  }));
  model.setAppendsToldHook([this] { settle(); });
}

ListView::~ListView() {
  // The widget's own destruction still hides the header and so has it
  // signal: nothing of this view may answer by then.
  for (const QMetaObject::Connection& c : connections_) disconnect(c);
  model_.setAppendsToldHook(nullptr);
}

void ListView::setSelectionModel(QItemSelectionModel* selectionModel) {
  header_->setSelectionModel(selectionModel);
  QAbstractItemView::setSelectionModel(selectionModel);
}

void ListView::settle() {
  if (!isVisible()) return;
  executeDelayedItemsLayout();
  // The scroll area places its bars and viewport on a layout request; left
  // to itself it does so only after the next paint.
  QEvent request(QEvent::LayoutRequest);
  QCoreApplication::sendEvent(this, &request);
}

// ---- layout and geometry

int ListView::rowSizeHint() const {
  // The tallest cell of the first row over every column, scrolled into view
  // or not: the rows keep their height wherever the list is scrolled.
  const int count = header_->count();
  const int columns = count != 0 ? count : model_.columnCount();
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect.setWidth(-1);
  int height = -1;
  for (int column = 0; column < columns; ++column) {
    const int logical = count == 0 ? column : header_->logicalIndex(column);
    if (header_->isSectionHidden(logical)) continue;
    const QModelIndex idx = model_.index(0, logical);
    if (idx.isValid()) height = std::max(height, itemDelegateForIndex(idx)->sizeHint(option, idx).height());
  }
  return height;
}

void ListView::doItemsLayout() {
  // Every row is as high as the first: nothing else is laid out row by row.
  if (model_.hasChildren()) rowHeight_ = rowSizeHint();
  QAbstractItemView::doItemsLayout();
  header_->doItemsLayout();
}

void ListView::rowsInserted(const QModelIndex& parent, int start, int end) {
  if (!parent.isValid()) scheduleDelayedItemsLayout();
  QAbstractItemView::rowsInserted(parent, start, end);
}

void ListView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
  // The height follows the first row.
  if (topLeft.isValid() && topLeft.row() == 0 && rows() > 0) {
    const int height = rowSizeHint();
    if (height != rowHeight_) {
      rowHeight_ = height;
      updateScrollBars();
      viewport()->update();
    }
  }
  if (topLeft == bottomRight || !topLeft.isValid() || !bottomRight.isValid()) {
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    return;
  }
  // A range of rows (all of them, when everything is selected): only the
  // part of it that is shown is painted again, found without visiting the
  // rows.
  if (!isVisible() || rowHeight_ <= 0) return;
  const int top = verticalScrollBar()->value();
  const int lo = std::max(topLeft.row(), top);
  const int hi = std::min(bottomRight.row(), top + viewport()->height() / rowHeight_ + 1);
  if (lo > hi) return;
  const int left = std::min(topLeft.column(), bottomRight.column());
  const int right = std::max(topLeft.column(), bottomRight.column());
  int x0 = INT_MAX, x1 = INT_MIN;
  for (int c = left; c <= right; ++c) {
    if (header_->isSectionHidden(c)) continue;
    const int x = columnViewportPosition(c);
    x0 = std::min(x0, x);
    x1 = std::max(x1, x + columnWidth(c));
  }
  if (x0 >= x1) return;
  QRect changed = rowRect(lo) | rowRect(hi);
  changed.setLeft(x0);
  changed.setRight(x1 - 1);
  viewport()->update(changed.intersected(viewport()->rect()));
}

void ListView::columnResized(int column) {
  columnsToUpdate_.push_back(column);
  if (columnResizeTimer_ == 0) columnResizeTimer_ = startTimer(0);
}

void ListView::columnCountChanged(int oldCount, int newCount) {
  if (oldCount == 0 && newCount > 0) scheduleDelayedItemsLayout();
  if (isVisible()) updateGeometries();
  viewport()->update();
}

void ListView::timerEvent(QTimerEvent* e) {
  if (e->timerId() == columnResizeTimer_) {
    updateGeometries();
    killTimer(columnResizeTimer_);
    columnResizeTimer_ = 0;
    QRect rect;
    const int h = viewport()->height();
    const int w = viewport()->width();
    for (auto it = columnsToUpdate_.rbegin(); it != columnsToUpdate_.rend(); ++it) {
      const int x = columnViewportPosition(*it);
      if (isRightToLeft())
        rect |= QRect(0, 0, x + columnWidth(*it), h);
      else
        rect |= QRect(x, 0, w - x, h);
    }
    viewport()->update(rect.normalized());
    columnsToUpdate_.clear();
  }
  QAbstractItemView::timerEvent(e);
}

void ListView::updateGeometries() {
  if (inGeometries_) return;
  inGeometries_ = true;
  int height = 0;
  if (!header_->isHidden()) {
    height = std::max(header_->minimumHeight(), header_->sizeHint().height());
    height = std::min(height, header_->maximumHeight());
  }
  setViewportMargins(0, height, 0, 0);
  const QRect vg = viewport()->geometry();
  header_->setGeometry(QRect(vg.left(), vg.top() - height, vg.width(), height));
  QMetaObject::invokeMethod(header_, "updateGeometries");
  updateScrollBars();
  inGeometries_ = false;
  QAbstractItemView::updateGeometries();
}

void ListView::updateScrollBars() {
  QSize size = viewport()->size();
  if (!size.isValid()) size = QSize(0, 0);
  layOutIfDue();
  const int n = rows();
  int shown = rowHeight_ <= 0 ? n : size.height() / rowHeight_;
  if (n > 0) shown = std::max(1, shown);
  QScrollBar* v = verticalScrollBar();
  v->setRange(0, n - shown);
  v->setPageStep(shown);
  v->setSingleStep(1);

  const int columns = header_->count();
  int columnsShown = 0;
  for (int width = 0, column = columns - 1; column >= 0; --column) {
    width += header_->sectionSize(header_->logicalIndex(column));
    if (width > size.width()) break;
    ++columnsShown;
  }
  if (columns > 0) columnsShown = std::max(1, columnsShown);
  const int length = header_->length();
  const QSize most = maximumViewportSize();
  if (most.width() >= length && v->maximum() <= 0) size = most;
  QScrollBar* h = horizontalScrollBar();
  h->setPageStep(size.width());
  h->setRange(0, std::max(length - size.width(), 0));
  h->setSingleStep(std::max(size.width() / (columnsShown + 1), 2));
}

void ListView::scrollContentsBy(int dx, int dy) {
  dx = isRightToLeft() ? -dx : dx;
  if (dx != 0) header_->setOffset(horizontalScrollBar()->value());
  const int height = rowHeight_ <= 0 ? sizeHintForRow(0) : rowHeight_;
  const int n = rows();
  if (n == 0 || height == 0) return;
  const int shown = std::min(n, viewport()->height() / height);
  // A jump of more than a page paints everything anew anyway.
  if (std::abs(dy) > std::abs(shown)) {
    verticalScrollBar()->update();
    viewport()->update();
    return;
  }
  if (dy != 0) {
    // Rows scrolled to pixels, counting only rows that exist.
    const int now = verticalScrollBar()->value();
    const int before = now + dy;
    const int moved = std::max(0, std::min(std::max(before, now), n) - std::min(before, now));
    dy = (before < now ? -moved : moved) * height;
  }
  scrollDirtyRegion(dx, dy);
  viewport()->scroll(dx, dy);
}

int ListView::horizontalOffset() const { return header_->offset(); }

int ListView::verticalOffset() const { return verticalScrollBar()->value() * rowHeight_; }

bool ListView::isIndexHidden(const QModelIndex& index) const { return header_->isSectionHidden(index.column()); }

int ListView::rowAt(int y) const {
  const int n = rows();
  if (n == 0 || rowHeight_ <= 0) return -1;
  if (y < 0) y -= rowHeight_ - 1;
  const int row = verticalScrollBar()->value() + y / rowHeight_;
  return row >= n || row < 0 ? -1 : row;
}

QRect ListView::rowRect(int row) const {
  return QRect(0, rowHeight_ * (row - verticalScrollBar()->value()), viewport()->width(), rowHeight_);
}

QRect ListView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != &model_ || isIndexHidden(index)) return {};
  layOutIfDue();
  if (index.row() >= rows()) return {};
  const int c = index.column();
  const QRect row = rowRect(index.row());
  return QRect(columnViewportPosition(c), row.y(), columnWidth(c), row.height());
}

QModelIndex ListView::indexAt(const QPoint& point) const {
  layOutIfDue();
  const int row = rowAt(point.y());
  if (row < 0) return {};
  const int column = header_->logicalIndexAt(point.x());
  if (column < 0) return {};
  return model_.index(row, column);
}

void ListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid() || index.model() != &model_) return;
  layOutIfDue();
  updateScrollBars();
  int item = index.row();
  if (item >= rows()) return;
  const QRect area = viewport()->rect();
  QScrollBar* v = verticalScrollBar();
  const int top = v->value();
  const int bottom = top + v->pageStep();
  if (hint == EnsureVisible && item >= top && item < bottom) {
    // shown already
  } else if (hint == PositionAtTop || (hint == EnsureVisible && item < top)) {
    v->setValue(item);
  } else {
    // At the bottom (or the centre, leaning to the top): as many rows above
    // it as the viewport holds.
    int y = hint == PositionAtCenter ? area.height() / 2 + rowHeight_ - 1 : area.height();
    if (y > rowHeight_) {
      while (item >= 0) {
        y -= rowHeight_;
        if (y < 0) {
          ++item;
          break;
        }
        --item;
      }
    }
    v->setValue(item);
  }
  const int width = area.width();
  const int offset = header_->offset();
  const int position = header_->sectionPosition(index.column());
  const int cell = header_->sectionSize(index.column());
  QScrollBar* h = horizontalScrollBar();
  if (hint == PositionAtCenter) {
    h->setValue(position - (width - cell) / 2);
  } else if (position - offset < 0 || cell > width) {
    h->setValue(position);
  } else if (position - offset + cell > width) {
    h->setValue(position - width + cell);
  }
}

QModelIndex ListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
  layOutIfDue();
  const int n = rows();
  const QModelIndex current = currentIndex();
  if (!current.isValid()) {
    int c = 0;
    while (c < header_->count() && header_->isSectionHidden(header_->logicalIndex(c))) ++c;
    if (n > 0 && c < header_->count()) return model_.index(0, header_->logicalIndex(c));
    return {};
  }
  const int row = current.row();
  const int page = std::max(1, pageRows());
  int to = row;
  switch (action) {
    case MoveNext:
    case MoveDown: to = row + 1; break;
    case MovePrevious:
    case MoveUp: to = row - 1; break;
    case MovePageUp: to = std::max(0, row - page); break;
    case MovePageDown: to = std::min(n - 1, row + page); break;
    case MoveHome: to = 0; break;
    case MoveEnd: to = n - 1; break;
    default: return current;
  }
  return to >= 0 && to < n ? model_.index(to, current.column()) : QModelIndex();
}

void ListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  if (selectionModel() == nullptr || rect.isNull()) return;
  layOutIfDue();
  const QRect r = rect.normalized();
  QModelIndex topLeft = indexAt(isRightToLeft() ? QPoint(r.right(), r.top()) : r.topLeft());
  QModelIndex bottomRight = indexAt(isRightToLeft() ? QPoint(r.left(), r.bottom()) : r.bottomRight());
  if (!topLeft.isValid() && !bottomRight.isValid()) {
    if (command & QItemSelectionModel::Clear) selectionModel()->clear();
    return;
  }
  if (!topLeft.isValid()) topLeft = model_.index(0, 0);
  if (!bottomRight.isValid()) bottomRight = model_.index(rows() - 1, header_->logicalIndex(header_->count() - 1));
  const int left = std::min(topLeft.column(), bottomRight.column());
  const int right = std::max(topLeft.column(), bottomRight.column());
  selectionModel()->select(QItemSelection(model_.index(topLeft.row(), left), model_.index(bottomRight.row(), right)),
                           command);
}

QRegion ListView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  const QRect shown = viewport()->rect();
  for (const QItemSelectionRange& range : selection) {
    if (!range.isValid()) continue;
    const QRect top = visualRect(model_.index(range.top(), range.left()));
    const QRect bottom = visualRect(model_.index(range.bottom(), range.right()));
    if (!top.isValid() || !bottom.isValid()) continue;
    QRect combined = top | bottom;
    combined.setX(columnViewportPosition(isRightToLeft() ? range.right() : range.left()));
    if (shown.intersects(combined)) region += combined;
  }
  return region;
}

void ListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QAbstractItemView::currentChanged(current, previous);
  // The focus frame goes round the whole row.
  if (previous.isValid()) viewport()->update(rowRect(previous.row()));
  if (current.isValid()) viewport()->update(rowRect(current.row()));
}

QSize ListView::viewportSizeHint() const {
  layOutIfDue();
  if (rows() == 0) return QAbstractItemView::viewportSizeHint();
  const QRect last = visualRect(model_.index(rows() - 1, 0));
  if (!last.isValid()) return QAbstractItemView::viewportSizeHint();
  return QSize(header_->length(), last.bottom() + 1) + QSize(0, header_->isHidden() ? 0 : header_->height());
}

int ListView::sizeHintForColumn(int column) const {
  layOutIfDue();
  const int n = rows();
  if (n == 0) return -1;
  ensurePolished();
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const int most = header_->resizeContentsPrecision();
  const auto widthOf = [&](int row, int hint) {
    const QModelIndex idx = model_.index(row, column);
    return std::max(hint, itemDelegateForIndex(idx)->sizeHint(option, idx).width());
  };
  // The shown rows first, then rows above and below them in turn, up to
  // the header's precision.
  int start = verticalScrollBar()->value();
  int end = -1;
  if (start >= n) start = -1;
  if (start >= 0) end = rowHeight_ > 0 ? std::min(n - 1, start + viewport()->height() / rowHeight_) : n - 1;
  if (start < 0 || end < 0 || end == n - 1) {
    end = n - 1;
    if (most < 0) {
      start = 0;
    } else if (most == 0) {
      start = std::max(0, end - 1);
      int room = viewport()->height();
      while (start > 0 && room > 0) {
        room -= rowHeight_;
        --start;
      }
    } else {
      start = std::max(0, end - most);
    }
  }
  int w = 0;
  int done = 0;
  for (int i = start; i <= end; ++i) {
    w = widthOf(i, w);
    if (++done == most) break;
  }
  --end;
  if (most == 0) done = 0;
  while (done != most && (start > 0 || end < n - 1)) {
    int row = -1;
    if (((done % 2) != 0 && start > 0) || end == n - 1) {
      if (start > 0) row = --start;
    } else if (end < n - 1) {
      row = ++end;
    }
    if (row < 0) continue;
    w = widthOf(row, w);
    ++done;
  }
  return w;
}

void ListView::resizeColumnToContents(int column) {
  layOutIfDue();
  if (column < 0 || column >= header_->count()) return;
  const int contents = sizeHintForColumn(column);
  const int heading = header_->isHidden() ? 0 : header_->sectionSizeHint(column);
  header_->resizeSection(column, std::max(contents, heading));
}

// ---- painting

ListView::ShownColumns ListView::columnsIn(const QRect& area) const {
  const int count = header_->count();
  int start = header_->visualIndexAt(area.left());
  int end = header_->visualIndexAt(area.right());
  if (isRightToLeft()) {
    start = start == -1 ? count - 1 : start;
    end = end == -1 ? 0 : end;
  } else {
    start = start == -1 ? 0 : start;
    end = end == -1 ? count - 1 : end;
  }
  ShownColumns shown;
  shown.left = std::min(start, end);
  shown.right = std::max(start, end);
  // The shown columns in visual order, and where each stands in the row.
  int before = -1, after = -1;
  for (int visual = shown.left - 1; visual >= 0; --visual) {
    const int l = header_->logicalIndex(visual);
    if (!header_->isSectionHidden(l)) {
      before = l;
      break;
    }
  }
  for (int visual = shown.left; visual < count; ++visual) {
    const int l = header_->logicalIndex(visual);
    if (header_->isSectionHidden(l)) continue;
    if (visual > shown.right) {
      after = l;
      break;
    }
    shown.logical.push_back(l);
  }
  shown.treeColumn = header_->logicalIndex(0);
  for (std::size_t k = 0; k < shown.logical.size(); ++k) {
    const int section = shown.logical[k];
    const int next = k + 1 >= shown.logical.size() ? after : shown.logical[k + 1];
    const int prev = k == 0 ? before : shown.logical[k - 1];
    QStyleOptionViewItem::ViewItemPosition place;
    if (count == 1 || (next == 0 && prev == -1) || (section == 0 && next == -1))
      place = QStyleOptionViewItem::OnlyOne;
    else if (section == shown.treeColumn || (next != 0 && prev == -1))
      place = QStyleOptionViewItem::Beginning;
    else if (next == 0 || next == -1)
      place = QStyleOptionViewItem::End;
    else
      place = QStyleOptionViewItem::Middle;
    shown.places.push_back(place);
  }
  return shown;
}

void ListView::paintEvent(QPaintEvent* e) {
  executeDelayedItemsLayout();
  QPainter painter(viewport());
  const QRegion& region = e->region();
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  const QStyle::State state = option.state;
  const int n = rows();
  if (n == 0 || header_->count() == 0 || itemDelegate() == nullptr || rowHeight_ <= 0) return;
  const int first = verticalScrollBar()->value();
  if (first < 0 || first >= n) return;
  const int width = viewport()->width();
  // Several rectangles are painted as bands across the viewport, each row
  // once.
  const bool bands = region.rectCount() > 1;
  std::vector<int> drawn;
  for (const QRect& a : region) {
    const QRect area = bands ? QRect(0, a.y(), width, a.height()) : a;
    const ShownColumns columns = columnsIn(area);
    const int skip = area.top() > 0 ? area.top() / rowHeight_ : 0;
    int row = std::min(n, first + skip);
    for (int y = (row - first) * rowHeight_; row < n && y <= area.bottom(); ++row, y += rowHeight_) {
      if (bands && std::find(drawn.begin(), drawn.end(), row) != drawn.end()) continue;
      option.rect = QRect(0, y, width, rowHeight_);
      // Every row but the last has one below it.
      option.state = state | (row < n - 1 ? QStyle::State_Sibling : QStyle::State_None);
      drawRow(&painter, option, row, columns);
      if (bands) drawn.push_back(row);
    }
  }
}

void ListView::drawRow(QPainter* p, const QStyleOptionViewItem& option, int row, const ShownColumns& columns) const {
  QStyleOptionViewItem opt = option;
  const int y = option.rect.y();
  const int height = option.rect.height();
  const QModelIndex current = currentIndex();
  const QStyle::State state = opt.state;
  const bool enabled = (state & QStyle::State_Enabled) != 0;
  const bool focused = hasFocus();
  const int count = header_->count();
  // The focus frame goes round the row when the current cell is in it,
  // shown or not.
  bool rowHasFocus = false;
  if (focused && current.isValid()) {
    for (int c = 0; c < columns.left && !rowHasFocus; ++c) rowHasFocus = model_.index(row, c) == current;
    for (int c = columns.right; c < count && !rowHasFocus; ++c) rowHasFocus = model_.index(row, c) == current;
  }
  // Rows are selected whole: the style paints a selected cell's decoration
  // as selected too.
  opt.showDecorationSelected = true;
  const bool hoverRow = hover_.isValid() && hover_.row() == row;
  for (std::size_t k = 0; k < columns.logical.size(); ++k) {
    const int section = columns.logical[k];
    const QModelIndex cell = model_.index(row, section);
    if (!cell.isValid()) continue;
    const int x = columnViewportPosition(section);
    const int w = header_->sectionSize(section);
    opt.state = state;
    opt.viewItemPosition = columns.places[k];
    if (selectionModel()->isSelected(cell)) opt.state |= QStyle::State_Selected;
    if (focused && current == cell) rowHasFocus = true;
    opt.state.setFlag(QStyle::State_MouseOver, hoverRow || cell == hover_);
    if (enabled) {
      QPalette::ColorGroup cg;
      if (!(model_.flags(cell) & Qt::ItemIsEnabled)) {
        opt.state &= ~QStyle::State_Enabled;
        cg = QPalette::Disabled;
      } else if (opt.state & QStyle::State_Active) {
        cg = QPalette::Active;
      } else {
        cg = QPalette::Inactive;
      }
      opt.palette.setCurrentColorGroup(cg);
    }
    if (alternatingRowColors()) opt.features.setFlag(QStyleOptionViewItem::Alternate, row & 1);
    // The row's background under the cell (selection is the delegate's).
    const QStyle::State kept = opt.state;
    const bool keptDecoration = opt.showDecorationSelected;
    if (section == columns.treeColumn)
      opt.showDecorationSelected = style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, &opt, this);
    opt.state &= ~QStyle::State_Selected;
    opt.rect = QRect(x, y, w, height);
    style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, p, this);
    opt.state = kept;
    opt.showDecorationSelected = keptDecoration;
    itemDelegateForIndex(cell)->paint(p, opt, cell);
  }

  if (rowHasFocus) {
    QStyleOptionFocusRect o;
    o.QStyleOption::operator=(option);
    o.state |= QStyle::State_KeyboardFocusChange;
    const QPalette::ColorGroup cg = (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    o.backgroundColor =
        option.palette.color(cg, selectionModel()->isSelected(model_.index(row, 0)) ? QPalette::Highlight : QPalette::Window);
    const int x = option.showDecorationSelected ? 0 : header_->sectionPosition(0);
    const QRect frame(x - header_->offset(), y, header_->length() - x, height);
    o.rect = style()->visualRect(layoutDirection(), viewport()->rect(), frame);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &o, p);
  }
}

bool ListView::viewportEvent(QEvent* e) {
  switch (e->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave: {
      const QModelIndex now =
          e->type() == QEvent::HoverLeave ? QModelIndex() : indexAt(static_cast<QHoverEvent*>(e)->position().toPoint());
      if (now != QModelIndex(hover_)) {
        if (hover_.isValid()) viewport()->update(rowRect(hover_.row()));
        if (now.isValid()) viewport()->update(rowRect(now.row()));
        hover_ = now;
      }
      break;
    }
    default:
      break;
  }
  return QAbstractItemView::viewportEvent(e);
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
  QAbstractItemView::changeEvent(e);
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
      // A blank within a name being typed is the name's.
      if (hooks.otherKey && hooks.otherKey(e->key(), mods)) return;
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
  QAbstractItemView::focusInEvent(e);
  viewport()->update();
  if (hooks.focusChange) hooks.focusChange(true);
}

void ListView::focusOutEvent(QFocusEvent* e) {
  QAbstractItemView::focusOutEvent(e);
  viewport()->update();
  if (hooks.focusChange) hooks.focusChange(false);
}

}  // namespace vrt
