/*
 * Four static descriptors hold all that differs between the dialogs: template, control ids, query,
 * command template and message numbers. The template registration and the CDBExtRdcDlg constructor
 * read the same descriptors, so a control id is stated once. On opening, serverCmd turns the
 * query's row into members and Fill copies them to the controls. OnOK goes by the limit kept in
 * m_nMax, so the figures must be read before a value can be accepted. The dialog closes with IDOK
 * only after the command has succeeded; a refusal or failure leaves it open.
 */
#include "kinds/dblog/dbext.h"

#include <charconv>

#include "client/conv.h"
#include "client/expimp.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "client/sheetbase.h"
#include "kinds/dblog/dblogprop.h"
#include "platform/app.h"
#include "resources/dlgbuild.h"
#include "session/trace.h"

using namespace dblog;

namespace dblog {

// Built on the first call and kept for the program's life, which lets the dialog and the template
// table hold plain references to it. The values are positional: a swapped pair of ids still
// compiles but puts a figure into the wrong field.
const ExtRdcDesc& DBExtendDesc() {
  static const ExtRdcDesc d{"CDBVExtDlg", 188, 1737, 1740, 1743, 1735, 1746, 1734, 1748, 1749,
                            vrt::QueryId::DbDetail, "Extend DB @1%", false, 8045, 8981};
  return d;
}
const ExtRdcDesc& DBReduceDesc() {
  static const ExtRdcDesc d{"CDBRdcDlg", 187, 1828, 1830, 1832, 1840, 1835, 1842, 1837, 1838,
                            vrt::QueryId::DbDetail, "Reduce DB @1%", true, 8046, 8980};
  return d;
}
const ExtRdcDesc& LogExtendDesc() {
  static const ExtRdcDesc d{"CDRVExtDlg", 213, 3549, 1843, 3553, 3556, 3559, 3561, 3562, 3563,
                            vrt::QueryId::LogDetail, "Extend Log @1%", false, 8047, 8984};
  return d;
}
const ExtRdcDesc& LogReduceDesc() {
  static const ExtRdcDesc d{"CDBRRdcDlg", 204, 3608, 3611, 3614, 3617, 3620, 3622, 3623, 3624,
                            vrt::QueryId::LogDetail, "Reduce Log @1%", true, 8048, 8983};
  return d;
}

// Ties each menu command to its descriptor. The property window takes the rows whose menu is its
// own, so a row under kDBRMenu never reaches the database window. The descriptor is held as a
// function and fetched when the command is chosen.
std::span<const ExtRdcCommand> ExtRdcCommands() {
  using namespace dblog::ids;
  static const ExtRdcCommand c[] = {{kDBMenu, kCmdExtend, &DBExtendDesc},
                                    {kDBMenu, kCmdReduce, &DBReduceDesc},
                                    {kDBRMenu, kCmdLogExtend, &LogExtendDesc},
                                    {kDBRMenu, kCmdLogReduce, &LogReduceDesc}};
  return c;
}

void RegisterExtRdcTemplates() {
  using namespace vrtres;
  struct T {
    const ExtRdcDesc& d;
    const char* caption;
    const char* by;
    const char* limit;
    const char* action;
  };
  const T all[] = {
      {DBExtendDesc(), "Database - Extend", "Extend &by", "Maximum extension", "&Extend"},
      {DBReduceDesc(), "Database - Reduce", "Reduce &by", "Maximum reduction", "&Reduce"},
      {LogExtendDesc(), "Recovery Log - Extend", "Extend &by", "Maximum extension", "&Extend"},
      {LogReduceDesc(), "Recovery Log - Reduce", "Reduce &by", "Maximum reduction", "&Reduce"},
  };
  for (const T& t : all) {
    // The ids come from the descriptor that the dialog later hands to GetDlgItem, so template and
    // code cannot drift apart. IDC_STATIC marks texts that the dialog never looks up.
    AfxRegisterDialogTemplate(ModalDialog(
        t.d.tmpl, t.caption,
        {GroupLabel(IDC_STATIC, "Available space"), ReadOnly(t.d.avail), Label(IDC_STATIC, "MB"),
         GroupLabel(IDC_STATIC, "Assigned capacity"), ReadOnly(t.d.assigned), Label(IDC_STATIC, "MB"),
         GroupLabel(IDC_STATIC, "Utilized assigned capacity"), ReadOnly(t.d.utilized), Label(IDC_STATIC, "MB"),
         GroupLabel(IDC_STATIC, t.limit), ReadOnly(t.d.maximum), Label(IDC_STATIC, "MB"),
         GroupLabel(IDC_STATIC, t.by), Edit(t.d.input), Label(IDC_STATIC, "MB"), Push(t.d.action, t.action, true),
         Push(t.d.cancel, "Cancel"), Push(t.d.help, "Help")}));
  }
}

}  // namespace dblog

