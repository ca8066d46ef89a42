// CBitmap32: construction, background removal, smoothing, alpha from another image,
// resizing, the six gradients and opaque bounds.
#include "Files/Graphics/Graphics_Bitmap32.h"

#include "Files/Platform/BitmapLoader.h"
#include "Files/Platform/TBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace graphics_bitmap32_test {
using Bitmap = std::unique_ptr<CBitmap32>;
using Pixels = std::vector<uint32_t>;

// Rows follow each other without padding. A bitmap without pixels gives an empty list, so
// comparing with an invalid one fails instead of reading through null.
Pixels All(const CBitmap32& bitmap)
{
    if (!bitmap.GetPixels()) return {};
    return Pixels(bitmap.GetPixels(), bitmap.GetPixels() + size_t(bitmap.GetWidth()) * size_t(bitmap.GetHeight()));
}

// Unchecked: the bitmap must be valid and the point inside it.
uint32_t At(const CBitmap32& bitmap, int x, int y) { return bitmap.GetPixels()[y * bitmap.GetWidth() + x]; }

// A CBitmap32 holding exactly these pixels, through the loader as the sprite code does.
Bitmap FromPixels(const Pixels& pixels, int width, int height)
{
    // The last flag picks the 32-bit reader, which keeps the alpha of the given pixels; the 24-bit
    // one would make them all opaque. The locals are destroyed in reverse order, so the frame goes
    // before the loader it came from.
    std::unique_ptr<BitmapLoader> loader(BitmapLoader_Create(pixels.data(), width, height));
    std::unique_ptr<TBitmap> frame(loader->GetFrame(0));
    return Bitmap(CBitmap32::ConstructFromLoaded(frame.get(), false, false, true));
}

constexpr uint32_t R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF;

TEST(Bitmap32Test, FilledBitmapsAreAtLeastOnePixel)
{
    // Width 0 and height -5 are both raised to 1. The colour argument has red in its low byte, the
    // pixels in bits 16 to 23.
    Bitmap one(CBitmap32::ConstructFilled(0, -5, 0x0000FF));
    ASSERT_TRUE(one->IsValid());
    EXPECT_EQ(one->GetWidth(), 1);
    EXPECT_EQ(one->GetHeight(), 1);
    EXPECT_EQ(All(*one), Pixels{R}); // red and blue swapped into 0xAARRGGBB, opaque
    uint32_t size = 0;
    EXPECT_EQ(one->GetDataBlock(&size), one->GetPixels());
    EXPECT_EQ(size, 4u);

    // Too large a size is not cut down, as too small a one is raised, but leaves an invalid bitmap
    // without pixels.
    Bitmap huge(CBitmap32::ConstructFilled(16385, 2, 0));
    EXPECT_FALSE(huge->IsValid());
    EXPECT_EQ(huge->GetPixels(), nullptr);
}

TEST(Bitmap32Test, RemoveBackgroundClearsTheBottomLeftColour)
{
    // The rows are R G R above R R B, so the background is the red at index 3. The cleared pixel
    // at index 4 has blue to its right and green above it and takes the blue, as right is tried
    // before up. Neighbours that were themselves cleared do not count, which is why index 3 keeps
    // its red.
    Bitmap bitmap = FromPixels({R, G, R, R, R, B}, 3, 2);
    bitmap->RemoveBackground();
    // Cleared red pixels take an opaque neighbour's colour (left, right, up, down), alpha 0;
    // the one with no opaque neighbour keeps its red.
    EXPECT_EQ(All(*bitmap), (Pixels{0x0000FF00, G, 0x0000FF00, 0x00FF0000, 0x000000FF, B}));
}

TEST(Bitmap32Test, SmoothTakesAlphaFromEveryPixelBesideATransparentOne)
{
    struct Case {
        Pixels in;
        Pixels alphas;
    };
    // Each transparent neighbour takes 32 from a pixel's alpha. In the first case the middle loses
    // 2 * 32 and ends at 191. In the second the middle falls from 32 to 0, is then transparent
    // itself, and takes 32 from the pixel on its right, leaving 223.
    const Case cases[] = {
        {{0, 0xFF000000, 0}, {0, 0xFF - 64, 0}},        // two transparent neighbours
        {{0, 0x20000000, 0xFF000000}, {0, 0, 0xFF - 32}}, // a pixel that reaches 0 passes it on
        {{0x10000000, 0x10000000, 0}, {0x10, 0x10, 0}},   // below 32 nothing is taken
    };
    for (const Case& c : cases) {
        Bitmap bitmap = FromPixels(c.in, 3, 1);
        bitmap->Smooth();
        Pixels alphas;
        for (uint32_t p : All(*bitmap)) alphas.push_back(p >> 24);
        EXPECT_EQ(alphas, c.alphas);
    }
}

