// A run-time sprite drawn through the GL ES device and read back from the screen target:
// each of its pixels lands where its origin, scale and angle put it.
#include "Files/Graphics/Primitives.h"
#include "Files/Sprite/Sprite.h"
#include "tests/gpu/GpuFixture.h"

namespace {

class SpritePixels : public GpuTest {
protected:
    void TearDown() override
    {
        Sprite_Init();
        GpuTest::TearDown();
    }
};

// 4 x 2 pixels, each its own colour.
const uint8_t kColours[8][4] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},   {255, 255, 0, 255},
                                {255, 0, 255, 255}, {0, 255, 255, 255}, {255, 255, 255, 255}, {128, 64, 32, 255}};

TEST_F(SpritePixels, ScaledAndTurnedFramesLandWhereTheOriginPutsThem)
{
    const int32_t index = Sprite_AddEmpty();
    CSprite* sprite = Sprite_Get(index);
    sprite->LoadFromPixels(&kColours[0][0], 4, 2, 1, false, false, false, 1, 1, true);
    auto colour = [](int32_t u, int32_t v) {
        const uint8_t* c = kColours[v * 4 + u];
        return Rgba{{c[0], c[1], c[2], c[3]}};
    };

    // Scale 2 with the origin (1, 1) at (6, 6): local pixel (u, v) covers 4 + 2u.., 4 + 2v...
    Graphics_Clear(Colour(0, 0, 0));
    sprite->DrawExt(0, 6, 6, 2, 2, 0, 0xFFFFFF, 1);
    Graphics_FlushBatch();
    for (int32_t v = 0; v < 2; v++)
        for (int32_t u = 0; u < 4; u++)
            for (auto [dx, dy] : {std::pair{0, 0}, {1, 1}})
                EXPECT_TRUE(Near(ScreenPixel(4 + 2 * u + dx, 4 + 2 * v + dy), colour(u, v), 0)) << u << ", " << v;
    EXPECT_TRUE(Near(ScreenPixel(3, 4), {0, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(ScreenPixel(12, 4), {0, 0, 0, 255}, 0));

    // 90 degrees counter-clockwise with the origin (1, 1) at (8, 8): local (u, v) lands on
    // screen (8 + v - 1, 8 - (u - 1) - 1).
    Graphics_Clear(Colour(0, 0, 0));
    sprite->DrawExt(0, 8, 8, 1, 1, 90, 0xFFFFFF, 1);
    Graphics_FlushBatch();
    for (int32_t v = 0; v < 2; v++)
        for (int32_t u = 0; u < 4; u++)
            EXPECT_TRUE(Near(ScreenPixel(7 + v, 8 - u), colour(u, v), 0)) << u << ", " << v;
}

} // namespace
