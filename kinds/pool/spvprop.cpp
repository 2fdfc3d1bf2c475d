/*
 * Shows one storage pool volume as a tabbed sheet, sends changes of its access and location to the
 * server, and prints the sheet to a file. The constructor picks the form from the device class;
 * the detail query's callback then copies the answer into m_loaded, from which FillPages sets the
 * controls. On Apply, BuildAndSend compares the controls with m_loaded and sends only what
 * differs. OnApplied then carries a new access into the list's rows and queries the volume again.
 * The two share m_sentAccess, which is -1 when the access was not changed.
 */
#include "kinds/pool/spvprop.h"

#include <strings.h>

#include "client/cmdtmpl.h"
#include "client/conv.h"
#include "client/convsess.h"
#include "client/msgsvc.h"
#include "client/onequery.h"
#include "client/regcrit.h"
#include "kinds/pool/spvview.h"
#include "platform/app.h"
#include "platform/controls.h"
#include "platform/resource.h"
#include "session/trace.h"

using namespace spvprop::ids;
using namespace vrt::spv;

namespace {

// Positions in the detail query's field list.
enum : std::size_t {
  // These must follow the order of the query's answer. Positions 6, 7, 11 and 13 are not read by
  // the sheet.
  kFVolume = 0, kFPool = 1, kFDc = 2, kFCap = 3, kFUtil = 4, kFStatus = 5, kFAccessCode = 8, kFReclaim = 9,
  kFScratch = 10, kFError = 12, kFSides = 14, kFMounts = 15, kFPasses = 16, kFWritten = 17, kFRead = 18,
  kFWriteErrors = 19, kFReadErrors = 20, kFBy = 21, kFWhen = 22, kFLocation = 23
};
constexpr UINT kStrRandom1 = 166, kStrRandom2 = 177, kStrSeq1 = 195, kStrSeq2 = 570, kStrSeq3 = 196;
constexpr UINT kStrProperties = 198, kStrPrintSuffix = 501;
constexpr unsigned kTitleApply = 8947;
// The access texts of the rows and the update's selectors, by radio index
// of the sequential page (the random-access page has the first four).
constexpr const char* kAccessTexts[] = {"Read/Write", "Read-Only", "Unavailable", "Destroyed", "Offsite"};
// Selectors are not the access codes of a reply: Offsite arrives as code 3, is radio index 4 and
// is sent as selector 5.
constexpr std::int16_t kAccessSelectors[] = {1, 2, 3, 4, 5};
constexpr int kDestroyed = 3;

// Servers below 2.1 get no location, Destroyed or Offsite. Loading, page set-up, Apply and print
// all ask here, so that they agree.
bool DownLevel21() { return vrt::list::ServerBelow(2, 1, 0, 0); }

// A value as text: a text as sent, a number in decimal, a date as its date
// and time joined by one blank; empty when absent.
std::string ValueAt(const vrt::RespRow& row, std::size_t j) {
  if (const DateRecord* d = row.Date(j)) return vrt::list::DateTimeCell(*d, " ").text;
  return vrt::list::ReadCell(row, j, vrt::list::CellFormat::Text).text;
}

class CSPVPage : public CSPPage {
 public:
  explicit CSPVPage(UINT tmpl) : CSPPage(tmpl) {}
  void FlagsOn(std::initializer_list<int> ids, UINT code) {
    for (int id : ids) Flags(code, id);
  }
};

}  // namespace

