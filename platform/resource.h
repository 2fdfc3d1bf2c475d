// Access to resources: the string table, dialog templates, icons and
// pictures, menus and accelerators. Looks first at what was registered at run
// time (tests, generated tables), then at the program's tables (resources/).
#pragma once

#include <vector>

#include <string>

#include "platform/restypes.h"

// String table.
BOOL AfxLoadString(UINT nID, std::string& text);  // FALSE (text empty) when missing
std::string AfxLoadString(UINT nID);
// Into a buffer of nBufferMax characters (NUL included); the count copied.
int LoadString(HINSTANCE hInstance, UINT nID, char* lpBuffer, int nBufferMax);
void AfxRegisterString(UINT nID, const std::string& text);

// Templates and tables.
const DlgTemplate* AfxFindDialogTemplate(UINT nID);
void AfxRegisterDialogTemplate(const DlgTemplate& tmpl);
// The ids of the dialog templates registered so far, in order.
std::vector<UINT> AfxRegisteredDialogIds();
const MenuTemplate* AfxFindMenuTemplate(UINT nID);
void AfxRegisterMenuTemplate(const MenuTemplate& tmpl);
const AccelTable* AfxFindAccelTable(UINT nID);
void AfxRegisterAccelTable(const AccelTable& table);

// Icons and pictures: a handle names a resource image (nullptr when missing).
HICON AfxLoadIcon(UINT nID);
UINT AfxGetIconId(HICON hIcon);  // 0 for nullptr
const ImageEntry* AfxFindImage(UINT nID);
void AfxRegisterImage(UINT nID, int width, int height, const std::string& svg);

// Stock icons of the message boxes (resource ids in resources/).
constexpr UINT IDI_VRT_INFORMATION = 613;
constexpr UINT IDI_VRT_WARNING = 614;
constexpr UINT IDI_VRT_QUESTION = 615;
constexpr UINT IDI_VRT_ERROR = 616;
