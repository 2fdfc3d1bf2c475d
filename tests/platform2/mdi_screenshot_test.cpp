// An MDI frame with a tree window and a list window, rendered offscreen to
// a PNG (screenshots/mdi_frame.png below the working directory), with a
// picture painted in the middle of the MDI area by a bound client object.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QWidget>

#include "platform/gdi.h"
#include "platform/imagelist.h"
#include "platform/listctrl.h"
#include "platform/mdi.h"
#include "platform/resource.h"
#include "platform/restypes.h"
#include "platform/statusbar.h"
#include "platform/treectrl.h"
#include "p2test.h"

namespace {

// Two document templates open a tree child and a list child inside one frame, and what the widgets
// then paint is grabbed and checked. The views create their controls with empty rectangles in
// OnCreate and give them real sizes in OnSize; the list gets its rows in OnInitialUpdate and their
// texts later, by notification. The three ids tie each menu template to the frame or document
// template made with the same number, so menus are registered before LoadFrame and the templates
// use them.
constexpr UINT kMain = 910, kTreeRes = 911, kListRes = 912;

// Paints the picture in the middle of the client area after the default
// erase, as the program's own MDI client does.
class PictureClient : public CWnd {
 public:
  BOOL OnEraseBkgnd(CDC* pDC) override {
    // The default erase comes first, or it would wipe out the picture.
    CWnd::OnEraseBkgnd(pDC);
    CRect r;
    GetClientRect(&r);
    const SIZE s = AfxGetImageSize(765);
    // Half of the spare space goes on each side; a picture larger than the client area gets a
    // negative offset and is cropped evenly.
    pDC->DrawImage(765, (r.Width() - s.cx) / 2, (r.Height() - s.cy) / 2);
    return TRUE;
  }
};

class TreeView : public CView {
 public:
  int OnCreate(LPCREATESTRUCT cs) override {
    if (CView::OnCreate(cs) == -1) return -1;
    bar.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | CCS_TOP, CRect(0, 0, 0, 0), this, 2002);
    tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                    TVS_SHOWSELALWAYS,
                CRect(0, 0, 0, 0), this, 1000);
    images.Create(32, 32, 0, 4, 0);
    // The order here is the image number used in InsertItem below: 132 becomes 0 and 177 becomes
    // 3.
    const UINT icons[] = {132, 160, 166, 177};
    for (UINT id : icons) images.Add(AfxLoadIcon(id));
    tree.SetImageList(&images, TVSIL_NORMAL);
    tree.InsertItem("Administrators", 0, 0);
    HTREEITEM sched = tree.InsertItem("Central Scheduler", 1, 1);
    tree.InsertItem("Backup/Archive Schedules", 1, 1, sched);
    tree.InsertItem("Database", 2, 2);
    HTREEITEM srv = tree.InsertItem("Server", 3, 3);
    tree.InsertItem("Activity Log", 3, 3, srv);
    // Only this branch is opened, so the child of "Server" stays hidden while "Server" itself is
    // selected.
    tree.Expand(sched, TVE_EXPAND);
    tree.SelectItem(srv);
    bar.SetText("Server: ALPHA. As of 12/13/1997  14:05:00 (12/13/1997    14:05:09)", 0, 0);
    return 0;
  }
  void OnSize(UINT t, int cx, int cy) override {
    CView::OnSize(t, cx, cy);
    bar.Reposition();
    const int edge[] = {-1};
    bar.SetParts(1, edge);
    RECT r;
    bar.GetWindowRect(&r);
    // GetWindowRect gives screen coordinates, so only the difference, the bar's height, is used to
    // place the tree.
    const int top = r.bottom - r.top;
    // A view lower than its bar gives the tree height 0, not a negative one: cy 10 under a bar of
    // 22 would be -12.
    tree.MoveWindow(0, top, cx, std::max(0, cy - top));
  }
  CStatusBarCtrl bar;
  CTreeCtrl tree;
  CImageList images;
};

struct Row {
  std::string cols[3];
};