CSPVPropDlg::CSPVPropDlg(CWnd* pParent, const CVrtRow& row, int item, CVrtSPVView* pView)
    : CVrtSheetDlg(kPropDlg, pParent, row.Text(kColVolume), pView, Buttons{kTab, kApply, kReset, kPrint, kHelp},
                   static_cast<UINT>(row.GetIconId())),
      m_nItem(item) {
  // The form follows the access strategy of the volume's class.
  const CVrtSPVDoc* doc = pView != nullptr ? pView->GetSPVDoc() : nullptr;
  const CVrtDCEntry* dc = doc != nullptr ? doc->DevClasses().Find(row.Text(kColDevClass)) : nullptr;
  m_bKnownClass = dc != nullptr;
  // An unknown class takes the sequential layout only so that pages can be made; serverCmd then
  // refuses the query.
  m_bSequential = dc == nullptr || !dc->IsRandom();
  // The form flags and this callback must be set before CreateSheet, because making the sheet also
  // builds its pages and runs the first query.
  m_pCB = std::make_unique<CVrtSheetRowCB>([this](const vrt::RespRow& r) { Fill(r); });
  CreateSheet(kPropDlg, pParent);
  for (int id : {kPool, kVolume, kCap, kUtil, kDc, kBy, kWhen, kLoc, kSError, kSStatus, kSScratch, kSReclaim,
                 kRStatus, kMounts, kSides, kWritten, kPasses, kWriteErrors, kRead, kReadErrors}) {
    m_helpMap.AddHelpId(id, 0x80000000u + static_cast<DWORD>(id));
  }
  for (int id : kRAccess) m_helpMap.AddHelpId(id, 0x80000000u + static_cast<DWORD>(id));
  for (int id : kSAccess) m_helpMap.AddHelpId(id, 0x80000000u + static_cast<DWORD>(id));
  m_helpMap.AddHelpId(kTab, m_bSequential ? 0x20287 : 0x20118);
  m_helpMap.AddHelpId(kApply, 0x103E9);
  m_helpMap.AddHelpId(kReset, 0x80000D21);
  m_helpMap.AddHelpId(kPrint, 0x80000D22);
  m_helpMap.AddHelpId(kHelp, 0x80000D23);
}

// Codes 3 and 4 change places, because the radio buttons have Destroyed at index 3 and Offsite at
// index 4.
int CSPVPropDlg::AccessIndex(int code) {
  switch (code) {
    case 1:
    case 2:
      return code;
    case 3:
      return 4;
    case 4:
      return 3;
    default:
      return 0;
  }
}

void CSPVPropDlg::CreatePages() {
  auto* p1 = new CSPVPage(kPg1);
  p1->FlagsOn({kLoc}, EN_CHANGE);
  if (m_bSequential) {
    AddPage(p1, AfxLoadString(kStrSeq1), kPg1, 30, 50);
    auto* p2 = new CSPVPage(kPgS2);
    // Every button gets the same notification code, so the order here is free, unlike in kSAccess,
    // where the position is the access index.
    p2->FlagsOn({3862, 3863, 3864, 3865, 3866}, BN_CLICKED);
    AddPage(p2, AfxLoadString(kStrSeq2), kPgS2, 30, 50);
    AddPage(new CSPVPage(kPgS3), AfxLoadString(kStrSeq3), kPgS3, 30, 50, false);
  } else {
    // Like the third sequential page, this page is added with false: it holds nothing that
    // BuildAndSend reads, as the location is hidden on a random-access volume.
    AddPage(p1, AfxLoadString(kStrRandom1), kPg1, 30, 50, false);
    auto* p2 = new CSPVPage(kPgR2);
    p2->FlagsOn({3836, 3837, 3838, 3839}, BN_CLICKED);
    AddPage(p2, AfxLoadString(kStrRandom2), kPgR2, 30, 50);
  }
  if (DownLevel21()) {
    // Destroyed and Offsite are for later servers.
    if (CSPPage* p2 = PageOf(kPgS2)) {
      p2->Enable(kSAccess[3], false);
      p2->Enable(kSAccess[4], false);
    }
    if (CSPPage* p2 = PageOf(kPgR2)) p2->Enable(kRAccess[3], false);
  }
}

