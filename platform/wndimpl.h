// Internal to the window layer: the handle table and the input road.
#pragma once

#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/qtbridge.h"

class QKeyEvent;

namespace vrt::gui {

struct WindowRec {
  HWND h = nullptr;
  QPointer<QWidget> widget;
  // A window with a menu bar of its own (not a frame): the area below the
  // bar that holds the child windows; its origin is the client origin.
  QPointer<QWidget> client;
  CWnd* obj = nullptr;
  std::unique_ptr<CWnd> owned;  // object the layer made (template controls)
  HWND parent = nullptr;        // child windows
  HWND owner = nullptr;         // owned top-level windows
  std::vector<HWND> children;   // creation (tab) order
  int id = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  std::string className;
  std::string text;  // the window text in the layer's form ("&" mnemonics kept)
  bool destroying = false;
  bool paintMessages = false;
  bool redrawOff = false;
  // The parts a control class keeps with its widget (null: none known),
  // and the class they are of (the address of a tag of that class): found
  // from here without a look at the widget, as a long list asks for them
  // for every row it changes. The parts clear them when they go.
  void* parts = nullptr;
  const void* partsKind = nullptr;
};

// The record of a handle (null: no such window). The windows found last
// are kept at hand, by handle: a list telling its parent of every row it
// selects asks for the same two windows again and again.
struct RecentRec {
  std::uintptr_t key = 0;
  WindowRec* rec = nullptr;
};
inline constexpr std::size_t kRecentRecs = 8;
extern RecentRec g_recentRecs[kRecentRecs];
WindowRec* FindRec(HWND h);  // the table's search
// The record of a handle when it is among those found last, else null
// (with no search: for a road that calls nothing). The null handle finds
// an empty entry.
inline WindowRec* RecAtHand(HWND h) {
  const auto key = reinterpret_cast<std::uintptr_t>(h);
  const RecentRec& e = g_recentRecs[key % kRecentRecs];
  return e.key == key ? e.rec : nullptr;
}
// The list control asked for last: its handle (as a key), record and
// parts. A list selecting every row, and its parent counting the
// selection as it hears of each, ask for the same list twice per row.
// Kept by the list's code; forgotten with the windows found last, and by
// the parts when they go. The key of no handle: none.
struct ListAtHand {
  std::uintptr_t key = ~std::uintptr_t{0};
  WindowRec* rec = nullptr;
  void* parts = nullptr;
};
extern ListAtHand g_listAtHand;
inline WindowRec* Rec(HWND h) {
  WindowRec* r = RecAtHand(h);
  return r != nullptr ? r : FindRec(h);
}
WindowRec* RecOf(const CWnd* obj);
// The widget that holds the window's child windows (the client area).
inline QWidget* ClientWidget(const WindowRec* r) {
  return r == nullptr ? nullptr : r->client ? r->client.data() : r->widget.data();
}
// The size of the client area for a given size of the window: less the
// menu bar when there is one.
inline QSize ClientSize(const WindowRec* r, QSize window) {
  if (r != nullptr && r->client) window.setHeight(std::max(0, window.height() - r->client->y()));
  return window;
}
bool IsTopLevel(const WindowRec* r);
// Top-level windows alive, in creation order.
std::vector<HWND> TopLevelHandles();
void MoveToTopOrder(HWND h);
// SendMessage to the bound object.
LRESULT Dispatch(HWND h, UINT msg, WPARAM w, LPARAM l);
// The window a control's notifications go to: its parent, else its owner
// (null: none).
inline HWND NotifyTarget(const WindowRec* r) { return r->parent ? r->parent : r->owner; }
// SendNotify for the record of the control (null: no such window); inline
// for a control that tells its parent of many changes in a row.
inline LRESULT SendNotifyFrom(const WindowRec* r, HWND hCtl, NMHDR& hdr) {
  if (r == nullptr) return 0;
  hdr.hwndFrom = hCtl;
  hdr.idFrom = static_cast<UINT_PTR>(r->id);
  const HWND target = NotifyTarget(r);
  if (target == nullptr) return 0;
  return NotifyTo(target, r, hdr);
}
// Whether a control of the top-level dialog that holds h answers Alt and
// the letter or digit vk: the desktop gives a dialog's controls their
// letters before the dialog's menu bar.
bool DialogTakesMnemonic(HWND h, UINT vk);
// Called when a widget becomes a window (filter, property).
void InstallFilter(QWidget* w, HWND h);
// Walks PreTranslateMessage from the target up to its top-level window and
// then the application; true when consumed.
bool PreTranslateInput(MSG& msg);
// Sends an input message as a key or mouse event would: pre-translation,
// then dispatch. Returns true when the widget should not see the event.
bool RouteInput(MSG& msg);

// The input event being handled (nullptr outside input handling).
struct InputFrame {
  QKeyEvent* key = nullptr;
  HWND target = nullptr;
  UINT modifiers = 0;  // FSHIFT | FCONTROL | FALT
  // A character the keyboard layout makes with AltGr (also reported as
  // Ctrl+Alt): text, typed as any other.
  bool altGr = false;
  bool passToWidget = false;
};
// Whether the key being handled types its text: no Ctrl or Alt with it,
// or the AltGr of the layout.
inline bool TypesText(const InputFrame& f) { return (f.modifiers & (FCONTROL | FALT)) == 0 || f.altGr; }
InputFrame* CurrentInput();

// Objects whose deletion must wait until no handler runs.
void DeferDelete(std::unique_ptr<CWnd> obj);
void CollectGarbage();
int DispatchDepth();

// Posted messages not yet delivered (pump).
int PendingPosts();
// While held (counted), posted messages that come due are kept back, and
// queued again in their order on the last release: a loop that must not
// start new work (a wait for the server) pumps under a hold.
void HoldPostedMessages();
void ReleasePostedMessages();
// The program's message loop (CWinApp::Run) marks itself running for as
// long as it runs: a WM_QUIT is meant for it alone. A quit that arrives
// while it runs ends it, with any modal loop running inside it (each such
// dialog returns -1); a quit that arrives while it does not run (pumped by
// hand, or taken by a modal loop of its own) is dropped, so it can never
// end a later, unrelated modal loop.
class MainLoopScope {
 public:
  MainLoopScope();
  ~MainLoopScope();
  MainLoopScope(const MainLoopScope&) = delete;
  MainLoopScope& operator=(const MainLoopScope&) = delete;
};
// Widgets whose deletion is scheduled (pump).
int PendingWidgetDeletes();

// Another program destroyed the window of a top-level widget of ours on
// the display (an X client's XDestroyWindow): nothing of it shows any more,
// and the toolkit would go on holding it. A window of the layer gets
// kMsgGoneFromDisplay, posted (it runs in order with the other posted work,
// after a wait for the server; a box modal to the whole program, which
// takes the input during such a wait, gets it at once): it closes in the
// program's books as if it had been closed, without a question, a modal
// dialog or message box first ending as Escape ends it, a box modal to the
// whole program cancelled. A window of the toolkit's own (the help window,
// a menu, a list's drop-down, a tip) is closed as Escape closes it, and
// gets a new window on the display when it shows again.
void WindowGoneFromDisplay(QWidget* window);
constexpr UINT kMsgGoneFromDisplay = 0x0390;

// WM_PASTE with wParam kPasteGiven pastes the QString at lParam instead of
// the clipboard: text brought whole another way (an input method's commit,
// a drop, the selection's middle click; the test driver's paste).
constexpr WPARAM kPasteGiven = 0x5650;

// Changes made by the layer itself, which the widget's change signals must
// not report (the layer notifies on its own), are made inside a Quiet.
// Quiets nest; a widget is quiet until its outermost one ends. (The
// widgets are kept in a short list of the layer's own rather than in a
// property of the widget, which would be looked up by name on every
// change: a list box filled item by item makes one per item.)
inline std::vector<const QWidget*>& QuietWidgets() {
  static std::vector<const QWidget*> widgets;
  return widgets;
}
struct Quiet {
  explicit Quiet(QWidget* w) : widget(w) {
    if (widget) QuietWidgets().push_back(widget);
  }
  ~Quiet() {
    if (!widget) return;
    std::vector<const QWidget*>& ws = QuietWidgets();
    const auto last = std::find(ws.rbegin(), ws.rend(), widget);
    if (last != ws.rend()) ws.erase(std::next(last).base());
  }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;
  QWidget* widget;
};
inline bool IsQuiet(const QWidget* w) {
  const std::vector<const QWidget*>& ws = QuietWidgets();
  return w != nullptr && std::find(ws.begin(), ws.end(), w) != ws.end();
}

// The widget of a window that lives inside another window's area (an MDI
// child frame) rather than being a window of the toolkit: it keeps a show
// state, a normal rectangle and an activation of its own, which the CWnd
// state and placement functions ask it for.
class InnerWindow {
 public:
  virtual ~InnerWindow() = default;
  // SW_* command; minimise, maximise and restore stay inside the area.
  virtual void ShowState(int nCmdShow) = 0;
  // The rectangle the window has when neither minimised nor maximised.
  virtual QRect NormalRect() const = 0;
  // Sets the normal rectangle (when given) and then the show state.
  virtual void Place(const QRect* normal, int nCmdShow) = 0;
  // Brings the window to the top of its area and makes it the active one.
  virtual void Activate() = 0;
};
inline InnerWindow* InnerWindowOf(QWidget* w) { return dynamic_cast<InnerWindow*>(w); }

// Brings a top-level window to the front and activates it (the offscreen
// platform has no stacking: there only activation counts).
void RaiseTop(QWidget* w);

// Activation. The top-level windows are remembered in the order they were
// last activated. When the active one is hidden or destroyed, the
// activation goes on as the desktop passes it: to the window that was
// active before it when that is still open, else to its owner, else to
// the next window in stacking order (null: none fit to take it); it passes
// before the window goes, so the desktop never picks one of its own.
void NoteActivated(HWND h);
HWND ActiveTopLevel();  // the active window, else the last activated one still shown
HWND SuccessorOf(HWND h);
// Boxes (modal dialogs and message boxes) while they run, the innermost
// last. A window a box has taken out of use (disabled) is never the active
// one: when the desktop activates it (a click on it, the window switcher),
// the innermost box comes back to the front, above the windows it came
// from, and keeps the keys; a click on it also beeps. A box that ends
// while it is active gives the activation to `back` before it is hidden,
// so the desktop never activates a window of its own choice meanwhile.
void BoxStarted(HWND box, HWND back);
void BoxEnded(HWND box);  // before it is hidden; again (nothing) once its loop returns
void WindowActivated(HWND h);       // the desktop activated a top-level window
void ClickedWhileDisabled(HWND h);  // a mouse button went down on a disabled window
// A window taken out of use (disabled) keeps the control that had its
// focus, and gives it the focus back when it is enabled again: the toolkit
// forgets the focus of a disabled window.
void KeepFocusWhileDisabled(QWidget* window);
void GiveKeptFocusBack(QWidget* window);
QWidget* KeptFocusOf(QWidget* window);
// The focus given to a control that cannot take it yet (on a hidden or
// disabled page, in a disabled window) is kept as asked for: the control
// takes it when the part holding it is shown and enabled again.
void AskFocusWhenShown(QWidget* control);
void GiveAskedFocusWithin(QWidget* part);

// Placement of a top-level window shown for the first time: within the
// available area of its screen, frame and all (a window too large for it
// is made smaller where it can be); one the program did not place itself
// is centred on its owner (else on the screen) and moved on by a title
// bar's height while a window of its kind stands exactly there.
void PlaceOnFirstShow(HWND h);
// The margins the desktop's frame adds around a top-level window: its own
// once it is shown, else those of a window framed already (the main window
// first), else a guess from the style's title bar.
QMargins FrameMarginsOf(const QWidget* window);
// The available area (the screen less the desktop's panels) of the screen
// at a point, else of the window's screen, else of the primary screen.
QRect AvailableArea(const QWidget* w, const QPoint& near);

// Focus helpers.
QWidget* FocusWidget();
// Enabled as a window of its own (not counting disabled ancestors).
bool OwnEnabled(const QWidget* w);

}  // namespace vrt::gui
