// The main window after logon, rendered offscreen to a PNG in the build
// folder (screenshots/vrtadm_main.png).
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QWidget>

#include "client/about.h"
#include "platform/gdi.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

// Logs on, grabs the main window into an image, saves it as PNG and judges the picture by the file
// read back, then grabs the MDI area separately to sample single pixels of its picture.
TEST_F(ShellTest, MainWindowAfterLogonRendersToPng) {
  StartLoggedOn();
  frame->MoveWindow(0, 0, 1024, 700);
  td.Pump();

  const QImage shot = frame->GetWidget()->grab().toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.width(), frame->GetWidget()->width());
  EXPECT_EQ(shot.height(), frame->GetWidget()->height());
  // Saving a QImage creates no folders, so the path is made first; mkpath also succeeds when it
  // already exists.
  QDir().mkpath("screenshots");
  const QString path = QDir::current().absoluteFilePath("screenshots/vrtadm_main.png");
  ASSERT_TRUE(shot.save(path, "PNG"));
  const QImage back(path);
  ASSERT_EQ(back.size(), shot.size());

  // Every third pixel of every third row is sampled, about a ninth of the image; a blank or flatly
  // filled window would yield too few distinct colours.
  QSet<QRgb> colours;
  for (int y = 0; y < back.height(); y += 3)
    for (int x = 0; x < back.width(); x += 3) colours.insert(back.pixel(x, y));
  EXPECT_GT(colours.size(), 16);

  // The picture sits in the middle of the MDI area, right of the tree
  // window: red disc, white corners.
  QWidget* area = CWnd::FromHandle(frame->m_hWndMDIClient)->GetWidget();
  const QImage areaShot = area->grab().toImage();
  const QColor mid = areaShot.pixelColor(areaShot.width() / 2 + 100, areaShot.height() / 2);
  EXPECT_GT(mid.red(), 150);
  EXPECT_LT(mid.green(), 100);
  const CPoint at = CVrtMDIClient::PicturePos(areaShot.width(), areaShot.height());
  // With a picture 300 wide, this is x = 297, y = 3 inside it: near the top right corner, three
  // pixels off the edges.
  const QColor corner = areaShot.pixelColor(at.x + 300 - 3, at.y + 3);
  EXPECT_EQ(corner, QColor(Qt::white));
  std::printf("screenshot: %s\n", path.toUtf8().constData());
}

TEST_F(ShellTest, AboutBoxRendersToPng) {
  StartLoggedOn();
  // Registered before the command, because the modal box is handled while InvokeCommand runs. The
  // checks are EXPECTs: a failing ASSERT would return early and skip the click on OK.
  td.ExpectModal(vrt::ModalMatch::Template(CAboutDlg::IDD), [this](CDialog& dlg) {
    const QImage shot = dlg.GetWidget()->grab().toImage();
    QDir().mkpath("screenshots");
    const QString path = QDir::current().absoluteFilePath("screenshots/vrtadm_about.png");
    EXPECT_TRUE(shot.save(path, "PNG"));
    EXPECT_GT(shot.width(), 300);
    // Every text line lies inside the dialog.
    CRect box;
    dlg.GetClientRect(&box);
    for (CWnd* c : dlg.GetChildren()) {
      CRect r;
      c->GetWindowRect(&r);
      // GetWindowRect gives screen coordinates; they must become client ones to compare with box.
      dlg.ScreenToClient(&r);
      EXPECT_LE(r.right, box.right) << vrt::TestDriver::Text(c);
      EXPECT_LE(r.bottom, box.bottom) << vrt::TestDriver::Text(c);
    }
    td.Click(dlg.GetDlgItem(IDOK));
  });
  ASSERT_TRUE(td.InvokeCommand(frame, ID_APP_ABOUT));
}

}  // namespace
}  // namespace shelltest
