#include "platform/treectrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_set>
#include <vector>

#include "platform/dialog.h"
#include "platform/imagelist.h"
#include "platform/listctrl_view.h"
#include "platform/qtbridge.h"
#include "platform/nameorder.h"
#include "platform/treectrl_view.h"
#include "platform/typeahead.h"

using vrt::gui::FromQ;
using vrt::gui::ToQ;

namespace {

// The tree's widget keeps the set of live items, so a stale handle is
// refused instead of followed.
class TreeWidget : public vrt::TreeView {
 public:
  explicit TreeWidget(QWidget* parent) : TreeView(parent) {}
  std::unordered_set<QTreeWidgetItem*> live;
  bool selecting = false;  // a selection change from code is under way
  vrt::gui::TypeAhead typeAhead;

  // The toolkit's own search keeps time by the wall clock: the tree's
  // type-ahead (TypeAheadKey) does.
  void keyboardSearch(const QString&) override {}

  // The items a user sees, top down: the children of expanded items only.
  std::vector<QTreeWidgetItem*> shownItems() const {
    std::vector<QTreeWidgetItem*> out;
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* it) {
      if (it->isHidden()) return;
      out.push_back(it);
      if (it->isExpanded())
        for (int i = 0; i < it->childCount(); ++i) walk(it->child(i));
    };
    for (int i = 0; i < topLevelItemCount(); ++i) walk(topLevelItem(i));
    return out;
  }

  // A typed character goes to the next shown item whose label begins with
  // it and what was typed just before; true when the key was such a
  // character.
  bool TypeAheadKey(QKeyEvent* e) {
    const std::string typed = FromQ(e->text());
    const std::uint64_t now = vrt::gui::TypeAheadNow();
    if ((e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || typed.size() != 1 ||
        !typeAhead.Takes(typed[0], now))
      return false;
    const std::vector<QTreeWidgetItem*> items = shownItems();
    const auto at = std::find(items.begin(), items.end(), currentItem());
    const int current = at == items.end() ? -1 : static_cast<int>(at - items.begin());
    const int to = typeAhead.Key(typed[0], now, static_cast<int>(items.size()), current,
                                 [&items](int i) { return FromQ(items[static_cast<size_t>(i)]->text(0)); });
    if (to >= 0) {
      setCurrentItem(items[static_cast<size_t>(to)]);
      scrollToItem(items[static_cast<size_t>(to)]);
    }
    return true;
  }

  QTreeWidgetItem* item(HTREEITEM h) const {
    auto* it = reinterpret_cast<QTreeWidgetItem*>(h);
    return live.count(it) ? it : nullptr;
  }
  void forget(QTreeWidgetItem* it) {
    live.erase(it);
    for (int i = 0; i < it->childCount(); ++i) forget(it->child(i));
  }
};

TreeWidget* widgetOf(const CWnd* w) { return w ? dynamic_cast<TreeWidget*>(w->GetWidget()) : nullptr; }

HTREEITEM handleOf(QTreeWidgetItem* it) { return reinterpret_cast<HTREEITEM>(it); }

void fillItem(const QTreeWidgetItem* it, TVITEM& tv) {
  tv.hItem = handleOf(const_cast<QTreeWidgetItem*>(it));
  if (!it) return;
  tv.state = it->data(0, vrt::kTreeStateRole).toUInt() | (it->isSelected() ? TVIS_SELECTED : 0) |
             (it->isExpanded() ? TVIS_EXPANDED : 0);
  tv.iImage = it->data(0, vrt::kTreeImageRole).toInt();
  tv.iSelectedImage = it->data(0, vrt::kTreeSelImageRole).toInt();
  tv.lParam = static_cast<LPARAM>(it->data(0, vrt::kTreeDataRole).toLongLong());
  tv.cChildren = it->childCount() > 0 ? 1 : 0;
}

const struct Registrar {
  Registrar() { CTreeCtrl::RegisterControlClass(); }
} registrar;

}  // namespace

