// Surface builtins: records, targets, drawing, copies, pixels and PNG saves of surfaces
// and of the screen.
#include "Files/Code/Arguments.h"
#include "Files/Code/Value.h"
#include "Files/Debug/DebugLink.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_GraphicFamilies.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics/Graphics_WindowMapping.h"
#include "Files/Graphics/Image.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/ReadBack.h"
#include "Files/Graphics/Surface.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Files/Run/Run.h"
#include "Files/Runner/GameFile.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstring>

namespace {

// Inclusive limit on each side, tested by surface_resize: 8192 is accepted and 8193 is refused.
constexpr int32_t kLargestSurfaceSide = 8192;
// The first argument of each Debug_AddMessage call made through SURFACE_MESSAGE.
constexpr int32_t kSurfaceMessages = 4;

// Shared by the builtins that need a live surface. It only reports, so each caller still has to
// return on its own.
void ReportMissing() { Error_ReportWithCallStack("Trying to use non-existing surface.", false); }

// The id of argument 0 when that surface exists; the report otherwise.
bool ExistingSurface(const ScriptValue* args, int32_t* id)
{
    *id = Arg_GetInt32(args, 0);
    // The id is written before this test, so the caller's variable holds the requested id even
    // when the result is false.
    if (Surface_Exists(*id)) return true;
    ReportMissing();
    return false;
}

uint32_t Colour(const ScriptValue* args, int32_t i) { return uint32_t(Arg_GetInt32(args, i)); }

// The do/while wrapper makes the macro one statement, so it can follow an unbraced if and end with
// a semicolon. Its arguments are evaluated only when the condition holds, so they must not carry
// side effects the builtin depends on.
#define SURFACE_MESSAGE(...)                                                                             \
    do {                                                                                                 \
        if (g_Version2 && !Debug_Quiet) Debug_AddMessage(kSurfaceMessages, __VA_ARGS__);                 \
    } while (0)

// ---- the window mapping ----

void ScreenSize(int32_t* width, int32_t* height) { GR_D3D_GetBackBufferSize(width, height); }

void ClientSize(int32_t* width, int32_t* height)
{
    *width = Window_GetClientWidth();
    *height = Window_GetClientHeight();
    // When either side is not positive, both are replaced by the back buffer size, so the pair
    // always comes from one source and never mixes the two.
    if (*width <= 0 || *height <= 0) ScreenSize(width, height);
}

void ApplicationPosition(int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2)
{
    Window_GetApplicationPosition(x1, y1, x2, y2);
}

void RoomToWindow(double x, double y, int32_t* windowX, int32_t* windowY)
{
    // The clamp is done on the room coordinates, before the mapping, so that huge script values
    // enter it within the 32-bit range; 1e12 becomes 2147483647.
    x = std::clamp(x, double(INT32_MIN), double(INT32_MAX));
    y = std::clamp(y, double(INT32_MIN), double(INT32_MAX));
    View_RoomToWindow(g_ViewCurrent, x, y, windowX, windowY);
}

// Screen pixels, opaque, as a PNG; nothing when the read-back fails.
void SaveScreenRect(const char* fileName, const PixelRect& r)
{
    // The size is tested before anything is read, so a refused rectangle costs no read-back and
    // writes no file.
    if (!ReadBack_SizeAllowed(r)) return;
    // The buffer becomes this function's to release: each path after a successful read must reach
    // Memory_Free.
    uint8_t* pixels = Graphics_ReadScreenPixels(r.x, r.y, r.width, r.height);
    if (!pixels) return;
    // Must come before the PNG is written, since it changes the pixels in place. SaveSurfaceRect
    // has no such step, so a surface's alpha goes into its file as it was read.
    Graphics_MakeOpaque(pixels, r.width, r.height);
    write_png_file(fileName, pixels, r.width, r.height);
    Memory_Free(pixels);
}

void SaveSurfaceRect(int32_t id, const char* fileName, const PixelRect& r)
{
    uint8_t* pixels = Surface_ReadPixels(id, r.x, r.y, r.width, r.height);
    // A failed read ends the save silently, with no file written and nothing to free.
    if (!pixels) return;
    write_png_file(fileName, pixels, r.width, r.height);
    Memory_Free(pixels);
}

// Draws the source rectangle 1:1 into dest at (x, y), replacing what is there.
void CopySurface(int32_t dest, int32_t x, int32_t y, int32_t source, const PixelRect& part)
{
    // Both ids are tested before any state changes, so a missing surface on either side gives one
    // report and leaves the target and render states as they were.
    if (!Surface_Exists(dest) || !Surface_Exists(source)) {
        ReportMissing();
        return;
    }
    // Failure here returns before the Push, so there is neither a state to pop nor a target to
    // reset.
    if (!Surface_SetTarget(0, dest)) return;
    // Everything set from here to the Pop lasts for this one draw. An early return added in
    // between would leave the state stack unbalanced and the destination still set as target.
    g_GPUState.Push();
    g_GPUState.SetRenderState(RS_ZTESTENABLE, 0);
    // A copy replaces the destination's pixels, alpha included.
    g_GPUState.SetRenderState(RS_ALPHABLENDENABLE, 0);
    // Used without a null test because the destination was found to exist at the top of the
    // function.
    const CSurface* d = Surface_Get(dest);
    D3DTexture_DrawCopy(d->width, d->height, x, y, Texture_GetNative(Surface_GetTexture(source)), part.x, part.y,
                        part.width, part.height);
    // The set-up is undone in reverse order: render states first, then the target that
    // Surface_SetTarget put in place.
    g_GPUState.Pop();
    Direct_surface_reset_target();
}

// The 32-bit pixel word at (x, y), 0 when it cannot be read; false for no surface.
bool SurfacePixel(const ScriptValue* args, uint32_t* word)
{
    int32_t id = 0;
    if (!ExistingSurface(args, &id)) return false;
    *word = 0;
    // Reads a 1 by 1 block. A null result skips the copy, so the word keeps the 0 stored just
    // before.
    if (uint8_t* pixel = D3DTexture_ReadPixels(Texture_GetNative(Surface_GetTexture(id)), Arg_GetInt32(args, 1),
                                               Arg_GetInt32(args, 2), 1, 1)) {
        // memcpy moves the four bytes into the word without assuming that the buffer is aligned
        // for a uint32_t.
        std::memcpy(word, pixel, 4);
        Memory_Free(pixel);
    }
    // True even after a failed read, so the builtins return 0 for an unreadable pixel, whereas for
    // a missing surface they leave the result alone.
    return true;
}

uint32_t ScreenPixel(const ScriptValue* args)
{
    int32_t x = 0, y = 0;
    // The script passes room coordinates; the current view turns them into the window pixel that
    // Graphics_GetPixel takes.
    RoomToWindow(Arg_GetReal(args, 0), Arg_GetReal(args, 1), &x, &y);
    return Graphics_GetPixel(x, y);
}

// ---- records and targets ----

int32_t CreateChecked(const ScriptValue* args, bool special)
{
    const int32_t width = Arg_GetInt32(args, 0), height = Arg_GetInt32(args, 1);
    if (width == 0 || height == 0) Error_Raise("Can't create a surface with either a width or height of 0");
    // The third argument is read only in the special form, because surface_create takes two and
    // has no args[2].
    const int32_t id = special ? Surface_CreateSpecial(width, height, -1, Arg_GetInt32(args, 2))
                               : Surface_Create(width, height, -1);
    SURFACE_MESSAGE("Create %ix%i surface (id %i)", width, height, id);
    return id;
}

GRAPHIC_BUILTIN(surface_create, 2) { ScriptValue_SetReal(result, CreateChecked(args, false)); }

GRAPHIC_BUILTIN(surface_create_special, 3) { ScriptValue_SetReal(result, CreateChecked(args, true)); }

GRAPHIC_BUILTIN(surface_create_ext, 3)
{
    Error_ReportWithCallStack("surface_create_ext() not supported", false);
    // The result is a negative id, which surface_free ignores, so a script that later frees it
    // gets no second error.
    ScriptValue_SetReal(result, -1);
}

GRAPHIC_BUILTIN(surface_free, 1)
{
    const int32_t id = Arg_GetInt32(args, 0);
    // Negative ids return quietly, without the stack test or a debug message.
    if (id < 0) return;
    // A surface still on the target stack is kept alive: freeing it would leave the stack naming a
    // surface that is gone. The script has to reset the target first.
    if (Surface_IsOnStack(id)) {
        Error_Show("Surface in use via surface_set_target(). It can not be freed until it has been removed from the "
                   "surface stack.",
                   false);
        return;
    }
    Surface_Free(id, false);
    SURFACE_MESSAGE("Free surface (id %i)", id);
}

GRAPHIC_BUILTIN(surface_resize, 3)
{
    const int32_t id = Arg_GetInt32(args, 0), width = Arg_GetInt32(args, 1), height = Arg_GetInt32(args, 2);
    // The size is tested before the id, so the same limits hold for the application surface and
    // for ordinary ones.
    if (width < 1 || width > kLargestSurfaceSide || height < 1 || height > kLargestSurfaceSide) {
        Error_ReportWithCallStack("Invalid surface dimensions", false);
        return;
    }
    // The application surface is not resized here. The wanted size is stored and the pending flag
    // raised for other code to act on, so the 1 returned means the request was accepted, not that
    // the size has changed.
    if (id == g_ApplicationSurface) {
        g_ApplicationSurfaceRequestWidth = width;
        g_ApplicationSurfaceRequestHeight = height;
        g_ApplicationSurfaceResizePending = true;
        ScriptValue_SetReal(result, 1);
        return;
    }
    if (!Surface_Exists(id)) {
        Error_ReportWithCallStack("Surface does not exist", false);
        return;
    }
    // The result is set to 1 only after the resize succeeded; on failure this builtin leaves it as
    // it came in.
    if (!Surface_Resize(id, width, height)) return;
    ScriptValue_SetReal(result, 1);
    SURFACE_MESSAGE("Resize surface to %ix%i (id %i)", width, height, id);
}

GRAPHIC_BUILTIN(surface_exists, 1) { ScriptValue_SetReal(result, Surface_Exists(Arg_GetInt32(args, 0)) ? 1 : 0); }

GRAPHIC_BUILTIN(surface_get_width, 1) { ScriptValue_SetReal(result, Surface_GetWidth(Arg_GetInt32(args, 0))); }

GRAPHIC_BUILTIN(surface_get_height, 1) { ScriptValue_SetReal(result, Surface_GetHeight(Arg_GetInt32(args, 0))); }

GRAPHIC_BUILTIN(surface_get_texture, 1)
{
    // The id is wrapped by the same helper as sprite and font textures, so scripts get one kind of
    // handle for all of them.
    Graphics_ReturnTextureHandle(result, Surface_GetTexture(Arg_GetInt32(args, 0)));
}

GRAPHIC_BUILTIN(surface_get_target, 0) { ScriptValue_SetReal(result, Surface_GetTarget()); }

GRAPHIC_BUILTIN(surface_get_target_ext, 1) { ScriptValue_SetReal(result, Surface_GetTargetExt(Arg_GetInt32(args, 0))); }

// The plain form always binds slot 0; surface_set_target_ext takes the slot as its first argument
// and the surface as its second.
GRAPHIC_BUILTIN(surface_set_target, 1) { ScriptValue_SetReal(result, Surface_SetTarget(0, Arg_GetInt32(args, 0))); }

GRAPHIC_BUILTIN(surface_set_target_ext, 2)
{
    ScriptValue_SetReal(result, Surface_SetTarget(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)));
}

