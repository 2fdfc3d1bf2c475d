#include "platform/wnd.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QIcon>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "platform/app.h"
#include "platform/cmdtarget_notify.h"
#include "platform/codepage.h"
#include "platform/heaprest.h"
#include "platform/gdi.h"
#include "platform/listctrl.h"
#include "platform/msgbox.h"
#include "platform/wndimpl.h"

namespace vrt::gui {
namespace {

// The tables live until the process ends (never destroyed, so no window
// object is torn down during the run-time's exit processing).
std::unordered_map<std::uintptr_t, std::unique_ptr<WindowRec>>& Table() {
  static auto* t = new std::unordered_map<std::uintptr_t, std::unique_ptr<WindowRec>>;
  return *t;
}
std::vector<HWND>& TopOrder() {
  static auto* v = new std::vector<HWND>;
  return *v;
}
std::uintptr_t g_nextHandle = 0x10000;

std::unordered_set<const CWnd*>& Alive() {
  static auto* s = new std::unordered_set<const CWnd*>;
  return *s;
}
// The objects whose handlers are running, innermost first (an object
// whose window is destroyed before its handler returns gets PostNcDestroy
// only after the last of its handlers has returned): a chain of frames on
// the stack of Dispatch, so that a message costs no table work. Its length
// is the depth of the dispatch.
struct RunFrame {
  const CWnd* obj;  // nullptr once the object is gone
  RunFrame* outer;
};
RunFrame* g_running = nullptr;
bool IsRunning(const CWnd* obj) {
  for (const RunFrame* f = g_running; f != nullptr; f = f->outer)
    if (f->obj == obj) return true;
  return false;
}
std::unordered_set<CWnd*>& PendingPostNc() {
  static auto* s = new std::unordered_set<CWnd*>;
  return *s;
}
// PostNcDestroy of an object that waited for its handlers to return, once
// the last has. Apart from the message's way: rarely called.
[[gnu::noinline]] void PostNcIfDue(CWnd* obj) {
  if (!IsRunning(obj) && PendingPostNc().erase(obj) != 0) {
    g_deferred.pendingPostNc = !PendingPostNc().empty();
    obj->PostNcDestroy();
  }
}
// What waited for a handler to return, done once it has: retired map
// entries when no notification handler runs any more, the object's
// PostNcDestroy, and the objects to delete once no handler runs at all.
// Apart from the message's way: most messages find nothing waiting.
[[gnu::noinline]] void AfterHandler(CWnd* obj, bool alive) {
  if (g_notifyDepth == 0 && g_deferred.retired) FreeRetired();
  if (alive && g_deferred.pendingPostNc) PostNcIfDue(obj);
  if (g_running == nullptr && g_deferred.buried) CollectGarbage();
}
std::vector<std::unique_ptr<CWnd>>& Graveyard() {
  static auto* g = new std::vector<std::unique_ptr<CWnd>>;
  return *g;
}
int g_pendingWidgetDeletes = 0;

// A plain window: gets WM_ERASEBKGND and WM_PAINT through the filter.
class Surface : public QWidget {
 public:
  explicit Surface(QWidget* parent) : QWidget(parent) {}
};

HWND NewHandle() { return reinterpret_cast<HWND>(g_nextHandle++); }

// The road a list's LVN_ITEMCHANGED took last, from the list's record to
// the handler in the map of its parent's object, when that road is the
// plain one: no WindowProc, OnNotify, OnCmdMsg or OnChildNotify of their
// own on either object, no message map on the parent and no reflection on
// the list. Taken again without a search while the list's parent is the
// same and both objects still have the classes they had: anything else
// the road depends on (a window's record, the object bound to one, any
// map, any object) forgets it when it changes. A list selecting every row
// tells its parent once per row.
struct ItemChangedRoad {
  const WindowRec* from = nullptr;  // nullptr: no road
  HWND target = nullptr;
  CWnd* obj = nullptr;
  const void* objTable = nullptr;
  const CWnd* ctl = nullptr;  // the list's object; nullptr: none, or the parent's
  const void* ctlTable = nullptr;
  NotifyFn* fn = nullptr;
};
ItemChangedRoad g_itemRoad;

// Emptied whenever a window leaves the table.
void ForgetRecent() {
  for (RecentRec& e : g_recentRecs) e = RecentRec{};
  g_listAtHand = ListAtHand{};
  ForgetItemChangedRoad();
}

}  // namespace

RecentRec g_recentRecs[kRecentRecs];
ListAtHand g_listAtHand;

void ForgetItemChangedRoad() { g_itemRoad.from = nullptr; }

WindowRec* FindRec(HWND h) {
  if (h == nullptr) return nullptr;
  const auto key = reinterpret_cast<std::uintptr_t>(h);
  auto& t = Table();
  auto it = t.find(key);
  if (it == t.end()) return nullptr;
  g_recentRecs[key % kRecentRecs] = RecentRec{key, it->second.get()};
  return it->second.get();
}

WindowRec* RecOf(const CWnd* obj) { return obj ? Rec(obj->m_hWnd) : nullptr; }

bool IsTopLevel(const WindowRec* r) { return r != nullptr && (r->style & WS_CHILD) == 0; }

void MoveToTopOrder(HWND h) {
  // The end of the creation order is the newest window, on top.
  auto& order = TopOrder();
  auto it = std::find(order.begin(), order.end(), h);
  if (it != order.end()) {
    order.erase(it);
    order.push_back(h);
  }
}

std::vector<HWND> TopLevelHandles() {
  std::vector<HWND> out;
  for (HWND h : TopOrder())
    if (Rec(h) != nullptr) out.push_back(h);
  return out;
}

HWND HandleOf(const QWidget* widget) {
  if (widget == nullptr) return nullptr;
  QVariant v = widget->property("vrt_hwnd");
  if (!v.isValid()) return nullptr;
  HWND h = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(v.toULongLong()));
  return Rec(h) ? h : nullptr;
}

