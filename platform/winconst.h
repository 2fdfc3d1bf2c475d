// Message numbers, styles, notification codes, key codes and the other
// constants of the window layer. The numbers follow the classic desktop
// conventions, so code written against them reads as it always has.
#pragma once

#include "platform/wintypes.h"

// ---- window messages -------------------------------------------------------
constexpr UINT WM_NULL = 0x0000;
// lParam points to the CREATESTRUCT. A result of -1 makes CWnd::CreateEx destroy the window and
// return FALSE.
constexpr UINT WM_CREATE = 0x0001;
// Goes down the tree, a parent before its children, while all their handles still work;
// WM_NCDESTROY then comes up, children first.
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
// lParam packs the client width in the low word and the height in the high word: 640 by 480 is
// 0x01E00280. CreateEx sends one after WM_CREATE, before the window is shown.
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
// lParam is a const char*; by default, null sets an empty text, and a top-level window's title
// follows.
constexpr UINT WM_SETTEXT = 0x000C;
// By default lParam is a std::string* that receives the whole text, not a character buffer with
// its size in wParam; a char* passed here would be written to as if it were a string object.
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
// wParam is a CDC*, not a raw device handle. The default fills the window with the palette's
// window colour and returns 1.
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_HELP = 0x0053;
constexpr UINT WM_CONTEXTMENU = 0x007B;
// The last message of a window: CWnd::OnNcDestroy unbinds the handle, and PostNcDestroy may then
// delete the object. An override that does not reach it still loses the handle, but gets no
// PostNcDestroy.
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_GETDLGCODE = 0x0087;
// The default turns F1 without Shift, Control or Alt into WM_HELP, and a key that types text into
// WM_CHAR; other keys go on to the widget.
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
// wParam holds a whole character, even one beyond 16 bits, so a handler must not cut it to a byte
// unchecked.
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MOUSEMOVE = 0x0200;
// In the button messages lParam packs x and y as signed 16-bit values, so that 0xFFFF in the low
// word is x = -1.
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MDIACTIVATE = 0x0222;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
// F1 help of a frame: lParam a help context, or 0 for the window's own;
// nonzero result when the window opened help.
constexpr UINT WM_COMMANDHELP = 0x0365;
constexpr UINT WM_HELPHITTEST = 0x0366;
// By convention, numbers from here up to 0x7FFF belong to a window class, and those from WM_APP to
// 0xBFFF to the application.
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// WM_SIZE kinds
constexpr UINT SIZE_RESTORED = 0;
constexpr UINT SIZE_MINIMIZED = 1;
constexpr UINT SIZE_MAXIMIZED = 2;

// WM_SYSCOMMAND
constexpr UINT SC_CLOSE = 0xF060;

// ---- window styles ---------------------------------------------------------
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_TABSTOP = 0x00010000;
// The same bit as WS_TABSTOP, as WS_MINIMIZEBOX is the same as WS_GROUP: the bit means a title bar
// button on a frame and keyboard navigation on a control, so look at the kind of window before
// testing it.
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_BORDER = 0x00800000;
// Two bits, WS_BORDER | WS_DLGFRAME. Compare (style & WS_CAPTION) == WS_CAPTION; a mere nonzero
// test also accepts a window with just a border.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_DISABLED = 0x08000000;
// CreateEx acts on this bit and WS_DISABLED but leaves both out of the style it keeps, so the kept
// style does not tell whether the window was created visible.
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
// Decides how CreateEx links the window: with it, a parent with a widget is required and lists the
// child; without it, the window is top-level and the given parent only leads to its owner.
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_POPUP = 0x80000000;
// Comes to 0x00CF0000; WS_OVERLAPPED adds no bit and so cannot be tested for.
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
// Belongs in the extended style. Its value equals WS_TABSTOP, so putting it in the plain style
// compiles and means something else.
constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;

// edit styles
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_LOWERCASE = 0x0010;
constexpr DWORD ES_PASSWORD = 0x0020;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_NOHIDESEL = 0x0100;
constexpr DWORD ES_READONLY = 0x0800;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr DWORD ES_NUMBER = 0x2000;

