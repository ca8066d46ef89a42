// Render targets known to be blank (every texel transparent black): the draws that cannot
// change a pixel are left out, and every way of writing into a target ends the knowledge.
#include "tests/gpu/GpuFixture.h"

#include <cstring>
#include <functional>
#include <utility>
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

// A layer holding a little keeps its draws to the pixels that can sample it: whatever the
// placement, filter and address mode, they give the pixels of a plain texture of its
// texels drawn the same way.
TEST_F(BlankTargets, ALayerHoldingALittleDrawsAsATextureOfItsTexels)
{
    const struct {
        const char* name;
        float content[4], quad[4], uv[4];
        bool linear, repeat;
        bool contentMirrored = false; // the content drawn through a transform turning x about
    } cases[] = {
        {"one to one", {5, 3, 9, 7}, {0, 0, 16, 16}, {0, 0, 1, 1}, false, false},
        {"halved and moved", {5, 3, 9, 12}, {6, 2, 14, 10}, {0, 0, 1, 1}, true, false},
        {"doubled from a part", {6, 6, 8, 9}, {0, 0, 16, 16}, {0.25f, 0.25f, 0.75f, 0.75f}, true, false},
        {"mirrored", {2, 3, 5, 11}, {0, 0, 16, 16}, {1, 1, 0, 0}, false, false},
        {"at the edges, wrapping", {12, 0, 16, 4}, {0, 0, 16, 16}, {0, 0, 1, 1}, true, true},
        {"a sliver", {7, 7, 8, 8}, {1, 1, 15, 15}, {0, 0, 1, 1}, true, true},
        {"drawn mirrored", {3, 4, 10, 9}, {0, 0, 16, 16}, {0, 0, 1, 1}, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Graphics_SetInterpolation(c.linear);
        Graphics_SetRepeat(c.repeat);
        IntoLayer([&] {
            ClearTarget(0);
            Matrix44 world;
            Matrix_SetIdentity(&world);
            if (c.contentMirrored) world.at(0, 0) = -1, world.at(3, 0) = kSide;
            Graphics_SetMatrix(MATRIX_WORLD, world);
            const float left = c.contentMirrored ? kSide - c.content[2] : c.content[0];
            const float right = c.contentMirrored ? kSide - c.content[0] : c.content[2];
            ColourQuad(left, c.content[1], right, c.content[3], Colour(250, 120, 30, 200));
            Matrix_SetIdentity(&world);
            Graphics_SetMatrix(MATRIX_WORLD, world);
        });
        uint8_t* texels = D3DTexture_ReadPixels(m_layer, 0, 0, kSide, kSide);
        ASSERT_NE(texels, nullptr);
        std::vector<uint32_t> words(kSide * kSide);
        std::memcpy(words.data(), texels, words.size() * 4);
        Memory_Free(texels);
        CD3DTexture* plain = MakeTexture(kSide, kSide, words);
        std::vector<Rgba> shown[2];
        for (CD3DTexture* texture : {m_layer, plain}) {
            ColourQuad(0, 0, kSide, kSide, kBackground);
            TexturedQuad(c.quad[0], c.quad[1], c.quad[2], c.quad[3], texture, c.uv[0], c.uv[1], c.uv[2], c.uv[3]);
            for (int32_t y = 0; y < kSide; y++)
                for (int32_t x = 0; x < kSide; x++) shown[texture == plain].push_back(ScreenPixel(x, y));
        }
        D3DTexture_Free(plain);
        for (size_t i = 0; i < shown[0].size(); i++)
            ASSERT_TRUE(Near(shown[0][i], shown[1][i], 0)) << "at " << i % kSide << ", " << i / kSide;
    }
}

// The scissor that keeps a layer's draw to its content is the draw's alone: what is drawn
// next reaches every pixel again.
TEST_F(BlankTargets, ADrawKeptToALayersContentLeavesTheScissorAsItWas)
{
    IntoLayer([] { ColourQuad(2, 2, 4, 4, Colour(255, 0, 0)); });
    TexturedQuad(0, 0, kSide, kSide, m_layer);
    EXPECT_TRUE(Near(ScreenPixel(3, 3), {255, 0, 0, 255}, 0));
    ColourQuad(0, 0, kSide, kSide, Colour(0, 255, 0));
    for (const auto& [x, y] : {std::pair{3, 3}, std::pair{12, 12}, std::pair{0, 15}})
        EXPECT_TRUE(Near(ScreenPixel(x, y), {0, 255, 0, 255}, 0)) << x << ", " << y;
}

} // namespace blank_targets_test
