/*
 * Runs the page that shows and edits a management class's migration settings, shared by three
 * sheets that differ in control ids, keyword spelling and whether the pool box takes typed text. A
 * detail row enters through Load, which sets the members; EnableSettings and SelectDest then bring
 * the controls in line with them. Commands and printed text are built from the controls as they
 * stand, not from the members. Load must therefore run before EnableSettings, which depends on the
 * space management flag that Load sets.
 */
#include "kinds/policy/mcmig.h"

#include "client/cmdtmpl.h"
#include "client/conv.h"
#include "client/fieldchk.h"
#include "client/msgsvc.h"
#include "platform/combobox.h"
#include "platform/controls.h"
#include "platform/ddx.h"
#include "platform/spin.h"
#include "session/trace.h"

namespace {

// Positions in the management class detail's field list.
enum : std::size_t { kFTechnique = 6, kFDays = 8, kFBackup = 10, kFDest = 11 };

}  // namespace

CMCMigPage::CMCMigPage(const mcmig::Ids& ids) : CVrtSheetPage(ids.tmpl), m_ids(ids) {
  for (int id : {ids.automatic, ids.selective, ids.none, ids.backup}) {
    MapControl(BN_CLICKED, id, [this] { SetModified(TRUE); });
  }
  MapControl(EN_CHANGE, ids.days, [this] {
    // Only a result of 0 marks the page as modified; the range handed to the check, 0 to 9999, is
    // the same as the spin button's.
    if (grValidateEF(this, m_ids.days, 0, m_strLastDays, vrt::kCheckNumRange, 0, 9999) == 0) SetModified(TRUE);
  });
  MapControl(CBN_EDITCHANGE, ids.pool, [this] { SetModified(TRUE); });
  MapControl(CBN_SELCHANGE, ids.pool, [this] {
    CComboBox* c = Pools();
    const int sel = c != nullptr ? c->GetCurSel() : -1;
    const std::string text = sel >= 0 ? c->GetLBText(sel) : std::string();
    // Choosing the destination that was loaded does not count as a change. With no selection the
    // text stays empty, which is ignored as well.
    if (!text.empty() && text != m_strDest) SetModified(TRUE);
  });
}

CComboBox* CMCMigPage::Pools() const { return dynamic_cast<CComboBox*>(GetDlgItem(m_ids.pool)); }

BOOL CMCMigPage::OnInitDialog() {
  CPropertyPage::OnInitDialog();
  if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(GetDlgItem(m_ids.spin))) spin->SetRange32(0, 9999);
  // Four characters are enough for the upper bound, 9999.
  if (auto* e = dynamic_cast<CEdit*>(GetDlgItem(m_ids.days))) e->LimitText(4);
  return TRUE;
}

void CMCMigPage::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  if (pDX->m_bSaveAndValidate) {
    // The values go out as texts: a blank days field is not an error here.
    m_nTechnique = IsDlgButtonChecked(m_ids.automatic) == BST_CHECKED   ? 0
                   : IsDlgButtonChecked(m_ids.selective) == BST_CHECKED ? 1
                   : IsDlgButtonChecked(m_ids.none) == BST_CHECKED      ? 2
                                                                        : -1;
    // atoi gives 0 for blank text, so an empty field is stored as 0 days.
    m_nDays = std::atoi(SheetItemText(this, m_ids.days).c_str());
    m_bBackup = IsDlgButtonChecked(m_ids.backup) == BST_CHECKED ? 1 : 0;
    return;
  }
  // DDX_Radio numbers the buttons from the first one in the group, so automatic, selective and
  // none must keep that order to match 0, 1 and 2. A value of -1 leaves them all unchecked.
  DDX_Radio(pDX, m_ids.automatic, m_nTechnique);
  DDX_Text(pDX, m_ids.days, m_nDays);
  DDX_Check(pDX, m_ids.backup, m_bBackup);
}

