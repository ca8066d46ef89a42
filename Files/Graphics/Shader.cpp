// The shader table read from SHDR, the pending and current shader, the uniform writers
// and the built-in uniforms filled when a shader is applied.
#include "Files/Graphics/Shader.h"

#include "Files/Code/Conversion.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Graphics/ShaderChunk.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Runner/GameFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

namespace {

// Keeps shaders in slots numbered as in SHDR, and separates the shader that was asked for from the
// one that draws and uniform writes use. Shader_LoadChunk reads each entry, makes its device
// shader and looks up the built-in handles once. Shader_SetPending only records a choice;
// Shader_ApplyPending flushes the batch, makes the choice current and fills its matrices and
// lights. Uniform writes go to the current shader, so a pending change must be applied before
// them. The token functions decide from the shader texts alone whether clear texels stay clear.
std::vector<std::unique_ptr<CShader>> g_shaders;
// The index last asked for, or -1 for no shader.
int32_t g_pending = -1;
// The index in use. It differs from g_pending between a request and its apply, and it is -1 while
// suspended.
int32_t g_current = -1;
bool g_changePending = false;

// ---- what a shader's texts do with a clear texel ----

using Tokens = std::vector<std::string>;

// Words, numbers and operators, comments left out; false for preprocessor lines, which
// could make the text anything.
bool Tokenise(const char* text, Tokens* out)
{
    for (const char* p = text; *p;) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (std::isspace(c)) {
            p++;
        } else if (p[0] == '/' && p[1] == '/') {
            while (*p && *p != '\n') p++;
        } else if (p[0] == '/' && p[1] == '*') {
            const char* end = std::strstr(p + 2, "*/");
            // A block comment that never closes makes the whole text unreadable, so the answer is
            // false.
            if (!end) return false;
            p = end + 2;
        } else if (c == '#') {
            return false;
        } else if (std::isalnum(c) || c == '_' || c == '.') {
            // A number keeps its point; a word stops before a swizzle's.
            const bool number = std::isdigit(c) || c == '.';
            // A leading point counts as the start of a number, so 1.0 stays one token while base.a
            // becomes base and .a, the form PixelKeepsAlpha looks for.
            const char* start = p;
            while (std::isalnum(static_cast<unsigned char>(*p)) || *p == '_' || (number && *p == '.')) p++;
            if (p == start) p++;
            out->emplace_back(start, p);
        } else {
            // Comparisons and compound assignments must stay whole: OnlyReads tells == from = by
            // comparing entire tokens.
            const bool pair = p[1] == '=' || (p[1] == p[0] && (c == '+' || c == '-' || c == '&' || c == '|'));
            out->emplace_back(p, p + (pair ? 2 : 1));
            p += pair ? 2 : 1;
        }
    }
    return true;
}

// The statements of `void main() { ... }` with nothing but declarations before it and
// nothing after; false for a text with blocks in main, other functions or anything else.
bool MainStatements(const Tokens& t, std::vector<Tokens>* out)
{
    // The match is token for token, so main(void) is not found and the text is refused.
    const Tokens head = {"void", "main", "(", ")", "{"};
    const auto at = std::search(t.begin(), t.end(), head.begin(), head.end());
    if (at == t.end() || t.back() != "}") return false;
    for (auto p = t.begin(); p != at; ++p)
        if (*p == "(" || *p == "{" || *p == "}") return false;
    Tokens statement;
    for (auto p = at + ptrdiff_t(head.size()); p != t.end() - 1; ++p) {
        // A nested block would make statements conditional or repeated, which the flat list cannot
        // express. An if without braces stays one statement and fails the later shape tests by its
        // first word.
        if (*p == "{" || *p == "}") return false;
        if (*p != ";") {
            statement.push_back(*p);
            continue;
        }
        out->push_back(statement);
        statement.clear();
    }
    // Tokens left after the last semicolon mean an unfinished statement.
    return statement.empty();
}

