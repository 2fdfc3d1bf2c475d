// The content listing of the selected volumes: one "Query Content" per
// volume, its rows written to the listing file as they arrive.
#include <cstring>

#include "client/cmdtmpl.h"
#include "client/conv.h"
#include "client/convsess.h"
#include "client/expimp.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "client/prtdlg.h"
#include "client/regcrit.h"
#include "kinds/pool/spvdlgs.h"
#include "kinds/pool/spvview.h"
#include "platform/app.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "platform/userfile.h"
#include "session/trace.h"

using namespace vrt;

namespace {

constexpr unsigned kMsgRequired = 8052, kMsgCloseFailed = 8083;
constexpr std::uint32_t kBoxRetryCancel = 0x20202;
constexpr UINT kStrListTitle = 563;  // "List Volume Content to File"
// The seven headings stand in the same order as the seven fields before the closing 0 in
// kContentFields and the seven columns the callback reads, so a new column has to be added in all
// three places.
constexpr UINT kContentHeaders[] = {435, 564, 434, 565, 566, 567, 568};
constexpr UINT kCritListFile = 522;  // "listfilename"
const FieldId kContentFields[] = {700, 536, 200, 960, 961, 962, 963, 0};

// Writes each content row to the dialog's file.
class CVrtSPVListCB : public CVrtCallBack {
 public:
  explicit CVrtSPVListCB(CSPVListDlg* owner) : m_pOwner(owner) {}
  short dataCallback(RespRow* row, std::intptr_t) override {
    if (row == nullptr) return 0;
    std::vector<std::string> values;
    // Each column is tried as text, then unsigned, then signed. One that is none of these still
    // adds an empty string, so later values stay under their own headings.
    for (std::size_t j = 0; j < 7; ++j) {
      std::uint32_t u = 0;
      std::int32_t s = 0;
      if (const char* t = row->Text(j)) {
        values.emplace_back(t);
      } else if (row->Unsigned(j, u)) {
        values.push_back(std::to_string(u));
      } else if (row->Signed(j, s)) {
        values.push_back(std::to_string(s));
      } else {
        values.emplace_back();
      }
    }
    m_pOwner->WriteRow(values);
    return 0;
  }

 private:
  CSPVListDlg* m_pOwner;
};

void Put(std::FILE* f, const std::string& text) { std::fwrite(text.data(), 1, text.size(), f); }

// True when the box answers 1, which OnOK takes as the wish to stay in the dialog and try the file
// again.
bool AskRetry(CWnd* owner, unsigned msg) {
  MsgRecord& rec = AppMsgRecord();
  RecordMsg(rec, kMsgKindClient, kBoxRetryCancel, msg);
  return Msgs().DisplayRecordedMsgs(owner, rec, CSPVListDlg::kTitleList) == 1;
}

}  // namespace

CSPVListDlg::CSPVListDlg(CVrtSPVView* pView) : CSPVVolumesDlg(IDD, kHelpButton, kList, pView) {
  for (int id : {kFile, kList, kAll, kFirst, kLast, kFirstCount, kLastCount, kNode, kFilespace, kDamaged, kCopied,
                 kType, kAppend}) {
    m_helpMap.AddHelpId(id, 0x80000000u + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(IDOK, 0x80000000u + 661);
  m_helpMap.AddHelpId(IDCANCEL, 0x80000000u + 3359);
  m_helpMap.AddHelpId(kHelpButton, 0x80000000u + 3289);
  for (int id : {kAll, kFirst, kLast}) MapControl(BN_CLICKED, id, [this] { OnCountChoice(); });
  MapControl(EN_UPDATE, kFirstCount, [this] { grValidateEF(this, kFirstCount, 1, m_strLastFirst, kCheckNumOnly); });
  MapControl(EN_UPDATE, kLastCount, [this] { grValidateEF(this, kLastCount, 1, m_strLastLast, kCheckNumOnly); });
  MapControl(EN_UPDATE, kNode, [this] { grValidateEF(this, kNode, 1, m_strLastNode, kCheckInclude); });
}

// Closes a listing file that is still open. OnOK sets m_pFile to null after its own fclose, so the
// file is not closed twice.
CSPVListDlg::~CSPVListDlg() {
  if (m_pFile != nullptr) std::fclose(m_pFile);
}

void CSPVListDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kFile, m_strFile);
  DDX_Text(pDX, kFilespace, m_strFilespace);
  DDX_Text(pDX, kNode, m_strNode);
  DDX_Radio(pDX, kAll, m_nCount);
  DDX_Check(pDX, kAppend, m_bAppend);
}

