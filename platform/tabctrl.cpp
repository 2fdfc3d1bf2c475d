/*
 * Builds a Win32-style tab control on a Qt tab bar. A plain widget holds the bar and draws the
 * frame below it, and two vectors beside the bar keep the parameter and the raw text of each tab
 * under the tab's index, so inserting and deleting must change all three together. Clicks, arrow
 * keys and StepSel first ask the parent through mayChange; the bar's currentChanged signal then
 * reports the new tab. Changes made by code set fromCode around the bar call, which mutes that
 * report. FitSheet lays out the surrounding dialog around its pages.
 */
#include "platform/tabctrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTabBar>
#include <cstring>
#include <vector>

#include "platform/dlglayout.h"
#include "platform/qtbridge.h"
#include "platform/resource.h"

namespace {

// Tabs that ask before they change: a change by the user is offered to the
// parent (TCN_SELCHANGING) and happens only when it does not object.
class TabBar : public QTabBar {
 public:
  explicit TabBar(QWidget* parent) : QTabBar(parent) {
    // The frame is painted by TabWidget, so the bar draws no base line of its own.
    setDrawBase(false);
    setExpanding(false);
    // Dragging something over a tab must not switch it, since that path would not go through
    // mayChange.
    setChangeCurrentOnDrag(false);
  }
  std::function<bool()> mayChange;  // false: keep the current tab

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    const int to = tabAt(e->position().toPoint());
    // Refusing means swallowing the press, so the base class never sees it and the tab stays. A
    // press on the current tab or beside the tabs asks nothing.
    if (e->button() == Qt::LeftButton && to >= 0 && to != currentIndex() && mayChange && !mayChange()) return;
    QTabBar::mousePressEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    // Works out where the key would lead before the base class acts on it. At either end the
    // clamped index equals the current one, so the parent is not asked about a move that cannot
    // happen.
    int to = currentIndex();
    if (e->key() == Qt::Key_Left) to = std::max(0, to - 1);
    if (e->key() == Qt::Key_Right) to = std::min(count() - 1, to + 1);
    if (to != currentIndex() && mayChange && !mayChange()) return;
    QTabBar::keyPressEvent(e);
  }
};

class TabWidget : public QWidget {
 public:
  explicit TabWidget(QWidget* parent) : QWidget(parent), bar(new TabBar(this)) {
    // Focus given to the control goes on to the bar, whose keyPressEvent handles the arrow keys.
    setFocusProxy(bar);
    setFocusPolicy(Qt::TabFocus);
  }
  TabBar* bar;
  // Runs parallel to texts and to the bar's tabs: index i means the same tab in all three.
  std::vector<LPARAM> params;
  std::vector<std::string> texts;  // as given: the bar shows them without mnemonic marks
  // True only while code changes the bar; the currentChanged handler then sends nothing.
  bool fromCode = false;

  // An empty bar has no tab to measure, so the height is estimated from the font: a font 16 high
  // gives 26.
  int barHeight() const { return bar->count() > 0 ? bar->sizeHint().height() : bar->fontMetrics().height() + 10; }
  QRect displayRect() const { return rect().adjusted(4, barHeight() + 2, -4, -4); }

 protected:
  void resizeEvent(QResizeEvent*) override { bar->setGeometry(0, 0, width(), barHeight()); }
  void paintEvent(QPaintEvent*) override {
    QStylePainter p(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    // The frame starts on the bar's last pixel row, so the tabs join it without a gap: a bar 26
    // high covers rows 0 to 25 and the frame begins at 25.
    opt.rect = rect().adjusted(0, barHeight() - 1, 0, 0);
    opt.shape = QTabBar::RoundedNorth;
    opt.tabBarSize = bar->sizeHint();
    p.drawPrimitive(QStyle::PE_FrameTabWidget, opt);
  }
};

// Null for a null window, one without a widget or one with another kind of widget. Callers test
// this first and return their failure value.
TabWidget* widgetOf(const CWnd* w) { return w ? dynamic_cast<TabWidget*>(w->GetWidget()) : nullptr; }

// Its constructor runs during static initialisation, so the control class is registered without an
// explicit call.
const struct Registrar {
  Registrar() { CTabCtrl::RegisterControlClass(); }
} registrar;

}  // namespace

void CTabCtrl::RegisterControlClass() {
  AfxRegisterControlClass(WC_TABCONTROL, [] { return new CTabCtrl; });
}

