/*
 * Sends an activate or validate command for each selected policy set, gathers the answers and
 * shows them. OnOK drives the run: it opens the output file if one is asked for, sends the
 * commands through SendActivateOrValidateCmd, writes the gathered lines and then lists them in
 * CVrtPSmsgDlg. The lines live in a CPSResults local to OnOK, which the results dialog only refers
 * to. The mode given at construction selects the table of captions, command verb and help numbers.
 * Messages pass through the application's shared record, which is reset once an answer has been
 * stored.
 */
#include "kinds/policy/psact.h"

#include <algorithm>

#include "client/cmdtmpl.h"
#include "client/conv.h"
#include "client/expimp.h"
#include "client/msgsvc.h"
#include "client/prtdlg.h"
#include "kinds/policy/psview.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "platform/userfile.h"
#include "session/trace.h"

using namespace psact::ids;
using namespace vrt::policy;

namespace {

constexpr std::uint32_t kBoxRetryCancel = 0x30202;
constexpr unsigned kLogOutOfMemory = 25069;

// Holds what differs between the two modes. The tables below fill it by position, so a field added
// or moved here must be matched in both kActivateTexts and kValidateTexts.
struct ModeTexts {
  const char* caption;
  const char* button;
  const char* verb;
  unsigned title;
  UINT resultsCaption;
  DWORD helpRun, helpHelp;
  DWORD helpContext;
  DWORD msgHelpList, msgHelpOk, msgHelpHelp;
  DWORD msgHelpContext;
};

constexpr ModeTexts kActivateTexts{"Policy Sets - Activate", "&Activate", "ACTIVATE POlicyset", kTitleActivate,
                                   kStrActResults, 0x80000fd1, 0x80000da5, 131387, 0x80000dcb, 0x80000fd5,
                                   0x80000dca, 131388};
constexpr ModeTexts kValidateTexts{"Policy Sets - Validate", "&Validate", "VALIDATE POlicyset", kTitleValidate,
                                   kStrValResults, 0x80000fd3, 0x80000fd4, 135122, 0x80000ff3, 0x80000fd7,
                                   0x80000fd8, 135126};

const ModeTexts& Texts(CPSActDlg::Mode mode) { return mode == CPSActDlg::kActivate ? kActivateTexts : kValidateTexts; }

// Keeps every non-empty line of a list in results; false when one was not kept.
bool KeepLines(CPSResults& results, const vrt::MsgNode* head) {
  // Blank lines are skipped and do not count as failures. The walk ends at the first line that
  // does not fit, so the rest of that answer is dropped.
  for (const vrt::MsgNode* n = head; n != nullptr; n = n->next) {
    if (n->text == nullptr || n->text[0] == '\0') continue;
    if (!results.Add(n->text)) return false;
  }
  return true;
}

}  // namespace

// ---- the results --------------------------------------------------------------------

bool CPSResults::Add(const std::string& line) {
  // Each line costs its length plus one, and the min keeps the unsigned subtraction from wrapping.
  // With a budget of 10, two lines of 3 characters use 8; a third needs 4, only 2 are left, and it
  // is refused.
  if (line.size() + 1 > m_budget - std::min(m_used, m_budget)) return false;
  std::string kept = line;
  std::replace(kept.begin(), kept.end(), '~', ' ');
  m_used += kept.size() + 1;
  m_lines.push_back(std::move(kept));
  return true;
}

bool CPSResults::Write(FILE* file) const {
  for (const std::string& line : m_lines) {
    if (std::fwrite(line.data(), 1, line.size(), file) != line.size() || std::fputc('\n', file) == EOF) return false;
  }
  return std::ferror(file) == 0;
}

// ---- Activate and Validate ----------------------------------------------------------

CPSActDlg::CPSActDlg(CVrtPSView* pView, Mode mode)
    : CVrtHelpDialog(kActDlg, nullptr, kActHelp), m_pView(pView), m_nMode(mode) {
  // Only the help numbers common to both modes are set here; OnInitDialog adds those of the run
  // and help buttons from the mode's texts.
  m_helpMap.AddHelpId(kActPrint, 0x80000da3);
  m_helpMap.AddHelpId(kActFile, 0x80000da6);
  m_helpMap.AddHelpId(kActAppend, 0x80000da4);
  m_helpMap.AddHelpId(IDCANCEL, 0x800007b0);
  MapControl(BN_CLICKED, kActPrint, [this] { EnableFile(IsDlgButtonChecked(kActPrint) == BST_CHECKED); });
}

