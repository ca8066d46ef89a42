// The built-in shaders that draw everything while no user shader is set (vertex colour,
// textured, and the 36-byte vertex lit or unlit), their input layouts, and
// Graphics_DrawPrimitives, the one place where a draw call is issued, which leaves out or
// trims what DrawReach.h finds a software renderer need not draw.
#include "Files/Graphics_API/WinMetro/BuiltinShaders.h"

#include "Files/Debug/Console.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Shader.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Graphics_API/WinMetro/D3DDevice.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Files/Graphics_API/WinMetro/DrawReach.h"
#include "Files/Graphics_API/WinMetro/ShaderM.h"
#include "Files/Graphics_API/WinMetro/StateManager.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

// ---- the shaders ----

// Matrices arrive row by row; read as GLSL's columns, M * p is the row vector p times
// the matrix. A point has no direction, so a point light at the vertex adds nothing.
#define VERTEX_COMMON                                                                        \
    "#version 300 es\n"                                                                      \
    "layout(std140) uniform ModelViewProjectionConstantBuffer {\n"                           \
    "    mat4 worldmat;\n"                                                                   \
    "    mat4 worldviewmat;\n"                                                               \
    "    mat4 worldviewprojmat;\n"                                                           \
    "};\n"                                                                                   \
    "layout(std140) uniform VertexMaterialConstantBuffer {\n"                                \
    "    int lightingenable;\n"                                                              \
    "    int fogenable;\n"                                                                   \
    "    float fogstart;\n"                                                                  \
    "    float rcpfogrange;\n"                                                               \
    "} material;\n"                                                                          \
    "float Fog(vec4 p) {\n"                                                                  \
    "    return material.fogenable != 0 ? ((worldviewmat * p).z - material.fogstart) * material.rcpfogrange : 0.0;\n" \
    "}\n"

// Fog is measured along view z: with fogstart 100 and rcpfogrange 0.005, a vertex at view depth
// 200 gets 0.5. The value leaves here unclamped, and the pixel shader limits it. gl_PointSize has
// to be written because the same program also draws point lists, whose size would otherwise be
// undefined.
const char kVertexColour[] = VERTEX_COMMON
    "in vec3 in_Position;\n"
    "in vec4 in_Colour;\n"
    "out vec4 v_colour;\n"
    "out float v_fog;\n"
    "void main() {\n"
    "    vec4 p = vec4(in_Position, 1.0);\n"
    "    gl_Position = worldviewprojmat * p;\n"
    "    gl_PointSize = 1.0;\n"
    "    v_colour = in_Colour;\n"
    "    v_fog = Fog(p);\n"
    "}\n";

// The textured and unlit vertex shaders pass colour and texture coordinate through.
#define VERTEX_TEXTURED_MAIN                                                                 \
    "void main() {\n"                                                                         \
    "    vec4 p = vec4(in_Position, 1.0);\n"                                                  \
    "    gl_Position = worldviewprojmat * p;\n"                                               \
    "    gl_PointSize = 1.0;\n"                                                               \
    "    v_colour = in_Colour;\n"                                                             \
    "    v_texcoord = in_TextureCoord;\n"                                                     \
    "    v_fog = Fog(p);\n"                                                                   \
    "}\n"

// The colour pixel shaders do not read v_texcoord. An output that the pixel shader leaves unread
// is allowed, so this shader links with them as well, which the draws over a white texture depend
// on.
const char kVertexTextured[] = VERTEX_COMMON
    "in vec3 in_Position;\n"
    "in vec4 in_Colour;\n"
    "in vec2 in_TextureCoord;\n"
    "out vec4 v_colour;\n"
    "out vec2 v_texcoord;\n"
    "out float v_fog;\n" VERTEX_TEXTURED_MAIN;

// The lit and the unlit shader share these inputs, so one input layout for the 36-byte vertex fits
// both.
#define VERTEX_NORMAL_INPUTS                                                                 \
    "in vec3 in_Position;\n"                                                                 \
    "in vec3 in_Normal;\n"                                                                   \
    "in vec4 in_Colour;\n"                                                                   \
    "in vec2 in_TextureCoord;\n"                                                             \
    "out vec4 v_colour;\n"                                                                   \
    "out vec2 v_texcoord;\n"                                                                 \
    "out float v_fog;\n"

// Takes in_Normal but does not read it; the declaration keeps the inputs equal to those of the lit
// shader.
const char kVertexUnlit[] = VERTEX_COMMON VERTEX_NORMAL_INPUTS VERTEX_TEXTURED_MAIN;

// Here v_texcoord runs in tiles, for example from 0 to 3 across a quad three tiles wide, while
// v_frame carries the rectangle in texels. It is flat so that the rectangle reaches the pixels
// exactly as a vertex gave it, without interpolation; the vertices of one quad therefore have to
// carry the same rectangle.
const char kVertexTiled[] = VERTEX_COMMON
    "in vec3 in_Position;\n"
    "in vec4 in_Colour;\n"
    "in vec2 in_TextureCoord;\n"
    "in vec4 in_Frame;\n"
    "out vec4 v_colour;\n"
    "out vec2 v_texcoord;\n"
    "out float v_fog;\n"
    "flat out vec4 v_frame;\n"
    "void main() {\n"
    "    vec4 p = vec4(in_Position, 1.0);\n"
    "    gl_Position = worldviewprojmat * p;\n"
    "    gl_PointSize = 1.0;\n"
    "    v_colour = in_Colour;\n"
    "    v_texcoord = in_TextureCoord;\n"
    "    v_fog = Fog(p);\n"
    "    v_frame = in_Frame;\n"
    "}\n";