QWidget* WidgetOf(HWND hWnd) {
  WindowRec* r = Rec(hWnd);
  return r ? r->widget.data() : nullptr;
}

void BindAuxWidget(HWND hWnd, QWidget* aux) {
  if (aux == nullptr || Rec(hWnd) == nullptr) return;
  InstallFilter(aux, hWnd);
}

int DispatchDepth() {
  int depth = 0;
  for (const RunFrame* f = g_running; f != nullptr; f = f->outer) ++depth;
  return depth;
}
int PendingWidgetDeletes() { return g_pendingWidgetDeletes; }

void DeferDelete(std::unique_ptr<CWnd> obj) {
  if (!obj) return;
  Graveyard().push_back(std::move(obj));
  g_deferred.buried = true;
}

void CollectGarbage() {
  if (g_running != nullptr) return;
  while (!Graveyard().empty()) {
    auto dead = std::move(Graveyard());
    Graveyard().clear();
    dead.clear();
  }
  g_deferred.buried = false;
}

void RaiseTop(QWidget* w) {
  if (w == nullptr) return;
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
  w->activateWindow();
  if (w->isVisible()) QApplication::setActiveWindow(w);
}

bool OwnEnabled(const QWidget* w) { return w != nullptr && !w->testAttribute(Qt::WA_ForceDisabled); }

QWidget* FocusWidget() {
  QWidget* fw = QApplication::focusWidget();
  if (fw == nullptr) {
    QWidget* aw = QApplication::activeWindow();
    if (aw != nullptr) fw = aw->focusWidget();
  }
  if (fw == nullptr) {
    // No active window (offscreen start-up): the newest visible top-level.
    auto tops = TopLevelHandles();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
      WindowRec* r = Rec(*it);
      if (r && r->widget && r->widget->isVisible()) {
        fw = r->widget->focusWidget();
        if (fw == nullptr) fw = r->widget;
        break;
      }
    }
  }
  return fw;
}

void SendCommandNotify(HWND hCtl, UINT code) {
  WindowRec* r = Rec(hCtl);
  if (r == nullptr || r->parent == nullptr) return;
  Dispatch(r->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(r->id), static_cast<WORD>(code)),
           reinterpret_cast<LPARAM>(hCtl));
}

LRESULT SendNotify(HWND hCtl, NMHDR& hdr) { return SendNotifyFrom(Rec(hCtl), hCtl, hdr); }

// The client's character set is the one the system's encoding converts
// (platform/codepage.h): one table for the toolkit and the system alike.
QString ToQ(std::string_view s) {
  QString out = QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
  for (qsizetype i = 0; i < out.size(); ++i) {
    const char16_t c = out[i].unicode();
    if (c >= 0x80 && c < 0xA0) out[i] = QChar(static_cast<char16_t>(sysCharOfByte(static_cast<unsigned char>(c))));
  }
  return out;
}

bool ByteOf(char32_t ch, unsigned char* byte) { return sysByteOfChar(ch, byte); }

bool AllBytes(const QString& s) {
  for (QChar c : s) {
    if (c.isSurrogate() || !ByteOf(c.unicode())) return false;
  }
  return true;
}

std::string FromQ(const QString& s) {
  std::string out;
  out.reserve(static_cast<std::size_t>(s.size()));
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    unsigned char b = '?';
    if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
      ++i;  // one character the set lacks
    } else if (!c.isSurrogate()) {
      ByteOf(c.unicode(), &b);  // b stays "?" when the set lacks it
    }
    out += static_cast<char>(b);
  }
  return out;
}

QString MnemonicText(const std::string& text, bool noPrefix) {
  if (noPrefix) return ToQ(text).replace(QLatin1Char('&'), QLatin1String("&&"));
  // The layer's form is the toolkit's; a lone "&" at the end marks nothing.
  if (!text.empty() && text.back() == '&' && (text.size() < 2 || text[text.size() - 2] != '&'))
    return ToQ(text.substr(0, text.size() - 1));
  return ToQ(text);
}

QString DisplayText(const std::string& text, bool noPrefix) {
  if (noPrefix) return ToQ(text);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') {
        out += '&';
        ++i;
      }
      continue;
    }
    out += text[i];
  }
  return ToQ(out);
}

char MnemonicOf(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    char c = text[i + 1];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return 0;
}

}  // namespace vrt::gui

using namespace vrt::gui;

// ---------------------------------------------------------------------------
// Free functions on handles

BOOL IsWindow(HWND hWnd) { return Rec(hWnd) != nullptr; }

LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return Dispatch(hWnd, msg, wParam, lParam);
}

BOOL DestroyWindow(HWND hWnd) {
  CWnd* w = CWnd::FromHandle(hWnd);
  return w ? w->DestroyWindow() : FALSE;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
  CWnd* w = CWnd::FromHandle(hWnd);
  return w ? w->EnableWindow(bEnable) : FALSE;
}

BOOL IsWindowEnabled(HWND hWnd) {
  CWnd* w = CWnd::FromHandle(hWnd);
  return w ? w->IsWindowEnabled() : FALSE;
}

