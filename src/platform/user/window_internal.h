// The window manager's own view of windows, shared by the USER files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/region.h"
#include "win16.h"

namespace w16::user {

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
};

struct Window {
    HWND handle = nullptr;
    std::string className;
    UINT classStyle = 0;
    HBRUSH background = nullptr;
    HCURSOR cursor = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    std::string title;
    RECT rect{};                // in the parent's client coordinates; the screen's for top-level windows
    HWND parent = nullptr;      // child windows
    HWND owner = nullptr;       // top-level windows owned by another
    std::vector<HWND> children; // front first
    HMENU menu = nullptr;       // a top-level window's menu bar
    int id = 0;                 // a child's control id
    Region update;              // client coordinates
    bool erase = false;
    bool ncPaint = false;
    bool destroying = false;
    bool modalFrame = false; // a dialog's thick frame, also under a caption
    LONG userData = 0;
    std::vector<uint32_t> savedBits; // what a popup with saved bits covers
};

Window *find(HWND hwnd);
Window *desktop();
const std::vector<HWND> &topLevels(); // front first

// Geometry on the screen.
RECT windowRectOnScreen(const Window &w);
RECT clientRectOnScreen(const Window &w);
// Sizes of the frame parts a style gives.
struct FrameMetrics {
    int border = 0;
    int caption = 0; // including the line under it
    int menuBar = 0; // including the line under it
};
FrameMetrics frameMetrics(const Window &w);
bool isShown(const Window &w); // visible, with every ancestor visible

// Painting.
void invalidateScreenArea(const Region &screenArea); // everything under it repaints
void invalidateWindow(Window &w, bool erase);
void layoutChanged();
Window *windowNeedingPaint(HWND filter);
void sendPendingNcPaints();

// Hit testing: the deepest shown window under a point, and which part of it.
HWND windowAtPoint(POINT screenPt);
int hitTest(const Window &w, POINT screenPt); // HT... codes
constexpr int HT_NOWHERE = 0, HT_CLIENT = 1, HT_CAPTION = 2, HT_SYSMENU = 3, HT_MENU = 5, HT_MINBUTTON = 8,
              HT_BORDER = 18;

// Activation and the top-level stacking.
void bringToFront(Window &w);
void activate(HWND hwnd);
HWND activeWindow();
HWND frameWindow(); // the first top-level window the program made

// Menus.
void drawMenuBar(HDC windowDC, Window &frame);
RECT menuBarRect(const Window &frame); // window coordinates
LRESULT trackMenu(HWND frame, bool byMouse, POINT screenPt, int mnemonic);
int menuBarItemAt(HWND frame, POINT screenPt);

// The top-level window a window belongs to.
HWND topLevelOf(HWND hwnd);
// Copies text into a caller's buffer of cbMax characters; the count copied.
int copyText(LPSTR buf, int cbMax, const std::string &text);
// Registers, once, a class of the window manager's own (menus, boxes).
void registerOwnClass(const char *name, WNDPROC proc, UINT style);

// Drawing helpers for the layer's own windows.
void drawMnemonicText(HDC hdc, int x, int y, const std::string &text, COLORREF color);
int mnemonicTextWidth(HDC hdc, const std::string &text);
char mnemonicOf(const std::string &text);
void fillSolid(HDC hdc, const RECT &r, COLORREF color);
void frameSolid(HDC hdc, const RECT &r, COLORREF color);

// A name or text in double quotes, as the trace writes it.
inline std::string inQuotes(const std::string &s) { return "\"" + s + "\""; }

} // namespace w16::user
