// The theme tune, the mascot's voice and the right and wrong effects, played
// from the sound folder through the media control interface.
#include "media/sound.h"

#include "media/rexo.h"
#include "media/strlist.h"
#include "shell/globals.h"

#define FOLDER_LIST 2000
#define SOUND_FOLDER 5
#define MOUTH_TIMER 2
#define MOUTH_FRAME_MS 100
#define SPEECH_MARGIN_MS 1000
#define UNKNOWN_SPEECH_MS 15000

// Opens a file of the sound folder and starts it with its notice going to
// the main window; gSoundElement is then the open sound. False when nothing plays.
static int StartSound(LPCSTR fileName) {
    char name[STRING_BUFFER_SIZE];
    MCI_OPEN_PARMS open = {};
    MCI_PLAY_PARMS play = {};
    MCI_GENERIC_PARMS close = {};
    GetIndCString(name, FOLDER_LIST, SOUND_FOLDER);
    if (lstrlen(name) + lstrlen(fileName) >= STRING_BUFFER_SIZE) return 0;
    lstrcat(name, fileName);
    open.lpstrElementName = name;
    if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, &open)) return 0;
    gSoundElement = open.wDeviceID;
    play.dwCallback = (DWORD)(uintptr_t)theWindow;
    if (mciSendCommand(gSoundElement, MCI_PLAY, MCI_NOTIFY, &play)) {
        mciSendCommand(gSoundElement, MCI_CLOSE, MCI_WAIT, &close);
        gSoundElement = 0;
        return 0;
    }
    return 1;
}

// A theme that ends sooner than this after its start is not started again:
// an empty or broken file would otherwise start over and over, and the
// notices of its ends would keep all input waiting.
#define SHORTEST_THEME 250

static DWORD gThemeStart;

void PlayTheme(void) {
    gThemePlaying = 0;
    if (!gSound) return;
    // one sound at a time: a theme started again replaces what is open
    if (gSoundElement) StopTheme();
    if (!StartSound("theme.wav")) return;
    gThemePlaying = 1;
    gThemeStart = GetTickCount();
}

void ThemeEnded(void) {
    if (!gThemePlaying || !gSound) return;
    if (GetTickCount() - gThemeStart < SHORTEST_THEME) gThemePlaying = 0;
    else PlayTheme();
}

void StopTheme(void) {
    MCI_GENERIC_PARMS parms = {};
    MSG pending;
    // closed even with sound just switched off, or it would play on unowned
    if (gSoundElement) mciSendCommand(gSoundElement, MCI_CLOSE, MCI_WAIT, &parms);
    gThemePlaying = 0;
    gSoundElement = 0;
    PeekMessage(&pending, theWindow, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE);
}

void RightWrongFX(int Right) {
    MSG done;
    if (!gSound || (Right && gVoice)) return;
    if (gSoundElement) StopTheme();
    if (!StartSound(Right ? "Right.wav" : "Wrong.wav")) return;
    GetMessage(&done, theWindow, MM_MCINOTIFY, MM_MCINOTIFY);
    mciSendCommand(gSoundElement, MCI_CLOSE, 0, NULL);
    gSoundElement = 0;
}

// The length of the open sound; when it cannot be told, long enough for any speech.
static DWORD SoundLength(void) {
    MCI_STATUS_PARMS status = {};
    status.dwItem = MCI_STATUS_LENGTH;
    if (mciSendCommand(gSoundElement, MCI_STATUS, MCI_STATUS_ITEM, &status)) return UNKNOWN_SPEECH_MS;
    return status.dwReturn;
}

// Waits ms for the mouth's next frame; every other message stays queued.
static void WaitForNextFrame(DWORD ms) {
    MSG tick;
    SetTimer(theWindow, MOUTH_TIMER, static_cast<UINT>(ms), NULL);
    do {
        GetMessage(&tick, theWindow, WM_TIMER, WM_TIMER);
    } while (tick.wParam != MOUTH_TIMER);
    KillTimer(theWindow, MOUTH_TIMER);
}

// Where on the sheet the picture of the mouth's next step comes from.
static void NextMouthPicture(int *x, int *y) {
    const int s = AnimationFrame();
    *x = s < 0 ? -1 : gAnimInfo[7 + 4 * s + 2];
    *y = s < 0 ? -1 : gAnimInfo[7 + 4 * s + 3];
}

// The close box or the end of the process was asked for: the speech stops,
// and the next wait meets the request.
static BOOL LeavingAsked(void) {
    MSG asked;
    return PeekMessage(&asked, NULL, WM_QUIT, WM_QUIT, PM_NOREMOVE) ||
           PeekMessage(&asked, NULL, WM_CLOSE, WM_CLOSE, PM_NOREMOVE);
}

void RexoTalk(LPCSTR lpszWAVEFileName) {
    MSG done;
    if (!gVoice) return;
    if (gSoundElement) StopTheme();
    if (!StartSound(lpszWAVEFileName)) return;
    SetMouthAnimation();
    const DWORD length = SoundLength();
    const DWORD start = GetTickCount();
    BOOL ended = FALSE;
    int shownX = -1, shownY = -1;
    // A new mouth frame at a talking pace until the notice comes; the last
    // wait ends with the sound. A notice that never comes is not waited for
    // much past the sound's own length.
    for (;;) {
        if (PeekMessage(&done, theWindow, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE)) {
            ended = TRUE;
            break;
        }
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= length + SPEECH_MARGIN_MS || LeavingAsked()) break;
        // a step that would show the picture already shown (the turn of a
        // two-way mouth, or a mouth that ends as it began) is passed over
        int x, y;
        NextMouthPicture(&x, &y);
        if (x == shownX && y == shownY) RexoMouth(theWindow, 0, 0, 0);
        NextMouthPicture(&shownX, &shownY);
        RexoMouth(theWindow, 0, 0, 0);
        DWORD next = MOUTH_FRAME_MS;
        if (elapsed < length && length - elapsed < next) next = length - elapsed;
        WaitForNextFrame(next);
    }
    mciSendCommand(gSoundElement, MCI_CLOSE, 0, NULL);
    gSoundElement = 0;
    // closing a sound that still plays sends its notice: not for the main window
    if (!ended) PeekMessage(&done, theWindow, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE);
    // the mouth at rest, then a new idle movement
    gNextAnimation = 0;
    gAnimationStage = 0;
    if (gAnimInfo) gAnimInfo[0] &= ~1;
    RexoAnimation(theWindow, 0, 0, 0);
    ChooseNewAnimation();
}
