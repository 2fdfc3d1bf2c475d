// Views of the list windows.
//
// CVrtView is the base of every list view: the three-part status bar at its
// top (server and time, filter note, selection count), SelectAll and
// DeselectAll. CVrtListView is the list view every object kind uses: it
// reads the kind's descriptor for its query, columns, texts, sort rules,
// commands, menu states and keys, refreshes, and keeps the open dialogs of
// its rows in the document's registry. A kind derives from it only to open
// its own dialogs (CreateEntryDialog, OnKindCommand).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/kindbase.h"
#include "client/vrtdoc.h"
#include "platform/imagelist.h"
#include "platform/listctrl.h"
#include "platform/statusbar.h"

class CDialog;

class CVrtView : public CView {
 public:
  static constexpr UINT kStatusBarId = 2001;
  static constexpr UINT kStrFilterInEffect = 61463;

  CVrtView() = default;

  void OnDraw(CDC*) override {}  // the list control paints itself
  virtual void SelectAll(CListCtrl* pList);
  virtual void DeselectAll(CListCtrl* pList);
  // Writes the status bar: without countOnly the server part (asks the
  // server its time) and the filter note of the kind; always the count
  // part ("3 of 12 selected"; empty without a list).
  void UpdateStatusBar(int kind, CListCtrl* pList, BOOL countOnly);

  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnSize(UINT nType, int cx, int cy) override;

  CStatusBarCtrl m_statusBar;

  // The texts of the parts (pure, for the status bar and its tests).
  static std::string CountText(CListCtrl* pList);
  static std::string ServerText(const std::string& server, const std::string& serverTime,
                                const std::string& localTime);
  static std::string LocalTimeText();

 private:
  // Sizes the three parts by the bar's width and their texts.
  void LayoutStatusParts(int cx);
  std::string m_serverPart;  // kept when the server's time cannot be had
};

class CVrtListView : public CVrtView {
 public:
  explicit CVrtListView(const vrt::list::KindDesc& kind);
  ~CVrtListView() override;

  const vrt::list::KindDesc& Desc() const { return m_kind; }
  CVrtListDoc* GetListDoc() const;

  // Re-query and redisplay; closes the dialogs of rows that vanished.
  virtual void RefreshObject();
  // Sorts the list by a column with the column's compare rule.
  void SortByColumn(int col);

  // Selected items in list order, and the row of an item.
  std::vector<int> SelectedItems() const;
  CVrtRow* RowOfItem(int item) const;
  // The names (column 0) of the selected rows joined by ","; whenAll
  // instead when every row is selected and no filter criterion of the kind
  // is in effect (only then is the list every object).
  std::string SelectedNames(const std::string& whenAll) const;
  // The first-column texts of the selected rows, in list order.
  std::vector<std::string> SelectedRowNames() const;
  // The document's keys of the selected rows, in list order.
  std::vector<std::string> SelectedRowKeys() const;
  // Asks message 8082 when more rows than the kind allows are selected;
  // false when the user cancels.
  bool AskManySelected();

  // The dialogs of an entry: its Properties dialog or its second one.
  enum class EntryDlg { Props, Second };
  // For each selected row: raises the row's open dialog of that kind, or
  // makes one with CreateEntryDialog.
  void OpenEntryDialogs(EntryDlg which);
  // Closes (WM_CLOSE) the dialogs of every entry, or only of those whose
  // object is no longer listed, last entry first, with m_bConfirmClose 0
  // (unless asking: as it stands).
  void CloseEntryDialogs(bool onlyVanished, bool asking = false);

  // Shows and raises the document's open Include dialog; false when none is
  // open (the kind then makes one).
  bool RaiseIncludeDlg();
  // Shows an Include dialog the kind just made, under the caption captionId
  // when given; one whose window could not be made is deleted.
  void ShowNewIncludeDlg(CDialog* dlg, UINT captionId = 0);

  // Whether a command of the kind is enabled now (by its role; a kind with
  // rules of its own overrides it and asks the base for the rest).
  virtual bool IsCommandEnabled(UINT id) const;
  // Sets the states of the kind's commands in the main window's menu; on
  // activation also View Books and the commands a down-level server lacks.
  void SetMenuState(bool activation);
  // While SetMenuState runs: the number of its pass (the selection does not
  // change within one, so what a kind learns from it holds for the pass);
  // 0 outside.
  unsigned MenuPass() const { return m_menuPass; }

  CListCtrl m_listCtrl;
  CImageList m_imageListNormal;
  CImageList m_imageListSmall;
  int m_bConfirmClose = 1;
  std::string m_strCaption;

  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnDestroy() override;
  void OnInitialUpdate() override;
  void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnSetFocus(CWnd* pOldWnd) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  // Makes, fills and shows a new dialog of a row (the dialog registers its
  // entry itself); null when the kind has none of that kind.
  virtual CWnd* CreateEntryDialog(EntryDlg which, CVrtRow& row, int item);
  // A command of the kind's table with the Selection or Always role.
  virtual void OnKindCommand(UINT id);
  // What else the kind closes when its window goes (after the dialogs).
  virtual void OnDestroyKind() {}

 private:
  void MapKindCommands();
  void OnItemChanged();
  void FillImageLists(int rows);

  const vrt::list::KindDesc& m_kind;
  unsigned m_menuPass = 0;
  unsigned m_menuPasses = 0;
  // What a header sort works on, kept from sort to sort of the same rows
  // (a long list is sorted again without fresh memory to take and touch).
  struct SortScratch;
  std::unique_ptr<SortScratch> m_sortScratch;
};
