// Particle systems drawn on the recording device: the built-in shape's quad (whole-pixel
// position, 64 pixels at scale 1, turned, coloured), the draw order, blend switches only
// where additive and normal particles meet, sprite frames over the life, the data file's
// own shape image, and the depth queries of rooms without layers.
#include "Files/Graphics/BuiltinImages.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Particle/Particle.h"
#include "Files/Particle/ParticleInternal.h"
#include "Files/Runner/GameFile.h"
#include "support/ResourceRenderFixture.h"
#include "tools/datafile/DataFile.h"

#include <cmath>
#include <cstring>

namespace {

// Matches the recorded vertex bytes field for field: six fields of 4 bytes make the 24 bytes of a
// textured vertex. The order and size must stay as they are, since DrawAll copies raw bytes into
// it.
struct QuadVertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
};

// Gives each test one system and one type on the recording device. The tests set the type up,
// create particles, and then read back either vertices from DrawAll or the draws and render states
// left in the recording.
class ParticleDraw : public ResourceRenderFixture {
protected:
    void SetUp() override
    {
        ResourceRenderFixture::SetUp();
        Particle_Init();
        BuiltinImages_Register(g_BuiltinImageTable);
        Particle_InitTextures();
        Sprite_Init();
        system = Particle_CreateSystem(-1, true);
        type = Particle_CreateType();
        // Whatever the set-up sent to the device must not count as a draw of the test.
        Recording_Clear();
    }
    void TearDown() override
    {
        Particle_Shutdown();
        ResourceRenderFixture::TearDown();
    }

    // Draws the system and hands back every vertex drawn, in order.
    std::vector<QuadVertex> DrawAll()
    {
        // Cleared at the start and not at the end, so a test can still inspect the draws and
        // render states after the call.
        Recording_Clear();
        Particle_DrawSystem(system);
        // Quads wait in a batch; without the flush the last of them would be absent from the
        // recording.
        Graphics_FlushBatch();
        std::vector<QuadVertex> out;
        for (const RecordedDraw& d : Recording().draws) {
            // The recording holds bytes, so the vertex count is the size divided by 24. Vertices
            // of later draws are appended, which keeps drawing order across batches.
            const size_t n = d.vertices.size() / sizeof(QuadVertex);
            const size_t at = out.size();
            out.resize(at + n);
            std::memcpy(out.data() + at, d.vertices.data(), n * sizeof(QuadVertex));
        }
        return out;
    }
    // A plain quad, which sends the render states that are pending.
    static void DrawPlainQuad()
    {
        // Six vertices of 24 bytes, zeroed so that no uninitialised memory is sent. The quad has
        // no area; it is there for the flush that follows.
        std::memset(Graphics_AllocVertices(PR_TRIANGLELIST, nullptr, VERTEX_FORMAT_TEXTURED, 6), 0, 6 * 24);
        Graphics_FlushBatch();
    }
    // The destination blend changes since the last Recording_Clear, in the order they were sent.
    // DrawPlainQuad does not clear, so changes it triggers are added to those of the DrawAll
    // before it.
    std::vector<uint32_t> DestinationBlends() const
    {
        std::vector<uint32_t> values;
        for (auto [state, value] : Recording().renderStates)
            if (state == RS_DESTBLEND) values.push_back(value);
        return values;
    }

    int32_t system = -1, type = -1;
    // A member and not a local, because the loaded game file is given a pointer into these bytes
    // and they have to outlast the test body.
    std::vector<uint8_t> data;
};

TEST_F(ParticleDraw, AShapeIsAQuadOf64PixelsAtTheWholePixelPositionWithItsColourAndAlpha)
{
    Particle_TypeSetShape(type, 2);
    // Half the width is 64 * 0.5 * 1 / 2 = 16 and half the height 64 * 0.5 * 2 / 2 = 32, the two
    // factors in the corner checks.
    Particle_TypeSetSize(type, 0.5f, 0.5f, 0, 0);
    Particle_TypeSetScale(type, 1, 2);
    Particle_TypeSetColor1(type, 0x0000FF);
    Particle_TypeSetAlpha1(type, 0.5f);
    Particle_SetPosition(system, 5, 5);
    // With the system's offset of 5 the position is (15.7, 25.3), and the quad is centred on (15,
    // 25): the fraction is dropped, not rounded.
    Particle_CreateParticles(system, 10.7f, 20.3f, type, 1);
    const std::vector<QuadVertex> v = DrawAll();
    ASSERT_EQ(v.size(), 6u);
    ASSERT_EQ(Recording().draws.size(), 1u);
    EXPECT_NE(Recording().draws[0].texture, nullptr) << "the built-in square";
    // Two triangles, from the top left clockwise to the bottom right and from there back to the
    // top left. Positions and texture coordinates follow the same table, so a flipped image fails
    // too.
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {1, 1}, {-1, 1}, {-1, -1}};
    for (int i = 0; i < 6; i++) {
        EXPECT_FLOAT_EQ(v[size_t(i)].x, 15 + 16 * corners[i][0]) << i;
        EXPECT_FLOAT_EQ(v[size_t(i)].y, 25 + 32 * corners[i][1]) << i;
        EXPECT_EQ(v[size_t(i)].u, corners[i][0] > 0 ? 1 : 0) << i;
        EXPECT_EQ(v[size_t(i)].v, corners[i][1] > 0 ? 1 : 0) << i;
        // Alpha is the top byte: 0.5 * 255 = 127.5, cut to 0x7F. The low three bytes are the
        // type's colour unchanged.
        EXPECT_EQ(v[size_t(i)].colour, 0x7F0000FFu) << i;
    }
}

