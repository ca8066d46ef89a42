// The graphics group's draw-state, colour and texture builtins through the registry, on
// the recording device; the texture handles on a writer-made file's page entries.
#include "Files/Function/Function_Graphic.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Image.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Option/Options.h"
#include "Files/Run/Run.h"
#include "tests/Files/Runner/GameFileFixture.h"
#include "tests/support/BuiltinCalls.h"
#include "tests/support/BuiltinFixture.h"
#include "tests/support/RecordedVertices.h"
#include "tests/support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace function_graphic_test {

std::vector<double> Reals(const ScriptValue& value)
{
    std::vector<double> out;
    if (ScriptValue_Kind(&value) != VALUE_ARRAY || value.arr->rowCount < 1) return out;
    const ArrayRow& row = value.arr->rows[0];
    for (int32_t i = 0; i < row.length; i++) out.push_back(row.items[i].real);
    return out;
}

class GraphicBuiltins : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        ASSERT_TRUE(GR_D3D_Init(nullptr, 640, 480, 0));
        Function_RegisterGraphic();
        g_DrawColour = int32_t(0xFF000000);
        Recording_Clear();
    }
    void TearDown() override
    {
        Texture_FreeAll();
        Graphics_Shutdown();
        g_GraphicsState = GraphicsState();
        g_GPUState.Reset();
        g_DrawColour = int32_t(0xFF000000);
        g_DrawEventsEnabled = true;
        g_TextureGlobalScale = 1;
        Recording_Clear();
        BuiltinFixture::TearDown();
    }
};

TEST_F(GraphicBuiltins, AlphaAndColourShareTheColourWord)
{
    struct Case {
        double alpha;
        uint32_t byte;
    };
    for (const Case& c : {Case{0.999, 254}, Case{2, 255}, Case{-1, 0}, Case{0.5, 127}}) {
        Call("draw_set_alpha", {Real(c.alpha)});
        EXPECT_EQ(Graphics_GetAlphaByte(), c.byte) << c.alpha;
        EXPECT_EQ(CallReal("draw_get_alpha"), double(float(c.byte) / 255.0f)) << c.alpha;
    }
    Call("draw_set_colour", {Real(255)});
    EXPECT_EQ(uint32_t(g_DrawColour), 0x7F0000FFu);
    EXPECT_EQ(CallReal("draw_get_color"), 255);
    Call("draw_set_alpha", {Real(1)});
    EXPECT_EQ(uint32_t(g_DrawColour), 0xFF0000FFu) << "the colour keeps its word's top byte in step";
}

TEST_F(GraphicBuiltins, CirclePrecisionIsClampedToMultiplesOfFour)
{
    for (auto [given, stored] : {std::pair{30, 28}, {2, 4}, {100, 64}, {64, 64}, {7, 4}}) {
        Call("draw_set_circle_precision", {Real(given)});
        EXPECT_EQ(CallReal("draw_get_circle_precision"), stored) << given;
    }
}

TEST_F(GraphicBuiltins, ColourArithmetic)
{
    struct Case {
        const char* name;
        std::vector<double> args;
        double expected;
    };
    const Case cases[] = {
        {"make_colour", {300, 0, 0}, 300}, // the excess spills into green
        {"make_color_rgb", {0, 0, 255}, 16711680},
        {"make_colour_hsv", {85, 255, 255}, 0x00FF00},
        {"make_color_hsv", {0, 0, 300}, 0xFFFFFF}, // clamped to 255
        {"colour_get_red", {0x123456}, 0x56},
        {"color_get_green", {0x123456}, 0x34},
        {"colour_get_blue", {0x123456}, 0x12},
        {"colour_get_hue", {0x00FF00}, 85},
        {"colour_get_hue", {0xFF0000}, 170},
        {"color_get_saturation", {0x808080}, 0},
        {"colour_get_saturation", {0x0000FF}, 255},
        {"colour_get_value", {0x000080}, 128},
        {"merge_colour", {0x0000FF, 0xFF0000, 0.5}, 0x800080},
        {"merge_color", {0x0000FF, 0xFF0000, 0.0}, 0x0000FF},
    };
    for (const Case& c : cases) {
        std::vector<TestValue> args;
        for (double a : c.args) args.push_back(Real(a));
        EXPECT_DOUBLE_EQ(CallReal(c.name, args), c.expected) << c.name;
    }
}

