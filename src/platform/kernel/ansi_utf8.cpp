// Windows-1252 text as UTF-8 for files the program writes for other programs.
#include <cstring>

#include "gdi/font.h"
#include "user/text_codec.h"
#include "win16.h"

extern "C" int AnsiToUtf8(LPCSTR lpszSrc, LPSTR lpszDest, int cbDest) {
    if (!lpszDest || cbDest <= 0) return 0;
    int n = 0;
    for (const char *p = lpszSrc ? lpszSrc : ""; *p; ++p) {
        std::string one = w16::gdi::utf8Of1252(p, 1);
        // One byte is kept for the terminator, and a character goes in whole or not at all: with
        // cbDest 4, a first euro sign takes 3 bytes and a second would need 6, so the loop stops.
        if (n + static_cast<int>(one.size()) > cbDest - 1) break;
        std::memcpy(lpszDest + n, one.data(), one.size());
        n += static_cast<int>(one.size());
    }
    lpszDest[n] = '\0';
    return n;
}

extern "C" int Utf8ToAnsi(LPCSTR lpszSrc, LPSTR lpszDest, int cbDest) {
    int missing = 0, n = 0;
    for (int c : w16::user::utf8ToAnsi(lpszSrc ? lpszSrc : "")) {
        // Counting goes on when the buffer is full or null, so a call without one only measures
        // the loss.
        if (c == w16::user::kNoAnsi) ++missing;
        if (lpszDest && n < cbDest - 1) lpszDest[n++] = c == w16::user::kNoAnsi ? '?' : static_cast<char>(c);
    }
    if (lpszDest && cbDest > 0) lpszDest[n] = '\0';
    return missing;
}
