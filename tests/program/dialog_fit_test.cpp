// The dialogs in the proportions their templates mean: measured in the
// system font, every text fits its control (buttons on one line, the texts
// in the lines their height holds). Where the boxes lie: e2e.dialog_places.
#include <gtest/gtest.h>

#include <string>

#include "program_test.h"
#include "shell/globals.h"

namespace {

// Walks the items of four dialog templates and compares the measured size of each text with its
// control. Rectangles are turned from dialog units into pixels first, since the text extents,
// taken in the system font on the screen DC, are in pixels.
RECT Pixels(int x, int y, int cx, int cy) {
    RECT r = {x, y, x + cx, y + cy};
    MapDialogRect(NULL, &r);
    return r;
}

using DialogTemplates = ProgramTest;

TEST_F(DialogTemplates, EveryTextFitsItsControl) {
    HDC hdc = GetDC(NULL);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    for (const char *name : {"NAME_DLOG", "ADDNAME_DLOG", "DELETENAME_DLOG", "ABOUT_DLOG"}) {
        HRSRC found = FindResource(ghInstance, name, RT_DIALOG);
        ASSERT_NE(found, nullptr) << name;
        const DLGTEMPLATEDEF *t = static_cast<const DLGTEMPLATEDEF *>(LockResource(LoadResource(ghInstance, found)));
        ASSERT_NE(t, nullptr) << name;
        for (int i = 0; i < t->nItems; ++i) {
            const DLGITEMDEF &item = t->items[i];
            std::string kind = item.className, text = item.text ? item.text : "";
            // An icon's text names the picture and is not drawn as text, so it has no size to
            // check.
            if (text.empty() || (kind == "STATIC" && (item.style & 0x0F) == SS_ICON)) continue;
            RECT c = Pixels(item.x, item.y, item.cx, item.cy);
            RECT need = {0, 0, c.right - c.left, 0};
            if (kind == "BUTTON") {
                DWORD size = GetTextExtent(hdc, text.c_str(), static_cast<int>(text.size()));
                // At least 4 pixels of the width must stay free: a 60-pixel button takes a text of
                // up to 56.
                EXPECT_LE(LOWORD(size) + 4, c.right - c.left)
                    << name << ": \"" << text << "\" is wider than its button";
                EXPECT_LE(HIWORD(size), c.bottom - c.top) << name << ": \"" << text << "\"";
            } else {
                // DT_CALCRECT draws nothing: it lengthens the bottom by the lines needed and
                // widens the right only when a single word is too long.
                DrawText(hdc, text.c_str(), -1, &need, DT_CALCRECT | DT_WORDBREAK);
                EXPECT_LE(need.bottom, c.bottom - c.top) << name << ": \"" << text << "\" needs more lines";
                EXPECT_LE(need.right, c.right - c.left) << name << ": \"" << text << "\"";
            }
        }
    }
    SelectObject(hdc, old);
    ReleaseDC(NULL, hdc);
}

} // namespace
