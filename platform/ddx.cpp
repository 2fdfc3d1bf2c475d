/*
 * Carries single values between dialog members and controls, one call per control, with the
 * direction read from the shared CDataExchange. Each exchange first prepares its control, which
 * records the id and whether it counts as an edit; CDialog::UpdateData reads both after a failure
 * to place the focus, and DDV_MaxChars reads them to find its control. Text is parsed completely
 * before a member is written, so refused input leaves that member as it was. Failures leave by
 * exception, which skips the rest of the caller's DoDataExchange, while members written earlier
 * keep their new values.
 */
#include "platform/ddx.h"

#include <cerrno>
#include <cstdlib>
#include <strings.h>

#include "platform/controls.h"
#include "platform/msgbox.h"
#include "platform/wndimpl.h"

using namespace vrt::gui;

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

HWND CDataExchange::PrepareCtrl(int nIDC) {
  CWnd* ctl = m_pDlgWnd ? m_pDlgWnd->GetDlgItem(nIDC) : nullptr;
  m_idLastControl = nIDC;
  // Cleared for each control, since UpdateData casts the last control to CEdit and selects its
  // text when this is set.
  m_bEditLastControl = FALSE;
  if (ctl == nullptr) {
    // A template without the control is a program error: stop the exchange.
    Fail();
  }
  return ctl->m_hWnd;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
  HWND h = PrepareCtrl(nIDC);
  // Set only after PrepareCtrl, which resets the flag.
  m_bEditLastControl = TRUE;
  return h;
}

void CDataExchange::Fail() { throw CUserException{}; }

