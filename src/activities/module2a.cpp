#include "activities/module2a.h"

#include <stdlib.h>

#include "activities/beads.h"
#include "activities/module1u.h"
#include "interact/focus.h"
#include "interact/iconbar.h"
#include "interact/miscutil.h"
#include "media/congrats.h"
#include "media/rexo.h"
#include "media/sound.h"
#include "media/strlist.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "picture/rectutil.h"
#include "records/studfile.h"
#include "shell/globals.h"

#define BOARD_PICTURE 5
#define MENU_PICTURE 2
#define BOARD_RECTS 1021
#define PICTURE_LIST 2100
#define FILE_LIST 2000
#define CARD_PICTURE_ITEM 26
#define DIGITS_ITEM 4
#define FIRST_MASCOT_ITEM 20 // red, green, yellow, blue follow
#define PROMPT_LIST 22100

#define N_PROBLEMS 10
#define PROBLEM_SIZE 6
#define N_CARDS 4
#define CARD_WIDTH 96
#define CARD_HEIGHT 128
#define MAX_RESULT 81

enum { ADDITION = 1, SUBTRACTION, MULTIPLICATION, DIVISION };

// Low and high end of the numbers for gPresentation 1 to 4.
static const int range[8] = {1, 5, 3, 7, 5, 9, 1, 9};
static RECT cardLoc[N_CARDS];
static RECT eraseArea;

// The mascot of each operation.
static const short operationMascot[4] = {2, 0, 3, 1};

static int Combine(int x, int y) { return gActivity == ADDITION ? x + y : x * y; }

// Three results of other pairs of the range, different from right and from
// each other.
static void OtherResults(int low, int high, int right, int *wrong) {
    BOOL taken[MAX_RESULT + 1] = {FALSE};
    int otherResults[MAX_RESULT + 1];
    int n = 0;
    taken[right] = TRUE;
    for (int u = low; u <= high; ++u)
        for (int v = u; v <= high; ++v) {
            const int value = Combine(u, v);
            if (taken[value]) continue;
            taken[value] = TRUE;
            otherResults[n++] = value;
        }
    shuffleExisting(n, otherResults);
    for (int k = 0; k < 3; ++k) wrong[k] = otherResults[k];
}

// Three numbers of the range other than right.
static void OtherNumbers(int low, int high, int right, int *wrong) {
    int exceptN2[9];
    int n = 0;
    for (int v = low; v <= high; ++v)
        if (v != right) exceptN2[n++] = v;
    shuffleExisting(n, exceptN2);
    for (int k = 0; k < 3; ++k) wrong[k] = exceptN2[k];
}

// Ten problems, each a different ordered pair (x, y) of the range: the two
// numbers on the board, then the four cards, one of them the result.
static void gen_problems(void) {
    const int low = range[2 * (gPresentation - 1)], high = range[2 * (gPresentation - 1) + 1];
    int temp[81];
    int nPairs = 0;
    for (int x = low; x <= high; ++x)
        for (int y = low; y <= high; ++y) temp[nPairs++] = 10 * x + y;
    shuffleExisting(nPairs, temp);
    for (int i = 0; i < N_PROBLEMS; ++i) {
        const int x = temp[i] / 10, y = temp[i] % 10;
        int *problem = &s_array[PROBLEM_SIZE * i];
        int right;
        switch (gActivity) {
        case ADDITION: problem[0] = x, problem[1] = y, right = x + y; break;
        case SUBTRACTION: problem[0] = x + y, problem[1] = x, right = y; break;
        case MULTIPLICATION: problem[0] = x, problem[1] = y, right = x * y; break;
        default: problem[0] = x * y, problem[1] = x, right = y; break;
        }
        problem[2] = right;
        if (gActivity == ADDITION || gActivity == MULTIPLICATION) OtherResults(low, high, right, &problem[3]);
        else OtherNumbers(low, high, right, &problem[3]);
        shuffleExisting(N_CARDS, &problem[2]);
    }
}

static void SetCardLoc(int) {
    const int hSpacing = (problemPoint.right - problemPoint.left - 400) / 5;
    for (int i = 0; i < N_CARDS; ++i) {
        RECT &r = cardLoc[i];
        r.left = problemPoint.left + hSpacing + 9 + i * (hSpacing + CARD_WIDTH);
        r.top = problemPoint.bottom - 133;
        r.right = r.left + CARD_WIDTH;
        r.bottom = problemPoint.bottom - 5;
    }
}

static void ShowHeader(HDC) {
    gAnimationStage = -1;
    gAnimationProc = LeftRexoAnimation;
    LeftRexoAnimation(theWindow, 0, 0, 0);
    gNextAnimation = rand() % 3 * 60 + 180;
}

// Cell k of the card picture at r: 0 the blank face, 1 to 4 the backs.
static void DrawCard(HDC hdc, const RECT &r, int k) {
    RECT src = {CARD_WIDTH * k, 0, CARD_WIDTH * (k + 1), CARD_HEIGHT};
    RECT dest = {r.left, r.top, r.left + CARD_WIDTH, r.top + CARD_HEIGHT};
    DrawAnimMask(hdc, &dest, &backingPicData, &src);
}

