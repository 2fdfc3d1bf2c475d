/*
 * Runs the dialog that exports administrators, on a base that fills a device class box from the
 * server. Creating the window queries the device classes and joins the list document; after that
 * the opener fills in the names and shows it. OK first turns the fields into command parameters,
 * then cuts the view's current selection into pieces and builds a command from each piece.
 * Refusals are only recorded on the way, and OK displays them at its end. A failed press leaves
 * the dialog open and keeps its name list for the next one.
 */
#include "kinds/admin/admexp.h"

#include <cstdio>

#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/sheetbase.h"
#include "kinds/admin/admkind.h"
#include "platform/app.h"
#include "platform/combobox.h"
#include "platform/ddx.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace admexp::ids;

namespace admexp {

// Returns an empty string for a missing box or when no entry is chosen, which SetParams refuses as
// a missing device class.
std::string ChosenDevClass(CComboBox* list) {
  if (list == nullptr) return {};
  const int sel = list->GetCurSel();
  // The box has an entry chosen only while its text names one (case
  // aside); the class goes as it was typed.
  if (sel == CB_ERR) return {};
  return list->GetWindowText().substr(0, 255);
}

// Shows nothing itself: the record waits until OnOK displays it with the failure title.
void RecordRefusal(unsigned num) {
  vrt::RecordMsg(vrt::AppMsgRecord(), vrt::kMsgKindClient, vrt::kBoxStyleWarning, num);
}

}  // namespace admexp

// ---- what both share ---------------------------------------------------------------

CAdmXferDlg::CAdmXferDlg(UINT nIDTemplate, CWnd* pParent, int helpButtonId, int devClassId,
                         const char* className, CVrtAdmView* pView)
    : CVrtHelpDialog(nIDTemplate, pParent, helpButtonId),
      m_pView(pView),
      m_devClassId(devClassId),
      m_className(className) {}

// OnDestroy does the same removal; this one also covers a dialog deleted without passing through
// it.
CAdmXferDlg::~CAdmXferDlg() {
  if (CVrtListDoc* doc = Doc()) doc->RemoveOther(this);
}

// Null without a view, so each caller tests the result before using it.
CVrtListDoc* CAdmXferDlg::Doc() const { return m_pView != nullptr ? m_pView->GetListDoc() : nullptr; }

void CAdmXferDlg::AddDevClass(const char* name) {
  if (m_pDevClass != nullptr && name != nullptr) m_pDevClass->AddString(name);
}

// The method name in the messages is built from m_className, so a failure is reported under the
// derived dialog's name.
short CAdmXferDlg::serverCmd() {
  const std::string method = m_className + "::serverCmd";
  return vrt::QueryDevClasses(method.c_str(), [this](const char* name) { AddDevClass(name); });
}

BOOL CAdmXferDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // Must come before serverCmd: AddDevClass drops every name while m_pDevClass is null, and the
  // box would stay empty.
  m_pDevClass = dynamic_cast<CComboBox*>(GetDlgItem(m_devClassId));
  const short rc = serverCmd();
  if (rc != vrt::kConvOk) {
    vrt::MsgRecord& rec = vrt::AppMsgRecord();
    vrt::LogFailure(rec, TRACE_SRC, (m_className + "::OnInitDialog").c_str(), "SendServerCmd", rc);
    vrt::DisplayRecordedMsgs(this, rec, vrt::kTitleNone);
    BringWindowToTop();
    // Keeps the failing code and leaves early, so a dialog without its device classes neither
    // joins the document nor reaches OnFirstQueryDone.
    m_nFirstQuery = rc;
    return FALSE;
  }
  SetIcon(AfxLoadIcon(kBigIcon), TRUE);
  if (CVrtListDoc* doc = Doc()) doc->AddOther(this);
  OnFirstQueryDone();
  return FALSE;
}

void CAdmXferDlg::OnCancel() {
  CWaitCursor wait;
  CDialog::OnCancel();
  // The dialog is modeless, and the base OnCancel does not destroy such a window.
  DestroyWindow();
}

void CAdmXferDlg::OnClose() { OnCancel(); }

void CAdmXferDlg::OnDestroy() {
  if (CVrtListDoc* doc = Doc()) doc->RemoveOther(this);
  CDialog::OnDestroy();
}

