// The property windows of the single server objects (central scheduler,
// database, recovery log, server): sheets held by the component tree
// rather than by a list window.
//
// CVrtTreeSheet is a CVrtSheetDlg without a view. The tree makes it (the
// first query runs in the constructor), keeps it through one holder
// pointer that the window clears when it is destroyed, fills and shows it,
// raises it on a second open and closes it without the question about
// unapplied changes when the tree itself goes. The window shows a menu of
// its own in a bar (File, View and Help): items are removed or grayed
// by server level, and a command that is removed or grayed does nothing.
// F5 refreshes, Escape closes; View Books goes through the main frame's
// one launcher, Product Information shows the product dialog and raises
// the window again.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <memory>

#include "client/sheetbase.h"
#include "platform/menu.h"

class CVrtTView;

class CVrtTreeSheet : public CVrtSheetDlg {
 public:
  // Help and information commands every tree-held window has.
  static constexpr UINT kCmdHelpTopics = 57667, kCmdUsingHelp = 57668, kCmdViewBooks = 33127,
                        kCmdProductInfo = 57664, kCmdClose = 57602;

  // holder: the tree's pointer to this window (may be null); menuId: the
  // window's menu template (0: none).
  CVrtTreeSheet(UINT nIDTemplate, CWnd** holder, const Buttons& buttons, UINT bigIcon, UINT menuId);
  ~CVrtTreeSheet() override;

  // The window's menu.
  CMenu& Menu() { return m_menu; }
  // Takes a command out of the menu, or grays it (on: enables it again).
  void RemoveCommand(UINT id);
  void EnableCommand(UINT id, bool on);
  // 1 enabled, 0 grayed, -1 not in the menu.
  int CommandState(UINT id) const;
  // Maps a menu command: it runs only while the menu offers it enabled.
  void MapMenuCommand(UINT id, std::function<void()> fn);

  // The opener's part after making the window: members into the
  // controls, caption, show.
  virtual void ShowFilled();
  // The tree closes the window: no question about unapplied changes.
  void CloseQuietly();
  // Re-reads the server's values into the pages (F5, View > Refresh Now,
  // after each modal dialog the window starts).
  virtual void OnRefresh() {}
  // Runs a modal dialog of the window with the main window disabled, then
  // refreshes.
  INT_PTR RunModal(CDialog& dlg);
  // Print to File: the print dialog under PrintCaption(); PrintTo writes
  // the window's lines (PrintTitle: a text and a rule of "-" as long).
  void OnPrint() override;
  virtual std::string PrintCaption() const { return GetWindowText(); }
  virtual void PrintTo(FILE*) {}
  static void PrintTitle(FILE* file, const std::string& title);

  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnDestroy() override;
  BOOL OnInitDialog() override;

 protected:
  // A window whose values never came from the server keeps Apply disabled:
  // it would send what it happens to show. Each query of the values tells
  // its result here; the first success enables Apply (where ApplyAllowed).
  void NoteQuery(short rc);
  virtual bool ApplyAllowed() const { return true; }
  bool ConfirmsClose() const override { return m_bConfirmClose; }
  void OnViewBooks();
  void OnProductInfo();

 private:
  CWnd** m_ppHolder;
  CMenu m_menu;
  bool m_bQueried = false;
  bool m_bConfirmClose = true;
};

// A number cell of a row, signed or unsigned, as a 32-bit number; false
// for a null cell or another kind of cell.
bool RowNumber(const vrt::RespRow& row, std::size_t j, std::int32_t& out);

// Opening and filling of the tree-held windows: the kind of each of the
// four components registers how its window is made (component index 1, 6,
// 8 or 17); without one the item opens nothing.
using TreeSheetMaker = std::function<CVrtTreeSheet*(CWnd** holder)>;
void RegisterTreeSheet(int component, TreeSheetMaker make);
const TreeSheetMaker* TreeSheetMakerOf(int component);

// Brings the held window to the top, or makes, fills and shows a new one
// (ShowFilled); its holder then points at it. The window, or null.
CVrtTreeSheet* OpenTreeSheet(int component, CWnd** holder);
