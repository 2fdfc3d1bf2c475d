/*
 * Writes the open sheet to a text file: caption, general data, privilege class, then the last
 * password update. Name, contact and dates come from the controls' text, not from the pages'
 * members, so an edited contact prints before Apply. Pages 4 and 5 get no section of their own;
 * they supply the values of the policy and storage lines. The sheet is reached through a plain
 * pointer and has to outlive this dialog.
 */
#include "kinds/admin/admpropprt.h"

#include "kinds/admin/admprop.h"
#include "platform/resource.h"

using namespace admkind::ids;

namespace {
constexpr std::size_t kLabelWidth = 26;
constexpr UINT kStrAdminNameLabel = 104, kStrPrintSuffix = 501, kStrLocked = 407;

// A null page or an absent control gives an empty string, so the line still prints, with no value.
std::string TextOf(CWnd* page, int id) {
  CWnd* c = page != nullptr ? page->GetDlgItem(id) : nullptr;
  return c != nullptr ? c->GetWindowText() : std::string();
}
std::string YesNo(bool on) { return AfxLoadString(on ? 117 : 118); }
// A label of a page without its accelerator mark.
std::string LabelOf(CWnd* page, int id) {
  std::string t = TextOf(page, id);
  if (const auto amp = t.find('&'); amp != std::string::npos) t.erase(amp, 1);
  return t;
}
}  // namespace

CVrtAdmPropPrtDlg::CVrtAdmPropPrtDlg(CAdmPropDlg* pOwner) : CVrtPropPrtDlg(pOwner), m_pOwner(pOwner) {}

BOOL CVrtAdmPropPrtDlg::OnInitDialog() {
  CVrtPropPrtDlg::OnInitDialog();
  SetWindowText(TextOf(m_pOwner->Pg1(), kPg1Name) + AfxLoadString(kStrPrintSuffix));
  UpdateData(FALSE);
  return TRUE;
}

std::int16_t CVrtAdmPropPrtDlg::PrintProp(FILE* file) {
  CAdmPropDlg& d = *m_pOwner;
  const std::string caption = d.GetWindowText().substr(0, 255);
  vrt::PrtWrite(file, caption + "\n" + std::string(caption.size(), '-') + "\n");
  CWnd* p1 = d.Pg1();
  vrt::PrtWritePropLine(file, AfxLoadString(kStrAdminNameLabel), kLabelWidth, TextOf(p1, kPg1Name));
  vrt::PrtWritePropLine(file, LabelOf(p1, kPg1ContactLabel), kLabelWidth, TextOf(p1, kPg1Contact));
  vrt::PrtWritePropLine(file, AfxLoadString(kStrLocked), kLabelWidth,
                        YesNo(p1->IsDlgButtonChecked(kPg1Locked) == BST_CHECKED));
  CWnd* p2 = d.Pg2();
  // Label ids follow the printed order but field ids do not: label 1151 goes with field 1157, and
  // 1152 with 1156.
  for (auto [label, field] : {std::pair{1150, kPg2LastAccess}, std::pair{1151, kPg2Days}, std::pair{1152, kPg2RegOn},
                              std::pair{1153, kPg2RegBy}, std::pair{1154, kPg2PwDays}}) {
    vrt::PrtWritePropLine(file, LabelOf(p2, label), kLabelWidth, TextOf(p2, field));
  }
  CAdmPropPg3& p3 = *d.Pg3();
  vrt::PrtWritePadded(file, LabelOf(&p3, 1167), kLabelWidth);
  vrt::PrtWrite(file, " : \n");
  // Gates the four lines below: unless Specific is chosen they print No, whatever their boxes
  // hold.
  const bool specific = p3.Checked(kPg3Specific);
  auto classLine = [&](UINT label, const std::string& value) {
    vrt::PrtWrite(file, "   ");
    // Three blanks plus 23 make 26, the kLabelWidth of the other lines, so the values stay in one
    // column.
    vrt::PrtWritePropLine(file, AfxLoadString(label), 23, value);
  };
  classLine(398, YesNo(p3.Checked(kPg3System)));
  classLine(399, YesNo(specific && p3.Checked(kPg3Analyst)));
  classLine(400, YesNo(specific && p3.Checked(kPg3Operator)));
  for (auto [label, box, page] : {std::tuple{401u, kPg3Policy, static_cast<CAdmAuthPage*>(d.Pg4())},
                                  std::tuple{402u, kPg3Storage, static_cast<CAdmAuthPage*>(d.Pg5())}}) {
    std::string value = "No";
    if (specific && p3.Checked(box)) {
      if (page->Checked(page->m_ids.restricted)) {
        value = admsheet::Join(page->Authorized());
      } else {
        value = "Unrestricted";
      }
    }
    classLine(label, value);
  }
  vrt::PrtWritePropLine(file, LabelOf(d.Pg6(), 1184), kLabelWidth, TextOf(d.Pg6(), kPg6LastUpdate));
  return 0;
}
