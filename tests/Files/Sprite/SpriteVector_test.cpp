// Vector sprites from writer-made SPRT bodies and ".zbs" files: what the reader builds and
// refuses, gradient textures, run-length masks, the frame draw on the recording device,
// draw_shape's list of clip layers and collision_shape.
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Sprite/Sprite.h"
#include "Files/Sprite/SpriteVector.h"
#include "support/RecordedVertices.h"
#include "support/ResourceRenderFixture.h"
#include "support/VectorShapes.h"
#include "tools/datafile/DataFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace sprite_vector_test {

using datafile::VectorData;
using datafile::VectorDefinition;
using datafile::VectorObject;

VectorData OneFrame(std::vector<VectorDefinition> definitions, std::vector<VectorObject> objects)
{
    VectorData data;
    data.definitions = std::move(definitions);
    data.bounds = {0, 400, 0, 200}; // twips: 20 x 10 pixels
    datafile::VectorFrame frame;
    frame.bounds = {0, 400, 0, 200};
    frame.objects = std::move(objects);
    data.frames = {frame};
    return data;
}

datafile::Sprite VectorEntry(const VectorData& data)
{
    datafile::Sprite s;
    s.name = "sprVector";
    s.width = s.height = 4;
    s.right = s.bottom = 3;
    s.extended = true;
    s.kind = 1;
    s.vector = data;
    return s;
}

class VectorSprites : public ResourceRenderFixture {
protected:
    bool Load(const VectorData& data)
    {
        datafile::DataFile df = datafile::DataFile::Minimal();
        df.sprites = {VectorEntry(data)};
        df.chunkOrder.insert(df.chunkOrder.begin() + 2, "SPRT");
        bytes = df.WriteToBytes();
        Function_Add("show_debug_message", [](ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}, 1);
        return GameFile_PreScan(bytes.data(), uint32_t(bytes.size())) &&
               GameFile_ProcessChunks(bytes.data(), uint32_t(bytes.size()));
    }
    int32_t AddFile(const char* name, const VectorData& data)
    {
        const std::vector<uint8_t> file = datafile::VectorDataBytes(data);
        WriteFile(root / "prog" / name, std::string(file.begin(), file.end()));
        return Sprite_AddFromFile(name, 1, false, true, false, true, 2, 3);
    }
    std::vector<uint8_t> bytes;
};

TEST_F(VectorSprites, AShapeIsPlacedByItsObjectsMatrixInTwips)
{
    ASSERT_TRUE(Load(OneFrame({VectorRect(7, 0, 0, 200, 200, 0xFF0000FF)}, {VectorPlace(0, 1, 200, 0)})));
    CSprite* sprite = Sprite_Get(0);
    EXPECT_EQ(sprite->m_kind, SPRITE_VECTOR);
    EXPECT_EQ(sprite->m_frameCount, 1);
    // From the data file the entry keeps its box while the sprite is not precise.
    EXPECT_EQ(sprite->m_right, 3);
    EXPECT_EQ(sprite->GetFrameBounds(0).right, 20);
    sprite->DrawSimple(0, 100, 50);
    const std::vector<DrawnVertex> v = TakeDrawnVertices();
    ASSERT_EQ(v.size(), 6u);
    auto [left, right] = std::minmax_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.x < b.x; });
    EXPECT_FLOAT_EQ(left->x, 110);
    EXPECT_FLOAT_EQ(right->x, 120);
    EXPECT_EQ(v[0].colour & 0xFF, 254u); // red by the draw colour, each byte (c x d) >> 8
    EXPECT_EQ(v[0].colour >> 8 & 0xFFFF, 0u);

    // Scaled twice and tiled across a 50-pixel area: one copy each 40 pixels, from the left.
    sprite->DrawTiled(0, 0, 0, 2, 2, true, false, 0, 0, 50, 10, 0xFFFFFF, 1);
    EXPECT_EQ(TakeDrawnVertices().size(), 6u * 3);
}