BOOL IsWindowVisible(HWND hWnd) {
  CWnd* w = CWnd::FromHandle(hWnd);
  return w ? w->IsWindowVisible() : FALSE;
}

HWND GetParent(HWND hWnd) {
  WindowRec* r = Rec(hWnd);
  if (r == nullptr) return nullptr;
  return r->parent ? r->parent : r->owner;
}

HWND GetFocus() {
  for (QWidget* w = FocusWidget(); w != nullptr; w = w->parentWidget()) {
    HWND h = HandleOf(w);
    if (h) return h;
  }
  return nullptr;
}

HWND SetFocus(HWND hWnd) {
  CWnd* w = CWnd::FromHandle(hWnd);
  if (w == nullptr) return nullptr;
  CWnd* old = w->SetFocus();
  return old ? old->m_hWnd : nullptr;
}

// ---------------------------------------------------------------------------
// CWnd

CWnd::CWnd() { Alive().insert(this); }

CWnd::~CWnd() {
  if (m_hWnd != nullptr && Rec(m_hWnd) != nullptr && Rec(m_hWnd)->obj == this) DestroyWindow();
  Alive().erase(this);
  // Handlers of this object still running no longer count for an object
  // made later at the same place, and learn that their object went.
  for (RunFrame* f = g_running; f != nullptr; f = f->outer)
    if (f->obj == this) f->obj = nullptr;
  if (g_deferred.pendingPostNc) {
    PendingPostNc().erase(this);
    g_deferred.pendingPostNc = !PendingPostNc().empty();
  }
}

CWnd* CWnd::FromHandle(HWND hWnd) {
  WindowRec* r = Rec(hWnd);
  return r ? r->obj : nullptr;
}

BOOL CWnd::Create(const char* lpszClassName, const std::string& windowName, DWORD style,
                  const RECT& rect, CWnd* pParent, UINT nID, void* createParams) {
  return CreateEx(0, lpszClassName, windowName, style, rect, pParent, nID, createParams);
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* lpszClassName, const std::string& windowName,
                    DWORD style, const RECT& rect, CWnd* pParent, UINT nID, void* createParams) {
  AfxEnsureGui();
  if (m_hWnd != nullptr && Rec(m_hWnd) != nullptr) return FALSE;
  CREATESTRUCT cs;
  cs.lpCreateParams = createParams;
  cs.hwndParent = pParent ? pParent->m_hWnd : nullptr;
  cs.hMenu = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(nID));
  cs.x = rect.left;
  cs.y = rect.top;
  cs.cx = rect.right - rect.left;
  cs.cy = rect.bottom - rect.top;
  cs.style = style;
  cs.dwExStyle = exStyle;
  cs.lpszName = windowName;
  cs.lpszClass = lpszClassName ? lpszClassName : "";
  if (!PreCreateWindow(cs)) return FALSE;

  const bool child = (cs.style & WS_CHILD) != 0;
  WindowRec* parentRec = Rec(cs.hwndParent);
  if (child && (parentRec == nullptr || !parentRec->widget)) return FALSE;
  QWidget* parentWidget = child ? ClientWidget(parentRec) : nullptr;
  QWidget* w = CreateWidget(cs, parentWidget);
  if (w == nullptr) return FALSE;

  auto rec = std::make_unique<WindowRec>();
  HWND h = NewHandle();
  rec->h = h;
  rec->widget = w;
  rec->obj = this;
  rec->id = static_cast<int>(reinterpret_cast<std::uintptr_t>(cs.hMenu));
  rec->style = cs.style & ~(WS_VISIBLE | WS_DISABLED);
  rec->exStyle = cs.dwExStyle;
  rec->className = cs.lpszClass;
  rec->text = cs.lpszName;
  rec->paintMessages = w->property("vrt_paint").toBool();
  if (child) {
    rec->parent = cs.hwndParent;
    parentRec->children.push_back(h);
  } else if (parentRec != nullptr) {
    // Owned top-level window: its owner is the parent's top-level window.
    HWND owner = cs.hwndParent;
    while (Rec(owner) && (Rec(owner)->style & WS_CHILD)) owner = Rec(owner)->parent;
    rec->owner = owner;
  }
  Table()[reinterpret_cast<std::uintptr_t>(h)] = std::move(rec);
  if (!child) TopOrder().push_back(h);
  m_hWnd = h;
  InstallFilter(w, h);

  if (cs.cx > 0 || cs.cy > 0) {
    if (child)
      w->setGeometry(cs.x, cs.y, std::max(cs.cx, 0), std::max(cs.cy, 0));
    else {
      w->resize(std::max(cs.cx, 1), std::max(cs.cy, 1));
      if (cs.x != 0 || cs.y != 0) w->move(cs.x, cs.y);
    }
  }
  if (!child) {
    w->setWindowTitle(ToQ(cs.lpszName));
    // An owned window stays with its owner (stacking, centring).
    if (QWidget* ow = WidgetOf(Rec(h)->owner)) {
      w->winId();
      if (w->windowHandle() != nullptr && ow->window()->windowHandle() != nullptr)
        w->windowHandle()->setTransientParent(ow->window()->windowHandle());
    }
  }
  if (cs.style & WS_DISABLED) w->setEnabled(false);
  InitWidget();

  if (Dispatch(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow();
    return FALSE;
  }
  if (!IsWindow(h)) return FALSE;
  Dispatch(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(w->width()), static_cast<WORD>(w->height())));
  if (!IsWindow(h)) return FALSE;
  if (cs.style & WS_VISIBLE) {
    if (!child) PlaceOnFirstShow(h);
    w->show();
    if (!child) RaiseTop(w);
  } else if (child) {
    w->hide();
  }
  return TRUE;
}

