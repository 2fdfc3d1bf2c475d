/*
 * Provides the Include and Delete dialogs of the policy sets list, each adding the part special to
 * policy sets to a shared base dialog. The Include dialog holds a domain pattern and a set
 * pattern; Fields describes both, and the same description serves for reading the stored criteria
 * and for storing new ones. The Delete dialog turns a listed entry into its command.
 */
#include "kinds/policy/psdlgs.h"

#include "client/cmdtmpl.h"
#include "client/fieldchk.h"
#include "client/regcrit.h"
#include "kinds/policy/psview.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"

using namespace vrt;
using namespace vrt::policy;

// ---- Include --------------------------------------------------------------------

CPSIncludeDlg::CPSIncludeDlg(CVrtPSView* pView)
    : CVrtIncludeDlg(IDD, nullptr, kHelpButton, pView), m_pView(pView) {
  m_helpMap.AddHelpId(kEditDomain, 0x80000dc6);
  m_helpMap.AddHelpId(kEditSet, 0x80000dc7);
  m_helpMap.AddHelpId(IDOK, 0x80000470);
  m_helpMap.AddHelpId(kApply, 0x80000471);
  m_helpMap.AddHelpId(IDCANCEL, 0x80000472);
  m_helpMap.AddHelpId(kHelpButton, 0x80000dc8);
  MapControl(EN_CHANGE, kEditDomain, [this] { grValidateEF(this, kEditDomain, 0, m_strLastDomain, kCheckInclude); });
  MapControl(EN_CHANGE, kEditSet, [this] { grValidateEF(this, kEditSet, 0, m_strLastSet, kCheckInclude); });
  MapCommand(kApply, [this] { OnApply(); });
  // This comes last because creating the window runs OnInitDialog, and filling the edits raises
  // EN_CHANGE, for which the handlers must already be mapped.
  Create(IDD, nullptr);
}

void CPSIncludeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kEditDomain, m_strDomain);
  DDX_Text(pDX, kEditSet, m_strSet);
}

BOOL CPSIncludeDlg::OnInitDialog() {
  CVrtIncludeDlg::OnInitDialog();
  ReadCriteria(Fields());
  // Moves the restore points from their initial "*" to the patterns just read.
  KeepTyped();
  HoldInDoc();
  return TRUE;
}

std::int16_t CPSIncludeDlg::Register() {
  CWaitCursor wait;
  return StoreEachCriterion(Fields(), kTitleInclude);
}

// The entries point at this dialog's own strings, so the array must not outlive the dialog.
std::array<IncludeField, 2> CPSIncludeDlg::Fields() {
  return {{{kCritPsPd, kEditDomain, kCheckInclude, kMaxName, &m_strDomain},
           {kCritPsSet, kEditSet, kCheckInclude, kMaxName, &m_strSet}}};
}

// ---- Delete ---------------------------------------------------------------------

CVrtPSDelDlg::CVrtPSDelDlg(CVrtPSView* pView, CWnd* pParent)
    : CVrtListDelDlg(pParent, kStrPolicySets, kStrPSDeleteCaption), m_pView(pView) {}

CVrtListView* CVrtPSDelDlg::ListView() const { return m_pView; }

short CVrtPSDelDlg::ObjectCommand(const ListedEntry& entry, std::string& cmd) {
  const std::vector<std::string>& names = entry.names;
  // An entry that is not exactly a domain and a set is left to the base class, so names[0] and
  // names[1] always exist below.
  if (names.size() != 2) return CVrtListDelDlg::ObjectCommand(entry, cmd);
  const CmdParam params[] = {{1, names[0].c_str()}, {1, names[1].c_str()}};
  return BuildEntryCommand(ActionId::DeletePolicySet, params, cmd);
}
