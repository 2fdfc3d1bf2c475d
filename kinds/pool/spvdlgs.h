// The volumes window's dialogs on its selected volumes: Include (the five
// criteria), Delete (with the choice to discard the data), Move Data,
// Audit, and the content listing written to a file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "client/listdlgs.h"
#include "kinds/pool/spbkrs.h"

class CVrtSPVView;

class CSPVIncludeDlg : public CVrtIncludeDlg {
 public:
  enum { IDD = 254 };
  static constexpr int kEditVolume = 3911, kComboPool = 3912, kComboDevClass = 3913;
  static constexpr int kAccessLabel = 3914, kStatusLabel = 3915, kAccessList = 3916, kStatusList = 3917;
  static constexpr int kApply = 1002, kHelpButton = 3918;
  static constexpr int kMaxName = 30;
  static constexpr unsigned kTitleInclude = 8935;

  // Makes the (hidden) window at once, which asks the server for the pools
  // and device classes the combo boxes offer; the view closes it when
  // m_nQueryResult is not 0.
  explicit CSPVIncludeDlg(CVrtSPVView* pView);

  CVrtSPVView* m_pView;  // not owned
  std::string m_strVolume, m_strPool, m_strDevClass;
  std::string m_strLastVolume = "*", m_strLastPool = "*", m_strLastDevClass = "*";
  std::uint16_t m_nQueryResult = 0;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }
  std::int16_t Register() override;

  // The pools and device classes offered. 0 or 8 (recorded).
  std::uint16_t serverCmd();
  // The parts of a criterion stored as a comma list, in order.
  static std::vector<std::string> ParseString(const std::string& text);
  // The value a multi-choice list stores: the chosen entries joined by ","
  // in list order, or "*" when none or all are chosen.
  static std::string ChosenList(const std::vector<std::string>& entries, const std::vector<bool>& chosen);

 protected:
  void KeepTyped() override;
};

class CSPVDeleteDlg : public CVrtListDelDlg {
 public:
  explicit CSPVDeleteDlg(CVrtSPVView* pView, CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;
  // Every volume still chosen, one "Delete Volume" each, each process
  // started reported under the volume's name.
  void OnOK() override;
  short EntryCommand(const std::string& volume, std::string& cmd) override;

 protected:
  CVrtListView* ListView() const override;
  const char* Method() const override { return "CSPVDeleteDlg::OnOK"; }

 private:
  CVrtSPVView* m_pView;
};

// The shape the Move Data, Audit and content listing dialogs share: a
// sorted list box of the view's selected volumes, every one chosen.
class CSPVVolumesDlg : public CVrtHelpDialog {
 public:
  CSPVVolumesDlg(UINT tmpl, int helpButton, int listId, CVrtSPVView* pView);

  CVrtSPVView* m_pView;  // not owned

  // The volumes still chosen, in list (alphabetical) order.
  std::vector<std::string> ChosenVolumes() const;

 protected:
  void FillVolumes();
  // Sends one command per chosen volume; the dialog ends when none failed.
  void SendForEach(const char* method, unsigned title, const std::function<short(const std::string&, std::string&)>& build,
                   bool returnCode21Note);

 private:
  int m_listId;
};

class CSPVMoveDlg : public CSPVVolumesDlg {
 public:
  enum { IDD = 250 };
  static constexpr int kList = 3943, kPool = 3946, kHelpButton = 3948;

  explicit CSPVMoveDlg(CVrtSPVView* pView);

  std::string m_strPool;  // the target pool (3946)
  std::uint16_t m_nQueryResult = 0;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }
  std::uint16_t serverCmd();
};

class CSPVAuditDlg : public CSPVVolumesDlg {
 public:
  enum { IDD = 251 };
  static constexpr int kList = 3900, kFix = 3901, kSpanning = 3902, kSummary = 3903, kEach = 3904,
                       kHelpButton = 3907;

