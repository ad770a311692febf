#include "records/classtbl.h"

#include "media/strlist.h"

#define ACTIVITY_LISTS 1100 // the first module's; the second's is 100 further
#define REPORT_LIST 29900
#define MODULE_NAME_TEXT 4 // the first module's; the second's follows
#define TEACHER_LIST 29950
#define STUDENT_HEADING 4
#define LEGEND_TEXTS 15 // "not tried" and the three shades after it
#define SHORT_NAMES 19  // the activities' short names, in the report's order
#define N_SHADES 4
#define HEADING_ROWS 3 // the modules, then the activities on up to two lines

// Shades of one hue, each lighter than the next by 13 or more in CIE L*
// (100, 86.5, 68.2, 52.2), so that they keep apart and in order on a grey
// print and for every kind of colour vision; black text reads on all of them
// (5:1 on the darkest).
static const COLORREF kShades[N_SHADES] = {RGB(255, 255, 255), RGB(198, 219, 239), RGB(107, 174, 214),
                                           RGB(49, 130, 189)};
// What a cell of an activity never tried shows, besides its white.
static const char kNotTried[] = "\x96";

static int ShadeOf(int correct, int tried) {
    if (tried == 0) return 0;
    const int percent = correct * 100 / tried;
    return percent < 50 ? 1 : percent < 80 ? 2 : 3;
}

// The cell of activity j of module k: "correct/tried", or a dash when nothing was tried.
static void CellText(const STUDENTDATA *student, int k, int j, LPSTR text) {
    if (TriedOf(student, k, j) == 0) lstrcpy(text, kNotTried);
    else wsprintf(text, "%d/%d", CorrectOf(student, k, j), TriedOf(student, k, j));
}

static int TextWidth(HDC hdc, LPCSTR text) { return LOWORD(GetTextExtent(hdc, text, lstrlen(text))); }

static void NameText(const STUDENTDATA *s, LPSTR text) { wsprintf(text, "%s %s", s->name, s->lastName); }

// The widest name, between a fifth and a quarter of the width.
static int NameWidth(HDC hdc, const CLASSLIST *list, int width, int h) {
    char text[STRING_BUFFER_SIZE];
    int widest = 0;
    for (int i = 0; i < list->nStudents; ++i) {
        NameText(&list->students[i], text);
        const int w = TextWidth(hdc, text) + h / 2;
        if (w > widest) widest = w;
    }
    return widest < width / 5 ? width / 5 : widest > width / 4 ? width / 4 : widest;
}

void LayoutClassTable(HDC hdc, LPCRECT area, int h, const CLASSLIST *list, CLASSTABLE *table) {
    const int width = area->right - area->left;
    table->area = *area;
    table->h = h;
    table->rowHeight = h + h / 4;
    table->nameWidth = NameWidth(hdc, list, width, h);
    table->columnWidth = (width - table->nameWidth) / 8;
    // the heading rows and a gap above the rows, a gap and the legend below
    const int rowsRoom = area->bottom - area->top - HEADING_ROWS * h - h / 2 - (h / 2 + table->rowHeight);
    table->rowsPerPage = rowsRoom / table->rowHeight > 1 ? rowsRoom / table->rowHeight : 1;
}

int ClassTablePages(const CLASSTABLE *table, int nStudents) {
    return nStudents <= table->rowsPerPage ? 1 : (nStudents + table->rowsPerPage - 1) / table->rowsPerPage;
}

static RECT ColumnRect(const CLASSTABLE *t, int column, int top, int height) {
    RECT r;
    r.left = t->area.left + t->nameWidth + column * t->columnWidth;
    r.right = r.left + t->columnWidth;
    r.top = top;
    r.bottom = top + height;
    return r;
}

static void Shade(HDC hdc, const RECT *r, int shade) {
    HBRUSH brush = CreateSolidBrush(kShades[shade]);
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
    Rectangle(hdc, r->left, r->top, r->right, r->bottom);
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(brush);
}

