// SHDR: shader entries with their GLSL ES texts, stage records and extension block; the
// pass-through shader; and the broken shader files.
#include "tools/datafile/ChunkBuilder.h"
#include "tools/datafile/ChunkWriters.h"
#include "tools/datafile/DataFile.h"
#include "tools/datafile/Dxbc.h"

#include <algorithm>

namespace datafile {

namespace {

// Thirteen words: the kind, six counts and six offsets. A word added to the header in WriteStage
// must be added here too.
constexpr uint32_t kStageHeaderBytes = 13 * 4;

// Offsets inside a stage record count from its start; an empty list has offset 0.
void WriteStage(const ShaderStage& s, ChunkBuilder& b)
{
    // The whole layout is worked out before anything is written, so the multipliers must equal the
    // bytes each loop below emits, with a Text counted as one word. One buffer and one variable
    // give buffers at 52, variables at 72 and everything after them at 104.
    const uint32_t buffers = kStageHeaderBytes;
    const uint32_t variables = buffers + uint32_t(s.buffers.size()) * 20;
    const uint32_t samplers = variables + uint32_t(s.variables.size()) * 32;
    const uint32_t fourth = samplers + uint32_t(s.samplers.size()) * 12;
    const uint32_t inputs = fourth + uint32_t(s.fourth.size()) * 12;
    const uint32_t bytecode = inputs + uint32_t(s.inputs.size()) * 20;
    // Turns the computed position into 0 for an empty list, whose position would otherwise be that
    // of the next list.
    auto at = [](size_t count, uint32_t offset) { return count ? offset : 0u; };
    b.U32(s.kind);
    b.U32(uint32_t(s.buffers.size()));
    b.U32(uint32_t(s.variables.size()));
    b.U32(uint32_t(s.samplers.size()));
    b.U32(uint32_t(s.fourth.size()));
    b.U32(uint32_t(s.inputs.size()));
    b.U32(uint32_t(s.bytecode.size()));
    b.U32(at(s.buffers.size(), buffers));
    b.U32(at(s.variables.size(), variables));
    b.U32(at(s.samplers.size(), samplers));
    b.U32(at(s.fourth.size(), fourth));
    b.U32(at(s.inputs.size(), inputs));
    b.U32(at(s.bytecode.size(), bytecode));
    // Five words, matching the 20 bytes counted per buffer above. The lists must follow in the
    // order in which the offsets were added up.
    for (const ShaderStage::Buffer& buffer : s.buffers) {
        b.Text(buffer.name);
        b.U32(buffer.registerIndex);
        b.U32(0);
        b.U32(0);
        b.U32(buffer.size);
    }
    // Eight words, the 32 bytes counted per variable.
    for (const ShaderStage::Variable& v : s.variables) {
        b.Text(v.name);
        b.U32(v.buffer);
        b.U32(v.offset);
        b.U32(v.size);
        b.S32(v.kind);
        b.S32(v.columns);
        b.S32(v.rows);
        b.S32(v.elements);
    }
    for (const ShaderStage::Sampler& sampler : s.samplers) {
        b.Text(sampler.name);
        b.U32(sampler.registerIndex);
        b.U32(0);
    }
    for (const std::string& name : s.fourth) {
        b.Text(name);
        b.U32(0);
        b.U32(0);
    }
    // Two words and 12 zero bytes, the 20 counted per input.
    for (const ShaderStage::Input& input : s.inputs) {
        b.Text(input.semantic);
        b.U32(input.index);
        b.Zeros(12);
    }
    // Comes last because its length is free: nothing after it in the record needs an offset.
    b.Bytes(s.bytecode);
}

// Word 8 or 9: the message's text, else the record, else none.
void StageWord(const std::optional<ShaderStage>& stage, const std::optional<std::string>& message, Label record,
               ChunkBuilder& b)
{
    // The message wins even when a record is present. WriteShaderChunk leaves the record out under
    // the same condition, so the label is bound exactly when its offset was written here.
    if (message) b.Text(*message);
    else if (stage) b.Offset(record);
    else b.U32(0);
}

// Only a missing text becomes a plain 0; one that is present but empty still goes through Text.
void OptionalText(const std::optional<std::string>& text, ChunkBuilder& b)
{
    if (text) b.Text(*text);
    else b.U32(0);
}

// The attribute names must match the list set in PassThroughShader, and the two varyings must
// match the declarations in the pixel text built there, or the program won't link.
const char kPassThroughVertex[] =
    "attribute vec3 in_Position;\n"
    "attribute vec4 in_Colour;\n"
    "attribute vec2 in_TextureCoord;\n"
    "varying vec2 v_vTexcoord;\n"
    "varying vec4 v_vColour;\n"
    "uniform mat4 lm_Matrices[5];\n"
    "void main() {\n"
    "    gl_Position = lm_Matrices[4] * vec4(in_Position, 1.0);\n"
    "    v_vColour = in_Colour;\n"
    "    v_vTexcoord = in_TextureCoord;\n"
    "}\n";

} // namespace

// A missing shader leaves a zero offset and keeps its index. Each present entry is followed at
// once by its own stage records, before the next entry begins.
void WriteShaderChunk(const DataFile& df, ChunkBuilder& b)
{
    b.U32(uint32_t(df.shaders.size()));
    std::vector<Label> entries;
    for (const auto& shader : df.shaders) {
        entries.push_back(b.NewLabel());
        if (shader) b.Offset(entries.back());
        else b.U32(0);
    }
    for (size_t i = 0; i < df.shaders.size(); ++i) {
        if (!df.shaders[i]) continue;
        const Shader& s = *df.shaders[i];
        Label vertex = b.NewLabel(), pixel = b.NewLabel();
        b.Bind(entries[i]);
        b.Text(s.name);
        // The top bit tells that the extension block follows the attributes. Type 1 with extension
        // version 0 gives 0x80000001, while a negative version gives 1 and no block.
        b.U32(s.type | (s.extensionVersion >= 0 ? 0x80000000u : 0u));
        OptionalText(s.vertexText, b);
        OptionalText(s.pixelText, b);
        // These bytes are words 4 to 7, which puts the two stage words at 8 and 9, the attribute
        // count at 10 and the first attribute at 11. ShaderBreak counts on these positions.
        b.Zeros(16);
        StageWord(s.vertex, s.vertexMessage, vertex, b);
        StageWord(s.pixel, s.pixelMessage, pixel, b);
        b.U32(uint32_t(s.attributes.size()));
        for (const std::string& attribute : s.attributes) b.Text(attribute);
        // The block grows with the version: 4 bytes for version 0, 36 for version 1 and 48 from
        // version 2 on.
        if (s.extensionVersion >= 0) {
            b.U32(uint32_t(s.extensionVersion));
            if (s.extensionVersion > 0) b.Zeros(32);
            if (s.extensionVersion >= 2) b.Zeros(12);
        }
        if (s.vertex && !s.vertexMessage) {
            b.Bind(vertex);
            WriteStage(*s.vertex, b);
        }
        if (s.pixel && !s.pixelMessage) {
            b.Bind(pixel);
            WriteStage(*s.pixel, b);
        }
    }
}

// Builds one shader in two forms, GLSL ES texts and stage records reflected from DXBC code. The
// float uniforms are declared in both pixel forms, but the GLSL main doesn't read them.
Shader PassThroughShader(const std::string& name, const std::vector<std::string>& floatUniforms)
{
    Shader s;
    s.name = name;
    s.vertexText = kPassThroughVertex;
    std::string pixel = "precision mediump float;\n"
                        "varying vec2 v_vTexcoord;\n"
                        "varying vec4 v_vColour;\n"
                        "uniform sampler2D lm_BaseTexture;\n";
    for (const std::string& uniform : floatUniforms) pixel += "uniform float " + uniform + ";\n";
    pixel += "void main() {\n"
             "    gl_FragColor = v_vColour * texture2D(lm_BaseTexture, v_vTexcoord);\n"
             "}\n";
    s.pixelText = pixel;
    s.attributes = {"in_Position", "in_Colour", "in_TextureCoord"};

    dxbc::Shader pixelCode = dxbc::PassThroughPixel();
    // Each float takes a 16-byte slot of its own: two uniforms make a 32-byte buffer with offsets
    // 0 and 16. Without uniforms the buffers of the pass-through pixel code stay as they came.
    if (!floatUniforms.empty()) {
        dxbc::Buffer globals{"$Globals", 0, uint32_t(floatUniforms.size()) * 16, {}};
        for (size_t i = 0; i < floatUniforms.size(); ++i) globals.variables.push_back({floatUniforms[i], uint32_t(i) * 16, 4, 0, 1, 1, 0});
        pixelCode.buffers = {globals};
    }
    s.vertex = dxbc::Reflect(dxbc::PassThroughVertex());
    s.pixel = dxbc::Reflect(pixelCode);
    return s;
}

// ShaderBreak accepts just these names, so a name added here needs a branch there; otherwise it
// would report success with the shader left intact.
std::vector<std::string> ShaderBrokenKinds()
{
    return {"shdr-count", "bad-shdr-entry", "bad-shdr-attribute", "bad-shdr-list", "bad-shdr-bytecode",
            "bad-shdr-variable"};
}

// Returns false for an unknown kind before touching the data file. Otherwise it replaces all
// shaders with a single one and either records a patch at a byte position in the SHDR body or
// alters the shader itself.
bool ShaderBreak(const std::string& kind, DataFile* df)
{
    const std::vector<std::string> kinds = ShaderBrokenKinds();
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) return false;
    // The one uniform gives the pixel stage a variable, which the last kind needs at index 0.
    Shader shader = PassThroughShader("shBroken", {"vy"});
    // The body: the count, one entry offset, the entry's 14 words, then the vertex record.
    const uint32_t entry = 8, vertexRecord = entry + 14 * 4;
    Damage& d = df->damage;
    // Position 0 is the shader count and position 4, used by the next kind, is the only entry
    // offset.
    if (kind == "shdr-count") d.patches.push_back({"SHDR", 0, 0x10000000u});
    else if (kind == "bad-shdr-entry") d.patches.push_back({"SHDR", 4, 0x7FFFFFF0u});
    else if (kind == "bad-shdr-attribute") d.patches.push_back({"SHDR", entry + 11 * 4, 0x7FFFFFF0u});
    else if (kind == "bad-shdr-list") d.patches.push_back({"SHDR", vertexRecord + 7 * 4, 0x7FFFFFF0u});
    else if (kind == "bad-shdr-bytecode") d.patches.push_back({"SHDR", vertexRecord + 6 * 4, 0x7FFFFFF0u});
    else if (kind == "bad-shdr-variable") shader.pixel->variables[0].offset = 16; // past its 16-byte buffer
    df->shaders = {shader};
    // Puts the chunk just before the last one in the order, so the order must hold at least one
    // tag.
    df->chunkOrder.insert(df->chunkOrder.end() - 1, "SHDR");
    return true;
}

} // namespace datafile
