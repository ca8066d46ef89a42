// The built-in shaders that draw everything while no user shader is set, their input
// layouts, and Graphics_DrawPrimitives, the one place where a draw call is issued; they
// draw with the state of StateManager.h.
#pragma once

#include "Host/Gpu/Gpu.h"

#include <cstdint>

class CDynamicVertexBuffer;

// Draws count vertices of a primitive kind from a vertex buffer, starting at a byte
// offset, in a vertex format; `vertices`, when given, is the CPU's copy of the same
// vertices, which tells what pixels the draw can reach.
void Graphics_DrawPrimitives(int32_t kind, int32_t count, uint32_t offset, uint32_t formatId,
                             CDynamicVertexBuffer* buffer, const uint8_t* vertices = nullptr);
// Makes the built-in shaders and their input layouts (after releasing what the
// vertex builder holds); releases them again with the layout caches.
void VertexBuilder_CreateBuiltinShaders();
void VertexBuilder_ReleaseBuiltinShaders();
// Each built-in program that a draw in the current states can pick, warmed up.
void VertexBuilder_WarmUpBuiltinShaders();
// The built-in programs that draw over pages and surfaces (the textured one as it is,
// unblended and in each blend mode, and the tiled one) over the kinds of texture sides
// given that the start-up did not warm (Host::GpuTextureSides).
void VertexBuilder_WarmUpTexturedSides(uint8_t sides);
// The input elements of a built-in vertex format (16, 24 or 36); none for any other.
const Host::GpuInputElement* VertexBuilder_BuiltinLayout(uint32_t formatId, int32_t* count);
// Device terms of a vertex format's usage and element format.
const char* VertexBuilder_SemanticName(int32_t usage);
Host::GpuFormat VertexBuilder_ElementFormat(int32_t format);
