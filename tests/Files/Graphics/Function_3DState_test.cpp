// The legacy 3D switches and the light builtins on the recording device: 3D mode and the
// depth test, the 2D depth, the render states the switches set, fog, both light tables,
// the user shaders' copy, and the groups the version-2 flag registers.
#include "Files/Debug/DebugLink.h"
#include "Files/Graphics/Lights.h"
#include "Files/Graphics_API/WinMetro/StateManager.h"
#include "tests/Files/Graphics/Legacy3DFixture.h"

namespace {

// The empty subclass only gives the suite its own name. Its tests call builtins by name and then
// read the shared state or the recording device, so they check more than the returned number.
class State3D : public Legacy3DBuiltins {};

TEST_F(State3D, ThreeDModeTurnsTheDepthTestWithTheHiddenFlag)
{
    // The hidden flag is remembered outside 3D mode and takes effect when d3d_start runs.
    Call("d3d_set_hidden", {Bool(1)});
    EXPECT_EQ(g_GPUState.GetRenderState(RS_ZTESTENABLE), 0u) << "not in 3D mode yet";
    Primitive(PR_POINTLIST, 1);
    EXPECT_EQ(CallReal("d3d_start"), 1);
    EXPECT_EQ(Recording().draws.size(), 1u) << "the pending batch was drawn";
    EXPECT_EQ(g_GPUState.GetRenderState(RS_ZTESTENABLE), 1u);
    // Left pending on purpose: a flush by the second d3d_start would show as another draw, so a
    // count still at 1 proves there was none.
    Primitive(PR_POINTLIST, 1);
    Call("d3d_start");
    EXPECT_EQ(Recording().draws.size(), 1u) << "already in 3D mode: nothing flushed";
    EXPECT_EQ(CallReal("d3d_end"), 1);
    // The hidden flag is still set here, so leaving 3D mode is what turns the depth test off.
    EXPECT_EQ(g_GPUState.GetRenderState(RS_ZTESTENABLE), 0u);
    EXPECT_FALSE(g_GraphicsState.perspective);
}

TEST_F(State3D, TheDepthIsHeldWithinSixteenThousandInThreeDModeAndZeroOutside)
{
    Call("d3d_set_depth", {Real(20000)});
    EXPECT_EQ(g_GraphicsState.depth, 0);
    Call("d3d_start");
    Call("d3d_set_depth", {Real(20000)});
    // 20000 is cut to the limit of 16000. The -123.5 below is in range and exact in a float, so
    // EXPECT_EQ can compare it.
    EXPECT_EQ(g_GraphicsState.depth, 16000);
    Call("d3d_set_depth", {Real(-123.5)});
    EXPECT_EQ(g_GraphicsState.depth, -123.5f);
}

TEST_F(State3D, SwitchesSetTheirRenderStates)
{
    // The stored value is not always the argument: shading gives 2 for on and 1 for off, culling 2
    // and 0. The last two rows reach the same render state under two names.
    const struct {
        const char* builtin;
        double argument;
        int32_t state;
        uint32_t value;
    } cases[] = {
        {"d3d_set_shading", 1, RS_SHADEMODE, 2},     {"d3d_set_shading", 0, RS_SHADEMODE, 1},
        {"d3d_set_culling", 1, RS_CULLMODE, 2},      {"d3d_set_culling", 0, RS_CULLMODE, 0},
        {"d3d_set_zwriteenable", 0, RS_ZWRITEENABLE, 0}, {"d3d_set_lighting", 1, RS_LIGHTING, 1},
        {"Zobo_EnableAlphaBlend", 0, RS_ALPHABLENDENABLE, 0}, {"draw_enable_alphablend", 1, RS_ALPHABLENDENABLE, 1},
    };
    for (const auto& c : cases) {
        Call(c.builtin, {Real(c.argument)});
        EXPECT_EQ(g_GPUState.GetRenderState(c.state), c.value) << c.builtin << " " << c.argument;
    }
    // Reads 1 because the d3d_set_lighting row of the loop above left lighting on.
    EXPECT_EQ(CallReal("draw_get_lighting"), 1);
    Call("d3d_set_perspective", {Bool(0)});
    EXPECT_FALSE(g_GraphicsState.perspective);

    // The colour gains an opaque alpha byte, 0x00FF00 becoming 0xFF00FF00, and the fractional end
    // 300.7 is cut to 300.
    Call("d3d_set_fog", {Bool(1), Real(0x00FF00), Real(10), Real(300.7)});
    EXPECT_TRUE(g_GraphicsState.fogEnabled);
    EXPECT_EQ(g_GraphicsState.fogColour, 0xFF00FF00u);
    EXPECT_EQ(g_GraphicsState.fogStart, 10);
    EXPECT_EQ(g_GraphicsState.fogEnd, 300);
    EXPECT_EQ(g_GPUState.GetRenderState(RS_FOGENABLE), 1u);
}

TEST_F(State3D, ADirectionalLightIsStoredNegatedInFrontAndAsGivenOnTheDevice)
{
    EXPECT_EQ(CallReal("draw_light_get_ambient"), 4294967295.0) << "before any definition";
    // Cleared so that the lighting bit tested below can only come from the calls that follow.
    Recording().dirtyMarks = 0;
    // (0, 0, 2) is scaled to length 1, giving (0, 0, 1) on the device and (0, 0, -1) in the front
    // table. draw_light_get returns the enabled flag, a point flag, three coordinates, the range
    // (1 for a direction) and the colour with opaque alpha.
    Call("d3d_light_define_direction", {Real(2), Real(0), Real(0), Real(2), Real(0x204080)});
    EXPECT_EQ(ArrayReals(Call("draw_light_get", {Real(2)})),
              (std::vector<double>{0, 0, 0, 0, -1, 1, double(0xFF204080u)}));
    const LightDevice& device = g_Lights.device[2];
    EXPECT_EQ(device.kind, LIGHT_DIRECTIONAL);
    EXPECT_EQ(device.z, 1);
    EXPECT_FALSE(device.enabled) << "defining enables nothing";
    EXPECT_TRUE(Recording().dirtyMarks & STATE_DIRTY_LIGHTING);

    Call("d3d_light_enable", {Real(2), Bool(1)});
    // Defining light 5 must leave light 2 enabled. A point's position keeps its signs, unlike a
    // direction.
    Call("draw_light_define_point", {Real(5), Real(1), Real(2), Real(3), Real(100), Real(0xFF)});
    EXPECT_EQ(ArrayReals(Call("draw_light_get", {Real(2)}))[0], 1);
    EXPECT_EQ(ArrayReals(Call("draw_light_get", {Real(5)})), (std::vector<double>{0, 1, 1, 2, 3, 100, double(0xFF0000FFu)}));
    EXPECT_EQ(ArrayReals(Call("draw_light_get", {Real(7)})), (std::vector<double>{0, 0, 0, 0, 0, 0, 0})) << "never defined";

    // A direction of no length points nowhere rather than at NaN.
    Call("d3d_light_define_direction", {Real(3), Real(0), Real(0), Real(0), Real(0xFFFFFF)});
    EXPECT_EQ(ArrayReals(Call("draw_light_get", {Real(3)})),
              (std::vector<double>{0, 0, 0, 0, 0, 1, double(0xFFFFFFFFu)}));
    EXPECT_EQ(g_Lights.device[3].x, 0);
    EXPECT_TRUE(NoReport());
}

TEST_F(State3D, LightIndicesOutsideZeroToSevenAreRefused)
{
    const LightTables before = g_Lights;
    // Indices 8 and -1 lie just past either end, and the other arguments are usable, so the index
    // alone gets each call refused.
    const struct {
        const char* builtin;
        std::vector<TestValue> args;
    } cases[] = {
        {"draw_light_define_point", {Real(8), Real(1), Real(2), Real(3), Real(100), Real(0xFF)}},
        {"d3d_light_define_direction", {Real(-1), Real(1), Real(0), Real(0), Real(0xFF)}},
        {"d3d_light_enable", {Real(8), Bool(1)}},
    };
    for (const auto& c : cases) {
        Call(c.builtin, c.args);
        EXPECT_TRUE(TakeReport("Light index out of range - must be between 0 and 7 (inclusive)")) << c.builtin;
    }
    EXPECT_EQ(std::memcmp(&before.front, &g_Lights.front, sizeof before.front), 0) << "nothing changed";
    Call("draw_light_get", {Real(8)});
    EXPECT_TRUE(TakeReport("draw_light_get() - light index out of range"));
    Call("draw_light_get");
    EXPECT_TRUE(TakeReport("draw_light_get() - wrong number of arguments - should take light index"));
}

TEST_F(State3D, UserShadersGetTheFrontTableWithDisabledLightsBlack)
{
    // Red is the lowest byte: 0x80402010 splits into red 16, green 32, blue 64 and alpha 128, each
    // divided by 255 in the shader table.
    Call("d3d_light_define_ambient", {Real(0x80402010)});
    EXPECT_EQ(CallReal("draw_light_get_ambient"), double(0x80402010u));
    // Light 0 is defined but not enabled: its direction is still copied, negated to -1, while its
    // colour goes out as black.
    Call("d3d_light_define_direction", {Real(0), Real(1), Real(0), Real(0), Real(0xFFFFFF)});
    Call("d3d_light_define_point", {Real(1), Real(4), Real(5), Real(6), Real(50), Real(0xFFFFFF)});
    Call("d3d_light_enable", {Real(1), Bool(1)});
    Call("d3d_set_lighting", {Bool(1)});
    ShaderLightTable table;
    Graphics_GetShaderLights(&table);
    EXPECT_EQ(table.direction[0][0], -1);
    EXPECT_EQ(table.colour[0][0], 0) << "light 0 is not enabled";
    EXPECT_EQ(table.posRange[1][3], 50);
    EXPECT_EQ(table.colour[1][3], 1);
    EXPECT_FLOAT_EQ(table.ambient[0], 16 / 255.0f);
    EXPECT_FLOAT_EQ(table.ambient[3], 128 / 255.0f) << "the alpha byte too";
    EXPECT_EQ(table.lightingEnabled, 1);
    // The device's ambient colour is opaque.
    EXPECT_FLOAT_EQ(g_Lights.deviceAmbient[2], 64 / 255.0f);
    EXPECT_EQ(g_Lights.deviceAmbient[3], 1);
}

TEST_F(State3D, TheTextureFlushTellsTheDebuggerWithVersionTwoData)
{
    // Drops messages left by earlier work, so the empty check below covers this flush alone.
    Debug_TakeMessages();
    Call("draw_texture_flush");
    EXPECT_TRUE(Debug_TakeMessages().empty());
    g_Version2 = true;
    Call("draw_texture_flush");
    const std::vector<DebugMessage> messages = Debug_TakeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].category, 4);
    EXPECT_EQ(messages[0].text, "Flushed all textures");
    Debug_Quiet = true;
    Call("draw_texture_flush");
    // Put back at once, since the flag is global and would mute later tests.
    Debug_Quiet = false;
    EXPECT_TRUE(Debug_TakeMessages().empty());
}

TEST(Register3DGroups, TheLegacyNamesOnlyWithoutTheVersionTwoFlag)
{
    for (bool version2 : {false, true}) {
        // Emptied for each pass, otherwise the legacy names of the first pass would still be found
        // in the second.
        Function_FreeAll();
        g_Version2 = version2;
        Function_Register3D();
        int32_t index;
        for (const char* name : {"d3d_start", "d3d_set_fog", "d3d_vertex_normal_texture_colour", "d3d_draw_floor",
                                 "d3d_model_load_buffer", "d3d_light_define_ambient", "Zobo_EnableAlphaBlend"})
            EXPECT_EQ(Function_Find(name, &index), !version2) << name;
        for (const char* name : {"draw_light_get", "draw_get_lighting", "draw_light_define_point", "draw_set_lighting"})
            EXPECT_EQ(Function_Find(name, &index), version2) << name;
        EXPECT_TRUE(Function_Find("draw_texture_flush", &index));
    }
    // Both globals outlive the test, and registering with the version-2 flag changes the draw
    // colour as well, so it goes back to opaque black.
    Function_FreeAll();
    g_Version2 = false;
    g_DrawColour = int32_t(0xFF000000);
}

} // namespace
