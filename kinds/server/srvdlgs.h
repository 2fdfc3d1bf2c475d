// The dialogs of the server's lists: the number Include dialog and the
// Cancel dialog of processes and sessions, the activity log's and the
// volume history's Include dialogs, and the volume history's Backup and
// Delete dialogs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/cmdtmpl.h"
#include "client/dtgroup.h"
#include "client/helpmap.h"
#include "client/listdlgs.h"

class CVrtListView;
class CVrtVHistView;

// The ids of a number Include dialog (processes 228, sessions 227).
struct NumIncludeIds {
  UINT tmpl;
  int edit, include, apply, help;
  UINT criterion;  // the remembered value
};
inline constexpr NumIncludeIds kProcIncludeIds{228, 3487, 4007, 4006, 3488, 278};
inline constexpr NumIncludeIds kSessIncludeIds{227, 3832, 4012, 4011, 3833, 285};

// One number ("*" for all): digits and "*" typed, at most 10 characters;
// "*" among other characters is refused (8050), an empty entry stores "*".
class CNumIncludeDlg : public CVrtIncludeDlg {
 public:
  static constexpr int kMaxNumber = 10;

  CNumIncludeDlg(const NumIncludeIds& ids, CVrtListView* pView);

  std::string m_strNumber;
  std::string m_strLastNumber = "*";

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  std::int16_t Register() override;

 protected:
  void KeepTyped() override { m_strLastNumber = m_strNumber; }

 private:
  NumIncludeIds m_ids;
  CVrtListView* m_pView;
};

// The ids of a Cancel dialog (processes 225, sessions 226).
struct NumCancelIds {
  UINT tmpl;
  int list, cancel, help;
  vrt::ActionId action;  // one command per listed number
};
inline constexpr NumCancelIds kProcCancelIds{225, 3484, 4004, 3485, vrt::ActionId::CancelProcess};
inline constexpr NumCancelIds kSessCancelIds{226, 3829, 4009, 3830, vrt::ActionId::CancelSession};

// Lists the numbers of the view's selected rows (sorted as text, all
// selected); its cancel button sends one command per selected entry (a
// number the server no longer knows counts as done, each failure is shown
// under 8953 and the next is still tried) and ends with IDOK; "&Return"
// ends without.
class CNumCancelDlg : public CVrtHelpDialog {
 public:
  CNumCancelDlg(const NumCancelIds& ids, CVrtListView* pView);

  BOOL OnInitDialog() override;
  void OnCancelEntries();
  // The commands of the selected entries, in list order (what the button sends).
  std::vector<std::string> SelectedEntries() const;

 private:
  NumCancelIds m_ids;
  CVrtListView* m_pView;
};

// ---- the activity log's Include dialog (217) -------------------------------------------

class CALogIncludeDlg : public CVrtIncludeDlg {
 public:
  enum { IDD = 217 };
  static constexpr int kBeginMonth = 1259, kBeginDay = 1261, kBeginYear = 1262, kBeginHour = 1265,
                       kBeginMinute = 1267;
  static constexpr int kOneHourBefore = 1268;
  static constexpr int kEndMonth = 1272, kEndDay = 1273, kEndYear = 1274, kEndHour = 1277, kEndMinute = 1278;
  static constexpr int kCurrent = 1280;
  static constexpr int kMsgNo = 1285, kSearch = 1286;
  static constexpr int kBeginDateSpin = 4039, kBeginTimeSpin = 4040, kEndDateSpin = 4041, kEndTimeSpin = 4042;
  static constexpr int kInclude = 4002, kApply = 4001, kHelp = 1287;
  static constexpr int kMaxMsgNo = 5;
  static constexpr int kMaxSearch = 255;

  explicit CALogIncludeDlg(CVrtListView* pView);

  std::string m_strMsgNo;
  std::string m_strSearch;
  std::string m_strLastMsgNo = "*";
  int m_bOneHourBefore = 0;
  int m_bCurrent = 0;
  vrt::CVrtDtGroup m_dt;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  std::int16_t Register() override;
  // The prefill: the end at the server's time, the begin one hour before.
  static void Prefill(const vrt::DtValue& serverNow, vrt::DtValue& begin, vrt::DtValue& end);

