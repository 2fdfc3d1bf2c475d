/*
 * Implements two kinds of status bar over one Qt widget, PartsBar, which keeps a vector of parts
 * and paints them itself. CStatusBarCtrl gives its parts right edges and places itself against its
 * parent, while CStatusBar gives its panes an id, a style and a width and hands the widget to a
 * QMainWindow parent. The setters fetch the widget through barOf, change its parts and ask for a
 * repaint. Painting, hit testing, tooltips and the rectangle queries all take their layout from
 * partRect, so they agree with each other.
 */
#include "platform/statusbar.h"

#include <QMainWindow>
#include <QPainter>
#include <QStatusBar>
#include <QHelpEvent>
#include <QStyleOption>
#include <QToolTip>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/qtbridge.h"
#include "platform/resource.h"
#include "platform/statusbar_view.h"

using vrt::gui::ToQ;

namespace {

// One struct serves both bars: the control fills edge and type, the frame bar id, style and cx. A
// field the other bar uses stays at its default.
struct Part {
  int edge = -1;  // control bars: right edge, -1 to the border
  UINT id = 0;    // frame bars: pane id
  UINT style = 0;
  int cx = 0;     // frame bars: width
  std::string text;
  int type = 0;
};

// Both bars draw their parts themselves: sunken boxes with a text each.
class PartsBar : public QStatusBar, public vrt::StatusParts {
 public:
  PartsBar(QWidget* parent, bool frameBar) : QStatusBar(parent), frameBar_(frameBar) {
    setSizeGripEnabled(false);
  }

  std::vector<Part> parts;

  int barHeight() const { return fontMetrics().height() + 8; }
  QSize sizeHint() const override { return QSize(200, barHeight()); }
  QSize minimumSizeHint() const override { return QSize(0, barHeight()); }

  // Works the layout out anew on each call, so a resize needs no stored positions updated. An
  // index out of range gives an empty rectangle.
  QRect partRect(int i) const {
    if (i < 0 || i >= static_cast<int>(parts.size())) return {};
    const int w = width();
    int left = 0, right = 0;
    // A part starts where the one before it ends: edges 100, 200 and -1 in a bar 300 wide give 0
    // to 100, 100 to 200 and 200 to 300.
    if (!frameBar_) {
      left = i == 0 ? 0 : edgeOf(i - 1);
      right = edgeOf(i);
    } else {
      // Fixed panes keep their width; the stretching one takes what is left.
      int fixed = 0, stretch = -1;
      // Just the first pane with SBPS_STRETCH stretches; a later one counts as fixed with its own
      // cx. The 2 is the gap after each pane.
      for (size_t k = 0; k < parts.size(); ++k) {
        if ((parts[k].style & SBPS_STRETCH) && stretch < 0)
          stretch = static_cast<int>(k);
        else
          fixed += parts[k].cx + 2;
      }
      // In a bar 300 wide, a stretching pane followed by panes of 30 and 40 has fixed = 74 and
      // rest = 222, so the panes start at 2, 226 and 258. Fixed panes that overfill the bar leave
      // the stretching one no width.
      const int rest = std::max(0, w - 4 - fixed);
      left = 2;
      for (int k = 0; k <= i; ++k) {
        const int cw = k == stretch ? rest : parts[size_t(k)].cx;
        if (k == i) right = left + cw;
        else left += cw + 2;
      }
    }
    // Cuts the part at the bar's border, then keeps right from falling below left, so an edge
    // smaller than the one before gives width zero, not a negative one.
    right = std::max(left, std::min(right, w));
    return QRect(left, 0, right - left, height());
  }

  // Hides QWidget::repaint. update() only schedules a paint, so several changes in a row can share
  // one.
  void repaint() { update(); }

