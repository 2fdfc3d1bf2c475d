/*
 * Builds and sends the server command that exports or imports data, through two modeless dialogs
 * driven by constant descriptors. The shared base lays out two pages, attaches to the class list
 * and fills it from the server. On OK, OnApply asks the derived BuildCmd for the command text,
 * sends it, shows the started process if the reply names one, and closes the window. An empty
 * command text means a refusal or a build failure and leaves the dialog open. OnDestroy reads and
 * clears the owner's pointer to the dialog, so the owner must outlive the window.
 */
#include "kinds/server/srvexp.h"

#include "client/cmdtmpl.h"
#include "client/expimp.h"
#include "client/msgsvc.h"
#include "kinds/server/srvprop.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/mempool.h"
#include "session/trace.h"

using namespace srvexp::ids;

namespace {

constexpr unsigned kMsgRequired = 8052;

// Filled by position in the order of CSEXferDlg::Desc. The dialogs hold a reference to it, not a
// copy, so it needs static storage.
const CSEXferDlg::Desc kExpDesc{kExpDlg,  kExpPg1, kExpPg2, kExpTab,  kExpOk,   kExpCancel, kExpHelp,
                               59159,    59160,   kExpRadios, kExpClass, 8889, 8876, "CSEExpDlg::OnOK"};
const CSEXferDlg::Desc kImpDesc{kImpDlg,  kImpPg1, kImpPg2, kImpTab,  kImpOk,   kImpCancel, kImpHelp,
                               59155,    59156,   kImpRadios, kImpClass, 8892, 8873, "CSEImpDlg::OnOK"};

// An empty string finds no character either, so it counts as blank.
bool IsBlank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// The export's second page: preview turns the destination off.
class CSEExpPg2 : public CVrtSheetPage {
 public:
  CSEExpPg2() : CVrtSheetPage(kExpPg2) {
    // With the box checked, on is false and the five destination controls go grey. BuildCmd reads
    // the same box and then skips class, scratch and volumes, so both places must agree on what a
    // preview leaves out.
    MapControl(BN_CLICKED, kExpPreview, [this] {
      const bool on = !Checked(kExpPreview);
      for (int id : {kExpClassLabel, kExpClass, kExpVolsLabel, kExpVols, kExpScratch}) Enable(id, on);
    });
    auto changed = [this] { SetModified(TRUE); };
    MapControl(EN_CHANGE, kExpVols, changed);
    MapControl(CBN_SELCHANGE, kExpClass, changed);
    MapControl(CBN_EDITCHANGE, kExpClass, changed);
  }
  BOOL OnInitDialog() override {
    CVrtSheetPage::OnInitDialog();
    // Scratch is the default, so volume names are not required until the user clears the box.
    CheckDlgButton(kExpScratch, BST_CHECKED);
    // Comes after the base setup and the default above, so the page starts unmodified and the
    // change handlers mark it from then on.
    SetModified(FALSE);
    return TRUE;
  }
};

class CSEImpPg1 : public CVrtSheetPage {
 public:
  CSEImpPg1() : CVrtSheetPage(kImpPg1) {}
};

class CSEImpPg2 : public CVrtSheetPage {
 public:
  CSEImpPg2() : CVrtSheetPage(kImpPg2) {
    auto changed = [this] { SetModified(TRUE); };
    MapControl(EN_CHANGE, kImpVols, changed);
    MapControl(CBN_SELCHANGE, kImpClass, changed);
    MapControl(CBN_EDITCHANGE, kImpClass, changed);
  }
};

}  // namespace

