// libFuzzer target: any bytes typed into an edit field through the host's
// input, as text and as editing keys, the way the add dialog takes a name.
// The field must keep to its limit and hold Windows-1252 text only.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "fuzz_support.h"

namespace {

HWND gParent, gEdit;
const char *const kKeys[] = {"LEFT", "RIGHT", "HOME", "END", "BACK", "DELETE", "SHIFT+LEFT", "SHIFT+END"};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    StartFuzzPlatform();
    gParent = MakeFuzzParent(300, 100);
    gEdit = CreateWindow(w16::user::kEditClass, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 5, 5, 200, 24, gParent,
                         (HMENU)101, NULL, NULL);
    if (!gEdit) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    const int limit = 1 + data[0] % 40;
    SetWindowText(gEdit, "");
    SendMessage(gEdit, EM_LIMITTEXT, limit, 0);
    SetFocus(gEdit);
    // bytes below 8 are editing keys; runs of the others are typed text
    std::string typed;
    auto flush = [&] {
        // a script line of blanks alone types nothing: blanks go as the space key
        if (typed.find_first_not_of(" \t") == std::string::npos)
            for (char c : typed) gFuzzLines.push_back(c == ' ' ? "key SPACE" : "key TAB");
        else gFuzzLines.push_back("type " + typed);
        typed.clear();
    };
    for (size_t i = 1; i < size; ++i) {
        if (data[i] < 8) {
            flush();
            gFuzzLines.push_back(std::string("key ") + kKeys[data[i]]);
        } else if (data[i] == '\n' || data[i] == '\r') {
            flush();
        } else {
            typed += static_cast<char>(data[i]);
        }
    }
    flush();
    SetTimer(gParent, 1, 1, NULL);
    MSG msg;
    while (GetMessage(&msg, NULL, 0, 0)) {
        if (msg.message == WM_TIMER && msg.hwnd == gParent && gFuzzLines.empty()) break;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    KillTimer(gParent, 1);
    gFuzzLines.clear();
    char text[128];
    memset(text, 0x5A, sizeof text);
    int n = GetWindowText(gEdit, text, sizeof text);
    if (n > limit || n != static_cast<int>(strlen(text))) abort();
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(text[i]) < ' ') abort(); // no control character is kept
    return 0;
}
