// The test driver's functions for the controls, menus and MDI children:
// input as the user gives it (a click on an item, a tab, a spin arrow, a
// menu item) through the real paths (the widget's events, then the
// control's own handling), and what a control shows. Part of the library
// vrt_testdriver with testdriver.h, which includes this header.
#pragma once

#include <QEvent>
#include <QPoint>
#include <string>
#include <vector>

#include "platform/treectrl.h"
#include "platform/wnd.h"

class CComboBox;
class CFrameWnd;
class CListCtrl;
class CMDIChildWnd;
class CSpinButtonCtrl;
class CTabCtrl;
class QWidget;

namespace vrt::drive {

// ---- mouse ------------------------------------------------------------------------
// Sends a mouse event to a widget as the toolkit would deliver it (event
// filters included): press, release or double-click of the left button,
// or a right-button press.
void SendMouse(QWidget* target, const QPoint& pos, QEvent::Type type, Qt::KeyboardModifiers mods = Qt::NoModifier,
               Qt::MouseButton button = Qt::LeftButton);
// Press and release (twice with a double-click between for SendDoubleClick);
// stops when the widget goes away on the way.
void SendClick(QWidget* target, const QPoint& pos, Qt::KeyboardModifiers mods = Qt::NoModifier);
void SendDoubleClick(QWidget* target, const QPoint& pos);

// ---- combo boxes --------------------------------------------------------------------
// Chooses an entry as the user would (CBN_SELCHANGE follows).
bool ChooseComboEntry(CComboBox* pCombo, int nIndex);
bool ChooseComboText(CComboBox* pCombo, const std::string& text);
// Types text over the whole text of an editable box as the user would: the
// box takes the focus, its text is marked and the keys replace it (an empty
// text: Backspace). False for a box without an edit part.
bool TypeComboText(CComboBox* pCombo, const std::string& text);

// ---- list controls ------------------------------------------------------------------
// Clicks an item (-1: empty space below the items) with FSHIFT/FCONTROL.
void ClickListItem(CListCtrl* pList, int nItem, UINT modifiers = 0);
// Selects exactly these items, by clicks (the first plain, the rest with
// Ctrl).
void SelectListItems(CListCtrl* pList, const std::vector<int>& items);
// Moves the focus to an item by keys (Ctrl+arrows), leaving the selection.
void SetListFocusItem(CListCtrl* pList, int nItem);
void DoubleClickListItem(CListCtrl* pList, int nItem);
void ClickListHeader(CListCtrl* pList, int nCol);
// Texts of a row as the control shows them (callback texts asked for).
std::vector<std::string> ListRowTexts(CListCtrl* pList, int nItem);
// A column's heading as its header shows it at the column's width now.
std::string ListHeaderShownText(CListCtrl* pList, int nCol);
// A cell's text as the list shows it at the column's width now: its own text
// when shown whole (also in a field of SetColumnPlaces), else cut with an
// ellipsis.
std::string ListCellShownText(CListCtrl* pList, int nItem, int nCol);

// ---- tree controls ------------------------------------------------------------------
enum class TreeHitPart { Label, Icon, StateIcon, Button };
// Clicks or double-clicks the middle of a part of an item through the
// window's messages.
bool ClickTreeItem(CTreeCtrl* pTree, HTREEITEM hItem, TreeHitPart part = TreeHitPart::Label);
bool DoubleClickTreeItem(CTreeCtrl* pTree, HTREEITEM hItem, TreeHitPart part = TreeHitPart::Label);
// The control-relative point at the middle of a part (false: no such part).
bool TreePartPoint(CTreeCtrl* pTree, HTREEITEM hItem, TreeHitPart part, CPoint* pt);

// ---- tabs, spin buttons, status bars ---------------------------------------------------
// Selects a tab as a click on it would (with the notifications); false
// when there is no such tab or the parent kept the current one.
bool SelectTab(CTabCtrl* pTab, int nItem);
// Clicks the up (+1) or down (-1) arrow of a spin button.
void ClickSpin(CSpinButtonCtrl* pSpin, int direction);
// Texts of a status bar's parts (or panes) as set.
std::vector<std::string> StatusBarTexts(const CWnd* pBar);
// As drawn: cut with an ellipsis where a part is too narrow.
std::vector<std::string> StatusBarShownTexts(const CWnd* pBar);
// The tooltip of a part: its whole text when it is cut, else empty.
std::string StatusBarTip(const CWnd* pBar, int nPart);

// ---- menus and MDI children -------------------------------------------------------------
// Opens the popup of the window's bar that holds the command and clicks
// the item as the mouse would: an enabled item posts its command (Pump
// delivers it), a grayed one does nothing. False when no popup of the bar
// holds the command.
bool ClickMenuItem(CWnd* pWnd, UINT nID);
// The commands a window's bar offers now, as the user sees them when the
// popups open: 1 enabled, 0 grayed, -1 not in the bar.
int MenuBarItemState(CWnd* pWnd, UINT nID);
// Menu state of a command in a frame's current menu: 1 enabled, 0 grayed,
// -1 not in the menu (after the update handlers ran).
int MenuItemState(CFrameWnd* pFrame, UINT nID);
bool MenuItemChecked(CFrameWnd* pFrame, UINT nID);
// Opens the popup of the frame's menu bar that holds the command,
// highlights the item and presses F1 on it (help on a menu item); false
// when the command is in no popup of the bar.
bool PressF1OnMenuItem(CFrameWnd* pFrame, UINT nID);
// Activates a child frame as a click on it would.
void ActivateMdiChild(CMDIChildWnd* pChild);
// The child's close box (as TestDriver::Close on the child or a window in it).
void CloseMdiChild(CMDIChildWnd* pChild);

}  // namespace vrt::drive
