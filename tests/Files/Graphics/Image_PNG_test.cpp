// PNG decoding into 8-bit RGBA for every colour type, halving by the texture global scale,
// the decoder state's life, its failures, and writing PNG files into the save area.
#include "Files/Graphics/Image.h"

#include "support/ImageEncoders.h"
#include "support/SaveAreaFixture.h"

#include <gtest/gtest.h>

using test_images::Bytes;
using test_images::EncodePng;
using test_images::EncodeRgbaPng;
using test_images::PngSpec;

namespace image_png_test {
// The debug console captured for one test.
struct ConsoleCapture {
    // Both members are built before the body runs, so old holds the previous console and the
    // captured one is ready when it is installed. The destructor body puts old back before console
    // is destroyed, so DebugConsole does not point at a dead object.
    ConsoleCapture() : old(DebugConsole) { DebugConsole = &console; }
    ~ConsoleCapture() { DebugConsole = old; }
    CaptureConsole console;
    tagIConsole* old;
};

struct ScaleOverride {
    // The destructor sets the scale to 1 and not to the value found here, so overrides must not be
    // nested. A test may still write the global directly while one is alive.
    explicit ScaleOverride(int32_t scale) { g_TextureGlobalScale = scale; }
    ~ScaleOverride() { g_TextureGlobalScale = 1; }
};

struct Decoded {
    uint8_t* pixels;
    int32_t width, height;
    // Copies the pixels, so the result outlives later decodes. The null test comes first because a
    // failed decode leaves width and height at -1, which are no use as a size.
    Bytes Rgba() const { return pixels ? Bytes(pixels, pixels + size_t(width) * size_t(height) * 4) : Bytes(); }
};

Decoded Decode(const Bytes& file, bool scaled = false)
{
    Decoded d = {};
    d.pixels = Image_DecodePng(file.data(), uint32_t(file.size()), &d.width, &d.height, scaled);
    return d;
}

class PngDecodeTest : public ::testing::Test {
protected:
    // Decoded does not release its pixels, and the tests leave the decoder state in place; it is
    // let go here even when an assertion ended the test early.
    void TearDown() override { Image_FreePngDecoder(); }
};

TEST_F(PngDecodeTest, EveryColourTypeComesOutAsEightBitRgba)
{
    struct Case {
        const char* name;
        PngSpec spec;
        Bytes rgba;
    };
    auto spec = [](int type, int depth, Bytes samples) {
        PngSpec s;
        s.width = 2;
        s.height = 2;
        s.colourType = type;
        s.bitDepth = depth;
        s.samples = std::move(samples);
        return s;
    };
    PngSpec palette = spec(PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 1, 0});
    palette.palette = {{10, 20, 30}, {40, 50, 60}};
    PngSpec paletteAlpha = palette;
    paletteAlpha.transparency = {0}; // entries past the list stay opaque
    PngSpec interlaced = spec(PNG_COLOR_TYPE_RGB, 8, {});
    // Pixel i is (i, 2i, 3i), so all nine differ and a misplaced one shows. At 3 x 3 the second
    // and third of the seven interlace passes hold no pixels, so the decoder must also cope with
    // empty passes.
    interlaced.width = interlaced.height = 3;
    interlaced.interlaced = true;
    Bytes interlacedRgba;
    for (uint8_t i = 0; i < 9; i++) {
        interlaced.samples.insert(interlaced.samples.end(), {i, uint8_t(i * 2), uint8_t(i * 3)});
        interlacedRgba.insert(interlacedRgba.end(), {i, uint8_t(i * 2), uint8_t(i * 3), 255});
    }

