/*
 * Reads the last games of the eight activities into a CHARTDATA and draws them as small line
 * charts. ReadChartData fills the block first; DrawProgressCharts then cuts the area into cells
 * and hands each to DrawChart, which draws the title and axes and then either the games or the
 * not-played text. The layout is derived from the font height h and style->unit, so hdc must
 * already hold the font that h was measured from.
 */
#include "records/progchart.h"

#include <string.h>

#include "media/strlist.h"
#include "records/histfile.h"

#define ACTIVITY_LISTS 1100 // the first module's; the second's is 100 further
#define NOT_PLAYED_TEXT 19
#define DATE_LENGTH 10 // YYYY-MM-DD of an ISO 8601 time

BOOL ReadChartData(LPCSTR first, LPCSTR last, CHARTDATA *data) {
    char fileName[256];
    memset(data, 0, sizeof *data);
    CreateHistoryFileName(fileName);
    if (!fileName[0]) return FALSE;
    for (int a = 0; a < CHART_ACTIVITIES; ++a) {
        const int n = ReadGameRecords(fileName, first, last, a + 1, data->games[a], CHART_GAMES);
        if (n < 0) {
            // A failure at a later activity also discards the games already read, so the caller
            // gets all eight activities or zeros.
            memset(data, 0, sizeof *data);
            return FALSE;
        }
        data->nGames[a] = n;
    }
    return TRUE;
}

// The division truncates: 7 of 9 gives 700 / 9 = 77.
int PercentOf(const GAMERECORD *game) { return game->tried > 0 ? game->correct * 100 / game->tried : 0; }

static void Text(HDC hdc, LPCSTR text, int length, int left, int top, int right, int bottom, UINT format) {
    RECT r = {left, top, right, bottom};
    DrawText(hdc, text, length, &r, format | DT_SINGLELINE | DT_NOPREFIX);
}

// Where game i of n sits across the plot.
static int XOf(LPCRECT plot, int margin, int i, int n) {
    // A single game is centred, since n - 1 would be a zero divisor below. With a plot from 10 to
    // 218, margin 4 and five games, game 1 lands at 10 + 4 + 1 * 200 / 4 = 64 and game 4 at 214,
    // the margin short of the right end.
    if (n == 1) return (plot->left + plot->right) / 2;
    return plot->left + margin + i * (plot->right - plot->left - 2 * margin) / (n - 1);
}

static int YOf(LPCRECT plot, int percent) { return plot->bottom - percent * (plot->bottom - plot->top) / 100; }

static void DrawAxes(HDC hdc, LPCRECT plot, int h, const CHARTSTYLE *style) {
    HPEN pen = CreatePen(PS_SOLID, style->unit, style->axes);
    HGDIOBJ old = SelectObject(hdc, pen);
    MoveTo(hdc, plot->left, plot->top);
    LineTo(hdc, plot->left, plot->bottom);
    LineTo(hdc, plot->right, plot->bottom);
    SelectObject(hdc, old);
    DeleteObject(pen);
    const int gap = 3 * style->unit;
    Text(hdc, "100%", -1, plot->left - 4 * h, plot->top - h / 4, plot->left - gap, plot->top + h, DT_RIGHT);
    Text(hdc, "0%", -1, plot->left - 4 * h, plot->bottom - h, plot->left - gap, plot->bottom, DT_RIGHT);
}

// Needs n from 1 to CHART_GAMES: points has no more room, and games[0] is read for its date
// whatever n is.
static void DrawGames(HDC hdc, LPCRECT plot, int h, const GAMERECORD *games, int n, const CHARTSTYLE *style) {
    POINT points[CHART_GAMES];
    const int r = 2 * style->unit;
    for (int i = 0; i < n; ++i) {
        points[i].x = XOf(plot, 2 * r, i, n);
        points[i].y = YOf(plot, PercentOf(&games[i]));
    }
    HPEN pen = CreatePen(PS_SOLID, style->unit, style->line);
    HBRUSH brush = CreateSolidBrush(style->marker);
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    if (n > 1) Polyline(hdc, points, n);
    // With the null pen Rectangle fills one pixel less at the right and the bottom, hence the r +
    // 2 below: for r = 2 the square runs from x - 2 to x + 2, five pixels.
    SelectObject(hdc, GetStockObject(NULL_PEN));
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    // a square of 2r + 1 on each game, drawn without its outline
    for (int i = 0; i < n; ++i)
        Rectangle(hdc, points[i].x - r, points[i].y - r, points[i].x + r + 2, points[i].y + r + 2);
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
    // the dates of the first and the last game under the ends of the axis
    const int top = plot->bottom + 2 * style->unit;
    const int left = plot->left - 2 * h, right = plot->right + h / 2;
    Text(hdc, games[0].finishedText, DATE_LENGTH, left, top, right, top + h, n > 1 ? DT_LEFT : DT_CENTER);
    if (n > 1) Text(hdc, games[n - 1].finishedText, DATE_LENGTH, left, top, right, top + h, DT_RIGHT);
}

static void DrawChart(HDC hdc, LPCRECT cell, int h, int activity, const CHARTDATA *data, const CHARTSTYLE *style) {
    char text[STRING_BUFFER_SIZE];
    GetIndCString(text, ACTIVITY_LISTS + 100 * (activity / 4), activity % 4 + 1);
    Text(hdc, text, -1, cell->left, cell->top, cell->right, cell->top + h, DT_LEFT);
    // The dates start 2 units below the axis and are h high, so the h + 3 units kept free here end
    // them one unit above the cell's bottom.
    RECT plot = {cell->left + 3 * h, cell->top + h + 4 * style->unit, cell->right - h,
                 cell->bottom - h - 3 * style->unit};
    DrawAxes(hdc, &plot, h, style);
    if (data->nGames[activity] > 0) DrawGames(hdc, &plot, h, data->games[activity], data->nGames[activity], style);
    else {
        GetIndCString(text, HISTORY_LIST, NOT_PLAYED_TEXT);
        Text(hdc, text, -1, plot.left, plot.top, plot.right, plot.bottom, DT_CENTER | DT_VCENTER);
    }
}

void DrawProgressCharts(HDC hdc, LPCRECT area, int h, const CHARTDATA *data, const CHARTSTYLE *style) {
    const int width = (area->right - area->left) / 2, height = (area->bottom - area->top) / 4;
    const int oldMode = SetBkMode(hdc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(hdc, style->text);
    for (int a = 0; a < CHART_ACTIVITIES; ++a) {
        // The cells fill one column after the other: a = 5 is column 1, row 1.
        const int left = area->left + (a / 4) * width, top = area->top + (a % 4) * height;
        RECT cell = {left, top, left + width - h, top + height};
        DrawChart(hdc, &cell, h, a, data, style);
    }
    SetTextColor(hdc, oldColor);
    SetBkMode(hdc, oldMode);
}
