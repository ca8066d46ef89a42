// One frame on screen: the application surface, the Pre-Draw pass, each visible view
// drawn through its camera or view area, the Post-Draw pass, the application surface
// copied into the window keeping its aspect, the GUI passes and the cursor sprite.
#include "Files/Run/Run_Draw.h"

#include "Files/Code/Conversion.h"
#include "Files/Debug/Error.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics/Graphics_WindowMapping.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/Surface.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics_API/WinMetro/StateManager.h"
#include "Files/IO/IO.h"
#include "Files/IO/Platform.h"
#include "Files/Room/Camera.h"
#include "Files/Room/Room.h"
#include "Files/Room/RoomDraw.h"
#include "Files/Room/View.h"
#include "Files/Run/Run.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sprite/Sprite.h"

#include <cmath>

namespace {

// Draws a frame in a fixed sequence led by Graphics_DrawScreen. PrepareApplicationSurface settles
// the surface and its cached size first, because View_UpdateAll scales the ports by that size. The
// views, or the whole room when they are off, are drawn into that surface or straight to the
// window; then the target is popped, and Post-Draw, the stretched copy, the GUI passes and the
// cursor follow in the window. The port scales, the 3D mode and g_ViewCurrent are globals that
// carry over between passes, so moving a pass changes what later ones see.
enum : int32_t {
    EVENT_DRAW_TYPE = 8,
    DRAW_GUI = 64,
    DRAW_GUI_BEGIN = 74,
    DRAW_GUI_END = 75,
    DRAW_PRE = 76,
    DRAW_POST = 77,
};

// The application surface made, recreated or resized as the frame needs it, or freed.
void PrepareApplicationSurface(int32_t width, int32_t height)
{
    PlatformDisplayState& d = g_PlatformDisplay;
    if (!d.appSurfaceEnabled) {
        // The cached size follows the window while the surface is off, since the port scales and
        // the viewport without views are computed from it.
        g_ApplicationSurfaceWidth = width;
        g_ApplicationSurfaceHeight = height;
        if (Surface_Exists(g_ApplicationSurface)) Surface_Free(g_ApplicationSurface, true);
        g_ApplicationSurface = APPLICATION_SURFACE_NONE;
        g_ApplicationSurfaceInUse = false;
        return;
    }
    if (!g_ApplicationSurfaceInUse) {
        d.appSurfaceRestoreWidth = g_ApplicationSurfaceWidth;
        d.appSurfaceRestoreHeight = g_ApplicationSurfaceHeight;
    }
    if (g_ApplicationSurfaceWidth <= 0 || g_ApplicationSurfaceHeight <= 0) {
        g_ApplicationSurfaceWidth = width;
        g_ApplicationSurfaceHeight = height;
    }
    if (g_ApplicationSurface < 0 || !Surface_Exists(g_ApplicationSurface)) {
        const int32_t w = g_ApplicationSurfaceWidth, h = g_ApplicationSurfaceHeight;
        g_ApplicationSurface = Surface_Create(w, h, -1);
        if (g_ApplicationSurface >= 0) {
            g_ApplicationSurfaceWidth = w;
            g_ApplicationSurfaceHeight = h;
        }
    }
    if (g_ApplicationSurfaceResizePending) {
        // Cleared before the attempt, so a resize that fails is dropped instead of repeated each
        // frame, and the cached size stays as it was.
        g_ApplicationSurfaceResizePending = false;
        if (Surface_Resize(g_ApplicationSurface, g_ApplicationSurfaceRequestWidth, g_ApplicationSurfaceRequestHeight)) {
            g_ApplicationSurfaceWidth = g_ApplicationSurfaceRequestWidth;
            g_ApplicationSurfaceHeight = g_ApplicationSurfaceRequestHeight;
        }
    }
    g_ApplicationSurfaceInUse = true;
}

// The view area over (0, 0, width, height): through the default camera with cameras.
void SetPlainViewArea(float width, float height)
{
    if (g_Version2) Camera_SetDefaultViewArea(0, 0, width, height, 0);
    else Graphics_SetViewArea(0, 0, width, height, 0);
}

void DrawViews(CRoom& room)
{
    if (room.m_clearBeforeViews) Graphics_Clear(Window_GetClearColour());
    for (int32_t n = 0; n < kRoomViewCount; n++) {
        g_ViewCurrent = n;
        const RoomView& view = room.m_views[n];
        if (!view.visible) continue;
        // Saved here and put back after the view, so a draw that changes the scales cannot alter
        // the next view's port.
        const float scaleX = g_PortScaleX, scaleY = g_PortScaleY;
        const bool intoSurface = view.surfaceId != -1 && Surface_Exists(view.surfaceId);
        if (intoSurface) {
            // Primitives still batched belong to the previous target and must reach it before the
            // switch.
            Graphics_FlushBatch();
            if (g_Version2) g_CameraManager.SetActiveCamera(view.cameraId);
            Direct_surface_set_target(view.surfaceId);
            // A view with its own surface fills all of it; its port and the port scales play no
            // part.
            Graphics_SetViewport(0, 0, Surface_GetWidth(view.surfaceId), Surface_GetHeight(view.surfaceId));
        } else {
            auto scaled = [](int32_t port, float scale) { return Real_TruncInt32(float(port) * scale); };
            Graphics_SetViewport(scaled(view.xport, scaleX), scaled(view.yport, scaleY), scaled(view.wport, scaleX),
                                 scaled(view.hport, scaleY));
        }
        if (g_Version2) {
            if (CCamera* camera = g_CameraManager.SetActiveCamera(view.cameraId)) {
                // The script runs before Apply, so what it changes on the camera counts for this
                // view's drawing.
                camera->RunBeginScript();
                camera->Apply();
            }
        } else {
            Graphics_SetViewArea(view.xview, view.yview, view.wview, view.hview, view.angle);
        }
        Room_DrawView(Graphics_CurrentViewRect());
        // Popped before the end script, which therefore runs with the outer target set and not the
        // view's surface.
        if (intoSurface) Direct_surface_reset_target();
        g_PortScaleX = scaleX;
        g_PortScaleY = scaleY;
        if (g_Version2) {
            // Asked for afresh, because the drawing may have switched cameras or left none since
            // the pointer above was taken.
            if (CCamera* camera = g_CameraManager.GetActiveCamera()) camera->RunEndScript();
            g_CameraManager.SetActiveCamera(-1);
        }
    }
    Graphics_FlushBatch();
}

void DrawCursor(int32_t width, int32_t height)
{
    CSprite* sprite = Sprite_Get(g_CursorSprite);
    if (!sprite) return;
    Matrix44 view;
    Matrix_SetIdentity(&view);
    // Replaces the GUI's scaled view with plain window pixels measured from the top left: in a
    // window 1280 wide, x 0 becomes -640. The projection is not rebuilt here, so this must follow
    // Graphics_BeginGUI.
    view.at(3, 0) = -float(width) * 0.5f;
    view.at(3, 1) = -float(height) * 0.5f;
    view.at(3, 2) = 16000;
    Graphics_SetMatrix(MATRIX_VIEW, view);
    const bool noCull = g_GraphicsState.noCull;
    // The cull area still describes GUI units, which need not match these pixels and could cut the
    // cursor away.
    g_GraphicsState.noCull = true;
    sprite->DrawExt(float(g_StepCounter), float(IO_GetMouseX(0)), float(IO_GetMouseY(0)), 1, 1, 0, 0xFFFFFF, 1);
    g_GraphicsState.noCull = noCull;
}

} // namespace