TEST(Bitmap32Test, ConversionsFromPlatformBitmaps)
{
    TBitmap rgb;
    rgb.SetFormat(BITMAP_24BIT);
    rgb.SetWidth(2);
    rgb.SetHeight(1);
    uint8_t* row = nullptr;
    int32_t pitch = 0;
    rgb.LockRow(0, &row, &pitch);
    // A 24-bit row stores blue, green, red, so the bytes 01 02 03 become 0xFF030201 with alpha
    // filled in.
    const uint8_t bgr[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    std::memcpy(row, bgr, sizeof bgr);
    Bitmap fromRgb(CBitmap32::ConstructFromTBitmap(&rgb, false, false));
    EXPECT_EQ(All(*fromRgb), (Pixels{0xFF030201, 0xFF060504}));
    // Each reader accepts just its own format: a 24-bit bitmap given to the 32-bit reader makes an
    // invalid result.
    EXPECT_FALSE(Bitmap(CBitmap32::ConstructFromBitmap32(&rgb, false, false))->IsValid());

    // 32-bit: the 24-bit reader makes it opaque, the 32-bit one keeps alpha.
    const Pixels translucent = {0x80112233, 0x00445566};
    std::unique_ptr<BitmapLoader> loader(BitmapLoader_Create(translucent.data(), 2, 1));
    std::unique_ptr<TBitmap> frame(loader->GetFrame(0));
    EXPECT_EQ(All(*Bitmap(CBitmap32::ConstructFromLoaded(frame.get(), false, false, false))),
              (Pixels{0xFF112233, 0xFF445566}));
    // The two middle flags are on here and the pixels still come through unchanged by the 32-bit
    // reader.
    EXPECT_EQ(All(*Bitmap(CBitmap32::ConstructFromLoaded(frame.get(), true, true, true))), translucent);

    TBitmap palette;
    palette.SetFormat(BITMAP_8BIT);
    palette.SetWidth(2);
    palette.SetHeight(2);
    EXPECT_FALSE(Bitmap(CBitmap32::ConstructFromTBitmap(&palette, false, false))->IsValid());
    // A failed construction still returns an object, which says so through `IsValid`. Callers have
    // to ask it, as the pointer is not null, and still have to delete it.
    EXPECT_FALSE(Bitmap(CBitmap32::ConstructFromBitmap24(nullptr, false, false))->IsValid());

    // Back to a platform bitmap and round again.
    Bitmap source = FromPixels({R, G, B, 0x12345678}, 2, 2);
    // The last pixel has alpha 0x12, so the round trip shows that alpha is carried both ways.
    std::unique_ptr<TBitmap> back(source->ToTBitmap());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetFormat(), BITMAP_32BIT);
    EXPECT_EQ(All(*Bitmap(CBitmap32::ConstructFromBitmap32(back.get(), false, false))), All(*source));
    // Here failure is a null pointer, unlike the constructing functions, as there are no pixels to
    // hand over.
    EXPECT_EQ(CBitmap32().ToTBitmap(), nullptr);
}

TEST(Bitmap32Test, CopiesAndParts)
{
    Bitmap source = FromPixels({1, 2, 3, 4, 5, 6, 7, 8, 9}, 3, 3);
    EXPECT_EQ(All(*Bitmap(CBitmap32::ConstructCopy(source.get()))), All(*source));
    EXPECT_FALSE(Bitmap(CBitmap32::ConstructCopy(nullptr))->IsValid());

    Bitmap part(CBitmap32::ConstructPart(source.get(), 1, 1, 2, 2));
    ASSERT_TRUE(part->IsValid());
    // The pixels are numbered by row from 1, so the part starting at (1, 1) holds 5, 6 and below
    // them 8, 9.
    EXPECT_EQ(All(*part), (Pixels{5, 6, 8, 9}));
    struct Rect {
        int x, y, w, h;
    };
    // Past the right edge, past the bottom, a negative start and no width. A part that sticks out
    // is refused whole, not clipped to what overlaps.
    for (Rect r : {Rect{2, 0, 2, 1}, Rect{0, 2, 1, 2}, Rect{-1, 0, 1, 1}, Rect{0, 0, 0, 1}})
        EXPECT_FALSE(Bitmap(CBitmap32::ConstructPart(source.get(), r.x, r.y, r.w, r.h))->IsValid());

    CBitmap32 target;
    target.CopyFrom(*part);
    EXPECT_EQ(All(target), All(*part));
}

