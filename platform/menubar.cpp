#include "platform/menubar.h"

#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <type_traits>

#include "platform/frame.h"
#include "platform/mdi.h"
#include "platform/msgbox.h"
#include "platform/qtbridge.h"
#include "platform/wndimpl.h"

namespace vrt::gui {

namespace {

// Applies what an update handler says straight to the menu item.
class MenuCmdUI : public CCmdUI {
 public:
  MenuCmdUI(CMenu* menu, UINT id) : CCmdUI(id), menu_(menu) {}
  void Enable(BOOL on) override {
    CCmdUI::Enable(on);
    menu_->EnableMenuItem(m_nID, on ? MF_ENABLED : MF_GRAYED);
  }
  void SetCheck(int check) override {
    CCmdUI::SetCheck(check);
    menu_->CheckMenuItem(m_nID, check ? MF_CHECKED : MF_UNCHECKED);
  }
  void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
  void SetText(const std::string& text) override {
    CCmdUI::SetText(text);
    if (MenuEntry* e = FindMenuCommand(MenuFromHandle(menu_->m_hMenu), m_nID)) e->text = text;
  }

 private:
  CMenu* menu_;
};

void FillPopup(HWND hOwner, QMenu* qm, HMENU hPopup);

// F1 on a highlighted menu item asks the owner for help on its command
// (WM_HELP with HELPINFO_MENUITEM).
class MenuHelpKey : public QObject {
 public:
  MenuHelpKey(QMenu* menu, HWND hOwner) : QObject(menu), owner_(hOwner) { menu->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    QAction* a = static_cast<QMenu*>(o)->activeAction();
    const UINT id = a && !a->menu() ? a->data().toUInt() : 0;
    if (id != 0) {
      HELPINFO info;
      info.iContextType = HELPINFO_MENUITEM;
      info.iCtrlId = static_cast<int>(id);
      ::SendMessage(owner_, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
    }
    return true;
  }

 private:
  HWND owner_;
};

// Fills a menu bar or a popup with menu entries; popups fill themselves
// when they open, commands are posted to the owner.
template <class MenuWidget>
void AddEntries(HWND hOwner, MenuWidget* qm, const std::vector<MenuEntry>& entries) {
  constexpr bool bar = std::is_same_v<MenuWidget, QMenuBar>;
  for (const MenuEntry& e : entries) {
    if (e.flags & MF_SEPARATOR) {
      if (!bar) qm->addSeparator();
    } else if (e.popup) {
      QMenu* sub = qm->addMenu(ToQ(e.text));
      sub->setEnabled(!(e.flags & (MF_GRAYED | MF_DISABLED)));
      new MenuHelpKey(sub, hOwner);
      HMENU hs = HandleOfMenu(e.popup);
      QObject::connect(sub, &QMenu::aboutToShow, sub, [hOwner, sub, hs] { FillPopup(hOwner, sub, hs); });
    } else {
      QAction* a = qm->addAction(ToQ(e.text));
      a->setEnabled(!(e.flags & (MF_GRAYED | MF_DISABLED)));
      a->setData(QVariant::fromValue(e.id));
      if (!bar && (e.flags & MF_CHECKED)) {
        a->setCheckable(true);
        a->setChecked(true);
      }
      const UINT id = e.id;
      // Posted: the command runs once the menu has closed.
      QObject::connect(a, &QAction::triggered, a, [hOwner, id] {
        ::PostMessage(hOwner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
      });
    }
  }
}

// Menu mode: the bar has the keyboard and no menu is open. Home and End
// highlight the first and the last title; a key the bar has no use for is
// answered with a beep, never passed on unseen to the window below.
class MenuModeKeys : public QObject {
 public:
  explicit MenuModeKeys(QMenuBar* bar) : QObject(bar), bar_(bar) { bar->installEventFilter(this); }
  static void On(QMenuBar* bar) {
    for (QObject* o : bar->children())
      if (dynamic_cast<MenuModeKeys*>(o) != nullptr) return;
    new MenuModeKeys(bar);
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o != bar_ || e->type() != QEvent::KeyPress || !bar_->hasFocus()) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    switch (key->key()) {
      case Qt::Key_Shift:
      case Qt::Key_Control:
      case Qt::Key_Alt:
      case Qt::Key_Meta:
        return false;
      case Qt::Key_Home:
      case Qt::Key_End:
        HighlightEnd(key->key() == Qt::Key_End);
        return true;
      default:
        break;
    }
    key->setAccepted(false);
    static_cast<QObject*>(bar_)->event(key);
    if (!key->isAccepted()) MessageBeep(0);
    return true;
  }

 private:
  // Moves the highlight as the arrow keys do, until the end is reached.
  void HighlightEnd(bool last) {
    QList<QAction*> titles;
    for (QAction* a : bar_->actions())
      if (a->isVisible() && !a->isSeparator() && a->isEnabled()) titles.push_back(a);
    if (titles.isEmpty()) return;
    QAction* target = last ? titles.back() : titles.front();
    const Qt::Key toward = last ? Qt::Key_Right : Qt::Key_Left;
    for (qsizetype i = 0; i < titles.size() && bar_->activeAction() != target; ++i) {
      QKeyEvent step(QEvent::KeyPress, toward, Qt::NoModifier);
      static_cast<QObject*>(bar_)->event(&step);
    }
  }

  QMenuBar* bar_;
};

void FillPopup(HWND hOwner, QMenu* qm, HMENU hPopup) {
  qm->clear();
  CWnd* owner = CWnd::FromHandle(hOwner);
  if (owner == nullptr || !MenuFromHandle(hPopup)) return;
  std::vector<MenuEntry> extra;
  if (auto* frame = dynamic_cast<CFrameWnd*>(owner)) {
    frame->UpdateMenuStates(hPopup);
    if (!MenuFromHandle(hPopup)) return;  // an update handler took the menu away
    frame->AddPopupExtras(hPopup, extra);
  } else {
    UpdateMenuStates(owner, hPopup, FALSE);
  }
  MenuData* d = MenuFromHandle(hPopup);
  if (d == nullptr) return;
  AddEntries(hOwner, qm, d->items);
  AddEntries(hOwner, qm, extra);
}

// The bar of a window that is not a frame, with the area below it that
// holds the window's child windows. Lives as long as the window's widget.
class BarSite : public QObject {
 public:
  BarSite(QWidget* window, HWND hWnd) : QObject(window), window_(window), hwnd_(hWnd) {
    client_ = new QWidget(window);
    client_->setAutoFillBackground(false);
    // The child windows move in their stacking order, keeping their places.
    const QObjectList kids = window->children();
    for (QObject* o : kids) {
      auto* w = qobject_cast<QWidget*>(o);
      if (w == nullptr || w == client_ || w->isWindow()) continue;
      const bool shown = !w->isHidden();
      const QRect g = w->geometry();
      w->setParent(client_);
      w->setGeometry(g);
      if (shown) w->show();
    }
    client_->setGeometry(window->rect());
    client_->show();
    if (WindowRec* r = Rec(hWnd)) r->client = client_;
    window->installEventFilter(this);
  }
  ~BarSite() override {
    if (MenuData* m = MenuFromHandle(menu_)) m->onChange = nullptr;
  }

