// Shader-model-4 tokens and the DXBC container: the declarations made from a shader's
// description, its signatures and resource definitions, and the container's checksum.
#include "tools/datafile/Dxbc.h"

#include "Files/Base/Md5.h"
#include "tools/datafile/DataFile.h"

#include <cstring>

namespace datafile::dxbc {

namespace {

// Operand token fields.
enum : uint32_t {
    // An operand token holds the component code in bits 0 and 1, the selection mode in bits 2 and
    // 3, the mask or swizzle from bit 4, the register file from bit 12 and the index dimension
    // from bit 20. The code for four components is 2, not 4.
    COMPONENTS_0 = 0,
    COMPONENTS_1 = 1,
    COMPONENTS_4 = 2,
    SELECT_MASK = 0 << 2,
    SELECT_SWIZZLE = 1 << 2,
    SELECT_ONE = 2 << 2,
    INDEX_1D = 1 << 20,
    INDEX_2D = 2 << 20,
};
enum : uint32_t { REG_IMMEDIATE = 4, REG_SAMPLER = 6, REG_RESOURCE = 7, REG_CONSTANT_BUFFER = 8 };
enum : uint32_t {
    DCL_RESOURCE = 88,
    DCL_CONSTANT_BUFFER = 89,
    DCL_SAMPLER = 90,
    DCL_INPUT = 95,
    DCL_INPUT_PS = 98,
    DCL_INPUT_PS_SIV = 100,
    DCL_OUTPUT = 101,
    DCL_OUTPUT_SIV = 103,
    DCL_TEMPS = 104,
};
// These values are combined with the opcode from bit 11. The texture dimension and the
// interpolation modes share those bits because they belong to different declarations.
constexpr uint32_t kTexture2D = 3 << 11;
constexpr uint32_t kLinear = 2 << 11, kLinearNoPerspective = 4 << 11;
constexpr uint32_t kFloatReturns = 0x5555; // four components of floats

// Letters other than y, z and w count as x.
uint32_t Component(char c) { return c == 'y' ? 1 : c == 'z' ? 2 : c == 'w' ? 3 : 0; }

// Sets one bit per named component, in whatever order: "xyz" gives 7.
uint32_t Mask(const char* components)
{
    uint32_t mask = 0;
    for (const char* c = components; *c; c++) mask |= 1u << Component(*c);
    return mask;
}

// A single letter selects one component. Any other length is read as four letters, so a
// two-component read must be padded, as in "xyxx". Each letter takes two bits, the first lowest:
// "xyzw" gives 0xE4, placed from bit 4.
uint32_t Selection(const char* swizzle)
{
    if (std::strlen(swizzle) == 1) return COMPONENTS_4 | SELECT_ONE | Component(swizzle[0]) << 4;
    uint32_t bits = 0;
    for (int i = 0; i < 4; i++) bits |= Component(swizzle[i]) << (2 * i);
    return COMPONENTS_4 | SELECT_SWIZZLE | bits << 4;
}

// Copies the bit pattern rather than converting the number, so 1.0 becomes 0x3F800000.
uint32_t Bits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// The length in the top byte counts the opcode token itself, the operand tokens and the extra
// words. A mul with three register operands of two tokens each has length 7.
void Instruction(std::vector<uint32_t>* out, uint32_t opcode, std::initializer_list<Operand> operands,
                 std::initializer_list<uint32_t> extra = {})
{
    uint32_t length = 1 + uint32_t(extra.size());
    for (const Operand& o : operands) length += uint32_t(o.tokens.size());
    out->push_back(opcode | length << 24);
    for (const Operand& o : operands) out->insert(out->end(), o.tokens.begin(), o.tokens.end());
    out->insert(out->end(), extra);
}

// A register with the components of a mask, as destinations and declarations name them.
Operand Masked(RegisterFile file, uint32_t index, uint32_t mask)
{
    return {{COMPONENTS_4 | SELECT_MASK | mask << 4 | file << 12 | INDEX_1D, index}};
}

// Declarations come first, then the handwritten body and the closing ret. The two leading tokens
// are inserted at the end because the length is known only then, and it counts those two as well.
std::vector<uint32_t> Program(const Shader& s)
{
    std::vector<uint32_t> code;
    const bool pixel = s.stage == Stage::Pixel;
    // The last index is the buffer's size in 16-byte registers: 320 bytes declare 20.
    for (const Buffer& b : s.buffers)
        Instruction(&code, DCL_CONSTANT_BUFFER, {{{Selection("xyzw") | REG_CONSTANT_BUFFER << 12 | INDEX_2D, b.registerIndex, b.size / 16}}});
    for (const Texture& t : s.textures) Instruction(&code, DCL_SAMPLER, {SamplerOperand(t.registerIndex)});
    for (const Texture& t : s.textures)
        Instruction(&code, DCL_RESOURCE | kTexture2D, {{{REG_RESOURCE << 12 | INDEX_1D, t.registerIndex}}}, {kFloatReturns});
    for (const Element& e : s.inputs) {
        // An input that is never read stays in the signature but gets no declaration, like the
        // position in SampledPixel.
        if (e.used == 0) continue;
        const Operand input = Masked(REG_INPUT, e.registerIndex, e.used);
        if (!pixel) Instruction(&code, DCL_INPUT, {input});
        else if (e.systemValue) Instruction(&code, DCL_INPUT_PS_SIV | kLinearNoPerspective, {input}, {e.systemValue});
        else Instruction(&code, DCL_INPUT_PS | kLinear, {input});
    }
    for (const Element& e : s.outputs) {
        const Operand output = Masked(REG_OUTPUT, e.registerIndex, e.mask);
        if (e.systemValue) Instruction(&code, DCL_OUTPUT_SIV, {output}, {e.systemValue});
        else Instruction(&code, DCL_OUTPUT, {output});
    }
    // Without temporaries the declaration is left out altogether.
    if (s.temps) Instruction(&code, DCL_TEMPS, {}, {s.temps});
    code.insert(code.end(), s.body.begin(), s.body.end());
    Instruction(&code, OP_RET, {});
    // The version (major 4, minor 0, the program type) and the length in tokens.
    code.insert(code.begin(), {0x40u | uint32_t(s.stage) << 16, uint32_t(code.size()) + 2});
    return code;
}

// Chunk bodies: words, and texts referred to by their offset in the body.
class Body {
public:
    void U32(uint32_t value) { Put(value); }
    void U16s(uint16_t low, uint16_t high) { Put(uint32_t(low) | uint32_t(high) << 16); }
    // A text's offset, written when the texts are placed.
    void Text(const std::string& text)
    {
        // Remembers where the offset belongs and reserves its word; Finish fills it in.
        m_texts.push_back({m_bytes.size(), text});
        Put(0);
    }
    size_t Size() const { return m_bytes.size(); }
    // `at` must be the Size() taken just before a placeholder word was written.
    void Patch(size_t at, uint32_t value) { std::memcpy(&m_bytes[at], &value, 4); }
    // The texts after the records, each terminated, the whole padded to words with 0xAB.
    std::vector<uint8_t> Finish()
    {
        // Each text is stored separately, even when two are equal. Offsets count from the start of
        // the body, so nothing may be inserted ahead of the records.
        for (const auto& [at, text] : m_texts) {
            Patch(at, uint32_t(m_bytes.size()));
            m_bytes.insert(m_bytes.end(), text.begin(), text.end());
            m_bytes.push_back(0);
        }
        while (m_bytes.size() % 4) m_bytes.push_back(0xAB);
        return m_bytes;
    }

private:
    void Put(uint32_t value)
    {
        for (int i = 0; i < 4; i++) m_bytes.push_back(uint8_t(value >> (8 * i)));
    }
    std::vector<uint8_t> m_bytes;
    std::vector<std::pair<size_t, std::string>> m_texts;
};

std::vector<uint8_t> Signature(const std::vector<Element>& elements, bool outputs)
{
    Body b;
    b.U32(uint32_t(elements.size()));
    // The element records start right after these two words, at byte 8.
    b.U32(8);
    for (const Element& e : elements) {
        b.Text(e.semantic);
        b.U32(e.index);
        b.U32(e.systemValue);
        b.U32(3); // 32-bit floats
        b.U32(e.registerIndex);
        // An output's second mask names the components never written.
        const uint8_t second = outputs ? uint8_t(e.mask & ~e.used) : e.used;
        // The mask is the low byte and the second mask the next one. An input with mask and used
        // both 3 gives 0x0303; an output with mask and used both 0xF gives 0x000F.
        b.U32(e.mask | uint32_t(second) << 8);
    }
    return b.Finish();
}

// Resource definitions: the bound resources (samplers, textures, constant buffers), the
// buffers with their variables and each variable's type.
std::vector<uint8_t> ResourceDefinitions(const Shader& s)
{
    enum : uint32_t { INPUT_CBUFFER = 0, INPUT_TEXTURE = 2, INPUT_SAMPLER = 3 };
    Body b;
    // A texture is bound twice, once as a sampler and once as a texture, so one texture and one
    // buffer make three bindings.
    const uint32_t bindings = uint32_t(s.textures.size() * 2 + s.buffers.size());
    b.U32(uint32_t(s.buffers.size()));
    // The buffer records follow the bindings, so their offset is patched in once those are
    // written.
    const size_t buffersAt = b.Size();
    b.U32(0);
    b.U32(bindings);
    // The bindings start after the seven words of this header, 28 bytes in. Adding a header word
    // means changing this number.
    b.U32(28);
    b.U16s(0x0400, s.stage == Stage::Pixel ? 0xFFFF : 0xFFFE);
    b.U32(0x100); // compiled without preshaders
    b.Text(s.creator);

    // A binding record is eight words. Three of them take 96 bytes, which puts the buffer records
    // at 124.
    auto binding = [&](const std::string& name, uint32_t type, uint32_t registerIndex) {
        const bool texture = type == INPUT_TEXTURE;
        b.Text(name);
        b.U32(type);
        b.U32(texture ? 5 : 0);           // float returns
        b.U32(texture ? 4 : 0);           // a 2D texture
        b.U32(texture ? 0xFFFFFFFFu : 0); // not multisampled
        b.U32(registerIndex);
        b.U32(1);
        b.U32(texture ? 0xC : 0); // four components
    };
    for (const Texture& t : s.textures) binding(t.name, INPUT_SAMPLER, t.registerIndex);
    for (const Texture& t : s.textures) binding(t.name, INPUT_TEXTURE, t.registerIndex);
    for (const Buffer& buffer : s.buffers) binding(buffer.name, INPUT_CBUFFER, buffer.registerIndex);

    b.Patch(buffersAt, uint32_t(b.Size()));
    // Holds one placeholder per buffer, in buffer order, because the variable records come only
    // after all the buffer records.
    std::vector<size_t> variablesAt;
    for (const Buffer& buffer : s.buffers) {
        b.Text(buffer.name);
        b.U32(uint32_t(buffer.variables.size()));
        variablesAt.push_back(b.Size());
        b.U32(0);
        b.U32(buffer.size);
        b.U32(0);
        b.U32(0); // a cbuffer
    }
    for (size_t i = 0; i < s.buffers.size(); i++) {
        b.Patch(variablesAt[i], uint32_t(b.Size()));
        // A buffer's variable records must stay contiguous, so its types are written after them.
        // Entry k here belongs to variable k, and each variable gets a type record of its own.
        std::vector<size_t> typesAt;
        for (const Variable& v : s.buffers[i].variables) {
            b.Text(v.name);
            b.U32(v.offset);
            b.U32(v.size);
            b.U32(2); // used
            typesAt.push_back(b.Size());
            b.U32(0);
            b.U32(0);
        }
        for (size_t k = 0; k < typesAt.size(); k++) {
            const Variable& v = s.buffers[i].variables[k];
            b.Patch(typesAt[k], uint32_t(b.Size()));
            b.U16s(v.typeClass, 3); // of floats
            b.U16s(v.rows, v.columns);
            b.U16s(v.elements, 0);
            b.U32(0);
        }
    }
    return b.Finish();
}

void Put(std::vector<uint8_t>* out, uint32_t value)
{
    for (int i = 0; i < 4; i++) out->push_back(uint8_t(value >> (8 * i)));
}

} // namespace

Operand Dst(RegisterFile file, uint32_t index, const char* mask) { return Masked(file, index, Mask(mask)); }

Operand Src(RegisterFile file, uint32_t index, const char* swizzle) { return {{Selection(swizzle) | file << 12 | INDEX_1D, index}}; }

// Takes two indices, the buffer's register and the 16-byte register within it, so the operand is
// three tokens long.
Operand ConstantRegister(uint32_t buffer, uint32_t index, const char* swizzle)
{
    return {{Selection(swizzle) | REG_CONSTANT_BUFFER << 12 | INDEX_2D, buffer, index}};
}

// An immediate carries its value in the token stream instead of a register index: two tokens here,
// five for the four-component form.
Operand Literal(float x) { return {{COMPONENTS_1 | REG_IMMEDIATE << 12, Bits(x)}}; }

Operand Literal(float x, float y, float z, float w)
{
    return {{COMPONENTS_4 | REG_IMMEDIATE << 12, Bits(x), Bits(y), Bits(z), Bits(w)}};
}

Operand TextureOperand(uint32_t registerIndex) { return {{Selection("xyzw") | REG_RESOURCE << 12 | INDEX_1D, registerIndex}}; }

Operand SamplerOperand(uint32_t registerIndex) { return {{COMPONENTS_0 | REG_SAMPLER << 12 | INDEX_1D, registerIndex}}; }

void Emit(std::vector<uint32_t>* body, Opcode opcode, std::initializer_list<Operand> operands)
{
    Instruction(body, opcode, operands);
}

// Builds the four chunk bodies, then writes the header, the table of chunk offsets and the chunks.
// The total size and the checksum are filled in once everything is in place.
std::vector<uint8_t> Assemble(const Shader& shader)
{
    const std::vector<uint32_t> program = Program(shader);
    std::vector<uint8_t> programBytes(program.size() * 4);
    std::memcpy(programBytes.data(), program.data(), programBytes.size());
    const std::pair<const char*, std::vector<uint8_t>> chunks[] = {
        {"RDEF", ResourceDefinitions(shader)},
        {"ISGN", Signature(shader.inputs, false)},
        {"OSGN", Signature(shader.outputs, true)},
        {"SHDR", programBytes},
    };
    std::vector<uint8_t> out = {'D', 'X', 'B', 'C'};
    out.resize(20); // the checksum, filled last
    Put(&out, 1);
    const size_t sizeAt = out.size();
    Put(&out, 0);
    Put(&out, uint32_t(std::size(chunks)));
    // The header so far is 32 bytes and the table of four offsets adds 16, so the first chunk
    // starts at 48. An offset points at the chunk's tag, hence the extra 8 per chunk for tag and
    // size.
    uint32_t at = uint32_t(out.size() + 4 * std::size(chunks));
    for (const auto& chunk : chunks) {
        Put(&out, at);
        at += 8 + uint32_t(chunk.second.size());
    }
    for (const auto& [tag, body] : chunks) {
        out.insert(out.end(), tag, tag + 4);
        Put(&out, uint32_t(body.size()));
        out.insert(out.end(), body.begin(), body.end());
    }
    // The size must be in place before the checksum is computed over the buffer. Bytes changed
    // after that would no longer match it.
    const uint32_t size = uint32_t(out.size());
    std::memcpy(&out[sizeAt], &size, 4);
    uint32_t checksum[4];
    MD5_DxbcChecksum(out.data(), size, checksum);
    std::memcpy(&out[4], checksum, 16);
    return out;
}

// Describes the shader from the same record that Assemble encodes, so reflection and bytecode
// agree. Vertex inputs are listed for the vertex stage alone.
ShaderStage Reflect(const Shader& shader)
{
    ShaderStage stage;
    for (const Buffer& b : shader.buffers) {
        stage.buffers.push_back({b.name, b.registerIndex, b.size});
        for (const Variable& v : b.variables) {
            const int32_t kind = v.typeClass == 3 ? 5 : v.typeClass == 0 ? 0 : 1;
            // The buffer was pushed just above, so the last index is the one that owns this
            // variable.
            stage.variables.push_back({v.name, uint32_t(stage.buffers.size() - 1), v.offset, v.size, kind, v.columns,
                                       v.rows, v.elements});
        }
    }
    for (const Texture& t : shader.textures) stage.samplers.push_back({t.name, t.registerIndex});
    if (shader.stage == Stage::Vertex)
        for (const Element& e : shader.inputs) stage.inputs.push_back({e.semantic, e.index});
    stage.bytecode = Assemble(shader);
    return stage;
}

// Input and output registers 0, 1 and 2 carry position, colour and coordinate.
Shader PassThroughVertex()
{
    Shader s;
    s.stage = Stage::Vertex;
    s.inputs = {{"POSITION", 0, 0, 0, 0x7, 0x7}, {"COLOR", 0, 0, 1}, {"TEXCOORD", 0, 0, 2, 0x3, 0x3}};
    s.outputs = {{"SV_Position", 0, 1, 0}, {"COLOR", 0, 0, 1}, {"TEXCOORD", 0, 0, 2, 0x3, 0x3}};
    // Five matrices of four 16-byte registers make 320 bytes, so the matrix with index 4 begins at
    // register 16.
    s.buffers = {{"$Globals", 0, 320, {{"lm_Matrices", 0, 320, 3, 4, 4, 5}}}};
    s.temps = 1;
    // The matrices arrive a column to a register: lm_Matrices[4]'s columns are 16 to 19.
    Emit(&s.body, OP_MOV, {Dst(REG_TEMP, 0, "xyz"), Src(REG_INPUT, 0, "xyzx")});
    // The input position has three components. With w set to 1, the fourth component of each
    // matrix register is added in full by the dot products.
    Emit(&s.body, OP_MOV, {Dst(REG_TEMP, 0, "w"), Literal(1.0f)});
    const char* const axes[] = {"x", "y", "z", "w"};
    // Each dot product fills one component of the position: i = 2 writes z from register 18.
    for (uint32_t i = 0; i < 4; i++)
        Emit(&s.body, OP_DP4, {Dst(REG_OUTPUT, 0, axes[i]), Src(REG_TEMP, 0, "xyzw"), ConstantRegister(0, 16 + i, "xyzw")});
    Emit(&s.body, OP_MOV, {Dst(REG_OUTPUT, 1, "xyzw"), Src(REG_INPUT, 1, "xyzw")});
    Emit(&s.body, OP_MOV, {Dst(REG_OUTPUT, 2, "xy"), Src(REG_INPUT, 2, "xyxx")});
    return s;
}

// Writes r0 but no output, so the caller must append an instruction that writes the target.
// `temps` must be at least 1 and cover any further temporaries the caller uses.
Shader SampledPixel(uint32_t temps, uint32_t textureRegister)
{
    Shader s;
    s.stage = Stage::Pixel;
    // The semantics and registers repeat PassThroughVertex's outputs, so the two stages link.
    s.inputs = {{"SV_Position", 0, 1, 0, 0xF, 0}, {"COLOR", 0, 0, 1}, {"TEXCOORD", 0, 0, 2, 0x3, 0x3}};
    s.outputs = {{"SV_Target", 0, 0, 0}};
    s.textures = {{"lm_BaseTexture", textureRegister}};
    s.temps = temps;
    Emit(&s.body, OP_SAMPLE, {Dst(REG_TEMP, 0, "xyzw"), Src(REG_INPUT, 2, "xyxx"), TextureOperand(textureRegister),
                              SamplerOperand(textureRegister)});
    Emit(&s.body, OP_MUL, {Dst(REG_TEMP, 0, "xyzw"), Src(REG_TEMP, 0, "xyzw"), Src(REG_INPUT, 1, "xyzw")});
    return s;
}

// Uses the defaults, one temporary and texture register 0, and adds the move to the target that
// SampledPixel leaves out.
Shader PassThroughPixel()
{
    Shader s = SampledPixel();
    Emit(&s.body, OP_MOV, {Dst(REG_OUTPUT, 0, "xyzw"), Src(REG_TEMP, 0, "xyzw")});
    return s;
}

} // namespace datafile::dxbc
