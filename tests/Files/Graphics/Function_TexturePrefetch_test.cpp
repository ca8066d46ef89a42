// Texture prefetch, flush and the texture-group builtins on a writer-made file with two
// pages in two groups, drawn on the recording device: what the device objects become,
// the console lines, and the group lists.
#include "Files/Graphics/Texture.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Animation/Skeleton.h"
#include "support/ResourceRenderFixture.h"
#include "support/SkeletonKit.h"
#include "support/SkeletonSprites.h"
#include "tools/datafile/DataFile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace function_texture_prefetch_test {

using datafile::DataFile;

// Builds an 8 by 8 sprite entry. Kind 0 keeps the given frame list; another kind switches to the
// extended layout, where the frames are dropped and a small body takes their place.
datafile::Sprite SpriteOn(const char* name, std::vector<int32_t> frames, int32_t kind = 0)
{
    datafile::Sprite s;
    s.name = name;
    s.width = s.height = 8;
    s.frames = std::move(frames);
    if (kind != 0) {
        s.extended = true;
        s.kind = kind;
        s.frames.clear();
        s.body = std::vector<uint8_t>(24, 0);
        s.body[0] = 1;
    }
    return s;
}

// A skeletal sprite with two atlas pages: an image of its own and bytes that are none.
datafile::Sprite Bones()
{
    datafile::SkeletonBody body;
    body.json = "bone root - 0 0 0 0 1 1\n";
    body.atlas = "page a.png\npage b.png\n";
    // The second page has a size but no decodable image, so prefetching or flushing this sprite
    // gives -1 even though its first page works.
    body.pages = {SkeletonPngPage(8, 8, 0xFFFFFFFF), {8, 8, {1, 2, 3}}};
    return SkeletalSpriteEntry("sprBones", body);
}

// Writes a small game file into memory and loads it through the normal chunk readers, so the
// builtins meet real sprites, groups and texture pages. The tests watch two things: which pages
// are unpacked on the device, and what is printed to the console.
class TexturePrefetch : public ResourceRenderFixture {
protected:
    void SetUp() override
    {
        ResourceRenderFixture::SetUp();
        DataFile df = DataFile::Minimal();
        datafile::TexturePage page;
        page.width = page.height = 8;
        page.pixels.assign(8 * 8 * 4, 0xFF);
        df.texturePages = {page, page};
        // Each entry covers a whole page; the last number chooses page 0 or 1.
        df.texturePageEntries = {{0, 0, 8, 8, 0, 0, 8, 8, 8, 8, 0}, {0, 0, 8, 8, 0, 0, 8, 8, 8, 8, 1}};
        // 0 on page 0, 1 on both pages, 2 vector, 3 skeletal.
        df.sprites = {SpriteOn("sprA", {0}), SpriteOn("sprAB", {0, 1}), SpriteOn("sprVector", {}, 1),
                      Bones()};
        // After the name come the lists of texture pages, sprites, one left empty, fonts and
        // tilesets. Sprite 1 is in both groups.
        df.textureGroups = {{"grpA", {0}, {0, 1}, {}, {3}, {}}, {"grpB", {1}, {1}, {}, {2}, {0, 5}}};
        df.AddTextureChunks();
        df.chunkOrder.insert(df.chunkOrder.begin() + 2, "SPRT");
        // Kept in a member, so the file's bytes live as long as the test that uses what was loaded
        // from them.
        data = df.WriteToBytes();
        Function_Add("show_debug_message", [](ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}, 1);
        // Fatal on failure, because the sprites are dereferenced right below.
        ASSERT_TRUE(GameFile_PreScan(data.data(), uint32_t(data.size())) &&
                    GameFile_ProcessChunks(data.data(), uint32_t(data.size())));
        // These are the texture ids given out on loading, not the page numbers in the file. Sprite
        // 0 has one frame on the first page, and the second frame of sprite 1 is on the second
        // page.
        pageA = Sprite_Get(0)->GetEntry(0)->texture;
        pageB = Sprite_Get(1)->GetEntry(1)->texture;
        atlasPage = Sprite_Get(3)->m_skeleton->GetAtlasPageTexture(0);
        // Lines printed while loading would otherwise count in the first console check.
        console.text.clear();
    }
    void TearDown() override
    {
        ResourceRenderFixture::TearDown();
        // One test raises this global to 2.
        g_TextureDebugMessages = 0;
    }

