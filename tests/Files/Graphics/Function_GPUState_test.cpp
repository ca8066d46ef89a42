// The gpu_ builtins through the registry: render and sampler states of the shadow, the
// array forms, the count messages, and the whole state through a ds_map.
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Graphics/Function_3D.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Option/Options.h"
#include "Files/Runner/GameFile.h"
#include "Files/Support/DataStructures.h"
#include "tests/support/BuiltinFixture.h"
#include "tests/support/CapturedConsole.h"
#include "tests/support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace {

// Brings up the recording device and registers the version-2 builtins for each test. Setters write
// the shadow g_GPUState, which the tests read either directly or through the matching getter, so
// both directions of a conversion are covered.
class GPUStateBuiltins : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        ASSERT_TRUE(GR_D3D_Init(nullptr, 640, 480, 0));
        // The flag counts while Function_Register3D runs. Lowering it afterwards leaves the
        // version-2 names in the registry and the global as other suites expect it.
        g_Version2 = true;
        Function_Register3D();
        g_Version2 = false;
    }
    void TearDown() override
    {
        // The maps that tests obtain from gpu_get_state or DS_CreateMap are not destroyed by them,
        // so they are freed here. The globals are reset before the base fixture tears down.
        DS_FreeAll();
        Graphics_Shutdown();
        g_GraphicsState = GraphicsState();
        g_GPUState.Reset();
        g_DrawColour = int32_t(0xFF000000);
        Recording_Clear();
        BuiltinFixture::TearDown();
    }
    static uint32_t Render(int32_t id) { return g_GPUState.GetRenderState(id); }
};

