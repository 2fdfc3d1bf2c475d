/*
 * Shows one volume set on five pages and turns the user's edits into server commands. The
 * constructor makes the sheet; serverCmd reads the set into m_loaded, and FillPages copies
 * m_loaded to the controls, both for the first showing and for Reset and a finished Apply.
 * BuildAndSend makes commands from the pages marked modified, and OnApplied then shows started
 * processes, queries again and refreshes the list. The database and recovery log windows share
 * this code and differ by their PropDesc and the view's twin. The print dialog takes its text from
 * the open window's controls, not from the server.
 */
#include "kinds/dblog/dbvprop.h"

#include "client/cmdtmpl.h"
#include "client/conv.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "client/prtdlg.h"
#include "kinds/dblog/dbvview.h"
#include "platform/app.h"
#include "resources/dlgbuild.h"
#include "session/trace.h"

using namespace vrt;
using namespace vrt::dbv;
using namespace dbvprop;

namespace {
// Both strings are appended to the set's name and bring their own separator: a set "/a.dsm" gives
// the title "/a.dsm - Properties".
constexpr UINT kStrProperties = 116, kStrPrintSuffix = 501;
constexpr unsigned kTitleApply = 8947;
constexpr std::size_t kNameMax = 256;
}  // namespace

namespace dbvprop {

// The descriptors are function statics, so the reference stays valid for the dialog, which keeps
// it as a member. The initialisers are positional and must follow the field order of PropDesc. In
// the three-element arrays index k stands for copy k + 1 throughout.
const PropDesc& PropDescOf(bool log) {
  static const PropDesc kDB{195,
                            "Database  Volume - Properties",
                            {1856, 1002, 1853, 1854, 1855},
                            {192, 212, 198, 199, 201},
                            {"Volumes", "Summary", "Volume 1", "Volume 2", "Volume 3"},
                            {1883, 1885, 1887},
                            {1882, 1884, 1886},
                            1881,
                            1890, 1896, 1888, 1889, 1891, 1892,
                            {1906, 1908, 1915},
                            {1901, 1907, 1914},
                            {1900, 1910, 1917},
                            {1902, 1909, 1916},
                            {1905, 1911, 1918},
                            {1903, 1912, 1919},
                            {1904, 1913, 1920}};
  static const PropDesc kLog{202,
                             "Recovery Log   Volume - Properties",
                             {1849, 1002, 1850, 1851, 1852},
                             {207, 208, 209, 210, 211},
                             {"Volumes", "Summary", "Volume 1", "Volume 2", "Volume 3"},
                             {3649, 3646, 3652},
                             {3648, 3650, 3651},
                             3647,
                             3653, 3656, 3659, 3661, 3655, 3658,
                             {3663, 3670, 3677},
                             {3662, 3669, 3676},
                             {3665, 3672, 3679},
                             {3664, 3671, 3678},
                             {3666, 3673, 3680},
                             {3667, 3674, 3681},
                             {3668, 3675, 3682}};
  return log ? kLog : kDB;
}

// Builds the templates from the same descriptors that the dialog uses at run time, so a control
// number changed in a descriptor changes in both places.
void RegisterPropTemplates() {
  using namespace vrtres;
  for (bool log : {false, true}) {
    const PropDesc& d = PropDescOf(log);
    const auto& b = d.buttons;
    AfxRegisterDialogTemplate(
        WithPages(PropertiesSheet(d.tmpl, d.caption, b.tab, b.apply, b.reset, b.print, b.help),
                  {d.pages[0], d.pages[1], d.pages[2], d.pages[3], d.pages[4]}));
    // Copy 1 is read-only because its name identifies the set. Copies 2 and 3 are edits, of which
    // FillPages enables at most one.
    AfxRegisterDialogTemplate(
        Page(d.pages[0], {GroupBox(d.volGroup, "Mirrored volumes"), GroupLabel(d.volLabel[0], "Volume &1"),
                          ReadOnly(d.vol[0]), GroupLabel(d.volLabel[1], "Volume &2"), Edit(d.vol[1]),
                          GroupLabel(d.volLabel[2], "Volume &3"), EndGroup(Edit(d.vol[2]))}));
    AfxRegisterDialogTemplate(Page(
        d.pages[1], {GroupLabel(d.availLabel, "Available space"), ReadOnly(d.avail), Label(IDC_STATIC, "MB"),
                     GroupLabel(d.allocLabel, "Allocated space"), ReadOnly(d.alloc), Label(IDC_STATIC, "MB"),
                     GroupLabel(d.freeLabel, "Free space"), ReadOnly(d.free), Label(IDC_STATIC, "MB")}));
    // The pages of the copies start at index 2. For the recovery log, k = 1 builds page 210,
    // "Volume 2", with name field 3670.
    for (int k = 0; k < 3; ++k) {
      AfxRegisterDialogTemplate(
          Page(d.pages[2 + k], {GroupLabel(d.nameLabel[k], "Volume name"), ReadOnly(d.name[k]),
                                GroupLabel(d.statusLabel[k], "Status"), ReadOnly(d.status[k]),
                                Grouped(GroupBox(d.group[k], "Vary")), Radio(d.online[k], "O&nline", true),
                                EndGroup(Radio(d.offline[k], "&Offline"))}));
    }
  }
}

}  // namespace dbvprop