    // In the 2-bit case each row starts on a new byte and two pixels fill half of it: 0x70 is 01
    // 11, giving 85 and 255, and 0x80 is 10 00, giving 170 and 0. The low four bits are padding.
    const Case cases[] = {
        {"rgba", spec(PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {"rgb", spec(PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
         {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}},
        {"grey", spec(PNG_COLOR_TYPE_GRAY, 8, {0, 0x40, 0x80, 0xFF}),
         {0, 0, 0, 255, 0x40, 0x40, 0x40, 255, 0x80, 0x80, 0x80, 255, 0xFF, 0xFF, 0xFF, 255}},
        // 2-bit rows: first pixel in the high bits; 0-3 expand to 0, 85, 170, 255.
        {"grey 2-bit", spec(PNG_COLOR_TYPE_GRAY, 2, {0x70, 0x80}),
         {85, 85, 85, 255, 255, 255, 255, 255, 170, 170, 170, 255, 0, 0, 0, 255}},
        {"grey with alpha", spec(PNG_COLOR_TYPE_GRAY_ALPHA, 8, {9, 0, 9, 100, 9, 200, 9, 255}),
         {9, 9, 9, 0, 9, 9, 9, 100, 9, 9, 9, 200, 9, 9, 9, 255}},
        {"palette", palette, {10, 20, 30, 255, 40, 50, 60, 255, 40, 50, 60, 255, 10, 20, 30, 255}},
        {"palette with tRNS", paletteAlpha, {10, 20, 30, 0, 40, 50, 60, 255, 40, 50, 60, 255, 10, 20, 30, 0}},
        // 16-bit big-endian samples; byte-repeated values scale to their byte exactly.
        {"rgba 16-bit",
         spec(PNG_COLOR_TYPE_RGB_ALPHA, 16,
              {0xAB, 0xAB, 0, 0, 0xFF, 0xFF, 0x12, 0x12, 1, 1, 2, 2, 3, 3, 4, 4, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,
               0x80, 0x80, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}),
         {0xAB, 0, 0xFF, 0x12, 1, 2, 3, 4, 0x80, 0x80, 0x80, 0x80, 0xFF, 0xFF, 0xFF, 0}},
        {"grey 16-bit", spec(PNG_COLOR_TYPE_GRAY, 16, {0x80, 0x80, 0, 0, 0xFF, 0xFF, 0x11, 0x11}),
         {0x80, 0x80, 0x80, 255, 0, 0, 0, 255, 0xFF, 0xFF, 0xFF, 255, 0x11, 0x11, 0x11, 255}},
        {"interlaced", interlaced, interlacedRgba},
    };
    for (const Case& c : cases) {
        Decoded d = Decode(EncodePng(c.spec));
        ASSERT_NE(d.pixels, nullptr) << c.name;
        EXPECT_EQ(d.width, c.spec.width) << c.name;
        EXPECT_EQ(d.height, c.spec.height) << c.name;
        EXPECT_EQ(d.Rgba(), c.rgba) << c.name;
    }
}

TEST_F(PngDecodeTest, DataThatIsNotAPngLogsBothLinesAndGivesMinusOne)
{
    ConsoleCapture capture;
    Bytes text = {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'};
    Decoded d = Decode(text);
    EXPECT_EQ(d.pixels, nullptr);
    EXPECT_EQ(d.width, -1);
    EXPECT_EQ(d.height, -1);
    EXPECT_EQ(capture.console.text, "Not a PNG\nReadPNG :: a PNG error occured\n");

    // A real header whose image data is cut short fails inside the library.
    capture.console.text.clear();
    Bytes cut = EncodeRgbaPng(4, 4, Bytes(64, 7));
    // The closing IEND chunk takes 12 bytes, so cutting 30 also removes 18 from the chunk before
    // it. The signature stays whole, which is why "Not a PNG" is missing from the log this time.
    cut.resize(cut.size() - 30);
    d = Decode(cut);
    EXPECT_EQ(d.pixels, nullptr);
    EXPECT_EQ(d.width, -1);
    EXPECT_EQ(capture.console.text, "ReadPNG :: a PNG error occured\n");

    capture.console.text.clear();
    // Starts at 0 so that the -1 below must have been written by the call.
    int32_t w = 0, h = 0;
    EXPECT_EQ(Image_DecodePng(nullptr, 0, &w, &h, false), nullptr);
    EXPECT_EQ(w, -1);
}

TEST_F(PngDecodeTest, EachDecodeGivesItsOwnImage)
{
    Bytes first = EncodeRgbaPng(1, 1, {1, 2, 3, 4});
    Bytes second = EncodeRgbaPng(2, 1, {5, 6, 7, 8, 9, 10, 11, 12});
    // Rgba() copies within this statement, before the next decode can touch the decoder's state.
    EXPECT_EQ(Decode(first).Rgba(), (Bytes{1, 2, 3, 4}));
    // No Image_FreePngDecoder in between: the second decode still reads its own data.
    Decoded d = Decode(second);
    EXPECT_EQ(d.width, 2);
    EXPECT_EQ(d.Rgba(), (Bytes{5, 6, 7, 8, 9, 10, 11, 12}));

    int32_t w = 0, h = 0;
    // Reads the size from the bytes it is given: 1 x 1 for the first file, although the last
    // decode was of the 2 x 1 one.
    EXPECT_TRUE(Image_GetPngSize(first.data(), uint32_t(first.size()), &w, &h));
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);
}

TEST_F(PngDecodeTest, ScaledDecodesHalveOncePerFactorOfTwo)
{
    // Pixel (x, y) = (x, y, x + y, 255). The first halving (exact steps of 2) averages
    // to (2j, 2i); the second (50 x 25 to 25 x 12) reads rows (i * 136533) >> 16.
    Bytes rgba;
    for (int y = 0; y < 50; y++)
        for (int x = 0; x < 100; x++) rgba.insert(rgba.end(), {uint8_t(x), uint8_t(y), uint8_t(x + y), 255});
    Bytes file = EncodeRgbaPng(100, 50, rgba);

    // A scale of 4 means two halvings: 100 x 50 to 50 x 25, then to 25 x 12, with the odd row
    // count cut down.
    ScaleOverride scale(4);
    Decoded d = Decode(file, true);
    ASSERT_NE(d.pixels, nullptr);
    EXPECT_EQ(d.width, 25);
    EXPECT_EQ(d.height, 12);
    for (auto [j, i] : {std::pair{0, 0}, std::pair{24, 11}, std::pair{7, 5}}) {
        // 136533 is 25 / 12 in 16.16 fixed point, the step between source rows when 25 rows become
        // 12. For i = 11 it gives 1501863 >> 16 = 22, so green averages 44 and 46 to 45, which is
        // 2 * 22 + 1.
        int row = int((int64_t(i) * 136533) >> 16);
        const uint8_t* p = d.pixels + (i * 25 + j) * 4;
        EXPECT_EQ(p[0], 4 * j + 1) << j << "," << i;       // (4j + 4j + 2 + 4j + 4j + 2) / 4
        EXPECT_EQ(p[1], 2 * row + 1) << j << "," << i;     // rows r and r + 1 of the first level
        EXPECT_EQ(p[3], 255);
    }

    EXPECT_EQ(Decode(file, false).width, 100); // unscaled
    g_TextureGlobalScale = 6;                  // one factor of two
    EXPECT_EQ(Decode(file, true).width, 50);
    g_TextureGlobalScale = 1 << 20;            // stops while both sides are at least 2
    Decoded tiny = Decode(EncodeRgbaPng(2, 3, Bytes(24, 8)), true);
    EXPECT_EQ(tiny.width, 1);
    // The first halving takes 2 x 3 to 1 x 1, and the remaining factors of two are ignored.
    EXPECT_EQ(tiny.height, 1);
}

TEST_F(PngDecodeTest, ImagesAboveTheTextureSideAreNotAllocated)
{
    PngSpec wide;
    wide.width = 16385;
    wide.height = 1;
    wide.colourType = PNG_COLOR_TYPE_GRAY;
    wide.samples = Bytes(16385, 0);
    Bytes file = EncodePng(wide);
    ConsoleCapture capture;
    Decoded d = Decode(file);
    EXPECT_EQ(d.pixels, nullptr);
    EXPECT_EQ(d.width, -1);
    // The header alone still reads.
    int32_t w = 0, h = 0;
    EXPECT_TRUE(Image_GetPngSize(file.data(), uint32_t(file.size()), &w, &h));
    EXPECT_EQ(w, 16385);
    // A PNG begins with 8 bytes of signature and 8 of chunk length and type, so 20 bytes end right
    // after the width. With the height missing the call fails, and the width that was there is not
    // handed out.
    EXPECT_FALSE(Image_GetPngSize(file.data(), 20, &w, &h));
    EXPECT_EQ(w, -1);
}

using WritePngTest = SaveAreaFixture;

TEST_F(WritePngTest, WritesAnEightBitRgbaFileThatReadsBack)
{
    // The third pixel is blue with alpha 0: its colour must survive, so the writer may not drop or
    // premultiply the colour of transparent pixels.
    const uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 1, 2, 3, 4};
    ASSERT_TRUE(write_png_file("shots/two.png", pixels, 2, 2));
    // Read back with the test helper instead of Image_DecodePng, which turns every colour type
    // into 8-bit RGBA and so could not show the depth and type in the file.
    test_images::DecodedPng back = test_images::ReadPngBack(
        [&] {
            std::string s = ReadFile(SaveFolder() / "shots" / "two.png");
            return Bytes(s.begin(), s.end());
        }());
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.width, 2);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.bitDepth, 8);
    EXPECT_EQ(back.colourType, PNG_COLOR_TYPE_RGB_ALPHA);
    EXPECT_EQ(back.rgba, Bytes(pixels, pixels + 16));
    EXPECT_FALSE(std::filesystem::exists(SaveFolder() / "shots" / "two.png.tmp"));
}