TEST_F(GPUStateBuiltins, BlendModesReadBackOnlyWhenColourAndAlphaAgree)
{
    // Mode 7 has no factors of its own: it stores the same 5 and 6 as mode 0, and so reads back as
    // 0 and not 7.
    const struct {
        int32_t mode;
        uint32_t source, destination;
        double readBack;
    } cases[] = {{1, 5, 2, 1}, {2, 5, 4, 2}, {3, 1, 4, 3}, {7, 5, 6, 0}, {0, 5, 6, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(CallReal("gpu_set_blendmode", {Real(c.mode)}), -1);
        // The source is checked on the colour factor and the destination on the alpha factor, so a
        // setter that wrote just one of the two pairs would fail.
        EXPECT_EQ(Render(RS_SRCBLEND), c.source) << c.mode;
        EXPECT_EQ(Render(RS_DESTBLENDALPHA), c.destination) << c.mode;
        EXPECT_EQ(Render(RS_SEPARATEALPHABLENDENABLE), 0u);
        EXPECT_EQ(CallReal("gpu_get_blendmode"), c.readBack) << c.mode;
    }

    // Colour factors 5 and 6 alone would read back as mode 0, but the alpha pair 2 and 2 differs,
    // so the mode is -1. The plain ext getter still returns the colour pair.
    EXPECT_EQ(CallReal("gpu_set_blendmode_ext_sepalpha", {Real(5), Real(6), Real(2), Real(2)}), -1);
    EXPECT_EQ(CallReal("gpu_get_blendmode"), -1);
    EXPECT_EQ(ArrayReals(Call("gpu_get_blendmode_ext")), (std::vector<double>{5, 6}));
    EXPECT_EQ(ArrayReals(Call("gpu_get_blendmode_ext_sepalpha")), (std::vector<double>{5, 6, 2, 2}));
    EXPECT_EQ(Render(RS_SEPARATEALPHABLENDENABLE), 1u);
    EXPECT_EQ(CallReal("gpu_get_blendmode_srcalpha"), 2);
    EXPECT_TRUE(NoReport());
}

TEST_F(GPUStateBuiltins, ArrayFormsReadTheirFirstRow)
{
    // The third value is ignored, and the two used serve for both colour and alpha, giving 2, 3,
    // 2, 3.
    EXPECT_EQ(CallReal("gpu_set_blendmode_ext", {RowOf({2, 3, 9})}), -1);
    EXPECT_EQ(ArrayReals(Call("gpu_get_blendmode_ext_sepalpha")), (std::vector<double>{2, 3, 2, 3}));
    // Red is bit 0, so 1, 0, 1, 0 sets bits 0 and 2. The setter and getter use different
    // spellings, and both are registered.
    Call("gpu_set_colourwriteenable", {RowOf({1, 0, 1, 0})});
    EXPECT_EQ(Render(RS_COLORWRITEENABLE), 0b0101u);
    EXPECT_EQ(ArrayReals(Call("gpu_get_colorwriteenable")), (std::vector<double>{1, 0, 1, 0}));
    // The colour gains opaque alpha as in the legacy fog call, but the end keeps its fraction:
    // 20.5 is not cut to 20.
    Call("gpu_set_fog", {RowOf({1, 0x0000FF, 10, 20.5})});
    EXPECT_EQ(ArrayReals(Call("gpu_get_fog")), (std::vector<double>{1, double(0xFF0000FFu), 10, 20.5}));
    EXPECT_TRUE(NoReport());

    // Turning fog off keeps its colour and range.
    Call("gpu_set_fog", {Real(0), Real(0x00FF00), Real(1), Real(2)});
    EXPECT_EQ(ArrayReals(Call("gpu_get_fog")), (std::vector<double>{0, double(0xFF0000FFu), 10, 20.5}));

    // A row that is too short is refused everywhere here; the four-factor blend call also refuses
    // a row of five, although the two-factor one above took a row of three.
    const struct {
        const char* name;
        std::vector<TestValue> args;
        const char* report;
    } refused[] = {
        {"gpu_set_blendmode_ext", {RowOf({2})}, "gpu_set_blendmode_ext() - invalid array (must be 2 values)"},
        {"gpu_set_blendmode_ext", {Real(2)}, "gpu_set_blendmode_ext() - should be passed two parameters"},
        {"gpu_set_blendmode_ext_sepalpha", {RowOf({1, 2, 3, 4, 5})},
         "gpu_set_blendmode_ext_sepalpha() - invalid array (must be 4 values)"},
        {"gpu_set_colorwriteenable", {Real(1), Real(1)}, "gpu_set_colourwriteenable() - should be passed four parameters"},
        {"gpu_set_fog", {RowOf({1, 2, 3})}, "gpu_set_fog() - invalid array (must be 4 values)"},
        {"gpu_set_fog", {Real(1)}, "gpu_set_fog() - wrong number of parameters (parameters are (enable, color, start, end))"},
    };
    for (const auto& r : refused) {
        // A successful set returns -1 as well, so it is the report text that tells a refusal
        // apart.
        EXPECT_EQ(CallReal(r.name, r.args), -1) << r.report;
        EXPECT_TRUE(TakeReport(r.report)) << r.report;
    }
    // Still the 2 set by the first call of this test, so the refused blend calls wrote nothing.
    EXPECT_EQ(Render(RS_SRCBLEND), 2u);
}

TEST_F(GPUStateBuiltins, CountMessagesAreTheBuiltinsOwn)
{
    // Each row passes a wrong argument count. The name inside a message need not be the one
    // called: gpu_set_tex_filter_ext reports as gpu_set_texfilter_ext. The result can differ too,
    // 0 for the colour mask getter and -1 for the others.
    const struct {
        const char* name;
        int32_t argc;
        double result;
        const char* report;
    } cases[] = {
        {"gpu_set_zwriteenable", 0, -1,
         "gpu_set_zwriteenable() - wrong number of parameters (takes a single true\false parameter)"},
        {"gpu_set_alphatestref", 2, -1,
         "gpu_set_alphatestref() - wrong number of parameters (takes a single alpha value (0-255) parameter)"},
        {"gpu_set_tex_filter_ext", 1, -1,
         "gpu_set_texfilter_ext() - incorrect number of parameters, should be (stage,linear)"},
        {"gpu_get_blendmode", 1, -1, "gpu_get_blendmode() - shouldn't take any arguments"},
        {"gpu_get_colourwriteenable", 1, 0, "gpu_get_colorwriteenable_r() - shouldn't take any arguments"},
        {"gpu_get_tex_max_mip_ext", 0, -1, "gpu_get_texmaxmip_ext() - should take stage index"},
    };
    for (const auto& c : cases) {
        std::vector<TestValue> args(size_t(c.argc), Real(1));
        EXPECT_EQ(CallReal(c.name, args), c.result) << c.name;
        EXPECT_TRUE(TakeReport(c.report)) << c.name;
    }
}

TEST_F(GPUStateBuiltins, SamplerSettersReachEveryStageOrOne)
{
    // Repeat is stored inverted on the address state: argument 1 leaves 0 there, and the getter
    // turns it back into 1.
    Call("gpu_set_texrepeat", {Real(1)});
    for (int32_t stage = 0; stage < 8; stage++) EXPECT_EQ(g_GPUState.GetSamplerState(stage, SS_ADDRESSV), 0u);
    EXPECT_EQ(CallReal("gpu_get_tex_repeat"), 1);
    Call("gpu_set_tex_filter_ext", {Real(3), Real(1)});
    EXPECT_EQ(g_GPUState.GetSamplerState(3, SS_MINFILTER), 1u);
    // The neighbouring stage stays at 0, which shows that the ext form reached stage 3 only.
    EXPECT_EQ(g_GPUState.GetSamplerState(2, SS_MINFILTER), 0u);
    EXPECT_EQ(CallReal("gpu_get_texfilter_ext", {Real(3)}), 1);
    Call("gpu_set_tex_mip_bias_ext", {Real(2), Real(-0.5)});
    EXPECT_EQ(CallReal("gpu_get_tex_mip_bias_ext", {Real(2)}), -0.5);

    // Stage 9 is nothing: no message, the start result.
    Call("gpu_set_tex_filter_ext", {Real(9), Real(1)});
    EXPECT_EQ(CallReal("gpu_get_tex_filter_ext", {Real(9)}), 0);
    EXPECT_EQ(CallReal("gpu_get_tex_max_mip_ext", {Real(9)}), -1);
    EXPECT_TRUE(NoReport());

    // A valid value first, so that the check for 4 further down proves the refused values left it
    // alone.
    Call("gpu_set_tex_max_aniso", {Real(4)});
    CapturedConsole console(DebugConsole);
    // 0 and 17 sit just outside the range 1 to 16. Two calls for each value make the four console
    // lines, and stage 9 does not silence the message, so the value is checked whatever the stage.
    for (double aniso : {0.0, 17.0}) {
        Call("gpu_set_tex_max_aniso", {Real(aniso)});
        Call("gpu_set_tex_max_aniso_ext", {Real(9), Real(aniso)});
    }
    EXPECT_EQ(console.Count("gpu_set_tex_max_aniso() - value must be between 1 and 16"), 4);
    EXPECT_EQ(CallReal("gpu_get_tex_max_aniso"), 4);
    // 16 is the inclusive upper end, and reading it from stage 7 shows that the plain setter goes
    // as far as the last stage.
    Call("gpu_set_tex_max_aniso", {Real(16)});
    EXPECT_EQ(CallReal("gpu_get_tex_max_aniso_ext", {Real(7)}), 16);
    EXPECT_TRUE(NoReport());
}

TEST_F(GPUStateBuiltins, TheWholeStateGoesThroughAMapAndBack)
{
    Call("gpu_set_fog", {Real(1), Real(0x010203), Real(5), Real(6)});
    const int32_t map = int32_t(CallReal("gpu_get_state"));
    CDS_Map* state = DS_GetMap(map);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetCount(), 98);

    // Change every entry to a value its state would not hold at start.
    std::vector<std::pair<std::string, double>> changed;
    // The new values are gathered in a vector and written afterwards, so the map is not changed
    // while ForEach is walking it.
    state->ForEach([&](const DSMapEntry* entry) {
        changed.emplace_back(ScriptValue_GetStringText(&entry->key), entry->value.real + 3);
        return true;
    });
    for (const auto& [key, value] : changed) {
        TestValue k = Str(key.c_str()), v = Real(value);
        state->Set(&k, &v);
    }
    // With the shadow back at its start values, whatever the checks below find must have come out
    // of the map.
    g_GPUState.Reset();
    Recording_Clear();
    EXPECT_EQ(CallReal("gpu_set_state", {Real(map)}), -1);
    // Fog start was 5 and every entry was raised by 3, so the state word must hold the bits of
    // 8.0f. The colour is raised as a plain integer.
    EXPECT_EQ(Render(RS_FOGSTART), std::bit_cast<uint32_t>(8.0f));
    EXPECT_EQ(Render(RS_FOGCOLOR), 0xFF010203u + 3);
    for (const auto& [key, value] : changed) {
        bool found = false;
        for (const GPUStateName& row : g_GPURenderStateNames)
            if (key == row.key) {
                found = true;
                const uint32_t word = Render(row.id);
                // A non-zero kind marks a state whose word holds float bits; the other words are
                // compared as unsigned integers.
                EXPECT_EQ(row.kind ? double(std::bit_cast<float>(word)) : double(word), value) << key;
            }
        // Sampler keys are a row's name plus a stage digit, so rows match by prefix. One digit is
        // enough for stages 0 to 7, and found stops a second row from matching the same key.
        for (const GPUStateName& row : g_GPUSamplerStateNames)
            if (!found && key.rfind(row.key, 0) == 0) {
                found = true;
                const uint32_t word = g_GPUState.GetSamplerState(key.back() - '0', row.id);
                EXPECT_EQ(row.kind ? double(std::bit_cast<float>(word)) : double(word), value) << key;
            }
        EXPECT_TRUE(found) << key;
    }
}

