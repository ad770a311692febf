// The mascot's sequences and their steps. Each frame is the resting figure
// of the sheet's top-left cell with one part replaced by another piece of
// the sheet, composed over the clean backdrop.
#include "media/rexo.h"

#include <stdlib.h>

#include "picture/pictutil.h"
#include "shell/globals.h"

// The sequence being played, one of the arrays below, or NULL when there is none. The arrays are
// not const because playing changes the flags inside them.
short *gAnimInfo;
RECT animRect;

// flags, n, delay, w, h, pw, ph, then destX, destY, srcX, srcY a frame
short redEye[] = {0, 2, 100, 90, 120, 18, 11, 35, 17, 150, 50, 35, 17, 200, 50};
// A negative n plays forwards, then backwards: -4 here shows frames 0 1 2 3 3 2 1 0. The first
// frame puts the 28 by 15 piece at (150, 0) of the sheet over (37, 32) of the figure.
short redMouth[] = {0, -4, 10, 90, 120, 28, 15, 37, 32, 150, 0, 37, 32, 200, 0, 37, 32, 250, 0, 37, 32, 300, 0};
short redHand[] = {0,   -5, 100, 90,  120, 38, 38, 53,  35,  150, 100, 53,  35, 200,
                   100, 53, 35,  250, 100, 53, 35, 300, 100, 53,  35,  350, 100};
short greenEye[] = {0, 3, 100, 100, 120, 21, 11, 39, 17, 150, 0, 39, 17, 200, 0, 39, 17, 150, 0};
short greenEye2[] = {0, 3, 400, 100, 120, 21, 11, 39, 17, 150, 0, 39, 17, 150, 25, 39, 17, 150, 0};
short greenEye3[] = {0, 3, 400, 100, 120, 21, 11, 39, 17, 150, 0, 39, 17, 200, 25, 39, 17, 150, 0};
short greenMouth[] = {0, 3, 10, 100, 120, 12, 9, 47, 48, 250, 0, 47, 48, 300, 0, 47, 48, 250, 0};
short greenTail[] = {0, 3, 100, 100, 120, 21, 45, 0, 25, 150, 100, 0, 25, 200, 100, 0, 25, 150, 100};
short greenHand[] = {0, -4, 100, 100, 120, 33, 45, 59, 50, 150, 50, 59, 50, 200, 50, 59, 50, 250, 50, 59, 50, 300, 50};
short yellowClose[] = {0, 3, 100, 120, 120, 16, 10, 65, 16, 180, 0, 65, 16, 240, 0, 65, 16, 180, 0};
short yellowWink[] = {0, 3, 250, 120, 120, 16, 10, 65, 16, 180, 0, 65, 16, 210, 0, 65, 16, 180, 0};
short yellowEyeTake[] = {0, 3, 300, 120, 120, 16, 10, 65, 16, 180, 0, 65, 16, 150, 0, 65, 16, 180, 0};
short yellowMouth[] = {0, -4, 10, 120, 120, 24, 14, 60, 38, 150, 50, 60, 38, 180, 50, 60, 38, 210, 50, 60, 38, 240, 50};
short yellowTail[] = {0, 3, 100, 120, 120, 30, 38, 0, 40, 150, 100, 0, 40, 200, 100, 0, 40, 150, 100};
short yellowRHand[] = {0, -2, 100, 120, 120, 40, 90, 10, 8, 300, 0, 10, 8, 350, 0};
short yellowLHand[] = {0, -2, 100, 120, 120, 30, 40, 86, 44, 250, 100, 86, 44, 300, 100};
short blueEyeTake[] = {0, 3, 100, 105, 130, 25, 15, 40, 15, 150, 0, 40, 15, 250, 0, 40, 15, 150, 0};
short blueEye[] = {0, 3, 100, 105, 130, 25, 15, 40, 15, 150, 0, 40, 15, 200, 0, 40, 15, 150, 0};
short blueMouth[] = {0, -3, 10, 105, 130, 20, 20, 40, 35, 150, 20, 40, 35, 200, 20, 40, 35, 250, 20};
short blueTail[] = {0, -3, 100, 105, 130, 20, 50, 0, 40, 0, 150, 0, 40, 50, 150, 2, 40, 100, 150};
short blueRHand[] = {0, -2, 40, 105, 130, 40, 55, 0, 25, 150, 50, 0, 25, 200, 50};
short blueLHand[] = {0, -2, 40, 105, 130, 35, 50, 70, 20, 250, 50, 70, 20, 300, 50};
short blueFoot[] = {0, 3, 100, 105, 130, 40, 28, 55, 95, 150, 150, 55, 95, 200, 150, 55, 95, 150, 150};

