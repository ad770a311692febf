/*
 * Keeps the fonts, the current font and colours, and lays out wrapped text with them. The setters
 * change the device context and the globals together, so StashDCData can save the state before it
 * releases a context and GrabDCData can put it into the next one. InitFonts must run first, since
 * SelectFont ignores a font that was not created. PrintToBoxOffset breaks text with FitWords and
 * NextLineStart, measuring with the font selected in the context.
 */
#include "picture/fontutil.h"

#include "picture/rectutil.h"

HFONT gFont[NFONTS];

const COLORREF cgaMap[NCOLORS] = {
    RGB(0, 0, 0),       // black
    RGB(0, 0, 255),     // blue
    RGB(0, 143, 0),     // green
    RGB(0, 255, 255),   // cyan
    RGB(255, 0, 0),     // red
    RGB(255, 0, 255),   // magenta
    RGB(95, 63, 38),    // brown
    RGB(156, 156, 156), // light grey
    RGB(78, 78, 78),    // dark grey
    RGB(128, 166, 255), // light blue
    RGB(0, 255, 0),     // light green
    RGB(87, 255, 254),  // light cyan
    RGB(255, 59, 64),   // light red
    RGB(235, 113, 255), // light magenta
    RGB(255, 255, 0),   // yellow
    RGB(255, 255, 255), // white
};

// Places in gFont: 0 to 3 are the normal faces of height 14, 18, 24 and 32, and 11 is the bold
// face of height 32.
short sfont = 0, mfont = 1, lfont = 2, wfont = 3, bfont = 11;

short currFont;
short fgColor;
short bgColor = 15;
DCDATA gDCData = {0, 0, 15};

namespace {

const int kSelectableFonts = 16;
const int kMaxBoxLines = 16;

struct FontDef {
    int number; // the font number: its place in gFont
    int height;
    int weight;
};

// The bold faces 8 to 11 stand eight places after the normal ones of the same height; TextFace
// relies on this distance.
const FontDef kFontTable[] = {
    {0, 14, FW_NORMAL}, {1, 18, FW_NORMAL}, {2, 24, FW_NORMAL}, {3, 32, FW_NORMAL}, {7, 64, FW_BOLD},
    {8, 14, FW_BOLD},   {9, 18, FW_BOLD},   {10, 24, FW_BOLD},  {11, 32, FW_BOLD},
};

bool IsSpace(char c) { return c == ' ' || (c >= 9 && c <= 13); }

int TextHeight(HDC hdc) {
    TEXTMETRIC tm;
    return GetTextMetrics(hdc, &tm) ? tm.tmHeight : 0;
}

// GetTextExtent packs the width in the low word and the height in the high word.
int LineWidth(HDC hdc, LPCSTR s, int n) { return n > 0 ? LOWORD(GetTextExtent(hdc, s, n)) : 0; }

} // namespace

void InitFonts(void) {
    for (HFONT &f : gFont) f = 0;
    // A negative height asks for the height of the characters themselves, without the internal
    // leading.
    for (const FontDef &def : kFontTable)
        gFont[def.number] = CreateFont(-def.height, 0, 0, 0, def.weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS,
                                       "MS Sans Serif");
    currFont = 0;
}

void SelectFont(HDC hdc, int font) {
    // A refused number leaves both the context and currFont as they were, so the two stay in step.
    if (font < 0 || font >= kSelectableFonts || !gFont[font]) return;
    SelectObject(hdc, gFont[font]);
    currFont = static_cast<short>(font);
}

int GetFontNum(void) { return currFont; }

int GetFontHeight(HDC hdc, int font) {
    if (font < 0 || font >= kSelectableFonts || !gFont[font]) return 0;
    SelectObject(hdc, gFont[font]);
    int h = TextHeight(hdc);
    // currFont was not touched, so it still names the font to put back after measuring.
    if (gFont[currFont]) SelectObject(hdc, gFont[currFont]);
    return h;
}

// Font 2 becomes 10 for bold and 10 becomes 2 again for normal. Font 7 asks for 15, which has no
// font, and so stays selected.
void TextFace(HDC hdc, int which) {
    if (which == FW_BOLD) SelectFont(hdc, 8 + currFont % 8);
    else if (which == FW_NORMAL) SelectFont(hdc, currFont % 8);
}

void SetFGColor(HDC hdc, int color) {
    if (color < 0 || color >= NCOLORS) return;
    SetTextColor(hdc, cgaMap[color]);
    fgColor = static_cast<short>(color);
}

void SetBGColor(HDC hdc, int color) {
    if (color < 0 || color >= NCOLORS) return;
    SetBkColor(hdc, cgaMap[color]);
    bgColor = static_cast<short>(color);
}

int GetFGColor(void) { return fgColor; }
int GetBGColor(void) { return bgColor; }

int SwapFGColor(HDC hdc, int color) {
    int old = fgColor;
    SetFGColor(hdc, color);
    return old;
}

int SwapBGColor(HDC hdc, int color) {
    int old = bgColor;
    SetBGColor(hdc, color);
    return old;
}

void StashDCData(HWND hWnd, HDC *pHDC) {
    gDCData.font = currFont;
    gDCData.fgColor = fgColor;
    gDCData.bgColor = bgColor;
    ReleaseDC(hWnd, *pHDC);
    *pHDC = 0;
}

