// Surface records by id, the slot-0 target stack over the device's target levels, the
// surfaces' drawing through the textured quads, and their read-back.
#include "Files/Graphics/Surface.h"

#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/ReadBack.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/TexturedQuad.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Files/Room/Camera.h"
#include "Files/Room/View.h"
#include "Files/Run/Run.h"
#include "Files/Runner/GameFile.h"
#include "Platform/Hash/ChainedHashMap.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstring>


namespace {

constexpr float kDegreesToRadians = 0.017453292f;

// The chained map with a walk over its records, for the free-all.
class SurfaceMap : public CChainedHashMap<CSurface> {
public:
    SurfaceMap() : CChainedHashMap<CSurface>(128) {}
    template <class F> void ForEach(F&& visit) const
    {
        for (uint32_t b = 0; b <= m_mask; b++)
            for (const Node* n = m_buckets[b].first; n; n = n->next)
                if (n->value) visit(static_cast<CSurface*>(n->value));
    }
};

struct CSurfaceStackEntry {
    int32_t viewport[4];
    float viewArea[5]; // x, y, width, height, angle
    Matrix44 view, projection;
    bool hasMatrices;
    bool cull2D;
    int32_t targets[4];
};

SurfaceMap& Map()
{
    static SurfaceMap map;
    return map;
}

int32_t g_nextId = 0;
int32_t g_targets[4] = {-1, -1, -1, -1};
CSurfaceStackEntry g_stack[SURFACE_STACK_SIZE];
int32_t g_stackCount = 0;

CD3DTexture* NativeOf(const CSurface* surface) { return surface ? Texture_GetNative(surface->texture) : nullptr; }

bool HasDeviceTexture(const CSurface* surface)
{
    CD3DTexture* native = NativeOf(surface);
    return native && D3DTexture_EnsureCreated(native, false, -1);
}

bool IsCurrentTarget(int32_t id) { return std::find(g_targets, g_targets + 4, id) != g_targets + 4; }

void NoteApplicationSize(int32_t id, int32_t width, int32_t height)
{
    if (id != g_ApplicationSurface) return;
    g_ApplicationSurfaceWidth = width;
    g_ApplicationSurfaceHeight = height;
}

int32_t Create(int32_t width, int32_t height, int32_t id, bool special, int32_t kind)
{
    SurfaceMap& map = Map();
    CSurface* surface = nullptr;
    if (id < 0) {
        id = g_nextId;
        while (map.Find(id)) id++;
        surface = new CSurface;
        surface->id = id;
        map.Insert(id, surface);
        g_nextId = id + 1;
    } else if (!(surface = map.Find(id))) {
        return -1;
    }
    int32_t texture = width > 0 && height > 0 ? Texture_CreateEmpty(width, height, true, special, kind) : -1;
    // The device makes its objects lazily; a surface needs them now to know it exists.
    if (texture >= 0 && GR_D3D_DeviceReady() && !D3DTexture_EnsureCreated(Texture_GetNative(texture), false, -1)) {
        Texture_Free(texture);
        texture = -1;
    }
    if (texture < 0) {
        map.Remove(id);
        delete surface;
        NoteApplicationSize(id, 1, 1);
        return -1;
    }
    surface->texture = texture;
    surface->width = width;
    surface->height = height;
    NoteApplicationSize(id, width, height);
    return id;
}

// The record, with its texture freed (after one reset when it is a current target).
CSurface* FreeTexture(int32_t id)
{
    CSurface* surface = Map().Find(id);
    if (!surface) return nullptr;
    if (IsCurrentTarget(id)) Direct_surface_reset_target();
    Texture_Free(surface->texture);
    return surface;
}

void PushEntry()
{
    CSurfaceStackEntry& e = g_stack[g_stackCount++];
    const GraphicsState& g = g_GraphicsState;
    e = CSurfaceStackEntry{};
    e.viewport[0] = g.viewportX;
    e.viewport[1] = g.viewportY;
    e.viewport[2] = g.viewportWidth;
    e.viewport[3] = g.viewportHeight;
    const CCamera* camera = g_Version2 ? g_CameraManager.GetActiveCamera() : nullptr;
    e.hasMatrices = camera != nullptr;
    if (camera) {
        const float area[5] = {camera->m_x, camera->m_y, camera->m_width, camera->m_height, camera->m_angle};
        std::memcpy(e.viewArea, area, sizeof area);
        e.view = camera->m_view;
        e.projection = camera->m_proj;
    } else {
        const float area[5] = {g.viewX, g.viewY, g.viewWidth, g.viewHeight, g.viewAngle};
        std::memcpy(e.viewArea, area, sizeof area);
    }
    e.cull2D = g.cull2D;
    std::memcpy(e.targets, g_targets, sizeof g_targets);
}

} // namespace

// ---- records ----

int32_t Surface_Create(int32_t width, int32_t height, int32_t id) { return Create(width, height, id, false, 0); }

