// Every dialog template of the program and its object kinds lays out (the
// checks of tests/platform/layout_check.h): shown controls inside their
// dialog or page, their texts shown whole, no control on top of another,
// each dialog within a 1024x768 screen and as wide as its caption, spin
// buttons no taller than their edits, units and ranges on their fields'
// rows. A page is laid out inside a host dialog, as its sheet holds it, and
// every sheet is made of its pages and checked as a whole.
//
// With VRT_LAYOUT_SHOTS naming a folder, each template's picture is written
// there (<id>.png) and its size printed.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/kinds_layout/every_kind.h"
#include "tests/platform/gui_fixture.h"
#include "tests/platform/layout_check.h"

namespace {

using KindLayoutTest = GuiTest;

TEST_F(KindLayoutTest, EveryTemplateAndSheetLaysOut) {
  RegisterEveryKind();
  constexpr UINT kHost = 9990;
  AfxRegisterDialogTemplate(Tmpl(kHost, "Host", {}, WS_POPUP | WS_CAPTION));
  // The registrations reached every family of templates: the shell's and
  // each kind's.
  for (UINT id : {100u, 324u, 304u, 320u, 118u, 131u, 191u, 196u, 215u, 214u, 325u, 326u, 327u, 594u, 313u, 314u,
                  260u, 261u, 290u, 294u, 275u, 297u, 257u, 244u, 252u, 188u, 343u, 593u, 306u, 159u, 140u, 176u,
                  154u, 217u, 231u, 342u})
    ASSERT_NE(AfxFindDialogTemplate(id), nullptr) << id;
  std::vector<UINT> ids = AfxRegisteredDialogIds();
  // The program's own templates.
  for (UINT id : {101u, 150u, 216u, 256u, 332u, 750u, 9700u}) ids.push_back(id);
  const char* shots = std::getenv("VRT_LAYOUT_SHOTS");
  if (shots != nullptr) QDir().mkpath(QString::fromUtf8(shots));
  for (UINT id : ids) {
    if (id == kHost) continue;
    const DlgTemplate* t = AfxFindDialogTemplate(id);
    ASSERT_NE(t, nullptr) << id;
    CDialog host;
    CDialog dlg;
    const bool page = (t->style & WS_CHILD) != 0;
    if (page) {
      ASSERT_TRUE(host.Create(kHost, nullptr));
      host.MoveWindow(0, 0, 2000, 2000);
      ASSERT_TRUE(dlg.Create(id, &host)) << id;
    } else {
      ASSERT_TRUE(dlg.Create(id, nullptr)) << id;
    }
    dlg.ShowWindow(SW_SHOW);
    td.Pump();
    for (const std::string& fault : layoutcheck::LayoutFaults(dlg)) ADD_FAILURE() << "template " << id << ": " << fault;
    for (const std::string& fault : layoutcheck::TemplateFaults(dlg, *t))
      ADD_FAILURE() << "template " << id << ": " << fault;
    if (shots != nullptr) {
      CRect r;
      dlg.GetClientRect(&r);
      std::printf("SIZE %u %dx%d %s\n", id, r.Width(), r.Height(), t->caption.c_str());
      dlg.GetWidget()->grab().toImage().save(QString::fromUtf8(shots) + "/" + QString::number(id) + ".png", "PNG");
    }
    dlg.DestroyWindow();
    if (page) host.DestroyWindow();
    // A sheet names its pages and is checked made of them.
    const bool sheet = std::any_of(t->controls.begin(), t->controls.end(),
                                   [](const DlgControl& c) { return std::string(c.kind) == WC_TABCONTROL; });
    EXPECT_EQ(sheet, !t->pages.empty()) << "template " << id;
    if (sheet) {
      for (const std::string& fault : layoutcheck::SheetFaults(id)) ADD_FAILURE() << "sheet " << id << ": " << fault;
      td.Pump();
    }
  }
}

}  // namespace
