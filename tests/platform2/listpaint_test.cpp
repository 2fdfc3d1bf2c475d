// The list's own cell painting against the style's: the same list rendered
// through both, pixel for pixel, in each style that takes the quick path,
// with texts that fit, texts cut with an ellipsis in every alignment, empty
// cells, texts ending in blanks (cut or not, and blanks alone), texts the
// quick path leaves to the style, icons, the selection with and without the
// focus, and the focus frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleFactory>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "p2test.h"
#include "platform/imagelist.h"
#include "platform/listctrl.h"
#include "platform/listctrl_view.h"

namespace {

constexpr UINT kList = 1009;

// Paints every cell through the style, as the list's delegate does for the
// cells it leaves to it.
class ThroughStyle : public QAbstractItemDelegate {
 public:
  explicit ThroughStyle(vrt::ListDelegate* d) : d_(d) {}
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
    d_->paintThroughStyle(p, o, i);
  }
  QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex& i) const override { return d_->sizeHint(o, i); }

 private:
  vrt::ListDelegate* d_;
};

struct Column {
  const char* heading;
  int format;
  int width;
};

// Rows of texts by column; the first column's texts are stored, the
// others come on demand.
const std::vector<std::vector<std::string>> kRows = {
    {"NODE1", "12", "Linux86", "STANDARD"},
    {"A rather long node name that cannot fit", "123456789012345678901234567890", "centred text too wide here",
     "POLICY DOMAIN WITH A LONG NAME"},
    {"", "", "", ""},
    {"trailing blank ", " 7", "tab\there", "caf\xc3\xa9"},
    {"x", "<1", "-", "2026-12-13 21:00:12"},
    {"WWWWWWWWWWWWWWWWWWWW", "1,234.5", "iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii", "ends in dots..."},
    {"SRV7", "0", "OS/2", "SERVERS"},
    {"12/14/2026 09:15:01 ", "12 ", "12/14/2026 09:15:01 ", " "},
    {" ", "  ", " ", "Process 12 running  "},
    {"A text ending in a blank, too long to fit ", "123456789012345678901234567890 ", "centred, too wide to fit here ", "x "},
};

const Column kColumns[] = {
    {"Name", LVCFMT_LEFT, 120}, {"Count", LVCFMT_RIGHT, 90}, {"Platform", LVCFMT_CENTER, 100}, {"Domain", LVCFMT_LEFT, 7}};

class ListPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    vrt::TestDriver::Get().Enable();
    initialStyle = vrt::gui::PaintingStyle(QApplication::style())->name();
    ASSERT_TRUE(host.CreateHost(640, 400));
    host.onNotify = [this](NMHDR* h, LRESULT*) {
      if (h->code != LVN_GETDISPINFO) return false;
      auto* di = reinterpret_cast<NMLVDISPINFO*>(h);
      const auto row = static_cast<std::size_t>(di->item.lParam);
      if (row < kRows.size() && di->item.iSubItem < 4)
        di->item.pszText = const_cast<char*>(kRows[row][static_cast<std::size_t>(di->item.iSubItem)].c_str());
      return true;
    };
    list = new CListCtrl;
    ASSERT_TRUE(list->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS,
                             CRect(0, 0, 600, 360), &host, kList));
    ASSERT_TRUE(images.Create(16, 16, 0, 2, 1));
    QPixmap a(16, 16), b(16, 16);
    a.fill(Qt::darkCyan);
    b.fill(Qt::transparent);
    {
      QPainter p(&b);
      p.setPen(Qt::red);
      p.drawEllipse(2, 2, 11, 11);
    }
    images.Add(a);
    images.Add(b);
    list->SetImageList(&images, LVSIL_SMALL);
    for (int c = 0; c < 4; ++c) list->InsertColumn(c, kColumns[c].heading, kColumns[c].format, kColumns[c].width);
    for (std::size_t r = 0; r < kRows.size(); ++r) {
      const int i = list->InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_IMAGE, static_cast<int>(r), kRows[r][0].c_str(), 0,
                                     0, r == 2 ? -1 : static_cast<int>(r % 2), static_cast<LPARAM>(r));
      list->SetSubItemTextCallbacks(i, 4);
    }
    p2::Pump();
    view = dynamic_cast<vrt::ListView*>(list->GetWidget());
    ASSERT_NE(view, nullptr);
    own = dynamic_cast<vrt::ListDelegate*>(view->itemDelegate());
    ASSERT_NE(own, nullptr);
  }
  void TearDown() override {
    host.DestroyWindow();
    delete list;
    p2::Pump();
    QApplication::setStyle(QStyleFactory::create(initialStyle));
    vrt::gui::InstallAppStyle();
    EXPECT_TRUE(vrt::TestDriver::Get().Failures().empty());
  }

  QImage shot() {
    p2::Pump();
    return view->viewport()->grab().toImage();
  }
  // The list rendered by its own delegate and through the style.
  std::pair<QImage, QImage> both() {
    const long before = own->quickCells();
    const QImage quick = shot();
    EXPECT_GT(own->quickCells(), before);  // the quick path painted
    ThroughStyle styled(own);
    view->setItemDelegate(&styled);
    const QImage slow = shot();
    view->setItemDelegate(own);
    return {quick, slow};
  }
  // Pixels that differ, for the failure message.
  static int differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
  }

  p2::HostWnd host;
  CListCtrl* list = nullptr;
  CImageList images;
  vrt::ListView* view = nullptr;
  vrt::ListDelegate* own = nullptr;
  QString initialStyle;
};

TEST_F(ListPaint, CellsLookAsTheStylePaintsThem) {
  // The two styles, then the application's own over the first.
  for (const char* styleName : {"Fusion", "Windows", "application"}) {
    SCOPED_TRACE(styleName);
    const bool appStyle = std::strcmp(styleName, "application") == 0;
    QApplication::setStyle(QStyleFactory::create(appStyle ? "Fusion" : styleName));
    if (appStyle) vrt::gui::InstallAppStyle();
    // Each state in turn: nothing selected; a selection shown without the
    // focus; the focus with the selection and the focus frame; a column
    // narrowed and widened.
    struct Step {
      const char* what;
      std::function<void()> apply;
    };
    const Step steps[] = {
        {"plain", [] {}},
        {"selected, unfocused",
         [&] {
           list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
           list->SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
         }},
        {"focused",
         [&] {
           view->activateWindow();
           view->setFocus(Qt::OtherFocusReason);
           p2::Pump();
           EXPECT_TRUE(view->hasFocus());
         }},
        {"focus on an unselected row", [&] { list->SetItemState(5, LVIS_FOCUSED, LVIS_FOCUSED); }},
        {"columns resized",
         [&] {
           list->SetColumnWidth(0, 23);
           list->SetColumnWidth(1, 41);
           list->SetColumnWidth(2, 260);
         }},
        // Texts laid out before are kept for the font they were laid out in.
        {"larger font",
         [&] {
           QFont f = view->font();
           f.setPointSize(f.pointSize() + 4);
           view->setFont(f);
         }},
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(s.what);
      s.apply();
      const auto [quick, slow] = both();
      ASSERT_FALSE(quick.isNull());
      EXPECT_EQ(differing(quick, slow), 0);
    }
    list->SetItemState(-1, 0, LVIS_SELECTED);
    view->setFont(QFont());
    list->SetColumnWidth(0, kColumns[0].width);
    list->SetColumnWidth(1, kColumns[1].width);
    list->SetColumnWidth(2, kColumns[2].width);
  }
}

