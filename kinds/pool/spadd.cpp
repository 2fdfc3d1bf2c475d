/*
 * Builds and runs the sheet that defines a primary or copy storage pool. The constructor prepares
 * the row callbacks and then creates the window: CreatePages sets the defaults, and serverCmd
 * overwrites them from a model pool, if there is one, and fills the lists. OnFirstQueryDone then
 * selects the model's entries in those lists. The device class page's m_nMedia decides which
 * settings are enabled and which ones are sent. BuildAndSend checks the fields, fills sixteen
 * numbered parameters and sends one command.
 */
#include "kinds/pool/spadd.h"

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
#include "session/trace.h"

using namespace spadd::ids;
using namespace vrt::pool;
using namespace spprop::fields;

namespace {

constexpr UINT kStrGeneral = 310, kStrMigration = 311, kStrDeviceClass = 312;
constexpr unsigned kMsgRequired = 8052, kMsgBadChar = 8050, kMsgValueRefused = 8026;
constexpr UINT kAddIcon = 623;
// The order fixes the column numbers that m_pDCCB reads: 0 is the name, 1 the access strategy.
constexpr vrt::FieldId kDCNameAccess[] = {406, 425, 0};

constexpr int kSeqControls[] = {kCollLabel, kCollYes, kCollNo,   kCollFs,  kScratchLabel, kScratch,
                                kReclLabel, kRecl,    kReclSpin, kReclPct, kReuseLabel,   kReuse};
constexpr int kRandControls[] = {kCacheGroup, kCacheYes, kCacheNo, kProcLabel, kProc, kProcSpin};


}  // namespace

// ---- pages ----------------------------------------------------------------------

CSPAddLPPg1::CSPAddLPPg1() : CSPPage(kPg1) {
  MapControl(EN_CHANGE, kName, [this] {
    // An edit marks the page as modified only when the name check returns 0.
    if (grValidateEF(this, kName, 0, m_last[kName], vrt::kCheckName) == 0) SetModified(TRUE);
  });
  Flags(EN_CHANGE, kDesc);
  SizeToggle(kNoLimit, kSize, kSizeLabel, kUnit);
  NumField(kSize, 1, 999999);
  Flags(CBN_SELCHANGE, kUnit);
}

CSPAddLPPg2::CSPAddLPPg2() : CSPPage(kPg2, false) {
  MapControl(BN_CLICKED, kNoNext, [this] {
    SetModified(TRUE);
    // The box means "no next pool", so the list and its label are enabled when it is cleared.
    const bool on = !Checked(kNoNext);
    Enable(kNextLabel, on);
    Enable(kNext, on);
  });
  Flags(CBN_SELCHANGE, kNext);
  NumField(kLow, 0, 99);
  NumField(kHigh, 0, 100);
}

CSPAddLPPg3::CSPAddLPPg3() : CSPPage(kPg3, false) {
  MapControl(CBN_SELCHANGE, kDc, [this] {
    SetModified(TRUE);
    CComboBox* c = Combo(kDc);
    // With nothing selected GetCurSel is negative and gives no valid index for GetLBText, hence
    // the test.
    if (c != nullptr && c->GetCurSel() >= 0) ChooseClass(c->GetLBText(c->GetCurSel()));
  });
  NumField(kScratch, 0, 100000000);
  NumField(kRecl, 1, 100);
  NumField(kReuse, 0, 9999);
  NumField(kProc, 1, 999);
}

// Looks the name up in m_classes, which m_pDCCB fills together with the drop-down list. The match
// is by name, not by list position, so the two may be ordered differently. An unknown name leaves
// m_nMedia and the controls as they were.
void CSPAddLPPg3::ChooseClass(const std::string& name) {
  for (const CVrtDCEntry& e : m_classes) {
    if (e.m_strName != name) continue;
    // The access strategy alone tells random from sequential access.
    m_nMedia = e.IsRandom() ? 0 : 1;
    EnableMedia();
    return;
  }
}

