// The node Import dialog: three pages, one measured "Import Node" command.
#include "client/cmdtmpl.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "kinds/node/nodeexp.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace nodexfer::ids;
using nodexfer::Trimmed;

namespace {

// Parameters of the import template, from 0.
enum ImParam : std::size_t { kNodes, kFs, kDomains, kData, kPreview, kDev, kDates, kVolumes, kReplace };

}  // namespace

// ---- pages ----------------------------------------------------------------------------

CNodeImportPg1::CNodeImportPg1() : CNodeXferPage(kImportPg1) {
  // Each field needs its own restore point, since grValidateEF is given the last accepted text to
  // check the typing against. Both start as "*", the same as the fields.
  MapControl(EN_CHANGE, kImNodes, [this] { grValidateEF(this, kImNodes, 0, m_strLastNodes, vrt::kCheckMInclude); });
  MapControl(EN_CHANGE, kImDomains,
             [this] { grValidateEF(this, kImDomains, 0, m_strLastDomains, vrt::kCheckMInclude); });
}

// The length check works when the controls are read: a text of 1025 characters fails it, and OnOK
// goes no further when UpdatePages(TRUE) gives false.
void CNodeImportPg1::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, kImNodes, m_strNodes);
  DDV_MaxChars(pDX, m_strNodes, 1024);
  DDX_Text(pDX, kImDomains, m_strDomains);
  DDV_MaxChars(pDX, m_strDomains, 1024);
}

CNodeImportPg2::CNodeImportPg2() : CNodeDataPage(kImportPg2, kImRadios, kImFsLabel, kImFsEdit, kImAdjust) {}

void CNodeImportPg2::DoDataExchange(CDataExchange* pDX) {
  // The radio choice and the file-space names are members of the base page, so its exchange has to
  // run as well as the two checks below.
  CNodeDataPage::DoDataExchange(pDX);
  DDX_Check(pDX, kImAdjust, m_bAdjust);
  DDX_Check(pDX, kImReplace, m_bReplace);
}

void CNodeImportPg3::DoDataExchange(CDataExchange* pDX) {
  // Ties m_devClass to the drop list. DevClassList() hands this object to the shared dialog code,
  // so it is of no use before a first exchange.
  DDX_Control(pDX, kImDevList, m_devClass);
  DDX_Text(pDX, kImVolEdit, m_strVolNames);
  DDV_MaxChars(pDX, m_strVolNames, 1024);
  DDX_Check(pDX, kImPreview, m_bPreview);
}

// ---- the dialog -----------------------------------------------------------------------

