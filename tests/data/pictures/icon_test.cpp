// The application icon, compiled into the program and written for the
// desktop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../data_folder.h"

extern const unsigned char numbrook_app_icon_rgba[32 * 32 * 4];

namespace {

// Four bytes a pixel with alpha last: pixel (16, 16) has its alpha at byte (16 * 32 + 16) * 4 + 3
// = 2115.
unsigned char alphaAt(int x, int y) { return numbrook_app_icon_rgba[(y * 32 + x) * 4 + 3]; }

TEST(AppIcon, IsARoundBadgeOnTransparency) {
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}}) EXPECT_EQ(alphaAt(x, y), 0);
    int opaque = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) opaque += alphaAt(x, y) == 255;
    // Only alpha 255 counts, so partly transparent edge pixels do not help to reach half.
    EXPECT_GT(opaque, 32 * 32 / 2);
    EXPECT_EQ(alphaAt(16, 16), 255);
}

TEST(AppIcon, DesktopPngIs64Square) {
    SKIP_UNLESS_BUILT(std::filesystem::path(NUMBROOK_DATA_DIR) / "icons");
    std::ifstream in(std::filesystem::path(NUMBROOK_DATA_DIR) / "icons" / "numbrook.png", std::ios::binary);
    ASSERT_TRUE(in) << "no icons/numbrook.png in the data folder";
    unsigned char head[24] = {};
    in.read(reinterpret_cast<char *>(head), sizeof head);
    // A PNG has an 8-byte signature, the first chunk's length, then its type at byte 12. A shorter
    // file leaves zeros here and fails.
    ASSERT_EQ(std::string(reinterpret_cast<char *>(head + 12), 4), "IHDR");
    auto be32 = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
    EXPECT_EQ(be32(16), 64);
    EXPECT_EQ(be32(20), 64);
}

} // namespace