static void ShowProblem(HDC hdc, int desired, int *goodCard) {
    const int oldFG = GetFGColor(), oldBG = GetBGColor();
    const int *problem = &s_array[PROBLEM_SIZE * problemNumber];
    const int *cards = &problem[2];
    RECT first = {squareArea.left, squareArea.top, squareArea.left + CARD_WIDTH, squareArea.top + CARD_HEIGHT};
    RECT second = first;
    OffsetRect(&second, 140, 0);
    RECT sign = {first.left + 98, first.top, first.left + 137, first.bottom};

    DrawCard(hdc, first, 0);
    SetFGColor(hdc, 1);
    DrawOperator(hdc, gActivity - 1, &digitPicData, &sign);
    DrawCard(hdc, second, 0);

    *goodCard = 0;
    while (*goodCard < N_CARDS - 1 && cards[*goodCard] != desired) ++*goodCard;

    SetBGColor(hdc, 15);
    SetFGColor(hdc, 1);
    SetupIcons(hdc, 0x1112);
    for (int i = 0; i < N_CARDS; ++i) {
        DrawCard(hdc, cardLoc[i], 0);
        DrawANumber(hdc, cards[i], &digitPicData, &cardLoc[i]);
    }

    n1 = problem[0];
    n2 = problem[1];
    SetFGColor(hdc, 1);
    DrawANumber(hdc, n1, &digitPicData, &first);
    DrawANumber(hdc, n2, &digitPicData, &second);
    SetFGColor(hdc, oldFG);
    SetBGColor(hdc, oldBG);
}

// The wrong cards face down one after the other; the right one framed blue.
static void TurnOverBadCards(HDC hdc, int goodCard, int pause) {
    for (int i = 0; i < N_CARDS; ++i) {
        if (i == goodCard) {
            HighLightCard(hdc, cardLoc[i], 1);
            continue;
        }
        RECT around = cardLoc[i];
        InflateRect(&around, 5, 5);
        EraseBackdrop(hdc, &around);
        DrawCard(hdc, cardLoc[i], result[1]);
        if (pause) TimedDelay(330 * speedFactor);
    }
}

// The result of the problem, its prompt and the name of its sound into talk.
static int PoseProblem(int a, int b, LPSTR prompt) {
    int desired, said;
    char letter;
    switch (gActivity) {
    case ADDITION: desired = a + b, letter = 'a', said = a; break;
    case SUBTRACTION: desired = a - b, letter = 's', said = b; break;
    case MULTIPLICATION: desired = a * b, letter = 'm', said = a; break;
    default: desired = a / b, letter = 'd', said = b; break;
    }
    // each sound is named by the pair: 3 + 5, 8 - 3, 3 x 5 and 15 / 3 say a35, s35, m35, d35
    const int other = gActivity == ADDITION || gActivity == MULTIPLICATION ? b : desired;
    wsprintf(talk, "%c%d%d.WAV", letter, said, other);
    GetIndCString(prompt, PROMPT_LIST, gActivity);
    return desired;
}

static void Demonstrate(HDC hdc) {
    switch (gActivity) {
    case ADDITION: ShowAdd(hdc); break;
    case SUBTRACTION: ShowSubtract(hdc); break;
    case MULTIPLICATION: ShowMultiply(hdc); break;
    default: ShowDivide(hdc); break;
    }
}

// Waits for a choice in the focus list with the page kept for repaints.
static void WaitWithPage(HWND hWnd, HDC *hdc) {
    DisplayToOffScreen(*hdc);
    StashDCData(hWnd, hdc);
    WaitForContinue();
}

