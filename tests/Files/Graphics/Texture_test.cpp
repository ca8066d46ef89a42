/*
 * Checks how loading a game data file turns its texture pages, texture groups and embedded images
 * into texture slots, and how slots are handed out, measured and freed. The file-based tests build
 * a datafile::DataFile, change a part of it, pass it to Load and read the outcome through lookups
 * such as Texture_GetSlot and TextureGroup_Find. The slot tests create textures directly from
 * pixels, bitmaps or sizes. Both fixtures work on one global slot table, so each TearDown ends by
 * freeing all textures, and tests that load in a loop free code entries and textures after each
 * pass.
 */
#include "Files/Animation/Skeleton.h"
#include "Files/Debug/Console.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/TextureFromBitmap.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Sprite/Sprite.h"
#include "tests/Files/Runner/GameFileFixture.h"
#include "tests/support/DsValues.h"
#include "tests/support/RecordingDevice.h"
#include "tests/support/SkeletonKit.h"
#include "tests/support/SkeletonSprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace texture_test {

using gamefile_test::GameFileTest;

class TextureFile : public GameFileTest {
protected:
    void TearDown() override
    {
        // The debug level is a global that the unpack test leaves at 2; without this reset later
        // tests would log too.
        g_TextureDebugMessages = 0;
        GameFileTest::TearDown();
        // Ids are counted from the lowest free slot, so a texture left behind would shift the
        // exact ids that the TextureSlots tests expect.
        Texture_FreeAll();
    }

    // Points into the loaded file itself, not at a copy, so the result holds only while that file
    // is loaded. After a load the texture field carries a texture id in place of the page number.
    const CTexturePageEntry* Entry(uint32_t index)
    {
        return reinterpret_cast<const CTexturePageEntry*>(GameFile_Base + GameFile_TexturePageEntryAt(index));
    }
    std::vector<int32_t> PageIds() { return {Entry(0)->texture, Entry(1)->texture}; }
};

TEST_F(TextureFile, PagesBecomeTexturesAndEntriesTakeTheirIdsInBothRecordLayouts)
{
    for (uint32_t major : {1u, 2u}) {
        SCOPED_TRACE(major);
        datafile::DataFile df = datafile::DataFile::Textured();
        df.header.majorVersion = major;
        // Only entry 2 is broken. The load still succeeds, the bad number is reported on the
        // console, and the entry keeps its 5 because there is no id to put there.
        df.texturePageEntries[2].page = 5; // no such page
        CapturedConsole console(DebugConsole);
        ASSERT_TRUE(Load(df));
        EXPECT_NE(console.text.find("what!!!!\n"), std::string::npos);
        EXPECT_EQ(Entry(2)->texture, 5);

        // Entry 0 lies on the PNG page and entry 1 on the raw page, so the two cover both image
        // kinds.
        const CTextureSlot* png = Texture_GetSlot(Entry(0)->texture);
        const CTextureSlot* raw = Texture_GetSlot(Entry(1)->texture);
        ASSERT_TRUE(png && raw);
        EXPECT_EQ(png->width, 2);
        EXPECT_EQ(raw->height, 4);
        // Page images are used in place, inside the loaded file.
        EXPECT_TRUE(png->native->source > GameFile_Base && png->native->source < GameFile_Base + GameFile_Size);
        EXPECT_TRUE(png->native->flags & TEXTURE_NO_SCALE); // flags bit 0 clear
        EXPECT_EQ(raw->native->format, TEXTURE_FORMAT_RGBA8);
        // The record's mip-level count exists only in the version-2 layout.
        EXPECT_EQ(raw->native->mipLimit, major >= 2 ? 3 : 0);
        // Without a stored level count the limit stays 0 and the mipmap flag stays clear; the
        // version-2 record supplies 3 and sets it.
        EXPECT_EQ(bool(raw->native->flags & TEXTURE_MIPMAPS), major >= 2);

        // Both tables are emptied before the second layout is loaded, so nothing from the first
        // pass can satisfy its checks.
        Code_FreeEntries();
        Texture_FreeAll();
    }
}

