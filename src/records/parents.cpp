#include "interact/iconbar.h"
#include "media/strlist.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "picture/rectutil.h"
#include "records/progress.h"
#include "shell/globals.h"

#define BOARD_BACKDROP 3
#define PARENTS_RECTS 1098
#define PARENTS_LIST 29800
#define PLACARD_TEXT 1
#define BACK_TEXT 2
#define MORE_TEXT 3
#define FOLDER_LIST 2000
#define PARENTS_FILE 21
#define BACK_RECT 3
#define MORE_RECT 4
#define MENU_RECT 5
#define BACK_ENTRY 1
#define MORE_ENTRY 2
#define ONLY_MENU_ICON 0x0002

// Colour numbers.
#define BLACK 0
#define BLUE 1
#define RED 4
#define GREY 7
#define WHITE 15

// The marks in the first character of a line.
#define HEADING '#'
#define SUBHEADING '*'
#define INDENTED '>'
#define CENTRED '-'
#define PAGE_END '@'
#define TEXT_END '$'
#define CONTINUED '\\'

// The page starts s_array holds; a longer text ends with its 120th page.
#define MAX_PAGES 120
// Headings and subheadings keep at most 127 characters.
#define HEADING_SIZE 128

RECT yesRect, noRect;
static int currFrame;  // the page shown, from 0
static int currString; // the next line to read
static char lastHeading[HEADING_SIZE];
static char lastSubheading[HEADING_SIZE];

// The loaded text and the measures of its pages.
struct ParentsText {
    HGLOBAL text;
    int nLines;
    int h;          // the step between paragraphs
    int lineHeight; // the height of one drawn line
};

static void ShowLabel(HDC hdc, const RECT *plate, int textIndex, int color) {
    char label[STRING_BUFFER_SIZE];
    DrawBeveledRectangle(hdc, plate);
    GetIndCString(label, PARENTS_LIST, textIndex);
    SetFGColor(hdc, color);
    PrintToBox(hdc, label, plate, ALIGN_CENTER | ALIGN_VCENTER);
}

// The plates go under the labels again, so that a label turning grey does
// not keep the black one beneath it.
void UnshowBackMore(HDC hdc, int pageState) {
    const int oldColor = GetFGColor();
    SelectFont(hdc, mfont);
    ShowLabel(hdc, &noRect, MORE_TEXT, pageState == BACK_MORE_LAST ? GREY : BLACK);
    ShowLabel(hdc, &yesRect, BACK_TEXT, pageState == BACK_MORE_FIRST ? GREY : BLACK);
    SetFGColor(hdc, oldColor);
}

void ShowBackMore(HDC hdc, int) { UnshowBackMore(hdc, BACK_MORE_FIRST); }

// The white sheet in a black frame 3 pixels wide.
void ShowSheet(HDC hdc) {
    const RECT &r = promptArea;
    HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    Rectangle(hdc, r.left, r.top, r.right, r.bottom);
    HPEN frame = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(hdc, frame);
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    Rectangle(hdc, r.left - 3, r.top - 3, r.right + 3, r.bottom + 3);
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(frame);
}

// The paragraph step of the middle font: its height without the internal
// leading, plus 2 when it has no external leading.
static int ParagraphStep(HDC hdc) {
    TEXTMETRIC tm;
    SelectFont(hdc, mfont);
    GetTextMetrics(hdc, &tm);
    return GetFontHeight(hdc, mfont) - tm.tmInternalLeading + (tm.tmExternalLeading == 0 ? 2 : 0);
}

// Erases the rows of part across the sheet inside its outline: the smoothed
// edge of a glyph at the body's margin reaches past it, and would stay.
static void EraseSheetRows(HDC hdc, const RECT *part) {
    RECT rows = {promptArea.left + 1, part->top, promptArea.right - 1, part->bottom};
    if (rows.bottom > promptArea.bottom - 1) rows.bottom = promptArea.bottom - 1;
    EraseRect(hdc, &rows);
}

// A heading or subheading, drawn only when it differs from the one last drawn.
static void ShowBandText(HDC hdc, LPSTR text, LPSTR remembered, const RECT *band, int color) {
    text[HEADING_SIZE - 1] = '\0';
    if (lstrcmp(text, remembered) == 0) return;
    lstrcpy(remembered, text);
    EraseSheetRows(hdc, band);
    SetFGColor(hdc, color);
    PrintToBox(hdc, text, band, ALIGN_CENTER);
}

// While the paragraph ends with a backslash, the backslash becomes a blank
// and the next line is added, as much of it as the paragraph holds.
static void JoinContinuations(LPSTR paragraph, const ParentsText &pt) {
    char next[STRING_BUFFER_SIZE];
    int length = lstrlen(paragraph);
    while (length > 0 && paragraph[length - 1] == CONTINUED) {
        paragraph[length - 1] = ' ';
        if (currString >= pt.nLines) return;
        GetIndTextString(next, pt.text, currString++);
        lstrcpyn(paragraph + length, next, STRING_BUFFER_SIZE - length);
        length = lstrlen(paragraph);
    }
}

