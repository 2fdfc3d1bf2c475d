// The list view places its rows by their number instead of laying out every
// row. A toolkit tree view set up as a flat list of uniform rows, given the
// model first and the list's header after it (the order the toolkit's
// documentation shows), must not answer or paint anything differently: the
// same model is shown by both through columns inserted, widened, reset and
// removed, rows appended, removed and reordered, and after each change the
// header, the laid out rows and the painted viewports of the two are
// compared.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QWidget>
#include <QString>
#include <QTreeView>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/listctrl_view.h"

namespace {

struct Texts : vrt::ListTextSource {
  QString cellText(int item, int sub) override {
    return QString("row %1 / %2").arg(item).arg(QString(sub + item % 5, QChar('w')));
  }
  QPixmap itemImage(int) override { return {}; }
};

// Items 0 .. n-1 appended, each with its number as its data and every text
// on demand.
int AppendNumbered(vrt::ListCore& core, int n) {
  std::vector<std::intptr_t> data(static_cast<std::size_t>(n));
  for (std::size_t k = 0; k < data.size(); ++k) data[k] = static_cast<std::intptr_t>(k);
  return core.append(data, -1, 0xF);
}

void InsertColumn(vrt::ListCore& core, int at, const char* heading, int width, int format = 0) {
  vrt::ListColumn col;
  col.heading = heading;
  col.format = format;
  col.width = width;
  col.subItem = at;
  core.insertColumn(at, col);
}

// A tree view set up as the list view is, with the model given first; its
// cells are painted by the list's own painting, as the list's are.
void SetUpModelFirst(QTreeView& v, vrt::ListModel& model, vrt::ListCore& core, vrt::ListView& list) {
  v.setModel(&model);
  v.setRootIsDecorated(false);
  v.setItemsExpandable(false);
  v.setUniformRowHeights(true);
  v.setSelectionMode(QAbstractItemView::NoSelection);
  v.setAllColumnsShowFocus(true);
  v.setEditTriggers(QAbstractItemView::NoEditTriggers);
  v.setSortingEnabled(false);
  v.setHeader(new vrt::ListHeader(&v));
  v.header()->setSectionsClickable(true);
  v.header()->setStretchLastSection(false);
  v.header()->setSectionsMovable(false);
  v.setItemDelegate(new vrt::ListDelegate(core, &list));
  // Neither view takes the focus: the one that had it would paint a focus
  // frame the other does not.
  v.setFocusPolicy(Qt::NoFocus);
  list.setFocusPolicy(Qt::NoFocus);
}

// Where two pictures differ, for a failure's message.
std::string Differs(const QImage& a, const QImage& b) {
  if (a.size() != b.size())
    return "sizes " + std::to_string(a.width()) + "x" + std::to_string(a.height()) + " and " +
           std::to_string(b.width()) + "x" + std::to_string(b.height());
  int n = 0, x0 = -1, y0 = -1;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y) && n++ == 0) {
        x0 = x;
        y0 = y;
      }
  return n == 0 ? std::string() : std::to_string(n) + " pixels, first at " + std::to_string(x0) + "," + std::to_string(y0);
}

void ExpectSamePainted(vrt::ListView& got, QTreeView& want) {
  const QImage g = got.viewport()->grab().toImage();
  const QImage w = want.viewport()->grab().toImage().convertToFormat(g.format());
  EXPECT_EQ(Differs(g, w), "");
}