// Enables one group of settings and disables the other. With m_nMedia at -1 both comparisons fail,
// so both groups are off until a class is known. Some sequential settings also depend on the
// server level: kCollFs stays off when DownLevel2110() holds, and the reuse pair when
// DownLevel21() holds. Call this after every change of m_nMedia.
void CSPAddLPPg3::EnableMedia() {
  const bool down21 = DownLevel21(), down2110 = DownLevel2110();
  for (int id : kSeqControls) {
    bool on = m_nMedia == 1;
    if (id == kCollFs) on = on && !down2110;
    if (id == kReuse || id == kReuseLabel) on = on && !down21;
    Enable(id, on);
  }
  for (int id : kRandControls) Enable(id, m_nMedia == 0);
}

// ---- the sheet ------------------------------------------------------------------

CSPAddDlg::CSPAddDlg(CWnd* pParent, const CVrtSPObj* model, int item, int mode, CVrtSPView* pView)
    : CVrtAddSheetDlg(kAddDlg, pParent, std::string(), pView, Buttons{kTab, 0, 0, 0, kHelp}, kAddIcon),
      m_nMode(mode),
      m_nItem(item) {
  // Only the model's name and class are copied, so the sheet does not need the model object after
  // this. An empty m_strModel is the later test for "no model".
  if (model != nullptr) {
    m_strModel = model->Text(kColName);
    m_strModelDc = model->Text(kColDevClass);
  }
  // Takes the model pool's detail row and overwrites the defaults from CreatePages. Each number
  // starts from a fallback that stands unless SPRowInt writes the row's value over it.
  m_pUsingCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
    CSPAddLPPg1& p1 = *Pg1();
    p1.SetText(kName, SheetRowText(row, kFName));
    p1.SetText(kDesc, SheetRowText(row, kFDesc));
    int access = 0;
    SPRowInt(row, kFAccess, access);
    // Codes 0 and 1 choose the first and second button, and any other code the third.
    p1.SetRadio(kAccess, kAccessUn, access == 0 ? 0 : (access == 1 ? 1 : 2));
    CSPAddLPPg3& p3 = *Pg3();
    if (Primary()) {
      int size = kNoLimitSize, unit = -1;
      SPRowInt(row, kFSize, size);
      // CreatePages left "no limit" checked and the size controls disabled, so a real limit has to
      // undo both. A unit code outside 0 to 4 is ignored and the list keeps its selection.
      if (size != kNoLimitSize) {
        p1.CheckDlgButton(kNoLimit, BST_UNCHECKED);
        for (int id : {kSize, kSizeLabel, kUnit}) p1.Enable(id, true);
        p1.SetNumber(kSize, std::to_string(size));
        if (SPRowInt(row, kFUnit, unit) && unit >= 0 && unit <= 4) p1.Combo(kUnit)->SetCurSel(unit);
      }
      // Kept for OnFirstQueryDone: serverCmd asks for the pool names after this row, so the list
      // has no entry to select yet.
      m_strModelNext = SheetRowText(row, kFNext);
      CSPAddLPPg2& p2 = *Pg2();
      int high = 90, low = 70;
      SPRowInt(row, kFHigh, high);
      SPRowInt(row, kFLow, low);
      p2.SetNumber(kHigh, std::to_string(high));
      p2.SetNumber(kLow, std::to_string(low));
    }
    int coll = 0;
    SPRowInt(row, kFColl, coll);
    // Code 1 gives button 0 and code 2 gives button 2, but only where the server level allows that
    // choice; anything else gives button 1. Code 2 with DownLevel2110() true therefore shows
    // button 1.
    p3.SetRadio(kCollYes, kCollFs, coll == 1 ? 0 : (coll == 2 && !DownLevel2110() ? 2 : 1));
    int recl = Primary() ? 60 : 100;
    SPRowInt(row, kFRecl, recl);
    p3.SetNumber(kRecl, std::to_string(recl));
    int reuse = 0;
    if (!DownLevel21() && SPRowInt(row, kFReuse, reuse)) p3.SetNumber(kReuse, std::to_string(reuse));
    int cache = 0;
    SPRowInt(row, kFCache, cache);
    p3.SetRadio(kCacheYes, kCacheNo, cache == 1 ? 0 : 1);
    int proc = 1;
    SPRowInt(row, kFProc, proc);
    p3.SetNumber(kProc, std::to_string(proc));
  });
  m_pSPCB = std::make_unique<vrt::CVrtListFillCB>(vrt::FillNames::EveryRow, [this](const std::string& name) {
    // Pg2() is null for a copy pool, which has no migration page; the names are then dropped.
    if (CSPAddLPPg2* p2 = Pg2()) p2->Combo(kNext)->AddString(name.c_str());
  });
  m_pDCCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) {
    CSPAddLPPg3& p3 = *Pg3();
    CVrtDCEntry e;
    e.m_strName = SheetRowText(row, 0);
    e.m_strAccess = SheetRowText(row, 1);
    if (e.m_strName.empty()) return;
    // A copy pool lives on sequential media only.
    if (!Primary() && e.m_strAccess != "Sequential") return;
    // Both must receive the same classes, or ChooseClass could not find what the user picks.
    p3.m_classes.push_back(e);
    p3.Combo(kDc)->AddString(e.m_strName.c_str());
  });
  // Has to follow the three callbacks, because serverCmd hands them to its queries while the
  // window is being made. Calling it in this constructor's body also lets virtual calls reach this
  // class's overrides.
  CreateSheet(kAddDlg, pParent);
  for (int id : {kName, kDesc, kAccess,  kAccessRO, kAccessUn, kNoLimit, kSize, kUnit,  kNoNext,   kNext,    kLow,
                 kHigh, kDc,   kCollYes, kCollNo,   kCollFs,   kScratch, kRecl, kReuse, kCacheYes, kCacheNo, kProc}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  m_helpMap.AddHelpId(kTab, HelpContext());
  m_helpMap.AddHelpId(IDOK, kHelpCtlBase + 4035);
  m_helpMap.AddHelpId(IDCANCEL, kHelpCtlBase + 4031);
  m_helpMap.AddHelpId(kHelp, kHelpCtlBase + 3289);
}

