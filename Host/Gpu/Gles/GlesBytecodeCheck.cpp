// The walk of a DXBC container that comes before the translators, which trust what they
// are given (vkd3d-shader aborts on an undeclared register): the header and chunk table,
// both signatures, and the shader-model-4 program instruction by instruction, each
// operand read to its end and checked against the declarations before it.
#include "Host/Gpu/Gles/GlesBytecode.h"

#include <array>
#include <cstring>
#include <map>
#include <set>

namespace Host {

namespace {

// Bounds the chunk table that follows the 32-byte header to 256 bytes.
constexpr uint32_t kMaxChunks = 64;
constexpr uint32_t kMaxSignatureElements = 32; // a stage's input and output registers
constexpr uint32_t kMaxRegisters = 4096;       // temporaries, and a constant buffer's registers
constexpr size_t kMaxNesting = 64;

// Opcodes the walk tells apart.
enum : uint32_t {
    // The values are those found in the bytecode. PlacesOf, IsPlainInstruction and Declaration
    // compare them as ranges, so a new opcode has to be checked against those ranges as well.
    OP_BREAK = 2,
    OP_BREAKC = 3,
    OP_CALL = 4,
    OP_CALLC = 5,
    OP_CASE = 6,
    OP_CONTINUE = 7,
    OP_CONTINUEC = 8,
    OP_CUT = 9,
    OP_DEFAULT = 10,
    OP_DISCARD = 13,
    OP_ELSE = 18,
    OP_EMIT = 19,
    OP_EMITTHENCUT = 20,
    OP_ENDIF = 21,
    OP_ENDLOOP = 22,
    OP_ENDSWITCH = 23,
    OP_IF = 31,
    OP_IMUL = 38,
    OP_LABEL = 44,
    OP_LD = 45,
    OP_LD_MS = 46,
    OP_LOOP = 48,
    OP_CUSTOMDATA = 53,
    OP_RESINFO = 61,
    OP_RETC = 63,
    OP_SAMPLE = 69,
    OP_SAMPLE_B = 74,
    OP_SWITCH = 76,
    OP_SINCOS = 77,
    OP_UDIV = 78,
    OP_UMUL = 81,
    OP_DCL_RESOURCE = 88,
    OP_DCL_CONSTANT_BUFFER = 89,
    OP_DCL_SAMPLER = 90,
    OP_DCL_INDEX_RANGE = 91,
    OP_DCL_INPUT = 95,
    OP_DCL_INPUT_SGV = 96,
    OP_DCL_INPUT_SIV = 97,
    OP_DCL_INPUT_PS = 98,
    OP_DCL_INPUT_PS_SGV = 99,
    OP_DCL_INPUT_PS_SIV = 100,
    OP_DCL_OUTPUT = 101,
    OP_DCL_OUTPUT_SGV = 102,
    OP_DCL_OUTPUT_SIV = 103,
    OP_DCL_TEMPS = 104,
    OP_DCL_INDEXABLE_TEMP = 105,
    OP_DCL_GLOBAL_FLAGS = 106,
    OP_LOD = 108,
    OP_GATHER4 = 109,
    OP_SAMPLE_POS = 110,
    OP_SAMPLE_INFO = 111,
    OP_BUFINFO = 121,
    OP_GATHER4_C = 126,
    OP_GATHER4_PO = 127,
    OP_GATHER4_PO_C = 128,
    OP_UADDC = 132,
    OP_USUBB = 133,
    OP_SWAPC = 142,
};

// Operand types the translators take from a vertex or pixel shader.
enum : uint32_t {
    REG_TEMP = 0,
    REG_INPUT = 1,
    REG_OUTPUT = 2,
    REG_INDEXABLE_TEMP = 3,
    REG_IMMEDIATE32 = 4,
    REG_SAMPLER = 6,
    REG_RESOURCE = 7,
    REG_CONSTANT_BUFFER = 8,
    REG_IMMEDIATE_CONSTANT_BUFFER = 9,
    REG_INPUT_PRIMITIVEID = 11,
    REG_OUTPUT_DEPTH = 12,
    REG_NULL = 13,
    REG_OUTPUT_COVERAGE_MASK = 15,
    REG_INPUT_COVERAGE_MASK = 35,
    REG_OUTPUT_DEPTH_GREATER_EQUAL = 38,
    REG_OUTPUT_DEPTH_LESS_EQUAL = 39,
};

// The pixel shader's values without an index: its primitive, coverage and depth.
bool IsScalar(uint32_t type)
{
    return type == REG_INPUT_PRIMITIVEID || type == REG_INPUT_COVERAGE_MASK || type == REG_OUTPUT_DEPTH ||
           type == REG_OUTPUT_COVERAGE_MASK || type == REG_OUTPUT_DEPTH_GREATER_EQUAL || type == REG_OUTPUT_DEPTH_LESS_EQUAL;
}

// Meaningful only for the types IsScalar accepts; any other type also gives true.
bool IsOutput(uint32_t type) { return type != REG_INPUT_PRIMITIVEID && type != REG_INPUT_COVERAGE_MASK; }

// A view of bytes it does not own. Only Has and HasText test bounds; the readers and Part do not,
// so each call to them needs such a test first.
class Blob {
public:
    Blob(const uint8_t* bytes, size_t size) : m_bytes(bytes), m_size(size) {}
    // Compares with what is left instead of adding, so large values cannot wrap. In a blob of 100
    // bytes, 8 bytes at 96 fail because only 4 are left.
    bool Has(size_t at, size_t length) const { return at <= m_size && length <= m_size - at; }
    uint32_t U32(size_t at) const
    {
        uint32_t value;
        // Copied, as an offset taken from the data need not be aligned. The bytes are read in the
        // host's order, which has to be little-endian for DXBC.
        std::memcpy(&value, m_bytes + at, 4);
        return value;
    }
    bool IsTag(size_t at, const char* tag) const { return std::memcmp(m_bytes + at, tag, 4) == 0; }
    // A terminated text starting inside the blob.
    bool HasText(size_t at) const { return at < m_size && std::memchr(m_bytes + at, 0, m_size - at); }
    const char* Text(size_t at) const { return reinterpret_cast<const char*>(m_bytes + at); }
    Blob Part(size_t at, size_t length) const { return Blob(m_bytes + at, length); }

private:
    const uint8_t* m_bytes;
    size_t m_size;
};

// The components each register of a signature holds.
using RegisterMasks = std::array<uint8_t, kMaxSignatureElements>;

// Checks one signature chunk and gathers which components each register has. Offsets count from
// the chunk's data, after its tag and length. On failure the outputs may be partly filled, and
// GlesBytecode_Check then drops them.
const char* CheckSignature(const Blob& s, RegisterMasks* registers, std::vector<GlesTranslation::Input>* inputs)
{
    if (!s.Has(0, 8)) return "signature too short";
    const uint32_t count = s.U32(0), first = s.U32(4);
    if (count > kMaxSignatureElements) return "too many signature elements";
    if (!s.Has(first, size_t(count) * 24)) return "signature elements outside their chunk";
    for (uint32_t i = 0; i < count; i++) {
        const size_t at = first + size_t(i) * 24;
        // An element is six words: name offset, semantic index, system value, component type,
        // register and masks. In the last, bits 0 to 3 are the components present, and bits 8 to
        // 11 may also be set.
        const uint32_t name = s.U32(at), componentType = s.U32(at + 12), registerIndex = s.U32(at + 16),
                       masks = s.U32(at + 20);
        if (!s.HasText(name)) return "signature name outside its chunk";
        if (registerIndex >= kMaxSignatureElements) return "signature register out of range";
        // Components of 32-bit unsigned or signed integers or floats, in a register's four.
        if (componentType < 1 || componentType > 3 || (masks & 0xF) == 0 || (masks & ~0xF0Fu) != 0)
            return "signature element damaged";
        (*registers)[registerIndex] |= uint8_t(masks & 0xF);
        if (inputs) inputs->push_back({s.Text(name), s.U32(at + 4), registerIndex});
    }
    return nullptr;
}

// Component selections of a four-component operand.
enum : uint32_t { SELECT_MASK = 0, SELECT_SWIZZLE = 1, SELECT_ONE = 2 };

// One decoded operand. `mask` counts only when the selection is SELECT_MASK. Where `fixed` is
// false, `index` holds at most the literal part of the sum.
struct Operand {
    uint32_t components = 0; // 0, 1 or 4
    uint32_t selection = SELECT_MASK, mask = 0;
    uint32_t type = 0, dimensions = 0;
    uint32_t index[3] = {};
    bool fixed[3] = {}; // the index is a plain number, with no register added
};

// Where an instruction's resource and sampler operands stand (-1: none).
struct ResourcePlaces {
    int32_t resource = -1, sampler = -1;
};

// Places count from 0 with the destination first. A sample has destination, coordinates, resource,
// sampler, hence 2 and 3; the gathers with an offset operand have one more before the resource.
// The default of -1 matches no place.
ResourcePlaces PlacesOf(uint32_t opcode)
{
    if ((opcode >= OP_SAMPLE && opcode <= OP_SAMPLE_B) || opcode == OP_LOD || opcode == OP_GATHER4 || opcode == OP_GATHER4_C)
        return {2, 3};
    if (opcode == OP_GATHER4_PO || opcode == OP_GATHER4_PO_C) return {3, 4};
    if (opcode == OP_LD || opcode == OP_LD_MS || opcode == OP_RESINFO) return {2, -1};
    if (opcode == OP_SAMPLE_POS || opcode == OP_SAMPLE_INFO || opcode == OP_BUFINFO) return {1, -1};
    return {};
}

// How many of an instruction's first operands it writes.
int32_t Destinations(uint32_t opcode)
{
    switch (opcode) {
    case OP_IF: case OP_BREAKC: case OP_CONTINUEC: case OP_RETC: case OP_DISCARD: case OP_SWITCH: case OP_CASE: return 0;
    case OP_SINCOS: case OP_UDIV: case OP_UMUL: case OP_IMUL: case OP_UADDC: case OP_USUBB: case OP_SWAPC: return 2;
    // Also covers instructions without operands, for which the operand loop never runs.
    default: return 1;
    }
}

// Instructions of a vertex or pixel program other than declarations; the rest
// (subroutines, geometry streams, hull and domain phases, interfaces, unordered access,
// doubles) a GL ES device has no use for.
bool IsPlainInstruction(uint32_t opcode)
{
    if (opcode == OP_CALL || opcode == OP_CALLC || opcode == OP_CUT || opcode == OP_EMIT || opcode == OP_EMITTHENCUT ||
        opcode == OP_LABEL || opcode == OP_CUSTOMDATA)
        return false;
    // Lets through opcodes below 88, 108 to 111 and 121 to 142. Anything else goes to Declaration,
    // which refuses what it does not know: 107, for example, ends as an instruction the device
    // cannot run.
    return opcode < OP_DCL_RESOURCE || (opcode >= OP_LOD && opcode <= OP_SAMPLE_INFO) ||
           (opcode >= OP_BUFINFO && opcode <= OP_SWAPC);
}

// Walks one program once, from front to back. Declarations fill the tables and instructions are
// tested against them, so a use that comes before its declaration is refused. The blob and the
// masks are held by reference and must outlive Run.
class ProgramWalk {
public:
    ProgramWalk(const Blob& p, size_t end, bool vertex, const RegisterMasks& inputs, const RegisterMasks& outputs)
        : m_p(p), m_end(end), m_vertex(vertex), m_inputs(inputs), m_outputs(outputs)
    {
    }

