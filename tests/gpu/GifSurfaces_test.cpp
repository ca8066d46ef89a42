// GIF frames from surfaces on the GL ES device, read back by the GIF library and the
// runtime's decoder: the fixed palette with offsets and uncovered pixels, the quantiser's
// colours within its error, and frames too small for it.
#include "Files/Buffer/Buffer.h"
#include "Files/Function/Function_Gif.h"
#include "Files/Function/Function_Misc.h"
#include "Files/Graphics/GifWriter.h"
#include "Files/Graphics/Image.h"
#include "gpu/GpuBuiltinFixture.h"
#include "support/ImageEncoders.h"

#include <cstdlib>
#include <vector>

namespace {

using test_images::ReadGifBack;

// Red in the low byte and alpha at 255, so on a little-endian machine the words lie in memory as
// the red, green, blue, alpha bytes that SurfaceOf passes on.
uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16 | 0xFF000000u; }

class GifSurfaces : public GpuBuiltinFixture {
protected:
    GifSurfaces() : GpuBuiltinFixture(32) {}
    void SetUp() override
    {
        GpuBuiltinFixture::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // again here before anything more is set up.
        if (IsSkipped()) return;
        g_Version2 = true;
        Function_RegisterMisc();
    }
    void TearDown() override
    {
        Gif_CloseAll();
        GpuBuiltinFixture::TearDown();
    }

    // A surface holding the pixels (red-first words, rows top first).
    static int32_t SurfaceOf(int32_t width, int32_t height, const std::vector<uint32_t>& pixels)
    {
        const int32_t id = Surface_Create(width, height, -1);
        EXPECT_TRUE(Surface_WritePixels(id, reinterpret_cast<const uint8_t*>(pixels.data())));
        return id;
    }
    // The GIF's bytes through gif_save_buffer; the buffer is deleted after.
    test_images::Bytes SavedBytes(double handle)
    {
        const int32_t buffer = int32_t(CallReal("gif_save_buffer", {Real(handle)}));
        const IBuffer* b = Buffer_Get(buffer);
        // The bytes are copied before Buffer_Delete, and only up to m_usedSize. A save that gave
        // no buffer yields empty bytes.
        test_images::Bytes bytes = b ? test_images::Bytes(b->m_data, b->m_data + b->m_usedSize) : test_images::Bytes{};
        Buffer_Delete(buffer);
        return bytes;
    }
    test_images::ReadGif SavedBuffer(double handle) { return ReadGifBack(SavedBytes(handle)); }
    static int Error(const GifColorType& c, uint32_t pixel)
    {
        // Sum of the three channel differences: (218, 42, 30) against (220, 40, 30) gives 4. The
        // casts to int keep the subtraction signed.
        return std::abs(c.Red - int(pixel & 0xFF)) + std::abs(c.Green - int(pixel >> 8 & 0xFF)) +
               std::abs(c.Blue - int(pixel >> 16 & 0xFF));
    }
};

TEST_F(GifSurfaces, FixedPaletteFramesTakeTheSurfaceAtTheOffsetAndTheBackgroundElsewhere)
{
    std::vector<uint32_t> pixels(8 * 6);
    // The multipliers are odd, so no channel repeats a value among the 48 pixels. Pixel 3 is (111,
    // 17, 39), its green being 273 - 256.
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = Rgb(uint32_t(i * 37 % 256), uint32_t(i * 91 % 256), uint32_t(i * 13 % 256));
    const int32_t surface = SurfaceOf(8, 6, pixels);
    const double handle = CallReal("gif_open", {Real(12.0), Real(8.0), Real(double(0x00FF00))});
    struct Offset {
        int32_t x, y;
    };
    // An offset is the surface pixel shown at the GIF's top left. (2, 1) leaves out the first two
    // columns and the first row; (-3, -2) puts surface pixel (0, 0) at (3, 2) and leaves
    // background to its left and above.
    const Offset offsets[] = {{0, 0}, {2, 1}, {-3, -2}};
    for (const Offset& o : offsets)
        EXPECT_EQ(CallReal("gif_add_surface", {Real(handle), Real(surface), Real(3.0), Real(o.x), Real(o.y), Real(0.0)}), 0);

    const test_images::ReadGif back = SavedBuffer(handle);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.version, "GIF89a");
    EXPECT_EQ(back.background, 28); // green
    ASSERT_EQ(back.frames.size(), 3u);
    for (size_t f = 0; f < 3; f++) {
        SCOPED_TRACE(f);
        const test_images::ReadFrame& frame = back.frames[f];
        EXPECT_EQ(frame.delay, 3);
        EXPECT_EQ(frame.colours[28].Green, 239);
        for (int32_t i = 0; i < 8; i++)
            for (int32_t j = 0; j < 12; j++) {
                const int32_t sx = j + offsets[f].x, sy = i + offsets[f].y;
                const bool covered = sx >= 0 && sx < 8 && sy >= 0 && sy < 6;
                // Gif_FixedIndex is the runtime's own mapping, so this checks where pixels land,
                // not the choice of palette entry. In the third frame GIF pixel (3, 2) takes
                // pixels[0], while (2, 2) has sx = -1 and takes 28.
                const int want = covered ? Gif_FixedIndex(pixels[size_t(sy * 8 + sx)]) : 28;
                ASSERT_EQ(frame.indexes[size_t(i * 12 + j)], want) << j << ", " << i;
            }
    }
}

