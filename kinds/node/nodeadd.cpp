/*
 * Registers a new node from a three-page sheet, either empty or filled from a model node. The
 * constructor makes the sheet and runs the first queries, whose results ShowFilled then moves into
 * the controls before the window appears. OnOK reads the pages back, checks name, password and
 * domain in that order, and builds one command piece by piece. A failure leaves the sheet open for
 * another try; success refreshes the nodes list and destroys the window.
 */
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

CNodeAddPg1::CNodeAddPg1() : CNodeGeneralPage(kPg1, kAddPg1Ids, nodeprop::ids::kCompClient) {
  // Runs at each change of the name field; m_strLastName carries the last accepted text from one
  // call to the next.
  MapControl(EN_CHANGE, kPg1Name, [this] { grValidateEF(this, kPg1Name, 0, m_strLastName, vrt::kCheckName); });
}

// ---- the sheet ----------------------------------------------------------------------------

CNodeAddDlg::CNodeAddDlg(CWnd* pParent, const std::string* model, int item, CVrtNodeView* pView)
    : CNodeSheetDlg(kAddDlg, model != nullptr ? *model : std::string(), pView, Buttons{kAddTab, 0, 0, 0, kAddHelp}),
      m_pCB(DetailCallback()),
      m_pPDCB(std::make_unique<CVrtNodeAddPDCB>(this)),
      m_nItem(item) {
  // Must precede CreateSheet: the queries run while the sheet is made, and serverCmd picks them by
  // whether m_model is set.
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

// The order of the AddPage calls is fixed: Pg1(), Pg2() and Pg3() cast Page(0), Page(1) and
// Page(2) without a check.
void CNodeAddDlg::CreatePages() {
  // No page of an Add sheet makes closing ask.
  AddPage(new CNodeAddPg1, AfxLoadString(119), kPg1, 30, 50, false);
  AddPage(new CNodeAddPg2, AfxLoadString(120), kPg2, 30, 50, false);
  AddPage(new CNodeAddPg3, AfxLoadString(573), kPg3, 30, 50, false);
}

short CNodeAddDlg::serverCmd() {
  if (m_model) {
    return QueryNodeAndDomains("CNodeAddDlg::serverCmd", &*m_model, m_pCB.get(), "*", m_pPDCB.get());
  }
  // Without a model the domain query goes with an empty parameter.
  const short rc = QueryNodeAndDomains("CNodeAddDlg::serverCmd", nullptr, nullptr, "", m_pPDCB.get());
  // Set only after a good query; ShowFilled later passes this name to SelectDomain.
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
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  CNodeAddPg1& p1 = *Pg1();
  CNodeAddPg2& p2 = *Pg2();
  CNodeAddPg3& p3 = *Pg3();
  for (CPropertyPage* pg : {static_cast<CPropertyPage*>(&p1), static_cast<CPropertyPage*>(&p2),
                            static_cast<CPropertyPage*>(&p3)}) {
    if (!pg->UpdateData(TRUE)) return;
  }
  auto fail = [this] { ShowFailure(kTitleAdd); };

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
  // The blank that ends the template separates the name from the password, which is appended
  // directly.
  if (!nodeprop::NodeCommand("REGister Node @1% ", p1.m_strName, cmd)) {
    vrt::LogFailure(rec, TRACE_SRC, "CNodeAddDlg::OnOK", "BuildCommand", vrt::kBuildError);
    vrt::Msgs().RecordIntErr(rec);
    return fail();
  }

  // The password: both fields, equal, as typed.
  std::string password;
  const PasswordCheck pc = CheckPasswords(1, p2, true, false, vrt::kBoxStyleWarning, password);
  if (pc == PasswordCheck::Stopped) return;
  if (pc != PasswordCheck::Given) return fail();
  // Taken before the append, while cmd.size() is still the password's offset. If cmd is "REGister
  // Node ANNA " (19 characters) and the password has 8, the span is {19, 8}; clauses added later
  // go behind it and leave it valid.
  const vrt::SecretSpan secret{cmd.size(), password.size()};
  cmd += password;
  nodeprop::Wipe(password);
  // The sheet keeps no copy of the password either.
  nodeprop::Wipe(p2.m_strNew);
  nodeprop::Wipe(p2.m_strReenter);

  const std::string domain = SelectedDomain();
  if (domain.empty()) {
    // cmd already holds the password here, so this early exit has to wipe it too.
    nodeprop::Wipe(cmd);
    RequireField(0, DomainList());
    return fail();
  }
  cmd += " DOMain=" + vrt::QuoteValue(domain);
  vrt::BuildStringCmd(nodeprop::ItemText(&p1, kPg1Contact).substr(0, 257), cmd, "CONtact");
  cmd += p1.CompressionClause() + p3.DeleteClauses();

  // One command, alone in its sequence.
  const short rc = vrt::SendAndReadServerCmd(vrt::AppConv(), cmd, 1, 1, rec, secret);
  // Wiped before rc is looked at, so that success and failure both pass through it.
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
