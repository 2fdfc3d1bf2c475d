// The database and recovery log windows: two property windows held by the
// component tree, on one base that a descriptor drives. The base shows the
// figures of the detail query on read-only pages, refreshes (F5, View >
// Refresh Now, after each modal dialog), prints, and gates its pages and
// commands by server level; each window adds its one changeable page and
// its Apply: the database its backup trigger, the recovery log its mode.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "client/cmdtmpl.h"
#include "client/treesheet.h"
#include "platform/combobox.h"
#include "platform/spin.h"

namespace dblog {

// How a figure shows: a signed or unsigned number, a text as sent, a date
// and time.
enum class FigureKind { Int, Unsigned, Text, Date };

// One read-only field of a page: its control, the query that fills it
// (0: the detail query, 1: the backup trigger query) and the position in
// that query's field list; its label and unit for the print.
struct Figure {
  int control;
  int query;
  std::size_t pos;
  FigureKind kind;
  const char* label;
  const char* unit;  // null: none
};

struct PageDesc {
  UINT label;      // tab label string
  UINT tmpl;       // page template
  std::span<const Figure> figures;
  bool upLevel;    // only against servers at level 2.1 or later
};

struct WindowDesc {
  const char* name;  // method names in the log
  UINT tmpl;
  UINT menu;
  UINT caption;      // caption string, set by the opener
  UINT bigIcon;
  CVrtSheetDlg::Buttons buttons;
  vrt::QueryId detail;     // the detail query
  std::span<const PageDesc> pages;
  std::span<const int> printOrder;  // figure controls, in the print's order
  std::span<const UINT> removedDownLevel;  // menu commands gone below 2.1
  std::span<const UINT> removedUpLevel;    // menu commands gone from 2.1
  UINT refreshCmd;
  UINT helpGeneral, helpTask;
  std::span<const UINT> helpCommands;      // menu commands with 0x10000 + id
};

// A page of figures: read-only texts filled from the query rows.
class CFigurePage : public CVrtSheetPage {
 public:
  CFigurePage(UINT tmpl, std::span<const Figure> figures);
  std::span<const Figure> m_figures;
  std::vector<std::string> m_values;  // one per figure
  // Takes the figures of query q from the row; a null value leaves the
  // figure as it was.
  void Fill(int q, const vrt::RespRow& row);
  void DoDataExchange(CDataExchange* pDX) override;
};

// The text of a figure cell, or false for a null cell.
bool FigureText(const vrt::RespRow& row, std::size_t j, FigureKind kind, std::string& out);
// The code of a status cell: its first byte (a number's low byte, a digit
// text's number); -1 for a null cell.
int StatusCode(const vrt::RespRow& row, std::size_t j);

class CDBLogPropDlg : public CVrtTreeSheet {
 public:
  CDBLogPropDlg(const WindowDesc& desc, CWnd** holder);
  ~CDBLogPropDlg() override;

  const WindowDesc& Desc() const { return m_desc; }
  // Whether the server is below level 2.1 (fewer pages, no Apply).
  bool DownLevel() const { return m_bDownLevel; }

  void ShowFilled() override;
  void OnRefresh() override;
  std::string PrintCaption() const override;
  void PrintTo(FILE* file) override;
  // The page holding a figure control, or null.
  CFigurePage* FigurePageOf(int control) const;
  // The print's lines of the kind's own page (after the figures of the
  // pages before it).
  virtual void PrintOwnPage(FILE* file);

 protected:
  void CreatePages() override;
  short serverCmd() override;
  ApplyResult BuildAndSend(CVrtCmdSequence&) override { return ApplyResult::Stopped; }
  bool ApplyAllowed() const override { return !m_bDownLevel; }
  // The queries after the detail query, against servers at 2.1 or later.
  virtual short QueryUpLevel() { return vrt::kConvOk; }
  // The kind's own page (made in page order at its place) or null.
  virtual CPropertyPage* MakeOwnPage(const PageDesc& page) = 0;
  // Before and after the members go to the controls on a refresh.
  virtual void BeforeRefreshTransfer() {}
  virtual void AfterRefreshTransfer() {}
  void FillFigures(int q, const vrt::RespRow& row);
  // Puts every page's members into its controls.
  void TransferAll();

  const WindowDesc& m_desc;
  bool m_bDownLevel;