TEST_F(ParticleDraw, OrientationTurnsTheQuadCounterClockwiseAndCanFollowTheDirection)
{
    // A quarter of 64 pixels is 16, so the corners lie 8 from the centre and the unturned top left
    // would be (92, 92).
    Particle_TypeSetSize(type, 0.25f, 0.25f, 0, 0);
    Particle_TypeSetOrientation(type, 90, 90, 0, 0, false);
    Particle_CreateParticles(system, 100, 100, type, 1);
    std::vector<QuadVertex> v = DrawAll();
    ASSERT_EQ(v.size(), 6u);
    // The top-left corner turns to the bottom left.
    EXPECT_NEAR(v[0].x, 92, 1e-4);
    EXPECT_NEAR(v[0].y, 108, 1e-4);

    // The last flag adds the particle's direction to its angle: 0 + 180 carries the top left
    // corner to the bottom right.
    Particle_TypeSetOrientation(type, 0, 0, 0, 0, true);
    Particle_TypeSetDirection(type, 180, 180, 0, 0);
    // Angle and direction are chosen at birth, so the particle already there would keep its 90
    // degrees; a new one is needed to see the new settings.
    Particle_ClearParticles(system);
    Particle_CreateParticles(system, 100, 100, type, 1);
    v = DrawAll();
    EXPECT_NEAR(v[0].x, 108, 1e-4);
    EXPECT_NEAR(v[0].y, 108, 1e-4);
}

// The swings are worked out at drawing from the age and the phase, and never kept.
TEST_F(ParticleDraw, WigglesSwingTheAngleAndTheSizeByAgeAndPhase)
{
    Particle_TypeSetSize(type, 0.5f, 0.5f, 0, 0.25f);
    Particle_TypeSetOrientation(type, 0, 0, 0, 90, false);
    // Twenty particles give a spread of random phases, so different points of both swings are met.
    Particle_CreateParticles(system, 100, 100, type, 20);
    // Two updates bring the age to 2, the constant in both formulas below.
    Particle_UpdateSystem(system);
    Particle_UpdateSystem(system);
    const std::vector<QuadVertex> v = DrawAll();
    const ParticleArrays& p = Particle_GetSystem(system)->particles;
    ASSERT_EQ(v.size(), 6u * 20);
    // A triangle wave over t from 0 to 4: -1 at 0, 0 at 1, 1 at 2, 0 at 3, and back to -1.
    auto tri = [](float t) { return t > 2 ? 3 - t : t - 1; };
    for (int32_t i = 0; i < 20; i++) {
        const int64_t phase = p.phase[i];
        // The angle repeats after 16 counts and the phase enters twice. Phase 3 gives (2 + 6) % 16
        // = 8, t = 2, and the full swing of 90 degrees.
        const float angle = 90 * tri(float((2 + 2 * phase) % 16) * 0.25f) * kParticleDegToRad;
        // The size uses the phase once. Phase 6 gives t = 2 and a size of 0.5 + 0.25 = 0.75, so
        // half the quad is 24 pixels.
        const float half = 32 * (0.5f + 0.25f * tri(float((2 + phase) % 16) * 0.25f));
        // The top-left corner, turned counter-clockwise about the particle.
        const QuadVertex& corner = v[size_t(6 * i)];
        // The offset (-half, -half) turned with y pointing down. At 90 degrees it becomes (-half,
        // +half), the bottom left.
        EXPECT_NEAR(corner.x, 100 - half * std::cos(angle) - half * std::sin(angle), 1e-3) << i;
        EXPECT_NEAR(corner.y, 100 + half * std::sin(angle) - half * std::cos(angle), 1e-3) << i;
        EXPECT_EQ(p.size[i], 0.5f);
        EXPECT_EQ(p.orientation[i], 0);
    }
}

