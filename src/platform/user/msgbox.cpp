// Message boxes: a small modal window with an icon, the text and OK, or Yes
// and No.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/handles.h"
#include "core/host.h"
#include "core/screen.h"
#include "core/trace.h"
#include "user/colors.h"
#include "user/modal.h"
#include "user/window_internal.h"

namespace w16::user {
namespace {

// Shows a modal box and returns the id of the button chosen. MessageBox measures the text, sizes a
// window around it, stores a Box in gBoxes under the window's handle and runs its own message
// loop. boxProc finds the Box by handle, paints it and turns mouse, key and close messages into
// its result; the loop ends once that is no longer 0. The buttons are not child windows but
// rectangles that boxProc draws and hit-tests itself. MessageBeep stands apart and shares none of
// this.
const char kBoxClass[] = "#32770";
constexpr int kBoxMargin = 16, kIcon = 32, kButtonW = 64, kButtonH = 24;

struct BoxButton {
    const char *label;
    int id;
    RECT rect;
};

struct Box {
    std::string text;
    SIZE textSize{}; // as laid out in lines
    UINT style = 0;
    std::vector<BoxButton> buttons;
    size_t defaultButton = 0;
    int pressed = -1; // the button held down
    // 0 means no answer yet, which works because IDOK, IDYES and IDNO are all nonzero.
    int result = 0;
    bool yesNo() const { return buttons.size() == 2; }
};
// Keyed by window, so a box opened while another is running keeps its own state; references to map
// entries stay valid while others come and go.
std::map<HWND, Box> gBoxes;

void drawStopIcon(HDC hdc, int x, int y) {
    HBRUSH red = CreateSolidBrush(RGB(220, 0, 0));
    HGDIOBJ oldBrush = SelectObject(hdc, red);
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(BLACK_PEN));
    Ellipse(hdc, x, y, x + kIcon, y + kIcon);
    HPEN white = CreatePen(PS_SOLID, 4, RGB(255, 255, 255));
    SelectObject(hdc, white);
    MoveTo(hdc, x + 10, y + 10);
    LineTo(hdc, x + 22, y + 22);
    MoveTo(hdc, x + 22, y + 10);
    LineTo(hdc, x + 10, y + 22);
    // The old pen and brush go back first, because a GDI object must not be deleted while it is
    // selected into a device context.
    SelectObject(hdc, oldPen);
    SelectObject(hdc, oldBrush);
    DeleteObject(white);
    DeleteObject(red);
}

// Draws from the outside in: the outline on r, the default's second outline one pixel inside, the
// bevel two pixels inside. For a 64 by 24 button at 0,0 the bevel spans 2..62 and 2..22. A pressed
// button has its edge colours changed and its label moved by one pixel.
void drawButton(HDC hdc, const RECT &r, const char *label, bool pressed, bool isDefault) {
    fillSolid(hdc, r, color::kFace);
    frameSolid(hdc, r, color::kBlack);
    RECT in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (isDefault) frameSolid(hdc, in, color::kBlack); // the default button's heavier outline
    RECT bevel{in.left + 1, in.top + 1, in.right - 1, in.bottom - 1};
    COLORREF light = pressed ? color::kShadow : color::kWhite;
    COLORREF dark = pressed ? color::kFace : color::kShadow;
    fillSolid(hdc, RECT{bevel.left, bevel.top, bevel.right, bevel.top + 1}, light);
    fillSolid(hdc, RECT{bevel.left, bevel.top, bevel.left + 1, bevel.bottom}, light);
    fillSolid(hdc, RECT{bevel.left, bevel.bottom - 1, bevel.right, bevel.bottom}, dark);
    fillSolid(hdc, RECT{bevel.right - 1, bevel.top, bevel.right, bevel.bottom}, dark);
    RECT text = r;
    if (pressed) OffsetRect(&text, 1, 1);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, color::kBlack);
    DrawText(hdc, label, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void paintBox(HWND hwnd, Box &box) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT all;
    GetClientRect(hwnd, &all);
    fillSolid(hdc, all, color::kWhite);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    int textLeft = kBoxMargin;
    if ((box.style & 0xF0) == MB_ICONHAND) {
        drawStopIcon(hdc, kBoxMargin, kBoxMargin);
        textLeft += kIcon + kBoxMargin;
    }
    // Centres the text in the body above the buttons. Beside the 32-pixel icon the buttons start
    // at 64, so a text 16 high gets 16 + (64 - 32 - 16) / 2 = 24.
    int top = kBoxMargin + (box.buttons[0].rect.top - 2 * kBoxMargin - box.textSize.cy) / 2;
    RECT text{textLeft, top, textLeft + box.textSize.cx, top + box.textSize.cy};
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, color::kBlack);
    DrawText(hdc, box.text.c_str(), static_cast<int>(box.text.size()), &text, DT_WORDBREAK);
    for (size_t i = 0; i < box.buttons.size(); ++i)
        drawButton(hdc, box.buttons[i].rect, box.buttons[i].label, box.pressed == int(i), i == box.defaultButton);
    SelectObject(hdc, old);
    EndPaint(hwnd, &ps);
}