 protected:
  void KeepTyped() override { m_strLastMsgNo = m_strMsgNo; }

 private:
  void OnOneHourBefore();
  void OnCurrentDate();
  CVrtListView* m_pView;
};

// ---- the volume history's Include dialog (231) ----------------------------------------

class CVHistIncludeDlg : public CVrtIncludeDlg {
 public:
  enum { IDD = 231 };
  static constexpr int kBeginMonth = 3780, kBeginDay = 3782, kBeginYear = 3784, kBeginHour = 3786,
                       kBeginMinute = 3787;
  static constexpr int kEndMonth = 3791, kEndDay = 3793, kEndYear = 3795, kEndHour = 3797, kEndMinute = 3799;
  static constexpr int kBeginDateSpin = 4043, kBeginTimeSpin = 4044, kEndDateSpin = 4045, kEndTimeSpin = 4046;
  // The radio group in index order: All, database backup (or dump), export,
  // new, reused and deleted sequential volumes.
  static constexpr int kRadioAll = 3806, kRadioDb = 3800, kRadioExport = 3801, kRadioNew = 3802,
                       kRadioReused = 3803, kRadioDeleted = 3804, kRadioDump = 3808;
  static constexpr int kInclude = 4019, kApply = 4018, kHelp = 3807;

  explicit CVHistIncludeDlg(CVrtListView* pView);

  int m_nType = -1;
  vrt::CVrtDtGroup m_dt;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  std::int16_t Register() override;

 private:
  CVrtListView* m_pView;
};

// ---- the volume history's Backup (229) and Delete (230) dialogs ----------------------

class CVHistBackupDlg : public CVrtHelpDialog {
 public:
  enum { IDD = 229 };
  static constexpr int kFileNames = 3756, kBackup = 4014, kHelp = 3757;
  static constexpr UINT kCritFileNames = 301;  // "svhist_backup_filename"
  static constexpr unsigned kTitleVHist = 8861;

  explicit CVHistBackupDlg(CVrtVHistView* pView);

  std::string m_strFileNames;
  std::string m_strLastFileNames;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCancel() override;
  void OnClose() override;
  void OnDestroy() override;
  // The backup command of the file names: no FI= when they are empty.
  static std::int16_t BuildBackup(const std::string& fileNames, std::string& cmd);

 private:
  void OnBackup();
  void PostNcDestroy() override;
  CVrtVHistView* m_pView;
};

class CVHistDeleteDlg : public CVrtHelpDialog {
 public:
  enum { IDD = 230 };
  static constexpr int kMonth = 3760, kDay = 3762, kYear = 3764, kHour = 3766, kMinute = 3768;
  static constexpr int kDateSpin = 4047, kTimeSpin = 4048;
  // The radio group in index order (3777, database dump volumes, hidden).
  static constexpr int kRadioAll = 3770, kRadioDb = 3772, kRadioExport = 3773, kRadioNew = 3774,
                       kRadioReused = 3775, kRadioDeleted = 3776, kRadioDump = 3777;
  static constexpr int kDelete = 4016, kHelp = 3769;
  static constexpr UINT kCritDate = 333, kCritTime = 363, kCritType = 521;
  static constexpr unsigned kTitleVHist = 8861;

  explicit CVHistDeleteDlg(CVrtVHistView* pView);

  int m_nType = -1;
  vrt::CVrtDtGroup m_dt;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCancel() override;
  void OnClose() override;
  void OnDestroy() override;
  // The delete command up to a date and time, of a type index (0 All ... 6
  // database dump; below server level 2.1 index 1 is database dump too).
  static std::int16_t BuildDelete(const vrt::DtValue& upTo, int type, bool below21, std::string& cmd);

 private:
  void OnDelete();
  void PostNcDestroy() override;
  CVrtVHistView* m_pView;
};

// Sends one action and reads its answer (messages only): 0, or 8 with the
// failure logged under method and its messages recorded.
short SendVHistAction(const char* method, const std::string& cmd);