unsigned CPSActDlg::Title() const { return Texts(m_nMode).title; }

void CPSActDlg::EnableFile(bool on) {
  for (int id : {kActFileLabel, kActFile, kActAppend}) {
    if (CWnd* c = GetDlgItem(id)) c->EnableWindow(on ? TRUE : FALSE);
  }
}

// OnOK reads the controls directly, so these members mainly supply the values that OnInitDialog
// shows at the start.
void CPSActDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Check(pDX, kActPrint, m_bPrint);
  DDX_Text(pDX, kActFile, m_strFileName);
  DDX_Check(pDX, kActAppend, m_bAppend);
}

BOOL CPSActDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const ModeTexts& t = Texts(m_nMode);
  m_strCaption = t.caption;
  SetWindowText(m_strCaption);
  if (CWnd* run = GetDlgItem(IDOK)) run->SetWindowText(t.button);
  m_helpMap.AddHelpId(IDOK, t.helpRun);
  m_helpMap.AddHelpId(kActHelp, t.helpHelp);
  if (auto* e = dynamic_cast<CEdit*>(GetDlgItem(kActFile))) e->LimitText(static_cast<int>(kMaxFileName));
  UpdateData(FALSE);
  // The members have just been copied into the controls, so m_bPrint gives the starting state.
  // Later clicks go through the handler mapped in the constructor.
  EnableFile(m_bPrint != 0);
  return TRUE;
}

void CPSActDlg::OnHelp() { WinHelp(Texts(m_nMode).helpContext, HELP_CONTEXT); }

void CPSActDlg::OnOK() {
  CWaitCursor wait;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  m_bSucceeded = false;
  CPSResults results(m_resultsBudget);
  const bool print = IsDlgButtonChecked(kActPrint) == BST_CHECKED;
  FILE* file = nullptr;
  if (print) {
    const std::string name = GetDlgItemText(kActFile).substr(0, kMaxFileName);
    if (name.empty()) {
      vrt::RecordMsg(rec, vrt::kMsgKindError, vrt::kBoxStyleWarning, kMsgRequired);
      if (CWnd* e = GetDlgItem(kActFile)) e->SetFocus();
      vrt::DisplayRecordedMsgs(this, rec, kTitleActivate);
      return;
    }
    const bool append = IsDlgButtonChecked(kActAppend) == BST_CHECKED;
    // The file is opened before any command goes out, so a name that cannot be opened is found
    // while nothing has yet been sent to the server.
    file = vrt::sys::OpenUserFile(name, append);
    if (file == nullptr) {
      vrt::RecordMsg(rec, vrt::kMsgKindError, kBoxRetryCancel, vrt::OpenFailedMsg());
      // An answer of 1 keeps the dialog open at the file name; any other answer closes it with no
      // command sent.
      if (vrt::DisplayRecordedMsgs(this, rec, Title()) == 1) {
        if (CWnd* e = GetDlgItem(kActFile)) e->SetFocus();
        return;
      }
      EndDialog(IDOK);
      return;
    }
  }
  bool notKept = false;
  SendActivateOrValidateCmd(results, notKept);
  if (notKept) {
    // The internal error of the store that ran out, then what it means.
    vrt::Msgs().RecordIntErr(rec);
    vrt::RecordMsg(rec, vrt::kMsgKindError, vrt::kBoxStyleWarning, kMsgNotKept);
    vrt::DisplayRecordedMsgs(this, rec, Title());
  }
  if (file != nullptr) {
    // The file holds exactly the lines kept; a file that refused them is
    // reported, never passed over.
    const bool written = results.Write(file);
    // fclose comes first in the test so that the file is closed even after a failed write. Its
    // result counts as well, because buffered text may fail to reach the disk only at the close.
    if (std::fclose(file) != 0 || !written) {
      vrt::RecordMsg(rec, vrt::kMsgKindError, vrt::kBoxStyleWarning, kMsgWriteFailed);
      vrt::DisplayRecordedMsgs(this, rec, Title());
    }
  }
  if (!results.Empty()) {
    // The dialog keeps a reference to the lines, not a copy, so results must outlive it; here the
    // dialog's scope ends first.
    CVrtPSmsgDlg dlg(this, results.Lines(), m_nMode, m_pView);
    dlg.DoModal();
  }
  EndDialog(IDOK);
  if (m_nMode == kActivate && m_bSucceeded && m_pView != nullptr) m_pView->RefreshObject();
}

