// How a failing test shows the platform's plain structures: rectangles and
// points by their coordinates, colours as RGB hex, instead of raw bytes.
#pragma once

#include <cstdio>
#include <ostream>
#include <string>

#include "win16.h"

inline bool operator==(const RECT &a, const RECT &b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline bool operator==(const POINT &a, const POINT &b) { return a.x == b.x && a.y == b.y; }

inline void PrintTo(const RECT &r, std::ostream *out) {
    *out << "RECT{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "} (" << r.right - r.left
         << "x" << r.bottom - r.top << ")";
}
inline void PrintTo(const POINT &p, std::ostream *out) { *out << "POINT{" << p.x << ", " << p.y << "}"; }

// A COLORREF (0x00BBGGRR) as #RRGGBB.
inline std::string ColourName(COLORREF c) {
    char name[8];
    std::snprintf(name, sizeof name, "#%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return name;
}