GRAPHIC_BUILTIN(surface_reset_target, 0) { ScriptValue_SetReal(result, Direct_surface_reset_target()); }

// The script speaks of disabling while the global holds whether depth buffers are on, so the value
// is inverted here and again in surface_get_depth_disable: passing true stores false, and the
// getter then returns 1.
GRAPHIC_BUILTIN(surface_depth_disable, 1) { g_SurfaceDepthBuffers = !Arg_GetBool(args, 0); }

GRAPHIC_BUILTIN(surface_get_depth_disable, 0) { ScriptValue_SetReal(result, g_SurfaceDepthBuffers ? 0 : 1); }

// ---- drawing ----

GRAPHIC_BUILTIN(draw_surface, 3)
{
    int32_t id = 0;
    if (ExistingSurface(args, &id)) Surface_DrawSimple(id, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

GRAPHIC_BUILTIN(draw_surface_ext, 8)
{
    int32_t id = 0;
    if (!ExistingSurface(args, &id)) return;
    Surface_DrawExt(id, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4),
                    Arg_GetFloat(args, 5), Colour(args, 6), Arg_GetReal(args, 7));
}

GRAPHIC_BUILTIN(draw_surface_stretched, 5)
{
    int32_t id = 0;
    if (!ExistingSurface(args, &id)) return;
    // The plain form uses white, which leaves the surface's colours untinted, and the current draw
    // alpha where the ext form takes arguments 5 and 6.
    Surface_DrawStretched(id, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3),
                          Arg_GetFloat(args, 4), 0xFFFFFF, Graphics_GetAlpha());
}