// Whether the name is first declared as `kind [precision] type name;` (an attribute or
// a varying of that type).
bool Declared(const Tokens& t, const char* kind, const char* type, const char* name)
{
    const auto at = std::find(t.begin(), t.end(), name);
    // Only the first occurrence counts, so a name used before its declaration fails. The distance
    // checks keep the looks backwards and forwards inside the list.
    if (at == t.end() || at - t.begin() < 2 || at + 1 == t.end() || at[1] != ";" || at[-1] != type) return false;
    // In attribute vec3 in_Position the kind is two tokens back; in varying mediump vec4 v_vColour
    // it is three back.
    return at[-2] == kind || (at - t.begin() >= 3 && at[-3] == kind &&
                              (at[-2] == "lowp" || at[-2] == "mediump" || at[-2] == "highp"));
}

bool Is(const Tokens& statement, std::initializer_list<const char*> tokens)
{
    // The four-iterator form also compares lengths, so a statement that merely begins with these
    // tokens does not match.
    return std::equal(statement.begin(), statement.end(), tokens.begin(), tokens.end());
}

// Whether a run of tokens only reads: no assignment, no step, no discard.
bool OnlyReads(Tokens::const_iterator from, Tokens::const_iterator to)
{
    // Any token holding = that is not one of the four comparisons counts as a write, which covers
    // += and *= as well.
    return std::none_of(from, to, [](const std::string& token) {
        const bool compares = token == "==" || token == "!=" || token == "<=" || token == ">=";
        return (token.find('=') != std::string::npos && !compares) || token == "++" || token == "--" ||
               token == "discard" || token == "gl_FragColor";
    });
}

// The vertex colour times the base texture's texel at the texture coordinate, in either
// order.
bool IsSampledColour(Tokens::const_iterator from, Tokens::const_iterator to)
{
    const Tokens tokens(from, to);
    // The product is two tokens, colour and *, plus six for the texture2D call. Fixing the total
    // at eight leaves no room for a further factor or a swizzle.
    if (tokens.size() != 8) return false;
    const bool colourFirst = tokens[0] == "v_vColour" && tokens[1] == "*";
    const auto sample = tokens.begin() + (colourFirst ? 2 : 0);
    const bool sampled = sample[0] == "texture2D" && sample[1] == "(" && sample[2] == "lm_BaseTexture" && sample[3] == "," &&
                         sample[4] == "v_vTexcoord" && sample[5] == ")";
    return sampled && (colourFirst || (tokens[6] == "*" && tokens[7] == "v_vColour"));
}

// The pixel shader's alpha is the sampled colour's: gl_FragColor is that colour, or a
// vec4 whose last part is the alpha of a vec4 first set to it and only read after.
bool PixelKeepsAlpha(const std::vector<Tokens>& body)
{
    if (body.empty()) return false;
    const Tokens& last = body.back();
    if (last.size() < 3 || last[0] != "gl_FragColor" || last[1] != "=") return false;
    // With one statement there is no variable to follow, so the output must be the product itself.
    if (body.size() == 1) return IsSampledColour(last.begin() + 2, last.end());
    const Tokens& first = body.front();
    if (first.size() < 4 || first[0] != "vec4" || first[2] != "=" || !IsSampledColour(first.begin() + 3, first.end()))
        return false;
    const std::string& name = first[1];
    // Each statement between the first and the last must declare a new float or vector under
    // another name. The sampled variable therefore still has its first alpha when the last
    // statement reads it.
    for (size_t n = 1; n + 1 < body.size(); n++) {
        const Tokens& s = body[n];
        const bool declares = s.size() >= 4 && (s[0] == "float" || s[0] == "vec2" || s[0] == "vec3" || s[0] == "vec4") &&
                              s[1] != name && s[2] == "=";
        if (!declares || !OnlyReads(s.begin() + 3, s.end())) return false;
    }
    // vec4( ... , name.a ) with that comma at the call's own depth.
    const size_t n = last.size();
    // The shortest accepted form, gl_FragColor = vec4(rgb, base.a), is exactly nine tokens.
    if (n < 9 || last[2] != "vec4" || last[3] != "(" || last[n - 4] != "," || last[n - 3] != name ||
        last[n - 2] != ".a" || last[n - 1] != ")")
        return false;
    // The opening bracket of vec4 may close only at the final token. In vec4(f(x), base.a) the
    // depth goes 1, 2, 1 and passes; in vec4(x) * f(y, base.a) it falls to 0 early and is refused,
    // since the alpha would then belong to another call.
    int32_t depth = 0;
    for (size_t k = 3; k < n - 1; k++) {
        if (last[k] == "(") depth++;
        if (last[k] == ")" && --depth == 0) return false;
    }
    return OnlyReads(last.begin() + 2, last.end());
}

