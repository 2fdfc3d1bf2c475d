/*
 * Ties documents, views and frames together. A template's factories make the document and the
 * frame, and a view joins its document as its window is created. AddView and RemoveView keep the
 * document's list and the view's back pointer in step. When the last view leaves, the document
 * closes and, with m_bAutoDelete set, deletes itself and leaves its template. Because of that,
 * many calls here may end the object they run on.
 */
#include "platform/docview.h"

#include <algorithm>

#include "platform/app.h"
#include "platform/frame.h"
#include "platform/gdi.h"
#include "platform/resource.h"

namespace {

// Stores the index plus one, so that the first element (index 0, stored as 1) differs from the
// null that marks the end.
POSITION PosOf(size_t index) { return reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(index + 1)); }
size_t IndexOf(POSITION pos) { return static_cast<size_t>(reinterpret_cast<std::uintptr_t>(pos)) - 1; }

// The element at a position of a list, moving the position on (nullptr
// after the last).
template <class T>
T* NextAt(const std::vector<T*>& items, POSITION& rPos) {
  if (!rPos) return nullptr;
  const size_t i = IndexOf(rPos);
  // A list that shrank since the position was taken ends the walk here instead of being read past
  // its end.
  if (i >= items.size()) {
    rPos = nullptr;
    return nullptr;
  }
  // With two elements, stored position 2 is index 1: items[1] is returned and the position becomes
  // null.
  rPos = i + 1 < items.size() ? PosOf(i + 1) : nullptr;
  return items[i];
}

}  // namespace

// ---- CDocument ---------------------------------------------------------------

CDocument::CDocument() {
  // Whatever window shows the document, its File > Close reaches it here.
  MapCommand(ID_FILE_CLOSE, [this] { OnFileClose(); });
}

// Clears the pointers directly, as RemoveView would change m_views during the loop and could start
// another close.
CDocument::~CDocument() {
  // Views outliving their document lose their pointer to it.
  for (CView* v : m_views) v->m_pDocument = nullptr;
  if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

BOOL CDocument::OnNewDocument() {
  DeleteContents();
  m_strPathName.clear();
  SetModifiedFlag(FALSE);
  return TRUE;
}

void CDocument::Serialize(CArchive&) {}

// With views in frames A and B, closing A meets B's view and returns TRUE without asking. A
// document without views goes straight to SaveModified.
BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame) {
  // Only the last frame of a document asks about unsaved changes.
  for (CView* v : m_views)
    if (v->GetParentFrame() != pFrame) return TRUE;
  return SaveModified();
}

void CDocument::OnCloseDocument() {
  // Destroying the frames removes views, which leads back here through OnChangedViewList; the flag
  // stops a second close.
  if (m_bClosing) return;
  m_bClosing = true;
  const BOOL autoDelete = m_bAutoDelete;
  m_bAutoDelete = FALSE;  // the last view's removal must not delete us meanwhile
  // Close every frame that shows this document; each destroys its views.
  while (!m_views.empty()) {
    CView* v = m_views.front();
    CFrameWnd* f = v->GetParentFrame();
    // Each round must shorten the list or the loop would not end, so the count shows whether
    // destroying the window removed a view.
    const size_t before = m_views.size();
    if (f && IsWindow(f->m_hWnd))
      f->DestroyWindow();
    else if (IsWindow(v->m_hWnd))
      v->DestroyWindow();
    if (m_views.size() == before) RemoveView(v);  // a view that did not leave
  }
  m_bAutoDelete = autoDelete;
  DeleteContents();
  // Nothing may touch a member after the delete. A document that stays alive clears the flag so
  // that it can be closed again.
  if (m_bAutoDelete) delete this;
  else m_bClosing = false;
}

void CDocument::OnFileClose() {
  if (!SaveModified()) return;
  OnCloseDocument();  // may delete this
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
  // A copy: a view may close while it updates.
  const std::vector<CView*> views = m_views;
  for (CView* v : views) {
    if (v == pSender) continue;
    // A view that left during an earlier update may be deleted; the search compares only its
    // address, so it is skipped without being touched.
    if (std::find(m_views.begin(), m_views.end(), v) == m_views.end()) continue;
    v->OnUpdate(pSender, lHint, pHint);
  }
}