TEST_F(GraphicBuiltins, BlendModesAndAlphaTestGoToTheRenderStates)
{
    Call("draw_set_blend_mode", {Real(1)});
    EXPECT_EQ(g_GPUState.GetRenderState(RS_DESTBLEND), 2u);
    Call("draw_set_blend_mode", {Real(7)});
    EXPECT_EQ(g_GPUState.GetRenderState(RS_SRCBLEND), 5u);
    EXPECT_EQ(g_GPUState.GetRenderState(RS_DESTBLEND), 6u);
    EXPECT_EQ(g_GPUState.GetRenderState(RS_DESTBLENDALPHA), 6u);
    Call("draw_set_blend_mode_ext", {Real(2), Real(4)});
    EXPECT_EQ(g_GPUState.GetRenderState(RS_SRCBLENDALPHA), 2u);
    EXPECT_EQ(g_GPUState.GetRenderState(RS_DESTBLEND), 4u);
    Call("draw_set_colour_write_enable", {Real(1), Real(0), Real(1), Real(0)});
    EXPECT_EQ(g_GPUState.GetRenderState(RS_COLORWRITEENABLE), 5u);
    Call("draw_set_alpha_test", {Real(1)});
    Call("draw_set_alpha_test_ref_value", {Real(40)});
    EXPECT_EQ(CallReal("draw_get_alpha_test"), 1);
    EXPECT_EQ(CallReal("draw_get_alpha_test_ref_value"), 40);
}

TEST_F(GraphicBuiltins, SwitchesAndClears)
{
    Call("draw_enable_drawevent", {Real(0)});
    EXPECT_FALSE(g_DrawEventsEnabled);
    Call("shader_enable_corner_id", {Real(1)});
    EXPECT_TRUE(Graphics_GetCornerId());
    Call("draw_set_swf_aa_level", {Real(3)});
    EXPECT_EQ(CallReal("draw_get_swf_aa_level"), 1.0);
    EXPECT_EQ(CallReal("draw_enable_skeleton_blendmodes", {Real(1)}), -1);
    EXPECT_EQ(CallReal("draw_get_enable_skeleton_blendmodes"), 1);

    Call("draw_clear", {Real(0x0000FF)});
    Call("draw_clear_alpha", {Real(0x00FF00), Real(0.25)});
    ASSERT_EQ(Recording().clears.size(), 2u);
    EXPECT_FLOAT_EQ(Recording().clears[0].rgba[3], 1.0f);
    EXPECT_FLOAT_EQ(Recording().clears[1].rgba[1], 1.0f);
    EXPECT_FLOAT_EQ(Recording().clears[1].rgba[3], 63.0f / 255);
}

TEST_F(GraphicBuiltins, AWrongArgumentCountIsReportedAndChangesNothing)
{
    Call("draw_set_alpha", {Real(0.5), Real(1)});
    EXPECT_TRUE(TakeReport("draw_set_alpha() - wrong number of arguments"));
    EXPECT_EQ(Graphics_GetAlphaByte(), 255u);
    Call("draw_set_alpha", {Real(0.5)});
    EXPECT_TRUE(NoReport());
}

