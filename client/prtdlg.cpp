/*
 * Writes list rows or one object's properties to a file the user names, from two dialogs. Both
 * OnOK handlers take the same path: TakeFileName turns back an empty field, UpdateData moves the
 * controls into the members, and PrintToFile opens, fills and closes the file, calling PrintCNR or
 * PrintProp for the content. Its PrintEnd result decides whether the dialog stays or how it ends.
 * A name that opened is stored as a criterion, and OnInitDialog offers it again through
 * GetPrintFileName. The Prt functions at the end format text for such writers.
 */
#include "client/prtdlg.h"

#include <algorithm>
#include <cerrno>
#include <functional>

#include "client/msgrec.h"
#include "client/regcrit.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/userfile.h"
#include "session/trace.h"

namespace {

constexpr int kEditFile = 1970;
constexpr int kCheckAppend = 1976;
constexpr int kRadioFormat = 1987;
constexpr int kRadioDelimited = 1988;
constexpr int kGroupDelimiter = 1978;
constexpr int kRadioSpace = 1979;
constexpr int kRadioOther = 1984;
constexpr int kEditOther = 1985;
constexpr int kHelpPrt = 1971;

constexpr int kEditPropFile = 1965;
constexpr int kCheckPropAppend = 1966;
constexpr int kHelpProp = 1969;

constexpr unsigned kMsgEmptyField = 8052;
constexpr unsigned kMsgOpenFailed = 8020;
constexpr unsigned kMsgNameNotWritable = 8027;
constexpr unsigned kMsgCloseFailed = 8083;
constexpr unsigned kTitlePrintList = 8949;
constexpr unsigned kTitlePrintProp = 8948;
constexpr std::uint32_t kBoxRetryCancel = 0x20202;
constexpr std::size_t kMaxFileName = 300;
constexpr std::size_t kMaxSeparator = 128;

// Asks about a file error; TRUE when the user chose to correct the name.
bool AskRetry(CDialog& dlg, unsigned msg, unsigned title) {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  vrt::RecordMsg(rec, vrt::kMsgKindClient, kBoxRetryCancel, msg);
  // 1 is IDOK. A result of 0, when nothing could be shown, therefore counts as giving up, so a
  // failing display cannot keep the user in a retry.
  return vrt::Msgs().DisplayRecordedMsgs(&dlg, rec, title) == 1;
}

// The file name from its field; empty shows message 8052 with the focus on
// the field.
bool TakeFileName(CDialog& dlg, int editId, unsigned title, bool raise) {
  // Read from the control itself, because UpdateData has not run yet and m_strFileName may still
  // hold the earlier name.
  std::string name = dlg.GetDlgItemText(editId);
  if (!name.empty()) return true;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  vrt::RecordMsg(rec, vrt::kMsgKindClient, vrt::kBoxStyleWarning, kMsgEmptyField);
  if (CWnd* edit = dlg.GetDlgItem(editId)) edit->SetFocus();
  if (raise) dlg.BringWindowToTop();
  vrt::Msgs().DisplayRecordedMsgs(&dlg, rec, title);
  return false;
}

// Stay keeps the dialog open, Printed leads to CDialog::OnOK and GaveUp to CDialog::OnCancel.
// Printed does not promise complete output: a nonzero result of the writer is only logged, and
// declining the retry after a failed close also ends as Printed.
enum class PrintEnd { Stay, Printed, GaveUp };

// Opens, prints and closes the file; after a file error the user chooses to
// correct the name (the dialog stays) or to give up.
PrintEnd PrintToFile(CDialog& dlg, int editId, unsigned title, const std::string& fileName,
                 bool append, bool ruler, const char* method, const char* callee,
                 const std::function<std::int16_t(FILE*)>& print) {
  FILE* file = vrt::sys::OpenUserFile(fileName, append);
  if (file == nullptr) {
    // OpenFailedMsg reads errno as the failed open left it, so no call that may change errno can
    // go between the open and this line.
    if (AskRetry(dlg, vrt::OpenFailedMsg(), title)) {
      if (CWnd* edit = dlg.GetDlgItem(editId)) edit->SetFocus();
      return PrintEnd::Stay;
    }
    return PrintEnd::GaveUp;
  }
  // Stored only once the file is open, so a name that failed to open does not replace the
  // remembered one.
  RegWriteCriteria(vrt::kCritPrtFileName, fileName.c_str());
  // Sets an appended print apart from what the file already holds. The list dialog passes its
  // formatted flag as ruler, so delimited output gets no such line among its data; the property
  // dialog always asks for it.
  if (append && ruler) vrt::PrtWrite(file, "\n" + std::string(80, '=') + "\n");
  const std::int16_t rc = print(file);
  if (rc != 0) vrt::LogFailure(vrt::AppMsgRecord(), TRACE_SRC, method, callee, rc);
  // Buffered text may reach the disk only here, so a full disk can first show up as a failed
  // close. The stream is gone either way: a retry opens the file anew and, with append on, writes
  // after whatever already arrived.
  if (std::fclose(file) != 0 && AskRetry(dlg, kMsgCloseFailed, title)) {
    if (CWnd* edit = dlg.GetDlgItem(editId)) edit->SetFocus();
    return PrintEnd::Stay;
  }
  return PrintEnd::Printed;
}

}  // namespace

