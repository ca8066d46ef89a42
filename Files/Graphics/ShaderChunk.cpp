// The SHDR chunk: each entry's words, its attribute names and extension block, the two
// stage records with their reflection, and the GLSL ES texts this back end compiles.
// Every offset, count and size is checked against the file; names and blobs are copied.
#include "Files/Graphics/ShaderChunk.h"

#include "Files/Debug/Console.h"
#include "Files/Runner/GameFile.h"

#include <cstring>

namespace {

// Words 2-7 hold other targets' texts in pairs {vertex, pixel}: the GLSL ES pair is the
// first pair whose two references are texts and not compiled blobs.
const int32_t kTextPairs[][2] = {{0, 1}, {2, 3}, {4, 5}};

bool Damaged(uint32_t index, const char* what)
{
    DebugConsole->Output("SHDR: shader %u is damaged (%s)\n", index, what);
    return false;
}

bool Word(uint64_t offset, uint32_t* out) { return offset <= UINT32_MAX && GameFile_ReadU32(uint32_t(offset), out); }

// A name where 0 means none.
bool Name(uint32_t offset, std::string* out)
{
    if (offset == 0) {
        out->clear();
        return true;
    }
    const char* text = GameFile_TextAt(offset);
    if (!text) return false;
    *out = text;
    return true;
}

// A list of count records of `words` u32 words at a record-relative offset.
bool ListRange(uint32_t record, uint32_t offset, uint32_t count, uint32_t words, uint64_t* start)
{
    if (count == 0) return true;
    *start = uint64_t(record) + offset;
    const uint64_t bytes = uint64_t(count) * words * 4;
    return offset != 0 && *start <= UINT32_MAX && bytes <= UINT32_MAX && GameFile_HasRange(uint32_t(*start), uint32_t(bytes));
}

const char* ReadStage(uint32_t at, ShaderReflection* r)
{
    uint32_t w[13];
    for (uint32_t i = 0; i < 13; i++)
        if (!Word(uint64_t(at) + i * 4, &w[i])) return "stage record outside the file";
    r->kind = w[0];
    uint64_t start = 0;

    if (!ListRange(at, w[7], w[1], 5, &start)) return "constant buffers outside the file";
    for (uint32_t i = 0; i < w[1]; i++) {
        uint32_t name = 0, reg = 0, size = 0;
        Word(start + i * 20, &name);
        Word(start + i * 20 + 4, &reg);
        Word(start + i * 20 + 16, &size);
        ShaderReflection::Buffer b{{}, int32_t(reg), size};
        if (!Name(name, &b.name)) return "constant buffer name";
        if (size > SHADER_MAX_BUFFER_BYTES) return "constant buffer size";
        r->buffers.push_back(std::move(b));
    }

    if (!ListRange(at, w[8], w[2], 8, &start)) return "variables outside the file";
    for (uint32_t i = 0; i < w[2]; i++) {
        uint32_t v[8];
        for (uint32_t k = 0; k < 8; k++) Word(start + i * 32 + k * 4, &v[k]);
        ShaderReflection::Variable var{{}, int32_t(v[1]), v[2], v[3], int32_t(v[4]), int32_t(v[5]), int32_t(v[6]), int32_t(v[7])};
        if (!Name(v[0], &var.name)) return "variable name";
        if (v[1] >= r->buffers.size() || uint64_t(v[2]) + v[3] > r->buffers[v[1]].size) return "variable outside its buffer";
        r->variables.push_back(std::move(var));
    }

    if (!ListRange(at, w[9], w[3], 3, &start)) return "samplers outside the file";
    for (uint32_t i = 0; i < w[3]; i++) {
        uint32_t name = 0, reg = 0;
        Word(start + i * 12, &name);
        Word(start + i * 12 + 4, &reg);
        ShaderReflection::Sampler s{{}, int32_t(reg)};
        if (!Name(name, &s.name)) return "sampler name";
        r->samplers.push_back(std::move(s));
    }

    if (!ListRange(at, w[10], w[4], 3, &start)) return "fourth list outside the file";
    for (uint32_t i = 0; i < w[4]; i++) {
        uint32_t name = 0;
        ShaderReflection::Named n{};
        Word(start + i * 12, &name);
        Word(start + i * 12 + 4, &n.words[0]);
        Word(start + i * 12 + 8, &n.words[1]);
        if (!Name(name, &n.name)) return "fourth list name";
        r->fourth.push_back(std::move(n));
    }

    if (!ListRange(at, w[11], w[5], 5, &start)) return "inputs outside the file";
    for (uint32_t i = 0; i < w[5]; i++) {
        uint32_t name = 0, index = 0;
        Word(start + i * 20, &name);
        Word(start + i * 20 + 4, &index);
        ShaderReflection::Input input{{}, int32_t(index)};
        if (!Name(name, &input.semantic)) return "input semantic";
        r->inputs.push_back(std::move(input));
    }

    if (w[6] > 0) {
        const uint64_t code = uint64_t(at) + w[12];
        if (w[12] == 0 || code > UINT32_MAX || !GameFile_HasRange(uint32_t(code), w[6])) return "bytecode outside the file";
        const uint8_t* bytes = GameFile_Base + code;
        r->bytecode.assign(bytes, bytes + w[6]);
    }
    return nullptr;
}

// A GLSL ES text: a terminated text in the file that is not a compiled blob.
const char* SourceText(uint32_t offset)
{
    const char* text = offset ? GameFile_TextAt(offset) : nullptr;
    return text && std::strncmp(text, "DXBC", 4) != 0 ? text : nullptr;
}

} // namespace

