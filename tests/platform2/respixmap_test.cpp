// Resource pictures are rendered once per id and size and then served
// again: what is served must be what a fresh render of that id at that
// size gives, never the picture of another id or size, and a picture
// registered again under its id is the one shown afterwards.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <string>

#include "platform/app.h"
#include "platform/qtbridge.h"
#include "platform/resource.h"
#include "platform/restypes.h"

namespace {

// What the picture of an id looks like at a size, rendered here afresh.
QImage FreshRender(UINT id, int width, int height) {
  const ImageEntry* e = AfxFindImage(id);
  if (e == nullptr || e->svg == nullptr) return {};
  QSvgRenderer renderer(QByteArray(e->svg));
  const QSize size(width > 0 ? width : e->width, height > 0 ? height : e->height);
  QPixmap pm(size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  renderer.render(&p, QRectF(0, 0, size.width(), size.height()));
  p.end();
  return pm.toImage();
}

std::string Picture(const char* fill, const char* mark) {
  return std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="20" viewBox="0 0 24 20">)") +
         R"(<rect width="24" height="20" rx="3" fill=")" + fill + R"("/>)" +
         R"(<circle cx="8" cy="9" r="5" fill=")" + mark + R"(" stroke="#000" stroke-width="1.5"/>)" +
         R"(<text x="14" y="16" font-family="sans-serif" font-size="11" font-weight="bold">A</text></svg>)";
}

}  // namespace

TEST(ResourcePixmap, ServedAgainAsRenderedAfreshForEachIdAndSize) {
  AfxEnsureGui();
  AfxRegisterImage(9401, 24, 20, Picture("#2a5db0", "#ffffff"));
  AfxRegisterImage(9402, 24, 20, Picture("#b0652a", "#20d040"));
  const struct {
    UINT id;
    int width, height;
  } cases[] = {{9401, 16, 16}, {9402, 16, 16}, {9401, 32, 32}, {9402, 32, 32},
               {9401, 0, 0},   {9402, 0, 0},   {9401, 32, 16}, {9402, 16, 32}};
  // Asked in turns, so that every entry is served again after others.
  for (int round = 0; round < 3; ++round) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "round " << round << ", id " << c.id << " at " << c.width << "x" << c.height);
      const QImage want = FreshRender(c.id, c.width, c.height);
      ASSERT_FALSE(want.isNull());
      const QPixmap got = vrt::gui::ResourcePixmap(c.id, c.width, c.height);
      ASSERT_FALSE(got.isNull());
      EXPECT_EQ(got.size(), want.size());
      EXPECT_EQ(got.toImage(), want);
    }
  }
  // The two pictures differ at every size asked, so no entry stood in for
  // the other id.
  for (const auto& c : cases)
    EXPECT_NE(FreshRender(9401, c.width, c.height), FreshRender(9402, c.width, c.height)) << c.width << "x" << c.height;
  // Painting on a served pixmap leaves what is served next as it was.
  QPixmap served = vrt::gui::ResourcePixmap(9401, 16, 16);
  served.fill(Qt::red);
  EXPECT_EQ(vrt::gui::ResourcePixmap(9401, 16, 16).toImage(), FreshRender(9401, 16, 16));
  // A missing id has no picture.
  EXPECT_TRUE(vrt::gui::ResourcePixmap(9499, 16, 16).isNull());
}

TEST(ResourcePixmap, PictureRegisteredAgainIsShownAfterwards) {
  AfxEnsureGui();
  AfxRegisterImage(9411, 24, 20, Picture("#2a5db0", "#ffffff"));
  const QImage before = vrt::gui::ResourcePixmap(9411, 32, 32).toImage();
  EXPECT_EQ(before, FreshRender(9411, 32, 32));
  AfxRegisterImage(9411, 24, 20, Picture("#d0201a", "#000000"));
  const QImage after = vrt::gui::ResourcePixmap(9411, 32, 32).toImage();
  EXPECT_EQ(after, FreshRender(9411, 32, 32));
  EXPECT_NE(after, before);
}
