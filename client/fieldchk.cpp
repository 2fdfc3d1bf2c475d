/*
 * Decides which characters and numbers a field may hold, and enforces that while the user types
 * and when a dialog's data is exchanged. CharPassesKind turns a kind into a set, and the typing
 * check, the position checks, the validation and the key filter all end there. CheckTyping works
 * on texts alone; grValidateEF adds the control, reading the new text and then either remembering
 * it or putting the old one back. The caller keeps the last accepted text between calls.
 */
#include "client/fieldchk.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "client/msgrec.h"
#include "platform/combobox.h"
#include "platform/ddx.h"
#include "platform/msgbox.h"

namespace vrt {

namespace {

// strchr also finds the terminator of the set, so without the test for NUL a zero character would
// count as a member.
bool InSet(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool CharPassesKind(char c, int kind) {
  switch (kind) {
    case kCheckNumOnly:
    case kCheckNumRange:
      return IsDigit(c);
    case kCheckNumSplat:
    case kCheckNumSplatRange:
      return IsDigit(c) || c == '*';
    case kCheckName:
      return InSet(c, kNameChars);
    case kCheckNoSpace:
      return c != ' ';
    case kCheckInclude:
      return InSet(c, kNameWildChars);
    case kCheckMInclude:
      return InSet(c, kNameWildCommaChars);
    default:
      return true;
  }
}

// An empty text passes under every kind, so IsCommandName and ValidateField test for emptiness
// themselves.
bool TextPassesKind(std::string_view text, int kind) {
  return std::all_of(text.begin(), text.end(), [kind](char c) { return CharPassesKind(c, kind); });
}

bool IsCommandName(std::string_view name) { return !name.empty() && TextPassesKind(name, kCheckName); }

bool HasControlChar(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, bytes from 128 up are negative and would count as below 32 without the
    // cast.
    const auto u = static_cast<unsigned char>(c);
    return u < 32 || u == 127;
  });
}

std::int64_t LeadingNumber(std::string_view text) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  std::int64_t n = 0;
  for (char c : text) {
    if (!IsDigit(c)) break;
    const int d = c - '0';
    // n * 10 + d fits exactly when n is at most (kMax - d) / 10, so the test comes before the
    // multiplication. Once n is kMax, further digits leave it there.
    n = n > (kMax - d) / 10 ? kMax : n * 10 + d;
  }
  return n;
}

bool WholeTextPasses(std::string_view text, int kind, std::int64_t min, std::int64_t max) {
  // A lone star has no number to compare. Otherwise only leading digits count: "5*" is compared as
  // 5.
  if (kind == kCheckNumSplatRange && text == "*") return true;
  if (kind != kCheckNumRange && kind != kCheckNumSplatRange) return true;
  const std::int64_t n = LeadingNumber(text);
  return n >= min && n <= max;
}

int GetFirstDiffPos(std::string_view oldText, std::string_view newText) {
  const std::size_t n = std::min(oldText.size(), newText.size());
  std::size_t i = 0;
  while (i < n && oldText[i] == newText[i]) ++i;
  return static_cast<int>(i);
}

int GetChangedEnd(std::string_view oldText, std::string_view newText) {
  const std::size_t n = std::min(oldText.size(), newText.size());
  std::size_t k = 0;
  while (k < n && oldText[oldText.size() - 1 - k] == newText[newText.size() - 1 - k]) ++k;
  return static_cast<int>(oldText.size() - k) - 1;
}

