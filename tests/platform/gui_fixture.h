// Shared fixture of the window-layer tests: the test driver on, failures
// reported to the test, every window gone afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/app.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/testdriver.h"

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    td.Enable();
    td.OnFailure = [](const std::string& what) { ADD_FAILURE() << "test driver: " << what; };
  }
  void TearDown() override {
    td.Pump();
    for (CWnd* w : td.TopLevelWindows()) w->DestroyWindow();
    td.Pump();
    EXPECT_EQ(td.PendingModals(), 0u) << "expected modal dialogs that never came";
    td.Disable();
  }
  // For a test that expects driver failures: they are collected, not reported.
  void CollectFailures() { td.OnFailure = nullptr; }
  vrt::TestDriver& td = vrt::TestDriver::Get();
};

// A control of a template made in place (the layer lays it out).
inline DlgControl Ctl(int id, const char* kind, DWORD style, const char* text, bool group = false) {
  return DlgControl::Make(id, kind, style, text, group);
}

// A dialog template made in place; a property page with `style` WS_CHILD.
inline DlgTemplate Tmpl(UINT id, const char* caption, std::vector<DlgControl> controls,
                        DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME) {
  DlgTemplate t;
  t.id = id;
  t.caption = caption;
  t.style = style;
  t.controls = std::move(controls);
  return t;
}
