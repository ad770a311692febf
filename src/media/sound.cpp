// The theme tune and the right and wrong effects, played from the sound
// folder through the media control interface.
#include "media/sound.h"

#include "media/strlist.h"
#include "shell/globals.h"

#define FOLDER_LIST 2000
#define SOUND_FOLDER 5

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

void PlayTheme(void) {
    gThemePlaying = 0;
    if (!gSound) return;
    // one sound at a time: a theme started again replaces what is open
    if (gSoundElement) StopTheme();
    if (!StartSound("theme.wav")) return;
    gThemePlaying = 1;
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

// The voice comes later; until then nothing is spoken.
void RexoTalk(LPCSTR) {}
