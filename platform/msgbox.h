// Message boxes, help, beeps.
//
// A message box is a modal dialog of the layer (class "CMessageBox", its
// buttons have the ids of the results: IDOK, IDCANCEL, IDYES, IDNO, ...; the
// text is the static control 0xFFFF, the icon 0xFFFE), so the test driver
// meets it like any other modal dialog. Without a caption the application's
// name is used.
#pragma once

#include <string>

#include "platform/wnd.h"

int AfxMessageBox(const std::string& text, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = UINT(-1));
int MessageBox(HWND hWndOwner, const std::string& text, const std::string& caption, UINT uType);

constexpr int IDC_MSGBOX_TEXT = 0xFFFF;
constexpr int IDC_MSGBOX_ICON = 0xFFFE;

// Help: there is no help viewer on this platform. A request is recorded
// (test driver) and shown briefly in a small window naming the context.
// The owner may be nullptr.
BOOL WinHelp(HWND hWndMain, const std::string& helpFile, UINT uCommand, DWORD_PTR dwData);

namespace vrt {
// Where the help window's frame (of size `frame`) goes in the available
// area of its screen: when it opens, against the area's right edge, halfway
// down (clear of the main window's caption buttons, menu and status bar,
// and of most of a dialog centred on the screen); while it is shown
// (`shownAt` its frame's top left), where it is. Either way wholly in the
// area, moved as little as that takes; a frame larger than the area keeps
// its top left corner in it.
CPoint HelpWindowPlace(const CRect& area, const CSize& frame, const CPoint* shownAt);
}  // namespace vrt

// Beeps: the toolkit's beep; recorded by the test driver.
BOOL Beep(DWORD dwFreq, DWORD dwDuration);
BOOL MessageBeep(UINT uType);
