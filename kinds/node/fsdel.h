// The file space Delete dialog (template 326): lists the selected file
// spaces as "node:file space", every one selected (at least eight shown
// whole, the list scrolling sideways as far as the widest), and sends one
// delete command per entry still selected, for the chosen type of data
// and, when given, the owner. Each command stands alone: a failure is
// shown and the next file space is tried; the server's process numbers are
// shown as they come; a file space the server no longer knows leaves the
// list.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "client/helpmap.h"

class CListBox;
class CVrtFSView;
namespace vrt {
class ProcNotice;
}

class CFSDeleteDlg : public CVrtHelpDialog {
 public:
  enum { IDD = 326 };
  static constexpr int kList = 1927;
  static constexpr int kRadioBackup = 1930;
  static constexpr int kRadioArchive = 1931;
  static constexpr int kRadioMigrated = 1932;
  static constexpr int kRadioAll = 1933;
  static constexpr int kOwnerLabel = 1934;
  static constexpr int kEditOwner = 1925;
  static constexpr int kHelpButton = 1928;
  static constexpr unsigned kTitleDelete = 8953;

  // Type of data: the radio buttons in order.
  enum Type : int { kBackup = 0, kArchive = 1, kMigrated = 2, kAll = 3 };

  explicit CFSDeleteDlg(CWnd* pParent = nullptr);

  std::string m_strOwner;           // 1925
  int m_nType = kAll;               // radio group from 1930
  std::string m_strCaption;
  CVrtFSView* m_pView = nullptr;    // set by the caller before the dialog runs

  BOOL OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(CDataExchange* pDX) override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }

  CListBox* GetList() const;

  // The delete command of one file space: 0 and the text, or 8 with the
  // refusal recorded (a command too long). The node name, the file space
  // name and the owner are quoted when they need it.
  static short BuildDeleteCommand(const std::string& node, const std::string& fs, int type,
                                  const std::string* owner, std::string& cmd);

 private:
  void OnTypeChosen(int id);

  // The node and file space of each list entry (the entry's item data).
  std::vector<std::pair<std::string, std::string>> m_entries;
};
