// The properties windows of one schedule: the client (backup/archive)
// schedule window (General with the associated nodes, Operation, Timing)
// and the administrative command schedule window (General with the command
// and the active switch, Timing). Both read the schedule, keep the values
// last read beside the edited ones, and on Apply send the whole schedule as
// one update (with the association changes of a client schedule in batches
// of under 512 characters) closed by "COMMIT", then read it again.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/cmdtmpl.h"
#include "client/prtdlg.h"
#include "client/sheetbase.h"
#include "platform/restypes.h"
#include "kinds/sched/schedtiming.h"

class CVrtSchedView;
class CVrtRow;

namespace schedprop::ids {
// Client schedule window 593 and its pages 162, 164 (the timing page 167).
inline constexpr UINT kBasDlg = 593, kBasPg1 = 162, kBasPg2 = 164;
inline constexpr int kBasTab = 1613, kBasReset = 1614, kBasPrintBtn = 1615, kBasHelp = 1616;
inline constexpr int kBasPd = 1630, kBasSched = 1623, kBasDesc = 1625, kBasLastBy = 1617, kBasLastAt = 1621,
                     kBasNodes = 1627, kBasAddNodes = 1628, kBasDelNode = 1629;
inline constexpr int kBasOptions = 1632, kBasObjects = 1634, kBasAction = 1636;
// Administrative command schedule window 306 and its page 143 (timing 145).
inline constexpr UINT kAcsDlg = 306, kAcsPg1 = 143;
inline constexpr int kAcsTab = 1345, kAcsReset = 1346, kAcsPrintBtn = 1347, kAcsHelp = 1348;
inline constexpr int kAcsSched = 1351, kAcsDesc = 1354, kAcsCmd = 1356, kAcsLastBy = 1361, kAcsLastAt = 1363,
                     kAcsYes = 1349, kAcsNo = 1350;
inline constexpr int kApply = 1002;
}  // namespace schedprop::ids

namespace vrt::sched {
// The association batches of a list of node names: names joined by ","
// while a batch stays under 512 characters.
std::vector<std::string> AssocBatches(const std::vector<std::string>& names);
}  // namespace vrt::sched

namespace vrt::sched {
// What a whole-schedule command (Define or Update Schedule) holds beside its
// timing: a client schedule's domain, name, description, action word,
// options and objects, or an administrative schedule's name, command,
// description and active choice (0 Yes).
struct ScheduleFields {
  bool client = true;
  std::string pd, sched, desc, action, options, objects, command;
  int active = -1;
};
// The add and properties windows' one command builder: every text through
// the quoting helper, the timing parameters from `timing`, measured with the
// schedule commands' room.
std::int16_t BuildScheduleCmd(vrt::ActionId id, const ScheduleFields& f, const TimingValues& timing, std::string& cmd);
// The fields of a schedule from a window's pages: the client schedule's
// first two pages when it has them, else the administrative one's first.
template <class ClientPg1, class ClientPg2, class AdminPg1>
ScheduleFields FieldsOfPages(const ClientPg1* p1, const ClientPg2* p2, const AdminPg1* a) {
  ScheduleFields f;
  if (p1 != nullptr) {
    f = {true, p1->m_strPd, p1->m_strSched, p1->m_strDesc, p2->m_strAction, p2->m_strOptions, p2->m_strObjects, {}, -1};
  } else {
    f.client = false;
    f.sched = a->m_strSched;
    f.command = a->m_strCmd;
    f.desc = a->m_strDesc;
    f.active = a->m_nActive;
  }
  return f;
}

// A node list box of a page: its names in order, refilled, the selected
// names removed (last first), and whether any is selected.
std::vector<std::string> ListedNames(const CWnd* page, int id);
void FillNames(CWnd* page, int id, const std::vector<std::string>& names);
void DeleteSelectedNames(CWnd* page, int id);
bool AnyNameSelected(const CWnd* page, int id);
}  // namespace vrt::sched

// General page of the client schedule window.
class CCSBASPropPg1 : public CVrtSheetPage {
 public:
  CCSBASPropPg1();
  std::string m_strDesc, m_strLastBy, m_strLastAt, m_strSched, m_strPd;
  std::vector<std::string> m_nodes;  // the list box's names
  std::string m_origDesc;
  std::vector<std::string> m_origNodes;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  std::vector<std::string> ListedNodes() const;
  void FillNodes(const std::vector<std::string>& names);
  void UpdateDeleteButton();
  void OnDeleteNode();
};

