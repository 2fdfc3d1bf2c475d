// The copy groups' Properties and Add sheets, one set of pages and two
// sheet bases for both twins: a twin is a table of its control ids and
// texts (CGSheetDesc) plus its own command text.
//
// Apply sends one "UPDate CO" with the keywords of the changed pages and
// COMMIT; Add sends "Define CO" and COMMIT. The limits (versions and days)
// are "No limit" fields: a digits edit with its range and a No-limit
// check box (CNoLimitField).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "client/prtdlg.h"
#include "client/sheetbase.h"
#include "kinds/policy/cgview.h"

class CComboBox;

namespace vrt::policy {

// A digits field with its range, its labels and (check != 0) its No-limit
// check box.
struct NoLimitIds {
  int edit = 0, label = 0, range = 0, check = 0;
  int min = 0, max = 9999;
  const char* fallback = "";  // sent when the edit is blank
  int printLabel = 0;         // the control whose text labels it in the print
  const char* keyword = "";   // its keyword in the commands (" RETVer")
  std::size_t field = 0;      // its position in the detail row
  std::size_t column = 0;     // the list column that shows it (0: none)
};

struct CGGeneralIds {
  UINT tmpl;
  int labels[7];
  int edits[7];
};
struct CGNamesIds {
  UINT tmpl;
  int labels[4];
  int combos[3];  // domain, policy set, class
  int group;      // the copy group's name (read-only)
};
struct CGCopyPg2Ids {
  UINT tmpl;
  int modeGroup, modeFirst;      // 0: no copy mode
  int serialGroup, serialFirst;  // four buttons from serialFirst
  int initialMode, initialSerial;
};
struct CGCopyPg3Ids {
  UINT tmpl;
  int freqLabel;
  NoLimitIds freq;  // check 0; read-only when !freqEditable
  bool freqEditable;
  const char* initialFreq;
  std::span<const NoLimitIds> limits;
  int headerGroup;  // printed alone before the limits (0: none)
  int destLabel, dest;
};
struct CGSheetDesc {
  UINT dlg;
  CVrtSheetDlg::Buttons buttons;
  UINT tabLabels[3];
  const CGGeneralIds* general;  // Properties
  const CGNamesIds* names;      // Add
  const CGCopyPg2Ids* pg2;
  const CGCopyPg3Ids* pg3;
  UINT captionId;   // Properties: the suffix after the key; Add: the caption
  UINT icon;
  std::size_t printWidth;
};

// The sheets of each twin.
const CGSheetDesc& ACGPropDesc();
const CGSheetDesc& ACGAddDesc();
const CGSheetDesc& BCGPropDesc();
const CGSheetDesc& BCGAddDesc();

// The keywords and print texts of the two radio groups.
std::string ModeKeyword(int index);
std::string SerialKeyword(int index);

}  // namespace vrt::policy

// A "No limit" field: its text and check as loaded (what Reset shows
// again), and the last text the typing check accepted.
class CNoLimitField {
 public:
  explicit CNoLimitField(const vrt::policy::NoLimitIds& ids, std::string initial = {});
  const vrt::policy::NoLimitIds& Ids() const { return m_ids; }

  int m_bNoLimit = 0;      // as loaded
  std::string m_strValue;  // as loaded
  std::string m_strLast;   // the typing check's restore point

  // Typing and the check box raise the page's modified flag through changed.
  void Map(CVrtSheetPage* page, std::function<void()> changed);
  // Loaded from a detail row: "No Limit", or a number.
  void Load(const vrt::RespRow& row);
  // The controls show the loaded value (the edit, label and range enabled
  // unless No limit is checked).
  void Show(CVrtSheetPage* page, CDataExchange* pDX);
  // The controls' state follows the check box.
  void EnableFor(CVrtSheetPage* page) const;
  bool NoLimitChecked(const CVrtSheetPage* page) const;
  // As sent: "Nolimit", the edit's text, or the fallback for a blank one.
  std::string Value(const CVrtSheetPage* page) const;
  // As printed: "No limit" or the edit's text.
  std::string PrintValue(const CVrtSheetPage* page) const;