TEST_F(VectorSprites, GradientsBecomeTexturesOfTheirStops)
{
    datafile::VectorFill radial;
    radial.type = 2;
    radial.kind = 1;
    radial.stops = {{0, 0xFF0000FF}, {255, 0xFFFF0000}};
    datafile::VectorFill linear = radial;
    linear.kind = 0;
    VectorDefinition def = VectorRect(1, 0, 0, 200, 200, 0);
    def.subshapes[0].fills = {radial, linear};
    ASSERT_TRUE(Load(OneFrame({def}, {VectorPlace(0, 1)})));
    const SpriteVectorData& data = *Sprite_Get(0)->m_vector;
    auto texel = [](int32_t texture, int32_t x, int32_t y, int32_t width) {
        const std::vector<uint8_t>& rgba = Recording().rgba[Texture_GetNative(texture)];
        const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
        return uint32_t(rgba[at]) | uint32_t(rgba[at + 1]) << 8 | uint32_t(rgba[at + 2]) << 16 | uint32_t(rgba[at + 3]) << 24;
    };
    const int32_t r = data.definitions[0].subshapes[0].fills[0].texture;
    ASSERT_GE(r, 0);
    EXPECT_EQ(texel(r, 31, 31, 64), 0xFF0000FFu);
    EXPECT_EQ(texel(r, 62, 31, 64), 0xFFFF0000u); // 31 texels out: ratio 255
    EXPECT_NE(texel(r, 61, 31, 64), 0xFFFF0000u);
    const int32_t l = data.definitions[0].subshapes[0].fills[1].texture;
    EXPECT_EQ(texel(l, 0, 0, 256), 0xFF0000FFu);
    EXPECT_EQ(texel(l, 255, 0, 256), 0xFFFF0000u);
    EXPECT_EQ(texel(l, 128, 0, 256), 0xFE7F007Fu); // half of each, in whole bytes

    // Outside the stops the nearest end; two stops of one ratio take the later's colour past it.
    EXPECT_EQ(Vector_GradientColour({{100, 0x11}, {200, 0x22}}, 50), 0x11u);
    EXPECT_EQ(Vector_GradientColour({{100, 0x11}, {200, 0x22}}, 250), 0x22u);
    EXPECT_EQ(Vector_GradientColour({{100, 0x11}, {100, 0x22}, {200, 0x22}}, 150), 0x22u);
    EXPECT_EQ(Vector_GradientColour({}, 10), 0u);

    // The sprite's textures go with it.
    Sprite_Init();
    EXPECT_EQ(Texture_GetSlot(r), nullptr);
}

