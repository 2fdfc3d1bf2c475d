/*
 * Adds volumes to the database or the recovery log, or further copies to an existing mirrored set,
 * through modeless dialogs opened from the list window. One class serves all four forms, and an
 * AddDesc supplies the ids and texts that differ. OpenDBVolAddDlg creates the dialog, whose
 * constructor already runs OnInitDialog and, for a mirrored set, the query for existing copies. On
 * Add, the names become define commands that SendChange sends as one change; then the list is
 * refreshed and the dialog closes. The templates must be registered before a dialog is opened, and
 * a dialog deletes itself once its window is gone.
 */
#include "kinds/dblog/dbvadd.h"

#include "client/conv.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "client/sheetbase.h"
#include "client/vrtdoc.h"
#include "kinds/dblog/dbext.h"
#include "kinds/dblog/dbvview.h"
#include "platform/app.h"
#include "resources/dlgbuild.h"
#include "session/trace.h"

using namespace vrt;
using namespace vrt::dbv;

namespace {
constexpr unsigned kMsgNoNewCopy = 8005, kMsgMissingName = 8019;
constexpr unsigned kTitleMirrored = 8954, kTitleAskAdd = 8955, kTitleAddFailed = 8956;
// "&Return" and "&Cancel".
constexpr std::uint32_t kBoxReturnCancel = 0x20102;
}  // namespace

namespace dbvadd {

// The descriptions are static, so the returned reference stays valid for the whole run. A zero
// showExtend or bigIcon means the form has no extend check box or sets no icon.
const AddDesc& AddDescOf(bool log, bool mirrored) {
  static const AddDesc kDBAdd{"CDBVAddDlg", 190, "Database - Add Volume", false, {1863, 1864, 1865},
                              {1860, 1861, 1862}, 1866, 1867, 1868, 1869, 1870, 620};
  static const AddDesc kDBAdM{"CDBVAdMDlg", 279, "Database - Add Mirrored Volume", true, {1873, 1875, 1877},
                              {1872, 1874, 1876}, 1871, 0, 1878, 1879, 1880, 0};
  static const AddDesc kLogAdd{"CDRVAddDlg", 205, "Recovery Log - Add Volume", false, {3627, 3629, 3631},
                               {3626, 3628, 3630}, 3625, 3632, 3633, 3634, 3635, 617};
  static const AddDesc kLogAdM{"CDRVAdMDlg", 206, "Recovery Log - Add Mirrored Volume", true, {3638, 3640, 3642},
                               {3637, 3639, 3641}, 3636, 0, 3643, 3644, 3645, 0};
  if (log) return mirrored ? kLogAdM : kLogAdd;
  return mirrored ? kDBAdM : kDBAdd;
}

// Builds the four templates from the same descriptions the dialog class uses, so control ids
// cannot differ between the two.
void RegisterAddTemplates() {
  using namespace vrtres;
  for (bool log : {false, true}) {
    for (bool mirrored : {false, true}) {
      const AddDesc& d = AddDescOf(log, mirrored);
      // In the mirrored form the first volume is read-only, because it names the set being
      // extended.
      std::vector<DlgControl> c{
          GroupBox(d.group, mirrored ? "Mirrored volumes" : "Mirrored set volumes"),
          Label(d.label[0], "Volume &1"),
          mirrored ? ReadOnly(d.vol[0]) : Edit(d.vol[0]),
          Label(d.label[1], "Volume &2"),
          Edit(d.vol[1]),
          Label(d.label[2], "Volume &3"),
          EndGroup(Edit(d.vol[2]))};
      if (d.showExtend != 0) c.push_back(Check(d.showExtend, "&Show extend window next"));
      c.push_back(Push(d.add, "&Add", true));
      c.push_back(Push(d.cancel, "Cancel"));
      c.push_back(Push(d.help, "Help"));
      AfxRegisterDialogTemplate(ModalDialog(d.tmpl, d.caption, std::move(c)));
    }
  }
}

}  // namespace dbvadd

