// The two schedule event list windows, client (backup/archive) events and
// administrative command events: one document and one view class, each
// window a descriptor of its own plus the few ids in which its dialogs
// differ. Rows carry, beyond their columns, the policy domain (client
// events); the scheduled start in the fixed forms the event query takes is
// made from the start's date key when it is asked (StartFixedForms).
#pragma once

#include <string>

#include "client/kindbase.h"
#include "client/regcrit.h"
#include "client/vrtdoc.h"
#include "client/vrtobj.h"
#include "client/vrtview.h"
#include "client/vrtviewprt.h"

namespace vrt::sched {

// Commands of the client events window (menu and accelerators 165).
inline constexpr UINT kBaeOpen = 33039, kBaeDelete = 33041, kBaePrint = 33042, kBaeSortName = 33047,
                      kBaeSortNode = 33049, kBaeSortStart = 33051, kBaeInclude = 33053, kBaeRefresh = 33054,
                      kBaeHelpGeneral = 33172, kBaeHelpTask = 33173;
// Commands of the administrative command events window (menu 161).
inline constexpr UINT kAceOpen = 33026, kAceDelete = 33028, kAcePrint = 33055, kAceSortName = 33032,
                      kAceSortStart = 33034, kAceInclude = 33037, kAceRefresh = 33035, kAceHelpGeneral = 33168,
                      kAceHelpTask = 33169;

inline constexpr UINT kBaeTemplate = 165, kAceTemplate = 161;
// The document strings: the strings 165 and 161 are copy group tab labels.
inline constexpr UINT kBaeDocString = 20165, kAceDocString = 20161;
inline constexpr UINT kBaeIcon = 641, kAceIcon = 640;
inline constexpr UINT kStrAceTitle = 61491, kStrBaeTitle = 61494;

// Remembered criteria.
inline constexpr UINT kCritCsePd = 249, kCritCseSched = 250, kCritCseNode = 251, kCritCseSDate = 252,
                      kCritCseSTime = 253, kCritCseEDate = 254, kCritCseETime = 255;
inline constexpr UINT kCritCsaeSched = 258, kCritCsaeSDate = 259, kCritCsaeSTime = 260, kCritCsaeEDate = 261,
                      kCritCsaeETime = 262;

// Cells of an event row: the columns, then what the row carries besides.
// Client: scheduled start, actual start, schedule, node, status | policy
// domain. Administrative: scheduled start, actual start, schedule, status.
// A start whose date has a number of more than two digits (a year of more
// than four), which its date key cannot give back, is followed by its fixed
// date and time as well.
inline constexpr std::size_t kEvColStart = 0, kEvColActual = 1, kEvColName = 2;
inline constexpr std::size_t kBaeColNode = 3, kBaeColStatus = 4, kBaeDomain = 5, kBaeFixedDate = 6,
                             kBaeFixedTime = 7;
inline constexpr std::size_t kAceColStatus = 3, kAceFixedDate = 4, kAceFixedTime = 5;

// What one event window is.
struct EventTwin {
  const list::KindDesc& kind;
  bool client;
  UINT cmdOpen, cmdDelete, cmdInclude;
};
const EventTwin& CSBAETwin();
const EventTwin& CSACETwin();

// The fixed forms of a date record the event query takes: "mm/dd/yyyy"
// and "hh:mm:ss " (with its blank).
std::string FixedDate(const DateRecord& d);
std::string FixedTime(const DateRecord& d);
// The scheduled start of an event row in those forms; empty when the event
// has none.
void StartFixedForms(const CVrtRow& row, bool client, std::string& date, std::string& time);

}  // namespace vrt::sched

using CVrtCSBAEObj = CVrtRow;
using CVrtCSACEObj = CVrtRow;
using CVrtCSBAEDlgEntry = CVrtObjDlgEntry;
using CVrtCSACEDlgEntry = CVrtObjDlgEntry;

class CVrtEventDoc : public CVrtListDoc {
 public:
  explicit CVrtEventDoc(const vrt::sched::EventTwin& twin);

  const vrt::sched::EventTwin& Twin() const { return m_twin; }

  // The date and time bounds go together: any one of them "*" drops all four.
  void SetCriteria() override;
  std::unique_ptr<CVrtRow> MakeRow(const vrt::RespRow& row) override;
  // Client: domain:schedule:node:scheduled start; administrative:
  // schedule:scheduled start (the start as listed).
  std::string RowKey(const CVrtRow& row) const override;
  bool NamedByFirstColumn() const override { return false; }

  // The open Delete Past Events dialog (not owned).
  CWnd* m_pDelDlg = nullptr;

 private:
  const vrt::sched::EventTwin& m_twin;
};

class CVrtCSBAEDoc : public CVrtEventDoc {
 public:
  CVrtCSBAEDoc() : CVrtEventDoc(vrt::sched::CSBAETwin()) {}
};
class CVrtCSACEDoc : public CVrtEventDoc {
 public:
  CVrtCSACEDoc() : CVrtEventDoc(vrt::sched::CSACETwin()) {}
};

class CVrtEventView : public CVrtListView {
 public:
  explicit CVrtEventView(const vrt::sched::EventTwin& twin);

  const vrt::sched::EventTwin& Twin() const { return m_twin; }
  CVrtEventDoc* GetEventDoc() const;

  void OnViewInclude();
  void OnFileDel();
  // The Delete key opens Delete Past Events, selection or not; Enter opens
  // the selected events and is taken either way.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  CWnd* CreateEntryDialog(EntryDlg which, CVrtRow& row, int item) override;
  void OnKindCommand(UINT id) override;
  void OnDestroyKind() override;

 private:
  const vrt::sched::EventTwin& m_twin;
};

class CVrtCSBAEView : public CVrtEventView {
 public:
  CVrtCSBAEView() : CVrtEventView(vrt::sched::CSBAETwin()) {}
};
class CVrtCSACEView : public CVrtEventView {
 public:
  CVrtCSACEView() : CVrtEventView(vrt::sched::CSACETwin()) {}
};

using CVrtCSBAEPrtDlg = CVrtListPrtDlg;
using CVrtCSACEPrtDlg = CVrtListPrtDlg;

// The resources of the event windows alone (tests).
void RegisterEventResources();
