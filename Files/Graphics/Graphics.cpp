// Graphics start and frames, the drawing size, viewport, view area and cull rectangle,
// target clears and the draw-state operations over the render-state shadow.
#include "Files/Graphics/Graphics.h"

#include "Files/Base/Clock.h"
#include "Files/Code/Conversion.h"
#include "Files/Debug/DebugOverlay.h"
#include "Files/Graphics/Colour.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics_3D_Model.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Lights.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/Shader.h"
#include "Files/Graphics/Surface.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuffer.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Graphics_API/WinMetro/BuiltinShaders.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Files/Graphics_API/WinMetro/ShaderM.h"
#include "Files/Graphics_API/WinMetro/StateManager.h"
#include "Files/Runner/GameFile.h"
#include "Host/Dialog/Dialog.h"
#include "Host/Gpu/Gpu.h"
#include "Host/Window/Window.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string>

// Turns drawing requests into device calls, with g_GraphicsState holding the settings that the
// other functions here read back. Draw-state setters pass through the shadow in g_GPUState, while
// clears work on StateManagerM directly between a save and a restore. Most device work is skipped
// until GR_D3D_DeviceReady answers true, so GR_D3D_Init comes first and Graphics_Shutdown last. A
// frame runs from Graphics_StartFrame to Graphics_EndFrame. Changing the view area also rebuilds
// the cull bounds, which are mapped through the world matrix only when Graphics_UpdateCullRect is
// next called.
GraphicsState g_GraphicsState;