TypingVerdict CheckTyping(std::string_view lastText, std::string_view newText, int kind,
                          std::int64_t min, std::int64_t max) {
  TypingVerdict v;
  if (newText == lastText) {
    v.unchanged = true;
    return v;
  }
  // Clearing the field is accepted before the bounds are looked at, even when 0 lies outside
  // min..max.
  if (newText.empty()) {
    v.accepted = true;
    return v;
  }
  v.start = GetFirstDiffPos(lastText, newText);
  v.oldEnd = GetChangedEnd(lastText, newText);
  // The common end must not reach back into the common beginning ("aa" to
  // "aaa"), or the typed character would escape the check.
  const int oldEnd = std::max(v.oldEnd, v.start - 1);
  // Carries the end of the changed part over to the new text; end is exclusive. "12" to "1x2" has
  // start 1 and oldEnd 0, so end is 0 + 3 - 2 + 1 = 2 and only "x" is checked. A pure deletion
  // leaves nothing to check.
  const int end = oldEnd + static_cast<int>(newText.size()) - static_cast<int>(lastText.size()) + 1;
  bool typed = false;
  for (int i = v.start; i < end && i < static_cast<int>(newText.size()); ++i) {
    typed = true;
    if (!CharPassesKind(newText[static_cast<std::size_t>(i)], kind)) return v;
  }
  // Kind 3 keeps its bounds after a deletion too, kind 8 only when a character came in. With
  // 10..99, shortening "12" to "1" is refused under kind 3 and accepted under kind 8.
  if ((kind == kCheckNumRange || (kind == kCheckNumSplatRange && typed)) &&
      !WholeTextPasses(newText, kind, min, max)) {
    return v;
  }
  v.accepted = true;
  return v;
}

}  // namespace vrt

// ---- character checks -------------------------------------------------------

namespace {

int CheckAt(const char* text, int pos, int kind) {
  if (text == nullptr || *text == '\0') return 0;
  const int len = static_cast<int>(std::strlen(text));
  // The text is not empty here, so len - 1 is a valid index.
  if (pos < 0 || pos >= len) pos = len - 1;
  return vrt::CharPassesKind(text[pos], kind) ? 0 : 1;
}

}  // namespace

int grNumOnlyInEF(const char* text, int pos) { return CheckAt(text, pos, vrt::kCheckNumOnly); }
int grNumSplatInEF(const char* text, int pos) { return CheckAt(text, pos, vrt::kCheckNumSplat); }
int grCharCheckInEF(const char* text, int pos) { return CheckAt(text, pos, vrt::kCheckName); }
int grNoSpaceInEF(const char* text, int pos) { return CheckAt(text, pos, vrt::kCheckNoSpace); }
int grCharCheckInIncludeEF(const char* text, int pos) {
  return CheckAt(text, pos, vrt::kCheckInclude);
}
int grCharCheckInMIncludeEF(const char* text, int pos) {
  return CheckAt(text, pos, vrt::kCheckMInclude);
}

// ---- typing check -----------------------------------------------------------

int grValidateEF(CWnd* pDlg, int nIDC, int ctrlKind, std::string& lastText, int kind, long min,
                 long max) {
  if (pDlg == nullptr) return 8;
  CWnd* ctrl = pDlg->GetDlgItem(nIDC);
  if (ctrl == nullptr) return 8;
  const std::string now = ctrl->GetWindowText();
  const vrt::TypingVerdict v = vrt::CheckTyping(lastText, now, kind, min, max);
  if (v.unchanged) return 8;
  if (v.accepted) {
    // The accepted text becomes the base of the next comparison, so each field needs its own
    // lastText.
    lastText = now;
    return 0;
  }
  Beep(1000, 200);
  // The selection below counts positions in the old text, so that text has to be back first.
  ctrl->SetWindowText(lastText);
  // The end is exclusive. When "11" to "111" is refused, start is 2 and oldEnd is -1; the maximum
  // keeps the end from falling before the start and leaves just the caret at 2.
  const int selEnd = std::max(v.start, v.oldEnd + 1);
  if (ctrlKind == vrt::kCtrlComboEdit) {
    if (auto* combo = dynamic_cast<CComboBox*>(ctrl)) combo->SetEditSel(v.start, selEnd);
  } else if (auto* edit = dynamic_cast<CEdit*>(ctrl)) {
    edit->SetSel(v.start, selEnd);
  }
  return 8;
}

// ---- data-exchange pairs ----------------------------------------------------