TEST_F(WritePngTest, RefusalsAndFailuresLeaveNoFile)
{
    const uint8_t pixels[16] = {};
    EXPECT_FALSE(write_png_file("../outside.png", pixels, 2, 2));
    EXPECT_FALSE(std::filesystem::exists(root / "data" / "outside.png"));
    EXPECT_FALSE(write_png_file(At("@/data/abs.png").c_str(), pixels, 2, 2));
    EXPECT_FALSE(std::filesystem::exists(root / "data" / "abs.png"));
    EXPECT_FALSE(write_png_file(nullptr, pixels, 2, 2));
    // The three paths above are turned down without the writer's own error line, unlike the header
    // failure that follows.
    EXPECT_EQ(console.text.find("[write_png_file]"), std::string::npos);

    // The library refuses the header: its line, false, and nothing on disk.
    console.text.clear();
    EXPECT_FALSE(write_png_file("empty.png", pixels, 0, 2));
    EXPECT_EQ(console.text, "[write_png_file] Error during writing header\n");
    // A row this wide would need 16385 * 4 = 65540 bytes and pixels has 16, so the refusal has to
    // come before any row is read.
    EXPECT_FALSE(write_png_file("big.png", pixels, 16385, 1));
    EXPECT_FALSE(std::filesystem::exists(SaveFolder() / "empty.png"));
    EXPECT_FALSE(std::filesystem::exists(SaveFolder() / "big.png"));

    // A folder in the file's place: the save fails and the folder is left as it was.
    std::filesystem::create_directories(SaveFolder() / "taken.png");
    EXPECT_FALSE(write_png_file("taken.png", pixels, 2, 2));
    EXPECT_TRUE(std::filesystem::is_directory(SaveFolder() / "taken.png"));
    // The failed save must also clear away its temporary file, not just leave the folder alone.
    EXPECT_FALSE(std::filesystem::exists(SaveFolder() / "taken.png.tmp"));
}

}  // namespace image_png_test
