// The read-only properties windows of one schedule event (client and
// administrative twins, one class): a single General page filled by the
// event query for the event's schedule (domain and node) and scheduled
// start, Print to File and Help. Registered in the event list's open-dialog
// entries under the row's key, so a second open raises it.
#pragma once

#include <memory>
#include <string>

#include "client/prtdlg.h"
#include "client/sheetbase.h"

class CVrtEventView;
class CVrtRow;

namespace evprop::ids {
// Client event window (339) and its page (174).
inline constexpr UINT kBaeDlg = 339, kBaePg = 174;
inline constexpr int kBaeTab = 1548, kBaePrintBtn = 1549, kBaeHelp = 1550;
inline constexpr int kBaePd = 1552, kBaeSched = 1556, kBaeNode = 1554, kBaeStart = 1558, kBaeActual = 1560,
                     kBaeCompleted = 1562, kBaeStatus = 1564, kBaeResult = 1566;
// Administrative event window (333) and its page (153).
inline constexpr UINT kAceDlg = 333, kAcePg = 153;
inline constexpr int kAceTab = 1241, kAcePrintBtn = 1242, kAceHelp = 1243;
inline constexpr int kAceSched = 1251, kAceStart = 1252, kAceActual = 1253, kAceCompleted = 1254,
                     kAceStatus = 1255, kAceResult = 1256;
}  // namespace evprop::ids

class CEventPropPg : public CVrtSheetPage {
 public:
  explicit CEventPropPg(bool client);

  bool m_bClient;
  std::string m_strCompleted, m_strActual, m_strNode, m_strPd, m_strSched, m_strStart, m_strStatus, m_strResult;
  int m_nField819 = 0;

  void DoDataExchange(CDataExchange* pDX) override;
};

class CEventPropDlg : public CVrtSheetDlg {
 public:
  // domain and node are empty for an administrative event; date and time
  // are the fixed forms of the scheduled start, listed its text as listed.
  CEventPropDlg(CWnd* pParent, CVrtEventView* pView, const std::string& key, const std::string& domain,
                const std::string& sched, const std::string& node, const std::string& listed,
                const std::string& date, const std::string& time, int item);
  ~CEventPropDlg() override;

  bool m_bClient;
  int m_nItem;
  std::string m_strPd, m_strSched, m_strNode, m_strListed, m_strDate, m_strTime;

  CEventPropPg* Pg() const { return static_cast<CEventPropPg*>(Page(0)); }
  // The event query's text (tests).
  std::int16_t BuildQuery(std::string& cmd) const;

  void OnPrint() override;

 protected:
  void CreatePages() override;
  short serverCmd() override;
  ApplyResult BuildAndSend(CVrtCmdSequence&) override { return ApplyResult::Ok; }

 private:
  std::unique_ptr<CVrtSheetRowCB> m_pCB;
};

using CCSBAEPropDlg = CEventPropDlg;
using CCSACEPropDlg = CEventPropDlg;

class CVrtEventPropPrtDlg : public CVrtPropPrtDlg {
 public:
  explicit CVrtEventPropPrtDlg(CEventPropDlg* pOwner);
  CEventPropDlg* m_pOwner;
  BOOL OnInitDialog() override;
  std::int16_t PrintProp(FILE* file) override;
};

// The list's Open for one row: the window made, filled and shown when its
// query found the event, else closed at once. The window, or null.
CWnd* OpenEventPropDlg(CVrtEventView* pView, CVrtRow& row, int item);