int32_t Surface_CreateSpecial(int32_t width, int32_t height, int32_t id, int32_t kind)
{
    return Create(width, height, id, true, kind == 1 || kind == 2 ? kind : 0);
}

bool Surface_Exists(int32_t id) { return Map().Find(id) != nullptr; }

CSurface* Surface_Get(int32_t id) { return Map().Find(id); }

int32_t Surface_GetWidth(int32_t id)
{
    if (id == g_ApplicationSurface) return g_ApplicationSurfaceWidth;
    const CSurface* surface = Surface_Get(id);
    return surface ? surface->width : -1;
}

int32_t Surface_GetHeight(int32_t id)
{
    if (id == g_ApplicationSurface) return g_ApplicationSurfaceHeight;
    const CSurface* surface = Surface_Get(id);
    return surface ? surface->height : -1;
}

int32_t Surface_GetTexture(int32_t id)
{
    const CSurface* surface = Surface_Get(id);
    return surface ? surface->texture : -1;
}

void Surface_Free(int32_t id, bool force)
{
    if (!force && id == g_ApplicationSurface) return;
    Graphics_FlushBatch();
    CSurface* surface = FreeTexture(id);
    if (!surface) return;
    Map().Remove(id);
    delete surface;
}

bool Surface_DropTexture(int32_t id)
{
    Graphics_FlushBatch();
    CSurface* surface = FreeTexture(id);
    if (!surface) return false;
    surface->texture = -1;
    surface->width = surface->height = 0;
    NoteApplicationSize(id, 1, 1);
    return true;
}

bool Surface_Resize(int32_t id, int32_t width, int32_t height)
{
    if (Surface_IsOnStack(id)) {
        Error_Raise("Surface in use via surface_set_target(). It can not be resized until it has been removed from "
                    "the surface stack.");
        return false;
    }
    return Surface_DropTexture(id) && Surface_Create(width, height, id) >= 0;
}

void Surface_FreeAll()
{
    SurfaceMap& map = Map();
    map.ForEach([](CSurface* surface) {
        if (IsCurrentTarget(surface->id)) Direct_surface_reset_target();
        Texture_Free(surface->texture);
    });
    map.Clear(1);
    g_ApplicationSurface = APPLICATION_SURFACE_NONE;
}

int32_t Surface_Count()
{
    int32_t count = 0;
    Map().ForEach([&count](CSurface* surface) { count += surface->texture >= 0; });
    return count;
}

int32_t Surface_Ids(int32_t* ids, int32_t max)
{
    int32_t count = 0;
    Map().ForEach([&](CSurface* surface) {
        if (surface->texture >= 0 && count < max) ids[count++] = surface->id;
    });
    return count;
}

bool Surface_IsOnStack(int32_t id)
{
    if (IsCurrentTarget(id)) return true;
    for (int32_t i = 0; i < g_stackCount; i++)
        if (std::find(g_stack[i].targets, g_stack[i].targets + 4, id) != g_stack[i].targets + 4) return true;
    return false;
}

// ---- read-back ----

uint8_t* Surface_ReadPixels(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const CSurface* surface = Surface_Get(id);
    if (!GR_D3D_DeviceReady() || !HasDeviceTexture(surface)) return nullptr;
    Graphics_FlushBatch();
    const PixelRect rect{x, y, width, height};
    if (!ReadBack_SizeAllowed(rect)) return nullptr;
    if (!ReadBack_Inside(rect, surface->width, surface->height))
        DebugConsole->Output("Trying to grab data from outside surface bounds: x = %d, y = %d, w = %d, h = %d\n", x, y,
                             width, height);
    return ReadBack_Rect(NativeOf(surface), rect, surface->width, surface->height);
}

TBitmap* Surface_GetPixels(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h)
{
    uint8_t* pixels = Surface_ReadPixels(id, x, y, w, h);
    TBitmap* bitmap = ReadBack_ToBitmap(pixels, w, h);
    Memory_Free(pixels);
    return bitmap;
}

bool Surface_WritePixels(int32_t id, const uint8_t* pixels)
{
    const CSurface* surface = Surface_Get(id);
    // A float surface's texels are wider than the four bytes each pixel brings.
    if (!GR_D3D_DeviceReady() || !HasDeviceTexture(surface) || NativeOf(surface)->format != TEXTURE_FORMAT_RGBA8)
        return false;
    // Drawing batched before the write lands first.
    Graphics_FlushBatch();
    D3DTexture_WritePixels(pixels, NativeOf(surface), 0, 0, surface->width, surface->height);
    return true;
}

// ---- drawing ----

void Surface_DrawSimple(int32_t id, float x, float y)
{
    if (const CSurface* s = Surface_Get(id)) Texture_DrawSimple(s->texture, x, y);
}