// Whether text fits box on its lines, broken between words only.
static BOOL FitsWrapped(HDC hdc, LPCSTR text, LPCRECT box) {
    char word[STRING_BUFFER_SIZE];
    RECT need = *box;
    for (LPCSTR p = text; *p;) {
        int n = 0;
        while (p[n] && p[n] != ' ') ++n;
        lstrcpyn(word, p, n + 1);
        if (TextWidth(hdc, word) > box->right - box->left) return FALSE;
        p += n;
        while (*p == ' ') ++p;
    }
    DrawText(hdc, text, -1, &need, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    return need.bottom - need.top <= box->bottom - box->top;
}

// The activity's full name where it fits its heading, else its short name.
static void ActivityHeading(HDC hdc, LPCRECT box, int k, int j, LPSTR text) {
    GetIndCString(text, ACTIVITY_LISTS + 100 * k, j + 1);
    if (!FitsWrapped(hdc, text, box)) GetIndCString(text, TEACHER_LIST, SHORT_NAMES + 4 * k + j);
}

static void DrawHeadings(HDC hdc, const CLASSTABLE *t) {
    char text[STRING_BUFFER_SIZE];
    const int top = t->area.top;
    RECT name = {t->area.left, top + 2 * t->h, t->area.left + t->nameWidth, top + HEADING_ROWS * t->h};
    GetIndCString(text, TEACHER_LIST, STUDENT_HEADING);
    DrawText(hdc, text, -1, &name, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    for (int k = 0; k < 2; ++k) {
        RECT module = ColumnRect(t, 4 * k, top, t->h);
        module.right = module.left + 4 * t->columnWidth;
        GetIndCString(text, REPORT_LIST, MODULE_NAME_TEXT + k);
        DrawText(hdc, text, -1, &module, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        for (int j = 0; j < 4; ++j) {
            RECT column = ColumnRect(t, 4 * k + j, top + t->h, 2 * t->h);
            RECT room = column;
            InflateRect(&room, -(1 + t->h / 5), 0); // a full name keeps apart from its neighbours
            ActivityHeading(hdc, &room, k, j, text);
            DrawText(hdc, text, -1, &room, DT_CENTER | DT_WORDBREAK | DT_NOCLIP | DT_NOPREFIX);
        }
    }
}

// A name too long for its column is cut and ends in an ellipsis.
static void FitName(HDC hdc, LPSTR text, int width) {
    int length = lstrlen(text);
    if (TextWidth(hdc, text) <= width) return;
    do {
        text[--length] = '\0';
        text[length > 0 ? length - 1 : 0] = '\x85';
    } while (length > 1 && TextWidth(hdc, text) > width);
}

// A cell's shade without an outline; a figure, which printers draw too.
static void FillCell(HDC hdc, const RECT *r, HBRUSH brush) {
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
    Rectangle(hdc, r->left, r->top, r->right + 1, r->bottom + 1); // no pen: a pixel less each way
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
}

// The row's shades first, then its texts: on paper the texts of a row are
// then one run of text, which prints faster than a text a cell.
static void DrawRow(HDC hdc, const CLASSTABLE *t, const STUDENTDATA *s, int top, const HBRUSH *brushes) {
    char text[STRING_BUFFER_SIZE];
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 4; ++j) {
            const int shade = ShadeOf(CorrectOf(s, k, j), TriedOf(s, k, j));
            if (!shade) continue;
            RECT cell = ColumnRect(t, 4 * k + j, top, t->rowHeight);
            FillCell(hdc, &cell, brushes[shade]);
        }
    RECT name = {t->area.left, top, t->area.left + t->nameWidth - t->h / 4, top + t->rowHeight};
    NameText(s, text);
    FitName(hdc, text, name.right - name.left);
    DrawText(hdc, text, -1, &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 4; ++j) {
            RECT cell = ColumnRect(t, 4 * k + j, top, t->rowHeight);
            CellText(s, k, j, text);
            DrawText(hdc, text, -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
}

static void DrawLegend(HDC hdc, const CLASSTABLE *t) {
    char text[STRING_BUFFER_SIZE];
    const int top = t->area.bottom - t->rowHeight;
    const int step = (t->area.right - t->area.left) / N_SHADES;
    for (int shade = 0; shade < N_SHADES; ++shade) {
        RECT swatch = {t->area.left + shade * step, top, t->area.left + shade * step + 3 * t->h / 2,
                       top + t->rowHeight};
        RECT label = {swatch.right + t->h / 3, top, t->area.left + (shade + 1) * step, top + t->rowHeight};
        Shade(hdc, &swatch, shade);
        if (shade == 0) DrawText(hdc, kNotTried, -1, &swatch, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        GetIndCString(text, TEACHER_LIST, LEGEND_TEXTS + shade);
        DrawText(hdc, text, -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
}

// The rules between the cells of the rows from top to bottom, drawn once.
static void DrawRules(HDC hdc, const CLASSTABLE *t, int top, int bottom) {
    const int left = t->area.left + t->nameWidth, right = left + 8 * t->columnWidth;
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
    for (int y = top; y <= bottom; y += t->rowHeight) {
        MoveTo(hdc, left, y);
        LineTo(hdc, right + 1, y);
    }
    for (int x = left; x <= right; x += t->columnWidth) {
        MoveTo(hdc, x, top);
        LineTo(hdc, x, bottom + 1);
    }
    SelectObject(hdc, oldPen);
}

void DrawClassTable(HDC hdc, const CLASSTABLE *t, const CLASSLIST *list, int page) {
    const COLORREF oldColor = SetTextColor(hdc, RGB(0, 0, 0));
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    HBRUSH brushes[N_SHADES];
    for (int shade = 0; shade < N_SHADES; ++shade) brushes[shade] = CreateSolidBrush(kShades[shade]);
    DrawHeadings(hdc, t);
    const int top = t->area.top + HEADING_ROWS * t->h + t->h / 2;
    const int first = page * t->rowsPerPage;
    int bottom = top;
    for (int i = first; i < list->nStudents && i < first + t->rowsPerPage; ++i, bottom += t->rowHeight)
        DrawRow(hdc, t, &list->students[i], bottom, brushes);
    if (bottom > top) DrawRules(hdc, t, top, bottom);
    DrawLegend(hdc, t);
    for (int shade = 0; shade < N_SHADES; ++shade) DeleteObject(brushes[shade]);
    SetBkMode(hdc, oldMode);
    SetTextColor(hdc, oldColor);
}
