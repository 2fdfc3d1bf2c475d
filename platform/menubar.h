// Menu bars: the one way a window shows its menu, whether a frame (its
// main window's bar, frame.h) or a dialog given a menu (CDialog::SetMenu).
//
// A bar shows the menu's top-level entries. Each popup fills itself from
// the menu data when it opens, after the owner window's update handlers
// have run: a frame's UpdateMenuStates (and its popup extras), for any
// other window the handlers on its command route, where an item no handler
// answers keeps the state EnableMenuItem gave it. A chosen item is posted
// to the owner as WM_COMMAND (the command runs once the menu has closed);
// F1 on a highlighted item sends the owner WM_HELP (HELPINFO_MENUITEM).
//
// A dialog's bar sits at the top of its window above an inner area that
// holds the child windows: the window grows by the bar's height, and its
// client area (GetClientRect, ClientToScreen, child positions) begins
// below the bar, so controls keep their places.
#pragma once

#include <vector>

#include "platform/menu.h"

class CCmdTarget;
class QMenuBar;
class QWidget;

namespace vrt::gui {

// Fills a new bar with a menu's entries for the owner window.
void FillMenuBar(QMenuBar* bar, HWND hOwner, const MenuData& menu);

// Runs the update handlers of every item of a menu (popups too) through
// the target's command route and applies what they say to the items; with
// disableIfNoHandler an item no handler answers is grayed.
void UpdateMenuStates(CCmdTarget* target, HMENU hMenu, BOOL disableIfNoHandler);
// The same for one command of the menu; its state afterwards
// (GetMenuState), MF_ERROR when the menu does not hold it.
UINT UpdateMenuCommand(CCmdTarget* target, HMENU hMenu, UINT id, BOOL disableIfNoHandler);

// Shows a menu in a bar on a window that is not a frame (nullptr: takes
// the bar away, the window shrinks again). Changes to the menu's items
// show at once.
void ShowWindowMenu(HWND hWnd, HMENU hMenu);
HMENU WindowMenuOf(HWND hWnd);
// Builds the window's bar again from its menu.
void RedrawWindowMenu(HWND hWnd);

// The widget that holds a window's child windows and whose origin is the
// window's client origin: the window's own widget, or the area below its
// bar.
QWidget* ClientWidgetOf(QWidget* window);
// The bar a window shows (frame or dialog), or nullptr.
QMenuBar* MenuBarOf(QWidget* window);

}  // namespace vrt::gui
