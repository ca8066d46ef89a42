// Device shaders of the user shaders: creation from the GLSL ES texts or the stages'
// bytecode with both stages' reflection, the constant buffers' CPU copies and their
// upload, uniform writes, the built-in uniforms and the input layouts by semantic.
#include "Files/Graphics_API/WinMetro/ShaderM.h"

#include "Files/Debug/Console.h"
#include "Files/Graphics/Lights.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Graphics_API/WinMetro/BuiltinShaders.h"
#include "Files/Graphics_API/WinMetro/D3DDevice.h"
#include "Files/Graphics_API/WinMetro/StateManager.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <strings.h>

namespace {

// Keeps one record per device shader in a shared table whose positions serve as the indices
// callers hold. Creation flattens both stages' reflection into that record and makes the device
// objects if there is a device. Uniform writes change only the bytes in memory; a commit before
// the draw sends the changed buffers and binds them. As texts, bytecode and uniform bytes stay in
// the record, device objects can be dropped and remade without the caller setting anything again.
// Input layouts are made on first use and cached until the vertex shader they were made for is
// released.
enum : int32_t { STAGE_VERTEX = 0, STAGE_PIXEL = 1 };

// cpu is always size bytes long and starts as zeroes. As dirty starts true, the first commit
// uploads those zeroes even when no uniform has been written. A buffer of size 0 never gets a
// device object.
struct ShaderBuffer {
    int32_t registerIndex;
    uint32_t size;
    int32_t stage;
    std::vector<uint8_t> cpu;
    Host::GpuBuffer device;
    bool dirty = true;
};

struct ShaderSampler {
    std::string name;
    int32_t registerIndex;
    int32_t stage;
};

// Its bytes lie at offset in its buffer's CPU copy; the reader has checked that they fit.
struct ShaderUniform {
    std::string name;
    // Index into CShaderM::buffers, which holds both stages' buffers, and not into one stage's
    // list as in the reflection.
    int32_t buffer;
    uint32_t offset, size;
    int32_t kind, columns, rows, elements;
};

struct ShaderInputItem {
    int32_t usage;
    int32_t semanticIndex;
};

// The reflection, texts, bytecode flag and buffer bytes outlive the device; the shader handles,
// each buffer's device handle and the layouts do not, and are remade from them.
struct CShaderM {
    Host::GpuShader vertexShader, pixelShader;
    ShaderReflection vertex, pixel;
    // With 1, 4x4 matrices are stored transposed in the buffers, and CreateStage tells the device
    // so.
    int32_t type = 0;
    std::string vertexText, pixelText;
    bool bytecode = false; // made from the stages' bytecode, not from texts
    // Matched by position with inputs: attribute i feeds input i.
    std::vector<std::string> attributes;
    std::vector<ShaderBuffer> buffers; // the vertex stage's, then the pixel stage's
    std::vector<ShaderSampler> samplers;
    std::vector<ShaderUniform> uniforms;
    std::vector<ShaderInputItem> inputs;
    // An entry may hold an empty layout, which records that the format gave none.
    std::vector<std::pair<uint32_t, Host::GpuLayout>> layouts; // by format id
    // Position in layouts of the last one handed out, -1 when layouts is empty.
    int32_t lastLayout = -1;
};

// Entries are only appended or all cleared together, so an index stays good until ShaderM_FreeAll.
std::vector<std::unique_ptr<CShaderM>> g_shaders;

// Null for a negative index or one past the end; callers turn that into -1, false, null or empty
// handles.
CShaderM* Find(int32_t device)
{
    return device >= 0 && size_t(device) < g_shaders.size() ? g_shaders[size_t(device)].get() : nullptr;
}

// Usage codes of input semantics; any other name counts as a texture coordinate.
int32_t UsageOf(const std::string& semantic)
{
    for (int32_t usage = 1; usage <= 12; usage++)
        if (strcasecmp(semantic.c_str(), VertexBuilder_SemanticName(usage)) == 0) return usage;
    return VERTEX_USAGE_TEXCOORD;
}

// The GLSL uniform behind a reflected sampler.
const char* SamplerUniformName(const std::string& name)
{
    // sizeof counts the terminating zero, so the prefix is 9 characters long: "sampler__tex" gives
    // "tex". The result points into name and lives only as long as that string.
    static const char kPrefix[] = "sampler__";
    return name.compare(0, sizeof kPrefix - 1, kPrefix) == 0 ? name.c_str() + sizeof kPrefix - 1 : name.c_str();
}

bool IsMatrix4(const ShaderUniform& u) { return u.kind == SHADER_KIND_MATRIX && u.columns == 4 && u.rows == 4; }

// Keeps the records and the buffers' bytes. It does nothing without a device, so it has to run
// before GR_D3D_Device goes away. CreateForm also uses it to clear up a half-made shader.
void ReleaseObjects(CShaderM& m)
{
    if (!GR_D3D_Device) return;
    GR_D3D_Device->Release(m.vertexShader);
    GR_D3D_Device->Release(m.pixelShader);
    for (ShaderBuffer& buffer : m.buffers) {
        GR_D3D_Device->Release(buffer.device);
        // A remade buffer starts without contents, so the bytes in memory have to be uploaded
        // again.
        buffer.dirty = true;
    }
    for (auto& entry : m.layouts) GR_D3D_Device->Release(entry.second);
    m.layouts.clear();
    // The index would otherwise point into the emptied cache and ShaderM_GetInputLayout would read
    // past its end.
    m.lastLayout = -1;
}

// One stage for the device: from bytecode, that and the vertex stage's inputs by
// semantic; from a text, its buffers' and samplers' slots, its variables (for texts that
// keep them as plain uniforms) and the vertex stage's inputs with their attributes.
int32_t CreateStage(const CShaderM& m, int32_t stage, Host::GpuShader* out)
{
    const ShaderReflection& r = stage == STAGE_VERTEX ? m.vertex : m.pixel;
    Host::GpuShaderSource source;
    if (m.bytecode) {
        source.bytecode = r.bytecode.data();
        source.bytecodeSize = uint32_t(r.bytecode.size());
        if (stage == STAGE_PIXEL) return GR_D3D_Device->CreatePixelShader(source, out);
        // Bytecode inputs are known by semantic alone, so their attribute name is null.
        std::vector<Host::GpuShaderInput> inputs;
        for (const ShaderInputItem& item : m.inputs)
            inputs.push_back({nullptr, VertexBuilder_SemanticName(item.usage), item.semanticIndex});
        source.inputs = inputs.data();
        source.inputCount = int32_t(inputs.size());
        return GR_D3D_Device->CreateVertexShader(source, out);
    }
    // The slots, variables and inputs hold pointers into the record's strings, and source points
    // into these vectors; all of them must stay alive until the create call returns.
    std::vector<Host::GpuShaderSlot> slots;
    for (const ShaderReflection::Buffer& b : r.buffers)
        if (b.registerIndex >= 0 && b.registerIndex < Host::GPU_CONSTANT_BUFFER_SLOTS)
            slots.push_back({b.name.c_str(), Host::GPU_SLOT_CONSTANT_BUFFER, b.registerIndex});
    for (const ShaderReflection::Sampler& s : r.samplers)
        if (s.registerIndex >= 0 && s.registerIndex < Host::GPU_TEXTURE_SLOTS)
            slots.push_back({SamplerUniformName(s.name), Host::GPU_SLOT_TEXTURE, s.registerIndex});
    std::vector<Host::GpuShaderVariable> variables;
    for (const ShaderReflection::Variable& v : r.variables) {
        // Here v.buffer is still the stage's own index, so it is looked up in r.buffers and not in
        // m.buffers.
        const int32_t slot = r.buffers[size_t(v.buffer)].registerIndex;
        if (slot < 0 || slot >= Host::GPU_CONSTANT_BUFFER_SLOTS) continue;
        // Must stay the same condition as the transposing branch of ShaderM_WriteUniform, since it
        // describes the order in which that branch left the bytes.
        const bool transposed = m.type == 1 && v.kind == SHADER_KIND_MATRIX && v.columns == 4 && v.rows == 4;
        variables.push_back({v.name.c_str(), slot, v.offset, v.size, transposed});
    }
    source.slots = slots.data();
    source.slotCount = int32_t(slots.size());
    source.variables = variables.data();
    source.variableCount = int32_t(variables.size());
    if (stage == STAGE_PIXEL) {
        source.glsl = m.pixelText.c_str();
        return GR_D3D_Device->CreatePixelShader(source, out);
    }
    std::vector<Host::GpuShaderInput> inputs;
    // The shorter list decides: with 3 inputs and 2 attribute names, the third input is not passed
    // on.
    for (size_t i = 0; i < m.inputs.size() && i < m.attributes.size(); i++)
        inputs.push_back({m.attributes[i].c_str(), VertexBuilder_SemanticName(m.inputs[i].usage), m.inputs[i].semanticIndex});
    source.glsl = m.vertexText.c_str();
    source.inputs = inputs.data();
    source.inputCount = int32_t(inputs.size());
    return GR_D3D_Device->CreateVertexShader(source, out);
}

// 0, or -1 / -2 for the stage refused (a failed link counts against the pixel shader);
// on failure nothing is left made.
int32_t CreateForm(CShaderM& m)
{
    int32_t refused = 0;
    // The pixel stage is tried only once the vertex stage is made, and linking only once both are,
    // so the code returned names the first refusal.
    if (Host::Gpu_Failed(CreateStage(m, STAGE_VERTEX, &m.vertexShader))) refused = -1;
    else if (Host::Gpu_Failed(CreateStage(m, STAGE_PIXEL, &m.pixelShader)) ||
             Host::Gpu_Failed(GR_D3D_Device->LinkShaders(m.vertexShader, m.pixelShader)))
        refused = -2;
    for (ShaderBuffer& buffer : m.buffers) {
        // After a refusal no more buffers are made, as everything is released below. Empty buffers
        // are passed over and keep no device handle.
        if (refused || buffer.size == 0) continue;
        Host::GpuBufferDesc desc;
        desc.byteWidth = buffer.size;
        desc.bindFlags = Host::GPU_BIND_CONSTANT_BUFFER;
        // A buffer that cannot be made is reported as -2 too, whichever stage it belongs to.
        if (!GR_D3D_SUCCEEDED(GR_D3D_Device->CreateBuffer(desc, nullptr, &buffer.device), "GR_D3D_Device->CreateBuffer"))
            refused = -2;
        buffer.dirty = true;
    }
    if (refused) ReleaseObjects(m);
    return refused;
}

// Texts the device refuses give way to the bytecode, for good.
int32_t CreateObjects(CShaderM& m)
{
    // Having no device counts as success, so ShaderM_Create still stores the record and hands out
    // its index.
    if (!GR_D3D_Device) return 0;
    const int32_t refused = CreateForm(m);
    // The bytecode is a way out only when both stages have it; otherwise the refusal of the texts
    // is the answer.
    if (!refused || m.bytecode || m.vertex.bytecode.empty() || m.pixel.bytecode.empty()) return refused;
    // The flag stays set, so a later ShaderM_RecreateAll goes straight to the bytecode and does
    // not try the texts again.
    m.bytecode = true;
    return CreateForm(m);
}

// One element per shader input, from the format's element of that usage and index.
std::vector<Host::GpuInputElement> ElementsFor(const CShaderM& m, uint32_t formatId)
{
    std::vector<Host::GpuInputElement> candidates;
    if (formatId & VERTEX_FORMAT_USER_BIT) {
        const CVertexFormat* format = VertexFormat_Find(formatId);
        // An unknown format, or one without elements, leaves no candidates, and the result is
        // empty.
        for (int32_t i = 0; format && format->m_inputElements && i < format->m_count; i++) {
            const VertexInputElement& e = format->m_inputElements[i];
            candidates.push_back({VertexBuilder_SemanticName(e.usage), e.semanticIndex,
                                  VertexBuilder_ElementFormat(e.format), e.slot, e.offset});
        }
    } else {
        int32_t count = 0;
        const Host::GpuInputElement* builtin = VertexBuilder_BuiltinLayout(formatId, &count);
        candidates.assign(builtin, builtin + count);
    }
    std::vector<Host::GpuInputElement> elements;
    // The result follows the order of the shader's inputs. An input without a match is skipped, so
    // a result shorter than m.inputs means the format lacks something; SpriteDraws tests for just
    // that.
    for (const ShaderInputItem& item : m.inputs) {
        const char* semantic = VertexBuilder_SemanticName(item.usage);
        for (const Host::GpuInputElement& e : candidates) {
            if (std::strcmp(e.semantic, semantic) != 0 || e.semanticIndex != item.semanticIndex) continue;
            elements.push_back(e);
            // The first match wins, which keeps the result at one element at most for an input,
            // even if the format repeats a semantic.
            break;
        }
    }
    return elements;
}

void AddStage(CShaderM& m, const ShaderReflection& r, int32_t stage)
{
    // Has to be read before the buffers are added. If the vertex stage brought 2 buffers, first is
    // 2 for the pixel stage, and its variable in buffer 0 belongs to m.buffers[2].
    const int32_t first = int32_t(m.buffers.size());
    for (const ShaderReflection::Buffer& b : r.buffers)
        m.buffers.push_back({b.registerIndex, b.size, stage, std::vector<uint8_t>(b.size), {}, true});
    for (const ShaderReflection::Sampler& s : r.samplers) m.samplers.push_back({s.name, s.registerIndex, stage});
    for (const ShaderReflection::Variable& v : r.variables)
        m.uniforms.push_back({v.name, first + v.buffer, v.offset, v.size, v.kind, v.columns, v.rows, v.elements});
}

} // namespace