namespace {

GraphicsState& G = g_GraphicsState;

bool Ready() { return GR_D3D_DeviceReady(); }

void SetState(int32_t id, uint32_t value) { g_GPUState.SetRenderState(id, value); }

// Keeps the size within the largest the device allows.
void CapToLargest(int32_t* width, int32_t* height)
{
    int32_t largestWidth = 0, largestHeight = 0;
    GR_D3D_GetLargestSize(&largestWidth, &largestHeight);
    // A limit of 0 or less caps nothing. Each side is capped by itself, so the shape can change:
    // with a largest size of 4096 x 4096, a request for 8192 x 1024 becomes 4096 x 1024.
    if (largestWidth > 0) *width = std::min(*width, largestWidth);
    if (largestHeight > 0) *height = std::min(*height, largestHeight);
}

// Callers check the stage. G.linearFilter and G.repeat hold eight entries each, so
// GPU_SAMPLER_STAGE_COUNT must not go above 8 unless both arrays grow with it.
void SetFilter(int32_t stage, bool on)
{
    G.linearFilter[stage] = on;
    g_GPUState.SetSamplerState(stage, SS_MAGFILTER, on ? 1 : 0);
    g_GPUState.SetSamplerState(stage, SS_MINFILTER, on ? 1 : 0);
}

void SetAddress(int32_t stage, bool repeat)
{
    G.repeat[stage] = repeat;
    g_GPUState.SetSamplerState(stage, SS_ADDRESSU, repeat ? 0 : 1);
    g_GPUState.SetSamplerState(stage, SS_ADDRESSV, repeat ? 0 : 1);
}

// One triangle strip of four 16-byte vertices over clip space, at depth z.
void DrawClearQuad(uint32_t colour, float z)
{
    struct Vertex {
        float x, y, z;
        uint32_t colour;
    };
    // Three floats and one colour word make 16 bytes. The vertices are copied as raw memory, so a
    // field added here would break the layout the vertex format promises.
    static_assert(sizeof(Vertex) == VERTEX_FORMAT_COLOUR);
    const Vertex quad[4] = {{-1, -1, z, colour}, {-1, 1, z, colour}, {1, -1, z, colour}, {1, 1, z, colour}};
    std::memcpy(Graphics_AllocVertices(PR_TRIANGLESTRIP, nullptr, VERTEX_FORMAT_COLOUR, 4), quad, sizeof quad);
    // Flushed at once, because the caller puts back states, matrices and targets straight
    // afterwards and the quad must be drawn under the present ones.
    Graphics_FlushBatch();
}

// A viewport smaller than the target: the clear is drawn, once for each colour target.
void ClearByDrawing(uint32_t colour, float depth, uint32_t flags)
{
    // The quad's corners are already in clip space, so all three matrices become identity while it
    // is drawn. The caller's are kept here and set again at the end.
    Matrix44 saved[MATRIX_COUNT];
    for (int32_t i = 0; i < MATRIX_COUNT; i++) Graphics_GetMatrix(i, &saved[i]);
    Matrix44 identity;
    Matrix_SetIdentity(&identity);
    Graphics_SetMatrices(&identity, &identity, &identity);

    const int32_t shader = Shader_Suspend();
    StateManagerM_SaveState();
    StateManagerM_SetRenderState(RS_CULLMODE, 0);
    StateManagerM_SetRenderState(RS_ALPHATESTENABLE, 0);
    StateManagerM_SetRenderState(RS_ALPHABLENDENABLE, 0);
    // A depth-only clear still draws the quad, but with every colour channel masked off, so only
    // depth is written.
    StateManagerM_SetRenderState(RS_COLORWRITEENABLE, flags & CLEAR_COLOUR ? 15 : 0);
    if (flags & CLEAR_DEPTH) {
        StateManagerM_SetRenderState(RS_ZTESTENABLE, 1);
        StateManagerM_SetRenderState(RS_ZFUNC, 8);
        StateManagerM_SetRenderState(RS_ZWRITEENABLE, 1);
    } else {
        // Without CLEAR_DEPTH the test is off, so that what is already in the depth buffer cannot
        // hide part of the quad.
        StateManagerM_SetRenderState(RS_ZTESTENABLE, 0);
    }

    CD3DTexture* targets[4];
    int32_t count = 0;
    // Packs the bound targets to the front of the array: with slots 0 and 2 bound, targets[0] and
    // targets[1] are filled and count is 2. An empty slot's null is overwritten by the next target
    // found.
    for (int32_t i = 0; i < 4; i++)
        if ((targets[count] = D3DTarget_Get(i))) count++;
    if (count <= 1) {
        DrawClearQuad(colour, depth);
    } else {
        for (int32_t i = 0; i < count; i++) {
            // Each target in turn is bound alone in slot 0, as the quad gives one colour. The pop
            // brings the full set back before the next turn. A failed push ends the loop with the
            // remaining targets not cleared.
            if (!D3DTarget_Push()) break;
            D3DTarget_Set(0, targets[i]);
            for (int32_t slot = 1; slot < 4; slot++) D3DTarget_Set(slot, nullptr);
            DrawClearQuad(colour, depth);
            D3DTarget_Pop();
        }
    }

    Graphics_SetMatrices(&saved[MATRIX_WORLD], &saved[MATRIX_VIEW], &saved[MATRIX_PROJECTION]);
    StateManagerM_RestoreState();
    Shader_Resume(shader);
}

} // namespace

// ---- start, stop, frames ----

