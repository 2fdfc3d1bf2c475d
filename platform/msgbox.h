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

// Beeps: the toolkit's beep; recorded by the test driver.
BOOL Beep(DWORD dwFreq, DWORD dwDuration);
BOOL MessageBeep(UINT uType);
