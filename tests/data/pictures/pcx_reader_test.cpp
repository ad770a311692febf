// The reader must refuse what the program's loader would misread, or the
// folder checks prove nothing.
#include "pcx_reader.h"

#include <gtest/gtest.h>

#include <cctype>

namespace picture_tests {
namespace {

// A 128-byte header for a picture of w by h.
std::vector<uint8_t> header(int w, int h, int bits, int planes, int bytesPerRow) {
    // Sizes go into their low bytes only, so w and h must be 1 to 256 and bytesPerRow at most 255.
    std::vector<uint8_t> b(128, 0);
    b[0] = 0x0A, b[1] = 5, b[2] = 1, b[3] = uint8_t(bits);
    b[8] = uint8_t(w - 1), b[10] = uint8_t(h - 1);
    b[65] = uint8_t(planes);
    b[66] = uint8_t(bytesPerRow);
    return b;
}

// Adds the palette marker and 768 zero bytes after the data. Rows are fixed at 2 bytes, so a w
// above 2 is refused.
std::vector<uint8_t> eightBit(std::vector<uint8_t> data, int w = 2, int h = 2) {
    std::vector<uint8_t> b = header(w, h, 8, 1, 2);
    b.insert(b.end(), data.begin(), data.end());
    b.push_back(0x0C);
    b.resize(b.size() + 768, 0);
    return b;
}

TEST(PcxReader, DecodesRunsAndLiterals) {
    Pcx p;
    std::string error;
    // 0xC2 7 fills the first row, 5 stands for itself, and 0xC8, too high for a plain byte, comes
    // as a run of one.
    ASSERT_TRUE(readPcx(eightBit({0xC2, 7, 5, 0xC1, 0xC8}), p, error)) << error;
    EXPECT_EQ(p.at(0, 0), 7);
    EXPECT_EQ(p.at(1, 0), 7);
    EXPECT_EQ(p.at(0, 1), 5);
    EXPECT_EQ(p.at(1, 1), 0xC8);
}

TEST(PcxReader, FourPlanesPutPlaneZeroHighest) {
    std::vector<uint8_t> b = header(1, 1, 1, 4, 2);
    // Each plane's row is two bytes. Only plane 0 has its leftmost bit set, so the pixel reads
    // 1000 in binary, which is 8.
    for (uint8_t plane : {0x80, 0x00, 0x00, 0x00}) b.insert(b.end(), {plane, 0});
    Pcx p;
    std::string error;
    ASSERT_TRUE(readPcx(b, p, error)) << error;
    EXPECT_EQ(p.at(0, 0), 8);
}

struct Refused {
    const char *what;
    std::vector<uint8_t> file;
};

// GoogleTest finds this by the argument's type and prints it for the parameter instead of the raw
// bytes.
void PrintTo(const Refused &r, std::ostream *out) { *out << r.what << " (" << r.file.size() << " bytes)"; }

// "a run of length 0" as ARunOfLength0.
std::string CaseName(const char *what) {
    std::string name;
    bool up = true;
    for (const char *c = what; *c; ++c) {
        const unsigned char ch = static_cast<unsigned char>(*c);
        if (std::isalnum(ch)) name += static_cast<char>(up ? std::toupper(ch) : ch);
        // A character that is dropped raises the next letter, and one that is kept ends that.
        up = !std::isalnum(ch);
    }
    return name;
}

class PcxReaderRefuses : public testing::TestWithParam<Refused> {};

// Only the refusal is checked, not its reason, so a new case should be sound up to the fault it
// names.
TEST_P(PcxReaderRefuses, TheFile) {
    Pcx p;
    std::string error;
    EXPECT_FALSE(readPcx(GetParam().file, p, error)) << GetParam().what;
}

// The layout check comes before any data is read, so the eight zero bytes are not reached.
std::vector<uint8_t> withDepth(int bits, int planes) {
    std::vector<uint8_t> b = header(2, 1, bits, planes, 2);
    b.insert(b.end(), {0, 0, 0, 0, 0, 0, 0, 0});
    return b;
}

std::vector<uint8_t> longRows() {
    std::vector<uint8_t> b = header(2, 1, 8, 1, 0);
    // Low byte first: 0x0302 is 770, more than header can write in its one byte.
    b[66] = 0x02, b[67] = 0x03; // 770 bytes a row
    return b;
}

// The eightBit cases unpack to 2 by 2, four bytes: 1 2 3 runs out in row 1, while the 5 after 1 2
// 3 4 is left over. The bare header has 128 bytes, short of the 897 needed with a palette.
INSTANTIATE_TEST_SUITE_P(Faults, PcxReaderRefuses,
                         testing::Values(Refused{"a run across two rows", eightBit({0xC3, 1, 2})},
                                         Refused{"a run of length 0", eightBit({0xC0, 1, 1, 1, 1})},
                                         Refused{"data ending early", eightBit({1, 2, 3})},
                                         Refused{"data left over", eightBit({1, 2, 3, 4, 5})},
                                         Refused{"no palette marker", header(2, 2, 8, 1, 2)},
                                         Refused{"a depth of 2", withDepth(2, 1)},
                                         Refused{"a depth of 24", withDepth(8, 3)},
                                         Refused{"rows over 768 bytes", longRows()}),
                         [](const testing::TestParamInfo<Refused> &test) { return CaseName(test.param.what); });

} // namespace
} // namespace picture_tests
