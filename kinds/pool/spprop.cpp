/*
 * Shows the properties of one storage pool on a tabbed sheet, sends the edits as a single update
 * command and prints the sheet. Server rows go through Fill into m_loaded, which FillPages copies
 * to the controls; BuildAndSend reads the controls, compares them with m_loaded and leaves what it
 * sent in the m_sent members. After a successful update, OnApplied reads the pool again and
 * UpdateRow writes the sent values into the list row. The variant (0 copy pool, 1 random access, 2
 * the other primary pools) decides which pages exist, so it must be tested before a page is used.
 */
#include "kinds/pool/spprop.h"

#include <cstdlib>

#include "client/cmdtmpl.h"
#include "client/expimp.h"
#include "client/fieldchk.h"
#include "client/helpmap.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "kinds/pool/spview.h"
#include "platform/app.h"
#include "platform/combobox.h"
#include "platform/resource.h"
#include "platform/spin.h"
#include "session/datetime.h"
#include "session/nlmsg.h"
#include "session/trace.h"

using namespace spprop::ids;
using namespace vrt::pool;
using namespace spprop::fields;

namespace {

constexpr UINT kStrGeneral1 = 166, kStrGeneral2Random = 173, kStrGeneral2 = 177, kStrMigration1 = 194,
               kStrMigration2 = 176, kStrReclamation = 169, kStrPrintSuffix = 501;


// The units of the size lists, as their letters in the row ("" bytes).
constexpr const char* kUnitLetters[] = {" ", "K", "M", "G", "T"};

}  // namespace

// ---- pages ----------------------------------------------------------------------

void CSPCmdParams::Set(int at, std::int16_t sel, std::string value) {
  // Positions count from 1, so position 1 is stored at index 0. The value pointer stays null here;
  // Params sets it once the texts are in place.
  m_values[static_cast<std::size_t>(at - 1)] = std::move(value);
  m_params[static_cast<std::size_t>(at - 1)] = vrt::CmdParam{sel, nullptr};
}

// Positions with selector 0 keep a null value. The pointers refer to strings held by this object,
// so it must outlive the use of the span, and a later Set calls for a new Params.
std::span<const vrt::CmdParam> CSPCmdParams::Params() {
  for (std::size_t i = 0; i < m_params.size(); ++i) {
    if (m_params[i].sel != 0) m_params[i].value = m_values[i].c_str();
  }
  return m_params;
}

// Brings a typed number to the form std::to_string gives, so that it can be compared with the
// loaded value as text: "080" becomes "80". An empty field takes the default, so an empty text
// with 90 gives "90".
std::string SPNumberText(const std::string& text, int empty) {
  return text.empty() ? std::to_string(empty) : std::to_string(std::atoi(text.c_str()));
}

// Tries the column as signed, then as unsigned. When neither can be read, out is left untouched,
// and Fill relies on that to keep the value already there.
bool SPRowInt(const vrt::RespRow& row, std::size_t j, int& out) {
  std::int32_t s = 0;
  std::uint32_t u = 0;
  if (row.Signed(j, s)) {
    out = s;
    return true;
  }
  if (row.Unsigned(j, u)) {
    out = static_cast<int>(u);
    return true;
  }
  return false;
}


std::string CSPPage::Text(int id) const {
  CWnd* c = GetDlgItem(id);
  return c != nullptr ? c->GetWindowText() : std::string();
}

void CSPPage::SetText(int id, const std::string& text) {
  if (CWnd* c = GetDlgItem(id)) c->SetWindowText(text);
}

// The restore point is stored before the text, because changing an edit field raises EN_CHANGE and
// the check set up by NumField then works with m_last.
void CSPPage::SetNumber(int id, const std::string& text) {
  m_last[id] = text;
  SetText(id, text);
}