    const char* Run()
    {
        // Starts after the version and length words. The end is a multiple of 4 and each step is
        // whole words, so a full token can be read wherever the loop goes on.
        for (size_t at = 8; at < m_end;) {
            const uint32_t token = m_p.U32(at), opcode = token & 0x7FF;
            // The length counts words, the opcode token included.
            uint32_t words = (token >> 24) & 0x7F;
            // Custom data can outgrow the seven-bit length, so its length stands in the second
            // word. If that word does not fit, 0 makes the next test refuse it.
            if (opcode == OP_CUSTOMDATA) words = at + 8 <= m_end ? m_p.U32(at + 4) : 0;
            // A length of 0 would keep the loop in place for ever. Dividing the bytes left avoids
            // multiplying a length that could be huge.
            if (words == 0 || words > (m_end - at) / 4) return "instruction outside the program";
            const size_t next = at + size_t(words) * 4;
            const char* why = opcode == OP_CUSTOMDATA ? Data(token, words)
                              : IsPlainInstruction(opcode) ? Instruction(opcode, token, at + 4, next)
                                                           : Declaration(opcode, token, at + 4, next);
            if (why) return why;
            at = next;
        }
        return m_flow.empty() ? nullptr : "a block left open";
    }

private:
    // An operand from `*at` on, within the instruction; false when it does not fit in it.
    bool Read(size_t* at, size_t end, Operand* o, int depth)
    {
        // Bounds the recursion: in cb0[x0[r1.x].x] the buffer is at depth 0, x0 at 1 and r1 at 2,
        // and anything deeper is refused.
        if (depth > 2 || *at + 4 > end) return false;
        const uint32_t token = m_p.U32(*at);
        *at += 4;
        // One extended token, of modifiers (negate, absolute) and a minimum precision.
        if (token >> 31) {
            if (*at + 4 > end) return false;
            const uint32_t extended = m_p.U32(*at);
            *at += 4;
            // The kind must be 1, a modifier, with a value up to 3. Refusing bit 17 and above also
            // refuses bit 31, which would announce another extended token.
            if ((extended & 0x3F) != 1 || ((extended >> 6) & 0xFF) > 3 || (extended >> 17) != 0) return false;
        }
        const uint32_t components = token & 3, selection = (token >> 2) & 3;
        // Code 3 means a count of components given elsewhere, which is not accepted, and four
        // components have only three ways of selection.
        if (components == 3 || (components == 2 && selection == 3)) return false;
        o->components = components == 2 ? 4 : components;
        o->selection = selection;
        o->mask = (token >> 4) & 0xF;
        o->type = (token >> 12) & 0xFF;
        o->dimensions = (token >> 20) & 3;
        if (o->type == REG_IMMEDIATE32) {
            // A literal carries one or four values after its token. With no components `words` is
            // 0 and the operand fails.
            const size_t words = components == 1 ? 1 : components == 2 ? 4 : 0;
            *at += words * 4;
            return words && o->dimensions == 0 && *at <= end;
        }
        for (uint32_t d = 0; d < o->dimensions; d++) {
            // Three bits for each index, from bit 22 on: 0 is a literal, 2 a register, 3 a literal
            // plus a register. For cb0[r1.x + 4] the first index is literal 0, and the second has
            // the literal 4 followed by the operand r1.x.
            const uint32_t representation = (token >> (22 + 3 * d)) & 7;
            o->fixed[d] = representation == 0;
            if (representation == 0 || representation == 3) {
                if (*at + 4 > end) return false;
                o->index[d] = m_p.U32(*at);
                *at += 4;
            }
            if (representation == 2 || representation == 3) {
                // A register added to the index: one component of one that is read.
                Operand offset;
                // Use returns a reason when it refuses, so a non-null result fails here. It
                // accepts literals as read operands, which is why they are excluded separately.
                if (!Read(at, end, &offset, depth + 1) || Use(offset, false) || offset.type == REG_IMMEDIATE32 ||
                    offset.selection != SELECT_ONE)
                    return false;
            } else if (representation != 0) {
                return false; // 64-bit indexes
            }
        }
        return true;
    }