CDBVolAddDlg::CDBVolAddDlg(const dbvadd::AddDesc& desc, const std::string& volume, int item, CVrtDBVolView* pView)
    : CVrtHelpDialog(desc.tmpl, nullptr, desc.help),
      m_desc(desc),
      m_strVolume(volume),
      m_nItem(item),
      m_pView(pView) {
  MapCommand(static_cast<UINT>(desc.add), [this] { OnOK(); });
  MapCommand(static_cast<UINT>(desc.cancel), [this] { OnCancel(); });
  // No blank in a volume name.
  for (int k = desc.mirrored ? 1 : 0; k < 3; ++k) {
    // The mirrored form starts at index 1, its first volume being read-only. The index is captured
    // by value since the handler runs long after the loop.
    MapControl(EN_CHANGE, static_cast<UINT>(desc.vol[k]),
               [this, k] { grValidateEF(this, m_desc.vol[k], 0, m_strLast[k], vrt::kCheckNoSpace); });
  }
  // Create runs OnInitDialog before it returns, so the members and handlers must be set up above.
  // It also means m_nQueryResult is known as soon as the constructor ends.
  Create(desc.tmpl, nullptr);
  for (int id : {desc.vol[0], desc.vol[1], desc.vol[2], desc.showExtend, desc.add, desc.cancel, desc.help}) {
    if (id != 0) m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
}

// The list window deletes the dialogs still open when it closes.
CDBVolAddDlg::~CDBVolAddDlg() {
  // The flag must be set before DestroyWindow: that call leads to PostNcDestroy, which would
  // otherwise delete the object a second time.
  if (GetSafeHwnd() != nullptr) {
    m_bDeleting = true;
    DestroyWindow();
  }
}

// Reads the copies of the set named by m_strVolume. Names come from columns 0, 2 and 4, and the
// state codes of copies 2 and 3 from columns 10 and 11. A missing column leaves its member
// unchanged.
short CDBVolAddDlg::serverCmd() {
  const CmdParam param{1, m_strVolume.c_str()};
  bool seen = false;
  CVrtSheetRowCB cb([this, &seen](const RespRow& row) {
    if (seen) return;  // one set
    seen = true;
    // Accepts the code as an unsigned or a signed number, and leaves the output alone when the
    // column is neither.
    const auto code = [&row](std::size_t j, long& out) {
      std::uint32_t u = 0;
      std::int32_t s = 0;
      if (row.Unsigned(j, u)) {
        out = static_cast<long>(u);
        return true;
      }
      if (row.Signed(j, s)) {
        out = s;
        return true;
      }
      return false;
    };
    for (int k = 0; k < 3; ++k) {
      if (const char* t = row.Text(static_cast<std::size_t>(2 * k))) m_names[k] = t;
    }
    long c = 0;
    if (code(10, c)) m_nCopy2 = c;
    if (code(11, c)) m_nCopy3 = c;
  });
  const QueryTemplate& q = GetQueryTemplate(m_pView->Twin().mirrorQuery);
  return RunSingleQuery(m_desc.name, q.text, {&param, 1}, q.fields, &cb);
}

// A failed query is reported here and kept in m_nQueryResult, from which OpenDBVolAddDlg learns
// that the dialog cannot be used.
BOOL CDBVolAddDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  MsgRecord& rec = AppMsgRecord();
  CVrtListDoc* doc = m_pView != nullptr ? m_pView->GetListDoc() : nullptr;
  if (m_desc.mirrored) {
    m_nQueryResult = serverCmd();
    if (m_nQueryResult != 0) {
      // The opener closes the dialog: it was never registered.
      LogFailure(rec, TRACE_SRC, m_desc.name, "SendServerCmd", m_nQueryResult);
      DisplayRecordedMsgs(rec, kTitleNone);
      return FALSE;
    }
    // Copy 1 is the set's; a copy that exists is shown and locked; copy 3
    // can be named only once copy 2 exists.
    const auto enable = [this](int k, bool on) {
      for (int id : {m_desc.vol[k], m_desc.label[k]}) {
        if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
      }
    };
    // Falls back on the name the dialog was opened with, since the define commands take the set's
    // name from this field.
    if (m_names[0].empty()) m_names[0] = m_strVolume;
    for (int k = 0; k < 3; ++k) {
      if (CWnd* w = GetDlgItem(m_desc.vol[k])) w->SetWindowText(m_names[k]);
    }
    // With neither copy, volume 2 is open and volume 3 locked; with copy 2 only, volume 2 is
    // locked and volume 3 open; with both, both are locked.
    const bool has2 = m_nCopy2 != kNoCopyCode, has3 = m_nCopy3 != kNoCopyCode;
    if (!has2) m_names[1].clear();
    if (!has3) m_names[2].clear();
    for (int k = 1; k < 3; ++k) {
      // The last text is stored before the edit is written, because writing it raises EN_CHANGE
      // and the check then uses m_strLast.
      m_strLast[k] = m_names[k];
      if (CWnd* w = GetDlgItem(m_desc.vol[k])) w->SetWindowText(m_names[k]);
    }
    enable(1, !has2);
    enable(2, has2 && !has3);
  } else {
    if (m_desc.showExtend != 0) CheckDlgButton(m_desc.showExtend, BST_CHECKED);
    if (m_desc.bigIcon != 0) SetIcon(AfxLoadIcon(m_desc.bigIcon), TRUE);
  }
  // Paired with RemoveOther in OnDestroy, so the list knows the dialog for as long as its window
  // exists.
  if (doc != nullptr) doc->AddOther(this);
  return TRUE;
}