// Null when the form has no such page, which lets callers try the pages of both forms in turn. The
// cast needs every page to be a CSPPage, as all those made in CreatePages are.
CSPPage* CSPVPropDlg::PageOf(UINT tmpl) const {
  for (int i = 0; i < PageCount(); ++i) {
    if (Page(i)->GetTemplateId() == tmpl) return static_cast<CSPPage*>(Page(i));
  }
  return nullptr;
}

short CSPVPropDlg::serverCmd() {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  if (!m_bKnownClass) {
    // Without its class the sheet cannot tell its form.
    vrt::LogFailure(rec, TRACE_SRC, "CSPVPropDlg::OnInitDialog", "Check Access Strategy", 8);
    vrt::Msgs().RecordIntErr(rec);
    return 8;
  }
  // Only the third of the six slots carries a value, the volume name. The rows reach Fill through
  // m_pCB, and OnApplied counts on m_loaded being filled when this returns 0.
  const vrt::CmdParam params[] = {{0, nullptr}, {0, nullptr}, {1, m_strName.c_str()},
                                  {0, nullptr}, {0, nullptr}, {1, nullptr}};
  return vrt::RunSingleQuery("CSPVPropDlg::serverCmd", vrt::QueryId::VolumeDetail, params, m_pCB.get());
}

void CSPVPropDlg::Fill(const vrt::RespRow& row) {
  // Only the sheet's own volume (a server that answers more rows than
  // asked for does not change what the sheet shows).
  const std::string volume = ValueAt(row, kFVolume);
  // Case is ignored here, and the sheet then shows the name as the server spells it.
  if (strcasecmp(volume.c_str(), m_strName.c_str()) != 0) return;
  SPVLoaded& l = m_loaded;
  l.volume = volume;
  l.pool = ValueAt(row, kFPool);
  l.dc = ValueAt(row, kFDc);
  l.cap = ValueAt(row, kFCap);
  l.util = ValueAt(row, kFUtil);
  l.status = ValueAt(row, kFStatus);
  std::uint32_t code = 0;
  std::int32_t scode = 0;
  // The code may come as unsigned or signed. If it comes as neither, l.access keeps its earlier
  // value, which is -1 before the first answer.
  if (row.Unsigned(kFAccessCode, code)) {
    l.access = AccessIndex(static_cast<int>(code));
  } else if (row.Signed(kFAccessCode, scode)) {
    l.access = AccessIndex(scode);
  }
  l.reclaim = ValueAt(row, kFReclaim);
  l.scratch = ValueAt(row, kFScratch);
  l.error = ValueAt(row, kFError);
  l.sides = ValueAt(row, kFSides);
  l.mounts = ValueAt(row, kFMounts);
  l.passes = ValueAt(row, kFPasses);
  l.written = ValueAt(row, kFWritten);
  l.read = ValueAt(row, kFRead);
  l.writeErrors = ValueAt(row, kFWriteErrors);
  l.readErrors = ValueAt(row, kFReadErrors);
  l.by = ValueAt(row, kFBy);
  l.when = ValueAt(row, kFWhen);
  l.location = m_bSequential && !DownLevel21() ? ValueAt(row, kFLocation) : std::string();
}