    // Values without an index are stored under index 0.
    bool Declared(uint32_t type, uint32_t index) const { return m_declared.count(uint64_t(type) << 32 | index) != 0; }

    // Why the operand cannot stand where it does, null when it can.
    const char* Use(const Operand& o, bool written) const
    {
        const char* undeclared = "a register used undeclared";
        // Registers of four components, but the pixel shader's values without an index.
        if (o.type != REG_IMMEDIATE32 && o.type != REG_NULL && o.components != (IsScalar(o.type) ? 1u : 4u))
            return "an operand's components damaged";
        switch (o.type) {
        case REG_IMMEDIATE32:
            return written ? "a value written to a literal" : nullptr;
        case REG_TEMP:
            // The count is 0 until the temporaries are declared, so none can be used before that.
            // A declared count of 3 allows r0 to r2.
            return o.dimensions == 1 && o.fixed[0] && o.index[0] < m_temps ? nullptr : undeclared;
        case REG_INDEXABLE_TEMP: {
            const auto found = m_indexable.find(o.index[0]);
            if (o.dimensions != 2 || !o.fixed[0] || found == m_indexable.end()) return undeclared;
            // Only a literal index can be compared with the array's size; with a register added,
            // its value is known only when the shader runs.
            return !o.fixed[1] || o.index[1] < found->second ? nullptr : "an index past its array";
        }
        case REG_INPUT:
        case REG_OUTPUT:
            // One comparison catches both mistakes: an input that is written makes both sides
            // true, an output that is read makes both false.
            if ((o.type == REG_INPUT) == written) return "a register used the wrong way";
            // The index must be a plain number, so adding a register to an input's or output's
            // index is refused even after an index range declaration.
            return o.dimensions == 1 && o.fixed[0] && Declared(o.type, o.index[0]) ? nullptr : undeclared;
        case REG_CONSTANT_BUFFER: {
            const auto found = m_buffers.find(o.index[0]);
            if (written || o.dimensions != 2 || !o.fixed[0] || found == m_buffers.end()) return undeclared;
            // The size comes from the declaration: a buffer declared with 20 registers takes
            // literal indexes 0 to 19.
            return !o.fixed[1] || o.index[1] < found->second ? nullptr : "an index past its array";
        }
        case REG_IMMEDIATE_CONSTANT_BUFFER:
            return !written && o.dimensions == 1 && m_immediateBuffer ? nullptr : undeclared;
        case REG_NULL:
            return written && o.dimensions == 0 ? nullptr : "a register used the wrong way";
        case REG_SAMPLER:
        case REG_RESOURCE:
            // Instruction checks these itself at the places PlacesOf names, so one arriving here
            // stands somewhere else, such as in an arithmetic operand or an index.
            return "a resource out of its place";
        default:
            if (!IsScalar(o.type)) return "a register this device does not have";
            if (IsOutput(o.type) != written) return "a register used the wrong way";
            return o.dimensions == 0 && Declared(o.type, 0) ? nullptr : undeclared;
        }
    }