CSEXferDlg::CSEXferDlg(const Desc& desc, CSEPropDlg* owner, CWnd*& ref)
    : CVrtSheetDlg(desc.tmpl, owner, std::string(), nullptr, Buttons{desc.tab, desc.ok, 0, 0, desc.help}, 177),
      m_desc(desc),
      m_pOwner(owner),
      m_ref(ref) {
  // Cancel is not among the Buttons passed to the base, so it gets its own handler here.
  MapCommand(static_cast<UINT>(desc.cancel), [this] { DestroyWindow(); });
  // A help id is kHelpCtlBase plus the control id: the first export button gives kHelpCtlBase +
  // 3689.
  for (int id : desc.radios) m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  for (int id : {desc.tab, desc.ok, desc.cancel, desc.help, desc.classList}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
}

CSEXferDlg::~CSEXferDlg() = default;

void CSEXferDlg::CreatePages() {
  const bool exp = m_desc.tmpl == kExpDlg;
  CPropertyPage* p1 = exp ? new CVrtSheetPage(kExpPg1) : static_cast<CPropertyPage*>(new CSEImpPg1());
  CPropertyPage* p2 = exp ? static_cast<CPropertyPage*>(new CSEExpPg2()) : new CSEImpPg2();
  AddPage(p1, AfxLoadString(m_desc.label1), m_desc.pg1, 30, 50);
  AddPage(p2, AfxLoadString(m_desc.label2), m_desc.pg2, 30, 50);
  auto* page1 = static_cast<CVrtSheetPage*>(p1);
  // Gives DataIndex a checked button from the start. BM_SETCHECK sends no click notification, so
  // no handler runs.
  if (CWnd* first = page1->GetDlgItem(m_desc.radios.front())) first->SendMessage(BM_SETCHECK, 1);
  // From here on serverCmd and ChosenClass reach the page's combo box through m_classList, so the
  // page must be added first.
  if (CWnd* list = p2->GetDlgItem(m_desc.classList)) m_classList.SubclassWindow(list->m_hWnd);
}

short CSEXferDlg::serverCmd() {
  CWaitCursor wait;
  return vrt::QueryDevClasses(m_desc.method, [this](const char* name) { m_classList.AddString(name); });
}

// Returns the position in the radio array, which does not follow the control ids: import button
// 3711 is at position 4, and BuildCmd sends 5 for it. With no button checked the result is 0.
int CSEXferDlg::DataIndex() const {
  auto* p1 = static_cast<CVrtSheetPage*>(Page(0));
  for (std::size_t i = 0; i < m_desc.radios.size(); ++i)
    if (p1->Checked(m_desc.radios[i])) return static_cast<int>(i);
  return 0;
}

std::string CSEXferDlg::ChosenClass() {
  const int sel = m_classList.GetCurSel();
  // An entry is chosen only while the text names one (case aside; an
  // emptied field chooses none); the class goes as it was typed.
  if (sel < 0) return {};
  return m_classList.GetWindowText();
}

bool CSEXferDlg::IsChecked(int page, int id) const {
  return static_cast<CVrtSheetPage*>(Page(page))->Checked(id);
}

// A control that is not on the page reads as an empty field.
std::string CSEXferDlg::Text(int page, int id) const {
  CWnd* c = Page(page)->GetDlgItem(id);
  return c != nullptr ? c->GetWindowText() : std::string();
}

void CSEXferDlg::OnApply() {
  CWaitCursor wait;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const std::string cmd = BuildCmd();
  if (cmd.empty()) {
    ShowFailure(m_desc.titleFailed);
    return;
  }
  const short rc = vrt::SendAndReadServerCmd(vrt::AppConv(), cmd, 1, 1, rec);
  // Looked at before the return code, so a reply with both a process id and an error shows the
  // process first and the failure after it.
  if (rec.processId != 0) {
    const int pool = vrt::CreateRowPool(rec, TRACE_SRC, 1);
    // The pool belongs to this block: it must live through the display and is destroyed right
    // after. Without a pool only the notice is skipped.
    if (pool > 0) {
      const std::string server = m_pOwner != nullptr ? m_pOwner->Pg1()->m_strName : std::string();
      vrt::DisplayProcIdsMsg(this, rec, pool, m_desc.titleStarted, TRACE_SRC, server.c_str(), nullptr);
      mpDestroy(pool);
    }
  }
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(rec, TRACE_SRC, m_desc.method, "SendAndReadServerCmd", rc);
    ShowFailure(m_desc.titleFailed);
    return;
  }
  if (m_pOwner != nullptr) m_pOwner->BringWindowToTop();
  // Runs OnDestroy, which clears the owner's pointer, so it comes last.
  DestroyWindow();
}

void CSEXferDlg::OnDestroy() {
  // Cleared only while it still names this dialog, so a pointer to another one is left alone.
  if (m_ref == this) m_ref = nullptr;
  CVrtSheetDlg::OnDestroy();
}