void CMCMigPage::Load(const vrt::RespRow& row) {
  const char* technique = row.Text(kFTechnique);
  // Whether a backup version must exist comes from one field in every sheet.
  const long backup = SheetRowNumber(row, kFBackup);
  m_strDest = SheetRowText(row, kFDest);
  // A missing technique is what marks a class without space management. The members are reset
  // rather than left alone because Load can run again on a page that was filled before.
  if (technique == nullptr) {
    m_bSpaceMgmt = 0;
    m_nTechnique = 2;
    m_nDays = 0;
    m_strLastDays = "0";
    m_bBackup = 0;
    return;
  }
  m_bSpaceMgmt = 1;
  const std::string t = technique;
  // Text other than the two exact spellings, including a different letter case, counts as none
  // (2).
  m_nTechnique = t == "Automatic" ? 0 : t == "Selective" ? 1 : 2;
  m_nDays = static_cast<int>(SheetRowNumber(row, kFDays));
  m_strLastDays = std::to_string(m_nDays);
  // A number other than 0 or 1 leaves the earlier setting in place.
  if (backup == 0 || backup == 1) m_bBackup = static_cast<int>(backup);
}

void CMCMigPage::EnableSettings() {
  const bool on = m_bSpaceMgmt != 0;
  for (int id : {m_ids.automatic, m_ids.selective, m_ids.none, m_ids.after, m_ids.days, m_ids.spin, m_ids.daysLabel,
                 m_ids.backup, m_ids.pool}) {
    Enable(id, on);
  }
}

void CMCMigPage::SelectDest() {
  CComboBox* c = Pools();
  if (c == nullptr) return;
  // The box that takes a typed name shows the destination as loaded (its
  // entry chosen when the list has it): a destination the list lacks, or
  // one that only begins another pool's name, is sent back unchanged
  // rather than replaced by another pool or the default.
  if (m_ids.poolEditable)
    c->SetWindowText(m_strDest);
  else
    c->SelectString(-1, m_strDest.c_str());
}

std::string CMCMigPage::Destination() const {
  std::string dest;
  if (CComboBox* c = Pools()) {
    // The box that takes a typed name sends it as typed.
    const int sel = c->GetCurSel();
    if (m_ids.poolEditable) {
      dest = c->GetWindowText();
    } else if (sel >= 0) {
      dest = c->GetLBText(sel);
    }
  }
  if (dest.empty()) dest = mcmig::kDefaultPool;
  // A name longer than 30 characters is cut, not refused.
  return dest.substr(0, 30);
}

std::string CMCMigPage::TechniqueText() const {
  if (IsDlgButtonChecked(m_ids.automatic) == BST_CHECKED) return "Automatic migration and Selective migration";
  if (IsDlgButtonChecked(m_ids.selective) == BST_CHECKED) return "Selective migration only";
  return "None";
}

// The type is settled before anything is appended, so cmd is unchanged when this returns false.
// With Selective checked, the days blank, the backup box clear and no pool chosen in a fixed list,
// the four values sent are SELECTIVE, 0, No and SPACEMGPOOL.
bool CMCMigPage::AppendSettings(std::string& cmd) {
  const char* technique = IsDlgButtonChecked(m_ids.automatic) == BST_CHECKED   ? "AUTOMATIC"
                          : IsDlgButtonChecked(m_ids.selective) == BST_CHECKED ? "SELECTIVE"
                          : IsDlgButtonChecked(m_ids.none) == BST_CHECKED      ? "NONE"
                                                                               : nullptr;
  if (technique == nullptr) {
    vrt::MsgRecord& rec = vrt::AppMsgRecord();
    vrt::LogFailure(rec, TRACE_SRC, "Type of Space Mgmt Radio Button", "IsDlgButtonChecked", -1);
    vrt::Msgs().RecordIntErr(rec);
    return false;
  }
  std::string days = SheetItemText(this, m_ids.days).substr(0, 9);
  if (vrt::IsBlankStr(days)) days = "0";
  vrt::BuildStringCmd(technique, cmd, m_ids.techKeyword);
  vrt::BuildStringCmd(days, cmd, " AUTOMIGNOnuse");
  vrt::BuildStringCmd(IsDlgButtonChecked(m_ids.backup) == BST_CHECKED ? "Yes" : "No", cmd, " MIGREQUIRESBkup");
  vrt::BuildStringCmd(Destination(), cmd, " MIGDESTination");
  return true;
}