void Surface_DrawExt(int32_t id, float x, float y, float xScale, float yScale, float angle, uint32_t colour,
                     double alpha)
{
    if (const CSurface* s = Surface_Get(id))
        Texture_DrawExt(s->texture, 0, 0, x, y, xScale, yScale, angle * kDegreesToRadians, colour, alpha);
}

void Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour, double alpha)
{
    const CSurface* s = Surface_Get(id);
    if (!s || width <= 0 || height <= 0 || s->width <= 0 || s->height <= 0) return;
    Texture_DrawExt(s->texture, 0, 0, x, y, width / float(s->width), height / float(s->height), 0, colour, alpha);
}

void Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xScale,
                      float yScale, uint32_t colour, double alpha)
{
    const CSurface* s = Surface_Get(id);
    if (!s) {
        Error_ReportWithCallStack("Trying to use non-existing surface.", false);
        return;
    }
    Texture_DrawPart(s->texture, left, top, width, height, x, y, xScale, yScale, 0, colour, alpha);
}

void Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, const uint32_t colours[4], double alpha)
{
    if (const CSurface* s = Surface_Get(id))
        Texture_DrawGeneral(s->texture, left, top, width, height, x, y, xScale, yScale, angle * kDegreesToRadians,
                            colours, alpha);
}

void Surface_DrawTiled(int32_t id, float x, float y, float xScale, float yScale, bool tileX, bool tileY,
                       uint32_t colour, double alpha)
{
    if (const CSurface* s = Surface_Get(id))
        Texture_DrawTiled(s->texture, 0, 0, x, y, xScale, yScale, tileX, tileY, colour, alpha);
}

// ---- the target stack ----

bool Surface_SetTarget(int32_t slot, int32_t id)
{
    if (slot < 0 || slot > 3) return false;
    const bool changes = id != g_targets[slot];
    if (changes) {
        if (!GR_D3D_DeviceReady()) return false;
        Graphics_FlushBatch();
    }
    const CSurface* surface = Surface_Get(id);
    if (!surface) {
        Error_Raise("Trying to set a surface target that does not exist.");
        return false;
    }
    if (!HasDeviceTexture(surface)) return false;
    if (g_stackCount >= SURFACE_STACK_SIZE) {
        Error_Raise("Surface stack is full - ensure surface_reset_target() is called for each surface_set_target().");
        return false;
    }
    if (slot != 0) {
        if (!changes) return true;
        g_targets[slot] = id;
        D3DTarget_Set(slot, NativeOf(surface));
        return true;
    }
    PushEntry();
    if (!changes) return true;
    if (!D3DTarget_Push()) {
        Error_Raise("surface stack is full - ensure surface_reset_target() is called for each surface_set_target().");
        return false;
    }
    D3DTarget_Set(0, NativeOf(surface));
    Graphics_SetViewport(0, 0, surface->width, surface->height);
    const float width = float(surface->width), height = float(surface->height);
    if (g_Version2) Camera_SetDefaultViewArea(0, 0, width, height, 0);
    else Graphics_SetViewArea(0, 0, width, height, 0);
    g_targets[0] = id;
    Graphics_InvalidateCullRect();
    return true;
}

bool Direct_surface_set_target(int32_t id) { return Surface_SetTarget(0, id); }

bool Direct_surface_reset_target()
{
    if (g_stackCount == 0) {
        Error_Raise("Unbalanced surface stack. you are trying to pop a surface that has not been set.");
        return false;
    }
    const CSurfaceStackEntry& e = g_stack[g_stackCount - 1];
    const bool differs = std::memcmp(e.targets, g_targets, sizeof g_targets) != 0;
    if (differs) {
        if (!GR_D3D_DeviceReady()) return false;
        Graphics_FlushBatch();
        D3DTarget_Pop();
    }
    g_stackCount--;
    std::memcpy(g_targets, e.targets, sizeof g_targets);
    g_GraphicsState.cull2D = e.cull2D;
    const bool gui = g_stackCount == 0 && g_GUIPass;
    if (gui) {
        Graphics_BeginGUI();
    } else if (differs) {
        Graphics_SetViewport(e.viewport[0], e.viewport[1], e.viewport[2], e.viewport[3]);
        const float* a = e.viewArea;
        if (g_Version2) {
            Camera_SetViewArea(a[0], a[1], a[2], a[3], a[4], g_CameraManager.GetActiveCamera());
            if (CCamera* camera = g_CameraManager.GetActiveCamera(); camera && e.hasMatrices) {
                camera->SetViewMat(e.view);
                camera->SetProjMat(e.projection);
                camera->Apply();
            }
        } else {
            Graphics_SetViewArea(a[0], a[1], a[2], a[3], a[4]);
        }
    }
    if (differs) Graphics_InvalidateCullRect();
    return true;
}

int32_t Surface_GetTarget() { return g_targets[0]; }

int32_t Surface_GetTargetExt(int32_t slot) { return slot >= 0 && slot < 4 ? g_targets[slot] : -1; }

int32_t Surface_StackDepth() { return g_stackCount; }
