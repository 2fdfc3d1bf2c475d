// The component tree: the window that lists the 24 kinds of server
// components and opens their list windows (or property windows).
#pragma once

#include <array>
#include <string>

#include "client/vrtdoc.h"
#include "platform/cmdtarget.h"
#include "platform/docview.h"
#include "platform/imagelist.h"
#include "platform/statusbar.h"
#include "platform/treectrl.h"

class CVrtTView;

inline constexpr int kComponentCount = 24;
inline constexpr UINT ID_TREE_OPEN = 32799;
inline constexpr UINT ID_TREE_HELP_GENERAL = 33187;
inline constexpr UINT ID_TREE_HELP_TASK = 33188;
inline constexpr UINT kTreeCtrlId = 1000;
inline constexpr UINT kTreeStatusId = 2002;
// Posted by the tree control to its view on a double-click of an item.
inline constexpr UINT WM_VRT_TREE_DBLCLK = WM_APP + 0x131;

// What the tree knows of one component.
struct ComponentInfo {
  int parent;     // component index of the parent, -1 at the top level
  UINT label;     // string id of the label
  UINT icon;      // icon resource id
  int slot;       // main-frame slot of its list window, -1 for a property window
  bool wait;      // opened under the wait cursor
};
const ComponentInfo& Component(int index);

// One item of the tree: the image index of its icon.
class CVrtTObj : public CCmdTarget {
 public:
  void SetImage(int image) { m_nImage = image; }
  int GetImage() const { return m_nImage; }

 private:
  int m_nImage = 0;
};

class CVrtTreeCtrl : public CTreeCtrl {
 public:
  CVrtTreeCtrl();
  CVrtTView* m_pView = nullptr;

  void OnLButtonDblClk(UINT nFlags, CPoint point) override;
  void OnLButtonDown(UINT nFlags, CPoint point) override;
};

// The tree's document: no server data of its own.
class CVrtTDoc : public CVrtDoc {};

class CVrtTView : public CView {
 public:
  CVrtTView();
  ~CVrtTView() override;

  CVrtTreeCtrl m_treeCtrl;
  CImageList m_imageList;
  std::array<CVrtTObj, kComponentCount> m_objs;
  // The property windows of the single server objects (database, recovery
  // log, central scheduler, server), each held until its window goes.
  CWnd* m_pDBPropDlg = nullptr;
  CWnd* m_pDBRPropDlg = nullptr;
  CWnd* m_pCSPropDlg = nullptr;
  CWnd* m_pSEPropDlg = nullptr;
  CStatusBarCtrl m_statusBar;
  std::string m_strCaption;

  void OpenComponent();
  BOOL AddTreeViewItems(BOOL bDownLevel);
  BOOL AddImgList();
  HTREEITEM AddOneItem(HTREEITEM hParent, const std::string& text, HTREEITEM hInsertAfter, int image);
  void OnVrttypeHelpGeneral();
  void OnVrttypeHelpTask();
  // The component of a tree item, or -1.
  int ComponentOf(HTREEITEM hItem) const;
  HTREEITEM ItemOf(int component) const;

  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnInitialUpdate() override;
  void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnSetFocus(CWnd* pOldWnd) override;
  void OnDestroy() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
};