int32_t ShaderM_Create(const ShaderReflection& vertex, const ShaderReflection& pixel, int32_t type,
                       const char* vertexText, const char* pixelText, const std::vector<std::string>& attributes)
{
    // One text alone counts as none: both stages come from texts or both from bytecode.
    const bool texts = vertexText && pixelText;
    if (!texts && (vertex.bytecode.empty() || pixel.bytecode.empty())) return -1;
    auto m = std::make_unique<CShaderM>();
    m->vertex = vertex;
    m->pixel = pixel;
    m->type = type;
    m->bytecode = !texts;
    if (texts) {
        m->vertexText = vertexText;
        m->pixelText = pixelText;
    }
    m->attributes = attributes;
    // The vertex stage goes first, so the searches by name, which stop at the first match, prefer
    // its samplers and uniforms.
    AddStage(*m, vertex, STAGE_VERTEX);
    AddStage(*m, pixel, STAGE_PIXEL);
    for (const ShaderReflection::Input& input : vertex.inputs)
        m->inputs.push_back({UsageOf(input.semantic), input.semanticIndex});
    // A refused shader is not stored and takes no index; CreateForm has already released what it
    // had made.
    if (int32_t refused = CreateObjects(*m)) return refused;
    g_shaders.push_back(std::move(m));
    return int32_t(g_shaders.size()) - 1;
}