 private:
  vrt::policy::NoLimitIds m_ids;
};

class CCGGeneralPg : public CVrtSheetPage {
 public:
  explicit CCGGeneralPg(const vrt::policy::CGGeneralIds& ids);
  const vrt::policy::CGGeneralIds& Ids() const { return m_ids; }
  // Policy domain, policy set, class, group, copy type, last update by, when.
  std::string m_str[7];
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  const vrt::policy::CGGeneralIds& m_ids;
};

class CCGNamesPg : public CVrtSheetPage {
 public:
  explicit CCGNamesPg(const vrt::policy::CGNamesIds& ids);
  const vrt::policy::CGNamesIds& Ids() const { return m_ids; }
  std::string m_strPick[3] = {"STANDARD", "STANDARD", "STANDARD"};  // selected on opening
  std::string m_strGroup = "STANDARD";
  CComboBox* Combo(int i) const;
  // The selected name of combo i ("" without a selection).
  std::string Picked(int i) const;
  void DoDataExchange(CDataExchange* pDX) override;
  // Selects the entries that begin with the names to pick.
  void SelectPicks();

 private:
  const vrt::policy::CGNamesIds& m_ids;
};

class CCGCopyPg2 : public CVrtSheetPage {
 public:
  explicit CCGCopyPg2(const vrt::policy::CGCopyPg2Ids& ids);
  const vrt::policy::CGCopyPg2Ids& Ids() const { return m_ids; }
  int m_nMode, m_nSerial;
  // The checked buttons (-1: none).
  int CheckedMode() const;
  int CheckedSerial() const;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  const vrt::policy::CGCopyPg2Ids& m_ids;
};

class CCGCopyPg3 : public CVrtSheetPage {
 public:
  explicit CCGCopyPg3(const vrt::policy::CGCopyPg3Ids& ids);
  const vrt::policy::CGCopyPg3Ids& Ids() const { return m_ids; }
  CNoLimitField m_freq;
  std::vector<CNoLimitField> m_limits;
  std::string m_strDest;  // as loaded
  CComboBox* Dest() const;
  // The selected pool ("" without a selection).
  std::string PickedDest() const;
  void SelectDest();
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  const vrt::policy::CGCopyPg3Ids& m_ids;
};

// The values of pages 2 and 3 as a command sends them.
struct CGValues {
  std::string mode, serial, freq, dest;
  std::vector<std::string> limits;
  std::vector<bool> noLimit;
};

// What the Properties and Add sheets share: the pages filled from a
// detail row, the values read from them, the properties print.
class CCGSheetBase : public CVrtSheetDlg {
 public:
  CCGSheetBase(const vrt::policy::CGSheetDesc& sd, const std::string& name, CVrtCGView* pView);
  const vrt::policy::CGSheetDesc& SheetDesc() const { return m_sheet; }
  CCGCopyPg2* Pg2() const { return static_cast<CCGCopyPg2*>(Page(1)); }
  CCGCopyPg3* Pg3() const { return static_cast<CCGCopyPg3*>(Page(2)); }
  bool Backup() const { return m_bBackup; }

 protected:
  // Pages 2 and 3 from the group's detail row.
  void LoadCopyPages(const vrt::RespRow& row);
  // Page 2's keywords (withPg2) and page 3's values (withPg3); false, with
  // the internal error recorded, when no pool is chosen.
  bool ReadValues(bool withPg2, bool withPg3, CGValues& v);
  // The storage pool names into page 3's list ("nothing matched": none).
  short QueryPools(const char* method);
  void AddHelpIds();

  const vrt::policy::CGSheetDesc& m_sheet;
  bool m_bBackup;
  std::unique_ptr<vrt::CVrtCallBack> m_pPoolCB;
};

class CCGPropDlg : public CCGSheetBase {
 public:
  // Made with its window (hidden) and queried; the opener closes it when
  // FirstQueryResult() is not 0, else calls ShowFilled().
  CCGPropDlg(const vrt::policy::CGSheetDesc& sd, const vrt::policy::CGNames& names, int item, CVrtCGView* pView);