QWidget* CWnd::CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* w = new Surface(parentWidget);
  if ((cs.style & WS_CHILD) == 0) w->setWindowFlags(Qt::Window);
  w->setProperty("vrt_paint", true);
  w->setAutoFillBackground(false);
  return w;
}

void CWnd::InitWidget() {}

namespace {

void SendDestroyDown(HWND h) {
  if (Rec(h) == nullptr) return;
  Dispatch(h, WM_DESTROY, 0, 0);
  WindowRec* r = Rec(h);
  if (r == nullptr) return;
  auto kids = r->children;
  for (HWND k : kids) {
    WindowRec* kr = Rec(k);
    if (kr == nullptr || kr->destroying) continue;
    kr->destroying = true;
    SendDestroyDown(k);
  }
}

void Unbind(HWND h, bool callPostNc);

// Destroys the top-level windows that h owns.
void DestroyOwned(HWND h) {
  for (HWND o : TopLevelHandles()) {
    WindowRec* orc = Rec(o);
    if (orc && orc->owner == h && !orc->destroying && orc->obj) orc->obj->DestroyWindow();
  }
}

void SendNcDestroyUp(HWND h) {
  WindowRec* r = Rec(h);
  if (r == nullptr) return;
  auto kids = r->children;
  for (HWND k : kids) SendNcDestroyUp(k);
  if (Rec(h) == nullptr) return;
  Dispatch(h, WM_NCDESTROY, 0, 0);
  // A handler that did not reach CWnd::OnNcDestroy still loses its handle.
  if (Rec(h) != nullptr) Unbind(h, false);
}

void Unbind(HWND h, bool callPostNc) {
  auto& t = Table();
  auto it = t.find(reinterpret_cast<std::uintptr_t>(h));
  if (it == t.end()) return;
  std::unique_ptr<WindowRec> rec = std::move(it->second);
  t.erase(it);
  ForgetRecent();
  if (WindowRec* p = Rec(rec->parent)) {
    auto& c = p->children;
    c.erase(std::remove(c.begin(), c.end(), h), c.end());
  }
  auto& order = TopOrder();
  order.erase(std::remove(order.begin(), order.end(), h), order.end());
  CWnd* obj = rec->obj;
  if (obj != nullptr && obj->m_hWnd == h) obj->m_hWnd = nullptr;
  if (obj != nullptr && AfxGetApp() && AfxGetApp()->m_pMainWnd == obj) {
    AfxGetApp()->m_pMainWnd = nullptr;
    PostQuitMessage(0);
  }
  if (rec->owned) DeferDelete(std::move(rec->owned));
  if (callPostNc && obj != nullptr && Alive().count(obj) != 0) {
    if (IsRunning(obj)) {
      PendingPostNc().insert(obj);  // after its running handler returns
      g_deferred.pendingPostNc = true;
    } else
      obj->PostNcDestroy();
  }
}

}  // namespace

BOOL CWnd::DestroyWindow() {
  HWND h = m_hWnd;
  WindowRec* r = Rec(h);
  if (r == nullptr || r->obj != this) return FALSE;
  if (r->destroying) return FALSE;
  r->destroying = true;
  QPointer<QWidget> widget = r->widget;
  const bool topOfTree = r->parent == nullptr || (Rec(r->parent) && !Rec(r->parent)->destroying);
  // The active window going: the activation passes on before it goes, so
  // that the desktop never activates a window of its own choice meanwhile.
  const HWND next = IsTopLevel(r) && widget && widget->isVisible() && ActiveTopLevel() == h ? SuccessorOf(h) : nullptr;
  if (QWidget* nw = WidgetOf(next)) RaiseTop(nw);

  // Owned top-level windows go first; one made or kept while the window's
  // WM_DESTROY ran (its handler asked an owned window to close, and the
  // user kept it) goes before WM_NCDESTROY, which may delete the object
  // that owned window still refers to.
  DestroyOwned(h);
  SendDestroyDown(h);
  DestroyOwned(h);
  SendNcDestroyUp(h);

  if (widget) {
    widget->hide();
    if (topOfTree) {
      HeapAfterWindowGone();
      ++g_pendingWidgetDeletes;
      QObject::connect(widget.data(), &QObject::destroyed, [] { --g_pendingWidgetDeletes; });
      widget->deleteLater();
    }
  }
  return TRUE;
}

namespace vrt::gui {

namespace {

// A widget's window on the display is its own business (QWidget::destroy,
// protected): reached through a class of ours that names it.
struct DisplayRelease : QWidget {
  // Lets go of the widget's window on the display; a new one is made when
  // the widget shows again.
  static void Release(QWidget* w) {
    void (QWidget::*release)(bool, bool) = &DisplayRelease::destroy;
    (w->*release)(true, true);
  }
};

}  // namespace

void WindowGoneFromDisplay(QWidget* window) {
  if (window == nullptr) return;
  // Nothing is drawn on the window gone meanwhile.
  window->setUpdatesEnabled(false);
  if (const HWND h = HandleOf(window); h != nullptr && IsTopLevel(Rec(h))) {
    // A box modal to the whole program without a loop of its own (the
    // wait for the server's) takes the input while posted work waits: it
    // hears of it at once.
    if (window->windowModality() == Qt::ApplicationModal) {
      QTimer::singleShot(0, window, [h] { Dispatch(h, kMsgGoneFromDisplay, 0, 0); });
      return;
    }
    ::PostMessage(h, kMsgGoneFromDisplay, 0, 0);
    return;
  }
  QTimer::singleShot(0, window, [window] {
    // Closed as Escape closes it (a menu chooses nothing), hidden if it
    // would stay.
    QPointer<QWidget> closed = window;
    window->close();
    if (!closed) return;
    closed->hide();
    DisplayRelease::Release(closed);
    closed->setUpdatesEnabled(true);
  });
}

}  // namespace vrt::gui