CNodeImportDlg::CNodeImportDlg(CWnd* pParent, CVrtNodeView* pView)
    : CNodeXferDlg(kImportDlg, pView, kImportTab, kImportHelp, kTitleImport) {
  // A control's help number is its own id above kHelpCtlBase, so 3332 gives kHelpCtlBase + 3332.
  // The tab control, OK and Cancel do not follow this and are added singly below.
  for (int id : {3332, 3333, 3344, 3343, 3342, 3341, 3340, 3339, 3338, 3337, 3334, 3335, 3349, 3351, 3352}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(kImportTab, kHelpDlgBase + kImportDlg);
  m_helpMap.AddHelpId(IDOK, kHelpCtlBase + 2593);
  m_helpMap.AddHelpId(IDCANCEL, kHelpCtlBase + 3359);
  m_helpMap.AddHelpId(kImportHelp, kHelpCtlBase + kImportHelp);
  // Called from this constructor and not from the base's, because virtual calls made during
  // creation reach CreatePages and DevClassList of this class only once its own body runs.
  CreateSheet(kImportDlg, pParent);
}

void CNodeImportDlg::CreatePages() {
  // Pg1() to Pg3() cast Page(0) to Page(2) without a check, so pages added in another order would
  // be used as the wrong class.
  AddPage(new CNodeImportPg1, AfxLoadString(kStrImGeneral), kImportPg1, 30, 50, false);
  AddPage(new CNodeImportPg2, AfxLoadString(kStrImTypeOfData), kImportPg2, 30, 50, false);
  AddPage(new CNodeImportPg3, AfxLoadString(kStrImSource), kImportPg3, 30, 50, false);
}

short CNodeImportDlg::NoImOkCriteria() {
  // The parameters outlive a press. If a first press set kFs and kDates and was refused, and the
  // user then picks "Node definitions only", nothing below touches those two, so they must be put
  // back to 0 here.
  for (std::size_t i = 0; i < m_params.size(); ++i) SetParam(i, 0);
  CNodeImportPg1& p1 = *Pg1();
  CNodeImportPg2& p2 = *Pg2();
  CNodeImportPg3& p3 = *Pg3();

  // Empty names and domains mean all of them, and the fields say so.
  p1.m_strNodes = Trimmed(p1.m_strNodes);
  p1.m_strDomains = Trimmed(p1.m_strDomains);
  if (p1.m_strNodes.empty() || p1.m_strDomains.empty()) {
    if (p1.m_strNodes.empty()) p1.m_strNodes = "*";
    if (p1.m_strDomains.empty()) p1.m_strDomains = "*";
    // Runs only when a "*" was filled in. A text that was merely trimmed goes into the command
    // that way while its field keeps the blanks.
    p1.UpdateData(FALSE);
  }
  SetParam(kNodes, 1, p1.m_strNodes);
  SetParam(kDomains, 1, p1.m_strDomains);

  SetParam(kData, static_cast<std::int16_t>(p2.FileData()));
  if (!p2.NodeDefinitionsOnly()) {
    if (!p2.m_strFsNames.empty()) {
      std::string quoted;
      vrt::BuildString(p2.m_strFsNames, quoted);
      SetParam(kFs, 1, std::move(quoted));
    } else {
      p2.m_strFsNames = "*";
      SetParam(kFs, 1, "*");
    }
    // The dates selector has three cases: 0 from the reset above when only definitions are
    // imported, 1 for an unchecked box and 2 for a checked one.
    SetParam(kDates, p2.m_bAdjust != 0 ? 2 : 1);
  }
  SetParam(kReplace, p2.m_bReplace != 0 ? 2 : 1);
  SetParam(kPreview, p3.m_bPreview != 0 ? 2 : 1);

  // Device class and volumes are needed also for a preview.
  const std::string devClass = DevClassText();
  // Tab 2 counts from 0 and is the Source page. Refuse records the message and gives 8, which is
  // not kConvOk, so OnOK ends in Refused(). With both fields empty, the device class is the one
  // reported.
  if (devClass.empty()) return Refuse(8052, 2, &p3.m_devClass);
  SetParam(kDev, 1, devClass);
  const std::string volumes = Trimmed(p3.m_strVolNames);
  if (volumes.empty()) return Refuse(8052, 2, p3.GetDlgItem(kImVolEdit));
  // One value: typed blanks or keywords cannot add clauses of their own.
  SetParam(kVolumes, 1, vrt::QuoteVolumeNames(volumes));
  return vrt::kConvOk;
}

void CNodeImportDlg::OnOK() {
  CWaitCursor wait;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  if (!UpdatePages(TRUE)) return;
  if (NoImOkCriteria() != vrt::kConvOk) {
    Refused();
    return;
  }
  vrt::ProcNotice notice;
  std::string cmd;
  const char* tmpl = vrt::GetActionTemplate(vrt::ActionId::ImportNode);
  // The template's parameters are taken by position, in ImParam order. Nothing is sent unless the
  // whole command could be built.
  if (vrt::BuildMeasuredCommand("CNodeImportDlg::OnOK", tmpl, m_params, cmd) != vrt::kConvOk) {
    Refused();
    return;
  }
  const short rc = vrt::SendAndReadServerCmd(vrt::AppConv(), cmd, 1, 1, rec);
  // There are two ways to fail: rc tells that the exchange itself failed, serverRc that the server
  // answered with an error. The log gets rc when it is not kConvOk, else serverRc, so an answered
  // 8 is logged as 8. The dialog stays open for another try.
  if (rc != vrt::kConvOk || rec.serverRc > 0) {
    vrt::LogFailure(rec, TRACE_SRC, "CNodeImportDlg::OnOK", "SendAndReadServerCmd", rc != vrt::kConvOk ? rc : rec.serverRc);
    Refused();
    return;
  }
  notice.Show(this, rec, kTitleImport, false);
  // Comes last because the notice above is shown with this dialog as its window.
  DestroyWindow();
}
