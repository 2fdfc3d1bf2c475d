// Fields the layout cannot name by themselves carry labels of their own:
// each stands on its field's row, to the left of it.
#include <gtest/gtest.h>

#include <string>

#include "kinds/pool/spvdlgs.h"
#include "kinds/pool/spvview.h"
#include "tests/platform/gui_fixture.h"

namespace {

using KindLabelTest = GuiTest;

// The text of the label standing on the field's row, left of it ("" when
// there is none).
std::string LabelOf(CDialog& dlg, CWnd* field) {
  CRect f;
  field->GetWindowRect(&f);
  const int middle = (f.top + f.bottom) / 2;
  std::string text;
  for (CWnd* c : dlg.GetChildren()) {
    if (dynamic_cast<CStatic*>(c) == nullptr || !vrt::TestDriver::Visible(c)) continue;
    CRect r;
    c->GetWindowRect(&r);
    if (r.top <= middle && middle < r.bottom && r.right <= f.left) text = vrt::TestDriver::Text(c);
  }
  return text;
}

TEST_F(KindLabelTest, ListVolumeContentNamesItsCountFields) {
  RegisterSPVResources();
  CDialog dlg;
  ASSERT_TRUE(dlg.Create(CSPVListDlg::IDD, nullptr));
  dlg.ShowWindow(SW_SHOW);
  td.Pump();
  const struct {
    int field;
    const char* label;
  } cases[] = {
      {CSPVListDlg::kFirstCount, "First count"},
      {CSPVListDlg::kLastCount, "Last count"},
      {CSPVListDlg::kNode, "&Node name"},
  };
  for (const auto& c : cases) {
    CWnd* field = dlg.GetDlgItem(c.field);
    ASSERT_NE(field, nullptr) << c.field;
    EXPECT_EQ(LabelOf(dlg, field), c.label) << c.field;
  }
  dlg.DestroyWindow();
}

}  // namespace