void CWnd::OnNcDestroy() {
  if (m_hWnd != nullptr) Unbind(m_hWnd, true);
}

void CWnd::PostNcDestroy() {}

BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CWnd::SubclassWindow(HWND hWnd) {
  WindowRec* r = Rec(hWnd);
  if (r == nullptr || (m_hWnd != nullptr && Rec(m_hWnd) != nullptr)) return FALSE;
  if (r->obj != nullptr && r->obj != this) r->obj->m_hWnd = nullptr;
  r->obj = this;
  ForgetItemChangedRoad();
  m_hWnd = hWnd;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  if (pParent == nullptr) return FALSE;
  CWnd* item = pParent->GetDlgItem(static_cast<int>(nID));
  if (item == nullptr) return FALSE;
  if (item == this) return TRUE;
  return SubclassWindow(item->m_hWnd);
}

HWND CWnd::UnsubclassWindow() {
  HWND h = m_hWnd;
  WindowRec* r = Rec(h);
  if (r == nullptr || r->obj != this) return nullptr;
  r->obj = r->owned.get();
  if (r->obj) r->obj->m_hWnd = h;
  ForgetItemChangedRoad();
  m_hWnd = nullptr;
  return h;
}

// ---- messages -----------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return Dispatch(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* item = GetDlgItem(nID);
  return item ? item->SendMessage(message, wParam, lParam) : 0;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

const MSG* CWnd::GetCurrentMessage() const { return m_pCurrentMsg; }

LRESULT CWnd::Default() {
  if (m_pCurrentMsg == nullptr) return 0;
  MSG m = *m_pCurrentMsg;
  return DefWindowProc(m.message, m.wParam, m.lParam);
}

static CPoint PointOf(LPARAM l) {
  return CPoint(static_cast<short>(LOWORD(static_cast<std::uintptr_t>(l))),
                static_cast<short>(HIWORD(static_cast<std::uintptr_t>(l))));
}

namespace {

// WM_NOTIFY, the most frequent message of all (a list tells its parent of
// every row it selects): apart from the rest of WindowProc, so that it
// costs little.
inline LRESULT NotifyMessage(CWnd* w, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (w->OnNotify(wParam, lParam, &result)) return result;
  return w->DefWindowProc(WM_NOTIFY, wParam, lParam);
}

// Every message but a notification to a window without a map of its own
// messages, which WindowProc takes straight to NotifyMessage. Never
// inlined: that way needs no stack frame of this function's size.
[[gnu::noinline]] LRESULT AnyMessage(CWnd* w, std::map<UINT, std::function<LRESULT(WPARAM, LPARAM)>>& messageMap,
                                     UINT message, WPARAM wParam, LPARAM lParam) {
  if (!messageMap.empty()) {
    auto mm = messageMap.find(message);
    if (mm != messageMap.end()) {
      auto fn = mm->second;
      return fn(wParam, lParam);
    }
  }
  if (message == WM_NOTIFY) return NotifyMessage(w, wParam, lParam);
  switch (message) {
    case WM_CREATE:
      return w->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam));
    case WM_DESTROY:
      w->OnDestroy();
      return 0;
    case WM_NCDESTROY:
      w->OnNcDestroy();
      return 0;
    case WM_CLOSE:
      w->OnClose();
      return 0;
    case WM_SIZE:
      w->OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<std::uintptr_t>(lParam)),
                HIWORD(static_cast<std::uintptr_t>(lParam)));
      return 0;
    case WM_SETFOCUS:
      w->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
      return 0;
    case WM_KILLFOCUS:
      w->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
      return 0;
    case WM_ERASEBKGND:
      return w->OnEraseBkgnd(reinterpret_cast<CDC*>(wParam));
    case WM_PAINT:
      w->OnPaint();
      return 0;
    case WM_KEYDOWN:
      w->OnKeyDown(static_cast<UINT>(wParam), 1, 0);
      return 0;
    case WM_CHAR:
      w->OnChar(static_cast<UINT>(wParam), 1, 0);
      return 0;
    case WM_LBUTTONDOWN:
      w->OnLButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
      return 0;
    case WM_LBUTTONUP:
      w->OnLButtonUp(static_cast<UINT>(wParam), PointOf(lParam));
      return 0;
    case WM_LBUTTONDBLCLK:
      w->OnLButtonDblClk(static_cast<UINT>(wParam), PointOf(lParam));
      return 0;
    case WM_RBUTTONDOWN:
      w->OnRButtonDown(static_cast<UINT>(wParam), PointOf(lParam));
      return 0;
    case WM_HELP:
      return w->OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam));
    case WM_HELPHITTEST:
      return w->OnHelpHitTest(wParam, lParam);
    case WM_CONTEXTMENU:
      w->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)), PointOf(lParam));
      return 0;
    case WM_COMMAND:
      if (w->OnCommand(wParam, lParam)) return 0;
      break;
    default:
      break;
  }
  return w->DefWindowProc(message, wParam, lParam);
}

}  // namespace

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY && m_messageMap.empty()) return NotifyMessage(this, wParam, lParam);
  return AnyMessage(this, m_messageMap, message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRec* r = Rec(m_hWnd);
  switch (message) {
    case WM_CLOSE:
    case kMsgGoneFromDisplay:
      DestroyWindow();
      return 0;
    case WM_SETTEXT: {
      if (r == nullptr) return FALSE;
      r->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      if (IsTopLevel(r) && r->widget) r->widget->setWindowTitle(ToQ(r->text));
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* out = reinterpret_cast<std::string*>(lParam);
      if (out == nullptr || r == nullptr) return 0;
      *out = r->text;
      return static_cast<LRESULT>(out->size());
    }
    case WM_HELP:
    case WM_CONTEXTMENU:
      // Children pass these to their parent.
      if (r != nullptr && r->parent != nullptr) return Dispatch(r->parent, message, wParam, lParam);
      return 0;
    case WM_ERASEBKGND: {
      auto* dc = reinterpret_cast<CDC*>(wParam);
      if (dc != nullptr && r != nullptr && r->widget) {
        QColor c = r->widget->palette().color(QPalette::Window);
        dc->FillSolidRect(0, 0, r->widget->width(), r->widget->height(), RGB(c.red(), c.green(), c.blue()));
      }
      return 1;
    }
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_PAINT:
      if (message == WM_KEYDOWN && wParam == VK_F1 && GetKeyState(VK_SHIFT) >= 0 && GetKeyState(VK_CONTROL) >= 0 &&
          GetKeyState(VK_MENU) >= 0) {
        // F1 asks for help on the window with the focus; children pass the
        // request up to their parent.
        HELPINFO info;
        info.iContextType = HELPINFO_WINDOW;
        info.iCtrlId = r ? r->id : 0;
        info.hItemHandle = m_hWnd;
        ::SendMessage(m_hWnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        return 0;
      }
      if (InputFrame* f = CurrentInput(); f != nullptr && f->target == m_hWnd) {
        if (message == WM_KEYDOWN && f->key != nullptr) {
          // Printable keys become WM_CHAR, a character each (one beyond
          // 16 bits whole); the rest go to the widget.
          bool sentChar = false;
          if (TypesText(*f)) {
            for (char32_t ch : f->key->text().toUcs4()) {
              if ((ch >= 0x20 && ch != 0x7F) || ch == 0x08) {
                ::SendMessage(m_hWnd, WM_CHAR, ch, 1);
                sentChar = true;
              }
            }
          }
          if (!sentChar) f->passToWidget = true;
        } else {
          f->passToWidget = true;
        }
      }
      return 0;
    default:
      return 0;
  }
}

// ---- routing ----------------------------------------------------------------------

BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra) { return CCmdTarget::OnCmdMsg(nID, nCode, pExtra); }

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  HWND hCtl = reinterpret_cast<HWND>(lParam);
  int nCode = HIWORD(wParam);
  if (hCtl == nullptr) {
    nCode = CN_COMMAND;  // menu or accelerator
  } else {
    CWnd* ctl = FromHandle(hCtl);
    if (ctl != nullptr && ctl != this) {
      LRESULT r = 0;
      if (ctl->OnChildNotify(WM_COMMAND, wParam, lParam, &r)) return TRUE;
    }
  }
  return OnCmdMsg(nID, nCode, nullptr);
}

