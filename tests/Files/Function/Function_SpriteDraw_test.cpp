// Sprite and background drawing builtins on a writer-made file: which frame each form
// draws (by the texture coordinates of the recorded quad), the typed entries, the
// refusals by kind and the missing-resource reports.
#include "Files/Animation/Skeleton.h"
#include "Files/Background/Background.h"
#include "Files/Code/Function.h"
#include "Files/Function/Function_SpriteDraw.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/RoomTable.h"
#include "Files/Runner/Exit.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/LoadGame.h"
#include "Files/Sprite/Sprite.h"
#include "Host/Dialog/Dialog.h"
#include "support/ResourceRenderFixture.h"
#include "support/RecordedVertices.h"
#include "tools/datafile/DataFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace function_sprite_draw_test {

using datafile::DataFile;

// Builds a 16 by 16 sprite record whose right and bottom edges are inclusive, hence 15. The frame
// numbers index the page entries that Load adds. A kind of 0 leaves a plain sprite, while any
// other value also marks it extended and gives it a body.
datafile::Sprite Entry(const char* name, std::vector<int32_t> frames, int32_t kind = 0)
{
    datafile::Sprite s;
    s.name = name;
    s.width = s.height = 16;
    s.right = s.bottom = 15;
    s.frames = std::move(frames);
    if (kind) {
        s.extended = true;
        s.kind = kind;
        // Vector data with nothing in it; a skeleton body of a version that none reads.
        if (kind == 1) s.vector = datafile::VectorData{};
        s.body = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    }
    return s;
}

class SpriteDrawing : public ResourceRenderFixture {
protected:
    // A 64 x 16 page of four 16 x 16 frames; sprite 0 has four frames, sprite 1 three,
    // sprite 2 is a vector sprite, sprite 3 a skeleton; background 0 shows frame 1.
    void Load(uint32_t major)
    {
        DataFile df = DataFile::Minimal();
        df.header.majorVersion = major;
        datafile::TexturePage page;
        page.width = 64;
        page.height = 16;
        df.texturePages = {page};
        // Entry i starts at x = 16 * i on the 64 wide page, so frame i covers u from i / 4 to (i +
        // 1) / 4. DrawnFrame decodes frames from exactly this layout, so the two have to change
        // together.
        for (int16_t i = 0; i < 4; i++)
            df.texturePageEntries.push_back({int16_t(16 * i), 0, 16, 16, 0, 0, 16, 16, 16, 16, 0});
        df.sprites = {Entry("sprFour", {0, 1, 2, 3}), Entry("sprThree", {0, 1, 2}), Entry("sprVector", {}, 1),
                      Entry("sprBones", {}, 2)};
        datafile::Background b;
        b.name = "bgOne";
        b.pageEntry = 1;
        b.tileSetVersion = 1;
        df.backgrounds = {b};
        df.AddTextureChunks();
        df.chunkOrder.insert(df.chunkOrder.begin() + 2, {"SPRT", "BGND"});
        // The bytes are kept in the fixture rather than in a local, so the buffer handed to the
        // two passes stays allocated for the whole test.
        data = df.WriteToBytes();
        Function_Add("show_debug_message", [](ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}, 1);
        ASSERT_TRUE(GameFile_PreScan(data.data(), uint32_t(data.size())) &&
                    GameFile_ProcessChunks(data.data(), uint32_t(data.size())));
    }
    // Looks the builtin up by name and calls it with self as the instance and no other. The result
    // is dropped, since the tests judge a call by what it recorded or reported. A failed lookup
    // ends only this helper, not the test that called it.
    void CallAs(CInstance* self, const char* name, std::vector<TestValue> args)
    {
        int32_t index = -1;
        ASSERT_TRUE(Function_Find(name, &index)) << name;
        std::vector<ScriptValue*> pointers;
        // Taken by reference so that the pointers lead into args itself. A loop copy would leave
        // them dangling, and args must not grow after this.
        for (TestValue& arg : args) pointers.push_back(&arg);
        TestValue result;
        Function_CallByIndex(self, nullptr, &result, int32_t(args.size()), index, pointers.data());
    }
    // The frame the draws since the last call showed (by the smallest u), -1 for none.
    int32_t DrawnFrame()
    {
        // Quads still waiting in the batch are not in the recording yet, so they are flushed
        // before it is read.
        Graphics_FlushBatch();
        // Texture coordinates end at 1, so a 2 that survives the loops means no vertex was drawn.
        float u = 2;
        for (const RecordedDraw& draw : Recording().draws)
            for (const DrawnVertex& v : VerticesOf(draw)) u = std::min(u, v.u);
        Recording_Clear();
        // The left edge of frame 2 is u = 0.5, and 0.5 * 4 + 0.5 truncates to 2. The added half
        // rounds to the nearest frame, so a slightly inset or inexact edge still decodes
        // correctly.
        return u > 1 ? -1 : int32_t(u * 4 + 0.5f);
    }

    std::vector<uint8_t> data;
};