void CSPPage::Hide(int id) {
  if (CWnd* c = GetDlgItem(id)) {
    // SWP_NOSIZE makes the zero width and height count for nothing; the control is moved and
    // hidden but keeps its size.
    c->SetWindowPos(nullptr, 10, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    c->ShowWindow(SW_HIDE);
  }
}

// Null for a missing control and also for one that is not a combo box, so callers test the result.
CComboBox* CSPPage::Combo(int id) const { return dynamic_cast<CComboBox*>(GetDlgItem(id)); }

// Gives the position of the checked button counted from first, or -1 when none is checked. The ids
// must be consecutive and in the order of the choices, since the position is used as a value.
int CSPPage::Radio(int first, int last) const {
  for (int id = first; id <= last; ++id) {
    if (Checked(id)) return id - first;
  }
  return -1;
}

// An index outside the group, such as -1, clears every button.
void CSPPage::SetRadio(int first, int last, int index) {
  for (int id = first; id <= last; ++id) CheckDlgButton(id, id - first == index ? BST_CHECKED : BST_UNCHECKED);
}

// The order is a contract: the list index equals the unit code 0 to 4 in the row, picks the letter
// in kUnitLetters, and plus 1 is the selector in the update command.
void CSPPage::FillUnits(int id) {
  if (CComboBox* c = Combo(id)) {
    c->ResetContent();
    for (const char* u : {"bytes", "kilobytes", "megabytes", "gigabytes", "terabytes"}) c->AddString(u);
  }
}

void CSPPage::NumField(int id, long min, long max) {
  MapControl(EN_CHANGE, static_cast<UINT>(id), [this, id, min, max] {
    // Unarmed pages ignore changes, so text that arrives while the controls are still being set up
    // is neither checked nor counted as an edit.
    if (m_bArmed == 0) return;
    // Only a text the check accepts (result 0) marks the page as modified.
    if (grValidateEF(this, id, 0, m_last[id], vrt::kCheckNumRange, min, max) == 0) SetModified(TRUE);
  });
}

void CSPPage::Flags(UINT code, int id) {
  MapControl(code, static_cast<UINT>(id), [this] { SetModified(TRUE); });
}

void CSPPage::SizeToggle(int check, int size, int label, int unit) {
  MapControl(BN_CLICKED, static_cast<UINT>(check), [this, check, size, label, unit] {
    SetModified(TRUE);
    // The box means no limit, so checking it disables the size fields. Clearing it enables them
    // and selects the old size, ready to be typed over.
    const bool on = !Checked(check);
    for (int id : {size, label, unit}) Enable(id, on);
    if (on) {
      if (CWnd* e = GetDlgItem(size)) e->SendMessage(EM_SETSEL, 0, -1);
    }
  });
}

CSPPropLCPg1::CSPPropLCPg1() : CSPPage(kPgLC1) {
  Flags(EN_CHANGE, kDesc);
  NumField(kReuse, 0, 9999);
}

CSPPropLRPg2::CSPPropLRPg2() : CSPPage(kPgLR2) {
  for (int id : {kRAccess, kRAccessRO, kRAccessUn}) Flags(BN_CLICKED, id);
  SizeToggle(kRNoLimit, kRSize, kRSizeLabel, kRUnit);
  NumField(kRSize, 1, 999999);
  Flags(CBN_SELCHANGE, kRUnit);
}

CSPPropLSPg2::CSPPropLSPg2() : CSPPage(kPgLS2) {
  for (int id : {kSAccess, kSAccessRO, kSAccessUn, kSCollYes, kSCollNo, kSCollFs}) Flags(BN_CLICKED, id);
  NumField(kSScratch, 0, 100000000);
  SizeToggle(kSNoLimit, kSSize, kSSizeLabel, kSUnit);
  NumField(kSSize, 1, 999999);
  Flags(CBN_SELCHANGE, kSUnit);
}

CSPPropLSPg3::CSPPropLSPg3() : CSPPage(kPgLS3) {}

// Made unarmed, as is the reclamation page; CreatePages arms both after their spins have ranges.
CSPPropLRPg4::CSPPropLRPg4() : CSPPage(kPgLR4, false) {
  MapControl(BN_CLICKED, kNoNext, [this] {
    SetModified(TRUE);
    const bool on = !Checked(kNoNext);
    Enable(kNextLabel, on);
    Enable(kNext, on);
  });
  Flags(CBN_SELCHANGE, kNext);
  NumField(kLow, 0, 99);
  NumField(kHigh, 0, 100);
  NumField(kProc, 1, 999);
  Flags(BN_CLICKED, kCacheYes);
  Flags(BN_CLICKED, kCacheNo);
}

CSPPropLCPg3::CSPPropLCPg3() : CSPPage(kPgLC3, false) { NumField(kRecl, 1, 100); }

// ---- the sheet ------------------------------------------------------------------

CSPPropDlg::CSPPropDlg(CWnd* pParent, const CVrtSPObj& row, int variant, int item, CVrtSPView* pView)
    : CVrtSheetDlg(kPropDlg, pParent, row.Text(kColName), pView, Buttons{kTab, kApply, kReset, kPrint, kHelp},
                   static_cast<UINT>(row.GetIconId())),
      m_nVariant(variant),
      m_nItem(item) {
  m_pCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& r) { Fill(r); });
  // Takes one pool name per row into the next pool list. It only appends, so whoever repeats the
  // query must empty the list first. A copy pool's sheet lacks the page and the name is dropped.
  m_pNextCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& r) {
    CSPPage* p = PageOf(kPgLR4);
    CComboBox* c = p != nullptr ? p->Combo(kNext) : nullptr;
    if (c != nullptr && r.Text(0) != nullptr) c->AddString(r.Text(0));
  });
  CreateSheet(kPropDlg, pParent);
  for (int id : {kName, kType, kDesc, kCap, kUtil, kDc, kBy, kWhen, kReuse}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(kTab, HelpContext());
  m_helpMap.AddHelpId(kApply, 0x103E9);
  m_helpMap.AddHelpId(kReset, kHelpCtlBase + 3361);
  m_helpMap.AddHelpId(kPrint, kHelpCtlBase + 3362);
  m_helpMap.AddHelpId(kHelp, kHelpCtlBase + 3363);
}

