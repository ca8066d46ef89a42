// StateManagerM: the render and sampler states in device terms, with the state objects
// and constant buffers rebuilt from them, only where they changed, just before a draw.
#include "Files/Graphics_API/WinMetro/StateManager.h"

#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Lights.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics_API/WinMetro/D3DDevice.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Files/Runner/GameFile.h"

#include <bit>
#include <cfloat>
#include <cstddef>

namespace {

// Render and sampler states are kept as plain values in one global state, and each change raises a
// dirty bit instead of reaching the device. StateManagerM_Apply, called before a draw, turns the
// marked parts into host descriptions, makes and binds the objects, and on a full apply also
// refills the constant buffers. The queries and the warm-up description read the same values, so
// they reflect the latest settings even before they are applied. Saving and restoring copy the
// values, not the device objects.
struct SamplerCopy {
    uint32_t magnification = 1, minification = 1, mipFilter = 0, addressU = 0, addressV = 0;
    float lowestMip = 0, highestMip = 16, mipBias = 0;
    uint32_t maxAnisotropy = 16;
};

// Values stay in the numbering the setters receive, even when out of range; the description
// builders below translate them. So a query has to pass factors through ColourFactor or
// AlphaFactor to see what the device will use.
struct StateCopy {
    uint32_t sourceColour = 2, destColour = 1, sourceAlpha = 2, destAlpha = 1;
    uint32_t colourWriteMask = 15;
    bool blendEnable = false;
    bool depthEnable = true;
    uint32_t depthFunc = 4;
    bool depthWrite = true;
    bool lightingEnable = true;
    uint32_t cullMode = 0;
    uint32_t fillMode = 3;
    bool alphaTestEnable = false;
    uint32_t alphaRef = 0;
    bool fogEnable = false;
    uint32_t fogColour = 0;
    float fogStart = 0, fogEnd = 1;
    bool stencilEnable = false;
    uint32_t stencilRef = 0, stencilReadMask = 0xFF, stencilWriteMask = 0xFF, stencilFunc = 8;
    uint32_t stencilFail = 1, stencilDepthFail = 1, stencilPass = 1;
    SamplerCopy samplers[8];
};

// The constant buffers as the built-in shaders declare them (std140).
struct TransformBuffer {
    float world[16], worldView[16], worldViewProjection[16];
};
static_assert(sizeof(TransformBuffer) == 192);
struct VertexMaterialBuffer {
    int32_t lightingEnable, fogEnable;
    float fogStart, reciprocalFogRange;
};
static_assert(sizeof(VertexMaterialBuffer) == 16);
struct LightEntry {
    float x, y, z, w;
    float colour[4];
};
// The size checks out as 16 bytes of ambient plus two arrays of 8 entries of 32 bytes: 16 + 256 +
// 256 = 528. A directional light and a point light never share an index, as each light fills its
// own slot in one array.
struct LightingBuffer {
    float ambient[4];
    LightEntry directional[8];
    LightEntry point[8];
};
static_assert(sizeof(LightingBuffer) == 528);
// std140 puts the fog colour on the next 16-byte boundary.
struct PixelMaterialBuffer {
    int32_t fogEnable;
    // Fills bytes 4 to 15 so that the colour starts at 16. The colour takes 12 bytes, which lets
    // alphaTestEnable sit at 28 and alphaRef at 32; pad1 then rounds the whole to 48, a multiple
    // of 16.
    float pad0[3];
    float fogColour[3];
    int32_t alphaTestEnable;
    float alphaRef;
    float pad1[3];
};
static_assert(offsetof(PixelMaterialBuffer, fogColour) == 16 && offsetof(PixelMaterialBuffer, alphaRef) == 32);

enum ConstantBuffer { CB_TRANSFORM, CB_LIGHTING, CB_PIXEL_MATERIAL, CB_VERTEX_MATERIAL, CB_COUNT };

struct StateManager {
    // Starts with everything marked, so the first full apply builds every object and buffer.
    uint32_t dirty = STATE_DIRTY_ALL;
    Host::GpuBlendState blend;
    Host::GpuBlendState unblended; // blend's write mask, without blending
    Host::GpuRasterizerState rasterizer;
    Host::GpuDepthStencilState depthStencil;
    Host::GpuSamplerState samplers[8];
    Host::GpuSamplerDesc samplerDescs[8]; // what each of samplers was made from
    Host::GpuBuffer buffers[CB_COUNT];
    StateCopy copy;
    // A single slot: a second save before a restore overwrites the first.
    StateCopy saved;
};

StateManager g_state;

// Everything but the transform and the lights.
constexpr uint32_t kStateFlags = STATE_DIRTY_ALL & ~(STATE_DIRTY_TRANSFORM | STATE_DIRTY_LIGHTING);

float FloatOf(uint32_t bits) { return std::bit_cast<float>(bits); }

// Factors outside the accepted set, such as 0 or 12, become 1, which is zero in this numbering.
int32_t ColourFactor(uint32_t factor) { return (factor >= 2 && factor <= 11) || factor == 14 || factor == 15 ? int32_t(factor) : 1; }

// Alpha blending cannot take colour factors, so each becomes its alpha counterpart: source colour
// 3 becomes source alpha 5, its inverse 4 becomes 6, and the destination pair 9 and 10 becomes 7
// and 8. Anything unknown becomes 1, as in ColourFactor.
int32_t AlphaFactor(uint32_t factor)
{
    switch (factor) {
    case 3: return 5;
    case 4: return 6;
    case 9: return 7;
    case 10: return 8;
    case 2: case 5: case 6: case 7: case 8: case 11: case 14: case 15: return int32_t(factor);
    default: return 1;
    }
}

// An out-of-range comparison, 0 for example, becomes 8, which always passes in Direct3D's
// numbering.
int32_t Comparison(uint32_t func) { return func >= 1 && func <= 7 ? int32_t(func) : 8; }
int32_t StencilOp(uint32_t op) { return op >= 2 && op <= 8 ? int32_t(op) : 1; }

// An enabled stencil counts as writing whatever its operations and write mask are, so the queries
// built on this may answer no needlessly but not yes wrongly on its account.
bool WritesDepthOrStencil(const StateCopy& c) { return c.stencilEnable || (c.depthEnable && c.depthWrite); }

// Blending adds the source times its factor to the destination times its factor: these
// keep the destination of a transparent black source (one, or one less its colour or alpha).
bool KeepsDestination(uint32_t colourFactor, uint32_t alphaFactor)
{
    // With 6 for both, a blank source has alpha 0, so the destination is multiplied by 1 - 0 = 1.
    // Alpha needs no test for 4, since AlphaFactor has already turned it into 6.
    const int32_t colour = ColourFactor(colourFactor), alpha = AlphaFactor(alphaFactor);
    return (colour == 2 || colour == 4 || colour == 6) && (alpha == 2 || alpha == 6);
}

// Whole-buffer update of constant buffer `which`, made on first use.
void FillBuffer(ConstantBuffer which, const void* data, uint32_t bytes)
{
    // The first call fixes the buffer's size, so a given slot must always be filled with the same
    // struct.
    Host::GpuBuffer& buffer = g_state.buffers[which];
    if (!buffer) {
        Host::GpuBufferDesc desc;
        desc.byteWidth = bytes;
        desc.bindFlags = Host::GPU_BIND_CONSTANT_BUFFER;
        GR_D3D_CHECK(GR_D3D_Device->CreateBuffer(desc, nullptr, &buffer), "GR_D3D_Device->CreateBuffer");
    }
    GR_D3D_Device->UpdateBuffer(buffer, data, bytes);
}

void RefreshTransform()
{
    TransformBuffer data;
    Matrix44 world, worldView, projection, worldViewProjection;
    Graphics_GetMatrix(MATRIX_WORLD, &world);
    Graphics_GetMatrix(MATRIX_WORLD_VIEW, &worldView);
    Graphics_GetMatrix(MATRIX_PROJECTION, &projection);
    // World-view comes first and projection second; matrix products depend on the order.
    Matrix_Multiply(&worldViewProjection, worldView, projection);
    std::copy(world.m, world.m + 16, data.world);
    std::copy(worldView.m, worldView.m + 16, data.worldView);
    std::copy(worldViewProjection.m, worldViewProjection.m + 16, data.worldViewProjection);
    FillBuffer(CB_TRANSFORM, &data, sizeof data);
    GR_D3D_Device->VSSetConstantBuffer(0, g_state.buffers[CB_TRANSFORM]);
}

void RefreshVertexMaterial()
{
    const StateCopy& c = g_state.copy;
    const float range = c.fogEnd - c.fogStart;
    // The reciprocal spares the shader a division: fog from 100 to 300 gives 1 / 200 = 0.005. An
    // empty or reversed range gives 1 instead of dividing by zero or turning negative.
    VertexMaterialBuffer data{c.lightingEnable, c.fogEnable, c.fogStart, range > 0 ? 1.0f / range : 1.0f};
    FillBuffer(CB_VERTEX_MATERIAL, &data, sizeof data);
    GR_D3D_Device->VSSetConstantBuffer(1, g_state.buffers[CB_VERTEX_MATERIAL]);
}

void RefreshLighting()
{
    LightingBuffer data;
    std::copy(g_Lights.deviceAmbient, g_Lights.deviceAmbient + 4, data.ambient);
    const LightEntry unused = {0, 1, 0, 1, {0, 0, 0, 0}};
    // LIGHT_COUNT has to match the 8 entries of each array: more would write past them, fewer
    // would leave entries unset, as data is not zeroed.
    for (int32_t i = 0; i < LIGHT_COUNT; i++) {
        // Both arrays get the unused entry first, because an enabled light fills only one of them.
        // If light 3 is directional, point[3] stays black and adds nothing.
        data.directional[i] = data.point[i] = unused;
        const LightDevice& light = g_Lights.device[i];
        if (!light.enabled) continue;
        LightEntry& entry = light.kind == LIGHT_DIRECTIONAL ? data.directional[i] : data.point[i];
        entry = {light.x, light.y, light.z, light.range, {}};
        std::copy(light.colour, light.colour + 4, entry.colour);
    }
    FillBuffer(CB_LIGHTING, &data, sizeof data);
    GR_D3D_Device->VSSetConstantBuffer(2, g_state.buffers[CB_LIGHTING]);
}

void RefreshPixelMaterial()
{
    const StateCopy& c = g_state.copy;
    PixelMaterialBuffer data{};
    data.fogEnable = c.fogEnable;
    // The lowest byte is the first component: 0xFF8000 gives 0, then 128 / 255, about 0.502, then
    // 1.
    data.fogColour[0] = float(c.fogColour & 0xFF) * (1.0f / 255.0f);
    data.fogColour[1] = float(c.fogColour >> 8 & 0xFF) * (1.0f / 255.0f);
    data.fogColour[2] = float(c.fogColour >> 16 & 0xFF) * (1.0f / 255.0f);
    data.alphaTestEnable = c.alphaTestEnable;
    // The reference is compared in the 0 to 1 range, so 128 becomes about 0.502. It is not masked
    // to a byte, so values above 255 give more than 1.
    data.alphaRef = float(c.alphaRef) / 255.0f;
    FillBuffer(CB_PIXEL_MATERIAL, &data, sizeof data);
    GR_D3D_Device->PSSetConstantBuffer(0, g_state.buffers[CB_PIXEL_MATERIAL]);
}

Host::GpuBlendDesc BlendDesc(const StateCopy& c)
{
    Host::GpuBlendDesc desc;
    desc.enable = c.blendEnable;
    desc.sourceColour = ColourFactor(c.sourceColour);
    desc.destColour = ColourFactor(c.destColour);
    desc.sourceAlpha = AlphaFactor(c.sourceAlpha);
    desc.destAlpha = AlphaFactor(c.destAlpha);
    desc.colourOp = desc.alphaOp = 1;
    desc.writeMask = uint8_t(c.colourWriteMask & 15);
    return desc;
}

// The blend of StateManagerM_BlendOpaqueSource: the write mask, without blending.
Host::GpuBlendDesc UnblendedDesc(const Host::GpuBlendDesc& blend)
{
    Host::GpuBlendDesc desc;
    desc.writeMask = blend.writeMask;
    return desc;
}

Host::GpuDepthStencilDesc DepthStencilDesc(const StateCopy& c)
{
    Host::GpuDepthStencilDesc desc;
    desc.depthEnable = c.depthEnable;
    desc.depthWrite = c.depthWrite;
    desc.depthFunc = Comparison(c.depthFunc);
    desc.stencilEnable = c.stencilEnable;
    desc.stencilReadMask = uint8_t(c.stencilReadMask);
    desc.stencilWriteMask = uint8_t(c.stencilWriteMask);
    desc.stencilFail = StencilOp(c.stencilFail);
    desc.stencilDepthFail = StencilOp(c.stencilDepthFail);
    desc.stencilPass = StencilOp(c.stencilPass);
    desc.stencilFunc = Comparison(c.stencilFunc);
    return desc;
}

Host::GpuSamplerDesc SamplerDesc(const SamplerCopy& s)
{
    Host::GpuSamplerDesc desc;
    // Mip filter 2 selects anisotropic filtering and overrides the other two filters. Otherwise
    // each filter adds its own bit: the defaults of 1, 1 and 0 give linear minification and
    // magnification without linear mip filtering.
    if (s.mipFilter == 2) {
        desc.filter = Host::GPU_FILTER_ANISOTROPIC;
    } else {
        desc.filter = (s.minification == 1 ? Host::GPU_FILTER_MIN_LINEAR : 0) |
                      (s.magnification == 1 ? Host::GPU_FILTER_MAG_LINEAR : 0) |
                      (s.mipFilter == 1 ? Host::GPU_FILTER_MIP_LINEAR : 0);
    }
    // Only 0 wraps; every other addressing value clamps. W is fixed, since the setters offer only
    // U and V.
    desc.addressU = s.addressU == 0 ? Host::GPU_ADDRESS_WRAP : Host::GPU_ADDRESS_CLAMP;
    desc.addressV = s.addressV == 0 ? Host::GPU_ADDRESS_WRAP : Host::GPU_ADDRESS_CLAMP;
    desc.addressW = Host::GPU_ADDRESS_CLAMP;
    desc.mipBias = s.mipBias;
    desc.maxAnisotropy = s.maxAnisotropy;
    desc.minLod = s.lowestMip;
    desc.maxLod = s.highestMip;
    return desc;
}

void RebuildBlend()
{
    GR_D3D_Device->Release(g_state.blend);
    const Host::GpuBlendDesc desc = BlendDesc(g_state.copy);
    GR_D3D_CHECK(GR_D3D_Device->CreateBlendState(desc, &g_state.blend), "GR_D3D_Device->CreateBlendState");
    // The unblended twin carries the same write mask, so it has to be remade whenever the blend
    // changes.
    GR_D3D_Device->Release(g_state.unblended);
    GR_D3D_CHECK(GR_D3D_Device->CreateBlendState(UnblendedDesc(desc), &g_state.unblended),
                 "GR_D3D_Device->CreateBlendState");
    // A rebuild binds the blended state, so a caller who wants the unblended one must ask for it
    // after StateManagerM_Apply, not before.
    StateManagerM_BlendOpaqueSource(false);
}

void RebuildDepthStencil()
{
    GR_D3D_Device->Release(g_state.depthStencil);
    GR_D3D_CHECK(GR_D3D_Device->CreateDepthStencilState(DepthStencilDesc(g_state.copy), &g_state.depthStencil),
                 "GR_D3D_Device->CreateDepthStencilState");
    // The stencil reference is an argument of the binding and not part of the object. A changed
    // reference still marks the depth-stencil state, because that is what brings it to this call.
    GR_D3D_Device->OMSetDepthStencilState(g_state.depthStencil, g_state.copy.stencilRef);
}

void RebuildRasterizer()
{
    const StateCopy& c = g_state.copy;
    Host::GpuRasterizerDesc desc;
    // Fill modes 1 and 2 ask for wireframe.
    desc.fill = c.fillMode == 1 || c.fillMode == 2 ? 2 : 3;
    // Modes 1 and 2 become 2 and 3; 0 and anything else become 1, which is no culling in
    // Direct3D's numbering.
    desc.cull = c.cullMode == 1 ? 2 : c.cullMode == 2 ? 3 : 1;
    desc.frontCounterClockwise = false;
    desc.depthClip = true;
    // The scissor test is on in each state made here, so the device's current scissor rectangle
    // limits these draws.
    desc.scissor = true;
    GR_D3D_Device->Release(g_state.rasterizer);
    GR_D3D_CHECK(GR_D3D_Device->CreateRasterizerState(desc, &g_state.rasterizer), "GR_D3D_Device->CreateRasterizerState");
    GR_D3D_Device->RSSetState(g_state.rasterizer);
}

// A stage's sampling is marked changed whenever a texture arrives there, mostly with the
// same description: that sampler is kept, since a device makes and drops its objects at a
// cost, and a draw with a sampler other than the last makes it check its sampling again.
void RebuildSampler(int32_t stage)
{
    const Host::GpuSamplerDesc desc = SamplerDesc(g_state.copy.samplers[stage]);
    // The description alone is not enough: StateManagerM_ReleaseObjects drops the sampler but
    // leaves its description, so the handle is tested too.
    if (g_state.samplers[stage] && desc == g_state.samplerDescs[stage]) return;
    GR_D3D_Device->Release(g_state.samplers[stage]);
    GR_D3D_CHECK(GR_D3D_Device->CreateSamplerState(desc, &g_state.samplers[stage]), "GR_D3D_Device->CreateSamplerState");
    g_state.samplerDescs[stage] = desc;
}

} // namespace

