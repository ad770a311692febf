// String helpers of the old platform over Windows-1252 text.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "kernel/ansi.h"
#include "win16.h"

using w16::kernel::ansiLower;
using w16::kernel::ansiUpper;

extern "C" {

// The old platform wrote at most 1024 characters.
int wsprintf(LPSTR out, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(out, 1024, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text would have had, so a text of 1500 characters,
    // cut to 1023 and a terminator, is reported as 1023. A failed formatting counts as 0.
    return n < 0 ? 0 : (n > 1023 ? 1023 : n);
}

LPSTR lstrcpy(LPSTR a, LPCSTR b) { return std::strcpy(a, b); }

LPSTR lstrcpyn(LPSTR a, LPCSTR b, int n) {
    // With no room even for the terminator, a is left untouched.
    if (n <= 0) return a;
    int i = 0;
    // Stops one short of n: with n 4, "abcdef" becomes "abc".
    for (; i < n - 1 && b[i]; ++i) a[i] = b[i];
    a[i] = '\0';
    return a;
}

LPSTR lstrcat(LPSTR a, LPCSTR b) { return std::strcat(a, b); }
int lstrlen(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }
int lstrcmp(LPCSTR a, LPCSTR b) { return std::strcmp(a, b); }

int lstrcmpi(LPCSTR a, LPCSTR b) {
    const unsigned char *p = reinterpret_cast<const unsigned char *>(a);
    const unsigned char *q = reinterpret_cast<const unsigned char *>(b);
    for (;; ++p, ++q) {
        // Bytes are read unsigned, so accented letters sort after ASCII instead of turning
        // negative. A shorter string ends on 0 against a letter and so comes first.
        int x = ansiLower(*p), y = ansiLower(*q);
        if (x != y || !x) return x - y;
    }
}

LPSTR AnsiUpper(LPSTR s) {
    for (char *p = s; *p; ++p) *p = static_cast<char>(ansiUpper(static_cast<unsigned char>(*p)));
    return s;
}

LPSTR AnsiLower(LPSTR s) {
    for (char *p = s; *p; ++p) *p = static_cast<char>(ansiLower(static_cast<unsigned char>(*p)));
    return s;
}

} // extern "C"