// Lighting is worked out per vertex in world space. A directional light's position holds the
// direction the light travels, hence the negated dot product. A point light's position.w is its
// range: inside it the light does not weaken with distance, outside it adds nothing. The sum is
// multiplied by the vertex colour before the ambient colour is added, so ambient light is not
// tinted: a sum of 0.5, colour 0.8 and ambient 0.2 give 0.6. Alpha passes through unchanged.
const char kVertexLit[] = VERTEX_COMMON
    "struct Light {\n"
    "    vec4 position;\n"
    "    vec4 colour;\n"
    "};\n"
    "layout(std140) uniform LightingConstantBuffer {\n"
    "    vec4 ambientcol;\n"
    "    Light m_dirlights[8];\n"
    "    Light m_pointlights[8];\n"
    "};\n" VERTEX_NORMAL_INPUTS
    "vec4 Lit(vec4 p, vec4 colour) {\n"
    "    if (material.lightingenable == 0) return colour;\n"
    "    vec3 n = normalize(mat3(worldmat) * in_Normal);\n"
    "    vec3 w = (worldmat * p).xyz;\n"
    "    vec3 sum = vec3(0.0);\n"
    "    for (int i = 0; i < 8; i++) {\n"
    "        sum += max(-dot(n, m_dirlights[i].position.xyz), 0.0) * m_dirlights[i].colour.rgb;\n"
    "        vec3 d = w - m_pointlights[i].position.xyz;\n"
    "        float l = length(d);\n"
    "        if (l > 0.0 && l < m_pointlights[i].position.w)\n"
    "            sum += max(-dot(n, d / l), 0.0) * m_pointlights[i].colour.rgb;\n"
    "    }\n"
    "    return vec4(min(sum * colour.rgb + ambientcol.rgb, vec3(1.0)), colour.a);\n"
    "}\n"
    "void main() {\n"
    "    vec4 p = vec4(in_Position, 1.0);\n"
    "    gl_Position = worldviewprojmat * p;\n"
    "    gl_PointSize = 1.0;\n"
    "    v_colour = Lit(p, in_Colour);\n"
    "    v_texcoord = in_TextureCoord;\n"
    "    v_fog = Fog(p);\n"
    "}\n";

// Alpha test: a texel is dropped when the reference is at least its alpha; half an
// 8-bit step of slack makes a texel equal to the reference drop whatever the rounding.
// A shader that can discard costs a software renderer a seventh to a half more per pixel
// even while the test is off, so each pixel shader also comes without it, for draws that
// have it off; the fog's branch costs it about a quarter more, so each also comes without
// the test and the fog, for draws that have both off.
#define PIXEL_HEAD                                                                           \
    "#version 300 es\n"                                                                      \
    "precision highp float;\n"                                                               \
    "layout(std140) uniform MaterialConstantBuffer {\n"                                      \
    "    int fogenable;\n"                                                                   \
    "    vec3 fogcol;\n"                                                                     \
    "    int alphatestenable;\n"                                                             \
    "    float alpharef;\n"                                                                  \
    "    vec2 pad;\n"                                                                        \
    "} material;\n"                                                                          \
    "in vec4 v_colour;\n"                                                                    \
    "in float v_fog;\n"                                                                      \
    "out vec4 o_colour;\n"
// The clamp is done per pixel because v_fog is interpolated unclamped. On an edge running from -1
// to 1 the fog then starts at the middle; clamped at the vertices, the middle would already have
// half the fog. Alpha is left alone.
#define PIXEL_COMMON                                                                         \
    PIXEL_HEAD                                                                               \
    "vec4 Fogged(vec4 c) {\n"                                                                \
    "    if (material.fogenable != 0) c.rgb = c.rgb + clamp(v_fog, 0.0, 1.0) * (material.fogcol - c.rgb);\n" \
    "    return c;\n"                                                                        \
    "}\n"
// With a reference of 128/255, an alpha of 128/255 is dropped (128 >= 127.5) and one of 129/255 is
// kept (128 < 128.5). The test sees the colour after the texture has been multiplied in, so vertex
// alpha counts too.
#define PIXEL_TESTED                                                                         \
    PIXEL_COMMON                                                                             \
    "vec4 Finish(vec4 c) {\n"                                                                \
    "    if (material.alphatestenable != 0 && material.alpharef >= c.a - 0.5 / 255.0) discard;\n" \
    "    return Fogged(c);\n"                                                                \
    "}\n"
// Finish has the same name and signature in the three variants, so that any of the main functions
// below can follow any of them.
#define PIXEL_UNTESTED PIXEL_COMMON "vec4 Finish(vec4 c) { return Fogged(c); }\n"
// Built on the head alone: v_fog and the material block are still declared, so this variant is
// created with the same slot table as the others although it reads neither.
#define PIXEL_PLAIN PIXEL_HEAD "vec4 Finish(vec4 c) { return c; }\n"