// A selected row's icon is blended half and half with the selection's
// colour where it is opaque, whatever the style makes of a selected icon:
// every other pixel takes the selection's colour and the others keep the
// icon's own, so its colours and shapes stay, and the selection shows
// through where it is transparent. With the focus and without, through the
// list's own painting and the style's.
TEST_F(ListPaint, SelectedIconsAreBlendedWithTheSelection) {
  const QColor red(Qt::red), cyan(Qt::darkCyan);
  // Pixels of a colour in a cell, and the box around them.
  struct Found {
    std::vector<QPoint> at;
    QRect box;
  };
  auto find = [&](const QImage& img, int row, const QColor& colour) {
    Found f;
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    for (int y = cell.top(); y <= cell.bottom(); ++y)
      for (int x = cell.left(); x <= cell.right(); ++x)
        if (img.pixelColor(x, y).rgb() == colour.rgb()) {
          f.at.emplace_back(x, y);
          f.box |= QRect(x, y, 1, 1);
        }
    return f;
  };
  for (const char* styleName : {"Fusion", "Windows"}) {
    SCOPED_TRACE(styleName);
    QApplication::setStyle(QStyleFactory::create(styleName));
    vrt::gui::InstallAppStyle();
    list->SetItemState(-1, 0, LVIS_SELECTED);
    const QImage plain = shot();
    const Found square = find(plain, 4, cyan);  // a filled icon
    const Found ring = find(plain, 1, red);     // a ring, transparent inside
    ASSERT_GT(square.at.size(), 100u);
    ASSERT_GT(ring.at.size(), 20u);
    list->SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    list->SetItemState(4, LVIS_SELECTED, LVIS_SELECTED);
    // Unfocused, focused, and disabled (its window under a modal dialog,
    // the moment the user checks what is selected): the icon keeps its
    // shape and colour under the selection each time.
    enum State { kUnfocused, kFocused, kDisabled };
    for (const State state : {kUnfocused, kFocused, kDisabled}) {
      SCOPED_TRACE(state == kFocused ? "focused" : state == kDisabled ? "disabled" : "unfocused");
      if (state == kFocused) {
        view->activateWindow();
        view->setFocus(Qt::OtherFocusReason);
        p2::Pump();
        ASSERT_TRUE(view->hasFocus());
      } else if (state == kDisabled) {
        view->clearFocus();
        host.EnableWindow(FALSE);
        ASSERT_FALSE(view->isEnabled());
      }
      const QPalette::ColorGroup group = state == kFocused    ? QPalette::Active
                                         : state == kDisabled ? QPalette::Disabled
                                                              : QPalette::Inactive;
      const QRgb highlight = view->palette().color(group, QPalette::Highlight).rgb();
      const auto [quick, slow] = both();
      for (const QImage* img : {&quick, &slow}) {
        SCOPED_TRACE(img == &quick ? "the list's painting" : "the style's");
        // Each pixel of an icon is the icon's colour where (x + y) is of
        // one parity, the selection's where it is of the other.
        for (const auto& [icon, colour] : {std::pair{&square, cyan.rgb()}, std::pair{&ring, red.rgb()}}) {
          int own[2] = {0, 0}, selection[2] = {0, 0}, other = 0;
          for (const QPoint& p : icon->at) {
            const QRgb got = img->pixel(p);
            const int parity = (p.x() + p.y()) & 1;
            if (got == colour) {
              ++own[parity];
            } else if (got == highlight) {
              ++selection[parity];
            } else {
              ++other;
            }
          }
          EXPECT_EQ(other, 0);
          const bool ownOnEven = own[0] > 0;
          EXPECT_EQ(own[ownOnEven ? 1 : 0], 0);
          EXPECT_EQ(selection[ownOnEven ? 0 : 1], 0);
          EXPECT_GT(own[ownOnEven ? 0 : 1], static_cast<int>(icon->at.size()) / 3);
          EXPECT_GT(selection[ownOnEven ? 1 : 0], static_cast<int>(icon->at.size()) / 3);
        }
        EXPECT_EQ(img->pixel(ring.box.center()), highlight);
      }
    }
    host.EnableWindow(TRUE);
    view->clearFocus();
    p2::Pump();
  }
}

}  // namespace
