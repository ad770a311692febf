/*
 * win16.h - the desktop platform the program is written against.
 *
 * Handles, structures, constants and calls of the window manager (USER),
 * graphics (GDI), system services (KERNEL), sound (MMSYSTEM) and the print
 * dialog (COMMDLG), as the program uses them. Everything here is a plain C
 * interface; the implementation behind it is private to the platform library.
 *
 * Integer widths follow the old platform where the program depends on them:
 * WPARAM is 16 bits, LRESULT 32 bits, COLORREF is 0x00BBGGRR; LPARAM carries
 * 32-bit values and pointers.
 *
 * Sections, in order (each opens with a "----- name" line):
 *   types                       handles, integers, RECT, POINT, MSG
 *   messages, keys              WM_ codes, virtual keys
 *   windows                     classes, creating, moving, focus, capture
 *   message queue               GetMessage, PeekMessage, posting; timers
 *   painting, cursor            BeginPaint, invalidating; the pointer
 *   menus                       menu bars, marks, menu resources
 *   message boxes and dialogs   MessageBox, DialogBox, dialog resources
 *   controls                    buttons, statics, list boxes, edit fields
 *   rectangles and strings      SetRect, wsprintf ...
 *   KERNEL                      files, memory, resources
 *   GDI                         colours and objects, device contexts, bitmaps
 *                               and raster operations, pens and brushes,
 *                               shapes, clipping, palettes, fonts and text
 *   MMSYSTEM                    media control (sound)
 *   resources the program brings  InstallResources
 *   COMMDLG and printing        the print dialog, print jobs
 *   process                     GetRandomSeed, ExitProcess
 */
#ifndef WIN16_H
#define WIN16_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---------------------------------------------------------------- types */

#define FAR
#define NEAR
#define PASCAL
#define WINAPI
#define CALLBACK
#define EXPORT

typedef int BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef unsigned int UINT;
typedef int32_t LONG;
typedef char *LPSTR, *PSTR, *NPSTR;
typedef const char *LPCSTR;
typedef void *LPVOID;
typedef BYTE *LPBYTE;
typedef WORD *LPWORD;
typedef DWORD *LPDWORD;
typedef int *LPINT;
typedef LONG *LPLONG;
typedef WORD WPARAM;
/* The long parameter is 32 bits of value, but wide enough for a pointer
   (WM_CREATE, list box strings), which on this machine needs 64. */
typedef intptr_t LPARAM;
typedef LONG LRESULT;
typedef DWORD COLORREF;
typedef WORD ATOM;
typedef UINT HFILE;

#define TRUE 1
#define FALSE 0
#ifndef NULL
#define NULL 0
#endif

#define WIN16_HANDLE(name) typedef struct name##__ *name
WIN16_HANDLE(HWND);
WIN16_HANDLE(HINSTANCE);
WIN16_HANDLE(HMENU);
WIN16_HANDLE(HICON);
WIN16_HANDLE(HCURSOR);
WIN16_HANDLE(HDC);
WIN16_HANDLE(HBITMAP);
WIN16_HANDLE(HBRUSH);
WIN16_HANDLE(HPEN);
WIN16_HANDLE(HFONT);
WIN16_HANDLE(HPALETTE);
WIN16_HANDLE(HRGN);
WIN16_HANDLE(HRSRC);
WIN16_HANDLE(HTASK);
typedef void *HGDIOBJ;
typedef WORD HGLOBAL; /* memory block handles are 16-bit values, 0 = none */
typedef WORD HLOCAL;
typedef WORD HANDLE;
typedef HINSTANCE HMODULE;

#define LOWORD(l) ((WORD)((DWORD)(l)&0xFFFF))
#define HIWORD(l) ((WORD)(((DWORD)(l) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)((w)&0xFF))
#define HIBYTE(w) ((BYTE)(((WORD)(w) >> 8) & 0xFF))
#define MAKELONG(lo, hi) ((LONG)(((WORD)(lo)) | (((DWORD)(WORD)(hi)) << 16)))
#define MAKELPARAM(lo, hi) MAKELONG(lo, hi)
#define MAKEINTRESOURCE(i) ((LPCSTR)(uintptr_t)(WORD)(i))
#define IS_INTRESOURCE(p) (((uintptr_t)(p) >> 16) == 0)

typedef struct tagRECT {
    int left, top, right, bottom;
} RECT, *PRECT, *NPRECT, *LPRECT;
typedef const RECT *LPCRECT;