    const char* Instruction(uint32_t opcode, uint32_t token, size_t at, size_t end)
    {
        if (const char* why = Flow(opcode)) return why;
        // Extended tokens: sample offsets, a resource's dimension or return type.
        for (uint32_t extended = token; extended >> 31; at += 4) {
            if (at + 4 > end) return "instruction outside the program";
            extended = m_p.U32(at);
            const uint32_t kind = extended & 0x3F;
            if (kind < 1 || kind > 3) return "an instruction this device cannot run";
        }
        const ResourcePlaces places = PlacesOf(opcode);
        const int32_t destinations = Destinations(opcode);
        // Read never accepts an operand that runs past `end`, so the loop stops exactly at the
        // next instruction.
        for (int32_t place = 0; at < end; place++) {
            Operand o;
            if (!Read(&at, end, &o, 0)) return "an operand outside its instruction";
            // Written components by a mask of some, read ones by swizzle or one component.
            const bool written = place < destinations;
            // Literals are exempt because they select nothing, and samplers because they have no
            // components.
            if (o.components == 4 && o.type != REG_IMMEDIATE32 &&
                ((o.selection == SELECT_MASK) != written || (written && o.mask == 0)))
                return "an operand's components damaged";
            if (place == places.resource || place == places.sampler) {
                const uint32_t type = place == places.resource ? REG_RESOURCE : REG_SAMPLER;
                // A resource or sampler register has to be a plain number, already declared under
                // its own type.
                if (o.type != type || o.dimensions != 1 || !o.fixed[0] || !Declared(type, o.index[0]))
                    return "a resource used undeclared";
            } else if (const char* why = Use(o, place < destinations)) {
                return why;
            }
        }
        return nullptr;
    }

