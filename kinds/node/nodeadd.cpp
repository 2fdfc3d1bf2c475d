#include "kinds/node/nodeadd.h"

#include "client/cmdtmpl.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "kinds/node/nodeprop.h"
#include "kinds/node/nodeview.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace nodeadd::ids;
using nodeprop::ids::kMsgBadChar;
using nodeprop::ids::kTitleAdd;

// ---- pages ----------------------------------------------------------------------------

CNodeAddPg1::CNodeAddPg1() : CNodeSheetPage(kPg1) {
  MapControl(EN_CHANGE, kPg1Name, [this] { grValidateEF(this, kPg1Name, 0, m_strLastName, vrt::kCheckName); });
}

CComboBox* CNodeAddPg1::DomainList() const { return dynamic_cast<CComboBox*>(GetDlgItem(kPg1Domain)); }

void CNodeAddPg1::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, kPg1Name, m_strName);
  DDV_MaxChars(pDX, m_strName, 64);
  DDX_Text(pDX, kPg1Contact, m_strContact);
  DDV_MaxChars(pDX, m_strContact, 255);
  DDX_Radio(pDX, kPg1Always, m_nCompression);
}

void CNodeAddPg3::DoDataExchange(CDataExchange* pDX) {
  DDX_Check(pDX, kPg3Archive, m_bArchiveDelete);
  DDX_Check(pDX, kPg3Backup, m_bBackupDelete);
}

// ---- callback ---------------------------------------------------------------------------

short CVrtNodeAddCB::dataCallback(vrt::RespRow* row, std::intptr_t) {
  if (row == nullptr || m_pOwner == nullptr) return 0;
  const nodeprop::NodeDetail n = nodeprop::ReadNodeDetail(*row);
  CNodeAddPg1& p1 = *m_pOwner->Pg1();
  // The model's own name: the user is expected to change it.
  p1.m_strName = n.name;
  p1.m_strContact = n.contact;
  p1.m_strDomain = n.domain;
  p1.m_nCompression = n.compression;
  m_pOwner->Pg3()->m_bArchiveDelete = n.archiveDelete ? 1 : 0;
  m_pOwner->Pg3()->m_bBackupDelete = n.backupDelete ? 1 : 0;
  return 0;
}

// ---- the sheet ----------------------------------------------------------------------------

