/*
 * Backs two windows of the management class list: one takes domain, set and class patterns, the
 * other deletes the listed classes. In the first, the table from Fields() ties each stored
 * criterion to its edit control and member string, and both loading and registering go through
 * that table. Edits are checked as they are typed against a last value held for each field. The
 * second supplies the base class with the list view and builds one delete command from an entry's
 * three names.
 */
#include "kinds/policy/mcdlgs.h"

#include "client/cmdtmpl.h"
#include "client/fieldchk.h"
#include "client/regcrit.h"
#include "kinds/policy/mcview.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"

using namespace vrt;
using namespace vrt::policy;

// ---- Include --------------------------------------------------------------------

CMCIncludeDlg::CMCIncludeDlg(CVrtMCView* pView) : CVrtIncludeDlg(IDD, nullptr, kHelpButton, pView), m_pView(pView) {
  m_helpMap.AddHelpId(kEditDomain, 0x80000cb5);
  m_helpMap.AddHelpId(kEditSet, 0x80000cb7);
  m_helpMap.AddHelpId(kEditClass, 0x80000cb3);
  m_helpMap.AddHelpId(IDOK, 0x80000470);
  m_helpMap.AddHelpId(IDCANCEL, 0x80000472);
  m_helpMap.AddHelpId(kApply, 0x80000471);
  m_helpMap.AddHelpId(kHelpButton, 0x80000cb8);
  MapControl(EN_CHANGE, kEditDomain, [this] { grValidateEF(this, kEditDomain, 0, m_strLastDomain, kCheckInclude); });
  MapControl(EN_CHANGE, kEditSet, [this] { grValidateEF(this, kEditSet, 0, m_strLastSet, kCheckInclude); });
  MapControl(EN_CHANGE, kEditClass, [this] { grValidateEF(this, kEditClass, 0, m_strLastClass, kCheckInclude); });
  MapCommand(kApply, [this] { OnApply(); });
  Create(IDD, nullptr);
}

void CMCIncludeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kEditDomain, m_strDomain);
  DDX_Text(pDX, kEditSet, m_strSet);
  DDX_Text(pDX, kEditClass, m_strClass);
}

BOOL CMCIncludeDlg::OnInitDialog() {
  CVrtIncludeDlg::OnInitDialog();
  ReadCriteria(Fields());
  // KeepTyped copies the three member strings into the last values, so it has to follow the read
  // that is given pointers to those strings.
  KeepTyped();
  HoldInDoc();
  return TRUE;
}

std::int16_t CMCIncludeDlg::Register() {
  CWaitCursor wait;
  return StoreEachCriterion(Fields(), kTitleInclude);
}

// The entries point at this dialog's own strings, so the array must not outlive the dialog.
std::array<IncludeField, 3> CMCIncludeDlg::Fields() {
  return {{{kCritMcPd, kEditDomain, kCheckInclude, kMaxName, &m_strDomain},
           {kCritMcSet, kEditSet, kCheckInclude, kMaxName, &m_strSet},
           {kCritMcMc, kEditClass, kCheckInclude, kMaxName, &m_strClass}}};
}

// ---- Delete ---------------------------------------------------------------------

CVrtMCDelDlg::CVrtMCDelDlg(CVrtMCView* pView, CWnd* pParent)
    : CVrtListDelDlg(pParent, kStrMgmtClasses, kStrMCDeleteCaption), m_pView(pView) {}

CVrtListView* CVrtMCDelDlg::ListView() const { return m_pView; }

short CVrtMCDelDlg::ObjectCommand(const ListedEntry& entry, std::string& cmd) {
  const std::vector<std::string>& names = entry.names;
  // This also guards the indexing below: an entry without exactly three names is left to the base
  // class.
  if (names.size() != 3) return CVrtListDelDlg::ObjectCommand(entry, cmd);
  const CmdParam params[] = {{1, names[0].c_str()}, {1, names[1].c_str()}, {1, names[2].c_str()}};
  return BuildEntryCommand(ActionId::DeleteMgmtClass, params, cmd);
}
