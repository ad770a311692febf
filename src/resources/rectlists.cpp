// The rectangle lists "RECT%d": a 16-bit count, then each rectangle as
// top, left, bottom, right, all 16-bit signed little-endian.
#include <array>
#include <cstddef>

#include "resources/tables.h"

namespace {

struct StoredRect {
    short top, left, bottom, right;
};

template <size_t N> struct RectList { std::array<BYTE, 2 + 8 * N> bytes; };

constexpr void PutWord(BYTE *at, short value) {
    at[0] = static_cast<BYTE>(value & 0xFF);
    at[1] = static_cast<BYTE>((value >> 8) & 0xFF);
}

template <size_t N> constexpr RectList<N> Pack(const StoredRect (&rects)[N]) {
    RectList<N> list{};
    PutWord(&list.bytes[0], static_cast<short>(N));
    for (size_t k = 0; k < N; ++k) {
        BYTE *at = &list.bytes[2 + 8 * k];
        PutWord(at, rects[k].top);
        PutWord(at + 2, rects[k].left);
        PutWord(at + 4, rects[k].bottom);
        PutWord(at + 6, rects[k].right);
    }
    return list;
}

// The icon bar, shared by the activity boards: help, limit, show, next,
// menu, answer.
#define ICON_BAR                                                                                                 \
    {350, 10, 380, 61}, {350, 71, 380, 132}, {350, 190, 380, 251}, {350, 390, 380, 451}, {350, 461, 380, 502}, { \
        350, 261, 380, 323                                                                                       \
    }

// Number Match: numbers and objects.
constexpr StoredRect kRect1011[] = {
    {35, 122, 155, 350}, // prompt
    {35, 3, 150, 108},   // mascot
    {165, 15, 350, 494}, // problem
    {35, 370, 163, 466}, // square
    ICON_BAR,
    {5, 122, 205, 502}, // erase area
};

// Odd 'n Even.
constexpr StoredRect kRect1013[] = {
    {35, 120, 155, 350}, {35, 13, 150, 118}, {165, 15, 347, 494}, {35, 370, 163, 466}, ICON_BAR,
};

// Fractions.
constexpr StoredRect kRect1014[] = {
    {34, 145, 185, 345}, {34, 13, 184, 142}, {187, 15, 347, 494}, {34, 350, 140, 470}, ICON_BAR,
};

// Learn the Facts.
constexpr StoredRect kRect1021[] = {
    {5, 120, 188, 300}, {35, 3, 150, 118}, {190, 15, 347, 494}, {35, 254, 188, 494}, ICON_BAR, {5, 120, 205, 502},
};

// Parent's Page: text, heading, Back, More, menu button.
constexpr StoredRect kRect1098[] = {
    {70, 29, 308, 490}, {10, 158, 36, 374}, {320, 180, 345, 240}, {320, 290, 345, 350}, {347, 465, 378, 506},
};

// Progress Report: table, heading, next, Print, menu button.
constexpr StoredRect kRect1099[] = {
    {35, 29, 308, 490}, {5, 158, 30, 374}, {347, 190, 375, 307}, {317, 21, 340, 80}, {347, 464, 377, 505},
};

#undef ICON_BAR

constexpr auto kList1011 = Pack(kRect1011);
constexpr auto kList1013 = Pack(kRect1013);
constexpr auto kList1014 = Pack(kRect1014);
constexpr auto kList1021 = Pack(kRect1021);
constexpr auto kList1098 = Pack(kRect1098);
constexpr auto kList1099 = Pack(kRect1099);

} // namespace

#define RECT_RESOURCE(name, list) \
    { RT_RCDATA, name, list.bytes.data(), list.bytes.size() }

const RESOURCEDEF kRectResources[] = {
    RECT_RESOURCE("RECT1011", kList1011), RECT_RESOURCE("RECT1013", kList1013), RECT_RESOURCE("RECT1014", kList1014),
    RECT_RESOURCE("RECT1021", kList1021), RECT_RESOURCE("RECT1098", kList1098), RECT_RESOURCE("RECT1099", kList1099),
};
const int kRectResourceCount = sizeof kRectResources / sizeof kRectResources[0];
