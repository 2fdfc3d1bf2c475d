// The wait-for-the-server box: posted work waits until the wait is over
// (in its order), the box comes when asked, and its Cancel is seen.
#include <string>
#include <vector>

#include "gui_fixture.h"
#include "platform/waitbox.h"

namespace {

class PostLog : public CWnd {
 public:
  PostLog() {
    MapMessage(WM_APP + 5, [this](WPARAM w, LPARAM) -> LRESULT {
      ran.push_back(static_cast<int>(w));
      return 0;
    });
  }
  std::vector<int> ran;
};

using WaitBoxTest = GuiTest;

TEST_F(WaitBoxTest, PostedWorkWaitsForTheEndOfTheWaitAndCancelIsSeen) {
  PostLog w;
  ASSERT_TRUE(w.CreateEx(0, "VrtTest", "top", WS_OVERLAPPEDWINDOW, CRect(0, 0, 200, 100), nullptr, 0));
  vrt::ServerWaitBox box;
  w.PostMessage(WM_APP + 5, 1);
  box.Pump();
  w.PostMessage(WM_APP + 5, 2);
  box.Pump();
  EXPECT_TRUE(w.ran.empty()) << "a posted message ran while the program waited";

  bool sawBox = false;
  td.ExpectModal(vrt::ModalMatch::Template(vrt::kServerWaitTemplate), [&](CDialog& dlg) {
    sawBox = true;
    td.Click(dlg.GetDlgItem(IDCANCEL));
  });
  box.Show();
  EXPECT_TRUE(box.Shown());
  for (int i = 0; i < 100 && !box.Cancelled(); ++i) box.Pump();
  EXPECT_TRUE(sawBox);
  EXPECT_TRUE(box.Cancelled());
  EXPECT_TRUE(w.ran.empty());

  box.Reset();
  EXPECT_FALSE(box.Cancelled());
  td.Pump();
  EXPECT_EQ(w.ran, (std::vector<int>{1, 2}));
  w.DestroyWindow();
}

}  // namespace
