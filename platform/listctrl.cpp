#include "platform/listctrl.h"

#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <cstring>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "platform/combobox.h"
#include "platform/dialog.h"
#include "platform/imagelist.h"
#include "platform/listctrl_view.h"
#include "platform/qtbridge.h"
#include "platform/spin.h"
#include "platform/statusbar.h"
#include "platform/tabctrl.h"
#include "platform/treectrl.h"
#include "platform/typeahead.h"
#include "platform/wndimpl.h"

using vrt::gui::FromQ;
using vrt::gui::ToQ;

namespace {

// What a list control keeps with its widget, so that it survives the
// window being bound to another object (SubclassDlgItem, DDX_Control).
struct ListParts : vrt::ListTextSource {
  ListParts() : model(core, *this) {}
  vrt::ListCore core;
  vrt::ListModel model;
  HWND hwnd = nullptr;
  CImageList* normal = nullptr;
  CImageList* small = nullptr;
  CImageList* stateImages = nullptr;
  vrt::gui::TypeAhead typeAhead;

  QString cellText(int item, int sub) override;
  QPixmap itemImage(int item) override;
  std::string textOf(int item, int sub);
};

// The parts come first, so they exist before the view is given them.
class ListWidget final : public ListParts, public vrt::ListView {
 public:
  explicit ListWidget(QWidget* parent) : ListView(core, ListParts::model, parent) {}
  ~ListWidget() override;
  vrt::ListModel& model() { return ListParts::model; }
};

// The tag of a list's parts in its window's record.
const char kListPartsTag = 0;

ListWidget::~ListWidget() {
  vrt::gui::WindowRec* r = vrt::gui::Rec(hwnd);
  if (r != nullptr && r->parts == this) {
    r->parts = nullptr;
    r->partsKind = nullptr;
  }
  if (vrt::gui::g_listAtHand.parts == this) vrt::gui::g_listAtHand = vrt::gui::ListAtHand{};
}

std::string ListParts::textOf(int item, int sub) {
  if (!core.valid(item) || sub < 0) return {};
  if (!core.isCallbackText(item, sub)) return core.storedText(item, sub);
  if (!IsWindow(hwnd)) return {};
  char buf[520] = {};
  NMLVDISPINFO di;
  di.hdr.code = LVN_GETDISPINFO;
  di.item.mask = LVIF_TEXT;
  di.item.iItem = item;
  di.item.iSubItem = sub;
  di.item.pszText = buf;
  di.item.cchTextMax = static_cast<int>(sizeof buf);
  di.item.lParam = core.item(item).data;
  vrt::gui::SendNotify(hwnd, di.hdr);
  // The parent either filled the buffer or pointed at its own text.
  const char* t = di.item.pszText;
  if (!t || t == LPSTR_TEXTCALLBACK) return {};
  if (t == buf) return std::string(buf, strnlen(buf, sizeof buf));
  return std::string(t);
}

QString ListParts::cellText(int item, int sub) { return ToQ(textOf(item, sub)); }

QPixmap ListParts::itemImage(int item) {
  if (!core.valid(item)) return {};
  CImageList* list = small ? small : normal;
  return list ? list->pixmap(core.item(item).image) : QPixmap();
}

// The list widget of a window record, found from its widget.
[[gnu::noinline]] ListWidget* findWidgetOfRec(vrt::gui::WindowRec* r) {
  QWidget* q = r ? r->widget.data() : nullptr;
  if (q == nullptr) return nullptr;
  // ListWidget is known to this file alone, so its type has one type_info
  // object: the addresses tell.
  if (&typeid(*q) != &typeid(ListWidget)) return nullptr;
  auto* w = static_cast<ListWidget*>(q);
  // Kept in the record once the widget knows its window (it then clears
  // the record's parts when it goes).
  if (w->hwnd == r->h) {
    r->parts = w;
    r->partsKind = &kListPartsTag;
  }
  return w;
}

// The list widget a window record keeps at hand, or nullptr (with no call:
// for the roads that pass once per row of a Select All).
inline ListWidget* widgetAtHand(const vrt::gui::WindowRec* r) {
  if (r == nullptr || r->partsKind != &kListPartsTag) return nullptr;
  auto* w = static_cast<ListWidget*>(r->parts);
  if (w == nullptr) __builtin_unreachable();  // the tag is kept with a widget only
  return w;
}

// The list widget and record of a handle, from the list at hand or else
// from the windows found last (the list found is then the one at hand);
// nullptr when neither has it. No call is made.
inline ListWidget* listOfHandleAtHand(HWND h, vrt::gui::WindowRec*& r) {
  const auto key = reinterpret_cast<std::uintptr_t>(h);
  if (const vrt::gui::ListAtHand& a = vrt::gui::g_listAtHand; key == a.key) {
    r = a.rec;
    auto* w = static_cast<ListWidget*>(a.parts);
    if (w == nullptr) __builtin_unreachable();  // a list is kept at hand with its parts only
    return w;
  }
  r = vrt::gui::RecAtHand(h);
  ListWidget* w = widgetAtHand(r);
  if (w != nullptr) vrt::gui::g_listAtHand = {key, r, w};
  return w;
}

// The list widget of a window record, or nullptr.
inline ListWidget* widgetOfRec(vrt::gui::WindowRec* r) {
  if (ListWidget* w = widgetAtHand(r)) return w;
  return findWidgetOfRec(r);
}

inline ListWidget* widgetOf(const CWnd* w) { return w ? widgetOfRec(vrt::gui::Rec(w->m_hWnd)) : nullptr; }

// What the list does on a change of state: the view repaints the row (or
// the whole list), and the parent hears of it. `r` is the record of `h`.
inline void tellChange(ListWidget* w, HWND h, const vrt::gui::WindowRec* r, const vrt::ListStateChange& ch) {
  if (ch.item >= 0)
    w->model().rowChanged(ch.item);
  else
    w->viewport()->update();
  if (r == nullptr) return;  // no such window
  vrt::gui::NotifyItemStateChanged(r, h, ch.item, ch.oldState, ch.newState,
                                   w->core.valid(ch.item) ? w->core.item(ch.item).data : 0);
}

// Deselects every item but one.
void deselectAllBut(vrt::ListCore& core, int item) {
  for (int k = core.nextWithState(-1, vrt::kLvisSelected); k != -1; k = core.nextWithState(k, vrt::kLvisSelected))
    if (k != item) core.setState(k, 0, vrt::kLvisSelected);
}

QPoint toViewport(ListWidget* w, CPoint pt) {
  return w->viewport()->mapFrom(w, QPoint(pt.x, pt.y));
}

const struct Registrar {
  Registrar() { CListCtrl::RegisterControlClass(); }
} registrar;

}  // namespace

