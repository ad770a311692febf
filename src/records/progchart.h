// The charts of one child's games over time: for each of the eight
// activities the percent correct of its last games, oldest left, with the
// dates of the first and the last under them. Drawn the same on the screen
// and on paper.
#pragma once

#include "history.h"

#define CHART_GAMES 20 // the last games a chart shows
#define CHART_ACTIVITIES 8

typedef struct tagCHARTDATA {
    int nGames[CHART_ACTIVITIES];
    GAMERECORD games[CHART_ACTIVITIES][CHART_GAMES];
} CHARTDATA;

// How a chart is drawn: its colours and its unit of line width, 1 on the
// screen and a screen pixel's width in printer pixels on paper.
typedef struct tagCHARTSTYLE {
    COLORREF text, axes, line, marker;
    int unit;
} CHARTSTYLE;

// The child's last games of each activity from the history; FALSE, with
// none, when it cannot be read.
BOOL ReadChartData(LPCSTR first, LPCSTR last, CHARTDATA *data);
// The percent correct of a game; 0 for one left before anything was tried.
int PercentOf(const GAMERECORD *game);
// The eight charts in area, two columns (Number Match, Learn the Facts) of
// four, in the font of height h that hdc holds. The dates of a chart stand
// under the ends of its axis, the first left and the last right.
void DrawProgressCharts(HDC hdc, LPCRECT area, int h, const CHARTDATA *data, const CHARTSTYLE *style);