TEST(Bitmap32Test, AlphaFromAnotherBitmapOverTheOverlap)
{
    Bitmap bitmap = FromPixels({0xFF000000, 0x40000000, 0xFF000000, 0xFF000000}, 2, 2);
    // The other: one row, means (30 + 60 + 91) / 3 = 60 and (255 * 3) / 3 = 255.
    Bitmap mask = FromPixels({0xFF1E3C5B, 0xFFFFFFFF}, 2, 1);
    bitmap->SetAlphaFromBitmap(*mask);
    // The mean of the mask becomes the alpha, 60 being 0x3C, but a mask of 255 leaves the 0x40 of
    // the second pixel alone instead of raising it. The mask has one row, so the second row of the
    // bitmap is untouched.
    EXPECT_EQ(All(*bitmap), (Pixels{0x3C000000, 0x40000000, 0xFF000000, 0xFF000000}));
}

TEST(Bitmap32Test, ResizeTakesTheNearestPixels)
{
    Pixels pixels(16);
    // Each pixel holds its own number, 4 * y + x, so the result names the source pixels taken.
    for (uint32_t i = 0; i < 16; i++) pixels[i] = i;
    Bitmap bitmap = FromPixels(pixels, 4, 4);
    bitmap->Resize(2, 2);
    EXPECT_EQ(bitmap->GetWidth(), 2);
    EXPECT_EQ(All(*bitmap), (Pixels{0, 2, 8, 10})); // (0,0), (2,0), (0,2), (2,2)
    // Works on the 2 x 2 result, not on the first image. The columns are 0, 2 / 3 = 0 and 4 / 3 =
    // 1 in whole numbers, so the row 0, 2 gives 0, 0, 2.
    bitmap->Resize(3, 1);
    EXPECT_EQ(All(*bitmap), (Pixels{0, 0, 2})); // x * 2 / 3
    bitmap->Resize(0, 5);
    EXPECT_EQ(bitmap->GetWidth(), 3); // refused
}

TEST(Bitmap32Test, OpaqueBounds)
{
    Bitmap clear(CBitmap32::ConstructFilled(10, 10, 0));
    std::fill_n(clear->GetPixels(), 100, 0x00FFFFFF);
    // With no opaque pixel the bounds stay at their far ends, left 9 and right 0. Left greater
    // than right therefore means that nothing was found on a bitmap of this size.
    BitmapBounds none = clear->GetOpaqueBounds();
    EXPECT_EQ((std::vector<int>{none.left, none.top, none.right, none.bottom}), (std::vector<int>{9, 9, 0, 0}));

    // Alpha 1 is enough to count as opaque. The two pixels are (2, 3) and (6, 7), and right and
    // bottom name the last pixel inside, not the one after it.
    clear->GetPixels()[3 * 10 + 2] = 0x01000000;
    clear->GetPixels()[7 * 10 + 6] = 0xFF000000;
    BitmapBounds box = clear->GetOpaqueBounds();
    EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}), (std::vector<int>{2, 3, 6, 7}));

    // An invalid bitmap gives all zeros, the same bounds as a single opaque pixel at (0, 0), so
    // ask `IsValid` first where the two must be told apart.
    BitmapBounds invalid = CBitmap32().GetOpaqueBounds();
    EXPECT_EQ((std::vector<int>{invalid.left, invalid.top, invalid.right, invalid.bottom}), (std::vector<int>{0, 0, 0, 0}));
}

