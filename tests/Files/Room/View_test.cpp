#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics/Graphics_WindowMapping.h"
#include "Files/Graphics/Matrix.h"
#include "Files/IO/Platform.h"
#include "Files/Room/Room.h"
#include "Files/Room/View.h"
#include "Files/Run/Run.h"
#include "Files/Runner/GameFile.h"
#include "support/RecordingDevice.h"

#include <gtest/gtest.h>

namespace {

class Views : public ::testing::Test {
protected:
    void SetUp() override
    {
        View_ResetGUI();
        View_InitPortRecords();
        Window(1920, 1080);
        g_ApplicationSurface = 3;
        g_ApplicationSurfaceWidth = 1920;
        g_ApplicationSurfaceHeight = 1080;
        Run_Room = &m_room;
    }
    void TearDown() override
    {
        Run_Room = nullptr;
        View_ResetGUI();
        View_InitPortRecords();
        g_GraphicsState = GraphicsState();
        Window(0, 0);
        g_ApplicationSurface = APPLICATION_SURFACE_NONE;
        g_ApplicationSurfaceWidth = g_ApplicationSurfaceHeight = -1;
        g_GameHeader.infoFlags = 0;
    }
    // The window as the runtime sees it: the swap chain's back buffer.
    static void Window(int32_t width, int32_t height)
    {
        Recording().backWidth = width;
        Recording().backHeight = height;
    }
    CRoom m_room;
};

TEST_F(Views, AFixedGuiSizeScalesOntoTheApplicationSurface)
{
    g_PlatformDisplay.guiWidth = 480;
    g_PlatformDisplay.guiHeight = 270;
    Matrix44 view, inverse;
    float xs, ys, xo, yo;
    Graphics_GetGUIMatrices(&view, &inverse, &xs, &ys, &xo, &yo);
    EXPECT_EQ(xs, 4);
    EXPECT_EQ(ys, 4);
    // GUI (0, 0) lands on the window's top-left: half the window left and up of centre.
    EXPECT_EQ(view.at(3, 0), -960);
    EXPECT_EQ(view.at(3, 1), -540);
    float gx, gy;
    Window_ToGuiCoords(1920, 1080, &gx, &gy);
    EXPECT_FLOAT_EQ(gx, 480);
    EXPECT_FLOAT_EQ(gy, 270);
    Window_ToGuiCoords(0, 0, &gx, &gy);
    EXPECT_FLOAT_EQ(gx, 0);
    EXPECT_FLOAT_EQ(gy, 0);
}

TEST_F(Views, ARoomWithOneSmallPortResizesTheDrawingAreaToAtLeastEight)
{
    m_room.m_viewsEnabled = true;
    m_room.m_views[0].visible = true;
    m_room.m_views[0].wport = m_room.m_views[0].hport = 4;
    Room_ResizeWindowToRoom();
    EXPECT_EQ(g_GraphicsState.width, 8);
    EXPECT_EQ(g_GraphicsState.height, 8);

    // Ports whose far edge lies past 32 bits end at the window's edge, not at a wrapped one.
    m_room.m_views[0].xport = m_room.m_views[0].wport = 2000000000;
    m_room.m_views[0].hport = 30;
    Room_ResizeWindowToRoom();
    EXPECT_EQ(g_GraphicsState.width, 1920);
    EXPECT_EQ(g_GraphicsState.height, 30);
    // A port larger than the window is drawn at the window's size.
    m_room.m_views[0].xport = 0;
    m_room.m_views[0].wport = 4000;
    m_room.m_views[0].hport = 2000;
    Room_ResizeWindowToRoom();
    EXPECT_EQ(g_GraphicsState.width, 1920);
    EXPECT_EQ(g_GraphicsState.height, 1080);
}

TEST_F(Views, PortScalesMapTheVisiblePortsOntoTheSurface)
{
    m_room.m_viewsEnabled = true;
    // Views enabled but none visible: no ports to scale by, so no division by nothing.
    View_UpdateAll();
    EXPECT_EQ(g_PortScaleX, 1);
    EXPECT_EQ(g_PortScaleY, 1);
    m_room.m_views[0] = RoomView{true, 0, 0, 320, 180, 0, 0, 480, 270};
    m_room.m_views[1] = RoomView{true, 0, 0, 320, 180, 480, 0, 480, 270};
    View_UpdateAll();
    EXPECT_EQ(g_PortScaleX, 2);
    EXPECT_EQ(g_PortScaleY, 4);
    EXPECT_TRUE(View_GetPortRecord(1)->inUse);
    EXPECT_EQ(View_GetPortRecord(1)->portX, 480);
    m_room.m_viewsEnabled = false;
    View_UpdateAll();
    EXPECT_FALSE(View_GetPortRecord(1)->inUse);
}

TEST_F(Views, ALegacyViewFollowsItsInstance)
{
    m_room.m_width = 1000;
    m_room.m_height = 1000;
    auto* target = new CInstance(300, 100, 100123, -1, false);
    Instance_AddToIdMap(target);
    m_room.m_viewsEnabled = true;
    RoomView& v = m_room.m_views[0];
    v = RoomView{true, 0, 0, 320, 240, 0, 0, 320, 240};
    v.object = target->m_id;
    v.hspeed = 5;
    View_UpdateAll();
    EXPECT_EQ(v.xview, 5);
    v.hspeed = -1;
    View_UpdateAll();
    EXPECT_EQ(v.xview, 12);
    Instance_RemoveFromIdMap(target);
    delete target;
}

TEST_F(Views, TheApplicationRectangleKeepsTheSurfaceAspect)
{
    Window(1000, 1000);
    g_ApplicationSurfaceWidth = 320;
    g_ApplicationSurfaceHeight = 180;
    g_GameHeader.infoFlags = GAME_INFO_KEEP_ASPECT;
    int32_t x1, y1, x2, y2;
    Window_GetApplicationPosition(&x1, &y1, &x2, &y2);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(y1, 218);
    EXPECT_EQ(x2, 1000);
    EXPECT_EQ(y2, 780);
    // With no views a point in the top bar lies above the room.
    m_room.m_width = 320;
    m_room.m_height = 180;
    int32_t rx = 0, ry = 0;
    Window_ToRoom(500, 100, &rx, &ry);
    EXPECT_LT(ry, 0);
    g_GameHeader.infoFlags = 0;
    Window_GetApplicationPosition(&x1, &y1, &x2, &y2);
    EXPECT_EQ(y1, 0);
    EXPECT_EQ(y2, 1000);
}

// A script may put a port anywhere: a point's offset from it out of the integers' reach is
// INT32_MIN, as the runtime converts every number out of reach.
TEST_F(Views, APortAtTheEndOfTheCoordinatesMapsWithoutWrapping)
{
    Window(640, 480);
    g_ApplicationSurfaceWidth = 640;
    g_ApplicationSurfaceHeight = 480;
    m_room.m_viewsEnabled = true;
    m_room.m_views[0] = RoomView{true, 0, 0, 200, 100, INT32_MIN, 0, 200, 100};
    View_UpdateAll();
    int32_t x = 0, y = 0;
    View_WindowToRoom(0, 140, 70, &x, &y);
    EXPECT_EQ(x, INT32_MIN);
}

TEST_F(Views, ARotatedViewMapsItsPortCentreToItsViewCentre)
{
    Window(640, 480);
    g_ApplicationSurfaceWidth = 640;
    g_ApplicationSurfaceHeight = 480;
    m_room.m_viewsEnabled = true;
    m_room.m_views[0] = RoomView{true, 100, 50, 200, 100, 40, 20, 200, 100, 90};
    View_UpdateAll();
    ASSERT_EQ(g_PortScaleX, 640.0f / 200);
    g_PortScaleX = g_PortScaleY = 1;
    int32_t x = 0, y = 0;
    View_WindowToRoom(0, 140, 70, &x, &y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 100);
    EXPECT_EQ(Window_GetViewAtPoint(140, 70), 0);
    EXPECT_EQ(Window_GetViewAtPoint(639, 479), -1);
    // Back through the same view: the view centre is the port centre.
    View_RoomToWindow(0, 200, 100, &x, &y);
    EXPECT_EQ(x, 140);
    EXPECT_EQ(y, 70);
}

} // namespace