// ---- Export -------------------------------------------------------------------

CAdmExportDlg::CAdmExportDlg(CWnd* pParent, CVrtAdmView* pView)
    : CAdmXferDlg(kExportDlg, pParent, kExHelp, kExDevClass, "CAdmExportDlg", pView) {
  for (int id : {kExPreview, kExDevClass, kExVolumes, kExScratch, kExOk, kExCancel, kExHelp}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  MapCommand(kExOk, [this] { OnOK(); });
  MapCommand(kExCancel, [this] { OnCancel(); });
  MapControl(BN_CLICKED, kExPreview, [this] { OnAdexCbPreview(); });
  // Comes last because OnInitDialog runs inside Create, and the help ids and handlers should be in
  // place by then.
  Create(kExportDlg, pParent);
}

// The names kept here are for display; SendNames asks the view again, so a selection changed
// meanwhile is what gets exported.
void CAdmExportDlg::ShowFilled(const std::string& names) {
  m_strNames = names;
  UpdateData(FALSE);
  ShowWindow(SW_SHOW);
}

void CAdmExportDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kExVolumes, m_strVolumes);
  DDV_MaxChars(pDX, m_strVolumes, 1024);
  DDX_Check(pDX, kExScratch, m_nScratch);
  DDX_Check(pDX, kExPreview, m_nPreview);
}

void CAdmExportDlg::OnAdexCbPreview() {
  // Reads the control itself, since m_nPreview changes only at the next UpdateData. The fields
  // disabled here are the ones SetParams ignores for a preview.
  const bool preview = IsDlgButtonChecked(kExPreview) != 0;
  for (int id : {kExDevClass, kExDevLabel, kExVolumes, kExVolLabel, kExScratch}) {
    if (CWnd* c = GetDlgItem(id)) c->EnableWindow(preview ? FALSE : TRUE);
  }
}

LRESULT CAdmExportDlg::OnHelpHitTest(WPARAM, LPARAM lParam) {
  const auto raw = static_cast<std::uintptr_t>(lParam);
  // The casts to short keep the sign of a coordinate: a low word of 0xFFFF becomes -1, not 65535.
  POINT pt{static_cast<short>(LOWORD(raw)), static_cast<short>(HIWORD(raw))};
  CWnd* child = ChildWindowFromPoint(pt);
  if (child == nullptr || child == this) return 0;
  std::uint32_t ctx = 0;
  m_helpMap.LookupHelpId(child->GetDlgCtrlID(), ctx);
  char text[80];
  std::snprintf(text, sizeof text, "you selected id: %d, context id: %d", child->GetDlgCtrlID(),
                static_cast<int>(ctx));
  AfxMessageBox(text, MB_OK);
  return static_cast<LRESULT>(ctx);
}

// Fills slots 1 to 4 and leaves slot 0 to SendNames. The two strings belong to OnOK, so the text
// behind c_str() outlasts this call and the sending.
short CAdmExportDlg::SetParams(std::string& devClass, std::string& volumes) {
  // The dialog survives a failed press, so values of the last try must go first; a preview after a
  // full export would otherwise still carry its device class and volumes.
  for (vrt::CmdParam& p : m_params) p = vrt::CmdParam{};
  if (m_nPreview != 0) {
    m_params[1] = vrt::CmdParam{2, nullptr};
    return vrt::kConvOk;
  }
  devClass = admexp::ChosenDevClass(m_pDevClass);
  if (devClass.empty()) {
    admexp::RecordRefusal(kMsgNoDevClass);
    return vrt::kConvFailed;
  }
  const std::string typed = m_strVolumes;
  // Volume names may be blank only with scratch checked. Then slot 4 stays at its default, while
  // slot 3 gets 2 instead of 1.
  if (m_nScratch == 0 && vrt::IsBlankStr(typed)) {
    admexp::RecordRefusal(kMsgRequired);
    m_nFocusAfter = kExVolumes;
    return vrt::kConvFailed;
  }
  volumes = vrt::QuoteVolumeNames(typed);
  m_params[1] = vrt::CmdParam{1, nullptr};
  m_params[2] = vrt::CmdParam{1, devClass.c_str()};
  m_params[3] = vrt::CmdParam{static_cast<std::int16_t>(m_nScratch != 0 ? 2 : 1), nullptr};
  if (!vrt::IsBlankStr(volumes)) m_params[4] = vrt::CmdParam{1, volumes.c_str()};
  return vrt::kConvOk;
}