TEST_F(TextureFile, SixteenBitRawPagesKeepTheirFormat)
{
    datafile::DataFile df = datafile::DataFile::Textured();
    // Page 1 is the raw one, which is why entry 1 is read back below.
    df.texturePages[1].format = datafile::PageFormat::Raw16;
    ASSERT_TRUE(Load(df));
    EXPECT_EQ(Texture_GetNative(Entry(1)->texture)->format, TEXTURE_FORMAT_RGB565);
}

TEST_F(TextureFile, DamagedTextureChunksFailTheLoadWithAMessage)
{
    std::vector<std::pair<std::string, datafile::DataFile>> files;
    // The result of Broken is dereferenced unchecked, so each name here must be one it knows.
    for (const char* kind : {"bad-tpag-entry", "bad-txtr-image", "bad-embi-offset", "bad-tgin-list"})
        files.emplace_back(kind, *datafile::Broken(kind));
    datafile::DataFile cutPng = datafile::DataFile::Textured();
    // The whole eight-byte PNG signature, then only two of the four bytes that hold the first
    // chunk's length.
    cutPng.texturePages[0].image = std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0};
    files.emplace_back("PNG cut inside its header", cutPng);
    datafile::DataFile notAnImage = datafile::DataFile::Textured();
    notAnImage.texturePages[1].image = std::vector<uint8_t>(64, 'x');
    files.emplace_back("neither PNG nor RAW", notAnImage);
    datafile::DataFile hugeGroups = datafile::DataFile::Textured();
    // A count of 2^30 also tests the arithmetic: multiplied by four it is 2^32, which wraps to 0
    // in 32 bits and would pass a size check done that way.
    hugeGroups.damage.patches.push_back({"TGIN", 4, 0x40000000u});
    files.emplace_back("group count past the chunk", hugeGroups);
    datafile::DataFile hugeImages = datafile::DataFile::Textured();
    hugeImages.damage.patches.push_back({"EMBI", 4, 0x40000000u});
    files.emplace_back("image count past the chunk", hugeImages);

    for (const auto& [name, df] : files) {
        // A fresh capture for each file, so the message from one failure cannot count for the
        // next.
        CapturedConsole console(DebugConsole);
        EXPECT_FALSE(Load(df)) << name;
        EXPECT_NE(console.text.find("The game data file is damaged"), std::string::npos) << name;
        // A failed load gets the same clean-up as a good one, so the next file starts from empty
        // tables.
        Code_FreeEntries();
        Texture_FreeAll();
    }
}

TEST_F(TextureFile, EmbeddedImagesAreFoundByWholeNameOrByAnyPart)
{
    datafile::DataFile df = datafile::DataFile::Textured();
    // An entry with neither name nor image goes in front, so each search has to step over it
    // before it reaches a named one.
    df.embeddedImages.insert(df.embeddedImages.begin(), datafile::EmbeddedImage{std::nullopt, std::nullopt});
    ASSERT_TRUE(Load(df));
    // The second argument chooses the match: false wants the whole name, true accepts any part of
    // it. So "disk" finds nothing below, while "star" finds particle_star.
    const EmbeddedImage* disk = EmbeddedImage_Find("particle_disk", false);
    ASSERT_NE(disk, nullptr);
    // Byte 1 of a PNG signature is 'P', which shows that the data pointer is at the start of the
    // image.
    EXPECT_EQ(disk->data[1], 'P');
    EXPECT_EQ(EmbeddedImage_Find("disk", false), nullptr);
    EXPECT_EQ(EmbeddedImage_Find("star", true), EmbeddedImage_Find("particle_star", false));
    EXPECT_EQ(EmbeddedImage_Find("particle_", true), disk); // the first in chunk order
    EXPECT_EQ(EmbeddedImage_Find("smoke", true), nullptr);
}

TEST_F(TextureFile, EmbeddedImagesOfAnotherVersionAreIgnored)
{
    datafile::DataFile df = datafile::DataFile::Textured();
    // An unknown version is no error: the load succeeds and the images simply cannot be found.
    df.embeddedImageVersion = 2;
    ASSERT_TRUE(Load(df));
    EXPECT_EQ(EmbeddedImage_Find("particle_disk", false), nullptr);
}