bool GR_D3D_Init(Host::IWindow* window, int32_t width, int32_t height, uint32_t flags)
{
    int32_t colourDepth = GR_D3D_GetDisplayColourDepth();
    // Refused before any device is made, so a false return from here leaves G as it was. Without a
    // window the message box has an empty title.
    if (colourDepth != 16 && colourDepth != 32) {
        std::string title = window ? window->GetTitle() : std::string();
        Host::Dialog_MessageBox("This program requires 16-bit (High Color) or 32-bit (Full Color) mode. Please "
                                "change this in your display properties and run again.",
                                title.c_str(), Host::MB_OK | Host::MB_ICONERROR | Host::MB_TOPMOST);
        return false;
    }
    G.startFlags = flags;
    bool started = GR_D3D_DisplayInit(window, width, height, flags);
    // Capped after the display is started, while GR_D3D_DisplayInit itself is given the size as
    // asked. The capped size is what G and the view area use.
    CapToLargest(&width, &height);
    G.width = width;
    G.height = height;
    // The new swap chain's viewport covers its whole back buffer.
    G.viewportX = G.viewportY = 0;
    // Must come before the clear below: GR_D3D_Clear compares these fields with the target's size
    // to choose between a device clear and a drawn quad.
    GR_D3D_GetBackBufferSize(&G.viewportWidth, &G.viewportHeight);

    Matrix44 identity;
    Matrix_SetIdentity(&identity);
    Graphics_SetMatrix(MATRIX_WORLD, identity);
    Texture_DeleteTable();
    g_GPUState.Reset();
    Lights_Reset();
    Graphics_SetInitialState();
    if (Ready()) VertexBuilder_WarmUpBuiltinShaders();
    GR_D3D_Clear(0, 1.0f, CLEAR_COLOUR | CLEAR_DEPTH);
    if (Ready()) {
        Graphics_FlushBatch();
        int32_t backWidth = 0, backHeight = 0;
        GR_D3D_GetBackBufferSize(&backWidth, &backHeight);
        Graphics_SetViewport(0, 0, backWidth, backHeight);
    }
    Graphics_SetViewArea(0, 0, float(width), float(height), 0);
    Graphics_InitCirclePrecision();
    // Made only when there is none. Graphics_Shutdown sets the id back to -1, so a later start
    // makes a new one.
    if (G.whiteTexture < 0) {
        const uint8_t white[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        G.whiteTexture = Texture_CreateFromPixels(1, 1, white, sizeof white);
        if (CD3DTexture* native = Texture_GetNative(G.whiteTexture)) native->flags |= TEXTURE_WHITE;
    }
    return started;
}

// Sends the remembered settings again after a reset of the state manager. Fog and repeat come from
// G, and interpolation from the start flags, so a later change to interpolation is lost here.
// Stage 0's repeat setting is spread to all stages. ForceApply stands last so that it covers
// everything set above it.
void Graphics_SetInitialState()
{
    if (!Ready()) return;
    Graphics_SetBatchTextureStage(0);
    StateManagerM_Reset();
    SetState(RS_ALPHABLENDENABLE, 1);
    SetState(RS_ZTESTENABLE, G.mode3D && G.hidden);
    Graphics_SetFog(G.fogEnabled, G.fogColour, G.fogStart, G.fogEnd);
    D3DTexture_SetStage(0, nullptr);
    Graphics_SetInterpolation(G.startFlags & DISPLAY_INTERPOLATE);
    Graphics_FlushBatch();
    Graphics_SetRepeat(G.repeat[0]);
    g_GPUState.ForceApply();
}

namespace {
uint8_t SidesOf(uint32_t width, uint32_t height)
{
    // A power of two has exactly one bit set: 512 x 300 gives the width-power kind, 300 x 512 the
    // height-power kind, and 512 x 512 both.
    const bool across = std::has_single_bit(width), down = std::has_single_bit(height);
    return across && down ? Host::GPU_SIDES_BOTH_POWERS
           : across       ? Host::GPU_SIDES_WIDTH_POWER
           : down         ? Host::GPU_SIDES_HEIGHT_POWER
                          : Host::GPU_SIDES_NEITHER_POWER;
}
} // namespace

void Graphics_WarmUpForPages()
{
    if (!Ready()) return;
    uint8_t sides = 0;
    uint64_t largest = 0;
    for (const std::unique_ptr<CTextureSlot>& slot : g_TextureSlots) {
        if (!slot || !slot->inUse || !slot->native || slot->native->width <= 0 || slot->native->height <= 0) continue;
        const CD3DTexture& page = *slot->native;
        // Each page adds its kind to one mask, so the warm-up covers every kind present once,
        // however many pages share it.
        sides |= SidesOf(uint32_t(page.width), uint32_t(page.height));
        // Four bytes a pixel, multiplied in 64 bits so that large pages cannot overflow: 2048 x
        // 2048 gives 16777216 bytes.
        largest = std::max(largest, uint64_t(page.width) * uint64_t(page.height) * 4);
    }
    // What draws sprites and tiles, over the kinds of pages there are: the data file's
    // shaders first, as the first frame drew about 1.5 ms slower with the built-in
    // programs warmed before them.
    ShaderM_WarmUpOverPages(sides);
    VertexBuilder_WarmUpTexturedSides(sides);
    // The first page drawn from, and twice as much again for the surfaces, depth buffers
    // and drawing memory the first frames make beside it.
    GR_D3D_WarmUpMemory(largest, 3);
}

bool Graphics_StartFrame()
{
    if (!Ready()) return false;
    GR_D3D_BeginFrame();
    return true;
}

bool Graphics_EndFrame(bool present)
{
    if (!Ready()) return false;
    // The overlay is drawn while the frame still accepts drawing, so it must stay ahead of
    // GR_D3D_EndFrameDraw.
    DebugOverlay_Draw();
    GR_D3D_EndFrameDraw();
    if (present) {
        int64_t start = Clock_GetMicroseconds();
        GR_D3D_PresentFrame();
        // The pacing wait happens inside the timed span and is taken off again: 16000 elapsed with
        // 14000 spent waiting leaves 2000.
        G.presentMicroseconds = Clock_GetMicroseconds() - start - GR_D3D_LastWaitMicroseconds();
    } else {
        // A frame that is not shown still keeps its pace.
        GR_D3D_WaitForFrame();
        G.presentMicroseconds = 0;
    }
    return true;
}

bool Graphics_ApplyDisplayChange()
{
    // Surfaces go before the mode is applied, so they are gone even when the change fails and
    // false is returned.
    Surface_FreeAll();
    if (!GR_D3D_ApplyDisplayMode()) return false;
    GR_D3D_Clear(0, 1.0f, CLEAR_COLOUR | CLEAR_DEPTH);
    // With version-2 data the states the program has set are sent again as they stand in the
    // shadow. Otherwise they return to the initial ones.
    if (g_Version2) g_GPUState.ForceApply();
    else Graphics_SetInitialState();
    return true;
}

void Graphics_Shutdown()
{
    Graphics_TextShutdown();
    // The screenshot is taken while the device still exists. Everything that frees device
    // resources by id or list also has to run before GR_D3D_Shutdown.
    Graphics_WriteScreenshot();
    DebugOverlay_Shutdown();
    Texture_Free(G.whiteTexture);
    G.whiteTexture = -1;
    Surface_FreeAll();
    VertexBuffer_FreeAll();
    Model3D_FreeAll();
    GR_D3D_Shutdown();
}

// ---- 3D mode, depth, size, viewport, view ----

bool Graphics_Set3DMode(bool on)
{
    if (on == G.mode3D) return true;
    // Vertices already batched belong to the old mode and are drawn before it changes. G.mode3D
    // must be set before Graphics_SetHidden, which reads it to decide on the depth test. The
    // matrices stay as they are until the next Graphics_SetViewArea.
    Graphics_FlushBatch();
    G.mode3D = on;
    G.perspective = on;
    Graphics_SetHidden(on);
    return true;
}

void Graphics_SetDepth(float depth)
{
    G.depth = g_Version2 || G.mode3D ? std::clamp(depth, -16000.0f, 16000.0f) : 0.0f;
}

void Graphics_SetDrawingSize(int32_t width, int32_t height)
{
    CapToLargest(&width, &height);
    // Compared after capping, so asking again for a size beyond the limit changes nothing and
    // leaves the current view alone. A real change resets the view to the origin, unrotated.
    if (width == G.width && height == G.height) return;
    G.width = width;
    G.height = height;
    if (Ready()) Graphics_SetViewport(0, 0, width, height);
    Graphics_SetViewArea(0, 0, float(width), float(height), 0);
}

void Graphics_GetDrawingSize(int32_t* width, int32_t* height)
{
    if (width) *width = G.width;
    if (height) *height = G.height;
}

void Graphics_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!Ready()) return;
    // Pending vertices are drawn first, or they would land in the new viewport.
    Graphics_FlushBatch();
    G.viewportX = x;
    G.viewportY = y;
    G.viewportWidth = width;
    G.viewportHeight = height;
    D3D_SetViewport(x, y, width, height);
}

