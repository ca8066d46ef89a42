// The view pass before drawing, the GUI space and fitting the drawing area to a room.
#include "Files/Room/View.h"

#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics/Graphics_WindowMapping.h"
#include "Files/Graphics/Matrix.h"
#include "Files/IO/Platform.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/Camera.h"
#include "Files/Room/Room.h"
#include "Files/Run/Run.h"
#include "Files/Runner/GameFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Prepares the views and the GUI space that a frame's drawing relies on. View_UpdateAll moves the
// visible views, records their ports and works out g_PortScaleX and g_PortScaleY, which fit the
// area the ports span to the application surface. Graphics_BeginGUI sets the viewport and
// projection, then Graphics_SetupGUIView takes the view matrix and the cull area from
// Graphics_GetGUIMatrices. Both halves read the application surface's cached size, so that must be
// settled first. Room_ResizeWindowToRoom stands apart and sizes the drawing area from the room or
// its ports.
float g_PortScaleX = 1;
float g_PortScaleY = 1;
bool g_GUIPass = false;

namespace {

void FollowLegacy(RoomView& view, const CRoom& room)
{
    CInstance* instance = Camera_FindTarget(view.object);
    if (!instance) return;
    if (instance->m_instanceFlags & INSTANCE_BBOX_DIRTY) instance->ComputeBoundingBox(true);
    // The target's position is floored, so an instance at 100.7 is followed as if it stood at 100.
    const float ix = std::floor(instance->m_x), iy = std::floor(instance->m_y);
    view.xview = Camera_FollowAxis(view.xview, view.wview, float(view.hborder), float(view.hspeed), ix, room.m_width);
    view.yview = Camera_FollowAxis(view.yview, view.hview, float(view.vborder), float(view.vspeed), iy, room.m_height);
}

} // namespace

void View_UpdateAll()
{
    CRoom* room = Run_Room;
    if (!room || !room->m_viewsEnabled) {
        for (int32_t n = 0; n < kRoomViewCount; n++) View_ClearPortRecord(n);
        return;
    }
    for (int32_t n = 0; n < kRoomViewCount; n++) {
        RoomView& view = room->m_views[n];
        if (!view.visible) continue;
        if (g_Version2) {
            g_ViewCurrent = n;
            if (CCamera* camera = g_CameraManager.GetCamera(view.cameraId)) camera->Update();
            g_ViewCurrent = 0;
        } else if (view.object >= 0) {
            FollowLegacy(view, *room);
        }
    }
    // Tells the first visible port, which sets the bounds outright. Merging it with the starting
    // zeros would stretch the span back to 0 when every port begins at x 100.
    bool any = false;
    // Ports come from scripts: their far edges are summed in 64 bits.
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    for (int32_t n = 0; n < kRoomViewCount; n++) {
        View_ClearPortRecord(n);
        const RoomView& v = room->m_views[n];
        if (!v.visible) continue;
        View_RecordPort(n, float(v.xport), float(v.yport), float(v.wport), float(v.hport), v.xview, v.yview, v.wview,
                        v.hview, v.angle, v.surfaceId, v.cameraId);
        const int64_t x = v.xport, y = v.yport, farX = x + v.wport, farY = y + v.hport;
        left = any ? std::min(left, x) : x;
        top = any ? std::min(top, y) : y;
        right = any ? std::max(right, farX) : farX;
        bottom = any ? std::max(bottom, farY) : farY;
        any = true;
    }
    // With no visible view, or ports of no extent, the ports are not scaled.
    g_PortScaleX = any && right > left ? float(g_ApplicationSurfaceWidth) / float(right - left) : 1.0f;
    // Two ports 240 high at y 0 and 240 span 480, so a surface 960 high gives a scale of 2;
    // DrawViews multiplies the ports by it.
    g_PortScaleY = any && bottom > top ? float(g_ApplicationSurfaceHeight) / float(bottom - top) : 1.0f;
}

void View_ResetGUI()
{
    PlatformDisplayState& d = g_PlatformDisplay;
    // -1 leaves the GUI size unset. Graphics_GetGUIMatrices takes 0 and up as a chosen size, so 0
    // would not bring the default back.
    d.guiWidth = d.guiHeight = -1;
    d.guiMaximise = false;
    d.guiXOffset = d.guiYOffset = PLATFORM_GUI_OFFSET_UNSET;
    d.guiXScale = d.guiYScale = 1.0f;
    g_PortScaleX = g_PortScaleY = 1.0f;
}