TEST_F(TextureFile, TextureGroupsLoadUpToVersionOne)
{
    // Version 2 lies just past the last one read. Its groups are skipped, giving a count of 0, but
    // the load still succeeds.
    for (uint32_t version : {0u, 1u, 2u}) {
        datafile::DataFile df = datafile::DataFile::Textured();
        df.textureGroupVersion = version;
        ASSERT_TRUE(Load(df)) << version;
        EXPECT_EQ(TextureGroup_GetCount(), version <= 1 ? 1 : 0) << version;
        Code_FreeEntries();
        Texture_FreeAll();
    }
}

TEST_F(TextureFile, GroupPagesBecomeTextureIdsWhicheverChunkComesFirst)
{
    for (bool groupsFirst : {false, true}) {
        SCOPED_TRACE(groupsFirst);
        datafile::DataFile df = datafile::DataFile::Textured();
        // The pages are listed in reverse, so the ids must follow the group's own order and not
        // the order of the pages. The 7 has no page and must pass through unchanged.
        df.textureGroups[0].pages = {1, 0, 7};
        if (groupsFirst) {
            auto& order = df.chunkOrder;
            // TXTR is looked up only after the erase, because erasing from the list can move it
            // and invalidate earlier iterators.
            order.erase(std::find(order.begin(), order.end(), "TGIN"));
            order.insert(std::find(order.begin(), order.end(), "TXTR"), "TGIN");
        }
        ASSERT_TRUE(Load(df));
        const CTextureGroup* group = TextureGroup_Find("Default");
        ASSERT_NE(group, nullptr);
        const std::vector<int32_t> pages = PageIds();
        const std::vector<int32_t> expected = {pages[1], pages[0], 7}; // page 7 does not exist
        EXPECT_EQ(group->textures, expected);
        EXPECT_EQ(group->sprites.count, 1u);
        EXPECT_EQ(TextureGroup_FindByTexture(pages[1]), group);
        // Group names are matched with regard to case.
        EXPECT_EQ(TextureGroup_Find("default"), nullptr);
        Code_FreeEntries();
        Texture_FreeAll();
    }
}

TEST_F(TextureFile, SkeletalSpritesAddTheirAtlasPagesAfterTheGroupsPages)
{
    UseSkeletonTestKit skeletons;
    datafile::DataFile df = datafile::DataFile::Textured();
    datafile::SkeletonBody body;
    body.json = "bone root - 0 0 0 0 1 1\n";
    body.atlas = "page a.png\npage b.png\n";
    body.pages = {SkeletonPngPage(2, 2, 0xFF0000FF), SkeletonPngPage(4, 4, 0x00FF00FF)};
    datafile::Sprite bitmap;
    bitmap.name = "sprFlat";
    // The three empty places put the bitmap sprite at index 3 and the skeletal one at index 4, the
    // numbers the group names below.
    df.sprites = {std::nullopt, std::nullopt, std::nullopt, bitmap, SkeletalSpriteEntry("sprBones", body)};
    df.chunkOrder.insert(df.chunkOrder.begin() + 2, "SPRT");
    // Of these three only 4 adds textures: 3 is a plain bitmap sprite and 9 is past the end of the
    // sprite list. Both must be passed over without failing the load.
    df.textureGroups[0].skeletons = {3, 4, 9};
    ASSERT_TRUE(Load(df));
    const CTextureGroup* group = TextureGroup_Find("Default");
    ASSERT_NE(group, nullptr);
    const std::vector<int32_t> pages = PageIds();
    const CSkeletonSprite* skeleton = Sprite_Get(4)->m_skeleton.get();
    const std::vector<int32_t> expected = {pages[0], pages[1], skeleton->GetAtlasPageTexture(0),
                                           skeleton->GetAtlasPageTexture(1)};
    EXPECT_EQ(group->textures, expected);
    // The skeleton kit was declared first and is destroyed last, so it is still in place during
    // this call.
    Sprite_Init();
}