// Stores the value and marks the part built from it. Nothing is compared with the old value, so
// setting a state to what it already is still causes a rebuild. Unknown ids are ignored.
void StateManagerM_SetRenderState(int32_t id, uint32_t value)
{
    StateCopy& c = g_state.copy;
    uint32_t& dirty = g_state.dirty;
    switch (id) {
    case RS_ZTESTENABLE:
        c.depthEnable = value != 0;
        // Without g_Version2 the depth write follows the depth test, so order matters: switching
        // writes off and then the test on turns writes back on. Set RS_ZWRITEENABLE after
        // RS_ZTESTENABLE to keep it.
        if (!g_Version2) c.depthWrite = c.depthEnable;
        dirty |= STATE_DIRTY_DEPTH_STENCIL;
        break;
    case RS_FILLMODE: c.fillMode = value, dirty |= STATE_DIRTY_RASTERIZER; break;
    case RS_ZWRITEENABLE: c.depthWrite = value != 0, dirty |= STATE_DIRTY_DEPTH_STENCIL; break;
    case RS_ALPHATESTENABLE: c.alphaTestEnable = value != 0, dirty |= STATE_DIRTY_PIXEL_MATERIAL; break;
    case RS_SRCBLEND: c.sourceColour = value, dirty |= STATE_DIRTY_BLEND; break;
    case RS_DESTBLEND: c.destColour = value, dirty |= STATE_DIRTY_BLEND; break;
    case RS_SRCBLENDALPHA: c.sourceAlpha = value, dirty |= STATE_DIRTY_BLEND; break;
    case RS_DESTBLENDALPHA: c.destAlpha = value, dirty |= STATE_DIRTY_BLEND; break;
    case RS_CULLMODE: c.cullMode = value, dirty |= STATE_DIRTY_RASTERIZER; break;
    case RS_ZFUNC: c.depthFunc = value, dirty |= STATE_DIRTY_DEPTH_STENCIL; break;
    case RS_ALPHAREF: c.alphaRef = value, dirty |= STATE_DIRTY_PIXEL_MATERIAL; break;
    case RS_ALPHABLENDENABLE: c.blendEnable = value != 0, dirty |= STATE_DIRTY_BLEND; break;
    case RS_FOGENABLE:
        c.fogEnable = value != 0;
        // The fog switch is in both the vertex and the pixel material buffers, so both must be
        // refilled or the two shaders would disagree.
        dirty |= STATE_DIRTY_PIXEL_MATERIAL | STATE_DIRTY_VERTEX_MATERIAL;
        break;
    case RS_FOGCOLOR: c.fogColour = value, dirty |= STATE_DIRTY_PIXEL_MATERIAL; break;
    // Float states arrive as raw bits in the integer: 0x3F800000 is 1.0, and a plain 1 would be a
    // tiny number.
    case RS_FOGSTART: c.fogStart = FloatOf(value), dirty |= STATE_DIRTY_VERTEX_MATERIAL; break;
    case RS_FOGEND: c.fogEnd = FloatOf(value), dirty |= STATE_DIRTY_VERTEX_MATERIAL; break;
    case RS_LIGHTING: c.lightingEnable = value != 0, dirty |= STATE_DIRTY_VERTEX_MATERIAL; break;
    case RS_COLORWRITEENABLE: c.colourWriteMask = value, dirty |= STATE_DIRTY_BLEND; break;
    case RS_STENCILENABLE: c.stencilEnable = value != 0, dirty |= STATE_DIRTY_DEPTH_STENCIL; break;
    case RS_STENCILFAIL: c.stencilFail = value, dirty |= STATE_DIRTY_DEPTH_STENCIL; break;
    case RS_STENCILZFAIL: c.stencilDepthFail = value, dirty |= STATE_DIRTY_DEPTH_STENCIL; break;
    case RS_STENCILPASS: c.stencilPass = value, dirty |= STATE_DIRTY_DEPTH_STENCIL; break;
    case RS_STENCILFUNC: c.stencilFunc = value, dirty |= STATE_DIRTY_DEPTH_STENCIL; break;
    case RS_STENCILREF: c.stencilRef = value, dirty |= STATE_DIRTY_DEPTH_STENCIL; break;
    case RS_STENCILMASK: c.stencilReadMask = value, dirty |= STATE_DIRTY_DEPTH_STENCIL; break;
    case RS_STENCILWRITEMASK: c.stencilWriteMask = value, dirty |= STATE_DIRTY_DEPTH_STENCIL; break;
    default: break;
    }
}