void Graphics_SetViewArea(float x, float y, float width, float height, float angle)
{
    G.viewX = x;
    G.viewY = y;
    G.viewWidth = width;
    G.viewHeight = height;
    G.viewAngle = angle;
    Graphics_SetCullBounds(x, y, width, height, angle);

    const float centre[3] = {x + width / 2, y + height / 2, 0};
    // The camera's up vector turns with the view angle: 0 gives (0, 1, 0) and 90 gives (-1, 0, 0).
    const float a = -angle * MATRIX_DEG_TO_RAD;
    const float up[3] = {float(std::sin(double(a))), float(std::cos(double(a))), 0};
    Matrix44 view, projection;
    if (G.mode3D && G.perspective) {
        // The eye stands back from the z = 0 plane by the view's own width, so a wider area is
        // seen from further away: 640 wide puts it at z -640. A width of 0 would also divide by
        // zero in the ratio below.
        const float eye[3] = {centre[0], centre[1], -width};
        Matrix_BuildLookAt(&view, eye, centre, up);
        Matrix_BuildPerspective(&projection, 1, height / width, G.nearPlane, G.farPlane);
        G.orthographic = false;
    } else {
        // With the default planes at 1 and 32000, an eye at -16000 covers z from -15999 to 16000,
        // about the range Graphics_SetDepth allows.
        const float eye[3] = {centre[0], centre[1], -16000.0f};
        Matrix_BuildLookAt(&view, eye, centre, up);
        // In 2D y grows downwards on the screen.
        Matrix_BuildOrthographic(&projection, width, G.mode3D ? height : -height, G.nearPlane, G.farPlane);
        G.orthographic = true;
    }
    Graphics_SetMatrices(nullptr, &view, &projection);
}

