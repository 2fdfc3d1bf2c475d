/*
 * Implements the tree control's calls on a Qt tree widget. A handle is the item's own address, and
 * is looked up in the widget's set of live items before it is followed. Items inserted with
 * TVI_SORT may wait in the widget and go into their branch together; nearly every other call
 * reaches the widget through widgetOf, which puts them in first, so that counts, places and
 * neighbours are right. What the user does travels the other way: hooks and Qt signals set up in
 * InitWidget become notifications sent by window handle.
 */
#include "platform/treectrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/dialog.h"
#include "platform/imagelist.h"
#include "platform/listctrl_view.h"
#include "platform/namefill.h"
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
  // The base class deletes the items that are in the tree. Those still waiting have no parent and
  // are known to the pending list alone, so they are deleted here.
  ~TreeWidget() override {
    // Items that never went in.
    pending.ForEach([](const vrt::textsort::PendingNames::Name& name) {
      delete static_cast<QTreeWidgetItem*>(name.item);
    });
  }
  // Holds every item handed out as a handle, the waiting ones too, from InsertItem until forget or
  // DeleteAllItems. An item must leave this set before it is deleted.
  std::unordered_set<QTreeWidgetItem*> live;
  bool selecting = false;  // a selection change from code is under way
  vrt::gui::TypeAhead typeAhead;

  // The toolkit's own search keeps time by the wall clock: the tree's
  // type-ahead (TypeAheadKey) does.
  void keyboardSearch(const QString&) override {}

  // The items a user sees, top down: the children of expanded items only.
  std::vector<QTreeWidgetItem*> shownItems() const {
    // A hidden item is left out with all below it, and a collapsed one is listed without its
    // children. The order is that of the rows on the screen, which type-ahead steps through.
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
    // Shortcuts with Ctrl or Alt, and keys whose text is not exactly one byte (an arrow key has
    // none), are left to the tree. Takes is asked before the items are gathered, so other keys
    // cost no walk through the tree.
    if ((e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || typed.size() != 1 ||
        !typeAhead.Takes(typed[0], now))
      return false;
    const std::vector<QTreeWidgetItem*> items = shownItems();
    const auto at = std::find(items.begin(), items.end(), currentItem());
    // Stays -1 when there is no current item, or when it is not among the shown ones, for instance
    // inside a collapsed branch.
    const int current = at == items.end() ? -1 : static_cast<int>(at - items.begin());
    const int to = typeAhead.Key(typed[0], now, static_cast<int>(items.size()), current,
                                 [&items](int i) { return FromQ(items[static_cast<size_t>(i)]->text(0)); });
    if (to >= 0) {
      setCurrentItem(items[static_cast<size_t>(to)]);
      scrollToItem(items[static_cast<size_t>(to)]);
    }
    // True even when no label matched: the character was still taken as part of what is being
    // typed.
    return true;
  }

  // The address is only compared here, never read, so a handle of a deleted item, null or a
  // special value such as TVI_ROOT gives null.
  QTreeWidgetItem* item(HTREEITEM h) const {
    auto* it = reinterpret_cast<QTreeWidgetItem*>(h);
    return live.count(it) ? it : nullptr;
  }
  // Must run before the item is deleted, since it walks the children. The order noted for each
  // branch goes too: a new item could get the same address and would inherit an answer about other
  // children.
  void forget(QTreeWidgetItem* it) {
    live.erase(it);
    checked.erase(it);
    for (int i = 0; i < it->childCount(); ++i) forget(it->child(i));
  }

  // ---- items inserted in the order of names (TVI_SORT) ----

  // The place of an item inserted with TVI_SORT among the children of
  // `branch` (the top level: the invisible root), after those equal to it;
  // -1 when it waits. While the children are in the order of names the
  // item waits, with its key, until the tree is next asked anything,
  // handles an event or the program waits for events (TakePending): the
  // branch then takes every item waiting at once. Children out of that
  // order (an item inserted at a place of the program's) take it at once,
  // before the first child from the top that sorts after it; so does an
  // item that is to be expanded (`now`).
  int PlaceSorted(QTreeWidgetItem* branch, QTreeWidgetItem* it, bool now);
  // Puts the items waiting into their branch.
  void TakePending();
  // An item was inserted at a place of the program's: the branch may be
  // out of order.
  void Inserted(QTreeWidgetItem* branch, int row);
  // An item's text changed: any branch may be out of order.
  void OrderUnknown() { checked.clear(); }

 protected:
  // A paint event passes without taking them, as putting items in changes the tree while it is
  // being drawn. They go in with the next other event, the next call or the posted TakePending.
  bool event(QEvent* e) override {
    // Whatever the tree is to do, the items inserted are in it.
    if (!pending.Empty() && e->type() != QEvent::Paint) TakePending();
    return TreeView::event(e);
  }

 private:
  // Works for the top level as well, with the invisible root as the branch. The key is to come in
  // empty: a caller that uses one string for several rows clears it in between, as PlaceSorted
  // does.
  static void AppendChildKey(const vrt::textsort::NameOrder& order, const QTreeWidgetItem* branch,
                             std::size_t row, std::string& key) {
    order.AppendKey(FromQ(branch->child(static_cast<int>(row))->text(0)), key);
  }
  // Whether the branch's children are in the order, each child's key made
  // once to know it the first time it is asked after a change that may
  // have broken it.
  bool InOrder(QTreeWidgetItem* branch, const vrt::textsort::NameOrder& order);

  vrt::textsort::PendingNames pending;
  // All items waiting share this one branch and one order of names; PlaceSorted empties the list
  // before either changes. Null while nothing waits.
  QTreeWidgetItem* pendingBranch = nullptr;  // where the items waiting go
  // For branches whose order was looked at: the order of names, and
  // whether their children were in it.
  struct Checked {
    // Compared by address with the order in use. It is null in an entry just made, which equals no
    // order and so forces a first look at the children.
    const vrt::textsort::NameOrder* by;
    bool inOrder;
  };
  // An entry is only as good as the texts it was made from: a changed text clears them all
  // (OrderUnknown), an insertion at a given place is checked by Inserted, and a deleted item takes
  // its own entry along (forget).
  std::unordered_map<const QTreeWidgetItem*, Checked> checked;
  // Set while TakePending inserts. The insertion can lead back into it through an event or a call,
  // while the waiting items are only partly in.
  bool taking = false;
  bool takePosted = false;
};