CNodeAddDlg::CNodeAddDlg(CWnd* pParent, const std::string* model, int item, CVrtNodeView* pView)
    : CNodeSheetDlg(kAddDlg, model != nullptr ? *model : std::string(), pView, Buttons{kAddTab, 0, 0, 0, kAddHelp}),
      m_pCB(std::make_unique<CVrtNodeAddCB>(this)),
      m_pPDCB(std::make_unique<CVrtNodeAddPDCB>(this)),
      m_nItem(item) {
  if (model != nullptr) m_model = *model;
  CreateSheet(kAddDlg, pParent);
  for (int id : {3291, 3293, 3295, 3297, 3298, 3299, 3302, 3304, 3306, 3307, 3289}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(kAddTab, kHelpDlgBase + kAddDlg);
  m_helpMap.AddHelpId(IDOK, kHelpCtlBase + 2101);
  m_helpMap.AddHelpId(IDCANCEL, kHelpCtlBase + 3359);
}

// Deleted by the closing list window.
CNodeAddDlg::~CNodeAddDlg() { DestroyBeforeDelete(); }

void CNodeAddDlg::CreatePages() {
  // No page of an Add sheet makes closing ask.
  AddPage(new CNodeAddPg1, AfxLoadString(119), kPg1, 30, 50, false);
  AddPage(new CNodeAddPg2, AfxLoadString(120), kPg2, 30, 50, false);
  AddPage(new CNodeAddPg3, AfxLoadString(573), kPg3, 30, 50, false);
}

CComboBox* CNodeAddDlg::DomainList() const { return Pg1() != nullptr ? Pg1()->DomainList() : nullptr; }

short CNodeAddDlg::serverCmd() {
  if (m_model) {
    return QueryNodeAndDomains("CNodeAddDlg::serverCmd", &*m_model, m_pCB.get(), "*", m_pPDCB.get());
  }
  // Without a model the domain query goes with an empty parameter.
  const short rc = QueryNodeAndDomains("CNodeAddDlg::serverCmd", nullptr, nullptr, "", m_pPDCB.get());
  if (rc == vrt::kConvOk) Pg1()->m_strDomain = kDefaultDomain;
  return rc;
}

void CNodeAddDlg::OnFirstQueryDone() {
  Pg1()->m_strLastName = Pg1()->m_strName;
  Pg2()->ClearPasswords();
}

void CNodeAddDlg::ShowFilled() {
  UpdatePages(FALSE);
  SelectDomain(Pg1()->m_strDomain);
  nodeprop::FocusAll(Pg1()->GetDlgItem(kPg1Name));
  if (HasModel()) SetWindowText(AfxLoadString(nodeprop::ids::kStrAddCaption));
  ShowWindow(SW_SHOW);
}

void CNodeAddDlg::OnOK() {
  CWaitCursor wait;
  ForgetFailureFocus();
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  CNodeAddPg1& p1 = *Pg1();
  CNodeAddPg2& p2 = *Pg2();
  CNodeAddPg3& p3 = *Pg3();
  for (CPropertyPage* pg : {static_cast<CPropertyPage*>(&p1), static_cast<CPropertyPage*>(&p2),
                            static_cast<CPropertyPage*>(&p3)}) {
    if (!pg->UpdateData(TRUE)) return;
  }
  auto fail = [this] { ShowFailureAndFocus(kTitleAdd); };

  // The node name.
  CWnd* nameField = p1.GetDlgItem(kPg1Name);
  if (p1.m_strName.empty()) {
    RequireField(0, nameField);
    return fail();
  }
  if (!vrt::IsCommandName(p1.m_strName)) {
    RequireField(0, nameField, kMsgBadChar);
    return fail();
  }
  std::string cmd;
  if (!nodeprop::NodeCommand("REGister Node @1% ", p1.m_strName, cmd)) {
    vrt::LogFailure(rec, TRACE_SRC, "CNodeAddDlg::OnOK", "BuildCommand", vrt::kBuildError);
    vrt::Msgs().RecordIntErr(rec);
    return fail();
  }

  // The password: both fields, equal, as typed.
  std::string password;
  const PasswordCheck pc = CheckPasswords(1, p2, true, vrt::kBoxStyleWarning, password);
  if (pc == PasswordCheck::Stopped) return;
  if (pc != PasswordCheck::Given) return fail();
  if (!vrt::IsCommandName(password)) {
    nodeprop::Wipe(password);
    RequireField(1, p2.GetDlgItem(kPg2New), kMsgBadChar);
    return fail();
  }
  const vrt::SecretSpan secret{cmd.size(), password.size()};
  cmd += password;
  nodeprop::Wipe(password);
  // The sheet keeps no copy of the password either.
  nodeprop::Wipe(p2.m_strNew);
  nodeprop::Wipe(p2.m_strReenter);

  const std::string domain = SelectedDomain();
  if (domain.empty()) {
    nodeprop::Wipe(cmd);
    RequireField(0, DomainList());
    return fail();
  }
  cmd += " DOMain=" + vrt::QuoteValue(domain);
  vrt::BuildStringCmd(nodeprop::ItemText(&p1, kPg1Contact).substr(0, 257), cmd, "CONtact");
  cmd += nodeprop::SettingsClauses(&p1, kPg1Always, kPg1Never, &p3, kPg3Backup, kPg3Archive);

  // One command, alone in its sequence.
  const short rc = vrt::SendAndReadServerCmd(vrt::AppConv(), cmd, 1, 1, rec, secret);
  nodeprop::Wipe(cmd);
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(rec, TRACE_SRC, "CNodeAddDlg::OnOK", "SendAndReadServerCmd", rc);
    return fail();
  }
  if (m_pView != nullptr) m_pView->RefreshObject();
  DestroyWindow();
}

// ---- the list window's hook ---------------------------------------------------------------

void OpenNodeAddDlg(CVrtNodeView* view) {
  if (view == nullptr) return;
  CWaitCursor wait;
  OpenAddSheets(view, [view](const std::string* model, int item) {
    if (CNodeAddDlg* dlg = OpenedSheet(new CNodeAddDlg(nullptr, model, item, view))) dlg->ShowFilled();
  });
}
