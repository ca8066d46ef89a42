// Device shaders of the user shaders: the GLSL ES pair, or else the stages' bytecode,
// compiled with the reflection of both stages, their constant buffers with a copy in
// memory that uniform writes go to, the samplers, the uniforms and the vertex inputs with
// the input layouts built from them. Indexed by device shader index, in creation order.
#pragma once

#include "Host/Gpu/Gpu.h"

#include <cstdint>
#include <string>
#include <vector>

// One stage's reflection as the SHDR chunk records it.
struct ShaderReflection {
    struct Buffer {
        std::string name;
        int32_t registerIndex;
        uint32_t size;
    };
    struct Variable {
        std::string name;
        int32_t buffer; // index into the stage's buffers
        uint32_t offset, size;
        int32_t kind, columns, rows, elements;
    };
    struct Sampler {
        std::string name;
        int32_t registerIndex;
    };
    struct Named {
        std::string name;
        uint32_t words[2];
    };
    struct Input {
        std::string semantic;
        int32_t semanticIndex;
    };
    uint32_t kind = 0;
    std::vector<Buffer> buffers;
    std::vector<Variable> variables;
    std::vector<Sampler> samplers;
    std::vector<Named> fourth;
    std::vector<Input> inputs;
    std::vector<uint8_t> bytecode;
};

enum : int32_t { SHADER_KIND_MATRIX = 5 };
// A constant buffer's largest size: 4,096 registers.
constexpr uint32_t SHADER_MAX_BUFFER_BYTES = 65536;

// The device shader for a pair of GLSL ES texts (null when the entry has none), whose
// attribute names bind in order to the vertex inputs; where there are none, or the device
// refuses them, for the stages' bytecode. Its index, -1 when the vertex shader is
// refused, -2 when the pixel shader is (or the two do not link). Without a device only
// the records are made; ShaderM_RecreateAll makes the device objects.
int32_t ShaderM_Create(const ShaderReflection& vertex, const ShaderReflection& pixel, int32_t type,
                       const char* vertexText, const char* pixelText, const std::vector<std::string>& attributes);
// The first shader drawn ahead in the current states with the sprites' vertex format,
// which most of its draws take (Host::IGpu::WarmUp), over the start-up's kinds of texture,
// plain and as surfaces: a software renderer's first draw with any of the file's programs
// does one-time work of milliseconds.
void ShaderM_WarmUpFirst();
// Every shader with the sprites' format drawn ahead over plain textures of the pages'
// kinds of sides (Host::GpuTextureSides), as a sprite draws with it. Each costs a cold
// shader cache tens of milliseconds for each kind, but most of a file's shaders make the
// same code, which the renderer makes once; so each takes only the pages' kinds.
void ShaderM_WarmUpOverPages(uint8_t sides);
// Device loss and a new device: drop and remake every device shader's objects in order.
void ShaderM_ReleaseAll();
void ShaderM_RecreateAll();
// Drops every device shader (a new SHDR chunk, shutdown).
void ShaderM_FreeAll();

// The first sampler named name, or "sampler__" and name: its register, or -1.
int32_t ShaderM_FindSampler(int32_t device, const char* name);
// The first uniform named name, or "_" and name: its index, or -1.
int32_t ShaderM_FindUniform(int32_t device, const char* name);
// Writes into the CPU copy of the uniform's buffer (arrays register by register, type-1
// matrices transposed, never past the uniform) and marks it dirty; false for an unknown
// device shader or uniform.
bool ShaderM_WriteUniform(int32_t device, int32_t uniform, const void* data, uint32_t bytes);
// The bytes of a uniform in its buffer's CPU copy; null for an unknown one.
const uint8_t* ShaderM_UniformBytes(int32_t device, int32_t uniform, uint32_t* size);
// The transform set into lm_Matrices, and the lights into the light uniforms, of the
// device shader, where it has them.
void ShaderM_SetMatrices(int32_t device, int32_t matricesUniform);
struct ShaderLightUniforms {
    int32_t direction = -1, posRange = -1, colour = -1, ambient = -1, enabled = -1;
};
void ShaderM_SetLights(int32_t device, const ShaderLightUniforms& uniforms);

// Before a draw with the device shader: the dirty buffers uploaded whole and every
// buffer bound at its register on its stage.
void ShaderM_CommitBuffers(int32_t device);
void ShaderM_GetShaders(int32_t device, Host::GpuShader* vertex, Host::GpuShader* pixel);
// The input layout of the device shader for a vertex format, made once per format; none
// when the format lacks an input of the shader (logged when it is made).
Host::GpuLayout ShaderM_GetInputLayout(int32_t device, uint32_t formatId);
