// Push buttons: pressed by the mouse or the space bar, drawn heavier while
// they are the dialog's default.
#include <map>

#include "user/colors.h"
#include "user/dialog_internal.h"
#include "user/window_internal.h"

namespace w16::user {
namespace {

// Implements the push button window class: its state, its messages and its painting. Mouse,
// keyboard and focus messages change a Button kept for each window, and setPressed() asks for a
// repaint when the pushed look changes. A click reaches the parent from release(), which the mouse
// and the space bar share. Which button looks like the default depends on the focus and the
// dialog's default id, so a focus change repaints all push buttons of the parent.
struct Button {
    bool pressed = false;  // drawn pushed in
    bool tracking = false; // the mouse holds it
    bool spaceDown = false;
};
// Entries appear with a window's first message and go at WM_NCDESTROY. Adding or removing other
// buttons leaves a reference into the map valid.
std::map<HWND, Button> gButtons;

void paintButton(HWND hwnd, const Button &b) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    HGDIOBJ oldFont = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    frameSolid(hdc, r, color::kBlack);
    RECT face{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    // The default button gets a second black frame, and its bevel shrinks by a pixel on each side
    // to make room.
    if (drawnAsDefault(hwnd)) {
        frameSolid(hdc, face, color::kBlack);
        InflateRect(&face, -1, -1);
    }
    drawBevel(hdc, face, b.pressed);
    if (!b.pressed) { // a second line of shadow
        fillSolid(hdc, RECT{face.left + 1, face.bottom - 2, face.right - 1, face.bottom - 1}, color::kShadow);
        fillSolid(hdc, RECT{face.right - 2, face.top + 1, face.right - 1, face.bottom - 1}, color::kShadow);
    }
    // rounded corners in the colour behind the button
    for (POINT c : {POINT{r.left, r.top}, POINT{r.right - 1, r.top}, POINT{r.left, r.bottom - 1},
                    POINT{r.right - 1, r.bottom - 1}})
        SetPixel(hdc, c.x, c.y, color::kWhite);

    Window *w = find(hwnd);
    std::string text = w ? w->title : "";
    RECT label = face;
    if (b.pressed) OffsetRect(&label, 1, 1);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, IsWindowEnabled(hwnd) ? color::kBlack : color::kGrayText);
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &label, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (GetFocus() == hwnd) {
        TEXTMETRIC tm{};
        GetTextMetrics(hdc, &tm);
        int width = mnemonicTextWidth(hdc, text);
        int cx = (label.left + label.right) / 2, cy = (label.top + label.bottom) / 2;
        // The halves are rounded so that odd sizes come out whole: a text 31 wide reaches from cx
        // - 17 to cx + 18, which is 35, two pixels more on each side.
        RECT focus{cx - width / 2 - 2, cy - tm.tmHeight / 2, cx + (width + 1) / 2 + 2, cy + (tm.tmHeight + 1) / 2};
        IntersectRect(&focus, &focus, &face);
        DrawFocusRect(hdc, &focus);
    }
    SelectObject(hdc, oldFont);
    EndPaint(hwnd, &ps);
}

void setPressed(HWND hwnd, Button &b, bool pressed) {
    // Without this test each mouse move during a drag would repaint the button.
    if (b.pressed == pressed) return;
    b.pressed = pressed;
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Lets go of the button; a release over it is a click.
void release(HWND hwnd, Button &b) {
    // Read before the state is cleared: a mouse dragged off the button has already unset pressed,
    // so letting go there is no click.
    bool click = b.pressed;
    b.tracking = b.spaceDown = false;
    setPressed(hwnd, b, false);
    // The parent is told last, when the button's state is settled; nothing may use b after this,
    // as the parent's handler may destroy the window.
    if (click) notifyParent(hwnd, BN_CLICKED);
}

LRESULT buttonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Button &b = gButtons[hwnd];
    Window *w = find(hwnd);
    switch (msg) {
    case WM_PAINT: paintButton(hwnd, b); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE:
        return DLGC_BUTTON | ((w && (w->style & 0x0F) == BS_DEFPUSHBUTTON) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_LBUTTONDOWN:
        SetFocus(hwnd);
        b.tracking = true;
        // With the capture, moves and the release reach the button even when the mouse is outside
        // it.
        SetCapture(hwnd);
        setPressed(hwnd, b, true);
        return 0;
    case WM_MOUSEMOVE:
        if (b.tracking) {
            RECT r;
            GetClientRect(hwnd, &r);
            setPressed(hwnd, b, PtInRect(&r, pointOf(lParam)) != 0);
        }
        return 0;
    case WM_LBUTTONUP:
        if (!b.tracking) return 0;
        ReleaseCapture();
        release(hwnd, b);
        return 0;
    case WM_KEYDOWN:
        // The space bar is ignored while the mouse holds the button. Repeated key-downs change
        // nothing, and the click waits for the key to come up.
        if (wParam == VK_SPACE && !b.tracking) {
            b.spaceDown = true;
            setPressed(hwnd, b, true);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && b.spaceDown) release(hwnd, b);
        return 0;
    case WM_SETFOCUS: invalidatePushButtons(GetParent(hwnd)); return 0;
    case WM_KILLFOCUS:
        if (b.tracking) ReleaseCapture();
        // Losing the focus cancels a press: the state is cleared here and not through release(),
        // so the parent hears of no click.
        b.tracking = b.spaceDown = false;
        setPressed(hwnd, b, false);
        invalidatePushButtons(GetParent(hwnd));
        return 0;
    case WM_ENABLE:
    case WM_SETTEXT: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case BM_SETSTATE: setPressed(hwnd, b, wParam != 0); return 0;
    case BM_GETSTATE: return (b.pressed ? 4 : 0) | (GetFocus() == hwnd ? 8 : 0);
    case BM_SETSTYLE:
        // Only the low 16 bits, the button's own styles, are replaced: 0x50010000 with wParam 1
        // becomes 0x50010001.
        if (w) w->style = (w->style & ~0xFFFFu) | (wParam & 0xFFFF);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    // b refers to the erased entry, so this case must return without touching it.
    case WM_NCDESTROY: gButtons.erase(hwnd); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void registerButtonClass() { registerOwnClass(kButtonClass, buttonProc, 0); }

bool isPushButton(HWND hwnd) {
    Window *w = find(hwnd);
    return w && w->className == kButtonClass && (w->style & 0x0F) <= BS_DEFPUSHBUTTON;
}

// The order of the tests decides: a focused button in a dialog wins, then any other focused push
// button of that dialog takes the look away, and only with the focus elsewhere does the dialog's
// default id count. Outside a dialog the style alone tells.
bool drawnAsDefault(HWND button) {
    Window *w = find(button);
    if (!w) return false;
    HWND dlg = dialogOf(button);
    if (!dlg) return (w->style & 0x0F) == BS_DEFPUSHBUTTON;
    HWND focus = GetFocus();
    if (focus == button) return true;
    if (isPushButton(focus) && GetParent(focus) == dlg) return false;
    LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
    return HIWORD(def) == DC_HASDEFID && LOWORD(def) == static_cast<WORD>(w->id);
}

void invalidatePushButtons(HWND dialog) {
    Window *d = find(dialog);
    if (!d) return;
    for (HWND c : d->children)
        if (isPushButton(c)) InvalidateRect(c, nullptr, FALSE);
}

void drawBevel(HDC hdc, const RECT &r, bool pushed) {
    fillSolid(hdc, r, color::kFace);
    if (pushed) {
        fillSolid(hdc, RECT{r.left, r.top, r.right, r.top + 1}, color::kShadow);
        fillSolid(hdc, RECT{r.left, r.top, r.left + 1, r.bottom}, color::kShadow);
        return;
    }
    // The white lines stop a pixel short, so the top right and bottom left corners belong to the
    // shadow.
    fillSolid(hdc, RECT{r.left, r.top, r.right - 1, r.top + 1}, color::kWhite);
    fillSolid(hdc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, color::kWhite);
    fillSolid(hdc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, color::kShadow);
    fillSolid(hdc, RECT{r.right - 1, r.top, r.right, r.bottom}, color::kShadow);
}

} // namespace w16::user