void StateManagerM_SetSamplerState(int32_t stage, int32_t state, uint32_t value)
{
    if (stage < 0 || stage >= 8) return;
    SamplerCopy& s = g_state.copy.samplers[stage];
    switch (state) {
    case SS_MAGFILTER: s.magnification = value; break;
    case SS_MINFILTER: s.minification = value; break;
    case SS_MIPFILTER: s.mipFilter = value; break;
    case SS_ADDRESSU: s.addressU = value; break;
    case SS_ADDRESSV: s.addressV = value; break;
    case SS_MINMIP: s.lowestMip = FloatOf(value); break;
    case SS_MAXMIP: s.highestMip = FloatOf(value); break;
    case SS_MIPBIAS: s.mipBias = FloatOf(value); break;
    case SS_MAXANISO: s.maxAnisotropy = value; break;
    // Returns instead of breaking, so an unknown state does not mark the stage's sampler.
    default: return;
    }
    // A stage without a texture gets its sampler when a texture arrives there.
    if (D3DTexture_StageHasTexture(stage)) g_state.dirty |= STATE_DIRTY_SAMPLER0 << stage;
}

void StateManagerM_Reset()
{
    // Just the fields set below change. Depth write, alpha test, fog, stencil, write mask and
    // samplers keep their values, although everything built from the copy is marked. Transform and
    // lights are not in the copy, so their bits are left alone.
    StateCopy& c = g_state.copy;
    g_state.dirty |= kStateFlags;
    c.blendEnable = false;
    c.depthEnable = true;
    c.lightingEnable = true;
    c.fillMode = 3;
    c.sourceColour = c.sourceAlpha = 2;
    c.destColour = c.destAlpha = 1;
    c.cullMode = 0;
}