GRAPHIC_BUILTIN(draw_surface_stretched_ext, 7)
{
    int32_t id = 0;
    if (!ExistingSurface(args, &id)) return;
    Surface_DrawStretched(id, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3),
                          Arg_GetFloat(args, 4), Colour(args, 5), Arg_GetReal(args, 6));
}

GRAPHIC_BUILTIN(draw_surface_part, 7)
{
    // The two 1s stand where draw_surface_part_ext passes arguments 7 and 8, so the part is drawn
    // unscaled.
    Surface_DrawPart(Arg_GetInt32(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3),
                     Arg_GetFloat(args, 4), Arg_GetFloat(args, 5), Arg_GetFloat(args, 6), 1, 1, 0xFFFFFF,
                     Graphics_GetAlpha());
}

GRAPHIC_BUILTIN(draw_surface_part_ext, 11)
{
    Surface_DrawPart(Arg_GetInt32(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3),
                     Arg_GetFloat(args, 4), Arg_GetFloat(args, 5), Arg_GetFloat(args, 6), Arg_GetFloat(args, 7),
                     Arg_GetFloat(args, 8), Colour(args, 9), Arg_GetReal(args, 10));
}

GRAPHIC_BUILTIN(draw_surface_general, 15)
{
    int32_t id = 0;
    if (!ExistingSurface(args, &id)) return;
    // Arguments 10 to 13 are gathered in script order into an array that lives only for this call;
    // the alpha follows as argument 14.
    const uint32_t colours[4] = {Colour(args, 10), Colour(args, 11), Colour(args, 12), Colour(args, 13)};
    Surface_DrawGeneral(id, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3),
                        Arg_GetFloat(args, 4), Arg_GetFloat(args, 5), Arg_GetFloat(args, 6), Arg_GetFloat(args, 7),
                        Arg_GetFloat(args, 8), Arg_GetFloat(args, 9), colours, Arg_GetReal(args, 14));
}