 private:
  std::unique_ptr<CVrtSheetRowCB> m_pCB;
};

// Writes one print line: label cut or padded to 51 characters, " : ",
// the value, a blank and the unit when there is one.
void PrintFigureLine(FILE* file, const std::string& label, const std::string& value, const char* unit);

}  // namespace dblog

// ---- the database window ------------------------------------------------------------

namespace dblog::ids {
inline constexpr UINT kDBDlg = 193, kDBMenu = 166;
inline constexpr int kDBTab = 1750, kDBReset = 1751, kDBPrint = 1752, kDBHelp = 1753, kApply = 1002;
inline constexpr UINT kDBPg4 = 183;
inline constexpr int kTrigBox = 1808, kTrigEnabled = 1806, kTrigDisabled = 1807, kTrigPct = 1814,
                     kTrigPctSpin = 1816, kTrigFull = 1818, kTrigIncr = 1819, kTrigNum = 1815, kTrigNumSpin = 1817;
inline constexpr UINT kCmdBackup = 33120, kCmdDump = 33123, kCmdExtend = 33121, kCmdReduce = 32906,
                      kCmdDBRefresh = 32894;
inline constexpr UINT kDBRDlg = 317, kDBRMenu = 168;
inline constexpr int kDBRTab = 1845, kDBRReset = 1848, kDBRPrint = 1846, kDBRHelp = 1847;
inline constexpr UINT kDBRPg3 = 203;
inline constexpr int kModeBox = 3599, kModeNormal = 3600, kModeRollForward = 3601;
inline constexpr UINT kCmdLogExtend = 33099, kCmdLogReduce = 33100, kCmdLogRefresh = 33119;
}  // namespace dblog::ids

// The backup trigger page.
class CDBPropPg4 : public CVrtSheetPage {
 public:
  CDBPropPg4();
  int m_nLogMode = 0;
  int m_nTrigState = 0;
  std::string m_strLastPct, m_strLastNum;
  std::string m_strFullClass;  // of the defined trigger
  std::string m_strIncrClass;
  bool m_bReady = false;
  CSpinButtonCtrl m_spinNum, m_spinPct;
  CComboBox m_listIncr, m_listFull;
  int m_nRadio = -1;  // 0 Enabled, 1 Disabled
  int m_nPct = 0;
  int m_nNum = 0;
  std::string m_strSelFull, m_strSelIncr;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void EnableTriggerControls(bool on);
  // No trigger defined: Disabled, 50 percent, 6 incremental backups.
  void SetNoTrigger();
};

class CDBPropDlg : public dblog::CDBLogPropDlg {
 public:
  explicit CDBPropDlg(CWnd** holder);
  CDBPropPg4* Pg4() const { return m_pPg4; }
  void OnApply() override;
  void OnReset() override;
  void ShowFilled() override;
  void PrintOwnPage(FILE* file) override;

 protected:
  short QueryUpLevel() override;
  CPropertyPage* MakeOwnPage(const dblog::PageDesc& page) override;
  void BeforeRefreshTransfer() override;
  void AfterRefreshTransfer() override;

 private:
  void SelectTriggerClasses();
  void OnBackup();
  void OnDump();
  CDBPropPg4* m_pPg4 = nullptr;
  // Whether Enabled was checked when the refresh began: the classes are
  // selected again by the button as the user left it.
  bool m_bEnabledAtRefresh = false;
  std::unique_ptr<CVrtSheetRowCB> m_pDCCB, m_pStatusCB, m_pTrigCB;
};

// The recovery log mode page.
class CDBRPropPg3 : public dblog::CFigurePage {
 public:
  CDBRPropPg3();
  int m_nLogMode = 0;
  int m_nStatus = 0;
  int m_nRadio = -1;  // 0 Normal, 1 Roll forward
  void DoDataExchange(CDataExchange* pDX) override;
};

class CDBRPropDlg : public dblog::CDBLogPropDlg {
 public:
  explicit CDBRPropDlg(CWnd** holder);
  CDBRPropPg3* Pg3() const { return m_pPg3; }
  void OnApply() override;
  void PrintOwnPage(FILE* file) override;

 protected:
  short QueryUpLevel() override;
  CPropertyPage* MakeOwnPage(const dblog::PageDesc& page) override;

 private:
  CDBRPropPg3* m_pPg3 = nullptr;
  std::unique_ptr<CVrtSheetRowCB> m_pStatusCB;
};

// Registers the resources of both windows and their dialogs, and the
// tree's makers of the two windows.
void RegisterDBLogKind();
