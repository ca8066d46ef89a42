// User shaders: the SHDR chunk's records, name and handle lookups, the pending and the
// current shader, uniform writes into the current shader and the built-in uniforms a
// shader receives when it is applied.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum : int32_t { SHADER_STAGE_VERTEX = 0, SHADER_STAGE_PIXEL = 1 };

struct CShader {
    int32_t index = -1;
    std::string name;
    int32_t type = 0;
    uint32_t references[8] = {}; // words 2-9 of the entry: other targets' texts, then the stage records
    int32_t extensionVersion = -1; // -1: no extension block
    uint32_t extensionBlobs[4][2] = {}; // {offset, size}
    uint32_t extensionOffsets[2] = {};
    std::optional<std::string> errorText; // none when the shader is usable
    int32_t errorStage = SHADER_STAGE_VERTEX;
    std::vector<std::string> attributes;
    int32_t device = -1;
    bool keepsClearTexels = false; // Shader_KeepsClearTexels of its texts
    // Handles of the built-in names, -1 where the shader lacks them.
    int32_t baseTextureRegister = -1;
    int32_t matrices = -1, lightsDirection = -1, lightsPosRange = -1, lightsColour = -1, ambientColour = -1,
            lightingEnabled = -1;
};

// SHDR: every shader and its device shader. False for a damaged chunk (said on the
// debug console); a shader the device refuses keeps an error text instead.
bool Shader_LoadChunk(const uint8_t* body, uint32_t length);
void Shader_FreeAll();

// Whether a shader's GLSL ES texts draw a texel of alpha 0 at alpha 0 wherever it lies:
// the vertex shader hands on colour and texture coordinate as they are and places the
// vertex by the world-view-projection matrix, and the pixel shader's alpha is the vertex
// colour's times the texel's. Only texts of a few plain forms are known to.
bool Shader_KeepsClearTexels(const char* vertexText, const char* pixelText);

int32_t Shader_Count();
CShader* Shader_Get(int32_t index);
bool Shader_Exists(int32_t index);
int32_t Shader_FindByName(const char* name);
// The register of the sampler named name (or "sampler__" and name), -1 when none.
int32_t Shader_GetSamplerIndex(const CShader* shader, const char* name);
// The uniform named name (or "_" and name), -1 when none.
int32_t Shader_GetUniformIndex(const CShader* shader, const char* name);

// Writes to a uniform of the current shader; false when there is none or the handle is
// outside its uniforms. count values (matrices for the last).
bool Shader_SetUniformFloats(int32_t uniform, int32_t count, const double* values);
bool Shader_SetUniformInts(int32_t uniform, int32_t count, const double* values);
bool Shader_SetUniformData(int32_t uniform, int32_t count, const float* values);
bool Shader_SetUniformIntData(int32_t uniform, int32_t count, const int32_t* values);
bool Shader_SetUniformMatrices(int32_t uniform, int32_t count, const float* values);

// The shader scripts ask for (-1 none); it becomes current at the next apply.
void Shader_SetPending(int32_t index);
int32_t Shader_GetPending();
bool Shader_ChangePending();
// Flushes the batch and makes the pending shader current, with its built-in uniforms and
// the batch texture on its base texture's register; a shader with an error text reports it.
void Shader_ApplyPending();
// The current shader, null for the built-in ones.
const CShader* Shader_GetCurrent();
// The shader's error text as a run-time error, with its name and stage.
void Shader_ReportError(const CShader& shader);
// The renderer's own drawing (partial clears, the screen copy) uses the built-in
// shaders: the current shader is put aside, then back.
int32_t Shader_Suspend();
void Shader_Resume(int32_t suspended);
// The transform set changed: the current shader's lm_Matrices follow it.
void Shader_UpdateMatrices();