void Graphics_GetGUIMatrices(Matrix44* view, Matrix44* inverse, float* xScale, float* yScale, float* xOffset,
                             float* yOffset)
{
    const PlatformDisplayState& d = g_PlatformDisplay;
    const bool surface = g_ApplicationSurface != APPLICATION_SURFACE_NONE;
    int32_t w, h;
    Window_GetBackBufferSize(&w, &h);
    const float gw = float(d.guiWidth >= 0 ? d.guiWidth : surface ? g_ApplicationSurfaceWidth : w);
    const float gh = float(d.guiHeight >= 0 ? d.guiHeight : surface ? g_ApplicationSurfaceHeight : h);
    int32_t x1, y1, x2, y2;
    Window_GetApplicationPosition(&x1, &y1, &x2, &y2);
    float xs, ys, xo, yo;
    if (d.guiMaximise) {
        xo = -std::floor(w * 0.5f) + (d.guiXOffset != PLATFORM_GUI_OFFSET_UNSET ? d.guiXOffset : 0);
        yo = -std::floor(h * 0.5f) + (d.guiYOffset != PLATFORM_GUI_OFFSET_UNSET ? d.guiYOffset : 0);
        // A scale of 0 becomes 1, since the inverse and the cull area divide by it.
        xs = d.guiXScale != 0 ? d.guiXScale : 1.0f;
        ys = d.guiYScale != 0 ? d.guiYScale : 1.0f;
    } else {
        // A window or GUI of no size (minimised, not made yet) maps one to one.
        xs = x2 > x1 && gw > 0 ? float(x2 - x1) / gw : 1.0f;
        ys = y2 > y1 && gh > 0 ? float(y2 - y1) / gh : 1.0f;
        // With the application rectangle from 160 to 1120 in a window 1280 wide and a GUI 480
        // wide, xs is 2 and xo is -480: GUI x 0 lands 480 left of the centre, at window x 160.
        xo = -std::floor((x2 - x1) * 0.5f);
        yo = -std::floor((y2 - y1) * 0.5f);
    }
    Matrix_SetIdentity(view);
    Matrix_SetIdentity(inverse);
    view->at(0, 0) *= xs;
    view->at(1, 1) *= ys;
    view->at(3, 0) += xo;
    view->at(3, 1) += yo;
    view->at(3, 2) += 16000;
    inverse->at(0, 0) *= 1 / xs;
    inverse->at(1, 1) *= 1 / ys;
    // Window coordinates start at the corner while the view space is centred, hence the added half
    // size. In the example above, window x 160 gives 160 / 2 - (640 - 480) / 2 = 0.
    inverse->at(3, 0) -= (w * 0.5f + xo) / xs;
    inverse->at(3, 1) -= (h * 0.5f + yo) / ys;
    inverse->at(3, 2) -= 1;
    *xScale = xs;
    *yScale = ys;
    *xOffset = xo;
    *yOffset = yo;
}

void Graphics_SetupGUIView()
{
    Matrix44 view, inverse;
    float xs, ys, xo, yo;
    Graphics_GetGUIMatrices(&view, &inverse, &xs, &ys, &xo, &yo);
    Graphics_SetMatrix(MATRIX_VIEW, view);
    GraphicsState& g = g_GraphicsState;
    int32_t width, height;
    Window_GetBackBufferSize(&width, &height);
    const float w = float(width), h = float(height);
    // Turns the window's edges back into GUI units, rounded outwards so that nothing partly
    // visible is culled. A width of 1280, scale 2 and offset -640 give 0 to 640.
    g.cullLeft = std::floor((-w * 0.5f - xo) / xs);
    g.cullRight = std::ceil((w * 0.5f - xo) / xs);
    g.cullTop = std::floor((-h * 0.5f - yo) / ys);
    g.cullBottom = std::ceil((h * 0.5f - yo) / ys);
    Graphics_InvalidateCullRect();
}

void Graphics_BeginGUI()
{
    int32_t width, height;
    Window_GetBackBufferSize(&width, &height);
    Graphics_SetViewport(0, 0, width, height);
    Matrix44 projection;
    Matrix_BuildOrthographic(&projection, float(width), -(g_GraphicsState.yDirection * float(height)), 1, 32000);
    Graphics_SetMatrix(MATRIX_PROJECTION, projection);
    Graphics_SetupGUIView();
}

void Graphics_GUIViewChanged()
{
    // Outside the GUI passes the view matrix belongs to another pass, and the next
    // Graphics_BeginGUI picks the new settings up. Viewport and projection do not depend on those
    // settings, so only the view is rebuilt.
    if (g_GUIPass) Graphics_SetupGUIView();
}

void Room_ResizeWindowToRoom()
{
    const CRoom* room = Run_Room;
    if (!room) return;
    int32_t width = room->m_width, height = room->m_height;
    if (room->m_viewsEnabled) {
        // A port's far edge may lie past what 32 bits hold: it saturates.
        int64_t right = 8, bottom = 8;
        for (const RoomView& v : room->m_views) {
            if (!v.visible) continue;
            right = std::max(right, int64_t(v.xport) + v.wport);
            bottom = std::max(bottom, int64_t(v.yport) + v.hport);
        }
        width = int32_t(std::min<int64_t>(right, INT32_MAX));
        height = int32_t(std::min<int64_t>(bottom, INT32_MAX));
    }
    int32_t windowWidth, windowHeight;
    Window_GetBackBufferSize(&windowWidth, &windowHeight);
    // The drawing area never exceeds the back buffer: ports reaching 1600 in a window 1280 wide
    // give 1280.
    width = std::min(width, windowWidth);
    height = std::min(height, windowHeight);
    if (width == Window_GetWindowedWidth() && height == Window_GetWindowedHeight()) return;
    Graphics_SetDrawingSize(width, height);
}
