#include "kinds/node/fsdel.h"

#include <string_view>

#include "client/cmdtmpl.h"
#include "client/conv.h"
#include "client/convsess.h"
#include "client/deldlg.h"
#include "client/expimp.h"
#include "client/fieldchk.h"
#include "client/listdlgs.h"
#include "client/msgsvc.h"
#include "kinds/node/fsview.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace vrt;

namespace {

constexpr char kMethodOK[] = "CFSDeleteDlg::OnOK";
// The type keyword of each radio button, in button order.
constexpr const char* kTypeKeyword[] = {" Type=Backup", " Type=Archive", " Type=Spacemanaged", " Type=Any"};

}  // namespace

CFSDeleteDlg::CFSDeleteDlg(CWnd* pParent) : CVrtHelpDialog(IDD, pParent, kHelpButton) {
  for (int id : {kList, kRadioBackup, kRadioArchive, kRadioMigrated, kRadioAll, kEditOwner}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(IDOK, kHelpCtlBase + 1948);
  m_helpMap.AddHelpId(IDCANCEL, kHelpCtlBase + 3359);
  m_helpMap.AddHelpId(kHelpButton, kHelpCtlBase + 3289);
  for (int id : {kRadioBackup, kRadioArchive, kRadioMigrated, kRadioAll}) {
    MapControl(BN_CLICKED, id, [this, id] { OnTypeChosen(id); });
  }
}

CListBox* CFSDeleteDlg::GetList() const { return dynamic_cast<CListBox*>(GetDlgItem(kList)); }

void CFSDeleteDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kEditOwner, m_strOwner);
  DDX_Radio(pDX, kRadioBackup, m_nType);
}

BOOL CFSDeleteDlg::OnInitDialog() {
  CVrtHelpDialog::OnInitDialog();
  m_strCaption = AfxLoadString(vrt::fs::kStrDeleteCaption);
  SetWindowText(m_strCaption);
  UpdateData(FALSE);
  // Space management needs a server that reports it (capability bit 2).
  if (!AppSessionLink().Record().serverCapability(2)) {
    if (CWnd* migrated = GetDlgItem(kRadioMigrated)) migrated->EnableWindow(FALSE);
  }
  CListBox* list = GetList();
  if (list != nullptr) ShowItemsWhole(*this, *list, kDelListItems);
  if (list != nullptr && m_pView != nullptr) {
    // Each entry carries its node and file space, so no text needs taking
    // apart later (file space names may hold colons).
    std::vector<std::string> texts;
    std::vector<DWORD_PTR> places;
    for (int item : m_pView->SelectedItems()) {
      const CVrtRow* row = m_pView->RowOfItem(item);
      if (row == nullptr) continue;
      const std::string& node = row->Text(vrt::fs::kColNode);
      const std::string& fs = row->Text(vrt::fs::kColFS);
      texts.push_back(node + ":" + fs);
      places.push_back(m_entries.size());
      m_entries.emplace_back(node, fs);
    }
    const std::vector<std::string_view> views(texts.begin(), texts.end());
    FillNameList(*list, views, places);
    list->SetSel(-1, TRUE);
  }
  if (CWnd* owner = GetDlgItem(kEditOwner)) GotoDlgCtrl(owner);
  return FALSE;
}

void CFSDeleteDlg::OnTypeChosen(int id) {
  if (GetCheckedRadioButton(kRadioBackup, kRadioAll) != id) return;
  const BOOL ownerOn = id == kRadioMigrated ? FALSE : TRUE;
  for (int c : {kEditOwner, kOwnerLabel}) {
    if (CWnd* w = GetDlgItem(c)) w->EnableWindow(ownerOn);
  }
}

short CFSDeleteDlg::BuildDeleteCommand(const std::string& node, const std::string& fs, int type,
                                       const std::string* owner, std::string& cmd) {
  // Both names as the server listed them, quoted when they need it.
  cmd = "Delete Filespace ";
  BuildString(node, cmd);
  cmd += ' ';
  BuildString(fs, cmd);
  cmd += kTypeKeyword[type >= kBackup && type <= kAll ? type : kAll];
  if (owner != nullptr && !owner->empty()) BuildStringCmd(*owner, cmd, "Owner");
  return CheckCommandLength(kMethodOK, cmd, kMsgOneObjectTooLong);
}

void CFSDeleteDlg::OnOK() {
  CWaitCursor wait;
  MsgRecord& rec = AppMsgRecord();
  UpdateData(TRUE);
  CListBox* list = GetList();
  const int selected = list != nullptr ? list->GetSelCount() : 0;
  if (list == nullptr || selected < 0) {
    LogFailure(rec, TRACE_SRC, kMethodOK, "grQueryAnySelected", 0);
    Msgs().RecordIntErr(rec);
    DisplayRecordedMsgs(this, rec, kTitleDelete);
  } else if (selected > 0) {
    const CWnd* owner = GetDlgItem(kEditOwner);
    const bool ownerOn = owner != nullptr && owner->IsWindowEnabled();
    // In list order; each command is its own transaction, and a failure
    // does not stop the others.
    std::vector<std::pair<std::string, std::string>> picked;
    for (int i : list->GetSelItems()) {
      const auto e = static_cast<std::size_t>(list->GetItemData(i));
      if (e < m_entries.size()) picked.push_back(m_entries[e]);
    }
    PerEntrySend send;
    send.build = [&](std::size_t i, std::string& cmd) {
      return BuildDeleteCommand(picked[i].first, picked[i].second, m_nType, ownerOn ? &m_strOwner : nullptr, cmd);
    };
    // The server deletes in a background process: its number is shown
    // now; the row stays until the next refresh.
    send.processObject = [&](std::size_t i) { return picked[i].first + " " + picked[i].second; };
    // The server knows no such file space: it leaves the list, silently.
    send.gone = [&](std::size_t i) {
      if (m_pView == nullptr) return;
      if (CVrtFSDoc* doc = m_pView->GetFSDoc(); doc != nullptr && doc->RemoveRow(picked[i].first, picked[i].second)) {
        doc->UpdateAllViews(nullptr);
      }
    };
    SendPerEntry(this, picked.size(), kMethodOK, kTitleDelete, send);
  }
  EndDialog(IDOK);
}