TEST_F(ParticleDraw, DrawOrderZeroDrawsTheNewestFirst)
{
    Particle_CreateParticles(system, 0, 0, type, 1);
    Particle_CreateParticles(system, 300, 0, type, 1);
    // One vertex tells the order: the left edges are at -32 and 268, and by default the older
    // particle at x 0 comes first.
    EXPECT_LT(DrawAll()[0].x, 100);
    Particle_SetDrawOrder(system, false);
    EXPECT_GT(DrawAll()[0].x, 100);
}

TEST_F(ParticleDraw, TheBlendChangesOnlyWhereAdditiveAndNormalParticlesMeet)
{
    const int32_t glow = Particle_CreateType();
    Particle_TypeSetBlend(glow, true);
    // The two additive particles lie next to each other between normal ones, so they must share
    // one batch and one switch.
    Particle_CreateParticles(system, 0, 0, type, 1);
    Particle_CreateParticles(system, 0, 0, glow, 2);
    Particle_CreateParticles(system, 0, 0, type, 1);
    DrawAll();
    EXPECT_EQ(Recording().draws.size(), 3u);
    // Value 2 goes with additive and 6 with normal. The first normal particle adds no entry,
    // because that blend is in force already.
    EXPECT_EQ(DestinationBlends(), (std::vector<uint32_t>{2, 6})) << "add, then normal again";
    // A system of additive particles only leaves the blend normal behind.
    Particle_ClearParticles(system);
    Particle_CreateParticles(system, 0, 0, glow, 2);
    DrawAll();
    EXPECT_EQ(Recording().draws.size(), 1u);
    // The return to normal is still pending after the additive batch and shows up only once
    // something else is drawn.
    DrawPlainQuad();
    EXPECT_EQ(DestinationBlends(), (std::vector<uint32_t>{2, 6}));
}

TEST_F(ParticleDraw, SpriteFramesFollowTheAgeOrTheLifeFromTheirOffset)
{
    // Four frames of 8 by 8 pixels side by side, 4 bytes each.
    std::vector<uint8_t> strip(4 * 8 * 8 * 4, 255);
    const int32_t sprite = Sprite_AddEmpty();
    CSprite* s = Sprite_Get(sprite);
    ASSERT_TRUE(s->LoadFromPixels(strip.data(), 32, 8, 4, false, false, false, 4, 4, true));
    ASSERT_EQ(s->m_frameCount, 4);
    GraphicsState& g = g_GraphicsState;
    // The culling bounds are filled in by hand with the dirty flag off, so that the particle at
    // (50, 50) lies within them.
    g.cullDirty = false;
    g.cullMinX = 0, g.cullMinY = 0, g.cullMaxX = 200, g.cullMaxY = 200;
    // Names the frame by finding whose texture the single draw used, or -1 when it was none of the
    // sprite's.
    auto frameDrawn = [&] {
        DrawAll();
        EXPECT_EQ(Recording().draws.size(), 1u);
        for (int32_t f = 0; f < 4; f++)
            if (Recording().draws[0].texture == Texture_GetNative(s->m_textures[size_t(f)])) return f;
        return -1;
    };
    Particle_TypeSetLife(type, 8, 8);
    // The flags are animate, stretch and random start. With the last one off the frame offset is
    // 0, so the frame depends on the age alone.
    Particle_TypeSetSprite(type, sprite, true, false, false);
    Particle_CreateParticles(system, 50, 50, type, 1);
    Particle_UpdateSystem(system);
    EXPECT_EQ(frameDrawn(), 1) << "animated: the age";
    Particle_UpdateSystem(system);
    // The living particle is drawn by its type's present settings, so changing the type is enough
    // and no new particle is needed. Age 2 was chosen to tell the modes apart: unstretched it
    // would be frame 2, stretched it is 2 * 4 / 8 = 1.
    Particle_TypeSetSprite(type, sprite, true, true, false);
    EXPECT_EQ(frameDrawn(), 1) << "stretched: 4 frames over 8 steps, age 2";
    Particle_UpdateSystem(system);
    Particle_UpdateSystem(system);
    // Age 4 of 8 is half the life, 4 * 4 / 8 = 2.
    EXPECT_EQ(frameDrawn(), 2);
    Particle_TypeSetSprite(type, sprite, false, false, false);
    EXPECT_EQ(frameDrawn(), 0) << "still: the frame offset";
}

