// The Qt side of the tree control: a tree widget that lays out each row
// itself (state icon, icon, label as wide as its text) so that painting
// and hit-testing agree on where every part of an item is.
#pragma once

#include <QTreeWidget>
#include <functional>

class CImageList;

namespace vrt {

// Hit-test results, with the values the client code tests.
inline constexpr unsigned kTvhtNowhere = 0x0001;
inline constexpr unsigned kTvhtOnItemIcon = 0x0002;
inline constexpr unsigned kTvhtOnItemLabel = 0x0004;
inline constexpr unsigned kTvhtOnItemIndent = 0x0008;
inline constexpr unsigned kTvhtOnItemButton = 0x0010;
inline constexpr unsigned kTvhtOnItemRight = 0x0020;
inline constexpr unsigned kTvhtOnItemStateIcon = 0x0040;
inline constexpr unsigned kTvhtAbove = 0x0100;
inline constexpr unsigned kTvhtBelow = 0x0200;
inline constexpr unsigned kTvhtToRight = 0x0400;
inline constexpr unsigned kTvhtToLeft = 0x0800;

// Item state bits.
inline constexpr unsigned kTvisFocused = 0x0001;
inline constexpr unsigned kTvisSelected = 0x0002;
inline constexpr unsigned kTvisBold = 0x0010;
inline constexpr unsigned kTvisExpanded = 0x0020;
inline constexpr unsigned kTvisStateImageMask = 0xF000;

// Data kept on each item.
inline constexpr int kTreeImageRole = Qt::UserRole + 1;
inline constexpr int kTreeSelImageRole = Qt::UserRole + 2;
inline constexpr int kTreeDataRole = Qt::UserRole + 3;
inline constexpr int kTreeStateRole = Qt::UserRole + 4;  // focus, bold, state image

enum class TreePart { StateIcon, Icon, Label, Button };

struct TreeViewHooks {
  // Mouse events on the tree, before its own handling; true when taken.
  std::function<bool(QMouseEvent*)> mousePress;
  std::function<bool(QMouseEvent*)> doubleClick;
  std::function<bool(QKeyEvent*)> keyPress;
  std::function<void(bool gained)> focusChange;
};

class TreeView : public QTreeWidget {
 public:
  explicit TreeView(QWidget* parent = nullptr);

  TreeViewHooks hooks;

  void setImageLists(CImageList* normal, CImageList* state);
  CImageList* normalImages() const { return normal_; }
  CImageList* stateImages() const { return state_; }

  // The rectangle of one part of an item in viewport coordinates; empty
  // when the item has no such part (no button without children, no icon
  // without an image list, ...).
  QRect partRect(QTreeWidgetItem* item, TreePart part) const;
  // The item at a viewport point and the TVHT_* flags of the part hit.
  QTreeWidgetItem* hitTest(const QPoint& p, unsigned* flags) const;

  // Default handling of events the hooks pass on.
  void defaultMousePress(QMouseEvent* e) { QTreeWidget::mousePressEvent(e); }
  void defaultDoubleClick(QMouseEvent* e);
  void defaultKeyPress(QKeyEvent* e) { QTreeWidget::keyPressEvent(e); }

  int labelWidth(QTreeWidgetItem* item) const;
  int imageWidth() const;
  int stateImageWidth() const;
  bool hasStateIcon(QTreeWidgetItem* item) const;

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  CImageList* normal_ = nullptr;
  CImageList* state_ = nullptr;
};

}  // namespace vrt