// A control that does not exist reads as empty, just like an empty edit.
std::string CDBVolAddDlg::Text(int id) const {
  const CWnd* w = GetDlgItem(id);
  return w != nullptr ? w->GetWindowText() : std::string();
}

void CDBVolAddDlg::Focus(int id) {
  if (CWnd* w = GetDlgItem(id)) w->SetFocus();
}

// The base OnOK is not called, so the dialog stays open until one of the two paths closes it.
void CDBVolAddDlg::OnOK() {
  CWaitCursor wait;
  if (m_desc.mirrored) {
    OnAddMirrored();
  } else {
    OnAdd();
  }
}

// Sends the commands as one change and returns at the first failure, after rolling back. One
// command goes alone; two or three are sent in sequence and take effect with the Commit. The
// messages of each success are gathered in the notice for the caller to show.
short CDBVolAddDlg::SendChange(const std::vector<std::string>& cmds, ProcNotice& notice) {
  MsgRecord& rec = AppMsgRecord();
  // Checked before anything is sent, so that no change is made whose messages could not be
  // collected.
  if (!notice.Ready()) {
    Msgs().RecordIntErr(rec);
    return kConvFailed;
  }
  CVrtCmdSequence seq(rec);
  for (const std::string& cmd : cmds) {
    // One command is its own change; several are numbered and committed.
    const short rc = cmds.size() == 1 ? seq.SendAlone(cmd) : seq.Send(cmd);
    if (rc != kConvOk) {
      LogFailure(rec, TRACE_SRC, m_desc.name, "SendAndReadServerCmd", rc);
      seq.RollBack();
      return rc;
    }
    notice.Add(rec);
  }
  if (cmds.size() > 1) {
    const short rc = seq.Commit();
    if (rc != kConvOk) {
      LogFailure(rec, TRACE_SRC, m_desc.name, "SendAndReadServerCmd", rc);
      return rc;
    }
    notice.Add(rec);
  }
  return kConvOk;
}

void CDBVolAddDlg::OnAdd() {
  MsgRecord& rec = AppMsgRecord();
  const std::string v1 = Text(m_desc.vol[0]), v2 = Text(m_desc.vol[1]), v3 = Text(m_desc.vol[2]);
  // Volume 1 is required, and volume 3 may not be named without volume 2. Return puts the focus on
  // the missing field; any other answer gives up and closes the dialog.
  if (v1.empty() || (!v3.empty() && v2.empty())) {
    if (DisplayMsgs(this, rec, true, kTitleAskAdd, kBoxReturnCancel, TRACE_SRC, kMsgMissingName) == IDOK) {
      Focus(v1.empty() ? m_desc.vol[0] : m_desc.vol[1]);
      return;
    }
    RefreshList();
    Close();
    return;
  }
  const bool extend = m_desc.showExtend != 0 && IsDlgButtonChecked(m_desc.showExtend) == BST_CHECKED;
  const VolTwin& twin = m_pView->Twin();
  std::vector<std::string> cmds(1);
  // All commands are built before the first is sent, so a build error changes nothing on the
  // server. Volumes 1 and 2 give two commands, define volume and define copy; all three names give
  // three.
  short rc = BuildVolumeCommand(m_desc.name, twin.defineVolumeTmpl, {v1}, cmds[0]);
  for (const std::string& copy : {v2, v3}) {
    if (rc != kConvOk || copy.empty()) continue;
    cmds.emplace_back();
    rc = BuildVolumeCommand(m_desc.name, twin.defineCopyTmpl, {v1, copy}, cmds.back());
  }
  ProcNotice notice;
  if (rc == kConvOk) rc = SendChange(cmds, notice);
  if (rc != kConvOk) {
    // The dialog stays with the names typed.
    DisplayRecordedMsgs(this, rec, kTitleAddFailed);
    BringWindowToTop();
    RefreshList();
    return;
  }
  if (notice.Any()) {
    notice.Show(this, rec, kTitleMirrored, true, v1.c_str());
    BringWindowToTop();
  }
  // The extend window is modal and runs before the refresh, so the list is read after any
  // extension made there.
  if (extend) {
    CDBExtRdcDlg dlg(twin.log ? dblog::LogExtendDesc() : dblog::DBExtendDesc(), twin.log ? nullptr : this);
    dlg.DoModal();
  }
  RefreshList();
  // Deletes this object, so no member may be touched afterwards.
  Close();
}

