// Columns of numbers right-aligned in a number of places (SetColumnPlaces):
// whatever the column's alignment, every text of the column ends where the
// numbers end, also a text of another length ("<1"), in each style and on
// both of the list's ways of painting a cell; the test driver sees the
// cells' own texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <string>
#include <vector>

#include "p2test.h"
#include "platform/listctrl.h"
#include "platform/listctrl_view.h"

namespace {

constexpr UINT kList = 1011;

// Day counts as the server's "%8d" gives them, texts among them, an empty
// cell, and a text the list's quick painting leaves to the style.
const char* const kTexts[] = {"       5", "      12", "     123", "<1", "", "\xb1" "1", "  -7"};
constexpr int kEmptyRow = 4;

struct FieldColumn {
  const char* what;
  int format;
};
// Column 0 is the list's label column (always left-aligned); the fields
// follow.
const FieldColumn kFields[] = {{"centred", LVCFMT_CENTER}, {"left", LVCFMT_LEFT}, {"right", LVCFMT_RIGHT}};

class ListField : public ::testing::Test {
 protected:
  void SetUp() override {
    vrt::TestDriver::Get().Enable();
    initialStyle = vrt::gui::PaintingStyle(QApplication::style())->name();
    ASSERT_TRUE(host.CreateHost(640, 400));
    list = new CListCtrl;
    ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, CRect(0, 0, 600, 300), &host, kList));
    list->InsertColumn(0, "Name", LVCFMT_LEFT, 60);
    for (int k = 0; k < 3; ++k) {
      list->InsertColumn(k + 1, kFields[k].what, kFields[k].format, 150);
      ASSERT_TRUE(list->SetColumnPlaces(k + 1, 8));
    }
    for (int r = 0; r < static_cast<int>(std::size(kTexts)); ++r) {
      list->InsertItem(r, ("row" + std::to_string(r)).c_str());
      for (int c = 1; c <= 3; ++c) list->SetItemText(r, c, kTexts[r]);
    }
    p2::Pump();
    view = dynamic_cast<vrt::ListView*>(list->GetWidget());
    ASSERT_NE(view, nullptr);
  }
  void TearDown() override {
    host.DestroyWindow();
    delete list;
    p2::Pump();
    QApplication::setStyle(QStyleFactory::create(initialStyle));
    vrt::gui::InstallAppStyle();
    EXPECT_TRUE(vrt::TestDriver::Get().Failures().empty());
  }

  // The rightmost column of pixels of a cell that is not its background
  // (-1 when the cell shows nothing), in the viewport's coordinates.
  static int textRightEnd(const QImage& shot, const QRect& cell) {
    const QRgb background = shot.pixel(cell.left() + 1, cell.top() + 1);
    for (int x = cell.right() - 1; x > cell.left(); --x)
      for (int y = cell.top() + 1; y < cell.bottom(); ++y)
        if (shot.pixel(x, y) != background) return x;
    return -1;
  }

  p2::HostWnd host;
  CListCtrl* list = nullptr;
  vrt::ListView* view = nullptr;
  QString initialStyle;
};

TEST_F(ListField, EveryTextEndsWhereTheNumbersEnd) {
  for (const char* styleName : {"Fusion", "Windows"}) {
    SCOPED_TRACE(styleName);
    QApplication::setStyle(QStyleFactory::create(styleName));
    p2::Pump();
    const QImage shot = view->viewport()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(kFields[k].what);
      const int col = k + 1;
      const QRect first = view->visualRect(view->model()->index(0, col));
      const int numbersEnd = textRightEnd(shot, first);
      ASSERT_GT(numbersEnd, first.left());
      if (kFields[k].format == LVCFMT_CENTER) {
        // The field stands centred: the numbers end right of the centre.
        EXPECT_GT(numbersEnd, first.center().x() + 8);
      }
      for (int r = 1; r < static_cast<int>(std::size(kTexts)); ++r) {
        SCOPED_TRACE(kTexts[r]);
        const int end = textRightEnd(shot, view->visualRect(view->model()->index(r, col)));
        if (r == kEmptyRow)
          EXPECT_EQ(end, -1);
        else
          EXPECT_NEAR(end, numbersEnd, 1);
      }
    }
  }
}

TEST_F(ListField, TheDriverSeesTheCellsOwnTexts) {
  // Shown whole: the cell's text, its blanks as the owner gave them.
  for (int r = 0; r < static_cast<int>(std::size(kTexts)); ++r)
    EXPECT_EQ(vrt::drive::ListCellShownText(list, r, 1), kTexts[r]);
  EXPECT_EQ(list->GetColumnPlaces(1), 8);
  EXPECT_EQ(list->GetColumnPlaces(0), 0);
  EXPECT_FALSE(list->SetColumnPlaces(4, 8));
  EXPECT_FALSE(list->SetColumnPlaces(1, -1));
  // Too narrow for the field: the text is cut, never shown as whole.
  list->SetColumnWidth(1, 14);
  p2::Pump();
  const std::string cut = vrt::drive::ListCellShownText(list, 2, 1);
  ASSERT_FALSE(cut.empty());
  EXPECT_EQ(cut.back(), '\x85') << cut;  // the ellipsis, in the program's character set
  EXPECT_EQ(cut.find('?'), std::string::npos) << cut;  // the padding is blanks
}

}  // namespace
