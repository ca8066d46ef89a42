// A vector frame's clip layer on the GL ES device: the stencil buffer of a surface masks
// the objects up to the layer's clip depth, and no further.
#include "Files/Graphics/Primitives.h"
#include "Files/Sprite/Sprite.h"
#include "tests/gpu/GpuFixture.h"
#include "tests/support/VectorShapes.h"
#include "tools/datafile/DataFile.h"

namespace vector_pixels_test {

using VectorPixels = GpuTest;

TEST_F(VectorPixels, AClipLayerMasksUpToItsDepthAndStopsAfter)
{
    // The clip layer is the left half (in blue, never seen); red over the top half at
    // depth 3 is masked by it, green over the bottom half at depth 6 is not.
    datafile::VectorData data;
    data.definitions = {VectorRect(0, 0, 0, 160, 320, 0xFFFF0000), VectorRect(0, 0, 0, 320, 160, 0xFF0000FF),
                        VectorRect(0, 0, 160, 320, 320, 0xFF00FF00)};
    data.bounds = {0, 320, 0, 320};
    datafile::VectorFrame frame;
    frame.objects = {VectorPlace(0, 1, 0, 0, 5), VectorPlace(1, 3), VectorPlace(2, 6)};
    data.frames = {frame};
    const std::vector<uint8_t> bytes = datafile::VectorDataBytes(data);
    CSprite sprite;
    ASSERT_TRUE(sprite.LoadVectorData(bytes.data(), uint32_t(bytes.size()), 0, 0));
    sprite.m_kind = SPRITE_VECTOR;

    CD3DTexture* surface = PushSurface();
    GR_D3D_Clear(Colour(0, 0, 0, 255), 1.0f, CLEAR_COLOUR | CLEAR_DEPTH);
    sprite.DrawVectorFrame(0, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    Graphics_FlushBatch();
    EXPECT_TRUE(Near(Pixel(surface, 4, 4), {255, 0, 0, 255}, 3));
    EXPECT_TRUE(Near(Pixel(surface, 12, 4), {0, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(Pixel(surface, 4, 12), {0, 255, 0, 255}, 3));
    EXPECT_TRUE(Near(Pixel(surface, 12, 12), {0, 255, 0, 255}, 3));
    // The layer took its writes out again: a quad masked by stencil value 1 now draws nowhere.
    g_GPUState.SetRenderState(RS_STENCILENABLE, 1);
    g_GPUState.SetRenderState(RS_STENCILFUNC, 3);
    g_GPUState.SetRenderState(RS_STENCILREF, 1);
    ColourQuad(0, 0, 16, 16, Colour(255, 255, 255));
    EXPECT_TRUE(Near(Pixel(surface, 4, 4), {255, 0, 0, 255}, 3));
    D3DTarget_Pop();
    D3DTexture_Free(surface);
}

} // namespace vector_pixels_test