// The rows are filled in the constructor and not resized afterwards, because list items hold
// pointers to them and the control is handed pointers into their strings.
class ListView : public CView {
 public:
  ListView() {
    for (int i = 0; i < 30; ++i)
      rows.push_back({{"ADMIN" + std::to_string(i), std::to_string(30 - i), i % 4 ? "No" : "Yes"}});
    // The id must match the one the list is created with in OnCreate, or its cells get no text.
    MapNotify(LVN_GETDISPINFO, 1007, [this](NMHDR* h, LRESULT*) {
      auto* di = reinterpret_cast<NMLVDISPINFO*>(h);
      const Row* r = reinterpret_cast<const Row*>(di->item.lParam);
      // The text is lent from the row, not copied here; an item without a row or a column past the
      // third is left unanswered.
      if (r && di->item.iSubItem < 3) di->item.pszText = const_cast<char*>(r->cols[di->item.iSubItem].c_str());
    });
  }
  int OnCreate(LPCREATESTRUCT cs) override {
    if (CView::OnCreate(cs) == -1) return -1;
    bar.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | CCS_TOP, CRect(0, 0, 0, 0), this, 2001);
    list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_SHOWSELALWAYS | LVS_REPORT, CRect(0, 0, 0, 0), this, 1007);
    return 0;
  }
  void OnInitialUpdate() override {
    CView::OnInitialUpdate();
    list.InsertColumn(0, "Administrator Name", LVCFMT_LEFT, 150);
    list.InsertColumn(1, "Days Since Access", LVCFMT_LEFT, 120);
    list.InsertColumn(2, "Locked", LVCFMT_LEFT, 80);
    images.Create(32, 32, 0, 30, 0);
    list.SetImageList(&images, LVSIL_SMALL);
    // Each row adds its own copy of the icon and keeps the index Add returns. The row's address
    // travels as the item's data, which the notification handler reads back.
    for (size_t i = 0; i < rows.size(); ++i) {
      const int img = images.Add(AfxLoadIcon(132));
      const int k = list.InsertItem(LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM, static_cast<int>(i), LPSTR_TEXTCALLBACK, 0,
                                    0, img, reinterpret_cast<LPARAM>(&rows[i]));
      list.SetItemText(k, 1, LPSTR_TEXTCALLBACK);
      list.SetItemText(k, 2, LPSTR_TEXTCALLBACK);
    }
    list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    // Rows 2 and 3 are selected while the focus is on row 0, so the shot shows both states apart.
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
  }
  void OnSize(UINT t, int cx, int cy) override {
    CView::OnSize(t, cx, cy);
    bar.Reposition();
    // Right edges, not widths: cx 400 gives 240 and 333, and -1 runs the last part to the end.
    const int edges[] = {cx * 3 / 5, cx * 5 / 6, -1};
    bar.SetParts(3, edges);
    // The count is read only when the view is sized, so a size that arrives before the rows are
    // selected shows 0.
    bar.SetText(std::to_string(list.GetSelectedCount()).append(" of 30 selected").c_str(), 2, 0);
    RECT r;
    bar.GetWindowRect(&r);
    const int top = r.bottom - r.top;
    list.MoveWindow(0, top, cx, std::max(0, cy - top));
  }
  std::vector<Row> rows;
  CStatusBarCtrl bar;
  CListCtrl list;
  CImageList images;
};

class MainFrame : public p2::StatusMdiFrame {
 public:
  int OnCreate(LPCREATESTRUCT cs) override {
    if (p2::StatusMdiFrame::OnCreate(cs) == -1) return -1;
    // The client window exists only once the base OnCreate has succeeded; from here its erase goes
    // through PictureClient.
    client.SubclassWindow(m_hWndMDIClient);
    return 0;
  }
  PictureClient client;
};

using p2::Item;