  static BarSite* Of(QWidget* window) {
    if (window == nullptr) return nullptr;
    for (QObject* o : window->children())
      if (auto* s = dynamic_cast<BarSite*>(o)) return s;
    return nullptr;
  }

  HMENU Menu() const { return menu_; }
  QMenuBar* Bar() const { return bar_; }

  void Show(HMENU hMenu) {
    if (MenuData* old = MenuFromHandle(menu_)) old->onChange = nullptr;
    menu_ = hMenu;
    if (MenuData* m = MenuFromHandle(hMenu)) {
      const HWND h = hwnd_;
      m->onChange = [h] { RedrawWindowMenu(h); };
    }
    Rebuild();
  }

  void Rebuild() {
    // The old bar goes later: this may run inside one of its own signals.
    if (bar_) {
      bar_->hide();
      bar_->deleteLater();
      bar_ = nullptr;
    }
    int height = 0;
    MenuData* m = MenuFromHandle(menu_);
    if (m == nullptr) menu_ = nullptr;  // destroyed: its handle may come back as another menu's
    if (m != nullptr) {
      bar_ = new QMenuBar(window_);
      bar_->setNativeMenuBar(false);
      FillMenuBar(bar_, hwnd_, *m);
      height = height_ > 0 ? height_ : std::max(bar_->sizeHint().height(), bar_->fontMetrics().height() + 6);
      bar_->show();
    }
    if (height != height_) {
      // The window grows (or shrinks) by the bar; its client area keeps its size.
      const QSize size = window_->size() + QSize(0, height - height_);
      if (window_->minimumSize() == window_->maximumSize())
        window_->setFixedSize(size);
      else
        window_->resize(size);
      height_ = height;
    }
    Place();
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == window_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show)) Place();
    return false;
  }