void StateManagerM_SaveState() { g_state.saved = g_state.copy; }

void StateManagerM_RestoreState()
{
    g_state.copy = g_state.saved;
    // The restored values are not compared with the current ones, so every part built from the
    // copy is marked. Samplers whose description turns out the same are still kept by
    // RebuildSampler.
    g_state.dirty |= kStateFlags;
}

void StateManagerM_MarkDirty(uint32_t flags) { g_state.dirty |= flags; }

Host::GpuWarmUp StateManagerM_WarmUpDraw(Host::GpuShader vertexShader, Host::GpuShader pixelShader,
                                         Host::GpuLayout layout, uint32_t stride, bool opaqueSource)
{
    Host::GpuWarmUp draw;
    draw.vertexShader = vertexShader;
    draw.pixelShader = pixelShader;
    draw.layout = layout;
    draw.stride = stride;
    // The descriptions come from the same builders as the real state objects, so the warm-up
    // matches what a later apply would make. Nothing is bound or marked here, and only stage 0's
    // sampler is described.
    draw.blend = opaqueSource ? UnblendedDesc(BlendDesc(g_state.copy)) : BlendDesc(g_state.copy);
    draw.depthStencil = DepthStencilDesc(g_state.copy);
    draw.sampler = SamplerDesc(g_state.copy.samplers[0]);
    return draw;
}