TEST_F(GPUStateBuiltins, SamplerKeysTakeTheirStageFromTheDigitsAfterTheName)
{
    const int32_t map = int32_t(DS_CreateMap());
    CDS_Map* keys = DS_GetMap(map);
    // Linear filtering (1) is where every stage starts.
    keys->AddRealOrString("magfilter12", 0, nullptr);
    // No digits means stage 0. The magfilter12 key above names stage 12, which does not exist;
    // reading just its first digit would wrongly change stage 1.
    keys->AddRealOrString("magfilter", 0, nullptr);
    keys->AddRealOrString("maxaniso5", 4, nullptr);
    keys->AddRealOrString("nothing", 1, nullptr);
    // A key that is a number and not a string must be skipped without a report, just like the
    // unknown name.
    TestValue number = Real(7);
    keys->Add(&number, &number);
    g_GPUState.Reset();
    Call("gpu_set_state", {Real(map)});
    EXPECT_EQ(g_GPUState.GetSamplerState(0, SS_MAGFILTER), 0u);
    for (int32_t stage = 1; stage < 8; stage++) EXPECT_EQ(g_GPUState.GetSamplerState(stage, SS_MAGFILTER), 1u) << stage;
    EXPECT_EQ(g_GPUState.GetSamplerState(5, SS_MAXANISO), 4u);
    EXPECT_TRUE(NoReport());

    // Only one map was created in this test, so the next index has none behind it.
    Call("gpu_set_state", {Real(map + 1)});
    EXPECT_TRUE(TakeReport("gpu_set_state() - ds_map index is invalid"));
    Call("gpu_set_state");
    EXPECT_TRUE(TakeReport("gpu_set_state() - wrong number of arguments - should take ds_map"));
}

TEST_F(GPUStateBuiltins, PushAndPopKeepTheState)
{
    Call("gpu_set_cullmode", {Real(2)});
    Call("gpu_push_state");
    Call("gpu_set_cullmode", {Real(3)});
    // Reading 3 here proves the second set took effect, so the 2 below can only come from the pop.
    EXPECT_EQ(CallReal("gpu_get_cullmode"), 3);
    Call("gpu_pop_state");
    EXPECT_EQ(CallReal("gpu_get_cullmode"), 2);
}

} // namespace