    // Blocks open and close in order; break and continue stand inside their own.
    const char* Flow(uint32_t opcode)
    {
        const auto inside = [&](bool (*block)(uint32_t)) {
            // Looks through all open blocks, since a break may stand in an if inside its loop;
            // `top` sees only the innermost one.
            for (uint32_t open : m_flow)
                if (block(open)) return true;
            return false;
        };
        const auto top = [&](uint32_t opener) { return !m_flow.empty() && m_flow.back() == opener; };
        switch (opcode) {
        case OP_IF:
        case OP_LOOP:
        case OP_SWITCH:
            if (m_flow.size() >= kMaxNesting) return "blocks nested too deep";
            m_flow.push_back(opcode);
            return nullptr;
        case OP_ELSE:
            if (!top(OP_IF)) return "a block closed out of order";
            // The else takes the place of its if, so a second else finds no if on top and is
            // refused, while endif accepts either.
            m_flow.back() = OP_ELSE;
            return nullptr;
        case OP_ENDIF:
            if (!top(OP_IF) && !top(OP_ELSE)) return "a block closed out of order";
            m_flow.pop_back();
            return nullptr;
        case OP_ENDLOOP:
        case OP_ENDSWITCH:
            if (!top(opcode == OP_ENDLOOP ? OP_LOOP : OP_SWITCH)) return "a block closed out of order";
            m_flow.pop_back();
            return nullptr;
        case OP_CASE:
        case OP_DEFAULT:
            // The switch itself must be innermost: a case inside an if within the switch is
            // refused.
            return top(OP_SWITCH) ? nullptr : "a case outside a switch";
        case OP_BREAK:
        case OP_BREAKC:
            return inside([](uint32_t o) { return o == OP_LOOP || o == OP_SWITCH; }) ? nullptr : "a break outside a loop";
        case OP_CONTINUE:
        case OP_CONTINUEC:
            // A switch does not count here, but one nested in a loop may hold a continue, as the
            // loop is still open around it.
            return inside([](uint32_t o) { return o == OP_LOOP; }) ? nullptr : "a break outside a loop";
        default:
            return nullptr;
        }
    }