BOOL CSPVListDlg::OnInitDialog() {
  CVrtHelpDialog::OnInitDialog();
  m_strFile = GetListFileName();
  UpdateData(FALSE);
  SetDlgItemText(kFirstCount, "1");
  SetDlgItemText(kLastCount, "1");
  FillVolumes();
  // The last accepted texts start out equal to the "1" just put into both count fields.
  m_strLastFirst = m_strLastLast = "1";
  // Both counts start disabled, and OnCountChoice later enables the one whose radio button is
  // chosen.
  for (int id : {kFirstCount, kLastCount}) {
    if (CWnd* c = GetDlgItem(id)) c->EnableWindow(FALSE);
  }
  // Below server level 2.1 these choices are disabled. Their boxes are still filled below but
  // nothing is selected in them, so FilterOptions adds no keyword for them.
  if (IsServerDownLevel(AppSessionLink().Record(), 2, 1, 0, 0)) {
    for (int id : {3924, kDamaged, 3925, kCopied}) {
      if (CWnd* c = GetDlgItem(id)) c->EnableWindow(FALSE);
    }
  }
  for (int id : {kDamaged, kCopied}) {
    if (CComboBox* box = dynamic_cast<CComboBox*>(GetDlgItem(id))) {
      for (const char* item : {"All", "Yes", "No"}) box->AddString(item);
    }
  }
  if (CComboBox* type = dynamic_cast<CComboBox*>(GetDlgItem(kType))) {
    for (const char* item : {"All", "Backup", "Archive", "Spacemanaged"}) type->AddString(item);
    if (!AppSessionLink().Record().serverCapability(2)) {
      // The entry is looked up by its text, so its place in the box does not matter.
      const int at = type->FindStringExact(-1, "Spacemanaged");
      if (at >= 0) type->DeleteString(static_cast<UINT>(at));
    }
  }
  return TRUE;
}

void CSPVListDlg::OnCountChoice() {
  // Reads the radio group into m_nCount first, since the lines below enable the fields by its new
  // value.
  UpdateData(TRUE);
  if (CWnd* c = GetDlgItem(kFirstCount)) c->EnableWindow(m_nCount == 1);
  if (CWnd* c = GetDlgItem(kLastCount)) c->EnableWindow(m_nCount == 2);
}

// Checks the file name as well as the count. On false, focusId names the empty control for OnOK to
// focus, and options is unchanged. Choice 0 adds nothing, choice 1 with "5" adds " Count=5", and
// choice 2 with "5" adds " Count=-5".
bool CSPVListDlg::CountOption(std::string& options, int& focusId) {
  if (m_strFile.empty()) {
    focusId = kFile;
    return false;
  }
  if (m_nCount == 0) return true;
  const int id = m_nCount == 1 ? kFirstCount : kLastCount;
  const std::string count = GetDlgItemText(id);
  if (count.empty()) {
    focusId = id;
    return false;
  }
  options += " Count=" + std::string(m_nCount == 2 ? "-" : "") + count;
  return true;
}

// Only real restrictions become options: an empty value, "*" for a name and "All" or no selection
// in a box are left out. Choosing Yes under Damaged adds " Damaged=Yes".
std::string CSPVListDlg::FilterOptions() {
  std::string options;
  const auto keep = [](const std::string& v, const char* none) { return !v.empty() && v != none; };
  // Typed names go through the quoting helper: a blank or "=" cannot add a
  // keyword of its own.
  if (keep(m_strNode, "*")) BuildStringCmd(m_strNode, options, "Node");
  if (keep(m_strFilespace, "*")) BuildStringCmd(m_strFilespace, options, "Filespace");
  const std::pair<int, const char*> choices[] = {{kDamaged, "Damaged"}, {kCopied, "Copied"}, {kType, "Type"}};
  for (const auto& [id, keyword] : choices) {
    CComboBox* box = dynamic_cast<CComboBox*>(GetDlgItem(id));
    const int sel = box != nullptr ? box->GetCurSel() : CB_ERR;
    const std::string text = sel == CB_ERR ? std::string() : box->GetLBText(sel);
    if (keep(text, "All")) options += " " + std::string(keyword) + "=" + text;
  }
  return options;
}

