// The application's style keeps the standard icons its chosen style makes:
// the same pictures as the chosen style's, made once, by direction.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QStyle>
#include <QStyleOption>

#include "platform/app.h"
#include "platform/qtbridge.h"

namespace {

QImage Picture(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }

struct Direction {
  explicit Direction(Qt::LayoutDirection d) { QGuiApplication::setLayoutDirection(d); }
  ~Direction() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }
};

TEST(AppStyle, StandardIconsAreTheChosenStylesMadeOncePerDirection) {
  AfxEnsureGui();
  const QStyle* app = QApplication::style();
  const QStyle* chosen = vrt::gui::PaintingStyle(app);
  ASSERT_NE(app, chosen) << "the application's style is not in place";
  const QStyle::StandardPixmap kIcons[] = {QStyle::SP_TitleBarNormalButton, QStyle::SP_TitleBarMinButton,
                                           QStyle::SP_TitleBarCloseButton,
                                           QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ArrowBack,
                                           QStyle::SP_ArrowForward};
  for (const Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
    Direction d(dir);
    for (const QStyle::StandardPixmap sp : kIcons) {
      SCOPED_TRACE(testing::Message() << "icon " << int(sp) << " direction " << int(dir));
      const QIcon first = app->standardIcon(sp);
      EXPECT_EQ(first.cacheKey(), app->standardIcon(sp).cacheKey());  // kept
      EXPECT_EQ(Picture(first), Picture(chosen->standardIcon(sp)));
    }
  }
  // The chosen style draws the back arrow by direction: kept apart.
  const QImage ltr = Picture(app->standardIcon(QStyle::SP_ArrowBack));
  Direction rtl(Qt::RightToLeft);
  if (Picture(chosen->standardIcon(QStyle::SP_ArrowBack)) != ltr) {
    EXPECT_NE(Picture(app->standardIcon(QStyle::SP_ArrowBack)), ltr);
  }
  // An option asks for its own direction: made anew for it.
  QStyleOption opt;
  opt.direction = Qt::LeftToRight;
  EXPECT_EQ(Picture(app->standardIcon(QStyle::SP_ArrowBack, &opt)), Picture(chosen->standardIcon(QStyle::SP_ArrowBack, &opt)));
}

}  // namespace