namespace {

// Draws of the first `most` shaders that take the sprites' vertex format.
std::vector<Host::GpuWarmUp> SpriteDraws(size_t most)
{
    std::vector<Host::GpuWarmUp> draws;
    for (size_t device = 0; device < g_shaders.size() && draws.size() < most; device++) {
        const CShaderM& m = *g_shaders[device];
        // A shader whose inputs the sprites' format lacks is left to its first draw.
        if (!m.vertexShader || ElementsFor(m, VERTEX_FORMAT_TEXTURED).size() != m.inputs.size()) continue;
        // Asking for the layout here also caches it, so the first real draw with this format finds
        // it ready.
        draws.push_back(StateManagerM_WarmUpDraw(
            m.vertexShader, m.pixelShader, ShaderM_GetInputLayout(int32_t(device), VERTEX_FORMAT_TEXTURED),
            uint32_t(VertexFormat_Stride(VERTEX_FORMAT_TEXTURED))));
    }
    return draws;
}

} // namespace

void ShaderM_WarmUpFirst()
{
    if (!GR_D3D_Device) return;
    // This is the first shader that fits the sprites' format, not necessarily the one at index 0;
    // when none fits, the list is empty.
    const std::vector<Host::GpuWarmUp> draws = SpriteDraws(1);
    GR_D3D_Device->WarmUp(draws.data(), int32_t(draws.size()));
}

