// What the GL ES device draws: clears, vertex colours, blending, the alpha test, write
// masks, depth, culling, wireframe fill, stencil, fog, lights, sampling, orientation,
// partial clears, several targets, multisampling and the present's copy. Interior pixels
// only.
#include "Files/Graphics/Lights.h"
#include "Files/Graphics_API/WinMetro/BuiltinShaders.h"
#include "tests/gpu/GpuFixture.h"
#include "tests/support/CapturedConsole.h"

#include <bit>

namespace {

using Pixels = GpuTest;

TEST_F(Pixels, AClearAndAVertexColourTriangle)
{
    GR_D3D_Clear(Colour(0x99, 0x66, 0x33, 0xFF), 1.0f, CLEAR_COLOUR);
    EXPECT_TRUE(Near(ScreenPixel(8, 8), {0x99, 0x66, 0x33, 0xFF}, 0));

    struct Vertex {
        float x, y, z;
        uint32_t colour;
    };
    // The top-left half of the screen, clockwise.
    const Vertex triangle[3] = {{0, 0, 0, Colour(255, 0, 0)}, {16, 0, 0, Colour(255, 0, 0)}, {0, 16, 0, Colour(255, 0, 0)}};
    std::memcpy(Graphics_AllocVertices(PR_TRIANGLELIST, nullptr, VERTEX_FORMAT_COLOUR, 3), triangle, sizeof triangle);
    Graphics_FlushBatch();
    EXPECT_TRUE(Near(ScreenPixel(2, 2), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(ScreenPixel(13, 13), {0x99, 0x66, 0x33, 0xFF}, 0));

    // Per-vertex colours are interpolated.
    const Vertex shaded[3] = {{0, 0, 0, Colour(0, 0, 0)}, {32, 0, 0, Colour(255, 0, 0)}, {0, 32, 0, Colour(0, 0, 0)}};
    std::memcpy(Graphics_AllocVertices(PR_TRIANGLELIST, nullptr, VERTEX_FORMAT_COLOUR, 3), shaded, sizeof shaded);
    Graphics_FlushBatch();
    EXPECT_TRUE(Near(ScreenPixel(8, 0), {68, 0, 0, 255}, 1)); // x 8.5 of 32
}

TEST_F(Pixels, AUserFormatWithoutTheShadersInputsIsRefused)
{
    struct Vertex {
        float x, y, z;
        uint32_t colourOrNormal;
    };
    const Vertex v[3] = {{0, 0, 0, Colour(255, 0, 0)}, {16, 0, 0, Colour(255, 0, 0)}, {0, 16, 0, Colour(255, 0, 0)}};
    auto draw = [&](int32_t usage, int32_t type) {
        auto* format = new CVertexFormat();
        format->AddElement(VERTEX_TYPE_FLOAT3, VERTEX_USAGE_POSITION, 1);
        format->AddElement(type, usage, 2);
        const uint32_t id = VertexFormat_AddToTable(format);
        std::memcpy(Graphics_AllocVertices(PR_TRIANGLELIST, nullptr, id, 3), v, sizeof v);
        Graphics_FlushBatch();
    };
    GR_D3D_Clear(Colour(0, 0, 0, 255), 1.0f, CLEAR_COLOUR);
    CapturedConsole log(DebugConsole);
    const char refused[] = "Draw failed due to invalid input layout\n";
    draw(VERTEX_USAGE_COLOUR, VERTEX_TYPE_COLOUR);
    EXPECT_TRUE(Near(ScreenPixel(2, 2), {255, 0, 0, 255}, 0)) << "position and colour draw";
    EXPECT_EQ(log.text.find(refused), std::string::npos);

    // The colour shaders read a colour that a position-and-normal vertex does not have.
    GR_D3D_Clear(Colour(0, 0, 0, 255), 1.0f, CLEAR_COLOUR);
    draw(VERTEX_USAGE_NORMAL, VERTEX_TYPE_FLOAT1);
    EXPECT_TRUE(Near(ScreenPixel(2, 2), {0, 0, 0, 255}, 0)) << "nothing drawn";
    EXPECT_NE(log.text.find(refused), std::string::npos);
}

TEST_F(Pixels, BlendModesOverAKnownBackground)
{
    // Source (200, 100, 50) at alpha 128 over (100, 150, 200, 255).
    struct Case {
        int32_t mode;
        Rgba expected;
    };
    const Case cases[] = {
        {0, {150, 125, 125, 191}}, // src * a + dst * (1 - a)
        {1, {200, 200, 225, 255}}, // src * a + dst
        {2, {122, 141, 186, 191}}, // src * a + dst * (1 - src)
        {3, {22, 91, 161, 127}},   // dst * (1 - src); alpha dst * (1 - a)
    };
    for (const Case& c : cases) {
        GR_D3D_Clear(Colour(100, 150, 200, 255), 1.0f, CLEAR_COLOUR);
        Graphics_SetBlendMode(c.mode);
        ColourQuad(0, 0, 16, 16, Colour(200, 100, 50, 128));
        EXPECT_TRUE(Near(ScreenPixel(8, 8), c.expected)) << "blend mode " << c.mode;
    }
}

// A draw of opaque colour over a normal blend may go without blending; each case gives
// what blending gives: the left half of one batch at alpha 255, the right half at `right`.
TEST_F(Pixels, OpaqueColourGivesWhatItsBlendGives)
{
    struct Case {
        const char* what;
        int32_t mode;
        uint32_t rightAlpha;
        bool alphaWritten;
        Rgba left, right;
    };
    const Case cases[] = {
        {"normal, all opaque", 0, 255, true, {200, 100, 50, 255}, {200, 100, 50, 255}},
        {"normal, half clear", 0, 0, true, {200, 100, 50, 255}, {100, 150, 200, 40}},
        {"additive", 1, 255, true, {255, 250, 250, 255}, {255, 250, 250, 255}},
        {"normal, alpha masked", 0, 255, false, {200, 100, 50, 40}, {200, 100, 50, 40}},
    };
    struct Vertex {
        float x, y, z;
        uint32_t colour;
    };
    for (const Case& c : cases) {
        GR_D3D_Clear(Colour(100, 150, 200, 40), 1.0f, CLEAR_COLOUR);
        Graphics_SetBlendMode(c.mode);
        Graphics_SetColourWriteEnable(true, true, true, c.alphaWritten);
        const uint32_t left = Colour(200, 100, 50), right = Colour(200, 100, 50, c.rightAlpha);
        const Vertex v[12] = {{0, 0, 0, left},  {8, 0, 0, left},   {0, 16, 0, left},  {0, 16, 0, left},
                              {8, 0, 0, left},  {8, 16, 0, left},  {8, 0, 0, right},  {16, 0, 0, right},
                              {8, 16, 0, right}, {8, 16, 0, right}, {16, 0, 0, right}, {16, 16, 0, right}};
        std::memcpy(Graphics_AllocVertices(PR_TRIANGLELIST, nullptr, VERTEX_FORMAT_COLOUR, 12), v, sizeof v);
        Graphics_FlushBatch();
        EXPECT_TRUE(Near(ScreenPixel(4, 8), c.left)) << c.what;
        EXPECT_TRUE(Near(ScreenPixel(12, 8), c.right)) << c.what;
    }
    Graphics_SetColourWriteEnable(true, true, true, true);
}

TEST_F(Pixels, AlphaTestDropsTexelsAtTheReferenceAndKeepsThoseAbove)
{
    CD3DTexture* texture = MakeTexture(2, 1, {Colour(255, 255, 255, 128), Colour(255, 255, 255, 129)});
    GR_D3D_Clear(Colour(0, 0, 0, 255), 1.0f, CLEAR_COLOUR);
    Graphics_SetBlendMode(0);
    Graphics_SetAlphaTest(true);
    Graphics_SetAlphaTestRef(128);
    TexturedQuad(0, 0, 16, 16, texture);
    EXPECT_TRUE(Near(ScreenPixel(4, 8), {0, 0, 0, 255}, 0));      // alpha 128: dropped
    EXPECT_TRUE(Near(ScreenPixel(12, 8), {129, 129, 129, 191})); // alpha 129: blended in
    D3DTexture_Free(texture);
}

TEST_F(Pixels, ColourWriteMaskKeepsTheMaskedChannels)
{
    GR_D3D_Clear(Colour(10, 20, 30, 40), 1.0f, CLEAR_COLOUR);
    g_GPUState.SetRenderState(RS_ALPHABLENDENABLE, 0);
    Graphics_SetColourWriteEnable(true, false, true, false);
    ColourQuad(0, 0, 16, 16, Colour(200, 200, 200, 200));
    EXPECT_TRUE(Near(ScreenPixel(8, 8), {200, 20, 200, 40}, 0));
}

// A clear of the target being drawn to reaches every channel whatever the write mask,
// and the draws on either side of it keep to the mask.
TEST_F(Pixels, AClearBetweenMaskedDrawsIgnoresTheMask)
{
    GR_D3D_Clear(Colour(10, 20, 30, 40), 1.0f, CLEAR_COLOUR);
    g_GPUState.SetRenderState(RS_ALPHABLENDENABLE, 0);
    Graphics_SetColourWriteEnable(true, false, true, false);
    ColourQuad(0, 0, 16, 16, Colour(200, 200, 200, 200));
    GR_D3D_Clear(Colour(50, 60, 70, 80), 1.0f, CLEAR_COLOUR);
    EXPECT_TRUE(Near(ScreenPixel(8, 8), {50, 60, 70, 80}, 0));
    ColourQuad(0, 0, 8, 16, Colour(200, 200, 200, 200));
    EXPECT_TRUE(Near(ScreenPixel(4, 8), {200, 60, 200, 80}, 0));
    EXPECT_TRUE(Near(ScreenPixel(12, 8), {50, 60, 70, 80}, 0));
}

TEST_F(Pixels, TheDepthTestKeepsTheNearerQuad)
{
    CD3DTexture* surface = PushSurface();
    UseClipSpace();
    GR_D3D_Clear(Colour(0, 0, 0, 255), 1.0f, CLEAR_COLOUR | CLEAR_DEPTH);
    g_GPUState.SetRenderState(RS_ZTESTENABLE, 1);
    g_GPUState.SetRenderState(RS_ZWRITEENABLE, 1);
    g_GPUState.SetRenderState(RS_ZFUNC, 2); // less
    ColourQuad(-1, 1, 1, -1, Colour(255, 0, 0), 0.5f);
    ColourQuad(-1, 1, 0, -1, Colour(0, 255, 0), 0.7f); // behind: left half stays red
    ColourQuad(0, 1, 1, -1, Colour(0, 0, 255), 0.3f);  // in front: right half turns blue
    EXPECT_TRUE(Near(Pixel(surface, 4, 8), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(Pixel(surface, 12, 8), {0, 0, 255, 255}, 0));
    // A clear of the depth alone, between draws: the farthest quad is nearer than the
    // cleared depth, and the colours stay.
    GR_D3D_Clear(Colour(0, 0, 0, 255), 1.0f, CLEAR_DEPTH);
    EXPECT_TRUE(Near(Pixel(surface, 12, 8), {0, 0, 255, 255}, 0));
    ColourQuad(-1, 1, 0, -1, Colour(0, 255, 0), 0.9f);
    EXPECT_TRUE(Near(Pixel(surface, 4, 8), {0, 255, 0, 255}, 0));
    // A draw that tests no depth goes without the depth buffer: it writes none, and the
    // next that tests depth meets the buffer as it was (0.9 on the left, cleared on the right).
    g_GPUState.SetRenderState(RS_ZTESTENABLE, 0);
    ColourQuad(-1, 1, 1, -1, Colour(255, 255, 255), 0.1f);
    EXPECT_TRUE(Near(Pixel(surface, 12, 8), {255, 255, 255, 255}, 0));
    GR_D3D_Clear(Colour(0, 0, 0, 255), 1.0f, CLEAR_COLOUR);
    g_GPUState.SetRenderState(RS_ZTESTENABLE, 1);
    ColourQuad(-1, 1, 1, -1, Colour(255, 255, 0), 0.95f);
    EXPECT_TRUE(Near(Pixel(surface, 4, 8), {0, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(Pixel(surface, 12, 8), {255, 255, 0, 255}, 0));
    D3DTarget_Pop();
    D3DTexture_Free(surface);
}

TEST_F(Pixels, CullingDropsTrianglesThatTurnAnticlockwise)
{
    GR_D3D_Clear(Colour(0, 0, 0, 255), 1.0f, CLEAR_COLOUR);
    Graphics_SetCulling(true);
    struct Vertex {
        float x, y, z;
        uint32_t colour;
    };
    // Left half clockwise on screen (drawn), right half anticlockwise (culled).
    const Vertex v[6] = {{0, 0, 0, Colour(0, 255, 0)},  {8, 0, 0, Colour(0, 255, 0)},  {0, 16, 0, Colour(0, 255, 0)},
                         {8, 0, 0, Colour(0, 255, 0)},  {8, 16, 0, Colour(0, 255, 0)}, {16, 0, 0, Colour(0, 255, 0)}};
    std::memcpy(Graphics_AllocVertices(PR_TRIANGLELIST, nullptr, VERTEX_FORMAT_COLOUR, 6), v, sizeof v);
    Graphics_FlushBatch();
    EXPECT_TRUE(Near(ScreenPixel(2, 4), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(Near(ScreenPixel(13, 4), {0, 0, 0, 255}, 0));
}

TEST_F(Pixels, WireframeFillDrawsEachTrianglesEdgesAndLeavesItsInsideEmpty)
{
    struct Vertex {
        float x, y, z;
        uint32_t colour;
    };
    const uint32_t red = Colour(255, 0, 0);
    // A quad with its edges through pixel centres: two triangles of a list, or a strip.
    const Vertex list[6] = {{2.5f, 2.5f, 0, red},  {13.5f, 2.5f, 0, red}, {2.5f, 13.5f, 0, red},
                            {2.5f, 13.5f, 0, red}, {13.5f, 2.5f, 0, red}, {13.5f, 13.5f, 0, red}};
    const Vertex strip[4] = {list[0], list[1], list[2], list[5]};
    const Rgba black = {0, 0, 0, 255}, lit = {255, 0, 0, 255};
    for (uint32_t fill : {1u, 2u, 3u}) {
        for (bool asStrip : {false, true}) {
            GR_D3D_Clear(Colour(0, 0, 0, 255), 1.0f, CLEAR_COLOUR);
            g_GPUState.SetRenderState(RS_FILLMODE, fill);
            const uint32_t count = asStrip ? 4 : 6;
            std::memcpy(Graphics_AllocVertices(asStrip ? PR_TRIANGLESTRIP : PR_TRIANGLELIST, nullptr, VERTEX_FORMAT_COLOUR,
                                               int32_t(count)),
                        asStrip ? strip : list, count * sizeof(Vertex));
            Graphics_FlushBatch();
            const bool wire = fill != 3;
            const std::string what = "fill " + std::to_string(fill) + (asStrip ? " strip" : " list");
            // Wireframe: the four sides and the shared diagonal, and nothing inside the two
            // triangles; solid, the insides are filled.
            if (wire) {
                for (auto [x, y] : {std::pair{8, 2}, {2, 8}, {13, 8}, {8, 13}, {7, 8}})
                    EXPECT_TRUE(Near(ScreenPixel(x, y), lit, 0)) << what << " at " << x << ", " << y;
            }
            for (auto [x, y] : {std::pair{5, 5}, {10, 10}})
                EXPECT_TRUE(Near(ScreenPixel(x, y), wire ? black : lit, 0)) << what << " at " << x << ", " << y;
            EXPECT_TRUE(Near(ScreenPixel(0, 0), black, 0)) << what;
        }
    }
}

TEST_F(Pixels, TheStencilLimitsASecondQuadToWhereTheFirstWrote)
{
    CD3DTexture* surface = PushSurface();
    GR_D3D_Clear(Colour(0, 0, 0, 255), 1.0f, CLEAR_COLOUR | CLEAR_DEPTH);
    g_GPUState.SetRenderState(RS_STENCILENABLE, 1);
    g_GPUState.SetRenderState(RS_STENCILFUNC, 8); // always
    g_GPUState.SetRenderState(RS_STENCILPASS, 3); // replace
    g_GPUState.SetRenderState(RS_STENCILREF, 1);
    ColourQuad(0, 0, 8, 16, Colour(255, 0, 0));
    g_GPUState.SetRenderState(RS_STENCILFUNC, 3); // equal
    g_GPUState.SetRenderState(RS_STENCILPASS, 1); // keep
    ColourQuad(0, 0, 16, 16, Colour(0, 0, 255));
    EXPECT_TRUE(Near(Pixel(surface, 4, 8), {0, 0, 255, 255}, 0));
    EXPECT_TRUE(Near(Pixel(surface, 12, 8), {0, 0, 0, 255}, 0));
    // A clear after the stencil was written clears it: the quad now passes nowhere.
    GR_D3D_Clear(Colour(0, 0, 0, 255), 1.0f, CLEAR_COLOUR | CLEAR_DEPTH);
    ColourQuad(0, 0, 16, 16, Colour(0, 0, 255));
    EXPECT_TRUE(Near(Pixel(surface, 4, 8), {0, 0, 0, 255}, 0));
    D3DTarget_Pop();
    D3DTexture_Free(surface);
}

TEST_F(Pixels, FogGrowsWithDepth)
{
    UseClipSpace();
    GR_D3D_Clear(Colour(0, 0, 0, 255), 1.0f, CLEAR_COLOUR);
    Graphics_SetFog(true, Colour(0, 255, 0, 0), 0, 1); // fog = z
    ColourQuad(-1, 1, 0, -1, Colour(255, 0, 0), 0.25f);
    ColourQuad(0, 1, 1, -1, Colour(255, 0, 0), 0.75f);
    EXPECT_TRUE(Near(ScreenPixel(4, 8), {191, 64, 0, 255}));
    EXPECT_TRUE(Near(ScreenPixel(12, 8), {64, 191, 0, 255}));
}

TEST_F(Pixels, ADirectionalLightLightsTheFacesTurnedToIt)
{
    UseClipSpace();
    GR_D3D_Clear(Colour(0, 0, 0, 255), 1.0f, CLEAR_COLOUR);
    Graphics_SetLighting(true);
    Graphics_SetAmbient(Colour(0, 0, 0));
    Graphics_SetLightDirection(0, 0, 0, 1, Colour(255, 255, 255)); // travelling along +z
    Graphics_EnableLight(0, true);
    struct Vertex {
        float x, y, z, nx, ny, nz;
        uint32_t colour;
        float u, v;
    };
    static_assert(sizeof(Vertex) == VERTEX_FORMAT_NORMAL);
    const uint32_t c = Colour(200, 100, 50);
    auto quad = [&](float x0, float x1, float nz) {
        const Vertex v[6] = {{x0, 1, 0.5f, 0, 0, nz, c, 0, 0}, {x1, 1, 0.5f, 0, 0, nz, c, 0, 0},
                             {x0, -1, 0.5f, 0, 0, nz, c, 0, 0}, {x0, -1, 0.5f, 0, 0, nz, c, 0, 0},
                             {x1, 1, 0.5f, 0, 0, nz, c, 0, 0}, {x1, -1, 0.5f, 0, 0, nz, c, 0, 0}};
        std::memcpy(Graphics_AllocVertices(PR_TRIANGLELIST, nullptr, VERTEX_FORMAT_NORMAL, 6), v, sizeof v);
        Graphics_FlushBatch();
    };
    quad(-1, 0, -1); // facing the light
    quad(0, 1, 1);   // turned away
    EXPECT_TRUE(Near(ScreenPixel(4, 8), {200, 100, 50, 255}));
    EXPECT_TRUE(Near(ScreenPixel(12, 8), {0, 0, 0, 255}, 0));
}

TEST_F(Pixels, PointAndLinearFilteringWithWrapAndClamp)
{
    CD3DTexture* texture = MakeTexture(2, 1, {Colour(0, 0, 0), Colour(255, 255, 255)});
    g_GPUState.SetRenderState(RS_ALPHABLENDENABLE, 0);

    Graphics_SetInterpolation(false);
    TexturedQuad(0, 0, 16, 16, texture);
    EXPECT_EQ(ScreenPixel(7, 8)[0], 0);
    EXPECT_EQ(ScreenPixel(8, 8)[0], 255);

    // Texel coordinate (x + 0.5) / 8 - 0.5 between the two centres.
    Graphics_SetInterpolation(true);
    TexturedQuad(0, 0, 16, 16, texture);
    EXPECT_EQ(ScreenPixel(3, 8)[0], 0);
    EXPECT_NEAR(ScreenPixel(7, 8)[0], 112, 1);
    EXPECT_NEAR(ScreenPixel(8, 8)[0], 143, 1);

    // u 0..2: pixel 9 reads u 1.19, texel 0 again when wrapping, the last texel when clamped.
    Graphics_SetInterpolation(false);
    Graphics_SetRepeat(true);
    TexturedQuad(0, 0, 16, 16, texture, 0, 0, 2, 1);
    EXPECT_EQ(ScreenPixel(9, 8)[0], 0);
    Graphics_SetRepeat(false);
    TexturedQuad(0, 0, 16, 16, texture, 0, 0, 2, 1);
    EXPECT_EQ(ScreenPixel(9, 8)[0], 255);
    D3DTexture_Free(texture);
}

// The built-in programs drawn ahead, as a game's start does (in every blend mode, over
// every kind of texture sides, and with the first frames' memory readied), between two
// draws that bind nothing anew: the second lands on the same target (a surface with
// depth) with the same texture, sampler, blend and transform, and the warm-up's own draws
// touch no pixel.
TEST_F(Pixels, AWarmUpLeavesEveryBindingAsItWas)
{
    CD3DTexture* texture = MakeTexture(2, 1, {Colour(0, 0, 0), Colour(200, 100, 50, 128)});
    CD3DTexture* surface = PushSurface();
    GR_D3D_Clear(Colour(100, 150, 200, 255), 1.0f, CLEAR_COLOUR);
    Graphics_SetBlendMode(0);
    Graphics_SetInterpolation(false);
    TexturedQuad(0, 0, 4, 16, texture);
    VertexBuilder_WarmUpBuiltinShaders();
    VertexBuilder_WarmUpTexturedSides(Host::GPU_SIDES_WIDTH_POWER | Host::GPU_SIDES_HEIGHT_POWER);
    GR_D3D_WarmUpMemory(1 << 20, 3);
    TexturedQuad(8, 0, 12, 16, texture);
    for (int32_t x : {0, 8}) {
        EXPECT_TRUE(Near(Pixel(surface, x + 1, 8), {0, 0, 0, 255}, 0)) << "x " << x;
        EXPECT_TRUE(Near(Pixel(surface, x + 3, 8), {150, 125, 125, 191})) << "x " << x;
    }
    EXPECT_TRUE(Near(Pixel(surface, 6, 8), {100, 150, 200, 255}, 0));
    EXPECT_TRUE(Near(Pixel(surface, 14, 8), {100, 150, 200, 255}, 0));
    D3DTarget_Pop();
    D3DTexture_Free(surface);
    D3DTexture_Free(texture);
}

TEST_F(Pixels, RowZeroIsTheTopRow)
{
    GR_D3D_Clear(Colour(0, 0, 0, 255), 1.0f, CLEAR_COLOUR);
    ColourQuad(0, 0, 16, 4, Colour(255, 0, 0)); // room y 0..4: the top of the screen
    EXPECT_TRUE(Near(ScreenPixel(8, 0), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(ScreenPixel(8, 15), {0, 0, 0, 255}, 0));

    // A texture's first row is its top row.
    CD3DTexture* texture = MakeTexture(1, 2, {Colour(255, 0, 0), Colour(0, 0, 255)});
    TexturedQuad(0, 0, 16, 16, texture);
    EXPECT_TRUE(Near(ScreenPixel(8, 2), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(ScreenPixel(8, 13), {0, 0, 255, 255}, 0));
    D3DTexture_Free(texture);
}

TEST_F(Pixels, APartialClearLeavesTheOutsideAlone)
{
    GR_D3D_Clear(Colour(0, 0, 255, 255), 1.0f, CLEAR_COLOUR);
    Graphics_SetViewport(4, 4, 8, 8);
    GR_D3D_Clear(Colour(255, 0, 0, 255), 1.0f, CLEAR_COLOUR);
    Graphics_SetViewport(0, 0, kSide, kSide);
    EXPECT_TRUE(Near(ScreenPixel(8, 8), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(ScreenPixel(5, 5), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(ScreenPixel(2, 8), {0, 0, 255, 255}, 0));
    EXPECT_TRUE(Near(ScreenPixel(8, 13), {0, 0, 255, 255}, 0));
}

// Quads reaching past the target or the viewport: cut at that edge and nowhere else,
// each pixel sampling where it did, on targets of even and of odd sides.
TEST_F(Pixels, DrawsPastTheEdgesAreCutThereAlone)
{
    std::vector<uint32_t> texels;
    for (int32_t i = 0; i < 32; i++) texels.push_back(Colour(uint8_t(i * 8), uint8_t(255 - i * 8), uint8_t(i * 37)));
    const auto texel = [&](int32_t i) {
        const uint32_t c = texels[size_t(i)];
        return Rgba{int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF), 255};
    };
    CD3DTexture* row = MakeTexture(32, 1, texels);
    CD3DTexture* column = MakeTexture(1, 32, texels);
    TexturedQuad(-8, 0, 24, 8, row);
    TexturedQuad(0, -8, 8, 24, column);
    for (int32_t i = 0; i < kSide; i++) {
        if (i >= 8) {
            EXPECT_TRUE(Near(ScreenPixel(i, 4), texel(i + 8), 0)) << "column " << i;
        }
        EXPECT_TRUE(Near(ScreenPixel(4, i), texel(i + 8), 0)) << "row " << i;
    }

    // The viewport cuts what reaches past it.
    GR_D3D_Clear(Colour(0, 0, 255, 255), 1.0f, CLEAR_COLOUR);
    Graphics_SetViewport(4, 4, 8, 8);
    ColourQuad(-16, -16, 32, 32, Colour(255, 0, 0));
    Graphics_SetViewport(0, 0, kSide, kSide);
    for (const auto& [x, y] : {std::pair{4, 4}, {11, 11}, {4, 11}})
        EXPECT_TRUE(Near(ScreenPixel(x, y), {255, 0, 0, 255}, 0)) << x << ", " << y;
    for (const auto& [x, y] : {std::pair{3, 8}, {12, 8}, {8, 3}, {8, 12}})
        EXPECT_TRUE(Near(ScreenPixel(x, y), {0, 0, 255, 255}, 0)) << x << ", " << y;

    // 15 pixels across: the quad's right edge at 8.25 pixels, a quarter past pixel 8's
    // left edge, leaves pixel 8 out.
    CD3DTexture* odd = D3DTexture_Create(15, 15, 1, TEXTURE_CREATE_RENDER_TARGET, TEXTURE_FORMAT_RGBA8);
    ASSERT_TRUE(D3DTarget_Push());
    D3DTarget_Set(0, odd);
    Graphics_SetViewport(0, 0, 15, 15);
    GR_D3D_Clear(Colour(0, 0, 255, 255), 1.0f, CLEAR_COLOUR);
    ColourQuad(-4, -4, 8.25f * 16 / 15, 20, Colour(255, 0, 0));
    D3DTarget_Pop();
    Graphics_SetViewport(0, 0, kSide, kSide);
    EXPECT_TRUE(Near(Pixel(odd, 7, 7), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(Pixel(odd, 8, 7), {0, 0, 255, 255}, 0));
    D3DTexture_Free(odd);
    D3DTexture_Free(row);
    D3DTexture_Free(column);
}

TEST_F(Pixels, SeveralTargetsAreClearedTogether)
{
    CD3DTexture* first = D3DTexture_Create(kSide, kSide, 0, TEXTURE_CREATE_RENDER_TARGET, TEXTURE_FORMAT_RGBA8);
    CD3DTexture* second = D3DTexture_Create(kSide, kSide, 0, TEXTURE_CREATE_RENDER_TARGET, TEXTURE_FORMAT_RGBA8);
    ASSERT_TRUE(D3DTarget_Push());
    D3DTarget_Set(0, first);
    D3DTarget_Set(1, second);
    GR_D3D_Clear(Colour(0, 255, 0, 255), 1.0f, CLEAR_COLOUR);
    // A partial clear is drawn into each target in turn.
    Graphics_SetViewport(0, 0, 8, 8);
    GR_D3D_Clear(Colour(255, 255, 0, 255), 1.0f, CLEAR_COLOUR);
    Graphics_SetViewport(0, 0, kSide, kSide);
    ColourQuad(8, 8, 16, 16, Colour(255, 0, 0));
    D3DTarget_Pop();

    for (CD3DTexture* target : {first, second}) {
        EXPECT_TRUE(Near(Pixel(target, 12, 4), {0, 255, 0, 255}, 0));
        EXPECT_TRUE(Near(Pixel(target, 4, 4), {255, 255, 0, 255}, 0));
    }
    EXPECT_TRUE(Near(Pixel(first, 12, 12), {255, 0, 0, 255}, 0));
    D3DTexture_Free(first);
    D3DTexture_Free(second);
}

TEST_F(Pixels, AMultisampledTargetResolvesItsEdgesOnRead)
{
    ASSERT_NE(GR_D3D_GetMultisampleMask() & 4u, 0u) << "the device offers no 4-sample targets";
    GR_D3D_SetMultisample(4);
    CD3DTexture* surface = PushSurface();
    GR_D3D_Clear(Colour(0, 0, 0, 255), 1.0f, CLEAR_COLOUR | CLEAR_DEPTH);
    struct Vertex {
        float x, y, z;
        uint32_t colour;
    };
    const Vertex v[3] = {{0, 0, 0, Colour(255, 0, 0)}, {16, 0, 0, Colour(255, 0, 0)}, {0, 16, 0, Colour(255, 0, 0)}};
    std::memcpy(Graphics_AllocVertices(PR_TRIANGLELIST, nullptr, VERTEX_FORMAT_COLOUR, 3), v, sizeof v);
    Graphics_FlushBatch();
    D3DTarget_Pop();
    EXPECT_TRUE(Near(Pixel(surface, 2, 2), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(Pixel(surface, 13, 13), {0, 0, 0, 255}, 0));
    // A pixel the edge cuts in half is covered by some of its samples only.
    const int edge = Pixel(surface, 7, 8)[0];
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
    D3DTexture_Free(surface);
    GR_D3D_SetMultisample(0);
}

TEST_F(Pixels, ThePresentCopiesTheScreenIntoTheBackBuffer)
{
    GR_D3D_Clear(Colour(0, 0, 255, 255), 1.0f, CLEAR_COLOUR);
    ColourQuad(0, 0, 16, 4, Colour(255, 0, 0));
    ASSERT_TRUE(Graphics_EndFrame(true));
    EXPECT_EQ(GR_D3D_PresentedFrames(), 1u);
    uint8_t* back = GR_D3D_ReadBackBuffer(0, 0, kSide, kSide);
    ASSERT_NE(back, nullptr);
    const auto at = [back](int x, int y) {
        const uint8_t* p = back + (y * kSide + x) * 4;
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(Near(at(8, 1), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(at(8, 12), {0, 0, 255, 255}, 0));
    Memory_Free(back);
}

} // namespace