// Works from m_loaded alone, so Reset can put back the last answer without asking the server.
// Pages of the other form are null and are skipped.
void CSPVPropDlg::FillPages() {
  const SPVLoaded& l = m_loaded;
  if (CSPPage* p = PageOf(kPg1)) {
    for (auto [id, text] : {std::pair{kPool, &l.pool}, std::pair{kVolume, &l.volume}, std::pair{kCap, &l.cap},
                            std::pair{kUtil, &l.util}, std::pair{kDc, &l.dc}, std::pair{kBy, &l.by},
                            std::pair{kWhen, &l.when}, std::pair{kLoc, &l.location}}) {
      p->SetText(id, *text);
    }
    if (!m_bSequential) {
      p->Hide(kLocLabel);
      p->Hide(kLoc);
    } else if (DownLevel21()) {
      p->Enable(kLocLabel, false);
      p->Enable(kLoc, false);
    }
  }
  if (CSPPage* p = PageOf(kPgR2)) {
    p->SetText(kRStatus, l.status);
    for (int i = 0; i < 4; ++i) p->CheckDlgButton(kRAccess[i], i == l.access ? BST_CHECKED : BST_UNCHECKED);
  }
  if (CSPPage* p = PageOf(kPgS2)) {
    for (auto [id, text] : {std::pair{kSError, &l.error}, std::pair{kSStatus, &l.status},
                            std::pair{kSScratch, &l.scratch}, std::pair{kSReclaim, &l.reclaim}}) {
      p->SetText(id, *text);
    }
    for (int i = 0; i < 5; ++i) p->CheckDlgButton(kSAccess[i], i == l.access ? BST_CHECKED : BST_UNCHECKED);
  }
  if (CSPPage* p = PageOf(kPgS3)) {
    for (auto [id, text] : {std::pair{kMounts, &l.mounts}, std::pair{kSides, &l.sides}, std::pair{kWritten, &l.written},
                            std::pair{kPasses, &l.passes}, std::pair{kWriteErrors, &l.writeErrors},
                            std::pair{kRead, &l.read}, std::pair{kReadErrors, &l.readErrors}}) {
      p->SetText(id, *text);
    }
  }
  // Must come last: setting the location text can raise the EN_CHANGE that CreatePages watches,
  // and the sheet would look edited by the user.
  ClearModified();
}

void CSPVPropDlg::ShowFilled() {
  FillPages();
  CSPPage* p1 = PageOf(kPg1);
  CWnd* loc = p1 != nullptr ? p1->GetDlgItem(kLoc) : nullptr;
  if (m_bSequential && loc != nullptr) {
    loc->SetFocus();
    // Selects the whole location, so typing replaces it.
    loc->SendMessage(EM_SETSEL, 0, -1);
  } else {
    m_tabCtrl.SetFocus();
  }
  SetWindowText(m_strName + AfxLoadString(kStrProperties));
  ShowWindow(SW_SHOW);
}

void CSPVPropDlg::OnReset() {
  CWaitCursor wait;
  FillPages();
}

// Gives the position in kSAccess or kRAccess, which also serves as the index into kAccessSelectors
// and kAccessTexts.
int CSPVPropDlg::CheckedAccess() const {
  const CSPPage* p = PageOf(m_bSequential ? kPgS2 : kPgR2);
  if (p == nullptr) return 0;
  if (m_bSequential) {
    for (int i = 0; i < 5; ++i) {
      if (p->Checked(kSAccess[i])) return i;
    }
  } else {
    for (int i = 0; i < 4; ++i) {
      if (p->Checked(kRAccess[i])) return i;
    }
  }
  return 0;  // none checked: read/write
}

