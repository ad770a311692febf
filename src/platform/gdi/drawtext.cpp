// DrawText: lines, word breaks, mnemonic prefixes and alignment in a box.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gdi/printer.h"
#include "gdi/text.h"

namespace w16::gdi {
namespace {

// One output line after breaking and prefix removal. The index counts characters of `text`, not of
// the string the caller passed; -1 means none.
struct Line {
    std::string text;
    int underlined = -1; // the character after a single '&'
};

std::vector<std::string> splitLines(const char *s, int n, bool single) {
    // Starting with one line means that empty text still gives a line, and a final break adds an
    // empty one: "a\n" becomes "a" and "".
    std::vector<std::string> out(1);
    for (int i = 0; i < n; ++i) {
        char c = s[i];
        if (!single && (c == '\n' || c == '\r')) {
            // A CR LF pair counts as one break, so the LF is skipped.
            if (c == '\r' && i + 1 < n && s[i + 1] == '\n') ++i;
            out.emplace_back();
            continue;
        }
        out.back().push_back(c);
    }
    return out;
}

std::string expandTabs(const std::string &s) {
    std::string out;
    for (char c : s) {
        if (c != '\t') {
            out.push_back(c);
            continue;
        }
        // Adds at least one blank and goes on to the next multiple of 8 characters: "ab" grows to
        // 8, while a full 8 grows to 16.
        do out.push_back(' ');
        while (out.size() % 8);
    }
    return out;
}

// Greedy breaking at blanks; a word wider than the box stands alone.
std::vector<std::string> wrap(RealFont &font, const std::string &s, int width) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t end = start, lastFit = std::string::npos;
        while (end < s.size()) {
            size_t wordEnd = s.find(' ', end);
            if (wordEnd == std::string::npos) wordEnd = s.size();
            // The width is measured from the line's start, blanks included. With characters 10
            // wide and a box of 60, "ab cd" takes 50 and fits, "ab cd ef" takes 80, so the line
            // ends after "cd". While nothing has been accepted, a word passes whatever its width,
            // which ensures progress.
            if (font.textWidth(s.data() + start, int(wordEnd - start)) > width && lastFit != std::string::npos) break;
            lastFit = wordEnd;
            end = wordEnd;
            while (end < s.size() && s[end] == ' ') ++end;
        }
        // Reached just for an empty string, which gives one empty line.
        if (lastFit == std::string::npos) lastFit = s.size();
        out.push_back(s.substr(start, lastFit - start));
        // The blanks at the break lie between lastFit and end, so they belong to neither line.
        start = end;
        if (start >= s.size()) break;
    }
    return out;
}

Line stripPrefix(const std::string &s) {
    Line line;
    for (size_t i = 0; i < s.size(); ++i) {
        // "&&" gives a plain '&', and one at the very end stays as it is. With several marked
        // characters the last one wins.
        if (s[i] == '&' && i + 1 < s.size()) {
            ++i;
            if (s[i] != '&') line.underlined = int(line.text.size());
        }
        line.text.push_back(s[i]);
    }
    return line;
}

} // namespace
} // namespace w16::gdi

using namespace w16;
using namespace w16::gdi;

extern "C" {

int DrawText(HDC hdc, LPCSTR s, int cb, LPRECT rc, UINT fmt) {
    DC *dc = findDC(hdc);
    // A null string is accepted just with a length of 0; a negative length would have it measured.
    if (!dc || !rc || (!s && cb != 0)) return 0;
    return guarded<int>(0, [&]() -> int {
        RealFont *f = fontOf(*dc);
        if (!f) return 0;
        int n = cb < 0 ? int(std::strlen(s)) : cb;
        *rc = limited(*rc);
        bool single = fmt & DT_SINGLELINE;
        int boxWidth = rc->right - rc->left;
        std::vector<Line> lines;
        for (std::string piece : splitLines(s, n, single)) {
            if (fmt & DT_EXPANDTABS) piece = expandTabs(piece);
            std::vector<std::string> parts{piece};
            // Wrapping comes before the prefixes are stripped, because the underline index must
            // count from the start of the finished line.
            if ((fmt & DT_WORDBREAK) && !single) parts = wrap(*f, piece, boxWidth);
            for (const std::string &p : parts) lines.push_back((fmt & DT_NOPREFIX) ? Line{p, -1} : stripPrefix(p));
        }
        int h = f->metrics().height;
        int total = h * int(lines.size());
        // Measuring draws nothing and moves just the right and bottom edges of the caller's
        // rectangle.
        if (fmt & DT_CALCRECT) {
            int widest = 0;
            for (const Line &l : lines) widest = std::max(widest, f->textWidth(l.text.data(), int(l.text.size())));
            rc->right = rc->left + widest;
            rc->bottom = rc->top + total;
            return total;
        }
        int y = rc->top;
        // Vertical placement applies to single-line text alone: a box 20 high with a font 16 high
        // starts the text 2 lower.
        if (single && (fmt & DT_VCENTER)) y = rc->top + (rc->bottom - rc->top - h) / 2;
        else if (single && (fmt & DT_BOTTOM)) y = rc->bottom - h;
        // The distance from the top of the box to the bottom of the text, so 2 + 16 = 18 in that
        // case.
        int result = y - rc->top + total;
        auto xOf = [&](const Line &l) {
            int w = f->textWidth(l.text.data(), int(l.text.size()));
            if (fmt & DT_RIGHT) return rc->right - w;
            if (fmt & DT_CENTER) return rc->left + (boxWidth - w) / 2;
            return int(rc->left);
        };
        // The printer takes positions without a canvas offset, and gets no underline index.
        if (printerPageOf(*dc)) {
            for (const Line &l : lines) {
                printRun(*dc, *f, xOf(l), y, l.text.data(), int(l.text.size()), (fmt & DT_NOCLIP) ? nullptr : rc);
                y += h;
            }
            return result;
        }
        Canvas cv;
        // The text was measured already, so its height is returned even when there is nothing to
        // draw on.
        if (!openCanvas(hdc, cv)) return result;
        // This narrows the local canvas alone; the clip stored in the context stays as it is.
        if (!(fmt & DT_NOCLIP))
            cv.clip.intersect(
                RECT{rc->left + cv.offset.x, rc->top + cv.offset.y, rc->right + cv.offset.x, rc->bottom + cv.offset.y});
        for (const Line &l : lines) {
            drawRun(cv, *f, xOf(l) + cv.offset.x, y + cv.offset.y, l.text.data(), int(l.text.size()), l.underlined);
            y += h;
        }
        cv.finish();
        return result;
    });
}

} // extern "C"