TEST_F(SpriteDrawing, EachFormDrawsTheFrameItSelects)
{
    Load(1);
    CInstance self(0, 100001, 0);
    // The fraction tells rounding down from rounding to nearest: 2.7 must give frame 2, not 3.
    self.m_imageIndex = 2.7f;
    // The corners of a 20 by 20 square as x, y pairs, going round from the top left so that the
    // quad does not cross itself.
    const float corners[] = {10, 10, 30, 10, 30, 30, 10, 30};
    struct Case {
        const char* what;
        std::function<void()> draw;
        int32_t frame;
    } cases[] = {
        {"sub-image -1 takes image_index rounded down",
         [&] { CallAs(&self, "draw_sprite", {Real(0), Real(-1), Real(20), Real(20)}); }, 2},
        {"the typed entry does the same", [&] { Direct_draw_sprite(&self, 0, -1, 20, 20); }, 2},
        {"the typed ext entry too",
         [&] { Direct_draw_sprite_ext(&self, 0, -1, 20, 20, 1, 1, 0, 0xFFFFFF, 1); }, 2},
        {"7 on three frames wraps to 1", [&] { CallAs(&self, "draw_sprite", {Real(1), Real(7), Real(20), Real(20)}); },
         1},
        {"draw_sprite_pos with -1 wraps to the last frame",
         [&] {
             // Sprite and sub-image come first, then the eight corner numbers and the alpha,
             // eleven arguments in all.
             std::vector<TestValue> args = {Real(1), Real(-1)};
             for (float c : corners) args.push_back(Real(c));
             args.push_back(Real(1));
             CallAs(&self, "draw_sprite_pos", args);
         },
         2},
        {"draw_self draws image_index", [&] {
             // draw_self takes no arguments and finds its sprite through the instance, so the
             // index has to be set before the call.
             self.m_spriteIndex = 0;
             CallAs(&self, "draw_self", {});
         },
         2},
        {"draw_background draws the background's page", [&] { CallAs(&self, "draw_background", {Real(0), Real(0), Real(0)}); },
         1},
        {"draw_background_stretched of height 0 draws nothing",
         [&] { CallAs(&self, "draw_background_stretched", {Real(0), Real(0), Real(0), Real(9), Real(0)}); }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Leftovers of the case before would lower the smallest u and give a wrong frame, so each
        // case starts with an empty recording.
        Recording_Clear();
        c.draw();
        EXPECT_EQ(DrawnFrame(), c.frame);
        EXPECT_TRUE(NoReport());
    }
    // Once the draws are done, no instance may remain set as the drawing one. The instance here is
    // a local, so a pointer left behind would dangle.
    EXPECT_EQ(Graphics_DrawingInstance, nullptr);
}

TEST_F(SpriteDrawing, VersionTwoBackgroundsAreSpritesDrawnFromFrameZero)
{
    Load(2);
    // Index 1 is valid only as a sprite, because Load adds a single background. Frame 0 has u = 0,
    // whereas the page of bgOne would decode as 1.
    CallAs(nullptr, "draw_background", {Real(1), Real(20), Real(20)});
    EXPECT_EQ(DrawnFrame(), 0);
    // A vector sprite is drawn as one, not refused.
    CallAs(nullptr, "draw_background_part", {Real(2), Real(0), Real(0), Real(4), Real(4), Real(0), Real(0)});
    EXPECT_TRUE(NoReport());
    CallAs(nullptr, "draw_background", {Real(9), Real(0), Real(0)});
    EXPECT_TRUE(TakeReport("Trying to draw non-existing background."));
}

TEST_F(SpriteDrawing, RefusalsAndMissingResources)
{
    Load(2);
    CInstance self(0, 100001, 0);
    // With no sprite on the instance, the draw_self case below has to report a missing one.
    self.m_spriteIndex = -1;
    const std::vector<TestValue> part = {Real(0), Real(0), Real(0), Real(4), Real(4), Real(0), Real(0), Real(0)};
    // The list is taken by value, so replacing the first argument leaves part, general and pos
    // unchanged for the next case.
    auto with = [&](double sprite, std::vector<TestValue> args) {
        args[0] = Real(sprite);
        return args;
    };
    std::vector<TestValue> general(16, Real(1));
    std::vector<TestValue> pos(11, Real(1));
    struct Case {
        const char* builtin;
        std::vector<TestValue> args;
        const char* report;
    } cases[] = {
        {"draw_sprite_part", with(2, part), "draw_sprite_part: not supported for vector sprites"},
        {"draw_sprite_part", with(3, part), "draw_sprite_part: not supported for skeleton based sprites"},
        {"draw_sprite_general", with(2, general), "draw_sprite_general: not supported for vector sprites"},
        {"draw_sprite_pos", with(3, pos), "draw_sprite_pos: not supported for skeleton based sprites"},
        {"draw_sprite_pos", with(9, pos), "Trying to draw non-existing sprite."},
        {"draw_self", {}, "Trying to draw non-existing sprite."},
        {"draw_shape", std::vector<TestValue>(12, Real(9)), "Trying to draw non-existing sprite."},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.report);
        CallAs(&self, c.builtin, c.args);
        EXPECT_TRUE(TakeReport(c.report));
        // A report alone is not enough: a refused call must not have queued a quad either.
        EXPECT_EQ(DrawnFrame(), -1);
    }
    // The typed entry announces a missing sprite as a raised error with its own wording, so it is
    // checked through raised and not through TakeReport.
    Direct_draw_sprite(&self, 9, 0, 0, 0);
    EXPECT_EQ(raised.Take(), "Unable to render sprite 9\n");
}

} // namespace