CVrtSheetDlg::ApplyResult CSPVPropDlg::BuildAndSend(CVrtCmdSequence& seq) {
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  std::string location;
  bool locationChanged = false;
  if (m_bSequential && !DownLevel21()) {
    if (CSPPage* p1 = PageOf(kPg1)) {
      // The text is cut to 256 characters before it is compared, so the comparison and the command
      // use the same value.
      const std::string typed = p1->Text(kLoc).substr(0, 256);
      if (typed != m_loaded.location) {
        // Quoted whole: a blank stays in the one value, an empty text is "".
        location = vrt::QuoteValue(typed);
        locationChanged = true;
      }
    }
  }
  // The access is sent only when the user changed it: a changed location
  // leaves the volume's access as it is.
  const int access = CheckedAccess();
  // An access the server did not send (-1) counts as 0, the same as CheckedAccess gives when no
  // button is checked. Otherwise an untouched sheet would seem changed.
  const int loaded = m_loaded.access < 0 ? 0 : m_loaded.access;
  const bool accessChanged = access != loaded;
  if (!accessChanged && !locationChanged) {
    ClearModified();
    return ApplyResult::Stopped;
  }
  // A slot with 0 leaves its option out. Changing only the access to Destroyed, index 3, sends
  // selector 4 and no location. The params keep a pointer into location, which is why that string
  // is declared outside the block that fills it.
  const vrt::CmdParam params[] = {
      {1, m_strName.c_str()},
      accessChanged ? vrt::CmdParam{kAccessSelectors[access], nullptr} : vrt::CmdParam{0, nullptr},
      locationChanged ? vrt::CmdParam{1, location.c_str()} : vrt::CmdParam{0, nullptr}};
  std::string cmd;
  if (vrt::BuildMeasuredCommand("CSPVPropDlg::OnApply", vrt::GetActionTemplate(vrt::ActionId::UpdateVolume), params,
                                cmd) != vrt::kConvOk) {
    return ApplyResult::Failed;
  }
  const short rc = seq.SendAlone(cmd);
  if (rc != vrt::kConvOk) {
    vrt::LogFailure(rec, TRACE_SRC, "CSPVPropDlg::OnApply", "SendAndReadServerCmd", rc);
    return ApplyResult::Failed;
  }
  // The server took the update but warns: shown at once, nothing more.
  if (vrt::RecordServerMsgBox(this, rec, "KWR2212", kTitleApply)) {
    BringWindowToTop();
    return ApplyResult::Stopped;
  }
  // Set only once the server has accepted the command: Offsite leaves 4 here, and a change of
  // location alone leaves -1.
  m_sentAccess = accessChanged ? access : -1;
  return ApplyResult::Ok;
}

void CSPVPropDlg::OnApplied() {
  // Taken and cleared at once, so that a later Apply can't act on an old value.
  const int sent = m_sentAccess;
  m_sentAccess = -1;
  auto* doc = dynamic_cast<CVrtSPVDoc*>(Doc());
  if (sent >= 0 && doc != nullptr) {
    for (auto it = doc->m_rows.begin(); it != doc->m_rows.end(); ++it) {
      if ((*it)->Text(kColVolume) != m_strName) continue;
      if (sent == kDestroyed) {
        // Erasing makes the iterator invalid, so the loop must be left right after it, as the
        // break below does.
        doc->m_rows.erase(it);
      } else {
        vrt::list::Cell c;
        c.kind = vrt::list::Cell::Kind::Text;
        // Uses the list's own wording, so the row reads the same as its neighbours without a new
        // list query.
        c.text = kAccessTexts[sent];
        (*it)->SetCell(kColAccess, std::move(c));
      }
      break;
    }
    doc->UpdateAllViews(nullptr);
  }
  // The second test covers a volume that was already destroyed when only its location was changed.
  if (sent == kDestroyed || CheckedAccess() == kDestroyed) {
    // A destroyed volume's sheet has nothing more to show.
    ClearModified();
    // Posted rather than sent, so the sheet closes only after this call has returned.
    PostMessage(WM_CLOSE);
    return;
  }
  vrt::MsgRecord& rec = vrt::AppMsgRecord();
  // Asks again so that m_loaded holds the server's present values, which the next Apply compares
  // with and Reset restores.
  const short rc = serverCmd();
  if (rc == vrt::kConvOk) {
    FillPages();
    return;
  }
  // Server return code 11 is passed over without a message. Any other failure is logged and shown,
  // and the pages keep their present contents.
  if (rec.serverRc != 11) {
    vrt::LogFailure(rec, TRACE_SRC, "CSPVPropDlg::OnApply", "SendServerCmd", rc);
    ShowFailure(vrt::kTitleNone);
  }
}

void CSPVPropDlg::OnPrint() {
  CVrtSPVPropPrtDlg dlg(this);
  dlg.DoModal();
}

