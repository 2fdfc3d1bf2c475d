// Shared fixture of the message tests: the window-layer fixture, the message
// repository open with an error log in a temporary folder, the message
// service installed, a record with its own pool, and an application whose
// main window is a plain dialog.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "client/msgdlg.h"
#include "client/msgsvc.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/resource.h"
#include "platform/testdriver.h"
#include "session/mempool.h"
#include "session/nlsrepo.h"
#include "tests/platform/gui_fixture.h"
#include "tests/testdirs.h"

class MsgTest : public GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    char tmpl[] = "/tmp/vrtmsgXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    logPath_ = dir_ + "/vrterror.log";
    const std::string repo = vrt::testdirs::binDir() + "/vrcameng.txt";
    ASSERT_EQ(NLInit(repo.c_str(), 50, logPath_.c_str()), 0) << repo;
    vrt::InstallMsgService();
    rec.pool = mpCreate(1);
    ASSERT_GT(rec.pool, 0);
  }
  void TearDown() override {
    GuiTest::TearDown();
    vrt::SetProcViewRefresh(nullptr);
    vrt::SetSevereErrorShutDown(nullptr);
    if (rec.pool > 0) mpDestroy(rec.pool);
    NLTerm();
    std::filesystem::remove_all(dir_);
  }

  // Everything the error log holds so far.
  std::string ErrorLog() const {
    std::ifstream in(logPath_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The parts of a shown message dialog.
  struct Shown {
    std::string caption;
    std::string text;       // as given to the dialog
    std::string fieldText;  // as the message field holds it
    std::string first;   // caption of the first button ("" when hidden)
    std::string second;  // caption of the second button ("" when hidden)
    bool single = false;        // the single "OK" button shows
    bool singleFocused = false;
    UINT icon = 0;              // icon resource; 0 when no icon shows
    bool textReadOnly = false;
    bool buttonsWhole = true;   // every shown button's caption fits it
  };
  static Shown Inspect(CDialog& dlg) {
    Shown s;
    s.caption = dlg.GetWindowText();
    if (auto* msgDlg = dynamic_cast<CVrtMsgDlg*>(&dlg)) s.text = msgDlg->GetMessageText();
    s.fieldText = vrt::TestDriver::Text(dlg.GetDlgItem(vrt::kMsgDlgText));
    CWnd* first = dlg.GetDlgItem(IDOK);
    CWnd* second = dlg.GetDlgItem(IDCANCEL);
    CWnd* single = dlg.GetDlgItem(vrt::kMsgDlgSingle);
    if (vrt::TestDriver::Visible(first)) s.first = vrt::TestDriver::Text(first);
    if (vrt::TestDriver::Visible(second)) s.second = vrt::TestDriver::Text(second);
    s.single = vrt::TestDriver::Visible(single);
    s.singleFocused = vrt::TestDriver::Focused(single);
    auto* icon = dynamic_cast<CStatic*>(dlg.GetDlgItem(vrt::kMsgDlgIcon));
    if (icon != nullptr && vrt::TestDriver::Visible(icon)) s.icon = AfxGetIconId(icon->GetIcon());
    CWnd* edit = dlg.GetDlgItem(vrt::kMsgDlgText);
    s.textReadOnly = edit != nullptr && (edit->GetStyle() & ES_READONLY) != 0;
    for (CWnd* button : {first, second, single}) {
      if (vrt::TestDriver::Visible(button) && !vrt::TestDriver::ShowsTextWhole(button)) s.buttonsWhole = false;
    }
    return s;
  }

  // Expects one message dialog; keeps what it showed and presses the button.
  void ExpectMsgDlg(Shown& seen, int pressId = IDOK) {
    td.ExpectModal(vrt::ModalMatch::Class("CVrtMsgDlg"), [this, &seen, pressId](CDialog& dlg) {
      seen = Inspect(dlg);
      // The first button hides behind the single one in one-button styles.
      const int id = pressId == IDOK && seen.single ? vrt::kMsgDlgSingle : pressId;
      td.Click(dlg.GetDlgItem(id));
    });
  }

  vrt::MsgRecord rec;
  std::string dir_;
  std::string logPath_;
};
