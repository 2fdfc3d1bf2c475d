/*
 * Shows, changes, prints and creates archive and backup copy groups through three-page sheets.
 * Static descriptors hold the control ids, ranges and command keywords, so one set of page classes
 * serves both kinds, and small subclasses build the command text. Server rows are stored in page
 * members by callbacks, UpdatePages(FALSE) copies them to the controls, and the combo boxes are
 * selected afterwards, once their lists are filled. Going back, values are read straight from the
 * controls into a CGValues and turned into an update or define command. After a successful update
 * the sheet queries the server again; after a define it refreshes the list and closes.
 */
#include "kinds/policy/cgsheet.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "client/cmdtmpl.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "client/vrtdoc.h"
#include "platform/app.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/nlmsg.h"
#include "session/trace.h"

using namespace vrt::policy;

namespace vrt::policy {

namespace {

// Positions in the copy group detail's field list.
enum : std::size_t {
  // The limits are not listed here: their positions, 5 for the archive retention and 7, 9, 11 and
  // 13 for the backup limits, stand in the NoLimitIds tables below.
  kFDomain = 0, kFPolicySet = 1, kFMgmtClass = 2, kFGroup = 3, kFType = 4, kFMode = 15, kFSerial = 17,
  kFFreq = 19, kFDest = 20, kFUpdatedBy = 21, kFUpdated = 22,
};

// ---- archive groups ----
constexpr CGGeneralIds kACGGeneral{267, {1041, 1043, 1045, 1047, 1049, 1050, 1052},
                                   {1042, 1044, 1046, 1048, 1054, 1051, 1053}};
constexpr CGNamesIds kACGNames{291, {1009, 1010, 1011, 1012}, {1014, 1007, 1008}, 1013};
// The final pair is the radio buttons chosen at the start. The Properties page uses -1, no choice,
// until the group's detail is loaded; the Add page uses 0 and 1, so a new group starts as shared
// static.
constexpr CGCopyPg2Ids kACGPropPg2{269, 0, 0, 1055, 1056, -1, -1};
constexpr CGCopyPg2Ids kACGAddPg2{292, 0, 0, 1015, 1016, 0, 1};
// In order: edit field, label, range text, check box, lowest and highest value, the text used when
// the field is blank, the control whose text heads the printed line, the command keyword, the
// position in the detail row and the list column to update.
constexpr NoLimitIds kACGPropRetain[] = {{1060, 1063, 1064, 1062, 0, 9999, "365", 1061, " RETVer", 5, kCGColRetain}};
constexpr NoLimitIds kACGAddRetain[] = {{1025, 1024, 1026, 1023, 0, 9999, "365", 1022, " RETVer", 5, kCGColRetain}};
// The frequency of an archive group cannot be edited, so its range and check box ids are 0 and the
// code that handles them skips 0.
constexpr CGCopyPg3Ids kACGPropPg3{274, 1067, {1068, 1067, 0, 0, 0, 0, "", 1067, " Freq", kFFreq, 0}, false, "",
                                   kACGPropRetain, 0, 1065, 1066};
// The initial "CMD" shows the fixed frequency even when the sheet is opened without a model to
// copy from.
constexpr CGCopyPg3Ids kACGAddPg3{293, 1020, {1021, 1020, 0, 0, 0, 0, "CMD", 1020, " Freq", kFFreq, 0}, false, "CMD",
                                  kACGAddRetain, 0, 1027, 1028};

// ---- backup groups ----
constexpr CGGeneralIds kBCGGeneral{268, {1450, 1452, 1454, 1456, 1458, 1460, 1462},
                                   {1451, 1453, 1455, 1457, 1459, 1461, 1463}};
constexpr CGNamesIds kBCGNames{296, {1395, 1396, 1397, 1398}, {1402, 1401, 1400}, 1399};
constexpr CGCopyPg2Ids kBCGPropPg2{270, 1468, 1466, 1465, 1470, -1, -1};
constexpr CGCopyPg2Ids kBCGAddPg2{298, 1403, 1404, 1406, 1407, 0, 1};
// The first limit starts at 1, the others at 0. The first two rows print under their own labels,
// 1490 and 1491, the last two under their group boxes, 1482 and 1475. The order must match
// kBCGLimitTexts.
constexpr NoLimitIds kBCGPropLimits[] = {
    {1492, 1490, 1494, 1483, 1, 9999, "2", 1490, " VERExists", 7, kCGColVerExists},
    {1493, 1491, 1495, 1497, 0, 9999, "1", 1491, " VERDeleted", 9, kCGColVerDeleted},
    {1485, 1484, 1486, 1496, 0, 9999, "30", 1482, " RETExtra", 11, kCGColRetExtra},
    {1474, 1477, 1481, 1476, 0, 9999, "60", 1475, " RETOnly", 13, kCGColRetOnly},
};
constexpr NoLimitIds kBCGAddLimits[] = {
    {1417, 1415, 1418, 1419, 1, 9999, "2", 1415, " VERExists", 7, kCGColVerExists},
    {1420, 1416, 1421, 1422, 0, 9999, "1", 1416, " VERDeleted", 9, kCGColVerDeleted},
    {1426, 1425, 1427, 1424, 0, 9999, "30", 1423, " RETExtra", 11, kCGColRetExtra},
    {1431, 1430, 1432, 1429, 0, 9999, "60", 1428, " RETOnly", 13, kCGColRetOnly},
};
// Unlike the archive page, the frequency can be edited, from 0 to 9999, and 1489 is the box around
// the first two limits, which is printed as a heading of its own.
constexpr CGCopyPg3Ids kBCGPropPg3{275, 1478, {1479, 1478, 1480, 0, 0, 9999, "0", 1478, " FREQuency", kFFreq, 0},
                                   true, "0", kBCGPropLimits, 1489, 1487, 1488};
constexpr CGCopyPg3Ids kBCGAddPg3{297, 1411, {1412, 1411, 1413, 0, 0, 9999, "0", 1411, " Frequency", kFFreq, 0},
                                  true, "0", kBCGAddLimits, 1414, 1433, 1434};

constexpr unsigned kMsgRequired = 8052, kMsgNoSelection = 25048;
constexpr UINT kStrPrintSuffix = 501;
// The spelling for commands. The list's kNoLimitText and the printed "No limit" are separate
// texts, so do not merge them.
constexpr const char* kNoLimit = "Nolimit";
constexpr const char* kGroupName = "STANDARD";

// Gives an empty string for a null page, for id 0 and for a control that is not there, so callers
// can pass optional ids straight from the descriptors.
std::string ItemText(const CWnd* page, int id) {
  CWnd* c = page != nullptr && id != 0 ? page->GetDlgItem(id) : nullptr;
  return c != nullptr ? c->GetWindowText() : std::string();
}

// Strips the mnemonic marks for printing: "Policy &set" becomes "Policy set".
std::string NoAmp(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '&'), s.end());
  return s;
}