TEST(Bitmap32Test, GradientsFromBlackToWhite)
{
    struct Probe {
        int x, y;
        uint32_t grey; // the channel value at the point
    };
    struct Case {
        const char* name;
        int kind, width, height;
        std::vector<Probe> probes;
    };
    // Each channel is 255 * t, rounded: t = 0.25 gives 63.75 and so 64, and t = 0.4 gives 102.
    // Multiplying the grey by 0x010101 then puts it in all three channels.
    const Case cases[] = {
        // t = x / 4: 0, 0.25, 0.5, 0.75; 127.5 rounds to even.
        {"horizontal", GRADIENT_HORIZONTAL, 4, 2, {{0, 0, 0}, {1, 0, 64}, {2, 1, 128}, {3, 1, 191}}},
        {"vertical", GRADIENT_VERTICAL, 2, 4, {{0, 0, 0}, {1, 1, 64}, {0, 2, 128}, {1, 3, 191}}},
        // t = distance to the nearest edge / 2.5.
        {"rectangle", GRADIENT_RECTANGLE, 5, 5, {{0, 3, 0}, {1, 2, 102}, {2, 2, 204}, {3, 1, 102}}},
        // t = min(x, 3 - x) / 2.
        {"double horizontal", GRADIENT_DOUBLE_HORIZONTAL, 4, 1, {{0, 0, 0}, {1, 0, 128}, {2, 0, 128}, {3, 0, 0}}},
        // t = min(y, 4 - y) / 2.5.
        {"double vertical", GRADIENT_DOUBLE_VERTICAL, 1, 5, {{0, 0, 0}, {0, 1, 102}, {0, 2, 204}, {0, 4, 0}}},
        // Rings s = 0 (t = 0) and s = 1 (t = 0.5): (2, 2), (1, 2) and (2, 1) lie in the
        // inner ellipse of semi-axes 1; (1, 1) and the corners do not.
        {"ellipse", GRADIENT_ELLIPSE, 4, 4, {{2, 2, 128}, {1, 2, 128}, {2, 1, 128}, {1, 1, 0}, {0, 0, 0}, {3, 3, 0}}},
    };
    for (const Case& c : cases) {
        Bitmap bitmap(CBitmap32::ConstructGradient(c.width, c.height, 0x000000, 0xFFFFFF, c.kind));
        ASSERT_TRUE(bitmap->IsValid()) << c.name;
        for (const Probe& p : c.probes)
            EXPECT_EQ(At(*bitmap, p.x, p.y), 0xFF000000 | p.grey * 0x010101) << c.name << " at " << p.x << "," << p.y;
    }

    // Both colours are white, so the black result shows that an unknown kind paints neither of
    // them. The parentheses after `Pixels` ask for four equal elements; braces would make a list
    // of two.
    Bitmap unknown(CBitmap32::ConstructGradient(2, 2, 0xFFFFFF, 0xFFFFFF, 9));
    EXPECT_EQ(All(*unknown), Pixels(4, 0xFF000000));
    // Colours are words with red low; pixels have red in bits 16-23.
    Bitmap redToBlue(CBitmap32::ConstructGradient(2, 1, 0x0000FF, 0xFF0000, GRADIENT_HORIZONTAL));
    // The second pixel is at t = 1 / 2, where red and blue are both 127.5, rounded to 128 or 0x80.
    EXPECT_EQ(All(*redToBlue), (Pixels{R, 0xFF800080}));
    // Both sides are raised to 1, and the one pixel lies on the edge, at t = 0, so it has the
    // first colour.
    Bitmap tiny(CBitmap32::ConstructGradient(0, 0, 0x0000FF, 0xFF0000, GRADIENT_RECTANGLE));
    EXPECT_EQ(All(*tiny), Pixels{R});
}

TEST(Bitmap32Test, EllipseRingsMatchTheRingByRingPainting)
{
    // The bisection against painting every ring in turn, on shapes with odd sides.
    for (auto [w, h] : {std::pair{7, 5}, std::pair{9, 9}, std::pair{12, 3}, std::pair{1, 6}}) {
        Bitmap bitmap(CBitmap32::ConstructGradient(w, h, 0x000000, 0xFFFFFF, GRADIENT_ELLIPSE));
        // Half the shorter side, so 7 x 5 has the rings s = 0, 1 and 2. As s stays below half,
        // neither divisor in the loop reaches 0. For 1 x 6 just ring 0 exists and the whole bitmap
        // is black.
        double half = std::min(w, h) / 2.0;
        for (int y = 0; y < h; y++) {
            for (int x = 0; x < w; x++) {
                double t = 0;
                for (int s = 0; s < half; s++) {
                    double dx = (x - w / 2.0) / ((w - 2.0 * s) / 2), dy = (y - h / 2.0) / ((h - 2.0 * s) / 2);
                    // Rings are tried from the outside in and a later hit overwrites, so the
                    // innermost ring holding the pixel wins. In 7 x 5 the pixel (3, 2) is inside
                    // ring 1 (0.04 + 0.11) but outside ring 2 (0.11 + 1), so t = 1 / 2.5 = 0.4 and
                    // the grey is 102.
                    if (x >= s && x < w - s && y >= s && y < h - s && dx * dx + dy * dy <= 1) t = s / half;
                }
                uint32_t grey = uint32_t(std::lrint(255 * t));
                EXPECT_EQ(At(*bitmap, x, y), 0xFF000000 | grey * 0x010101) << w << "x" << h << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace graphics_bitmap32_test
