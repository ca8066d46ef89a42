// __view_get on the stand-in's start-up room, whose view 0 is enabled: every property
// against the camera and view builtins it stands for.
#include "game/GameFixture.h"

namespace {

using namespace game;

// Compares __view_get, called with a property number and a view, to the builtin that returns the
// same value. Properties 0 to 9 go through the view's camera, 10 to 16 ask the view itself, and
// the numbers tried on either side of that range give -1. The camera is given known values first,
// so that some results can also be checked against plain numbers.
class ViewGetTest : public GameFixture {};

TEST_F(ViewGetTest, EveryPropertyReadsItsBuiltin)
{
    const Value camera = CallNamed("view_get_camera", {0});
    ASSERT_GE(RealOf(camera), 0);
    // The x and y values differ in each pair, so that two swapped properties cannot pass.
    CallNamed("camera_set_view_pos", {camera, 160, 96});
    CallNamed("camera_set_view_border", {camera, 12, 34});
    CallNamed("camera_set_view_speed", {camera, 5, 6});

    // The position in the list is the property number, so the order matters.
    const char* cameraGetters[] = {"camera_get_view_x",        "camera_get_view_y",        "camera_get_view_width",
                                   "camera_get_view_height",   "camera_get_view_angle",    "camera_get_view_border_x",
                                   "camera_get_view_border_y", "camera_get_view_speed_x",  "camera_get_view_speed_y",
                                   "camera_get_view_target"};
    // These follow on from 10: property 15 is entry 5, view_get_camera.
    const char* viewGetters[] = {"view_get_visible", "view_get_xport",  "view_get_yport",     "view_get_wport",
                                 "view_get_hport",   "view_get_camera", "view_get_surface_id"};
    for (int32_t p = 0; p < 10; p++)
        EXPECT_EQ(RealOf(__view_get(p, 0)), RealOf(CallNamed(cameraGetters[p], {camera}))) << p;
    for (int32_t p = 10; p <= 16; p++)
        EXPECT_EQ(RealOf(__view_get(p, 0)), RealOf(CallNamed(viewGetters[p - 10], {0}))) << p;

    // Literal values, because the loops above would also pass if both sides returned the same
    // wrong number.
    EXPECT_EQ(RealOf(__view_get(0, 0)), 160);
    EXPECT_EQ(RealOf(__view_get(1, 0)), 96);
    EXPECT_EQ(RealOf(__view_get(6, 0)), 34);
    EXPECT_EQ(RealOf(__view_get(15, 0)), RealOf(camera));
    EXPECT_EQ(RealOf(__view_get(17, 0)), -1);
    EXPECT_EQ(RealOf(__view_get(-1, 0)), -1);
    EXPECT_EQ(RealOf(__view_get(0.000001, 0)), 160) << "the property compares within the tolerance";
}

// The box reads take the camera straight: views without a camera, out of range or at
// a fraction read as the builtins do.
TEST_F(ViewGetTest, TheBoxReadsMatchTheBuiltinsOnEveryView)
{
    CallNamed("camera_set_view_pos", {CallNamed("view_get_camera", {0}), 40, 70});
    // Leaves view 2 without a camera, so its reads must behave like a builtin given camera -1.
    CallNamed("view_set_camera", {2, -1});
    const char* boxGetters[] = {"camera_get_view_x", "camera_get_view_y", "camera_get_view_width",
                                "camera_get_view_height"};
    // The expected side passes the same number through view_get_camera, so how 0.7 or -0.5 picks a
    // view is settled by the builtins and not repeated here.
    for (double view : {0.0, 0.7, 2.0, 3.0, 9.0, -1.0, -0.5})
        for (int32_t p = 0; p < 4; p++)
            EXPECT_EQ(RealOf(__view_get(p, view)),
                      RealOf(CallNamed(boxGetters[p], {CallNamed("view_get_camera", {view})})))
                << p << " on view " << view;
    EXPECT_EQ(RealOf(__view_get(1, 0)), 70);
    EXPECT_EQ(RealOf(__view_get(1, 2)), -1);
}

} // namespace
