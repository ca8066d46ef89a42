// The SHDR reader over arbitrary data files, on the Null graphics back end: the chunk
// pass reads the entries and makes their device shaders; then every shader is applied,
// its uniforms and samplers looked up and written with short and long data, and its
// input layouts built for the built-in vertex formats.
#include "DataFileFuzz.h"

#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Shader.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics_API/WinMetro/ShaderM.h"
#include "Files/Room/RoomTable.h"
#include "Files/Runner/LoadGame.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool ready = (datafile_fuzz::Setup(true), true);
    (void)ready;
    if (size > (1u << 22)) return 0;

    std::vector<uint8_t> file = datafile_fuzz::Load(data, size);
    static const float values[80] = {1, 2, 3};
    for (int32_t i = 0; i < Shader_Count(); i++) {
        const CShader* shader = Shader_Get(i);
        if (!shader) continue;
        Shader_GetSamplerIndex(shader, "lm_BaseTexture");
        Shader_GetUniformIndex(shader, "vy");
        Shader_SetPending(i);
        Shader_ApplyPending();
        for (int32_t uniform = 0; uniform < 8; uniform++) {
            Shader_SetUniformData(uniform, 1, values);
            Shader_SetUniformData(uniform, 9, values);
            Shader_SetUniformMatrices(uniform, 5, values);
        }
        for (uint32_t format : {16u, 24u, 36u}) ShaderM_GetInputLayout(shader->device, format);
    }
    Shader_SetPending(-1);
    Shader_ApplyPending();
    Shader_FreeAll();
    Room_FreeAll();
    Texture_FreeAll();
    datafile_fuzz::FreeTables();
    return 0;
}