// Operation page of the client schedule window.
class CCSBASPropPg2 : public CVrtSheetPage {
 public:
  // The properties window's ids by default; the add window passes its own.
  CCSBASPropPg2(UINT tmpl = schedprop::ids::kBasPg2, int options = schedprop::ids::kBasOptions,
                int objects = schedprop::ids::kBasObjects, int action = schedprop::ids::kBasAction);
  int m_optionsId, m_objectsId, m_actionId;
  std::string m_strObjects, m_strOptions, m_strAction;
  std::string m_origObjects, m_origOptions, m_origAction;
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
};

// General page of the administrative command schedule window.
class CCSACSPropPg1 : public CVrtSheetPage {
 public:
  CCSACSPropPg1();
  std::string m_strCmd, m_strDesc, m_strLastBy, m_strLastAt, m_strSched;
  int m_nActive = -1;  // 0 Yes, 1 No
  std::string m_origCmd, m_origDesc;
  int m_nOrigActive = -1;
  void DoDataExchange(CDataExchange* pDX) override;
};

// Sends a schedule's define or update command as the first step of an Add
// or Apply: a command that could not be built (built, from the builder) is
// an internal error; either failure is logged under method. The return code.
short SendScheduleCommand(CVrtCmdSequence& seq, const char* method, std::int16_t built, const std::string& cmd);

// Either properties window; client says which.
class CSchedPropDlg : public CVrtSheetDlg {
 public:
  CSchedPropDlg(CVrtSchedView* pView, const std::string& key, const std::string& domain, const std::string& sched,
                int item);
  ~CSchedPropDlg() override;

  bool m_bClient;
  int m_nItem;
  std::string m_strPd, m_strSched;

  CCSBASPropPg1* BasPg1() const { return m_bClient ? static_cast<CCSBASPropPg1*>(Page(0)) : nullptr; }
  CCSBASPropPg2* BasPg2() const { return m_bClient ? static_cast<CCSBASPropPg2*>(Page(1)) : nullptr; }
  CCSACSPropPg1* AcsPg1() const { return m_bClient ? nullptr : static_cast<CCSACSPropPg1*>(Page(0)); }
  vrt::sched::CSchedTimingPg* TimingPg() const {
    return static_cast<vrt::sched::CSchedTimingPg*>(Page(m_bClient ? 2 : 1));
  }
  // The schedule's name as the first page shows it (empty: not found).
  std::string ShownName() const;

  // Copies the edited values to the remembered ones (remember) or back.
  void UpdateOrigData(bool remember);
  // Whether anything differs from the values last read (readControls:
  // taken from the controls first, without validation).
  bool IsPropChanged(bool readControls);
  bool AnyModified() const override;
  // The update command of the edited values.
  std::int16_t BuildUpdate(std::string& cmd) const;
  // Members to the controls and the enabling rules.
  void ShowValues();

  void OnApply() override;
  void OnReset() override;
  void OnPrint() override;

 protected:
  void CreatePages() override;
  short serverCmd() override;
  void OnFirstQueryDone() override;
  ApplyResult BuildAndSend(CVrtCmdSequence& seq) override;
  void OnApplied() override;

 private:
  void FillRow(const vrt::RespRow& row);
  short SendAssoc(CVrtCmdSequence& seq, vrt::ActionId id, const std::vector<std::string>& names);
  std::unique_ptr<CVrtSheetRowCB> m_pCB, m_pAssCB;
};

using CCSBASPropDlg = CSchedPropDlg;
using CCSACSPropDlg = CSchedPropDlg;

class CSchedPropPrtDlg : public CVrtPropPrtDlg {
 public:
  explicit CSchedPropPrtDlg(CSchedPropDlg* pOwner);
  CSchedPropDlg* m_pOwner;
  BOOL OnInitDialog() override;
  std::int16_t PrintProp(FILE* file) override;
};
using CVrtCSBASPropPrtDlg = CSchedPropPrtDlg;
using CVrtCSACSPropPrtDlg = CSchedPropPrtDlg;

// The list's Open for one row: made, filled and shown when the schedule
// was found, else closed at once. The window, or null.
CWnd* OpenSchedPropDlg(CVrtSchedView* pView, CVrtRow& row, int item);

// The templates and strings of the properties windows.
void RegisterSchedPropResources();
// The template of a timing page with its ids.
DlgTemplate TimingPageTemplate(const vrt::sched::TimingIds& ids);