void CTreeCtrl::RegisterControlClass() {
  AfxRegisterControlClass(WC_TREEVIEW, [] { return new CTreeCtrl; });
}

CTreeCtrl::CTreeCtrl() = default;
CTreeCtrl::~CTreeCtrl() = default;

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_TREEVIEW, "", dwStyle, rect, pParentWnd, nID);
}

QWidget* CTreeCtrl::CreateWidget(CREATESTRUCT& cs, QWidget* parentWidget) {
  auto* w = new TreeWidget(parentWidget);
  w->setRootIsDecorated(cs.style & TVS_LINESATROOT);
  if (cs.style & WS_BORDER) w->setFrameShape(QFrame::StyledPanel);
  return w;
}

void CTreeCtrl::InitWidget() {
  TreeWidget* w = widgetOf(this);
  if (!w) return;
  const HWND h = m_hWnd;
  w->hooks.doubleClick = [h](QMouseEvent*) {
    // The parent hears of it first; nonzero keeps the branch as it is.
    NMHDR hdr;
    hdr.code = NM_DBLCLK;
    return vrt::gui::SendNotify(h, hdr) != 0;
  };
  w->hooks.keyPress = [h](QKeyEvent* e) {
    NMTVKEYDOWN nm;
    nm.hdr.code = TVN_KEYDOWN;
    nm.wVKey = static_cast<WORD>(vrt::gui::VkFromQtKey(e->key()));
    vrt::gui::SendNotify(h, nm.hdr);
    TreeWidget* tree = widgetOf(CWnd::FromHandle(h));
    return tree != nullptr && tree->TypeAheadKey(e);
  };
  w->hooks.focusChange = [h](bool gained) {
    NMHDR hdr;
    hdr.code = gained ? NM_SETFOCUS : NM_KILLFOCUS;
    vrt::gui::SendNotify(h, hdr);
  };
  QObject::connect(w, &QTreeWidget::currentItemChanged, w,
                   [w, h](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                     if (now && !now->isSelected()) now->setSelected(true);
                     // The focus mark goes with the caret, as the desktop's
                     // tree keeps one focused item: the one the keys move.
                     const UINT focused = TVIS_FOCUSED;
                     if (before && w->live.count(before)) {
                       const UINT st = before->data(0, vrt::kTreeStateRole).toUInt();
                       if ((st & focused) && now) {
                         before->setData(0, vrt::kTreeStateRole, st & ~focused);
                         now->setData(0, vrt::kTreeStateRole, now->data(0, vrt::kTreeStateRole).toUInt() | focused);
                       }
                     }
                     NMTREEVIEW nm;
                     nm.hdr.code = TVN_SELCHANGED;
                     nm.action = w->selecting ? TVC_UNKNOWN : TVC_BYMOUSE;
                     fillItem(w->live.count(before) ? before : nullptr, nm.itemOld);
                     fillItem(now, nm.itemNew);
                     vrt::gui::SendNotify(h, nm.hdr);
                   });
  auto expanded = [h](QTreeWidgetItem* it, UINT action) {
    NMTREEVIEW nm;
    nm.hdr.code = TVN_ITEMEXPANDED;
    nm.action = action;
    fillItem(it, nm.itemNew);
    vrt::gui::SendNotify(h, nm.hdr);
  };
  QObject::connect(w, &QTreeWidget::itemExpanded, w, [expanded](QTreeWidgetItem* it) { expanded(it, TVE_EXPAND); });
  QObject::connect(w, &QTreeWidget::itemCollapsed, w,
                   [expanded](QTreeWidgetItem* it) { expanded(it, TVE_COLLAPSE); });
}