// The list window deletes the sheets still open when it closes.
CSPAddDlg::~CSPAddDlg() { DestroyBeforeDelete(); }

// The order of the AddPage calls fixes the indexes behind Pg1(), Pg2() and Pg3(). A primary pool
// has pages 0, 1 and 2; a copy pool skips migration, so its device class page is 1. BuildAndSend's
// dcTab follows the same rule. The defaults set here must come before the model's row, which
// replaces them.
void CSPAddDlg::CreatePages() {
  AddPage(new CSPAddLPPg1, AfxLoadString(kStrGeneral), kPg1, 30, 50, false);
  if (Primary()) AddPage(new CSPAddLPPg2, AfxLoadString(kStrMigration), kPg2, 30, 50, false);
  AddPage(new CSPAddLPPg3, AfxLoadString(kStrDeviceClass), kPg3, 30, 50, false);
  CSPAddLPPg1& p1 = *Pg1();
  CSPAddLPPg3& p3 = *Pg3();
  if (auto* e = dynamic_cast<CEdit*>(p1.GetDlgItem(kName))) e->LimitText(30);
  if (auto* e = dynamic_cast<CEdit*>(p1.GetDlgItem(kDesc))) e->LimitText(255);
  p1.FillUnits(kUnit);
  p1.SetRadio(kAccess, kAccessUn, 0);
  p3.SetRadio(kCollYes, kCollFs, 1);
  p3.SetRadio(kCacheYes, kCacheNo, 0);
  p3.SetNumber(kScratch, "0");
  p3.SetNumber(kReuse, "0");
  p3.SetNumber(kProc, "1");
  if (auto* s = dynamic_cast<CSpinButtonCtrl*>(p3.GetDlgItem(kReclSpin))) s->SetRange(1, 100);
  if (auto* s = dynamic_cast<CSpinButtonCtrl*>(p3.GetDlgItem(kProcSpin))) s->SetRange(1, 999);
  p3.m_bArmed = 1;
  if (Primary()) {
    CSPAddLPPg2& p2 = *Pg2();
    if (auto* s = dynamic_cast<CSpinButtonCtrl*>(p2.GetDlgItem(kLowSpin))) s->SetRange(0, 99);
    if (auto* s = dynamic_cast<CSpinButtonCtrl*>(p2.GetDlgItem(kHighSpin))) s->SetRange(0, 100);
    p2.m_bArmed = 1;
    p1.CheckDlgButton(kNoLimit, BST_CHECKED);
    p1.SetNumber(kSize, "1");
    // These match the checked "no limit" box. Setting a box from code sends no click, so dependent
    // controls have to be switched by hand, here and for the next pool below.
    for (int id : {kSize, kSizeLabel, kUnit}) p1.Enable(id, false);
    p2.CheckDlgButton(kNoNext, BST_CHECKED);
    p2.Enable(kNextLabel, false);
    p2.Enable(kNext, false);
    p2.SetNumber(kHigh, "90");
    p2.SetNumber(kLow, "70");
    p3.SetNumber(kRecl, "60");
  } else {
    // Size limit, cache and process settings do not apply to a copy pool. The controls are hidden
    // but still exist, so code that sets their values, such as m_pUsingCB, needs no special case.
    for (int id : {kSizeGroup, kNoLimit, kSizeLabel, kSize, kUnit}) p1.Hide(id);
    for (int id : {kRandGroup, kProcLabel, kProc, kProcSpin, kCacheGroup, kCacheYes, kCacheNo}) p3.Hide(id);
    p3.SetNumber(kRecl, "100");
  }
  // No class is chosen yet, so this turns the settings of both access kinds off.
  p3.m_nMedia = -1;
  p3.EnableMedia();
}