TEST_F(ParticleDraw, ParticlesThatCannotBeDrawnArePassedOver)
{
    // Neither the particle of shape 14 nor the one with a life of 0 may add a vertex. The drawable
    // particle is created last, so passing one over must not end the drawing of the rest.
    Particle_TypeSetShape(type, 14);
    Particle_CreateParticles(system, 0, 0, type, 1);
    const int32_t empty = Particle_CreateType();
    Particle_TypeSetLife(empty, 0, 0);
    Particle_CreateParticles(system, 0, 0, empty, 1);
    const int32_t plain = Particle_CreateType();
    Particle_CreateParticles(system, 0, 0, plain, 1);
    EXPECT_EQ(DrawAll().size(), 6u) << "only the plain particle";
}

TEST_F(ParticleDraw, DepthQueriesSeeOnlyAutomaticallyDrawnSystems)
{
    EXPECT_EQ(Particle_GetMaxSystemDepth(), 0);
    // The hidden system gets the greatest depth, which makes it the wrong answer a query would
    // give if it ignored the automatic draw flag.
    const int32_t front = Particle_CreateSystem(-1, true), hidden = Particle_CreateSystem(-1, true);
    Particle_SetDepth(system, 50);
    Particle_SetDepth(front, -20);
    Particle_SetDepth(hidden, 80);
    Particle_SetAutomaticDraw(hidden, false);
    EXPECT_EQ(Particle_GetMaxSystemDepth(), 50);
    EXPECT_EQ(Particle_GetNextSystemDepthBelow(50), -20);
    // When no system lies deeper in the order, the answer is the sentinel -1e9 and not a depth.
    EXPECT_EQ(Particle_GetNextSystemDepthBelow(-20), -1e9);

    Particle_CreateParticles(system, 0, 0, type, 1);
    Particle_CreateParticles(hidden, 0, 0, type, 1);
    Recording_Clear();
    // The depth is compared with a tolerance: 50.005 still reaches the system at 50. The two calls
    // after it aim at the hidden system and must draw nothing.
    Particle_DrawSystemsAtDepth(50.005);
    Particle_DrawSystemsAtDepth(80);
    Particle_DrawSystemIfAuto(hidden);
    Graphics_FlushBatch();
    EXPECT_EQ(Recording().draws.size(), 1u);
    Particle_SetAutomaticDraw(system, false);
    // A negative maximum is returned as it is; 0 is no lower limit.
    EXPECT_EQ(Particle_GetMaxSystemDepth(), -20);
}

TEST_F(ParticleDraw, TheDataFilesShapeImageIsDrawnFromItsPageEntryAboutItsCentre)
{
    datafile::DataFile df = datafile::DataFile::Textured();
    df.texturePageEntries.push_back({0, 0, 2, 2, 0, 0, 2, 2, 2, 2, 0});
    // The image refers to the page entry just added by its index. The check below reads entry 3,
    // so that number has to follow if the base file gains or loses entries.
    df.embeddedImages.push_back({"pt_shape_disk", std::nullopt, uint32_t(df.texturePageEntries.size() - 1)});
    data = df.WriteToBytes();
    Function_Add("show_debug_message", [](ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}, 1);
    ASSERT_TRUE(GameFile_PreScan(data.data(), uint32_t(data.size())));
    ASSERT_TRUE(GameFile_ProcessChunks(data.data(), uint32_t(data.size())));

    Particle_TypeSetShape(type, 1);
    Particle_CreateParticles(system, 40, 40, type, 1);
    std::vector<QuadVertex> v = DrawAll();
    ASSERT_EQ(v.size(), 6u);
    const CTexturePageEntry* entry =
        reinterpret_cast<const CTexturePageEntry*>(GameFile_Base + GameFile_TexturePageEntryAt(3));
    EXPECT_EQ(Recording().draws[0].texture, Texture_GetNative(entry->texture));
    // The origin stays at 32 even though the image is 2 pixels wide, so the quad runs from 40 - 32
    // = 8 to 10 instead of being centred on 40.
    EXPECT_FLOAT_EQ(v[0].x, 8) << "origin (32, 32) of a 2-pixel frame";
    EXPECT_FLOAT_EQ(v[2].x, 10);

    // The other shapes keep their built-in textures; a file that goes takes its images.
    Particle_TypeSetShape(type, 2);
    // Vertex 2 is the bottom right corner, so 72 means the full 64-pixel quad.
    EXPECT_FLOAT_EQ(DrawAll()[2].x, 40 + 32);
    GameFile_Reset();
    Particle_TypeSetShape(type, 1);
    EXPECT_FLOAT_EQ(DrawAll()[2].x, 40 + 32);
}

} // namespace