void InitCommonControls() {
  CListCtrl::RegisterControlClass();
  CTreeCtrl::RegisterControlClass();
  CTabCtrl::RegisterControlClass();
  CComboBox::RegisterControlClass();
  CSpinButtonCtrl::RegisterControlClass();
  CStatusBarCtrl::RegisterControlClass();
}

void CListCtrl::RegisterControlClass() {
  AfxRegisterControlClass(WC_LISTVIEW, [] { return new CListCtrl; });
}

CListCtrl::CListCtrl() = default;
CListCtrl::~CListCtrl() = default;

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_LISTVIEW, "", dwStyle, rect, pParentWnd, nID);
}

QWidget* CListCtrl::CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* w = new ListWidget(parentWidget);
  w->setShowSelectionAlways(cs.style & LVS_SHOWSELALWAYS);
  if (cs.style & LVS_NOCOLUMNHEADER) w->header()->hide();
  if (cs.style & LVS_NOSORTHEADER) w->header()->setSectionsClickable(false);
  if (cs.style & WS_BORDER) w->setFrameShape(QFrame::StyledPanel);
  return w;
}

void CListCtrl::InitWidget() {
  ListWidget* w = widgetOf(this);
  if (!w) return;
  const HWND h = m_hWnd;
  const bool single = GetStyle() & LVS_SINGLESEL;
  w->hwnd = h;
  w->core.setChangeSink([w, h](const vrt::ListStateChange& ch) { tellChange(w, h, vrt::gui::Rec(h), ch); });
  auto activate = [h](UINT code, int item) {
    NMITEMACTIVATE nm;
    nm.hdr.code = code;
    nm.iItem = item;
    vrt::gui::SendNotify(h, nm.hdr);
  };
  w->hooks.click = [w, single, activate](int item, Qt::KeyboardModifiers mods) {
    const bool ctrl = !single && (mods & Qt::ControlModifier);
    const bool shift = !single && (mods & Qt::ShiftModifier);
    w->core.userClick(item, ctrl, shift);
    activate(NM_CLICK, item);
  };
  w->hooks.doubleClick = [activate](int item) { activate(NM_DBLCLK, item); };
  w->hooks.rightClick = [activate](int item) { activate(NM_RCLICK, item); };
  w->hooks.columnClick = [h](int col) {
    NMLISTVIEW nm;
    nm.hdr.code = LVN_COLUMNCLICK;
    nm.iItem = -1;
    nm.iSubItem = col;
    vrt::gui::SendNotify(h, nm.hdr);
  };
  // A typed character goes to the next item whose label begins with it and
  // what was typed just before; the item is selected as by an arrow key.
  w->hooks.otherKey = [w](int key, Qt::KeyboardModifiers mods) {
    if ((mods & (Qt::ControlModifier | Qt::AltModifier)) || key < ' ' || key > 0xFF) return false;
    const std::string typed = FromQ(QString(QChar(static_cast<char16_t>(key))));
    const std::uint64_t now = vrt::gui::TypeAheadNow();
    if (typed.size() != 1 || !w->typeAhead.Takes(typed[0], now)) return false;
    const int to = w->typeAhead.Key(typed[0], now, w->core.size(), w->core.focused(),
                                    [w](int i) { return w->textOf(i, 0); });
    if (to >= 0) {
      w->core.userMoveFocus(to, false, false);
      w->ensureItemVisible(to);
      w->viewport()->update();
    }
    return true;
  };
  // Every key is told to the parent before the list uses it.
  w->hooks.keyNotify = [h](int qtKey) {
    NMLVKEYDOWN nm;
    nm.hdr.code = LVN_KEYDOWN;
    nm.wVKey = static_cast<WORD>(vrt::gui::VkFromQtKey(qtKey));
    vrt::gui::SendNotify(h, nm.hdr);
  };
  w->hooks.focusChange = [h](bool gained) {
    NMHDR hdr;
    hdr.code = gained ? NM_SETFOCUS : NM_KILLFOCUS;
    vrt::gui::SendNotify(h, hdr);
  };
  w->setSingleSelection(single);
}