// The tabs depend on the variant: a copy pool gets three, a random access pool four, the others
// five. The reclamation page is thus tab 2 for variant 0 but tab 4 for variant 2, which is why
// pages are looked up by template and not by position.
void CSPPropDlg::CreatePages() {
  AddPage(new CSPPropLCPg1, AfxLoadString(kStrGeneral1), kPgLC1, 30, 50);
  if (m_nVariant == 1) {
    AddPage(new CSPPropLRPg2, AfxLoadString(kStrGeneral2Random), kPgLR2, 30, 50);
  } else {
    AddPage(new CSPPropLSPg2, AfxLoadString(kStrGeneral2), kPgLS2, 30, 50);
  }
  if (m_nVariant == 0) {
    AddPage(new CSPPropLCPg3, AfxLoadString(kStrReclamation), kPgLC3, 30, 50);
  } else {
    AddPage(new CSPPropLSPg3, AfxLoadString(kStrMigration1), kPgLS3, 30, 50, false);
    AddPage(new CSPPropLRPg4, AfxLoadString(kStrMigration2), kPgLR4, 30, 50);
    if (m_nVariant == 2) AddPage(new CSPPropLCPg3, AfxLoadString(kStrReclamation), kPgLC3, 30, 50);
  }
  if (CSPPage* p = PageOf(kPgLR2)) p->FillUnits(kRUnit);
  if (CSPPage* p = PageOf(kPgLS2)) p->FillUnits(kSUnit);
  // The spins and their ranges; then the checks are armed.
  if (CSPPage* p = PageOf(kPgLR4)) {
    // These ranges repeat the limits given to NumField in the page constructors; change both
    // together, or the spin reaches values the typing check refuses.
    for (auto [id, lo, hi] :
         {std::tuple{kLowSpin, 0, 99}, std::tuple{kHighSpin, 0, 100}, std::tuple{kProcSpin, 1, 999}}) {
      if (auto* s = dynamic_cast<CSpinButtonCtrl*>(p->GetDlgItem(id))) s->SetRange(lo, hi);
    }
    p->m_bArmed = 1;
  }
  if (CSPPage* p = PageOf(kPgLC3)) {
    if (auto* s = dynamic_cast<CSpinButtonCtrl*>(p->GetDlgItem(kReclSpin))) s->SetRange(1, 100);
    p->m_bArmed = 1;
  }
}

// Null when the variant has no such page. Callers that use the result without a test depend on the
// variant having been checked.
CSPPage* CSPPropDlg::PageOf(UINT tmpl) const {
  const int t = TabOf(tmpl);
  return t >= 0 ? static_cast<CSPPage*>(Page(t)) : nullptr;
}

int CSPPropDlg::TabOf(UINT tmpl) const {
  for (int i = 0; i < PageCount(); ++i) {
    if (static_cast<CSPPage*>(Page(i))->GetTemplateId() == tmpl) return i;
  }
  return -1;
}

// Reads the pool's details through Fill, then the names for the next pool list. A failed first
// query ends it, so the list is not asked for. On a server below level 2.1 the type selector of
// the second query is 0.
short CSPPropDlg::serverCmd() {
  const vrt::CmdParam name{1, m_strName.c_str()};
  short rc = vrt::RunSingleQuery("CSPPropDlg::serverCmd", vrt::QueryId::StgPoolDetail, {&name, 1}, m_pCB.get());
  if (rc != vrt::kConvOk) return rc;
  // The pools that may be the next pool (a list: none matched is an empty
  // one). Asked for every pool; a copy pool's sheet has no list to fill.
  const vrt::CmdParam pools[] = {{1, "*"}, {static_cast<std::int16_t>(DownLevel21() ? 0 : 2), nullptr}, {1, nullptr}};
  return vrt::RunSingleQuery("CSPPropDlg::serverCmd", vrt::QueryId::StgPoolList, pools, m_pNextCB.get(),
                             vrt::NoMatch::Empty);
}

