// Direct3D 11 shader bytecode as GLSL ES 3.00, for the GL ES device: the DXBC container
// is walked and checked first, then vkd3d-shader makes SPIR-V of it and SPIRV-Cross
// GLSL ES of that, under names the device binds by: a constant buffer at register r is
// the uniform block hostVertexBuffer<r> or hostPixelBuffer<r> (the buffer's bytes as they
// are), a texture t sampled with sampler s the sampler uniform hostTexture<t>_<s> (the
// texture's slot), a vertex input at register r the attribute hostInput<r>, and the
// values between the stages hostVarying<r> by their register.
#pragma once

#include "Host/Gpu/Gpu.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Host {

struct GlesTranslation {
    std::string glsl;
    struct Slot {
        std::string name;
        GpuSlotKind kind;
        int32_t slot;
    };
    std::vector<Slot> slots;
    // A vertex stage's input signature.
    struct Input {
        std::string semantic;
        uint32_t semanticIndex;
        uint32_t registerIndex;
    };
    std::vector<Input> inputs;
};

// The container walked: its header, its chunks inside it, an input and an output
// signature whose elements and names lie inside their chunks, and a program of this stage
// whose instructions and operands lie inside it, of the kinds a vertex or pixel shader
// has, each register declared before it is used and within the device's slots, and its
// blocks closed in order. Null when it holds, else why not; a vertex stage's inputs go
// to `inputs`.
const char* GlesBytecode_Check(const uint8_t* bytes, size_t size, bool vertex,
                               std::vector<GlesTranslation::Input>* inputs);
// The stage's GLSL ES and what binds it; false with the reason (the walk's, or the
// translators') when it cannot be made.
bool GlesBytecode_Translate(const uint8_t* bytes, size_t size, bool vertex, GlesTranslation* out, std::string* why);
// The GLSL attribute of a vertex input register.
std::string GlesBytecode_InputName(uint32_t registerIndex);

} // namespace Host