// ---- columns ---------------------------------------------------------------

int ScaleColumnWidth(int cx) {
  // The system font's dialog units: a quarter of its average character
  // width, which was 6 pixels.
  constexpr int kSystemAverage = 6;
  if (cx <= 0) return cx;
  // Four dialog units of the font, measured once per font (a window sets
  // every column's width): DluX(4 * cx) is cx times as many.
  static QString measured;  // the font's key
  static int four = -1;
  if (QString font = QApplication::font().key(); four < 0 || font != measured) {
    four = vrt::gui::DluX(4);
    measured = std::move(font);
  }
  return (cx * four + kSystemAverage / 2) / kSystemAverage;
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
  ListWidget* w = widgetOf(this);
  if (!w || !pColumn || nCol < 0) return -1;
  vrt::ListColumn c;
  if ((pColumn->mask & LVCF_TEXT) && pColumn->pszText && pColumn->pszText != LPSTR_TEXTCALLBACK)
    c.heading = pColumn->pszText;
  if (pColumn->mask & LVCF_FMT) c.format = pColumn->fmt & 3;
  // The first column is always left-aligned.
  if (nCol == 0) c.format = LVCFMT_LEFT;
  c.width = (pColumn->mask & LVCF_WIDTH) ? pColumn->cx : 100;
  c.subItem = (pColumn->mask & LVCF_SUBITEM) ? pColumn->iSubItem : nCol;
  const int at = w->core.insertColumn(nCol, c);
  w->model().columnsReset();
  for (int k = 0; k < w->core.columnCount(); ++k) w->setColumnWidth(k, w->core.column(k).width);
  return at;
}