namespace {
// A figure of the row, when present.
void Take(const vrt::RespRow& row, std::size_t j, std::uint32_t& out) {
  // Tries the unsigned reading first, then the signed one. A negative figure becomes 0, since a
  // plain cast would turn -5 into 4294967291 megabytes. If neither reading succeeds, out keeps its
  // earlier value.
  std::uint32_t v = 0;
  if (row.Unsigned(j, v)) {
    out = v;
    return;
  }
  std::int32_t s = 0;
  if (row.Signed(j, s)) out = s < 0 ? 0u : static_cast<std::uint32_t>(s);
}
}  // namespace

CDBExtRdcDlg::CDBExtRdcDlg(const ExtRdcDesc& desc, CWnd* pParent)
    : CVrtHelpDialog(desc.tmpl, pParent, desc.help), m_desc(desc) {
  // The buttons carry the descriptor's own ids, such as 1734 and 1748 for Extend DB, so each is
  // mapped to its handler here.
  MapCommand(static_cast<UINT>(desc.action), [this] { OnOK(); });
  MapCommand(static_cast<UINT>(desc.cancel), [this] { OnCancel(); });
  MapControl(EN_CHANGE, static_cast<UINT>(desc.input),
             [this] { grValidateEF(this, m_desc.input, 0, m_strLastBy, vrt::kCheckNumOnly); });
  for (int id : {desc.avail, desc.assigned, desc.utilized, desc.maximum, desc.input, desc.action, desc.cancel,
                 desc.help}) {
    m_helpMap.AddHelpId(id, kHelpCtlBase + static_cast<DWORD>(id));
  }
}

short CDBExtRdcDlg::serverCmd() {
  CWaitCursor wait;
  CVrtSheetRowCB cb([this](const vrt::RespRow& row) {
    // Available space, assigned capacity, maximum extension, maximum
    // reduction: the first four fields of both detail queries.
    std::uint32_t maxExtend = 0, maxReduce = 0;
    // The two limits start at 0 and stay there when their cells are null, which makes OnOK refuse
    // every value. The reduction limit is needed in the extend dialogs too: with 500 assigned and
    // 120 reducible, 380 is utilized.
    Take(row, 0, m_nAvail);
    Take(row, 1, m_nAssigned);
    Take(row, 2, maxExtend);
    Take(row, 3, maxReduce);
    m_nMax = m_desc.reduce ? maxReduce : maxExtend;
    // What the server cannot give back is in use (never below 0).
    m_nUtilized = m_nAssigned > maxReduce ? m_nAssigned - maxReduce : 0;
    m_nBy = m_nMax;
  });
  return vrt::RunSingleQuery(m_desc.name, m_desc.query, {}, &cb);
}