// button styles (the low four bits are the kind)
constexpr DWORD BS_PUSHBUTTON = 0x0000;
// The kinds are numbers, not flags: BS_AUTOCHECKBOX (3) contains the bits of 1 and 2. Mask with
// BS_TYPEMASK and compare for equality.
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_RADIOBUTTON = 0x0004;
constexpr DWORD BS_3STATE = 0x0005;
constexpr DWORD BS_AUTO3STATE = 0x0006;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_TYPEMASK = 0x000F;
// Lies outside BS_TYPEMASK, so it combines with a kind without changing it.
constexpr DWORD BS_LEFTTEXT = 0x0020;

// static styles
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;
constexpr DWORD SS_RIGHT = 0x0002;
constexpr DWORD SS_ICON = 0x0003;
constexpr DWORD SS_BLACKFRAME = 0x0007;
constexpr DWORD SS_ETCHEDHORZ = 0x0010;
// Five bits here, against four for buttons, because SS_ETCHEDHORZ (0x10) is itself a kind.
constexpr DWORD SS_TYPEMASK = 0x001F;
constexpr DWORD SS_NOPREFIX = 0x0080;
constexpr DWORD SS_SUNKEN = 0x1000;

// list box styles
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_MULTIPLESEL = 0x0008;
// A list box keeps exactly the height it is given, parts of an item and
// all; without this style its height shrinks to a whole number of items.
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
// Mixes list box bits with window bits and comes to 0x00A00003; taking the low word alone would
// lose the scroll bar and the border.
constexpr DWORD LBS_STANDARD = LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER;

// dialog styles
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_CONTROL = 0x0400;
constexpr DWORD DS_CENTER = 0x0800;
constexpr DWORD DS_CONTEXTHELP = 0x2000;

// ---- notification codes ----------------------------------------------------
// WM_COMMAND: wParam = MAKEWPARAM(control id, code), lParam = control handle.
constexpr UINT BN_CLICKED = 0;
constexpr UINT BN_DOUBLECLICKED = 5;
constexpr UINT BN_SETFOCUS = 6;
constexpr UINT BN_KILLFOCUS = 7;
constexpr UINT EN_SETFOCUS = 0x0100;
constexpr UINT EN_KILLFOCUS = 0x0200;
constexpr UINT EN_CHANGE = 0x0300;
constexpr UINT EN_UPDATE = 0x0400;
constexpr UINT EN_MAXTEXT = 0x0501;
// Codes are unique only within one kind of control: LBN_KILLFOCUS and BN_DOUBLECLICKED are both 5.
// A receiver must know from the control's id which kind sent the code.
constexpr UINT LBN_SELCHANGE = 1;
constexpr UINT LBN_DBLCLK = 2;
constexpr UINT LBN_SETFOCUS = 4;
constexpr UINT LBN_KILLFOCUS = 5;
constexpr UINT STN_CLICKED = 0;

// WM_NOTIFY: wParam = control id, lParam = NMHDR*.
constexpr UINT NM_FIRST = 0;
// The subtraction wraps in unsigned arithmetic: 0 - 2 gives 0xFFFFFFFE. These codes need the full
// UINT of NMHDR::code and would not survive the 16-bit code of WM_COMMAND.
constexpr UINT NM_CLICK = static_cast<UINT>(NM_FIRST - 2);
constexpr UINT NM_DBLCLK = static_cast<UINT>(NM_FIRST - 3);
constexpr UINT NM_RETURN = static_cast<UINT>(NM_FIRST - 4);
constexpr UINT NM_RCLICK = static_cast<UINT>(NM_FIRST - 5);
constexpr UINT NM_SETFOCUS = static_cast<UINT>(NM_FIRST - 7);
constexpr UINT NM_KILLFOCUS = static_cast<UINT>(NM_FIRST - 8);

// The common head of notifications. A larger structure such as NMLISTVIEW begins with it, so the
// receiver reads the code first and only then casts to the larger type. The sender may build it on
// its stack, so a handler must not keep the pointer.
struct NMHDR {
  // CWnd::OnNotify finds the sending control through this handle, to offer it the notification
  // before the parent's own map.
  HWND hwndFrom = nullptr;
  UINT_PTR idFrom = 0;
  UINT code = 0;
};