// ---- export -------------------------------------------------------------------------

CSEExpDlg::CSEExpDlg(CSEPropDlg* owner) : CSEXferDlg(kExpDesc, owner, owner->m_pExportDlg) {
  // The initializer above already read owner->m_pExportDlg, so owner must not be null.
  CreateSheet(kExpDlg, owner);
}

std::string CSEExpDlg::BuildCmd() {
  const bool preview = IsChecked(1, kExpPreview);
  // Declared outside the block below because p keeps raw pointers into them until the command is
  // built.
  std::string devClass, vols;
  // The slots are data type (1 to 7), preview, class, scratch and volumes. The third button with
  // scratch and no preview gives 3, 1, 1 with the class, 1, and an unset last slot. With preview
  // the last three stay unset.
  vrt::CmdParam p[5] = {{static_cast<std::int16_t>(DataIndex() + 1), nullptr},
                        {static_cast<std::int16_t>(preview ? 2 : 1), nullptr}};
  if (!preview) {
    devClass = ChosenClass();
    if (devClass.empty()) {
      RefuseField(kMsgRequired, 1, &m_classList, true);
      return {};
    }
    p[2] = {1, devClass.c_str()};
    const bool scratch = IsChecked(1, kExpScratch);
    if (!scratch) {
      if (IsBlank(Text(1, kExpVols))) {
        RefuseField(kMsgRequired, 1, Page(1)->GetDlgItem(kExpVols));
        return {};
      }
      // In single quotes when they hold a blank, "=" or a quote.
      vols = vrt::QuoteVolumeNames(Text(1, kExpVols));
      p[4] = {1, vols.c_str()};
    }
    p[3] = {static_cast<std::int16_t>(scratch ? 1 : 2), nullptr};
  }
  // Measured whole: nothing of the names or the class is cut away.
  std::string cmd;
  if (vrt::BuildMeasuredCommand(m_desc.method, vrt::GetActionTemplate(vrt::ActionId::ExportServer), p, cmd) !=
      vrt::kConvOk) {
    return {};
  }
  return cmd;
}

// ---- import -------------------------------------------------------------------------

CSEImpDlg::CSEImpDlg(CSEPropDlg* owner) : CSEXferDlg(kImpDesc, owner, owner->m_pImportDlg) {
  CreateSheet(kImpDlg, owner);
}

std::string CSEImpDlg::BuildCmd() {
  const bool preview = IsChecked(1, kImpPreview);
  const std::string devClass = ChosenClass();
  // Unlike the export, an import needs a class even for a preview.
  if (devClass.empty()) {
    // An error: the display heads it with the action that did not succeed.
    vrt::RecordMsg(vrt::AppMsgRecord(), vrt::kMsgKindError, vrt::kBoxStyleWarning, kMsgRequired);
    FlipToPage(1);
    return {};
  }
  const std::string typed = Text(1, kImpVols);
  // In single quotes when they hold a blank, "=" or a quote.
  const std::string vols = IsBlank(typed) ? std::string() : vrt::QuoteVolumeNames(typed);
  // Volumes are optional here: a blank field sends 0 and no text. A checked box sends 2, a clear
  // one 1. First data type, preview, replace checked, dates clear and no volumes gives 1, 2, 1
  // with the class, 1, 0, 2.
  const vrt::CmdParam p[6] = {
      {static_cast<std::int16_t>(DataIndex() + 1), nullptr},
      {static_cast<std::int16_t>(preview ? 2 : 1), nullptr},
      {1, devClass.c_str()},
      {static_cast<std::int16_t>(IsChecked(0, kImpDates) ? 2 : 1), nullptr},
      {static_cast<std::int16_t>(IsBlank(vols) ? 0 : 1), IsBlank(vols) ? nullptr : vols.c_str()},
      {static_cast<std::int16_t>(IsChecked(0, kImpReplace) ? 2 : 1), nullptr},
  };
  std::string cmd;
  if (vrt::BuildMeasuredCommand(m_desc.method, vrt::GetActionTemplate(vrt::ActionId::ImportServer), p, cmd) !=
      vrt::kConvOk) {
    return {};
  }
  return cmd;
}
