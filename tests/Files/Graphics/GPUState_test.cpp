/*
 * Drives the global `g_GPUState` and checks what reaches a recording device. The setters change
 * only the wanted values; `ApplyDirty`, or a flush, sends those that differ from what the device
 * was last given, and `Push` and `Pop` save and restore the wanted values. The state object and
 * the recording are shared, so a test that looks at one step's traffic first calls `ApplyDirty` to
 * level the two sides and `Recording_Clear` to drop what that sent.
 */
#include "Files/Debug/Console.h"
#include "Files/Graphics/GPUState.h"
#include "tests/support/DsValues.h"
#include "tests/support/RenderFixture.h"

#include <gtest/gtest.h>

namespace {

using GPUState = RenderTest;

TEST_F(GPUState, AStateSetBackToWhatTheDeviceHasIsCleanAndCausesNoFlush)
{
    Textured(PR_TRIANGLELIST, nullptr, 3);
    g_GPUState.SetRenderState(RS_ALPHABLENDENABLE, 0);
    EXPECT_TRUE(g_GPUState.AnyDirty());
    // The device already holds 1, so this brings wanted and applied back together. Dirtiness
    // follows from that comparison, not from the number of sets.
    g_GPUState.SetRenderState(RS_ALPHABLENDENABLE, 1);
    EXPECT_FALSE(g_GPUState.AnyDirty());
    Textured(PR_TRIANGLELIST, nullptr, 3);
    Graphics_FlushBatch();
    // Had either set flushed the batch, there would be two draws of 3 vertices instead of one of
    // 6.
    ASSERT_EQ(Recording().draws.size(), 1u);
    EXPECT_EQ(Recording().draws[0].count, 6);
    EXPECT_TRUE(Recording().renderStates.empty());
}

TEST_F(GPUState, TheFirstApplyAfterAResetSendsAllStatesInOrder)
{
    g_GPUState.Reset();
    g_GPUState.ApplyDirty();
    const RecordingDevice& device = Recording();
    ASSERT_EQ(device.renderStates.size(), 36u);
    for (int32_t id = 0; id < 36; id++) EXPECT_EQ(device.renderStates[size_t(id)].first, id);
    EXPECT_EQ(device.renderStates[RS_COLORWRITEENABLE].second, 15u);
    EXPECT_EQ(device.renderStates[RS_STENCILMASK].second, 0xFFFFFFFFu);
    ASSERT_EQ(device.samplerStates.size(), 80u);
    // 8 stages of 10 states, stage by stage: entry 27 is stage 2, state 7. Stage 0 fills the first
    // ten entries, so the SS_ constants below index it directly.
    for (uint32_t bit = 0; bit < 80; bit++) {
        EXPECT_EQ(device.samplerStates[bit][0], bit / 10);
        EXPECT_EQ(device.samplerStates[bit][1], bit % 10);
    }
    EXPECT_EQ(device.samplerStates[SS_MAXANISO][2], 16u);
    EXPECT_EQ(device.samplerStates[SS_MIPENABLE][2], 2u);
    EXPECT_FALSE(g_GPUState.AnyDirty());

    Recording_Clear();
    g_GPUState.ApplyDirty();
    EXPECT_TRUE(Recording().renderStates.empty());
}

TEST_F(GPUState, SamplersOfTheLastStagesReachTheDeviceToo)
{
    g_GPUState.SetSamplerState(6, SS_MIPFILTER, 2);
    g_GPUState.SetSamplerState(7, SS_MAXANISO, 4);
    g_GPUState.SetSamplerState(8, SS_MAGFILTER, 0); // no stage 8
    g_GPUState.SetSamplerState(0, 10, 0);           // no state 10
    // 36 is one past the last render state and 8 one past the last stage; reads out of range give
    // 0.
    EXPECT_EQ(g_GPUState.GetRenderState(36), 0u);
    EXPECT_EQ(g_GPUState.GetSamplerState(8, 0), 0u);
    g_GPUState.ApplyDirty();
    const std::vector<std::array<uint32_t, 3>> expected = {{6, SS_MIPFILTER, 2}, {7, SS_MAXANISO, 4}};
    EXPECT_EQ(Recording().samplerStates, expected);
    EXPECT_EQ(g_GPUState.GetAppliedSamplerState(7, SS_MAXANISO), 4u);
}

TEST_F(GPUState, ForceApplySendsEveryRenderStateAndStageZero)
{
    g_GPUState.SetSamplerState(3, SS_MIPFILTER, 2);
    g_GPUState.ForceApply();
    EXPECT_EQ(Recording().renderStates.size(), 36u);
    // The ten samplers of stage 0, sent whether dirty or not, plus the one changed on stage 3.
    ASSERT_EQ(Recording().samplerStates.size(), 11u);
    EXPECT_EQ(Recording().samplerStates.back()[0], 3u); // the dirty sampler of stage 3 as well
}

TEST_F(GPUState, The33rdPushIsRefusedAndTheStackKept)
{
    CapturedConsole console(DebugConsole);
    for (uint32_t i = 0; i < 32; i++) {
        g_GPUState.SetRenderState(RS_ALPHAREF, i);
        g_GPUState.Push();
    }
    g_GPUState.SetRenderState(RS_ALPHAREF, 99);
    g_GPUState.Push();
    EXPECT_EQ(console.text, "GPU state stack has run out of space\n");
    EXPECT_EQ(g_GPUState.Depth(), 32);
    // The test runs before the decrement, so the body sees 31 down to 0. The first pop gives 31
    // and not 99, because the refused push saved nothing.
    for (uint32_t i = 32; i-- > 0;) {
        g_GPUState.Pop();
        EXPECT_EQ(g_GPUState.GetRenderState(RS_ALPHAREF), i);
    }
}

TEST_F(GPUState, PoppingBelowTheBottomLogsAndRestoresOnlyWhatAPushSaved)
{
    CapturedConsole console(DebugConsole);
    g_GPUState.Reset();
    g_GPUState.SetRenderState(RS_CULLMODE, 2);
    g_GPUState.Pop();
    EXPECT_EQ(console.text, "Attempting to drop below bottom of GPU state stack\n");
    // Nothing pushed since the reset: nothing restored, colour writes stay on.
    EXPECT_EQ(g_GPUState.GetRenderState(RS_CULLMODE), 2u);
    EXPECT_EQ(g_GPUState.GetRenderState(RS_COLORWRITEENABLE), 15u);

    g_GPUState.Push(); // saves cull mode 2 in entry 0
    g_GPUState.SetRenderState(RS_CULLMODE, 1);
    g_GPUState.Pop();
    EXPECT_EQ(g_GPUState.GetRenderState(RS_CULLMODE), 2u);
    g_GPUState.SetRenderState(RS_CULLMODE, 0);
    g_GPUState.Pop(); // below the bottom: entry 0 again
    EXPECT_EQ(g_GPUState.Depth(), 0);
    EXPECT_EQ(g_GPUState.GetRenderState(RS_CULLMODE), 2u);
}

TEST_F(GPUState, APopMarksOnlyTheStatesItChanges)
{
    // Levels the device with the wanted values, so that the later traffic comes from the pop
    // alone.
    g_GPUState.ApplyDirty();
    g_GPUState.Push();
    g_GPUState.SetRenderState(RS_ZWRITEENABLE, 0);
    g_GPUState.SetSamplerState(2, SS_MINFILTER, 1);
    g_GPUState.ApplyDirty();
    Recording_Clear();
    g_GPUState.Pop();
    g_GPUState.ApplyDirty();
    const std::vector<std::pair<int32_t, uint32_t>> render = {{RS_ZWRITEENABLE, 1}};
    const std::vector<std::array<uint32_t, 3>> samplers = {{2, SS_MINFILTER, 0}};
    EXPECT_EQ(Recording().renderStates, render);
    EXPECT_EQ(Recording().samplerStates, samplers);
}

} // namespace