TEST_F(VectorSprites, ClipLayersWriteTheStencilAndTheStatesComeBack)
{
    VectorObject clip = VectorPlace(1, 1, 0, 0, 5);
    ASSERT_TRUE(Load(OneFrame({VectorRect(1, 0, 0, 200, 200, 0xFF0000FF), VectorRect(2, 0, 0, 100, 100, 0xFFFF0000)},
                              {clip, VectorPlace(0, 3), VectorPlace(0, 6)})));
    const uint32_t colourWrites = g_GPUState.GetRenderState(RS_COLORWRITEENABLE);
    Sprite_Get(0)->DrawSimple(0, 0, 0);
    Graphics_FlushBatch();
    std::vector<std::pair<int32_t, uint32_t>> applied = Recording().renderStates;
    // In order: the layer written with increment, the next object masked by equal to 1, the
    // layer taken out with decrement, the last object unmasked.
    const std::vector<std::pair<int32_t, uint32_t>> steps = {
        {RS_STENCILPASS, 7}, {RS_STENCILFUNC, 3}, {RS_STENCILREF, 1}, {RS_STENCILPASS, 8}, {RS_STENCILENABLE, 0}};
    auto at = applied.begin();
    for (const auto& step : steps) {
        at = std::find(at, applied.end(), step);
        EXPECT_NE(at, applied.end()) << step.first << " " << step.second;
    }
    EXPECT_EQ(g_GPUState.GetRenderState(RS_COLORWRITEENABLE), colourWrites);
    EXPECT_EQ(g_GPUState.GetRenderState(RS_STENCILENABLE), 0u);
    Recording_Clear();

    // draw_shape's end with no layers pending only puts the kept states back.
    CSprite* sprite = Sprite_Get(0);
    sprite->DrawShape(-1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1);
    g_GPUState.SetRenderState(RS_STENCILREF, 9);
    sprite->DrawShape(-2, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1);
    EXPECT_EQ(g_GPUState.GetRenderState(RS_STENCILREF), 0u);
    EXPECT_TRUE(TakeDrawnVertices().empty());
    // Without a beginning there is nothing to put back.
    g_GPUState.SetRenderState(RS_STENCILREF, 9);
    sprite->DrawShape(-2, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1);
    EXPECT_EQ(g_GPUState.GetRenderState(RS_STENCILREF), 9u);
    g_GPUState.SetRenderState(RS_STENCILREF, 0);

    // A shape list: the clip shape, a shape it masks, the end taking the clip out again.
    sprite->DrawShape(-1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1);
    sprite->DrawShape(2, 1, 5, 0, 0, 1, 1, 0, 0xFFFFFF, 0xFFFFFF, 1);
    sprite->DrawShape(1, 3, 0, 0, 0, 1, 1, 0, 0x00FF00, 0xFFFFFF, 1);
    sprite->DrawShape(-2, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1);
    EXPECT_EQ(TakeDrawnVertices().size(), 18u); // written, drawn, taken out
    EXPECT_EQ(g_GPUState.GetRenderState(RS_STENCILENABLE), 0u);
}

TEST_F(VectorSprites, CollisionShapeHitsInsideAFillTriangleOnly)
{
    VectorDefinition triangle = VectorRect(4, 0, 0, 400, 400, 0xFFFFFFFF);
    triangle.subshapes[0].meshes[0].fillPoints = {0, 0, 400, 0, 0, 400};
    triangle.subshapes[0].meshes[0].fillTriangles = {0, 1, 2};
    ASSERT_TRUE(Load(OneFrame({triangle}, {VectorPlace(0, 1)})));
    auto hits = [&](double shape, double px, double py, double scale = 1) {
        const TestValue hit = Call("collision_shape",
                                   {Real(0), Real(shape), Real(100), Real(50), Real(0), Real(scale), Real(scale), Real(px), Real(py)});
        EXPECT_EQ(ScriptValue_Kind(&hit), VALUE_BOOL);
        return hit.real != 0;
    };
    EXPECT_TRUE(hits(4, 105, 55));
    EXPECT_FALSE(hits(4, 118, 68)); // inside the box, past the hypotenuse
    EXPECT_TRUE(hits(4, 130, 55, 2));
    EXPECT_FALSE(hits(5, 105, 55));
    EXPECT_FALSE(Call("collision_shape", std::vector<TestValue>(9, Real(9))).real);
    EXPECT_TRUE(TakeReport("Trying to draw non-existing sprite."));
}