// Returns a field as text whatever its type: text as it is, otherwise an unsigned or signed number
// in decimal, so 30 becomes "30". The fallback is used when none of the three can be read.
std::string TextAt(const vrt::RespRow& row, std::size_t j, const char* fallback = "") {
  if (const char* t = row.Text(j)) return t;
  std::uint32_t u = 0;
  std::int32_t s = 0;
  if (row.Unsigned(j, u)) return std::to_string(u);
  if (row.Signed(j, s)) return std::to_string(s);
  return fallback;
}


// Serialization as the server names it: "Static" 0, "Shared Static" 1,
// "Dynamic" 2, anything else 3.
int SerialIndex(const std::string& t) {
  // The comparison is exact, including case: the server's "Shared Static" is not the "Shared
  // static" that kSerialTexts prints.
  if (t == "Static") return 0;
  if (t == "Shared Static") return 1;
  if (t == "Dynamic") return 2;
  return 3;
}

// These two arrays are indexed by the radio button's offset on the page, the same numbering that
// SerialIndex returns; reordering one means reordering the buttons and the other array.
constexpr const char* kSerialKeywords[] = {"STatic", "SHRSTatic", "DYnamic", "SHRDYnamic"};
constexpr const char* kSerialTexts[] = {"Static", "Shared static", "Dynamic", "Shared dynamic"};
constexpr const char* kModeKeywords[] = {"Modified", "Absolute"};

// Domain, policy set, management class and group, in the order the commands take them, each quoted
// separately.
std::string Names4(const vrt::policy::CGNames& n) {
  return vrt::QuoteValue(n[0]) + " " + vrt::QuoteValue(n[1]) + " " + vrt::QuoteValue(n[2]) + " " +
         vrt::QuoteValue(n[3]);
}

}  // namespace

// The descriptors are function statics, so the references and the inner pointers stay valid until
// the program ends. This one sets general and leaves names null, which makes it a Properties
// sheet; the closing 40 is the label width used when printing.
const CGSheetDesc& ACGPropDesc() {
  static const CGSheetDesc s{260, {1037, 1002, 1038, 1039, 1040}, {160, 161, 162}, &kACGGeneral, nullptr,
                             &kACGPropPg2, &kACGPropPg3, 152, acg::kIcon, 40};
  return s;
}
// The apply button is 0 here, which is how AddHelpIds tells an Add sheet from a Properties sheet.
const CGSheetDesc& ACGAddDesc() {
  static const CGSheetDesc s{290, {1005, 0, 0, 0, 1006}, {214, 215, 216}, nullptr, &kACGNames,
                             &kACGAddPg2, &kACGAddPg3, 213, acg::kIcon, 40};
  return s;
}
const CGSheetDesc& BCGPropDesc() {
  static const CGSheetDesc s{261, {1442, 1002, 1443, 1444, 1445}, {163, 164, 165}, &kBCGGeneral, nullptr,
                             &kBCGPropPg2, &kBCGPropPg3, 153, bcg::kIcon, 44};
  return s;
}
const CGSheetDesc& BCGAddDesc() {
  static const CGSheetDesc s{294, {1393, 0, 0, 0, 1394}, {219, 220, 221}, nullptr, &kBCGNames,
                             &kBCGAddPg2, &kBCGAddPg3, 218, bcg::kIcon, 44};
  return s;
}

// Out of range gives an empty string. That covers the -1 that CheckedMode returns for an archive
// page or when no button is chosen.
std::string ModeKeyword(int index) { return index >= 0 && index < 2 ? kModeKeywords[index] : ""; }
std::string SerialKeyword(int index) { return index >= 0 && index < 4 ? kSerialKeywords[index] : ""; }

}  // namespace vrt::policy

// ---- the "No limit" field ------------------------------------------------------------

CNoLimitField::CNoLimitField(const NoLimitIds& ids, std::string initial)
    : m_strValue(std::move(initial)), m_ids(ids) {
  // m_strLast is the text the edit check compares with. Starting it equal to the value keeps the
  // first display from counting as a change.
  m_strLast = m_strValue;
}

// The handlers keep a pointer to this field, so it must not move in memory once mapped; CCGCopyPg3
// fills its vector completely before it maps the first one. An edit calls changed only when
// grValidateEF returns 0 for the number range.
void CNoLimitField::Map(CVrtSheetPage* page, std::function<void()> changed) {
  page->MapField(EN_CHANGE, m_ids.edit, [this, page, changed] {
    if (grValidateEF(page, m_ids.edit, 0, m_strLast, vrt::kCheckNumRange, m_ids.min, m_ids.max) == 0) changed();
  });
  // The frequency reuses this class without a "No limit" box, and its check id is 0.
  if (m_ids.check != 0) {
    page->MapField(BN_CLICKED, m_ids.check, [this, page, changed] {
      changed();
      EnableFor(page);
    });
  }
}

// Three cases. The "No limit" text ticks the box and empties the edit field. Any other text leaves
// both clear. Otherwise the number is shown, so 90 becomes "90", and a field that cannot be read
// gives the limit's fallback, such as "365".
void CNoLimitField::Load(const vrt::RespRow& row) {
  const char* t = row.Text(m_ids.field);
  if (m_ids.check != 0 && t != nullptr && std::string(t) == vrt::list::kNoLimitText) {
    m_bNoLimit = 1;
    m_strValue.clear();
  } else {
    m_bNoLimit = 0;
    m_strValue = t != nullptr ? std::string() : TextAt(row, m_ids.field, m_ids.fallback);
  }
  m_strLast = m_strValue;
}

