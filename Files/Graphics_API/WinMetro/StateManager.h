// The device layer's state side: the render and sampler states in device terms, the
// state objects and constant buffers built from them just before a draw, the built-in
// shaders, and the one place where a draw call is issued.
#pragma once

#include <cstdint>

class CDynamicVertexBuffer;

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

// Draws count vertices of a primitive kind from a vertex buffer, starting at a byte
// offset, in a vertex format.
void Graphics_DrawPrimitives(int32_t kind, int32_t count, uint32_t offset, uint32_t formatId,
                             CDynamicVertexBuffer* buffer);
// Releases the built-in shaders, their input layouts and the layout caches.
void VertexBuilder_ReleaseBuiltinShaders();