// Translates server codes into the form's own radio and list indexes, so FillPages can set them
// directly and BuildAndSend can compare them. A number that cannot be read mostly keeps its former
// value in m_loaded.
void CSPPropDlg::Fill(const vrt::RespRow& row) {
  SPLoaded& l = m_loaded;
  l.name = SheetRowText(row, kFName);
  l.dc = SheetRowText(row, kFDc);
  l.cap = SheetRowText(row, kFCap);
  l.util = SheetRowText(row, kFUtil);
  l.desc = SheetRowText(row, kFDesc);
  l.by = SheetRowText(row, kFBy);
  l.when = SheetRowDateTime(row, kFWhen);
  l.type = SheetRowText(row, kFType);
  SPRowInt(row, kFReuse, l.reuse);
  int access = 0;
  // Codes 0 and 1 stay as they are; any other code shows as Unavailable, index 2.
  if (SPRowInt(row, kFAccess, access)) l.access = access == 0 ? 0 : (access == 1 ? 1 : 2);
  int size = 0;
  if (SPRowInt(row, kFSize, size)) {
    l.noLimit = size == kNoLimitSize;
    // With no limit the size is held as "1", a valid entry to start from if the user clears the
    // box.
    l.size = l.noLimit ? "1" : std::to_string(size);
    int unit = -1;
    // A unit is taken only with a real size and a code from 0 to 4; otherwise -1 leaves the unit
    // list without a selection.
    l.unit = !l.noLimit && SPRowInt(row, kFUnit, unit) && unit >= 0 && unit <= 4 ? unit : -1;
  }
  int coll = 0;
  // Server code 1 is Yes (index 0) and 2 is Filespace (index 2); the rest is No (index 1). Where
  // the server has no Filespace choice, code 2 also becomes No, because that button is disabled.
  if (SPRowInt(row, kFColl, coll)) l.coll = coll == 1 ? 0 : (coll == 2 && !DownLevel2110() ? 2 : 1);
  SPRowInt(row, kFScratch, l.scratch);
  l.inProg = SheetRowText(row, kFInProg);
  // Reset before reading, so a missing time shows as an empty field and is not mistaken for 0
  // seconds or for the time of an earlier read.
  l.elapsed = -1;
  SPRowInt(row, kFElapsed, l.elapsed);
  l.amount = SheetRowText(row, kFAmount);
  l.pctMig = SheetRowText(row, kFPctMig);
  l.volume = SheetRowText(row, kFVolume);
  l.next = SheetRowText(row, kFNext);
  SPRowInt(row, kFHigh, l.high);
  SPRowInt(row, kFLow, l.low);
  SPRowInt(row, kFProc, l.proc);
  int cache = 0;
  if (SPRowInt(row, kFCache, cache)) l.cache = cache == 1 ? 0 : 1;
  SPRowInt(row, kFRecl, l.recl);
  l.reclInProg = SheetRowText(row, kFReclInProg);
}