void ExpectSameShown(vrt::ListView& got, QTreeView& want, vrt::ListModel& model) {
  QApplication::processEvents();
  QHeaderView* g = got.header();
  QHeaderView* w = want.header();
  ASSERT_EQ(g->count(), w->count());
  EXPECT_EQ(g->length(), w->length());
  EXPECT_EQ(g->sizeHint(), w->sizeHint());
  EXPECT_EQ(g->geometry(), w->geometry());
  EXPECT_EQ(g->isSortIndicatorShown(), w->isSortIndicatorShown());
  EXPECT_EQ(g->sectionsClickable(), w->sectionsClickable());
  EXPECT_EQ(g->sectionsMovable(), w->sectionsMovable());
  EXPECT_EQ(g->stretchLastSection(), w->stretchLastSection());
  EXPECT_EQ(g->defaultAlignment(), w->defaultAlignment());
  for (int c = 0; c < g->count(); ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(g->sectionSize(c), w->sectionSize(c));
    EXPECT_EQ(g->sectionPosition(c), w->sectionPosition(c));
    EXPECT_EQ(g->sectionSizeHint(c), w->sectionSizeHint(c));
    EXPECT_EQ(g->visualIndex(c), w->visualIndex(c));
    EXPECT_EQ(got.columnWidth(c), want.columnWidth(c));
  }
  EXPECT_EQ(got.verticalScrollBar()->maximum(), want.verticalScrollBar()->maximum());
  EXPECT_EQ(got.horizontalScrollBar()->maximum(), want.horizontalScrollBar()->maximum());
  EXPECT_EQ(got.viewport()->geometry(), want.viewport()->geometry());
  ExpectSamePainted(got, want);
  const int rows = model.rowCount();
  for (int r : {0, 1, rows / 2, rows - 1}) {
    if (r < 0 || r >= rows || model.columnCount() == 0) continue;
    SCOPED_TRACE(r);
    got.scrollTo(model.index(r, 0));
    want.scrollTo(model.index(r, 0));
    for (int c = 0; c < model.columnCount(); ++c) EXPECT_EQ(got.visualRect(model.index(r, c)), want.visualRect(model.index(r, c)));
    const QPoint at = got.visualRect(model.index(r, 0)).center();
    EXPECT_EQ(got.indexAt(at), want.indexAt(at));
    EXPECT_EQ(got.verticalScrollBar()->value(), want.verticalScrollBar()->value());
    EXPECT_EQ(got.horizontalScrollBar()->value(), want.horizontalScrollBar()->value());
    ExpectSamePainted(got, want);
  }
  // Scrolled to the right end and back, as by the scroll bar.
  for (int x : {got.horizontalScrollBar()->maximum(), 0}) {
    SCOPED_TRACE(x);
    got.horizontalScrollBar()->setValue(x);
    want.horizontalScrollBar()->setValue(x);
    QApplication::processEvents();
    EXPECT_EQ(got.header()->offset(), want.header()->offset());
    if (rows > 0 && model.columnCount() > 0) {
      const QModelIndex last = model.index(rows - 1, model.columnCount() - 1);
      EXPECT_EQ(got.visualRect(last), want.visualRect(last));
      const QPoint at = got.visualRect(last).center();
      EXPECT_EQ(got.indexAt(at), want.indexAt(at));
    }
    ExpectSamePainted(got, want);
  }
}

}  // namespace

TEST(ListViewSetup, HeaderTakenFirstShowsAsModelGivenFirst) {
  AfxEnsureGui();
  vrt::ListCore core;
  Texts texts;
  vrt::ListModel model(core, texts);
  vrt::ListView got(core, model);
  QTreeView want;
  SetUpModelFirst(want, model, core, got);
  for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(&got), static_cast<QAbstractItemView*>(&want)}) {
    v->resize(420, 260);
    v->show();
  }
  const auto widths = [&] {
    for (int c = 0; c < core.columnCount(); ++c) {
      got.setColumnWidth(c, core.column(c).width);
      want.setColumnWidth(c, core.column(c).width);
    }
  };
  const auto addColumn = [&](int at, const char* heading, int format, int width) {
    InsertColumn(core, at, heading, width, format);
    model.columnsReset();
    widths();
  };
  const auto addRows = [&](int n) {
    model.appended(AppendNumbered(core, n));
    model.flush();
  };
  const struct Step {
    const char* what;
    std::function<void()> run;
  } steps[] = {
      {"nothing yet", [] {}},
      {"a first column", [&] { addColumn(0, "Node Name", 0, 120); }},
      {"rows into one column", [&] { addRows(40); }},
      {"more columns", [&] {
         addColumn(1, "Platform", 1, 90);
         addColumn(2, "A heading wider than its column", 2, 30);
         addColumn(1, "Days Since Last Access", 0, 70);
       }},
      {"a column widened to its heading", [&] {
         core.setColumnWidth(2, got.header()->sectionSizeHint(2));
         widths();
       }},
      {"many rows", [&] { addRows(500); }},
      {"a row removed", [&] {
         core.erase(3);
         model.removed(3);
       }},
      {"rows reordered", [&] { model.reordered(); }},
      {"rows selected, shown while the list is not focused", [&] {
         got.setShowSelectionAlways(true);
         for (int i : {0, 1, 7, 30}) core.setState(i, vrt::kLvisSelected, vrt::kLvisSelected);
         core.setState(7, vrt::kLvisFocused, vrt::kLvisFocused);
         model.allRowsChanged();
       }},
      {"all reset", [&] { model.resetAll(); }},
      {"a column removed", [&] {
         core.eraseColumn(0);
         model.columnsReset();
         widths();
       }},
      {"emptied", [&] {
         core.clear();
         model.resetAll();
       }},
      {"filled again", [&] { addRows(25); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.run();
    ExpectSameShown(got, want, model);
  }
}

namespace {

// The sizes a widget is painted at, paint by paint.
struct Paints : QObject {
  std::vector<QSize> sizes;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) sizes.push_back(static_cast<QWidget*>(o)->size());
    return false;
  }
};

bool ShowWindows(QWidget& a, QWidget& b) {
  for (QWidget* w : {&a, &b}) {
    w->resize(440, 280);
    w->show();
  }
  return true;
}