// The vertex shader hands on the vertex colour and texture coordinate as they are and
// places the vertex by the world-view-projection matrix.
bool VertexPassesThrough(const std::vector<Tokens>& body)
{
    bool colour = false, coordinate = false, position = false;
    // Name of a local vec4 built from in_Position's parts with 1.0 last. It has to be set before
    // the gl_Position statement that multiplies it.
    std::string point;
    // The three outputs may be written in any order, but one statement of any other form refuses
    // the shader, even if it would do no harm.
    for (const Tokens& s : body) {
        if (Is(s, {"v_vColour", "=", "in_Colour"})) colour = true;
        else if (Is(s, {"v_vTexcoord", "=", "in_TextureCoord"})) coordinate = true;
        else if (Is(s, {"gl_Position", "=", "lm_Matrices", "[", "4", "]", "*", "vec4", "(", "in_Position", ",", "1.0", ")"}))
            position = true;
        else if (s.size() == 16 && s[0] == "vec4" && point.empty() &&
                 Is(Tokens(s.begin() + 2, s.end()), {"=", "vec4", "(", "in_Position", ".x", ",", "in_Position", ".y", ",",
                                                     "in_Position", ".z", ",", "1.0", ")"}))
            point = s[1];
        else if (!point.empty() && s.size() == 8 &&
                 Is(Tokens(s.begin(), s.end() - 1), {"gl_Position", "=", "lm_Matrices", "[", "4", "]", "*"}) &&
                 s.back() == point)
            position = true;
        else return false;
    }
    return colour && coordinate && position;
}

// With both stage records the device shader is made and the built-in names looked up;
// with one, that record's text says why the shader cannot be used.
bool CreateDevice(CShader& shader, const ShaderEntry& entry)
{
    // Without a text to show, errorText stays unset and Shader_LoadChunk fills in a general one.
    if (!entry.hasVertex || !entry.hasPixel) {
        if (entry.lonelyText.empty()) return false;
        shader.errorText = entry.lonelyText;
        shader.errorStage = entry.hasVertex ? SHADER_STAGE_VERTEX : SHADER_STAGE_PIXEL;
        return false;
    }
    const int32_t device = ShaderM_Create(entry.vertex, entry.pixel, shader.type, entry.vertexText, entry.pixelText,
                                          shader.attributes);
    // -1 blames the vertex stage and -2 the pixel stage; any other result is kept as the device
    // handle.
    if (device == -1 || device == -2) {
        shader.errorText = device == -1 ? "Vertex shader not compatible with this device"
                                        : "Pixel shader not compatible with this device";
        shader.errorStage = device == -1 ? SHADER_STAGE_VERTEX : SHADER_STAGE_PIXEL;
        return false;
    }
    shader.device = device;
    shader.keepsClearTexels = Shader_KeepsClearTexels(entry.vertexText, entry.pixelText);
    // These handles are stored here so that applying the shader needs no lookup by name.
    shader.baseTextureRegister = ShaderM_FindSampler(device, "lm_BaseTexture");
    shader.matrices = ShaderM_FindUniform(device, "lm_Matrices");
    shader.lightsDirection = ShaderM_FindUniform(device, "lm_Lights_Direction");
    shader.lightsPosRange = ShaderM_FindUniform(device, "lm_Lights_PosRange");
    shader.lightsColour = ShaderM_FindUniform(device, "lm_Lights_Colour");
    shader.ambientColour = ShaderM_FindUniform(device, "lm_AmbientColour");
    shader.lightingEnabled = ShaderM_FindUniform(device, "lm_LightingEnabled");
    return true;
}


bool Write(int32_t uniform, const void* data, uint32_t bytes)
{
    // Without a current shader, or with one that has no device shader, nothing is written and the
    // answer is false.
    const CShader* shader = Shader_GetCurrent();
    return shader && shader->device >= 0 && ShaderM_WriteUniform(shader->device, uniform, data, bytes);
}

} // namespace