TEST(MdiScreenshot, FrameWithTreeAndListRendersToPng) {
  vrt::TestDriver::Get().Enable();
  MenuItem file;
  file.text = "&File";
  file.children = {Item(32800, "&Open...\tCtrl+O"), Item(57665, "E&xit")};
  MenuItem view;
  view.text = "&View";
  view.children = {Item(ID_VIEW_STATUS_BAR, "Status &Bar")};
  MenuItem window;
  window.text = "&Window";
  window.children = {Item(ID_WINDOW_CASCADE, "&Cascade"), Item(ID_WINDOW_TILE_HORZ, "&Tile")};
  AfxRegisterMenuTemplate(MenuTemplate{kMain, {file, view}});
  AfxRegisterMenuTemplate(MenuTemplate{kTreeRes, {file, view, window}});
  AfxRegisterMenuTemplate(MenuTemplate{kListRes, {file, view, window}});

  CWinApp app;
  auto* frame = new MainFrame;
  ASSERT_TRUE(frame->LoadFrame(kMain));
  app.m_pMainWnd = frame;
  frame->SetWindowText("Vorn System Administrator");
  frame->MoveWindow(0, 0, 1024, 700);
  frame->ShowWindow(SW_SHOW);
  auto* tTree = new CMultiDocTemplate(kTreeRes, vrt::Make<CDocument>(), vrt::Make<p2::OwnTitleChild>(), vrt::Make<TreeView>());
  auto* tList = new CMultiDocTemplate(kListRes, vrt::Make<CDocument>(), vrt::Make<p2::OwnTitleChild>(), vrt::Make<ListView>());
  app.AddDocTemplate(tTree);
  app.AddDocTemplate(tList);
  CDocument* dt = tTree->OpenDocumentFile(nullptr);
  CDocument* dl = tList->OpenDocumentFile(nullptr);
  ASSERT_TRUE(dt && dl);
  CFrameWnd* ft = dt->GetViews().front()->GetParentFrame();
  CFrameWnd* fl = dl->GetViews().front()->GetParentFrame();
  ft->SetWindowText("Component Tree");
  fl->SetWindowText("Administrators");
  ft->MoveWindow(0, 0, 300, 420);
  // The children cover x 0 to 300 and 600 to 1000, leaving a gap around the middle of the area,
  // where the picture is sampled below.
  fl->MoveWindow(600, 0, 400, 300);
  frame->m_wndStatusBar.SetPaneText(0, "Ready");
  p2::Pump();

  QWidget* top = frame->GetWidget();
  const QImage shot = top->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  // Saving an image does not create missing directories.
  QDir().mkpath("screenshots");
  const QString path = QDir::current().absoluteFilePath("screenshots/mdi_frame.png");
  ASSERT_TRUE(shot.save(path, "PNG"));
  // Reading the file back shows that it decodes at the same size; the pixels are not compared.
  QImage back(path);
  ASSERT_EQ(back.size(), shot.size());

  // The picture sits in the middle of the MDI area, uncovered there.
  QWidget* area = CWnd::FromHandle(frame->m_hWndMDIClient)->GetWidget();
  const QImage areaShot = area->grab().toImage();
  const QColor mid = areaShot.pixelColor(areaShot.width() / 2, areaShot.height() / 2);
  const COLORREF ws = GetSysColor(COLOR_APPWORKSPACE);
  // A COLORREF keeps red in its low byte, unlike QRgb, so the parts are taken out one by one.
  EXPECT_NE(mid, QColor(GetRValue(ws), GetGValue(ws), GetBValue(ws)));
  // Both windows drew something of their own (texts, icons, selection).
  auto colours = [](const QImage& img) {
    QSet<QRgb> s;
    // Every second pixel both ways is enough: a window with a flat fill would give a single
    // colour.
    for (int y = 0; y < img.height(); y += 2)
      for (int x = 0; x < img.width(); x += 2) s.insert(img.pixel(x, y));
    return s.size();
  };
  EXPECT_GT(colours(fl->GetWidget()->grab().toImage()), 8);
  EXPECT_GT(colours(ft->GetWidget()->grab().toImage()), 8);
  // The list was opened last, and moving or retitling the children must not change which one is
  // active.
  EXPECT_EQ(frame->MDIGetActive(), fl);
  std::printf("screenshot: %s\n", path.toUtf8().constData());
  frame->SendMessage(WM_CLOSE);
  p2::Pump();
}

}  // namespace