typedef struct tagPOINT {
    int x, y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagSIZE {
    int cx, cy;
} SIZE, *LPSIZE;

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef BOOL (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void (*TIMERPROC)(HWND, UINT, UINT, DWORD);
typedef void (*FARPROC)(void);

/* ---------------------------------------------------------------- messages */

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
#define WM_CTLCOLOR 0x0019
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_MOUSEWHEEL 0x020A /* a later platform's message; wParam high word = delta */
#define WM_MOUSELAST 0x020A
#define WM_KEYFIRST 0x0100
#define WM_KEYLAST 0x0108
#define WM_USER 0x0400
#define MM_MCINOTIFY 0x03B9

#define SC_MINIMIZE 0xF020
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define SC_MOUSEMENU 0xF090

#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008

#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *LPMSG;

/* ---------------------------------------------------------------- keys */

#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_DELETE 0x2E
#define VK_F1 0x70
#define VK_F10 0x79
#define VK_F11 0x7A

/* ---------------------------------------------------------------- windows */

#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000

#define CW_USEDEFAULT ((int)0x8000)

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_RESTORE 9

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CYMENU 15

#define GWL_STYLE (-16)
#define GWW_ID (-12)

typedef struct tagWNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
} WNDCLASS, *LPWNDCLASS;

typedef struct tagCREATESTRUCT {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy, cx, y, x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
} CREATESTRUCT, *LPCREATESTRUCT;

ATOM RegisterClass(const WNDCLASS *lpWndClass);
BOOL UnregisterClass(LPCSTR lpszClassName, HINSTANCE hInstance);
HWND CreateWindow(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y, int nWidth, int nHeight,
                  HWND hwndParent, HMENU hMenu, HINSTANCE hInstance, LPVOID lpvParam);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int nCmdShow);
void UpdateWindow(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL fEnable);
BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL fRepaint);
HWND GetParent(HWND hwnd);
HWND GetDesktopWindow(void);
HWND GetActiveWindow(void);
HWND SetActiveWindow(HWND hwnd);
HWND SetFocus(HWND hwnd);
HWND GetFocus(void);
HWND SetCapture(HWND hwnd);
void ReleaseCapture(void);
HWND GetCapture(void);
void GetClientRect(HWND hwnd, LPRECT lprc);
void GetWindowRect(HWND hwnd, LPRECT lprc);
void ClientToScreen(HWND hwnd, LPPOINT lppt);
void ScreenToClient(HWND hwnd, LPPOINT lppt);
HWND WindowFromPoint(POINT pt);
void SetWindowText(HWND hwnd, LPCSTR lpsz);
int GetWindowText(HWND hwnd, LPSTR lpsz, int cbMax);
LONG GetWindowLong(HWND hwnd, int nIndex);
int GetSystemMetrics(int nIndex);
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

/* ---------------------------------------------------------------- message queue */

BOOL GetMessage(LPMSG lpmsg, HWND hwnd, UINT uMsgFilterMin, UINT uMsgFilterMax);
BOOL PeekMessage(LPMSG lpmsg, HWND hwnd, UINT uMsgFilterMin, UINT uMsgFilterMax, UINT fuRemove);
BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int nExitCode);
BOOL TranslateMessage(const MSG *lpmsg);
LONG DispatchMessage(const MSG *lpmsg);
DWORD GetMessagePos(void);
LONG GetMessageTime(void);
int GetKeyState(int vkey);

/* timers */
UINT SetTimer(HWND hwnd, UINT idTimer, UINT uTimeout, TIMERPROC tmprc);
BOOL KillTimer(HWND hwnd, UINT idTimer);
DWORD GetTickCount(void);
DWORD GetCurrentTime(void);

/* the date and time of day */
typedef struct tagSYSTEMTIME {
    WORD wYear;
    WORD wMonth;     /* 1 to 12 */
    WORD wDayOfWeek; /* 0 Sunday */
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
} SYSTEMTIME, *LPSYSTEMTIME;
/* Local time; a headless run with a fixed seed starts on a fixed date
   (Monday 3 January 2000, 9:00) and its time goes by the virtual clock. */
void GetLocalTime(LPSYSTEMTIME lpSystemTime);

/* ---------------------------------------------------------------- painting */

typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
} PAINTSTRUCT, *LPPAINTSTRUCT;

void InvalidateRect(HWND hwnd, LPCRECT lprc, BOOL fErase);
void ValidateRect(HWND hwnd, LPCRECT lprc);
BOOL GetUpdateRect(HWND hwnd, LPRECT lprc, BOOL fErase);
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT lpps);
void EndPaint(HWND hwnd, const PAINTSTRUCT *lpps);
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

/* ---------------------------------------------------------------- cursor */

#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)

HCURSOR LoadCursor(HINSTANCE hinst, LPCSTR lpszCursor);
HCURSOR SetCursor(HCURSOR hcur);
int ShowCursor(BOOL fShow);
void GetCursorPos(LPPOINT lppt);
void SetCursorPos(int x, int y);
HICON LoadIcon(HINSTANCE hinst, LPCSTR lpszIcon);
BOOL DrawIcon(HDC hdc, int x, int y, HICON hicon);

/* ---------------------------------------------------------------- menus */

#define MF_INSERT 0x0000
#define MF_CHANGE 0x0080
#define MF_APPEND 0x0100
#define MF_DELETE 0x0200
#define MF_REMOVE 0x1000
#define MF_BYCOMMAND 0x0000
#define MF_BYPOSITION 0x0400
#define MF_SEPARATOR 0x0800
#define MF_ENABLED 0x0000
#define MF_GRAYED 0x0001
#define MF_DISABLED 0x0002
#define MF_UNCHECKED 0x0000
#define MF_CHECKED 0x0008
#define MF_STRING 0x0000
#define MF_POPUP 0x0010
#define MF_MENUBARBREAK 0x0020
#define MF_MENUBREAK 0x0040
#define MF_HILITE 0x0080
#define MF_SYSMENU 0x2000
#define MF_MOUSESELECT 0x8000
#define MF_END 0x0080 /* in a menu template: last item of its level */

/* A menu resource: items in template order; MF_POPUP opens a level, MF_END closes one. */
typedef struct tagMENUITEMDEF {
    WORD flags;
    WORD id;
    LPCSTR text;
} MENUITEMDEF;

HMENU LoadMenu(HINSTANCE hinst, LPCSTR lpszMenuName);
HMENU CreateMenu(void);
HMENU CreatePopupMenu(void);
BOOL DestroyMenu(HMENU hmenu);
BOOL AppendMenu(HMENU hmenu, UINT fuFlags, UINT idNewItem, LPCSTR lpszNewItem);
HMENU GetMenu(HWND hwnd);
BOOL SetMenu(HWND hwnd, HMENU hmenu);
HMENU GetSubMenu(HMENU hmenu, int nPos);
int GetMenuItemCount(HMENU hmenu);
UINT GetMenuItemID(HMENU hmenu, int pos);
UINT GetMenuState(HMENU hmenu, UINT idItem, UINT fuFlags);
int GetMenuString(HMENU hmenu, UINT idItem, LPSTR lpsz, int cbMax, UINT fuFlags);
BOOL CheckMenuItem(HMENU hmenu, UINT idCheckItem, UINT fuCheck);
BOOL EnableMenuItem(HMENU hmenu, UINT idEnableItem, UINT fuEnable);
void DrawMenuBar(HWND hwnd);

/* ---------------------------------------------------------------- message boxes and dialogs */

#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_YESNO 0x0004
#define MB_DEFBUTTON2 0x0100
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

int MessageBox(HWND hwndParent, LPCSTR lpszText, LPCSTR lpszTitle, UINT fuStyle);
void MessageBeep(UINT uAlert);

FARPROC MakeProcInstance(FARPROC lpProc, HINSTANCE hinst);
void FreeProcInstance(FARPROC lpProc);

int DialogBox(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc);
void EndDialog(HWND hwndDlg, int nResult);
HWND GetDlgItem(HWND hwndDlg, int idControl);
int GetDlgCtrlID(HWND hwnd);
void SetDlgItemText(HWND hwndDlg, int idControl, LPCSTR lpsz);
int GetDlgItemText(HWND hwndDlg, int idControl, LPSTR lpsz, int cbMax);
LRESULT SendDlgItemMessage(HWND hwndDlg, int idControl, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT DefDlgProc(HWND hwndDlg, UINT msg, WPARAM wParam, LPARAM lParam);
int DialogBoxIndirect(HINSTANCE hinst, HGLOBAL hglbDlgTemp, HWND hwndOwner, DLGPROC dlgprc);
BOOL IsDialogMessage(HWND hwndDlg, LPMSG lpmsg);
HWND GetNextDlgTabItem(HWND hwndDlg, HWND hwndCtrl, BOOL fPrevious);
/* LOWORD: the average width of the system font's letters; HIWORD: its height. */
LONG GetDialogBaseUnits(void);
/* Dialog units to pixels: 4 units a character across, 8 a character down. */
void MapDialogRect(HWND hwndDlg, LPRECT lprc);

/* A dialog resource (RT_DIALOG): the box and its controls, in dialog units.
   The class names are those of the controls below: "BUTTON", "STATIC",
   "LISTBOX", "EDIT". The dialog is placed in its owner's client area unless
   DS_ABSALIGN asks for the screen; x, y, cx and cy give its client area. */
typedef struct tagDLGITEMDEF {
    LPCSTR className;
    WORD id; /* 0xFFFF for a control never addressed */
    short x, y, cx, cy;
    DWORD style;
    LPCSTR text; /* SS_ICON: the icon's resource name */
} DLGITEMDEF;

typedef struct tagDLGTEMPLATEDEF {
    DWORD style;
    short x, y, cx, cy;
    LPCSTR caption;
    const DLGITEMDEF *items;
    int nItems;
} DLGTEMPLATEDEF;

#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

#define WM_NEXTDLGCTL 0x0028
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_VSCROLL 0x0115

#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8

/* ---------------------------------------------------------------- controls */

/* Buttons: WM_COMMAND carries the id in wParam and MAKELPARAM(hwnd, code). */
#define BS_PUSHBUTTON 0x00L
#define BS_DEFPUSHBUTTON 0x01L
#define BN_CLICKED 0
#define BM_GETSTATE (WM_USER + 2)
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)

/* Static controls. */
#define SS_LEFT 0x00L
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_SIMPLE 0x0BL
#define SS_LEFTNOWORDWRAP 0x0CL
#define SS_NOPREFIX 0x80L

/* List boxes. */
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)
#define LB_ADDSTRING (WM_USER + 1)
#define LB_INSERTSTRING (WM_USER + 2)
#define LB_DELETESTRING (WM_USER + 3)
#define LB_RESETCONTENT (WM_USER + 5)
#define LB_SETCURSEL (WM_USER + 7)
#define LB_GETCURSEL (WM_USER + 9)
#define LB_GETTEXT (WM_USER + 10)
#define LB_GETTEXTLEN (WM_USER + 11)
#define LB_GETCOUNT (WM_USER + 12)
#define LB_SELECTSTRING (WM_USER + 13)
#define LB_GETTOPINDEX (WM_USER + 15)
#define LB_FINDSTRING (WM_USER + 16)
#define LB_SETTOPINDEX (WM_USER + 24)
#define LB_GETITEMDATA (WM_USER + 26)
#define LB_SETITEMDATA (WM_USER + 27)
#define LB_OKAY 0
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

/* Single-line edit fields. The text is Windows-1252; typed characters that
   have no code there never arrive. */
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define EM_GETSEL (WM_USER + 0)
#define EM_SETSEL (WM_USER + 1) /* lParam: MAKELPARAM(start, end); end 0xFFFF = the end */
#define EM_REPLACESEL (WM_USER + 18)
#define EM_LIMITTEXT (WM_USER + 21) /* wParam: characters, 0 = as many as fit in 65,535 */
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_MAXTEXT 0x0501
#define EN_REFUSED 0x0700 /* typed characters without a Windows-1252 letter were left out */

/* ---------------------------------------------------------------- rectangles and strings */

void SetRect(LPRECT lprc, int left, int top, int right, int bottom);
void SetRectEmpty(LPRECT lprc);
void CopyRect(LPRECT lprcDst, LPCRECT lprcSrc);
void InflateRect(LPRECT lprc, int dx, int dy);
void OffsetRect(LPRECT lprc, int dx, int dy);
BOOL IntersectRect(LPRECT lprcDst, LPCRECT lprcSrc1, LPCRECT lprcSrc2);
BOOL UnionRect(LPRECT lprcDst, LPCRECT lprcSrc1, LPCRECT lprcSrc2);
BOOL IsRectEmpty(LPCRECT lprc);
BOOL EqualRect(LPCRECT lprc1, LPCRECT lprc2);
BOOL PtInRect(LPCRECT lprc, POINT pt);

int wsprintf(LPSTR lpszOut, LPCSTR lpszFormat, ...) __attribute__((format(printf, 2, 3)));
LPSTR lstrcpy(LPSTR lpszString1, LPCSTR lpszString2);
LPSTR lstrcpyn(LPSTR lpszString1, LPCSTR lpszString2, int cChars);
LPSTR lstrcat(LPSTR lpszString1, LPCSTR lpszString2);
int lstrlen(LPCSTR lpszString);
int lstrcmp(LPCSTR lpszString1, LPCSTR lpszString2);
int lstrcmpi(LPCSTR lpszString1, LPCSTR lpszString2);
LPSTR AnsiUpper(LPSTR lpsz);
LPSTR AnsiLower(LPSTR lpsz);

/* ---------------------------------------------------------------- KERNEL: files */

#define HFILE_ERROR ((HFILE)-1)
#define READ 0
#define WRITE 1
#define READ_WRITE 2
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_EXIST 0x4000
#define OF_CREATE 0x1000

#define OFS_MAXPATHNAME 128
typedef struct tagOFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    BYTE reserved[4];
    char szPathName[OFS_MAXPATHNAME];
} OFSTRUCT, *LPOFSTRUCT;

HFILE _lopen(LPCSTR lpszFilename, int fnOpenMode);
HFILE _lcreat(LPCSTR lpszFilename, int fnAttribute);
UINT _lread(HFILE hf, void *hpvBuffer, UINT cbBuffer);
UINT _lwrite(HFILE hf, const void *hpvBuffer, UINT cbBuffer);
LONG _llseek(HFILE hf, LONG lOffset, int nOrigin);
HFILE _lclose(HFILE hf);
HFILE OpenFile(LPCSTR lpszFileName, LPOFSTRUCT lpOpenBuff, UINT fuMode);
/* The C library's directory creation, over the same path mapping: 0 when made. */
int _mkdir(LPCSTR lpszPath);
UINT GetWindowsDirectory(LPSTR lpszSysPath, UINT cbSysPath);
/* The folder the PDF file writes to, made when missing: its length, or 0 when
 * it cannot be made. */
UINT GetPrintDirectory(LPSTR lpszPath, UINT cbPath);
/* Gives the user a file the program wrote there: on a web page a download of
 * its name (TRUE); on the desktop it stays where it is (FALSE). */
BOOL OfferUserFile(LPCSTR lpszPath);
/* While set, a web page asks before it is left or reloaded (a game is under
 * way); a desktop window has no such question. */
void AskBeforeLeaving(BOOL fAsk);
/* Renames a file. Without MOVEFILE_REPLACE_EXISTING it fails when the new
 * name is taken, and never replaces a file made meanwhile. */
#define MOVEFILE_REPLACE_EXISTING 0x00000001
BOOL MoveFileEx(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags);
/* Windows-1252 text as UTF-8 into lpszDest (cbDest bytes with its NUL; a
 * character that does not fit is left out whole): the bytes written. */
int AnsiToUtf8(LPCSTR lpszSrc, LPSTR lpszDest, int cbDest);
/* UTF-8 text as Windows-1252 into lpszDest (cbDest bytes with its NUL), each
 * character without a Windows-1252 code (or bytes that are no UTF-8) as '?':
 * the number of such characters. */
int Utf8ToAnsi(LPCSTR lpszSrc, LPSTR lpszDest, int cbDest);

/* ---------------------------------------------------------------- KERNEL: memory */

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_DISCARDABLE 0x0100
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_ZEROINIT 0x0040
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)

HGLOBAL GlobalAlloc(UINT fuAlloc, DWORD cbAlloc);
HGLOBAL GlobalReAlloc(HGLOBAL hglb, DWORD cbNewSize, UINT fuAlloc);
void *GlobalLock(HGLOBAL hglb);
BOOL GlobalUnlock(HGLOBAL hglb);
HGLOBAL GlobalFree(HGLOBAL hglb);
DWORD GlobalSize(HGLOBAL hglb);
HLOCAL LocalAlloc(UINT fuAlloc, UINT cbAlloc);
void *LocalLock(HLOCAL hloc);
BOOL LocalUnlock(HLOCAL hloc);
HLOCAL LocalFree(HLOCAL hloc);

/* ---------------------------------------------------------------- KERNEL: resources */

#define RT_CURSOR MAKEINTRESOURCE(1)
#define RT_BITMAP MAKEINTRESOURCE(2)
#define RT_ICON MAKEINTRESOURCE(3)
#define RT_MENU MAKEINTRESOURCE(4)
#define RT_DIALOG MAKEINTRESOURCE(5)
#define RT_STRING MAKEINTRESOURCE(6)
#define RT_RCDATA MAKEINTRESOURCE(10)

HRSRC FindResource(HINSTANCE hinst, LPCSTR lpszName, LPCSTR lpszType);
HGLOBAL LoadResource(HINSTANCE hinst, HRSRC hrsrc);
void *LockResource(HGLOBAL hglb);
BOOL UnlockResource(HGLOBAL hglb);
BOOL FreeResource(HGLOBAL hglb);
DWORD SizeofResource(HINSTANCE hinst, HRSRC hrsrc);
int LoadString(HINSTANCE hinst, UINT idResource, LPSTR lpszBuffer, int cbBuffer);

/* ---------------------------------------------------------------- GDI: colours and objects */

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))
#define CLR_INVALID 0xFFFFFFFF

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16

HGDIOBJ GetStockObject(int fnObject);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ hgdiobj);
BOOL DeleteObject(HGDIOBJ hgdiobj);
int GetObject(HGDIOBJ hgdiobj, int cbBuffer, void *lpvObject);
BOOL UnrealizeObject(HGDIOBJ hgdiobj);

/* ---------------------------------------------------------------- GDI: device contexts */

#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define ASPECTX 40
#define ASPECTY 42
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define RASTERCAPS 38
#define RC_PALETTE 0x0100
#define RC_STRETCHBLT 0x0800

HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int nSavedDC);
int GetDeviceCaps(HDC hdc, int iCapability);
COLORREF GetPixel(HDC hdc, int nXPos, int nYPos);
COLORREF SetPixel(HDC hdc, int nXPos, int nYPos, COLORREF clrref);
COLORREF GetNearestColor(HDC hdc, COLORREF clrref);

#define MM_TEXT 1
int SetMapMode(HDC hdc, int fnMapMode);
int GetMapMode(HDC hdc);
DWORD SetViewportOrg(HDC hdc, int nXOrigin, int nYOrigin);
DWORD GetViewportOrg(HDC hdc);
DWORD SetWindowOrg(HDC hdc, int nXOrigin, int nYOrigin);

/* ---------------------------------------------------------------- GDI: bitmaps and raster operations */

typedef struct tagBITMAP {
    int bmType;
    int bmWidth;
    int bmHeight;
    int bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    void *bmBits;
} BITMAP, *LPBITMAP;

typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD;

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, *LPBITMAPINFOHEADER;

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO, *LPBITMAPINFO;

#define BI_RGB 0L
#define CBM_INIT 0x00000004L
#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

/* ternary raster operations */
#define SRCCOPY 0x00CC0020L
#define SRCPAINT 0x00EE0086L
#define SRCAND 0x008800C6L
#define SRCINVERT 0x00660046L
#define SRCERASE 0x00440328L
#define NOTSRCCOPY 0x00330008L
#define NOTSRCERASE 0x001100A6L
#define MERGECOPY 0x00C000CAL
#define MERGEPAINT 0x00BB0226L
#define PATCOPY 0x00F00021L
#define PATPAINT 0x00FB0A09L
#define PATINVERT 0x005A0049L
#define DSTINVERT 0x00550009L
#define BLACKNESS 0x00000042L
#define WHITENESS 0x00FF0062L

#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3

HBITMAP CreateCompatibleBitmap(HDC hdc, int nWidth, int nHeight);
HBITMAP CreateBitmap(int nWidth, int nHeight, UINT cbPlanes, UINT cbBits, const void *lpvBits);
HBITMAP CreateBitmapIndirect(const BITMAP *lpbm);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER *lpbmih, DWORD dwInit, const void *lpvBits,
                       const BITMAPINFO *lpbmi, UINT fnColorUse);
LONG GetBitmapBits(HBITMAP hbm, LONG cbBuffer, void *lpvBits);
LONG SetBitmapBits(HBITMAP hbm, DWORD cBits, const void *lpvBits);
HBITMAP LoadBitmap(HINSTANCE hinst, LPCSTR lpszBitmap);
BOOL BitBlt(HDC hdcDest, int nXDest, int nYDest, int nWidth, int nHeight, HDC hdcSrc, int nXSrc, int nYSrc,
            DWORD dwRop);
BOOL StretchBlt(HDC hdcDest, int nXOriginDest, int nYOriginDest, int nWidthDest, int nHeightDest, HDC hdcSrc,
                int nXOriginSrc, int nYOriginSrc, int nWidthSrc, int nHeightSrc, DWORD dwRop);
BOOL PatBlt(HDC hdc, int nLeftRect, int nTopRect, int nWidth, int nHeight, DWORD fdwRop);
int SetStretchBltMode(HDC hdc, int fnStretchMode);
int GetStretchBltMode(HDC hdc);

/* ---------------------------------------------------------------- GDI: pens, brushes, drawing modes */

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3

typedef struct tagLOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
} LOGPEN, *LPLOGPEN;

typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    int lbHatch;
} LOGBRUSH, *LPLOGBRUSH;

#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

#define TRANSPARENT 1
#define OPAQUE 2

#define FLOODFILLBORDER 0
#define FLOODFILLSURFACE 1

HPEN CreatePen(int fnPenStyle, int nWidth, COLORREF clrref);
HPEN CreatePenIndirect(const LOGPEN *lplgpn);
HBRUSH CreateSolidBrush(COLORREF clrref);
HBRUSH CreateHatchBrush(int fnStyle, COLORREF clrref);
HBRUSH CreatePatternBrush(HBITMAP hbmp);
HBRUSH CreateBrushIndirect(const LOGBRUSH *lplb);
int SetROP2(HDC hdc, int fnDrawMode);
int GetROP2(HDC hdc);
int SetBkMode(HDC hdc, int fnBkMode);
int GetBkMode(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF clrref);
COLORREF GetBkColor(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF clrref);
COLORREF GetTextColor(HDC hdc);

/* ---------------------------------------------------------------- GDI: shapes */

BOOL Rectangle(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
BOOL RoundRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect, int nWidth, int nHeight);
BOOL Ellipse(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
BOOL Arc(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect, int nXStartArc, int nYStartArc,
         int nXEndArc, int nYEndArc);
BOOL Pie(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect, int nxStartArc, int nyStartArc,
         int nxEndArc, int nyEndArc);
BOOL Polygon(HDC hdc, const POINT *lppt, int cPoints);
BOOL Polyline(HDC hdc, const POINT *lppt, int cPoints);
DWORD MoveTo(HDC hdc, int nXPos, int nYPos);
DWORD GetCurrentPosition(HDC hdc);
BOOL LineTo(HDC hdc, int nXEnd, int nYEnd);
int FillRect(HDC hdc, LPCRECT lprc, HBRUSH hbr);
int FrameRect(HDC hdc, LPCRECT lprc, HBRUSH hbr);
void InvertRect(HDC hdc, LPCRECT lprc);
BOOL FloodFill(HDC hdc, int nXStart, int nYStart, COLORREF clrref);
BOOL ExtFloodFill(HDC hdc, int nXStart, int nYStart, COLORREF clrref, UINT fuFillType);
void DrawFocusRect(HDC hdc, LPCRECT lprc);

/* ---------------------------------------------------------------- GDI: clipping */

#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

HRGN CreateRectRgn(int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
HRGN CreateRectRgnIndirect(LPCRECT lprc);
/* hrgnDest becomes the combination of the two sources; the result's type, or ERROR. */
int CombineRgn(HRGN hrgnDest, HRGN hrgnSrc1, HRGN hrgnSrc2, int fnCombineMode);
int GetRgnBox(HRGN hrgn, LPRECT lprc);
int SelectClipRgn(HDC hdc, HRGN hrgn);
int IntersectClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
int ExcludeClipRect(HDC hdc, int nLeftRect, int nTopRect, int nRightRect, int nBottomRect);
int GetClipBox(HDC hdc, LPRECT lprc);
BOOL PtVisible(HDC hdc, int nXPos, int nYPos);

/* ---------------------------------------------------------------- GDI: palettes */

typedef struct tagPALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
} PALETTEENTRY, *LPPALETTEENTRY;

typedef struct tagLOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *LPLOGPALETTE;

#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

HPALETTE CreatePalette(const LOGPALETTE *lplgpl);
HPALETTE SelectPalette(HDC hdc, HPALETTE hpal, BOOL fPalBack);
UINT RealizePalette(HDC hdc);
UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, PALETTEENTRY *lppe);

/* ---------------------------------------------------------------- GDI: fonts and text */

#define LF_FACESIZE 32
typedef struct tagLOGFONT {
    int lfHeight;
    int lfWidth;
    int lfEscapement;
    int lfOrientation;
    int lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
} LOGFONT, *LPLOGFONT;

typedef struct tagTEXTMETRIC {
    int tmHeight;
    int tmAscent;
    int tmDescent;
    int tmInternalLeading;
    int tmExternalLeading;
    int tmAveCharWidth;
    int tmMaxCharWidth;
    int tmWeight;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    int tmOverhang;
    int tmDigitizedAspectX;
    int tmDigitizedAspectY;
} TEXTMETRIC, *LPTEXTMETRIC;

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_HEAVY 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define OEM_CHARSET 255
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

#define TA_NOUPDATECP 0x0000
#define TA_UPDATECP 0x0001
#define TA_LEFT 0x0000
#define TA_RIGHT 0x0002
#define TA_CENTER 0x0006
#define TA_TOP 0x0000
#define TA_BOTTOM 0x0008
#define TA_BASELINE 0x0018

#define DT_TOP 0x0000
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_BOTTOM 0x0008
#define DT_WORDBREAK 0x0010
#define DT_SINGLELINE 0x0020
#define DT_EXPANDTABS 0x0040
#define DT_NOCLIP 0x0100
#define DT_CALCRECT 0x0400
#define DT_NOPREFIX 0x0800

HFONT CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int fnWeight, BYTE fbItalic,
                 BYTE fbUnderline, BYTE fbStrikeOut, BYTE fbCharSet, BYTE fbOutputPrecision, BYTE fbClipPrecision,
                 BYTE fbQuality, BYTE fbPitchAndFamily, LPCSTR lpszFace);
HFONT CreateFontIndirect(const LOGFONT *lplf);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC *lptm);
int GetTextFace(HDC hdc, int cbBuffer, LPSTR lpszFace);
BOOL GetCharWidth(HDC hdc, UINT uFirstChar, UINT uLastChar, int *lpnWidths);
DWORD GetTextExtent(HDC hdc, LPCSTR lpszString, int cbString);
BOOL TextOut(HDC hdc, int nXStart, int nYStart, LPCSTR lpszString, int cbString);
int DrawText(HDC hdc, LPCSTR lpsz, int cb, LPRECT lprc, UINT fuFormat);
UINT SetTextAlign(HDC hdc, UINT fuAlign);
UINT GetTextAlign(HDC hdc);

/* ---------------------------------------------------------------- MMSYSTEM: media control */

typedef UINT MCIDEVICEID;
typedef DWORD MCIERROR;

#define MCIERR_BASE 256
#define MCIERR_INVALID_DEVICE_ID (MCIERR_BASE + 1)
#define MCIERR_UNRECOGNIZED_COMMAND (MCIERR_BASE + 5)
#define MCIERR_HARDWARE (MCIERR_BASE + 6)
#define MCIERR_INVALID_DEVICE_NAME (MCIERR_BASE + 7)
#define MCIERR_CANNOT_LOAD_DRIVER (MCIERR_BASE + 10)
#define MCIERR_UNSUPPORTED_FUNCTION (MCIERR_BASE + 18)
#define MCIERR_FILE_NOT_FOUND (MCIERR_BASE + 19)
#define MCIERR_INVALID_FILE (MCIERR_BASE + 40)
#define MCIERR_MISSING_PARAMETER (MCIERR_BASE + 41)

#define MCI_OPEN 0x0803
#define MCI_CLOSE 0x0804
#define MCI_PLAY 0x0806
#define MCI_STOP 0x0808
#define MCI_STATUS 0x0814

#define MCI_NOTIFY 0x00000001L
#define MCI_WAIT 0x00000002L
#define MCI_FROM 0x00000004L
#define MCI_TO 0x00000008L
#define MCI_OPEN_SHAREABLE 0x00000100L
#define MCI_OPEN_ELEMENT 0x00000200L
#define MCI_OPEN_ALIAS 0x00000400L
#define MCI_OPEN_TYPE_ID 0x00001000L
#define MCI_OPEN_TYPE 0x00002000L
#define MCI_STATUS_ITEM 0x00000100L

/* MCI_STATUS items; a wave file's length is in milliseconds */
#define MCI_STATUS_LENGTH 0x00000001L

#define MCI_NOTIFY_SUCCESSFUL 0x0001
#define MCI_NOTIFY_SUPERSEDED 0x0002
#define MCI_NOTIFY_ABORTED 0x0004
#define MCI_NOTIFY_FAILURE 0x0008

typedef struct tagMCI_GENERIC_PARMS {
    DWORD dwCallback; /* the window to notify: an HWND's value */
} MCI_GENERIC_PARMS, *LPMCI_GENERIC_PARMS;

typedef struct tagMCI_OPEN_PARMS {
    DWORD dwCallback;
    MCIDEVICEID wDeviceID;
    WORD wReserved0;
    LPCSTR lpstrDeviceType;
    LPCSTR lpstrElementName;
    LPCSTR lpstrAlias;
} MCI_OPEN_PARMS, *LPMCI_OPEN_PARMS;

typedef struct tagMCI_PLAY_PARMS {
    DWORD dwCallback;
    DWORD dwFrom;
    DWORD dwTo;
} MCI_PLAY_PARMS, *LPMCI_PLAY_PARMS;

typedef struct tagMCI_STATUS_PARMS {
    DWORD dwCallback;
    DWORD dwReturn;
    DWORD dwItem;
    DWORD dwTrack;
} MCI_STATUS_PARMS, *LPMCI_STATUS_PARMS;

/* dwParam2 points at the command's parameter block. */
MCIERROR mciSendCommand(MCIDEVICEID wDeviceID, UINT uMessage, DWORD dwParam1, void *dwParam2);

/* ---------------------------------------------------------------- resources the program brings */

/*
 * The program's resources are plain data compiled into it. The entry hands
 * them to the platform once, before the program's own entry runs; the
 * resource calls above then find them by type and name.
 */
typedef struct tagRESOURCEDEF {
    LPCSTR type;      /* RT_... or a string */
    LPCSTR name;      /* MAKEINTRESOURCE(id) or a string, matched without regard to case */
    const void *data; /* RT_MENU: MENUITEMDEF[]; RT_BITMAP: a BITMAPINFO with its bits;
                         RT_DIALOG: a DLGTEMPLATEDEF; RT_ICON: 32 by 32 RGBA pixels */
    DWORD size;       /* bytes, or items for RT_MENU */
} RESOURCEDEF;

typedef struct tagSTRINGDEF {
    UINT id;
    LPCSTR text;
} STRINGDEF;

void InstallResources(const RESOURCEDEF *resources, int nResources, const STRINGDEF *strings, int nStrings);

/* ---------------------------------------------------------------- COMMDLG and printing */

/* The common print dialog. hDevMode and hDevNames carry the printer chosen
 * by one dialog to the next; with PD_RETURNDC the dialog's result holds a
 * printer device context in hDC, which the caller deletes with DeleteDC. */
#define PD_ALLPAGES 0x00000000L
#define PD_SELECTION 0x00000001L
#define PD_PAGENUMS 0x00000002L
#define PD_NOSELECTION 0x00000004L
#define PD_NOPAGENUMS 0x00000008L
#define PD_COLLATE 0x00000010L
#define PD_PRINTTOFILE 0x00000020L
#define PD_PRINTSETUP 0x00000040L
#define PD_NOWARNING 0x00000080L
#define PD_RETURNDC 0x00000100L
#define PD_RETURNIC 0x00000200L
#define PD_RETURNDEFAULT 0x00000400L
#define PD_HIDEPRINTTOFILE 0x00100000L

typedef UINT(CALLBACK *LPPRINTHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagPRINTDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames;
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    LPPRINTHOOKPROC lpfnPrintHook;
    LPPRINTHOOKPROC lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
} PRINTDLG, *LPPRINTDLG;

/* Nonzero when the user chose OK (or, with PD_RETURNDEFAULT, when there is
 * a default printer); 0 on Cancel or when nothing can print. */
BOOL PrintDlg(LPPRINTDLG lppd);

/* The common file-open dialog: the files of a folder that match the chosen
 * type, the folders to move through, a file name field that also takes a
 * folder or a pattern (*.txt), OK and Cancel. lpstrFilter holds pairs of
 * strings (what the type list shows, its patterns separated by ';'), ended
 * by an empty string; nFilterIndex chooses one, from 1. On OK lpstrFile
 * holds the chosen file's full path (nMaxFile bytes with its NUL),
 * nFileOffset the offset of its name, nFileExtension that of its extension
 * (of the NUL when it has none), and lpstrFileTitle, when given, the name
 * alone. Paths are those of the machine's file system. */
#define OFN_READONLY 0x00000001L
#define OFN_OVERWRITEPROMPT 0x00000002L
#define OFN_HIDEREADONLY 0x00000004L
#define OFN_NOCHANGEDIR 0x00000008L
#define OFN_PATHMUSTEXIST 0x00000800L
#define OFN_FILEMUSTEXIST 0x00001000L

typedef UINT(CALLBACK *LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFN {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    UINT nFileOffset;
    UINT nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
} OPENFILENAME, *LPOPENFILENAME;

/* Nonzero when the user chose a file with OK; 0 on Cancel or failure, which
 * CommDlgExtendedError tells apart. */
BOOL GetOpenFileName(LPOPENFILENAME lpofn);

/* Why the last common dialog returned 0: 0 when the user cancelled. */
#define CDERR_GENERALCODES 0x0000
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define FNERR_BUFFERTOOSMALL 0x3003
DWORD CommDlgExtendedError(void);

/* The names of the chosen printer that hDevNames holds: offsets from the
 * record's start of its driver, device and port names. */
typedef struct tagDEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
} DEVNAMES, *LPDEVNAMES;

#define CCHDEVICENAME 32
#define DM_ORIENTATION 0x0001L
#define DM_PAPERSIZE 0x0002L
#define DM_PAPERLENGTH 0x0004L
#define DM_PAPERWIDTH 0x0008L
#define DM_COPIES 0x0100L
#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMPAPER_LETTER 1
#define DMPAPER_A4 9

/* The head of a printer's device mode, as far as it is kept here; hDevMode
 * holds the chosen printer's. dmFields tells which fields count. A program
 * asks for landscape pages with dmOrientation in the mode it hands CreateDC. */
typedef struct tagDEVMODE {
    char dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength; /* tenths of a millimetre */
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
} DEVMODE, *LPDEVMODE;

/* A printer device context for the driver and device that hDevNames names,
 * set up as the device mode lpvInitData (a DEVMODE, or NULL for the
 * printer's defaults) asks: a landscape mode gives landscape pages. NULL
 * when none can be made. The caller deletes it with DeleteDC. */
HDC CreateDC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR lpszOutput, const void *lpvInitData);

typedef struct tagDOCINFO {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput;
} DOCINFO, *LPDOCINFO;

#define SP_ERROR (-1)

/* The print job on a printer device context: a positive job id, or SP_ERROR. */
int StartDoc(HDC hdc, const DOCINFO *lpdi);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);

/* ---------------------------------------------------------------- process */

/* The seed for the C library's random numbers: the one the user fixed at
 * start, else one from the clock. Each call traces the seed it gives. */
UINT GetRandomSeed(void);

/* Ends the process at once with the given exit code. */
void ExitProcess(UINT uExitCode) __attribute__((noreturn));

#ifdef __cplusplus
}
#endif

#endif /* WIN16_H */
