// The add and add-mirrored dialogs of the database and recovery log
// volumes: one class driven by a descriptor. Add defines a volume and up to
// two mirror copies of it and may open the extend dialog next;
// add-mirrored asks for a set's copies and defines those still missing.
#pragma once

#include <string>
#include <vector>

#include "client/expimp.h"
#include "client/helpmap.h"

class CVrtDBVolView;

namespace dbvadd {

struct AddDesc {
  const char* name;  // the dialog's name in the log
  UINT tmpl;
  const char* caption;
  bool mirrored;     // add mirror copies to a set that exists
  int vol[3];        // the volume name edits of copies 1, 2, 3
  int label[3];
  int group;
  int showExtend;    // the "Show extend window next" box (0: none)
  int add, cancel, help;
  UINT bigIcon;      // 0: none
};
// The dialog of a twin (log: the recovery log's) and kind.
const AddDesc& AddDescOf(bool log, bool mirrored);

// Registers the four dialog templates.
void RegisterAddTemplates();

}  // namespace dbvadd

class CDBVolAddDlg : public CVrtHelpDialog {
 public:
  // volume: the set's copy 1 (add-mirrored); the window is made hidden, and
  // the add-mirrored dialog asks for the set.
  CDBVolAddDlg(const dbvadd::AddDesc& desc, const std::string& volume, int item, CVrtDBVolView* pView);
  ~CDBVolAddDlg() override;

  // 0, or the code of the failed query (the messages shown).
  short m_nQueryResult = 0;
  int m_bShowExtend = 1;
  // Status code of copies 2 and 3 (23: the set has none); add: 23.
  long m_nCopy2 = 23, m_nCopy3 = 23;
  std::string m_strLast[3];  // last accepted texts of the name edits

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnClose() override;
  void OnDestroy() override;
  LRESULT OnHelpHitTest(WPARAM, LPARAM lParam) override { return HelpHitTestAt(lParam); }
  const dbvadd::AddDesc& Desc() const { return m_desc; }

 protected:
  void PostNcDestroy() override;

 private:
  short serverCmd();
  void OnAdd();
  void OnAddMirrored();
  // Sends the commands as one change: 0, or the failure with the messages
  // recorded. Process numbers are kept in notice.
  short SendChange(const std::vector<std::string>& cmds, vrt::ProcNotice& notice);
  std::string Text(int id) const;
  void Focus(int id);
  // Refreshes the list (when it still holds the dialog) and closes.
  void RefreshList();
  void Close();

  const dbvadd::AddDesc& m_desc;
  std::string m_strVolume;
  int m_nItem;
  CVrtDBVolView* m_pView;  // the list deletes its open add dialogs before it goes
  std::string m_names[3];  // the set's copies (add-mirrored)
  bool m_bDeleting = false;
};