namespace {

// A notification reflected through a control's map. Never inlined: a
// control that reflects nothing answers without a stack frame.
[[gnu::noinline]] BOOL ReflectNotify(std::map<UINT, std::function<BOOL(NMHDR*, LRESULT*)>>& reflectNotify,
                                     LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr == nullptr) return FALSE;
  auto it = reflectNotify.find(hdr->code);
  if (it == reflectNotify.end()) return FALSE;
  auto fn = it->second;
  return fn(hdr, pResult);
}

// The functions on a notification's road that a class may override, and
// the maps of its own an object may have there.
enum : unsigned {
  kOwnWindowProc = 1u,
  kOwnOnNotify = 2u,
  kOwnOnCmdMsg = 4u,
  kOwnOnChildNotify = 8u,
  kOwnMessageMap = 16u,
  kOwnReflectMap = 32u,
};

// Where the table of virtual functions of a class holds a function (its
// offset in bytes), from the pointer to that member as the Itanium C++ ABI
// lays it out (GCC and Clang on x86). -1 where that is not known: every
// class then counts as overriding the whole road, which then takes the
// virtual calls.
template <class Pmf>
std::ptrdiff_t SlotOffset(Pmf pmf) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  struct Rep {
    std::uintptr_t ptr;  // for a virtual function: 1 + its offset
    std::ptrdiff_t adj;
  };
  static_assert(sizeof(Pmf) == sizeof(Rep));
  Rep rep;
  std::memcpy(&rep, &pmf, sizeof rep);
  if ((rep.ptr & 1u) == 0 || rep.adj != 0) return -1;
  return static_cast<std::ptrdiff_t>(rep.ptr - 1);
#else
  (void)pmf;
  return -1;
#endif
}

// The table of virtual functions of an object's class, and one of its slots.
const void* TableOf(const CWnd* w) {
  const void* table;
  std::memcpy(&table, static_cast<const void*>(w), sizeof table);
  return table;
}
const void* SlotOf(const void* table, std::ptrdiff_t offset) {
  const void* fn;
  std::memcpy(&fn, static_cast<const char*>(table) + offset, sizeof fn);
  return fn;
}

}  // namespace

// Asked on every notification: the class of the object is known most
// of the time.
inline unsigned CWnd::OwnRoad() const {
  return TableOf(this) == m_roadClass ? m_roadOwn : FindOwnRoad();
}