// The children's keys are made only when the branch has no entry or one for another order. Later
// calls answer from the entry, so a long run of sorted insertions does not read the whole branch
// each time.
bool TreeWidget::InOrder(QTreeWidgetItem* branch, const vrt::textsort::NameOrder& order) {
  Checked& c = checked[branch];
  if (c.by != &order) {
    c.inOrder = vrt::textsort::InOrderOfNames(static_cast<std::size_t>(branch->childCount()),
                                              [&](std::size_t row, std::string& key) {
                                                AppendChildKey(order, branch, row, key);
                                              });
    c.by = &order;
  }
  return c.inOrder;
}

// Called once the item is in its branch, with its row there. A branch without an entry needs
// nothing, as InOrder will look at it when asked; one known to be out of order is not made orderly
// by one more item.
void TreeWidget::Inserted(QTreeWidgetItem* branch, int row) {
  const auto c = checked.find(branch);
  if (c == checked.end() || !c->second.inOrder) return;
  // Still in order when it sorts neither before the child above it nor
  // after the one below.
  const vrt::textsort::NameOrder& order = *c->second.by;
  // The new item is counted already. Its two neighbours are enough, because the others were in
  // order before. With "b" and "d" there, "c" at row 1 keeps the order, while "a" at row 1 breaks
  // it, since "b" sorts after "a". Equal names break nothing.
  const int n = branch->childCount();
  std::string above, it, below;
  AppendChildKey(order, branch, static_cast<std::size_t>(row), it);
  if (row > 0) AppendChildKey(order, branch, static_cast<std::size_t>(row - 1), above);
  if (row + 1 < n) AppendChildKey(order, branch, static_cast<std::size_t>(row + 1), below);
  if ((row > 0 && above.compare(it) > 0) || (row + 1 < n && it.compare(below) > 0)) c->second.inOrder = false;
}

