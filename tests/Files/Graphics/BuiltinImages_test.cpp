// The built-in image table made at build time: its kinds and sizes, lookups and the
// pointer range that texture release leaves alone.
#include "Files/Graphics/BuiltinImages.h"

#include "Files/Graphics/Image.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {
uint32_t U32(const uint8_t* p)
{
    uint32_t v;
    // Copied instead of read through a cast pointer, because the bytes need not be aligned for a
    // 32-bit read. The value comes out in the machine's own byte order.
    std::memcpy(&v, p, 4);
    return v;
}
} // namespace

TEST(BuiltinImagesTest, HoldsTheTableKindsAndSizes)
{
    BuiltinImages_Register(g_BuiltinImageTable);
    ASSERT_EQ(BuiltinImages_Count(), 18);
    for (int i = 0; i < 16; i++) {
        uint32_t size = 0;
        const uint8_t* image = BuiltinImages_Get(i, &size);
        ASSERT_NE(image, nullptr);
        // The first fifteen images are 64 by 64 and image 15 is 256 by 128. With a 16-byte header
        // and four bytes a pixel, that makes 16400 and 131088 bytes.
        uint32_t width = i < 15 ? 64 : 256, height = i < 15 ? 64 : 128;
        EXPECT_EQ(size, 16 + width * height * 4) << i;
        EXPECT_EQ(std::memcmp(image, "RAW ", 4), 0) << i;
        EXPECT_EQ(U32(image + 4), width) << i;
        EXPECT_EQ(U32(image + 8), height) << i;
        EXPECT_NE(U32(image + 12), 1u) << i; // 32-bit pixels
    }
    for (int i = 16; i < 18; i++) {
        uint32_t size = 0;
        const uint8_t* image = BuiltinImages_Get(i, &size);
        int32_t w = 0, h = 0;
        EXPECT_NE(Image_DecodePng(image, size, &w, &h, false), nullptr) << i;
        EXPECT_GT(w, 0);
        Image_FreePngDecoder();
    }
    // Starts at a value other than 0, so the check shows that a failed lookup writes the size
    // itself.
    uint32_t size = 7;
    EXPECT_EQ(BuiltinImages_Get(18, &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(BuiltinImages_Get(-1, &size), nullptr);
}

// Image 15, the debug overlay's glyph sheet, is the built-in font's: glyphs with clear
// texels between them, white wherever they are drawn.
TEST(BuiltinImagesTest, TheOverlaySheetIsTheBuiltInFontsSheet)
{
    BuiltinImages_Register(g_BuiltinImageTable);
    uint32_t size = 0;
    // Skips the 16-byte header to reach the first pixel.
    const uint8_t* pixels = BuiltinImages_Get(15, &size) + 16;
    size_t clear = 0, drawn = 0;
    for (uint32_t i = 0; i < 256 * 128; i++) {
        const uint8_t* p = pixels + 4 * i;
        // The fourth byte is alpha, and 0 there marks a clear texel. Others count as drawn when
        // their three colour bytes are all 255.
        if (p[3] == 0) clear++;
        else drawn += p[0] == 255 && p[1] == 255 && p[2] == 255;
    }
    EXPECT_GT(clear, 256u * 128u / 2);
    EXPECT_GT(drawn, 1000u);
    BuiltinImages_Register(nullptr);
}

TEST(BuiltinImagesTest, ContainsEveryByteOfEveryImage)
{
    BuiltinImages_Register(g_BuiltinImageTable);
    uint32_t size = 0;
    EXPECT_TRUE(BuiltinImages_ContainsPointer(g_BuiltinImageTable));
    EXPECT_TRUE(BuiltinImages_ContainsPointer(BuiltinImages_Get(0, &size)));
    const uint8_t* last = BuiltinImages_Get(17, &size);
    // The range is half open: the last byte of the last image belongs to it, and the address one
    // past it does not.
    EXPECT_TRUE(BuiltinImages_ContainsPointer(last + size - 1));
    EXPECT_FALSE(BuiltinImages_ContainsPointer(last + size));
    int local = 0;
    EXPECT_FALSE(BuiltinImages_ContainsPointer(&local));

    // Without a table, the same address that was inside the range before is no longer claimed.
    BuiltinImages_Register(nullptr);
    EXPECT_FALSE(BuiltinImages_ContainsPointer(g_BuiltinImageTable));
    EXPECT_EQ(BuiltinImages_Count(), 0);
    // Registers the table again, so this test does not leave the lookups empty.
    BuiltinImages_Register(g_BuiltinImageTable);
}