int CListCtrl::InsertColumn(int nCol, const std::string& heading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMN col;
  col.mask = LVCF_TEXT | LVCF_FMT;
  col.pszText = const_cast<char*>(heading.c_str());
  col.fmt = nFormat;
  if (nWidth >= 0) {
    col.mask |= LVCF_WIDTH;
    col.cx = nWidth;
  }
  if (nSubItem >= 0) {
    col.mask |= LVCF_SUBITEM;
    col.iSubItem = nSubItem;
  }
  return InsertColumn(nCol, &col);
}

BOOL CListCtrl::DeleteColumn(int nCol) {
  ListWidget* w = widgetOf(this);
  if (!w || !w->core.eraseColumn(nCol)) return FALSE;
  w->model().columnsReset();
  for (int k = 0; k < w->core.columnCount(); ++k) w->setColumnWidth(k, w->core.column(k).width);
  return TRUE;
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
  ListWidget* w = widgetOf(this);
  if (!w || !w->core.setColumnWidth(nCol, cx)) return FALSE;
  w->setColumnWidth(nCol, cx);
  return TRUE;
}

int CListCtrl::GetColumnWidth(int nCol) const {
  ListWidget* w = widgetOf(this);
  if (!w || nCol < 0 || nCol >= w->core.columnCount()) return 0;
  return w->columnWidth(nCol);
}

int CListCtrl::GetHeaderFitWidth(int nCol) const {
  ListWidget* w = widgetOf(this);
  if (!w || nCol < 0 || nCol >= w->core.columnCount()) return 0;
  return w->header()->sectionSizeHint(nCol);
}

BOOL CListCtrl::SetColumnPlaces(int nCol, int nPlaces) {
  ListWidget* w = widgetOf(this);
  if (!w || !w->core.setColumnPlaces(nCol, nPlaces)) return FALSE;
  w->model().allRowsChanged();
  w->viewport()->update();
  return TRUE;
}

int CListCtrl::GetColumnPlaces(int nCol) const {
  ListWidget* w = widgetOf(this);
  if (!w || nCol < 0 || nCol >= w->core.columnCount()) return 0;
  return w->core.column(nCol).places;
}

int CListCtrl::GetColumnCount() const {
  ListWidget* w = widgetOf(this);
  return w ? w->core.columnCount() : 0;
}

std::string CListCtrl::GetColumnHeading(int nCol) const {
  ListWidget* w = widgetOf(this);
  if (!w || nCol < 0 || nCol >= w->core.columnCount()) return {};
  return w->core.column(nCol).heading;
}

// ---- items -------------------------------------------------------------------

int CListCtrl::InsertItem(const LVITEM* pItem) {
  ListWidget* w = widgetOf(this);
  if (!w || !pItem || pItem->iSubItem != 0) return -1;
  vrt::ListItem it;
  if (pItem->mask & LVIF_IMAGE) it.image = pItem->iImage;
  if (pItem->mask & LVIF_PARAM) it.data = pItem->lParam;
  if (pItem->mask & LVIF_STATE) it.state = pItem->state & pItem->stateMask & vrt::kLvisStateMask;
  const bool callback = (pItem->mask & LVIF_TEXT) && pItem->pszText == LPSTR_TEXTCALLBACK;
  if (callback) it.callbackMask = 1;
  const bool append = pItem->iItem < 0 || pItem->iItem >= w->core.size();
  const int at = w->core.insert(pItem->iItem, std::move(it));
  if (!callback && (pItem->mask & LVIF_TEXT) && pItem->pszText) w->core.setStoredText(at, 0, pItem->pszText);
  if (append)
    w->model().appended(at);
  else
    w->model().inserted(at);
  return at;
}