// Reads nothing but the vertex colour, so it can follow any of the built-in vertex shaders.
#define PIXEL_COLOUR_MAIN                                                                    \
    "void main() {\n"                                                                        \
    "    o_colour = Finish(v_colour);\n"                                                     \
    "}\n"
// Texel and vertex colour are multiplied, alpha included. A texel of 1.0 in the four channels
// gives back the vertex colour, which is why Graphics_DrawPrimitives may put the colour shader in
// its place over a white texture.
#define PIXEL_TEXTURED_MAIN                                                                  \
    "uniform sampler2D simpleTexture;\n"                                                     \
    "in vec2 v_texcoord;\n"                                                                  \
    "void main() {\n"                                                                        \
    "    o_colour = Finish(v_colour * texture(simpleTexture, v_texcoord));\n"                \
    "}\n"

// A tiling drawn as one quad, its texture coordinate counting tiles: each pixel takes the
// texel at its place in its tile, the one its own tile's quad would sample with point
// sampling, fetched at whole texel coordinates.
#define PIXEL_TILED_MAIN                                                                     \
    "uniform sampler2D simpleTexture;\n"                                                     \
    "in vec2 v_texcoord;\n"                                                                  \
    "flat in vec4 v_frame;\n"                                                                \
    "void main() {\n"                                                                        \
    "    ivec2 texel = min(ivec2(fract(v_texcoord) * v_frame.zw), ivec2(v_frame.zw) - 1);\n" \
    "    o_colour = Finish(v_colour * texelFetch(simpleTexture, ivec2(v_frame.xy) + texel, 0));\n" \
    "}\n"

// For each main function, the tested variant can stand for the other two, since its uniforms
// switch the test and the fog off. The reverse does not hold: the untested one ignores
// alphatestenable, and the plain one ignores fogenable too. PixelShadersNow has to pick by the
// current states for that reason.
const char kPixelColour[] = PIXEL_TESTED PIXEL_COLOUR_MAIN;
const char kPixelColourUntested[] = PIXEL_UNTESTED PIXEL_COLOUR_MAIN;
const char kPixelColourPlain[] = PIXEL_PLAIN PIXEL_COLOUR_MAIN;
const char kPixelTextured[] = PIXEL_TESTED PIXEL_TEXTURED_MAIN;
const char kPixelTexturedUntested[] = PIXEL_UNTESTED PIXEL_TEXTURED_MAIN;
const char kPixelTexturedPlain[] = PIXEL_PLAIN PIXEL_TEXTURED_MAIN;
const char kPixelTiled[] = PIXEL_TESTED PIXEL_TILED_MAIN;
const char kPixelTiledUntested[] = PIXEL_UNTESTED PIXEL_TILED_MAIN;
const char kPixelTiledPlain[] = PIXEL_PLAIN PIXEL_TILED_MAIN;

// These tables tie a shader's input name to a semantic name and index. The vertex layouts use the
// same semantics, so the order of the fields in a vertex need not follow the order here.
const Host::GpuShaderInput kColourInputs[] = {{"in_Position", "POSITION", 0}, {"in_Colour", "COLOR", 0}};
const Host::GpuShaderInput kTexturedInputs[] = {
    {"in_Position", "POSITION", 0}, {"in_Colour", "COLOR", 0}, {"in_TextureCoord", "TEXCOORD", 0}};
// Two inputs share the TEXCOORD semantic here, and the index tells them apart: 0 is the tile
// count, 1 the frame rectangle.
const Host::GpuShaderInput kTiledInputs[] = {{"in_Position", "POSITION", 0},
                                             {"in_Colour", "COLOR", 0},
                                             {"in_TextureCoord", "TEXCOORD", 0},
                                             {"in_Frame", "TEXCOORD", 1}};
const Host::GpuShaderInput kNormalInputs[] = {{"in_Position", "POSITION", 0},
                                              {"in_Normal", "NORMAL", 0},
                                              {"in_Colour", "COLOR", 0},
                                              {"in_TextureCoord", "TEXCOORD", 0}};
// The lighting block stands last so that the shaders without lighting can take the first two
// entries by passing a count of 2.
const Host::GpuShaderSlot kVertexSlots[] = {{"ModelViewProjectionConstantBuffer", Host::GPU_SLOT_CONSTANT_BUFFER, 0},
                                            {"VertexMaterialConstantBuffer", Host::GPU_SLOT_CONSTANT_BUFFER, 1},
                                            {"LightingConstantBuffer", Host::GPU_SLOT_CONSTANT_BUFFER, 2}};
// The texture stands last for the same reason: the colour pixel shaders pass a count of 1 and take
// the material block alone.
const Host::GpuShaderSlot kPixelSlots[] = {{"MaterialConstantBuffer", Host::GPU_SLOT_CONSTANT_BUFFER, 0},
                                           {"simpleTexture", Host::GPU_SLOT_TEXTURE, 0}};

// The built-in vertex layouts: 16, 24, 36 and 40 bytes.
const Host::GpuInputElement kLayout16[] = {{"POSITION", 0, Host::GPU_FORMAT_R32G32B32_FLOAT, 0, 0},
                                           {"COLOR", 0, Host::GPU_FORMAT_R8G8B8A8_UNORM, 0, 12}};