TEST_F(GraphicBuiltins, TextureOptions)
{
    {
        RaisedErrors raised;
        Call("texture_global_scale", {Real(3)});
        EXPECT_EQ(raised.Take(),
                  "texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
        EXPECT_EQ(g_TextureGlobalScale, 3);
        Call("texture_global_scale", {Real(4)});
        EXPECT_EQ(raised.Take(), "");
        EXPECT_EQ(g_TextureGlobalScale, 4);
    }

    Call("texture_set_interpolation", {Real(0)});
    Recording_Clear();
    Call("texture_set_interpolation_ext", {Real(8), Real(1)});
    Call("texture_set_repeat_ext", {Real(-1), Real(1)});
    Graphics_FlushBatch();
    EXPECT_TRUE(Recording().samplerStates.empty()) << "stages outside 0-7 are ignored";
    EXPECT_FALSE(Graphics_GetInterpolation());
    Call("texture_set_interpolation_ext", {Real(0), Real(1)});
    Call("texture_set_repeat", {Real(1)});
    EXPECT_TRUE(Graphics_GetInterpolation());
    EXPECT_TRUE(Graphics_GetRepeat());

    EXPECT_EQ(Reals(Call("texture_get_uvs", {Real(-1)})), (std::vector<double>{0, 0, 1, 1, 0, 0, 1, 1}));
    EXPECT_EQ(CallReal("texture_exists", {Real(-1)}), 0);
    EXPECT_EQ(CallReal("texture_exists", {Real(g_GraphicsState.whiteTexture)}), 1);
    EXPECT_EQ(CallReal("texture_get_width", {Real(12345)}), 1.0);
}

TEST_F(GraphicBuiltins, MixedArraysHoldTextsWhereGiven)
{
    TestValue mixed;
    Graphics_ReturnMixedArray(&mixed, {{1.5, nullptr}, {0, "walk"}});
    ASSERT_EQ(ScriptValue_Kind(&mixed), VALUE_ARRAY);
    const ArrayRow& row = mixed.arr->rows[0];
    ASSERT_EQ(row.length, 2);
    EXPECT_EQ(row.items[0].real, 1.5);
    EXPECT_STREQ(ScriptValue_GetStringText(&row.items[1]), "walk");
}

TEST(GraphicRegistrar, FamiliesComeInTheGroupsOrderWithTheirSecondNames)
{
    Function_FreeAll();
    Function_RegisterGraphic();
    auto at = [](const char* name) {
        int32_t index = -1;
        EXPECT_TRUE(Function_Find(name, &index)) << name;
        return index;
    };
    auto record = [&](const char* name) {
        const char* found = nullptr;
        BuiltinFunction f = nullptr;
        int32_t count = -2;
        Function_GetByIndex(at(name), &found, &f, &count);
        return std::pair{f, count};
    };
    auto implementation = [&](const char* name) { return record(name).first; };
    EXPECT_EQ(at("draw_self"), 0);
    EXPECT_EQ(at("draw_set_colour"), at("collision_shape") + 1);
    EXPECT_EQ(at("draw_set_color"), at("draw_set_colour") + 1);
    EXPECT_LT(at("draw_get_alpha_test_ref_value"), at("shader_enable_corner_id"));
    EXPECT_LT(at("merge_color"), at("texture_get_uvs"));
    EXPECT_LT(at("texture_set_blending"), at("tile_add"));
    EXPECT_EQ(implementation("make_color_rgb"), implementation("make_colour"));
    EXPECT_EQ(implementation("color_get_hue"), implementation("colour_get_hue"));
    EXPECT_EQ(record("draw_set_colour_write_enable").second, 4);
    EXPECT_EQ(record("draw_get_colour").second, 0);
    Function_FreeAll();
}

// Page entries of a written file: a frame trimmed 3 pixels left and 1 on top.
class TextureHandles : public gamefile_test::GameFileTest {
protected:
    void SetUp() override
    {
        GameFileTest::SetUp();
        ASSERT_TRUE(GR_D3D_Init(nullptr, 640, 480, 0));
        datafile::DataFile df = datafile::DataFile::Textured();
        df.texturePages[0].width = 64;
        df.texturePages[0].height = 64;
        df.texturePages[0].pixels.assign(64 * 64 * 4, 0xFF);
        df.texturePageEntries[0] = {8, 4, 20, 30, 3, 1, 20, 30, 26, 32, 0};
        ASSERT_TRUE(Load(df));
        entry = reinterpret_cast<const CTexturePageEntry*>(GameFile_Base + GameFile_TexturePageEntryAt(0));
    }
    void TearDown() override
    {
        Texture_FreeAll();
        Graphics_Shutdown();
        g_GraphicsState = GraphicsState();
        g_GPUState.Reset();
        Recording_Clear();
        GameFileTest::TearDown();
    }
    const CTexturePageEntry* entry = nullptr;
};

TEST_F(TextureHandles, AnEntrysUVsHoldItsPlaceMarginAndShare)
{
    TestValue handle;
    Graphics_ReturnTextureHandle(&handle, Graphics_EntryHandle(entry));
    EXPECT_EQ(ScriptValue_Kind(&handle), VALUE_PTR);
    TestValue uvs = CallBuiltin("texture_get_uvs", {handle});
    const std::vector<double> v = Reals(uvs);
    ASSERT_EQ(v.size(), 8u);
    EXPECT_DOUBLE_EQ(v[0], double(8.0f / 64));
    EXPECT_DOUBLE_EQ(v[1], double(4.0f / 64));
    EXPECT_DOUBLE_EQ(v[2], double(28.0f / 64));
    EXPECT_DOUBLE_EQ(v[3], double(34.0f / 64));
    EXPECT_EQ(v[4], 3);
    EXPECT_EQ(v[5], 1);
    EXPECT_DOUBLE_EQ(v[6], 20.0 / 26);
    EXPECT_DOUBLE_EQ(v[7], 30.0 / 32);
    // Sizes and existence answer for texture ids only.
    EXPECT_EQ(CallBuiltin("texture_get_width", {handle}).real, 1.0);
    EXPECT_EQ(CallBuiltin("texture_exists", {handle}).real, 0);
    EXPECT_EQ(CallBuiltin("texture_exists", {Real(entry->texture)}).real, 1);
}

TEST_F(TextureHandles, APrimitiveListOnAnEntryMapsItsCoordinatesIntoTheFrame)
{
    VertexBuilder_StartFrame();
    Graphics_PrimitiveBegin(4, Graphics_EntryHandle(entry));
    Graphics_AddVertexTexture(0, 0, 0, 0);
    Graphics_AddVertexTexture(1, 0, 1, 0);
    Graphics_AddVertexTexture(0, 1, 0.5f, 1);
    Graphics_PrimitiveEnd();
    Graphics_FlushBatch();
    ASSERT_EQ(Recording().draws.size(), 1u);
    EXPECT_EQ(Recording().draws[0].texture, Texture_GetNative(entry->texture));
    const std::vector<DrawnVertex> v = VerticesOf(Recording().draws[0]);
    EXPECT_FLOAT_EQ(v[0].u, 8.0f / 64);
    EXPECT_FLOAT_EQ(v[1].u, 28.0f / 64);
    EXPECT_FLOAT_EQ(v[2].u, 18.0f / 64);
    EXPECT_FLOAT_EQ(v[2].v, 34.0f / 64);
}

} // namespace