CWnd* CreateSPVPropDlg(CVrtSPVView* view, CVrtRow& row, int item) {
  CSPVPropDlg* dlg = OpenedSheet(new CSPVPropDlg(nullptr, row, item, view));
  if (dlg == nullptr) return nullptr;
  // Reached only when OpenedSheet gives the sheet back, since ShowFilled draws m_loaded, which a
  // good first query has filled.
  dlg->ShowFilled();
  return dlg;
}

// ---- properties print -----------------------------------------------------------

CVrtSPVPropPrtDlg::CVrtSPVPropPrtDlg(CSPVPropDlg* pOwner) : CVrtPropPrtDlg(pOwner), m_pOwner(pOwner) {}

BOOL CVrtSPVPropPrtDlg::OnInitDialog() {
  CVrtPropPrtDlg::OnInitDialog();
  // Page 1 belongs to both forms, so the title can be taken from it whatever the volume's class.
  SetWindowText(m_pOwner->PageOf(kPg1)->Text(kVolume) + AfxLoadString(kStrPrintSuffix));
  UpdateData(FALSE);
  return TRUE;
}

// Prints what the controls show and not m_loaded, so edits that have not been applied are printed
// too.
std::int16_t CVrtSPVPropPrtDlg::PrintProp(FILE* file) {
  constexpr std::size_t kWidth = 25;
  CSPVPropDlg& d = *m_pOwner;
  const std::string caption = d.GetWindowText();
  vrt::PrtWrite(file, caption + "\n" + std::string(caption.size(), '-') + "\n");
  const auto line = [file](const std::string& label, const std::string& value) {
    vrt::PrtWritePropLine(file, label, kWidth, value);
  };
  const auto str = [](UINT id) { return AfxLoadString(id); };
  // The texts must follow the order of the ids and be at least as many. With no button checked it
  // gives the first text, in line with CheckedAccess.
  const auto radio = [](CSPPage& p, std::span<const int> ids, std::initializer_list<const char*> texts) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
      if (p.Checked(ids[i])) return std::string(*(texts.begin() + i));
    }
    return std::string(*texts.begin());
  };
  CSPPage& p1 = *d.PageOf(kPg1);
  line(str(477), p1.Text(kPool));
  line(str(476), p1.Text(kVolume));
  line(p1.Text(kCapLabel), p1.Text(kCap) + " MB");
  line(str(480), p1.Text(kUtil));
  line(str(478), p1.Text(kDc));
  const std::string by = p1.Text(kByLabel);
  // The label is printed without its first character. An empty label is passed as it is, because
  // substr(1) on an empty string throws.
  line(by.empty() ? by : by.substr(1), p1.Text(kBy));
  line(p1.Text(kWhenLabel), p1.Text(kWhen));
  // CreatePages chose the pages by this same flag, so the pages dereferenced in each branch exist.
  if (d.m_bSequential) {
    if (!DownLevel21()) line(str(562), p1.Text(kLoc));
    CSPPage& p2 = *d.PageOf(kPgS2);
    line(str(485), p2.Text(kSError));
    line(str(481), p2.Text(kSStatus));
    line(str(483), p2.Text(kSScratch));
    line(str(484), p2.Text(kSReclaim));
    line(str(482), radio(p2, kSAccess, {"Read/Write", "Read only", "Unavailable", "Destroyed", "Offsite"}));
    CSPPage& p3 = *d.PageOf(kPgS3);
    for (auto [label, id] : {std::pair{486u, kMounts}, std::pair{487u, kSides}, std::pair{488u, kWritten},
                             std::pair{489u, kPasses}, std::pair{490u, kWriteErrors}, std::pair{491u, kRead},
                             std::pair{492u, kReadErrors}}) {
      line(str(label), p3.Text(id));
    }
  } else {
    CSPPage& p2 = *d.PageOf(kPgR2);
    line(str(481), p2.Text(kRStatus));
    line(str(482), radio(p2, kRAccess, {"Read/Write", "Read only", "Unavailable", "Destroyed"}));
  }
  return 0;
}