int TreeWidget::PlaceSorted(QTreeWidgetItem* branch, QTreeWidgetItem* it, bool now) {
  const vrt::textsort::NameOrder& order = vrt::textsort::Names();
  // The waiting items' keys are comparable only within one order, and their places only within one
  // branch, so the list is emptied before an item of another kind joins.
  if (!pending.Empty() && (pendingBranch != branch || pending.Order() != &order)) TakePending();
  const std::string text = FromQ(it->text(0));
  const auto keyOf = [branch, &order](std::size_t row, std::string& key) {
    AppendChildKey(order, branch, row, key);
  };
  // The waiting items need no look here: they go in by the same order and cannot break it. When
  // the new item cannot wait, they go in first, so that its place is counted among them too.
  if (!InOrder(branch, order) || now) {
    TakePending();
    std::string key, child;
    order.AppendKey(text, key);
    const std::size_t n = static_cast<std::size_t>(branch->childCount());
    // A branch in order (the item is here only because of `now`) allows a search by key. Otherwise
    // the children are read from the top: among "a", "d", "b" a new "c" stops at "d" and gets
    // place 1, though "b" further down sorts before it.
    if (InOrder(branch, order)) return static_cast<int>(vrt::textsort::PlaceAfterEqual(n, key, keyOf));
    std::size_t at = 0;
    for (; at < n; ++at) {
      child.clear();
      keyOf(at, child);
      if (child.compare(key) > 0) break;
    }
    return static_cast<int>(at);
  }
  // From here the list holds the only pointer the widget has for inserting or deleting the item,
  // besides its entry in the live set, which the caller makes.
  pending.Keep(text, order, it);
  pending.AddKept();
  pendingBranch = branch;
  // Brings the items in even if the program asks the tree nothing more and no event reaches it.
  vrt::gui::PostOnce(this, takePosted, [this] { TakePending(); });
  return -1;
}

// Puts every waiting item into its branch in one pass. The places are worked out against the
// children as they were before the pass, then moved on by the number of waiting items that precede
// each one.
void TreeWidget::TakePending() {
  if (pending.Empty() || taking) return;
  taking = true;
  QTreeWidgetItem* const branch = pendingBranch;
  const vrt::textsort::NameOrder& order = *pending.Order();
  const std::size_t n = static_cast<std::size_t>(branch->childCount());
  // In an empty branch every place is 0, and there are no children to make keys of.
  const std::vector<std::size_t> places =
      n == 0 ? std::vector<std::size_t>(pending.Size(), 0)
             : pending.PlacesAmong(n, [&](std::size_t row, std::string& key) {
                 AppendChildKey(order, branch, row, key);
               });
  // The items of one place go in as one run.
  QList<QTreeWidgetItem*> run;
  int runAt = 0;
  std::size_t j = 0;
  pending.ForEach([&](const vrt::textsort::PendingNames::Name& name) {
    // With "b" and "d" in the branch and "a", "c", "cc" waiting, the places are 0, 1, 1 and the
    // final rows 0, 2, 3. "a" goes in alone at 0; "c" and "cc" follow each other and go in
    // together at 2, giving "a", "b", "c", "cc", "d".
    const int at = static_cast<int>(places[j] + j);
    if (!run.isEmpty() && at != runAt + static_cast<int>(run.size())) {
      branch->insertChildren(runAt, run);
      run.clear();
    }
    if (run.isEmpty()) runAt = at;
    run.push_back(static_cast<QTreeWidgetItem*>(name.item));
    ++j;
  });
  // The loop inserts a run only when the next one begins, so the last is still to go in.
  if (!run.isEmpty()) branch->insertChildren(runAt, run);
  // The branch owns the items now. Left in the list they would be inserted again, and deleted a
  // second time by the destructor.
  pending.Clear();
  pendingBranch = nullptr;
  taking = false;
}

// Leaves waiting items waiting, which InsertItem relies on to gather a run of them. Null when
// there is no window, or its widget is not this kind of tree.
TreeWidget* treeOf(const CWnd* w) { return w ? dynamic_cast<TreeWidget*>(w->GetWidget()) : nullptr; }
// The tree, with the items inserted into it in it.
TreeWidget* widgetOf(const CWnd* w) {
  TreeWidget* tree = treeOf(w);
  if (tree != nullptr) tree->TakePending();
  return tree;
}

