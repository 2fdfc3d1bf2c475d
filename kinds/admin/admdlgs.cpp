#include "kinds/admin/admdlgs.h"

#include <algorithm>

#include "client/cmdtmpl.h"
#include "client/conv.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/regcrit.h"
#include "kinds/admin/admkind.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace admkind::ids;

namespace {

// Records message num as a client error with the warning box, shows the
// record owned by the dialog under the title and focuses a control.
void ShowRefusal(CDialog& dlg, unsigned num, unsigned title, int focusId) {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  vrt::RecordMsg(rec, vrt::kMsgKindClient, vrt::kBoxStyleWarning, num);
  vrt::DisplayRecordedMsgs(&dlg, rec, title);
  if (CWnd* c = dlg.GetDlgItem(focusId)) c->SetFocus();
}

// The removal of one administrator, as the delete dialog sends it.
constexpr const char* kRemoveAdmin = "Remove Adm @1%";

// Expands a command template with the given values.
bool Expand(const char* tmpl, std::initializer_list<const char*> values, std::string& cmd) {
  std::vector<vrt::CmdParam> params;
  for (const char* v : values) params.push_back(vrt::CmdParam{1, v});
  return vrt::BuildCommand(tmpl, std::span<const vrt::CmdParam>(params), cmd, vrt::kRoomMeasuredLater) == vrt::kBuildOk;
}

}  // namespace

// ---- Rename -------------------------------------------------------------------

CAdmRenameDlg::CAdmRenameDlg(CWnd* pParent, const std::string& name, CVrtAdmView* pView)
    : CVrtRenameDlg(kRenameDlg, pParent, kRenameHelp, pView, name, kTitleRename), m_strName(name), m_pView(pView) {
  for (int id : {kRenameCurrent, kRenameNew, kRenameOk, kRenameCancel, kRenameHelp}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  MapCommand(kRenameOk, [this] { OnOK(); });
  MapCommand(kRenameCancel, [this] { OnCancel(); });
  MapControl(EN_CHANGE, kRenameNew, [this] { OnUpdateNewName(); });
  Create(kRenameDlg, pParent);
}

BOOL CAdmRenameDlg::OnInitDialog() {
  CVrtRenameDlg::OnInitDialog();
  if (CWnd* edit = GetDlgItem(kRenameNew)) edit->SetFocus();
  JoinEntry([] { return new CVrtAdmDlgEntry; });
  SetIcon(AfxLoadIcon(kRowIconId), TRUE);
  m_strLast = m_strNewName;
  return FALSE;
}

void CAdmRenameDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kRenameNew, m_strNewName);
  DDV_MaxChars(pDX, m_strNewName, 64);
  DDX_Text(pDX, kRenameCurrent, m_strShownName);
}

LRESULT CAdmRenameDlg::OnHelpHitTest(WPARAM, LPARAM lParam) { return HelpHitTestAt(lParam); }

void CAdmRenameDlg::OnUpdateNewName() {
  if (grValidateEF(this, kRenameNew, 0, m_strLast, vrt::kCheckName) == 0) m_bModified = TRUE;
}

void CAdmRenameDlg::OnOK() {
  CWaitCursor wait;
  if (!m_bModified || !UpdateData(TRUE)) {
    if (!m_bModified) ShowRefusal(*this, kMsgRequired, kTitleRename, kRenameNew);
    return;
  }
  // An empty new name would only make the server's parser fail; names
  // outside the name characters never go into the command.
  if (m_strNewName.empty()) {
    ShowRefusal(*this, kMsgRequired, kTitleRename, kRenameNew);
    return;
  }
  // Only what the user typed is checked: the current name goes back as the
  // server listed it.
  if (!vrt::IsCommandName(m_strNewName)) {
    ShowRefusal(*this, kMsgBadChar, kTitleRename, kRenameNew);
    return;
  }
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  std::string cmd;
  if (!Expand(vrt::GetActionTemplate(vrt::ActionId::RenameAdmin), {m_strShownName.c_str(), m_strNewName.c_str()}, cmd)) {
    vrt::LogFailure(rec, TRACE_SRC, "CAdmRenameDlg::OnOK", "BuildCommand", vrt::kBuildError);
    vrt::Msgs().RecordIntErr(rec);
    FailureEnd();
    return;
  }
  // The administrator is listed under the new name then.
  SendAndClose(cmd, "CAdmRenameDlg::OnOK");
}

// ---- Delete -------------------------------------------------------------------

CVrtAdmDelDlg::CVrtAdmDelDlg(CVrtAdmView* pView, CWnd* pParent)
    : CVrtListDelDlg(pParent, kStrFrameTitle, kStrDelCaption), m_pView(pView) {}