TEST_F(TextureFile, UnpackAndFlushLinesFollowTheDebugLevel)
{
    ASSERT_TRUE(Load(datafile::DataFile::Textured()));
    const uint8_t white[4] = {255, 255, 255, 255};
    const CD3DTexture* grouped = Texture_GetNative(Entry(0)->texture);
    // One pixel of four bytes matches 1 x 1 x 4, so it is read as raw pixels. Made outside the
    // file, this texture belongs to no group.
    const CD3DTexture* loose = Texture_GetNative(Texture_CreateFromPixels(1, 1, white, 4));
    const char* groupedLine = "Texture unpacked - Group: \"Default\", Texture ID: %d, Width: 2, Height 2\n";
    const char* looseLine = "Texture unpacked - Group: None, Texture ID: %d, Width: 1, Height 1\n";
    char expectedGrouped[128], expectedLoose[128];
    std::snprintf(expectedGrouped, sizeof expectedGrouped, groupedLine, grouped->slotId);
    std::snprintf(expectedLoose, sizeof expectedLoose, looseLine, loose->slotId);

    struct Case {
        int32_t level;
        std::string text;
    };
    // Level 0 prints nothing, level 1 only textures that belong to a group, and level 2 those
    // without a group as well.
    const Case cases[] = {{0, ""}, {1, expectedGrouped}, {2, std::string(expectedGrouped) + expectedLoose}};
    for (const Case& c : cases) {
        g_TextureDebugMessages = c.level;
        CapturedConsole console(DebugConsole);
        Texture_LogUnpacked(grouped);
        Texture_LogUnpacked(loose);
        EXPECT_EQ(console.text, c.text) << c.level;
    }
    // The level is still 2 from the last case, which the flush line relies on.
    CapturedConsole console(DebugConsole);
    Texture_LogFlushed(grouped);
    // Searching backwards from position 0 can match only at the start of the text, so this is a
    // prefix test.
    EXPECT_EQ(console.text.rfind("Texture flushed - Group: \"Default\"", 0), 0u);
}

TEST_F(TextureFile, TextureArgumentsNameAnIdAnEntryOfTheTableOrNothing)
{
    ASSERT_TRUE(Load(datafile::DataFile::Textured()));
    const int32_t page = Entry(1)->texture;
    // An entry's address, passed as a plain number, is the other form a texture argument can take.
    // It resolves to the entry and the id stored in it.
    const auto entryHandle = reinterpret_cast<intptr_t>(Entry(1));
    struct Case {
        intptr_t value;
        int32_t id;
        const CTexturePageEntry* entry;
    };
    const Case cases[] = {
        {-1, -1, nullptr},
        {page, page, nullptr},
        {entryHandle, page, Entry(1)},
        {entryHandle + 2, -1, nullptr},        // inside an entry
        {intptr_t(0x7FFFFFFF00), -1, nullptr}, // a large number is no pointer here
        {1000, -1, nullptr},                   // no such texture
    };
    for (const Case& c : cases) {
        TextureRef ref = Texture_ResolveArgument(c.value);
        EXPECT_EQ(ref.id, c.id) << c.value;
        EXPECT_EQ(ref.entry, c.entry) << c.value;
    }
    // A small number counts as an id only while its slot is in use, so the same value that
    // resolved above now gives -1.
    Texture_Free(page);
    EXPECT_EQ(Texture_ResolveArgument(page).id, -1);
}

// ---- slots ----

class TextureSlots : public ::testing::Test {
protected:
    // Restored here and not only in the tests, since a failed ASSERT leaves a test early and the
    // depth test ends with its global still false.
    void TearDown() override
    {
        Recording().uploadFails = false;
        g_SurfaceDepthBuffers = true;
        Texture_FreeAll();
    }
    // The length must be exactly width x height x 4, or the data would be taken for an image file.
    // The factors are widened before multiplying, so the product is not computed in 32-bit int.
    static int32_t Pixels(int32_t width, int32_t height)
    {
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0xFF);
        return Texture_CreateFromPixels(width, height, pixels.data(), uint32_t(pixels.size()));
    }
};

