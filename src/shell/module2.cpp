#include "shell/module2.h"

#include "activities/module2a.h"
#include "media/congrats.h"
#include "media/sound.h"
#include "shell/globals.h"
#include "shell/nbk.h"

#define ACTIVITY_MENU 1200
#define RANGE_MENU 1300
#define LEAVE_ITEM 5

static void ChooseActivity(void) {
    ClearActivityHandlers();
    ShowMenu(ACTIVITY_MENU);
}

static void ChoosePresentation(void) {
    ClearActivityHandlers();
    ShowMenu(RANGE_MENU);
}

void DoModule2(void) {
    gChoice = 0;
    for (;;) {
        ChooseActivity();
        if (gChoice == LEAVE_ITEM) return;
        gActivity = gChoice;
        // The range menu comes back for the same operation after each game.
        for (;;) {
            ShuffleCongrats();
            ChoosePresentation();
            if (gChoice == LEAVE_ITEM) break;
            gPresentation = gChoice;
            StopTheme();
            AskBeforeLeaving(TRUE); // a web page asks before a game is left
            DoModule2a();
            AskBeforeLeaving(FALSE);
        }
        ClearActivityHandlers();
    }
}
