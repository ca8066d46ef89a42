// A started renderer on the recording device: the built-in images registered, graphics
// started at 640 x 480, a new frame, the start-up traffic forgotten, and everything torn
// down after the test.
#pragma once

#include "Files/Graphics/BuiltinImages.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "tests/support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

// The renderer for a scope, where the fixture is another's.
struct RenderScope {
    RenderScope()
    {
        // As start-up does: the overlay's glyph sheet is one of them.
        BuiltinImages_Register(g_BuiltinImageTable);
        started = GR_D3D_Init(nullptr, 640, 480, 0);
        VertexBuilder_StartFrame();
        Recording_Clear();
    }
    ~RenderScope()
    {
        VertexFormat_FreeAll();
        Texture_FreeAll();
        Graphics_Shutdown();
        g_GraphicsState = GraphicsState();
        g_GPUState.Reset();
        Recording_Clear();
    }
    RenderScope(const RenderScope&) = delete;
    RenderScope& operator=(const RenderScope&) = delete;
    bool started = false;
};

class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        renderScope = std::make_unique<RenderScope>();
        ASSERT_TRUE(renderScope->started);
    }
    void TearDown() override { renderScope.reset(); }
    std::unique_ptr<RenderScope> renderScope;

    // n vertices of the 24-byte format whose x is the vertex's number, from `first` on.
    static void Textured(int32_t kind, CD3DTexture* texture, int32_t n, float first = 0)
    {
        uint8_t* room = Graphics_AllocVertices(kind, texture, VERTEX_FORMAT_TEXTURED, n);
        for (int32_t i = 0; i < n; i++) {
            const float vertex[6] = {0, 0, 0, first + float(i), 0, 0}; // u, v, colour, x, y, z
            std::memcpy(room + 24 * i, vertex, sizeof vertex);
        }
    }
    // The x of vertex i of a recorded 24-byte draw.
    static float XOf(const RecordedDraw& draw, int32_t i)
    {
        float x;
        std::memcpy(&x, draw.vertices.data() + 24 * i + 12, 4);
        return x;
    }
};