// ---- items -------------------------------------------------------------------

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT* pInsert) {
  TreeWidget* w = widgetOf(this);
  if (!w || !pInsert) return nullptr;
  QTreeWidgetItem* parent = nullptr;
  if (pInsert->hParent && pInsert->hParent != TVI_ROOT) {
    parent = w->item(pInsert->hParent);
    if (!parent) return nullptr;
  }
  const int count = parent ? parent->childCount() : w->topLevelItemCount();
  int at = count;
  const HTREEITEM after = pInsert->hInsertAfter;
  const TVITEM& tv = pInsert->item;
  const QString text = (tv.mask & TVIF_TEXT) && tv.pszText ? ToQ(tv.pszText) : QString();
  if (after == TVI_FIRST) {
    at = 0;
  } else if (after == TVI_SORT) {
    // After the last sibling that does not sort after it, in the order of
    // names.
    const std::string bytes = FromQ(text);
    at = 0;
    while (at < count) {
      QTreeWidgetItem* sib = parent ? parent->child(at) : w->topLevelItem(at);
      if (vrt::textsort::CompareNames(FromQ(sib->text(0)), bytes) > 0) break;
      ++at;
    }
  } else if (after && after != TVI_LAST) {
    QTreeWidgetItem* prev = w->item(after);
    if (!prev || prev->parent() != parent) return nullptr;
    at = (parent ? parent->indexOfChild(prev) : w->indexOfTopLevelItem(prev)) + 1;
  }
  auto* it = new QTreeWidgetItem(QStringList{text});
  it->setData(0, vrt::kTreeImageRole, (tv.mask & TVIF_IMAGE) ? tv.iImage : 0);
  it->setData(0, vrt::kTreeSelImageRole, (tv.mask & TVIF_SELECTEDIMAGE) ? tv.iSelectedImage : 0);
  it->setData(0, vrt::kTreeDataRole, static_cast<qlonglong>((tv.mask & TVIF_PARAM) ? tv.lParam : 0));
  const UINT keep = TVIS_FOCUSED | TVIS_BOLD | TVIS_STATEIMAGEMASK;
  it->setData(0, vrt::kTreeStateRole, (tv.mask & TVIF_STATE) ? (tv.state & tv.stateMask & keep) : 0u);
  if ((tv.mask & TVIF_CHILDREN) && tv.cChildren) it->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  if (parent)
    parent->insertChild(at, it);
  else
    w->insertTopLevelItem(at, it);
  w->live.insert(it);
  if ((tv.mask & TVIF_STATE) && (tv.stateMask & TVIS_EXPANDED) && (tv.state & TVIS_EXPANDED)) it->setExpanded(true);
  return handleOf(it);
}

