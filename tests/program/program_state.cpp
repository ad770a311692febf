#include <cstring>
#include <vector>

#include "activities/beads.h"
#include "activities/cardgame.h"
#include "activities/module1c.h"
#include "activities/module1u.h"
#include "core/host.h"
#include "interact/focus.h"
#include "interact/iconbar.h"
#include "media/congrats.h"
#include "media/rexo.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "picture/rectutil.h"
#include "platform_test_support.h"
#include "print/wksheet.h"
#include "program_test.h"
#include "records/classlist.h"
#include "records/namelist.h"
#include "records/studfile.h"
#include "shell/globals.h"
#include "shell/nbkinit.h"
#include "user/queue_internal.h"
#include "user/window_internal.h"

namespace {

// One global's bytes as the process started.
struct Kept {
    void *where;
    size_t size;
    std::vector<unsigned char> bytes;
};
std::vector<Kept> gKept;

template <typename T> void Keep(T &global) {
    auto *p = reinterpret_cast<unsigned char *>(&global);
    gKept.push_back({&global, sizeof global, std::vector<unsigned char>(p, p + sizeof global)});
}

// The windows stay (start-up makes them once); their handles are not restored.
void KeepModuleGlobals() {
    // shell
    Keep(gChoice), Keep(gActivity), Keep(gPresentation), Keep(gFocusColor);
    Keep(gWindowHandler), Keep(gActivateProc), Keep(gSetFocusProc), Keep(gKillFocusProc), Keep(gKeyProc);
    Keep(gCharProc), Keep(gContentProc), Keep(gUpdateProc), Keep(gAnimationProc);
    Keep(gMenusEnabled), Keep(speedFactor), Keep(gTimer), Keep(gNextAnimation), Keep(gAnimationStage);
    Keep(gSound), Keep(gVoice), Keep(gThemePlaying), Keep(gSoundDevice), Keep(gSoundElement), Keep(gDiskBased);
    Keep(studentNumber), Keep(studentName), Keep(lastName), Keep(problemNumber), Keep(nCorrect), Keep(nTried);
    Keep(s_array), Keep(gWhichAnimation), Keep(talk);
    // activities
    Keep(n1), Keep(n2), Keep(ArrowBitmap), Keep(digitRect), Keep(squareArea), Keep(oddEvenPicData), Keep(result);
    // interact
    Keep(focusList), Keep(nFocus), Keep(hlpRect), Keep(lmtRect), Keep(shwRect), Keep(ansRect), Keep(nxtRect);
    Keep(mnuRect), Keep(headerRect), Keep(gExitButton);
    // media: the mascot's animations turn around in their first entry
    Keep(nCongrats), Keep(gAnimInfo), Keep(animRect);
    for (short *animation :
         {redEye,      redMouth,    redHand,    greenEye,      greenEye2,   greenEye3,  greenMouth,  greenTail,
          greenHand,   yellowClose, yellowWink, yellowEyeTake, yellowMouth, yellowTail, yellowRHand, yellowLHand,
          blueEyeTake, blueEye,     blueMouth,  blueTail,      blueRHand,   blueLHand,  blueFoot})
        Keep(animation[0]);
    // picture
    Keep(gFont), Keep(sfont), Keep(mfont), Keep(lfont), Keep(wfont), Keep(bfont), Keep(currFont), Keep(fgColor);
    Keep(bgColor), Keep(gDCData), Keep(ghPalette), Keep(beadPicData), Keep(digitPicData), Keep(IconPicData);
    Keep(animPicData), Keep(cardPicData), Keep(backingPicData), Keep(offScreenDC), Keep(offScreen);
    Keep(backdropDC), Keep(backdrop), Keep(lastPicNum), Keep(gMenuRsrc), Keep(gNChoices), Keep(gMenuRect);
    Keep(gFocusSave), Keep(rectData), Keep(nChoices), Keep(promptArea), Keep(problemPoint);
    // print
    Keep(pdlg), Keep(ghpdc), Keep(gScreenXDPI), Keep(gScreenYDPI), Keep(gPrinterXDPI), Keep(gPrinterYDPI);
    Keep(fontHeight), Keep(nProblems), Keep(columnWidth), Keep(number1), Keep(number2), Keep(number3);
    // records
    Keep(hData), Keep(nNames), Keep(gToldNoFileHere), Keep(gStudent), Keep(gClassListCut);
}

void RestoreModuleGlobals() {
    for (const Kept &k : gKept) std::memcpy(k.where, k.bytes.data(), k.size);
}

// Dialogs and windows of tests' own go; the frame with the main window stays,
// with a fresh menu, no timers, and nothing in the queue.
void CloseWhatTestsLeft() {
    HWND frame = GetParent(theWindow);
    std::vector<HWND> others;
    for (HWND h : w16::user::topLevels())
        if (h != frame) others.push_back(h);
    for (HWND h : others)
        if (IsWindow(h)) DestroyWindow(h);
    w16::user::killTimersOf(theWindow);
    w16::user::killTimersOf(frame);
    HMENU old = GetMenu(frame);
    SetMenu(frame, LoadMenu(ghInstance, "MAINMENU"));
    if (old) DestroyMenu(old);
}

} // namespace

void KeepStartingState() { KeepModuleGlobals(); }

void ResetProgramState() {
    ClearScript();
    w16::host::setSoundHardware(true);
    if (theWindow) {
        ShutDown();
        CloseWhatTestsLeft();
    }
    MSG msg; // a paint stays queued until its window is painted or validated
    while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE))
        if (msg.message == WM_PAINT) ValidateRect(msg.hwnd, NULL);
    HWND window = theWindow;
    RestoreModuleGlobals();
    theWindow = window;
    if (!theWindow && !Initialize()) ADD_FAILURE() << "the program's windows cannot be made";
    InitTheRest();
    SetFocus(theWindow);
}
