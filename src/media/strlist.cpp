/*
 * Fetches strings from the program's resources and lines from a text file held in one memory
 * block. LoadTextString takes its folder from the string table through GetIndCString and hands out
 * a handle. GetIndTextString and CountTextLines lock that block only while they scan it, and the
 * handle stays valid until UnloadTextString frees it.
 */
#include "media/strlist.h"

#include "shell/globals.h"

namespace {

const char CR = 13;
const char LF = 10;

// Optional leading blanks and a sign, then decimal digits up to the first
// other character; anything else counts 0.
int DecimalCount(LPCSTR text) {
    while (*text == ' ') ++text;
    bool negative = false;
    if (*text == '+' || *text == '-') negative = *text++ == '-';
    // The limit in the loop stops value once it has seven digits, so "12345678" gives 1234567 and
    // a long cannot overflow.
    long value = 0;
    while (*text >= '0' && *text <= '9' && value < 1000000) value = value * 10 + (*text++ - '0');
    return static_cast<int>(negative ? -value : value);
}

} // namespace

void GetIndCString(LPSTR lpBuffer, int base, int index) {
    lpBuffer[0] = 0;
    if (LoadString(ghInstance, static_cast<UINT>(base + index), lpBuffer, STRING_BUFFER_SIZE) <= 0) lpBuffer[0] = 0;
}

int GetNStrings(int rsrcNum) {
    char count[128];
    if (LoadString(ghInstance, static_cast<UINT>(rsrcNum), count, sizeof count) <= 0) return 0;
    return DecimalCount(count);
}

HGLOBAL LoadTextString(LPCSTR fileName) {
    char path[STRING_BUFFER_SIZE];
    GetIndCString(path, 2000, 1);
    lstrcpyn(path + lstrlen(path), fileName, STRING_BUFFER_SIZE - lstrlen(path));

    HFILE hf = _lopen(path, READ);
    if (hf == HFILE_ERROR) return 0;
    WORD length = static_cast<WORD>(_llseek(hf, 0, 2));
    _llseek(hf, 0, 0);

    // GHND zeroes the block, so the extra byte ends the text for the scanners below.
    HGLOBAL h = GlobalAlloc(GHND, static_cast<DWORD>(length) + 1);
    if (!h) {
        _lclose(hf);
        return 0;
    }
    void *text = GlobalLock(h);
    UINT nRead = text ? _lread(hf, text, length) : 0;
    GlobalUnlock(h);
    _lclose(hf);
    if (!text || nRead != length) {
        GlobalFree(h);
        return 0;
    }
    return h;
}

void GetIndTextString(LPSTR msg, HGLOBAL h, int stringNum) {
    msg[0] = 0;
    if (!h) return;
    const char *p = static_cast<const char *>(GlobalLock(h));
    if (!p) return;
    // Each pass steps over one CR; a stringNum past the last line leaves msg empty.
    for (int k = 0; k < stringNum; ++k) {
        while (*p && *p != CR) ++p;
        if (!*p) {
            GlobalUnlock(h);
            return;
        }
        ++p;
    }
    while (*p == LF) ++p;
    int n = 0;
    while (p[n] && p[n] != CR && n < STRING_BUFFER_SIZE - 1) {
        msg[n] = p[n];
        ++n;
    }
    msg[n] = 0;
    GlobalUnlock(h);
}

int CountTextLines(HGLOBAL h) {
    if (!h) return 0;
    const char *p = static_cast<const char *>(GlobalLock(h));
    if (!p) return 0;
    // Text after the last CR counts as a line, so a text that ends in CR LF has an empty one at
    // its end.
    int n = 1;
    for (; *p; ++p)
        if (*p == CR) ++n;
    GlobalUnlock(h);
    return n;
}

void UnloadTextString(HGLOBAL h) {
    if (h) GlobalFree(h);
}