void Graphics_DrawApplicationSurface(int32_t surface, float x, float y, float width, float height, bool keepAspect,
                                     bool setStates)
{
    Graphics_FlushBatch();
    const CSurface* record = Surface_Get(surface);
    if (!record || !Texture_GetNative(record->texture)) return;
    // With blending and the tests off, the copy replaces what is there whatever its alpha. These
    // writes go straight to the state manager, which is why ForceApply puts the tracked states
    // back at the end.
    if (setStates) {
        for (int32_t state : {RS_CULLMODE, RS_ZTESTENABLE, RS_LIGHTING, RS_FOGENABLE, RS_ALPHABLENDENABLE,
                              RS_ALPHATESTENABLE, RS_STENCILENABLE})
            StateManagerM_SetRenderState(state, 0);
    }
    float left = 0, top = 0, right = width, bottom = height;
    const float sw = float(Surface_GetWidth(surface)), sh = float(Surface_GetHeight(surface));
    if (keepAspect && sw > 0 && sh > 0) {
        const float aspect = sw / sh;
        // A 1920 by 1080 surface in 1280 by 1024: width / aspect is 720, so the picture is 720
        // high with bars of 152 above and below. In 2560 by 1080 the other branch gives a width of
        // 1920 and bars of 320 at the sides. Equal aspects take neither branch and fill the area.
        if (height > width / aspect) {
            const float scaled = sh / sw * width;
            top = (height - scaled) * 0.5f;
            bottom = top + scaled;
        } else if (width / aspect > height) {
            const float scaled = height * aspect;
            left = (width - scaled) * 0.5f;
            right = left + scaled;
        }
    }
    Surface_DrawStretched(surface, x + left, y + top, right - left, bottom - top, 0xFFFFFF, 1.0);
    Graphics_FlushBatch();
    if (setStates) g_GPUState.ForceApply();
}

