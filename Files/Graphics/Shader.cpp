// The shader table read from SHDR, the pending and current shader, the uniform writers
// and the built-in uniforms filled when a shader is applied.
#include "Files/Graphics/Shader.h"

#include "Files/Code/Conversion.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Graphics/ShaderChunk.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Runner/GameFile.h"

#include <algorithm>
#include <memory>

namespace {

std::vector<std::unique_ptr<CShader>> g_shaders;
int32_t g_pending = -1;
int32_t g_current = -1;
bool g_changePending = false;

// With both stage records the device shader is made and the built-in names looked up;
// with one, that record's text says why the shader cannot be used.
bool CreateDevice(CShader& shader, const ShaderEntry& entry)
{
    if (!entry.hasVertex || !entry.hasPixel) {
        if (entry.lonelyText.empty()) return false;
        shader.errorText = entry.lonelyText;
        shader.errorStage = entry.hasVertex ? SHADER_STAGE_VERTEX : SHADER_STAGE_PIXEL;
        return false;
    }
    const int32_t device = ShaderM_Create(entry.vertex, entry.pixel, shader.type, entry.vertexText, entry.pixelText,
                                          shader.attributes);
    if (device == -1 || device == -2) {
        shader.errorText = device == -1 ? "Vertex shader not compatible with this device"
                                        : "Pixel shader not compatible with this device";
        shader.errorStage = device == -1 ? SHADER_STAGE_VERTEX : SHADER_STAGE_PIXEL;
        return false;
    }
    shader.device = device;
    shader.baseTextureRegister = ShaderM_FindSampler(device, "lm_BaseTexture");
    shader.matrices = ShaderM_FindUniform(device, "lm_Matrices");
    shader.lightsDirection = ShaderM_FindUniform(device, "lm_Lights_Direction");
    shader.lightsPosRange = ShaderM_FindUniform(device, "lm_Lights_PosRange");
    shader.lightsColour = ShaderM_FindUniform(device, "lm_Lights_Colour");
    shader.ambientColour = ShaderM_FindUniform(device, "lm_AmbientColour");
    shader.lightingEnabled = ShaderM_FindUniform(device, "lm_LightingEnabled");
    return true;
}


bool Write(int32_t uniform, const void* data, uint32_t bytes)
{
    const CShader* shader = Shader_GetCurrent();
    return shader && shader->device >= 0 && ShaderM_WriteUniform(shader->device, uniform, data, bytes);
}

} // namespace

bool Shader_LoadChunk(const uint8_t* body, uint32_t length)
{
    Shader_FreeAll();
    if (length < 4) return true;
    const uint32_t count = GameFile_U32(body);
    if (uint64_t(count) * 4 > length - 4) {
        DebugConsole->Output("SHDR: %u shaders do not fit in the chunk\n", count);
        return false;
    }
    g_shaders.resize(count);
    for (uint32_t i = 0; i < count; i++) {
        const uint32_t at = GameFile_U32(body + 4 + i * 4);
        if (at == 0) continue;
        auto shader = std::make_unique<CShader>();
        ShaderEntry entry;
        if (!ShaderEntry_Read(i, at, shader.get(), &entry)) {
            Shader_FreeAll();
            return false;
        }
        if (!CreateDevice(*shader, entry) && !shader->errorText) {
            DebugConsole->Output("Invalid shader (is it marked as incompatible type for this target?) \"%s\":\n",
                                 shader->name.c_str());
            shader->errorText = "Invalid shader";
        }
        g_shaders[i] = std::move(shader);
    }
    ShaderM_WarmUpFirst();
    return true;
}

void Shader_FreeAll()
{
    g_shaders.clear();
    ShaderM_FreeAll();
    g_pending = g_current = -1;
    g_changePending = false;
}

int32_t Shader_Count() { return int32_t(g_shaders.size()); }

CShader* Shader_Get(int32_t index)
{
    return index >= 0 && size_t(index) < g_shaders.size() ? g_shaders[size_t(index)].get() : nullptr;
}

