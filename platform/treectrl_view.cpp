/*
 * Draws, measures and hit-tests a single-column tree whose rows hold a button, state icon, icon
 * and label. One geometry routine, partRect, serves both the delegate's painting and hitTest, so
 * what is drawn and what a click finds stay in step. The state bits and image indexes come from
 * the item's data roles in column 0, while selection, expansion and text are Qt's own. Mouse and
 * key presses and double-clicks go to an optional hook first, and the default runs unless the hook
 * returns true.
 */
#include "platform/treectrl_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QStyledItemDelegate>

#include "platform/imagelist.h"

namespace vrt {

namespace {

constexpr int kLabelPad = 3;  // blank on each side of a label's text
constexpr int kIconGap = 2;   // between an icon and the label

class TreeDelegate : public QStyledItemDelegate {
 public:
  explicit TreeDelegate(TreeView* tree) : QStyledItemDelegate(tree), tree_(tree) {}

  // The width must add up the same pieces as partRect, or labels get cut off. The height depends
  // only on the font and the image lists: a 16-pixel font with 24-pixel images gives max(20, 24) +
  // 2 = 26.
  QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
    QTreeWidgetItem* item = tree_->itemFromIndex(index);
    int h = opt.fontMetrics.height() + 4;
    if (tree_->normalImages()) h = std::max(h, tree_->normalImages()->imageSize().height());
    if (tree_->stateImages()) h = std::max(h, tree_->stateImages()->imageSize().height());
    int w = item ? tree_->labelWidth(item) : 0;
    if (tree_->normalImages()) w += tree_->imageWidth() + kIconGap;
    if (item && tree_->hasStateIcon(item)) w += tree_->stateImageWidth();
    return QSize(w, h + 2);
  }

  // Paints the whole row content itself without calling the base delegate. The painter is saved
  // and restored because the pen and font change on the way.
  void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override {
    QTreeWidgetItem* item = tree_->itemFromIndex(index);
    if (!item) return;
    p->save();
    const QRect row = opt.rect;
    const unsigned st = item->data(0, kTreeStateRole).toUInt();
    // The top four state bits are the image index, so 0x2000 draws image 2. Index 0 means no state
    // icon, and partRect then returns an empty rectangle.
    if (QRect r = tree_->partRect(item, TreePart::StateIcon); !r.isEmpty()) {
      const QPixmap pm = tree_->stateImages()->pixmap(int((st & kTvisStateImageMask) >> 12));
      p->drawPixmap(r.left(), row.top() + (row.height() - pm.height()) / 2, pm);
    }
    const bool sel = item->isSelected();
    if (QRect r = tree_->partRect(item, TreePart::Icon); !r.isEmpty()) {
      const int img = item->data(0, sel ? kTreeSelImageRole : kTreeImageRole).toInt();
      const QPixmap pm = tree_->normalImages()->pixmap(img);
      // An index without a picture draws nothing, but the label keeps its place because the icon
      // column is reserved whenever a normal list is set.
      if (!pm.isNull()) p->drawPixmap(r.left(), row.top() + (row.height() - pm.height()) / 2, pm);
    }
    const QRect label = tree_->partRect(item, TreePart::Label);
    const bool active = tree_->hasFocus();
    const QPalette::ColorGroup grp = active ? QPalette::Active : QPalette::Inactive;
    if (sel) p->fillRect(label, opt.palette.brush(grp, QPalette::Highlight));
    p->setPen(opt.palette.color(grp, sel ? QPalette::HighlightedText : QPalette::Text));
    QFont f = opt.font;
    if (st & kTvisBold) f.setBold(true);
    p->setFont(f);
    p->drawText(label.adjusted(kLabelPad, 0, -kLabelPad, 0), Qt::AlignVCenter | Qt::AlignLeft,
                item->text(0));
    // The focus mark needs both the item's focused bit and keyboard focus in the tree.
    if ((st & kTvisFocused) && active) {
      p->setPen(QPen(opt.palette.color(grp, QPalette::Text), 1, Qt::DotLine));
      // A one-pixel outline is drawn one pixel wider and taller than its rectangle, so shrinking
      // it keeps the dots inside the label.
      p->drawRect(label.adjusted(0, 0, -1, -1));
    }
    p->restore();
  }

 private:
  // The tree is also the delegate's QObject parent, so it outlives this pointer's use.
  TreeView* tree_;
};

// The selection shows on the label only, never in the indentation.
class TreeStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* opt, const QWidget* w, QStyleHintReturn* ret) const override {
    if (hint == QStyle::SH_ItemView_ShowDecorationSelected) return 0;
    return QProxyStyle::styleHint(hint, opt, w, ret);
  }
};

}  // namespace

TreeView::TreeView(QWidget* parent) : QTreeWidget(parent) {
  auto* st = new TreeStyle;
  // setStyle does not take ownership; the parent link deletes the style with the view.
  st->setParent(this);
  setStyle(st);
  setColumnCount(1);
  header()->hide();
  // Qt then takes one row's height for all rows, which holds because sizeHint never varies the
  // height by item.
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setExpandsOnDoubleClick(false);  // the default double-click does it, see below
  setItemDelegate(new TreeDelegate(this));
}

void TreeView::setImageLists(CImageList* normal, CImageList* state) {
  normal_ = normal;
  state_ = state;
  // Row sizes depend on the image sizes, so a repaint alone would leave the old layout. Only the
  // pointers are kept here, so a list must be replaced or cleared before it is destroyed.
  scheduleDelayedItemsLayout();
  viewport()->update();
}