// Works from m_loaded alone, which lets Reset use it without asking the server. Filling the
// controls raises the same notifications as typing, so the modified state is cleared as the last
// step.
void CSPPropDlg::FillPages() {
  const SPLoaded& l = m_loaded;
  const bool down21 = DownLevel21();
  CSPPage& p1 = *PageOf(kPgLC1);
  for (auto [id, text] : {std::pair{kName, l.name}, std::pair{kDc, l.dc}, std::pair{kCap, l.cap},
                          std::pair{kUtil, l.util}, std::pair{kBy, l.by}, std::pair{kWhen, l.when}}) {
    p1.SetText(id, text);
  }
  // The limit applies to typing; text set by the program is not cut by it.
  if (auto* e = dynamic_cast<CEdit*>(p1.GetDlgItem(kDesc))) e->LimitText(255);
  p1.SetText(kDesc, l.desc);
  if (down21) {
    p1.Enable(kTypeLabel, false);
    p1.Enable(kType, false);
  } else {
    p1.SetText(kType, l.type);
  }
  // A random access pool has no reuse delay, so its fields are hidden; a server below 2.1 only has
  // them disabled.
  if (m_nVariant == 1) {
    for (int id : {kReuseLabel, kReuse, kReuseDays}) p1.Hide(id);
  } else if (down21) {
    for (int id : {kReuseLabel, kReuse, kReuseDays}) p1.Enable(id, false);
  } else {
    p1.SetNumber(kReuse, std::to_string(l.reuse));
  }
  // Shared by both second pages, whose size controls have different ids but behave alike.
  auto sizeGroup = [&l](CSPPage& p, int check, int size, int label, int unit) {
    p.CheckDlgButton(check, l.noLimit ? BST_CHECKED : BST_UNCHECKED);
    p.SetNumber(size, l.noLimit ? "1" : l.size);
    if (CComboBox* c = p.Combo(unit)) c->SetCurSel(l.noLimit ? -1 : l.unit);
    for (int id : {size, label, unit}) p.Enable(id, !l.noLimit);
  };
  if (CSPPage* p = PageOf(kPgLR2)) {
    p->SetRadio(kRAccess, kRAccessUn, l.access);
    sizeGroup(*p, kRNoLimit, kRSize, kRSizeLabel, kRUnit);
  }
  if (CSPPage* p = PageOf(kPgLS2)) {
    p->SetRadio(kSAccess, kSAccessUn, l.access);
    p->Enable(kSCollFs, !DownLevel2110());
    p->SetRadio(kSCollYes, kSCollFs, l.coll);
    p->SetNumber(kSScratch, std::to_string(l.scratch));
    if (m_nVariant == 2) {
      sizeGroup(*p, kSNoLimit, kSSize, kSSizeLabel, kSUnit);
    } else {
      for (int id : {kSSizeGroup, kSNoLimit, kSSizeLabel, kSSize, kSUnit}) p->Hide(id);
    }
  }
  if (CSPPage* p = PageOf(kPgLS3)) {
    p->SetText(kMInProg, l.inProg);
    p->SetText(kMElapsed, l.elapsed >= 0 ? std::to_string(l.elapsed) : "");
    p->SetText(kMAmount, l.amount);
    p->SetText(kMPct, l.pctMig);
    if (m_nVariant == 2) {
      p->SetText(kMVolume, l.volume);
    } else {
      p->Hide(kMVolumeLabel);
      p->Hide(kMVolume);
    }
  }
  if (CSPPage* p = PageOf(kPgLR4)) {
    // An empty name means no next pool. A name the list does not offer leaves nothing selected,
    // and Apply then asks for a choice.
    const bool none = l.next.empty();
    p->CheckDlgButton(kNoNext, none ? BST_CHECKED : BST_UNCHECKED);
    p->Enable(kNextLabel, !none);
    p->Enable(kNext, !none);
    if (CComboBox* c = p->Combo(kNext)) {
      if (none || c->SelectString(-1, l.next.c_str()) < 0) c->SetCurSel(-1);
    }
    p->SetNumber(kHigh, std::to_string(l.high));
    p->SetNumber(kLow, std::to_string(l.low));
    if (m_nVariant == 1) {
      p->SetNumber(kProc, std::to_string(l.proc));
      p->SetRadio(kCacheYes, kCacheNo, l.cache);
    } else {
      for (int id : {kProcLabel, kProc, kProcSpin, kCacheGroup, kCacheYes, kCacheNo}) p->Hide(id);
    }
  }
  if (CSPPage* p = PageOf(kPgLC3)) {
    p->SetNumber(kRecl, std::to_string(l.recl));
    p->SetText(kReclInProg, l.reclInProg);
    p->SetText(kReclVol, l.volume);
  }
  ClearModified();
}

// Called once the sheet has been opened and its data read, so the window first appears with its
// values in place and the description selected.
void CSPPropDlg::ShowFilled() {
  FillPages();
  if (CSPPage* p1 = PageOf(kPgLC1)) {
    if (CWnd* d = p1->GetDlgItem(kDesc)) {
      d->SetFocus();
      d->SendMessage(EM_SETSEL, 0, -1);
    }
  }
  SetWindowText(m_strName + AfxLoadString(kStrProperties));
  ShowWindow(SW_SHOW);
}

// Drops unsent edits in favour of the values last read; the server is not asked again.
void CSPPropDlg::OnReset() {
  CWaitCursor wait;
  FillPages();
}

