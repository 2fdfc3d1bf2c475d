// The administrators' Export and Import dialogs: modeless, any number of
// them, each filled with the server's device classes when it opens and
// kept in the document's m_others while it is open. Export sends the
// administrators selected in the list when it is pressed, cut into
// commands that each close their own sequence; Import sends one measured
// command. Both show the numbers of the server processes they started.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/cmdtmpl.h"
#include "client/conv.h"
#include "client/expimp.h"
#include "client/helpmap.h"

class CVrtAdmView;
class CVrtListDoc;
class CComboBox;
class CAdmExportDlg;
class CAdmImportDlg;

namespace admexp {

namespace ids {
inline constexpr UINT kExportDlg = 118, kImportDlg = 131, kBigIcon = 604;
// Export.
inline constexpr int kExPreview = 1110, kExVolLabel = 1111, kExDevLabel = 1112, kExVolumes = 1113,
                     kExDevClass = 1114, kExGroup = 1115, kExScratch = 1116, kExOk = 1117, kExCancel = 1118,
                     kExHelp = 1119;
// Import.
inline constexpr int kImNamesLabel = 1120, kImNames = 1121, kImGroup = 1122, kImDevLabel = 1123,
                     kImDevClass = 1124, kImVolLabel = 1125, kImVolumes = 1126, kImReplace = 1127,
                     kImPreview = 1128, kImOk = 4020, kImCancel = 4021, kImCancel2 = 1130, kImHelp = 1131;
// Messages.
inline constexpr unsigned kMsgBadChar = 8050, kMsgRequired = 8052, kMsgNoDevClass = 8058, kMsgBadName = 8086,
                          kMsgNothingSelected = 8087;
inline constexpr unsigned kTitleImportFailed = 8873, kTitleImportStarted = 8874, kTitleExportFailed = 8876,
                          kTitleExportStarted = 8877;
}  // namespace ids

// The room of the export's list of names, and the free room below which a
// list is sent before another name joins it.
inline constexpr std::size_t kNameListRoom = 1024, kNameListReserve = 65;

// The entry chosen from a device-class list (at most 255 characters);
// empty when none is, or when text was typed over the chosen one.
std::string ChosenDevClass(CComboBox* list);
// Records a refusal of the dialogs (warning box) in the program's record.
void RecordRefusal(unsigned num);

}  // namespace admexp

// What the two dialogs share: the owning list window (not owned), the
// device-class list filled by the query that runs when the window is made,
// the place in the document's m_others while that query succeeded, and
// closing (Cancel, the close box) by destroying the window.
class CAdmXferDlg : public CVrtHelpDialog {
 public:
  ~CAdmXferDlg() override;

  std::int16_t FirstQueryResult() const { return m_nFirstQuery; }
  // Adds a device class to the list (the query's rows).
  void AddDevClass(const char* name);

  CVrtAdmView* m_pView;
  CComboBox* m_pDevClass = nullptr;

  BOOL OnInitDialog() override;
  void OnCancel() override;
  void OnClose() override;
  void OnDestroy() override;

 protected:
  // The derived constructor makes the window (Create) once its members are set.
  CAdmXferDlg(UINT nIDTemplate, CWnd* pParent, int helpButtonId, int devClassId, const char* className,
              CVrtAdmView* pView);
  // After a successful query: the last accepted texts.
  virtual void OnFirstQueryDone() {}
  CVrtListDoc* Doc() const;
  void PostNcDestroy() override { delete this; }

  std::int16_t m_nFirstQuery = 0;

 private:
  // The device-class query; 0 or 8.
  short serverCmd();
  int m_devClassId;
  std::string m_className;  // for the log
};

class CAdmExportDlg : public CAdmXferDlg {
 public:
  // Made with its window (hidden) and its device-class query run; the
  // opener shows it (ShowFilled) when FirstQueryResult() is 0, else
  // destroys it.
  CAdmExportDlg(CWnd* pParent, CVrtAdmView* pView);

  // Takes the list's names, moves the members to the controls, shows.
  void ShowFilled(const std::string& names);

  std::string m_strVolumes;          // 1113, at most 1024 characters
  int m_nScratch = 1;
  int m_nPreview = 0;
  std::string m_strNames;            // handed over at opening; the press reads the list again
  std::string m_strLastVolumes;      // last accepted text of 1113

  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnHelpHitTest(WPARAM wParam, LPARAM lParam) override;
  void OnAdexCbPreview();

 protected:
  void OnFirstQueryDone() override { m_strLastVolumes = m_strVolumes; }

 private:
  // Fills the parameters from the members (devClass and volumes keep the
  // texts they point at); 0, or 8 with the refusal recorded.
  short SetParams(std::string& devClass, std::string& volumes);
  // Sends the list's names with the parameters set; 0 or 8.
  short SendNames(vrt::ProcNotice& notice);

  vrt::CmdParam m_params[5] = {};
  // The names a failed press left unsent, and the list selection they came
  // from: the next press with the same selection sends only them.
  vrt::NameListCutter m_pending;
  std::string m_strPendingFrom;
  bool m_bPending = false;
  int m_nFocusAfter = 0;  // the field a refusal focuses once it is shown
};

class CAdmImportDlg : public CAdmXferDlg {
 public:
  CAdmImportDlg(CWnd* pParent, CVrtAdmView* pView);

  // Selects the first class, moves the members to the controls, focuses
  // the names field with its text selected, shows.
  void ShowFilled();

  std::string m_strDevClass;        // the class to select at opening (empty: the first)
  std::string m_strLastNames;       // last accepted texts
  std::string m_strLastVolumes;
  std::string m_strNames = "*";     // 1121
  std::string m_strVolumes;         // 1126, at most 1024 characters
  int m_nReplace = 0;
  int m_nPreview = 0;

  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM) override { return 0; }

 protected:
  void OnFirstQueryDone() override {
    m_strLastNames = m_strNames;
    m_strLastVolumes = m_strVolumes;
  }

 private:
  // Shows the recorded messages under the import's failure title, then
  // focuses the field focusId (0: none).
  void Fail(int focusId = 0);

  vrt::CmdParam m_params[5] = {};
};

// Registers the dialogs' templates.
void RegisterAdmExpImpResources();
// The list window's Export and Import commands.
void OpenAdmExportDlg(CVrtAdmView* view);
void OpenAdmImportDlg(CVrtAdmView* view);