void ShaderM_WarmUpOverPages(uint8_t sides)
{
    if (!GR_D3D_Device || sides == 0) return;
    std::vector<Host::GpuWarmUp> draws = SpriteDraws(g_shaders.size());
    for (Host::GpuWarmUp& draw : draws) {
        // The first has drawn over the start-up's kinds, plain and as surfaces.
        draw.textureSides = &draw == draws.data() ? uint8_t(sides & ~draw.textureSides) : sides;
        draw.overSurfaces = false;
    }
    GR_D3D_Device->WarmUp(draws.data(), int32_t(draws.size()));
}

void ShaderM_ReleaseAll()
{
    for (auto& m : g_shaders) ReleaseObjects(*m);
}

void ShaderM_RecreateAll()
{
    // The result of CreateObjects is not used: a refused shader keeps its entry, so the indices
    // after it do not shift.
    for (auto& m : g_shaders) {
        ReleaseObjects(*m);
        CreateObjects(*m);
    }
}

void ShaderM_FreeAll()
{
    // Must come before the clear, since the handles to release are held in the records.
    ShaderM_ReleaseAll();
    g_shaders.clear();
}

int32_t ShaderM_FindSampler(int32_t device, const char* name)
{
    const CShaderM* m = Find(device);
    if (!m || !name) return -1;
    // The caller's name may be the plain one or already carry the prefix; both are compared.
    const std::string prefixed = std::string("sampler__") + name;
    for (const ShaderSampler& s : m->samplers)
        if (s.name == name || s.name == prefixed) return s.registerIndex;
    return -1;
}

