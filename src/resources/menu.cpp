// The menu bar "MAINMENU" of the frame window.
#include "resources/menuids.h"
#include "resources/tables.h"

namespace {
// A flat list read in order: MF_POPUP opens a menu, and the items after it belong to it up to the
// one with MF_END. On a popup itself, as on Teacher, MF_END marks the last menu of the bar. \x85
// is the ellipsis in Windows-1252.
const MENUITEMDEF kMainMenu[] = {
    {MF_POPUP, 0, "&File"},
    {0, IDM_ABOUT, "&About Numbrook"},
    {MF_END, IDM_EXIT, "E&xit"},
    {MF_POPUP, 0, "&Speed"},
    {0, IDM_SPEED_NORMAL, "&Normal"},
    {0, IDM_SPEED_FASTER, "&Faster"},
    {MF_END, IDM_SPEED_NO_DELAY, "No &Delay"},
    {MF_POPUP, 0, "S&ound"},
    {0, IDM_SOUND_ON, "Sound O&n"},
    {0, IDM_SOUND_OFF, "Sound O&ff"},
    {0, IDM_VOICE_ON, "&Voice On"},
    {MF_END, IDM_VOICE_OFF, "Vo&ice Off"},
    {MF_POPUP | MF_END, 0, "&Teacher"},
    {0, IDM_CLASS_REPORT, "&Class Report\x85"},
    {0, IDM_PROGRESS_OVER_TIME, "Progress &Over Time\x85"},
    {0, IDM_PRINT_CLASS_REPORT, "&Print Class Report\x85"},
    {0, IDM_IMPORT_CLASS_LIST, "&Import Class List\x85"},
    {0, IDM_EXPORT_SCORES, "&Export Scores\x85"},
    {0, IDM_BACK_UP_STUDENTS, "&Back Up Students\x85"},
    {MF_END, IDM_RESTORE_STUDENTS, "&Restore Students\x85"},
};
} // namespace

// The size here counts entries, 20 for this menu, not bytes as in the dialog table.
const RESOURCEDEF kMenuResources[] = {
    {RT_MENU, "MAINMENU", kMainMenu, sizeof kMainMenu / sizeof kMainMenu[0]},
};
const int kMenuResourceCount = sizeof kMenuResources / sizeof kMenuResources[0];