// Runs the queries in a fixed order: the model's row, the pool names, the device classes, then the
// access strategy of the model's class. The first failing step ends it and its code is returned.
// Without a model the first and last steps are skipped.
short CSPAddDlg::serverCmd() {
  constexpr const char* kMethod = "CSPAddDlg::serverCmd";
  if (!m_strModel.empty()) {
    // The model must exist: "nothing matched" is a failure here.
    const vrt::CmdParam name{1, m_strModel.c_str()};
    const short rc = vrt::RunSingleQuery(kMethod, vrt::QueryId::StgPoolDetail, {&name, 1}, m_pUsingCB.get());
    if (rc != vrt::kConvOk) return rc;
  }
  // The pools and the device classes fill lists: a server without any
  // (the first pool is being defined) gives empty lists.
  const vrt::CmdParam all{0, nullptr};
  const vrt::QueryTemplate& names = vrt::GetQueryTemplate(vrt::QueryId::StgPoolNames);
  short rc =
      vrt::RunSingleQuery(kMethod, names.text, {&all, 1}, vrt::kFieldsStgPoolNames, m_pSPCB.get(), vrt::NoMatch::Empty);
  if (rc != vrt::kConvOk) return rc;
  const vrt::CmdParam dc[] = {{0, nullptr}, {1, nullptr}};
  rc = vrt::RunSingleQuery(kMethod, vrt::GetQueryTemplate(vrt::QueryId::DevClassNames).text, dc, kDCNameAccess,
                           m_pDCCB.get(), vrt::NoMatch::Empty);
  if (rc != vrt::kConvOk || m_strModel.empty()) return rc;
  // The model's device class, asked by its name: its access strategy says
  // which of the class settings apply. A class the server no longer knows
  // fails the sheet, as a vanished model does.
  CVrtSheetRowCB access([this](const vrt::RespRow& row) {
    CSPAddLPPg3& p3 = *Pg3();
    // Any text but "Random" counts as sequential, the same rule as CVrtDCEntry::IsRandom.
    p3.m_nMedia = SheetRowText(row, 0) == "Random" ? 0 : 1;
    p3.EnableMedia();
  });
  std::string cmd = "Query DevClass ";
  vrt::BuildString(m_strModelDc, cmd);
  // This local name hides the control id kAccess for the rest of the function.
  static constexpr vrt::FieldId kAccess[] = {425, 0};
  return vrt::RunQueryCommand(kMethod, cmd, kAccess, &access, vrt::QueryOptions{});
}