  explicit CSPVAuditDlg(CVrtSPVView* pView);

  int m_bFix = 0;
  int m_bSpanning = 1;
  int m_nRecord = 1;  // 0 the summary only, 1 each inconsistency and the summary

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }
};

class CSPVListDlg : public CSPVVolumesDlg {
 public:
  enum { IDD = 252 };
  static constexpr int kFile = 3919, kList = 3921, kAll = 3928, kFirst = 3929, kLast = 3930, kFirstCount = 3931,
                       kLastCount = 3932, kNode = 3934, kFilespace = 3935, kDamaged = 3936, kCopied = 3937,
                       kType = 3938, kAppend = 3940, kHelpButton = 3942;
  static constexpr unsigned kTitleList = 8901;

  explicit CSPVListDlg(CVrtSPVView* pView);
  ~CSPVListDlg() override;

  std::string m_strFile;
  std::string m_strFilespace = "*";
  int m_nFirst = 1, m_nLast = 1;
  std::string m_strNode = "*";
  int m_nCount = 0;  // 0 all files, 1 the first, 2 the last
  int m_bAppend = 1;
  std::string m_strLastNode = "*", m_strLastFirst = "1", m_strLastLast = "1";
  std::FILE* m_pFile = nullptr;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }

  // One content row as the file holds it: the seven values, each followed
  // by a tab.
  void WriteRow(const std::vector<std::string>& values);

 private:
  void OnCountChoice();
  // The options after the volume name, or false with the refusal recorded
  // and focusId set.
  bool CountOption(std::string& options, int& focusId);
  std::string FilterOptions();
};

// The restore of one volume from the copy pools (the storage pools'
// restore dialog, its label reading "Volume"); modeless, one per selected
// volume, among the list window's other dialogs.
class CSPVRestoreDlg : public CSPOpDlg {
 public:
  static constexpr unsigned kTitle = 8849;
  CSPVRestoreDlg(CWnd* pParent, const std::string& volume, int item, CVrtSPVView* pView);
  std::string m_strLabel;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  std::uint16_t serverCmd() override;
};

// Opens and shows the restore dialog of a selected volume (nothing when its
// preparation failed or the user cancelled).
CSPVRestoreDlg* OpenSPVRestoreDlg(CVrtSPVView* view, const std::string& volume, int item);

// The modeless Add Volume dialog: empty, or filled from a model volume; its
// pool's device class decides whether Offsite and a location apply. Add
// sends one "Define Volume" alone and refreshes the list.
class CSPVAddDlg : public CSPOpDlg {
 public:
  enum { IDD = 253 };
  static constexpr int kPool = 3889, kVolume = 3890, kReadWrite = 3892, kOffsite = 3895, kLocLabel = 3897,
                       kLocation = 3896, kHelpButton = 3898;
  static constexpr unsigned kTitle = 8956;

  // model: the volume whose values fill the dialog (empty: none).
  CSPVAddDlg(CWnd* pParent, const std::string& model, int item, CVrtSPVView* pView);

  std::string m_strVolume;       // 3890
  std::string m_strLastVolume;   // the typing check's restore point
  std::string m_strLocation;     // 3896, at most 255 characters
  int m_nAccess = 0;             // radio 3892..3895 (-1: none)
  std::string m_strPool;         // the chosen pool
  std::string m_strDevClass;     // its device class
  bool m_bSequential = true;     // the chosen pool's class is not random access

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  // Asks for the chosen pool's device class (from level 2.1) and enables
  // Offsite and the location for a sequential pool.
  void QueryStgPool();
  // Selects the model's pool (after the dialog is filled).
  void SelectModelPool();

 protected:
  std::uint16_t serverCmd() override;

 private:
  std::string m_strModel;
  std::string m_strModelPool;
};

// Opens the Add Volume dialogs: one per selected row with it as the model,
// or one empty dialog.
void OpenSPVAddDlgs(CVrtSPVView* view);