HTREEITEM handleOf(QTreeWidgetItem* it) { return reinterpret_cast<HTREEITEM>(it); }

// A null item sets only a null handle and leaves the other fields as they came. The selected and
// expanded bits are read from the Qt item, not from the stored state: a bold item that is open and
// selected reports all three bits though only TVIS_BOLD is stored.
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

// Registers the window class during static initialisation, with no call needed from the program.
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
  // The handlers keep the window handle, not the CTreeCtrl, and so hold no pointer to an object
  // that may go before they run.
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
    // Looked up again because the parent, told of the key just before, may have destroyed the
    // tree. The key then counts as not taken.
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
                     // GetSelectedItem answers only for an item both current and selected, so the
                     // two are kept together here.
                     if (now && !now->isSelected()) now->setSelected(true);
                     // The focus mark goes with the caret, as the desktop's
                     // tree keeps one focused item: the one the keys move.
                     const UINT focused = TVIS_FOCUSED;
                     // The item left may be one being deleted. DeleteItem and DeleteAllItems take
                     // items out of the live set first, so this test keeps a dead one from being
                     // read, here and for itemOld below.
                     if (before && w->live.count(before)) {
                       const UINT st = before->data(0, vrt::kTreeStateRole).toUInt();
                       // The mark moves only if the item left had it, and stays there when no item
                       // becomes current.
                       if ((st & focused) && now) {
                         before->setData(0, vrt::kTreeStateRole, st & ~focused);
                         now->setData(0, vrt::kTreeStateRole, now->data(0, vrt::kTreeStateRole).toUInt() | focused);
                       }
                     }
                     NMTREEVIEW nm;
                     nm.hdr.code = TVN_SELCHANGED;
                     // SelectItem raises the flag around its change, which tells a selection made
                     // by code from the others.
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
  // An item's text changed may leave a branch out of order.
  QObject::connect(w->model(), &QAbstractItemModel::dataChanged, w,
                   [w](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                     // No roles given means that anything may have changed. Changes of images,
                     // data or state carry their own role and keep what is known of the order;
                     // otherwise moving the focus mark would have every branch read again.
                     if (roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole)) {
                       w->OrderUnknown();
                     }
                   });
  QObject::connect(w, &QTreeWidget::itemExpanded, w, [expanded](QTreeWidgetItem* it) { expanded(it, TVE_EXPAND); });
  QObject::connect(w, &QTreeWidget::itemCollapsed, w,
                   [expanded](QTreeWidgetItem* it) { expanded(it, TVE_COLLAPSE); });
}