void CNoLimitField::Show(CVrtSheetPage* page, CDataExchange* pDX) {
  // Values travel only towards the controls here; reading them back is the job of Value.
  if (pDX->m_bSaveAndValidate) return;
  // Four characters are enough for the highest limit, 9999.
  if (auto* e = dynamic_cast<CEdit*>(page->GetDlgItem(m_ids.edit))) e->LimitText(4);
  // Showing the loaded text is no change of it.
  m_strLast = m_strValue;
  // Setting the text raises EN_CHANGE, which runs the handler from Map, so m_strLast has to be
  // right before this call.
  DDX_Text(pDX, m_ids.edit, m_strValue);
  if (m_ids.check != 0) DDX_Check(pDX, m_ids.check, m_bNoLimit);
  // Comes after the check box is set, because EnableFor reads the box itself and not m_bNoLimit.
  EnableFor(page);
}

// Greys the edit field with its label and range while "No limit" is ticked, and brings them back
// when it is cleared.
void CNoLimitField::EnableFor(CVrtSheetPage* page) const {
  const bool on = !NoLimitChecked(page);
  for (int id : {m_ids.edit, m_ids.label, m_ids.range}) {
    if (id != 0) page->Enable(id, on);
  }
}

bool CNoLimitField::NoLimitChecked(const CVrtSheetPage* page) const {
  return m_ids.check != 0 && page->Checked(m_ids.check);
}

// The text for a command: "Nolimit" when the box is ticked, otherwise the field's text, with the
// fallback for a blank one. A blank archive retention is therefore sent as "365".
std::string CNoLimitField::Value(const CVrtSheetPage* page) const {
  if (NoLimitChecked(page)) return kNoLimit;
  const std::string t = ItemText(page, m_ids.edit).substr(0, 9);
  return vrt::IsBlankStr(t) ? std::string(m_ids.fallback) : t;
}

// Gives what the screen shows, so a blank field prints as blank where Value would put in the
// fallback.
std::string CNoLimitField::PrintValue(const CVrtSheetPage* page) const {
  return NoLimitChecked(page) ? std::string("No limit") : ItemText(page, m_ids.edit);
}

// ---- pages ----------------------------------------------------------------------------

CCGGeneralPg::CCGGeneralPg(const CGGeneralIds& ids) : CVrtSheetPage(ids.tmpl), m_ids(ids) {}

void CCGGeneralPg::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  // The page is display only, so nothing is read back from its controls.
  if (pDX->m_bSaveAndValidate) return;
  for (int i = 0; i < 7; ++i) DDX_Text(pDX, m_ids.edits[i], m_str[i]);
}

CCGNamesPg::CCGNamesPg(const CGNamesIds& ids) : CVrtSheetPage(ids.tmpl), m_ids(ids) {
  for (int id : ids.combos) {
    // A pick only marks the page as changed; the chosen name is read from the list when it is
    // needed.
    MapControl(CBN_SELCHANGE, id, [this] { SetModified(TRUE); });
  }
}

CComboBox* CCGNamesPg::Combo(int i) const { return dynamic_cast<CComboBox*>(GetDlgItem(m_ids.combos[i])); }

// Reads the current choice from the control, cut to 30 characters. No list or no selection gives
// an empty string, which OnOK refuses.
std::string CCGNamesPg::Picked(int i) const {
  CComboBox* c = Combo(i);
  if (c == nullptr || c->GetCurSel() < 0) return {};
  return c->GetLBText(c->GetCurSel()).substr(0, 30);
}

void CCGNamesPg::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  if (!pDX->m_bSaveAndValidate) DDX_Text(pDX, m_ids.group, m_strGroup);
}

// Selects the model's three names. The lists must be filled first, since there is nothing to find
// in an empty one; -1 starts the search at the top.
void CCGNamesPg::SelectPicks() {
  for (int i = 0; i < 3; ++i) {
    if (CComboBox* c = Combo(i)) c->SelectString(-1, m_strPick[i].c_str());
  }
}

// Handlers are attached to the six or four radio buttons by id, two for the mode where the page
// has one and four for the serialization.
CCGCopyPg2::CCGCopyPg2(const CGCopyPg2Ids& ids)
    : CVrtSheetPage(ids.tmpl), m_nMode(ids.initialMode), m_nSerial(ids.initialSerial), m_ids(ids) {
  std::vector<int> buttons;
  if (ids.modeFirst != 0) buttons = {ids.modeFirst, ids.modeFirst + 1};
  for (int i = 0; i < 4; ++i) buttons.push_back(ids.serialFirst + i);
  for (int id : buttons) {
    MapControl(BN_CLICKED, id, [this, id] {
      // A click counts as a change only if it leaves this button selected.
      if (Checked(id)) SetModified(TRUE);
    });
  }
}

// 0 is Modified and 1 Absolute, the index ModeKeyword takes; -1 means no choice, or an archive
// page without mode buttons.
int CCGCopyPg2::CheckedMode() const {
  if (m_ids.modeFirst == 0) return -1;
  for (int i = 0; i < 2; ++i) {
    if (Checked(m_ids.modeFirst + i)) return i;
  }
  return -1;
}

int CCGCopyPg2::CheckedSerial() const {
  for (int i = 0; i < 4; ++i) {
    if (Checked(m_ids.serialFirst + i)) return i;
  }
  return -1;
}

void CCGCopyPg2::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  if (pDX->m_bSaveAndValidate) return;
  // The archive page has no mode buttons to exchange with. An index of -1 leaves a whole group
  // unselected.
  if (m_ids.modeFirst != 0) DDX_Radio(pDX, m_ids.modeFirst, m_nMode);
  DDX_Radio(pDX, m_ids.serialFirst, m_nSerial);
}