void GrabDCData(HWND hWnd, HDC *pHDC) {
    *pHDC = GetDC(hWnd);
    // A context from GetDC may start with default attributes, so colours, font and background mode
    // are all set again.
    SetFGColor(*pHDC, gDCData.fgColor);
    SetBGColor(*pHDC, gDCData.bgColor);
    SelectFont(*pHDC, gDCData.font);
    SetBkMode(*pHDC, TRANSPARENT);
}

int CharWidth(HDC hdc, char c) {
    int w = 0;
    // Without the unsigned step a character above 127 could be sign-extended into a code far out
    // of range.
    UINT code = static_cast<unsigned char>(c);
    return GetCharWidth(hdc, code, code, &w) ? w : 0;
}

int StringPixelWidth(HDC hdc, LPCSTR s) { return LineWidth(hdc, s, lstrlen(s)); }

// Adds up character widths until they reach width. With characters 10 wide and a width of 50, "one
// two" stops after the t and gives 3, the length of "one"; a line exactly as wide as the box
// counts as filled too.
void FitWords(HDC hdc, LPCSTR theText, int width, int *nFit) {
    int fit = 0, tWidth = 0, blankPos = 0;
    while (tWidth < width && theText[fit] && theText[fit] != '\n') {
        if (theText[fit] == ' ') blankPos = fit;
        tWidth += CharWidth(hdc, theText[fit]);
        ++fit;
    }
    // A filled line ends before the last blank seen.
    if (tWidth >= width) fit = blankPos;
    *nFit = fit;
}

POINT PrintToBox(HDC hdc, LPCSTR p, LPCRECT r, int alignment) {
    return PrintToBoxOffset(hdc, p, r, alignment, r->left, r->top);
}

namespace {

struct BoxLine {
    int start;
    int length;
};

// Moves past a fitted line, then past the whitespace after it; each line
// feed among that whitespace is an empty line and moves v down by h.
int NextLineStart(LPCSTR p, int at, int fitted, int h, int *v) {
    at += fitted;
    // The line feed that ended the line itself adds no height: "a", two line feeds and "b" give
    // one empty line.
    if (p[at] == '\n') ++at;
    while (p[at] && IsSpace(p[at])) {
        if (p[at] == '\n') *v += h;
        ++at;
    }
    return at;
}

} // namespace

// Works in two passes, because centring and bottom alignment need the height of the whole block
// before the first line is drawn. Returns the right end and top of the last line, where further
// text can go on.
POINT PrintToBoxOffset(HDC hdc, LPCSTR p, LPCRECT r, int alignment, int hOffset, int vOffset) {
    const int h = TextHeight(hdc);
    BoxLine lines[kMaxBoxLines];
    int nLines = 0;

    // Measure: fit the lines and find the height of the block.
    int v = vOffset;
    // Only the first line starts at hOffset; the later ones have the full width of the box.
    int width = r->right - hOffset;
    int at = 0;
    while (p[at] && nLines < kMaxBoxLines) {
        int fitted = 0;
        FitWords(hdc, p + at, width, &fitted);
        lines[nLines++] = {at, fitted};
        v += h;
        width = r->right - r->left;
        // v is now the top of the next line, which is not started if it would cross the bottom.
        // The test comes again below because empty lines may have moved v.
        if (v + h > r->bottom) break;
        at = NextLineStart(p, at, fitted, h, &v);
        if (v + h > r->bottom) break;
    }
    const int height = v - r->top;

    int y = vOffset;
    if (alignment & ALIGN_VCENTER) y = (r->bottom + r->top - height) / 2;
    else if (alignment & ALIGN_BOTTOM) y = r->bottom - height;

    // Draw the same lines from the chosen top.
    POINT end = {hOffset, y};
    for (int i = 0; i < nLines; ++i) {
        const BoxLine &line = lines[i];
        int w = LineWidth(hdc, p + line.start, line.length);
        int left = i == 0 ? hOffset : r->left;
        if (alignment & ALIGN_RIGHT) left = r->right - w;
        else if (alignment & ALIGN_CENTER) left = (r->left + r->right - w) / 2;
        if (line.length > 0) TextOut(hdc, left, y, p + line.start, line.length);
        end.x = left + w;
        end.y = y;
        y += h;
        // Walks the same whitespace as the measuring pass, so that empty lines move y just as they
        // moved v.
        if (i + 1 < nLines) NextLineStart(p, line.start, line.length, h, &y);
    }
    return end;
}

// Positions count in half lines, with 2 at the top of the base rectangle; a negative halfLine is
// measured in promptArea instead of problemPoint. With h 20, halfLine 4 and nHalfLines 2 the
// rectangle runs from 20 to 40 below that top.
void SetLineRect(HDC hdc, LPRECT r, int halfLine, int indent, int nHalfLines) {
    const int h = TextHeight(hdc);
    const RECT &base = halfLine < 0 ? promptArea : problemPoint;
    const int n = halfLine < 0 ? -halfLine : halfLine;
    SetRect(r, base.left + 32 * indent, base.top + ((n - 2) * h) / 2, base.right,
            base.top + ((n + nHalfLines - 2) * h) / 2);
}