TEST_F(TextureSlots, AFreedIdIsTheNextOneGiven)
{
    int32_t ids[5];
    for (int32_t& id : ids) id = Pixels(1, 1);
    // Holds only if the table was empty: five textures then take ids 0 to 4.
    EXPECT_EQ(ids[4], 4);
    Texture_Free(ids[3]);
    EXPECT_FALSE(Texture_Exists(3));
    EXPECT_EQ(Texture_GetNative(3), nullptr);
    // The hole at 3 is filled first; with no hole left, the next id is 5, just past the end.
    EXPECT_EQ(Pixels(1, 1), 3);
    EXPECT_EQ(Pixels(1, 1), 5);
}

TEST_F(TextureSlots, TheImageExtentIsItsSizeOverTheDeviceTexturesSize)
{
    int32_t id = Pixels(100, 60); // on a 128 x 64 device texture
    // 100 / 128 = 0.78125 and 60 / 64 = 0.9375. An id that is not in use gives 1, the whole
    // texture, as the last two checks show.
    EXPECT_FLOAT_EQ(Texture_GetUMax(id), 0.78125f);
    EXPECT_FLOAT_EQ(Texture_GetVMax(id), 0.9375f);
    EXPECT_EQ(Texture_GetSlot(id)->width, 100);
    EXPECT_FLOAT_EQ(Texture_GetUMax(-1), 1.0f);
    EXPECT_FLOAT_EQ(Texture_GetVMax(99), 1.0f);
    // Pixels of another size than width x height x 4 are a file image.
    const uint8_t notAnImage[8] = {};
    // 100 x 60 x 4 would be 24000 bytes. These 8 are therefore tried as an image file, which fails
    // with -1.
    EXPECT_EQ(Texture_CreateFromPixels(100, 60, notAnImage, sizeof notAnImage), -1);
}

TEST_F(TextureSlots, ABitmapBecomesATextureOfItsSize)
{
    CBitmap32* bitmap = CBitmap32::ConstructFilled(100, 60, 0xFF00FF);
    int32_t id = Texture_CreateFromBitmap32(bitmap);
    // Deleted before the checks, so the texture has to stand without its bitmap.
    delete bitmap;
    ASSERT_TRUE(Texture_Exists(id));
    EXPECT_EQ(Texture_GetSlot(id)->width, 100);
    EXPECT_FLOAT_EQ(Texture_GetUMax(id), 0.78125f);
    EXPECT_EQ(Texture_CreateFromBitmap32(nullptr), -1);
}

TEST_F(TextureSlots, AGlyphSheetThatFailsToUploadGivesItsSlotBack)
{
    const uint8_t alpha[4] = {0, 64, 128, 255};
    int32_t sheet = Texture_CreateFromAlpha8(2, 2, alpha);
    EXPECT_GE(sheet, 0);
    Recording().uploadFails = true;
    EXPECT_EQ(Texture_CreateFromAlpha8(2, 2, alpha), -1);
    Recording().uploadFails = false;
    // If the failed sheet still held a slot, this texture would get sheet + 2.
    EXPECT_EQ(Pixels(1, 1), sheet + 1);
}

TEST_F(TextureSlots, SurfaceTargetsGetDepthWhileSurfacesHaveIt)
{
    const CD3DTexture* withDepth = Texture_GetNative(Texture_CreateEmpty(100, 50, true, false, 0));
    // The switch is turned off after the first target is made. Its depth flag is checked later and
    // must still be set, so the choice is fixed at creation.
    g_SurfaceDepthBuffers = false;
    const CD3DTexture* without = Texture_GetNative(Texture_CreateEmpty(100, 50, true, false, 2));
    const CD3DTexture* plain = Texture_GetNative(Texture_CreateEmpty(100, 50, false, false, 0));
    // Compared with the whole mask, so every bit of it must be set, not just one.
    EXPECT_EQ(withDepth->flags & TEXTURE_DEPTH_TARGET, TEXTURE_DEPTH_TARGET);
    EXPECT_EQ(withDepth->width, 100); // render targets keep their size
    EXPECT_EQ(without->flags & TEXTURE_DEPTH_TARGET, 0u);
    EXPECT_EQ(without->format, TEXTURE_FORMAT_SURFACE2);
    // A plain texture's width of 100 is raised to the next power of two, unlike the render
    // target's above.
    EXPECT_EQ(plain->width, 128);
}

} // namespace
