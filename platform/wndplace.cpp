// Where top-level windows appear and which one is active: the order of
// activation, the window that takes the activation when the active one
// goes, the focus a disabled window keeps, and the placement of a window
// shown for the first time.
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <iterator>
#include <typeinfo>
#include <vector>

#include "platform/app.h"
#include "platform/frame.h"
#include "platform/msgbox.h"
#include "platform/wndimpl.h"

namespace vrt::gui {

namespace {

// Activated windows, the latest last.
std::vector<HWND>& ActivationOrder() {
  static auto* order = new std::vector<HWND>;
  return *order;
}

bool Shown(const WindowRec* r) {
  return r != nullptr && IsTopLevel(r) && r->widget && r->widget->isVisible() && !r->widget->isMinimized();
}

bool OwnedBy(HWND h, HWND owner) {
  for (WindowRec* r = Rec(h); r != nullptr && r->owner != nullptr; r = Rec(r->owner))
    if (r->owner == owner) return true;
  return false;
}

// The control a disabled window had the focus on, kept with the window.
class KeptFocus : public QObject {
 public:
  explicit KeptFocus(QWidget* window) : QObject(window) {}
  QPointer<QWidget> focus;
  // The program asked for the focus there while the control could not take
  // it: it takes it once it can, whatever has the focus meanwhile.
  bool asked = false;
  static KeptFocus* Of(const QWidget* window) {
    if (window == nullptr) return nullptr;
    for (QObject* o : window->children())
      if (auto* k = dynamic_cast<KeptFocus*>(o)) return k;
    return nullptr;
  }
};

}  // namespace

void NoteActivated(HWND h) {
  auto& order = ActivationOrder();
  order.erase(std::remove_if(order.begin(), order.end(), [h](HWND o) { return o == h || Rec(o) == nullptr; }),
              order.end());
  order.push_back(h);
}

HWND ActiveTopLevel() {
  if (QWidget* aw = QApplication::activeWindow()) {
    if (HWND h = HandleOf(aw); h != nullptr && IsTopLevel(Rec(h))) return h;
  }
  const auto& order = ActivationOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (Shown(Rec(*it))) return *it;
  return nullptr;
}

HWND SuccessorOf(HWND h) {
  WindowRec* r = Rec(h);
  if (r == nullptr) return nullptr;
  auto fit = [h](HWND c) {
    WindowRec* cr = Rec(c);
    return c != h && Shown(cr) && cr->widget->isEnabled() && !OwnedBy(c, h);
  };
  // The window that was active before it, when it is still open.
  const auto& order = ActivationOrder();
  const auto at = std::find(order.begin(), order.end(), h);
  if (at != order.begin() && fit(*std::prev(at))) return *std::prev(at);
  // Else its owner.
  for (HWND o = r->owner; o != nullptr; o = Rec(o) != nullptr ? Rec(o)->owner : nullptr)
    if (fit(o)) return o;
  // Else the next window in stacking order: each window activated comes
  // to the top.
  for (auto it = order.rbegin(); it != order.rend(); ++it)
    if (fit(*it)) return *it;
  return nullptr;
}

// ---- boxes ---------------------------------------------------------------------------

namespace {

struct RunningBox {
  HWND box;
  HWND back;  // takes the activation back when the box ends
};

std::vector<RunningBox>& RunningBoxes() {
  static auto* boxes = new std::vector<RunningBox>;
  return *boxes;
}

// The box that has the keys: the innermost one still shown.
HWND InnermostBox() {
  const auto& boxes = RunningBoxes();
  for (auto it = boxes.rbegin(); it != boxes.rend(); ++it) {
    WindowRec* r = Rec(it->box);
    if (r != nullptr && r->widget && r->widget->isVisible()) return it->box;
  }
  return nullptr;
}

// Whether a top-level window is out of use while a box other than itself
// runs; that box then, else null.
HWND BoxOver(HWND h) {
  WindowRec* r = Rec(h);
  if (r == nullptr || !r->widget || OwnEnabled(r->widget->window())) return nullptr;
  const HWND box = InnermostBox();
  return box != h ? box : nullptr;
}

// The box back in front: the windows it came from (its owners, which it
// disabled) above whatever the desktop raised, then the box itself,
// active. Done once the desktop's activation has been handled.
void BringBoxForward(HWND box) {
  QTimer::singleShot(0, qApp, [box] {
    if (InnermostBox() != box) return;
    std::vector<QWidget*> owners;
    for (WindowRec* r = Rec(box); r != nullptr && r->owner != nullptr; r = Rec(r->owner))
      if (QWidget* o = WidgetOf(r->owner)) owners.push_back(o->window());
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
      for (auto it = owners.rbegin(); it != owners.rend(); ++it)
        if ((*it)->isVisible()) (*it)->raise();
    RaiseTop(WidgetOf(box));
  });
}

}  // namespace

void BoxStarted(HWND box, HWND back) { RunningBoxes().push_back({box, back}); }

void BoxEnded(HWND box) {
  auto& boxes = RunningBoxes();
  const auto it = std::find_if(boxes.begin(), boxes.end(), [box](const RunningBox& b) { return b.box == box; });
  if (it == boxes.end()) return;
  const HWND back = it->back;
  boxes.erase(it);
  WindowRec* r = Rec(box);
  if (r == nullptr || !r->widget || !r->widget->isVisible() || ActiveTopLevel() != box) return;
  // The window active before it, else its owner.
  for (HWND to : {back, r->owner}) {
    if (QWidget* w = WidgetOf(to); w != nullptr && w->window()->isVisible()) {
      RaiseTop(w->window());
      return;
    }
  }
}

void WindowActivated(HWND h) {
  if (const HWND box = BoxOver(h)) {
    BringBoxForward(box);
    return;
  }
  NoteActivated(h);
}

void ClickedWhileDisabled(HWND h) {
  WindowRec* r = Rec(h);
  if (r == nullptr || !r->widget) return;
  const HWND box = BoxOver(HandleOf(r->widget->window()));
  if (box == nullptr) return;
  MessageBeep(MB_OK);
  BringBoxForward(box);
}

// ---- focus of a disabled window ------------------------------------------------------

void KeepFocusWhileDisabled(QWidget* window) {
  if (window == nullptr || !window->isWindow()) return;
  QWidget* focus = window->focusWidget();
  if (focus == nullptr) return;
  KeptFocus* k = KeptFocus::Of(window);
  if (k == nullptr) k = new KeptFocus(window);
  k->focus = focus;
  k->asked = false;
}

void AskFocusWhenShown(QWidget* control) {
  QWidget* window = control != nullptr ? control->window() : nullptr;
  if (window == nullptr) return;
  KeptFocus* k = KeptFocus::Of(window);
  if (k == nullptr) k = new KeptFocus(window);
  k->focus = control;
  k->asked = true;
  // The request holds for the handler that made it (a refusal that then
  // shows the field's page); later it is only the focus the window keeps.
  QTimer::singleShot(0, k, [k] { k->asked = false; });
}

void GiveAskedFocusWithin(QWidget* part) {
  QWidget* window = part != nullptr ? part->window() : nullptr;
  KeptFocus* k = KeptFocus::Of(window);
  if (k == nullptr || !k->asked || !k->focus) return;
  QWidget* focus = k->focus;
  if (focus != part && !part->isAncestorOf(focus)) return;
  if (!focus->isVisibleTo(window) || !focus->isEnabled()) return;
  k->focus = nullptr;
  k->asked = false;
  focus->setFocus(Qt::OtherFocusReason);
}

QWidget* KeptFocusOf(QWidget* window) {
  KeptFocus* k = KeptFocus::Of(window);
  return k != nullptr ? k->focus.data() : nullptr;
}

void GiveKeptFocusBack(QWidget* window) {
  KeptFocus* k = KeptFocus::Of(window);
  if (k == nullptr) return;
  QPointer<QWidget> focus = k->focus;
  k->focus = nullptr;
  // Only when nothing took the focus in the meantime; in an inactive window
  // this only marks the control that gets it with the activation.
  QWidget* now = window->focusWidget();
  const bool asked = k->asked;
  k->asked = false;
  if (focus && (asked || now == nullptr || now == window) && focus->window() == window && focus->isVisible() &&
      focus->isEnabled())
    focus->setFocus(asked ? Qt::OtherFocusReason : Qt::ActiveWindowFocusReason);  // kept: back as it was
}

// ---- placement -------------------------------------------------------------------

QMargins FrameMarginsOf(const QWidget* window) {
  auto margins = [](const QWidget* w) {
    const QRect f = w->frameGeometry(), g = w->geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
  };
  if (window != nullptr && window->isVisible()) return margins(window);
  // Not framed yet: as a window framed already, the main window first.
  std::vector<const QWidget*> framed;
  if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetWidget() != nullptr)
    framed.push_back(main->GetWidget()->window());
  for (HWND t : TopLevelHandles())
    if (WindowRec* r = Rec(t); r != nullptr && r->widget) framed.push_back(r->widget);
  for (const QWidget* w : framed)
    if (w != window && w->isVisible() && !margins(w).isNull()) return margins(w);
  // None framed yet: the desktop's title bar is about as high as the style's.
  if (window == nullptr) return {};
  const int edge = 2;
  const int title = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window) + 2 * edge;
  return QMargins(edge, title, edge, edge);
}

