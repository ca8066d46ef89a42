// The device layer's state side: the render and sampler states in device terms, and the
// state objects and constant buffers built from them just before a draw (the lighting
// buffer from the device light table, Files/Graphics/Lights.h). The built-in shaders and
// the one place where a draw call is issued are BuiltinShaders.h's.
#pragma once

#include "Host/Gpu/Gpu.h"

#include <cstdint>

// Parts of the device state that must be rebuilt before the next draw.
enum : uint32_t {
    STATE_DIRTY_TRANSFORM = 1u << 0,
    STATE_DIRTY_BLEND = 1u << 1,
    STATE_DIRTY_DEPTH_STENCIL = 1u << 2,
    STATE_DIRTY_RASTERIZER = 1u << 3,
    STATE_DIRTY_SAMPLER0 = 1u << 4, // stage n is bit 4 + n
    STATE_DIRTY_PIXEL_MATERIAL = 1u << 12,
    STATE_DIRTY_VERTEX_MATERIAL = 1u << 13,
    STATE_DIRTY_LIGHTING = 1u << 14,
    STATE_DIRTY_ALL = (1u << 15) - 1,
};

// Render and sampler states by the shadow's numbering.
void StateManagerM_SetRenderState(int32_t id, uint32_t value);
void StateManagerM_SetSamplerState(int32_t stage, int32_t state, uint32_t value);
// The device's own defaults, everything to be rebuilt.
void StateManagerM_Reset();
// One saved copy of the device state, for drawing that must not disturb it.
void StateManagerM_SaveState();
void StateManagerM_RestoreState();
void StateManagerM_MarkDirty(uint32_t flags);
// A draw of the program in the current states, for Host::IGpu::WarmUp; `opaqueSource`
// with the blend StateManagerM_BlendOpaqueSource binds.
Host::GpuWarmUp StateManagerM_WarmUpDraw(Host::GpuShader vertexShader, Host::GpuShader pixelShader,
                                         Host::GpuLayout layout, uint32_t stride, bool opaqueSource = false);
// The blend of the current states with blending on, from these factors for colour and
// alpha alike (a blend mode's, GPUState_BlendModeFactors).
Host::GpuBlendDesc StateManagerM_BlendWithFactors(uint32_t source, uint32_t destination);
// Rebuilds and binds what changed; `full` (the built-in shaders) also refreshes their
// constant buffers.
void StateManagerM_Apply(bool full);
// Releases every state object and constant buffer (device loss, shutdown).
void StateManagerM_ReleaseObjects();
bool StateManagerM_LightingEnabled();
bool StateManagerM_AlphaTestEnabled();
bool StateManagerM_FogEnabled();
// Whether stage 0 samples its nearest texel, with no anisotropic filtering.
bool StateManagerM_PointSampled();
bool StateManagerM_WritesDepthOrStencil();
// Whether a draw with the built-in shaders, under the current states, leaves its targets
// as they are: from a transparent black source (every texel of a blank texture), or, into
// transparent black targets, from a source of 8-bit texels.
bool StateManagerM_BlankSourceKeepsTargets();
bool StateManagerM_ZeroSourceKeepsBlankTargets();
// Whether, under the current states, a source of alpha 0 of any colour leaves its targets
// as they are.
bool StateManagerM_ClearSourceKeepsTargets();
// Whether, under the current states, a source of alpha 1 blends into its very self: the
// draw may then go without blending (StateManagerM_BlendOpaqueSource).
bool StateManagerM_OpaqueSourceBlendsToItself();
// Binds the blend state without blending, with the current write mask, or back the
// current one.
void StateManagerM_BlendOpaqueSource(bool opaque);
