// The legacy 3D builtins through the registry on the recording device: graphics
// started at 640 x 480, a frame begun, both 3D groups registered (the d3d_ names and
// the version-2 draw_light_ ones), and the draws since the last look read back.
#pragma once

#include "Files/Graphics/Function_3D.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Option/Options.h"
#include "Files/Runner/GameFile.h"
#include "tests/support/BuiltinFixture.h"
#include "tests/support/RecordedVertices.h"
#include "tests/support/RecordingDevice.h"

#include <vector>

class Legacy3DBuiltins : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        ASSERT_TRUE(GR_D3D_Init(nullptr, 640, 480, 0));
        VertexBuilder_StartFrame();
        g_Version2 = true;
        Function_Register3D();
        g_Version2 = false;
        Function_Register3D();
        Recording_Clear();
    }
    void TearDown() override
    {
        Texture_FreeAll();
        Graphics_Shutdown();
        g_GraphicsState = GraphicsState();
        g_GPUState.Reset();
        g_DrawColour = int32_t(0xFF000000);
        g_Version2 = false;
        Recording_Clear();
        BuiltinFixture::TearDown();
    }

    // Every draw since the last call, the batch flushed first.
    static std::vector<RecordedDraw> Draws()
    {
        Graphics_FlushBatch();
        std::vector<RecordedDraw> draws = Recording().draws;
        Recording_Clear();
        return draws;
    }
    static std::vector<float> Xs(const RecordedDraw& draw)
    {
        std::vector<float> xs;
        for (const DrawnVertex& v : VerticesOf(draw)) xs.push_back(v.x);
        return xs;
    }
    // n vertices of the kind whose x is their number.
    void Primitive(int32_t kind, int32_t n)
    {
        Call("d3d_primitive_begin", {Real(kind)});
        for (int32_t i = 0; i < n; i++) Call("d3d_vertex", {Real(i), Real(0), Real(0)});
        Call("d3d_primitive_end");
    }
};