CTabCtrl::CTabCtrl() = default;
CTabCtrl::~CTabCtrl() = default;

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_TABCONTROL, "", dwStyle, rect, pParentWnd, nID);
}

QWidget* CTabCtrl::CreateWidget(CREATESTRUCT&, QWidget* parentWidget) { return new TabWidget(parentWidget); }

void CTabCtrl::InitWidget() {
  TabWidget* w = widgetOf(this);
  if (!w) return;
  const HWND h = m_hWnd;
  vrt::gui::BindAuxWidget(h, w->bar);
  // The callback captures the handle, not the CTabCtrl pointer. An answer of 0 from the parent
  // permits the change.
  w->bar->mayChange = [h] {
    NMHDR hdr;
    hdr.code = TCN_SELCHANGING;
    return vrt::gui::SendNotify(h, hdr) == 0;
  };
  // The signal comes after the bar has switched, so a parent that calls GetCurSel in its handler
  // gets the new tab. With w as context object, Qt drops the connection when the widget is
  // destroyed.
  QObject::connect(w->bar, &QTabBar::currentChanged, w, [w, h](int) {
    if (w->fromCode) return;
    NMHDR hdr;
    hdr.code = TCN_SELCHANGE;
    vrt::gui::SendNotify(h, hdr);
  });
}

int CTabCtrl::InsertItem(int nItem, const TCITEM* pItem) {
  TabWidget* w = widgetOf(this);
  if (!w || !pItem || nItem < 0) return -1;
  // An index past the end appends: with 3 tabs, nItem 10 becomes 3.
  const int at = std::min(nItem, w->bar->count());
  const QString text = (pItem->mask & TCIF_TEXT) && pItem->pszText ? vrt::gui::DisplayText(pItem->pszText) : QString();
  // The first tab becomes the current one without a word to the parent.
  w->fromCode = true;
  w->bar->insertTab(at, text);
  w->fromCode = false;
  w->params.insert(w->params.begin() + at, (pItem->mask & TCIF_PARAM) ? pItem->lParam : 0);
  w->texts.insert(w->texts.begin() + at, (pItem->mask & TCIF_TEXT) && pItem->pszText ? pItem->pszText : "");
  // The first tab can replace the estimated bar height with the real one, and no resize event
  // comes to apply it.
  w->bar->setGeometry(0, 0, w->width(), w->barHeight());
  return at;
}

int CTabCtrl::InsertItem(int nItem, const char* lpszItem) { return InsertItem(TCIF_TEXT, nItem, lpszItem, -1, 0); }

int CTabCtrl::InsertItem(UINT nMask, int nItem, const char* lpszItem, int nImage, LPARAM lParam) {
  TCITEM it;
  it.mask = nMask;
  // TCITEM also serves GetItem, which writes through pszText, hence the non-const pointer;
  // InsertItem only reads it.
  it.pszText = const_cast<char*>(lpszItem);
  it.iImage = nImage;
  it.lParam = lParam;
  return InsertItem(nItem, &it);
}

BOOL CTabCtrl::DeleteItem(int nItem) {
  TabWidget* w = widgetOf(this);
  if (!w || nItem < 0 || nItem >= w->bar->count()) return FALSE;
  // Removing the current tab makes the bar select another, which must not reach the parent as a
  // user's change.
  w->fromCode = true;
  w->bar->removeTab(nItem);
  w->fromCode = false;
  w->params.erase(w->params.begin() + nItem);
  w->texts.erase(w->texts.begin() + nItem);
  return TRUE;
}

BOOL CTabCtrl::DeleteAllItems() {
  TabWidget* w = widgetOf(this);
  if (!w) return FALSE;
  w->fromCode = true;
  while (w->bar->count() > 0) w->bar->removeTab(0);
  w->fromCode = false;
  w->params.clear();
  w->texts.clear();
  return TRUE;
}

int CTabCtrl::GetItemCount() const {
  TabWidget* w = widgetOf(this);
  return w ? w->bar->count() : 0;
}

// The caller's mask chooses what is filled in. Text goes to the caller's buffer, cut to fit and
// always terminated: "Pages" with cchTextMax 4 gives "Pag".
BOOL CTabCtrl::GetItem(int nItem, TCITEM* pItem) const {
  TabWidget* w = widgetOf(this);
  if (!w || !pItem || nItem < 0 || nItem >= w->bar->count()) return FALSE;
  if (pItem->mask & TCIF_PARAM) pItem->lParam = w->params[size_t(nItem)];
  if ((pItem->mask & TCIF_TEXT) && pItem->pszText && pItem->cchTextMax > 0) {
    const std::string& t = w->texts[size_t(nItem)];
    const size_t n = std::min(t.size(), static_cast<size_t>(pItem->cchTextMax - 1));
    std::memcpy(pItem->pszText, t.data(), n);
    pItem->pszText[n] = '\0';
  }
  return TRUE;
}