void CSPVListDlg::WriteRow(const std::vector<std::string>& values) {
  if (m_pFile == nullptr) return;
  std::string line;
  // A tab follows every value, the last one too, so the values "A" and "3" become A, tab, 3, tab,
  // newline.
  for (const std::string& v : values) line.append(v).push_back('\t');
  line.push_back('\n');
  Put(m_pFile, line);
}

void CSPVListDlg::OnOK() {
  CWaitCursor wait;
  UpdateData(TRUE);
  const std::vector<std::string> volumes = ChosenVolumes();
  // With no volume chosen there is nothing to list, and the dialog simply closes.
  if (volumes.empty()) {
    CDialog::OnOK();
    return;
  }
  MsgRecord& rec = AppMsgRecord();
  std::string options;
  int focusId = 0;
  if (!CountOption(options, focusId)) {
    RecordMsg(rec, kMsgKindError, kBoxStyleWarning, kMsgRequired);
    if (CWnd* c = GetDlgItem(focusId)) c->SetFocus();
    DisplayRecordedMsgs(nullptr, rec, kTitleList);
    BringWindowToTop();
    return;
  }
  options += FilterOptions();
  // Every command is measured before anything is written: a command over
  // the limit is refused whole, never cut (a cut could drop the Format or
  // the Type option).
  std::vector<std::string> commands;
  // One command is built per volume in the same order, so commands[i] belongs to volumes[i] in the
  // query loop below.
  for (const std::string& volume : volumes) {
    std::string cmd = "Query Content ";
    BuildString(volume, cmd);
    cmd += options + " Format=Detailed";
    if (CheckCommandLength("CSPVListDlg::OnOK", cmd) != kConvOk) {
      DisplayRecordedMsgs(nullptr, rec, kTitleList);
      return;
    }
    commands.push_back(std::move(cmd));
  }
  // Opened only after every command has passed the length check, so a refused command leaves the
  // file untouched.
  m_pFile = vrt::sys::OpenUserFile(m_strFile, m_bAppend != 0);
  if (m_pFile == nullptr) {
    // Retry keeps the dialog open with the file name focused, and the other answer closes it.
    if (AskRetry(nullptr, OpenFailedMsg())) {
      if (CWnd* c = GetDlgItem(kFile)) c->SetFocus();
    } else {
      CDialog::OnOK();
    }
    return;
  }
  // The name is stored only once the file has opened, so a name that fails here is not remembered.
  RegWriteCriteria(kCritListFile, m_strFile.c_str());
  if (m_bAppend) Put(m_pFile, "\n" + std::string(80, '=') + "\n");
  std::string header;
  // Headings are joined by "*", so "A" and "B" give "A*B", while the rows below them are separated
  // by tabs.
  for (UINT id : kContentHeaders) header += (header.empty() ? "" : "*") + AfxLoadString(id);
  const std::string titlePrefix = AfxLoadString(kStrListTitle) + " - ";
  CVrtSPVListCB cb(this);
  std::size_t failed = 0;
  for (std::size_t i = 0; i < volumes.size(); ++i) {
    const std::string title = titlePrefix + volumes[i];
    Put(m_pFile, "\n" + title + "\n" + std::string(title.size(), '-') + "\n" + header + "\n" +
                     std::string(header.size(), '-') + "\n");
    QueryOptions opt;
    opt.noMatch = NoMatch::Fails;
    opt.poolBlocks = 2;
    // A failed volume is reported and counted, and the loop goes on, so the other volumes still
    // get their sections. The callback writes the rows through WriteRow, which needs m_pFile open
    // during this call.
    if (RunQueryCommand("CSPVListDlg::OnOK", commands[i], kContentFields, &cb, opt) != kConvOk) {
      ++failed;
      DisplayRecordedMsgs(nullptr, rec, kTitleList);
    }
  }
  // Buffered output may fail only when it is flushed here, so the result of fclose is checked. The
  // pointer is cleared whatever the result, because the stream can't be used after fclose.
  const int closed = std::fclose(m_pFile);
  m_pFile = nullptr;
  if (closed != 0 && AskRetry(this, kMsgCloseFailed)) {
    if (CWnd* c = GetDlgItem(kFile)) c->SetFocus();
    return;
  }
  // After any failed query the dialog stays open with its choices, though the listing file is
  // already closed.
  if (failed == 0) CDialog::OnOK();
}
