/*
 * Filters the storage pool list and builds the delete commands for its entries. The Include dialog
 * loads the stored name pattern and pool type when its window is made, and Register hands the same
 * two criteria back to be stored; the type exists both as a radio index and as text, and the two
 * must stay in step. The Delete dialog adds only the list view and the command for one name to its
 * base class.
 */
#include "kinds/pool/spdlgs.h"

#include "client/cmdtmpl.h"
#include "client/expimp.h"
#include "client/fieldchk.h"
#include "client/regcrit.h"
#include "kinds/pool/spview.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"

using namespace vrt;
using namespace vrt::pool;

// ---- Include --------------------------------------------------------------------

CSPIncludeDlg::CSPIncludeDlg(CVrtSPView* pView) : CVrtIncludeDlg(IDD, nullptr, kHelpButton, pView), m_pView(pView) {
  for (int id : {kEditName, kAll, kPrimary, kCopy}) m_helpMap.AddHelpId(id, 0x80000000u + static_cast<unsigned>(id));
  m_helpMap.AddHelpId(IDOK, 0x80000000u + 3357);
  m_helpMap.AddHelpId(IDCANCEL, 0x80000000u + 4031);
  m_helpMap.AddHelpId(kHelpButton, 0x80000000u + 3289);
  m_helpMap.AddHelpId(kApply, 0x103E9);
  MapControl(EN_CHANGE, kEditName, [this] { grValidateEF(this, kEditName, 0, m_strLastName, kCheckInclude); });
  MapCommand(kApply, [this] { OnApply(); });
  Create(IDD, nullptr);
}

void CSPIncludeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kEditName, m_strName);
  DDX_Radio(pDX, kAll, m_nType);
  // The radio index becomes the stored text (0 "*", 1 "Primary", 2 "Copy"); OnInitDialog maps it
  // back, so both must change together.
  if (pDX->m_bSaveAndValidate) m_strType = m_nType == 1 ? "Primary" : (m_nType == 2 ? "Copy" : "*");
}

BOOL CSPIncludeDlg::OnInitDialog() {
  CVrtIncludeDlg::OnInitDialog();
  const IncludeField name{kCritSpSp, kEditName, kCheckInclude, kMaxName, &m_strName};
  ReadCriteria({&name, 1});
  // Without pool types on the server, the controls are hidden and Register passes a null type.
  if (DownLevel21()) {
    for (int id : {kTypeGroup, kPrimary, kCopy, kAll}) {
      if (CWnd* c = GetDlgItem(id)) c->ShowWindow(SW_HIDE);
    }
  } else {
    RegReadCheckedCriteria(kCritSpType, m_strType, 9);
    // Any other stored text counts as all types, index 0.
    m_nType = m_strType == "Primary" ? 1 : (m_strType == "Copy" ? 2 : 0);
  }
  // The list window shows the criteria read here once the dialog is made.
  m_strLastName = m_strName;
  HoldInDoc();
  // FALSE keeps the dialog manager from setting the default focus.
  return FALSE;
}

std::int16_t CSPIncludeDlg::Register() {
  CWaitCursor wait;
  const IncludeField fields[] = {{kCritSpSp, kEditName, kCheckInclude, kMaxName, &m_strName},
                                 {kCritSpType, kAll, 0, 0, DownLevel21() ? nullptr : &m_strType}};
  return StoreCriteria(fields, kTitleInclude);
}

// ---- Delete ---------------------------------------------------------------------

CSPDeleteDlg::CSPDeleteDlg(CVrtSPView* pView, CWnd* pParent)
    : CVrtListDelDlg(pParent, kStrStoragePools, kStrDeleteCaption), m_pView(pView) {}

CVrtListView* CSPDeleteDlg::ListView() const { return m_pView; }

short CSPDeleteDlg::EntryCommand(const std::string& name, std::string& cmd) {
  // The fixed text and the name, nothing after it.
  cmd = "Delete StgPool ";
  BuildString(name, cmd);
  return CheckCommandLength(Method(), cmd, kMsgOneObjectTooLong);
}