// Indexes into a sequence. FRAMES is where the groups of four begin, so frame 2 starts at 7 + 4 *
// 2 = 15.
enum { FLAGS, COUNT, DELAY, WIDTH, HEIGHT, PART_WIDTH, PART_HEIGHT, FRAMES };
#define BACKWARDS 1

static short *const redIdle[] = {redEye, redHand};
static short *const greenIdle[] = {greenEye, greenEye2, greenEye3, greenTail, greenHand};
static short *const yellowIdle[] = {yellowClose, yellowEyeTake, yellowWink, yellowTail, yellowLHand, yellowRHand};
static short *const blueIdle[] = {blueEye, blueEyeTake, blueTail, blueRHand, blueLHand, blueFoot};
static short *const *const idleByMascot[4] = {redIdle, greenIdle, yellowIdle, blueIdle};
// Must match the lengths of the lists above: a larger count would read past the end, a smaller one
// would leave sequences out.
static const int nIdleByMascot[4] = {2, 5, 6, 6};
static short *const mouthByMascot[4] = {redMouth, greenMouth, yellowMouth, blueMouth};

static int FrameCount(const short *seq) { return seq[COUNT] < 0 ? -seq[COUNT] : seq[COUNT]; }

void ChooseNewAnimation(void) {
    gAnimInfo = NULL;
    gAnimationStage = 0;
    const int mascot = gWhichAnimation & 3;
    gAnimInfo = idleByMascot[mascot][rand() % nIdleByMascot[mascot]];
    // The flag lives in the array itself and is still set if the sequence was dropped on its way
    // back.
    gAnimInfo[FLAGS] &= ~BACKWARDS;
}

void SetMouthAnimation(void) {
    gAnimInfo = mouthByMascot[gWhichAnimation & 3];
    gAnimInfo[FLAGS] &= ~BACKWARDS;
    gAnimationStage = 0;
}

// Copies the figure cell of one bitmap of the sheet into build, then frame
// s's part over it (none for a negative s).
static void BuildFigure(HDC build, HDC sheet, HBITMAP from, const short *seq, int s) {
    // Runs once for the mask and once for the picture with the same numbers, so that the two line
    // up pixel for pixel.
    HGDIOBJ old = SelectObject(sheet, from);
    BitBlt(build, 0, 0, seq[WIDTH], seq[HEIGHT], sheet, 0, 0, SRCCOPY);
    if (s >= 0) {
        const short *f = seq + FRAMES + 4 * s;
        BitBlt(build, f[0], f[1], seq[PART_WIDTH], seq[PART_HEIGHT], sheet, f[2], f[3], SRCCOPY);
    }
    SelectObject(sheet, old);
}

int AnimationFrame(void) {
    if (!gAnimInfo) return -1;
    const int n = FrameCount(gAnimInfo);
    // With n 4, backward stages 0 to 3 give frames 3 to 0. Stage -1 means no part in either
    // direction: backwards it gives n, which the next line turns into -1.
    const int s = (gAnimInfo[FLAGS] & BACKWARDS) ? n - 1 - gAnimationStage : gAnimationStage;
    return s < n ? s : -1;
}