QRect AvailableArea(const QWidget* w, const QPoint& near) {
  QScreen* s = QGuiApplication::screenAt(near);
  if (s == nullptr && w != nullptr) s = w->screen();
  if (s == nullptr) s = QGuiApplication::primaryScreen();
  return s != nullptr ? s->availableGeometry() : QRect();
}

namespace {

// The step of a cascade: a title bar's height.
int CascadeStep(const QWidget* w, const QMargins& frame) {
  const int title = frame.top() > 0 ? frame.top() : w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w);
  return std::max(title, 16);
}

bool SameKind(const WindowRec* a, const WindowRec* b) {
  if (a->obj == nullptr || b->obj == nullptr) return a->className == b->className;
  return typeid(*a->obj) == typeid(*b->obj);
}

}  // namespace

void PlaceOnFirstShow(HWND h) {
  WindowRec* r = Rec(h);
  if (r == nullptr || !IsTopLevel(r) || !r->widget || r->widget->isVisible()) return;
  QWidget* w = r->widget;
  if (!w->isWindow() || w->property("vrt_placed").toBool()) return;
  w->setProperty("vrt_placed", true);
  const QMargins frame = FrameMarginsOf(w);
  const bool placed = w->testAttribute(Qt::WA_Moved);
  QWidget* owner = r->owner != nullptr ? WidgetOf(r->owner) : nullptr;
  if (owner != nullptr) owner = owner->window();
  const bool ownerShown = owner != nullptr && owner->isVisible() && !owner->isMinimized();
  const QRect area = AvailableArea(w, ownerShown ? owner->frameGeometry().center() : w->pos());
  if (!area.isValid()) return;

  // As large as fits, frame and all (a window of fixed size keeps it).
  QSize size = w->size();
  const QSize room(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
  if (size.width() > room.width() || size.height() > room.height()) {
    const QSize fitted(std::max(1, std::min(size.width(), room.width())), std::max(1, std::min(size.height(), room.height())));
    if (w->minimumSize() != w->maximumSize() || w->minimumSize().isNull()) {
      w->resize(fitted.expandedTo(w->minimumSize()));
      size = w->size();
    }
  }
  const QSize outer(size.width() + frame.left() + frame.right(), size.height() + frame.top() + frame.bottom());

  QPoint at = w->pos();
  // A frame the program did not place is left where the desktop puts it
  // (made to fit above); any other window the program did not place goes
  // over the middle of its owner, else of the screen.
  const bool desktopPlaces = !placed && dynamic_cast<CFrameWnd*>(r->obj) != nullptr;
  if (!placed && !desktopPlaces) {
    const QRect over = ownerShown ? owner->frameGeometry() : area;
    at = QPoint(over.x() + (over.width() - outer.width()) / 2, over.y() + (over.height() - outer.height()) / 2);
  }
  auto clamp = [&area, &outer](QPoint p) {
    p.setX(std::max(area.left(), std::min(p.x(), area.left() + area.width() - outer.width())));
    p.setY(std::max(area.top(), std::min(p.y(), area.top() + area.height() - outer.height())));
    return p;
  };
  at = clamp(at);
  if (!desktopPlaces) {
    // Never exactly on a window of its kind: on by a title bar, back to
    // the top left of the area once the screen's edge is reached.
    const int step = CascadeStep(w, frame);
    auto taken = [h, r](const QPoint& p) {
      for (HWND o : TopLevelHandles()) {
        WindowRec* orc = Rec(o);
        if (o != h && Shown(orc) && SameKind(orc, r) && orc->widget->pos() == p) return true;
      }
      return false;
    };
    int wraps = 0;
    for (int i = 0; i < 64 && taken(at); ++i) {
      QPoint next = at + QPoint(step, step);
      if (clamp(next) != next) next = area.topLeft() + QPoint(++wraps * step / 4, 0);
      at = clamp(next);
    }
    w->move(at);
  } else if (at != w->pos()) {
    w->move(at);
  }
}

}  // namespace vrt::gui