// The index counts through both stages' uniforms, the vertex stage's first, and is what
// ShaderM_WriteUniform and ShaderM_UniformBytes take.
int32_t ShaderM_FindUniform(int32_t device, const char* name)
{
    const CShaderM* m = Find(device);
    if (!m || !name) return -1;
    const std::string prefixed = std::string("_") + name;
    for (size_t i = 0; i < m->uniforms.size(); i++)
        if (m->uniforms[i].name == name || m->uniforms[i].name == prefixed) return int32_t(i);
    return -1;
}

// Returns true even when the data is too short or too long for an array of vectors; in those cases
// nothing is written and the buffer is not marked dirty.
bool ShaderM_WriteUniform(int32_t device, int32_t uniform, const void* data, uint32_t bytes)
{
    CShaderM* m = Find(device);
    if (!m || uniform < 0 || size_t(uniform) >= m->uniforms.size()) return false;
    const ShaderUniform& u = m->uniforms[size_t(uniform)];
    ShaderBuffer& buffer = m->buffers[size_t(u.buffer)];
    uint8_t* at = buffer.cpu.data() + u.offset;
    const auto* from = static_cast<const uint8_t*>(data);
    // Four-column vectors fill their registers without gaps, so they need no spreading and take
    // the plain copy below.
    if (u.columns != 4 && u.columns > 0 && u.elements > 0 && u.rows == 1) {
        // An array of vectors: one 16-byte register per element.
        const uint32_t elementBytes = uint32_t(u.columns) * 4;
        const uint32_t count = bytes / elementBytes;
        if (count == 0) {
            DebugConsole->Output("Trying to set too little data for shader uniform %s...\n", u.name.c_str());
            return true;
        }
        // The last element needs no padding after it. Two elements of 3 columns arrive as 24
        // bytes, are written at 0 and 16, and need 2 * 16 + 12 - 16 = 28 bytes. The 64-bit sum
        // cannot wrap for a large count.
        const uint64_t needed = uint64_t(count) * 16 + elementBytes - 16;
        if (u.size < needed) {
            DebugConsole->Output("Trying to set too much data for shader uniform %s...\n", u.name.c_str());
            return true;
        }
        for (uint32_t i = 0; i < count; i++) std::memcpy(at + i * 16, from + i * elementBytes, elementBytes);
        // Bytes too few for another element are clipped to the room left in the uniform; u.size -
        // needed cannot wrap, as the check above has passed.
        const uint32_t left = bytes - count * elementBytes;
        const uint32_t tail = uint32_t(std::min<uint64_t>(left, u.size - needed));
        std::memcpy(at + needed, from + count * elementBytes, tail);
    } else if (IsMatrix4(u) && m->type == 1) {
        // Transposed, and never past the uniform: a longer write would run over its
        // neighbours in the buffer.
        const uint32_t count = std::min(bytes, u.size) / 64;
        for (uint32_t i = 0; i < count; i++) {
            float matrix[16];
            std::memcpy(matrix, from + i * 64, 64);
            float* out = reinterpret_cast<float*>(at + i * 64);
            // Rows become columns: the float at index 1 (r 0, c 1) goes to index 4.
            for (int r = 0; r < 4; r++)
                for (int c = 0; c < 4; c++) std::memcpy(&out[c * 4 + r], &matrix[r * 4 + c], 4);
        }
    } else {
        // Takes whatever is left, including 4x4 matrices when type is not 1, and cuts off data
        // beyond the uniform.
        std::memcpy(at, from, std::min(bytes, u.size));
    }
    buffer.dirty = true;
    return true;
}