GRAPHIC_BUILTIN(draw_surface_tiled, 3)
{
    int32_t id = 0;
    if (!ExistingSurface(args, &id)) return;
    Surface_DrawTiled(id, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), 1, 1, true, true, 0xFFFFFF,
                      Graphics_GetAlpha());
}

GRAPHIC_BUILTIN(draw_surface_tiled_ext, 7)
{
    int32_t id = 0;
    if (!ExistingSurface(args, &id)) return;
    Surface_DrawTiled(id, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4),
                      true, true, Colour(args, 5), Arg_GetReal(args, 6));
}

// ---- copies, pixels and saves ----

GRAPHIC_BUILTIN(surface_copy, 4)
{
    // The source is the last argument here, but argument 3 of 8 in surface_copy_part, where the
    // rectangle follows it.
    const int32_t source = Arg_GetInt32(args, 3);
    // The part is the whole source: a 64 by 32 surface gives {0, 0, 64, 32}.
    CopySurface(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), source,
                {0, 0, Surface_GetWidth(source), Surface_GetHeight(source)});
}

GRAPHIC_BUILTIN(surface_copy_part, 8)
{
    CopySurface(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                {Arg_GetInt32(args, 4), Arg_GetInt32(args, 5), Arg_GetInt32(args, 6), Arg_GetInt32(args, 7)});
}

GRAPHIC_BUILTIN(surface_getpixel, 3)
{
    uint32_t word = 0;
    // Drops the top byte, so a word of 0xFF112233 returns 0x112233; the ext form keeps it.
    if (SurfacePixel(args, &word)) ScriptValue_SetReal(result, word & 0xFFFFFF);
}

GRAPHIC_BUILTIN(surface_getpixel_ext, 3)
{
    uint32_t word = 0;
    // The word is unsigned, so 0xFF000000 is returned as 4278190080 and not as a negative number.
    if (SurfacePixel(args, &word)) ScriptValue_SetReal(result, word);
}

GRAPHIC_BUILTIN(draw_getpixel, 2) { ScriptValue_SetReal(result, ScreenPixel(args) & 0xFFFFFF); }

GRAPHIC_BUILTIN(draw_getpixel_ext, 2) { ScriptValue_SetReal(result, ScreenPixel(args)); }