// Offsets follow from the sizes: u, v take 8 bytes, the colour 4, the position 12, which makes the
// stride of 24.
const Host::GpuInputElement kLayout24[] = {{"TEXCOORD", 0, Host::GPU_FORMAT_R32G32_FLOAT, 0, 0},
                                           {"COLOR", 0, Host::GPU_FORMAT_R8G8B8A8_UNORM, 0, 8},
                                           {"POSITION", 0, Host::GPU_FORMAT_R32G32B32_FLOAT, 0, 12}};
// Position 12, normal 12, colour 4 and texture coordinate 8 add up to 36.
const Host::GpuInputElement kLayout36[] = {{"POSITION", 0, Host::GPU_FORMAT_R32G32B32_FLOAT, 0, 0},
                                           {"NORMAL", 0, Host::GPU_FORMAT_R32G32B32_FLOAT, 0, 12},
                                           {"COLOR", 0, Host::GPU_FORMAT_R8G8B8A8_UNORM, 0, 24},
                                           {"TEXCOORD", 0, Host::GPU_FORMAT_R32G32_FLOAT, 0, 28}};
// The first 24 bytes are laid out as in kLayout24; the frame rectangle follows at 24 and its four
// floats end at 40.
const Host::GpuInputElement kLayout40[] = {{"TEXCOORD", 0, Host::GPU_FORMAT_R32G32_FLOAT, 0, 0},
                                           {"COLOR", 0, Host::GPU_FORMAT_R8G8B8A8_UNORM, 0, 8},
                                           {"POSITION", 0, Host::GPU_FORMAT_R32G32B32_FLOAT, 0, 12},
                                           {"TEXCOORD", 1, Host::GPU_FORMAT_R32G32B32A32_FLOAT, 0, 24}};

// ---- the objects ----

enum Pair { PAIR_COLOUR, PAIR_TEXTURED, PAIR_UNLIT, PAIR_LIT, PAIR_TILED, PAIR_COUNT };

// The arrays are indexed by Pair, so a new pair needs an entry at the same place in the tables of
// VertexBuilder_CreateBuiltinShaders. The fixed layouts are made there too, while the user layouts
// are added by UserLayout at the first draw that needs one.
struct BuiltinShaders {
    // A vertex shader is not tied to the pixel shaders of its own pair: over a white texture it is
    // drawn with those of PAIR_COLOUR.
    Host::GpuShader vertex[PAIR_COUNT];
    Host::GpuShader pixel[PAIR_COUNT];
    Host::GpuShader pixelUntested[PAIR_COUNT]; // without the alpha test
    Host::GpuShader pixelPlain[PAIR_COUNT];    // without the alpha test and the fog
    // layout36 serves both the unlit and the lit pair.
    Host::GpuLayout layout16, layout24, layout36, layout40;
    // Input layouts of user vertex formats, by format id, for each pair.
    std::unordered_map<uint32_t, Host::GpuLayout> userLayouts[PAIR_COUNT];
};
// Filled by VertexBuilder_CreateBuiltinShaders and given back by
// VertexBuilder_ReleaseBuiltinShaders; the draws and the warm-up read it in between.
BuiltinShaders g_builtins;

// The counts are passed apart from the tables, so that a shader can use just the first entries of
// a table, such as 2 of the 3 vertex slots.
Host::GpuShaderSource Source(const char* glsl, const Host::GpuShaderSlot* slots, int32_t slotCount,
                             const Host::GpuShaderInput* inputs, int32_t inputCount)
{
    Host::GpuShaderSource source;
    source.glsl = glsl;
    source.slots = slots;
    source.slotCount = slotCount;
    source.inputs = inputs;
    source.inputCount = inputCount;
    return source;
}

// A user format's layout against the pair's vertex shader, made once. Any usage set but
// the three the pairs know is tried against the colour pair, so that a format without a
// position and a colour is refused rather than read through another vertex's layout.
Host::GpuLayout UserLayout(Pair pair, const CVertexFormat& format)
{
    auto& cache = g_builtins.userLayouts[pair];
    // The cache is kept per pair because a layout is made against one vertex shader: a format with
    // a normal can need one for the unlit pair and another for the lit pair as lighting is
    // switched.
    if (auto found = cache.find(format.m_id); found != cache.end()) return found->second;
    std::vector<Host::GpuInputElement> elements;
    // A format whose input elements have not been built gives an empty list here rather than a
    // read through null.
    for (int32_t i = 0; i < format.m_count && format.m_inputElements; i++) {
        const VertexInputElement& e = format.m_inputElements[i];
        elements.push_back({VertexBuilder_SemanticName(e.usage), e.semanticIndex, VertexBuilder_ElementFormat(e.format), e.slot,
                            e.offset});
    }
    Host::GpuLayout layout;
    GR_D3D_Device->CreateInputLayout(elements.data(), int32_t(elements.size()), g_builtins.vertex[pair], &layout);
    // Whatever came back is stored, an empty layout included. A refused format is therefore not
    // tried again at each draw; Graphics_DrawPrimitives finds the empty layout and logs the draw
    // as failed.
    cache[format.m_id] = layout;
    return layout;
}

Pair PairForUsage(uint32_t usageKinds, bool lit)
{
    // The mask has bit (1 << usage) for each usage present. Position, colour and texture
    // coordinate give 2 + 4 + 16 = 22, and a normal adds 8 for 30. The match is exact: position,
    // colour and normal without a texture coordinate give 14 and fall to the colour pair. A second
    // texture coordinate sets the same bit again and changes nothing.
    switch (usageKinds) {
    case 22: return PAIR_TEXTURED;
    case 30: return lit ? PAIR_LIT : PAIR_UNLIT;
    default: return PAIR_COLOUR;
    }
}