namespace {

void ValidateField(CDataExchange* pDX, const std::string& value, BOOL bRequired, int maxLen,
                   int kind) {
  if (!pDX->m_bSaveAndValidate) {
    // m_idLastControl names the field exchanged last, so another exchange in between would put the
    // limit on the wrong control. A maxLen of 0 sets no limit.
    if (pDX->m_bEditLastControl && maxLen > 0) {
      if (auto* edit = dynamic_cast<CEdit*>(pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl))) {
        edit->LimitText(maxLen);
      }
    }
    return;
  }
  unsigned msg = 0;
  if (value.empty()) {
    if (bRequired) msg = 8052;
  } else if (!vrt::TextPassesKind(value, kind)) {
    msg = 8050;
  }
  if (msg == 0) return;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  vrt::RecordMsg(rec, vrt::kMsgKindClient, vrt::kBoxStyleWarning, msg);
  vrt::Msgs().DisplayRecordedMsgs(pDX->m_pDlgWnd, rec, vrt::kTitleNone);
  // Comes after the message because in MFC Fail throws and abandons the rest of the exchange.
  pDX->Fail();
}

}  // namespace

void DDX_Required(CDataExchange* pDX, int nIDC, std::string& value) { DDX_Text(pDX, nIDC, value); }
void DDV_Required(CDataExchange* pDX, const std::string& value, BOOL bRequired, int maxLen) {
  // kCheckNone lets each character through, so only emptiness can be refused here.
  ValidateField(pDX, value, bRequired, maxLen, vrt::kCheckNone);
}
void DDX_CharCheck(CDataExchange* pDX, int nIDC, std::string& value) { DDX_Text(pDX, nIDC, value); }
void DDV_CharCheck(CDataExchange* pDX, const std::string& value, BOOL bRequired, int maxLen) {
  ValidateField(pDX, value, bRequired, maxLen, vrt::kCheckName);
}
void DDX_CharCheckInclude(CDataExchange* pDX, int nIDC, std::string& value) {
  DDX_Text(pDX, nIDC, value);
}
void DDV_CharCheckInclude(CDataExchange* pDX, const std::string& value, BOOL bRequired,
                          int maxLen) {
  ValidateField(pDX, value, bRequired, maxLen, vrt::kCheckInclude);
}
void DDX_NoSpace(CDataExchange* pDX, int nIDC, std::string& value) { DDX_Text(pDX, nIDC, value); }
void DDV_NoSpace(CDataExchange* pDX, const std::string& value, BOOL bRequired, int maxLen) {
  ValidateField(pDX, value, bRequired, maxLen, vrt::kCheckNoSpace);
}
void DDX_NumSplat(CDataExchange* pDX, int nIDC, std::string& value) { DDX_Text(pDX, nIDC, value); }
void DDV_NumSplat(CDataExchange* pDX, const std::string& value, BOOL bRequired, int maxLen) {
  ValidateField(pDX, value, bRequired, maxLen, vrt::kCheckNumSplat);
}
void DDX_NumOnly(CDataExchange* pDX, int nIDC, std::string& value) { DDX_Text(pDX, nIDC, value); }
void DDV_NumOnly(CDataExchange* pDX, const std::string& value, BOOL bRequired, int maxLen) {
  ValidateField(pDX, value, bRequired, maxLen, vrt::kCheckNumOnly);
}

// ---- keystroke filters ------------------------------------------------------

void CFilterEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
  bool pass;
  // Backspace and the Ctrl key combinations arrive as codes below 32; filtering them would disable
  // editing and the clipboard keys.
  if (nChar < 32) {
    pass = true;
  } else if (nChar > 126) {
    // Only the blank-free set admits characters beyond ASCII.
    pass = m_kind == vrt::kCheckNoSpace && nChar != 127;
  } else {
    // nChar is within 32..126 here, so the cast to char loses nothing.
    pass = vrt::CharPassesKind(static_cast<char>(nChar), m_kind);
  }
  if (pass) {
    CEdit::OnChar(nChar, nRepCnt, nFlags);
  } else {
    MessageBeep(MB_ICONEXCLAMATION);
  }
}