CVrtListView* CVrtAdmDelDlg::ListView() const { return m_pView; }

short CVrtAdmDelDlg::EntryCommand(const std::string& name, std::string& cmd) {
  // The name goes back as the server listed it, one quoted value where it
  // must be.
  const vrt::CmdParam param{1, name.c_str()};
  return BuildEntryCommand(kRemoveAdmin, {&param, 1}, cmd);
}

// ---- Include ------------------------------------------------------------------

CAdmIncludeDlg::CAdmIncludeDlg(CVrtAdmView* pView)
    : CVrtIncludeDlg(kIncludeDlg, nullptr, kIncludeHelp, pView), m_pView(pView) {
  for (int id : {kIncludeName, kIncludeClasses, kIncludeOk, kIncludeApply, kIncludeCancel, kIncludeHelp}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  MapCommand(kIncludeOk, [this] { OnOK(); });
  MapCommand(kIncludeApply, [this] { OnApply(); });
  MapCommand(kIncludeCancel, [this] { OnCancel(); });
  MapControl(EN_CHANGE, kIncludeName, [this] {
    grValidateEF(this, kIncludeName, 0, m_strLast, vrt::kCheckInclude);
  });
  Create(kIncludeDlg, nullptr);
}

CListBox* CAdmIncludeDlg::Classes() const { return dynamic_cast<CListBox*>(GetDlgItem(kIncludeClasses)); }

BOOL CAdmIncludeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  // The remembered pattern, unless it is empty or holds a refused character;
  // the list window shows it once the dialog is made.
  std::string name;
  const bool usable = vrt::RegReadCriteriaText(kStrAdminName, name) == 0 && !name.empty() &&
                      vrt::TextPassesKind(name, vrt::kCheckInclude);
  m_strName = usable ? name : std::string(1, '*');
  m_strLast = m_strName;
  CListBox* list = Classes();
  if (list != nullptr) {
    for (UINT id = kStrClassAll; id <= kStrClassAll + 5; ++id) list->AddString(AfxLoadString(id));
    // The remembered classes: the words of a class list are selected; "*",
    // nothing or anything else is "All" (as the query reads it).
    std::string priv;
    const bool read = vrt::RegReadCriteriaText(kStrAdminPriv, priv) == 0;
    bool any = false;
    if (read && !priv.empty() && priv.find('*') == std::string::npos) {
      const std::string all = AfxLoadString(kStrClassAll);
      // "All" may lead a stored choice; the rest must be class words.
      std::size_t start = 0;
      bool valid = true;
      std::vector<std::string> parts;
      while (true) {
        const std::size_t comma = priv.find(',', start);
        parts.push_back(priv.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      for (const std::string& p : parts) {
        if (p != all && !vrt::list::IsClassList(p)) valid = false;
      }
      if (valid) {
        for (int i = 0; i < list->GetCount(); ++i) {
          const std::string text = list->GetText(i);
          for (const std::string& p : parts) {
            if (p.size() == text.size() &&
                std::equal(p.begin(), p.end(), text.begin(), [](char a, char b) {
                  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                })) {
              list->SetSel(i, TRUE);
              any = true;
            }
          }
        }
      }
    }
    if (!any) list->SetSel(list->FindStringExact(-1, AfxLoadString(kStrClassAll)), TRUE);
  }
  HoldInDoc();
  return FALSE;
}

void CAdmIncludeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kIncludeName, m_strName);
  DDV_MaxChars(pDX, m_strName, 64);
}

LRESULT CAdmIncludeDlg::OnHelpHitTest(WPARAM, LPARAM lParam) { return HelpHitTestAt(lParam); }

std::int16_t CAdmIncludeDlg::Refuse(int focusId, unsigned msg) {
  ShowRefusal(*this, msg, kTitleInclude, focusId);
  return 8;
}

std::int16_t CAdmIncludeDlg::Register() {
  CWaitCursor wait;
  if (!UpdateData(TRUE)) return 8;
  if (m_strName.empty()) return Refuse(kIncludeName, kMsgRequired);
  if (!vrt::TextPassesKind(m_strName, vrt::kCheckInclude)) return Refuse(kIncludeName, kMsgBadChar);
  CListBox* list = Classes();
  const std::vector<int> sel = list != nullptr ? list->GetSelItems() : std::vector<int>{};
  if (sel.empty()) return Refuse(kIncludeClasses, kMsgRequired);
  RegWriteCriteria(kStrAdminName, m_strName.c_str());
  std::string classes;
  for (int i : sel) {
    if (!classes.empty()) classes += ",";
    classes += list->GetText(i);
  }
  RegWriteCriteria(kStrAdminPriv, classes.c_str());
  if (m_pView != nullptr) m_pView->RefreshObject();
  return 0;
}