Host::GpuTopology Topology(int32_t kind)
{
    switch (kind) {
    case PR_LINELIST: return Host::GPU_TOPOLOGY_LINELIST;
    case PR_LINESTRIP: return Host::GPU_TOPOLOGY_LINESTRIP;
    case PR_TRIANGLELIST: return Host::GPU_TOPOLOGY_TRIANGLELIST;
    case PR_TRIANGLESTRIP: return Host::GPU_TOPOLOGY_TRIANGLESTRIP;
    // The point list has no case of its own and comes out here.
    default: return Host::GPU_TOPOLOGY_POINTLIST;
    }
}

// The pixel shaders a draw with the built-in shaders takes in the current states, by
// pair: the warm-up and the draws choose alike.
const Host::GpuShader* PixelShadersNow(const BuiltinShaders& b)
{
    // The alpha test is asked first because the tested shaders also handle fog, through their
    // uniform. The result is an array to be indexed by Pair, not a single shader.
    return StateManagerM_AlphaTestEnabled() ? b.pixel : StateManagerM_FogEnabled() ? b.pixelUntested : b.pixelPlain;
}

} // namespace

const char* VertexBuilder_SemanticName(int32_t usage)
{
    static const char* const kNames[] = {"POSITION", "COLOR",      "NORMAL",    "TEXCOORD",   "BLENDWEIGHT", "BLENDINDICES",
                                         "PSIZE",    "TANGENT",    "BINORMAL",  "TESSFACTOR", "POSITIONT",   "FOG"};
    // Usages count from 1, so 1 gives POSITION, 4 gives TEXCOORD and 12 gives FOG. A number
    // outside the table becomes a texture coordinate rather than an index past its ends.
    return usage >= 1 && usage <= 12 ? kNames[usage - 1] : "TEXCOORD";
}

Host::GpuFormat VertexBuilder_ElementFormat(int32_t format)
{
    switch (format) {
    case ELEMENT_R32_FLOAT: return Host::GPU_FORMAT_R32_FLOAT;
    case ELEMENT_R32G32_FLOAT: return Host::GPU_FORMAT_R32G32_FLOAT;
    case ELEMENT_R32G32B32_FLOAT: return Host::GPU_FORMAT_R32G32B32_FLOAT;
    case ELEMENT_R8G8B8A8_UNORM: return Host::GPU_FORMAT_R8G8B8A8_UNORM;
    case ELEMENT_R8G8B8A8_UINT: return Host::GPU_FORMAT_R8G8B8A8_UINT;
    // Four floats is both the answer for ELEMENT_R32G32B32A32_FLOAT and the fallback for an
    // unknown format.
    default: return Host::GPU_FORMAT_R32G32B32A32_FLOAT;
    }
}

const Host::GpuInputElement* VertexBuilder_BuiltinLayout(uint32_t formatId, int32_t* count)
{
    // The count is written on each path, so a caller can loop over it without testing the pointer
    // first. The tiled format is not offered here and gives null and 0, as a user format does. The
    // tables are static and must not be freed.
    switch (formatId) {
    case VERTEX_FORMAT_COLOUR: *count = 2; return kLayout16;
    case VERTEX_FORMAT_TEXTURED: *count = 3; return kLayout24;
    case VERTEX_FORMAT_NORMAL: *count = 4; return kLayout36;
    default: *count = 0; return nullptr;
    }
}

