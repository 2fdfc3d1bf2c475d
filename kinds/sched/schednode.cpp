/*
 * Lets the user pick nodes from the server and add them to another window's list box.
 * PickScheduleNodes sets the schedule, the domain and the target list, then runs the dialog
 * modally. Include fills the node list from a query, the Select buttons follow its selection, and
 * Add and Apply both go through Transfer, which writes straight into the target list. Nothing is
 * sent to change an association here; the names merely wait in the target list.
 */
#include "kinds/sched/schednode.h"

#include "client/cmdtmpl.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "resources/dlgbuild.h"

using Dlg = CVrtCSBASAddNodeDlg;

CVrtCSBASAddNodeDlg::CVrtCSBASAddNodeDlg(CWnd* parent) : CVrtHelpDialog(IDD, parent, kHelp) {
  // The loop relies on the control ids running without a gap from kPd, 2016, to kHelp, 2025. A
  // control numbered outside that range would get no help entry.
  for (int id = kPd; id <= kHelp; ++id) m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  MapCommand(kInclude, [this] { OnInclude(); });
  MapCommand(kSelectAll, [this] { OnSelectAll(); });
  MapCommand(kDeselectAll, [this] { OnDeselectAll(); });
  MapCommand(kAdd, [this] { OnOK(); });
  MapCommand(kApply, [this] { OnApply(); });
  MapCommand(kCancel, [this] { OnCancel(); });
  MapControl(LBN_SELCHANGE, kNodes, [this] { UpdateSelectButtons(); });
}

CVrtCSBASAddNodeDlg::~CVrtCSBASAddNodeDlg() = default;

void CVrtCSBASAddNodeDlg::Enable(int id, bool on) {
  if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}

CListBox* CVrtCSBASAddNodeDlg::NodeList() const { return dynamic_cast<CListBox*>(GetDlgItem(kNodes)); }

void CVrtCSBASAddNodeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kPattern, m_editPattern);
  DDX_Text(pDX, kPd, m_strPd);
  // When the pattern is refused, UpdateData returns FALSE, and OnInclude then leaves before it
  // clears the list.
  DDX_CharCheckInclude(pDX, kPattern, m_strPattern);
  DDV_CharCheckInclude(pDX, m_strPattern, TRUE, kMaxPattern);
}

BOOL CVrtCSBASAddNodeDlg::OnInitDialog() {
  CVrtHelpDialog::OnInitDialog();
  std::string caption = AfxLoadString(kStrCaption);
  // For the schedule NIGHTLY the caption reads "NIGHTLY - Add Node Associations"; without a name
  // the tail stands alone.
  if (!m_strSched.empty()) caption = m_strSched + " - " + caption;
  SetWindowText(caption);
  SetDefID(kAdd);
  Enable(kSelectAll, false);
  Enable(kDeselectAll, false);
  return TRUE;
}

void CVrtCSBASAddNodeDlg::OnInclude() {
  if (!UpdateData(TRUE)) return;
  CListBox* lb = NodeList();
  if (lb == nullptr) return;
  CWaitCursor wait;
  // Cleared before the query, so names of an earlier pattern never mix with the new ones.
  lb->ResetContent();
  // Every node the server lists, as it comes.
  m_pCB = std::make_unique<vrt::CVrtListFillCB>(vrt::FillNames::EveryRow,
                                                [lb](const std::string& name) { lb->AddString(name); });
  // The parameters only point at the quoted texts, so these need to be named locals that live
  // until the query is done.
  const std::string pattern = vrt::QuoteValue(m_strPattern), domain = vrt::QuoteValue(m_strPd);
  const vrt::CmdParam params[] = {{1, pattern.c_str()}, {1, domain.c_str()}};
  // Failures are only logged; the list keeps what arrived.
  if (vrt::RunSingleQuery("CVrtCSBASAddNodeDlg::OnBsasPbInclude", vrt::QueryId::SchedNodeNames, params,
                          m_pCB.get(), vrt::NoMatch::Empty) == vrt::kConvOk)
    UpdateSelectButtons();
}