unsigned CWnd::FindOwnRoad() const {
  const void* table = TableOf(this);
  struct Slot {
    std::ptrdiff_t offset;
    unsigned own;
  };
  static const Slot road[] = {{SlotOffset(&CWnd::WindowProc), kOwnWindowProc},
                              {SlotOffset(&CWnd::OnNotify), kOwnOnNotify},
                              {SlotOffset(&CWnd::OnCmdMsg), kOwnOnCmdMsg},
                              {SlotOffset(&CWnd::OnChildNotify), kOwnOnChildNotify}};
  // A window object of this class and no other holds CWnd's own table.
  const void* base = TableOf(&wndTop);
  unsigned own = 0;
  for (const Slot& s : road)
    if (s.offset < 0 || base == nullptr || SlotOf(table, s.offset) != SlotOf(base, s.offset)) own |= s.own;
  // The maps only grow; a first entry makes the road be found again.
  if (!m_messageMap.empty()) own |= kOwnMessageMap;
  if (!m_reflectNotify.empty()) own |= kOwnReflectMap;
  m_roadClass = table;
  m_roadOwn = own;
  return own;
}

[[gnu::always_inline]] inline LRESULT CWnd::NotifyProc(CWnd* w, WPARAM wParam, LPARAM lParam, const WindowRec* from) {
  const unsigned own = w->OwnRoad();
  if ((own & (kOwnWindowProc | kOwnMessageMap)) != 0) return w->WindowProc(WM_NOTIFY, wParam, lParam);
  // What WindowProc does with a notification.
  LRESULT result = 0;
  if ((own & kOwnOnNotify) != 0 ? w->OnNotify(wParam, lParam, &result) : NotifyRoute(w, own, lParam, &result, from))
    return result;
  return w->DefWindowProc(WM_NOTIFY, wParam, lParam);
}

[[gnu::always_inline]] inline BOOL CWnd::NotifyRoute(CWnd* w, unsigned own, LPARAM lParam, LRESULT* pResult,
                                                   const WindowRec* from) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr == nullptr) return FALSE;
  if (from == nullptr) from = Rec(hdr->hwndFrom);
  CWnd* ctl = from ? from->obj : nullptr;
  if (ctl != nullptr && ctl != w) {
    // What OnChildNotify does with a notification.
    const unsigned ctlOwn = ctl->OwnRoad();
    if ((ctlOwn & (kOwnOnChildNotify | kOwnReflectMap)) != 0 &&
        ((ctlOwn & kOwnOnChildNotify) != 0
             ? ctl->OnChildNotify(WM_NOTIFY, static_cast<WPARAM>(hdr->idFrom), lParam, pResult)
             : ReflectNotify(ctl->m_reflectNotify, lParam, pResult)))
      return TRUE;
  }
  const UINT id = static_cast<UINT>(hdr->idFrom);
  // CWnd's OnCmdMsg routes a notification through the map alone, which
  // runs the handler found last without a search.
  if ((own & kOwnOnCmdMsg) == 0) {
    if (NotifyFn* fn = LastNotifyOf(w, id, hdr->code)) {
      CallNotify(*fn, hdr, pResult);
      return TRUE;
    }
  }
  AFX_NOTIFY n;
  n.pResult = pResult;
  n.pNMHDR = hdr;
  return (own & kOwnOnCmdMsg) != 0 ? w->OnCmdMsg(id, CN_NOTIFY, &n) : w->RouteNotify(id, &n);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  return NotifyRoute(this, OwnRoad(), lParam, pResult, nullptr);
}

// What every message to a window object runs around its handler.
// kMapNotify: the handler is a notification handler of a map, called
// without CallNotify, and counts among the notification handlers running.
template <bool kMapNotify, class Fn>
[[gnu::always_inline]] inline LRESULT CWnd::RunHandler(CWnd* obj, const MSG& m, Fn&& handler) {
  const MSG* prev = obj->m_pCurrentMsg;
  obj->m_pCurrentMsg = &m;
  LRESULT res;
  bool alive;
  {
    // Running for as long as the handler runs, also when it throws.
    struct Running {
      RunFrame frame;
      explicit Running(const CWnd* o) : frame{o, g_running} {
        g_running = &frame;
        if constexpr (kMapNotify) ++g_notifyDepth;
      }
      ~Running() {
        if constexpr (kMapNotify) --g_notifyDepth;
        g_running = frame.outer;
      }
      Running(const Running&) = delete;
      Running& operator=(const Running&) = delete;
    } running(obj);
    res = handler();
    // The object's destructor clears its running frames: one cleared
    // tells that the object went while its handler ran (an object made
    // since at the same place is another).
    alive = running.frame.obj != nullptr;
  }
  if (alive) obj->m_pCurrentMsg = prev;
  if (g_deferred.any()) AfterHandler(obj, alive);
  return res;
}

// Every message to a window object, inline in the two ways in.
[[gnu::always_inline]] inline LRESULT CWnd::Deliver(HWND h, UINT msg, WPARAM w, LPARAM l, const WindowRec* from) {
  // The message is kept first: what follows finds it there, not in
  // registers saved for it.
  MSG m{h, msg, w, l};
  WindowRec* r = Rec(h);
  if (r == nullptr || r->obj == nullptr) return 0;
  CWnd* obj = r->obj;
  // The argument, not the kept message, tells the kind: it is known at
  // the call.
  return RunHandler<false>(obj, m, [&]() __attribute__((always_inline)) {
    return msg == WM_NOTIFY ? NotifyProc(obj, m.wParam, m.lParam, from)
                            : obj->WindowProc(m.message, m.wParam, m.lParam);
  });
}