int CListCtrl::InsertItem(int nItem, const char* lpszItem) {
  LVITEM it;
  it.mask = LVIF_TEXT;
  it.iItem = nItem;
  it.pszText = const_cast<char*>(lpszItem);
  return InsertItem(&it);
}

int CListCtrl::InsertItem(int nItem, const char* lpszItem, int nImage) {
  LVITEM it;
  it.mask = LVIF_TEXT | LVIF_IMAGE;
  it.iItem = nItem;
  it.pszText = const_cast<char*>(lpszItem);
  it.iImage = nImage;
  return InsertItem(&it);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, const char* lpszItem, UINT nState, UINT nStateMask,
                          int nImage, LPARAM lParam) {
  LVITEM it;
  it.mask = nMask;
  it.iItem = nItem;
  it.pszText = const_cast<char*>(lpszItem);
  it.state = nState;
  it.stateMask = nStateMask;
  it.iImage = nImage;
  it.lParam = lParam;
  return InsertItem(&it);
}

BOOL CListCtrl::DeleteItem(int nItem) {
  ListWidget* w = widgetOf(this);
  if (!w || !w->core.erase(nItem)) return FALSE;
  w->model().removed(nItem);
  return TRUE;
}

BOOL CListCtrl::DeleteAllItems() {
  ListWidget* w = widgetOf(this);
  if (!w) return FALSE;
  w->core.clear();
  w->model().resetAll();
  return TRUE;
}

void CListCtrl::SetItemCount(int nItems) {
  if (ListWidget* w = widgetOf(this)) w->core.reserve(nItems);
}

int CListCtrl::GetItemCount() const {
  ListWidget* w = widgetOf(this);
  return w ? w->core.size() : 0;
}

BOOL CListCtrl::GetItem(LVITEM* pItem) const {
  ListWidget* w = widgetOf(this);
  if (!w || !pItem || !w->core.valid(pItem->iItem)) return FALSE;
  const vrt::ListItem& it = w->core.item(pItem->iItem);
  if (pItem->mask & LVIF_IMAGE) pItem->iImage = it.image;
  if (pItem->mask & LVIF_PARAM) pItem->lParam = it.data;
  if (pItem->mask & LVIF_STATE) pItem->state = it.state & pItem->stateMask;
  if ((pItem->mask & LVIF_TEXT) && pItem->pszText && pItem->cchTextMax > 0) {
    const std::string t = w->textOf(pItem->iItem, pItem->iSubItem);
    const size_t n = std::min(t.size(), static_cast<size_t>(pItem->cchTextMax - 1));
    std::memcpy(pItem->pszText, t.data(), n);
    pItem->pszText[n] = '\0';
  }
  return TRUE;
}

BOOL CListCtrl::SetItem(const LVITEM* pItem) {
  ListWidget* w = widgetOf(this);
  if (!w || !pItem || !w->core.valid(pItem->iItem)) return FALSE;
  const int i = pItem->iItem;
  if (pItem->mask & LVIF_TEXT) {
    if (pItem->pszText == LPSTR_TEXTCALLBACK) {
      w->core.setCallbackText(i, pItem->iSubItem, true);
    } else {
      w->core.setCallbackText(i, pItem->iSubItem, false);
      w->core.setStoredText(i, pItem->iSubItem, pItem->pszText ? pItem->pszText : "");
    }
  }
  if (pItem->mask & LVIF_IMAGE) w->core.setImage(i, pItem->iImage);
  if (pItem->mask & LVIF_PARAM) w->core.setData(i, pItem->lParam);
  w->model().rowChanged(i);
  if (pItem->mask & LVIF_STATE) w->core.setState(i, pItem->state, pItem->stateMask);
  return TRUE;
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, const char* lpszText) {
  LVITEM it;
  it.mask = LVIF_TEXT;
  it.iItem = nItem;
  it.iSubItem = nSubItem;
  it.pszText = const_cast<char*>(lpszText);
  return SetItem(&it);
}

