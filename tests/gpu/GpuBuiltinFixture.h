// Builtins through the registry (in a temporary save area and program folder) on the GL
// ES device: graphics started at a side of the test's choosing, a frame begun, and
// everything torn down after it.
#pragma once

#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Surface.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Runner/GameFile.h"
#include "Host/Gpu/Gpu.h"
#include "Platform/MemoryManager.h"
#include "support/BuiltinFixture.h"

#include <cstring>

class GpuBuiltinFixture : public BuiltinFixture {
protected:
    explicit GpuBuiltinFixture(int32_t side) : m_side(side) {}

    void SetUp() override
    {
        BuiltinFixture::SetUp();
        m_started = GR_D3D_Init(nullptr, m_side, m_side, 0);
        if (!m_started || std::strcmp(Host::Gpu_Host()->Name(), "gles") != 0)
            GTEST_SKIP() << "GL ES through EGL's surfaceless platform is not available";
        ASSERT_TRUE(Graphics_StartFrame());
    }
    void TearDown() override
    {
        if (m_started) {
            Graphics_EndFrame(false);
            Texture_FreeAll();
            Graphics_Shutdown();
            g_GraphicsState = GraphicsState();
            g_GPUState.Reset();
        }
        g_Version2 = false;
        BuiltinFixture::TearDown();
    }

    // The screen texture's pixel word, red in the lowest byte.
    static uint32_t ScreenPixel(int32_t x, int32_t y)
    {
        uint8_t* block = D3DTexture_ReadPixels(D3DTexture_GetScreenTarget(), x, y, 1, 1);
        if (!block) return 0;
        uint32_t word;
        std::memcpy(&word, block, 4);
        Memory_Free(block);
        return word;
    }

    const int32_t m_side;

private:
    bool m_started = false;
};
