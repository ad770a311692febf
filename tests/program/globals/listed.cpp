// The modules' globals by name, for the WebAssembly build of the tests,
// whose linker gathers no sections of their own (sections.cpp gathers every
// one on the desktop; a global missing here can leak between tests only in
// the node run).
#include <cstring>
#include <vector>

#include "activities/beads.h"
#include "activities/cardgame.h"
#include "activities/module1c.h"
#include "activities/module1u.h"
#include "interact/focus.h"
#include "interact/iconbar.h"
#include "media/congrats.h"
#include "media/rexo.h"
#include "module_globals.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "picture/rectutil.h"
#include "print/wksheet.h"
#include "records/classlist.h"
#include "records/namelist.h"
#include "records/progress.h"
#include "records/studfile.h"
#include "shell/globals.h"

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

} // namespace

// The windows stay (start-up makes them once); their handles are not restored.
void KeepModuleGlobals() {
    // shell
    Keep(gChoice), Keep(gActivity), Keep(gPresentation), Keep(gGameStart), Keep(gFocusColor);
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
    Keep(hData), Keep(nNames), Keep(gToldNoFileHere), Keep(gStudent), Keep(gClassListCut), Keep(yesRect);
    Keep(noRect);
}

void RestoreModuleGlobals() {
    for (const Kept &k : gKept) std::memcpy(k.where, k.bytes.data(), k.size);
}