void CSPAddDlg::OnFirstQueryDone() {
  if (m_strModel.empty()) return;
  CSPAddLPPg3& p3 = *Pg3();
  // Selecting from code sends no CBN_SELCHANGE, so ChooseClass does not run here; m_nMedia was
  // already set by the last query of serverCmd. The -1 makes the search cover the whole list.
  p3.Combo(kDc)->SelectString(-1, m_strModelDc.c_str());
  if (CSPAddLPPg2* p2 = Pg2(); p2 != nullptr && !m_strModelNext.empty()) {
    // If the model's next pool is not in the list, the result is negative and the page stays at
    // "no next pool".
    if (p2->Combo(kNext)->SelectString(-1, m_strModelNext.c_str()) >= 0) {
      p2->CheckDlgButton(kNoNext, BST_UNCHECKED);
      p2->Enable(kNextLabel, true);
      p2->Enable(kNext, true);
    }
  }
}

void CSPAddDlg::ShowFilled() {
  // Filling in defaults and model values is not a change by the user, so the mark is cleared
  // before the sheet is shown.
  ClearModified();
  if (CWnd* n = Pg1()->GetDlgItem(kName)) {
    n->SetFocus();
    // Selects the whole name, so that typing replaces the one taken from a model.
    n->SendMessage(EM_SETSEL, 0, -1);
  }
  SetWindowText(AfxLoadString(Primary() ? kStrAddPrimary : kStrAddCopy));
  ShowWindow(SW_SHOW);
}

void CSPAddDlg::OnHelp() { WinHelp(HelpContext(), HELP_CONTEXT); }

void CSPAddDlg::OnOK() {
  CWaitCursor wait;
  SendSequence("CSPAddDlg::OnOK");
}