BOOL CTabCtrl::SetItem(int nItem, const TCITEM* pItem) {
  TabWidget* w = widgetOf(this);
  if (!w || !pItem || nItem < 0 || nItem >= w->bar->count()) return FALSE;
  if (pItem->mask & TCIF_PARAM) w->params[size_t(nItem)] = pItem->lParam;
  if ((pItem->mask & TCIF_TEXT) && pItem->pszText) {
    w->texts[size_t(nItem)] = pItem->pszText;
    w->bar->setTabText(nItem, vrt::gui::DisplayText(pItem->pszText));
  }
  return TRUE;
}

std::string CTabCtrl::GetItemText(int nItem) const {
  TabWidget* w = widgetOf(this);
  if (!w || nItem < 0 || nItem >= w->bar->count()) return {};
  return w->texts[size_t(nItem)];
}

LPARAM CTabCtrl::GetItemParam(int nItem) const {
  TabWidget* w = widgetOf(this);
  if (!w || nItem < 0 || nItem >= w->bar->count()) return 0;
  return w->params[size_t(nItem)];
}

int CTabCtrl::GetCurSel() const {
  TabWidget* w = widgetOf(this);
  return w ? w->bar->currentIndex() : -1;
}

// Does not consult mayChange, so the parent cannot refuse. An index out of range returns -1 and
// leaves the selection alone.
int CTabCtrl::SetCurSel(int nItem) {
  TabWidget* w = widgetOf(this);
  if (!w || nItem < 0 || nItem >= w->bar->count()) return -1;
  const int old = w->bar->currentIndex();
  w->fromCode = true;
  w->bar->setCurrentIndex(nItem);
  w->fromCode = false;
  return old;
}

int CTabCtrl::GetCurFocus() const { return GetCurSel(); }

void CTabCtrl::SetCurFocus(int nItem) { SetCurSel(nItem); }

BOOL CTabCtrl::GetItemRect(int nItem, RECT* lpRect) const {
  TabWidget* w = widgetOf(this);
  if (!w || !lpRect || nItem < 0 || nItem >= w->bar->count()) return FALSE;
  // The bar reports its own coordinates; adding its position gives the control's. Right and bottom
  // are exclusive: left 10 and width 50 give 60, where QRect::right() would say 59.
  const QRect r = w->bar->tabRect(nItem).translated(w->bar->pos());
  *lpRect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  return TRUE;
}

void CTabCtrl::AdjustRect(BOOL bLarger, RECT* lpRect) const {
  TabWidget* w = widgetOf(this);
  if (!w || !lpRect) return;
  // With a bar 26 high, top is 28: shrinking (0, 0, 200, 100) gives (4, 28, 196, 96), and
  // enlarging that gives the first rectangle back.
  const int top = w->barHeight() + 2;
  if (bLarger) {
    lpRect->left -= 4;
    lpRect->right += 4;
    lpRect->top -= top;
    lpRect->bottom += 4;
  } else {
    lpRect->left += 4;
    lpRect->right -= 4;
    lpRect->top += top;
    lpRect->bottom -= 4;
  }
}

int CTabCtrl::HitTest(TCHITTESTINFO* pInfo) const {
  TabWidget* w = widgetOf(this);
  if (!w || !pInfo) return -1;
  const int i = w->bar->tabAt(w->bar->mapFrom(w, QPoint(pInfo->pt.x, pInfo->pt.y)));
  pInfo->flags = i >= 0 ? TCHT_ONITEM : TCHT_NOWHERE;
  return i;
}

BOOL CTabCtrl::StepSel(int delta) {
  TabWidget* w = widgetOf(this);
  if (!w || w->bar->count() < 2) return FALSE;
  const int n = w->bar->count();
  // The remainder of a negative number is negative in C++, so n is added before the second one:
  // from tab 0 of 3, delta -1 gives -1, then 2.
  const int to = ((w->bar->currentIndex() + delta) % n + n) % n;
  if (w->bar->mayChange && !w->bar->mayChange()) return FALSE;
  w->bar->setCurrentIndex(to);  // TCN_SELCHANGE
  // The parent's handler runs inside setCurrentIndex and may have selected yet another tab, so the
  // result is checked.
  return w->bar->currentIndex() == to;
}

