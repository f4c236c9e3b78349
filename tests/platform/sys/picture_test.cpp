/*
 * Checks which files loadPicture accepts, using one real bitmap and small hand-built ones. A
 * refused or missing file gives a null pointer.
 */
#include "platform/sys/picture.h"

#include <gtest/gtest.h>

#include "platform/sys/files.h"

namespace sys {
namespace {

// Builds only the 14-byte file header and the 40-byte info header, zero but for the signature and
// the size, stored low byte first at offsets 18 and 22.
std::string bitmapHeader(std::int32_t width, std::int32_t height) {
    std::string bytes = "BM";
    bytes.resize(54, '\0');
    auto put = [&](std::size_t at, std::int32_t value) {
        for (int i = 0; i < 4; ++i)
            bytes[at + std::size_t(i)] = char((std::uint32_t(value) >> (8 * i)) & 0xff);
    };
    put(18, width);
    put(22, height);
    return bytes;
}

TEST(Picture, LoadsBitmapsAndRefusesWhatIsNone) {
    auto loaded = loadPicture(std::string(VELLUMAX_SOURCE_DIR) + "/resources/menu/show.bmp");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->width, 16);
    EXPECT_EQ(loaded->height, 16);

    std::string folder = ::testing::TempDir();
    struct Case {
        const char* name;
        std::string bytes;
        bool loads;
    };
    // A negative height means rows run from the top down. The lowest 32-bit value has no positive
    // counterpart, so it must be refused before its sign is flipped.
    const Case cases[] = {
        {"top_down.bmp", bitmapHeader(16, -16), true},
        {"not_a_bitmap.bmp", "GIF89a" + std::string(40, '\0'), false},
        {"short.bmp", "BM\x10", false},
        {"zero.bmp", bitmapHeader(0, 16), false},
        {"huge.bmp", bitmapHeader(16, -2147483647 - 1), false},
    };
    for (const auto& c : cases) {
        std::string path = folder + c.name;
        ASSERT_TRUE(writeFileAtomically(path, c.bytes));
        EXPECT_EQ(loadPicture(path) != nullptr, c.loads) << c.name;
    }
    EXPECT_EQ(loadPicture(folder + "missing.bmp"), nullptr);
}

}  // namespace
}  // namespace sys