void CDocument::AddView(CView* pView) {
  if (!pView || std::find(m_views.begin(), m_views.end(), pView) != m_views.end()) return;
  // A view has one document at a time. Leaving the former one may delete that document if this was
  // its last view.
  if (pView->m_pDocument && pView->m_pDocument != this) pView->m_pDocument->RemoveView(pView);
  m_views.push_back(pView);
  pView->m_pDocument = this;
  OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
  auto it = std::find(m_views.begin(), m_views.end(), pView);
  if (it == m_views.end()) return;
  m_views.erase(it);
  pView->m_pDocument = nullptr;
  // This may delete the document, so it comes last, after the view's pointer to it is cleared.
  OnChangedViewList();
}

void CDocument::OnChangedViewList() {
  // The last view gone takes the document with it.
  if (m_views.empty() && m_bAutoDelete && !m_bClosing) OnCloseDocument();
}

POSITION CDocument::GetFirstViewPosition() const { return m_views.empty() ? nullptr : PosOf(0); }

CView* CDocument::GetNextView(POSITION& rPosition) const { return NextAt(m_views, rPosition); }

void CDocument::SetTitle(const std::string& title) {
  m_strTitle = title;
  for (CView* v : m_views)
    if (CFrameWnd* f = v->GetParentFrame()) f->OnUpdateFrameTitle(TRUE);
}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra) { return CCmdTarget::OnCmdMsg(nID, nCode, pExtra); }

// ---- CView -------------------------------------------------------------------

CView::CView() = default;

// Covers a view deleted without going through PostNcDestroy, which has already cleared the pointer
// otherwise.
CView::~CView() {
  if (m_pDocument) m_pDocument->RemoveView(this);
}

CFrameWnd* CView::GetParentFrame() const { return AfxGetParentFrame(this); }

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
  if (bActivate && pActivateView == this && IsWindow(m_hWnd)) SetFocus();
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

void CView::OnDraw(CDC*) {}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra) {
  if (CWnd::OnCmdMsg(nID, nCode, pExtra)) return TRUE;
  return m_pDocument ? m_pDocument->OnCmdMsg(nID, nCode, pExtra) : FALSE;
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) { return CWnd::PreCreateWindow(cs); }

int CView::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // The creation parameter must be null or a CCreateContext, since the cast cannot check it.
  auto* ctx = static_cast<CCreateContext*>(lpcs ? lpcs->lpCreateParams : nullptr);
  // Joining here lets a derived OnCreate use GetDocument as soon as this base call returns.
  if (ctx && ctx->m_pCurrentDoc) ctx->m_pCurrentDoc->AddView(this);
  return 0;
}

void CView::OnDestroy() {
  // The frame must drop its active view now, as PostNcDestroy deletes the object it points to.
  if (CFrameWnd* f = GetParentFrame(); f && f->GetActiveView() == this) f->SetActiveView(nullptr, FALSE);
  CWnd::OnDestroy();
}

void CView::OnPaint() {
  CPaintDC dc(this);
  OnDraw(&dc);
}