// ---- dialog results and standard command ids -----------------------------
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;
// Shared by controls nobody looks up, so it identifies none. In WM_COMMAND the id is cut to 16
// bits and arrives as 65535, not -1.
constexpr int IDC_STATIC = -1;

// Commands the framework itself knows.
constexpr UINT ID_FILE_NEW = 0xE100;          // 57600
constexpr UINT ID_FILE_OPEN = 0xE101;         // 57601
constexpr UINT ID_FILE_CLOSE = 0xE102;        // 57602
constexpr UINT ID_FILE_PRINT_SETUP = 0xE106;  // 57606
constexpr UINT ID_EDIT_COPY = 0xE122;         // 57634
constexpr UINT ID_EDIT_CUT = 0xE123;          // 57635
constexpr UINT ID_EDIT_PASTE = 0xE125;        // 57637
constexpr UINT ID_EDIT_UNDO = 0xE12B;         // 57643
constexpr UINT ID_APP_ABOUT = 0xE140;         // 57664
constexpr UINT ID_APP_EXIT = 0xE141;          // 57665
constexpr UINT ID_HELP_INDEX = 0xE142;        // 57666
constexpr UINT ID_HELP_FINDER = 0xE143;       // 57667
constexpr UINT ID_HELP_USING = 0xE144;        // 57668
constexpr UINT ID_CONTEXT_HELP = 0xE145;      // 57669
constexpr UINT ID_HELP = 0xE146;              // 57670
constexpr UINT ID_DEFAULT_HELP = 0xE147;      // 57671
constexpr UINT ID_NEXT_PANE = 0xE150;         // 57680
constexpr UINT ID_PREV_PANE = 0xE151;         // 57681
constexpr UINT ID_VIEW_STATUS_BAR = 0xE801;   // 59393
// Equals ID_VIEW_STATUS_BAR on purpose in the framework's convention: the command to show or hide
// the bar carries the bar's window id.
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;

// ---- ShowWindow ------------------------------------------------------------
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
// Another name for the value 1, as SW_MAXIMIZE is for 3; a switch with both names of a pair does
// not compile.
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// SetWindowPos
constexpr UINT SWP_NOSIZE = 0x0001;
// The SWP_NO... bits switch parts off, so flags of 0 ask for moving, sizing and restacking all at
// once.
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// RedrawWindow
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;

// ---- message boxes ---------------------------------------------------------
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_OKCANCEL = 0x00000001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
constexpr UINT MB_YESNOCANCEL = 0x00000003;
constexpr UINT MB_YESNO = 0x00000004;
constexpr UINT MB_RETRYCANCEL = 0x00000005;
// A box style is made of fields, each read through its mask: MB_YESNO | MB_ICONQUESTION |
// MB_DEFBUTTON2 is 0x124, which gives 4, 0x20 and 0x100. Within a field compare for equality, as
// MB_ICONEXCLAMATION (0x30) includes the bits of two other icons.
constexpr UINT MB_TYPEMASK = 0x0000000F;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_DEFBUTTON1 = 0x00000000;
constexpr UINT MB_DEFBUTTON2 = 0x00000100;
constexpr UINT MB_DEFBUTTON3 = 0x00000200;
constexpr UINT MB_DEFMASK = 0x00000F00;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;
constexpr UINT MB_SETFOREGROUND = 0x00010000;
constexpr UINT MB_TOPMOST = 0x00040000;

// ---- help ------------------------------------------------------------------
constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
constexpr UINT HELP_FINDER = 0x000B;
// Bases are added to an id to form a help context, keeping commands apart from resources with the
// same number: ID_FILE_OPEN (0xE101) becomes 0x1E101.
constexpr DWORD HID_BASE_COMMAND = 0x00010000;
constexpr DWORD HID_BASE_RESOURCE = 0x00020000;
constexpr DWORD HID_BASE_CONTROL = 0x80000000;