// Fills the 14 numbered positions of the update template, where selector 0 leaves a parameter out.
// An empty required field ends it before anything is sent. The changed flag covers values that
// matter to the list row, and the m_sent members carry them to UpdateRow.
CVrtSheetDlg::ApplyResult CSPPropDlg::BuildAndSend(CVrtCmdSequence& seq) {
  const SPLoaded& l = m_loaded;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  CSPCmdParams params(14);
  bool changed = false;
  params.Set(1, 1, m_strName);
  CSPPage& p1 = *PageOf(kPgLC1);
  const std::string desc = p1.Text(kDesc);
  // The description is sent only when edited. It does not count as a row change, since UpdateRow
  // writes no description.
  if (desc != l.desc) {
    params.Set(2, 1, vrt::QuoteValue(desc));
  } else {
    params.Set(2, 0);
  }
  // Access, size, collocation: on the second page of the form.
  const bool random = m_nVariant == 1;
  CSPPage& p2 = *PageOf(random ? kPgLR2 : kPgLS2);
  int access = random ? p2.Radio(kRAccess, kRAccessUn) : p2.Radio(kSAccess, kSAccessUn);
  if (access < 0) access = 0;
  // Selectors start at 1 because 0 means left out: Unavailable, radio index 2, is sent as 3.
  params.Set(3, static_cast<std::int16_t>(access + 1));
  changed = changed || access != l.access;
  m_sentAccess = access;
  params.Set(4, 0);
  if (m_nVariant != 0) {
    const int check = random ? kRNoLimit : kSNoLimit, sizeId = random ? kRSize : kSSize,
              unitId = random ? kRUnit : kSUnit;
    const bool noLimit = p2.Checked(check);
    if (noLimit) {
      // Selector 6 stands for no limit, next to 1 to 5 for the units.
      params.Set(4, 6);
    } else {
      const std::string size = p2.Text(sizeId);
      if (size.empty()) {
        RefuseField(kMsgRequired, TabOf(random ? kPgLR2 : kPgLS2), p2.GetDlgItem(sizeId));
        return ApplyResult::Failed;
      }
      CComboBox* c = p2.Combo(unitId);
      const int unit = c != nullptr && c->GetCurSel() >= 0 ? c->GetCurSel() : 0;
      // The selector carries the unit and the value the number: 50 with gigabytes (index 3) gives
      // selector 4 and "50". An unselected unit counts as bytes.
      params.Set(4, static_cast<std::int16_t>(1 + unit), size);
      changed = changed || size != l.size || unit != l.unit;
      m_sentSize = size;
      m_sentUnit = unit;
    }
    changed = changed || noLimit != l.noLimit;
    m_sentNoLimit = noLimit;
  }
  // All later positions start as left out; the branches below fill those the variant has.
  for (int at : {5, 6, 7, 8, 9, 10, 11, 12, 13, 14}) params.Set(at, 0);
  if (m_nVariant != 0) {
    CSPPage& p4 = *PageOf(kPgLR4);
    if (p4.Checked(kNoNext)) {
      // Removing the next pool takes an explicit empty value, because leaving the parameter out
      // would not tell the server about the change.
      params.Set(5, 1, vrt::QuoteValue(""));
      m_sentNext.clear();
      changed = changed || !l.next.empty();
    } else {
      CComboBox* c = p4.Combo(kNext);
      if (c == nullptr || c->GetCurSel() < 0) {
        RefuseField(kMsgRequired, TabOf(kPgLR4), c);
        return ApplyResult::Failed;
      }
      m_sentNext = c->GetLBText(c->GetCurSel());
      params.Set(5, 1, m_sentNext);
      changed = changed || m_sentNext != l.next;
    }
    // Both thresholds go out with every update; an emptied field counts as 90 for high and 70 for
    // low.
    m_sentHigh = SPNumberText(p4.Text(kHigh), 90);
    m_sentLow = SPNumberText(p4.Text(kLow), 70);
    params.Set(6, 1, m_sentHigh);
    params.Set(7, 1, m_sentLow);
    changed = changed || m_sentHigh != std::to_string(l.high) || m_sentLow != std::to_string(l.low);
    if (random) {
      int cache = p4.Radio(kCacheYes, kCacheNo);
      if (cache < 0) cache = 0;
      params.Set(11, static_cast<std::int16_t>(cache + 1));
      m_sentCache = cache;
      const std::string proc = SPNumberText(p4.Text(kProc), 1);
      params.Set(14, 1, proc);
      changed = changed || cache != l.cache || proc != std::to_string(l.proc);
    }
  }
  if (!random) {
    int coll = p2.Radio(kSCollYes, kSCollFs);
    // No button checked counts as No, whereas access and cache fall back to their first choice.
    if (coll < 0) coll = 1;
    // Radios Yes, No, Filespace give Collocate=Yes, No, Filespace.
    params.Set(8, static_cast<std::int16_t>(coll == 0 ? 2 : (coll == 1 ? 1 : 3)));
    m_sentColl = coll;
    CSPPage& p3 = *PageOf(kPgLC3);
    // An emptied reclamation threshold becomes 100 for a copy pool and 60 for the others.
    m_sentRecl = SPNumberText(p3.Text(kRecl), m_nVariant == 0 ? 100 : 60);
    m_sentScratch = SPNumberText(p2.Text(kSScratch), 0);
    params.Set(9, 1, m_sentRecl);
    params.Set(10, 1, m_sentScratch);
    changed =
        changed || coll != l.coll || m_sentRecl != std::to_string(l.recl) || m_sentScratch != std::to_string(l.scratch);
    // The reuse delay is left out for servers below 2.1, matching the disabled field.
    if (!DownLevel21()) params.Set(12, 1, SPNumberText(p1.Text(kReuse), 0));
  }
  // Measured before it is sent: a command too long for the server is refused here.
  std::string cmd;
  const char* tmpl = vrt::GetActionTemplate(vrt::ActionId::UpdateStgPool);
  if (vrt::BuildMeasuredCommand("CSPPropDlg::OnApply", tmpl, params.Params(), cmd) != vrt::kConvOk) {
    return ApplyResult::Failed;
  }
  // Kept for OnApplied, which rewrites the list row only when this is set.
  m_bRowChanged = changed;
  const short rc = seq.SendAlone(cmd);
  if (rc != vrt::kConvOk) {
    static constexpr const char* kRefused[] = {"KWR2020E", "KWR2002E"};
    // For these two server messages the program's own warning is added to the record; the failure
    // is logged in either case.
    if (AnyMessageHolds(rec, kRefused)) {
      vrt::RecordMsg(rec, vrt::kMsgKindError, vrt::kBoxStyleWarning, kMsgValueRefused);
    }
    vrt::LogFailure(rec, TRACE_SRC, "CSPPropDlg::OnApply", "SendAndReadServerCmd", rc);
    return ApplyResult::Failed;
  }
  return ApplyResult::Ok;
}