// ---- CVrtPrtDlg -------------------------------------------------------------

CVrtPrtDlg::CVrtPrtDlg(CWnd* pParent) : CVrtHelpDialog(IDD, pParent, kHelpPrt) {
  static const CVrtHelpMap::Pair kPairs[] = {
      {kEditFile, 0x80000DA6},       {kCheckAppend, 0x80000DA4}, {kRadioFormat, 0x800007C3},
      {kRadioDelimited, 0x800007C4}, {kRadioSpace, 0x800007BB}, {1980, 0x800007BC},
      {1981, 0x800007BD},            {1982, 0x800007BE},        {1983, 0x800007BF},
      {kRadioOther, 0x800007C0},     {kEditOther, 0x800007C1},  {IDOK, 0x800007A8},
      {IDCANCEL, 0x800007A9},        {kHelpPrt, 0x800007B3}};
  for (const auto& p : kPairs) m_helpMap.AddHelpId(p.ctrlId, p.helpId);
  // Relies on the six delimiter buttons having consecutive numbers, 1979 to 1984. Choosing any of
  // them or a format button recomputes what is enabled.
  for (int id = kRadioSpace; id <= kRadioOther; ++id) {
    MapControl(BN_CLICKED, static_cast<UINT>(id), [this] { UpdateDelimiterControls(); });
  }
  MapControl(BN_CLICKED, kRadioFormat, [this] { UpdateDelimiterControls(); });
  MapControl(BN_CLICKED, kRadioDelimited, [this] { UpdateDelimiterControls(); });
}

std::int16_t CVrtPrtDlg::PrintCNR(std::int16_t, FILE*, const std::string&) { return 0; }

void CVrtPrtDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kEditFile, m_strFileName);
  DDV_MaxChars(pDX, m_strFileName, static_cast<int>(kMaxFileName));
  DDX_Check(pDX, kCheckAppend, m_bAppend);
  DDX_Radio(pDX, kRadioFormat, m_nFormat);
  // The value is the button's position in its group: 1979 gives 0, 1982 gives 3 and 1984 gives 5.
  // SeparatorText switches on these positions, so reordering the buttons changes the separators.
  DDX_Radio(pDX, kRadioSpace, m_nDelimiter);
  DDX_Text(pDX, kEditOther, m_strOtherDelimiter);
  DDV_MaxChars(pDX, m_strOtherDelimiter, 64);
}

BOOL CVrtPrtDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_strFileName = vrt::GetPrintFileName();
  // Moves the stored name into the edit field and sets the buttons from the members. It has to
  // come before UpdateDelimiterControls, which reads the buttons.
  UpdateData(FALSE);
  UpdateDelimiterControls();
  return TRUE;
}

