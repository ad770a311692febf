// The printed progress report: title, the student's name, a rule and the
// last score of each of the eight activities, in the printer's own font.
#include "media/strlist.h"
#include "picture/fontutil.h"
#include "print/wksheet.h"
#include "records/studfile.h"

#define REPORT_TEXTS 29900
#define REPORT_TITLE 1
#define CORRECT_TRIED 2
#define SCORE 3
#define MODULE_HEADING 4    // + module
#define ACTIVITY_NAMES 1100 // + 100 * module

// The row across the page and its three columns, moved down together.
typedef struct tagREPORTROW {
    RECT r;
    RECT nameColumn;
    RECT correctColumn;
    RECT scoreColumn;
} REPORTROW;

static void MoveRowDown(REPORTROW *row, int dy) {
    OffsetRect(&row->r, 0, dy);
    OffsetRect(&row->nameColumn, 0, dy);
    OffsetRect(&row->correctColumn, 0, dy);
    OffsetRect(&row->scoreColumn, 0, dy);
}

// One activity's row: its name, correct/tried and, once tried, the score.
static void PrintScoreRow(HDC hdc, REPORTROW *row, LPCSTR name, int correct, int tried) {
    char text[STRING_BUFFER_SIZE];
    DrawText(hdc, name, -1, &row->nameColumn, 0);
    wsprintf(text, "%2d/%2d", correct, tried);
    DrawText(hdc, text, -1, &row->correctColumn, DT_RIGHT);
    if (tried != 0) {
        wsprintf(text, "%d%%", correct * 100 / tried);
        DrawText(hdc, text, -1, &row->scoreColumn, DT_RIGHT);
    }
}

void PrintProgress(HDC hdc) {
    char text[STRING_BUFFER_SIZE];
    STUDENTDATA student;
    REPORTROW row;
    RECT page;
    const int h = RefreshFontHeight(hdc);
    GetPageRect(hdc, &page);

    SetRect(&row.r, page.left, page.top, page.right, page.top + h);
    OffsetRect(&row.r, 0, ScaleYPixels(10));
    GetIndCString(text, REPORT_TEXTS, REPORT_TITLE);
    DrawText(hdc, text, -1, &row.r, DT_CENTER | DT_SINGLELINE);

    OffsetRect(&row.r, 0, h);
    ReadStudentRecord(studentNumber, &student);
    if (studentNumber >= 0) {
        wsprintf(text, "%s %s", student.name, student.lastName);
        DrawText(hdc, text, -1, &row.r, DT_CENTER | DT_SINGLELINE);
    }

    OffsetRect(&row.r, 0, ScaleYPixels(3) + h);
    MoveTo(hdc, row.r.left, row.r.top);
    LineTo(hdc, row.r.right, row.r.top);
    OffsetRect(&row.r, 0, ScaleYPixels(3));

    const int w = (row.r.right - row.r.left - ScaleXPixels(40)) / 8;
    SetRect(&row.nameColumn, row.r.left + w, row.r.top, row.r.left + 5 * w, row.r.bottom);
    SetRect(&row.correctColumn, row.r.left + 5 * w, row.r.top, row.r.left + 6 * w, row.r.bottom);
    SetRect(&row.scoreColumn, row.r.left + 6 * w, row.r.top, row.r.left + 7 * w, row.r.bottom);

    // The heading is wider than its column in a printer's font and a box
    // leaves out a word it cannot fit: it may reach into the name column.
    RECT headingBox = row.correctColumn;
    headingBox.left = row.nameColumn.left;
    GetIndCString(text, REPORT_TEXTS, CORRECT_TRIED);
    PrintToBox(hdc, text, &headingBox, ALIGN_RIGHT);
    GetIndCString(text, REPORT_TEXTS, SCORE);
    DrawText(hdc, text, -1, &row.scoreColumn, DT_RIGHT);
    MoveRowDown(&row, h);

    for (int k = 0; k < 2; ++k) {
        MoveRowDown(&row, h);
        GetIndCString(text, REPORT_TEXTS, MODULE_HEADING + k);
        DrawText(hdc, text, -1, &row.r, DT_CENTER);
        MoveRowDown(&row, 2 * h);
        for (int j = 0; j < 4; ++j) {
            GetIndCString(text, ACTIVITY_NAMES + 100 * k, j + 1);
            PrintScoreRow(hdc, &row, text, student.results[8 * k + 2 * j], student.results[8 * k + 2 * j + 1]);
            MoveRowDown(&row, h);
        }
    }
}
