// What a draw with the built-in shaders can change, for a software renderer, which pays for
// every pixel a draw covers; full-screen layers that hold little or nothing are common. A
// draw that cannot change a pixel is left out, one that can change only those under a
// layer's content keeps to them, and opaque colour goes without blending.
#pragma once

#include "Host/Gpu/Gpu.h"

#include <cstdint>

struct DrawReach {
    bool changesNothing = false; // the draw may be left out
    bool known = false;          // every pixel it can change lies in `pixels`
    bool keptToContent = false;  // `pixels` is also the scissor rectangle it keeps to
    Host::GpuBox pixels;
};

// A draw of count vertices of a primitive kind in a vertex format, in the current states;
// `vertices` is the CPU's copy of them (null: not known), `sampled` whether it samples
// stage 0's texture.
DrawReach DrawReach_Find(int32_t kind, int32_t count, uint32_t formatId, const uint8_t* vertices, bool sampled);
// Whether a draw with the colour pixel shader may go without blending
// (StateManagerM_BlendOpaqueSource): opaque colour over a blend that gives the source
// itself, into 8-bit targets. Unblended, a software renderer reads no target pixel, and
// drops earlier work under what the draw covers.
bool DrawReach_Unblended(uint32_t formatId, const uint8_t* vertices, int32_t count);