static void Present1(HWND hWnd) {
    HDC hdc;
    GrabDCData(hWnd, &hdc);
    result[1] = rand() % 4 + 1;
    const int oldFG = GetFGColor();
    SetBkMode(hdc, TRANSPARENT);

    const int *problem = &s_array[PROBLEM_SIZE * problemNumber];
    char prompt[STRING_BUFFER_SIZE];
    const int desired = PoseProblem(problem[0], problem[1], prompt);
    SelectFont(hdc, lfont);
    RECT promptBox;
    SetLineRect(hdc, &promptBox, -5, gActivity == ADDITION ? 1 : 0, 5);

    int goodCard;
    ShowProblem(hdc, desired, &goodCard);
    SetFGColor(hdc, 15);
    SelectFont(hdc, lfont);
    PrintToBox(hdc, prompt, &promptBox, 0);
    RexoTalk(talk);

    UnloadRectData();
    for (int i = 0; i < N_CARDS; ++i) {
        RECT r = cardLoc[i];
        InflateRect(&r, 1, 1);
        AddRect(&r);
        focusList[i + 1] = static_cast<WORD>((i + 1) | HiliteWidth(4) | HiliteInflate(3));
    }
    AddRect(&mnuRect);
    focusList[N_CARDS + 1] = static_cast<WORD>((N_CARDS + 1) | HiliteWidth(2) | HiliteInflate(2));
    nFocus = N_CARDS + 1;
    const int oldExit = gExitButton;
    gExitButton = N_CARDS + 1;

    WaitWithPage(hWnd, &hdc);
    if (gChoice == gExitButton) return;

    LoadRectData(BOARD_RECTS);
    gExitButton = oldExit;
    GrabDCData(hWnd, &hdc);
    SelectFont(hdc, mfont);
    RECT praiseBox;
    SetLineRect(hdc, &praiseBox, -2, 0, 4);
    RECT eraseBox = promptBox;
    eraseBox.right = eraseBox.left + 100;

    if (gChoice == goodCard + 1) {
        HighLightCard(hdc, cardLoc[goodCard], 1);
        ++nCorrect;
        SetFGColor(hdc, 15);
        char msg[256];
        GetCongratString(msg, problemNumber, rand() % 2 == 1);
        EraseBackdrop(hdc, &eraseBox);
        PrintToBox(hdc, msg, &praiseBox, 0);
        RexoTalk(talk);
        RightWrongFX(1);
    } else {
        HighLightCard(hdc, cardLoc[gChoice - 1], 4);
        RightWrongFX(0);
        IconsWithFocus(hdc, 0x2212, 3, 7, 10, -9);
        WaitWithPage(hWnd, &hdc);
        if (gChoice == gExitButton) return;
        GrabDCData(hWnd, &hdc);
        SetupIcons(hdc, 0x1111);
        if (gChoice == 1) {
            EraseBackdrop(hdc, &eraseBox);
            Demonstrate(hdc);
            TimedDelay(330 * speedFactor);
        }
        TurnOverBadCards(hdc, goodCard, 1);
    }

    ++nTried;
    SetFGColor(hdc, oldFG);
    if (problemNumber == N_PROBLEMS - 1) IconsWithFocus(hdc, 0x1112, 1, -9);
    else IconsWithFocus(hdc, 0x1122, 2, 8, -9);
    WaitWithPage(hWnd, &hdc);
    if (gChoice == gExitButton) return;
    GrabDCData(hWnd, &hdc);
    EraseBackdrop(hdc, &eraseArea);
    EraseBackdrop(hdc, &problemPoint);
    StashDCData(hWnd, &hdc);
}

static void LoadPictures(HDC hdc) {
    char name[STRING_BUFFER_SIZE];
    GetIndCString(name, FILE_LIST, CARD_PICTURE_ITEM);
    PCXtoPicData(hdc, name, NULL, &backingPicData, TRUE);
    PCXtoPicData(hdc, "ICONS.PCX", NULL, &IconPicData, TRUE);
    GetIndCString(name, PICTURE_LIST, DIGITS_ITEM);
    PCXtoPicData(hdc, name, NULL, &digitPicData, FALSE);
    PCXtoPicData(hdc, "BEADS.PCX", NULL, &beadPicData, TRUE);
    ArrowBitmap = LoadBitmap(ghInstance, "ARROW");
    gWhichAnimation = operationMascot[(gActivity - 1) & 3];
    GetIndCString(name, PICTURE_LIST, FIRST_MASCOT_ITEM + gWhichAnimation);
    PCXtoPicData(hdc, name, NULL, &animPicData, TRUE);
}

static void FreePictures(void) {
    FreePicData(&backingPicData);
    FreePicData(&IconPicData);
    FreePicData(&digitPicData);
    FreePicData(&beadPicData);
    FreePicData(&animPicData);
    if (ArrowBitmap) DeleteObject(ArrowBitmap);
    ArrowBitmap = 0;
}

void DoModule2a(void) {
    HDC hdc = GetDC(theWindow);
    LoadPictures(hdc);
    SwitchScreen(hdc, BOARD_PICTURE, 0, BOARD_RECTS);
    SelectFont(hdc, lfont);
    RECT *const areas[11] = {&promptArea, &animRect, &problemPoint, &squareArea, &hlpRect,  &lmtRect,
                             &shwRect,    &nxtRect,  &mnuRect,      &ansRect,    &eraseArea};
    for (int k = 0; k < 11; ++k) GetRect(k + 1, areas[k]);

    gExitButton = 9;
    problemNumber = 0;
    gen_problems();
    SetCardLoc(0);
    nCorrect = nTried = 0;
    while (gChoice != gExitButton) {
        SetBkMode(hdc, TRANSPARENT);
        ShowHeader(hdc);
        StashDCData(theWindow, &hdc);
        Present1(theWindow);
        if (++problemNumber == N_PROBLEMS) gChoice = static_cast<short>(gExitButton);
        GrabDCData(theWindow, &hdc);
    }
    ReleaseDC(theWindow, hdc);
    gAnimationProc = NULL;
    gUpdateProc = NULL;
    FreePictures();

    UpdateStudentScore(studentNumber, 2, gActivity, nCorrect, nTried);
    hdc = GetDC(theWindow);
    SwitchScreen(hdc, MENU_PICTURE, -1, 0);
    ReleaseDC(theWindow, hdc);
    WaitForClick();
}