 private:
  void Place() {
    const int width = window_->width();
    if (bar_) bar_->setGeometry(0, 0, width, height_);
    const QRect area(0, height_, width, std::max(0, window_->height() - height_));
    if (client_->geometry() != area) client_->setGeometry(area);
  }

  QWidget* window_;
  HWND hwnd_;
  QPointer<QWidget> client_;
  QPointer<QMenuBar> bar_;
  HMENU menu_ = nullptr;
  int height_ = 0;
};

}  // namespace

void FillMenuBar(QMenuBar* bar, HWND hOwner, const MenuData& menu) {
  AddEntries(hOwner, bar, menu.items);
  MenuModeKeys::On(bar);
}

void UpdateMenuStates(CCmdTarget* target, HMENU hMenu, BOOL disableIfNoHandler) {
  MenuData* m = MenuFromHandle(hMenu);
  if (m == nullptr || target == nullptr) return;
  std::vector<UINT> ids;
  std::vector<HMENU> popups;
  for (const MenuEntry& e : m->items) {
    if (e.popup)
      popups.push_back(HandleOfMenu(e.popup));
    else if (!(e.flags & MF_SEPARATOR) && e.id != 0)
      ids.push_back(e.id);
  }
  for (HMENU p : popups) UpdateMenuStates(target, p, disableIfNoHandler);
  for (UINT id : ids) {
    CMenu* menu = CMenu::FromHandle(hMenu);
    if (menu == nullptr) return;  // a handler destroyed the menu
    MenuCmdUI ui(menu, id);
    ui.DoUpdate(target, disableIfNoHandler);
  }
}

UINT UpdateMenuCommand(CCmdTarget* target, HMENU hMenu, UINT id, BOOL disableIfNoHandler) {
  if (!FindMenuCommand(MenuFromHandle(hMenu), id)) return MF_ERROR;
  MenuCmdUI ui(CMenu::FromHandle(hMenu), id);
  ui.DoUpdate(target, disableIfNoHandler);
  CMenu* menu = CMenu::FromHandle(hMenu);  // a handler may have destroyed it
  return menu != nullptr ? menu->GetMenuState(id, MF_BYCOMMAND) : MF_ERROR;
}

void ShowWindowMenu(HWND hWnd, HMENU hMenu) {
  QWidget* w = WidgetOf(hWnd);
  if (w == nullptr) return;
  BarSite* site = BarSite::Of(w);
  if (site == nullptr) {
    if (hMenu == nullptr) return;
    site = new BarSite(w, hWnd);
  }
  site->Show(hMenu);
}

HMENU WindowMenuOf(HWND hWnd) {
  BarSite* site = BarSite::Of(WidgetOf(hWnd));
  return site != nullptr ? site->Menu() : nullptr;
}

void RedrawWindowMenu(HWND hWnd) {
  if (BarSite* site = BarSite::Of(WidgetOf(hWnd))) site->Rebuild();
}

QMenuBar* MenuBarOf(QWidget* window) {
  if (auto* mw = qobject_cast<QMainWindow*>(window)) return qobject_cast<QMenuBar*>(mw->menuWidget());
  BarSite* site = BarSite::Of(window);
  return site != nullptr ? site->Bar() : nullptr;
}

}  // namespace vrt::gui
