#include "Files/Base/SaveStep.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Object/Instance.h"
#include "Files/Room/Camera.h"
#include "Files/Room/Room.h"
#include "Platform/MemoryManager.h"
#include "support/BuiltinFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

class Cameras : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        g_CameraManager.Clear();
        Function_RegisterCameras();
        m_room.m_width = 1000;
        m_room.m_height = 1000;
        Run_Room = &m_room;
    }
    void TearDown() override
    {
        Run_Room = nullptr;
        for (CInstance* i : m_instances) {
            Instance_RemoveFromIdMap(i);
            delete i;
        }
        Camera_Shutdown();
        g_GraphicsState = GraphicsState();
        BuiltinFixture::TearDown();
    }

    CInstance* Target(float x, float y)
    {
        auto* i = new CInstance(x, y, 100000 + int32_t(m_instances.size()), -1, false);
        Instance_AddToIdMap(i);
        m_instances.push_back(i);
        return i;
    }

    CCamera* Camera(float x, float width, float border, float speed, int32_t target)
    {
        CCamera* c = g_CameraManager.AddCamera();
        c->m_x = x;
        c->m_width = width;
        c->m_height = 240;
        c->m_borderX = border;
        c->m_borderY = 32;
        c->m_speedX = speed;
        c->m_speedY = -1;
        c->m_target = target;
        return c;
    }

    CRoom m_room;
    std::vector<CInstance*> m_instances;
};

TEST_F(Cameras, FollowKeepsTheTargetInsideTheBorderWithinTheRoomAndSpeed)
{
    struct Case {
        const char* what;
        float x, width, border, speed, targetX;
        int32_t roomWidth;
        float expected;
    } const cases[] = {
        {"pushed by the right border", 0, 320, 32, -1, 300, 1000, 12},
        {"limited by the speed", 0, 320, 32, 5, 300, 1000, 5},
        {"frozen by speed 0", 0, 320, 32, 0, 300, 1000, 0},
        {"centred when the borders meet", 0, 200, 120, -1, 300.7f, 1000, 200},
        {"wider than the room", 0, 320, 32, -1, 50, 100, -220},
        {"inside the borders", 40, 320, 32, -1, 200, 1000, 40},
    };
    for (const Case& c : cases) {
        m_room.m_width = c.roomWidth;
        CCamera* camera = Camera(c.x, c.width, c.border, c.speed, Target(c.targetX, 100)->m_id);
        camera->Update();
        EXPECT_FLOAT_EQ(camera->m_x, c.expected) << c.what;
        EXPECT_FLOAT_EQ(camera->m_y, 0) << c.what;
        EXPECT_FALSE(camera->IsViewDirty()) << c.what;
    }
}

TEST_F(Cameras, AGoneTargetLeavesTheCameraButAPendingRebuildRuns)
{
    CInstance* target = Target(300, 100);
    target->m_instanceFlags |= INSTANCE_DEACTIVATED;
    CCamera* camera = Camera(0, 320, 32, -1, target->m_id);
    camera->m_rebuild = true;
    camera->Update();
    EXPECT_FLOAT_EQ(camera->m_x, 0);
    EXPECT_FALSE(camera->IsViewDirty());
    EXPECT_FLOAT_EQ(camera->m_view.at(3, 0), -160); // built at the centre (160, 120)
}

TEST_F(Cameras, ApplyHandsTheViewAreaToTheGraphicsState)
{
    // The area's angle is read back from the matrices, measured the other way round: a
    // camera turned by 90 degrees shows an area at 270 (the same cull bounds).
    for (auto [angle, area] : {std::pair{0.0f, 0.0f}, {90.0f, 270.0f}}) {
        CCamera* camera = g_CameraManager.AddCamera();
        camera->m_x = 10;
        camera->m_y = 20;
        camera->m_width = 320;
        camera->m_height = 240;
        camera->m_angle = angle;
        camera->m_rebuild = true;
        camera->Apply();
        const GraphicsState& g = g_GraphicsState;
        EXPECT_NEAR(g.viewX, 10, 1e-3) << angle;
        EXPECT_NEAR(g.viewY, 20, 1e-3) << angle;
        EXPECT_NEAR(g.viewWidth, 320, 1e-3) << angle;
        EXPECT_NEAR(g.viewHeight, 240, 1e-3) << angle;
        EXPECT_NEAR(g.viewAngle, area, 1e-2) << angle;
    }
}

TEST_F(Cameras, LoadedCamerasAreNeverReusedOrSwept)
{
    for (int i = 0; i < 3; i++) g_CameraManager.AddCamera();
    g_CameraManager.ProtectLoaded();
    g_CameraManager.DestroyCamera(1);
    CCamera* clone = g_CameraManager.CloneCamera(0);
    ASSERT_NE(clone, nullptr);
    EXPECT_GE(clone->m_id, 2) << "slot 1 lies below the protected start";
    EXPECT_TRUE(clone->m_temporary);
    CCamera* kept = g_CameraManager.CloneCamera(2);
    kept->m_keep = true;
    const int32_t cloneId = clone->m_id, keptId = kept->m_id;
    g_CameraManager.SetActiveCamera(cloneId);
    g_CameraManager.EndRoom();
    EXPECT_EQ(g_CameraManager.GetCamera(cloneId), nullptr);
    EXPECT_EQ(g_CameraManager.GetActiveCamera(), nullptr);
    EXPECT_NE(g_CameraManager.GetCamera(keptId), nullptr);
    EXPECT_NE(g_CameraManager.GetCamera(0), nullptr);
    EXPECT_NE(g_CameraManager.GetCamera(2), nullptr);
    EXPECT_EQ(g_CameraManager.GetCamera(-1), nullptr);
}