// A list view and a tree view set up as it is, showing one model, each in a
// window of its own that is shown before the view is made in it, as a list
// is a child of the window that shows it.
struct SideBySide {
  vrt::ListCore core;
  Texts texts;
  vrt::ListModel model{core, texts};
  QWidget gotWindow, wantWindow;
  bool windowsShown = ShowWindows(gotWindow, wantWindow);
  vrt::ListView got{core, model, &gotWindow};
  QTreeView want{&wantWindow};
  SideBySide() { SetUpModelFirst(want, model, core, got); }
};

}  // namespace

// Columns set up while the view is not shown (as a window sets up its list
// before showing it) are laid out as it is shown: the first paint shows them
// and is the only one, and the view then shows what a tree view set up the
// same way shows. A view hidden again and given other widths shows them
// when shown again at the same size.
TEST(ListViewSetup, ColumnsSetWhileHiddenAreLaidOutAsTheViewIsShown) {
  AfxEnsureGui();
  SideBySide views;
  auto& [core, texts, model, gotWindow, wantWindow, windowsShown, got, want] = views;
  got.hide();
  want.hide();
  const auto widths = [&](int extra) {
    for (int c = 0; c < core.columnCount(); ++c) {
      got.setColumnWidth(c, core.column(c).width + extra);
      want.setColumnWidth(c, core.column(c).width + extra);
    }
  };
  AfxPumpMessages();
  Paints painted;
  got.viewport()->installEventFilter(&painted);
  // Columns and rows, then the views shown, with no turn of the event loop
  // between.
  const char* const headings[] = {"Node Name", "Platform", "Policy Domain", "Days Since Last Access"};
  for (int at = 0; at < 4; ++at) {
    InsertColumn(core, at, headings[at], 90 + 40 * at);
    model.columnsReset();
    widths(0);
  }
  model.appended(AppendNumbered(core, 300));
  model.flush();
  for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(&got), static_cast<QAbstractItemView*>(&want)}) {
    v->resize(420, 260);
    v->show();
  }
  AfxPumpMessages();
  EXPECT_EQ(painted.sizes.size(), 1u);
  {
    SCOPED_TRACE("shown");
    ExpectSameShown(got, want, model);
  }
  for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(&got), static_cast<QAbstractItemView*>(&want)}) v->hide();
  widths(150);
  for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(&got), static_cast<QAbstractItemView*>(&want)}) v->show();
  {
    SCOPED_TRACE("shown again, wider");
    ExpectSameShown(got, want, model);
  }
  widths(-60);
  {
    SCOPED_TRACE("narrowed while shown");
    ExpectSameShown(got, want, model);
  }
}

// A shown list whose rows come to need a scroll bar (filled in code, on an
// empty list, as a refreshed window fills its list) is laid out before it is
// painted: the rows are painted once, at the width the scroll bar leaves
// them, and the view shows what a tree view given the same rows shows. So
// again after it is emptied and filled anew.
TEST(ListViewSetup, RowsThatBringAScrollBarArePaintedOnceAtTheirWidth) {
  AfxEnsureGui();
  SideBySide views;
  auto& [core, texts, model, gotWindow, wantWindow, windowsShown, got, want] = views;
  const char* const headings[] = {"Node Name", "Platform", "Policy Domain"};
  for (int at = 0; at < 3; ++at) InsertColumn(core, at, headings[at], 100 + 30 * at);
  model.columnsReset();
  for (int c = 0; c < core.columnCount(); ++c) {
    got.setColumnWidth(c, core.column(c).width);
    want.setColumnWidth(c, core.column(c).width);
  }
  for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(&got), static_cast<QAbstractItemView*>(&want)}) {
    v->resize(420, 260);
    v->show();
  }
  AfxPumpMessages();
  ASSERT_FALSE(got.verticalScrollBar()->isVisible());
  Paints painted;
  got.viewport()->installEventFilter(&painted);
  for (const char* pass : {"filled", "emptied and filled again"}) {
    SCOPED_TRACE(pass);
    painted.sizes.clear();
    // The rows are told to the view on the next turn of the event loop.
    model.appended(AppendNumbered(core, 300));
    // A repaint of the list is asked for in the same turn, before the rows
    // are told (as a window filling its list also sets the focus on a row).
    got.viewport()->update();
    // Turns enough for a second paint, were one asked for.
    for (int turn = 0; turn < 4; ++turn) AfxPumpMessages();
    EXPECT_TRUE(got.verticalScrollBar()->isVisible());
    ASSERT_EQ(painted.sizes.size(), 1u);
    EXPECT_EQ(painted.sizes[0], got.viewport()->size());
    ExpectSameShown(got, want, model);
    core.clear();
    model.resetAll();
    AfxPumpMessages();
    EXPECT_FALSE(got.verticalScrollBar()->isVisible());
  }
}
