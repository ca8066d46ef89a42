// TBitmap reading BMP data (palette conversion, padded rows, damaged headers), blocks made
// in memory, and the loader that hands decoded pixels out as bitmaps.
#include "Files/Platform/TBitmap.h"

#include "Files/Platform/BitmapLoader.h"
#include "Files/Support/Stream.h"
#include "support/ImageEncoders.h"

#include <gtest/gtest.h>
#include <memory>

using test_images::BmpSpec;
using test_images::Bytes;
using test_images::MakeBmp;

namespace tbitmap_test {
std::unique_ptr<TBitmap> Load(const Bytes& file)
{
    CStream stream;
    stream.WriteBytes(file.data(), int64_t(file.size()));
    stream.SetPosition(0);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromStream(&stream);
    return bitmap;
}

Bytes Row(TBitmap& bitmap, int32_t y)
{
    uint8_t* row = nullptr;
    int32_t pitch = 0;
    bitmap.LockRow(y, &row, &pitch);
    if (!row) return {};
    return Bytes(row, row + pitch);
}

// 3 x 2, 24-bit: each 9-byte row padded to 12; bottom row first in the file.
BmpSpec Padded24()
{
    BmpSpec spec;
    spec.width = 3;
    spec.height = 2;
    spec.bitCount = 24;
    spec.rows = {
        10, 11, 12, 13, 14, 15, 16, 17, 18, 0xEE, 0xEE, 0xEE, // bottom row
        1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE,          // top row
    };
    return spec;
}

// 3 x 2, 8-bit with a 3-colour palette; rows of 3 index bytes padded to 4.
BmpSpec Palette8()
{
    BmpSpec spec;
    spec.width = 3;
    spec.height = 2;
    spec.bitCount = 8;
    spec.coloursUsed = 3;
    spec.palette = {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0, 0x70, 0x80, 0x90, 0};
    spec.rows = {2, 1, 0, 0xEE, 0, 1, 2, 0xEE};
    return spec;
}

TEST(TBitmapTest, TwentyFourBitRowsDropTheirPaddingAndComeTopFirst)
{
    auto bitmap = Load(MakeBmp(Padded24()));
    ASSERT_TRUE(bitmap->HasPixels());
    EXPECT_EQ(bitmap->GetWidth(), 3);
    EXPECT_EQ(bitmap->GetHeight(), 2);
    EXPECT_EQ(bitmap->GetFormat(), BITMAP_24BIT);
    EXPECT_EQ(bitmap->GetPitch(), 9);
    EXPECT_EQ(Row(*bitmap, 0), (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(Row(*bitmap, 1), (Bytes{10, 11, 12, 13, 14, 15, 16, 17, 18}));
}

TEST(TBitmapTest, PaletteImagesBecomeOpaque32Bit)
{
    auto bitmap = Load(MakeBmp(Palette8()));
    ASSERT_TRUE(bitmap->HasPixels());
    EXPECT_EQ(bitmap->GetFormat(), BITMAP_32BIT);
    EXPECT_EQ(bitmap->GetPitch(), 12);
    // Top row holds indexes 0, 1, 2: blue, green, red of each entry, alpha 255.
    EXPECT_EQ(Row(*bitmap, 0), (Bytes{0x10, 0x20, 0x30, 255, 0x40, 0x50, 0x60, 255, 0x70, 0x80, 0x90, 255}));
    EXPECT_EQ(Row(*bitmap, 1), (Bytes{0x70, 0x80, 0x90, 255, 0x40, 0x50, 0x60, 255, 0x10, 0x20, 0x30, 255}));

    // A copy re-reads its format and first row from the copied header.
    TBitmap copy;
    copy.Assign(*bitmap);
    EXPECT_EQ(copy.GetFormat(), BITMAP_32BIT);
    EXPECT_EQ(Row(copy, 1), Row(*bitmap, 1));
}

TEST(TBitmapTest, DamagedOrUnreadableDataLeavesNoPixels)
{
    struct Case {
        const char* name;
        Bytes file;
    };
    auto damaged = [](auto change) {
        BmpSpec spec = Padded24();
        change(spec);
        return MakeBmp(spec);
    };
    Bytes notBm = MakeBmp(Padded24());
    notBm[1] = 'A';
    Bytes shortRows = MakeBmp(Padded24());
    shortRows.resize(shortRows.size() - 1); // the padding of the last row is missing
    Bytes pixelOffsetInHeader = MakeBmp(Padded24());
    pixelOffsetInHeader[10] = 20;
    Bytes headerCut = MakeBmp(Padded24());
    headerCut.resize(30);
    BmpSpec badIndex = Palette8();
    badIndex.rows[0] = 3; // the palette has entries 0-2

    const Case cases[] = {
        {"not BM", notBm},
        {"only a signature", Bytes{'B', 'M'}},
        {"header cut", headerCut},
        {"rows past the end", shortRows},
        {"pixels inside the header", pixelOffsetInHeader},
        {"bit count 7", damaged([](BmpSpec& s) { s.bitCount = 7; })},
        {"run-length compressed", damaged([](BmpSpec& s) { s.compression = 1; })},
        {"zero height", damaged([](BmpSpec& s) { s.height = 0; })},
        {"negative width", damaged([](BmpSpec& s) { s.width = -3; })},
        {"side above the texture limit", damaged([](BmpSpec& s) { s.width = 16385; })},
        {"palette index outside the palette", MakeBmp(badIndex)},
    };
    for (const Case& c : cases) {
        auto bitmap = Load(c.file);
        EXPECT_FALSE(bitmap->HasPixels()) << c.name;
    }

    // Nothing at all: the stream is at its end.
    CStream empty;
    TBitmap bitmap;
    bitmap.LoadFromStream(&empty);
    EXPECT_FALSE(bitmap.HasPixels());
}

TEST(TBitmapTest, LockRowMakesAZeroBlockOfTheSetSize)
{
    TBitmap bitmap;
    EXPECT_EQ(bitmap.GetFormat(), BITMAP_32BIT);
    EXPECT_EQ(bitmap.GetWord2(), 0u);
    int32_t changes = bitmap.GetChangeCount();
    bitmap.SetWidth(5);
    bitmap.SetHeight(3);
    bitmap.SetFormat(BITMAP_24BIT);
    EXPECT_EQ(bitmap.GetChangeCount(), changes + 3);
    EXPECT_EQ(bitmap.GetPitch(), 15);

    uint8_t* row = nullptr;
    int32_t pitch = 0;
    uint8_t* first = bitmap.LockRow(2, &row, &pitch);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(pitch, 15);
    EXPECT_EQ(row, first + 30);
    EXPECT_EQ(Row(bitmap, 2), Bytes(15, 0));
    bitmap.LockRow(3, &row, &pitch);
    EXPECT_EQ(row, nullptr); // past the last row

    // A size the block cannot hold gets a new block instead of rows past its end.
    bitmap.SetHeight(50);
    EXPECT_EQ(Row(bitmap, 49), Bytes(15, 0));

    TBitmap huge;
    huge.SetWidth(16385);
    huge.SetHeight(1);
    EXPECT_EQ(huge.LockRow(0, &row, &pitch), nullptr);
}

TEST(TBitmapTest, LoaderHandsOutCopiesOfItsOneFrame)
{
    const uint32_t pixels[] = {0xFF0000FF, 0x8000FF00, 0x00FF0000, 0xFFFFFFFF, 1, 2};
    std::unique_ptr<BitmapLoader> loader(BitmapLoader_Create(pixels, 3, 2));
    EXPECT_FALSE(loader->QueryFlag());
    ASSERT_EQ(loader->GetFrameCount(), 1);
    EXPECT_EQ(loader->GetFrame(1), nullptr);
    EXPECT_EQ(loader->GetFrame(-1), nullptr);

    std::unique_ptr<TBitmap> a(loader->GetFrame(0));
    std::unique_ptr<TBitmap> b(loader->GetFrame(0));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetWidth(), 3);
    EXPECT_EQ(a->GetHeight(), 2);
    EXPECT_EQ(a->GetFormat(), BITMAP_32BIT);
    EXPECT_EQ(a->GetPitch(), 12);
    Bytes second = Row(*a, 1);
    ASSERT_EQ(second.size(), 12u);
    EXPECT_EQ(std::memcmp(second.data(), pixels + 3, 12), 0);
    uint8_t* row = nullptr;
    int32_t pitch = 0;
    a->LockRow(0, &row, &pitch);
    row[0] = 0x55;
    EXPECT_NE(Row(*b, 0)[0], 0x55); // each frame is its own copy

    std::unique_ptr<BitmapLoader> none(BitmapLoader_Create(pixels, 0, 2));
    EXPECT_EQ(none->GetFrameCount(), 0);
}

}  // namespace tbitmap_test