BOOL CListCtrl::SetSubItemTextCallbacks(int nItem, int nSubItems) {
  ListWidget* w = widgetOf(this);
  if (!w || !w->core.valid(nItem)) return FALSE;
  for (int sub = 1; sub < nSubItems && sub < 32; ++sub) w->core.setCallbackText(nItem, sub, true);
  w->model().rowChanged(nItem);
  return TRUE;
}

int CListCtrl::AppendCallbackItems(int nItems, int nSubItems, int nFirstImage,
                                   const std::function<LPARAM(int)>& dataOf) {
  if (!dataOf) return -1;
  return AppendCallbackItemsOf(nItems, nSubItems, nFirstImage, dataOf);
}

int CListCtrl::AppendCallbackItems(std::span<const LPARAM> data, int nSubItems, int nFirstImage) {
  ListWidget* w = widgetOf(this);
  if (!w) return -1;
  // Sub-item 0 as InsertItem sets it, the others as SetSubItemTextCallbacks.
  const int subs = std::clamp(nSubItems, 1, 32);
  const std::uint32_t mask = subs == 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << subs) - 1;
  // LPARAM is the core's data type: the caller's data serve as they are.
  static_assert(std::is_same_v<LPARAM, std::intptr_t>);
  const int first = w->core.append(data, nFirstImage, mask);
  // New rows lie beyond those the view was told of: they are told with the
  // gathered appends, and no row the view shows changed.
  if (!data.empty()) w->model().appended(first);
  return first;
}

std::string CListCtrl::GetItemText(int nItem, int nSubItem) const {
  ListWidget* w = widgetOf(this);
  return w ? w->textOf(nItem, nSubItem) : std::string();
}

int CListCtrl::GetItemText(int nItem, int nSubItem, char* lpszText, int nLen) const {
  if (!lpszText || nLen <= 0) return 0;
  const std::string t = GetItemText(nItem, nSubItem);
  const size_t n = std::min(t.size(), static_cast<size_t>(nLen - 1));
  std::memcpy(lpszText, t.data(), n);
  lpszText[n] = '\0';
  return static_cast<int>(n);
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  ListWidget* w = widgetOf(this);
  return w && w->core.setData(nItem, static_cast<std::intptr_t>(dwData));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  ListWidget* w = widgetOf(this);
  return w && w->core.valid(nItem) ? static_cast<DWORD_PTR>(w->core.item(nItem).data) : 0;
}

