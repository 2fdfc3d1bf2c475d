/*
 * Builds an up-down control from two Qt tool buttons, with the range, position, base and buddy
 * kept in the widget and not in the control object. Methods reach that state through widgetOf and
 * give a fixed result when there is no such widget. An arrow click goes to Step, which takes up
 * the buddy's text, asks the parent, then stores the new position, writes it to the buddy and
 * sends the scroll messages.
 */
#include "platform/spin.h"

#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdlib>

#include "platform/dialog.h"
#include "platform/qtbridge.h"

namespace {

// Holds the arrows and the control's whole state. The ends of the range may stand either way
// round, so compare a position with them only after sorting.
class SpinWidget : public QWidget {
 public:
  explicit SpinWidget(QWidget* parent, bool horz) : QWidget(parent) {
    auto* lay = horz ? static_cast<QBoxLayout*>(new QHBoxLayout(this)) : new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    up = new QToolButton(this);
    down = new QToolButton(this);
    up->setArrowType(horz ? Qt::RightArrow : Qt::UpArrow);
    down->setArrowType(horz ? Qt::LeftArrow : Qt::DownArrow);
    up->setAutoRepeat(true);
    down->setAutoRepeat(true);
    for (QToolButton* b : {up, down}) {
      b->setFocusPolicy(Qt::NoFocus);
      b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    if (horz) {
      lay->addWidget(down);
      lay->addWidget(up);
    } else {
      lay->addWidget(up);
      lay->addWidget(down);
    }
  }
  QToolButton* up;
  QToolButton* down;
  int lower = 100, upper = 0, pos = 0, base = 10;
  // Kept as a handle, so that IsWindow can tell whether the buddy still exists before it is used.
  HWND buddy = nullptr;
};

SpinWidget* widgetOf(const CWnd* w) { return w ? dynamic_cast<SpinWidget*>(w->GetWidget()) : nullptr; }

// Sorts the ends first: with lower 100 and upper 0, a position of 120 becomes 100.
int clampPos(const SpinWidget* w, int p) {
  const int lo = std::min(w->lower, w->upper), hi = std::max(w->lower, w->upper);
  return std::max(lo, std::min(hi, p));
}

void showInBuddy(const SpinWidget* w, DWORD style) {
  if (!(style & UDS_SETBUDDYINT) || !IsWindow(w->buddy)) return;
  std::string text;
  if (w->base == 16) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%04X", static_cast<unsigned>(w->pos) & 0xFFFFu);
    text = buf;
  } else {
    text = std::to_string(w->pos);
  }
  if (CWnd* b = CWnd::FromHandle(w->buddy)) b->SetWindowText(text);
}

const struct Registrar {
  Registrar() { CSpinButtonCtrl::RegisterControlClass(); }
} registrar;

}  // namespace

void CSpinButtonCtrl::RegisterControlClass() {
  AfxRegisterControlClass(WC_UPDOWN, [] { return new CSpinButtonCtrl; });
}

CSpinButtonCtrl::CSpinButtonCtrl() = default;
CSpinButtonCtrl::~CSpinButtonCtrl() = default;

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_UPDOWN, "", dwStyle, rect, pParentWnd, nID);
}

QWidget* CSpinButtonCtrl::CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) {
  return new SpinWidget(parentWidget, cs.style & UDS_HORZ);
}

void CSpinButtonCtrl::InitWidget() {
  SpinWidget* w = widgetOf(this);
  if (!w) return;
  // The slots hold the handle and look the control up on each click, so no object pointer is kept
  // between clicks.
  const HWND h = m_hWnd;
  auto step = [h](int dir) {
    if (auto* s = dynamic_cast<CSpinButtonCtrl*>(CWnd::FromHandle(h))) s->Step(dir);
  };
  QObject::connect(w->up, &QToolButton::clicked, w, [step] { step(+1); });
  QObject::connect(w->down, &QToolButton::clicked, w, [step] { step(-1); });
}

int CSpinButtonCtrl::OnCreate(LPCREATESTRUCT lpcs) {
  if (CWnd::OnCreate(lpcs) == -1) return -1;
  // The buddy of an auto-buddy control is the window made just before it.
  if ((GetStyle() & UDS_AUTOBUDDY) && GetParent()) {
    // Stays null when this control is the first child, which then gets no buddy.
    CWnd* prev = nullptr;
    for (CWnd* c : GetParent()->GetChildren()) {
      if (c == this) break;
      prev = c;
    }
    if (prev) SetBuddy(prev);
  }
  return 0;
}

void CSpinButtonCtrl::SetRange(short nLower, short nUpper) { SetRange32(nLower, nUpper); }

void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) {
  SpinWidget* w = widgetOf(this);
  if (!w) return;
  w->lower = nLower;
  w->upper = nUpper;
  // A narrower range moves the position at once, 80 becoming 50 for 0 to 50; the buddy's text is
  // left alone.
  w->pos = clampPos(w, w->pos);
}

