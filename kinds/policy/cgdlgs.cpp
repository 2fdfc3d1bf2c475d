/*
 * Runs the Include and Delete dialogs of the backup and archive copy group windows with one class
 * each. The view's Twin().backup flag picks the control ids, the stored criteria, the method name
 * and the copy type. In the Include dialog, Fields() ties each store name to its edit control and
 * its string, and both loading in OnInitDialog and saving in Register go through it. The Delete
 * dialog turns each listed entry into one command.
 */
#include "kinds/policy/cgdlgs.h"

#include "client/cmdtmpl.h"
#include "client/fieldchk.h"
#include "client/regcrit.h"
#include "kinds/policy/cgview.h"
#include "platform/app.h"
#include "platform/ddx.h"
#include "platform/resource.h"

using namespace vrt;
using namespace vrt::policy;

// ---- Include --------------------------------------------------------------------

const CGIncludeIds& ACGIncludeIds() {
  // The arrays run in parallel: index 0 is the domain, 1 the policy set and 2 the class. The
  // object is static because the dialog keeps a reference to it in m_ids.
  static const CGIncludeIds ids{313,
                                {1030, 1031, 1032},
                                {1033, 1034, 1035},
                                1036,
                                {0x80000409, 0x8000040A, 0x8000040B},
                                0x8000040C,
                                {acg::kCritPd, acg::kCritPset, acg::kCritMc}};
  return ids;
}

// Labels and edits alternate here, unlike the archive ids: index 1 is label 1437 and edit 1438,
// with help 0x8000059E.
const CGIncludeIds& BCGIncludeIds() {
  static const CGIncludeIds ids{314,
                                {1435, 1437, 1439},
                                {1436, 1438, 1440},
                                1441,
                                {0x8000059C, 0x8000059E, 0x800005A0},
                                0x800005A1,
                                {bcg::kCritPd, bcg::kCritPset, bcg::kCritMc}};
  return ids;
}

// The base class is constructed before m_ids, so its arguments have to choose the id set again and
// cannot read it from the member.
CCGIncludeDlg::CCGIncludeDlg(CVrtCGView* pView)
    : CVrtIncludeDlg(pView->Twin().backup ? BCGIncludeIds().dlg : ACGIncludeIds().dlg, nullptr,
                     pView->Twin().backup ? BCGIncludeIds().help : ACGIncludeIds().help, pView),
      m_ids(pView->Twin().backup ? BCGIncludeIds() : ACGIncludeIds()) {
  for (int i = 0; i < 3; ++i) {
    m_helpMap.AddHelpId(m_ids.edits[i], m_ids.editHelp[i]);
    // The lambda takes i by value, as it runs long after the loop has ended. Each change is
    // checked against m_strLast[i], the text to go back to.
    MapControl(EN_CHANGE, m_ids.edits[i],
               [this, i] { grValidateEF(this, m_ids.edits[i], 0, m_strLast[i], kCheckInclude); });
  }
  m_helpMap.AddHelpId(IDOK, 0x80000470);
  m_helpMap.AddHelpId(IDCANCEL, 0x80000472);
  m_helpMap.AddHelpId(kApply, 0x80000471);
  m_helpMap.AddHelpId(m_ids.help, m_ids.helpButtonHelp);
  MapCommand(kApply, [this] { OnApply(); });
  // Comes last because creating the window runs OnInitDialog, which already needs m_ids and the
  // mappings above.
  Create(m_ids.dlg, nullptr);
}

void CCGIncludeDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int i = 0; i < 3; ++i) DDX_Text(pDX, m_ids.edits[i], m_str[i]);
}

BOOL CCGIncludeDlg::OnInitDialog() {
  CVrtIncludeDlg::OnInitDialog();
  // Fills m_str through the pointers from Fields(). KeepTyped has to follow, so that the restore
  // points start from the loaded patterns and not from "*".
  ReadCriteria(Fields());
  KeepTyped();
  HoldInDoc();
  return TRUE;
}

std::int16_t CCGIncludeDlg::Register() {
  CWaitCursor wait;
  return StoreEachCriterion(Fields(), kTitleInclude);
}

// Made afresh on each call. The entries point into m_str, so the result must not outlive the
// dialog.
std::array<IncludeField, 3> CCGIncludeDlg::Fields() {
  std::array<IncludeField, 3> out;
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = {m_ids.crit[i], m_ids.edits[i], kCheckInclude, kMaxName, &m_str[i]};
  }
  return out;
}

void CCGIncludeDlg::KeepTyped() {
  for (int i = 0; i < 3; ++i) m_strLast[i] = m_str[i];
}

// ---- Delete ---------------------------------------------------------------------

CVrtCGDelDlg::CVrtCGDelDlg(CVrtCGView* pView, CWnd* pParent)
    : CVrtListDelDlg(pParent, pView->Twin().objectsId, pView->Twin().deleteCaptionId), m_pView(pView) {}

CVrtListView* CVrtCGDelDlg::ListView() const { return m_pView; }

// The twins share this class, so the name is chosen at run time; both are literals and stay valid.
const char* CVrtCGDelDlg::Method() const {
  return m_pView->Twin().backup ? "CVrtBCGDelDlg::OnOK" : "CVrtACGDelDlg::OnOK";
}

short CVrtCGDelDlg::ObjectCommand(const ListedEntry& entry, std::string& cmd) {
  const std::vector<std::string>& names = entry.names;
  // Only an entry with four names can fill the parameters; any other goes to the base class. For
  // {"D1", "P1", "C1", "G1"} in the backup window, the parameters are D1, P1 and C1 with selector
  // 1, then selector 1 without text. The pointers refer to entry.names, so the command has to be
  // built before entry goes.
  if (names.size() != 4) return CVrtListDelDlg::ObjectCommand(entry, cmd);
  // The type's alternatives: 1 "Backup", 2 "Archive".
  const CmdParam params[] = {{1, names[0].c_str()},
                             {1, names[1].c_str()},
                             {1, names[2].c_str()},
                             {static_cast<std::int16_t>(m_pView->Twin().backup ? 1 : 2), nullptr}};
  return BuildEntryCommand(ActionId::DeleteCopyGroup, params, cmd);
}
