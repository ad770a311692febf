// The theme tune. Sound files are not played yet: starting the theme does
// nothing and stopping it closes whatever is open.
#include "media/sound.h"

#include "shell/globals.h"

void PlayTheme(void) {}

void StopTheme(void) {
    gThemePlaying = 0;
    if (gSoundElement) {
        MCI_GENERIC_PARMS parms = {};
        mciSendCommand(gSoundElement, MCI_STOP, MCI_WAIT, &parms);
        mciSendCommand(gSoundElement, MCI_CLOSE, MCI_WAIT, &parms);
        gSoundElement = 0;
    }
}