    // A page counts as ready when it has a native texture whose unpacked flag is set; an id
    // without a native texture is simply not ready.
    bool Ready(int32_t texture) const
    {
        const CD3DTexture* native = Texture_GetNative(texture);
        return native && (native->flags & TEXTURE_UNPACKED);
    }
    // How many of the two pages have device objects.
    int ReadyPages() const { return int(Ready(pageA)) + int(Ready(pageB)); }
    void FlushAll()
    {
        for (int32_t texture : {pageA, pageB}) D3DTexture_Flush(Texture_GetNative(texture));
    }
    // Reads the first row only. A value that is no array also gives an empty list, so a test for
    // an empty array must check the kind as well.
    std::vector<double> Reals(const TestValue& array)
    {
        std::vector<double> out;
        if (ScriptValue_Kind(&array) != VALUE_ARRAY || !array.arr || !array.arr->rows) return out;
        for (int32_t i = 0; i < array.arr->rows[0].length; i++) out.push_back(array.arr->rows[0].items[i].real);
        return out;
    }
    bool Logged(const std::string& line)
    {
        // The text is cleared whether or not the line was found, so each check sees only what was
        // printed since the one before.
        const bool found = console.text.find(line) != std::string::npos;
        console.text.clear();
        return found;
    }

    // As a member it is constructed before SetUp runs, and so before the skeletal sprite is
    // loaded.
    UseSkeletonTestKit skeletons;
    std::vector<uint8_t> data;
    int32_t pageA = -1, pageB = -1, atlasPage = -1;
};

TEST_F(TexturePrefetch, GroupsArePrefetchedFlushedAndTestedByNameOrTextureId)
{
    // If both ids were the same texture, ReadyPages would count it twice and the checks for 1
    // could not hold.
    ASSERT_NE(pageA, pageB);
    EXPECT_EQ(ReadyPages(), 0);
    EXPECT_EQ(CallReal("texture_is_ready", {Str("grpA")}), 0);
    // texture_prefetch returns -1 on success and for a missing group alike, so the page counts and
    // console lines carry the checks.
    EXPECT_EQ(CallReal("texture_prefetch", {Str("grpA")}), -1);
    EXPECT_EQ(ReadyPages(), 1);
    EXPECT_TRUE(Ready(pageA));
    EXPECT_EQ(CallReal("texture_is_ready", {Str("grpA")}), 1);
    EXPECT_EQ(CallReal("texture_is_ready", {Str("grpB")}), 0);
    EXPECT_EQ(CallReal("texture_prefetch", {Real(pageB)}), -1);
    EXPECT_EQ(ReadyPages(), 2);
    EXPECT_EQ(CallReal("texture_is_ready", {Real(pageB)}), 1);

    EXPECT_EQ(CallReal("texture_flush", {Str("grpA")}), -1);
    EXPECT_EQ(ReadyPages(), 1);
    EXPECT_EQ(CallReal("texture_is_ready", {Str("grpA")}), 0);
    EXPECT_EQ(CallReal("texture_flush", {Real(pageB)}), -1);
    EXPECT_EQ(ReadyPages(), 0);

    // Missing groups and texture ids without a slot.
    EXPECT_EQ(CallReal("texture_prefetch", {Str("grpNone")}), -1);
    EXPECT_TRUE(Logged("texture_prefetch(): Texture group grpNone not found\n"));
    EXPECT_EQ(CallReal("texture_flush", {Str("grpNone")}), -1);
    EXPECT_TRUE(Logged("texture_flush(): Texture group grpNone not found\n"));
    EXPECT_EQ(CallReal("texture_is_ready", {Str("grpNone")}), 0);
    EXPECT_TRUE(Logged("texture_is_ready(): Texture group grpNone not found\n"));
    // An unknown id is passed over silently, unlike an unknown group name; the empty console below
    // confirms it.
    EXPECT_EQ(CallReal("texture_flush", {Real(999)}), -1);
    EXPECT_EQ(CallReal("texture_is_ready", {Real(999)}), 0);
    EXPECT_EQ(console.text, "");
    EXPECT_EQ(CallReal("texture_debug_messages", {Real(2)}), -1);
    EXPECT_EQ(g_TextureDebugMessages, 2);
}

