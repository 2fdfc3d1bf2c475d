// Activation and validation of the selected policy sets: the modal
// CPSActDlg sends one "ACTIVATE POlicyset" or "VALIDATE POlicyset" per
// selected row (each its own one-command change), collects the lines the
// server answers, optionally writes them to a file (appended or replacing
// it) and lists them in the modal results dialog CVrtPSmsgDlg. After an
// activation of which at least one command succeeded the list is
// refreshed.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "client/helpmap.h"

class CVrtPSView;

namespace psact::ids {
inline constexpr UINT kActDlg = 315, kMsgDlg = 316;
inline constexpr int kActHelp = 3493, kActIntro = 3489, kActPrint = 3491, kActFileLabel = 3490, kActFile = 3494,
                     kActAppend = 3492;
inline constexpr int kMsgLabel = 3529, kMsgList = 3531, kMsgHelp = 3530;
inline constexpr UINT kStrActResults = 348, kStrValResults = 349;
inline constexpr unsigned kTitleValidate = 8975, kTitleActivate = 8976;
inline constexpr unsigned kMsgWriteFailed = 8041, kMsgNotKept = 8040, kMsgRequired = 8052;
inline constexpr std::size_t kMaxFileName = 300;
}  // namespace psact::ids

// The lines the server answered to one run, in arrival order, each with
// every "~" turned into a blank. The store holds at most a budget of
// characters: a line beyond it is not kept (Add returns false).
class CPSResults {
 public:
  explicit CPSResults(std::size_t budget = kDefaultBudget) : m_budget(budget) {}
  bool Add(const std::string& line);
  const std::vector<std::string>& Lines() const { return m_lines; }
  bool Empty() const { return m_lines.empty(); }
  // Writes every line followed by a new line; false when the file refused.
  bool Write(FILE* file) const;

  static constexpr std::size_t kDefaultBudget = std::size_t(16) << 20;

 private:
  std::vector<std::string> m_lines;
  std::size_t m_used = 0;
  std::size_t m_budget;
};

class CPSActDlg : public CVrtHelpDialog {
 public:
  enum Mode : short { kActivate = 1, kValidate = 2 };

  CPSActDlg(CVrtPSView* pView, Mode mode);

  CVrtPSView* m_pView;  // not owned
  Mode m_nMode;
  std::string m_strCaption;
  int m_bPrint = 0;
  std::string m_strFileName;
  int m_bAppend = 1;
  bool m_bSucceeded = false;  // at least one command of the last run succeeded
  // The characters of results one run keeps (tests make it small).
  std::size_t m_resultsBudget = CPSResults::kDefaultBudget;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  void OnHelp() override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }

  // One command per selected row of the view's list, each answer's lines
  // added to results; notKept is set when a line could not be kept.
  void SendActivateOrValidateCmd(CPSResults& results, bool& notKept);
  // One command and the keeping of its lines: 0, or 8 (the messages stay
  // recorded for the caller to show).
  short BuildAndSendActValCmd(CPSResults& results, const std::string& domain, const std::string& set,
                              bool& notKept);

 private:
  void EnableFile(bool on);
  unsigned Title() const;
};

class CVrtPSmsgDlg : public CVrtHelpDialog {
 public:
  CVrtPSmsgDlg(CWnd* pParent, const std::vector<std::string>& lines, CPSActDlg::Mode mode, CVrtPSView* pView);

  std::string m_strCaption;
  CVrtPSView* m_pView;  // not owned
  const std::vector<std::string>& m_lines;
  CPSActDlg::Mode m_nMode;

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnHelp() override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }
};