// Checks the fields and fills the parameters in slot order. Slots 1 to 4 are name, class,
// description and access; 5 to 8 belong to primary pools; 9 to 11 and 15 to sequential access; 12
// and 16 to random access; 13 tells primary from copy. A refused field returns Failed before
// anything is sent, with its page index and control passed to RefuseField.
CVrtSheetDlg::ApplyResult CSPAddDlg::BuildAndSend(CVrtCmdSequence& seq) {
  vrt::MsgRecord& rec = seq.Record();
  CSPAddLPPg1& p1 = *Pg1();
  CSPAddLPPg2* p2 = Pg2();
  CSPAddLPPg3& p3 = *Pg3();
  const int dcTab = Primary() ? 2 : 1;
  CSPCmdParams params(16);
  const std::string name = p1.Text(kName);
  if (name.empty()) {
    RefuseField(kMsgRequired, 0, p1.GetDlgItem(kName));
    return ApplyResult::Failed;
  }
  if (!vrt::IsCommandName(name)) {
    RefuseField(kMsgBadChar, 0, p1.GetDlgItem(kName));
    return ApplyResult::Failed;
  }
  params.Set(1, 1, name);
  CComboBox* dcBox = p3.Combo(kDc);
  if (dcBox == nullptr || dcBox->GetCurSel() < 0) {
    RefuseField(kMsgRequired, dcTab, dcBox);
    return ApplyResult::Failed;
  }
  params.Set(2, 1, dcBox->GetLBText(dcBox->GetCurSel()));
  const std::string desc = p1.Text(kDesc);
  params.Set(3, desc.empty() ? 0 : 1, desc);
  const int access = p1.Radio(kAccess, kAccessUn);
  // Buttons 0, 1 and 2 are sent as 1, 2 and 3; with no button set, 1 is used.
  params.Set(4, static_cast<std::int16_t>(access < 0 ? 1 : access + 1));
  // Slots 5 to 16 start at 0, so a setting that does not apply to this pool stays at 0 unless a
  // branch below sets it. Slot 14 is never set.
  for (int at = 5; at <= 16; ++at) params.Set(at, 0);
  if (Primary()) {
    if (p1.Checked(kNoLimit)) {
      params.Set(5, 6);
    } else {
      const std::string size = p1.Text(kSize);
      if (size.empty()) {
        RefuseField(kMsgRequired, 0, p1.GetDlgItem(kSize));
        return ApplyResult::Failed;
      }
      const int unit = p1.Combo(kUnit)->GetCurSel();
      // Units 0 to 4 become variants 1 to 5, which leaves 6 for "no limit". Size 500 with the
      // third unit selected (index 2) gives variant 3 with the text 500. No selected unit counts
      // as the first.
      params.Set(5, static_cast<std::int16_t>(1 + (unit < 0 ? 0 : unit)), size);
    }
    if (!p2->Checked(kNoNext)) {
      CComboBox* next = p2->Combo(kNext);
      if (next->GetCurSel() < 0) {
        RefuseField(kMsgRequired, 1, next);
        return ApplyResult::Failed;
      }
      params.Set(6, 1, next->GetLBText(next->GetCurSel()));
    }
    params.Set(7, 1, SPNumberText(p2->Text(kHigh), 90));
    params.Set(8, 1, SPNumberText(p2->Text(kLow), 70));
  }
  // Only the chosen access kind's settings go out; whatever the disabled fields of the other kind
  // hold is not sent.
  if (p3.m_nMedia == 1) {
    // Every mode sends the collocation the user chose.
    const int coll = p3.Radio(kCollYes, kCollFs);
    // Button 0 is sent as 2, button 2 as 3 and button 1 as 1. A model's code 2 thus shows as
    // button 2 and is sent as 3.
    params.Set(9, static_cast<std::int16_t>(coll == 0 ? 2 : (coll == 2 ? 3 : 1)));
    params.Set(10, 1, SPNumberText(p3.Text(kRecl), Primary() ? 60 : 100));
    params.Set(11, 1, SPNumberText(p3.Text(kScratch), 0));
    if (!DownLevel21()) params.Set(15, 1, SPNumberText(p3.Text(kReuse), 0));
  } else if (p3.m_nMedia == 0) {
    // The second button is sent as 2; the first, or none, as 1.
    params.Set(12, static_cast<std::int16_t>(p3.Radio(kCacheYes, kCacheNo) == 1 ? 2 : 1));
    params.Set(16, 1, SPNumberText(p3.Text(kProc), 1));
  }
  if (!DownLevel21()) params.Set(13, Primary() ? 1 : 2);
  // Measured before it is sent: a command too long for the server is refused here.
  std::string cmd;
  const char* tmpl = vrt::GetActionTemplate(vrt::ActionId::DefineStgPool);
  if (vrt::BuildMeasuredCommand("CSPAddDlg::OnOK", tmpl, params.Params(), cmd) != vrt::kConvOk) {
    return ApplyResult::Failed;
  }
  const short rc = seq.SendAlone(cmd);
  if (rc != vrt::kConvOk) {
    // The server named a bad or missing value: said first, the description focused.
    static constexpr const char* kRefused[] = {"KWR2020E", "KWR2002E"};
    if (AnyMessageHolds(rec, kRefused)) RefuseField(kMsgValueRefused, 0, p1.GetDlgItem(kDesc), true);
    vrt::LogFailure(rec, TRACE_SRC, "CSPAddDlg::OnOK", "SendAndReadServerCmd", rc);
    return ApplyResult::Failed;
  }
  return ApplyResult::Ok;
}

CSPAddDlg* OpenSPAddDlg(CVrtSPView* view, const CVrtSPObj* model, int item) {
  if (view == nullptr) return nullptr;
  // The mode comes from the view and decides whether the sheet is primary or copy. The constructor
  // has already run the queries, so OpenedSheet can judge the result at once; only a sheet it
  // returns is shown.
  CSPAddDlg* dlg = OpenedSheet(new CSPAddDlg(nullptr, model, item, view->m_nAddMode, view));
  if (dlg != nullptr) dlg->ShowFilled();
  return dlg;
}