CCGCopyPg3::CCGCopyPg3(const CGCopyPg3Ids& ids)
    : CVrtSheetPage(ids.tmpl), m_freq(ids.freq, ids.initialFreq), m_ids(ids) {
  // The fields are all built before any is mapped, and the space is reserved up front. Mapping
  // inside the first loop could leave a handler pointing at a field the vector has since moved.
  m_limits.reserve(ids.limits.size());
  for (const NoLimitIds& l : ids.limits) m_limits.emplace_back(l, l.fallback);
  auto changed = [this] { SetModified(TRUE); };
  // A read-only frequency cannot be changed by the user, so it gets no handler.
  if (ids.freqEditable) m_freq.Map(this, changed);
  for (CNoLimitField& f : m_limits) f.Map(this, changed);
  MapControl(CBN_SELCHANGE, ids.dest, [this] {
    const std::string picked = PickedDest();
    // Picking the pool that was loaded does not mark the page. It does not clear an earlier mark
    // either.
    if (!picked.empty() && picked != m_strDest) SetModified(TRUE);
  });
}

CComboBox* CCGCopyPg3::Dest() const { return dynamic_cast<CComboBox*>(GetDlgItem(m_ids.dest)); }

// Like Picked on the names page: cut to 30 characters, and empty when nothing is selected, which
// ReadValues treats as an error.
std::string CCGCopyPg3::PickedDest() const {
  CComboBox* c = Dest();
  if (c == nullptr || c->GetCurSel() < 0) return {};
  return c->GetLBText(c->GetCurSel()).substr(0, 30);
}

void CCGCopyPg3::SelectDest() {
  if (CComboBox* c = Dest()) c->SelectString(-1, m_strDest.c_str());
}

BOOL CCGCopyPg3::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  // The base call may already have changed the controls, so the comparison texts are set to the
  // loaded values once more.
  m_freq.m_strLast = m_freq.m_strValue;
  for (CNoLimitField& f : m_limits) f.m_strLast = f.m_strValue;
  return TRUE;
}

void CCGCopyPg3::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  if (pDX->m_bSaveAndValidate) return;
  if (m_ids.freqEditable) {
    m_freq.Show(this, pDX);
  } else {
    // The fixed frequency is plain text without range or check box, so Show is not needed.
    DDX_Text(pDX, m_ids.freq.edit, m_freq.m_strValue);
  }
  for (CNoLimitField& f : m_limits) f.Show(this, pDX);
}

// ---- what both sheets share -------------------------------------------------------------

CCGSheetBase::CCGSheetBase(const CGSheetDesc& sd, const std::string& name, CVrtCGView* pView)
    : CVrtSheetDlg(sd.dlg, nullptr, name, pView, sd.buttons, sd.icon),
      m_sheet(sd),
      m_bBackup(pView != nullptr && pView->Twin().backup) {
  // Adds the pool name in the first column to the list on the third page, so the pages must exist
  // before this query is run. It appends without looking for duplicates; whoever repeats the query
  // has to empty the list first.
  m_pPoolCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
    if (CComboBox* c = Pg3()->Dest(); c != nullptr && row.Text(0) != nullptr) c->AddString(row.Text(0));
  });
}

// Shared by the Properties detail and the Add sheet's model. It fills members only: the controls
// follow with UpdatePages(FALSE), and the pool is selected later by SelectDest because its list
// comes from another query.
void CCGSheetBase::LoadCopyPages(const vrt::RespRow& row) {
  CCGCopyPg2& p2 = *Pg2();
  CCGCopyPg3& p3 = *Pg3();
  // Whatever is not exactly "Modified" is taken as Absolute.
  if (m_sheet.pg2->modeFirst != 0) p2.m_nMode = TextAt(row, kFMode) == "Modified" ? 0 : 1;
  p2.m_nSerial = SerialIndex(TextAt(row, kFSerial));
  p3.m_freq.m_strValue = TextAt(row, kFFreq, m_sheet.pg3->freq.fallback);
  p3.m_freq.m_strLast = p3.m_freq.m_strValue;
  for (CNoLimitField& f : p3.m_limits) f.Load(row);
  p3.m_strDest = TextAt(row, kFDest);
}

// Reads only the pages asked for and leaves the other values of v as they were. The single reason
// for failure is a third page without a chosen storage pool.
bool CCGSheetBase::ReadValues(bool withPg2, bool withPg3, CGValues& v) {
  if (withPg2) {
    v.mode = vrt::policy::ModeKeyword(Pg2()->CheckedMode());
    v.serial = vrt::policy::SerialKeyword(Pg2()->CheckedSerial());
  }
  if (withPg3) {
    CCGCopyPg3& p3 = *Pg3();
    // For an archive group freq stays empty, because its commands write Freq=CMD themselves.
    if (m_sheet.pg3->freqEditable) v.freq = p3.m_freq.Value(&p3);
    v.limits.clear();
    v.noLimit.clear();
    for (const CNoLimitField& f : p3.m_limits) {
      // limits and noLimit grow together in the order of m_limits, so index i means the same limit
      // in both and in the descriptor's keyword table.
      v.limits.push_back(f.Value(&p3));
      v.noLimit.push_back(f.NoLimitChecked(&p3));
    }
    v.dest = p3.PickedDest();
    if (v.dest.empty()) {
      vrt::MsgRecord& rec = vrt::AppMsgRecord();
      vrt::LogMsgs(rec, TRACE_SRC, false, kMsgNoSelection, "Destination Storage Pool ComboBox", -1);
      vrt::Msgs().RecordIntErr(rec);
      return false;
    }
  }
  return true;
}

short CCGSheetBase::QueryPools(const char* method) {
  const vrt::CmdParam all{1, "*"};
  // A server without storage pools gives an empty list.
  return vrt::RunSingleQuery(method, vrt::QueryId::StgPoolNames, {&all, 1}, m_pPoolCB.get(), vrt::NoMatch::Empty);
}