int TreeView::imageWidth() const { return normal_ ? normal_->imageSize().width() : 0; }
int TreeView::stateImageWidth() const { return state_ ? state_->imageSize().width() : 0; }

bool TreeView::hasStateIcon(QTreeWidgetItem* item) const {
  return state_ && (item->data(0, kTreeStateRole).toUInt() & kTvisStateImageMask) != 0;
}

// Measures with the bold font when the item is bold, as paint draws it. A 50-pixel text gives 56
// with the padding.
int TreeView::labelWidth(QTreeWidgetItem* item) const {
  QFont f = font();
  if (item->data(0, kTreeStateRole).toUInt() & kTvisBold) f.setBold(true);
  return QFontMetrics(f).horizontalAdvance(item->text(0)) + 2 * kLabelPad;
}

// With the row's content starting at x 40, indentation 20 and both image widths 16, the button
// covers 20 to 39, the state icon 40 to 55, the icon 56 to 71, and the label starts at 74 after
// the gap. Without a state icon, the later parts move left by 16.
QRect TreeView::partRect(QTreeWidgetItem* item, TreePart part) const {
  if (!item) return {};
  const QRect r = visualItemRect(item);
  // An item that is not laid out, such as one under a collapsed parent, has no valid rectangle and
  // so no parts.
  if (!r.isValid()) return {};
  int x = r.left();
  QRect out;
  switch (part) {
    case TreePart::Button: {
      // A childless item still gets a button if its policy forces the indicator; top-level items
      // need root decoration as well.
      if (item->childCount() == 0 && item->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator) return {};
      if (!item->parent() && !rootIsDecorated()) return {};
      return QRect(r.left() - indentation(), r.top(), indentation(), r.height());
    }
    case TreePart::StateIcon:
      if (!hasStateIcon(item)) return {};
      return QRect(x, r.top(), stateImageWidth(), r.height());
    case TreePart::Icon:
      if (hasStateIcon(item)) x += stateImageWidth();
      if (!normal_) return {};
      return QRect(x, r.top(), imageWidth(), r.height());
    case TreePart::Label:
      if (hasStateIcon(item)) x += stateImageWidth();
      if (normal_) x += imageWidth() + kIconGap;
      return QRect(x, r.top(), labelWidth(item), r.height());
  }
  return out;
}

// Takes viewport coordinates; flags may be null. The item is returned even for a hit on its
// indentation or the blank to its right, so callers that care must check the flags.
QTreeWidgetItem* TreeView::hitTest(const QPoint& p, unsigned* flags) const {
  unsigned f = 0;
  const QRect vp = viewport()->rect();
  if (p.y() < vp.top()) f |= kTvhtAbove;
  if (p.y() > vp.bottom()) f |= kTvhtBelow;
  if (p.x() < vp.left()) f |= kTvhtToLeft;
  if (p.x() > vp.right()) f |= kTvhtToRight;
  // Outside the viewport two flags can combine, such as above and left at a corner.
  if (f) {
    if (flags) *flags = f;
    return nullptr;
  }
  // Any x on the row finds the item, indentation included.
  QTreeWidgetItem* item = itemAt(QPoint(vp.left() + 1, p.y()));
  if (!item) {
    if (flags) *flags = kTvhtNowhere;
    return nullptr;
  }
  // Parts the item lacks have empty rectangles that contain no point, so the chain falls through
  // to the next.
  if (partRect(item, TreePart::Button).contains(p))
    f = kTvhtOnItemButton;
  else if (partRect(item, TreePart::StateIcon).contains(p))
    f = kTvhtOnItemStateIcon;
  else if (partRect(item, TreePart::Icon).contains(p))
    f = kTvhtOnItemIcon;
  else if (const QRect l = partRect(item, TreePart::Label); l.left() <= p.x() && p.x() <= l.right())
    f = kTvhtOnItemLabel;
  else if (p.x() < visualItemRect(item).left())
    f = kTvhtOnItemIndent;
  else
    f = kTvhtOnItemRight;
  if (flags) *flags = f;
  return item;
}

void TreeView::defaultDoubleClick(QMouseEvent* e) {
  // The platform's own double-click: on an item it toggles the branch.
  unsigned f = 0;
  QTreeWidgetItem* item = hitTest(e->position().toPoint(), &f);
  // Double-clicks on the indentation or right of the label leave the branch alone.
  if (item && (f & (kTvhtOnItemIcon | kTvhtOnItemLabel | kTvhtOnItemStateIcon | kTvhtOnItemButton)))
    item->setExpanded(!item->isExpanded());
}

void TreeView::mousePressEvent(QMouseEvent* e) {
  if (hooks.mousePress && hooks.mousePress(e)) return;
  defaultMousePress(e);
}

void TreeView::mouseDoubleClickEvent(QMouseEvent* e) {
  // A hook that returns true keeps the branch from toggling.
  if (hooks.doubleClick && hooks.doubleClick(e)) return;
  defaultDoubleClick(e);
}

void TreeView::keyPressEvent(QKeyEvent* e) {
  if (hooks.keyPress && hooks.keyPress(e)) return;
  defaultKeyPress(e);
}

void TreeView::focusInEvent(QFocusEvent* e) {
  // Qt handles the focus change before the hook hears of it, and the hook cannot stop it.
  QTreeWidget::focusInEvent(e);
  if (hooks.focusChange) hooks.focusChange(true);
}

void TreeView::focusOutEvent(QFocusEvent* e) {
  QTreeWidget::focusOutEvent(e);
  if (hooks.focusChange) hooks.focusChange(false);
}

}  // namespace vrt
