/*
 * Keeps the server's device classes in memory and picks row icons from them. Query empties the
 * table and runs one query, whose rows reach Append through a small callback; IconFor then finds a
 * class by name and lets IconOf choose. Lookups see only what the last query left, so Query has to
 * come first. The template of the restore dialog is also registered here.
 */
#include "kinds/pool/dcentry.h"

#include "client/cmdtmpl.h"
#include "client/convsess.h"
#include "client/kindbase.h"
#include "client/onequery.h"
#include "client/regcrit.h"
#include "platform/resource.h"
#include "platform/spin.h"
#include "resources/dlgbuild.h"

using namespace vrt;

namespace {

// Fields of the device-class query: name, device type code, access strategy.
constexpr FieldId kDCFields[] = {406, 491, 425, 0};

class CVrtDCTableCB : public CVrtCallBack {
 public:
  explicit CVrtDCTableCB(CVrtDCTable& table) : m_table(table) {}
  short dataCallback(RespRow* row, std::intptr_t) override {
    if (row != nullptr) m_table.Append(*row);
    return 0;
  }

 private:
  CVrtDCTable& m_table;
};

}  // namespace

void CVrtDCTable::Clear() {
  m_entries.clear();
  m_current = CVrtDCEntry{};
}

void CVrtDCTable::Append(const RespRow& row) {
  const char* name = row.Text(0);
  const char* access = row.Text(2);
  m_current.m_strName = name != nullptr ? name : "";
  m_current.m_strAccess = access != nullptr ? access : "";
  std::uint32_t u = 0;
  std::int32_t s = 0;
  // The code is tried as unsigned, then as signed. If neither reads, m_nDevType is not touched,
  // and because m_current is not reset between rows the earlier code carries over.
  if (row.Unsigned(1, u)) {
    m_current.m_nDevType = static_cast<std::int32_t>(u);
  } else if (row.Signed(1, s)) {
    m_current.m_nDevType = s;
  }
  m_entries.push_back(m_current);
}

short CVrtDCTable::Query(const char* method) {
  Clear();
  const CmdParam params[] = {{0, nullptr}, {static_cast<std::int16_t>(vrt::list::ServerBelow(1, 2, 0, 0) ? 1 : 2), nullptr}};
  CVrtDCTableCB cb(*this);
  QueryOptions opt;
  opt.noMatch = NoMatch::Empty;
  opt.poolBlocks = 2;
  const short rc = RunSingleQuery(method, GetQueryTemplate(QueryId::DevClassList).text, params, kDCFields, &cb, opt);
  // Rows may have arrived before the failure; dropping them keeps a partial list from passing as
  // the answer.
  if (rc != kConvOk) Clear();
  return rc;
}

const CVrtDCEntry* CVrtDCTable::Find(const std::string& name) const {
  for (const CVrtDCEntry& e : m_entries) {
    if (e.m_strName == name) return &e;
  }
  return nullptr;
}

unsigned CVrtDCTable::IconOf(const CVrtDCEntry& e, const CVrtDCIcons& icons, bool downLevel12) {
  // A class with type code 13 and access "Sequential" gets the other icon here, but the tape icon
  // from the switch below.
  if (downLevel12) return e.IsRandom() ? icons.random : icons.other;
  switch (e.m_nDevType) {
    case 0:
      return icons.random;
    case 4:
      return icons.type4;
    case 5:
    case 6:
    case 7:
    case 13:
      return icons.tape;
    default:
      return icons.other;
  }
}

unsigned CVrtDCTable::IconFor(const std::string& dcName, const CVrtDCIcons& icons, unsigned unknown) const {
  const CVrtDCEntry* e = Find(dcName);
  return e != nullptr ? IconOf(*e, icons, vrt::list::ServerBelow(1, 2, 0, 0)) : unknown;
}

void RegisterRestoreTemplate() {
  using namespace vrtres;
  using namespace vrt::pool::rsids;
  // UDS_AUTOBUDDY ties the spin to the control just before it, so in the list below it has to stay
  // directly after Edit(kProc).
  const DlgControl spin = DlgControl::Make(
      kProcSpin, WC_UPDOWN, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_WRAP, "");
  AfxRegisterDialogTemplate(Dialog(
      kDlg, "Restore",
      {Check(kPreview, "&Preview only (view results in activity log)"), GroupLabel(kNameLabel, "Primary storage pool"),
       ReadOnly(kName), GroupLabel(kCopyLabel, "&Copy storage pool name"), DropList(kCopyPool),
       GroupLabel(kNewLabel, "&New primary storage pool name"), DropList(kNewPool),
       GroupLabel(kProcLabel, "&Maximum processes"), Edit(kProc), spin, Push(IDOK, "&Restore", true),
       Push(IDCANCEL, "Cancel"), Push(kHelp, "&Help")}));
}