void CDBExtRdcDlg::Fill() {
  const std::pair<int, std::uint32_t> figures[] = {{m_desc.avail, m_nAvail},
                                                   {m_desc.assigned, m_nAssigned},
                                                   {m_desc.utilized, m_nUtilized},
                                                   {m_desc.maximum, m_nMax},
                                                   {m_desc.input, m_nBy}};
  // Set before the controls are written, because writing the edit can raise EN_CHANGE, and that
  // handler is given m_strLastBy.
  m_strLastBy = std::to_string(m_nBy);
  for (const auto& [id, value] : figures) {
    if (CWnd* c = GetDlgItem(id)) c->SetWindowText(std::to_string(value));
  }
}

BOOL CDBExtRdcDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  const short rc = serverCmd();
  if (rc != vrt::kConvOk) {
    // The fields stay empty: every value is then refused (a limit of 0).
    vrt::LogFailure(rec, TRACE_SRC, m_desc.name, "SendServerCmd", rc);
    vrt::DisplayRecordedMsgs(rec, vrt::kTitleNone);
    BringWindowToTop();
    return FALSE;
  }
  Fill();
  return TRUE;
}

void CDBExtRdcDlg::OnCancel() {
  CWaitCursor wait;
  EndDialog(IDCANCEL);
}

// Works in stages: check the number, prepare the notice, build the command, send it. Each early
// return skips EndDialog, so the user can correct the value or try again.
void CDBExtRdcDlg::OnOK() {
  CWaitCursor wait;
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  CWnd* input = GetDlgItem(m_desc.input);
  const std::string text = input != nullptr ? input->GetWindowText() : std::string();
  // Digits only; anything else, or a number too large for 32 bits, is 0.
  std::uint32_t by = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), by);
  // The whole text must be consumed: "12a" stops early, while "", "-5" and " 5" do not parse at
  // all. "4294967296" is out of range. All of them become 0 and are refused below.
  if (ec != std::errc() || end != text.data() + text.size()) by = 0;
  if (by == 0 || by > m_nMax) {
    vrt::RecordMsg(rec, vrt::kMsgKindError, vrt::kBoxStyleWarning, text.empty() ? 8052u : m_desc.refusedMsg);
    if (input != nullptr) input->SetFocus();
    vrt::DisplayRecordedMsgs(rec, m_desc.title);
    BringWindowToTop();
    return;
  }
  m_nBy = by;
  vrt::ProcNotice notice;
  // Checked before anything is sent, so a failure here leaves the server's capacity unchanged.
  if (!notice.Ready()) {
    vrt::Msgs().RecordIntErr(rec);
    vrt::DisplayRecordedMsgs(rec, m_desc.title);
    BringWindowToTop();
    return;
  }
  // The parameter keeps only a pointer into this string, so the string must live until
  // BuildCommand has run. The text comes from the parsed number, so "007" is sent as "7".
  const std::string number = std::to_string(by);
  const vrt::CmdParam param{1, number.c_str()};
  std::string cmd;
  short rc = vrt::kConvOk;
  if (const std::int16_t built = vrt::BuildCommand(m_desc.cmdTmpl, {&param, 1}, cmd); built != vrt::kBuildOk) {
    vrt::LogFailure(rec, TRACE_SRC, m_desc.name, "BuildCommand", built);
    vrt::Msgs().RecordIntErr(rec);
    // Gives a failed build the same exit as a failed send.
    rc = vrt::kConvFailed;
  } else {
    rc = vrt::SendAndReadServerCmd(vrt::AppConv(), cmd, 1, 1, rec);
    if (rc == vrt::kConvOk) {
      notice.Add(rec);
    } else {
      vrt::LogFailure(rec, TRACE_SRC, m_desc.name, "SendAndReadServerCmd", rc);
    }
  }
  if (rc != vrt::kConvOk) {
    vrt::DisplayRecordedMsgs(rec, m_desc.title);
    BringWindowToTop();
    return;
  }
  if (notice.Any()) {
    notice.Show(nullptr, rec, m_desc.title);
    BringWindowToTop();
  }
  EndDialog(IDOK);
}