// With five names and two selected both buttons are on; with all five selected only Deselect all
// is; an empty list turns both off.
void CVrtCSBASAddNodeDlg::UpdateSelectButtons() {
  CListBox* lb = NodeList();
  const int count = lb != nullptr ? lb->GetCount() : 0;
  const int selected = lb != nullptr ? lb->GetSelCount() : 0;
  Enable(kSelectAll, count > 0 && selected < count);
  Enable(kDeselectAll, count > 0 && selected > 0);
}

void CVrtCSBASAddNodeDlg::OnSelectAll() {
  // Index -1 addresses every item. A selection set by code sends no LBN_SELCHANGE, so the two
  // buttons are set by hand here and in OnDeselectAll.
  if (CListBox* lb = NodeList()) lb->SetSel(-1, TRUE);
  Enable(kSelectAll, false);
  Enable(kDeselectAll, true);
}

void CVrtCSBASAddNodeDlg::OnDeselectAll() {
  if (CListBox* lb = NodeList()) lb->SetSel(-1, FALSE);
  Enable(kSelectAll, true);
  Enable(kDeselectAll, false);
}

void CVrtCSBASAddNodeDlg::Transfer() {
  CListBox* lb = NodeList();
  if (lb == nullptr || m_pTarget == nullptr) return;
  for (int i = 0; i < lb->GetCount(); ++i) {
    // GetSel gives a negative value on error, which is skipped just like an unselected item.
    if (lb->GetSel(i) <= 0) continue;
    const std::string name = lb->GetText(i);
    // The search covers the whole target list and ignores case, so NODE1 is not added beside
    // node1. InsertString at -1 appends without sorting.
    if (m_pTarget->FindStringExact(-1, name) == LB_ERR) m_pTarget->InsertString(-1, name);
    // Clearing the mark keeps a second Apply from offering the same names again; it moves no item,
    // so the loop can run upwards.
    lb->SetSel(i, FALSE);
  }
}

void CVrtCSBASAddNodeDlg::OnApply() {
  Transfer();
  UpdateSelectButtons();
}

void CVrtCSBASAddNodeDlg::OnOK() {
  // The names are handed over before the base class ends the dialog, while the list can still be
  // read.
  Transfer();
  CDialog::OnOK();
}

void PickScheduleNodes(CWnd* page, int listId, const std::string& sched, const std::string& pd) {
  auto* target = dynamic_cast<CListBox*>(page->GetDlgItem(listId));
  // Without a list box to receive the names the picker is not opened at all.
  if (target == nullptr) return;
  CVrtCSBASAddNodeDlg dlg(AfxGetMainWnd());
  dlg.m_strSched = sched;
  dlg.m_pTarget = target;
  dlg.m_strPd = pd;
  dlg.DoModal();
}

void RegisterSchedNodeResources() {
  using namespace vrtres;
  static const StringEntry strings[] = {{Dlg::kStrCaption, "Add Node Associations"}};
  RegisterStrings(strings);
  // Must run before the picker is first opened. The list needs its multiple-selection style,
  // because the selection calls used above (SetSel, GetSelCount) do not work on a single-selection
  // list.
  AfxRegisterDialogTemplate(ModalDialog(
      Dlg::IDD, "Backup/Archive Schedule - Add Node Associations",
      {Label(0, "Policy domain"), ReadOnly(Dlg::kPd), Label(0, "&Node name(s)"), Edit(Dlg::kPattern),
       Push(Dlg::kInclude, "&Include"), List(Dlg::kNodes, LBS_SORT | LBS_MULTIPLESEL),
       Push(Dlg::kSelectAll, "&Select all"), Push(Dlg::kDeselectAll, "Dese&lect all"), Push(Dlg::kAdd, "&Add", true),
       Push(Dlg::kApply, "A&pply"), Push(Dlg::kCancel, "Cancel"), Push(Dlg::kHelp, "Help")}));
}