TEST_F(TexturePrefetch, SpritesPrefetchAndFlushEveryFrameOrSayWhyNot)
{
    // Sprite 1 has a frame on each page, so one call readies both. Success is 0 here, where the
    // texture calls return -1.
    EXPECT_EQ(CallReal("sprite_prefetch", {Real(1)}), 0);
    EXPECT_EQ(ReadyPages(), 2);
    EXPECT_EQ(CallReal("sprite_flush", {Real(0)}), 0);
    // Flushing sprite 0 drops its page although sprite 1 also has a frame there: other users of a
    // page do not hold it.
    EXPECT_FALSE(Ready(pageA));
    EXPECT_TRUE(Ready(pageB));

    // An unknown sprite gives the same 0 as success and shows only in the console, while a sprite
    // that cannot be handled gives -1.
    struct Case {
        const char* builtin;
        int32_t sprite;
        double result;
        const char* line;
    } cases[] = {
        {"sprite_prefetch", 9, 0, "sprite_prefetch: Sprite id 9 not found\n"},
        {"sprite_flush", 9, 0, "sprite_flush: Sprite id 9 not found\n"},
        {"sprite_prefetch", 2, -1, "sprite_prefetch: not supported for vector sprites (sprite id 2)\n"},
        {"sprite_flush", 3, -1, "sprite_flush: spine sprite atlas texture not valid (sprite id 3)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(CallReal(c.builtin, {Real(c.sprite)}), c.result);
        EXPECT_TRUE(Logged(c.line)) << console.text;
    }
    // The skeletal sprite's valid atlas page went with its flush.
    EXPECT_EQ(CallReal("sprite_prefetch", {Real(3)}), -1);
    // The result was -1 because of the second atlas page, yet the first one has been prepared all
    // the same.
    EXPECT_TRUE(Ready(atlasPage));
    EXPECT_EQ(CallReal("sprite_flush", {Real(3)}), -1);
    EXPECT_FALSE(Ready(atlasPage));

    // Leaves a sprite of the skeletal kind without a skeleton, which has its own message. It comes
    // last because the checks above need the skeleton.
    Sprite_Get(3)->m_skeleton.reset();
    EXPECT_EQ(CallReal("sprite_prefetch", {Real(3)}), -1);
    EXPECT_TRUE(Logged("sprite_prefetch: spine sprite does not have skeleton (sprite id 3)\n"));
}

TEST_F(TexturePrefetch, SpriteListsWalkEveryEntryOrRefuseTheArgument)
{
    // A string, a missing sprite and a good one, in that order: the good one is reached only if
    // the walk goes on past the other two.
    TestValue list;
    for (auto [index, value] : std::vector<std::pair<int32_t, TestValue>>{{0, Str("x")}, {1, Real(9)}, {2, Real(1)}})
        ScriptValue_SetIndexed(&list, &value, index);
    EXPECT_EQ(CallReal("sprite_prefetch_multi", {list}), 0);
    // The whole console text is compared, so the messages must follow the order of the entries
    // with nothing else printed.
    EXPECT_EQ(console.text, "sprite_prefetch_multi: array entry 0 has wrong type\n"
                            "sprite_prefetch_multi: Sprite id 9 not found\n");
    console.text.clear();
    EXPECT_EQ(ReadyPages(), 2);

    TestValue twoRows;
    // Index 32000 starts the second row, since script arrays number each row from a multiple of
    // 32000. A list of sprites must have a single row.
    for (int32_t index : {0, 32000}) {
        TestValue zero = Real(0);
        ScriptValue_SetIndexed(&twoRows, &zero, index);
    }
    EXPECT_EQ(CallReal("sprite_flush_multi", {Real(0)}), -1);
    EXPECT_TRUE(Logged("sprite_flush_multi: parameter should be array of sprite indices\n"));
    EXPECT_EQ(CallReal("sprite_flush_multi", {twoRows}), -1);
    EXPECT_TRUE(Logged("sprite_flush_multi: array parameter invalid\n"));
    // A refused argument flushes nothing, not even sprite 0, which both attempts contained.
    EXPECT_EQ(ReadyPages(), 2);

    TestValue vectorAndFirst;
    for (auto [index, sprite] : {std::pair{0, 2.0}, std::pair{1, 0.0}}) {
        TestValue value = Real(sprite);
        ScriptValue_SetIndexed(&vectorAndFirst, &value, index);
    }
    // The list form returns 0 even though one entry was refused, while sprite_prefetch on the same
    // vector sprite returned -1. Sprite 0 is still flushed and only its page goes.
    EXPECT_EQ(CallReal("sprite_flush_multi", {vectorAndFirst}), 0);
    EXPECT_TRUE(Logged("sprite_flush_multi: not supported for vector sprites (sprite id 2)\n"));
    EXPECT_FALSE(Ready(pageA));
    EXPECT_TRUE(Ready(pageB));
}

TEST_F(TexturePrefetch, GroupListsAreArraysEvenForAMissingGroup)
{
    // The textures come back as ids that texture_prefetch accepts, not as the page number 1
    // written in the file.
    EXPECT_EQ(Reals(Call("texturegroup_get_textures", {Str("grpB")})), (std::vector<double>{double(pageB)}));
    EXPECT_EQ(Reals(Call("texturegroup_get_sprites", {Str("grpA")})), (std::vector<double>{0, 1}));
    EXPECT_EQ(Reals(Call("texturegroup_get_tilesets", {Str("grpB")})), (std::vector<double>{0, 5}));
    EXPECT_EQ(Reals(Call("texturegroup_get_fonts", {Str("grpA")})), (std::vector<double>{3}));
    const TestValue missing = Call("texturegroup_get_sprites", {Str("grpNone")});
    // Needed because Reals gives an empty list for a non-array too.
    EXPECT_EQ(ScriptValue_Kind(&missing), VALUE_ARRAY);
    EXPECT_TRUE(Reals(missing).empty());

    const TestValue refused = Call("texturegroup_get_fonts", {});
    EXPECT_EQ(refused.real, -1);
    // Fatal, because the text is read through this pointer next. That check looks for a part of
    // the message, so words around it do not matter.
    ASSERT_NE(Error_GetLast(), nullptr);
    EXPECT_NE(std::string(Error_GetLast()->text).find("texturegroup_get_fonts() - needs the name of the texture group"),
              std::string::npos);
}

} // namespace
