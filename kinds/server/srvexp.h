// The server export and import dialogs of the server window: two tabbed,
// modeless twins that list the device classes, take what to move and
// where, and send one command, measured whole before it goes; the server
// process it starts is named at once.
#pragma once

#include <span>
#include <string>

#include "client/sheetbase.h"
#include "platform/combobox.h"

class CSEPropDlg;

namespace srvexp::ids {
inline constexpr UINT kExpDlg = 337, kExpPg1 = 338, kExpPg2 = 340;
inline constexpr int kExpTab = 3687, kExpOk = 4027, kExpCancel = 4034, kExpHelp = 3688;
inline constexpr int kExpRadios[] = {3689, 3692, 3695, 3696, 3697, 3693, 3694};
inline constexpr int kExpPreview = 3698, kExpClassLabel = 3700, kExpClass = 3701, kExpVolsLabel = 3702,
                     kExpVols = 3703, kExpScratch = 3704;
inline constexpr UINT kImpDlg = 336, kImpPg1 = 222, kImpPg2 = 223;
inline constexpr int kImpTab = 3706, kImpOk = 4028, kImpCancel = 4029, kImpHelp = 3705;
inline constexpr int kImpRadios[] = {3708, 3710, 3714, 3715, 3711, 3712, 3713};
inline constexpr int kImpDates = 3716, kImpReplace = 3717, kImpClass = 3720, kImpVols = 3722, kImpPreview = 3723;
}  // namespace srvexp::ids

// What the two dialogs share: the pages in a tab control, the classes,
// the command and its process notice, the owner's reference.
class CSEXferDlg : public CVrtSheetDlg {
 public:
  struct Desc {
    UINT tmpl, pg1, pg2;
    int tab, ok, cancel, help;
    UINT label1, label2;          // tab labels
    std::span<const int> radios;  // data types, in the template's order
    int classList;
    unsigned titleStarted, titleFailed;
    const char* method;
  };
  CSEXferDlg(const Desc& desc, CSEPropDlg* owner, CWnd*& ref);
  ~CSEXferDlg() override;

  CComboBox m_classList;
  void OnApply() override;
  void OnDestroy() override;

 protected:
  void CreatePages() override;
  short serverCmd() override;
  ApplyResult BuildAndSend(CVrtCmdSequence&) override { return ApplyResult::Stopped; }
  bool ConfirmsClose() const override { return true; }
  // Whether to leave the export or import: "&Discard" or "&Cancel".
  std::uint32_t CloseQuestionStyle() const override { return 0x20107; }
  // The command of the press, or empty with the refusal recorded (and the
  // field shown).
  virtual std::string BuildCmd() = 0;
  // The chosen data type (0 = the first button).
  int DataIndex() const;
  // The class chosen from the list; empty when none is (a typed text that
  // is no item of the list counts as none).
  std::string ChosenClass();
  bool IsChecked(int page, int id) const;
  std::string Text(int page, int id) const;

  const Desc& m_desc;
  CSEPropDlg* m_pOwner;
  CWnd*& m_ref;
};

class CSEExpDlg : public CSEXferDlg {
 public:
  explicit CSEExpDlg(CSEPropDlg* owner);

 protected:
  std::string BuildCmd() override;
};

class CSEImpDlg : public CSEXferDlg {
 public:
  explicit CSEImpDlg(CSEPropDlg* owner);

 protected:
  std::string BuildCmd() override;
};