short CAdmExportDlg::SendNames(vrt::ProcNotice& notice) {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  // The list as it stands now; a failed press's leftovers while it is unchanged.
  const std::string selection = m_pView != nullptr ? m_pView->ExportNames() : std::string();
  // A new cut is made on the first press, after a success or when the selection changed. If a
  // press fails partway and the selection is the same, the next one goes on with m_pending as it
  // was left.
  if (!m_bPending || selection != m_strPendingFrom) {
    m_pending = vrt::NameListCutter(selection);
    m_strPendingFrom = selection;
  }
  m_bPending = true;
  if (m_pending.Empty()) {
    admexp::RecordRefusal(kMsgNothingSelected);
    return vrt::kConvFailed;
  }
  // Names come from the server's rows; one that is not a plain name would
  // change what the command says.
  for (std::size_t i = 0; i < m_pending.Count(); ++i) {
    // Join(1, i) gives the single name at index i. The whole list is checked before the first
    // command goes out, so a bad name cannot stop an export halfway.
    const std::string name = m_pending.Join(1, i);
    if (name != "*" && !vrt::IsCommandName(name)) {
      vrt::RecordMsg(rec, vrt::kMsgKindClient, vrt::kBoxStyleWarning, kMsgBadName, name.c_str());
      return vrt::kConvFailed;
    }
  }
  vrt::PieceRule rule;
  rule.fit = [](const vrt::NameListCutter& names, std::size_t from, std::size_t* excess) {
    return names.FitFree(admexp::kNameListRoom, admexp::kNameListReserve, excess, from);
  };
  rule.allLast = true;
  rule.numberOn = true;
  const char* tmpl = vrt::GetActionTemplate(vrt::ActionId::ExportAdmin);
  const short rc = vrt::SendNamePieces(
      "CAdmExportDlg::OnOK", m_pending, rule,
      [this, tmpl](const std::string& piece, std::string& cmd) -> short {
        // Slot 0 is set only while one command is built and is reset right after, because piece
        // belongs to the caller of this lambda.
        m_params[0] = piece.empty() ? vrt::CmdParam{} : vrt::CmdParam{1, piece.c_str()};
        const short r = vrt::BuildMeasuredCommand("CAdmExportDlg::OnOK", tmpl, m_params, cmd);
        m_params[0] = vrt::CmdParam{};
        return r;
      },
      &notice);
  if (rc == vrt::kConvOk) m_bPending = false;
  return rc;
}

void CAdmExportDlg::OnOK() {
  CWaitCursor wait;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  if (!UpdateData(TRUE)) return;
  vrt::ProcNotice notice;
  // Cleared on each press, or a field refused earlier would take the focus after an unrelated
  // failure.
  m_nFocusAfter = 0;
  std::string devClass;
  std::string volumes;
  short rc = SetParams(devClass, volumes);
  if (rc == vrt::kConvOk) rc = SendNames(notice);
  if (rc == vrt::kConvOk) {
    if (notice.Any()) {
      notice.Show(this, rec, kTitleExportStarted);
    } else {
      vrt::Msgs().DestroyMsgsAndInit(rec);  // nothing to tell; no later display inherits them
    }
    CDialog::OnOK();
    DestroyWindow();
    return;
  }
  // The failure first; then the processes that the earlier commands of
  // this press did start.
  vrt::DisplayRecordedMsgs(this, rec, kTitleExportFailed);
  notice.Show(this, rec, kTitleExportStarted);
  BringWindowToTop();
  // Set after the message boxes, which take the focus themselves; with 0 the focus is left alone.
  if (CWnd* c = m_nFocusAfter != 0 ? GetDlgItem(m_nFocusAfter) : nullptr) c->SetFocus();
}

// ---- opening --------------------------------------------------------------------

void OpenAdmExportDlg(CVrtAdmView* view) {
  CWaitCursor wait;
  // With a null result from OpenedDialog there is no dialog to fill or show.
  if (auto* dlg = OpenedDialog(new CAdmExportDlg(nullptr, view), view)) {
    dlg->ShowFilled(view != nullptr ? view->ExportNames() : std::string());
  }
}
