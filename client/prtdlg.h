// Print-to-file dialog bases.
//
// CVrtPrtDlg (template 332) prints the rows of a list window: the derived
// dialog sets its caption and m_nRows in OnInitDialog (after the base's) and
// overrides PrintCNR, which writes the rows to the file the base opened.
// CVrtPropPrtDlg (template 256) prints the properties of one object through
// PrintProp. The bases own the file name (remembered as "prtfilename"), the
// append and format choices, open and close the file and report file errors.
//
// Row texts come from the server and the user: derived dialogs write them
// with the Prt* helpers below (or fputs), never as a printf format.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "client/helpmap.h"

class CVrtPrtDlg : public CVrtHelpDialog {
 public:
  enum { IDD = 332 };
  explicit CVrtPrtDlg(CWnd* pParent = nullptr);

  std::int16_t m_nRows = 0;        // 1 all rows, 2 the selected rows
  std::string m_strFileName;       // edit 1970, at most 300 characters
  int m_bAppend = 1;               // check box 1976
  int m_nFormat = 0;               // 0 Format print (1987), 1 Print with delimiter (1988)
  int m_nDelimiter = 0;            // space, tab, new line, comma, semicolon, other (1979-1984)
  std::string m_strOtherDelimiter; // edit 1985, at most 64 characters
  BOOL m_bFormatted = FALSE;       // set by Print to file: TRUE for Format print

  // Writes the rows (1 all, 2 selected) separated by sep; nonzero: failure
  // (logged; the dialog still closes).
  virtual std::int16_t PrintCNR(std::int16_t rows, FILE* file, const std::string& sep);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM) override { return 0; }

  // The separator of the current choices (a blank for Format print).
  std::string SeparatorText() const;

 protected:
  // Enables the delimiter controls by the format and delimiter choices.
  void UpdateDelimiterControls();
};

class CVrtPropPrtDlg : public CVrtHelpDialog {
 public:
  enum { IDD = 256 };
  // Disables the main window until OK or Cancel (or destruction).
  explicit CVrtPropPrtDlg(CWnd* pParent = nullptr);
  ~CVrtPropPrtDlg() override;

  std::string m_strFileName;  // edit 1965, at most 300 characters
  int m_bAppend = 1;          // check box 1966

  virtual std::int16_t PrintProp(FILE* file);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM) override { return 0; }

 private:
  void EnableMainWindow();
  HWND m_hDisabledMain = nullptr;
};

namespace vrt {

// The message for a file the user named that could not be opened
// (vrt::sys::OpenUserFile failed; errno as it left it): 8027 when the
// name has a character the system's character set lacks, else 8020. Both
// offer Return (correct the name) or Close.
unsigned OpenFailedMsg();

// The text as it stands (a "%" stays a "%").
void PrtWrite(FILE* file, std::string_view text);
// The text cut or padded with blanks to width (as "%-*.*s").
void PrtWritePadded(FILE* file, std::string_view text, std::size_t width);
// "label : value\n" with the label cut or padded to width.
void PrtWritePropLine(FILE* file, std::string_view label, std::size_t width,
                      std::string_view value);
// A list print: the title followed by sep; formatted, a rule of "-" as long
// as the title (an empty title: neither line); the header line (each title followed by sep, padded to its
// column's width when formatted); formatted, a rule as long as the header
// line; then each row, every cell followed by sep. Column widths start at
// their title's length and grow to the longest cell, except those marked
// in headerWidth, which keep their title's length (longer cells are cut).
// Lines end with "\n".
void PrtWriteTable(FILE* file, std::string_view title, const std::vector<std::string>& headers,
                   const std::vector<std::vector<std::string>>& rows, bool formatted,
                   std::string_view sep, const std::vector<bool>& headerWidth = {});

}  // namespace vrt
