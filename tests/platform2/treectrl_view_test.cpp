/*
 * Shows a two-level tree with icons, asks partRect where the parts of a row lie, and passes points
 * from those rectangles to hitTest, which must name the same item and part. The rows need a layout
 * first, so the tree is shown, expanded and its events run before a rectangle is read.
 */
#include "platform/treectrl_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPixmap>

#include "platform/app.h"
#include "platform/imagelist.h"

namespace vrt {
namespace {

// The layer's own toolkit start (never torn down before exit).
void app() { AfxEnsureGui(); }

TEST(TreeView, HitTestTellsEveryPartApart) {
  app();
  TreeView tree;
  tree.resize(300, 300);
  CImageList images;
  images.Create(32, 32, 0, 2, 0);
  QPixmap pm(32, 32);
  pm.fill(Qt::red);
  images.Add(pm);
  tree.setImageLists(&images, nullptr);
  // The tree owns the parent item and the parent owns the child, so the test deletes neither.
  auto* parent = new QTreeWidgetItem(&tree, QStringList{"Policy Domains"});
  parent->setData(0, kTreeImageRole, 0);
  auto* child = new QTreeWidgetItem(parent, QStringList{"Policy Sets"});
  child->setData(0, kTreeImageRole, 0);
  tree.show();
  tree.expandAll();
  QApplication::processEvents();

  const QRect button = tree.partRect(parent, TreePart::Button);
  const QRect icon = tree.partRect(parent, TreePart::Icon);
  const QRect label = tree.partRect(parent, TreePart::Label);
  ASSERT_FALSE(button.isEmpty());
  ASSERT_FALSE(icon.isEmpty());
  ASSERT_FALSE(label.isEmpty());
  EXPECT_TRUE(tree.partRect(child, TreePart::Button).isEmpty());  // no children

  // The last points are chosen by position: 20 pixels past the label but still on its row, x = 2
  // in the child's indent, and y = 290, below both rows.
  struct Case {
    QPoint p;
    QTreeWidgetItem* item;
    unsigned flags;
  } cases[] = {
      {button.center(), parent, kTvhtOnItemButton},
      {icon.center(), parent, kTvhtOnItemIcon},
      {label.center(), parent, kTvhtOnItemLabel},
      {QPoint(label.right() + 20, label.center().y()), parent, kTvhtOnItemRight},
      {tree.partRect(child, TreePart::Label).center(), child, kTvhtOnItemLabel},
      {QPoint(2, tree.partRect(child, TreePart::Label).center().y()), child, kTvhtOnItemIndent},
      {QPoint(10, 290), nullptr, kTvhtNowhere},
  };
  for (const auto& c : cases) {
    unsigned f = 0;
    EXPECT_EQ(tree.hitTest(c.p, &f), c.item) << c.p.x() << "," << c.p.y();
    EXPECT_EQ(f, c.flags) << c.p.x() << "," << c.p.y();
  }
}

}  // namespace
}  // namespace vrt