HTREEITEM CTreeCtrl::InsertItem(const char* lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(const char* lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter) {
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0,
                    hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, const char* lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  TVINSERTSTRUCT ins;
  ins.hParent = hParent;
  ins.hInsertAfter = hInsertAfter;
  ins.item.mask = nMask;
  ins.item.pszText = const_cast<char*>(lpszItem);
  ins.item.iImage = nImage;
  ins.item.iSelectedImage = nSelectedImage;
  ins.item.state = nState;
  ins.item.stateMask = nStateMask;
  ins.item.lParam = lParam;
  return InsertItem(&ins);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) {
  TreeWidget* w = widgetOf(this);
  if (!w) return FALSE;
  if (hItem == TVI_ROOT || hItem == nullptr) return DeleteAllItems();
  QTreeWidgetItem* it = w->item(hItem);
  if (!it) return FALSE;
  w->forget(it);
  delete it;
  return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
  TreeWidget* w = widgetOf(this);
  if (!w) return FALSE;
  w->live.clear();
  w->clear();
  return TRUE;
}

UINT CTreeCtrl::GetCount() const {
  TreeWidget* w = widgetOf(this);
  return w ? static_cast<UINT>(w->live.size()) : 0;
}

BOOL CTreeCtrl::GetItem(TVITEM* pItem) const {
  TreeWidget* w = widgetOf(this);
  QTreeWidgetItem* it = w && pItem ? w->item(pItem->hItem) : nullptr;
  if (!it) return FALSE;
  TVITEM all;
  fillItem(it, all);
  if (pItem->mask & TVIF_STATE) pItem->state = all.state & pItem->stateMask;
  if (pItem->mask & TVIF_IMAGE) pItem->iImage = all.iImage;
  if (pItem->mask & TVIF_SELECTEDIMAGE) pItem->iSelectedImage = all.iSelectedImage;
  if (pItem->mask & TVIF_PARAM) pItem->lParam = all.lParam;
  if (pItem->mask & TVIF_CHILDREN) pItem->cChildren = all.cChildren;
  if ((pItem->mask & TVIF_TEXT) && pItem->pszText && pItem->cchTextMax > 0) {
    const std::string t = FromQ(it->text(0));
    const size_t n = std::min(t.size(), static_cast<size_t>(pItem->cchTextMax - 1));
    std::memcpy(pItem->pszText, t.data(), n);
    pItem->pszText[n] = '\0';
  }
  return TRUE;
}

BOOL CTreeCtrl::SetItem(TVITEM* pItem) {
  TreeWidget* w = widgetOf(this);
  QTreeWidgetItem* it = w && pItem ? w->item(pItem->hItem) : nullptr;
  if (!it) return FALSE;
  if (pItem->mask & TVIF_TEXT) it->setText(0, pItem->pszText ? ToQ(pItem->pszText) : QString());
  if (pItem->mask & TVIF_IMAGE) it->setData(0, vrt::kTreeImageRole, pItem->iImage);
  if (pItem->mask & TVIF_SELECTEDIMAGE) it->setData(0, vrt::kTreeSelImageRole, pItem->iSelectedImage);
  if (pItem->mask & TVIF_PARAM) it->setData(0, vrt::kTreeDataRole, static_cast<qlonglong>(pItem->lParam));
  if (pItem->mask & TVIF_STATE) SetItemState(pItem->hItem, pItem->state, pItem->stateMask);
  w->viewport()->update();
  return TRUE;
}

std::string CTreeCtrl::GetItemText(HTREEITEM hItem) const {
  TreeWidget* w = widgetOf(this);
  QTreeWidgetItem* it = w ? w->item(hItem) : nullptr;
  return it ? FromQ(it->text(0)) : std::string();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, const char* lpszItem) {
  TVITEM tv;
  tv.mask = TVIF_TEXT;
  tv.hItem = hItem;
  tv.pszText = const_cast<char*>(lpszItem);
  return SetItem(&tv);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
  TVITEM tv;
  tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  tv.hItem = hItem;
  if (!GetItem(&tv)) return FALSE;
  nImage = tv.iImage;
  nSelectedImage = tv.iSelectedImage;
  return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
  TVITEM tv;
  tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  tv.hItem = hItem;
  tv.iImage = nImage;
  tv.iSelectedImage = nSelectedImage;
  return SetItem(&tv);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
  TVITEM tv;
  tv.mask = TVIF_PARAM;
  tv.hItem = hItem;
  return GetItem(&tv) ? static_cast<DWORD_PTR>(tv.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
  TVITEM tv;
  tv.mask = TVIF_PARAM;
  tv.hItem = hItem;
  tv.lParam = static_cast<LPARAM>(dwData);
  return SetItem(&tv);
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
  TVITEM tv;
  tv.mask = TVIF_STATE;
  tv.hItem = hItem;
  tv.stateMask = nStateMask;
  return GetItem(&tv) ? tv.state : 0;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
  TreeWidget* w = widgetOf(this);
  QTreeWidgetItem* it = w ? w->item(hItem) : nullptr;
  if (!it) return FALSE;
  const UINT keep = TVIS_FOCUSED | TVIS_BOLD | TVIS_STATEIMAGEMASK;
  const UINT old = it->data(0, vrt::kTreeStateRole).toUInt();
  UINT now = (old & ~(nStateMask & keep)) | (nState & nStateMask & keep);
  if ((nStateMask & TVIS_FOCUSED) && (nState & TVIS_FOCUSED)) {
    // One item holds the focus state.
    for (QTreeWidgetItem* other : w->live)
      if (other != it)
        other->setData(0, vrt::kTreeStateRole, other->data(0, vrt::kTreeStateRole).toUInt() & ~TVIS_FOCUSED);
  }
  it->setData(0, vrt::kTreeStateRole, now);
  if (nStateMask & TVIS_EXPANDED) it->setExpanded(nState & TVIS_EXPANDED);
  if (nStateMask & TVIS_SELECTED) {
    if (nState & TVIS_SELECTED)
      SelectItem(hItem);
    else
      it->setSelected(false);
  }
  w->viewport()->update();
  return TRUE;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
  TreeWidget* w = widgetOf(this);
  if (!w) return nullptr;
  QTreeWidgetItem* it = w->currentItem();
  return it && it->isSelected() ? handleOf(it) : nullptr;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) {
  TreeWidget* w = widgetOf(this);
  if (!w) return FALSE;
  QTreeWidgetItem* it = hItem ? w->item(hItem) : nullptr;
  if (hItem && !it) return FALSE;
  QTreeWidgetItem* cur = w->currentItem();
  if (it == cur && (!it || it->isSelected())) return TRUE;
  NMTREEVIEW nm;
  nm.hdr.code = TVN_SELCHANGING;
  nm.action = TVC_UNKNOWN;
  fillItem(cur, nm.itemOld);
  fillItem(it, nm.itemNew);
  if (vrt::gui::SendNotify(m_hWnd, nm.hdr) != 0) return FALSE;
  w = widgetOf(this);
  if (!w || (it && !w->live.count(it))) return FALSE;
  w->selecting = true;
  if (it) {
    for (QTreeWidgetItem* p = it->parent(); p; p = p->parent()) p->setExpanded(true);
    w->setCurrentItem(it);
    it->setSelected(true);
  } else {
    w->clearSelection();
    w->setCurrentItem(nullptr);
  }
  w->selecting = false;
  return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
  TreeWidget* w = widgetOf(this);
  return w && w->topLevelItemCount() > 0 ? handleOf(w->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const {
  TreeWidget* w = widgetOf(this);
  if (!w) return nullptr;
  if (hItem == TVI_ROOT || hItem == nullptr) return GetRootItem();
  QTreeWidgetItem* it = w->item(hItem);
  return it && it->childCount() > 0 ? handleOf(it->child(0)) : nullptr;
}

namespace {

// The item step places after (or before) an item under the same parent.
HTREEITEM SiblingItem(const CTreeCtrl* tree, HTREEITEM hItem, int step) {
  TreeWidget* w = widgetOf(tree);
  QTreeWidgetItem* it = w ? w->item(hItem) : nullptr;
  if (!it) return nullptr;
  QTreeWidgetItem* p = it->parent();
  const int i = (p ? p->indexOfChild(it) : w->indexOfTopLevelItem(it)) + step;
  const int n = p ? p->childCount() : w->topLevelItemCount();
  if (i < 0 || i >= n) return nullptr;
  return handleOf(p ? p->child(i) : w->topLevelItem(i));
}

}  // namespace

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const { return SiblingItem(this, hItem, 1); }

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const { return SiblingItem(this, hItem, -1); }

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const {
  TreeWidget* w = widgetOf(this);
  QTreeWidgetItem* it = w ? w->item(hItem) : nullptr;
  return it ? handleOf(it->parent()) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const {
  TreeWidget* w = widgetOf(this);
  if (!w) return nullptr;
  switch (nCode) {
    case TVGN_ROOT: return GetRootItem();
    case TVGN_NEXT: return GetNextSiblingItem(hItem);
    case TVGN_PREVIOUS: return GetPrevSiblingItem(hItem);
    case TVGN_PARENT: return GetParentItem(hItem);
    case TVGN_CHILD: return GetChildItem(hItem);
    case TVGN_CARET: return GetSelectedItem();
    case TVGN_FIRSTVISIBLE: return handleOf(w->itemAt(QPoint(1, 1)));
    case TVGN_NEXTVISIBLE: {
      QTreeWidgetItem* it = w->item(hItem);
      return it ? handleOf(w->itemBelow(it)) : nullptr;
    }
    case TVGN_PREVIOUSVISIBLE: {
      QTreeWidgetItem* it = w->item(hItem);
      return it ? handleOf(w->itemAbove(it)) : nullptr;
    }
    default: return nullptr;
  }
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
  TreeWidget* w = widgetOf(this);
  QTreeWidgetItem* it = w ? w->item(hItem) : nullptr;
  return it && (it->childCount() > 0 || it->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator);
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) {
  TreeWidget* w = widgetOf(this);
  QTreeWidgetItem* it = w ? w->item(hItem) : nullptr;
  if (!it) return FALSE;
  switch (nCode & 3) {
    case TVE_EXPAND: it->setExpanded(true); break;
    case TVE_COLLAPSE: it->setExpanded(false); break;
    case TVE_TOGGLE: it->setExpanded(!it->isExpanded()); break;
    default: return FALSE;
  }
  return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) {
  TreeWidget* w = widgetOf(this);
  QTreeWidgetItem* it = w ? w->item(hItem) : nullptr;
  if (!it) return FALSE;
  for (QTreeWidgetItem* p = it->parent(); p; p = p->parent()) p->setExpanded(true);
  w->scrollToItem(it);
  return TRUE;
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  TreeWidget* w = widgetOf(this);
  if (!w) return nullptr;
  CImageList* old = nImageListType == TVSIL_STATE ? w->stateImages() : w->normalImages();
  if (nImageListType == TVSIL_STATE)
    w->setImageLists(w->normalImages(), pImageList);
  else
    w->setImageLists(pImageList, w->stateImages());
  return old;
}

CImageList* CTreeCtrl::GetImageList(int nImageListType) const {
  TreeWidget* w = widgetOf(this);
  if (!w) return nullptr;
  return nImageListType == TVSIL_STATE ? w->stateImages() : w->normalImages();
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  TreeWidget* w = widgetOf(this);
  if (!w) {
    if (pFlags) *pFlags = TVHT_NOWHERE;
    return nullptr;
  }
  unsigned f = 0;
  QTreeWidgetItem* it = w->hitTest(w->viewport()->mapFrom(w, QPoint(pt.x, pt.y)), &f);
  if (pFlags) *pFlags = f;
  return handleOf(it);
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* pInfo) const {
  if (!pInfo) return nullptr;
  pInfo->hItem = HitTest(CPoint(pInfo->pt.x, pInfo->pt.y), &pInfo->flags);
  return pInfo->hItem;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, RECT* lpRect, BOOL bTextOnly) const {
  TreeWidget* w = widgetOf(this);
  QTreeWidgetItem* it = w ? w->item(hItem) : nullptr;
  if (!it || !lpRect) return FALSE;
  QRect r = bTextOnly ? w->partRect(it, vrt::TreePart::Label) : w->visualItemRect(it);
  if (!bTextOnly) r.setLeft(0), r.setRight(w->viewport()->width() - 1);
  if (!r.isValid()) return FALSE;
  const QPoint tl = w->viewport()->mapTo(w, r.topLeft());
  *lpRect = RECT{tl.x(), tl.y(), tl.x() + r.width(), tl.y() + r.height()};
  return TRUE;
}

QTreeWidgetItem* CTreeCtrl::ItemOfHandle(HTREEITEM hItem) const {
  TreeWidget* w = widgetOf(this);
  return w ? w->item(hItem) : nullptr;
}
