// The GL ES device's pipeline: shaders and their programs, input layouts, the bindings
// of the context, and the draw, which hands GL only what differs from what it holds.
#include "Host/Gpu/Gles/GlesDevice.h"

#include "Files/Debug/Console.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>
#include <utility>

namespace Host {

namespace {

GLenum BlendFactor(int32_t factor)
{
    static const GLenum kFactors[16] = {GL_ZERO,
                                        GL_ZERO,
                                        GL_ONE,
                                        GL_SRC_COLOR,
                                        GL_ONE_MINUS_SRC_COLOR,
                                        GL_SRC_ALPHA,
                                        GL_ONE_MINUS_SRC_ALPHA,
                                        GL_DST_ALPHA,
                                        GL_ONE_MINUS_DST_ALPHA,
                                        GL_DST_COLOR,
                                        GL_ONE_MINUS_DST_COLOR,
                                        GL_SRC_ALPHA_SATURATE,
                                        GL_ZERO,
                                        GL_ZERO,
                                        GL_CONSTANT_COLOR,
                                        GL_ONE_MINUS_CONSTANT_COLOR};
    return factor >= 0 && factor < 16 ? kFactors[factor] : GL_ZERO;
}

GLenum BlendOp(int32_t op)
{
    switch (op) {
    case 2: return GL_FUNC_SUBTRACT;
    case 3: return GL_FUNC_REVERSE_SUBTRACT;
    case 4: return GL_MIN;
    case 5: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

GLenum Comparison(int32_t func)
{
    static const GLenum kFuncs[9] = {GL_ALWAYS, GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                     GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return func >= 0 && func < 9 ? kFuncs[func] : GL_ALWAYS;
}

GLenum StencilOp(int32_t op)
{
    static const GLenum kOps[9] = {GL_KEEP, GL_KEEP,   GL_ZERO,      GL_REPLACE,  GL_INCR,
                                   GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return op >= 0 && op < 9 ? kOps[op] : GL_KEEP;
}

GLenum Mode(GpuTopology topology)
{
    switch (topology) {
    case GPU_TOPOLOGY_LINELIST: return GL_LINES;
    case GPU_TOPOLOGY_LINESTRIP: return GL_LINE_STRIP;
    case GPU_TOPOLOGY_TRIANGLELIST: return GL_TRIANGLES;
    case GPU_TOPOLOGY_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    default: return GL_POINTS;
    }
}

bool AttributeFormat(GpuFormat format, GlesLayout::Attribute* out)
{
    switch (format) {
    case GPU_FORMAT_R32_FLOAT: out->size = 1, out->type = GL_FLOAT, out->normalized = GL_FALSE; return true;
    case GPU_FORMAT_R32G32_FLOAT: out->size = 2, out->type = GL_FLOAT, out->normalized = GL_FALSE; return true;
    case GPU_FORMAT_R32G32B32_FLOAT: out->size = 3, out->type = GL_FLOAT, out->normalized = GL_FALSE; return true;
    case GPU_FORMAT_R32G32B32A32_FLOAT: out->size = 4, out->type = GL_FLOAT, out->normalized = GL_FALSE; return true;
    case GPU_FORMAT_R8G8B8A8_UNORM: out->size = 4, out->type = GL_UNSIGNED_BYTE, out->normalized = GL_TRUE; return true;
    // Shader inputs are floats here: the bytes arrive as whole numbers.
    case GPU_FORMAT_R8G8B8A8_UINT: out->size = 4, out->type = GL_UNSIGNED_BYTE, out->normalized = GL_FALSE; return true;
    default: return false;
    }
}

} // namespace

// ---- shaders ----

namespace {

// The guard band. A software renderer with none clips every triangle that reaches past
// the viewport, and one such vertex sends the whole draw down its slow path (which grows
// with the square of the draw's size: a tenth of a game-over frame). So while
// the viewport covers its whole target, a draw gets one twice as wide and high about the
// same centre, and every vertex shader halves its position's x and y: a power of two,
// so each window coordinate comes out bit for bit as before, and what lies past the
// target's edges is cut by the target itself rather than by the clipper.
constexpr char kGuardScale[] = "hostGuardScale";

// The shader's text with its main renamed and wrapped in one that scales the position.
std::string WithGuardBand(const char* glsl)
{
    std::string text = glsl;
    // Only comments may come before #version, so the rename goes after its line.
    size_t at = 0;
    for (size_t found = text.find("#version"); found != std::string::npos; found = text.find("#version", found + 1)) {
        const size_t newline = found == 0 ? std::string::npos : text.rfind('\n', found - 1);
        const size_t lineStart = newline == std::string::npos ? 0 : newline + 1;
        if (text.find_first_not_of(" \t", lineStart) != found) continue;
        const size_t eol = text.find('\n', found);
        if (eol == std::string::npos) text += '\n';
        at = eol == std::string::npos ? text.size() : eol + 1;
        break;
    }
    text.insert(at, "#define main hostMain\n");
    text += std::string("\n#undef main\nuniform highp vec2 ") + kGuardScale +
            ";\nvoid main() { hostMain(); gl_Position.xy *= " + kGuardScale + "; }\n";
    return text;
}

// A software renderer keeps a medium or low precision float in 16 bits by converting
// every value to half precision and back, which costs it more than full precision does.
// GL lets any precision be computed at a higher one, so on such a renderer a pixel
// shader's precision qualifiers all become highp.
std::string AtFullPrecision(const char* glsl)
{
    std::string text = glsl;
    const auto isName = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    for (const std::string_view word : {std::string_view("mediump"), std::string_view("lowp")}) {
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at)) {
            const size_t end = at + word.size();
            if ((at > 0 && isName(text[at - 1])) || (end < text.size() && isName(text[end]))) {
                at = end;
                continue;
            }
            text.replace(at, word.size(), "highp");
            at += 5;
        }
    }
    return text;
}

bool CompileText(GLuint shader, const std::string& text)
{
    const char* glsl = text.c_str();
    glShaderSource(shader, 1, &glsl, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    return compiled;
}

int32_t Compile(GLenum type, const GpuShaderSource& source, bool fullPrecision, GlesShader* out)
{
    if (!source.glsl || source.slotCount < 0 || source.inputCount < 0 || source.inputCount > 16 ||
        source.variableCount < 0)
        return GPU_E_INVALIDARG;
    for (int32_t i = 0; i < source.slotCount; i++) {
        const GpuShaderSlot& slot = source.slots[i];
        const int32_t limit = slot.kind == GPU_SLOT_CONSTANT_BUFFER ? GPU_CONSTANT_BUFFER_SLOTS : GPU_TEXTURE_SLOTS;
        if (!slot.name || slot.slot < 0 || slot.slot >= limit) return GPU_E_INVALIDARG;
        out->slots.push_back({slot.name, slot.kind, slot.slot});
    }
    for (int32_t i = 0; i < source.inputCount; i++) {
        const GpuShaderInput& input = source.inputs[i];
        if (!input.attribute || !input.semantic) return GPU_E_INVALIDARG;
        out->inputs.push_back({input.attribute, input.semantic, input.semanticIndex});
    }
    for (int32_t i = 0; i < source.variableCount; i++) {
        const GpuShaderVariable& variable = source.variables[i];
        if (!variable.name || variable.slot < 0 || variable.slot >= GPU_CONSTANT_BUFFER_SLOTS) return GPU_E_INVALIDARG;
        out->variables.push_back({variable.name, variable.slot, variable.offset, variable.size, variable.transposed});
    }
    out->vertex = type == GL_VERTEX_SHADER;
    out->name = glCreateShader(type);
    if (type == GL_VERTEX_SHADER) {
        if (CompileText(out->name, WithGuardBand(source.glsl))) return GPU_OK;
    } else if (fullPrecision && CompileText(out->name, AtFullPrecision(source.glsl))) {
        out->ownText = source.glsl;
        return GPU_OK;
    } else if (CompileText(out->name, source.glsl)) {
        return GPU_OK;
    }
    char log[1024] = {};
    glGetShaderInfoLog(out->name, sizeof log, nullptr, log);
    DebugConsole->Output("GL ES shader does not compile: %s\n", log);
    glDeleteShader(out->name);
    return GPU_E_FAIL;
}
} // namespace

const GlesTranslation* GlesGpu::Translated(const uint8_t* bytecode, uint32_t size, bool vertex)
{
    std::string key = vertex ? "v" : "p";
    key.append(reinterpret_cast<const char*>(bytecode), size);
    if (auto found = m_translations.find(key); found != m_translations.end())
        return found->second ? &*found->second : nullptr;
    GlesTranslation translation;
    std::string why;
    std::optional<GlesTranslation> made;
    if (GlesBytecode_Translate(bytecode, size, vertex, &translation, &why)) made = std::move(translation);
    else DebugConsole->Output("Shader bytecode does not translate: %s\n", why.c_str());
    if (m_translationBytes > kTranslationBytes) {
        m_translations.clear();
        m_translationBytes = 0;
    }
    m_translationBytes += key.size() + (made ? made->glsl.size() : 0);
    const auto& entry = m_translations.emplace(std::move(key), std::move(made)).first->second;
    return entry ? &*entry : nullptr;
}

// Bytecode is compiled as its translation, with the slots of its registers and each input
// the attribute of its register.
int32_t GlesGpu::CompileSource(GLenum type, const GpuShaderSource& source, GlesShader* out)
{
    const bool pixel = type == GL_FRAGMENT_SHADER;
    if (source.glsl || !source.bytecode) return Compile(type, source, pixel && m_software, out);
    if (source.inputCount < 0 || source.inputCount > 16) return GPU_E_INVALIDARG;
    const GlesTranslation* translation = Translated(source.bytecode, source.bytecodeSize, !pixel);
    if (!translation) return GPU_E_FAIL;
    std::vector<GpuShaderSlot> slots;
    for (const GlesTranslation::Slot& slot : translation->slots) slots.push_back({slot.name.c_str(), slot.kind, slot.slot});
    // An input the bytecode lacks names an attribute the text does not have.
    std::vector<std::string> attributes(size_t(source.inputCount), "hostInputNone");
    std::vector<GpuShaderInput> inputs;
    for (int32_t i = 0; i < source.inputCount; i++) {
        const GpuShaderInput& input = source.inputs[i];
        for (const GlesTranslation::Input& element : translation->inputs)
            if (input.semantic && strcasecmp(element.semantic.c_str(), input.semantic) == 0 &&
                element.semanticIndex == uint32_t(input.semanticIndex))
                attributes[size_t(i)] = GlesBytecode_InputName(element.registerIndex);
        inputs.push_back({attributes[size_t(i)].c_str(), input.semantic, input.semanticIndex});
    }
    GpuShaderSource translated;
    translated.glsl = translation->glsl.c_str();
    translated.slots = slots.data();
    translated.slotCount = int32_t(slots.size());
    translated.inputs = inputs.data();
    translated.inputCount = int32_t(inputs.size());
    return Compile(type, translated, pixel && m_software, out);
}

int32_t GlesGpu::CreateVertexShader(const GpuShaderSource& source, GpuShader* out)
{
    *out = {};
    if (CheckLoss()) return GPU_ERROR_DEVICE_REMOVED;
    GlesShader shader;
    int32_t result = CompileSource(GL_VERTEX_SHADER, source, &shader);
    if (result == GPU_OK) out->id = m_shaders.Add(std::move(shader), m_generation);
    return result;
}

int32_t GlesGpu::CreatePixelShader(const GpuShaderSource& source, GpuShader* out)
{
    *out = {};
    if (CheckLoss()) return GPU_ERROR_DEVICE_REMOVED;
    if (source.inputCount != 0) return GPU_E_INVALIDARG;
    GlesShader shader;
    int32_t result = CompileSource(GL_FRAGMENT_SHADER, source, &shader);
    if (result == GPU_OK) out->id = m_shaders.Add(std::move(shader), m_generation);
    return result;
}

int32_t GlesGpu::CreateInputLayout(const GpuInputElement* elements, int32_t count, GpuShader vertexShader,
                                   GpuLayout* out)
{
    *out = {};
    if (CheckLoss()) return GPU_ERROR_DEVICE_REMOVED;
    const GlesShader* shader = m_shaders.Find(vertexShader.id, m_generation);
    if (!shader || !shader->vertex || count < 0 || (count > 0 && !elements)) return GPU_E_INVALIDARG;
    GlesLayout layout;
    for (size_t input = 0; input < shader->inputs.size(); input++) {
        const GlesShader::Input& wanted = shader->inputs[input];
        const GpuInputElement* element = nullptr;
        for (int32_t i = 0; i < count && !element; i++)
            if (elements[i].semantic && strcasecmp(elements[i].semantic, wanted.semantic.c_str()) == 0 &&
                elements[i].semanticIndex == wanted.semanticIndex)
                element = &elements[i];
        // GL would feed a missing input a constant; the device refuses the layout.
        GlesLayout::Attribute attribute{GLuint(input), 0, 0, GL_FALSE, 0};
        if (!element || element->slot != 0 || element->offset < 0 || !AttributeFormat(element->format, &attribute))
            return GPU_E_INVALIDARG;
        attribute.offset = uint32_t(element->offset);
        layout.attributes.push_back(attribute);
    }
    out->id = m_layouts.Add(std::move(layout), m_generation);
    return GPU_OK;
}

namespace {

// Where GL keeps a uniform of a reflected name: the name itself, or with a leading "_"
// added or removed, as translated shader texts rename them.
GLint UniformLocation(GLuint program, const std::string& name, std::string* found)
{
    std::string candidates[3] = {name, "_" + name, name.size() > 1 && name[0] == '_' ? name.substr(1) : std::string()};
    for (const std::string& candidate : candidates) {
        if (candidate.empty()) continue;
        const GLint location = glGetUniformLocation(program, candidate.c_str());
        if (location < 0) continue;
        *found = candidate;
        return location;
    }
    return -1;
}

// Components of a vector or column, registers of one array element, and matrix columns.
struct UniformShape {
    int32_t components = 0;
    int32_t columns = 1;
    bool integer = false;
};
UniformShape ShapeOf(GLenum type)
{
    switch (type) {
    case GL_FLOAT: return {1, 1, false};
    case GL_FLOAT_VEC2: return {2, 1, false};
    case GL_FLOAT_VEC3: return {3, 1, false};
    case GL_FLOAT_VEC4: return {4, 1, false};
    case GL_INT: case GL_BOOL: return {1, 1, true};
    case GL_INT_VEC2: case GL_BOOL_VEC2: return {2, 1, true};
    case GL_INT_VEC3: case GL_BOOL_VEC3: return {3, 1, true};
    case GL_INT_VEC4: case GL_BOOL_VEC4: return {4, 1, true};
    case GL_FLOAT_MAT2: return {2, 2, false};
    case GL_FLOAT_MAT3: return {3, 3, false};
    case GL_FLOAT_MAT4: return {4, 4, false};
    case GL_FLOAT_MAT2x3: return {3, 2, false};
    case GL_FLOAT_MAT2x4: return {4, 2, false};
    case GL_FLOAT_MAT3x2: return {2, 3, false};
    case GL_FLOAT_MAT3x4: return {4, 3, false};
    case GL_FLOAT_MAT4x2: return {2, 4, false};
    case GL_FLOAT_MAT4x3: return {3, 4, false};
    default: return {}; // samplers and the rest are not fed from buffers
    }
}

bool IsMatrix(GLenum type) { return ShapeOf(type).columns > 1; }

} // namespace

void GlesGpu::FindUniforms(GlesProgram& program, const GlesShader& shader)
{
    const int32_t base = shader.vertex ? 0 : GPU_CONSTANT_BUFFER_SLOTS;
    for (const GlesShader::Variable& variable : shader.variables) {
        std::string name;
        const GLint location = UniformLocation(program.name, variable.name, &name);
        if (location < 0) continue;
        const char* names[1] = {name.c_str()};
        GLuint index = GL_INVALID_INDEX;
        glGetUniformIndices(program.name, 1, names, &index);
        if (index == GL_INVALID_INDEX) continue;
        GLint type = 0, count = 0;
        glGetActiveUniformsiv(program.name, 1, &index, GL_UNIFORM_TYPE, &type);
        glGetActiveUniformsiv(program.name, 1, &index, GL_UNIFORM_SIZE, &count);
        if (ShapeOf(GLenum(type)).components == 0 || count < 1) continue;
        program.uniforms.push_back({location, GLenum(type), count, base + variable.slot, variable.offset, variable.size,
                                    variable.transposed && IsMatrix(GLenum(type))});
    }
}

// Each uniform whose buffer changed since it was last sent: its registers packed the
// way GL takes them, zero where the variable's size or the buffer ends.
void GlesGpu::SendUniforms(GlesProgram& program)
{
    std::vector<uint32_t> words;
    for (GlesProgram::Uniform& uniform : program.uniforms) {
        const GlesBuffer* buffer = m_buffers.Find(m_bound.constantBuffers[size_t(uniform.binding)], m_generation);
        if (!buffer || buffer->shadow.empty()) continue;
        if (uniform.buffer == m_bound.constantBuffers[size_t(uniform.binding)] && uniform.version == buffer->version)
            continue;
        uniform.buffer = m_bound.constantBuffers[size_t(uniform.binding)];
        uniform.version = buffer->version;

        const UniformShape shape = ShapeOf(uniform.type);
        const uint64_t end = std::min<uint64_t>(uint64_t(uniform.offset) + uniform.size, buffer->shadow.size());
        words.assign(size_t(uniform.count) * size_t(shape.columns) * size_t(shape.components), 0);
        size_t out = 0;
        for (int32_t register_ = 0; register_ < uniform.count * shape.columns; register_++) {
            for (int32_t c = 0; c < shape.components; c++, out++) {
                const uint64_t at = uint64_t(uniform.offset) + uint64_t(register_) * 16 + uint64_t(c) * 4;
                if (at + 4 <= end) std::memcpy(&words[out], &buffer->shadow[size_t(at)], 4);
            }
        }
        const auto* f = reinterpret_cast<const GLfloat*>(words.data());
        const auto* i = reinterpret_cast<const GLint*>(words.data());
        const GLboolean t = uniform.transposed ? GL_TRUE : GL_FALSE;
        const GLint n = uniform.count;
        const GLint at = uniform.location;
        switch (uniform.type) {
        case GL_FLOAT: glUniform1fv(at, n, f); break;
        case GL_FLOAT_VEC2: glUniform2fv(at, n, f); break;
        case GL_FLOAT_VEC3: glUniform3fv(at, n, f); break;
        case GL_FLOAT_VEC4: glUniform4fv(at, n, f); break;
        case GL_INT: case GL_BOOL: glUniform1iv(at, n, i); break;
        case GL_INT_VEC2: case GL_BOOL_VEC2: glUniform2iv(at, n, i); break;
        case GL_INT_VEC3: case GL_BOOL_VEC3: glUniform3iv(at, n, i); break;
        case GL_INT_VEC4: case GL_BOOL_VEC4: glUniform4iv(at, n, i); break;
        case GL_FLOAT_MAT2: glUniformMatrix2fv(at, n, t, f); break;
        case GL_FLOAT_MAT3: glUniformMatrix3fv(at, n, t, f); break;
        case GL_FLOAT_MAT4: glUniformMatrix4fv(at, n, t, f); break;
        case GL_FLOAT_MAT2x3: glUniformMatrix2x3fv(at, n, t, f); break;
        case GL_FLOAT_MAT2x4: glUniformMatrix2x4fv(at, n, t, f); break;
        case GL_FLOAT_MAT3x2: glUniformMatrix3x2fv(at, n, t, f); break;
        case GL_FLOAT_MAT3x4: glUniformMatrix3x4fv(at, n, t, f); break;
        case GL_FLOAT_MAT4x2: glUniformMatrix4x2fv(at, n, t, f); break;
        case GL_FLOAT_MAT4x3: glUniformMatrix4x3fv(at, n, t, f); break;
        default: break;
        }
    }
}

GlesProgram* GlesGpu::ProgramFor(uint32_t vertexShader, uint32_t pixelShader)
{
    const uint64_t key = uint64_t(vertexShader) << 32 | pixelShader;
    if (auto found = m_programs.find(key); found != m_programs.end()) return found->second.name ? &found->second : nullptr;
    GlesShader* vertex = m_shaders.Find(vertexShader, m_generation);
    GlesShader* pixel = m_shaders.Find(pixelShader, m_generation);
    if (!vertex || !pixel || !vertex->vertex || pixel->vertex) return nullptr;

    GlesProgram program;
    program.name = glCreateProgram();
    glAttachShader(program.name, vertex->name);
    glAttachShader(program.name, pixel->name);
    for (size_t i = 0; i < vertex->inputs.size(); i++)
        glBindAttribLocation(program.name, GLuint(i), vertex->inputs[i].attribute.c_str());
    glLinkProgram(program.name);
    GLint linked = GL_FALSE;
    glGetProgramiv(program.name, GL_LINK_STATUS, &linked);
    // A uniform in both stages must have one precision there: the pixel shader goes back
    // to its own text, for this link and every later one.
    if (!linked && !pixel->ownText.empty() && CompileText(pixel->name, pixel->ownText)) {
        pixel->ownText.clear();
        glLinkProgram(program.name);
        glGetProgramiv(program.name, GL_LINK_STATUS, &linked);
    }
    if (!linked) {
        char log[1024] = {};
        glGetProgramInfoLog(program.name, sizeof log, nullptr, log);
        DebugConsole->Output("GL ES shaders do not link: %s\n", log);
        glDeleteProgram(program.name);
        // Remembered, so that the failure is told once and the draws skip.
        m_programs[key] = GlesProgram();
        return nullptr;
    }
    glUseProgram(program.name);
    m_applied.program = program.name;
    for (const GlesShader* shader : {vertex, pixel}) {
        const int32_t blockBase = shader->vertex ? 0 : GPU_CONSTANT_BUFFER_SLOTS;
        for (const GlesShader::Slot& slot : shader->slots) {
            std::string name;
            if (slot.kind == GPU_SLOT_CONSTANT_BUFFER) {
                GLuint index = glGetUniformBlockIndex(program.name, slot.name.c_str());
                if (index != GL_INVALID_INDEX) glUniformBlockBinding(program.name, index, GLuint(blockBase + slot.slot));
            } else if (GLint location = UniformLocation(program.name, slot.name, &name); location >= 0) {
                glUniform1i(location, slot.slot);
            }
        }
        FindUniforms(program, *shader);
    }
    program.guardScale = glGetUniformLocation(program.name, kGuardScale);
    return &(m_programs[key] = std::move(program));
}

int32_t GlesGpu::LinkShaders(GpuShader vertexShader, GpuShader pixelShader)
{
    if (CheckLoss()) return GPU_ERROR_DEVICE_REMOVED;
    return ProgramFor(vertexShader.id, pixelShader.id) ? GPU_OK : GPU_E_FAIL;
}

void GlesGpu::DeletePrograms(uint32_t shader)
{
    for (auto it = m_programs.begin(); it != m_programs.end();) {
        if (uint32_t(it->first >> 32) != shader && uint32_t(it->first) != shader) {
            ++it;
            continue;
        }
        if (m_applied.program == it->second.name) m_applied.program = 0;
        if (it->second.name) glDeleteProgram(it->second.name);
        it = m_programs.erase(it);
    }
}

// ---- bindings ----

void GlesGpu::OMSetBlendState(GpuBlendState state, const float factor[4], uint32_t)
{
    m_bound.blend = state.id;
    for (int i = 0; i < 4; i++) m_bound.blendFactor[i] = factor ? factor[i] : 1.0f;
}

void GlesGpu::OMSetDepthStencilState(GpuDepthStencilState state, uint32_t stencilRef)
{
    m_bound.depthStencil = state.id;
    m_bound.stencilRef = stencilRef;
}

void GlesGpu::RSSetState(GpuRasterizerState state) { m_bound.rasterizer = state.id; }

void GlesGpu::PSSetSamplers(int32_t first, int32_t count, const GpuSamplerState* states)
{
    for (int32_t i = 0; i < count; i++)
        if (first + i >= 0 && first + i < GPU_TEXTURE_SLOTS) m_bound.samplers[size_t(first + i)] = states[i].id;
}

void GlesGpu::PSSetShaderResource(int32_t slot, GpuView view)
{
    if (slot < 0 || slot >= GPU_TEXTURE_SLOTS) return;
    const GlesView* record = m_views.Find(view.id, m_generation);
    m_bound.textures[size_t(slot)] = record && record->kind == GLES_VIEW_SHADER ? record->texture : 0;
}

void GlesGpu::VSSetConstantBuffer(int32_t slot, GpuBuffer buffer)
{
    if (slot >= 0 && slot < GPU_CONSTANT_BUFFER_SLOTS) m_bound.constantBuffers[size_t(slot)] = buffer.id;
}

void GlesGpu::PSSetConstantBuffer(int32_t slot, GpuBuffer buffer)
{
    if (slot >= 0 && slot < GPU_CONSTANT_BUFFER_SLOTS)
        m_bound.constantBuffers[size_t(GPU_CONSTANT_BUFFER_SLOTS + slot)] = buffer.id;
}

void GlesGpu::IASetVertexBuffer(GpuBuffer buffer, uint32_t stride, uint32_t offset)
{
    m_bound.vertexBuffer = buffer.id;
    m_bound.stride = stride;
    m_bound.offset = offset;
}

void GlesGpu::BindTexture(int32_t unit, GLuint texture)
{
    // Uploads write the active unit's texture: the unit becomes active even when it
    // already holds this texture.
    if (m_applied.activeUnit != unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        m_applied.activeUnit = unit;
    }
    if (m_applied.textures[size_t(unit)] == texture) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    m_applied.textures[size_t(unit)] = texture;
}

void GlesGpu::BindArrayBuffer(GLuint buffer)
{
    if (m_applied.arrayBuffer == buffer) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    m_applied.arrayBuffer = buffer;
}

void GlesGpu::Flush()
{
    if (m_device) glFlush();
}

// ---- the draw ----

void GlesGpu::ApplyRasterizer()
{
    const GpuRasterizerDesc* found = m_rasterizers.Find(m_bound.rasterizer, m_generation);
    const GpuRasterizerDesc desc = found ? *found : GpuRasterizerDesc();
    Applied& a = m_applied;
    if (!a.rasterizerKnown || desc.cull != a.rasterizer.cull) {
        if (desc.cull == 1) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(desc.cull == 2 ? GL_FRONT : GL_BACK);
        }
    }
    if (!a.rasterizerKnown || desc.frontCounterClockwise != a.rasterizer.frontCounterClockwise)
        glFrontFace(desc.frontCounterClockwise ? GL_CCW : GL_CW);
    a.rasterizer = desc;
    a.rasterizerKnown = true;

    if (!a.scissorKnown || desc.scissor != a.scissorEnabled) {
        if (desc.scissor) glEnable(GL_SCISSOR_TEST);
        else glDisable(GL_SCISSOR_TEST);
        a.scissorEnabled = desc.scissor;
    }
    if (desc.scissor) {
        const GLint rect[4] = {m_bound.scissor[0], m_bound.scissor[1], std::max(m_bound.scissor[2] - m_bound.scissor[0], 0),
                               std::max(m_bound.scissor[3] - m_bound.scissor[1], 0)};
        if (!a.scissorKnown || !std::equal(rect, rect + 4, a.scissor)) {
            glScissor(rect[0], rect[1], rect[2], rect[3]);
            std::copy(rect, rect + 4, a.scissor);
        }
    }
    a.scissorKnown = true;
}

void GlesGpu::ApplyBlend()
{
    const GpuBlendDesc* found = m_blends.Find(m_bound.blend, m_generation);
    const GpuBlendDesc desc = found ? *found : GpuBlendDesc();
    Applied& a = m_applied;
    if (!a.blendKnown || !(desc == a.blend)) {
        if (desc.enable) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        glBlendFuncSeparate(BlendFactor(desc.sourceColour), BlendFactor(desc.destColour), BlendFactor(desc.sourceAlpha),
                            BlendFactor(desc.destAlpha));
        glBlendEquationSeparate(BlendOp(desc.colourOp), BlendOp(desc.alphaOp));
        glColorMask(desc.writeMask & 1, (desc.writeMask >> 1) & 1, (desc.writeMask >> 2) & 1, (desc.writeMask >> 3) & 1);
        a.blend = desc;
    }
    if (!a.blendKnown || !std::equal(m_bound.blendFactor, m_bound.blendFactor + 4, a.blendFactor)) {
        glBlendColor(m_bound.blendFactor[0], m_bound.blendFactor[1], m_bound.blendFactor[2], m_bound.blendFactor[3]);
        std::copy(m_bound.blendFactor, m_bound.blendFactor + 4, a.blendFactor);
    }
    a.blendKnown = true;
}

void GlesGpu::ApplyDepthStencil()
{
    const GpuDepthStencilDesc* found = m_depthStencils.Find(m_bound.depthStencil, m_generation);
    const GpuDepthStencilDesc desc = found ? *found : GpuDepthStencilDesc();
    Applied& a = m_applied;
    if (a.depthStencilKnown && desc == a.depthStencil && m_bound.stencilRef == a.stencilRef) return;
    if (desc.depthEnable) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    glDepthFunc(Comparison(desc.depthFunc));
    glDepthMask(desc.depthWrite ? GL_TRUE : GL_FALSE);
    if (desc.stencilEnable) glEnable(GL_STENCIL_TEST);
    else glDisable(GL_STENCIL_TEST);
    glStencilFunc(Comparison(desc.stencilFunc), GLint(m_bound.stencilRef & 0xFF), desc.stencilReadMask);
    glStencilOp(StencilOp(desc.stencilFail), StencilOp(desc.stencilDepthFail), StencilOp(desc.stencilPass));
    glStencilMask(desc.stencilWriteMask);
    a.depthStencil = desc;
    a.stencilRef = m_bound.stencilRef;
    a.depthStencilKnown = true;
}

void GlesGpu::ApplyAttributes()
{
    const GlesLayout* layout = m_layouts.Find(m_bound.layout, m_generation);
    const GlesBuffer* buffer = m_buffers.Find(m_bound.vertexBuffer, m_generation);
    const uint32_t stride = m_bound.stride;
    // An offset of whole vertices becomes the draw's first vertex, so that the pointers
    // stay as they are from batch to batch.
    const uint32_t base = stride && m_bound.offset % stride == 0 ? 0 : m_bound.offset;
    Applied& a = m_applied;
    const GLuint name = buffer ? buffer->name : 0;
    if (a.attributesKnown && a.layout == m_bound.layout && a.attributeBuffer == name && a.stride == stride &&
        a.base == base)
        return;
    uint32_t enabled = 0;
    if (layout && buffer) {
        BindArrayBuffer(name);
        for (const GlesLayout::Attribute& attribute : layout->attributes) {
            glVertexAttribPointer(attribute.location, attribute.size, attribute.type, attribute.normalized,
                                  GLsizei(stride), reinterpret_cast<const void*>(uintptr_t(base + attribute.offset)));
            enabled |= 1u << attribute.location;
        }
    }
    for (GLuint location = 0; location < 16; location++) {
        const uint32_t bit = 1u << location;
        if ((enabled & bit) && !(a.enabledAttributes & bit)) glEnableVertexAttribArray(location);
        if (!(enabled & bit) && (a.enabledAttributes & bit)) glDisableVertexAttribArray(location);
    }
    a.enabledAttributes = enabled;
    a.layout = m_bound.layout;
    a.attributeBuffer = name;
    a.stride = stride;
    a.base = base;
    a.attributesKnown = true;
}

// Whether a draw with this viewport may have the guard band: the viewport covers the
// whole target (else the clipper is what keeps pixels inside it), its sides are even (so
// that the doubled one has the same centre in whole pixels), and the doubled one is
// within GL's limits.
bool GlesGpu::GuardBandFits(const GLint viewport[4], GLint width, GLint height) const
{
    const GLint x = viewport[0], y = viewport[1], w = viewport[2], h = viewport[3];
    if (x > 0 || y > 0 || x + w < width || y + h < height || w % 2 != 0 || h % 2 != 0) return false;
    const GLint maxW = m_maxViewport[0], maxH = m_maxViewport[1];
    return w <= maxW / 2 && h <= maxH / 2 && x - w / 2 >= -maxW && y - h / 2 >= -maxH;
}

bool GlesGpu::ApplyForDraw()
{
    const std::array<uint32_t, 5> targets = BoundTargets();
    if (targets == std::array<uint32_t, 5>{}) return false;
    const Framebuffer* framebuffer = FramebufferFor(targets);
    if (!framebuffer) return false;
    BindFramebuffer(framebuffer->name);

    GLint viewport[4] = {GLint(std::lround(m_bound.viewport[0])), GLint(std::lround(m_bound.viewport[1])),
                         GLint(std::lround(m_bound.viewport[2])), GLint(std::lround(m_bound.viewport[3]))};
    const bool guard = GuardBandFits(viewport, framebuffer->width, framebuffer->height);
    if (guard) {
        viewport[0] -= viewport[2] / 2;
        viewport[1] -= viewport[3] / 2;
        viewport[2] *= 2;
        viewport[3] *= 2;
    }
    Applied& a = m_applied;
    if (!a.viewportKnown || !std::equal(viewport, viewport + 4, a.viewport)) {
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        std::copy(viewport, viewport + 4, a.viewport);
    }
    if (!a.viewportKnown || m_bound.viewport[4] != a.depthRange[0] || m_bound.viewport[5] != a.depthRange[1]) {
        glDepthRangef(m_bound.viewport[4], m_bound.viewport[5]);
        a.depthRange[0] = m_bound.viewport[4];
        a.depthRange[1] = m_bound.viewport[5];
    }
    a.viewportKnown = true;
    ApplyRasterizer();
    ApplyBlend();
    ApplyDepthStencil();

    GlesProgram* program = ProgramFor(m_bound.vertexShader, m_bound.pixelShader);
    if (!program) return false;
    if (a.program != program->name) {
        glUseProgram(program->name);
        a.program = program->name;
    }
    SendUniforms(*program);
    const float guardScale = guard ? 0.5f : 1.0f;
    if (program->guardScale >= 0 && program->guardSent != guardScale) {
        glUniform2f(program->guardScale, guardScale, guardScale);
        program->guardSent = guardScale;
    }
    for (size_t slot = 0; slot < m_bound.constantBuffers.size(); slot++) {
        const GlesBuffer* buffer = m_buffers.Find(m_bound.constantBuffers[slot], m_generation);
        const GLuint name = buffer ? buffer->name : 0;
        if (a.constantBuffers[slot] == name) continue;
        glBindBufferBase(GL_UNIFORM_BUFFER, GLuint(slot), name);
        a.constantBuffers[slot] = name;
    }
    for (int32_t unit = 0; unit < GPU_TEXTURE_SLOTS; unit++) {
        const GlesTexture* texture = FindTexture(m_bound.textures[size_t(unit)]);
        BindTexture(unit, texture ? texture->texture : 0);
        const GlesSampler* sampler = m_samplers.Find(m_bound.samplers[size_t(unit)], m_generation);
        const GLuint samplerName = !sampler                                    ? 0
                                   : texture && texture->desc.mipLevels == 1 ? sampler->levelZero
                                                                              : sampler->name;
        if (a.samplers[size_t(unit)] != samplerName) {
            glBindSampler(GLuint(unit), samplerName);
            a.samplers[size_t(unit)] = samplerName;
        }
    }
    ApplyAttributes();
    return a.enabledAttributes != 0;
}

void GlesGpu::Draw(uint32_t count, uint32_t start)
{
    if (count == 0 || CheckLoss() || !ApplyForDraw()) return;
    const uint32_t stride = m_bound.stride;
    const uint32_t first = start + (stride && m_bound.offset % stride == 0 ? m_bound.offset / stride : 0);
    const bool triangles = m_bound.topology == GPU_TOPOLOGY_TRIANGLELIST || m_bound.topology == GPU_TOPOLOGY_TRIANGLESTRIP;
    if (triangles && m_applied.rasterizer.fill == 2) return DrawEdges(first, count);
    glDrawArrays(Mode(m_bound.topology), GLint(first), GLsizei(count));
}

void GlesGpu::DrawEdges(uint32_t first, uint32_t count)
{
    const bool strip = m_bound.topology == GPU_TOPOLOGY_TRIANGLESTRIP;
    const uint32_t triangles = strip ? (count >= 3 ? count - 2 : 0) : count / 3;
    if (triangles == 0) return;
    m_edges.resize(size_t(triangles) * 6);
    GLuint* edge = m_edges.data();
    for (uint32_t t = 0; t < triangles; t++, edge += 6) {
        const GLuint a = first + (strip ? t : 3 * t);
        edge[0] = a, edge[1] = a + 1;
        edge[2] = a + 1, edge[3] = a + 2;
        edge[4] = a + 2, edge[5] = a;
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m_edges.size() * sizeof(GLuint)), m_edges.data(), GL_STREAM_DRAW);
    glDrawElements(GL_LINES, GLsizei(m_edges.size()), GL_UNSIGNED_INT, nullptr);
}

// ---- warm-up ----

// A software renderer generates code for a program the first time it draws with it in a
// given state: up to several milliseconds, in the first frame that does. That code
// depends on whether the target has a depth-stencil buffer, on the blend and depth state,
// and for each texture sampled, on its sampler and on whether each of its sides is a power
// of two, and on how it is stored (render targets, which a surface drawn from is, may be
// stored otherwise); not on the target's size, the scissor, culling or the vertices. So
// each program draws a triangle without area into a target without and with depth, over a
// texture of each kind of sides the draw names when it samples, plain and (unless the
// draw says not) as a render target. The renderer makes a program's code again at its
// second draw in the context (as costly as its first from the shader cache; later ones
// cost nothing, in any state): so each entry of the list draws once more at the end, in
// its first state.
void GlesGpu::WarmUp(const GpuWarmUp* draws, int32_t count)
{
    if (!m_software || count <= 0 || CheckLoss()) return;
    GpuTextureDesc desc;
    desc.width = desc.height = 4;
    desc.format = GPU_FORMAT_R8G8B8A8_UNORM;
    desc.bindFlags = GPU_BIND_RENDER_TARGET;
    GpuTexture colour, depth, textures[8];
    CreateTexture2D(desc, nullptr, &colour);
    // One texture per kind of sides, in the order of their bits; then, where render targets
    // are stored otherwise, the same kinds as render targets.
    constexpr int32_t kSides[4][2] = {{4, 4}, {3, 3}, {4, 3}, {3, 4}};
    const size_t kinds = std::size(kSides), made = m_bgraTargets ? 2 * kinds : kinds;
    uint8_t sidesUsed = 0;
    for (int32_t i = 0; i < count; i++) sidesUsed |= draws[i].textureSides;
    for (size_t i = 0; i < made; i++) {
        const size_t kind = i % kinds;
        if (!(sidesUsed & (1u << kind))) continue;
        desc.bindFlags = i < kinds ? GPU_BIND_SHADER_RESOURCE : GPU_BIND_SHADER_RESOURCE | GPU_BIND_RENDER_TARGET;
        desc.width = kSides[kind][0];
        desc.height = kSides[kind][1];
        CreateTexture2D(desc, nullptr, &textures[i]);
    }
    desc.width = desc.height = 4;
    desc.format = GPU_FORMAT_D24_UNORM_S8_UINT;
    desc.bindFlags = GPU_BIND_DEPTH_STENCIL;
    CreateTexture2D(desc, nullptr, &depth);
    // Uniform blocks read zeros, as large as a block can be.
    GLint blockBytes = 0;
    glGetIntegerv(GL_MAX_UNIFORM_BLOCK_SIZE, &blockBytes);
    GpuBufferDesc bufferDesc;
    bufferDesc.byteWidth = uint32_t(std::clamp(blockBytes, 1024, 1 << 16));
    bufferDesc.bindFlags = GPU_BIND_CONSTANT_BUFFER;
    GpuBuffer constants, vertices;
    CreateBuffer(bufferDesc, nullptr, &constants);
    uint32_t stride = 0;
    for (int32_t i = 0; i < count; i++) stride = std::max(stride, draws[i].stride);
    const std::vector<uint8_t> zeros(size_t(stride) * 3, 0);
    bufferDesc.byteWidth = uint32_t(std::max<size_t>(zeros.size(), 1));
    bufferDesc.bindFlags = GPU_BIND_VERTEX_BUFFER;
    CreateBuffer(bufferDesc, zeros.data(), &vertices);

    const Bound bound = m_bound;
    std::vector<GpuWarmUp> twice(draws, draws + count);
    twice.insert(twice.end(), draws, draws + count);
    for (const GpuWarmUp& draw : twice) {
        const GlesShader* pixel = m_shaders.Find(draw.pixelShader.id, m_generation);
        GlesProgram* program = ProgramFor(draw.vertexShader.id, draw.pixelShader.id);
        if (!pixel || !program || draw.stride == 0) continue;
        const bool samples = std::any_of(pixel->slots.begin(), pixel->slots.end(),
                                         [](const GlesShader::Slot& slot) { return slot.kind == GPU_SLOT_TEXTURE; });
        GpuBlendState blend;
        GpuDepthStencilState depthStencil;
        GpuSamplerState sampler;
        CreateBlendState(draw.blend, &blend);
        CreateDepthStencilState(draw.depthStencil, &depthStencil);
        CreateSamplerState(draw.sampler, &sampler);
        const bool again = &draw >= twice.data() + count;
        bool drawnAgain = false;
        for (const GpuTexture& target : {GpuTexture(), depth}) {
            for (size_t i = 0; i < made; i++) {
                // A program that samples nothing draws once.
                if (samples ? !(draw.textureSides & (1u << (i % kinds))) : i > 0) continue;
                if (i >= kinds && !draw.overSurfaces) continue;
                if (again && std::exchange(drawnAgain, true)) continue;
                const GpuTexture& texture = textures[i];
                m_bound = Bound();
                m_bound.colour[0] = colour.id;
                m_bound.depth = target.id;
                const float viewport[6] = {0, 0, 4, 4, 0, 1};
                std::copy(viewport, viewport + 6, m_bound.viewport);
                m_bound.blend = blend.id;
                m_bound.depthStencil = depthStencil.id;
                m_bound.samplers.fill(sampler.id);
                m_bound.textures.fill(samples ? texture.id : 0);
                m_bound.constantBuffers.fill(constants.id);
                m_bound.vertexShader = draw.vertexShader.id;
                m_bound.pixelShader = draw.pixelShader.id;
                m_bound.layout = draw.layout.id;
                m_bound.vertexBuffer = vertices.id;
                m_bound.stride = draw.stride;
                m_bound.topology = GPU_TOPOLOGY_TRIANGLELIST;
                Draw(3, 0);
            }
        }
        // What the program was last sent came from the buffer about to go, whose id a
        // new buffer may take.
        for (GlesProgram::Uniform& uniform : program->uniforms) uniform.buffer = 0;
        Release(blend);
        Release(depthStencil);
        Release(sampler);
    }
    m_bound = bound;
    glFlush();
    for (GpuTexture& texture : textures) Release(texture);
    Release(colour);
    Release(depth);
    Release(constants);
    Release(vertices);
}

} // namespace Host
