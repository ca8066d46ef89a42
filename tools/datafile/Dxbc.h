// Direct3D 11 shader bytecode for test shaders: shader-model-4 instructions and the DXBC
// container around them (header and checksum, RDEF, ISGN, OSGN and SHDR chunks). The
// declarations come from the description: the constant buffers, the textures with their
// samplers, the signatures' registers and the temporaries; the body is written by hand.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace datafile {

struct ShaderStage;

namespace dxbc {

enum class Stage : uint32_t { Pixel = 0, Vertex = 1 };

// A signature element. System values: 0 none (and a pixel shader's target), 1 position.
// `used`: the components the shader reads (an input) or writes (an output).
struct Element {
    std::string semantic;
    uint32_t index = 0;
    uint32_t systemValue = 0;
    uint32_t registerIndex = 0;
    uint8_t mask = 0xF;
    uint8_t used = 0xF;
};

// A constant buffer's variable: its place and its type as the reflection gives them.
// Classes: 0 scalar, 1 vector, 3 matrix of columns.
struct Variable {
    std::string name;
    uint32_t offset = 0, size = 0;
    uint16_t typeClass = 1, rows = 1, columns = 4, elements = 0;
};
struct Buffer {
    std::string name;
    uint32_t registerIndex = 0;
    uint32_t size = 0; // bytes, whole 16-byte registers
    std::vector<Variable> variables;
};
// A 2D texture with the sampler of the same register.
struct Texture {
    std::string name;
    uint32_t registerIndex = 0;
};

struct Shader {
    Stage stage = Stage::Pixel;
    std::vector<Element> inputs, outputs;
    std::vector<Buffer> buffers;
    std::vector<Texture> textures;
    uint32_t temps = 0;
    std::vector<uint32_t> body; // the instructions after the declarations; `ret` ends them
    std::string creator = "Quorvane test shader writer";
};

// ---- instructions ----

enum Opcode : uint32_t {
    OP_ADD = 0,
    OP_AND = 1,
    OP_BREAKC = 3,
    OP_DP3 = 16,
    OP_DP4 = 17,
    OP_ELSE = 18,
    OP_ENDIF = 21,
    OP_ENDLOOP = 22,
    OP_GE = 29,
    OP_IF = 31,
    OP_LOOP = 48,
    OP_MAD = 50,
    OP_MOV = 54,
    OP_MUL = 56,
    OP_RET = 62,
    OP_SAMPLE = 69,
};
// The test of if and breakc: taken when the value is not zero (else when it is).
constexpr uint32_t kNonZero = 1u << 18;
enum RegisterFile : uint32_t { REG_TEMP = 0, REG_INPUT = 1, REG_OUTPUT = 2 };

struct Operand {
    std::vector<uint32_t> tokens;
};
// A destination with its write mask ("xyzw", "x", "xy"...).
Operand Dst(RegisterFile file, uint32_t index, const char* mask);
// A source with its swizzle (four components) or one component (one letter).
Operand Src(RegisterFile file, uint32_t index, const char* swizzle);
Operand ConstantRegister(uint32_t buffer, uint32_t index, const char* swizzle);
Operand Literal(float x);
Operand Literal(float x, float y, float z, float w);
Operand TextureOperand(uint32_t registerIndex); // read as .xyzw
Operand SamplerOperand(uint32_t registerIndex);

void Emit(std::vector<uint32_t>* body, Opcode opcode, std::initializer_list<Operand> operands = {});

// ---- containers ----

// The container with every chunk and a valid checksum.
std::vector<uint8_t> Assemble(const Shader& shader);
// The SHDR stage record of the shader: its reflection and its container as bytecode.
ShaderStage Reflect(const Shader& shader);

// The shaders of the tests and the stand-in: 24-byte vertices (position, colour, texture
// coordinate). The vertex shader places them by lm_Matrices[4] and hands on colour and
// coordinate. SampledPixel's body sets r0 to the colour times the base texture's texel
// (at that register), for more to follow; PassThroughPixel's then writes it.
Shader PassThroughVertex();
Shader SampledPixel(uint32_t temps = 1, uint32_t textureRegister = 0);
Shader PassThroughPixel();

} // namespace dxbc
} // namespace datafile
