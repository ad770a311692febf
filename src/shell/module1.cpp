/*
 * Alternates between the activity menu and the chosen game until CHOOSE_ANOTHER is picked,
 * clearing the handler slots on both sides of a game so none outlives it.
 */
#include "shell/module1.h"

#include "activities/module1a.h"
#include "activities/module1c.h"
#include "activities/module1d.h"
#include "media/congrats.h"
#include "media/sound.h"
#include "shell/globals.h"
#include "shell/nbk.h"

#define ACTIVITY_MENU 1100
#define CHOOSE_ANOTHER 5

static void ChooseActivity(void) {
    ClearActivityHandlers();
    ShowMenu(ACTIVITY_MENU);
}

void DoModule1(void) {
    gChoice = 0;
    for (;;) {
        ChooseActivity();
        if (gChoice == CHOOSE_ANOTHER) return;
        gActivity = gChoice;
        ShuffleCongrats();
        StopTheme();
        AskBeforeLeaving(TRUE); // a web page asks before a game is left
        // Choices 1 and 2 share one routine; a value above 5 plays nothing and the menu returns.
        if (gActivity < 3) DoModule1a();
        else if (gActivity == 3) DoModule1c();
        else if (gActivity == 4) DoModule1d();
        AskBeforeLeaving(FALSE);
        ClearActivityHandlers();
    }
}