// ---- items -------------------------------------------------------------------

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT* pInsert) {
  // Uses treeOf, not widgetOf, since widgetOf would put the waiting items in at every insertion
  // and none could gather.
  TreeWidget* w = treeOf(this);
  if (!w || !pInsert) return nullptr;
  // Items inserted in the order of names may wait for the next.
  if (pInsert->hInsertAfter != TVI_SORT) w->TakePending();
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
    // names: placed once the item is made.
  } else if (after && after != TVI_LAST) {
    // The item to follow must be a child of the same parent; top-level items have a null parent,
    // so the test holds for them as well. Refusing here, before the new item is made, leaves
    // nothing to free. After the sibling at index 2 the new item gets place 3.
    QTreeWidgetItem* prev = w->item(after);
    if (!prev || prev->parent() != parent) return nullptr;
    at = (parent ? parent->indexOfChild(prev) : w->indexOfTopLevelItem(prev)) + 1;
  }
  // Filled in before it joins a tree, so setting its data sends no dataChanged and does not clear
  // what is known of the order.
  auto* it = new QTreeWidgetItem(QStringList{text});
  it->setData(0, vrt::kTreeImageRole, (tv.mask & TVIF_IMAGE) ? tv.iImage : 0);
  it->setData(0, vrt::kTreeSelImageRole, (tv.mask & TVIF_SELECTEDIMAGE) ? tv.iSelectedImage : 0);
  it->setData(0, vrt::kTreeDataRole, static_cast<qlonglong>((tv.mask & TVIF_PARAM) ? tv.lParam : 0));
  // Only these bits are stored with the item. Expansion is kept by Qt and added back by fillItem,
  // so storing it too would give two answers that can differ.
  const UINT keep = TVIS_FOCUSED | TVIS_BOLD | TVIS_STATEIMAGEMASK;
  it->setData(0, vrt::kTreeStateRole, (tv.mask & TVIF_STATE) ? (tv.state & tv.stateMask & keep) : 0u);
  if ((tv.mask & TVIF_CHILDREN) && tv.cChildren) it->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  // Qt can expand an item only once it is in a tree, so such an item may not wait; PlaceSorted is
  // told so.
  const bool expand = (tv.mask & TVIF_STATE) && (tv.stateMask & TVIS_EXPANDED) && (tv.state & TVIS_EXPANDED);
  QTreeWidgetItem* const branch = parent ? parent : w->invisibleRootItem();
  if (after == TVI_SORT) {
    at = w->PlaceSorted(branch, it, expand);
    if (at < 0) {
      // The handle is valid at once, although the item is not yet in its branch.
      w->live.insert(it);
      return handleOf(it);
    }
  }
  if (parent)
    parent->insertChild(at, it);
  else
    w->insertTopLevelItem(at, it);
  w->live.insert(it);
  // Inserted compares the item with its neighbours, so it has to be in place already. An item
  // placed by PlaceSorted sorts where it stands and needs no check.
  if (after != TVI_SORT) w->Inserted(branch, at);
  if (expand) it->setExpanded(true);
  return handleOf(it);
}