Host::GpuBlendDesc StateManagerM_BlendWithFactors(uint32_t source, uint32_t destination)
{
    // Works on a local copy, so the current states and dirty bits are untouched. The write mask is
    // carried over from them.
    StateCopy c = g_state.copy;
    c.blendEnable = true;
    c.sourceColour = c.sourceAlpha = source;
    c.destColour = c.destAlpha = destination;
    return BlendDesc(c);
}

bool StateManagerM_LightingEnabled() { return g_state.copy.lightingEnable; }
bool StateManagerM_AlphaTestEnabled() { return g_state.copy.alphaTestEnable; }
bool StateManagerM_FogEnabled() { return g_state.copy.fogEnable; }
bool StateManagerM_PointSampled()
{
    const SamplerCopy& s = g_state.copy.samplers[0];
    // Magnification and minification must both be other than linear. Mip filter 2 rules it out
    // because SamplerDesc then ignores both and filters anisotropically.
    return s.magnification != 1 && s.minification != 1 && s.mipFilter != 2;
}
bool StateManagerM_WritesDepthOrStencil() { return WritesDepthOrStencil(g_state.copy); }

bool StateManagerM_BlankSourceKeepsTargets()
{
    const StateCopy& c = g_state.copy;
    // The alpha test drops every texel of alpha 0.
    if (c.alphaTestEnable) return true;
    // This comes after the alpha test, since a dropped texel writes neither colour nor depth.
    // Without that test, fog could colour a blank source, and a depth or stencil write would
    // change the targets by itself.
    if (c.fogEnable || WritesDepthOrStencil(c)) return false;
    return (c.colourWriteMask & 15) == 0 || (c.blendEnable && KeepsDestination(c.destColour, c.destAlpha));
}

