// The command ids of the menu bar "MAINMENU", shared by the menu resource
// and the frame's window procedure.
#pragma once

#define IDM_ABOUT 101
#define IDM_EXIT 102
// Speed: the item of speedFactor s is IDM_SPEED_NO_DELAY - s.
#define IDM_SPEED_NORMAL 103
#define IDM_SPEED_FASTER 104
#define IDM_SPEED_NO_DELAY 105
#define IDM_SOUND_ON 110
#define IDM_SOUND_OFF 111
#define IDM_VOICE_ON 112
#define IDM_VOICE_OFF 113
// The Teacher menu: 120 to 129.
#define IDM_TEACHER_FIRST 120
#define IDM_TEACHER_LAST 129
#define IDM_CLASS_REPORT 120
#define IDM_PRINT_CLASS_REPORT 121
#define IDM_EXPORT_SCORES 122
#define IDM_IMPORT_CLASS_LIST 123
#define IDM_BACK_UP_STUDENTS 125
#define IDM_RESTORE_STUDENTS 126
#define IDM_PROGRESS_OVER_TIME 124
