/*
 * Writes the contents of an open Properties sheet to a text file as a captioned list of label and
 * value lines. PrintProp takes most labels and values from the sheet's controls and the coded
 * states from page members, turning those into words through the string table. The owning sheet is
 * held as a plain pointer and used by both methods, so it must outlive this dialog.
 */
#include "kinds/node/nodepropprt.h"

#include "kinds/node/nodeprop.h"
#include "platform/resource.h"

using namespace nodeprop::ids;
using nodeprop::ItemText;

namespace {
constexpr std::size_t kLabelWidth = 40;
std::string YesNo(bool on) { return AfxLoadString(on ? kStrYes : kStrNo); }
}  // namespace

CVrtNodePropPrtDlg::CVrtNodePropPrtDlg(CNodePropDlg* pOwner) : CVrtPropPrtDlg(pOwner), m_pOwner(pOwner) {}

BOOL CVrtNodePropPrtDlg::OnInitDialog() {
  CVrtPropPrtDlg::OnInitDialog();
  // The title uses the name member of page 1, so a node ALPHA gives "ALPHA - Print to File".
  m_strTitle = m_pOwner->Pg1()->m_strName + AfxLoadString(kStrPrintSuffix);
  SetWindowText(m_strTitle);
  UpdateData(FALSE);
  return TRUE;
}

// Texts come from the controls as they stand; compression, lock state and
// the delete permissions from the members, as last read or applied.
std::int16_t CVrtNodePropPrtDlg::PrintProp(FILE* file) {
  CNodePropDlg& d = *m_pOwner;
  const std::string caption = d.GetWindowText();
  // The underline has one dash per character of the caption: 15 characters get 15 dashes.
  vrt::PrtWrite(file, caption + "\n" + std::string(caption.size(), '-') + "\n");
  auto line = [file](const std::string& label, const std::string& value) {
    vrt::PrtWritePropLine(file, label, kLabelWidth, value);
  };
  CNodePropPg1* p1 = d.Pg1();
  line(AfxLoadString(kStrNodeName), ItemText(p1, kPg1Name));
  const std::string contactLabel = ItemText(p1, kPg1ContactLabel);
  // Drops the first character, the access-key mark: "&Contact information" prints as "Contact
  // information". The empty test matters because substr(1) on an empty string throws.
  line(contactLabel.empty() ? contactLabel : contactLabel.substr(1), ItemText(p1, kPg1Contact));
  line(AfxLoadString(kStrDomainName), ItemText(p1, kPg1Domain));
  // A value other than Always or Never, including -1 for no radio, prints as the client's choice.
  const UINT comp = p1->m_nCompression == kCompAlways  ? kStrCompAlways
                    : p1->m_nCompression == kCompNever ? kStrCompNever
                                                       : kStrCompClient;
  line(ItemText(p1, kPg1CompGroup), AfxLoadString(comp));
  line(AfxLoadString(kStrLocked), YesNo(p1->m_bLocked != 0));
  line(ItemText(d.Pg3(), kPg3LastUpdateLabel), ItemText(d.Pg3(), kPg3LastUpdate));
  CNodePropPg2* p2 = d.Pg2();
  for (auto [label, value] : {std::pair{kPg2PlatformLabel, kPg2Platform}, std::pair{kPg2LastAccessLabel, kPg2LastAccess},
                              std::pair{kPg2DaysAccessLabel, kPg2DaysAccess}, std::pair{kPg2RegOnLabel, kPg2RegOn},
                              std::pair{kPg2RegByLabel, kPg2RegBy}, std::pair{kPg2DaysPwLabel, kPg2DaysPw}}) {
    line(ItemText(p2, label), ItemText(p2, value));
  }
  line(AfxLoadString(kStrCanDeleteArchive), YesNo(d.Pg4()->m_bArchiveDelete != 0));
  line(AfxLoadString(kStrCanDeleteBackup), YesNo(d.Pg4()->m_bBackupDelete != 0));
  // Label and value share the offset i, so both id ranges must keep the same order.
  for (int i = 0; i < kPg5Count; ++i) line(ItemText(d.Pg5(), kPg5FirstLabel + i), ItemText(d.Pg5(), kPg5FirstValue + i));
  return 0;
}