HTREEITEM CTreeCtrl::InsertItem(const char* lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  // The mask says which values count; the zeros for images, state and data are ignored. All the
  // overloads end in the one taking a TVINSERTSTRUCT.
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
  // A null handle means the root here, so it empties the whole tree.
  if (hItem == TVI_ROOT || hItem == nullptr) return DeleteAllItems();
  QTreeWidgetItem* it = w->item(hItem);
  if (!it) return FALSE;
  // Before the delete, which frees the children too and may change the current item, whose handler
  // consults the live set. The branch's order stays known: taking a child out of a sorted row
  // leaves it sorted.
  w->forget(it);
  delete it;
  return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems() {
  TreeWidget* w = widgetOf(this);
  if (!w) return FALSE;
  // Both records go before the items do, so that a handler run by clear() finds no dead item in
  // the live set and no order noted under an old address.
  w->OrderUnknown();
  w->live.clear();
  w->clear();
  return TRUE;
}

UINT CTreeCtrl::GetCount() const {
  TreeWidget* w = widgetOf(this);
  // Counts items at all levels, shown or not.
  return w ? static_cast<UINT>(w->live.size()) : 0;
}

BOOL CTreeCtrl::GetItem(TVITEM* pItem) const {
  TreeWidget* w = widgetOf(this);
  QTreeWidgetItem* it = w && pItem ? w->item(pItem->hItem) : nullptr;
  if (!it) return FALSE;
  TVITEM all;
  fillItem(it, all);
  // Only the fields named in the mask are written, and of the state only the bits in stateMask.
  if (pItem->mask & TVIF_STATE) pItem->state = all.state & pItem->stateMask;
  if (pItem->mask & TVIF_IMAGE) pItem->iImage = all.iImage;
  if (pItem->mask & TVIF_SELECTEDIMAGE) pItem->iSelectedImage = all.iSelectedImage;
  if (pItem->mask & TVIF_PARAM) pItem->lParam = all.lParam;
  if (pItem->mask & TVIF_CHILDREN) pItem->cChildren = all.cChildren;
  if ((pItem->mask & TVIF_TEXT) && pItem->pszText && pItem->cchTextMax > 0) {
    const std::string t = FromQ(it->text(0));
    // One byte is kept for the closing 0: with cchTextMax 4, "Hello" comes back as "Hel". A longer
    // text is cut without a sign of it in the result.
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
  // The state comes last: selecting the item notifies the parent, which then already sees the new
  // text, images and data.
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
  // On a refused handle both numbers stay as the caller had them.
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
  // 0 is the answer for a refused handle as well as for an item whose data is 0.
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
  // Bits outside the mask keep their value: with bold and focused stored, mask TVIS_BOLD and state
  // 0 leave focused alone.
  UINT now = (old & ~(nStateMask & keep)) | (nState & nStateMask & keep);
  if ((nStateMask & TVIS_FOCUSED) && (nState & TVIS_FOCUSED)) {
    // One item holds the focus state.
    for (QTreeWidgetItem* other : w->live)
      if (other != it)
        other->setData(0, vrt::kTreeStateRole, other->data(0, vrt::kTreeStateRole).toUInt() & ~TVIS_FOCUSED);
  }
  it->setData(0, vrt::kTreeStateRole, now);
  if (nStateMask & TVIS_EXPANDED) it->setExpanded(nState & TVIS_EXPANDED);
  // Selecting goes through SelectItem, so the parent is asked first and can refuse. Deselecting
  // leaves the item current, and GetSelectedItem then answers null.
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
  // Already so: the parent is not notified. An item that is current but deselected goes on and is
  // selected again.
  if (it == cur && (!it || it->isSelected())) return TRUE;
  NMTREEVIEW nm;
  nm.hdr.code = TVN_SELCHANGING;
  nm.action = TVC_UNKNOWN;
  fillItem(cur, nm.itemOld);
  fillItem(it, nm.itemNew);
  if (vrt::gui::SendNotify(m_hWnd, nm.hdr) != 0) return FALSE;
  // The parent's handler may have destroyed the tree or deleted the item, so both are checked anew
  // before use; the item's address is only looked up, not followed.
  w = widgetOf(this);
  if (!w || (it && !w->live.count(it))) return FALSE;
  w->selecting = true;
  if (it) {
    // Opens every branch above the item, so the parent may hear of expansions before it hears of
    // the new selection.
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
  // At either end the answer is null: the last of three siblings has index 2, and a step of 1
  // gives 3, which is not below the count. Top-level items have no parent item and are counted
  // through the tree.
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
  // Null for a top-level item too, whose parent in Qt is the null pointer and not the invisible
  // root.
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
    // Goes by rows, not siblings: below an open item comes its first child, and the children of a
    // collapsed one are passed over.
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
  // An item inserted with cChildren set shows the expanding mark and counts as having children
  // before any are there.
  return it && (it->childCount() > 0 || it->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator);
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) {
  TreeWidget* w = widgetOf(this);
  QTreeWidgetItem* it = w ? w->item(hItem) : nullptr;
  if (!it) return FALSE;
  // The action is in the low two bits; flags above them are dropped, and an action of 0 is
  // refused.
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
  // An item in a collapsed branch has no row to scroll to, so the branches above it are opened
  // first.
  for (QTreeWidgetItem* p = it->parent(); p; p = p->parent()) p->setExpanded(true);
  w->scrollToItem(it);
  return TRUE;
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  TreeWidget* w = widgetOf(this);
  if (!w) return nullptr;
  // Read before the change, since it is the result. The tree takes both lists in one call, so the
  // list not being set is passed back as it is.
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
  // The point is in the control's coordinates, while rows are counted from the viewport, which
  // begins inside the frame: with a frame one pixel wide, (10, 10) is (9, 9) there.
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
  // Without bTextOnly the answer spans the full row. QRect's right edge is inclusive and RECT's is
  // not: a viewport 200 wide gives left 0 and right 199 here, and 0 to 200 in the result.
  if (!bTextOnly) r.setLeft(0), r.setRight(w->viewport()->width() - 1);
  // An item without a row, as in a collapsed branch, has a rectangle of no height, which stays
  // invalid although the width was just set.
  if (!r.isValid()) return FALSE;
  const QPoint tl = w->viewport()->mapTo(w, r.topLeft());
  *lpRect = RECT{tl.x(), tl.y(), tl.x() + r.width(), tl.y() + r.height()};
  return TRUE;
}

QTreeWidgetItem* CTreeCtrl::ItemOfHandle(HTREEITEM hItem) const {
  TreeWidget* w = widgetOf(this);
  return w ? w->item(hItem) : nullptr;
}
