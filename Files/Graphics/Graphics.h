// The renderer's front: graphics start and stop, the frame's begin and end for the main
// loop, the drawing size, viewport, view area and cull rectangle, clearing, and the
// draw-state operations that builtins ask for, turned into render and sampler states.
// The screenshots are defined in Screenshot.cpp, the pixel and screen read-backs in
// ReadBack.cpp.
#pragma once

#include <cstdint>

namespace Host {
class IWindow;
}
struct Matrix44;
class TBitmap;

struct GraphicsState {
    int32_t width = 0; // drawing size
    int32_t height = 0;
    int32_t viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
    float viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0, viewAngle = 0;
    bool orthographic = true;
    float nearPlane = 1.0f, farPlane = 32000.0f;
    bool cull2D = true; // sprites are culled against the view rectangle
    float cullLeft = 0, cullTop = 0, cullRight = 0, cullBottom = 0;
    int32_t cullMinX = 0, cullMinY = 0, cullMaxX = 0, cullMaxY = 0;
    bool cullDirty = true;
    bool mode3D = false;
    // Sprites draw uncut: a script's orthographic projection is in force, or the cursor
    // sprite is being drawn.
    bool noCull = false;
    bool perspective = true;
    // -1 leaves camera projections unflipped.
    float yDirection = 1;
    bool hidden = true;
    // The z of 2D primitives, sprites and text.
    float depth = 0;
    bool fogEnabled = false;
    uint32_t fogColour = 0xFF000000;
    float fogStart = 0.0f, fogEnd = 1.0f;
    bool linearFilter[8] = {true, true, true, true, true, true, true, true};
    bool repeat[8] = {};
    int32_t whiteTexture = -1; // 1 x 1 opaque white
    uint32_t startFlags = 0;   // the header's info flags
    // The last present's time, less its pacing wait, in microseconds.
    int64_t presentMicroseconds = 0;
};
extern GraphicsState g_GraphicsState;

// ---- start, stop, frames ----

// Starts the device on the window at the header's size and info flags; false when the
// desktop's colour depth is refused or no device could be made.
bool GR_D3D_Init(Host::IWindow* window, int32_t width, int32_t height, uint32_t flags);
void Graphics_SetInitialState();
// Once the data file is read, before the first frame: readies what the first draws from
// its texture pages take on a device that prepares it at first use.
void Graphics_WarmUpForPages();
bool Graphics_StartFrame();
// Ends the frame's drawing, then presents it, or only keeps its pace when it is not shown.
bool Graphics_EndFrame(bool present);
// After a display-mode change: surfaces freed, the mode applied, the target cleared and
// the states sent again.
bool Graphics_ApplyDisplayChange();
void Graphics_Shutdown();
// QUORVANE_SCREENSHOT=<file>: writes the last presented frame there as an opaque PNG.
void Graphics_WriteScreenshot();
// Frame `frame` of the run (counted from 1), one that QUORVANE_SCREENSHOT_AT chose: writes
// it beside the QUORVANE_SCREENSHOT file as <file>-<frame>.png.
void Graphics_WriteChosenScreenshot(int64_t frame);

// ---- 3D mode, depth, size, viewport, view ----

bool Graphics_Set3DMode(bool on);
// The 2D depth: clamped to -16000..16000 with version-2 data or in 3D mode, else 0.
void Graphics_SetDepth(float depth);
void Graphics_SetDrawingSize(int32_t width, int32_t height);
void Graphics_GetDrawingSize(int32_t* width, int32_t* height);
void Graphics_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
// The room area shown: view and projection for 2D (y down) or the legacy 3D mode.
void Graphics_SetViewArea(float x, float y, float width, float height, float angle);
void Graphics_SetCullBounds(float x, float y, float width, float height, float angle);
// Drawing in back-buffer pixels over the frame (the splash, the virtual keys): the render
// states and matrices are kept, and an orthographic projection of the back buffer with y
// down, identity world and view, near 1 and far 32000, alpha blending on and no depth test
// stand until the end puts everything back.
void Graphics_BeginWindowSpace();
void Graphics_EndWindowSpace();
void Graphics_InvalidateCullRect();
// The cull bounds mapped back through the world matrix, when marked for it.
void Graphics_UpdateCullRect();

// ---- screen read-back ----

// The rectangle clipped to the view area's size, as a new 32-bit TBitmap (bytes blue,
// green, red, alpha) that the caller deletes; null when nothing is left.
TBitmap* Graphics_GrabScreenRect(int32_t x, int32_t y, int32_t w, int32_t h);
// The screen texture's pixel word (red in the lowest byte), 0 when it cannot be read.
uint32_t Graphics_GetPixel(int32_t x, int32_t y);

// ---- clearing ----

enum : uint32_t {
    CLEAR_COLOUR = 0x1,
    CLEAR_DEPTH = 0x2, // and stencil
};
// Clears the current targets: a device clear when the viewport covers the whole target,
// else a quad drawn over the viewport.
void GR_D3D_Clear(uint32_t colour, float depth, uint32_t flags);

// ---- draw state ----

// 1 add, 2 max, 3 subtract, anything else normal.
void Graphics_SetBlendMode(int32_t mode);
void Graphics_SetBlendModeExt(uint32_t source, uint32_t destination);
void Graphics_SetAlphaTest(bool on);
void Graphics_SetAlphaTestRef(uint32_t value);
bool Graphics_GetAlphaTest();
uint32_t Graphics_GetAlphaTestRef();
void Graphics_SetColourWriteEnable(bool red, bool green, bool blue, bool alpha);
void Graphics_SetCulling(bool on);
void Graphics_SetZWriteEnable(bool on);
void Graphics_SetHidden(bool on);
void Graphics_SetPerspective(bool on);
void Graphics_SetLighting(bool on);
void Graphics_SetShading(bool smooth);
// Start and end are taken as whole numbers.
void Graphics_SetFog(bool on, uint32_t colour, double start, double end);
void Graphics_SetInterpolation(bool on);
void Graphics_SetInterpolationExt(int32_t stage, bool on);
void Graphics_SetRepeat(bool on);
void Graphics_SetRepeatExt(int32_t stage, bool on);
bool Graphics_GetInterpolation();
bool Graphics_GetRepeat();
void Graphics_SetTextureBlending(bool on);
