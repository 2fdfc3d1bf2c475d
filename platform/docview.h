// Documents, views and document templates.
//
// A document template makes, for OpenDocumentFile(nullptr), in this order:
// the document; its OnNewDocument (FALSE stops here and deletes it); the
// child frame, loaded with the template's menu, accelerators and icon; the
// view inside the frame (its OnCreate may already fetch the document's
// data); the view's initial update; the frame's activation; the show.
// Factories stand in for the run-time class records of the original
// framework:
//
//   auto* t = new CMultiDocTemplate(132, vrt::Make<CVrtAdmDoc>(),
//                                   vrt::Make<CChildFrame>(), vrt::Make<CVrtAdmView>());
//   AfxGetApp()->AddDocTemplate(t);
//
// Commands go to the active view, its document, the active child frame,
// the main frame and the application; the first handler wins. Every
// document handles File > Close (ID_FILE_CLOSE): its windows close.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/wnd.h"

class CArchive;  // never used: documents are not stored
class CObject;   // hints of UpdateAllViews
class CDC;
class CDocTemplate;
class CDocument;
class CFrameWnd;
class CMDIChildWnd;
class CView;

// View positions of a document (GetFirstViewPosition/GetNextView): an
// opaque cursor, null at the end.
struct VrtPosition;
using POSITION = VrtPosition*;

namespace vrt {
template <class T>
using Factory = std::function<T*()>;
// A factory that makes a T with `new`.
template <class T>
std::function<T*()> Make() {
  return [] { return new T; };
}
}  // namespace vrt

// What a frame needs to make its view for a document.
struct CCreateContext {
  CDocument* m_pCurrentDoc = nullptr;
  CDocTemplate* m_pNewDocTemplate = nullptr;
  std::function<CView*()> m_pNewViewClass;
  CView* m_pLastView = nullptr;
  CFrameWnd* m_pCurrentFrame = nullptr;
};

// Sent to a frame's views after creation (OnInitialUpdate).
constexpr UINT WM_INITIALUPDATE = 0x0364;
// Child id of the first (only) view of a frame.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;

class CDocument : public CCmdTarget {
 public:
  CDocument();
  ~CDocument() override;

  // A new, empty document: DeleteContents and a clean modified flag.
  virtual BOOL OnNewDocument();
  // Closes every frame that shows this document, then deletes it (when
  // m_bAutoDelete is set).
  virtual void OnCloseDocument();
  virtual void DeleteContents() {}
  // Documents are never loaded or saved here.
  virtual void Serialize(CArchive& ar);
  virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
  virtual BOOL SaveModified() { return TRUE; }
  // File > Close (ID_FILE_CLOSE, mapped by every document): SaveModified,
  // then OnCloseDocument, which closes every frame of the document.
  virtual void OnFileClose();

  // Calls OnUpdate of every view but the sender, at once, in the order the
  // views were added.
  void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

  void AddView(CView* pView);
  void RemoveView(CView* pView);
  POSITION GetFirstViewPosition() const;
  CView* GetNextView(POSITION& rPosition) const;
  const std::vector<CView*>& GetViews() const { return m_views; }

  const std::string& GetTitle() const { return m_strTitle; }
  virtual void SetTitle(const std::string& title);
  const std::string& GetPathName() const { return m_strPathName; }
  CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
  BOOL IsModified() const { return m_bModified; }
  void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

  // Its own command map only (the view asked first).
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;

  BOOL m_bAutoDelete = TRUE;

 protected:
  virtual void OnChangedViewList();

 private:
  friend class CDocTemplate;
  std::vector<CView*> m_views;
  std::string m_strTitle;
  std::string m_strPathName;
  CDocTemplate* m_pDocTemplate = nullptr;
  BOOL m_bModified = FALSE;
  bool m_bClosing = false;
};

class CView : public CWnd {
 public:
  CView();
  ~CView() override;

  CDocument* GetDocument() const { return m_pDocument; }
  // The frame the view sits in (its child frame), or nullptr.
  CFrameWnd* GetParentFrame() const;

  virtual void OnInitialUpdate();  // OnUpdate(nullptr, 0, nullptr)
  virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);  // repaints
  // Called on the view losing (FALSE) and on the one gaining (TRUE) the
  // activation of its frame; the default gives a gaining view the focus.
  virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
  virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);
  virtual void OnDraw(CDC* pDC);

  // Its own map, then the document's.
  BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra) override;
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;
  int OnCreate(LPCREATESTRUCT lpCreateStruct) override;
  void OnDestroy() override;
  void OnPaint() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  // Views belong to their window.
  void PostNcDestroy() override;

 private:
  friend class CDocument;
  CDocument* m_pDocument = nullptr;
};

class CDocTemplate : public CCmdTarget {
 public:
  using DocFactory = std::function<CDocument*()>;
  using FrameFactory = std::function<CFrameWnd*()>;
  using ViewFactory = std::function<CView*()>;

  ~CDocTemplate() override;

  UINT GetResourceId() const { return m_nIDResource; }
  // The parts of the document string (resource id): window title, document
  // name, ...; FALSE when absent.
  enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
  virtual BOOL GetDocString(std::string& rString, DocStringIndex index) const;

  virtual CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE) = 0;
  virtual CDocument* CreateNewDocument();
  virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
  virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
  virtual void AddDocument(CDocument* pDoc);
  virtual void RemoveDocument(CDocument* pDoc);
  POSITION GetFirstDocPosition() const;
  CDocument* GetNextDoc(POSITION& rPos) const;
  const std::vector<CDocument*>& GetDocuments() const { return m_docs; }
  // Menu and accelerators shared by every frame of this template.
  HMENU m_hMenuShared = nullptr;
  HACCEL m_hAccelTable = nullptr;

 protected:
  CDocTemplate(UINT nIDResource, DocFactory doc, FrameFactory frame, ViewFactory view);
  UINT m_nIDResource;
  DocFactory m_docFactory;
  FrameFactory m_frameFactory;
  ViewFactory m_viewFactory;
  std::vector<CDocument*> m_docs;
  int m_nUntitledCount = 0;
};

class CMultiDocTemplate : public CDocTemplate {
 public:
  CMultiDocTemplate(UINT nIDResource, DocFactory doc, FrameFactory frame, ViewFactory view);
  ~CMultiDocTemplate() override;
  CDocument* OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible = TRUE) override;
};

// The frame a window sits in (the nearest frame among its parents), or
// nullptr.
CFrameWnd* AfxGetParentFrame(const CWnd* pWnd);