TEST_F(Cameras, ASavedGameReplacesCamerasById)
{
    for (float x : {1.0f, 2.0f, 3.0f}) g_CameraManager.AddCamera()->m_x = x;
    IBuffer saved(16, buffer_grow, 1);
    g_CameraManager.WriteToBuffer(&saved);
    g_CameraManager.GetCamera(1)->m_x = 50;
    const int32_t later = g_CameraManager.AddCamera()->m_id;
    saved.Seek(0, 0);
    SaveStep commit = g_CameraManager.ReadFromBuffer(&saved);
    ASSERT_TRUE(commit);
    commit();
    for (int32_t id : {0, 1, 2}) {
        ASSERT_NE(g_CameraManager.GetCamera(id), nullptr) << id;
        EXPECT_FLOAT_EQ(g_CameraManager.GetCamera(id)->m_x, float(id + 1));
    }
    EXPECT_EQ(g_CameraManager.GetCamera(later), nullptr);
}

TEST_F(Cameras, ADamagedRecordIsRefusedAndChangesNothing)
{
    g_CameraManager.AddCamera()->m_x = 7;
    IBuffer good(16, buffer_grow, 1);
    g_CameraManager.WriteToBuffer(&good);
    struct Case {
        const char* what;
        int32_t capacity, id;
        int32_t cut; // bytes taken off the end
    } const cases[] = {
        {"an id past the slots", 1, 1, 0},
        {"a negative id", 1, -1, 0},
        {"more slots than the bytes hold", 100000, 0, 0},
        {"a camera cut short", 1, 0, 8},
    };
    for (const Case& c : cases) {
        IBuffer bad(16, buffer_grow, 1);
        ScriptValue v{};
        for (int32_t word : {c.capacity, 1, c.id}) {
            ScriptValue_SetReal(&v, word);
            bad.Write(buffer_s32, &v);
        }
        // The rest of a camera record from the good one: past its capacity, presence and id.
        for (int32_t at = 12; at < good.m_usedSize - c.cut; at++) {
            ScriptValue_SetReal(&v, good.m_data[at]);
            bad.Write(buffer_u8, &v);
        }
        // Read from a buffer of exactly the written bytes, as a saved file is.
        void* bytes = Memory_Alloc(uint32_t(bad.m_usedSize), __FILE__, __LINE__, false);
        std::memcpy(bytes, bad.m_data, size_t(bad.m_usedSize));
        IBuffer exact(bytes, bad.m_usedSize, buffer_fixed, 1, true);
        EXPECT_FALSE(g_CameraManager.ReadFromBuffer(&exact)) << c.what;
        ASSERT_NE(g_CameraManager.GetCamera(0), nullptr) << c.what;
        EXPECT_FLOAT_EQ(g_CameraManager.GetCamera(0)->m_x, 7) << c.what;
    }
}

TEST_F(Cameras, CreateViewDefaultsAndMatrixBuiltins)
{
    const double id = CallReal("camera_create_view", {Real(0), Real(0), Real(320), Real(240)});
    EXPECT_EQ(CallReal("camera_get_view_angle", {Real(id)}), 0);
    EXPECT_EQ(CallReal("camera_get_view_target", {Real(id)}), -1);
    EXPECT_EQ(CallReal("camera_get_view_speed_x", {Real(id)}), -1);
    EXPECT_EQ(CallReal("camera_get_view_border_y", {Real(id)}), 0);

    // A missing camera gives -1, not an array.
    EXPECT_EQ(CallReal("camera_get_view_mat", {Real(99)}), -1);

    // The view matrix follows a moved camera.
    Call("camera_set_view_pos", {Real(id), Real(100), Real(0)});
    std::vector<double> view = ArrayReals(Call("camera_get_view_mat", {Real(id)}));
    ASSERT_EQ(view.size(), 16u);
    EXPECT_FLOAT_EQ(float(view[12]), -260); // centre x 260

    // 15 entries are refused and the camera keeps its matrix.
    Call("camera_set_view_mat", {Real(id), RowOf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 5, 5})});
    EXPECT_TRUE(TakeReport("camera_set_view_mat() - must be 16 entries in array"));
    EXPECT_EQ(ArrayReals(Call("camera_get_view_mat", {Real(id)})), view);
    Call("camera_set_proj_mat", {Real(id), Real(3)});
    EXPECT_TRUE(TakeReport("camera_set_proj_mat() - array invalid (has it been created properly?)"));

    Call("camera_set_default", {Real(id)});
    Call("camera_set_default", {Real(99)});
    EXPECT_EQ(CallReal("camera_get_default"), id);
    Call("camera_get_view_x");
    const CountedString* shown = Error_GetLast();
    ASSERT_TRUE(shown && shown->text);
    EXPECT_STREQ(shown->text, "camera_get_view_x() - wrong number of arguments");
}

TEST_F(Cameras, TheSameAreaTwiceCopiesTheCachedSnapshot)
{
    CameraCache_Clear();
    g_DefaultCameraId = g_CameraManager.AddCamera()->m_id;
    Camera_SetDefaultViewArea(0, 0, 64, 32, 0);
    CCamera* camera = g_CameraManager.GetActiveCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(CameraCache_Find(0, 0, 64, 32, 0), nullptr);
    EXPECT_NE(CameraCache_Find(0.000001f, 0, 64, 32, 0), nullptr);
    EXPECT_EQ(CameraCache_Find(0, 0, 64, 33, 0), nullptr);
    camera->m_view.at(3, 0) = 1234; // the snapshot's matrices win over the camera's
    Camera_SetDefaultViewArea(0, 0, 64, 32, 0);
    EXPECT_FLOAT_EQ(camera->m_view.at(3, 0), -32);
}

} // namespace