// Adds the missing copies to an existing set. Fields of existing copies are filled but locked, so
// the copy codes, not the text, decide what is new.
void CDBVolAddDlg::OnAddMirrored() {
  MsgRecord& rec = AppMsgRecord();
  const std::string v1 = Text(m_desc.vol[0]), v2 = Text(m_desc.vol[1]), v3 = Text(m_desc.vol[2]);
  // Only a copy the set lacks is new.
  const bool new2 = m_nCopy2 == kNoCopyCode && !v2.empty();
  const bool new3 = m_nCopy3 == kNoCopyCode && !v3.empty();
  // Asked only when neither field names a volume; a set whose copies all
  // exist sends nothing and the dialog closes.
  if (v2.empty() && v3.empty()) {
    if (DisplayMsgs(nullptr, rec, true, kTitleMirrored, kBoxReturnCancel, TRACE_SRC, kMsgNoNewCopy) == IDOK) {
      Focus(m_desc.vol[1]);
      return;
    }
    RefreshList();
    Close();
    return;
  }
  const VolTwin& twin = m_pView->Twin();
  std::vector<std::string> cmds;
  short rc = kConvOk;
  // Copy 2 comes before copy 3. If nothing is new the list stays empty, and SendChange then sends
  // neither a command nor a Commit.
  for (const auto& [isNew, copy] : {std::pair{new2, v2}, std::pair{new3, v3}}) {
    if (rc != kConvOk || !isNew) continue;
    cmds.emplace_back();
    rc = BuildVolumeCommand(m_desc.name, twin.defineCopyTmpl, {v1, copy}, cmds.back());
  }
  ProcNotice notice;
  if (rc == kConvOk) rc = SendChange(cmds, notice);
  if (rc != kConvOk) {
    DisplayRecordedMsgs(rec, kTitleMirrored);
    BringWindowToTop();
    RefreshList();
    return;
  }
  if (notice.Any()) {
    notice.Show(nullptr, rec, kTitleMirrored, true, v1.c_str());
    BringWindowToTop();
  }
  RefreshList();
  Close();
}

void CDBVolAddDlg::RefreshList() {
  if (m_pView != nullptr) m_pView->RefreshObject();
}

// EndDialog does not destroy a modeless dialog, so DestroyWindow must follow. It ends in
// PostNcDestroy, which deletes the object; callers return at once.
void CDBVolAddDlg::Close() {
  EndDialog(IDOK);
  DestroyWindow();
}

// As in Close, the window must be destroyed explicitly, and the object goes with it.
void CDBVolAddDlg::OnCancel() {
  CWaitCursor wait;
  CDialog::OnCancel();
  DestroyWindow();
}

void CDBVolAddDlg::OnClose() {
  CWaitCursor wait;
  DestroyWindow();
}

// Takes the dialog off the list's register while the object still exists, so the list keeps no
// pointer to a deleted dialog.
void CDBVolAddDlg::OnDestroy() {
  if (CVrtListDoc* doc = m_pView != nullptr ? m_pView->GetListDoc() : nullptr) doc->RemoveOther(this);
  CDialog::OnDestroy();
}

// Deletes the object when the window was closed by itself; when the destructor is already running,
// the flag prevents it.
void CDBVolAddDlg::PostNcDestroy() {
  if (!m_bDeleting) delete this;
}

// An empty volume name opens the plain form, any other name the mirrored form for that set.
// Returns null without a view or when the dialog could not be kept, and the pointer must not be
// used then.
CWnd* OpenDBVolAddDlg(CVrtDBVolView* view, const std::string& volume, int item) {
  if (view == nullptr) return nullptr;
  const bool mirrored = !volume.empty();
  const dbvadd::AddDesc& d = dbvadd::AddDescOf(view->Twin().log, mirrored);
  auto* dlg = new CDBVolAddDlg(d, volume, item, view);
  if (!KeepOpenedDialog(dlg, dlg->m_nQueryResult, view)) return nullptr;
  dlg->SetWindowText(AfxLoadString(mirrored ? view->Twin().addMirroredCaption : view->Twin().addCaption));
  // The focus starts on the first field that can be typed in: volume 2 in the mirrored form,
  // volume 1 otherwise.
  if (CWnd* first = dlg->GetDlgItem(d.vol[mirrored ? 1 : 0])) first->SetFocus();
  dlg->ShowWindow(SW_SHOW);
  return dlg;
}