namespace {
// Room for one set only, so a second Graphics_BeginWindowSpace before the end would overwrite the
// matrices to be put back.
Matrix44 g_windowSpaceSaved[MATRIX_COUNT];
} // namespace

void Graphics_BeginWindowSpace()
{
    Graphics_FlushBatch();
    // Pushed before the states below are set, so that the pop in Graphics_EndWindowSpace undoes
    // them all.
    g_GPUState.Push();
    for (int32_t i = 0; i < MATRIX_COUNT; i++) Graphics_GetMatrix(i, &g_windowSpaceSaved[i]);
    int32_t width = 0, height = 0;
    GR_D3D_GetBackBufferSize(&width, &height);
    Matrix44 identity, view, projection;
    Matrix_SetIdentity(&identity);
    const float eye[3] = {float(width) / 2, float(height) / 2, -16000.0f};
    const float target[3] = {eye[0], eye[1], 0}, up[3] = {0, 1, 0};
    Matrix_BuildLookAt(&view, eye, target, up);
    Matrix_BuildOrthographic(&projection, float(width), -float(height), 1.0f, 32000.0f);
    Graphics_SetMatrices(&identity, &view, &projection);
    SetState(RS_ALPHABLENDENABLE, 1);
    SetState(RS_SRCBLEND, 5);
    SetState(RS_DESTBLEND, 6);
    SetState(RS_ZTESTENABLE, 0);
    SetState(RS_CULLMODE, 0);
}

void Graphics_EndWindowSpace()
{
    // What was drawn in window space is flushed while its matrices and states still stand. Only
    // then are the old ones put back.
    Graphics_FlushBatch();
    Graphics_SetMatrices(&g_windowSpaceSaved[MATRIX_WORLD], &g_windowSpaceSaved[MATRIX_VIEW],
                         &g_windowSpaceSaved[MATRIX_PROJECTION]);
    g_GPUState.Pop();
}

void Graphics_SetCullBounds(float x, float y, float width, float height, float angle)
{
    // An unrotated view gets a margin of just under one unit on each side: x 0 and width 640 give
    // -0.999 to 640.999.
    if (std::fabs(angle) < 0.001f) {
        G.cullLeft = x - 0.999f;
        G.cullTop = y - 0.999f;
        G.cullRight = x + width + 0.999f;
        G.cullBottom = y + height + 0.999f;
    } else {
        const double radians = double(angle * MATRIX_DEG_TO_RAD);
        const float c = float(std::fabs(std::cos(radians)));
        const float s = float(std::fabs(std::sin(radians)));
        // The size of the upright box around the turned view. 640 x 480 at 90 degrees gives w 480
        // and h 640, so about the centre (320, 240) the bounds run from 80 to 560 across and from
        // -80 to 560 down. Absolute values of sine and cosine make this hold in every quadrant.
        const float w = c * width + s * height;
        const float h = s * width + c * height;
        const float cx = x + width / 2, cy = y + height / 2;
        G.cullLeft = cx - w / 2;
        G.cullTop = cy - h / 2;
        G.cullRight = cx + w / 2;
        G.cullBottom = cy + h / 2;
    }
    G.cullDirty = true;
}