// The members are set before CreateSheet is called, since CreatePages and serverCmd read m_desc
// and m_pVolView. The call stands in this constructor because a virtual call reaches this class's
// overrides only once the base part is built.
CDBVolPropDlg::CDBVolPropDlg(const PropDesc& desc, const CVrtRow& row, CVrtDBVolView* pView)
    : CVrtSheetDlg(desc.tmpl, nullptr, row.Text(kColName[0]), pView, desc.buttons,
                   static_cast<UINT>(row.GetIconId())),
      m_desc(desc),
      m_pVolView(pView) {
  CreateSheet(desc.tmpl, nullptr);
  // A control's help number is its own number plus kHelpCtlBase, so a new field needs only an
  // entry in one of these lists.
  for (int id : {desc.vol[0], desc.vol[1], desc.vol[2], desc.avail, desc.alloc, desc.free, desc.buttons.reset,
                 desc.buttons.print, desc.buttons.help, desc.buttons.tab}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  for (int k = 0; k < 3; ++k) {
    for (int id : {desc.name[k], desc.status[k], desc.online[k], desc.offline[k]}) {
      m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
    }
  }
  // Apply is entered apart from the others, with its help number given directly.
  m_helpMap.AddHelpId(desc.buttons.apply, 66537);
}

// Makes the pages in descriptor order and hooks up the handlers that mark a page as modified.
// BuildAndSend relies on these marks alone to tell which pages have something to send.
void CDBVolPropDlg::CreatePages() {
  for (int i = 0; i < 5; ++i) {
    auto* page = new CVrtSheetPage(m_desc.pages[i]);
    if (i == 0) {
      // A new copy's name: no blank; typing marks the page.
      for (int k = 1; k < 3; ++k) {
        page->MapField(EN_CHANGE, m_desc.vol[k], [this, page, k] {
          // Setting an edit's text raises EN_CHANGE too, so without this test FillPages would
          // validate and mark the page as if the user had typed.
          if (m_bFilling) return;
          // Text that fails the check does not mark the page; m_strLast[k] is the last accepted
          // text the check works with.
          if (grValidateEF(page, m_desc.vol[k], 1, m_strLast[k], vrt::kCheckNoSpace) == 0) page->SetModified(TRUE);
        });
      }
    } else if (i >= 2) {
      const int k = i - 2;
      for (int id : {m_desc.online[k], m_desc.offline[k]}) {
        // A click marks the page without a comparison with the loaded status. Choosing Offline and
        // then Online again still makes Apply send a Vary Online.
        page->MapField(BN_CLICKED, id, [this, page] {
          if (!m_bFilling) page->SetModified(TRUE);
        });
      }
    }
    AddPage(page, m_desc.labels[i], m_desc.pages[i], 30, 50, i != 1);
  }
}

// Reads the set named by m_strName into a local Loaded and takes it over only when the query
// succeeds. Rows after the first are ignored.
short CDBVolPropDlg::serverCmd() {
  const CmdParam param{1, m_strName.c_str()};
  bool seen = false;
  Loaded loaded = m_loaded;
  CVrtSheetRowCB cb([&](const RespRow& row) {
    if (seen) return;  // the set of the window's name only
    seen = true;
    for (int k = 0; k < 3; ++k) {
      loaded.names[k] = SheetRowText(row, kColName[k]);
      loaded.status[k] = SheetRowText(row, kColStatus[k]);
    }
    loaded.avail = std::to_string(SheetRowNumber(row, 6));
    loaded.alloc = std::to_string(SheetRowNumber(row, 7));
    loaded.free = std::to_string(SheetRowNumber(row, 8));
    // A missing code counts as no copy.
    std::uint32_t u = 0;
    // The code decides later whether the copy exists: with kNoCopyCode here, FillPages blanks copy
    // 2, disables its Vary choice and opens its name edit.
    loaded.code2 = row.Unsigned(10, u) ? static_cast<long>(u) : kNoCopyCode;
    loaded.code3 = row.Unsigned(11, u) ? static_cast<long>(u) : kNoCopyCode;
  });
  const QueryTemplate& q = GetQueryTemplate(m_pVolView->Twin().mirrorQuery);
  const short rc = RunSingleQuery("CDBVolPropDlg::serverCmd", q.text, {&param, 1}, q.fields, &cb);
  // After a failed query the former values stay, so Reset and FillPages still have a complete set
  // to show.
  if (rc == kConvOk) m_loaded = loaded;
  return rc;
}

// Puts m_loaded into the controls while m_bFilling keeps the change handlers quiet. Pages or
// controls that are not there are skipped. Copy 1 counts as present without a test.
void CDBVolPropDlg::FillPages() {
  m_bFilling = true;
  const Loaded& l = m_loaded;
  const bool has[3] = {true, l.code2 != kNoCopyCode, l.code3 != kNoCopyCode};
  const auto set = [](CWnd* page, int id, const std::string& text) {
    if (CWnd* c = page != nullptr ? page->GetDlgItem(id) : nullptr) c->SetWindowText(text);
  };
  CVrtSheetPage* p1 = PageAt(0);
  for (int k = 0; k < 3; ++k) {
    // The accepted text is reset together with the field, so the next validation starts from what
    // the field shows.
    m_strLast[k] = has[k] ? l.names[k] : std::string();
    set(p1, m_desc.vol[k], m_strLast[k]);
  }
  if (p1 != nullptr) {
    // At most one new copy: copy 2 first, then copy 3.
    const bool edit2 = !has[1], edit3 = has[1] && !has[2];
    // With copies 2 and 3 both missing, only the edit of copy 2 opens; with copy 3 alone missing,
    // its edit opens; with all three present both stay disabled.
    for (int id : {m_desc.vol[1], m_desc.volLabel[1]}) p1->Enable(id, edit2);
    for (int id : {m_desc.vol[2], m_desc.volLabel[2]}) p1->Enable(id, edit3);
    if (CEdit* e = dynamic_cast<CEdit*>(p1->GetDlgItem(m_desc.vol[1]))) e->SetLimitText(kNameMax);
    if (CEdit* e = dynamic_cast<CEdit*>(p1->GetDlgItem(m_desc.vol[2]))) e->SetLimitText(kNameMax);
  }
  CVrtSheetPage* p2 = PageAt(1);
  set(p2, m_desc.avail, l.avail);
  set(p2, m_desc.alloc, l.alloc);
  set(p2, m_desc.free, l.free);
  for (int k = 0; k < 3; ++k) {
    CVrtSheetPage* p = PageAt(2 + k);
    if (p == nullptr) continue;
    set(p, m_desc.name[k], has[k] ? l.names[k] : std::string());
    set(p, m_desc.status[k], l.status[k]);
    for (int id : {m_desc.group[k], m_desc.online[k], m_desc.offline[k]}) p->Enable(id, has[k]);
    // A missing copy shows Offline, as does one whose status says so.
    const bool offline = !has[k] || l.status[k] == kOffLine;
    // CheckRadioButton clears the whole number range before checking one button, so a copy's
    // online number must come before its offline number with no other button between them, as 1903
    // and 1904 do. A status other than kOffLine on an existing copy shows Online.
    p->CheckRadioButton(m_desc.online[k], m_desc.offline[k], offline ? m_desc.offline[k] : m_desc.online[k]);
  }
  // The marks are cleared while m_bFilling is still set, so the pages are unmarked when the
  // handlers start to count again.
  ClearModified();
  m_bFilling = false;
}

// Fills the window while it is still hidden and then shows it. The focus goes to the edit of copy
// 2 when that copy is missing, else to that of copy 3.
void CDBVolPropDlg::ShowFilled() {
  FillPages();
  CVrtSheetPage* p1 = PageAt(0);
  const int focus = m_loaded.code2 == kNoCopyCode ? m_desc.vol[1] : m_desc.vol[2];
  if (CWnd* c = p1 != nullptr ? p1->GetDlgItem(focus) : nullptr) {
    c->SetFocus();
    c->SendMessage(EM_SETSEL, 0, -1);
  }
  SetWindowText(m_strName + AfxLoadString(kStrProperties));
  ShowWindow(SW_SHOW);
}

// Goes back to the values of the last successful query without asking the server; typed names,
// Vary choices and page marks are dropped.
void CDBVolPropDlg::OnReset() {
  CWaitCursor wait;
  FillPages();
}

std::string CDBVolPropDlg::Text(int page, int id) const { return SheetItemText(Page(page), id); }

// Builds all commands before the first is sent, so a refused name ends the Apply with nothing
// sent. With no command to send the result is Stopped. Sending ends at the first failure.
CVrtSheetDlg::ApplyResult CDBVolPropDlg::BuildAndSend(CVrtCmdSequence& seq) {
  const VolTwin& twin = m_pVolView->Twin();
  const char* method = "CDBVolPropDlg::OnApply";
  std::vector<std::string> cmds;
  short rc = kConvOk;
  // A new copy, then the copies whose Vary choice was touched.
  if (Page(0)->IsModified()) {
    // Index 0 only keeps the array in step with the copy numbers; the loop starts at 1, as copy 1
    // cannot be defined here.
    const long codes[3] = {0, m_loaded.code2, m_loaded.code3};
    for (int k = 1; k < 3 && rc == kConvOk; ++k) {
      const std::string name = Text(0, m_desc.vol[k]);
      if (codes[k] != kNoCopyCode || name.empty()) continue;
      cmds.emplace_back();
      rc = BuildVolumeCommand(method, twin.defineCopyTmpl, {m_strName, name}, cmds.back());
    }
  }
  for (int k = 0; k < 3 && rc == kConvOk; ++k) {
    CVrtSheetPage* p = PageAt(2 + k);
    // The name field of a missing copy is empty, so its page gives no Vary command even when
    // marked.
    const std::string name = Text(2 + k, m_desc.name[k]);
    if (p == nullptr || !p->IsModified() || name.empty()) continue;
    const std::string choice = p->Checked(m_desc.online[k]) ? "Vary Online @1%" : "Vary Offline @1%";
    cmds.emplace_back();
    rc = BuildVolumeCommand(method, choice.c_str(), {name}, cmds.back());
  }
  if (rc != kConvOk) return ApplyResult::Failed;
  if (cmds.empty()) return ApplyResult::Stopped;
  // Kept as a member because OnApplied shows the collected process numbers after this method has
  // returned.
  m_pNotice = std::make_unique<ProcNotice>();
  MsgRecord& rec = seq.Record();
  for (const std::string& cmd : cmds) {
    // A single command goes out through SendAlone. A new copy together with a Vary of copy 1 makes
    // two commands, which go through Send in the order they were built.
    rc = cmds.size() == 1 ? seq.SendAlone(cmd) : seq.Send(cmd);
    if (rc != kConvOk) {
      LogFailure(rec, TRACE_SRC, method, "SendAndReadServerCmd", rc);
      return ApplyResult::Failed;
    }
    m_pNotice->Add(rec);
  }
  return ApplyResult::Ok;
}

// Runs after the commands went through: first the started processes, then a new query, so that the
// pages show the server's state and not the typed values. If that query fails, the failure is
// shown and the pages go back to the earlier m_loaded.
void CDBVolPropDlg::OnApplied() {
  MsgRecord& rec = AppMsgRecord();
  if (m_pNotice && m_pNotice->Any()) {
    m_pNotice->Show(this, rec, kTitleApply, true, m_strName.c_str());
    BringWindowToTop();
  }
  m_pNotice.reset();
  const short rc = serverCmd();
  if (rc != kConvOk) {
    LogFailure(rec, TRACE_SRC, "CDBVolPropDlg::OnApply", "SendServerCmd", rc);
    ShowFailure(kTitleApply);
  }
  FillPages();
  // The list shows the set's new copies (this window stays: its set is listed).
  if (m_pVolView != nullptr) m_pVolView->RefreshObject();
}

void CDBVolPropDlg::OnPrint() {
  CVrtDBVolPropPrtDlg dlg(this);
  dlg.DoModal();
}

// Opens the window for one row, or gives null without a view or when OpenedSheet returns null.
// ShowFilled may run only after that test, as it uses the window.
CWnd* OpenDBVolPropDlg(CVrtDBVolView* view, CVrtRow& row, int) {
  if (view == nullptr) return nullptr;
  CDBVolPropDlg* dlg = OpenedSheet(new CDBVolPropDlg(PropDescOf(view->Twin().log), row, view));
  if (dlg == nullptr) return nullptr;
  dlg->ShowFilled();
  return dlg;
}

// ---- properties print -----------------------------------------------------------

CVrtDBVolPropPrtDlg::CVrtDBVolPropPrtDlg(CDBVolPropDlg* pOwner) : CVrtPropPrtDlg(pOwner), m_pOwner(pOwner) {}

BOOL CVrtDBVolPropPrtDlg::OnInitDialog() {
  CVrtPropPrtDlg::OnInitDialog();
  SetWindowText(m_pOwner->Name() + AfxLoadString(kStrPrintSuffix));
  UpdateData(FALSE);
  return TRUE;
}

// Writes the caption, a block for each copy and the space figures as the window shows them, so a
// Vary choice not yet applied is printed as chosen.
std::int16_t CVrtDBVolPropPrtDlg::PrintProp(FILE* file) {
  constexpr std::size_t kWidth = 40, kIndented = 37;
  CDBVolPropDlg& d = *m_pOwner;
  const PropDesc& p = d.Desc();
  const std::string caption = d.GetWindowText();
  // The underline has one dash per byte of the caption: "/a.dsm - Properties" gets 19.
  PrtWrite(file, caption + "\n" + std::string(caption.size(), '-') + "\n");
  const auto text = [&d](int page, int id) { return SheetItemText(d.Page(page), id); };
  for (int k = 0; k < 3; ++k) {
    CVrtSheetPage* page = d.PageAt(2 + k);
    if (page == nullptr) continue;
    PrtWritePropLine(file, std::string("Volume ") + std::to_string(k + 1), kWidth, text(2 + k, p.name[k]));
    PrtWrite(file, "  ");
    PrtWritePropLine(file, text(2 + k, p.statusLabel[k]), kIndented, text(2 + k, p.status[k]));
    // A missing copy prints Offline with an empty name, because FillPages checks the Offline
    // button for it.
    const std::string vary = page->Checked(p.online[k]) ? "Online" : page->Checked(p.offline[k]) ? "Offline" : "";
    PrtWrite(file, "  ");
    PrtWritePropLine(file, text(2 + k, p.group[k]), kIndented, vary);
  }
  PrtWritePropLine(file, text(1, p.availLabel), kWidth, text(1, p.avail));
  PrtWritePropLine(file, text(1, p.allocLabel), kWidth, text(1, p.alloc));
  PrtWritePropLine(file, text(1, p.freeLabel), kWidth, text(1, p.free));
  return 0;
}
