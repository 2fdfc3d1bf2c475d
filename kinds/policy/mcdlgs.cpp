#include "kinds/policy/mcdlgs.h"

#include "client/cmdtmpl.h"
#include "client/conv.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/regcrit.h"
#include "kinds/policy/mcview.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/trace.h"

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
  for (int id : {kEditDomain, kEditSet, kEditClass}) {
    if (auto* edit = dynamic_cast<CEdit*>(GetDlgItem(id))) edit->LimitText(kMaxName);
  }
  RegReadCheckedCriteria(kCritMcPd, m_strDomain, kCheckInclude);
  RegReadCheckedCriteria(kCritMcSet, m_strSet, kCheckInclude);
  RegReadCheckedCriteria(kCritMcMc, m_strClass, kCheckInclude);
  KeepTyped();
  HoldInDoc();
  return TRUE;
}

std::int16_t CMCIncludeDlg::Register() {
  CWaitCursor wait;
  const IncludeField fields[] = {{kCritMcPd, kEditDomain, kCheckInclude, kMaxName, &m_strDomain},
                                 {kCritMcSet, kEditSet, kCheckInclude, kMaxName, &m_strSet},
                                 {kCritMcMc, kEditClass, kCheckInclude, kMaxName, &m_strClass}};
  return StoreCriteria(fields, kTitleInclude);
}

// ---- Delete ---------------------------------------------------------------------

CVrtMCDelDlg::CVrtMCDelDlg(CVrtMCView* pView, CWnd* pParent)
    : CVrtListDelDlg(pParent, kStrMgmtClasses, kStrMCDeleteCaption), m_pView(pView) {}

CVrtListView* CVrtMCDelDlg::ListView() const { return m_pView; }

std::vector<std::string> CVrtMCDelDlg::NamesToList() const {
  return m_pView != nullptr ? m_pView->SelectedRowKeys() : std::vector<std::string>{};
}

short CVrtMCDelDlg::EntryCommand(const std::string& entry, std::string& cmd) {
  const std::size_t first = entry.find(':');
  const std::size_t second = first == std::string::npos ? std::string::npos : entry.find(':', first + 1);
  const std::string domain = entry.substr(0, first);
  const std::string set = first == std::string::npos ? std::string() : entry.substr(first + 1, second - first - 1);
  const std::string mc = second == std::string::npos ? std::string() : entry.substr(second + 1);
  const CmdParam params[] = {{1, domain.c_str()}, {1, set.c_str()}, {1, mc.c_str()}};
  const std::int16_t built = BuildCommand(GetActionTemplate(ActionId::DeleteMgmtClass), params, cmd);
  if (built != kBuildOk) {
    MsgRecord& rec = AppMsgRecord();
    LogFailure(rec, TRACE_SRC, Method(), "BuildCommand", built);
    Msgs().RecordIntErr(rec);
    return kConvFailed;
  }
  return kConvOk;
}