// The bytes come as stored, with arrays padded to registers and type-1 matrices transposed. The
// pointer leads into the record, so it ends with ShaderM_FreeAll; size is left untouched when the
// result is null.
const uint8_t* ShaderM_UniformBytes(int32_t device, int32_t uniform, uint32_t* size)
{
    const CShaderM* m = Find(device);
    if (!m || uniform < 0 || size_t(uniform) >= m->uniforms.size()) return nullptr;
    const ShaderUniform& u = m->uniforms[size_t(uniform)];
    *size = u.size;
    return m->buffers[size_t(u.buffer)].cpu.data() + u.offset;
}

void ShaderM_SetMatrices(int32_t device, int32_t matricesUniform)
{
    if (matricesUniform < 0) return;
    // All matrices go in one write in index order, matrix i at float i * 16. ShaderM_WriteUniform
    // then transposes them for type 1 and drops those the uniform has no room for.
    float transforms[MATRIX_COUNT * 16];
    for (int32_t i = 0; i < MATRIX_COUNT; i++) {
        Matrix44 m;
        Graphics_GetMatrix(i, &m);
        std::copy(m.m, m.m + 16, transforms + i * 16);
    }
    ShaderM_WriteUniform(device, matricesUniform, transforms, sizeof transforms);
}

void ShaderM_SetLights(int32_t device, const ShaderLightUniforms& uniforms)
{
    ShaderLightTable table;
    Graphics_GetShaderLights(&table);
    // A light uniform the shader lacks is -1, which ShaderM_WriteUniform turns away, so none is
    // checked here.
    ShaderM_WriteUniform(device, uniforms.colour, table.colour, sizeof table.colour);
    ShaderM_WriteUniform(device, uniforms.ambient, table.ambient, sizeof table.ambient);
    ShaderM_WriteUniform(device, uniforms.direction, table.direction, sizeof table.direction);
    ShaderM_WriteUniform(device, uniforms.posRange, table.posRange, sizeof table.posRange);
    ShaderM_WriteUniform(device, uniforms.enabled, &table.lightingEnabled, sizeof table.lightingEnabled);
}

void ShaderM_CommitBuffers(int32_t device)
{
    CShaderM* m = Find(device);
    if (!m || !GR_D3D_Device) return;
    for (ShaderBuffer& buffer : m->buffers) {
        // A buffer without a device object stays dirty.
        if (buffer.dirty && buffer.device) {
            GR_D3D_Device->UpdateBuffer(buffer.device, buffer.cpu.data(), buffer.size);
            buffer.dirty = false;
        }
        // Binding is done even when nothing was uploaded, since another shader's commit may have
        // put its own buffers at the same registers.
        if (buffer.stage == STAGE_VERTEX) GR_D3D_Device->VSSetConstantBuffer(buffer.registerIndex, buffer.device);
        else GR_D3D_Device->PSSetConstantBuffer(buffer.registerIndex, buffer.device);
    }
}

// An unknown index gives empty handles; both pointers are written either way and must not be null.
void ShaderM_GetShaders(int32_t device, Host::GpuShader* vertex, Host::GpuShader* pixel)
{
    const CShaderM* m = Find(device);
    *vertex = m ? m->vertexShader : Host::GpuShader();
    *pixel = m ? m->pixelShader : Host::GpuShader();
}

Host::GpuLayout ShaderM_GetInputLayout(int32_t device, uint32_t formatId)
{
    CShaderM* m = Find(device);
    if (!m || !GR_D3D_Device || !m->vertexShader) return {};
    auto& cache = m->layouts;
    // Draws in a row mostly repeat a format, so the last layout is tried before the search.
    if (m->lastLayout >= 0 && cache[size_t(m->lastLayout)].first == formatId) return cache[size_t(m->lastLayout)].second;
    for (size_t i = 0; i < cache.size(); i++) {
        if (cache[i].first != formatId) continue;
        m->lastLayout = int32_t(i);
        return cache[i].second;
    }

    const std::vector<Host::GpuInputElement> elements = ElementsFor(*m, formatId);
    Host::GpuLayout layout;
    // Without elements no layout is asked for and nothing is logged; the empty layout is cached
    // all the same.
    if (!elements.empty() &&
        Host::Gpu_Failed(GR_D3D_Device->CreateInputLayout(elements.data(), int32_t(elements.size()), m->vertexShader, &layout)))
        DebugConsole->Output("Could not generate input layout (is there a mismatch between your shader and vertex format?)\n");
    // Failures are cached too, so a mismatched format is tried and logged once, until
    // ReleaseObjects empties the cache.
    cache.emplace_back(formatId, layout);
    m->lastLayout = int32_t(cache.size()) - 1;
    return layout;
}
