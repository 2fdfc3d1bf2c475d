// The properties window of a database or recovery log volume set: one
// class driven by a descriptor, five pages (the copies' names, the space
// figures, a page per copy with its status and Vary choice). Apply defines
// a new mirror copy named on the first page and varies the copies whose
// choice was touched.
#pragma once

#include <memory>
#include <string>

#include "client/expimp.h"
#include "client/prtdlg.h"
#include "client/sheetbase.h"

class CVrtDBVolView;
class CVrtRow;

namespace dbvprop {

struct PropDesc {
  UINT tmpl;
  const char* caption;
  CVrtSheetDlg::Buttons buttons;
  UINT pages[5];
  const char* labels[5];
  int vol[3], volLabel[3], volGroup;                   // page 1
  int avail, alloc, free, availLabel, allocLabel, freeLabel;  // page 2
  int name[3], nameLabel[3], status[3], statusLabel[3], group[3], online[3], offline[3];  // pages 3-5
};
const PropDesc& PropDescOf(bool log);
void RegisterPropTemplates();

// What the server said of the set: what Reset shows again.
struct Loaded {
  std::string names[3], status[3];
  long code2 = 23, code3 = 23;
  std::string avail, alloc, free;
};

}  // namespace dbvprop

class CDBVolPropDlg : public CVrtSheetDlg {
 public:
  // Made with its window (hidden) and queried; the opener closes it when
  // FirstQueryResult() is not 0, else calls ShowFilled().
  CDBVolPropDlg(const dbvprop::PropDesc& desc, const CVrtRow& row, CVrtDBVolView* pView);

  dbvprop::Loaded m_loaded;
  const dbvprop::PropDesc& Desc() const { return m_desc; }
  CVrtSheetPage* PageAt(int i) const { return static_cast<CVrtSheetPage*>(Page(i)); }
  void ShowFilled();
  void OnReset() override;
  void OnPrint() override;

 protected:
  void CreatePages() override;
  short serverCmd() override;
  ApplyResult BuildAndSend(CVrtCmdSequence& seq) override;
  void OnApplied() override;

 private:
  void FillPages();
  std::string Text(int page, int id) const;
  const dbvprop::PropDesc& m_desc;
  CVrtDBVolView* m_pVolView;
  bool m_bFilling = false;
  std::string m_strLast[3];  // last accepted texts of the copy name fields
  std::unique_ptr<vrt::ProcNotice> m_pNotice;
};

class CVrtDBVolPropPrtDlg : public CVrtPropPrtDlg {
 public:
  explicit CVrtDBVolPropPrtDlg(CDBVolPropDlg* pOwner);
  BOOL OnInitDialog() override;
  std::int16_t PrintProp(FILE* file) override;

 private:
  CDBVolPropDlg* m_pOwner;
};