void Graphics_InvalidateCullRect() { G.cullDirty = true; }

void Graphics_UpdateCullRect()
{
    if (!G.cullDirty) return;
    Matrix44 inverse;
    // Bounds are in world space, but sprites are placed before the world matrix applies, so the
    // corners go through its inverse. If the world matrix moves everything right by 100, a left
    // bound of 0 becomes -100.
    Graphics_GetMatrix(MATRIX_WORLD, &inverse);
    Matrix_Invert(&inverse);
    const float corners[4][2] = {
        {G.cullLeft, G.cullTop}, {G.cullRight, G.cullTop}, {G.cullLeft, G.cullBottom}, {G.cullRight, G.cullBottom}};
    for (int i = 0; i < 4; i++) {
        const float x = corners[i][0], y = corners[i][1];
        int32_t mx = Real_TruncInt32(double(x * inverse.at(0, 0) + y * inverse.at(1, 0) + inverse.at(3, 0)));
        int32_t my = Real_TruncInt32(double(x * inverse.at(0, 1) + y * inverse.at(1, 1) + inverse.at(3, 1)));
        // The first corner starts the range and the other three widen it. All four are needed, as
        // a turned or mirrored world matrix can make any of them the extreme.
        G.cullMinX = i ? std::min(G.cullMinX, mx) : mx;
        G.cullMaxX = i ? std::max(G.cullMaxX, mx) : mx;
        G.cullMinY = i ? std::min(G.cullMinY, my) : my;
        G.cullMaxY = i ? std::max(G.cullMaxY, my) : my;
    }
    G.cullDirty = false;
}

// ---- clearing ----

void GR_D3D_Clear(uint32_t colour, float depth, uint32_t flags)
{
    if (!Ready() || !(flags & (CLEAR_COLOUR | CLEAR_DEPTH))) return;
    int32_t targetWidth = 0, targetHeight = 0;
    D3DTarget_GetSize(&targetWidth, &targetHeight);
    // Any difference in origin or size takes the drawn path, so that pixels outside the viewport
    // keep their contents.
    if (G.viewportX != 0 || G.viewportY != 0 || G.viewportWidth != targetWidth || G.viewportHeight != targetHeight) {
        ClearByDrawing(colour, depth, flags);
        return;
    }
    StateManagerM_SaveState();
    StateManagerM_SetRenderState(RS_COLORWRITEENABLE, 15);
    // Red is the lowest byte and alpha the highest: 0xFF0000FF becomes 1, 0, 0, 1.
    const float rgba[4] = {float(colour & 0xFF) / 255, float(colour >> 8 & 0xFF) / 255,
                           float(colour >> 16 & 0xFF) / 255, float(colour >> 24) / 255};
    D3DTarget_Clear(flags & CLEAR_COLOUR, rgba, flags & CLEAR_DEPTH);
    StateManagerM_RestoreState();
}

// ---- draw state ----

void Graphics_SetBlendMode(int32_t mode)
{
    if (!Ready()) return;
    // The normal pair, which modes 1 and 2 change only in the destination. Unknown modes keep it.
    uint32_t source = 5, destination = 6;
    switch (mode) {
    case 1: destination = 2; break; // add
    case 2: destination = 4; break; // max
    case 3: source = 1; destination = 4; break; // subtract
    default: break;
    }
    Graphics_SetBlendModeExt(source, destination);
}

void Graphics_SetBlendModeExt(uint32_t source, uint32_t destination)
{
    // The same factors serve colour and alpha, so a blend that treats alpha apart cannot be set
    // through here.
    if (!Ready()) return;
    SetState(RS_SRCBLEND, source);
    SetState(RS_SRCBLENDALPHA, source);
    SetState(RS_DESTBLEND, destination);
    SetState(RS_DESTBLENDALPHA, destination);
}

