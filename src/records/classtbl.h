// The class table shared by the Class Report screen and its printout: one
// row per student, a column of "correct/tried" per activity, each cell
// shaded by its score, and a legend of the shades.
#pragma once

#include "records/classlist.h"

typedef struct tagCLASSTABLE {
    RECT area;       // the whole table with its headings and legend
    int h;           // the font's height
    int rowHeight;   // one student's row
    int nameWidth;   // the names' column
    int columnWidth; // each activity's column
    int rowsPerPage;
} CLASSTABLE;

// Lays the table out in area for the class in the font of height h that hdc
// holds: the names' column as wide as the widest name, within bounds.
void LayoutClassTable(HDC hdc, LPCRECT area, int h, const CLASSLIST *list, CLASSTABLE *table);
// Pages of rowsPerPage students that the class needs; at least one.
int ClassTablePages(const CLASSTABLE *table, int nStudents);
// Draws the headings, the rows of page `page` and the legend, in black.
void DrawClassTable(HDC hdc, const CLASSTABLE *table, const CLASSLIST *list, int page);