// True needs every test below to pass; false means only that the texts did not match the known
// forms.
bool Shader_KeepsClearTexels(const char* vertexText, const char* pixelText)
{
    Tokens vertex, pixel;
    std::vector<Tokens> vertexBody, pixelBody;
    if (!vertexText || !pixelText || !Tokenise(vertexText, &vertex) || !Tokenise(pixelText, &pixel)) return false;
    // The body tests go by name alone, so the declarations must first show that those names are
    // the stage inputs of the expected types.
    const bool declared = Declared(vertex, "attribute", "vec3", "in_Position") &&
                          Declared(vertex, "attribute", "vec4", "in_Colour") &&
                          Declared(vertex, "attribute", "vec2", "in_TextureCoord") &&
                          Declared(pixel, "varying", "vec4", "v_vColour") && Declared(pixel, "varying", "vec2", "v_vTexcoord");
    return declared && MainStatements(vertex, &vertexBody) && MainStatements(pixel, &pixelBody) &&
           VertexPassesThrough(vertexBody) && PixelKeepsAlpha(pixelBody);
}

bool Shader_LoadChunk(const uint8_t* body, uint32_t length)
{
    Shader_FreeAll();
    // A chunk too short for the count word is an empty table, not an error.
    if (length < 4) return true;
    const uint32_t count = GameFile_U32(body);
    // Multiplied in 64 bits because a count of 0x40000001 would wrap to 4 bytes in 32. A chunk of
    // 12 bytes has room for two offsets.
    if (uint64_t(count) * 4 > length - 4) {
        DebugConsole->Output("SHDR: %u shaders do not fit in the chunk\n", count);
        return false;
    }
    g_shaders.resize(count);
    for (uint32_t i = 0; i < count; i++) {
        const uint32_t at = GameFile_U32(body + 4 + i * 4);
        // The slot stays null, so the shaders after it keep their own indices.
        if (at == 0) continue;
        auto shader = std::make_unique<CShader>();
        ShaderEntry entry;
        // One unreadable entry gives up the whole table, including shaders already made.
        if (!ShaderEntry_Read(i, at, shader.get(), &entry)) {
            Shader_FreeAll();
            return false;
        }
        // A shader that got no device is still stored with its error text. It therefore exists for
        // lookups, and the error is raised when it is applied.
        if (!CreateDevice(*shader, entry) && !shader->errorText) {
            DebugConsole->Output("Invalid shader (is it marked as incompatible type for this target?) \"%s\":\n",
                                 shader->name.c_str());
            shader->errorText = "Invalid shader";
        }
        g_shaders[i] = std::move(shader);
    }
    ShaderM_WarmUpFirst();
    return true;
}

void Shader_FreeAll()
{
    // Both indices point into this table, so they are reset together with it.
    g_shaders.clear();
    ShaderM_FreeAll();
    g_pending = g_current = -1;
    g_changePending = false;
}

int32_t Shader_Count() { return int32_t(g_shaders.size()); }

CShader* Shader_Get(int32_t index)
{
    // The sign is tested before the cast, which would turn -1 into a huge index. Empty slots also
    // give null.
    return index >= 0 && size_t(index) < g_shaders.size() ? g_shaders[size_t(index)].get() : nullptr;
}

bool Shader_Exists(int32_t index) { return Shader_Get(index) != nullptr; }

int32_t Shader_FindByName(const char* name)
{
    // The first match in table order wins when names repeat; empty slots and a null name match
    // nothing.
    for (const auto& shader : g_shaders)
        if (shader && name && shader->name == name) return shader->index;
    return -1;
}

int32_t Shader_GetSamplerIndex(const CShader* shader, const char* name)
{
    return shader ? ShaderM_FindSampler(shader->device, name) : -1;
}

int32_t Shader_GetUniformIndex(const CShader* shader, const char* name)
{
    return shader ? ShaderM_FindUniform(shader->device, name) : -1;
}

bool Shader_SetUniformFloats(int32_t uniform, int32_t count, const double* values)
{
    float data[4] = {};
    // Keeps the copy inside the four-element array: a count of 6 writes four values, and a
    // negative one writes none.
    count = std::clamp(count, 0, 4);
    for (int32_t i = 0; i < count; i++) data[i] = float(values[i]);
    return Write(uniform, data, uint32_t(count) * 4);
}