bool Shader_Exists(int32_t index) { return Shader_Get(index) != nullptr; }

int32_t Shader_FindByName(const char* name)
{
    for (const auto& shader : g_shaders)
        if (shader && name && shader->name == name) return shader->index;
    return -1;
}

int32_t Shader_GetSamplerIndex(const CShader* shader, const char* name)
{
    return shader ? ShaderM_FindSampler(shader->device, name) : -1;
}

int32_t Shader_GetUniformIndex(const CShader* shader, const char* name)
{
    return shader ? ShaderM_FindUniform(shader->device, name) : -1;
}

bool Shader_SetUniformFloats(int32_t uniform, int32_t count, const double* values)
{
    float data[4] = {};
    count = std::clamp(count, 0, 4);
    for (int32_t i = 0; i < count; i++) data[i] = float(values[i]);
    return Write(uniform, data, uint32_t(count) * 4);
}

bool Shader_SetUniformInts(int32_t uniform, int32_t count, const double* values)
{
    int32_t data[4] = {};
    count = std::clamp(count, 0, 4);
    for (int32_t i = 0; i < count; i++) data[i] = Real_TruncInt32(values[i]);
    return Write(uniform, data, uint32_t(count) * 4);
}

bool Shader_SetUniformData(int32_t uniform, int32_t count, const float* values)
{
    return count >= 0 && Write(uniform, values, uint32_t(count) * 4);
}

bool Shader_SetUniformIntData(int32_t uniform, int32_t count, const int32_t* values)
{
    return count >= 0 && Write(uniform, values, uint32_t(count) * 4);
}

bool Shader_SetUniformMatrices(int32_t uniform, int32_t count, const float* values)
{
    return count >= 0 && Write(uniform, values, uint32_t(count) * 64);
}

void Shader_SetPending(int32_t index)
{
    if (index == g_pending) return;
    g_pending = index;
    g_changePending = index != g_current;
}

int32_t Shader_GetPending() { return g_pending; }
bool Shader_ChangePending() { return g_changePending; }

void Shader_ApplyPending()
{
    Graphics_FlushBatch();
    g_current = g_pending;
    g_changePending = false;
    const CShader* shader = Shader_Get(g_current);
    if (shader && shader->errorText) Shader_ReportError(*shader);
    if (!shader || shader->device < 0) {
        Graphics_SetBatchTextureStage(0);
        return;
    }
    ShaderM_SetMatrices(shader->device, shader->matrices);
    Graphics_SetBatchTextureStage(std::max(shader->baseTextureRegister, 0));
    ShaderLightUniforms lights;
    lights.direction = shader->lightsDirection;
    lights.posRange = shader->lightsPosRange;
    lights.colour = shader->lightsColour;
    lights.ambient = shader->ambientColour;
    lights.enabled = shader->lightingEnabled;
    ShaderM_SetLights(shader->device, lights);
}

const CShader* Shader_GetCurrent() { return Shader_Get(g_current); }

void Shader_ReportError(const CShader& shader)
{
    Error_RaiseShader(shader.name.c_str(), shader.errorStage == SHADER_STAGE_PIXEL,
                      shader.errorText ? shader.errorText->c_str() : "");
}

int32_t Shader_Suspend()
{
    Graphics_FlushBatch();
    const int32_t suspended = g_current;
    g_current = -1;
    Graphics_SetBatchTextureStage(0);
    return suspended;
}

void Shader_Resume(int32_t suspended)
{
    Graphics_FlushBatch();
    g_current = suspended;
    const CShader* shader = Shader_GetCurrent();
    Graphics_SetBatchTextureStage(shader && shader->device >= 0 ? std::max(shader->baseTextureRegister, 0) : 0);
}

void Shader_UpdateMatrices()
{
    if (const CShader* shader = Shader_GetCurrent(); shader && shader->device >= 0)
        ShaderM_SetMatrices(shader->device, shader->matrices);
}