void Graphics_DrawScreen()
{
    GraphicsState& g = g_GraphicsState;
    int32_t width, height;
    Window_GetBackBufferSize(&width, &height);
    CRoom* room = Run_Room;
    PrepareApplicationSurface(width, height);

    bool mode3D = g.mode3D;
    if (g_Version2) Graphics_Set3DMode(false);
    Graphics_SetViewport(0, 0, width, height);
    SetPlainViewArea(float(width), float(height));
    g_PortScaleX = g_PortScaleY = 1;
    // The window is cleared by request only when the application surface is in use. Pre-Draw has
    // the first chance; if it reports no clear, clearAfterViews makes up for it once the window is
    // the target again, just before Post-Draw.
    const bool clearRequest = room && room->m_clearDisplayBuffer && g_ApplicationSurfaceInUse;
    const ViewRect whole = Graphics_CurrentViewRect();
    const bool cleared = Room_PerformDrawEventWithClear(whole, EVENT_DRAW_TYPE, DRAW_PRE, clearRequest);
    const bool clearAfterViews = clearRequest && !cleared;
    if (g_Version2) Graphics_Set3DMode(mode3D);

    // True only if the target was really set, so the reset below stays paired with it; on failure
    // the drawing goes on to the current target.
    const bool appTarget = g_ApplicationSurfaceInUse && Direct_surface_set_target(g_ApplicationSurface);
    View_UpdateAll();
    if (!room || !room->m_layersHead) {
        if (room) room->SortTilesByDepth();
    }
    if (room && room->m_viewsEnabled) {
        DrawViews(*room);
    } else {
        g_ViewCurrent = 0;
        Graphics_FlushBatch();
        Graphics_SetViewport(0, 0, g_ApplicationSurfaceWidth, g_ApplicationSurfaceHeight);
        // Without views the whole room is stretched over the surface: a room 640 wide on a surface
        // 1280 wide is drawn at twice its width.
        const float roomWidth = room ? float(room->m_width) : float(width);
        const float roomHeight = room ? float(room->m_height) : float(height);
        SetPlainViewArea(roomWidth, roomHeight);
        Room_DrawView(Graphics_CurrentViewRect());
    }
    if (appTarget) Direct_surface_reset_target();

    mode3D = g.mode3D;
    Graphics_Set3DMode(false);
    Graphics_SetViewport(0, 0, width, height);
    SetPlainViewArea(float(width), float(height));
    const float scaleX = g_PortScaleX, scaleY = g_PortScaleY;
    g_PortScaleX = g_PortScaleY = 1;
    if (clearAfterViews) Graphics_Clear(Window_GetClearColour());
    Room_PerformDrawEvent(Graphics_CurrentViewRect(), EVENT_DRAW_TYPE, DRAW_POST);

    // The application surface was popped above, so any depth left comes from an unmatched set
    // during the passes. This path gives up the copy and the GUI for this frame.
    if (Surface_StackDepth() != 0) {
        Error_Show("Unbalanced surface stack. You MUST use surface_reset_target() for each set.", false);
        // The next frame starts from an empty stack, so it has its GUI again.
        while (Surface_StackDepth() != 0)
            if (!Direct_surface_reset_target()) break;
        Graphics_Set3DMode(mode3D);
        g_ViewCurrent = 0;
        return;
    }
    g_PortScaleX = scaleX;
    g_PortScaleY = scaleY;
    if (g_Version2) Graphics_SetDepth(0);
    if (g_PlatformDisplay.appSurfaceDrawn && g_ApplicationSurfaceInUse)
        Graphics_DrawApplicationSurface(g_ApplicationSurface, 0, 0, float(width), float(height),
                                        g_GameHeader.infoFlags & GAME_INFO_KEEP_ASPECT, true);
    Graphics_Set3DMode(mode3D);
    Graphics_Set3DMode(false);
    if (!g_Version2) Graphics_SetDepth(0);

    const bool perspective = g.perspective;
    // Set during the GUI events alone, so a GUI size changed in a handler takes effect at once
    // through Graphics_GUIViewChanged. The cursor comes after it, with a view matrix of its own.
    g_GUIPass = true;
    Graphics_BeginGUI();
    const ViewRect gui = Graphics_CurrentViewRect();
    Room_PerformDrawEvent(gui, EVENT_DRAW_TYPE, DRAW_GUI_BEGIN);
    Room_PerformDrawEvent(gui, EVENT_DRAW_TYPE, DRAW_GUI);
    Room_PerformDrawEvent(gui, EVENT_DRAW_TYPE, DRAW_GUI_END);
    g_GUIPass = false;
    DrawCursor(width, height);
    Graphics_Set3DMode(mode3D);
    g_ViewCurrent = 0;
    g.perspective = perspective;
}