void CVrtPrtDlg::UpdateDelimiterControls() {
  // Asks the buttons and not m_nFormat or m_nDelimiter: a click does not run UpdateData, so the
  // members are out of date until OK.
  const bool delimited = IsDlgButtonChecked(kRadioDelimited) != 0;
  for (int id = kGroupDelimiter; id <= kRadioOther; ++id) {
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(delimited ? TRUE : FALSE);
  }
  if (CWnd* other = GetDlgItem(kEditOther)) {
    // The edit field needs both choices, delimited print and the "other" button, so it is left out
    // of the loop above.
    other->EnableWindow(delimited && IsDlgButtonChecked(kRadioOther) != 0 ? TRUE : FALSE);
  }
}

std::string CVrtPrtDlg::SeparatorText() const {
  if (m_nFormat == 0) return " ";
  switch (m_nDelimiter) {
    case 1:
      return "\t";
    case 2:
      return "\n";
    case 3:
      return ",";
    case 4:
      return ";";
    case 5:
      // "Other" with nothing typed falls back to a blank, which keeps neighbouring cells from
      // running together.
      if (m_strOtherDelimiter.empty()) return " ";
      return m_strOtherDelimiter.substr(0, kMaxSeparator);
    default:
      return " ";
  }
}

void CVrtPrtDlg::OnOK() {
  CWaitCursor wait;
  if (!TakeFileName(*this, kEditFile, kTitlePrintList, false)) return;
  // A failed exchange, such as a name over 300 characters, leaves the dialog open with nothing
  // written.
  if (!UpdateData(TRUE)) return;
  // Set before PrintToFile so that an overriding PrintCNR can already read it while it writes.
  m_bFormatted = m_nFormat == 0 ? TRUE : FALSE;
  const std::string sep = SeparatorText();
  const PrintEnd end = PrintToFile(*this, kEditFile, kTitlePrintList, m_strFileName,
                                   m_bAppend != 0, m_bFormatted != 0, "CVrtPrtDlg::OnOK",
                                   "PrintCNR", [&](FILE* f) { return PrintCNR(m_nRows, f, sep); });
  // Stay matches neither test, so the dialog remains open for a corrected name.
  if (end == PrintEnd::Printed) CDialog::OnOK();
  if (end == PrintEnd::GaveUp) CDialog::OnCancel();
}

// ---- CVrtPropPrtDlg ---------------------------------------------------------

CVrtPropPrtDlg::CVrtPropPrtDlg(CWnd* pParent) : CVrtHelpDialog(IDD, pParent, kHelpProp) {
  m_helpMap.AddHelpId(kEditPropFile, 0x80000DA6);
  m_helpMap.AddHelpId(kCheckPropAppend, 0x80000DA4);
  m_helpMap.AddHelpId(IDOK, 0x800007AF);
  m_helpMap.AddHelpId(IDCANCEL, 0x800007B0);
  m_helpMap.AddHelpId(kHelpProp, 0x800007B1);
  // The main window is disabled from construction on, not from the time the dialog appears. The
  // handle is kept only when there was a window to disable, and the destructor covers a dialog
  // that was never ended by OK or Cancel.
  if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetSafeHwnd() != nullptr) {
    main->EnableWindow(FALSE);
    m_hDisabledMain = main->GetSafeHwnd();
  }
}

CVrtPropPrtDlg::~CVrtPropPrtDlg() { EnableMainWindow(); }

void CVrtPropPrtDlg::EnableMainWindow() {
  // The main window may have been destroyed meanwhile, hence IsWindow. Clearing the handle turns
  // later calls into no-ops, which matters because OnOK, OnCancel and the destructor can all come
  // through here for one dialog.
  if (m_hDisabledMain != nullptr && IsWindow(m_hDisabledMain)) ::EnableWindow(m_hDisabledMain, TRUE);
  m_hDisabledMain = nullptr;
}

std::int16_t CVrtPropPrtDlg::PrintProp(FILE*) { return 0; }

void CVrtPropPrtDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, kEditPropFile, m_strFileName);
  DDV_MaxChars(pDX, m_strFileName, static_cast<int>(kMaxFileName));
  DDX_Check(pDX, kCheckPropAppend, m_bAppend);
}

