// Shader bytecode as the GL ES device translates it, without a device: the writer's
// shaders under the device's names, checksums over every length of the last block, and
// damaged containers refused by the walk before the translators see them.
#include "Host/Gpu/Gles/GlesBytecode.h"
#include "tools/datafile/Dxbc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

namespace dxbc = datafile::dxbc;

// Builds shader containers with the dxbc writer, hands them to GlesBytecode_Check and
// GlesBytecode_Translate, and compares the names, slots or refusal they answer with. Check walks
// the container and returns null or a reason; Translate gives the same reason for what the walk
// refuses and also verifies the checksum. Damage is done in two ways: bytes patched after
// assembly, located by the helpers for words, chunks and instructions, or a faulty shader
// assembled whole, whose checksum is therefore right.
uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t word;
    std::memcpy(&word, &bytes[at], 4);
    return word;
}

void SetWord(std::vector<uint8_t>* bytes, size_t at, uint32_t word) { std::memcpy(&(*bytes)[at], &word, 4); }

// Where a chunk's header is.
size_t ChunkAt(const std::vector<uint8_t>& bytes, const char* tag)
{
    // A container keeps its chunk count at byte 28 and, from byte 32, one offset per chunk counted
    // from the container's start.
    for (uint32_t i = 0; i < WordAt(bytes, 28); i++) {
        const uint32_t at = WordAt(bytes, 32 + i * 4);
        if (std::memcmp(&bytes[at], tag, 4) == 0) return at;
    }
    // The failure is recorded but the caller goes on, with offset 0.
    ADD_FAILURE() << "no " << tag;
    return 0;
}

// Where the program's first instruction with this opcode is.
size_t InstructionAt(const std::vector<uint8_t>& bytes, uint32_t opcode)
{
    // The 8 skips the chunk's tag and size. The program then opens with a version word and its
    // length in words, so instructions begin 8 bytes further on.
    const size_t program = ChunkAt(bytes, "SHDR") + 8;
    // Bits 24 to 30 of an instruction's first word hold its length in words, the low 11 bits its
    // opcode. A length of 0 would keep the loop in place, so this is for intact programs only.
    for (size_t at = program + 8; at < program + WordAt(bytes, program + 4) * 4; at += ((WordAt(bytes, at) >> 24) & 0x7F) * 4)
        if ((WordAt(bytes, at) & 0x7FF) == opcode) return at;
    ADD_FAILURE() << "no instruction " << opcode;
    return 0;
}

TEST(GlesBytecode, TheWritersShadersTranslateUnderTheDevicesNames)
{
    Host::GlesTranslation vertex, pixel;
    std::string why;
    const std::vector<uint8_t> vertexCode = dxbc::Assemble(dxbc::PassThroughVertex());
    ASSERT_TRUE(Host::GlesBytecode_Translate(vertexCode.data(), vertexCode.size(), true, &vertex, &why)) << why;
    for (const char* line : {"uniform hostVertexBuffer0\n", "in vec3 hostInput0;", "in vec2 hostInput2;", "out vec2 hostVarying2;"})
        EXPECT_NE(vertex.glsl.find(line), std::string::npos) << line << " in\n" << vertex.glsl;
    EXPECT_EQ(vertex.glsl.find("layout(location"), std::string::npos) << "the device places the attributes";
    ASSERT_EQ(vertex.slots.size(), 1u);
    EXPECT_EQ(vertex.slots[0].name, "hostVertexBuffer0");
    EXPECT_EQ(vertex.slots[0].kind, Host::GPU_SLOT_CONSTANT_BUFFER);
    ASSERT_EQ(vertex.inputs.size(), 3u);
    EXPECT_EQ(vertex.inputs[2].semantic, "TEXCOORD");
    EXPECT_EQ(vertex.inputs[2].registerIndex, 2u);

    // A buffer and a texture at other registers take those registers' slots.
    dxbc::Shader shader = dxbc::SampledPixel(1, 3);
    // A buffer at register 2, 32 bytes long, with u_a in its second 16 bytes. The MAD below reads
    // register 1 of it, bytes 16 to 31, which is u_a.
    shader.buffers = {{"$Globals", 2, 32, {{"u_a", 16, 16}}}};
    dxbc::Emit(&shader.body, dxbc::OP_MAD, {dxbc::Dst(dxbc::REG_OUTPUT, 0, "xyzw"), dxbc::Src(dxbc::REG_TEMP, 0, "xyzw"),
                                           dxbc::ConstantRegister(2, 1, "xyzw"), dxbc::Literal(0.1f, 0.2f, 0.3f, 0)});
    const std::vector<uint8_t> pixelCode = dxbc::Assemble(shader);
    ASSERT_TRUE(Host::GlesBytecode_Translate(pixelCode.data(), pixelCode.size(), false, &pixel, &why)) << why;
    ASSERT_EQ(pixel.slots.size(), 2u) << pixel.glsl;
    EXPECT_EQ(pixel.slots[0].name, "hostPixelBuffer2");
    // The slot is the register number, not the place in the list: entry 0 has slot 2.
    EXPECT_EQ(pixel.slots[0].slot, 2);
    EXPECT_EQ(pixel.slots[1].name, "hostTexture3_3");
    EXPECT_EQ(pixel.slots[1].kind, Host::GPU_SLOT_TEXTURE);
    EXPECT_EQ(pixel.slots[1].slot, 3);
    EXPECT_NE(pixel.glsl.find("in vec2 hostVarying2;"), std::string::npos) << pixel.glsl;
    // The list of inputs is for vertex attributes; this pixel shader does read a varying, yet
    // lists none.
    EXPECT_TRUE(pixel.inputs.empty());
}