namespace {

CWnd* Ctl(CDataExchange* pDX, int nIDC, bool edit) {
  HWND h = edit ? pDX->PrepareEditCtrl(nIDC) : pDX->PrepareCtrl(nIDC);
  return CWnd::FromHandle(h);
}

// Strips spaces and tabs at both ends only: " 12 " gives a = 1, b = 2 and so "12". Blank text
// comes back empty, which the number parsers refuse.
std::string Trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// Accepts a whole decimal number within lo..hi, both included; out is written only on success.
bool ParseSigned(const std::string& text, long long lo, long long hi, long long& out) {
  std::string t = Trimmed(text);
  if (t.empty()) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would reject
  // good input.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(t.c_str(), &end, 10);
  // The end check refuses trailing text: "12a" stops at 'a', not at the terminator.
  if (errno != 0 || end == nullptr || *end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool ParseUnsigned(const std::string& text, unsigned long long hi, unsigned long long& out) {
  std::string t = Trimmed(text);
  // strtoull accepts a minus sign and wraps the result, so "-18446744073709551615" would otherwise
  // pass as 1.
  if (t.empty() || t[0] == '-') return false;
  errno = 0;
  char* end = nullptr;
  unsigned long long v = std::strtoull(t.c_str(), &end, 10);
  if (errno != 0 || end == nullptr || *end != '\0' || v > hi) return false;
  out = v;
  return true;
}

// A value shown in a control: its text is set only when it differs from
// the text there, so that the same value leaves the control as it is (its
// selection kept, no change notified).
void ShowText(CWnd* c, const std::string& text) {
  if (c->GetWindowText() != text) c->SetWindowText(text);
}

// The message box is closed before the exception starts, so the focus UpdateData then sets goes to
// the refused control.
[[noreturn]] void FailWith(CDataExchange* pDX, const std::string& message) {
  AfxMessageBox(message, MB_ICONEXCLAMATION);
  pDX->Fail();
}

template <class T>
void TextSigned(CDataExchange* pDX, int nIDC, T& value, long long lo, long long hi) {
  CWnd* c = Ctl(pDX, nIDC, true);
  if (pDX->m_bSaveAndValidate) {
    long long v = 0;
    if (!ParseSigned(c->GetWindowText(), lo, hi, v)) FailWith(pDX, "Please enter an integer.");
    // Lossless as long as the caller's lo and hi lie within the range of T.
    value = static_cast<T>(v);
  } else {
    ShowText(c, std::to_string(value));
  }
}

template <class T>
void TextUnsigned(CDataExchange* pDX, int nIDC, T& value, unsigned long long hi) {
  CWnd* c = Ctl(pDX, nIDC, true);
  if (pDX->m_bSaveAndValidate) {
    unsigned long long v = 0;
    if (!ParseUnsigned(c->GetWindowText(), hi, v)) FailWith(pDX, "Please enter a positive integer.");
    value = static_cast<T>(v);
  } else {
    ShowText(c, std::to_string(value));
  }
}

bool IsEdit(CWnd* c) { return c != nullptr && strcasecmp(c->GetClassName().c_str(), WC_EDIT) == 0; }

}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, std::string& value) {
  CWnd* c = Ctl(pDX, nIDC, true);
  if (pDX->m_bSaveAndValidate)
    value = c->GetWindowText();
  else
    ShowText(c, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { TextSigned(pDX, nIDC, value, INT32_MIN, INT32_MAX); }
// Held to 32 bits even where long is 64 bits wide; the unsigned long overload does the same.
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { TextSigned(pDX, nIDC, value, INT32_MIN, INT32_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) { TextSigned(pDX, nIDC, value, INT16_MIN, INT16_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { TextUnsigned(pDX, nIDC, value, UINT32_MAX); }
void DDX_Text(CDataExchange* pDX, int nIDC, unsigned long& value) { TextUnsigned(pDX, nIDC, value, UINT32_MAX); }

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
  CWnd* c = Ctl(pDX, nIDC, true);
  if (pDX->m_bSaveAndValidate) {
    std::string t = Trimmed(c->GetWindowText());
    char* end = nullptr;
    errno = 0;
    double v = t.empty() ? 0 : std::strtod(t.c_str(), &end);
    // An empty field is refused, not read as 0, and a value out of range such as "1e999" is caught
    // through errno.
    if (t.empty() || errno != 0 || end == nullptr || *end != '\0') FailWith(pDX, "Please enter a number.");
    value = v;
  } else {
    // to_string writes six decimals: 2.5 becomes "2.500000" and is cut to "2.5", while 100 becomes
    // "100.000000", then "100." and finally "100".
    std::string s = std::to_string(value);
    // Drop trailing zeros of the fraction.
    if (s.find('.') != std::string::npos) {
      while (!s.empty() && s.back() == '0') s.pop_back();
      if (!s.empty() && s.back() == '.') s.pop_back();
    }
    ShowText(c, s);
  }
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  CWnd* c = Ctl(pDX, nIDC, false);
  if (pDX->m_bSaveAndValidate) {
    value = static_cast<int>(c->SendMessage(BM_GETCHECK));
  } else {
    // Values outside 0..2 show as unchecked.
    int v = value < 0 || value > 2 ? 0 : value;
    c->SendMessage(BM_SETCHECK, static_cast<WPARAM>(v));
  }
}

// Only radio buttons are counted, so other controls inside the group do not shift the index. With
// the third radio button checked the value is 2; loading -1, or an index past the end, unchecks
// them all.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  CWnd* first = Ctl(pDX, nIDC, false);
  // The group: the first button and its siblings up to the next group start.
  CWnd* parent = first->GetParent();
  std::vector<CWnd*> group;
  bool inGroup = false;
  for (CWnd* w : parent ? parent->GetChildren() : std::vector<CWnd*>{}) {
    // Tested before WS_GROUP, because the first button normally carries that style itself and
    // would end the group at once.
    if (w == first) {
      inGroup = true;
    } else if (inGroup && (w->GetStyle() & WS_GROUP)) {
      break;
    }
    if (!inGroup) continue;
    if (strcasecmp(w->GetClassName().c_str(), WC_BUTTON) != 0) continue;
    DWORD t = w->GetStyle() & BS_TYPEMASK;
    if (t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON) group.push_back(w);
  }
  if (pDX->m_bSaveAndValidate) {
    value = -1;
    for (size_t i = 0; i < group.size(); ++i)
      if (group[i]->SendMessage(BM_GETCHECK) != 0) {
        value = static_cast<int>(i);
        break;
      }
  } else {
    for (size_t i = 0; i < group.size(); ++i)
      group[i]->SendMessage(BM_SETCHECK, static_cast<int>(i) == value ? 1 : 0);
  }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // Runs in both directions, so a control already bound must be passed over here. The last control
  // is then left unchanged too.
  if (rControl.m_hWnd != nullptr && IsWindow(rControl.m_hWnd)) return;
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!rControl.SubclassWindow(h)) pDX->Fail();
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  // The cast is unchecked: nIDC must name a list box.
  auto* lb = static_cast<CListBox*>(Ctl(pDX, nIDC, false));
  if (pDX->m_bSaveAndValidate)
    index = lb->GetCurSel();
  else
    lb->SetCurSel(index);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, std::string& value) {
  auto* lb = static_cast<CListBox*>(Ctl(pDX, nIDC, false));
  if (pDX->m_bSaveAndValidate) {
    int i = lb->GetCurSel();
    value = i >= 0 ? lb->GetText(i) : std::string();
  } else {
    // Text that is not in the list clears the selection, so the previous one does not remain.
    if (lb->SelectString(-1, value) == LB_ERR) lb->SetCurSel(-1);
  }
}

// Must directly follow the DDX call for the same control, as it finds the control through the last
// id prepared.
void DDV_MaxChars(CDataExchange* pDX, const std::string& value, int nChars) {
  CWnd* c = pDX->m_pDlgWnd ? pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl) : nullptr;
  if (!pDX->m_bSaveAndValidate) {
    if (pDX->m_bEditLastControl && IsEdit(c)) static_cast<CEdit*>(c)->LimitText(nChars);
    return;
  }
  // Characters, not bytes: the text is UTF-8.
  int count = 0;
  for (unsigned char ch : value)
    if ((ch & 0xC0) != 0x80) ++count;
  if (count > nChars) FailWith(pDX, "Enter no more than " + std::to_string(nChars) + " characters.");
}

// Both bounds are allowed, and nothing is checked while loading controls. The value arrives by
// copy, so a member already written by its DDX call keeps the refused number.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
    FailWith(pDX, "Enter an integer between " + std::to_string(minVal) + " and " + std::to_string(maxVal) + ".");
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
  if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
    FailWith(pDX, "Enter an integer between " + std::to_string(minVal) + " and " + std::to_string(maxVal) + ".");
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
  if (pDX->m_bSaveAndValidate && (value < minVal || value > maxVal))
    FailWith(pDX, "Enter an integer between " + std::to_string(minVal) + " and " + std::to_string(maxVal) + ".");
}
