// Field checks: the character sets that names, patterns and numbers typed
// by the administrator are kept to before they go into server commands.
//
// Three mechanisms share the sets:
//  - the character checks grNumOnlyInEF ... grCharCheckInMIncludeEF (one
//    character of a text) and the check kinds built on them, also used by
//    the remembered-criteria readers (regcrit.h);
//  - the typing check grValidateEF, called from a field's change
//    notification: only the characters just typed are checked, and a refused
//    one brings the previous text back with a beep;
//  - the data-exchange pairs DDX_/DDV_CharCheck... and the keystroke
//    filtering edit controls CNumOnlyEdit ... CCharCheckIncludeEdit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/controls.h"

class CDataExchange;

namespace vrt {

inline constexpr char kNameChars[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.-+&";
inline constexpr char kNameWildChars[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.-+&*?";
inline constexpr char kNameWildCommaChars[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_,.-+&*?";
inline constexpr char kDigitChars[] = "0123456789";
inline constexpr char kDigitStarChars[] = "0123456789*";

// Check kinds of grValidateEF and of the criteria readers.
enum CheckKind : int {
  kCheckNone = 0,           // any other number: anything goes
  kCheckNumOnly = 1,        // digits
  kCheckNumSplat = 2,       // digits and "*"
  kCheckNumRange = 3,       // digits; the number within min..max
  kCheckName = 4,           // name characters
  kCheckNoSpace = 5,        // anything but a blank
  kCheckInclude = 6,        // name characters, "*" and "?"
  kCheckMInclude = 7,       // name characters, ",", "*" and "?"
  kCheckNumSplatRange = 8,  // digits and "*"; the number within min..max, or "*"
};

// Control kind of grValidateEF: the edit part of a combo box; anything else
// is an edit field.
inline constexpr int kCtrlComboEdit = 2;

// Does one character pass the per-character check of a kind?
bool CharPassesKind(char c, int kind);
// Does every character of text pass the per-character check of a kind?
bool TextPassesKind(std::string_view text, int kind);
// Whether a name (typed, or taken from a list row) may go into a command as
// an object's name: not empty and only name characters (kind 4).
bool IsCommandName(std::string_view name);
// A character below 32 or DEL.
bool HasControlChar(std::string_view text);
// The number of the text's leading digits (0 when there are none); a value
// too large for 64 bits stays at the largest.
std::int64_t LeadingNumber(std::string_view text);
// The whole-text condition of kinds 3 and 8 (other kinds: always true).
bool WholeTextPasses(std::string_view text, int kind, std::int64_t min, std::int64_t max);

// The length of the common beginning of the two texts.
int GetFirstDiffPos(std::string_view oldText, std::string_view newText);
// Aligning the texts at their ends and walking back while they agree (at
// most the shorter length): the index in the old text of the first
// disagreeing character, or -1 when the whole old text is the end of the new.
int GetChangedEnd(std::string_view oldText, std::string_view newText);

// The rule of the typing check without the control: was newText, reached
// from the accepted lastText, accepted? start and oldEnd tell which part of
// lastText to select when it comes back.
struct TypingVerdict {
  bool unchanged = false;
  bool accepted = false;
  int start = 0;   // first typed character
  int oldEnd = 0;  // last changed character of the old text
};
TypingVerdict CheckTyping(std::string_view lastText, std::string_view newText, int kind,
                          std::int64_t min, std::int64_t max);

}  // namespace vrt

// ---- the character checks: 0 allowed, 1 refused -----------------------------
// Position -1, or one beyond the end, means the last character; an empty
// text gives 0.
int grNumOnlyInEF(const char* text, int pos);
int grNumSplatInEF(const char* text, int pos);
int grCharCheckInEF(const char* text, int pos);
int grNoSpaceInEF(const char* text, int pos);
int grCharCheckInIncludeEF(const char* text, int pos);
int grCharCheckInMIncludeEF(const char* text, int pos);

// The typing check of a field of a dialog (see TypingVerdict): 0 when the
// control's new text is accepted (lastText becomes it), 8 when it is refused
// (beep, lastText put back with the changed part selected) or unchanged.
int grValidateEF(CWnd* pDlg, int nIDC, int ctrlKind, std::string& lastText, int kind,
                 long min = 0, long max = 0);

// ---- data-exchange pairs ----------------------------------------------------
// The exchange moves the text between control and member; the validation
// (called right after the exchange of the same field) limits the field to
// maxLen when showing, and when taking refuses an empty required text
// (message 8052) or a character outside the pair's set (message 8050).
void DDX_Required(CDataExchange* pDX, int nIDC, std::string& value);
void DDV_Required(CDataExchange* pDX, const std::string& value, BOOL bRequired, int maxLen);
void DDX_CharCheck(CDataExchange* pDX, int nIDC, std::string& value);
void DDV_CharCheck(CDataExchange* pDX, const std::string& value, BOOL bRequired, int maxLen);
void DDX_CharCheckInclude(CDataExchange* pDX, int nIDC, std::string& value);
void DDV_CharCheckInclude(CDataExchange* pDX, const std::string& value, BOOL bRequired,
                          int maxLen);
void DDX_NoSpace(CDataExchange* pDX, int nIDC, std::string& value);
void DDV_NoSpace(CDataExchange* pDX, const std::string& value, BOOL bRequired, int maxLen);
void DDX_NumSplat(CDataExchange* pDX, int nIDC, std::string& value);
void DDV_NumSplat(CDataExchange* pDX, const std::string& value, BOOL bRequired, int maxLen);
void DDX_NumOnly(CDataExchange* pDX, int nIDC, std::string& value);
void DDV_NumOnly(CDataExchange* pDX, const std::string& value, BOOL bRequired, int maxLen);

// ---- keystroke-filtering edit controls --------------------------------------
// Bind with DDX_Control or SubclassDlgItem. Control characters and the
// class's set pass; any other key (typed or pasted) is dropped with the
// exclamation beep.
class CFilterEdit : public CEdit {
 public:
  explicit CFilterEdit(int kind) : m_kind(kind) {}
  void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;

 private:
  int m_kind;
};

class CNumOnlyEdit : public CFilterEdit {
 public:
  CNumOnlyEdit() : CFilterEdit(vrt::kCheckNumOnly) {}
};
class CNumSplatEdit : public CFilterEdit {
 public:
  CNumSplatEdit() : CFilterEdit(vrt::kCheckNumSplat) {}
};
class CCharCheckEdit : public CFilterEdit {
 public:
  CCharCheckEdit() : CFilterEdit(vrt::kCheckName) {}
};
class CCharCheckIncludeEdit : public CFilterEdit {
 public:
  CCharCheckIncludeEdit() : CFilterEdit(vrt::kCheckInclude) {}
};
class CNoSpaceEdit : public CFilterEdit {
 public:
  CNoSpaceEdit() : CFilterEdit(vrt::kCheckNoSpace) {}
};