  // textRoom, the painting and GetPartWidthFor must use the same inset, or text that fits would be
  // cut. A part 100 wide leaves 100 - 2 - 6 = 92 for its text.
  static constexpr int kTextInset = 3;
  // The room a part's text has: its box less the border and inset.
  int textRoom(int i) const { return std::max(0, partRect(i).width() - 2 - 2 * kTextInset); }
  int partCount() const override { return static_cast<int>(parts.size()); }
  // This and the next two index the vector unchecked: the caller must pass 0 to partCount() - 1.
  std::string partText(int i) const override { return parts[size_t(i)].text; }
  QString shownText(int i) const override {
    return fontMetrics().elidedText(ToQ(parts[size_t(i)].text), Qt::ElideRight, textRoom(i));
  }
  QString tipOf(int i) const override {
    const QString whole = ToQ(parts[size_t(i)].text);
    return shownText(i) == whole ? QString() : whole;
  }
  // Gives -1 for a point in the gap between two frame panes as well as past the last part.
  int partAt(const QPoint& pos) const {
    for (int i = 0; i < static_cast<int>(parts.size()); ++i)
      if (partRect(i).contains(pos)) return i;
    return -1;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
      const Part& part = parts[size_t(i)];
      // The 2 taken off the right separates neighbouring boxes and is the same 2 that textRoom
      // subtracts.
      const QRect r = partRect(i).adjusted(0, 2, -2, -1);
      if (r.width() <= 0) continue;
      if (!((part.type & SBT_NOBORDERS) || (part.style & SBPS_NOBORDERS))) {
        // Dark lines at the top and left with light ones at the bottom and right make the box look
        // sunken.
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
      }
      p.setPen(palette().color((part.style & SBPS_DISABLED) ? QPalette::Disabled : QPalette::Active,
                               QPalette::WindowText));
      const QRect room = r.adjusted(kTextInset, 0, -kTextInset, 0);
      p.drawText(room, Qt::AlignVCenter | Qt::AlignLeft, shownText(i));
    }
  }
  // A part too narrow for its text shows it cut with an ellipsis and the
  // whole text as its tooltip.
  bool event(QEvent* e) override {
    if (e->type() == QEvent::ToolTip) {
      auto* he = static_cast<QHelpEvent*>(e);
      const int i = partAt(he->pos());
      const QString tip = i >= 0 ? tipOf(i) : QString();
      if (tip.isEmpty()) {
        QToolTip::hideText();
        // An ignored tooltip event can go on to the parent widget, although this handler returns
        // true.
        e->ignore();
      } else {
        // Given the part's rectangle, Qt hides the tip once the mouse leaves that part.
        QToolTip::showText(he->globalPos(), tip, this, partRect(i));
      }
      return true;
    }
    return QStatusBar::event(e);
  }

 private:
  // A negative edge is turned into the current width here and not when it is set, so the part
  // follows a resize.
  int edgeOf(int i) const {
    const int e = parts[size_t(i)].edge;
    return e < 0 ? width() : e;
  }
  bool frameBar_;
};

PartsBar* barOf(const CWnd* w) { return w ? dynamic_cast<PartsBar*>(w->GetWidget()) : nullptr; }

const struct Registrar {
  Registrar() { CStatusBarCtrl::RegisterControlClass(); }
} registrar;

}  // namespace

// ---- CStatusBarCtrl -----------------------------------------------------------

void CStatusBarCtrl::RegisterControlClass() {
  AfxRegisterControlClass(WC_STATUSBAR, [] { return new CStatusBarCtrl; });
}

CStatusBarCtrl::CStatusBarCtrl() = default;
CStatusBarCtrl::~CStatusBarCtrl() = default;

BOOL CStatusBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  if (!CWnd::Create(WC_STATUSBAR, "", dwStyle, rect, pParentWnd, nID)) return FALSE;
  // Replaces the rectangle the caller passed, unless CCS_NORESIZE is set.
  Reposition();
  return TRUE;
}

QWidget* CStatusBarCtrl::CreateWidget(CREATESTRUCT&, QWidget* parentWidget) {
  auto* bar = new PartsBar(parentWidget, false);
  // Starts with one part whose edge is -1, so SetText for pane 0 works before any SetParts and
  // fills the bar.
  bar->parts.resize(1);
  return bar;
}

