// The stand-in's sprites drawn through the GL ES device from its own texture pages: one
// sprite of each family into a surface, its outline in the family's colour at the edge of
// its shape, where its origin puts it.
#include "Files/Graphics/Shader.h"
#include "Files/Room/RoomTable.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sprite/Sprite.h"
#include "tests/gpu/GpuFixture.h"
#include "support/BuiltinCalls.h"
#include "tests/support/CapturedConsole.h"
#include "tools/standin/StandIn.h"

#include <fstream>
#include <iterator>

namespace {

class StandInPixels : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        if (IsSkipped()) return;
        std::ifstream in(QV_STANDIN_PATH, std::ios::binary);
        m_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        CapturedConsole console(DebugConsole);
        ASSERT_TRUE(GameFile_PreScan(m_bytes.data(), uint32_t(m_bytes.size())) &&
                    GameFile_ProcessChunks(m_bytes.data(), uint32_t(m_bytes.size())))
            << console.text;
    }
    void TearDown() override
    {
        if (!IsSkipped()) {
            Texture_FreeAll(); // page textures read their images from the file
            Shader_FreeAll();
            Sprite_Init();
            Room_FreeAll();
            GameFile_Reset();
        }
        GpuTest::TearDown();
    }

    std::vector<uint8_t> m_bytes;
};

Rgba Opaque(uint32_t rgb) { return {{int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF), 255}}; }

TEST_F(StandInPixels, EachFamilyShowsItsOutline)
{
    struct Drawn {
        int32_t sprite;
        const char* family;
        int32_t x, y; // a pixel of the outline, in the frame
    };
    // Rectangles are outlined at their corner, round and pointed shapes at their top.
    const Drawn drawn[] = {
        {31, "player", 3, 2},   {153, "enemies", 8, 0}, {319, "bullets", 4, 0}, {133, "pickups", 4, 0},
        {84, "effects", 4, 0},  {678, "npcs", 0, 0},    {539, "scenery", 0, 0}, {376, "hud", 0, 0},
        {44, "menus", 0, 0},    {574, "walls", 0, 0},
    };
    CD3DTexture* surface = PushSurface();
    for (const Drawn& d : drawn) {
        CSprite* sprite = Sprite_Get(d.sprite);
        ASSERT_NE(sprite, nullptr) << d.sprite;
        GR_D3D_Clear(Colour(0, 0, 0, 0), 1.0f, CLEAR_COLOUR);
        // The origin at (8, 8): frame pixel (x, y) lands on (8 - xo + x, 8 - yo + y).
        sprite->DrawExt(0, 8, 8, 1, 1, 0, 0xFFFFFF, 1);
        Graphics_FlushBatch();
        const int32_t sx = 8 - sprite->m_xOrigin + d.x, sy = 8 - sprite->m_yOrigin + d.y;
        const uint32_t rgb = uint32_t(standin::FamilyColour(d.family));
        EXPECT_TRUE(Near(Pixel(surface, sx, sy), Opaque(standin::OutlineColour(rgb)), 1)) << d.family;
        if (sy > 0) {
            EXPECT_TRUE(Near(Pixel(surface, sx, sy - 1), {{0, 0, 0, 0}}, 0)) << d.family << ": clear above it";
        }
        const int32_t cx = 8 - sprite->m_xOrigin + sprite->m_width / 2;
        const int32_t cy = 8 - sprite->m_yOrigin + sprite->m_height / 2;
        EXPECT_TRUE(Near(Pixel(surface, cx, cy + 1), Opaque(rgb), 1) ||
                    Near(Pixel(surface, cx - 1, cy + 1), Opaque(rgb), 1))
            << d.family << ": filled with the family's colour inside";
    }
    D3DTarget_Pop();
    D3DTexture_Free(surface);
}

TEST_F(StandInPixels, PalettesThatNameTheirColoursDrawInThem)
{
    // The player's blue fill through each palette: grey, then black or white, then a
    // sepia tone (red above green above blue); through palette 26 ("MATCHA", no colours
    // given) it stays as drawn.
    CSprite* player = Sprite_Get(31);
    ASSERT_NE(player, nullptr);
    auto fill = [&](int32_t shader) {
        GR_D3D_Clear(Colour(0, 0, 0), 1.0f, CLEAR_COLOUR);
        CallBuiltin("shader_set", {Real(shader)});
        player->DrawExt(0, 8, 8, 1, 1, 0, 0xFFFFFF, 1);
        Graphics_FlushBatch();
        CallBuiltin("shader_reset", {});
        return ScreenPixel(8, 9);
    };
    const Rgba grey = fill(45), bit = fill(28), sepia = fill(30), plain = fill(26);
    EXPECT_TRUE(grey[0] == grey[1] && grey[1] == grey[2] && grey[0] > 40 && grey[0] < 220) << grey;
    EXPECT_TRUE(Near(bit, {{255, 255, 255, 255}}, 0) || Near(bit, {{0, 0, 0, 255}}, 0)) << bit;
    EXPECT_TRUE(sepia[0] > sepia[1] && sepia[1] > sepia[2]) << sepia;
    EXPECT_TRUE(Near(plain, Opaque(uint32_t(standin::FamilyColour("player"))), 1)) << plain;
}

} // namespace