void CPSActDlg::SendActivateOrValidateCmd(CPSResults& results, bool& notKept) {
  if (m_pView == nullptr) return;
  // The names first: nothing sent may change the list under the walk.
  std::vector<std::pair<std::string, std::string>> sets;
  for (int item : m_pView->SelectedItems()) {
    if (const CVrtRow* row = m_pView->RowOfItem(item)) {
      sets.emplace_back(row->Text(kPSColDomain), row->Text(kPSColSet));
    }
  }
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  for (const auto& [domain, set] : sets) {
    const short rc = BuildAndSendActValCmd(results, domain, set, notKept);
    // A set whose command fails is reported and logged, and the walk goes on with the next one.
    if (rc != vrt::kConvOk) {
      vrt::DisplayRecordedMsgs(this, rec, kTitleActivate);
      vrt::LogFailure(rec, TRACE_SRC, "CPSActDlg::SendActivateOrValidateCmd", "BuildAndSendActValCmd", rc);
    }
  }
}

short CPSActDlg::BuildAndSendActValCmd(CPSResults& results, const std::string& domain, const std::string& set,
                                       bool& notKept) {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const std::string cmd =
      std::string(Texts(m_nMode).verb) + " " + vrt::QuoteValue(domain) + " " + vrt::QuoteValue(set);
  if (vrt::CheckCommandLength("CPSActDlg::BuildAndSendActValCmd", cmd) != vrt::kConvOk) return vrt::kConvFailed;
  const short rc = vrt::SendAndReadServerCmd(vrt::AppConv(), cmd, 1, 1, rec);
  const vrt::MsgNode* lines = nullptr;
  if (rc == vrt::kConvOk) {
    // Only a kConvOk answer counts as a success. Answers with serverRc 11 keep their lines without
    // setting this, so a run made up of them alone does not refresh the list.
    m_bSucceeded = true;
    lines = rec.serverMsgs;
  } else if (rec.serverRc == 11) {
    // An answer all the same: its lines are results.
    lines = rec.serverMsgs != nullptr ? rec.serverMsgs : rec.recorded;
  } else {
    vrt::LogFailure(rec, TRACE_SRC, "CPSActDlg::BuildAndSendActValCmd", "SendAndReadServerCmd", rc);
    return vrt::kConvFailed;
  }
  // Running out of room is not a failed command: the flag is raised for OnOK to report once after
  // the run, and kConvOk is still returned.
  if (!KeepLines(results, lines)) {
    vrt::LogMsgs(rec, TRACE_SRC, false, kLogOutOfMemory, "CPSActDlg::StoreServerMsgsInMemory");
    vrt::LogFailure(rec, TRACE_SRC, "CPSActDlg::BuildAndSendActValCmd", "StoreServerMsgsInMemory", vrt::kConvFailed);
    notKept = true;
  }
  // The lines belong to rec, so it may be reset only after KeepLines has copied their text. The
  // failing returns above leave it filled for the caller to show.
  vrt::Msgs().DestroyMsgsAndInit(rec);
  return vrt::kConvOk;
}

// ---- the results dialog -------------------------------------------------------------

CVrtPSmsgDlg::CVrtPSmsgDlg(CWnd* pParent, const std::vector<std::string>& lines, CPSActDlg::Mode mode,
                           CVrtPSView* pView)
    : CVrtHelpDialog(kMsgDlg, pParent, kMsgHelp), m_pView(pView), m_lines(lines), m_nMode(mode) {}

BOOL CVrtPSmsgDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const ModeTexts& t = Texts(m_nMode);
  m_strCaption = AfxLoadString(t.resultsCaption);
  SetWindowText(m_strCaption);
  m_helpMap.AddHelpId(kMsgList, t.msgHelpList);
  m_helpMap.AddHelpId(IDOK, t.msgHelpOk);
  m_helpMap.AddHelpId(kMsgHelp, t.msgHelpHelp);
  if (auto* list = dynamic_cast<CListBox*>(GetDlgItem(kMsgList))) {
    const std::string* longest = nullptr;
    for (const std::string& line : m_lines) {
      list->AddString(line);
      if (longest == nullptr || line.size() > longest->size()) longest = &line;
    }
    // The longest line can be scrolled into view whole.
    if (longest != nullptr) list->SetHorizontalExtent(list->GetTextExtent(*longest));
  }
  return TRUE;
}

void CVrtPSmsgDlg::OnOK() {
  CWaitCursor wait;
  CDialog::OnOK();
}

void CVrtPSmsgDlg::OnHelp() { WinHelp(Texts(m_nMode).msgHelpContext, HELP_CONTEXT); }