void CStatusBarCtrl::Reposition() {
  PartsBar* bar = barOf(this);
  if (!bar || (GetStyle() & CCS_NORESIZE)) return;
  QWidget* parent = bar->parentWidget();
  if (!parent) return;
  const int h = bar->barHeight();
  // CCS_BOTTOM (3) contains the bit of CCS_TOP (1), so both bits are masked and compared. A style
  // with neither bit goes to the bottom.
  const bool top = (GetStyle() & CCS_BOTTOM) == CCS_TOP;
  const QRect want(0, top ? 0 : parent->height() - h, parent->width(), h);
  // Setting the geometry can bring a size message, and OnSize calls back here; the comparison ends
  // that round once the bar is in place.
  if (bar->geometry() != want) bar->setGeometry(want);
}

void CStatusBarCtrl::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  Reposition();
}

BOOL CStatusBarCtrl::SetParts(int nParts, const int* pWidths) {
  PartsBar* bar = barOf(this);
  if (!bar || nParts < 1 || nParts > 256 || !pWidths) return FALSE;
  // Parts cut off by a smaller count lose their text; added ones start empty.
  bar->parts.resize(static_cast<size_t>(nParts));
  for (int i = 0; i < nParts; ++i) bar->parts[size_t(i)].edge = pWidths[i];
  bar->repaint();
  return TRUE;
}

int CStatusBarCtrl::GetParts(int nParts, int* pParts) const {
  PartsBar* bar = barOf(this);
  if (!bar) return 0;
  const int n = static_cast<int>(bar->parts.size());
  // A null pParts just asks for the count, which is returned in full even when fewer edges are
  // copied.
  for (int i = 0; pParts && i < std::min(n, nParts); ++i) pParts[i] = bar->parts[size_t(i)].edge;
  return n;
}

BOOL CStatusBarCtrl::SetText(const char* lpszText, int nPane, int nType) {
  PartsBar* bar = barOf(this);
  if (!bar || nPane < 0 || nPane >= static_cast<int>(bar->parts.size())) return FALSE;
  bar->parts[size_t(nPane)].text = lpszText ? lpszText : "";
  // The type is replaced with the text, so a call that leaves it out brings a removed border back.
  bar->parts[size_t(nPane)].type = nType;
  bar->repaint();
  return TRUE;
}

std::string CStatusBarCtrl::GetText(int nPane, int* pType) const {
  PartsBar* bar = barOf(this);
  if (!bar || nPane < 0 || nPane >= static_cast<int>(bar->parts.size())) return {};
  if (pType) *pType = bar->parts[size_t(nPane)].type;
  return bar->parts[size_t(nPane)].text;
}

int CStatusBarCtrl::GetTextLength(int nPane) const { return static_cast<int>(GetText(nPane).size()); }

BOOL CStatusBarCtrl::GetRect(int nPane, RECT* lpRect) const {
  PartsBar* bar = barOf(this);
  if (!bar || !lpRect || nPane < 0 || nPane >= static_cast<int>(bar->parts.size())) return FALSE;
  // QRect::right() is one less than left + width, whereas RECT takes the edge past the last pixel,
  // so the edges are built from width and height.
  const QRect r = bar->partRect(nPane);
  *lpRect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return TRUE;
}

// ---- CStatusBar -----------------------------------------------------------------

namespace {

const char* IndicatorText(UINT id) {
  switch (id) {
    case ID_INDICATOR_CAPS: return "CAP";
    case ID_INDICATOR_NUM: return "NUM";
    case ID_INDICATOR_SCRL: return "SCRL";
    case ID_INDICATOR_EXT: return "EXT";
    default: return nullptr;
  }
}

}  // namespace

CStatusBar::CStatusBar() = default;
CStatusBar::~CStatusBar() = default;

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
  return CWnd::Create(WC_STATUSBAR, "", dwStyle | WS_CHILD, CRect(0, 0, 0, 0), pParentWnd, nID);
}

QWidget* CStatusBar::CreateWidget(CREATESTRUCT&, QWidget* parentWidget) {
  auto* bar = new PartsBar(parentWidget, true);
  // The main window takes ownership of the bar and deletes the one it had before.
  if (auto* mw = qobject_cast<QMainWindow*>(parentWidget)) mw->setStatusBar(bar);
  return bar;
}

BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
  PartsBar* bar = barOf(this);
  if (!bar || nIDCount < 0 || (nIDCount > 0 && !lpIDArray)) return FALSE;
  // Starts from nothing: texts, styles and widths set earlier are lost.
  bar->parts.clear();
  BOOL ok = TRUE;
  const QFontMetrics fm = bar->fontMetrics();
  for (int i = 0; i < nIDCount; ++i) {
    Part p;
    p.id = lpIDArray[i];
    if (p.id == ID_SEPARATOR) {
      // Tests for an empty vector, so only a separator at index 0 stretches and gets the idle
      // message; later ones are 100 wide.
      p.style = bar->parts.empty() ? SBPS_STRETCH | SBPS_NOBORDERS : SBPS_NORMAL;
      p.cx = 100;
      if (bar->parts.empty()) p.text = AfxLoadString(AFX_IDS_IDLEMESSAGE);
    } else if (const char* ind = IndicatorText(p.id)) {
      // The lock states of the keyboard are not known here: shown as off.
      p.cx = fm.horizontalAdvance(ind) + 8;
      p.style = SBPS_DISABLED;
    } else {
      // An unknown id still gets a pane, so that pane indexes keep matching lpIDArray, and only
      // the result reports it.
      p.cx = 60;
      ok = FALSE;
    }
    bar->parts.push_back(std::move(p));
  }
  bar->repaint();
  return ok;
}

int CStatusBar::GetCount() const {
  PartsBar* bar = barOf(this);
  return bar ? static_cast<int>(bar->parts.size()) : 0;
}

int CStatusBar::CommandToIndex(UINT nIDFind) const {
  PartsBar* bar = barOf(this);
  if (!bar) return -1;
  for (size_t i = 0; i < bar->parts.size(); ++i)
    if (bar->parts[i].id == nIDFind) return static_cast<int>(i);
  return -1;
}

// The 0 for a bad index equals ID_SEPARATOR, so the result alone can't tell the two apart.
UINT CStatusBar::GetItemID(int nIndex) const {
  PartsBar* bar = barOf(this);
  if (!bar || nIndex < 0 || nIndex >= static_cast<int>(bar->parts.size())) return 0;
  return bar->parts[size_t(nIndex)].id;
}

BOOL CStatusBar::SetPaneText(int nIndex, const std::string& text, BOOL) {
  PartsBar* bar = barOf(this);
  if (!bar || nIndex < 0 || nIndex >= static_cast<int>(bar->parts.size())) return FALSE;
  bar->parts[size_t(nIndex)].text = text;
  bar->repaint();
  return TRUE;
}

std::string CStatusBar::GetPaneText(int nIndex) const {
  PartsBar* bar = barOf(this);
  if (!bar || nIndex < 0 || nIndex >= static_cast<int>(bar->parts.size())) return {};
  return bar->parts[size_t(nIndex)].text;
}

// Leaves the pane's text as it was. The width has no effect on the pane that stretches.
void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
  PartsBar* bar = barOf(this);
  if (!bar || nIndex < 0 || nIndex >= static_cast<int>(bar->parts.size())) return;
  Part& p = bar->parts[size_t(nIndex)];
  p.id = nID;
  p.style = nStyle;
  p.cx = cxWidth;
  bar->repaint();
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
  PartsBar* bar = barOf(this);
  // Cleared before the check, so a bad index leaves zeros and not the caller's old values.
  nID = 0;
  nStyle = 0;
  cxWidth = 0;
  if (!bar || nIndex < 0 || nIndex >= static_cast<int>(bar->parts.size())) return;
  const Part& p = bar->parts[size_t(nIndex)];
  nID = p.id;
  nStyle = p.style;
  cxWidth = p.cx;
}

void CStatusBar::GetItemRect(int nIndex, RECT* lpRect) const {
  PartsBar* bar = barOf(this);
  if (!lpRect) return;
  const QRect r = bar ? bar->partRect(nIndex) : QRect();
  *lpRect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

int CStatusBarCtrl::GetPartWidthFor(const std::string& text) const {
  PartsBar* bar = barOf(this);
  if (!bar) return 0;
  // Reverses textRoom with one pixel to spare: text 50 wide asks for 59, which leaves it 51.
  return bar->fontMetrics().horizontalAdvance(ToQ(text)) + 2 + 2 * PartsBar::kTextInset + 1;
}