void VertexBuilder_CreateBuiltinShaders()
{
    VertexBuilder_Shutdown();
    BuiltinShaders& b = g_builtins;
    // The rows stand in the order of Pair, because the loop below uses the pair as the index. Only
    // the lit shader takes the third slot, the lighting block.
    const Host::GpuShaderSource vertex[PAIR_COUNT] = {
        Source(kVertexColour, kVertexSlots, 2, kColourInputs, 2),
        Source(kVertexTextured, kVertexSlots, 2, kTexturedInputs, 3),
        Source(kVertexUnlit, kVertexSlots, 2, kNormalInputs, 4),
        Source(kVertexLit, kVertexSlots, 3, kNormalInputs, 4),
        Source(kVertexTiled, kVertexSlots, 2, kTiledInputs, 4),
    };
    // Rows follow Pair; the columns are tested, untested and plain, the order of the made array
    // below. The unlit and lit rows repeat the textured sources, since those pairs differ from the
    // textured one in the vertex shader alone.
    const char* const pixels[PAIR_COUNT][3] = {{kPixelColour, kPixelColourUntested, kPixelColourPlain},
                                               {kPixelTextured, kPixelTexturedUntested, kPixelTexturedPlain},
                                               {kPixelTextured, kPixelTexturedUntested, kPixelTexturedPlain},
                                               {kPixelTextured, kPixelTexturedUntested, kPixelTexturedPlain},
                                               {kPixelTiled, kPixelTiledUntested, kPixelTiledPlain}};
    for (int32_t pair = 0; pair < PAIR_COUNT; pair++) {
        GR_D3D_CHECK(GR_D3D_Device->CreateVertexShader(vertex[pair], &b.vertex[pair]), "GR_D3D_Device->CreateVertexShader");
        // The colour pixel shaders have no sampler, so their slot list stops before the texture.
        const int32_t slots = pair == PAIR_COLOUR ? 1 : 2;
        Host::GpuShader* const made[3] = {&b.pixel[pair], &b.pixelUntested[pair], &b.pixelPlain[pair]};
        for (int32_t kind = 0; kind < 3; kind++)
            GR_D3D_CHECK(GR_D3D_Device->CreatePixelShader(Source(pixels[pair][kind], kPixelSlots, slots, nullptr, 0),
                                                          made[kind]),
                         "GR_D3D_Device->CreatePixelShader");
    }
    // Every program a draw may pick (its own pixel shaders, or the colour ones over the
    // white texture) is linked now rather than in the first frame that draws with it. A
    // failure is remembered by the device and told there, as at a draw.
    for (int32_t pair = 0; pair < PAIR_COUNT; pair++) {
        // For the colour pair the last three entries repeat the first three; for the others they
        // are the programs used over a white texture.
        for (const Host::GpuShader& pixel : {b.pixel[pair], b.pixelUntested[pair], b.pixelPlain[pair],
                                             b.pixel[PAIR_COLOUR], b.pixelUntested[PAIR_COLOUR],
                                             b.pixelPlain[PAIR_COLOUR]})
            GR_D3D_Device->LinkShaders(b.vertex[pair], pixel);
    }
    // Layouts are created against a vertex shader, so this has to come after the loop that makes
    // the shaders.
    GR_D3D_CHECK(GR_D3D_Device->CreateInputLayout(kLayout16, 2, b.vertex[PAIR_COLOUR], &b.layout16),
                 "GR_D3D_Device->CreateInputLayout");
    GR_D3D_CHECK(GR_D3D_Device->CreateInputLayout(kLayout24, 3, b.vertex[PAIR_TEXTURED], &b.layout24),
                 "GR_D3D_Device->CreateInputLayout");
    // Made against the unlit shader and used with the lit one too, which works because both
    // declare the same inputs.
    GR_D3D_CHECK(GR_D3D_Device->CreateInputLayout(kLayout36, 4, b.vertex[PAIR_UNLIT], &b.layout36),
                 "GR_D3D_Device->CreateInputLayout");
    GR_D3D_CHECK(GR_D3D_Device->CreateInputLayout(kLayout40, 4, b.vertex[PAIR_TILED], &b.layout40),
                 "GR_D3D_Device->CreateInputLayout");
}

namespace {

// The blends of the blend modes other than the current blend.
std::vector<Host::GpuBlendDesc> OtherBlendModes(const Host::GpuBlendDesc& current)
{
    // The list keeps the order of the modes. It is searched from the start for each mode, which is
    // cheap for so few entries.
    std::vector<Host::GpuBlendDesc> blends;
    for (int32_t mode = 0; mode < GPU_BLEND_MODE_COUNT; mode++) {
        uint32_t source = 0, destination = 0;
        GPUState_BlendModeFactors(mode, &source, &destination);
        const Host::GpuBlendDesc blend = StateManagerM_BlendWithFactors(source, destination);
        // Different modes can come to the same blend, so blends are compared by value and not by
        // mode number; one that repeats would only have the same draw warmed up twice.
        if (blend != current && std::find(blends.begin(), blends.end(), blend) == blends.end()) blends.push_back(blend);
    }
    return blends;
}

// The draws of the built-in programs over pages and surfaces in the current states: the
// textured program as it is, without blending (a surface copied), and in each other blend
// mode; the tiled one where tilings draw as quads.
void AddSampledDraws(const BuiltinShaders& b, std::vector<Host::GpuWarmUp>* draws)
{
    // The pixel shaders are those of the states at the time of the call, so states that choose
    // another variant are not covered by it.
    const Host::GpuShader* pixel = PixelShadersNow(b);
    const uint32_t stride = uint32_t(VertexFormat_Stride(VERTEX_FORMAT_TEXTURED));
    const Host::GpuWarmUp textured =
        StateManagerM_WarmUpDraw(b.vertex[PAIR_TEXTURED], pixel[PAIR_TEXTURED], b.layout24, stride);
    draws->push_back(textured);
    draws->push_back(StateManagerM_WarmUpDraw(b.vertex[PAIR_TEXTURED], pixel[PAIR_TEXTURED], b.layout24, stride, true));
    // The blend to leave out is taken from the draw just made, so the current blend is not added a
    // second time.
    for (const Host::GpuBlendDesc& blend : OtherBlendModes(textured.blend)) {
        // The whole draw is copied and only its blend replaced, which keeps shaders, layout and
        // the remaining states equal to the current ones.
        draws->push_back(textured);
        draws->back().blend = blend;
    }
    // Tilings draw as one quad only under point sampling without fog.
    if (StateManagerM_PointSampled() && !StateManagerM_FogEnabled())
        draws->push_back(StateManagerM_WarmUpDraw(b.vertex[PAIR_TILED], pixel[PAIR_TILED], b.layout40,
                                                  uint32_t(VertexFormat_Stride(VERTEX_FORMAT_TILED))));
}

} // namespace