namespace {

// A change of the selection alone of one item, made and told from here as
// the core's sink would tell it, without the sink's indirection (Select All
// passes here once per row). False, and nothing changes, for any other.
inline bool changeSelection(ListWidget* w, HWND h, const vrt::gui::WindowRec* r, int nItem, UINT nState,
                            UINT nMask) {
  vrt::ListStateChange change;
  if (!w->core.setSelectionUntold(nItem, nState, nMask, change)) return false;
  tellChange(w, h, r, change);
  return true;
}

// SetItemState of a single-selection list, which keeps one selected item,
// also against code.
BOOL setItemStateSingle(ListWidget* w, HWND h, vrt::gui::WindowRec* r, int nItem, UINT nState, UINT nMask) {
  if ((nMask & nState & LVIS_SELECTED) && nItem >= 0 && w->core.valid(nItem)) {
    deselectAllBut(w->core, nItem);
    r = vrt::gui::Rec(h);  // the parent, told, may have closed the window
  }
  if (changeSelection(w, h, r, nItem, nState, nMask)) return TRUE;
  return w->core.setState(nItem, nState, nMask);
}

// SetItemState on every road but the quick one.
[[gnu::noinline]] BOOL setItemStateGeneral(HWND h, int nItem, UINT nState, UINT nMask) {
  vrt::gui::WindowRec* r = vrt::gui::Rec(h);
  ListWidget* w = widgetOfRec(r);
  if (!w) return FALSE;
  // (The style bit is read from the record: GetStyle adds only the
  // visible and disabled bits to it.)
  if ((r->style & LVS_SINGLESEL) != 0) return setItemStateSingle(w, h, r, nItem, nState, nMask);
  if (changeSelection(w, h, r, nItem, nState, nMask)) return TRUE;
  return w->core.setState(nItem, nState, nMask);
}

}  // namespace

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  // The handle is kept: the object may be gone once the parent has been
  // told of a change.
  const HWND h = m_hWnd;
  // A change of the selection alone of one item of a multiple-selection
  // list whose window is at hand, when the view already waits to repaint
  // changed rows, is made here with no call but the last, which tells the
  // parent: Select All passes here once per row, and a road that calls
  // nothing before its end keeps nothing of its caller's on the stack.
  // Every other change goes the general way. Both make the same change and
  // tell it alike.
  vrt::gui::WindowRec* r = nullptr;
  if (ListWidget* w = listOfHandleAtHand(h, r); w != nullptr && (r->style & LVS_SINGLESEL) == 0) {
    vrt::ListModel& model = w->model();
    const bool shown = model.shows(nItem);
    vrt::ListStateChange ch;
    if ((!shown || model.flushQueued()) && w->core.setSelectionUntold(nItem, nState, nMask, ch)) {
      if (shown) model.joinChangedRange(nItem);
      return vrt::gui::NotifyItemStateChanged(r, h, ch.item, ch.oldState, ch.newState, w->core.item(ch.item).data);
    }
  }
  return setItemStateGeneral(h, nItem, nState, nMask);
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
  ListWidget* w = widgetOf(this);
  return w ? w->core.state(nItem, nMask) : 0;
}

BOOL CListCtrl::SetItemImage(int nItem, int nImage) {
  ListWidget* w = widgetOf(this);
  if (!w || !w->core.setImage(nItem, nImage)) return FALSE;
  w->model().rowChanged(nItem);
  return TRUE;
}

int CListCtrl::GetNextItem(int nItem, int nFlags) const {
  ListWidget* w = widgetOf(this);
  return w ? w->core.nextWithState(nItem, static_cast<unsigned>(nFlags) & vrt::kLvisStateMask) : -1;
}

namespace {
[[gnu::noinline]] UINT selectedCountGeneral(const CWnd* list) {
  ListWidget* w = widgetOf(list);
  return w ? static_cast<UINT>(w->core.selectedCount()) : 0;
}
}  // namespace

UINT CListCtrl::GetSelectedCount() const {
  // A parent may count the selection each time it is told of a change
  // (once per row of a Select All): a list at hand is read with no call.
  vrt::gui::WindowRec* r = nullptr;
  if (const ListWidget* w = listOfHandleAtHand(m_hWnd, r)) return static_cast<UINT>(w->core.selectedCount());
  return selectedCountGeneral(this);
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
  ListWidget* w = widgetOf(this);
  if (!w || !pfnCompare) return FALSE;
  w->core.sort([pfnCompare, dwData](std::intptr_t a, std::intptr_t b) {
    return pfnCompare(a, b, static_cast<LPARAM>(dwData));
  });
  w->model().reordered();
  w->viewport()->update();
  return TRUE;
}

std::vector<DWORD_PTR> CListCtrl::GetAllItemData() const {
  std::vector<DWORD_PTR> out;
  GetAllItemData(out);
  return out;
}