GRAPHIC_BUILTIN(surface_save, 2)
{
    int32_t id = 0;
    if (!ExistingSurface(args, &id)) return;
    // Surface_Get can be dereferenced here because ExistingSurface has just confirmed the id.
    SaveSurfaceRect(id, Arg_GetString(args, 1), {0, 0, Surface_Get(id)->width, Surface_Get(id)->height});
}

GRAPHIC_BUILTIN(surface_save_part, 6)
{
    int32_t id = 0;
    if (!ExistingSurface(args, &id)) return;
    SaveSurfaceRect(id, Arg_GetString(args, 1),
                    {Arg_GetInt32(args, 2), Arg_GetInt32(args, 3), Arg_GetInt32(args, 4), Arg_GetInt32(args, 5)});
}

GRAPHIC_BUILTIN(screen_save, 1)
{
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ApplicationPosition(&x1, &y1, &x2, &y2);
    // The position comes as two corners and is turned into origin and size: (100, 50) to (740,
    // 530) gives 640 by 480 at (100, 50).
    SaveScreenRect(Arg_GetString(args, 0), {x1, y1, x2 - x1, y2 - y1});
}

GRAPHIC_BUILTIN(screen_save_part, 5)
{
    int32_t x = Arg_GetInt32(args, 1), y = Arg_GetInt32(args, 2), w = Arg_GetInt32(args, 3), h = Arg_GetInt32(args, 4);
    // The part left of the window is cut off: x = -10 with w = 100 becomes x = 0 with w = 90. The
    // width has to be adjusted first, while x still holds the negative offset; the same goes for y
    // and h.
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    int32_t clientWidth = 0, clientHeight = 0;
    ClientSize(&clientWidth, &clientHeight);
    // Cuts the right and bottom edges: in a client 640 wide, x = 600 with w = 100 leaves 40. A
    // start beyond the edge gives a negative size, which the test below turns into no save.
    w = std::min(w, clientWidth - x);
    h = std::min(h, clientHeight - y);
    if (w > 0 && h > 0) SaveScreenRect(Arg_GetString(args, 0), {x, y, w, h});
}

// A builtin defined above reaches scripts only through its row here, so a new one needs both the
// definition and the row.
const GraphicRow kSurfaceBuiltins[] = {
    GRAPHIC_ROW(surface_create),
    GRAPHIC_ROW(surface_create_special),
    GRAPHIC_ROW(surface_create_ext),
    GRAPHIC_ROW(surface_free),
    GRAPHIC_ROW(surface_resize),
    GRAPHIC_ROW(surface_exists),
    GRAPHIC_ROW(surface_get_width),
    GRAPHIC_ROW(surface_get_height),
    GRAPHIC_ROW(surface_get_texture),
    GRAPHIC_ROW(surface_get_target),
    GRAPHIC_ROW(surface_get_target_ext),
    GRAPHIC_ROW(surface_set_target),
    GRAPHIC_ROW(surface_set_target_ext),
    GRAPHIC_ROW(surface_reset_target),
    GRAPHIC_ROW(surface_depth_disable),
    GRAPHIC_ROW(surface_get_depth_disable),
    GRAPHIC_ROW(draw_surface),
    GRAPHIC_ROW(draw_surface_ext),
    GRAPHIC_ROW(draw_surface_stretched),
    GRAPHIC_ROW(draw_surface_stretched_ext),
    GRAPHIC_ROW(draw_surface_part),
    GRAPHIC_ROW(draw_surface_part_ext),
    GRAPHIC_ROW(draw_surface_general),
    GRAPHIC_ROW(draw_surface_tiled),
    GRAPHIC_ROW(draw_surface_tiled_ext),
    GRAPHIC_ROW(surface_copy),
    GRAPHIC_ROW(surface_copy_part),
    GRAPHIC_ROW(surface_getpixel_ext),
    GRAPHIC_ROW(surface_getpixel),
    GRAPHIC_ROW(draw_getpixel_ext),
    GRAPHIC_ROW(draw_getpixel),
    GRAPHIC_ROW(surface_save),
    GRAPHIC_ROW(surface_save_part),
    GRAPHIC_ROW(screen_save),
    GRAPHIC_ROW(screen_save_part),
};

} // namespace

// Adds the whole table in one call; the array has static storage, so its rows stay valid
// afterwards.
void Function_RegisterSurfaces() { Graphics_AddRows(kSurfaceBuiltins); }