constexpr int HELPINFO_WINDOW = 0x0001;
constexpr int HELPINFO_MENUITEM = 0x0002;

// Passed by pointer in the lParam of WM_HELP. The default F1 handling builds one on its stack and
// sends it, so it is valid only until the send returns.
struct HELPINFO {
  UINT cbSize = sizeof(HELPINFO);
  int iContextType = HELPINFO_WINDOW;
  int iCtrlId = 0;          // control or menu item id
  HWND hItemHandle = nullptr;
  // Stays 0 on the F1 path, as MousePos stays at 0,0: a handler must go by the control id or
  // handle there.
  DWORD dwContextId = 0;
  POINT MousePos;
};

// ---- beeps -----------------------------------------------------------------
constexpr UINT MB_BEEP_SIMPLE = 0xFFFFFFFF;  // MessageBeep(-1)

// ---- keys (WM_KEYDOWN wParam) ----------------------------------------------
constexpr UINT VK_BACK = 0x08;
constexpr UINT VK_TAB = 0x09;
constexpr UINT VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10;
constexpr UINT VK_CONTROL = 0x11;
constexpr UINT VK_MENU = 0x12;
constexpr UINT VK_ESCAPE = 0x1B;
constexpr UINT VK_SPACE = 0x20;
constexpr UINT VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22;
constexpr UINT VK_END = 0x23;
constexpr UINT VK_HOME = 0x24;
// Key codes overlap characters: 0x25 is also '%', and VK_DELETE (0x2E) is also '.'. Compare them
// with the wParam of WM_KEYDOWN, never with that of WM_CHAR.
constexpr UINT VK_LEFT = 0x25;
constexpr UINT VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27;
constexpr UINT VK_DOWN = 0x28;
constexpr UINT VK_INSERT = 0x2D;
constexpr UINT VK_DELETE = 0x2E;
// '0'..'9' and 'A'..'Z' are their characters.
constexpr UINT VK_F1 = 0x70;
constexpr UINT VK_F2 = 0x71;
constexpr UINT VK_F3 = 0x72;
constexpr UINT VK_F4 = 0x73;
constexpr UINT VK_F5 = 0x74;
constexpr UINT VK_F6 = 0x75;
// Function keys are numbered in a row, so Fn is VK_F1 + n - 1: F10 is 0x70 + 9 = 0x79.
constexpr UINT VK_F10 = 0x79;

// Modifier state, as passed with keys by the test driver and the accelerator
// tables (FSHIFT/FCONTROL/FALT of an accelerator entry).
constexpr UINT FVIRTKEY = 0x01;
constexpr UINT FSHIFT = 0x04;
constexpr UINT FCONTROL = 0x08;
constexpr UINT FALT = 0x10;

// Mouse key state of the button messages (wParam).
constexpr UINT MK_LBUTTON = 0x0001;
constexpr UINT MK_RBUTTON = 0x0002;
// Shift and Control have the same values as FSHIFT and FCONTROL, but the other bits differ: 0x01
// is the left button here and FVIRTKEY there, and Alt has no bit here.
constexpr UINT MK_SHIFT = 0x0004;
constexpr UINT MK_CONTROL = 0x0008;

// GetWindow
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// Button messages and states
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
constexpr int BST_UNCHECKED = 0;
constexpr int BST_CHECKED = 1;
constexpr int BST_INDETERMINATE = 2;

// Edit messages
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_SCROLLCARET = 0x00B7;
constexpr UINT EM_REPLACESEL = 0x00C2;
constexpr UINT EM_LIMITTEXT = 0x00C5;

// List box results
constexpr int LB_ERR = -1;
// Errors are negative because 0, the value of LB_OKAY, is also the index of the first item; test a
// returned index with < 0, not for zero.
constexpr int LB_ERRSPACE = -2;
constexpr int LB_OKAY = 0;

// Stock system colours (GetSysColor)
constexpr int COLOR_WINDOW = 5;
// These are indexes for GetSysColor, not colours. Used as a COLORREF, COLOR_WINDOW (5) would
// compile and give RGB(5, 0, 0), almost black.
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_APPWORKSPACE = 12;