TEST_F(GifSurfaces, QuantisedFramesComeBackWithinTheQuantisersError)
{
    // Four quadrants of colour on a 32 x 32 surface, in a 40 x 36 GIF: the rest is black.
    const uint32_t quadrants[] = {Rgb(220, 40, 30), Rgb(30, 200, 70), Rgb(40, 50, 230), Rgb(250, 230, 20)};
    std::vector<uint32_t> pixels(32 * 32);
    // The first term picks the left or right half, the second the upper or lower. Pixel (20, 20)
    // is i = 660: 660 % 32 / 16 = 1 and 660 / 32 / 16 = 1 give quadrant 1 + 2 = 3.
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = quadrants[(i % 32 / 16) + 2 * (i / 32 / 16)];
    const int32_t surface = SurfaceOf(32, 32, pixels);
    const double handle = CallReal("gif_open", {Real(40.0), Real(36.0)});
    // The delay is twice the quality, so 2, 4 and 6 tell these frames apart when read back.
    for (double quality : {1.0, 2.0, 3.0})
        EXPECT_EQ(CallReal("gif_add_surface", {Real(handle), Real(surface), Real(quality * 2), Real(0.0), Real(0.0), Real(quality)}), 0);
    // Without the last three arguments: offset 0, 0 and quality 2.
    EXPECT_EQ(CallReal("gif_add_surface", {Real(handle), Real(surface), Real(9.0)}), 0);

    const test_images::Bytes file = SavedBytes(handle);
    const test_images::ReadGif back = ReadGifBack(file);
    ASSERT_TRUE(back.ok);
    ASSERT_EQ(back.frames.size(), 4u);
    const int delays[] = {2, 4, 6, 9};
    for (size_t f = 0; f < 4; f++) {
        SCOPED_TRACE(f);
        const test_images::ReadFrame& frame = back.frames[f];
        EXPECT_EQ(frame.delay, delays[f]);
        EXPECT_TRUE(frame.loopsForever);
        for (int32_t i = 0; i < 36; i++)
            for (int32_t j = 0; j < 40; j++) {
                // The index is looked up in its own frame's palette and the colours are compared,
                // so the order of the palette's entries does not matter.
                const GifColorType& c = frame.colours[frame.indexes[size_t(i * 40 + j)]];
                const uint32_t want = i < 32 && j < 32 ? pixels[size_t(i * 32 + j)] : Rgb(0, 0, 0);
                ASSERT_LE(Error(c, want), 6) << j << ", " << i;
            }
    }
    // The runtime's decoder shows the first frame.
    test_images::DecodedBlock first;
    first.pixels = Image_DecodeGif(file.data(), uint32_t(file.size()), &first.width, &first.height);
    ASSERT_NE(first.pixels, nullptr);
    // The frame's last pixel lies outside the surface and must be exactly black here, without the
    // allowance of 6 used above.
    EXPECT_EQ(first.Pixel(39, 35), 0xFF000000u);
    EXPECT_LE(Error(GifColorType{uint8_t(first.Pixel(20, 20)), uint8_t(first.Pixel(20, 20) >> 8),
                                 uint8_t(first.Pixel(20, 20) >> 16)},
                    quadrants[3]),
              6);
}

TEST_F(GifSurfaces, FramesUnder503PixelsAreTooSmallForTheQuantiser)
{
    const int32_t surface = SurfaceOf(20, 20, std::vector<uint32_t>(400, Rgb(9, 9, 9)));
    const double handle = CallReal("gif_open", {Real(20.0), Real(20.0)});
    EXPECT_EQ(CallReal("gif_add_surface", {Real(handle), Real(surface), Real(1.0), Real(0.0), Real(0.0), Real(2.0)}), -1);
    EXPECT_EQ(raised.Take(), "Gif too small");
    // Quality 0 takes the fixed palette, so the same 400 pixels that the quantiser refused are
    // accepted into the same GIF. The single frame counted below shows that the refused call left
    // none behind.
    EXPECT_EQ(CallReal("gif_add_surface", {Real(handle), Real(surface), Real(1.0), Real(0.0), Real(0.0), Real(0.0)}), 0);
    EXPECT_EQ(SavedBuffer(handle).frames.size(), 1u);
}

} // namespace
