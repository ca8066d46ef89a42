// Surfaces: off-screen render targets that scripts address by id, the target stack that
// redirects drawing into them and restores what was in force before, their drawing and
// their read-back.
#pragma once

#include <cstdint>

class TBitmap;
struct Matrix44;

struct CSurface {
    int32_t id = 0;
    int32_t texture = -1; // in the texture table; -1 once dropped
    int32_t width = 0;    // 0 once dropped
    int32_t height = 0;
};

// ---- records ----

// A new surface with id < 0 (the first free id from the never-reset counter), else the
// record of that id, whose texture must be gone; -1 when the texture cannot be made.
int32_t Surface_Create(int32_t width, int32_t height, int32_t id);
// Kind 1 and 2 are the two float formats; any other kind is the default format.
int32_t Surface_CreateSpecial(int32_t width, int32_t height, int32_t id, int32_t kind);
bool Surface_Exists(int32_t id);
CSurface* Surface_Get(int32_t id);
// The application surface gives its cached size; -1 when there is no surface.
int32_t Surface_GetWidth(int32_t id);
int32_t Surface_GetHeight(int32_t id);
int32_t Surface_GetTexture(int32_t id);
// Without force the application surface stays.
void Surface_Free(int32_t id, bool force);
// Frees the texture and keeps the record (sized 0) for a create under the same id.
bool Surface_DropTexture(int32_t id);
// Refused (with the run-time error) while the surface is a current or saved target.
bool Surface_Resize(int32_t id, int32_t width, int32_t height);
// Every surface and its texture; the application surface id becomes none. Device
// release, display change and the texture table's free-all call it.
void Surface_FreeAll();
// Surfaces that hold a texture.
int32_t Surface_Count();
// Their ids, at most `max` of them into `ids`; the number written.
int32_t Surface_Ids(int32_t* ids, int32_t max);
// A current target or a saved one in any stack entry.
bool Surface_IsOnStack(int32_t id);

// ---- read-back ----

// Red-first 32-bit pixels of the rectangle (Memory_Alloc), zero where it lies outside
// the surface (the bounds line goes to the debug console then); null without a surface
// or device texture, or for a side outside 1..the largest texture side.
uint8_t* Surface_ReadPixels(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height);
// The same as a new 32-bit TBitmap (bytes blue, green, red, alpha), or null; the caller
// deletes it.
TBitmap* Surface_GetPixels(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h);
// Replaces the whole surface with width x height red-first 32-bit pixels in rows, top
// row first; false without a surface, a device texture, or with a float surface.
bool Surface_WritePixels(int32_t id, const uint8_t* pixels);

// ---- drawing (angles in degrees) ----

void Surface_DrawSimple(int32_t id, float x, float y);
void Surface_DrawExt(int32_t id, float x, float y, float xScale, float yScale, float angle, uint32_t colour,
                     double alpha);
void Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour, double alpha);
// Reports a missing surface.
void Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xScale,
                      float yScale, uint32_t colour, double alpha);
void Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, const uint32_t colours[4], double alpha);
void Surface_DrawTiled(int32_t id, float x, float y, float xScale, float yScale, bool tileX, bool tileY,
                       uint32_t colour, double alpha);

// ---- the target stack ----

constexpr int32_t SURFACE_STACK_SIZE = 17;

// Slot 0 pushes the viewport, view area and targets; slots 1-3 are the extra targets of
// multiple-render-target drawing and push nothing.
bool Surface_SetTarget(int32_t slot, int32_t id);
bool Direct_surface_set_target(int32_t id);
bool Direct_surface_reset_target();
int32_t Surface_GetTarget();
// -1 for a slot outside 0..3.
int32_t Surface_GetTargetExt(int32_t slot);
int32_t Surface_StackDepth();