TEST_F(VectorSprites, DamagedDataIsRefusedFromTheDataFileAndFromFiles)
{
    const VectorData good = OneFrame({VectorRect(1, 0, 0, 200, 200, 0xFF0000FF)}, {VectorPlace(0, 1)});
    struct Case {
        const char* what;
        std::function<void(VectorData&)> damage;
    } cases[] = {
        {"mesh triangle index", [](VectorData& d) { d.definitions[0].subshapes[0].meshes[0].fillTriangles[2] = 4; }},
        {"mesh fill style", [](VectorData& d) { d.definitions[0].subshapes[0].meshes[0].fillStyle = 1; }},
        {"mesh line style", [](VectorData& d) { d.definitions[0].subshapes[0].meshes[0].lineStyle = 0; }},
        {"mesh fringe index",
         [](VectorData& d) {
             auto& mesh = d.definitions[0].subshapes[0].meshes[0];
             mesh.fillFringeEdges = {0, 3};
             mesh.fillFringeOffsets = {0, 0, 1, 1};
         }},
        {"object definition index", [](VectorData& d) { d.frames[0].objects[0].definition = 1; }},
        {"mask runs",
         [](VectorData& d) {
             d.width = d.height = 64;
             d.masks = {{0x81}};
         }},
        {"bitmap colour index",
         [](VectorData& d) {
             VectorDefinition bitmap;
             bitmap.type = 2;
             bitmap.format = 5;
             bitmap.width = bitmap.height = 1;
             bitmap.image = {2, 0, 0, 0};
             bitmap.table = {1, 2, 3, 4, 5, 6, 7, 8};
             d.version = 7;
             d.definitions.push_back(bitmap);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VectorData bad = good;
        c.damage(bad);
        EXPECT_FALSE(Load(bad));
        EXPECT_EQ(Sprite_Count(), 0);
        EXPECT_NE(console.text.find(std::string("Vector data is damaged: ") + c.what), std::string::npos) << console.text;
        EXPECT_EQ(AddFile("bad.zbs", bad), -1);
        EXPECT_NE(console.text.find("sprite_add: \"bad.zbs\" is not a vector sprite that can be read\n"),
                  std::string::npos);
        console.text.clear();
        Code_FreeEntries();
    }
    // Every cut of the body ends inside some record.
    const std::vector<uint8_t> whole = datafile::VectorDataBytes(good);
    for (size_t size = 0; size < whole.size(); size += 4) {
        CSprite cut;
        EXPECT_FALSE(cut.LoadVectorData(whole.data(), uint32_t(size), 0, 0)) << size;
    }
}

// A bitmap of no columns has no colour index to check, however many rows it claims: 64
// of them 2^31 - 1 rows high, once walked row by row, took minutes.
TEST_F(VectorSprites, ABitmapOfNoColumnsIsReadAtOnce)
{
    VectorData data = OneFrame({VectorRect(1, 0, 0, 200, 200, 0xFF0000FF)}, {VectorPlace(0, 1)});
    data.version = 7;
    for (int32_t format : {5, 8}) {
        VectorDefinition bitmap;
        bitmap.type = 2;
        bitmap.format = format;
        bitmap.height = 0x7FFFFFFF;
        bitmap.table = {1, 2, 3, 4};
        data.definitions.insert(data.definitions.end(), 32, bitmap);
    }
    ASSERT_TRUE(Load(data)) << console.text;
    EXPECT_EQ(Sprite_Get(0)->m_vector->definitions.size(), 65u);
}

TEST_F(VectorSprites, AFileSpriteTakesItsBoundsAndItsRunLengthMasks)
{
    VectorData data = OneFrame({VectorRect(1, 0, 0, 200, 200, 0xFF0000FF)}, {VectorPlace(0, 1)});
    data.width = 4;
    data.height = 2;
    data.masks = {{0x82, 0x01, 0xFF}}; // 3 solid, 2 empty, then solid to the end
    const int32_t index = AddFile("art.zbs", data);
    ASSERT_GE(index, 0);
    const CSprite* sprite = Sprite_Get(index);
    EXPECT_EQ(sprite->m_kind, SPRITE_VECTOR);
    EXPECT_TRUE(sprite->m_precise);
    EXPECT_EQ(sprite->m_width, 4);
    EXPECT_EQ(sprite->m_xOrigin, 2);
    EXPECT_EQ(sprite->m_right, 20);
    EXPECT_EQ(sprite->m_bottom, 10);
    EXPECT_EQ(sprite->m_radius, 19); // to (20, 10) from the origin (2, 3), truncated
    const uint8_t* mask = sprite->MaskOf(0);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(mask, mask + 8), (std::vector<uint8_t>{1, 1, 1, 0, 0, 1, 1, 1}));

    // Without masks the sprite is not precise and takes its size from the bounds.
    data.masks.clear();
    const CSprite* plain = Sprite_Get(AddFile("plain.zbs", data));
    EXPECT_FALSE(plain->m_precise);
    EXPECT_EQ(plain->m_width, 20);
    EXPECT_EQ(plain->m_height, 10);
}

} // namespace sprite_vector_test