void Graphics_SetAlphaTest(bool on)
{
    if (Ready()) SetState(RS_ALPHATESTENABLE, on);
}

void Graphics_SetAlphaTestRef(uint32_t value)
{
    if (Ready()) SetState(RS_ALPHAREF, value);
}

bool Graphics_GetAlphaTest() { return g_GPUState.GetRenderState(RS_ALPHATESTENABLE) != 0; }
uint32_t Graphics_GetAlphaTestRef() { return g_GPUState.GetRenderState(RS_ALPHAREF); }

void Graphics_SetColourWriteEnable(bool red, bool green, bool blue, bool alpha)
{
    // One bit for each channel from red at 1 to alpha at 8: red and blue alone give 5, all four
    // give 15.
    if (Ready()) SetState(RS_COLORWRITEENABLE, uint32_t(red) | uint32_t(green) << 1 | uint32_t(blue) << 2 | uint32_t(alpha) << 3);
}

void Graphics_SetCulling(bool on)
{
    if (Ready()) SetState(RS_CULLMODE, on ? 2 : 0);
}

void Graphics_SetZWriteEnable(bool on)
{
    if (Ready()) SetState(RS_ZWRITEENABLE, on);
}

void Graphics_SetHidden(bool on)
{
    // Remembered even in 2D, where the depth test stays off whatever is asked. Graphics_Set3DMode
    // writes over it on each change of mode.
    G.hidden = on;
    if (Ready()) SetState(RS_ZTESTENABLE, G.mode3D && on);
}

// Takes effect at the next Graphics_SetViewArea, which picks the projection, and only in 3D mode.
void Graphics_SetPerspective(bool on) { G.perspective = on; }

void Graphics_SetLighting(bool on)
{
    if (Ready()) SetState(RS_LIGHTING, on);
}

void Graphics_SetShading(bool smooth)
{
    if (Ready()) SetState(RS_SHADEMODE, smooth ? 2 : 1);
}

void Graphics_SetFog(bool on, uint32_t colour, double start, double end)
{
    // Whole numbers in 32 bits: 16 would wrap fog distances above 32767.
    G.fogEnabled = on;
    G.fogColour = Graphics_ColourWithAlpha(colour, 255);
    G.fogStart = float(Real_TruncInt32(start));
    G.fogEnd = float(Real_TruncInt32(end));
    // The settings are stored before this check, so fog asked for without a device is sent later
    // by Graphics_SetInitialState.
    if (!Ready()) return;
    if (!on) {
        SetState(RS_FOGENABLE, 0);
        return;
    }
    SetState(RS_FOGENABLE, 1);
    SetState(RS_FOGTABLEMODE, 3);
    SetState(RS_FOGCOLOR, G.fogColour);
    // Render states are 32-bit words, so the float's bits are passed unchanged: 1.0 travels as
    // 0x3F800000, not as 1.
    SetState(RS_FOGSTART, std::bit_cast<uint32_t>(G.fogStart));
    SetState(RS_FOGEND, std::bit_cast<uint32_t>(G.fogEnd));
}

void Graphics_SetInterpolation(bool on)
{
    if (!Ready()) return;
    for (int32_t stage = 0; stage < GPU_SAMPLER_STAGE_COUNT; stage++) SetFilter(stage, on);
}

void Graphics_SetInterpolationExt(int32_t stage, bool on)
{
    if (Ready() && stage >= 0 && stage < GPU_SAMPLER_STAGE_COUNT) SetFilter(stage, on);
}

void Graphics_SetRepeat(bool on)
{
    if (!Ready()) return;
    for (int32_t stage = 0; stage < GPU_SAMPLER_STAGE_COUNT; stage++) SetAddress(stage, on);
}

void Graphics_SetRepeatExt(int32_t stage, bool on)
{
    if (Ready() && stage >= 0 && stage < GPU_SAMPLER_STAGE_COUNT) SetAddress(stage, on);
}

// Stage 0 answers for all, though the Ext setters can make the other stages differ.
bool Graphics_GetInterpolation() { return G.linearFilter[0]; }
bool Graphics_GetRepeat() { return G.repeat[0]; }

void Graphics_SetTextureBlending(bool) { Graphics_FlushBatch(); }