bool ShaderEntry_Read(uint32_t index, uint32_t at, CShader* shader, ShaderEntry* entry)
{
    uint32_t w[11];
    for (uint32_t i = 0; i < 11; i++)
        if (!Word(uint64_t(at) + i * 4, &w[i])) return Damaged(index, "entry outside the file");
    const char* name = GameFile_TextAt(w[0]);
    if (!name) return Damaged(index, "name");
    shader->index = int32_t(index);
    shader->name = name;
    shader->type = int32_t(w[1] & 0x7FFFFFFFu);
    std::memcpy(shader->references, &w[2], sizeof shader->references);

    const uint32_t count = w[10];
    if (uint64_t(count) * 4 > GameFile_Size) return Damaged(index, "attribute count");
    for (uint32_t i = 0; i < count; i++) {
        uint32_t offset = 0;
        const char* attribute = Word(uint64_t(at) + 44 + uint64_t(i) * 4, &offset) ? GameFile_TextAt(offset) : nullptr;
        if (!attribute) return Damaged(index, "attribute name");
        shader->attributes.emplace_back(attribute);
    }

    if (w[1] & 0x80000000u) {
        const uint64_t ext = uint64_t(at) + 44 + uint64_t(count) * 4;
        uint32_t version = 0;
        if (!Word(ext, &version)) return Damaged(index, "extension block");
        shader->extensionVersion = int32_t(version);
        if (version > 0)
            for (uint32_t i = 0; i < 8; i++)
                if (!Word(ext + 4 + i * 4, &shader->extensionBlobs[i / 2][i % 2])) return Damaged(index, "extension block");
        uint32_t between = 0;
        if (version >= 2 && (!Word(ext + 36, &shader->extensionOffsets[0]) || !Word(ext + 40, &between) ||
                             !Word(ext + 44, &shader->extensionOffsets[1])))
            return Damaged(index, "extension block");
    }

    entry->hasVertex = w[8] != 0;
    entry->hasPixel = w[9] != 0;
    if (entry->hasVertex && entry->hasPixel) {
        if (const char* why = ReadStage(w[8], &entry->vertex)) return Damaged(index, why);
        if (const char* why = ReadStage(w[9], &entry->pixel)) return Damaged(index, why);
    } else if (entry->hasVertex || entry->hasPixel) {
        // A lone record holds the reason the other stage was not built.
        const char* text = GameFile_TextAt(entry->hasVertex ? w[8] : w[9]);
        if (text) entry->lonelyText = text;
    }
    for (const auto& pair : kTextPairs) {
        const char* vertexText = SourceText(shader->references[pair[0]]);
        const char* pixelText = SourceText(shader->references[pair[1]]);
        if (!vertexText || !pixelText) continue;
        entry->vertexText = vertexText;
        entry->pixelText = pixelText;
        break;
    }
    return true;
}