// Collects the ids from whichever pages the descriptor has and gives each a help id of
// kHelpCtlBase plus the control id. A control added to a descriptor in a new member has to be
// added here too.
void CCGSheetBase::AddHelpIds() {
  std::vector<int> ids;
  if (m_sheet.general != nullptr) ids.insert(ids.end(), std::begin(m_sheet.general->edits), std::end(m_sheet.general->edits));
  if (m_sheet.names != nullptr) {
    ids.insert(ids.end(), std::begin(m_sheet.names->combos), std::end(m_sheet.names->combos));
    ids.push_back(m_sheet.names->group);
  }
  if (m_sheet.pg2->modeFirst != 0) ids.insert(ids.end(), {m_sheet.pg2->modeFirst, m_sheet.pg2->modeFirst + 1});
  for (int i = 0; i < 4; ++i) ids.push_back(m_sheet.pg2->serialFirst + i);
  ids.push_back(m_sheet.pg3->freq.edit);
  for (const NoLimitIds& l : m_sheet.pg3->limits) ids.insert(ids.end(), {l.check, l.edit});
  ids.push_back(m_sheet.pg3->dest);
  // Add sheets have no reset or print button, so their 0 ids are passed over.
  for (int b : {m_sheet.buttons.tab, m_sheet.buttons.reset, m_sheet.buttons.print, m_sheet.buttons.help}) {
    if (b != 0) ids.push_back(b);
  }
  for (int id : ids) m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  // An apply button marks a Properties sheet; without one, help is attached to the Add sheet's
  // IDOK and IDCANCEL.
  if (m_sheet.buttons.apply != 0) {
    m_helpMap.AddHelpId(m_sheet.buttons.apply, kHelpCmdBase + 1001);
  } else {
    m_helpMap.AddHelpId(IDOK, 0x8000074c);
    m_helpMap.AddHelpId(IDCANCEL, 0x80000472);
  }
}

// ---- Properties -------------------------------------------------------------------------

CCGPropDlg::CCGPropDlg(const CGSheetDesc& sd, const CGNames& names, int item, CVrtCGView* pView)
    : CCGSheetBase(sd, CGKey(names), pView), m_names(names), m_nItem(item) {
  // Columns 0 to 4 are the four names and the type, matching the first five rows of the General
  // page; the updater and the date come from columns 21 and 22. The date needs its own conversion
  // to text.
  m_pCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
    CCGGeneralPg& p1 = *Pg1();
    for (std::size_t i = 0; i < 5; ++i) p1.m_str[i] = TextAt(row, i);
    p1.m_str[5] = TextAt(row, kFUpdatedBy);
    p1.m_str[6] = SheetRowDateTime(row, kFUpdated);
    LoadCopyPages(row);
  });
}

void CCGPropDlg::CreatePages() {
  AddPage(new CCGGeneralPg(*m_sheet.general), AfxLoadString(m_sheet.tabLabels[0]), m_sheet.general->tmpl, 30, 50, false);
  AddPage(new CCGCopyPg2(*m_sheet.pg2), AfxLoadString(m_sheet.tabLabels[1]), m_sheet.pg2->tmpl, 30, 50);
  AddPage(new CCGCopyPg3(*m_sheet.pg3), AfxLoadString(m_sheet.tabLabels[2]), m_sheet.pg3->tmpl, 30, 50);
}

// Loads the sheet: the detail of this one group first, then the pools for the list. A failed
// detail query returns at once and leaves the pool list alone.
short CCGPropDlg::serverCmd() {
  const char* method = m_bBackup ? "CBCGPropDlg::serverCmd" : "CACGPropDlg::serverCmd";
  const vrt::CmdParam params[] = {{1, m_names[0].c_str()},
                                  {1, m_names[1].c_str()},
                                  {1, m_names[2].c_str()},
                                  {1, m_names[3].c_str()},
                                  {1, m_bBackup ? "backup" : "archive"}};
  // The group must exist: "nothing matched" fails the sheet.
  short rc = vrt::RunSingleQuery(method, vrt::QueryId::CopyGroupDetail, params, m_pCB.get());
  if (rc != vrt::kConvOk) return rc;
  return QueryPools(method);
}

// Called once the queries have filled the members and the pool list. ClearModified follows the
// filling, so that changes marked while the controls were being set are not taken for the user's.
void CCGPropDlg::ShowFilled() {
  UpdatePages(FALSE);
  Pg3()->SelectDest();
  ClearModified();
  const int focus = m_bBackup ? m_sheet.pg3->freq.edit : m_sheet.pg3->limits[0].check;
  FlipToPage(0);
  if (CWnd* c = Pg3()->GetDlgItem(focus)) c->SetFocus();
  SetWindowText(m_strName + AfxLoadString(m_sheet.captionId));
  ShowWindow(SW_SHOW);
}

// Brings back the values last loaded from the server, which are still in the page members; no
// query is sent.
void CCGPropDlg::OnReset() {
  CWaitCursor wait;
  UpdatePages(FALSE);
  ClearModified();
  Pg3()->SelectDest();
}

void CCGPropDlg::OnPrint() {
  CVrtCGPropPrtDlg dlg(this);
  dlg.DoModal();
}

// Sends only what the user changed: pages two and three go into the command if they are marked as
// modified. m_bPg3Sent and m_sent are kept as members because OnApplied needs them to update the
// list.
CVrtSheetDlg::ApplyResult CCGPropDlg::BuildAndSend(CVrtCmdSequence& seq) {
  const char* method = m_bBackup ? "CBCGPropDlg::OnApply" : "CACGPropDlg::OnApply";
  const bool pg2 = Pg2()->IsModified() != FALSE;
  m_bPg3Sent = Pg3()->IsModified() != FALSE;
  // Starts from empty values, so nothing from an earlier Apply is left in a page that is not read
  // this time.
  m_sent = CGValues{};
  if (!ReadValues(pg2, m_bPg3Sent, m_sent)) return ApplyResult::Failed;
  const short rc = seq.Send(UpdateCommand(m_sent, pg2, m_bPg3Sent));
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(seq.Record(), TRACE_SRC, method, "SendAndReadServerCmd", rc);
    return ApplyResult::Failed;
  }
  return ApplyResult::Ok;
}

