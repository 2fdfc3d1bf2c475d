// The Copy dialogs of the two schedule lists (one class, the twin of the
// opening view picks the template): the source schedule shown, a target
// name (and for client schedules a target policy domain chosen from the
// server's domains) and Replace; one "Copy Schedule" command. Modeless, one
// per copied schedule, held in the list document's m_others while open.
#pragma once

#include <memory>
#include <string>

#include "client/helpmap.h"
#include "client/onequery.h"

class CComboBox;
class CVrtSchedView;
class CVrtListDoc;

class CSchedCopyDlg : public CVrtHelpDialog {
 public:
  // Client schedules (template 170).
  static constexpr UINT IDD_BAS = 170;
  static constexpr int kBasSrcPd = 2027, kBasSrcName = 2030, kBasTargetPd = 2026, kBasTargetName = 2032,
                       kBasReplace = 2035, kBasCopy = 2036, kBasCancel = 2037, kBasHelp = 2038;
  // Administrative command schedules (template 149).
  static constexpr UINT IDD_ACS = 149;
  static constexpr int kAcsSrcName = 1332, kAcsTargetName = 1334, kAcsReplace = 1335, kAcsCopy = 1336,
                       kAcsCancel = 1337, kAcsHelp = 1338;
  static constexpr int kMaxName = 30;
  static constexpr unsigned kTitleCopy = 8899;

  // Makes the (hidden) window at once; for client schedules that runs the
  // domain query.
  CSchedCopyDlg(CWnd* pParent, CVrtSchedView* pView);
  ~CSchedCopyDlg() override;

  CVrtSchedView* m_pView;  // not owned
  bool m_bClient;
  std::string m_strSrcPd, m_strSrcName, m_strTargetName;
  int m_bReplace = 0;
  std::string m_strLastTarget;  // the typing check's restore point
  std::unique_ptr<vrt::CVrtListFillCB> m_pCallBack;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCancel() override;
  void OnClose() override;
  void OnDestroy() override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }

  // The domain query into the target list: 0, or 8 with the messages recorded.
  short serverCmdQryDomain();
  // Selects the entry equal to the domain (case counts); false when the
  // list holds no such entry (nothing is selected then).
  bool SelectTargetDomain(const std::string& domain);
  CComboBox* TargetDomains() const;
  // The copy: checks, builds and sends; on success refreshes the list and
  // the dialog goes.
  void OnCopy();

  // The copy command of the given values: 0 and the text, or the expansion's
  // failure.
  static std::int16_t BuildCopyCommand(bool client, const std::string& srcPd, const std::string& srcName,
                                       const std::string& targetPd, const std::string& targetName, bool replace,
                                       std::string& cmd);

 protected:
  void PostNcDestroy() override { delete this; }
  CVrtListDoc* Doc() const;

 private:
  // Records and shows a refusal of a field, focused.
  void Refuse(unsigned msg, int control);
};

using CVrtCSBASCopyDlg = CSchedCopyDlg;
using CVrtCSACSCopyDlg = CSchedCopyDlg;

// The list's Copy command for one schedule: the dialog made, filled with the
// source (the source domain selected as target), captioned, shown and held
// in the document. The dialog, or null.
CSchedCopyDlg* OpenSchedCopyDlg(CVrtSchedView* pView, const std::string& domain, const std::string& name);