void VertexBuilder_WarmUpBuiltinShaders()
{
    if (!GR_D3D_Device) return;
    const BuiltinShaders& b = g_builtins;
    const Host::GpuShader* pixel = PixelShadersNow(b);
    // Sized by PAIR_TILED, the last pair, so the arrays cover the four pairs before it. The tiled
    // pair has conditions of its own and is handled in AddSampledDraws.
    const Host::GpuLayout layouts[PAIR_TILED] = {b.layout16, b.layout24, b.layout36, b.layout36};
    const uint32_t formats[PAIR_TILED] = {VERTEX_FORMAT_COLOUR, VERTEX_FORMAT_TEXTURED, VERTEX_FORMAT_NORMAL,
                                          VERTEX_FORMAT_NORMAL};
    // An opaque colour draw goes without blending when the blend gives the source itself.
    const bool opaque = StateManagerM_OpaqueSourceBlendsToItself();
    std::vector<Host::GpuWarmUp> draws;
    AddSampledDraws(b, &draws);
    for (int32_t pair = 0; pair < PAIR_TILED; pair++) {
        // While lighting is off no draw picks the lit pair. The unlit one is warmed up either way.
        if (pair == PAIR_LIT && !StateManagerM_LightingEnabled()) continue;
        const uint32_t stride = uint32_t(VertexFormat_Stride(formats[pair]));
        // AddSampledDraws has already added the textured pair with its own pixel shader.
        if (pair != PAIR_TEXTURED)
            draws.push_back(StateManagerM_WarmUpDraw(b.vertex[pair], pixel[pair], layouts[pair], stride));
        // Over the white texture a draw takes the colour pixel shader.
        if (pair != PAIR_COLOUR)
            draws.push_back(StateManagerM_WarmUpDraw(b.vertex[pair], pixel[PAIR_COLOUR], layouts[pair], stride));
        // Limited to the colour and textured pairs with the colour pixel shader. With lighting off
        // the loop adds four draws, or six when opaque holds; lighting adds two more.
        if (opaque && pair <= PAIR_TEXTURED)
            draws.push_back(StateManagerM_WarmUpDraw(b.vertex[pair], pixel[PAIR_COLOUR], layouts[pair], stride, true));
    }
    // Shapes in the other blend modes.
    const Host::GpuWarmUp shape =
        StateManagerM_WarmUpDraw(b.vertex[PAIR_COLOUR], pixel[PAIR_COLOUR], b.layout16,
                                 uint32_t(VertexFormat_Stride(VERTEX_FORMAT_COLOUR)));
    // Only the colour pair with the 16-byte vertex is prepared in the other modes; the textured
    // draws got theirs in AddSampledDraws.
    for (const Host::GpuBlendDesc& blend : OtherBlendModes(shape.blend)) {
        draws.push_back(shape);
        draws.back().blend = blend;
    }
    // The draws are handed over in one call, after the list is complete.
    GR_D3D_Device->WarmUp(draws.data(), int32_t(draws.size()));
}

void VertexBuilder_WarmUpTexturedSides(uint8_t sides)
{
    // Sides that a GpuWarmUp has by default are taken out, so only additional ones go on: if the
    // default were 1, a request of 3 would leave 2. When nothing is left the call ends below
    // without work. The cast is needed because ~ widens its operand to int.
    sides &= uint8_t(~Host::GpuWarmUp().textureSides);
    if (!GR_D3D_Device || sides == 0) return;
    std::vector<Host::GpuWarmUp> draws;
    AddSampledDraws(g_builtins, &draws);
    // Replaces the default sides instead of adding to them, so the defaults are not prepared a
    // second time.
    for (Host::GpuWarmUp& draw : draws) draw.textureSides = sides;
    GR_D3D_Device->WarmUp(draws.data(), int32_t(draws.size()));
}

void VertexBuilder_ReleaseBuiltinShaders()
{
    // Without a device there is nothing to release through, so the handles are left as they are.
    if (!GR_D3D_Device) return;
    BuiltinShaders& b = g_builtins;
    for (int32_t pair = 0; pair < PAIR_COUNT; pair++) {
        GR_D3D_Device->Release(b.vertex[pair]);
        GR_D3D_Device->Release(b.pixel[pair]);
        GR_D3D_Device->Release(b.pixelUntested[pair]);
        GR_D3D_Device->Release(b.pixelPlain[pair]);
        for (auto& entry : b.userLayouts[pair]) GR_D3D_Device->Release(entry.second);
        // The map is emptied along with the release; otherwise UserLayout would find a released
        // layout under the same format id and hand it to a draw.
        b.userLayouts[pair].clear();
    }
    GR_D3D_Device->Release(b.layout16);
    GR_D3D_Device->Release(b.layout24);
    GR_D3D_Device->Release(b.layout36);
    GR_D3D_Device->Release(b.layout40);
}