    // A texture of a kind GL ES 3.0 samples (2D, 3D, cube, 2D array), each component's
    // values normalised, integers or floats.
    static bool KnownResource(uint32_t token, uint32_t returns)
    {
        enum : uint32_t { TEXTURE_2D = 3, TEXTURE_3D = 5, TEXTURE_CUBE = 6, TEXTURE_2D_ARRAY = 8 };
        const uint32_t dimension = (token >> 11) & 0x1F;
        if ((dimension != TEXTURE_2D && dimension != TEXTURE_3D && dimension != TEXTURE_CUBE && dimension != TEXTURE_2D_ARRAY) ||
            returns >> 16 != 0)
            return false;
        for (int component = 0; component < 4; component++) {
            // Four bits for each component, and nothing above the lower 16: 0x5555 passes, 0x0555
            // fails because its fourth component is 0.
            const uint32_t kind = (returns >> (4 * component)) & 0xF;
            if (kind < 1 || kind > 5) return false;
        }
        return true;
    }

    // A register declaration's operand: with as many plain indexes as it takes.
    bool DeclaredOperand(size_t* at, size_t end, Operand* o, uint32_t type, uint32_t indexes)
    {
        // Leaves `at` just after the operand, so that the caller can test which words remain.
        return Read(at, end, o, 0) && o->type == type && o->dimensions == indexes && (indexes == 0 || o->fixed[0]) &&
               (indexes < 2 || o->fixed[1]);
    }

    // A declaration holds its operand and its words and nothing more, so that any reader
    // finds the same instructions after it.
    const char* Declaration(uint32_t opcode, uint32_t token, size_t at, size_t end)
    {
        const char* damaged = "a declaration damaged";
        Operand o;
        switch (opcode) {
        case OP_DCL_GLOBAL_FLAGS:
            // The flags are in the opcode token itself, so no word may follow.
            return at == end ? nullptr : damaged;
        case OP_DCL_TEMPS:
            if (end - at != 4) return damaged;
            // A later declaration replaces this count.
            m_temps = m_p.U32(at);
            return m_temps <= kMaxRegisters ? nullptr : "too many temporaries";
        case OP_DCL_INDEXABLE_TEMP: {
            if (end - at != 12) return damaged;
            // The three words are the array's number, its registers and the components of each.
            // Declaring the same number again replaces the size.
            const uint32_t index = m_p.U32(at), size = m_p.U32(at + 4), components = m_p.U32(at + 8);
            if (index >= kMaxRegisters || size > kMaxRegisters || components == 0 || components > 4)
                return "too many temporaries";
            m_indexable[index] = size;
            return nullptr;
        }
        case OP_DCL_RESOURCE:
        case OP_DCL_SAMPLER: {
            const bool resource = opcode == OP_DCL_RESOURCE;
            const uint32_t type = resource ? REG_RESOURCE : REG_SAMPLER;
            // The order matters: the operand is read first, then the length test proves that one
            // word is left, and only then is that word read as the return types.
            if (!DeclaredOperand(&at, end, &o, type, 1) || end - at != (resource ? 4u : 0u) ||
                (resource && !KnownResource(token, m_p.U32(at))))
                return damaged;
            if (o.index[0] >= uint32_t(GPU_TEXTURE_SLOTS)) return "a register outside the device's slots";
            m_declared.insert(uint64_t(type) << 32 | o.index[0]);
            return nullptr;
        }
        case OP_DCL_CONSTANT_BUFFER:
            if (!DeclaredOperand(&at, end, &o, REG_CONSTANT_BUFFER, 2) || at != end) return damaged;
            if (o.index[0] >= uint32_t(GPU_CONSTANT_BUFFER_SLOTS)) return "a register outside the device's slots";
            if (o.index[1] > kMaxRegisters) return "constant buffer too large";
            // In a declaration the second index is the buffer's size in registers, not an access;
            // Use compares literal indexes with it.
            m_buffers[o.index[0]] = o.index[1];
            return nullptr;
        case OP_DCL_INDEX_RANGE: {
            if (!Read(&at, end, &o, 0) || end - at != 4) return damaged;
            const bool indexed = (o.type == REG_INPUT || o.type == REG_OUTPUT) && o.dimensions == 1 && o.fixed[0];
            // The range's first register must be declared already. Nothing is recorded, as Use
            // takes only plain indexes for inputs and outputs.
            return indexed && Declared(o.type, o.index[0]) ? nullptr : damaged;
        }
        default:
            break;
        }
        const uint32_t systemValues = SystemValuesOf(opcode);
        // Opcodes that are neither plain instructions nor known declarations end here too, as
        // SystemValuesOf gives 0 for them.
        if (systemValues == 0) return "an instruction this device cannot run";
        // The inputs and outputs: registers of the signatures, or the pixel shader's values
        // without an index.
        if (!Read(&at, end, &o, 0)) return damaged;
        // Only input and output declarations get this far, and the output opcodes are the higher
        // ones, from 101.
        const bool output = opcode >= OP_DCL_OUTPUT;
        const bool indexed = o.type == (output ? REG_OUTPUT : REG_INPUT);
        // A value without an index is for the pixel stage only, and has to be declared in its own
        // direction: depth as an output, coverage or primitive as the type says.
        const bool plain = !m_vertex && IsScalar(o.type) && IsOutput(o.type) == output;
        if (indexed ? o.components != 4 || o.selection != SELECT_MASK || o.dimensions != 1 || !o.fixed[0] ||
                          o.index[0] >= kMaxSignatureElements
                    : !plain || o.components != 1 || o.dimensions != 0)
            return damaged;
        // A register of the signature, with the components declared.
        if (indexed && (o.mask == 0 || (o.mask & ~(output ? m_outputs : m_inputs)[o.index[0]]) != 0))
            return "a register outside its signature";
        // A system value's name follows the register, one the stage has.
        const bool named = systemValues != kUnnamed;
        // The length test comes before the read, and the test against 32 before the shift, which
        // would otherwise be undefined. For a vertex input the set is 0x140, so names 6 and 8 pass
        // and 7 fails.
        if (end - at != (named ? 4u : 0u) || (named && (m_p.U32(at) >= 32 || !(systemValues >> m_p.U32(at) & 1))))
            return damaged;
        // Pixel inputs carry their interpolation mode in bits 11 to 14 of the opcode token; modes
        // up to 7 are accepted.
        if (opcode >= OP_DCL_INPUT_PS && !output && ((token >> 11) & 0xF) > 7) return damaged;
        m_declared.insert(uint64_t(o.type) << 32 | (indexed ? o.index[0] : 0));
        return nullptr;
    }