// Updates the list row first and queries the server afterwards. The order matters: the page
// members still hold the values from before the change, and the comparison below needs them, while
// serverCmd overwrites them.
void CCGPropDlg::OnApplied() {
  ClearModified();
  auto* doc = dynamic_cast<CVrtCGDoc*>(Doc());
  const CCGGeneralPg& p1 = *Pg1();
  // The row is looked up by its four names and may be missing, in which case the cells are left
  // alone and the rest still runs.
  CVrtRow* row = doc != nullptr ? doc->RowNamed({p1.m_str[0], p1.m_str[1], p1.m_str[2], p1.m_str[3]}) : nullptr;
  if (row != nullptr && m_bPg3Sent) {
    // The list shows each limit that changed as it was sent.
    const std::vector<CNoLimitField>& fields = Pg3()->m_limits;
    for (std::size_t i = 0; i < fields.size() && i < m_sent.limits.size(); ++i) {
      const CNoLimitField& f = fields[i];
      const bool sentNoLimit = m_sent.noLimit[i];
      // Skips a limit that stayed the same: the same "No limit" state and, if there is a number,
      // the same text. With "365" loaded and "400" sent the states match but the texts differ, so
      // the cell is written.
      if (sentNoLimit == (f.m_bNoLimit != 0) && (sentNoLimit || m_sent.limits[i] == f.m_strValue)) continue;
      vrt::list::Cell c;
      if (sentNoLimit) {
        c.kind = vrt::list::Cell::Kind::Text;
        c.text = vrt::list::kNoLimitText;
      } else {
        // Stored as a number with its text, unlike the "No limit" cell, which has text only.
        c.kind = vrt::list::Cell::Kind::Number;
        c.number = std::atoll(m_sent.limits[i].c_str());
        c.text = m_sent.limits[i];
      }
      row->SetCell(f.Ids().column, c);
    }
  }
  if (doc != nullptr) doc->UpdateAllViews(nullptr);
  // serverCmd appends the pool names again, so without this each would stand in the list twice.
  if (CComboBox* c = Pg3()->Dest()) c->ResetContent();
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const short rc = serverCmd();
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(rec, TRACE_SRC, m_bBackup ? "CBCGPropDlg::OnApply" : "CACGPropDlg::OnApply", "SendServerCmd",
                    rc);
    vrt::DisplayRecordedMsgs(this, rec, vrt::kTitleNone);
    return;
  }
  // The controls now take the values the server returned, and the marks are cleared so that a
  // later Apply starts from these.
  UpdatePages(FALSE);
  Pg3()->SelectDest();
  ClearModified();
}

CACGPropDlg::CACGPropDlg(const CGNames& names, int item, CVrtCGView* pView)
    : CCGPropDlg(ACGPropDesc(), names, item, pView) {
  // The window is created here and not in a base constructor, so that virtual calls made meanwhile
  // can reach this class's overrides.
  CreateSheet(m_sheet.dlg, nullptr);
  AddHelpIds();
}

// Freq=CMD is sent with every archive update. limits[0] exists only if page three was read, so pg3
// must be the same flag that was given to ReadValues. A change on page two alone adds just the
// Serial keyword.
std::string CACGPropDlg::UpdateCommand(const CGValues& v, bool pg2, bool pg3) const {
  std::string cmd = "UPDate CO " + Names4(m_names) + " type=archive Freq=CMD ";
  if (pg2) cmd += " Serial=" + v.serial;
  if (pg3) cmd += " RETVer=" + vrt::QuoteValue(v.limits[0]) + " DESTination=" + vrt::QuoteValue(v.dest);
  return cmd;
}

CBCGPropDlg::CBCGPropDlg(const CGNames& names, int item, CVrtCGView* pView)
    : CCGPropDlg(BCGPropDesc(), names, item, pView) {
  CreateSheet(m_sheet.dlg, nullptr);
  AddHelpIds();
}

// The limits take their keywords from the descriptor by index, which fits because m_limits was
// built from the same table. As with the archive command, a page that was not read adds nothing.
std::string CBCGPropDlg::UpdateCommand(const CGValues& v, bool pg2, bool pg3) const {
  std::string cmd = "UPDate CO " + Names4(m_names) + " type=backup ";
  if (pg2) {
    vrt::BuildStringCmd(v.mode, cmd, " MODE");
    vrt::BuildStringCmd(v.serial, cmd, " SERialization");
  }
  if (pg3) {
    vrt::BuildStringCmd(v.freq, cmd, m_sheet.pg3->freq.keyword);
    for (std::size_t i = 0; i < v.limits.size(); ++i) vrt::BuildStringCmd(v.limits[i], cmd, m_sheet.pg3->limits[i].keyword);
    cmd += " DESTination=" + vrt::QuoteValue(v.dest);
  }
  return cmd;
}

// Chooses the class from the view's kind and returns null if OpenedSheet does not give the sheet
// back. The view must not be null.
CWnd* CreateCGPropDlg(CVrtCGView* view, const CGNames& names, int item) {
  CCGPropDlg* sheet = view->Twin().backup ? static_cast<CCGPropDlg*>(new CBCGPropDlg(names, item, view))
                                          : static_cast<CCGPropDlg*>(new CACGPropDlg(names, item, view));
  CCGPropDlg* dlg = OpenedSheet(sheet);
  if (dlg == nullptr) return nullptr;
  dlg->ShowFilled();
  return dlg;
}

// ---- properties print -------------------------------------------------------------------

CVrtCGPropPrtDlg::CVrtCGPropPrtDlg(CCGPropDlg* pOwner) : CVrtPropPrtDlg(pOwner), m_pOwner(pOwner) {}

BOOL CVrtCGPropPrtDlg::OnInitDialog() {
  CVrtPropPrtDlg::OnInitDialog();
  const CGGeneralIds& g = *m_pOwner->SheetDesc().general;
  const CCGGeneralPg* p1 = m_pOwner->Pg1();
  // Gives a title such as "DOM:SET:CLASS:STANDARD - Print to File", from the names shown on the
  // General page.
  SetWindowText(ItemText(p1, g.edits[0]) + ":" + ItemText(p1, g.edits[1]) + ":" + ItemText(p1, g.edits[2]) + ":" +
                ItemText(p1, g.edits[3]) + AfxLoadString(kStrPrintSuffix));
  UpdateData(FALSE);
  return TRUE;
}