void Graphics_DrawPrimitives(int32_t kind, int32_t count, uint32_t offset, uint32_t formatId,
                             CDynamicVertexBuffer* buffer, const uint8_t* vertices)
{
    // A buffer object whose device buffer is missing, for example because its creation failed,
    // draws nothing.
    if (!GR_D3D_Device || !buffer || !buffer->m_buffer) return;
    // A user format that does not exist gives a stride of 1 here. Such a draw does not reach the
    // device with the built-in shaders, because its layout stays empty and the check below ends
    // it.
    const int32_t stride = VertexFormat_Stride(formatId);
    const bool lit = StateManagerM_LightingEnabled();
    BuiltinShaders& b = g_builtins;
    Pair pair = PAIR_COLOUR;
    Host::GpuLayout layout;
    Host::GpuShader vertexShader, pixelShader;
    // True while the built-in shaders draw. It decides whose shaders are bound, what
    // StateManagerM_Apply is told and whether the economies further down may be used.
    bool full = true;
    // A user shader goes before the format: when one is set, the built-in pair is not chosen at
    // all and the layout comes from the shader.
    if (const CShader* shader = Shader_GetCurrent()) {
        // A negative index means that the shader has no device program, so its error is reported
        // and the draw dropped.
        if (shader->device < 0) {
            Shader_ReportError(*shader);
            return;
        }
        ShaderM_GetShaders(shader->device, &vertexShader, &pixelShader);
        ShaderM_CommitBuffers(shader->device);
        layout = ShaderM_GetInputLayout(shader->device, formatId);
        // The built-in shaders' buffers are filled again when they come back.
        StateManagerM_MarkDirty(STATE_DIRTY_TRANSFORM | STATE_DIRTY_VERTEX_MATERIAL | STATE_DIRTY_LIGHTING |
                                STATE_DIRTY_PIXEL_MATERIAL);
        full = false;
    } else if (formatId & VERTEX_FORMAT_USER_BIT) {
        if (const CVertexFormat* format = VertexFormat_Find(formatId)) {
            // Lighting matters here only for a format that has position, colour, normal and
            // texture coordinate; the other usage sets give the same pair either way.
            pair = PairForUsage(format->m_usageKinds, lit);
            layout = UserLayout(pair, *format);
        }
    } else if (formatId == VERTEX_FORMAT_COLOUR) {
        layout = b.layout16;
    } else if (formatId == VERTEX_FORMAT_TEXTURED) {
        pair = PAIR_TEXTURED;
        layout = b.layout24;
    } else if (formatId == VERTEX_FORMAT_NORMAL) {
        // Both pairs read the same 36 bytes, so switching the lighting changes the vertex shader
        // and not the layout.
        pair = lit ? PAIR_LIT : PAIR_UNLIT;
        layout = b.layout36;
    } else if (formatId == VERTEX_FORMAT_TILED) {
        pair = PAIR_TILED;
        layout = b.layout40;
    }
    // Reached with an empty layout for an unknown format id, a deleted user format or a layout
    // that could not be made. Nothing has been bound yet, so leaving here needs no clean-up.
    if (!layout) {
        DebugConsole->Output("Draw failed due to invalid input layout\n");
        return;
    }
    // A software renderer's economies.
    DrawReach reach;
    // Only for the built-in shaders, whose positions and colours follow from the vertices and the
    // known states. A user shader may move vertices or compute any colour, so its draws keep the
    // default reach and go out whole.
    if (full) {
        reach = DrawReach_Find(kind, count, formatId, vertices, pair != PAIR_COLOUR);
        if (reach.changesNothing) {
            // Counted for the frame's statistics, since the draw does not show up at the device.
            g_GraphicsFrameStats.leftOut++;
            return;
        }
    }
    // Stands after the early returns, so a draw that is left out does not mark the target. When
    // the reach is not known, null is passed in place of a rectangle.
    D3DTarget_MarkDrawn(reach.known ? &reach.pixels : nullptr, StateManagerM_WritesDepthOrStencil());
    // Read before the scissor is narrowed, so that the last line can put it back.
    const Host::GpuBox scissor = D3D_GetScissor();
    if (reach.keptToContent)
        GR_D3D_Device->RSSetScissorRect(reach.pixels.left, reach.pixels.top, reach.pixels.right, reach.pixels.bottom);
    // The offset picks the first vertex, which is why Draw below starts at 0.
    GR_D3D_Device->IASetVertexBuffer(buffer->m_buffer->buffer, uint32_t(stride), offset);
    GR_D3D_Device->IASetPrimitiveTopology(Topology(kind));
    GR_D3D_Device->IASetInputLayout(layout);
    GR_D3D_Device->VSSetShader(full ? b.vertex[pair] : vertexShader);
    // Texels of opaque white leave the colour as it is, so the texture is not sampled.
    const Pair shading = D3DTexture_StageIsWhite(0) ? PAIR_COLOUR : pair;
    // Only the pixel shader changes over a white texture. The vertex shader and the layout stay
    // those of the pair, because the vertices keep their format. With a user shader, shading has
    // no effect.
    GR_D3D_Device->PSSetShader(full ? PixelShadersNow(b)[shading] : pixelShader);
    StateManagerM_Apply(full);
    // Held to the colour shaders because there the output alpha comes from the vertices, which can
    // be looked at here; a sampled texel could bring in any alpha.
    const bool opaque = full && shading == PAIR_COLOUR && DrawReach_Unblended(formatId, vertices, count);
    // Switched on after the states are applied and off right after the draw, so the change holds
    // for this one draw and the next one blends as its mode says.
    if (opaque) StateManagerM_BlendOpaqueSource(true);
    GR_D3D_Device->Draw(uint32_t(count), 0);
    if (opaque) StateManagerM_BlendOpaqueSource(false);
    // Undoes the narrowing above, so that later draws are not cut to this one's content.
    if (reach.keptToContent) GR_D3D_Device->RSSetScissorRect(scissor.left, scissor.top, scissor.right, scissor.bottom);
}