void CListCtrl::GetAllItemData(std::vector<DWORD_PTR>& out) const {
  out.clear();
  ListWidget* w = widgetOf(this);
  if (!w) return;
  const int n = w->core.size();
  out.reserve(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) out.push_back(static_cast<DWORD_PTR>(w->core.item(i).data));
}

BOOL CListCtrl::ReorderItems(const std::vector<int>& order) {
  ListWidget* w = widgetOf(this);
  if (!w || !w->core.reorder(order)) return FALSE;
  w->model().reordered();
  w->viewport()->update();
  return TRUE;
}

// ---- looks ---------------------------------------------------------------------

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  ListWidget* w = widgetOf(this);
  if (!w) return nullptr;
  CImageList** slot = nImageListType == LVSIL_NORMAL  ? &w->normal
                      : nImageListType == LVSIL_SMALL ? &w->small
                                                      : &w->stateImages;
  CImageList* old = *slot;
  *slot = pImageList;
  if (CImageList* shown = w->small ? w->small : w->normal) {
    w->setIconSize(shown->imageSize());
  }
  w->model().allRowsChanged();
  w->viewport()->update();
  return old;
}

CImageList* CListCtrl::GetImageList(int nImageListType) const {
  ListWidget* w = widgetOf(this);
  if (!w) return nullptr;
  return nImageListType == LVSIL_NORMAL ? w->normal : nImageListType == LVSIL_SMALL ? w->small : w->stateImages;
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL) {
  ListWidget* w = widgetOf(this);
  if (!w || !w->core.valid(nItem)) return FALSE;
  w->ensureItemVisible(nItem);
  return TRUE;
}

int CListCtrl::GetTopIndex() const {
  ListWidget* w = widgetOf(this);
  if (!w) return 0;
  w->model().flush();
  const int i = w->itemAt(QPoint(1, 1));
  return i < 0 ? 0 : i;
}

int CListCtrl::GetCountPerPage() const {
  ListWidget* w = widgetOf(this);
  if (!w) return 0;
  const int h = w->sizeHintForRow(0);
  return h > 0 ? std::max(1, w->viewport()->height() / h) : 1;
}

BOOL CListCtrl::RedrawItems(int, int) {
  ListWidget* w = widgetOf(this);
  if (!w) return FALSE;
  w->viewport()->update();
  return TRUE;
}

BOOL CListCtrl::GetItemRect(int nItem, RECT* lpRect, UINT nCode) const {
  ListWidget* w = widgetOf(this);
  if (!w || !lpRect || !w->core.valid(nItem)) return FALSE;
  w->model().flush();
  if (w->core.columnCount() == 0) return FALSE;
  QRect r = w->visualRect(w->model().index(nItem, 0));
  if (nCode == LVIR_BOUNDS) {
    const int last = w->core.columnCount() - 1;
    r = r.united(w->visualRect(w->model().index(nItem, last)));
  } else {
    const int iconW = w->iconSize().width();
    const bool hasIcon = (w->small || w->normal) && w->core.item(nItem).image >= 0;
    if (nCode == LVIR_ICON) r.setWidth(hasIcon ? iconW + 4 : 0);
    if (nCode == LVIR_LABEL && hasIcon) r.setLeft(r.left() + iconW + 4);
  }
  const QPoint tl = w->viewport()->mapTo(w, r.topLeft());
  lpRect->left = tl.x();
  lpRect->top = tl.y();
  lpRect->right = tl.x() + r.width();
  lpRect->bottom = tl.y() + r.height();
  return TRUE;
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  ListWidget* w = widgetOf(this);
  if (pFlags) *pFlags = LVHT_NOWHERE;
  if (!w) return -1;
  w->model().flush();
  const int i = w->itemAt(toViewport(w, pt));
  if (i >= 0 && pFlags) {
    RECT icon;
    GetItemRect(i, &icon, LVIR_ICON);
    *pFlags = CRect(icon).PtInRect(pt) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
  }
  return i;
}