void CSPPropDlg::OnApplied() {
  if (CSPPage* p = PageOf(kPgLR4)) {
    // Emptied first, since the query in serverCmd appends and would list each pool twice.
    if (CComboBox* c = p->Combo(kNext)) c->ResetContent();
  }
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const short rc = serverCmd();
  if (rc != vrt::kConvOk) {
    // The update stands; only the new values could not be read.
    vrt::LogFailure(rec, TRACE_SRC, "CSPPropDlg::OnApply", "SendServerCmd", rc);
    ShowFailure(vrt::kTitleNone);
    ClearModified();
    return;
  }
  // The values just read become the base the next Apply compares with.
  FillPages();
  if (m_bRowChanged) UpdateRow();
}

// Updates the list from the m_sent members without a new list query. The row is found by name, not
// by its position at opening, and nothing happens when the list no longer holds it.
void CSPPropDlg::UpdateRow() {
  auto* doc = dynamic_cast<CVrtSPDoc*>(Doc());
  CVrtSPObj* row = doc != nullptr ? doc->RowNamed(m_strName) : nullptr;
  if (row == nullptr) return;
  static constexpr const char* kAccess[] = {"Read/Write", "Read-Only", "Unavailable"};
  // BuildAndSend turns a missing choice into a valid one, which keeps this index within the three
  // texts.
  row->SetText(kColAccess, kAccess[m_sentAccess]);
  if (m_nVariant != 1) {
    row->SetText(kColReclaim, m_sentRecl);
    row->SetText(kColMaxScratch, m_sentScratch);
    static constexpr const char* kColl[] = {"Yes", "No", "Filespace"};
    row->SetText(kColColloc, kColl[m_sentColl]);
  } else {
    row->SetText(kColCache, m_sentCache == 0 ? "Yes" : "No");
  }
  if (m_nVariant != 0) {
    // Size and unit letter are joined as in "50 G" for 50 with unit index 3.
    row->SetText(kColMaxSize, m_sentNoLimit ? "No Limit" : m_sentSize + " " + kUnitLetters[m_sentUnit]);
    row->SetText(kColNext, m_sentNext);
    row->SetText(kColHigh, m_sentHigh);
    row->SetText(kColLow, m_sentLow);
  }
  doc->UpdateAllViews(nullptr);
}

void CSPPropDlg::OnHelp() { WinHelp(HelpContext(), HELP_CONTEXT); }

// The print dialog reads the controls of the open sheet, so edits not yet applied are printed as
// well.
void CSPPropDlg::OnPrint() {
  CVrtSPPropPrtDlg dlg(this);
  dlg.DoModal();
}

// Returns null without a view or document, or when the sheet could not be opened. The variant
// comes from the row together with the document's m_dcTable and stays fixed for the sheet's life.
CWnd* CreateSPPropDlg(CVrtSPView* view, const CVrtSPObj& row, int item) {
  CVrtSPDoc* doc = view != nullptr ? view->GetSPDoc() : nullptr;
  if (doc == nullptr) return nullptr;
  CSPPropDlg* dlg = OpenedSheet(new CSPPropDlg(nullptr, row, row.Variant(doc->m_dcTable), item, view));
  if (dlg == nullptr) return nullptr;
  dlg->ShowFilled();
  return dlg;
}

// ---- properties print -----------------------------------------------------------

CVrtSPPropPrtDlg::CVrtSPPropPrtDlg(CSPPropDlg* pOwner) : CVrtPropPrtDlg(pOwner), m_pOwner(pOwner) {}

BOOL CVrtSPPropPrtDlg::OnInitDialog() {
  CVrtPropPrtDlg::OnInitDialog();
  SetWindowText(m_pOwner->PageOf(kPgLC1)->Text(kName) + AfxLoadString(kStrPrintSuffix));
  UpdateData(FALSE);
  return TRUE;
}