bool StateManagerM_ClearSourceKeepsTargets()
{
    const StateCopy& c = g_state.copy;
    if (c.fogEnable || WritesDepthOrStencil(c)) return false;
    if ((c.colourWriteMask & 15) == 0) return true;
    // A source of alpha 0 adds nothing under zero or its alpha, whatever its colour; the
    // destination under one or one less that alpha stays.
    auto source = [](int32_t factor) { return factor == 1 || factor == 5; };
    auto dest = [](int32_t factor) { return factor == 2 || factor == 6; };
    // With 5 and 6, a source of alpha 0 gives colour * 0 + destination * (1 - 0), the destination
    // itself. Factor 4 is not accepted for the destination colour, since it depends on the
    // source's colour, which may be anything here. The source alpha factor goes untested because
    // it multiplies an alpha of 0.
    return c.blendEnable && source(ColourFactor(c.sourceColour)) && dest(ColourFactor(c.destColour)) &&
           dest(AlphaFactor(c.destAlpha));
}

bool StateManagerM_ZeroSourceKeepsBlankTargets()
{
    const StateCopy& c = g_state.copy;
    // With source factors of zero the source drops out, and a blank target times its own factor is
    // still 0. So neither the destination factors nor fog, which alters only the source, need a
    // test.
    if (WritesDepthOrStencil(c)) return false;
    return (c.colourWriteMask & 15) == 0 ||
           (c.blendEnable && ColourFactor(c.sourceColour) == 1 && AlphaFactor(c.sourceAlpha) == 1);
}

