// Shader texts through the GL ES back end over arbitrary data files: the chunk pass reads
// the SHDR entries and compiles their GLSL ES texts; then every shader is set, its
// uniforms written, and a triangle of each built-in vertex format drawn with it, so that
// its program links, finds its uniforms and samplers by the reflection records and is
// sent their bytes. Where EGL cannot start this runs on the Null back end.
#include "DataFileFuzz.h"

#include "Files/Graphics/Shader.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Room/RoomTable.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {
bool StartDevice()
{
    datafile_fuzz::Setup(false);
    Error_SetRaiseHook(datafile_fuzz::IgnoreRaise);
    setenv("QUORVANE_HEADLESS", "1", 1);
    unsetenv("QUORVANE_GPU");
    return GR_D3D_Init(nullptr, 16, 16, 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = StartDevice();
    if (!started || size > (1u << 22)) return 0;

    Graphics_StartFrame();
    std::vector<uint8_t> file = datafile_fuzz::Load(data, size);
    static const float values[80] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int32_t i = 0; i < Shader_Count(); i++) {
        if (!Shader_Get(i)) continue;
        Shader_SetPending(i);
        Shader_ApplyPending();
        for (int32_t uniform = 0; uniform < 8; uniform++) {
            Shader_SetUniformData(uniform, 4, values);
            Shader_SetUniformMatrices(uniform, 2, values);
        }
        for (uint32_t format : {uint32_t(VERTEX_FORMAT_COLOUR), uint32_t(VERTEX_FORMAT_TEXTURED),
                                uint32_t(VERTEX_FORMAT_NORMAL)}) {
            if (void* vertices = Graphics_AllocVertices(PR_TRIANGLELIST, nullptr, format, 3))
                std::memset(vertices, 0, size_t(format) * 3);
            Graphics_FlushBatch();
        }
    }
    Shader_SetPending(-1);
    Shader_ApplyPending();
    Graphics_EndFrame(false);
    Shader_FreeAll();
    Room_FreeAll();
    Texture_FreeAll();
    datafile_fuzz::FreeTables();
    return 0;
}