bool Shader_SetUniformInts(int32_t uniform, int32_t count, const double* values)
{
    int32_t data[4] = {};
    count = std::clamp(count, 0, 4);
    // Integers are sent as integer words, not as floats, so each double is converted first.
    for (int32_t i = 0; i < count; i++) data[i] = Real_TruncInt32(values[i]);
    return Write(uniform, data, uint32_t(count) * 4);
}

bool Shader_SetUniformData(int32_t uniform, int32_t count, const float* values)
{
    // Nothing is copied or capped here, so values must hold at least count floats.
    return count >= 0 && Write(uniform, values, uint32_t(count) * 4);
}

bool Shader_SetUniformIntData(int32_t uniform, int32_t count, const int32_t* values)
{
    return count >= 0 && Write(uniform, values, uint32_t(count) * 4);
}

bool Shader_SetUniformMatrices(int32_t uniform, int32_t count, const float* values)
{
    // A matrix is 16 floats or 64 bytes: a count of 2 reads 32 floats.
    return count >= 0 && Write(uniform, values, uint32_t(count) * 64);
}

void Shader_SetPending(int32_t index)
{
    if (index == g_pending) return;
    g_pending = index;
    // Asking for the current shader again cancels a waiting change: with 3 current, setting 5
    // raises the flag and setting 3 lowers it.
    g_changePending = index != g_current;
}

int32_t Shader_GetPending() { return g_pending; }
bool Shader_ChangePending() { return g_changePending; }

void Shader_ApplyPending()
{
    // Queued vertices were meant for the old shader, so they must be drawn before g_current moves.
    Graphics_FlushBatch();
    g_current = g_pending;
    g_changePending = false;
    const CShader* shader = Shader_Get(g_current);
    // The error is raised at each apply of a broken shader, after the index has already become
    // current.
    if (shader && shader->errorText) Shader_ReportError(*shader);
    // No shader or no device shader means the batch texture goes back to stage 0 and no uniforms
    // are filled.
    if (!shader || shader->device < 0) {
        Graphics_SetBatchTextureStage(0);
        return;
    }
    ShaderM_SetMatrices(shader->device, shader->matrices);
    // A shader that has no lm_BaseTexture sampler has a negative register, which becomes stage 0.
    Graphics_SetBatchTextureStage(std::max(shader->baseTextureRegister, 0));
    ShaderLightUniforms lights;
    lights.direction = shader->lightsDirection;
    lights.posRange = shader->lightsPosRange;
    lights.colour = shader->lightsColour;
    lights.ambient = shader->ambientColour;
    lights.enabled = shader->lightingEnabled;
    ShaderM_SetLights(shader->device, lights);
}

const CShader* Shader_GetCurrent() { return Shader_Get(g_current); }

void Shader_ReportError(const CShader& shader)
{
    // Callers may pass a shader without a text; the message is then empty.
    Error_RaiseShader(shader.name.c_str(), shader.errorStage == SHADER_STAGE_PIXEL,
                      shader.errorText ? shader.errorText->c_str() : "");
}

// Takes the current shader out of use without touching g_pending or the change flag. The returned
// index must go back to Shader_Resume.
int32_t Shader_Suspend()
{
    Graphics_FlushBatch();
    const int32_t suspended = g_current;
    g_current = -1;
    Graphics_SetBatchTextureStage(0);
    return suspended;
}

void Shader_Resume(int32_t suspended)
{
    // Draws made during the suspension are flushed first, so that they do not pick up the
    // returning shader.
    Graphics_FlushBatch();
    g_current = suspended;
    const CShader* shader = Shader_GetCurrent();
    // The stage is worked out again from the shader, by the same rule as in Shader_ApplyPending.
    Graphics_SetBatchTextureStage(shader && shader->device >= 0 ? std::max(shader->baseTextureRegister, 0) : 0);
}

void Shader_UpdateMatrices()
{
    // Rewrites the matrices alone, for use when they change while the shader stays; lights are
    // filled by Shader_ApplyPending.
    if (const CShader* shader = Shader_GetCurrent(); shader && shader->device >= 0)
        ShaderM_SetMatrices(shader->device, shader->matrices);
}