bool StateManagerM_OpaqueSourceBlendsToItself()
{
    const StateCopy& c = g_state.copy;
    // With blending off there is nothing to save, so the answer is no. Otherwise alpha 1 makes the
    // source factor 1 and the destination factor 0: with 5 and 6, colour * 1 + destination * (1 -
    // 1) is the colour.
    if (!c.blendEnable || c.fogEnable) return false;
    // Source factors of one or the source alpha, destination ones of zero or one minus it.
    auto source = [](int32_t factor) { return factor == 2 || factor == 5; };
    auto dest = [](int32_t factor) { return factor == 1 || factor == 6; };
    return source(ColourFactor(c.sourceColour)) && dest(ColourFactor(c.destColour)) &&
           source(AlphaFactor(c.sourceAlpha)) && dest(AlphaFactor(c.destAlpha));
}

void StateManagerM_BlendOpaqueSource(bool opaque)
{
    const float zero[4] = {0, 0, 0, 0};
    // The blend factor is zero, so in Direct3D's numbering factor 14 reads as 0 and its inverse 15
    // as 1. The full mask lets all samples be written.
    GR_D3D_Device->OMSetBlendState(opaque ? g_state.unblended : g_state.blend, zero, 0xFFFFFFFFu);
}

void StateManagerM_Apply(bool full)
{
    uint32_t& dirty = g_state.dirty;
    // Without a device the dirty bits stay set, so the changes wait for the first apply that has
    // one.
    if (!dirty || !GR_D3D_Device) return;
    if (full) {
        if (dirty & STATE_DIRTY_TRANSFORM) RefreshTransform();
        if (dirty & STATE_DIRTY_VERTEX_MATERIAL) RefreshVertexMaterial();
        if (dirty & STATE_DIRTY_LIGHTING) RefreshLighting();
        if (dirty & STATE_DIRTY_PIXEL_MATERIAL) RefreshPixelMaterial();
    }
    if (dirty & STATE_DIRTY_BLEND) RebuildBlend();
    if (dirty & STATE_DIRTY_DEPTH_STENCIL) RebuildDepthStencil();
    if (dirty & STATE_DIRTY_RASTERIZER) RebuildRasterizer();
    // The highest rebuilt stage decides how many samplers are bound in one call: if stages 1 and 4
    // changed, stages 0 to 4 are bound, the unchanged ones with the samplers they already had.
    int32_t last = -1;
    for (int32_t stage = 0; stage < 8; stage++) {
        const uint32_t flag = STATE_DIRTY_SAMPLER0 << stage;
        if (!(dirty & flag)) continue;
        RebuildSampler(stage);
        // Cleared stage by stage, because the partial mask at the end does not cover the sampler
        // bits.
        dirty &= ~flag;
        last = stage;
    }
    if (last >= 0) GR_D3D_Device->PSSetSamplers(0, last + 1, g_state.samplers);
    // A partial apply leaves the transform, lighting and material bits set, so the next full apply
    // still refreshes those buffers.
    dirty &= full ? 0u : ~(STATE_DIRTY_BLEND | STATE_DIRTY_DEPTH_STENCIL | STATE_DIRTY_RASTERIZER);
}

void StateManagerM_ReleaseObjects()
{
    // Neither the copied values nor the dirty bits change here. Before drawing again, the parts
    // must be marked with StateManagerM_MarkDirty, or StateManagerM_Apply will not rebuild them.
    if (!GR_D3D_Device) return;
    GR_D3D_Device->Release(g_state.blend);
    GR_D3D_Device->Release(g_state.unblended);
    GR_D3D_Device->Release(g_state.rasterizer);
    GR_D3D_Device->Release(g_state.depthStencil);
    for (Host::GpuSamplerState& sampler : g_state.samplers) GR_D3D_Device->Release(sampler);
    for (Host::GpuBuffer& buffer : g_state.buffers) GR_D3D_Device->Release(buffer);
}
