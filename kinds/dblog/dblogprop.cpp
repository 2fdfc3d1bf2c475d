/*
 * A WindowDesc drives the shared part of both property windows. The constructor wires help and
 * menu commands, CreatePages makes the pages, and serverCmd runs the detail query, whose rows pass
 * through FillFigures into the values each page keeps. UpdatePages(FALSE) then moves those values
 * to the controls. The pages must exist before the query runs, because a row is stored only in
 * pages already there. Printing reads the controls, not the stored values.
 */
#include "kinds/dblog/dblogprop.h"

#include <algorithm>
#include <cctype>

#include "client/convsess.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "client/prtdlg.h"
#include "client/regcrit.h"
#include "client/vrtdoc.h"
#include "kinds/dblog/dbext.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"
#include "session/trace.h"

namespace dblog {

namespace {
constexpr std::size_t kPrintLabelWidth = 51;
// Help numbers of the Apply button and of the General Help command.
constexpr DWORD kHelpApply = 0x103E9, kHelpGeneralTopic = 0x18164;
}  // namespace

bool FigureText(const vrt::RespRow& row, std::size_t j, FigureKind kind, std::string& out) {
  if (j >= row.count) return false;
  switch (kind) {
    case FigureKind::Date: {
      const DateRecord* d = row.Date(j);
      if (d == nullptr) return false;
      out = vrt::list::DateTimeCell(*d, " ").text;
      return true;
    }
    case FigureKind::Int:
    case FigureKind::Unsigned:
    case FigureKind::Text: {
      std::int32_t n = 0;
      std::uint32_t u = 0;
      // A Text figure skips the numeric reading so that a text such as "007" keeps its zeros. The
      // other two kinds try it first and fall through to the text when it fails.
      if (kind != FigureKind::Text && RowNumber(row, j, n)) {
        // The same 32 bits are shown in two ways: -1 prints as "-1" for Int and as "4294967295"
        // for Unsigned.
        out = kind == FigureKind::Int ? std::to_string(n) : std::to_string(static_cast<std::uint32_t>(n));
        return true;
      }
      if (const char* t = row.Text(j)) {
        out = t;
        return true;
      }
      // Reached when the cell gave no text; a Text figure over a numeric cell still shows its
      // number this way.
      if (row.Unsigned(j, u)) {
        out = std::to_string(u);
        return true;
      }
      if (row.Signed(j, n)) {
        out = std::to_string(n);
        return true;
      }
      return false;
    }
  }
  return false;
}

int StatusCode(const vrt::RespRow& row, std::size_t j) {
  if (j >= row.count) return -1;
  std::int32_t n = 0;
  // Only the low byte counts, so 257 gives 1.
  if (RowNumber(row, j, n)) return static_cast<int>(static_cast<std::uint32_t>(n) & 0xFF);
  if (const char* t = row.Text(j)) {
    // The cast keeps bytes above 127 from reaching isdigit as negative values, which it does not
    // allow. "1" gives 1, "Y" gives 89 and an empty text gives 0, which differs from the -1 of a
    // null cell.
    const auto c = static_cast<unsigned char>(t[0]);
    return std::isdigit(c) != 0 ? c - '0' : c;
  }
  return -1;
}

void PrintFigureLine(FILE* file, const std::string& label, const std::string& value, const char* unit) {
  std::string line = label.substr(0, kPrintLabelWidth);
  // Pads so that the colons line up: "Page size" has 9 characters and gets 42 blanks.
  line.resize(kPrintLabelWidth, ' ');
  line += " : " + value;
  if (unit != nullptr) line += std::string(" ") + unit;
  vrt::PrtWrite(file, line + "\n");
}

// ---- figure pages ----------------------------------------------------------------------

CFigurePage::CFigurePage(UINT tmpl, std::span<const Figure> figures)
    : CVrtSheetPage(tmpl), m_figures(figures), m_values(figures.size()) {}

void CFigurePage::Fill(int q, const vrt::RespRow& row) {
  for (std::size_t i = 0; i < m_figures.size(); ++i) {
    const Figure& f = m_figures[i];
    // Positions are relative to one query's field list, so a row of another query must not be read
    // with them.
    if (f.query != q) continue;
    std::string text;
    if (FigureText(row, f.pos, f.kind, text)) m_values[i] = text;
  }
}

void CFigurePage::DoDataExchange(CDataExchange* pDX) {
  // m_values runs parallel to m_figures; both are indexed by the same i.
  for (std::size_t i = 0; i < m_figures.size(); ++i) DDX_Text(pDX, m_figures[i].control, m_values[i]);
}

// ---- the window ------------------------------------------------------------------------

CDBLogPropDlg::CDBLogPropDlg(const WindowDesc& desc, CWnd** holder)
    : CVrtTreeSheet(desc.tmpl, holder, desc.buttons, desc.bigIcon, desc.menu),
      m_desc(desc),
      m_bDownLevel(vrt::IsServerDownLevel(vrt::AppSessionLink().Record(), 2, 1, 0, 0) != FALSE),
      m_pCB(std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& row) { FillFigures(0, row); })) {
  for (const PageDesc& p : desc.pages) {
    for (const Figure& f : p.figures) m_helpMap.AddHelpId(f.control, kHelpCtlBase + static_cast<DWORD>(f.control));
  }
  for (int id : {desc.buttons.reset, desc.buttons.print, desc.buttons.help, desc.buttons.tab}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
  // Apply is left out of the loop above because its help number does not follow from its control
  // id.
  m_helpMap.AddHelpId(desc.buttons.apply, kHelpApply);
  for (UINT id : desc.helpCommands) m_helpMap.AddHelpId(static_cast<int>(id), kHelpCmdBase + id);
  // F1 on General Help gives the one general topic of both windows.
  m_helpMap.AddHelpId(static_cast<int>(desc.helpGeneral), kHelpGeneralTopic);
  m_helpMap.AddHelpId(static_cast<int>(kCmdUsingHelp), 0x80000FC5u);
  m_helpMap.AddHelpId(static_cast<int>(kCmdProductInfo), 0x80000FC6u);
  for (UINT id : m_bDownLevel ? desc.removedDownLevel : desc.removedUpLevel) RemoveCommand(id);
  MapMenuCommand(desc.refreshCmd, [this] { OnRefresh(); });
  // The id is captured by value, as the handler runs long after the constructor's parameter is
  // gone.
  MapMenuCommand(desc.helpGeneral, [this, id = desc.helpGeneral] { WinHelp(kHelpCmdBase + id, HELP_CONTEXT); });
  MapMenuCommand(desc.helpTask, [this, id = desc.helpTask] { WinHelp(kHelpCmdBase + id, HELP_CONTEXT); });
  // Extend and Reduce run modally; the window refreshes afterwards.
  for (const ExtRdcCommand& c : ExtRdcCommands()) {
    if (c.menu != desc.menu) continue;
    EnableCommand(c.command, true);
    MapMenuCommand(c.command, [this, make = c.desc] {
      CDBExtRdcDlg dlg(make(), this);
      RunModal(dlg);
    });
  }
}

CDBLogPropDlg::~CDBLogPropDlg() = default;

void CDBLogPropDlg::CreatePages() {
  for (const PageDesc& p : m_desc.pages) {
    if (p.upLevel && m_bDownLevel) continue;
    CPropertyPage* page = MakeOwnPage(p);
    // A null from MakeOwnPage means the page holds only figures, and the generic page is used.
    const bool own = page != nullptr;
    if (!own) page = new CFigurePage(p.tmpl, p.figures);
    // Only the changeable page counts for Apply and the close question.
    AddPage(page, AfxLoadString(p.label), p.tmpl, 30, 50, own);
  }
  if (m_bDownLevel) {
    for (int id : {m_desc.buttons.apply, m_desc.buttons.reset}) {
      if (CWnd* b = GetDlgItem(id)) b->EnableWindow(FALSE);
    }
  }
}

void CDBLogPropDlg::FillFigures(int q, const vrt::RespRow& row) {
  for (int i = 0; i < PageCount(); ++i) {
    // Pages that are not figure pages are passed over. The recovery log's mode page derives from
    // CFigurePage and is filled here too.
    if (auto* fp = dynamic_cast<CFigurePage*>(Page(i))) fp->Fill(q, row);
  }
}

CFigurePage* CDBLogPropDlg::FigurePageOf(int control) const {
  for (int i = 0; i < PageCount(); ++i) {
    auto* fp = dynamic_cast<CFigurePage*>(Page(i));
    if (fp == nullptr) continue;
    for (const Figure& f : fp->m_figures)
      if (f.control == control) return fp;
  }
  // Happens when the control's page was not created, as on a server below 2.1; PrintTo then leaves
  // the line out.
  return nullptr;
}

short CDBLogPropDlg::serverCmd() {
  CWaitCursor wait;
  const vrt::QueryTemplate& q = vrt::GetQueryTemplate(m_desc.detail);
  const short rc = vrt::RunSingleQuery(m_desc.name, q.text, {}, q.fields, m_pCB.get(), vrt::NoMatch::Fails);
  // A failed detail query ends the run, so the later queries are not sent.
  if (rc != vrt::kConvOk) return rc;
  return m_bDownLevel ? vrt::kConvOk : QueryUpLevel();
}

void CDBLogPropDlg::TransferAll() { UpdatePages(FALSE); }

void CDBLogPropDlg::ShowFilled() {
  TransferAll();
  SetWindowText(AfxLoadString(m_desc.caption));
  ShowWindow(SW_SHOW);
}

void CDBLogPropDlg::OnRefresh() {
  CWaitCursor wait;
  // Must come before the query and the transfer, while the controls still show what the user left.
  BeforeRefreshTransfer();
  // A refresh that fails keeps what the pages showed; the failure is
  // logged by the query.
  NoteQuery(serverCmd());
  vrt::Msgs().DestroyMsgsAndInit(vrt::AppMsgRecord());
  // The members go to the controls; a refresh is no change of the user's.
  std::vector<bool> modified;
  // Writing to controls can mark a page as changed. The flags are saved here and put back last,
  // after AfterRefreshTransfer, so a pending edit still counts and an untouched page stays
  // unmarked.
  for (int i = 0; i < PageCount(); ++i) modified.push_back(Page(i)->IsModified() != FALSE);
  TransferAll();
  AfterRefreshTransfer();
  for (int i = 0; i < PageCount(); ++i) Page(i)->SetModified(modified[static_cast<std::size_t>(i)] ? TRUE : FALSE);
}

std::string CDBLogPropDlg::PrintCaption() const { return AfxLoadString(m_desc.caption); }

void CDBLogPropDlg::PrintTo(FILE* file) {
  PrintTitle(file, GetWindowText().substr(0, 255));
  for (int control : m_desc.printOrder) {
    CFigurePage* page = FigurePageOf(control);
    if (page == nullptr) continue;
    for (const Figure& f : page->m_figures) {
      if (f.control != control) continue;
      CWnd* c = page->GetDlgItem(control);
      // Takes the text from the control, so the print matches the screen; a missing control prints
      // its label with an empty value.
      PrintFigureLine(file, f.label, c != nullptr ? c->GetWindowText() : std::string(), f.unit);
    }
  }
  PrintOwnPage(file);
}

void CDBLogPropDlg::PrintOwnPage(FILE*) {}

}  // namespace dblog