// Prints what the controls show at the moment, including edits that were not applied. The result
// is 0, or 8 if no storage pool is selected.
std::int16_t CVrtCGPropPrtDlg::PrintProp(FILE* file) {
  CCGPropDlg& d = *m_pOwner;
  const CGSheetDesc& sd = d.SheetDesc();
  const std::size_t width = sd.printWidth;
  const std::string caption = d.GetWindowText().substr(0, 255);
  // Underlines the caption with as many dashes as it has characters, after the cut to 255.
  vrt::PrtWrite(file, caption + "\n" + std::string(caption.size(), '-') + "\n");
  auto line = [&](const std::string& label, const std::string& value) {
    vrt::PrtWritePropLine(file, label, width, value);
  };
  const CCGGeneralPg* p1 = d.Pg1();
  for (int i = 0; i < 7; ++i) line(NoAmp(ItemText(p1, sd.general->labels[i])), ItemText(p1, sd.general->edits[i]));
  const CCGCopyPg2* p2 = d.Pg2();
  if (sd.pg2->modeFirst != 0) {
    const int m = p2->CheckedMode();
    line(ItemText(p2, sd.pg2->modeGroup), m >= 0 ? vrt::policy::ModeKeyword(m) : "");
  }
  const int s = p2->CheckedSerial();
  line(ItemText(p2, sd.pg2->serialGroup), s >= 0 ? kSerialTexts[s] : "");
  const CCGCopyPg3* p3 = d.Pg3();
  line(NoAmp(ItemText(p3, sd.pg3->freqLabel)), ItemText(p3, sd.pg3->freq.edit));
  // Backup only: the box caption goes on a line of its own, because the two limits below it print
  // under their own labels.
  if (sd.pg3->headerGroup != 0) {
    vrt::PrtWritePadded(file, ItemText(p3, sd.pg3->headerGroup), width);
    vrt::PrtWrite(file, " \n");
  }
  for (const CNoLimitField& f : p3->m_limits) line(NoAmp(ItemText(p3, f.Ids().printLabel)), f.PrintValue(p3));
  const std::string dest = p3->PickedDest();
  line(NoAmp(ItemText(p3, sd.pg3->destLabel)), dest);
  // The line has already been written with an empty value by now; the message and the 8 report it
  // as an error.
  if (dest.empty()) {
    vrt::MsgRecord& rec = vrt::AppMsgRecord();
    vrt::LogMsgs(rec, TRACE_SRC, false, kMsgNoSelection, "Destination Storage Pool ComboBox", -1);
    vrt::Msgs().RecordIntErr(rec);
    return 8;
  }
  return 0;
}

// ---- Add ----------------------------------------------------------------------------------

CCGAddDlg::CCGAddDlg(const CGSheetDesc& sd, const CGNames* model, int item, CVrtCGView* pView)
    : CCGSheetBase(sd, model != nullptr ? CGKey(*model) : std::string(), pView),
      m_bModel(model != nullptr),
      m_nItem(item) {
  // The names are copied, so the caller's model has to live only as long as this constructor.
  if (model != nullptr) m_model = *model;
  // Turns the model's detail into starting values: its names become the picks and its copy
  // settings go through the same loader as the Properties sheet.
  m_pModelCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
    CCGNamesPg& p1 = *Pg1();
    for (std::size_t i = 0; i < 3; ++i) p1.m_strPick[i] = TextAt(row, i);
    p1.m_strGroup = TextAt(row, kFGroup);
    LoadCopyPages(row);
  });
  // The domains as they come; the policy sets and management classes of
  // every domain, each name once.
  for (int i = 0; i < 3; ++i) {
    const vrt::FillNames how = i == 0 ? vrt::FillNames::EveryRow : vrt::FillNames::EachNameOnce;
    m_pNameCB[i] = std::make_unique<vrt::CVrtListFillCB>(how, [this, i](const std::string& name) {
      if (CComboBox* c = Pg1()->Combo(i)) c->AddString(name.c_str());
    });
  }
}

// The list window deletes the sheets still open when it closes.
CCGAddDlg::~CCGAddDlg() { DestroyBeforeDelete(); }

// The positions matter: OnOK refuses a missing name on page 0 and a missing pool on page 2.
void CCGAddDlg::CreatePages() {
  AddPage(new CCGNamesPg(*m_sheet.names), AfxLoadString(m_sheet.tabLabels[0]), m_sheet.names->tmpl, 30, 50, false);
  AddPage(new CCGCopyPg2(*m_sheet.pg2), AfxLoadString(m_sheet.tabLabels[1]), m_sheet.pg2->tmpl, 30, 50, false);
  AddPage(new CCGCopyPg3(*m_sheet.pg3), AfxLoadString(m_sheet.tabLabels[2]), m_sheet.pg3->tmpl, 30, 50, false);
}

// Runs up to five queries one after another and stops at the first that fails: the model's detail
// if there is one, then the domains, pools, policy sets and management classes.
short CCGAddDlg::serverCmd() {
  const char* method = m_bBackup ? "CBCGAddDlg::serverCmd" : "CACGAddDlg::serverCmd";
  short rc = vrt::kConvOk;
  if (m_bModel) {
    const vrt::CmdParam params[] = {{1, m_model[0].c_str()},
                                    {1, m_model[1].c_str()},
                                    {1, m_model[2].c_str()},
                                    {1, m_model[3].c_str()},
                                    {1, m_bBackup ? "backup" : "archive"}};
    // The model must exist.
    rc = vrt::RunSingleQuery(method, vrt::QueryId::CopyGroupDetail, params, m_pModelCB.get());
    if (rc != vrt::kConvOk) return rc;
  }
  // The lists: a server without such objects gives an empty list.
  const vrt::CmdParam all[] = {{1, "*"}, {1, "*"}, {1, "*"}};
  // The three queries share the array of "*" patterns and take as many as their names have levels:
  // one for domains, two for policy sets, three for management classes.
  rc = vrt::RunSingleQuery(method, vrt::QueryId::DomainNames, {all, 1}, m_pNameCB[0].get(), vrt::NoMatch::Empty);
  if (rc == vrt::kConvOk) rc = QueryPools(method);
  if (rc == vrt::kConvOk) {
    rc = vrt::RunSingleQuery(method, vrt::QueryId::PolicySetNames, {all, 2}, m_pNameCB[1].get(), vrt::NoMatch::Empty);
  }
  if (rc == vrt::kConvOk) {
    rc = vrt::RunSingleQuery(method, vrt::QueryId::MgmtClassNames, {all, 3}, m_pNameCB[2].get(), vrt::NoMatch::Empty);
  }
  return rc;
}

