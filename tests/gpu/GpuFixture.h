// A started renderer on the GL ES device: graphics at 16 x 16 on EGL's surfaceless
// platform, a frame begun (drawing goes into the screen texture, room coordinates are
// pixels), and helpers that draw quads and read pixels back.
#pragma once

#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Host/Gpu/Gpu.h"
#include "Platform/MemoryManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <ostream>

struct Rgba {
    std::array<int, 4> v;
    int operator[](int i) const { return v[size_t(i)]; }
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
    return out << "(" << c[0] << ", " << c[1] << ", " << c[2] << ", " << c[3] << ")";
}

// A vertex colour word: red in the low byte, alpha in the top one.
constexpr uint32_t Colour(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255)
{
    return r | g << 8 | b << 16 | a << 24;
}

inline ::testing::AssertionResult Near(const Rgba& actual, const Rgba& expected, int tolerance = 1)
{
    for (int i = 0; i < 4; i++)
        if (std::abs(actual[i] - expected[i]) > tolerance)
            return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
    return ::testing::AssertionSuccess();
}

class GpuTest : public ::testing::Test {
protected:
    static constexpr int32_t kSide = 16;

    void SetUp() override { Start(nullptr); }

    // Graphics on the window, or offscreen alone without one.
    void Start(Host::IWindow* window)
    {
        m_started = GR_D3D_Init(window, kSide, kSide, 0);
        if (!m_started || std::strcmp(Host::Gpu_Host()->Name(), "gles") != 0)
            GTEST_SKIP() << "GL ES through EGL's surfaceless platform is not available (scripts/setup installs Mesa's)";
        ASSERT_TRUE(Graphics_StartFrame());
    }

    void TearDown() override
    {
        if (!m_started) return;
        // Extra targets left on the screen's level would hold their surfaces past the
        // shutdown and into the next test.
        for (int32_t slot = 1; slot < 4; slot++) D3DTarget_Set(slot, nullptr);
        Graphics_EndFrame(false);
        VertexFormat_FreeAll();
        Texture_FreeAll();
        Graphics_Shutdown();
        g_GraphicsState = GraphicsState();
        g_GPUState.Reset();
    }

    // World, view and projection become identity: positions are clip space, z is depth.
    static void UseClipSpace()
    {
        Matrix44 identity;
        Matrix_SetIdentity(&identity);
        Graphics_SetMatrices(&identity, &identity, &identity);
    }

    // Two triangles of 16-byte vertices, clockwise on screen.
    static void ColourQuad(float x0, float y0, float x1, float y1, uint32_t colour, float z = 0)
    {
        struct Vertex {
            float x, y, z;
            uint32_t colour;
        };
        const Vertex v[6] = {{x0, y0, z, colour}, {x1, y0, z, colour}, {x0, y1, z, colour},
                             {x0, y1, z, colour}, {x1, y0, z, colour}, {x1, y1, z, colour}};
        std::memcpy(Graphics_AllocVertices(PR_TRIANGLELIST, nullptr, VERTEX_FORMAT_COLOUR, 6), v, sizeof v);
        Graphics_FlushBatch();
    }

    // The same with a texture over u0..u1, v0..v1 in 24-byte vertices.
    static void TexturedQuad(float x0, float y0, float x1, float y1, CD3DTexture* texture, float u0 = 0, float v0 = 0,
                             float u1 = 1, float v1 = 1, uint32_t colour = 0xFFFFFFFF)
    {
        struct Vertex {
            float u, v;
            uint32_t colour;
            float x, y, z;
        };
        const Vertex v[6] = {{u0, v0, colour, x0, y0, 0}, {u1, v0, colour, x1, y0, 0}, {u0, v1, colour, x0, y1, 0},
                             {u0, v1, colour, x0, y1, 0}, {u1, v0, colour, x1, y0, 0}, {u1, v1, colour, x1, y1, 0}};
        std::memcpy(Graphics_AllocVertices(PR_TRIANGLELIST, texture, VERTEX_FORMAT_TEXTURED, 6), v, sizeof v);
        Graphics_FlushBatch();
    }

    static Rgba Pixel(CD3DTexture* texture, int32_t x, int32_t y)
    {
        uint8_t* block = D3DTexture_ReadPixels(texture, x, y, 1, 1);
        if (!block) return {-1, -1, -1, -1};
        Rgba out = {block[0], block[1], block[2], block[3]};
        Memory_Free(block);
        return out;
    }

    static Rgba ScreenPixel(int32_t x, int32_t y) { return Pixel(D3DTexture_GetScreenTarget(), x, y); }

    // A texture of width x height red-first pixels.
    static CD3DTexture* MakeTexture(int32_t width, int32_t height, const std::vector<uint32_t>& colours)
    {
        D3DTextureInfo info;
        return D3DTexture_CreateFromRGBA(reinterpret_cast<const uint8_t*>(colours.data()), width, height, &info);
    }

    // A render target of the screen's size with a depth and stencil buffer, made the
    // current target; null it to go back.
    static CD3DTexture* PushSurface()
    {
        CD3DTexture* surface =
            D3DTexture_Create(kSide, kSide, 1, TEXTURE_CREATE_RENDER_TARGET | TEXTURE_CREATE_DEPTH, TEXTURE_FORMAT_RGBA8);
        EXPECT_TRUE(D3DTarget_Push());
        D3DTarget_Set(0, surface);
        return surface;
    }

private:
    bool m_started = false;
};