// Builds one frame off screen (backdrop, a hole in the figure's shape, then the figure) and copies
// it to the window in one go, so that no half-built step shows. It reads the stage but does not
// move it; the players below do that.
LRESULT RexoAnimation(HWND hWnd, UINT, WPARAM, LPARAM) {
    const short *seq = gAnimInfo;
    if (!seq || !animPicData.hPicBitmap || !backdrop.hPicBitmap) return 0;
    const int w = seq[WIDTH], h = seq[HEIGHT], s = AnimationFrame();

    HDC hdc = GetDC(hWnd);
    HDC work = CreateCompatibleDC(hdc), build = CreateCompatibleDC(hdc), sheet = CreateCompatibleDC(hdc);
    HBITMAP workBitmap = CreateCompatibleBitmap(hdc, w, h);
    HBITMAP imageBitmap = CreateCompatibleBitmap(hdc, w, h);
    HBITMAP maskBitmap = CreateBitmap(w, h, 1, 1, NULL);
    HGDIOBJ oldWork = SelectObject(work, workBitmap);
    HGDIOBJ oldBuild = SelectObject(build, maskBitmap);

    // the clean backdrop under the figure
    HGDIOBJ oldBackdrop = SelectObject(backdropDC, backdrop.hPicBitmap);
    BitBlt(work, 0, 0, w, h, backdropDC, animRect.left, animRect.top, SRCCOPY);
    // A bitmap can be selected into only one context at a time, so the shared backdrop is let go
    // at once.
    SelectObject(backdropDC, oldBackdrop);

    if (animPicData.hMaskBitmap) {
        // cleared to black where the figure is opaque (mask white there)
        BuildFigure(build, sheet, animPicData.hMaskBitmap, seq, s);
        // A copy from one-bit to colour uses these colours of the destination: 0 bits take the
        // text colour, 1 bits the background colour. Black and white thus stay as they are in the
        // mask.
        SetTextColor(work, RGB(0, 0, 0));
        SetBkColor(work, RGB(255, 255, 255));
        BitBlt(work, 0, 0, w, h, build, 0, 0, 0x00220326);
    }
    // This takes the mask bitmap out of build, so the mask must have been applied by now.
    SelectObject(build, imageBitmap);
    BuildFigure(build, sheet, animPicData.hPicBitmap, seq, s);
    BitBlt(work, 0, 0, w, h, build, 0, 0, SRCPAINT); // transparent pixels are black

    // A cell wider than the mascot area is cut to the area's width, so that
    // the backdrop under the cell never covers the prompt or the cards beside
    // the mascot. A taller cell keeps its feet: no board draws below the area.
    RECT cell, band, drawn;
    // With animRect 100 wide, a yellow cell of 120 is cut to 100. Both rectangles share their left
    // and top, so the copy can start at (0, 0) of work.
    SetRect(&cell, animRect.left, animRect.top, animRect.left + w, animRect.top + h);
    SetRect(&band, animRect.left, cell.top, animRect.right, cell.bottom);
    if (IntersectRect(&drawn, &cell, &band)) {
        BitBlt(hdc, drawn.left, drawn.top, drawn.right - drawn.left, drawn.bottom - drawn.top, work, 0, 0, SRCCOPY);
        DisplayToOffR(hdc, &drawn); // repaints keep the current frame
    }

    // The original bitmaps go back first, because one that is still selected cannot be deleted.
    SelectObject(build, oldBuild);
    SelectObject(work, oldWork);
    DeleteObject(maskBitmap);
    DeleteObject(imageBitmap);
    DeleteObject(workBitmap);
    DeleteDC(sheet);
    DeleteDC(build);
    DeleteDC(work);
    ReleaseDC(hWnd, hdc);
    return 0;
}

// Plays idle sequences one after another, one frame a call. Stage -1 on entry asks for a fresh
// start, which makes gNextAnimation nonzero; after that, a value of 0 set elsewhere is kept at 0.
LRESULT LeftRexoAnimation(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam) {
    if (gAnimationStage == -1) {
        ChooseNewAnimation();
        gNextAnimation = 1;
        gAnimationStage = -1; // the first drawing shows the resting figure
    }
    if (!gAnimInfo) return 0;
    RexoAnimation(hWnd, iMessage, wParam, lParam);
    ++gAnimationStage;
    if (gAnimationStage >= FrameCount(gAnimInfo)) {
        // A negative n turns round at its first end and is finished at its second: yellowRHand
        // shows 0 1, then 1 0, and then a new sequence is chosen. A positive n never sets the
        // flag, so it ends after one pass.
        if (gAnimInfo[COUNT] < 0) gAnimInfo[FLAGS] ^= BACKWARDS;
        if (gAnimInfo[FLAGS] & BACKWARDS) gAnimationStage = 0;
        else ChooseNewAnimation();
        // The pause is 2000, 3000 or 4000, at the turning point as well as between sequences.
        if (gNextAnimation != 0) gNextAnimation = rand() % 3 * 1000 + 2000;
    } else if (gNextAnimation != 0) {
        gNextAnimation = gAnimInfo[DELAY];
    }
    return 0;
}

// Repeats the current sequence without end. Unlike the idle player, it chooses no other, shows no
// resting figure first, and sets gNextAnimation even if it was 0.
LRESULT RexoMouth(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam) {
    if (!gAnimInfo) return 0;
    if (gAnimationStage == -1) {
        gNextAnimation = 1;
        gAnimationStage = 0;
    }
    RexoAnimation(hWnd, iMessage, wParam, lParam);
    ++gAnimationStage;
    if (gAnimationStage >= FrameCount(gAnimInfo)) {
        if (gAnimInfo[COUNT] < 0) gAnimInfo[FLAGS] ^= BACKWARDS;
        // A positive n starts again at frame 0, so greenMouth shows 0 1 2 0 1 2; a negative one
        // swings to and fro.
        gAnimationStage = 0;
    }
    gNextAnimation = gAnimInfo[DELAY];
    return 0;
}