LRESULT vrt::gui::Dispatch(HWND h, UINT msg, WPARAM w, LPARAM l) { return CWnd::Deliver(h, msg, w, l, nullptr); }

LRESULT vrt::gui::NotifyTo(HWND target, const WindowRec* from, NMHDR& hdr) {
  return CWnd::Deliver(target, WM_NOTIFY, static_cast<WPARAM>(from->id), reinterpret_cast<LPARAM>(&hdr), from);
}

namespace {
// A list's LVN_ITEMCHANGED of a change of state of one item.
inline NMLISTVIEW ItemChangedNote(const WindowRec* from, HWND hFrom, int item, UINT oldState, UINT newState,
                                  LPARAM lParam) {
  return NMLISTVIEW{NMHDR{hFrom, static_cast<UINT_PTR>(from->id), LVN_ITEMCHANGED}, item, 0, newState, oldState,
                    LVIF_STATE, POINT{0, 0}, lParam};
}
}  // namespace

// A list's LVN_ITEMCHANGED of a change of state, as SendNotifyFrom sends
// it, made here: a list's call can end with this one, so nothing of the
// list's stays on the stack while its parent runs (a list selecting every
// row passes here once per row). TRUE: the change is made.
BOOL vrt::gui::NotifyItemStateChanged(const WindowRec* from, HWND hFrom, int item, UINT oldState, UINT newState,
                                      LPARAM lParam) {
  // A kept road goes to the list's parent (never to an owner).
  const ItemChangedRoad& road = g_itemRoad;
  if (road.from == from && from->parent == road.target && TableOf(road.obj) == road.objTable &&
      (road.ctl == nullptr || TableOf(road.ctl) == road.ctlTable)) {
    // The plain road: what Deliver and the parent's map would do, done.
    NMLISTVIEW nm = ItemChangedNote(from, hFrom, item, oldState, newState, lParam);
    const MSG m{road.target, WM_NOTIFY, static_cast<WPARAM>(from->id), reinterpret_cast<LPARAM>(&nm.hdr)};
    NotifyFn* fn = road.fn;
    CWnd::RunHandler<true>(road.obj, m, [&]() __attribute__((always_inline)) {
      LRESULT result = 0;
      (*fn)(&nm.hdr, &result);
      return result;
    });
    return TRUE;
  }
  CWnd::DeliverItemChanged(from, hFrom, item, oldState, newState, lParam);
  return TRUE;
}

// The road is kept only where the general one, taken from here, ends in
// the handler found last for the list's parent: it then runs that handler
// and nothing else. Apart from the way of the kept road, which then saves
// no registers for this one.
[[gnu::noinline]] void CWnd::DeliverItemChanged(const WindowRec* from, HWND hFrom, int item, UINT oldState,
                                                UINT newState, LPARAM lParam) {
  g_itemRoad = ItemChangedRoad{};
  const HWND target = NotifyTarget(from);
  if (target == nullptr) return;
  NMLISTVIEW nm = ItemChangedNote(from, hFrom, item, oldState, newState, lParam);
  WindowRec* r = Rec(target);
  CWnd* obj = r != nullptr ? r->obj : nullptr;
  const CWnd* ctl = from->obj != obj ? from->obj : nullptr;
  if (obj != nullptr && target == from->parent &&
      (obj->OwnRoad() & (kOwnWindowProc | kOwnMessageMap | kOwnOnNotify | kOwnOnCmdMsg)) == 0 &&
      (ctl == nullptr || (ctl->OwnRoad() & (kOwnOnChildNotify | kOwnReflectMap)) == 0))
    if (NotifyFn* fn = LastNotifyOf(obj, static_cast<UINT>(from->id), nm.hdr.code))
      g_itemRoad = ItemChangedRoad{from, target, obj, TableOf(obj), ctl, ctl ? TableOf(ctl) : nullptr, fn};
  Deliver(target, WM_NOTIFY, static_cast<WPARAM>(from->id), reinterpret_cast<LPARAM>(&nm.hdr), from);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  if (message == WM_COMMAND) {
    auto it = m_reflectControl.find(HIWORD(wParam));
    if (it == m_reflectControl.end()) return FALSE;
    auto fn = it->second;
    return fn();
  }
  // Most controls reflect no notification: a list telling of every row it
  // selects gets here once per row.
  if (message == WM_NOTIFY && !m_reflectNotify.empty()) return ReflectNotify(m_reflectNotify, lParam, pResult);
  return FALSE;
}

void CWnd::MapReflectControl(UINT code, std::function<BOOL()> fn) { m_reflectControl[code] = std::move(fn); }
void CWnd::MapReflectNotify(UINT code, std::function<BOOL(NMHDR*, LRESULT*)> fn) {
  m_reflectNotify[code] = std::move(fn);
  m_roadClass = nullptr;  // the road is found again
  ForgetItemChangedRoad();
}
void CWnd::MapMessage(UINT message, std::function<LRESULT(WPARAM, LPARAM)> fn) {
  m_messageMap[message] = std::move(fn);
  m_roadClass = nullptr;
  ForgetItemChangedRoad();
}

void CWnd::NotifyParentCommand(UINT code) { SendCommandNotify(m_hWnd, code); }
LRESULT CWnd::NotifyParent(NMHDR& hdr) { return SendNotify(m_hWnd, hdr); }

// ---- default handlers ---------------------------------------------------------------

int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
LRESULT CWnd::OnHelpHitTest(WPARAM, LPARAM) { return 0; }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }

