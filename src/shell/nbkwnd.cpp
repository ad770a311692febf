/*
 * Routes messages between two nested windows: a frame that owns the menu, and a fixed-size child
 * in which the activities run. The frame creates the child, carries out menu commands itself and
 * passes activation and menu tracking down. The child first does sound and timer housekeeping,
 * then gives the message to gWindowHandler if one is set, or else to the slot for that message.
 */
#include "shell/nbkwnd.h"

#include "media/sound.h"
#include "picture/pictutil.h"
#include "print/classprt.h"
#include "records/backup.h"
#include "records/classimport.h"
#include "records/classrpt.h"
#include "records/histfile.h"
#include "records/progtime.h"
#include "records/scorecsv.h"
#include "resources/menuids.h"
#include "shell/globals.h"

static FARPROC lpfnAboutDlgProc;

static void CreateMainWindow(HWND hwnd) {
    RECT client;
    WNDCLASS wc = {};
    GetClientRect(hwnd, &client);
    wc.style = CS_BYTEALIGNWINDOW | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MAINWNDPROC;
    wc.hInstance = ghInstance;
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
    wc.lpszClassName = "Main Window";
    if (!RegisterClass(&wc)) return;
    // Centres the child: a client area 640 wide gives (640 - 512) / 2 = 64 at the left, and one
    // narrower than 512 a negative offset. Messages sent during this call arrive before theWindow
    // is set.
    theWindow = CreateWindow("Main Window", "main", WS_CHILD | WS_VISIBLE | WS_BORDER,
                             (client.left + client.right - 512) / 2, (client.top + client.bottom - 384) / 2, 512, 384,
                             hwnd, NULL, ghInstance, NULL);
    ShowWindow(theWindow, SW_SHOW);
    SetFocus(theWindow);
}

// Both Sound commands, and both Voice commands, invert the setting.
static void InvertSetting(HMENU menu, short *setting, UINT onItem, UINT offItem) {
    // The old value picks the tick to remove and the new one the tick to set, so the inversion
    // must stay between the two calls: with sound on, 110 is cleared and 111 ticked.
    CheckMenuItem(menu, *setting ? onItem : offItem, MF_UNCHECKED);
    *setting = !*setting;
    CheckMenuItem(menu, *setting ? onItem : offItem, MF_CHECKED);
}

static void MenuCommand(HWND hwnd, WPARAM id) {
    HMENU menu = GetMenu(hwnd);
    // a problem of the history is told to the grown-up, never to the child at play
    if (id >= IDM_TEACHER_FIRST && id <= IDM_TEACHER_LAST) TellHistoryNotice(hwnd);
    switch (id) {
    case IDM_ABOUT:
        lpfnAboutDlgProc = MakeProcInstance((FARPROC)ABOUTDLGPROC, ghInstance);
        if (DialogBox(ghInstance, "ABOUT_DLOG", hwnd, (DLGPROC)lpfnAboutDlgProc)) InvalidateRect(hwnd, NULL, TRUE);
        break;
    case IDM_EXIT: DestroyWindow(hwnd); break;
    case IDM_SPEED_NORMAL:
    case IDM_SPEED_FASTER:
    case IDM_SPEED_NO_DELAY:
        // Needs the old speedFactor, so it must precede the assignment: from 2 (Normal, 103),
        // choosing Faster (104) unticks 103 and stores 105 - 104 = 1.
        CheckMenuItem(menu, IDM_SPEED_NO_DELAY - speedFactor, MF_UNCHECKED);
        CheckMenuItem(menu, id, MF_CHECKED);
        speedFactor = IDM_SPEED_NO_DELAY - id;
        break;
    case IDM_SOUND_ON:
    case IDM_SOUND_OFF:
        if (gSoundDevice) InvertSetting(menu, &gSound, IDM_SOUND_ON, IDM_SOUND_OFF);
        if (!gSound) StopTheme();
        break;
    case IDM_CLASS_REPORT: DoClassReport(); break;
    case IDM_PROGRESS_OVER_TIME: DoProgressOverTime(hwnd); break;
    case IDM_PRINT_CLASS_REPORT: PrintClassReport(); break;
    case IDM_IMPORT_CLASS_LIST: DoImportClassList(hwnd); break;
    case IDM_EXPORT_SCORES: DoExportScores(hwnd); break;
    case IDM_BACK_UP_STUDENTS: DoBackUpStudents(hwnd); break;
    case IDM_RESTORE_STUDENTS: DoRestoreStudents(hwnd); break;
    case IDM_VOICE_ON:
    case IDM_VOICE_OFF:
        if (gSoundDevice) InvertSetting(menu, &gVoice, IDM_VOICE_ON, IDM_VOICE_OFF);
        break;
    default: break;
    }
}

LRESULT FULLWINDOWPROC(HWND hwnd, UINT iMessage, WPARAM wParam, LPARAM lParam) {
    switch (iMessage) {
    case WM_CREATE: CreateMainWindow(hwnd); return 0;
    case WM_SETFOCUS: SetFocus(theWindow); return 0;
    case WM_ACTIVATE:
    case WM_INITMENU:
    // Menu tracking reaches the frame, but PreHandle pauses sound and animation from the child's
    // messages.
    case WM_MENUSELECT: SendMessage(theWindow, iMessage, wParam, lParam); return 0;
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_COMMAND:
        // While menus are disabled every command is swallowed, Exit included; WM_CLOSE still
        // works.
        if (gMenusEnabled) MenuCommand(hwnd, wParam);
        return 0;
    default: return DefWindowProc(hwnd, iMessage, wParam, lParam);
    }
}

// Sound and animation housekeeping done for every message of the main window.
static void PreHandle(HWND hWnd, UINT iMessage, LPARAM lParam) {
    MCI_GENERIC_PARMS parms = {};
    MSG pending;
    switch (iMessage) {
    case WM_INITMENU:
        if (gSoundElement) {
            mciSendCommand(gSoundElement, MCI_STOP, MCI_WAIT, &parms);
            mciSendCommand(gSoundElement, MCI_CLOSE, MCI_WAIT, &parms);
            // A notification still queued for the element just closed could otherwise be taken for
            // the end of the next sound and close that one early.
            PeekMessage(&pending, theWindow, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE);
            gSoundElement = 0;
        }
        if (gAnimationProc) {
            gNextAnimation = 0;
            KillTimer(hWnd, gTimer);
        }
        break;
    case WM_MENUSELECT:
        // A low word of 0xFFFF means the menu has closed; the timer stopped at WM_INITMENU then
        // starts again at 10 ms.
        if (LOWORD(lParam) == 0xFFFF && gAnimationProc) {
            gNextAnimation = 10;
            gTimer = SetTimer(hWnd, 1, 10, NULL);
        }
        break;
    case MM_MCINOTIFY:
        if (gSoundElement) {
            mciSendCommand(gSoundElement, MCI_CLOSE, 0, &parms);
            // Cleared before ThemeEnded, so that an element started there would not be wiped.
            gSoundElement = 0;
            ThemeEnded();
        }
        break;
    default: break;
    }
}

static HANDLERPROC SlotOf(UINT iMessage) {
    switch (iMessage) {
    case WM_ACTIVATE: return gActivateProc;
    case WM_SETFOCUS: return gSetFocusProc;
    case WM_KILLFOCUS: return gKillFocusProc;
    case WM_PAINT: return gUpdateProc;
    case WM_KEYDOWN: return gKeyProc;
    case WM_CHAR: return gCharProc;
    case WM_LBUTTONDOWN: return gContentProc;
    default: return NULL;
    }
}

// Tells an empty slot from a message that has none, since SlotOf returns NULL for both; the two
// lists must name the same messages.
static int HasSlot(UINT iMessage) {
    return iMessage == WM_ACTIVATE || iMessage == WM_SETFOCUS || iMessage == WM_KILLFOCUS || iMessage == WM_PAINT ||
           iMessage == WM_KEYDOWN || iMessage == WM_CHAR || iMessage == WM_LBUTTONDOWN;
}

LRESULT MAINWNDPROC(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam) {
    HANDLERPROC slot;
    PreHandle(hWnd, iMessage, lParam);
    // A window handler replaces all that follows, default painting and DefWindowProc included.
    if (gWindowHandler) return gWindowHandler(hWnd, iMessage, wParam, lParam);
    if (HasSlot(iMessage)) {
        slot = SlotOf(iMessage);
        if (slot) {
            slot(hWnd, iMessage, wParam, lParam);
        } else if (iMessage == WM_PAINT) {
            // With no paint slot the off-screen page is shown. BeginPaint also validates the area;
            // without it WM_PAINT would keep coming.
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hWnd, &ps);
            OffScreenToDisplay(hdc);
            EndPaint(hWnd, &ps);
        }
        // Slotted messages end here even when the slot is empty, and a slot's own result is
        // dropped.
        return 0;
    }
    return DefWindowProc(hWnd, iMessage, wParam, lParam);
}

BOOL ABOUTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
        // Esc arrives as IDCANCEL although the dialog has only an OK button.
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(hDlg, 0);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}