    // The system values an input or output declaration may name, as bits; kUnnamed for one
    // that names none, 0 for one the stage does not have.
    static constexpr uint32_t kUnnamed = 1u << 31;
    // A non-zero result also decides that the opcode belongs to this stage at all, so a new
    // declaration has to be added here before Declaration accepts it.
    uint32_t SystemValuesOf(uint32_t opcode) const
    {
        enum : uint32_t { POSITION = 1, CLIP = 2, CULL = 3, VERTEX_ID = 6, PRIMITIVE_ID = 7, INSTANCE_ID = 8,
                          FRONT_FACE = 9, SAMPLE_INDEX = 10 };
        const auto bits = [](std::initializer_list<uint32_t> names) {
            uint32_t out = 0;
            for (uint32_t name : names) out |= 1u << name;
            return out;
        };
        switch (opcode) {
        case OP_DCL_INPUT: case OP_DCL_OUTPUT: return kUnnamed;
        case OP_DCL_INPUT_SGV: case OP_DCL_INPUT_SIV: return m_vertex ? bits({VERTEX_ID, INSTANCE_ID}) : 0;
        case OP_DCL_INPUT_PS: return m_vertex ? 0 : kUnnamed;
        case OP_DCL_INPUT_PS_SGV: case OP_DCL_INPUT_PS_SIV:
            return m_vertex ? 0 : bits({POSITION, CLIP, CULL, PRIMITIVE_ID, FRONT_FACE, SAMPLE_INDEX});
        case OP_DCL_OUTPUT_SGV: case OP_DCL_OUTPUT_SIV: return m_vertex ? bits({POSITION, CLIP, CULL}) : 0;
        default: return 0;
        }
    }

    // Custom data: an immediate constant buffer is what the program may index.
    const char* Data(uint32_t token, uint32_t words)
    {
        if (words < 2) return "instruction outside the program";
        // Custom data of other classes, such as comments, is stepped over without effect.
        if ((token >> 11) == 3) m_immediateBuffer = true;
        return nullptr;
    }