DWORD CSpinButtonCtrl::GetRange() const {
  SpinWidget* w = widgetOf(this);
  return w ? MAKELONG(static_cast<WORD>(w->upper), static_cast<WORD>(w->lower)) : 0;
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  SpinWidget* w = widgetOf(this);
  lower = w ? w->lower : 0;
  upper = w ? w->upper : 0;
}

int CSpinButtonCtrl::SetPos(int nPos) {
  SpinWidget* w = widgetOf(this);
  if (!w) return 0;
  const int old = w->pos;
  w->pos = clampPos(w, nPos);
  showInBuddy(w, GetStyle());
  return old;
}

int CSpinButtonCtrl::GetPos() const {
  SpinWidget* w = widgetOf(this);
  if (!w) return 0;
  if ((GetStyle() & UDS_SETBUDDYINT) && IsWindow(w->buddy)) {
    const std::string t = CWnd::FromHandle(w->buddy)->GetWindowText();
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(t.c_str(), &end, w->base == 16 ? 16 : 10);
    const bool number = !t.empty() && end && *end == '\0' && errno == 0;
    // Comparing with the uncast v also refuses a number that the cast to int altered. With a last
    // position of 7 the refusal is 0x00010007.
    if (!number || clampPos(w, static_cast<int>(v)) != v) return static_cast<int>(MAKELONG(static_cast<WORD>(w->pos), 1));
    w->pos = static_cast<int>(v);
  }
  return w->pos;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
  SpinWidget* w = widgetOf(this);
  if (!w) return nullptr;
  CWnd* old = CWnd::FromHandle(w->buddy);
  w->buddy = pWndBuddy ? pWndBuddy->m_hWnd : nullptr;
  // Aligned to the buddy: the spin takes the buddy's right (or left) edge.
  const DWORD st = GetStyle();
  if (pWndBuddy && pWndBuddy->GetWidget() && (st & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) {
    QWidget* b = pWndBuddy->GetWidget();
    const QRect g = b->geometry();
    // An existing width is held between 12 and 18, so 40 becomes 18; a widget without a width gets
    // 16.
    const int sw = std::max(12, w->width() > 0 ? std::min(w->width(), 18) : 16);
    if (st & UDS_ALIGNRIGHT) {
      b->setGeometry(g.left(), g.top(), std::max(1, g.width() - sw), g.height());
      // QRect::right() is left + width - 1, hence the + 1: a buddy at 10, 100 wide, with sw 16
      // keeps 10 to 93 and the spin starts at 94.
      w->setGeometry(g.right() - sw + 1, g.top(), sw, g.height());
    } else {
      b->setGeometry(g.left() + sw, g.top(), std::max(1, g.width() - sw), g.height());
      w->setGeometry(g.left(), g.top(), sw, g.height());
    }
  }
  showInBuddy(w, st);
  return old;
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
  SpinWidget* w = widgetOf(this);
  return w ? CWnd::FromHandle(w->buddy) : nullptr;
}

int CSpinButtonCtrl::SetBase(int nBase) {
  SpinWidget* w = widgetOf(this);
  if (!w || (nBase != 10 && nBase != 16)) return 0;
  const int old = w->base;
  w->base = nBase;
  return old;
}

int CSpinButtonCtrl::GetBase() const {
  SpinWidget* w = widgetOf(this);
  return w ? w->base : 10;
}

void CSpinButtonCtrl::Step(int direction) {
  SpinWidget* w = widgetOf(this);
  if (!w || direction == 0) return;
  GetPos();  // take up what was typed into the buddy
  // "Up" runs towards the upper end, whichever way the range goes.
  const int delta = (w->upper >= w->lower ? 1 : -1) * (direction > 0 ? 1 : -1);
  NMUPDOWN nm;
  nm.hdr.code = UDN_DELTAPOS;
  nm.iPos = w->pos;
  nm.iDelta = delta;
  const HWND h = m_hWnd;
  if (vrt::gui::SendNotify(h, nm.hdr) != 0) return;
  // The handler can run other code, even destroy the widget, so the pointer is fetched again
  // before use.
  w = widgetOf(this);
  if (!w) return;
  // Uses nm.iDelta and not delta, so that a change the handler makes to nm counts.
  int next = w->pos + nm.iDelta;
  const int lo = std::min(w->lower, w->upper), hi = std::max(w->lower, w->upper);
  if (GetStyle() & UDS_WRAP) {
    if (next > hi) next = lo;
    if (next < lo) next = hi;
  }
  next = clampPos(w, next);
  // At an end without wrapping, the clamp restores the old position and the parent gets no scroll
  // message.
  if (next == w->pos) return;
  w->pos = next;
  showInBuddy(w, GetStyle());
  if (CWnd* parent = GetParent()) {
    const UINT msg = (GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
    parent->SendMessage(msg, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(next)), reinterpret_cast<LPARAM>(h));
    // The first message may have led to the control's destruction, so the handle is tested before
    // the second.
    if (IsWindow(h)) parent->SendMessage(msg, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(next)), reinterpret_cast<LPARAM>(h));
  }
}