LRESULT CView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITIALUPDATE) {
    OnInitialUpdate();
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CView::PostNcDestroy() {
  // Leave the document before going: its last view may take it along.
  if (m_pDocument) m_pDocument->RemoveView(this);
  // Views must therefore be made with new, and nothing may use one after its window is gone.
  delete this;
}

// ---- document templates ------------------------------------------------------

CDocTemplate::CDocTemplate(UINT nIDResource, DocFactory doc, FrameFactory frame, ViewFactory view)
    : m_nIDResource(nIDResource),
      m_docFactory(std::move(doc)),
      m_frameFactory(std::move(frame)),
      m_viewFactory(std::move(view)) {}

CDocTemplate::~CDocTemplate() {
  // The documents are not deleted, only detached, so that their destructors do not call a template
  // that is gone.
  for (CDocument* d : m_docs) d->m_pDocTemplate = nullptr;
}

// Parts are separated by line feeds. For "A\nDoc\nNew" and docName (1), start moves to 2, end is 5
// and the result is "Doc". Too few parts give FALSE, but an empty part gives TRUE with an empty
// string.
BOOL CDocTemplate::GetDocString(std::string& rString, DocStringIndex index) const {
  rString.clear();
  std::string all;
  if (!AfxLoadString(m_nIDResource, all)) return FALSE;
  int part = 0;
  size_t start = 0;
  while (part < index) {
    const size_t nl = all.find('\n', start);
    if (nl == std::string::npos) return FALSE;
    start = nl + 1;
    ++part;
  }
  const size_t end = all.find('\n', start);
  rString = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
  return TRUE;
}

CDocument* CDocTemplate::CreateNewDocument() {
  if (!m_docFactory) return nullptr;
  CDocument* doc = m_docFactory();
  if (doc) AddDocument(doc);
  return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
  if (!m_frameFactory) return nullptr;
  // The context lives on the stack, so its address is good only until LoadFrame returns.
  CCreateContext ctx;
  ctx.m_pCurrentFrame = pOther;
  ctx.m_pCurrentDoc = pDoc;
  ctx.m_pNewViewClass = m_viewFactory;
  ctx.m_pNewDocTemplate = this;
  CFrameWnd* frame = m_frameFactory();
  if (!frame) return nullptr;
  if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &ctx)) {
    // A frame whose window never came up is not deleted by its window.
    if (!IsWindow(frame->m_hWnd)) delete frame;
    return nullptr;
  }
  return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
  if (pFrame) pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

void CDocTemplate::AddDocument(CDocument* pDoc) {
  if (!pDoc) return;
  if (std::find(m_docs.begin(), m_docs.end(), pDoc) == m_docs.end()) m_docs.push_back(pDoc);
  pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
  m_docs.erase(std::remove(m_docs.begin(), m_docs.end(), pDoc), m_docs.end());
  if (pDoc && pDoc->m_pDocTemplate == this) pDoc->m_pDocTemplate = nullptr;
}

POSITION CDocTemplate::GetFirstDocPosition() const { return m_docs.empty() ? nullptr : PosOf(0); }

CDocument* CDocTemplate::GetNextDoc(POSITION& rPos) const { return NextAt(m_docs, rPos); }

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, DocFactory doc, FrameFactory frame, ViewFactory view)
    : CDocTemplate(nIDResource, std::move(doc), std::move(frame), std::move(view)) {
  // One menu and one accelerator table for all the frames of this kind.
  CMenu menu;
  // Detach hands the menu over from the local object; the destructor frees it.
  if (menu.LoadMenu(nIDResource)) m_hMenuShared = menu.Detach();
  m_hAccelTable = LoadAccelerators(nIDResource);
}

CMultiDocTemplate::~CMultiDocTemplate() {
  if (m_hMenuShared) vrt::FreeMenu(m_hMenuShared);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const char* lpszPathName, BOOL bMakeVisible) {
  CDocument* doc = CreateNewDocument();
  if (!doc) return nullptr;
  const BOOL autoDelete = doc->m_bAutoDelete;
  doc->m_bAutoDelete = FALSE;  // a failing frame must not take the document yet
  if (lpszPathName == nullptr) {
    std::string name;
    if (!GetDocString(name, docName) || name.empty()) name = "Untitled";
    // The count rises before use, so the first title ends in 1. A document refused by
    // OnNewDocument still uses up its number.
    doc->SetTitle(name + std::to_string(++m_nUntitledCount));
    if (!doc->OnNewDocument()) {
      delete doc;
      return nullptr;
    }
  }
  CFrameWnd* frame = CreateNewFrame(doc, nullptr);
  // Restored before the test: from here on, the last view's closing may delete the document, while
  // a failed frame leaves it to the single delete below.
  doc->m_bAutoDelete = autoDelete;
  if (!frame) {
    delete doc;
    return nullptr;
  }
  InitialUpdateFrame(frame, doc, bMakeVisible);
  return doc;
}

// The search starts at the parent, so a frame passed in yields the frame around it, not itself.
CFrameWnd* AfxGetParentFrame(const CWnd* pWnd) {
  if (!pWnd) return nullptr;
  for (CWnd* p = pWnd->GetParent(); p; p = p->GetParent())
    if (auto* f = dynamic_cast<CFrameWnd*>(p)) return f;
  return nullptr;
}