void CTabCtrl::FitSheet(const std::vector<CWnd*>& pages) {
  using vrt::gui::kSheetPageMargin;
  TabWidget* w = widgetOf(this);
  CWnd* sheet = GetParent();
  if (!w || sheet == nullptr) return;
  // The sheet's client area (below a menu bar when it has one).
  QWidget* sw = w->parentWidget();
  if (sw == nullptr) return;
  const QRect tab = w->geometry();
  int right = 0, bottom = 0;
  for (CWnd* p : pages) {
    const QWidget* pw = p != nullptr ? p->GetWidget() : nullptr;
    if (pw == nullptr) continue;
    // QRect::right() is the last pixel inside, so 1 is added to get the edge: a page at x 10, 300
    // wide, ends at 310 before the margin.
    right = std::max(right, pw->geometry().right() + 1 + kSheetPageMargin);
    bottom = std::max(bottom, pw->geometry().bottom() + 1 + kSheetPageMargin);
  }
  if (right == 0) return;
  // Every tab in one row: none hides behind scroll arrows.
  right = std::max(right, tab.left() + w->bar->sizeHint().width() + 4);
  // How far the tab control's bottom edge moves; negative when it shrinks.
  const int dy = bottom - (tab.bottom() + 1);

  // The sheet as wide as the tab control, its push buttons and its caption.
  const QSize old = sw->size();
  int buttonsLeft = old.width();
  std::vector<QWidget*> below;
  for (QObject* o : sw->children()) {
    auto* c = qobject_cast<QWidget*>(o);
    if (c == nullptr || c == w || c->isWindow()) continue;
    bool isPage = false;
    for (CWnd* p : pages) isPage = isPage || (p != nullptr && p->GetWidget() == c);
    // Pages are sized separately, and controls that start above the tab control's bottom edge keep
    // their place.
    if (isPage || c->y() < tab.bottom()) continue;
    below.push_back(c);
    buttonsLeft = std::min(buttonsLeft, c->x());
  }
  const int margin = vrt::gui::kDialogMargin;
  int width = right + margin;
  // Room for the buttons with a margin on their left: an old width of 400, leftmost button at 250
  // and margin 10 need 160. The later move by dx = -240 puts that button at 10.
  if (!below.empty()) width = std::max(width, old.width() - (buttonsLeft - margin));
  if ((sheet->GetStyle() & WS_CHILD) == 0 && !sheet->GetWindowText().empty())
    width = std::max(width, vrt::gui::CaptionWidth(sheet->GetWindowText()));
  const int dx = width - old.width();

  // The tab control spans the sheet; what stood below it follows its
  // bottom edge and the sheet's right one.
  right = width - margin;
  w->setGeometry(tab.left(), tab.top(), right - tab.left(), bottom - tab.top());
  // Qt holds back the resize event of a hidden widget until it is shown, so the bar is placed here
  // at once.
  w->bar->setGeometry(0, 0, w->width(), w->barHeight());
  for (QWidget* c : below) c->move(c->x() + dx, c->y() + dy);
  // Each page fills the tab control's width: its fields run to its edge.
  for (CWnd* p : pages) {
    QWidget* pw = p != nullptr ? p->GetWidget() : nullptr;
    if (pw == nullptr) continue;
    const int grow = right - kSheetPageMargin - (pw->geometry().right() + 1);
    // Pages are only widened, never narrowed.
    if (grow <= 0) continue;
    vrt::gui::WidenLaidOut(pw, grow);
    p->MoveWindow(pw->x(), pw->y(), pw->width() + grow, pw->height());
  }
  // Tested only after the pages were widened, since they may need it even when the sheet keeps its
  // size.
  if (dx == 0 && dy == 0) return;
  RECT r;
  sheet->GetWindowRect(&r);
  // The window rectangle includes frame and caption, which do not change, so the client area's
  // differences are simply added to it.
  sheet->MoveWindow(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right - r.left) + dx,
                    static_cast<int>(r.bottom - r.top) + dy);
}

// ---- CPropertyPage ------------------------------------------------------------

CPropertyPage::CPropertyPage() = default;

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CDialog(nIDTemplate) {
  // Without a caption id the caption stays empty.
  if (nIDCaption) m_strCaption = AfxLoadString(nIDCaption);
}

CPropertyPage::~CPropertyPage() = default;
