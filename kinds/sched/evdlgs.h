// The Include and Delete Past Events dialogs of the two event lists (one
// class each; the twin of the opening view picks the template and the ids).
//
// Include (modeless, one per list): the name patterns, a begin and an end
// date and time of the scheduled starts and "Exceptions only"; it opens on
// the stored bounds, or on the server's day from 00:00 to 23:59 when one of
// them is "*". Delete Past Events (modeless, one per list): a date and a
// time, prefilled with the server's date at 00:00; one "Delete Event".
//
// Both hold their place in the document from the start, also when the
// server's time could not be read, so they close with their list window.
#pragma once

#include <array>
#include <string>

#include "client/dtgroup.h"
#include "client/helpmap.h"
#include "client/listdlgs.h"

class CVrtEventView;
class CVrtEventDoc;

namespace evdlg::ids {
// Client events Include (176).
inline constexpr UINT kBaeInc = 176;
inline constexpr int kBaeIncPd = 1520, kBaeIncSched = 1527, kBaeIncNode = 1529, kBaeIncEx = 1542,
                     kBaeIncOk = 1543, kBaeIncApply = 1544, kBaeIncCancel = 1545, kBaeIncHelp = 1547;
inline const vrt::DtRowIds kBaeIncBegin{{1533, 1530, 1534, 1541, 1535}, 4067, 4068};
inline const vrt::DtRowIds kBaeIncEnd{{1516, 1517, 1518, 1523, 1546}, 4069, 4070};
// Administrative events Include (154).
inline constexpr UINT kAceInc = 154;
inline constexpr int kAceIncSched = 1211, kAceIncEx = 1222, kAceIncOk = 1223, kAceIncApply = 1224,
                     kAceIncCancel = 1225, kAceIncHelp = 1226;
inline const vrt::DtRowIds kAceIncBegin{{1217, 1219, 1221, 1227, 1228}, 4061, 4062};
inline const vrt::DtRowIds kAceIncEnd{{1229, 1231, 1232, 1236, 1237}, 4064, 4063};
// Delete Past Events: client (334) and administrative (152).
inline constexpr UINT kBaeDel = 334, kAceDel = 152;
inline constexpr int kBaeDelOk = 1511, kBaeDelCancel = 1512, kBaeDelHelp = 1513;
inline constexpr int kAceDelOk = 1206, kAceDelCancel = 1207, kAceDelHelp = 1208;
inline const vrt::DtRowIds kBaeDelRow{{1503, 1504, 1505, 1506, 1507}, 4065, 4066};
inline const vrt::DtRowIds kAceDelRow{{1197, 1199, 1201, 1203, 1205}, 4059, 4060};
}  // namespace evdlg::ids

class CEventIncludeDlg : public CVrtIncludeDlg {
 public:
  static constexpr int kMaxName = 30, kMaxNode = 64;
  static constexpr unsigned kTitleInclude = 8935, kTitleTime = 8908;

  // Makes the (hidden) window at once; the view shows it.
  explicit CEventIncludeDlg(CVrtEventView* pView);

  CVrtEventView* m_pView;  // not owned
  bool m_bClient;
  std::string m_strPd, m_strSched, m_strNode;
  std::string m_strLastPd, m_strLastSched, m_strLastNode;  // the typing checks' restore points
  int m_bExceptions = 0;
  vrt::CVrtDtGroup m_dt;  // row 0 the begin, row 1 the end

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }
  // Checks the patterns and the bounds, stores them all and refreshes: 0,
  // or 8 with the refusal shown (nothing stored).
  std::int16_t Register() override;

 protected:
  void KeepTyped() override;
};

using CCSBAEIncludeDlg = CEventIncludeDlg;
using CCSACEIncludeDlg = CEventIncludeDlg;

class CEventDelDlg : public CVrtHelpDialog {
 public:
  static constexpr unsigned kTitleDelete = 8970;

  // Makes the (hidden) window at once; the view shows it.
  explicit CEventDelDlg(CVrtEventView* pView);
  ~CEventDelDlg() override;

  CVrtEventView* m_pView;  // not owned
  bool m_bClient;
  vrt::CVrtDtGroup m_dt;

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnClose() override;
  void OnDestroy() override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }
  // Delete: the date and time checked, one "Delete Event"; on success the
  // list refreshes and the dialog goes.
  void OnDelete();

  // The command for a moment: 0 and the text, or the expansion's failure.
  static std::int16_t BuildDeleteCommand(bool client, const vrt::DtValue& v, std::string& cmd);

 protected:
  void PostNcDestroy() override { delete this; }
  CVrtEventDoc* Doc() const;
};

using CCSBAEDelDlg = CEventDelDlg;
using CCSACEDelDlg = CEventDelDlg;