LRESULT boxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto it = gBoxes.find(hwnd);
    // Messages sent while CreateWindow is still running arrive before the Box is stored, so they
    // take the default handling.
    if (it == gBoxes.end()) return DefWindowProc(hwnd, msg, wParam, lParam);
    Box &box = it->second;
    // The halves are signed: with the mouse captured, a point left of or above the client area is
    // negative, and 0xFFFF must read as -1.
    POINT p{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
    switch (msg) {
    case WM_PAINT: paintBox(hwnd, box); return 0;
    case WM_LBUTTONDOWN:
        for (size_t i = 0; i < box.buttons.size(); ++i)
            if (PtInRect(&box.buttons[i].rect, p)) {
                box.pressed = int(i);
                // The capture brings the release here even when it happens outside the window, so
                // a pressed button cannot stay down.
                SetCapture(hwnd);
                InvalidateRect(hwnd, &box.buttons[i].rect, FALSE);
            }
        return 0;
    case WM_LBUTTONUP:
        if (box.pressed >= 0) {
            const BoxButton &b = box.buttons[size_t(box.pressed)];
            box.pressed = -1;
            ReleaseCapture();
            InvalidateRect(hwnd, &b.rect, FALSE);
            // Only a release over the button that was pressed counts; sliding off it first cancels
            // the click.
            if (PtInRect(&b.rect, p)) box.result = b.id;
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_RETURN || wParam == VK_SPACE) box.result = box.buttons[box.defaultButton].id;
        else if (wParam == VK_ESCAPE) box.result = box.yesNo() ? IDNO : IDOK;
        else if (box.yesNo() && (wParam == 'Y' || wParam == 'N')) box.result = wParam == 'Y' ? IDYES : IDNO;
        return 0;
    // Closing the box, like Escape, gives the cautious answer: No where there is a choice,
    // otherwise OK.
    case WM_CLOSE: box.result = box.yesNo() ? IDNO : IDOK; return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// The size of s in the system font, broken at blanks into lines no wider
// than maxWidth.
SIZE textSize(const char *s, int maxWidth = screen::kWidth) {
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    // DT_CALCRECT draws nothing and writes the extent into r; as r starts at 0,0, its right and
    // bottom are the size.
    RECT r{0, 0, maxWidth, 0};
    DrawText(hdc, s, -1, &r, DT_CALCRECT | DT_WORDBREAK);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    return SIZE{r.right, r.bottom};
}

} // namespace
} // namespace w16::user

using namespace w16;
using namespace w16::user;

extern "C" {

int MessageBox(HWND owner, LPCSTR text, LPCSTR title, UINT style) {
    if (!text) text = "";
    if (!title) title = "Error";
    trace::line("messagebox " + inQuotes(title ? title : "") + " " + inQuotes(text ? text : ""));
    registerOwnClass(kBoxClass, boxProc, 0);
    bool icon = (style & 0xF0) == MB_ICONHAND;
    // a long text takes as many lines as it needs within the screen
    const int textRoom = screen::kWidth - 2 - 2 * kBoxMargin - (icon ? kIcon + kBoxMargin : 0) - 2 * kBoxMargin;
    // The widest text still leaves the window 32 pixels narrower than the screen, with or without
    // the icon, because the room taken off covers the frame, the margins and 32 more.
    SIZE ts = textSize(text, textRoom), cs = textSize(title);
    const bool yesNo = (style & 0x0F) == MB_YESNO;
    const int nButtons = yesNo ? 2 : 1, buttonsW = nButtons * kButtonW + (nButtons - 1) * kBoxMargin;
    int clientW = std::max(
        {ts.cx + 2 * kBoxMargin + (icon ? kIcon + kBoxMargin : 0), buttonsW + 2 * kBoxMargin, cs.cx + 60});
    int bodyH = std::max(icon ? kIcon : 0, ts.cy);
    int clientH = kBoxMargin + bodyH + kBoxMargin + kButtonH + kBoxMargin;
    int w = clientW + 2, h = clientH + 2 + 19;
    int x = (screen::kWidth - w) / 2, y = (screen::kHeight - h) / 2;

    // Made before the window, so that the activation and focus to be given back are those from
    // before the box opened.
    ModalLoop modal(owner);
    HWND hwnd = CreateWindow(kBoxClass, title, WS_POPUP | WS_CAPTION | WS_SYSMENU, x, y, w, h, modal.ownerTop(),
                             nullptr, nullptr, nullptr);
    Box &box = gBoxes[hwnd];
    box.text = text;
    box.textSize = ts;
    box.style = style;
    const BoxButton kinds[] = {{"OK", IDOK, {}}, {"Yes", IDYES, {}}, {"No", IDNO, {}}};
    for (int i = 0; i < nButtons; ++i) {
        BoxButton b = kinds[yesNo ? 1 + i : 0];
        // Centres the row of buttons. In a client area 176 wide, Yes and No take 144 together and
        // start at 16 and 96.
        int left = (clientW - buttonsW) / 2 + i * (kButtonW + kBoxMargin);
        b.rect = RECT{left, clientH - kBoxMargin - kButtonH, left + kButtonW, clientH - kBoxMargin};
        box.buttons.push_back(b);
    }
    box.defaultButton = yesNo && (style & MB_DEFBUTTON2) ? 1 : 0;
    ShowWindow(hwnd, SW_SHOW);
    SetFocus(hwnd);
    MSG msg;
    // The result is tested first, so once an answer is in, no further message is taken from the
    // queue.
    while (gBoxes[hwnd].result == 0 && modal.next(msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The result is still 0 when a quit message ended the loop; the caller then gets No or OK, and
    // finish posts the quit again for the outer loop.
    int result = gBoxes[hwnd].result ? gBoxes[hwnd].result : yesNo ? IDNO : IDOK;
    modal.finish(hwnd);
    // Erased only after finish has destroyed the window, so boxProc still finds its Box until
    // then.
    gBoxes.erase(hwnd);
    trace::line("messagebox-end " + std::to_string(result));
    return result;
}

void MessageBeep(UINT) {
    w16::trace::line("beep");
    if (w16::host::installed()) w16::host::get().beep();
}

} // extern "C"