    const Blob& m_p;
    size_t m_end;
    bool m_vertex;
    const RegisterMasks &m_inputs, &m_outputs;
    std::set<uint64_t> m_declared; // type << 32 | index, of inputs, outputs, resources and samplers
    uint32_t m_temps = 0;
    std::map<uint32_t, uint32_t> m_indexable, m_buffers; // by index: its registers
    bool m_immediateBuffer = false;
    // The opcodes of the blocks still open, innermost last; Run requires it to be empty at the
    // end.
    std::vector<uint32_t> m_flow;
};

const char* CheckProgram(const Blob& p, bool vertex, const RegisterMasks& inputs, const RegisterMasks& outputs)
{
    if (!p.Has(0, 8)) return "program too short";
    const uint32_t version = p.U32(0), length = p.U32(4);
    // The upper half of the version is the stage, 1 for vertex and 0 for pixel, and the low byte
    // is the model: 0x00010040 is a vertex program of model 4.0.
    if ((version >> 16) != (vertex ? 1u : 0u)) return "program of another stage";
    // Direct3D 11's models: 4.0, 4.1 and 5.0.
    const uint32_t model = version & 0xFF;
    if (model != 0x40 && model != 0x41 && model != 0x50) return "program of another shader model";
    // The length counts words, including these first two, and may be shorter than the chunk. The
    // walk goes by the length, not by the chunk's size.
    if (length < 2 || !p.Has(0, size_t(length) * 4)) return "program outside its chunk";
    return ProgramWalk(p, size_t(length) * 4, vertex, inputs, outputs).Run();
}

} // namespace

// Finds the three chunks, reads both signatures, then walks the program against their masks. The
// first failure returns its reason, a fixed text the caller does not free.
const char* GlesBytecode_Check(const uint8_t* bytes, size_t size, bool vertex,
                               std::vector<GlesTranslation::Input>* inputs)
{
    const Blob b(bytes, size);
    // The header's 32 bytes are proved present before its fields at 20, 24 and 28 are read.
    if (!bytes || !b.Has(0, 32) || !b.IsTag(0, "DXBC")) return "not a DXBC container";
    const uint32_t total = b.U32(24), count = b.U32(28);
    if (b.U32(20) != 1 || total != size) return "container header damaged";
    if (count > kMaxChunks || !b.Has(32, size_t(count) * 4)) return "chunk table outside the container";
    // Blob has no default constructor, so the whole container fills the places; `found` tells
    // which have been replaced.
    Blob parts[3] = {b, b, b}; // input signature, output signature, program
    bool found[3] = {};
    for (uint32_t i = 0; i < count; i++) {
        const uint32_t at = b.U32(32 + size_t(i) * 4);
        // The chunk's 8-byte header must fit before its length is read from it. The sum is made in
        // size_t, so that an offset near the 32-bit limit does not wrap where size_t is wider.
        if (at % 4 != 0 || !b.Has(at, 8) || !b.Has(size_t(at) + 8, b.U32(at + 4))) return "chunk outside the container";
        const int kind = b.IsTag(at, "ISGN") ? 0 : b.IsTag(at, "OSGN") ? 1 : b.IsTag(at, "SHDR") || b.IsTag(at, "SHEX") ? 2 : -1;
        // Chunks of other kinds are skipped, but only after their bounds have been checked.
        if (kind < 0) continue;
        // SHDR and SHEX are one kind, so a container holding both is refused as well.
        if (found[kind]) return "a chunk twice";
        parts[kind] = b.Part(size_t(at) + 8, b.U32(at + 4));
        found[kind] = true;
    }
    if (!found[0] || !found[1]) return "a signature missing";
    if (!found[2]) return "no program";
    std::vector<GlesTranslation::Input> elements;
    RegisterMasks inputMasks = {}, outputMasks = {};
    if (const char* why = CheckSignature(parts[0], &inputMasks, vertex ? &elements : nullptr)) return why;
    if (const char* why = CheckSignature(parts[1], &outputMasks, nullptr)) return why;
    if (const char* why = CheckProgram(parts[2], vertex, inputMasks, outputMasks)) return why;
    // Handed over only once everything has passed, so a failed check leaves the caller's list as
    // it was. For a pixel stage the list becomes empty.
    if (inputs) *inputs = std::move(elements);
    return nullptr;
}

} // namespace Host