// Writes the caption, underlined to its own length, then one line per property with the label in a
// 32 wide column. Its conditions on variant and server level follow those of FillPages, so fields
// hidden or disabled there are skipped.
std::int16_t CVrtSPPropPrtDlg::PrintProp(FILE* file) {
  constexpr std::size_t kWidth = 32;
  CSPPropDlg& d = *m_pOwner;
  const int v = d.m_nVariant;
  const std::string caption = d.GetWindowText();
  vrt::PrtWrite(file, caption + "\n" + std::string(caption.size(), '-') + "\n");
  auto line = [file](const std::string& label, const std::string& value) {
    vrt::PrtWritePropLine(file, label, kWidth, value);
  };
  auto unit = [&line](const std::string& label, const std::string& value, const char* u) {
    line(label, value + " " + u);
  };
  auto str = [](UINT id) { return AfxLoadString(id); };
  // The test for empty is needed because substr(1) throws on an empty string.
  auto dropFirst = [](std::string s) { return s.empty() ? s : s.substr(1); };
  auto radio = [](CSPPage& p, int first, std::initializer_list<const char*> texts) {
    // The number of texts sets the size of the group: three texts cover first to first + 2. With
    // nothing checked the first text is printed.
    const int i = p.Radio(first, first + static_cast<int>(texts.size()) - 1);
    return std::string(*(texts.begin() + (i < 0 ? 0 : i)));
  };
  auto sizeText = [](CSPPage& p, int check, int size, int unitId) {
    if (p.Checked(check)) return std::string("No size limit");
    CComboBox* c = p.Combo(unitId);
    return p.Text(size) + " " + (c != nullptr && c->GetCurSel() >= 0 ? c->GetLBText(c->GetCurSel()) : "");
  };
  const bool down21 = DownLevel21();
  CSPPage& p1 = *d.PageOf(kPgLC1);
  line(str(455), p1.Text(kName));
  if (!down21) line(str(457), p1.Text(kType));
  line(str(59150), p1.Text(kDesc));
  unit(p1.Text(kCapLabel), p1.Text(kCap), "MB");
  line(str(460), p1.Text(kUtil));
  line(str(456), p1.Text(kDc));
  line(dropFirst(p1.Text(kByLabel)), p1.Text(kBy));
  line(p1.Text(kWhenLabel), p1.Text(kWhen));
  if (!down21 && v != 1) line(str(558), p1.Text(kReuse) + " days");
  if (v == 1) {
    CSPPage& p = *d.PageOf(kPgLR2);
    line(str(475), radio(p, kRAccess, {"Read/write", "Read only", "Unavailable"}));
    line(str(473), sizeText(p, kRNoLimit, kRSize, kRUnit));
  } else {
    CSPPage& p = *d.PageOf(kPgLS2);
    line(str(475), radio(p, kSAccess, {"Read/write", "Read only", "Unavailable"}));
    line(str(469), radio(p, kSCollYes, {"Yes", "No", "Filespace"}));
    line(str(474), p.Text(kSScratch));
    if (v == 2) line(str(473), sizeText(p, kSNoLimit, kSSize, kSUnit));
  }
  if (v != 0) {
    CSPPage& m1 = *d.PageOf(kPgLS3);
    CSPPage& m2 = *d.PageOf(kPgLR4);
    line(str(464), m1.Text(kMInProg));
    unit(m1.Text(kMElapsedLabel), m1.Text(kMElapsed), "seconds");
    unit(m1.Text(kMAmountLabel), m1.Text(kMAmount), "MB");
    line(str(461), m1.Text(kMPct));
    if (v == 2) line(str(569), m1.Text(kMVolume));
    CComboBox* c = m2.Combo(kNext);
    // The tests run from left to right, so the list is read only when it exists and has a
    // selection; otherwise "None" is printed.
    line(str(458), m2.Checked(kNoNext) || c == nullptr || c->GetCurSel() < 0 ? std::string("None")
                                                                             : c->GetLBText(c->GetCurSel()));
    unit(str(463), m2.Text(kLow), "%");
    unit(str(462), m2.Text(kHigh), "%");
    if (v == 1) {
      line(str(468), radio(m2, kCacheYes, {"Yes", "No"}));
      line(dropFirst(m2.Text(kProcLabel)), m2.Text(kProc));
    }
  }
  if (v != 1) {
    CSPPage& r = *d.PageOf(kPgLC3);
    unit(str(470), r.Text(kRecl), "%");
    line(str(471), r.Text(kReclInProg));
    line(str(472), r.Text(kReclVol));
  }
  return 0;
}
