/*
 * Decodes UTF-8 and maps each character to its Windows-1252 code, giving one entry per character.
 * Input that cannot be decoded yields kNoAnsi and decoding goes on at the next byte.
 */
#include "user/text_codec.h"

#include <cstdint>

namespace w16::user {
namespace {

// Code points of 0x80..0x9F in Windows-1252 (0 where the code is unused).
const uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Outside 0x80 to 0x9F the code equals the code point; the rest are searched in the table, so
// 0x20AC at index 0 gives 0x80.
int ansiOf(uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] && kHigh[i] == cp) return 0x80 + i;
    return -1;
}

} // namespace

std::vector<int> utf8ToAnsi(const std::string &s) {
    std::vector<int> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0;
        // The lead byte's top bits tell how many bytes follow. A stray continuation byte matches
        // no pattern and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0) {
            ++i;
            out.push_back(kNoAnsi);
            continue;
        }
        // The mask keeps the lead byte's payload: for two following bytes it is 0x0F, so E2 82 AC
        // starts with 2 and ends as 0x20AC.
        cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = i + extra < s.size() + 0 || extra == 0;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) >> 6) != 2) ok = false;
            else cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        // A broken sequence skips only its first byte, so a good character right after it is still
        // read.
        i += ok ? extra + 1 : 1;
        out.push_back(ok ? ansiOf(cp) : kNoAnsi);
    }
    return out;
}

} // namespace w16::user