  CCGGeneralPg* Pg1() const { return static_cast<CCGGeneralPg*>(Page(0)); }
  const vrt::policy::CGNames& Names() const { return m_names; }
  void ShowFilled();
  void OnReset() override;
  void OnPrint() override;

 protected:
  void CreatePages() override;
  short serverCmd() override;
  ApplyResult BuildAndSend(CVrtCmdSequence& seq) override;
  void OnApplied() override;
  // The update's text: the fixed part with the four names, then the
  // changed pages' keywords.
  virtual std::string UpdateCommand(const CGValues& v, bool pg2, bool pg3) const = 0;

  vrt::policy::CGNames m_names;
  std::unique_ptr<vrt::CVrtCallBack> m_pCB;
  int m_nItem;
  bool m_bPg3Sent = false;
  CGValues m_sent;
};

class CACGPropDlg : public CCGPropDlg {
 public:
  CACGPropDlg(const vrt::policy::CGNames& names, int item, CVrtCGView* pView);

 protected:
  std::string UpdateCommand(const CGValues& v, bool pg2, bool pg3) const override;
};

class CBCGPropDlg : public CCGPropDlg {
 public:
  CBCGPropDlg(const vrt::policy::CGNames& names, int item, CVrtCGView* pView);

 protected:
  std::string UpdateCommand(const CGValues& v, bool pg2, bool pg3) const override;
};

class CCGAddDlg : public CCGSheetBase {
 public:
  // model: the four names of the group it starts from (null: none).
  CCGAddDlg(const vrt::policy::CGSheetDesc& sd, const vrt::policy::CGNames* model, int item, CVrtCGView* pView);
  ~CCGAddDlg() override;
  CCGNamesPg* Pg1() const { return static_cast<CCGNamesPg*>(Page(0)); }
  void ShowFilled();
  void OnOK() override;

 protected:
  void CreatePages() override;
  short serverCmd() override;
  ApplyResult BuildAndSend(CVrtCmdSequence& seq) override;
  bool RegistersEntry() const override { return false; }
  unsigned ApplyFailureTitle() const override { return 8956; }
  void OnApplied() override;
  // The definition's text for the three chosen names.
  virtual std::string DefineCommand(const vrt::policy::CGNames& names, const CGValues& v) const = 0;

  bool m_bModel;
  vrt::policy::CGNames m_model;
  int m_nItem;
  std::unique_ptr<vrt::CVrtCallBack> m_pModelCB;
  std::unique_ptr<vrt::CVrtCallBack> m_pNameCB[3];
};

class CACGAddDlg : public CCGAddDlg {
 public:
  CACGAddDlg(const vrt::policy::CGNames* model, int item, CVrtCGView* pView);

 protected:
  std::string DefineCommand(const vrt::policy::CGNames& names, const CGValues& v) const override;
};

class CBCGAddDlg : public CCGAddDlg {
 public:
  CBCGAddDlg(const vrt::policy::CGNames* model, int item, CVrtCGView* pView);

 protected:
  std::string DefineCommand(const vrt::policy::CGNames& names, const CGValues& v) const override;
};

// The properties print of either sheet: the caption, then one line per
// field, labels cut or padded to the twin's width.
class CVrtCGPropPrtDlg : public CVrtPropPrtDlg {
 public:
  explicit CVrtCGPropPrtDlg(CCGPropDlg* pOwner);
  BOOL OnInitDialog() override;
  std::int16_t PrintProp(FILE* file) override;

 private:
  CCGPropDlg* m_pOwner;
};
using CVrtACGPropPrtDlg = CVrtCGPropPrtDlg;
using CVrtBCGPropPrtDlg = CVrtCGPropPrtDlg;

// The list window's hooks: Properties of a row; Add (one per selected row,
// prefilled from it, else one empty).
CWnd* CreateCGPropDlg(CVrtCGView* view, const vrt::policy::CGNames& names, int item);
void OpenCGAddDlgs(CVrtCGView* view);
