/*
 * Turns the choices on the Export sheet into one or more export commands for a list of nodes, and
 * opens the Export and Import sheets. On OK the pages are read into their members, and
 * NoExOkCriteria turns these into numbered parameters and adds up the room their texts take. OnOK
 * then cuts the node list into pieces that fit what is left of a command and sends a command for
 * each. A refusal records its message and focus target first; Refused shows the one and then uses
 * the other.
 */
#include "kinds/node/nodeexp.h"

#include "client/cmdtmpl.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/regcrit.h"
#include "kinds/node/nodeview.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace nodexfer::ids;
using nodexfer::Trimmed;

namespace {
constexpr int kReserveBase = 150;  // the template's own text, with every parameter present
constexpr std::size_t kMaxCmd = vrt::kMaxCommandLen;

}  // namespace

std::string nodexfer::Trimmed(const std::string& s) {
  // Text of blanks alone gives an empty string. For "  a b " the first kept index is 2 and the
  // last is 4, so 4 - 2 + 1 = 3 characters remain: "a b".
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// ---- pages --------------------------------------------------------------------------

CNodeDataPage::CNodeDataPage(UINT tmpl, const int (&radios)[7], int fsLabel, int fsEdit, int adjust)
    : CNodeXferPage(tmpl), m_radios(radios), m_fsLabel(fsLabel), m_fsEdit(fsEdit), m_adjust(adjust) {
  for (int i = 0; i < 7; ++i) {
    const int id = radios[i];
    MapControl(BN_CLICKED, static_cast<UINT>(id), [this, id, i] {
      // Only the first radio button (i == 0) turns the file space controls off. The Checked test
      // ignores a click that does not leave its button selected.
      if (Checked(id)) EnableData(i != 0);
    });
  }
}

BOOL CNodeDataPage::OnInitDialog() {
  // The defaults go in before the base call, whose data exchange copies them to the controls.
  // EnableData(false) afterwards matches the first radio button being chosen.
  m_nRadio = 0;
  m_strFsNames = "*";
  CNodeXferPage::OnInitDialog();
  EnableData(false);
  return TRUE;
}

void CNodeDataPage::DoDataExchange(CDataExchange* pDX) {
  DDX_Radio(pDX, m_radios[0], m_nRadio);
  DDX_Text(pDX, m_fsEdit, m_strFsNames);
  DDV_MaxChars(pDX, m_strFsNames, 1024);
}

void CNodeDataPage::EnableData(bool on) {
  Enable(m_fsEdit, on);
  Enable(m_fsLabel, on);
  // An adjust id of 0 means the page has no such control; the Export sheet passes 0.
  if (m_adjust != 0) Enable(m_adjust, on);
}

CNodeExportPg2::CNodeExportPg2() : CNodeXferPage(kExportPg2) {
  MapControl(BN_CLICKED, kExPreview, [this] { OnPreview(); });
}

BOOL CNodeExportPg2::OnInitDialog() {
  m_bScratch = 1;
  return CNodeXferPage::OnInitDialog();
}

void CNodeExportPg2::DoDataExchange(CDataExchange* pDX) {
  DDX_Control(pDX, kExDevList, m_devClass);
  DDX_Check(pDX, kExPreview, m_bPreview);
  DDX_Text(pDX, kExVolEdit, m_strVolNames);
  DDV_MaxChars(pDX, m_strVolNames, 1024);
  DDX_Check(pDX, kExScratch, m_bScratch);
}

void CNodeExportPg2::OnPreview() {
  // A preview goes nowhere: the destination does not apply.
  const bool on = !Checked(kExPreview);
  for (int id : {kExDevLabel, kExDevList, kExVolLabel, kExVolEdit, kExGroup, kExScratch}) Enable(id, on);
}

// ---- the shared dialog --------------------------------------------------------------

CNodeXferDlg::CNodeXferDlg(UINT tmpl, CVrtNodeView* pView, int tab, int help, unsigned failTitle)
    : CVrtSheetDlg(tmpl, nullptr, std::string(), pView, Buttons{tab, 0, 0, 0, help}, kBigIcon),
      m_failTitle(failTitle) {}

short CNodeXferDlg::serverCmd() {
  CComboBox& list = DevClassList();
  return vrt::QueryDevClasses("CNodeXferDlg::serverCmd", [&list](const char* name) {
    if (list.GetSafeHwnd() != nullptr) list.AddString(name);
  });
}

std::string CNodeXferDlg::DevClassText() {
  CComboBox& list = DevClassList();
  // No list window and no selection both end as an empty string, which NoExOkCriteria treats as no
  // device class chosen.
  const int sel = list.GetSafeHwnd() != nullptr ? list.GetCurSel() : CB_ERR;
  return sel == CB_ERR ? std::string() : list.GetLBText(sel);
}

// Returns kConvFailed so that a check can refuse and leave in one statement. The focus target is
// also kept in m_pFocusAfter, because showing the message can take the focus away; Refused sets it
// again afterwards.
short CNodeXferDlg::Refuse(unsigned num, int tab, CWnd* focus) {
  vrt::RecordMsg(vrt::AppMsgRecord(), vrt::kMsgKindClient, vrt::kBoxStyleWarning, num);
  FlipToPage(tab);
  m_pFocusAfter = focus;
  if (focus != nullptr) focus->SetFocus();
  return vrt::kConvFailed;
}

void CNodeXferDlg::Refused() {
  ShowFailure(m_failTitle);
  if (m_pFocusAfter != nullptr && m_pFocusAfter->GetSafeHwnd() != nullptr) m_pFocusAfter->SetFocus();
  m_pFocusAfter = nullptr;
}

void CNodeXferDlg::SetParam(std::size_t i, std::int16_t sel, std::string value) {
  // The text is stored before its pointer is taken: m_params[i] points into m_values[i], so
  // changing that string anywhere else could leave the parameter dangling. A selection of 0
  // carries a null pointer.
  m_values[i] = std::move(value);
  m_params[i] = vrt::CmdParam{sel, sel == 0 ? nullptr : m_values[i].c_str()};
}

// ---- Export ---------------------------------------------------------------------------

CNodeExportDlg::CNodeExportDlg(CWnd* pParent, CVrtNodeView* pView)
    : CNodeXferDlg(kExportDlg, pView, kExportTab, kExportHelp, kTitleExport) {
  for (int id : {3310, 3312, 3313, 3314, 3315, 3316, 3317, 3320, 3321, 3323, 3325, 3326}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(kExportTab, kHelpDlgBase + kExportDlg);
  m_helpMap.AddHelpId(IDOK, kHelpCtlBase + 2102);
  m_helpMap.AddHelpId(IDCANCEL, kHelpCtlBase + 3359);
  m_helpMap.AddHelpId(kExportHelp, kHelpCtlBase + kExportHelp);
  CreateSheet(kExportDlg, pParent);
}

void CNodeExportDlg::CreatePages() {
  AddPage(new CNodeDataPage(kExportPg1, kExRadios, kExFsLabel, kExFsEdit, 0), AfxLoadString(kStrExTypeOfData),
          kExportPg1, 30, 50, false);
  AddPage(new CNodeExportPg2, AfxLoadString(kStrExDestination), kExportPg2, 30, 50, false);
}

short CNodeExportDlg::NoExOkCriteria() {
  m_nReserve = kReserveBase;
  // Clears what an earlier press of OK left behind, so a choice since withdrawn cannot reach the
  // command. Parameter 0, the node names, stays unset until OnOK has a piece for it.
  for (std::size_t i = 0; i < m_params.size(); ++i) SetParam(i, 0);
  CNodeDataPage& p1 = *Pg1();
  CNodeExportPg2& p2 = *Pg2();
  const std::uint16_t data = p1.FileData();
  SetParam(3, static_cast<std::int16_t>(data));
  if (!p1.NodeDefinitionsOnly()) {
    if (!p1.m_strFsNames.empty()) {
      std::string quoted;
      vrt::BuildString(p1.m_strFsNames, quoted);
      // Room for the enclosing quotes (and any doubled inside).
      m_nReserve += static_cast<int>(std::max(p1.m_strFsNames.size() + 3, quoted.size()));
      // quoted is moved away here, so its size had to be counted first. A pattern of 5 characters
      // reserves at least 5 + 3 = 8.
      SetParam(1, 1, std::move(quoted));
    } else {
      p1.m_strFsNames = "*";
      SetParam(1, 1, "*");
      m_nReserve += 1;
    }
  }
  const bool preview = p2.m_bPreview != 0;
  SetParam(4, preview ? 2 : 1);
  SetParam(6, p2.m_bScratch != 0 ? 2 : 1);

  // Trimmed first, so a field holding only blanks counts as empty. Without preview an empty field
  // is accepted only with scratch checked; with preview, typed volumes are ignored.
  const std::string volumes = Trimmed(p2.m_strVolNames);
  if (!volumes.empty()) {
    if (!preview) {
      // One value: typed blanks or keywords cannot add clauses of their own.
      std::string quoted = vrt::QuoteVolumeNames(volumes);
      m_nReserve += static_cast<int>(quoted.size());
      SetParam(7, 1, std::move(quoted));
    }
  } else if (!preview && p2.m_bScratch == 0) {
    return Refuse(8057, 1, p2.GetDlgItem(kExVolEdit));
  }

  const std::string devClass = DevClassText();
  if (!devClass.empty()) {
    // A preview needs no device class and leaves parameter 5 unset even when one is selected.
    if (!preview) {
      m_nReserve += static_cast<int>(devClass.size());
      SetParam(5, 1, devClass);
    }
  } else if (!preview) {
    return Refuse(8058, 1, &p2.m_devClass);
  }
  return vrt::kConvOk;
}

void CNodeExportDlg::OnOK() {
  CWaitCursor wait;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  if (!UpdatePages(TRUE)) return;
  if (NoExOkCriteria() != vrt::kConvOk) {
    Refused();
    return;
  }
  vrt::ProcNotice notice;
  // Read only after NoExOkCriteria has settled m_nReserve, the part of the command the node names
  // cannot use.
  const std::size_t room = static_cast<std::size_t>(Room());
  // A name that no command can carry is refused before anything is sent,
  // so no sequence is left open on the server.
  for (std::size_t i = 0; i < m_nodes.Count(); ++i) {
    const std::size_t len = m_nodes.Join(1, i).size();
    if (len > room) {
      // With a reserve of 170, a name 10 characters longer than kMaxCmd - 170 gives an excess of
      // 10, the number put in the message.
      const long excess = static_cast<long>(len) + m_nReserve - static_cast<long>(kMaxCmd);
      vrt::RecordMsg(rec, vrt::kMsgKindClient, vrt::kBoxStyleWarning, 8060, static_cast<int>(excess));
      vrt::LogFailure(rec, TRACE_SRC, "CNodeExportDlg::OnOK", "CmdLenExceeded", excess);
      Refused();
      return;
    }
  }
  // The rest of the list goes whole when it fits the room; else the piece
  // ends at the last comma before the room's last character.
  vrt::PieceRule rule;
  rule.fit = [room](const vrt::NameListCutter& n, std::size_t from, std::size_t* excess) {
    const std::size_t rest = n.Count() - from;
    if (n.FitRoom(room, excess, from) == rest) return rest;
    // Trying one character less can leave nothing: with a room of 10 and a first name of 10
    // characters, room - 1 fits no name, and the last line falls back to the full room so that
    // this name still goes out.
    const std::size_t cut = room > 0 ? n.FitRoom(room - 1, excess, from) : 0;
    return cut != 0 ? cut : n.FitRoom(room, excess, from);
  };
  const char* tmpl = vrt::GetActionTemplate(vrt::ActionId::ExportNode);
  const short rc = vrt::SendNamePieces(
      "CNodeExportDlg::OnOK", m_nodes, rule,
      [this, tmpl](const std::string& piece, std::string& cmd) {
        // Only the names change from piece to piece; the other parameters stay as NoExOkCriteria
        // set them.
        SetParam(0, 1, piece);
        return vrt::BuildMeasuredCommand("CNodeExportDlg::OnOK", tmpl, m_params, cmd);
      },
      &notice);
  if (rc != vrt::kConvOk) {
    // The failure first, then what the commands before it started.
    Refused();
    notice.Show(this, rec, kTitleExport);
    return;
  }
  // Shown before DestroyWindow, since the notice is given this dialog as its window.
  notice.Show(this, rec, kTitleExport);
  DestroyWindow();
}

// ---- the nodes window's commands -------------------------------------------------------

void OpenNodeExportDlg(CVrtNodeView* view) {
  if (view == nullptr) return;
  CWaitCursor wait;
  // Every row selected: the window's node criterion names them all (the
  // view gives the names themselves while another criterion narrows the list).
  std::string criterion;
  RegReadCheckedCriteria(vrt::kCritNodesNode, criterion, vrt::kCheckInclude);
  const std::string names = view->SelectedNames(criterion);
  CNodeExportDlg* dlg = OpenedSheet(new CNodeExportDlg(nullptr, view));
  if (dlg == nullptr) return;
  // The names are handed over before the window is shown, so OK cannot be pressed on a sheet
  // without its list.
  dlg->SetNodeList(names);
  dlg->UpdatePages(FALSE);
  dlg->ShowWindow(SW_SHOW);
}

void OpenNodeImportDlg(CVrtNodeView* view) {
  if (view == nullptr) return;
  CWaitCursor wait;
  CNodeImportDlg* dlg = OpenedSheet(new CNodeImportDlg(nullptr, view));
  if (dlg == nullptr) return;
  dlg->UpdatePages(FALSE);
  dlg->ShowWindow(SW_SHOW);
  // Comes after ShowWindow, so the visible sheet starts with the focus in the kImNodes field.
  dlg->Pg1()->GotoDlgCtrl(dlg->Pg1()->GetDlgItem(kImNodes));
}