// The translators check the checksum: the creator's text moves the container's length
// through every remainder of the last block, in one block's room and past it.
TEST(GlesBytecode, ChecksumsOfEveryLastBlockHold)
{
    dxbc::Shader shader = dxbc::PassThroughPixel();
    std::set<size_t> remainders;
    for (size_t extra = 0; extra < 64; extra++) {
        shader.creator = std::string(extra, 'c');
        const std::vector<uint8_t> code = dxbc::Assemble(shader);
        // The checksum covers what follows the 4-byte magic and the 16 bytes of the checksum
        // itself, in blocks of 64, so this is how much the last block holds.
        remainders.insert((code.size() - 20) % 64);
        Host::GlesTranslation out;
        std::string why;
        EXPECT_TRUE(Host::GlesBytecode_Translate(code.data(), code.size(), false, &out, &why)) << extra << ": " << why;
    }
    // Container sizes are multiples of 4, which leaves 64 / 4 = 16 possible remainders; the count
    // shows that the loop met them all.
    EXPECT_EQ(remainders.size(), 16u);
}

TEST(GlesBytecode, DamagedContainersAreRefusedByTheWalk)
{
    const std::vector<uint8_t> good = dxbc::Assemble(dxbc::PassThroughVertex());
    // Found once in the intact container; they hold for every case because each one damages a
    // fresh copy.
    const size_t isgn = ChunkAt(good, "ISGN"), shdr = ChunkAt(good, "SHDR");
    struct Case {
        const char* name;
        // The offsets come in as arguments because a lambda that captures cannot become a plain
        // function pointer.
        void (*damage)(std::vector<uint8_t>* b, size_t isgn, size_t shdr);
        const char* why;
    };
    // Bytes 24, 28 and 32 are the container's size, chunk count and first chunk offset. From a
    // chunk's start, 4 is its size; in ISGN, 8 is the element count, 12 the offset of the elements
    // and 16 the first element, whose register lies 16 further on. In SHDR, 8 is the version, 12
    // the program's length and 16 its first instruction. The version has the stage in its upper
    // half: 0x40 is a pixel shader of model 4.0, 0x10030 a vertex shader of model 3.0. Values such
    // as 0xFFFFFFF0 would wrap if added to an offset in 32 bits.
    const Case cases[] = {
        {"magic", [](auto* b, size_t, size_t) { (*b)[0] = 'X'; }, "not a DXBC container"},
        {"size", [](auto* b, size_t, size_t) { SetWord(b, 24, WordAt(*b, 24) + 4); }, "container header damaged"},
        {"chunk count", [](auto* b, size_t, size_t) { SetWord(b, 28, 0x10000000); }, "chunk table outside the container"},
        {"chunk offset", [](auto* b, size_t, size_t) { SetWord(b, 32, uint32_t(b->size())); }, "chunk outside the container"},
        {"chunk size", [](auto* b, size_t isgn, size_t) { SetWord(b, isgn + 4, 0xFFFFFFF0); }, "chunk outside the container"},
        {"no input signature", [](auto* b, size_t isgn, size_t) { (*b)[isgn] = 'X'; }, "a signature missing"},
        {"two programs", [](auto* b, size_t, size_t) { std::memcpy(&(*b)[WordAt(*b, 32)], "SHEX", 4); }, "a chunk twice"},
        {"elements", [](auto* b, size_t isgn, size_t) { SetWord(b, isgn + 8, 1000); }, "too many signature elements"},
        {"elements outside", [](auto* b, size_t isgn, size_t) { SetWord(b, isgn + 12, 0x7FFFFFF0); },
         "signature elements outside their chunk"},
        {"element name", [](auto* b, size_t isgn, size_t) { SetWord(b, isgn + 16, 0x1000); }, "signature name outside its chunk"},
        {"element register", [](auto* b, size_t isgn, size_t) { SetWord(b, isgn + 16 + 16, 40); },
         "signature register out of range"},
        {"stage", [](auto* b, size_t, size_t shdr) { SetWord(b, shdr + 8, 0x40); }, "program of another stage"},
        {"model", [](auto* b, size_t, size_t shdr) { SetWord(b, shdr + 8, 0x10030); }, "program of another shader model"},
        {"program length", [](auto* b, size_t, size_t shdr) { SetWord(b, shdr + 12, 0x10000); }, "program outside its chunk"},
        {"empty instruction", [](auto* b, size_t, size_t shdr) { SetWord(b, shdr + 16, WordAt(*b, shdr + 16) & 0x80FFFFFF); },
         "instruction outside the program"},
        {"long instruction", [](auto* b, size_t, size_t shdr) { SetWord(b, shdr + 16, WordAt(*b, shdr + 16) | 0x7F000000); },
         "instruction outside the program"},
        {"temporaries", [](auto* b, size_t, size_t) { SetWord(b, InstructionAt(*b, 104) + 4, 5000); }, "too many temporaries"},
        {"buffer", [](auto* b, size_t, size_t) { SetWord(b, InstructionAt(*b, 89) + 12, 5000); }, "constant buffer too large"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(&bytes, isgn, shdr);
        const char* why = Host::GlesBytecode_Check(bytes.data(), bytes.size(), true, nullptr);
        EXPECT_STREQ(why ? why : "accepted", c.why) << c.name;
        Host::GlesTranslation out;
        std::string said;
        EXPECT_FALSE(Host::GlesBytecode_Translate(bytes.data(), bytes.size(), true, &out, &said)) << c.name;
        // The patch also spoiled the checksum, so getting the walk's own reason shows that the
        // walk came first.
        EXPECT_EQ(said, c.why) << c.name;
    }
    // Every shorter container, read no further than it reaches.
    for (size_t size = 0; size < good.size(); size++)
        EXPECT_NE(Host::GlesBytecode_Check(good.data(), size, true, nullptr), nullptr) << size;
    // The whole container passes, so the refusals above come from the missing end alone.
    EXPECT_EQ(Host::GlesBytecode_Check(good.data(), good.size(), true, nullptr), nullptr);

    // What the walk does not read, the checksum covers.
    std::vector<uint8_t> altered = good;
    // One bit flipped 16 bytes into the data of the RDEF chunk, past its 8-byte header.
    altered[ChunkAt(good, "RDEF") + 8 + 16] ^= 1;
    Host::GlesTranslation out;
    std::string said;
    EXPECT_FALSE(Host::GlesBytecode_Translate(altered.data(), altered.size(), true, &out, &said));
    EXPECT_NE(said.find("checksum"), std::string::npos) << said;
}

// Programs that use what they do not declare, or that a vertex or pixel shader cannot
// hold, whatever their checksum says.
TEST(GlesBytecode, ProgramsBeyondTheirDeclarationsAreRefused)
{
    using dxbc::Dst;
    using dxbc::Src;
    struct Case {
        const char* name;
        // Changes the shader before it is assembled, so container and checksum are sound and only
        // the program is at fault.
        void (*write)(dxbc::Shader* s);
        const char* why;
    };
    // Most cases add one instruction to the pass-through pixel shader, which has texture 0 and
    // temporary 0 but no texture 1, temporary 1 or input 5. The component case instead narrows the
    // signature of an input the shader already reads.
    const Case cases[] = {
        {"undeclared texture",
         [](dxbc::Shader* s) {
             // The operands of a sample are target, coordinates, texture and sampler; only the
             // texture number is wrong here.
             dxbc::Emit(&s->body, dxbc::OP_SAMPLE, {Dst(dxbc::REG_TEMP, 0, "xyzw"), Src(dxbc::REG_INPUT, 2, "xyxx"),
                                                   dxbc::TextureOperand(1), dxbc::SamplerOperand(0)});
         },
         "a resource used undeclared"},
        {"a temporary as the texture",
         [](dxbc::Shader* s) {
             // Temporary 0 is declared, but it stands where a texture belongs.
             dxbc::Emit(&s->body, dxbc::OP_SAMPLE, {Dst(dxbc::REG_TEMP, 0, "xyzw"), Src(dxbc::REG_INPUT, 2, "xyxx"),
                                                   Src(dxbc::REG_TEMP, 0, "xyzw"), dxbc::SamplerOperand(0)});
         },
         "a resource used undeclared"},
        {"a texture as a value",
         [](dxbc::Shader* s) { dxbc::Emit(&s->body, dxbc::OP_MOV, {Dst(dxbc::REG_TEMP, 0, "xyzw"), dxbc::TextureOperand(0)}); },
         "a resource out of its place"},
        {"temporary past the count",
         [](dxbc::Shader* s) { dxbc::Emit(&s->body, dxbc::OP_MOV, {Dst(dxbc::REG_TEMP, 1, "xyzw"), dxbc::Literal(1)}); },
         "a register used undeclared"},
        {"undeclared input",
         [](dxbc::Shader* s) { dxbc::Emit(&s->body, dxbc::OP_MOV, {Dst(dxbc::REG_TEMP, 0, "xyzw"), Src(dxbc::REG_INPUT, 5, "xyzw")}); },
         "a register used undeclared"},
        {"a written input",
         [](dxbc::Shader* s) { dxbc::Emit(&s->body, dxbc::OP_MOV, {Dst(dxbc::REG_INPUT, 1, "xyzw"), dxbc::Literal(1)}); },
         "a register used the wrong way"},
        {"a written literal",
         [](dxbc::Shader* s) { dxbc::Emit(&s->body, dxbc::OP_MOV, {dxbc::Literal(1), Src(dxbc::REG_TEMP, 0, "xyzw")}); },
         "a value written to a literal"},
        {"past the buffer",
         [](dxbc::Shader* s) {
             // 16 bytes are a single register, index 0, so reading index 1 is one past the end.
             s->buffers = {{"$Globals", 0, 16, {}}};
             dxbc::Emit(&s->body, dxbc::OP_MOV, {Dst(dxbc::REG_TEMP, 0, "xyzw"), dxbc::ConstantRegister(0, 1, "xyzw")});
         },
         "an index past its array"},
        {"components its signature lacks", [](dxbc::Shader* s) { s->inputs[2].mask = 0x1; },
         "a register outside its signature"},
        {"an else alone", [](dxbc::Shader* s) { dxbc::Emit(&s->body, dxbc::OP_ELSE); }, "a block closed out of order"},
        {"a loop left open", [](dxbc::Shader* s) { dxbc::Emit(&s->body, dxbc::OP_LOOP); }, "a block left open"},
        {"a break outside",
         [](dxbc::Shader* s) { dxbc::Emit(&s->body, dxbc::Opcode(dxbc::OP_BREAKC | dxbc::kNonZero), {Src(dxbc::REG_TEMP, 0, "x")}); },
         "a break outside a loop"},
        {"a geometry shader's emit", [](dxbc::Shader* s) { dxbc::Emit(&s->body, dxbc::Opcode(19)); },
         "an instruction this device cannot run"},
    };
    for (const Case& c : cases) {
        // A fresh shader for each case, so that one case's instructions do not reach the next.
        dxbc::Shader shader = dxbc::PassThroughPixel();
        c.write(&shader);
        const std::vector<uint8_t> code = dxbc::Assemble(shader);
        const char* why = Host::GlesBytecode_Check(code.data(), code.size(), false, nullptr);
        EXPECT_STREQ(why ? why : "accepted", c.why) << c.name;
    }
}

} // namespace