// Draws a paragraph at the top of the body and moves the body below it. An
// empty paragraph is an empty line; one that would start below the sheet
// is not drawn.
static void ShowParagraph(HDC hdc, LPSTR line, RECT *body, const ParentsText &pt) {
    RECT box = *body;
    LPCSTR text = line;
    int alignment = 0;
    int after = 0;
    SetFGColor(hdc, BLACK);
    JoinContinuations(line, pt);
    if (line[0] == INDENTED) {
        text = line + 1;
        box.left += 30;
        after = 10;
    } else if (line[0] == CENTRED) {
        text = line + 1;
        alignment = ALIGN_CENTER;
        after = 8;
    }
    int lastLine = box.top;
    if (text[0] && box.top + pt.lineHeight <= box.bottom) lastLine = PrintToBox(hdc, text, &box, alignment).y;
    body->top = lastLine + after + pt.h;
}

// Draws page currFrame from line currString on; gives the mark that ended
// it. A text without its end mark ends with its last line.
static char ShowPage(HDC hdc, const ParentsText &pt) {
    char line[STRING_BUFFER_SIZE];
    SetBGColor(hdc, WHITE);
    RECT body = {promptArea.left + 10, promptArea.top + pt.h / 2, promptArea.right - 10, promptArea.bottom};
    const RECT headingBand = {body.left, body.top, body.right, body.top + (3 * pt.h) / 2};
    const RECT subheadingBand = {body.left, headingBand.bottom, body.right, body.top + 3 * pt.h};
    SetFGColor(hdc, BLACK);
    s_array[currFrame] = currString;
    while (currString < pt.nLines) {
        GetIndTextString(line, pt.text, currString++);
        switch (line[0]) {
        case PAGE_END:
        case TEXT_END: return line[0];
        case HEADING:
            ShowBandText(hdc, line + 1, lastHeading, &headingBand, RED);
            body.top = headingBand.bottom;
            break;
        case SUBHEADING:
            ShowBandText(hdc, line + 1, lastSubheading, &subheadingBand, BLUE);
            body.top = subheadingBand.bottom;
            EraseSheetRows(hdc, &body);
            break;
        default: ShowParagraph(hdc, line, &body, pt); break;
        }
    }
    return TEXT_END;
}

// Waits on the page just drawn until the child pages on (TRUE) or leaves
// (FALSE); Back on the first page and More on the last do nothing.
static BOOL WaitForPage(HDC *hdc, BOOL lastPage) {
    for (;;) {
        UnshowBackMore(*hdc, currFrame == 0 ? BACK_MORE_FIRST : lastPage ? BACK_MORE_LAST : BACK_MORE_MIDDLE);
        const int back = currFrame == 0 ? 0 : BACK_RECT;
        const int more = lastPage && currFrame != 0 ? 0 : MORE_RECT;
        if (!SetupContinue(theWindow, hdc, 0, 3, back, more, -MENU_RECT)) return FALSE;
        if (gChoice == BACK_ENTRY && currFrame > 0) {
            --currFrame;
            currString = s_array[currFrame];
            return TRUE;
        }
        if (gChoice == MORE_ENTRY && !lastPage) {
            ++currFrame;
            return TRUE;
        }
    }
}

void DoParentsPage(void) {
    char fileName[STRING_BUFFER_SIZE];
    ParentsText pt;
    HDC hdc = GetDC(theWindow);
    GetIndCString(fileName, FOLDER_LIST, PARENTS_FILE);
    pt.text = LoadTextString(fileName);
    if (!pt.text) {
        ReleaseDC(theWindow, hdc);
        return;
    }
    pt.nLines = CountTextLines(pt.text);

    SwitchScreen(hdc, BOARD_BACKDROP, 0, PARENTS_RECTS);
    PCXtoPicData(hdc, "ICONS.PCX", NULL, &IconPicData, TRUE);
    GetRect(1, &promptArea);
    GetRect(2, &headerRect);
    GetRect(3, &yesRect);
    GetRect(4, &noRect);
    GetRect(5, &mnuRect);
    ShowHeader(hdc, PARENTS_LIST, PLACARD_TEXT);
    pt.h = ParagraphStep(hdc);
    pt.lineHeight = GetFontHeight(hdc, mfont);
    currFrame = 0;
    currString = 1;
    lastHeading[0] = lastSubheading[0] = '\0';
    ShowSheet(hdc);
    ShowBackMore(hdc, 0);

    BOOL lastPage;
    do {
        lastPage = ShowPage(hdc, pt) == TEXT_END || currFrame == MAX_PAGES - 1;
        SetupIcons(hdc, ONLY_MENU_ICON);
        DisplayToOffScreen(hdc);
    } while (WaitForPage(&hdc, lastPage));

    StashDCData(theWindow, &hdc);
    FreePicData(&IconPicData);
    UnloadTextString(pt.text);
}
