// Small drawing helpers for the window manager's own parts.
#include <cctype>

#include "user/window_internal.h"

namespace w16::user {
namespace {

// Paints solid rectangles, outlines and text in which '&' marks a mnemonic letter. Measuring,
// finding the letter and drawing all go through withoutMnemonic, so they agree on the characters
// shown. It drops a single '&', turns "&&" into one, stops at a tab and reports the last marked
// position in the shortened text, or -1: "Save &As" gives "Save As" and 5.
std::string withoutMnemonic(const std::string &text, int &mnemonicAt) {
    std::string out;
    mnemonicAt = -1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&') mnemonicAt = static_cast<int>(out.size());
        }
        if (text[i] == '\t') break; // accelerator text is not drawn here
        out += text[i];
    }
    return out;
}

} // namespace

void fillSolid(HDC hdc, const RECT &r, COLORREF color) {
    HBRUSH b = CreateSolidBrush(color);
    FillRect(hdc, &r, b);
    DeleteObject(b);
}

void frameSolid(HDC hdc, const RECT &r, COLORREF color) {
    // Right and bottom are exclusive, so the outline lies wholly inside r.
    fillSolid(hdc, RECT{r.left, r.top, r.right, r.top + 1}, color);
    fillSolid(hdc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, color);
    fillSolid(hdc, RECT{r.left, r.top, r.left + 1, r.bottom}, color);
    fillSolid(hdc, RECT{r.right - 1, r.top, r.right, r.bottom}, color);
}

int mnemonicTextWidth(HDC hdc, const std::string &text) {
    int at = -1;
    std::string plain = withoutMnemonic(text, at);
    return LOWORD(GetTextExtent(hdc, plain.c_str(), static_cast<int>(plain.size())));
}

char mnemonicOf(const std::string &text) {
    int at = -1;
    std::string plain = withoutMnemonic(text, at);
    // The cast matters because tolower must not be given a negative char.
    return at >= 0 ? static_cast<char>(std::tolower(static_cast<unsigned char>(plain[at]))) : 0;
}

void drawMnemonicText(HDC hdc, int x, int y, const std::string &text, COLORREF color) {
    int at = -1;
    std::string plain = withoutMnemonic(text, at);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, color);
    TextOut(hdc, x, y, plain.c_str(), static_cast<int>(plain.size()));
    if (at < 0) return;
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    int left = x + LOWORD(GetTextExtent(hdc, plain.c_str(), at));
    int width = LOWORD(GetTextExtent(hdc, plain.c_str() + at, 1));
    // The underline is one row high, just below the baseline: y 10 and ascent 12 put it at row 23.
    int base = y + tm.tmAscent + 1;
    fillSolid(hdc, RECT{left, base, left + width, base + 1}, color);
}

} // namespace w16::user
