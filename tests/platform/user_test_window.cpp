/*
 * Builds one frame with a menu and one child, shared by the tests, and logs what their window
 * procedure receives. Both classes use the same procedure, which appends to gSeen before default
 * handling, so the log holds messages in order of arrival. The windows are made on the first call
 * and their handles kept; later calls just reinstall the resources and hand the handles out.
 * Callers clear gSeen themselves.
 */
#include "user_test_window.h"

#include "headless_platform.h"

std::vector<Seen> gSeen;

namespace {

// The entries after a popup belong to it until one carries MF_END; MF_END on the popup "&Help"
// itself closes the menu bar.
const MENUITEMDEF kTestMenu[] = {
    {MF_POPUP, 0, "&File"},          {0, 201, "&Open"},       {MF_GRAYED, 202, "&Greyed"}, {MF_END, 203, "E&xit"},
    {MF_POPUP | MF_END, 0, "&Help"}, {MF_END, 204, "&About"},
};
const RESOURCEDEF kResources[] = {{RT_MENU, "TESTMENU", kTestMenu, sizeof kTestMenu / sizeof kTestMenu[0]}};
const STRINGDEF kStrings[] = {{7, "seven"}, {8, "a longer string"}};

LRESULT Recorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    gSeen.push_back(Seen{hwnd, message, wParam, lParam});
    if (message == WM_CLOSE) return 0; // the test windows stay
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

void MakeTestWindows(HWND *frame, HWND *child) {
    static HWND f, c;
    StartHeadlessPlatform();
    InstallResources(kResources, 1, kStrings, 2); // anew: a test may have installed others
    if (!f) {
        WNDCLASS wc{};
        wc.lpfnWndProc = Recorder;
        wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
        wc.lpszMenuName = "TESTMENU";
        wc.lpszClassName = "Test Frame";
        RegisterClass(&wc);
        // The structure is reused, so the child's class keeps Recorder as its procedure.
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        wc.lpszMenuName = nullptr;
        wc.lpszClassName = "Test Child";
        RegisterClass(&wc);
        f = CreateWindow("Test Frame", "Test", WS_OVERLAPPED | WS_SYSMENU | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                         nullptr, nullptr, nullptr);
        c = CreateWindow("Test Child", "child", WS_CHILD | WS_VISIBLE | WS_BORDER, 63, 28, 512, 384, f, nullptr,
                         nullptr, nullptr);
        SetFocus(c);
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    }
    *frame = f;
    *child = c;
}

// A null hwnd selects the messages of both windows.
std::vector<UINT> SeenMessages(HWND hwnd) {
    std::vector<UINT> out;
    for (const Seen &s : gSeen)
        if (!hwnd || s.hwnd == hwnd) out.push_back(s.message);
    return out;
}