// The picks can be selected only now, with the lists filled by serverCmd. Clearing the marks comes
// after that, as on the Properties sheet.
void CCGAddDlg::ShowFilled() {
  UpdatePages(FALSE);
  Pg1()->SelectPicks();
  Pg3()->SelectDest();
  ClearModified();
  FlipToPage(0);
  CWnd* focus = m_bBackup ? Pg1()->GetDlgItem(m_sheet.names->combos[0]) : Pg3()->GetDlgItem(m_sheet.pg3->limits[0].check);
  if (focus != nullptr) focus->SetFocus();
  SetWindowText(AfxLoadString(m_sheet.captionId));
  ShowWindow(SW_SHOW);
}

// Checks the choices a new group cannot do without before anything is sent: the three names in
// order, then the storage pool. The first one missing is reported and ends the attempt, leaving
// the sheet open.
void CCGAddDlg::OnOK() {
  CWaitCursor wait;
  CCGNamesPg& p1 = *Pg1();
  for (int i = 0; i < 3; ++i) {
    if (p1.Picked(i).empty()) {
      RefuseField(kMsgRequired, 0, p1.GetDlgItem(m_sheet.names->combos[i]));
      ShowFailure(ApplyFailureTitle());
      return;
    }
  }
  if (Pg3()->PickedDest().empty()) {
    RefuseField(kMsgRequired, 2, Pg3()->GetDlgItem(m_sheet.pg3->dest));
    ShowFailure(ApplyFailureTitle());
    return;
  }
  SendSequence(m_bBackup ? "CBCGAddDlg::OnOK" : "CACGAddDlg::OnOK");
}

CVrtSheetDlg::ApplyResult CCGAddDlg::BuildAndSend(CVrtCmdSequence& seq) {
  const char* method = m_bBackup ? "CBCGAddDlg::OnOK" : "CACGAddDlg::OnOK";
  CGValues v;
  // Both pages are read whether modified or not, because a new group needs its full set of values.
  if (!ReadValues(true, true, v)) return ApplyResult::Failed;
  CCGNamesPg& p1 = *Pg1();
  // The group is always named "STANDARD".
  const CGNames names{p1.Picked(0), p1.Picked(1), p1.Picked(2), kGroupName};
  const short rc = seq.Send(DefineCommand(names, v));
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(seq.Record(), TRACE_SRC, method, "SendAndReadServerCmd", rc);
    return ApplyResult::Failed;
  }
  return ApplyResult::Ok;
}

// The list is refreshed so that the new group appears in it, and the window goes last, when
// nothing more is needed from the sheet.
void CCGAddDlg::OnApplied() {
  if (m_pView != nullptr) m_pView->RefreshObject();
  DestroyWindow();
}

CACGAddDlg::CACGAddDlg(const CGNames* model, int item, CVrtCGView* pView)
    : CCGAddDlg(ACGAddDesc(), model, item, pView) {
  CreateSheet(m_sheet.dlg, nullptr);
  AddHelpIds();
}

// A blank value leaves its keyword out, while Freq=CMD is always written. BuildAndSend reads page
// three first, so limits[0] is there.
std::string CACGAddDlg::DefineCommand(const CGNames& names, const CGValues& v) const {
  std::string cmd = "Define CO " + Names4(names) + " type=archive ";
  if (!vrt::IsBlankStr(v.dest)) cmd += " DESTination=" + vrt::QuoteValue(v.dest);
  if (!vrt::IsBlankStr(v.serial)) cmd += " Serial=" + v.serial;
  cmd += " Freq=CMD";
  if (!vrt::IsBlankStr(v.limits[0])) cmd += " RETVer=" + vrt::QuoteValue(v.limits[0]);
  return cmd;
}

CBCGAddDlg::CBCGAddDlg(const CGNames* model, int item, CVrtCGView* pView)
    : CCGAddDlg(BCGAddDesc(), model, item, pView) {
  CreateSheet(m_sheet.dlg, nullptr);
  AddHelpIds();
}

std::string CBCGAddDlg::DefineCommand(const CGNames& names, const CGValues& v) const {
  std::string cmd = "Define CO " + Names4(names) + " type=backup ";
  // Adds a keyword with its quoted value, or nothing for a blank one. The keywords carry their own
  // leading space, which is what separates the parts.
  auto add = [&cmd](const char* keyword, const std::string& value) {
    if (!vrt::IsBlankStr(value)) cmd += std::string(keyword) + "=" + vrt::QuoteValue(value);
  };
  add(" DESTination", v.dest);
  add(" MODE", v.mode);
  add(" Serial", v.serial);
  add(m_sheet.pg3->freq.keyword, v.freq);
  for (std::size_t i = 0; i < v.limits.size(); ++i) add(m_sheet.pg3->limits[i].keyword, v.limits[i]);
  return cmd;
}

// Opens an Add sheet for each selected group, using that group as the model, or one sheet without
// a model if nothing is selected. Nothing opens if AskManySelected returns false.
void OpenCGAddDlgs(CVrtCGView* view) {
  if (view == nullptr) return;
  CWaitCursor wait;
  if (!view->AskManySelected()) return;
  auto open = [view](const CGNames* model, int item) {
    CCGAddDlg* sheet = view->Twin().backup ? static_cast<CCGAddDlg*>(new CBCGAddDlg(model, item, view))
                                           : static_cast<CCGAddDlg*>(new CACGAddDlg(model, item, view));
    if (CCGAddDlg* dlg = OpenedSheet(sheet)) dlg->ShowFilled();
  };
  const std::vector<int> items = view->SelectedItems();
  if (items.empty()) {
    open(nullptr, 0);
    return;
  }
  // The names first: each sheet's queries may run while the next is made.
  std::vector<std::pair<CGNames, int>> models;
  for (int item : items) {
    // An item without a row is skipped.
    if (const CVrtRow* row = view->RowOfItem(item)) models.emplace_back(CVrtCGDoc::NamesOf(*row), item);
  }
  // The pointer into models is good enough because the sheet copies the names while it is
  // constructed.
  for (const auto& [names, item] : models) open(&names, item);
}