BOOL CVrtPropPrtDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_strFileName = vrt::GetPrintFileName();
  UpdateData(FALSE);
  return TRUE;
}

void CVrtPropPrtDlg::OnOK() {
  CWaitCursor wait;
  if (!TakeFileName(*this, kEditPropFile, kTitlePrintProp, true)) return;
  if (!UpdateData(TRUE)) return;
  const PrintEnd end = PrintToFile(*this, kEditPropFile, kTitlePrintProp, m_strFileName,
                                   m_bAppend != 0, true, "CVrtPropPrtDlg::OnOK", "PrintProp",
                                   [this](FILE* f) { return PrintProp(f); });
  if (end == PrintEnd::Stay) return;
  // The main window is enabled before the dialog ends: Windows cannot activate a disabled window,
  // and would otherwise pass activation elsewhere when the dialog closes.
  EnableMainWindow();
  if (end == PrintEnd::Printed) CDialog::OnOK();
  if (end == PrintEnd::GaveUp) CDialog::OnCancel();
}

void CVrtPropPrtDlg::OnCancel() {
  EnableMainWindow();
  CDialog::OnCancel();
}

// ---- writing ----------------------------------------------------------------

namespace vrt {

unsigned OpenFailedMsg() { return errno == EILSEQ ? kMsgNameNotWritable : kMsgOpenFailed; }

void PrtWrite(FILE* file, std::string_view text) {
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), file);
}

void PrtWritePadded(FILE* file, std::string_view text, std::size_t width) {
  // With width 5, "abcdefg" is written as "abcde" and "ab" as "ab" with three blanks.
  text = text.substr(0, width);
  PrtWrite(file, text);
  if (text.size() < width) PrtWrite(file, std::string(width - text.size(), ' '));
}

void PrtWritePropLine(FILE* file, std::string_view label, std::size_t width,
                      std::string_view value) {
  PrtWritePadded(file, label, width);
  PrtWrite(file, " : ");
  PrtWrite(file, value);
  PrtWrite(file, "\n");
}

void PrtWriteTable(FILE* file, std::string_view title, const std::vector<std::string>& headers,
                   const std::vector<std::vector<std::string>>& rows, bool formatted,
                   std::string_view sep, const std::vector<bool>& headerWidth) {
  std::vector<std::size_t> widths;
  for (const std::string& h : headers) widths.push_back(h.size());
  for (const auto& row : rows) {
    // Only columns that have a header count; cells beyond them are neither measured here nor
    // written by line().
    for (std::size_t c = 0; c < row.size() && c < widths.size(); ++c) {
      if (c < headerWidth.size() && headerWidth[c]) continue;
      widths[c] = std::max(widths[c], row[c].size());
    }
  }
  auto line = [&](const std::vector<std::string>& cells) {
    // Runs over the headers and not the cells, so a short row is filled up with empty cells and
    // every line has the same number of separators.
    for (std::size_t c = 0; c < headers.size(); ++c) {
      const std::string_view cell = c < cells.size() ? std::string_view(cells[c]) : "";
      if (formatted) {
        PrtWritePadded(file, cell, widths[c]);
      } else {
        PrtWrite(file, cell);
      }
      PrtWrite(file, sep);
    }
    PrtWrite(file, "\n");
  };
  if (!title.empty()) {
    PrtWrite(file, title);
    PrtWrite(file, sep);
    PrtWrite(file, "\n");
    if (formatted) PrtWrite(file, std::string(title.size(), '-') + "\n");
  }
  line(headers);
  if (formatted) {
    // Each cell is followed by sep, the last one too, so sep counts once per column. Headers
    // "Node" and "Id" with a row "SERVER1", "7" and a blank as sep give widths 7 and 2 and a rule
    // of 2 + 9 = 11 dashes.
    std::size_t total = headers.size() * sep.size();
    for (std::size_t w : widths) total += w;
    PrtWrite(file, std::string(total, '-') + "\n");
  }
  for (const auto& row : rows) line(row);
}

}  // namespace vrt
