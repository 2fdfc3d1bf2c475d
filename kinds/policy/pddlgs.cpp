/*
 * Lets the user narrow the policy domain list by a name pattern and delete the listed domains. The
 * Include dialog describes its one field in Fields, which serves both to load the stored criterion
 * and to store the new one. The Delete dialog only supplies the command for each name; its base
 * class does the rest.
 */
#include "kinds/policy/pddlgs.h"

#include "client/cmdtmpl.h"
#include "client/fieldchk.h"
#include "client/regcrit.h"
#include "kinds/policy/pdview.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"

using namespace vrt;
using namespace vrt::policy;

// ---- Include --------------------------------------------------------------------

CPDIncludeDlg::CPDIncludeDlg(CVrtPDView* pView)
    : CVrtIncludeDlg(IDD, nullptr, kHelpButton, pView), m_pView(pView) {
  m_helpMap.AddHelpId(kEditName, 0x80000d7a);
  m_helpMap.AddHelpId(IDOK, 0x80000470);
  m_helpMap.AddHelpId(IDCANCEL, 0x80000472);
  m_helpMap.AddHelpId(kApply, 0x80000471);
  m_helpMap.AddHelpId(kHelpButton, 0x80000d7b);
  MapControl(EN_CHANGE, kEditName, [this] { grValidateEF(this, kEditName, 0, m_strLastName, kCheckInclude); });
  MapCommand(kApply, [this] { OnApply(); });
  // Comes last because OnInitDialog runs during Create, and the handlers must be in place by then.
  Create(IDD, nullptr);
}

void CPDIncludeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kEditName, m_strName);
}

BOOL CPDIncludeDlg::OnInitDialog() {
  CVrtIncludeDlg::OnInitDialog();
  ReadCriteria(Fields());
  // Makes the stored pattern the restore point, so a refused keystroke does not bring back "*".
  m_strLastName = m_strName;
  HoldInDoc();
  return TRUE;
}

std::int16_t CPDIncludeDlg::Register() {
  CWaitCursor wait;
  return StoreEachCriterion(Fields(), kTitleInclude);
}

std::array<IncludeField, 1> CPDIncludeDlg::Fields() {
  return {{{kCritPdPd, kEditName, kCheckInclude, kMaxName, &m_strName}}};
}

// ---- Delete ---------------------------------------------------------------------

CVrtPDDelDlg::CVrtPDDelDlg(CVrtPDView* pView, CWnd* pParent)
    : CVrtListDelDlg(pParent, kStrPolicyDomains, kStrDeleteCaption), m_pView(pView) {}

CVrtListView* CVrtPDDelDlg::ListView() const { return m_pView; }

short CVrtPDDelDlg::EntryCommand(const std::string& name, std::string& cmd) {
  // Points into name, which must outlive the build call below.
  const CmdParam param{1, name.c_str()};
  return BuildEntryCommand(ActionId::DeleteDomain, {&param, 1}, cmd);
}
