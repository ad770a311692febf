// Case of Windows-1252 characters.
#pragma once

namespace w16::kernel {

// Accented letters lie 0x20 apart, so 0xE9 gives 0xC9; 0xF7 is the division sign, not a letter,
// and stays as it is.
inline int ansiUpper(int c) {
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    if (c == 0x9A || c == 0x9C || c == 0x9E) return c - 0x10;
    if (c == 0xFF) return 0x9F;
    return c;
}

inline int ansiLower(int c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;
    if (c == 0x8A || c == 0x8C || c == 0x8E) return c + 0x10;
    if (c == 0x9F) return 0xFF;
    return c;
}

} // namespace w16::kernel
