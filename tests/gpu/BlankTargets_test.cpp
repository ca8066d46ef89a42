// Render targets known to be blank (every texel transparent black): the draws that cannot
// change a pixel are left out, and every way of writing into a target ends the knowledge.
#include "tests/gpu/GpuFixture.h"

#include <functional>
#include <vector>

namespace blank_targets_test {

constexpr uint32_t kBackground = Colour(40, 90, 160);
const Rgba kBackgroundPixel = {40, 90, 160, 255};

class BlankTargets : public GpuTest {
protected:
    // A layer of the screen's size, blank as made, and the screen filled under it.
    void SetUp() override
    {
        GpuTest::SetUp();
        if (IsSkipped()) return;
        Graphics_SetInterpolation(false);
        ColourQuad(0, 0, kSide, kSide, kBackground);
        m_layer = PushSurface();
        D3DTarget_Pop();
    }

    // The layer over the whole screen; true when the draw was left out.
    bool DrawLayer()
    {
        const int32_t before = g_GraphicsFrameStats.leftOut;
        TexturedQuad(0, 0, kSide, kSide, m_layer);
        return g_GraphicsFrameStats.leftOut > before;
    }

    // Draws `write` into the layer as its current target.
    template <class F>
    void IntoLayer(F write)
    {
        ASSERT_TRUE(D3DTarget_Push());
        D3DTarget_Set(0, m_layer);
        write();
        Graphics_FlushBatch();
        D3DTarget_Pop();
    }

    static void ClearTarget(uint32_t rgba)
    {
        Graphics_SetViewport(0, 0, kSide, kSide);
        GR_D3D_Clear(rgba, 1, CLEAR_COLOUR);
    }

    CD3DTexture* m_layer = nullptr;
};

TEST_F(BlankTargets, AnEmptyLayerKeepsTheScreenUnderEveryBlendThatKeepsTheDestination)
{
    const struct {
        const char* name;
        uint32_t source, destination;
    } blends[] = {{"normal", 5, 6}, {"add", 5, 2}, {"max", 5, 4}, {"subtract", 1, 4}};
    for (const auto& blend : blends) {
        Graphics_SetBlendModeExt(blend.source, blend.destination);
        EXPECT_TRUE(DrawLayer()) << blend.name;
        EXPECT_TRUE(Near(ScreenPixel(8, 8), kBackgroundPixel, 0)) << blend.name;
    }
}

TEST_F(BlankTargets, ALayerDrawsOnceAnythingIsWrittenIntoIt)
{
    const uint32_t red = Colour(255, 0, 0);
    const std::vector<uint8_t> pixels(kSide * kSide * 4, 0xFF);
    const struct {
        const char* name;
        std::function<void()> write;
        Rgba shown;
    } writes[] = {
        {"a draw", [&] { ColourQuad(0, 0, kSide, kSide, red); }, {255, 0, 0, 255}},
        {"a clear to a colour", [&] { ClearTarget(red); }, {255, 0, 0, 255}},
        {"pixels written", [&] { D3DTexture_WritePixels(pixels.data(), m_layer, 0, 0, kSide, kSide); }, {255, 255, 255, 255}},
    };
    for (const auto& w : writes) {
        IntoLayer([] { ClearTarget(0); });
        ColourQuad(0, 0, kSide, kSide, kBackground);
        EXPECT_TRUE(DrawLayer()) << w.name << ": cleared to transparent black, it is blank again";
        IntoLayer(w.write);
        EXPECT_FALSE(DrawLayer()) << w.name;
        EXPECT_TRUE(Near(ScreenPixel(8, 8), w.shown, 0)) << w.name;
    }
}

TEST_F(BlankTargets, AnEmptyLayerDrawnWithoutBlendingReplacesTheScreen)
{
    Graphics_SetBlendModeExt(5, 6);
    g_GPUState.SetRenderState(RS_ALPHABLENDENABLE, 0);
    EXPECT_FALSE(DrawLayer());
    EXPECT_TRUE(Near(ScreenPixel(8, 8), {0, 0, 0, 0}, 0));
}

// A shade subtracted from a layer that holds nothing leaves it holding nothing.
TEST_F(BlankTargets, SubtractingFromAnEmptyLayerKeepsItEmpty)
{
    CD3DTexture* shade = MakeTexture(kSide, kSide, std::vector<uint32_t>(kSide * kSide, Colour(200, 200, 200)));
    IntoLayer([&] {
        Graphics_SetBlendMode(3);
        const int32_t before = g_GraphicsFrameStats.leftOut;
        TexturedQuad(0, 0, kSide, kSide, shade);
        EXPECT_EQ(g_GraphicsFrameStats.leftOut, before + 1);
        Graphics_SetBlendMode(0);
    });
    EXPECT_TRUE(DrawLayer());
    EXPECT_TRUE(Near(ScreenPixel(8, 8), kBackgroundPixel, 0));
    // The same shade drawn normally does reach it.
    IntoLayer([&] { TexturedQuad(0, 0, kSide, kSide, shade); });
    EXPECT_FALSE(DrawLayer());
    EXPECT_TRUE(Near(ScreenPixel(8, 8), {200, 200, 200, 255}, 0));
    D3DTexture_Free(shade);
}

} // namespace blank_targets_test
