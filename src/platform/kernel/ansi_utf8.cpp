// Windows-1252 text as UTF-8 for files the program writes for other programs.
#include <cstring>

#include "gdi/font.h"
#include "win16.h"

extern "C" int AnsiToUtf8(LPCSTR lpszSrc, LPSTR lpszDest, int cbDest) {
    if (!lpszDest || cbDest <= 0) return 0;
    int n = 0;
    for (const char *p = lpszSrc ? lpszSrc : ""; *p; ++p) {
        std::string one = w16::gdi::utf8Of1252(p, 1);
        if (n + static_cast<int>(one.size()) > cbDest - 1) break;
        std::memcpy(lpszDest + n, one.data(), one.size());
        n += static_cast<int>(one.size());
    }
    lpszDest[n] = '\0';
    return n;
}
