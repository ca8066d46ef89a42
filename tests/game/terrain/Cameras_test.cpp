// The cameras on the stand-in: the main camera that the player makes, in room 11 (480
// pixels wide, nothing but the player), with the player held still where the test puts
// it, so that its frame hands the camera the position the test chose; the layout cameras
// and the markers.
#include "game/player/PlayerFixture.h"

#include <algorithm>

namespace {

using namespace game;

// Drives the cameras by placing the player and running single steps. In a step the main camera
// takes its target, `camPointx` and `camPointy`, from the player's place, eases `xx` and `yy`
// towards it, and shows the result in whole pixels as `x` and `y`. `Hold` therefore comes before
// `Step`, and `SetCamera` before both when a test needs a known start. The camera's id is kept in
// `camera` and has to be looked up again after each change of room.
class CameraTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        StartGame(GameWithControllerKeys, TestObjects::Get().path);
        ASSERT_NE(caller, nullptr);
        EnterRoom(room11);
        FindCamera();
        Hold(240, 1000);
        // The camera's first step still leads by its initial 16 pixels.
        Step();
    }
    void FindCamera()
    {
        const std::vector<int32_t> cameras = harness->Instances("camMain");
        ASSERT_EQ(cameras.size(), 1u);
        camera = cameras[0];
        EXPECT_EQ(RealOf(self.myCam), camera) << "the player keeps its camera";
    }
    // The player stands at (px, py) facing `facing` and does not move; its frame copies the
    // place into the globals that the cameras read.
    void Hold(double px, double py, double facing = 1)
    {
        // The unqualified variables below belong to the current instance, so the player must be
        // made current before they are written.
        kit::g_Self = player;
        self.goalStop = 1;
        PlacePlayer(px, py);
        image_xscale = facing;
    }
    // The camera at (cx, cy) with its target there too.
    void SetCamera(double cx, double cy)
    {
        // Position and target are both written, so no easing is left over from an earlier step.
        of.xx(camera) = cx;
        of.yy(camera) = cy;
        of.camPointx(camera) = cx;
        of.camPointy(camera) = cy;
    }
    // An id of -1, the default, means the main camera; the layout cameras are read by passing
    // theirs.
    double Cam(kit::Value (*read)(int32_t), int32_t id = -1) const { return RealOf(read(id < 0 ? camera : id)); }

    int32_t camera = -1;
};

// A macro because the variable is picked by name. The lambda captures nothing, so it converts to
// the plain function pointer that `Cam` takes.
#define CAM(variable) [](int32_t id) { return kit::Value(of.variable(id)); }

TEST_F(CameraTest, EasesAFifthOfTheWayDownAndATenthAcross)
{
    // A wider room than the stand-in's lets the target leave the well's middle.
    of.roomw(camera) = 800;
    SetCamera(240, 500);
    Hold(400, 1000);
    Step();
    EXPECT_EQ(Cam(CAM(camPointx)), 400) << "no look-ahead before the first sideways move";
    EXPECT_EQ(Cam(CAM(camPointy)), 1024) << "24 below the player";
    EXPECT_DOUBLE_EQ(Cam(CAM(xx)), 240 + (400 - 240) / 10.0);
    EXPECT_DOUBLE_EQ(Cam(CAM(yy)), 500 + (1024 - 500) / 5.0);
    EXPECT_EQ(Cam(CAM(x)), 256);
    // The eased height is 500 + 524 / 5 = 604.8, shown as 605.
    EXPECT_EQ(Cam(CAM(y)), 605);
    ExpectNoError();
}

TEST_F(CameraTest, LooksAheadOnlyAfterTheFirstSidewaysMove)
{
    of.roomw(camera) = 800;
    SetCamera(400, 1024);
    Hold(400, 1000, -1);
    Step();
    EXPECT_EQ(Cam(CAM(camPointx)), 400) << "facing left, still centred";
    EXPECT_EQ(Cam(CAM(xAhead)), 0);
    self.xsp = 2;
    Step();
    EXPECT_EQ(Cam(CAM(centered)), 0);
    EXPECT_EQ(Cam(CAM(xAhead)), 16);
    // The target is the player plus or minus 16, held between 240 and 800 - 240 = 560: 250 - 16 =
    // 234 becomes 240, and 550 + 16 = 566 becomes 560. The order matters, since the last row
    // expects the 560 left by the row before it.
    const struct {
        double px, facing, target;
    } cases[] = {{400, -1, 384}, {400, 1, 416}, {250, -1, 240}, {550, 1, 560}, {160, 1, 560}};
    for (const auto& c : cases) {
        Hold(c.px, 1000, c.facing);
        Step();
        EXPECT_EQ(Cam(CAM(camPointx)), c.target) << c.px << " facing " << c.facing
                                                 << " (at 160 exactly the target stays)";
        EXPECT_EQ(Cam(CAM(xAhead)), 16) << "the look-ahead stays";
    }
    ExpectNoError();
}

TEST_F(CameraTest, NeverRisesAbove142AndStopsAtTheLowerLimit)
{
    SetCamera(240, 150);
    Hold(240, 0);
    Step();
    EXPECT_EQ(Cam(CAM(camPointy)), 24);
    // Easing alone would give 150 + (24 - 150) / 5 = 124.8, which is above the upper stop.
    EXPECT_EQ(Cam(CAM(yy)), 142) << "not 124.8";
    EXPECT_EQ(Cam(CAM(y)), 142);

    // The player at 5076 asks for 5100, and one step from 5050 reaches 5060. A limit of -1 or 0 is
    // no limit. At 5000 both target and position are held at once, without easing.
    const struct {
        double roomEnd, target, yy;
    } cases[] = {{-1, 5100, 5060}, {0, 5100, 5060}, {5000, 5000, 5000}, {5200, 5100, 5060}};
    for (const auto& c : cases) {
        SetCamera(240, 5050);
        of.roomEnd(camera) = c.roomEnd;
        Hold(240, 5076);
        Step();
        EXPECT_EQ(Cam(CAM(camPointy)), c.target) << "limit " << c.roomEnd;
        EXPECT_DOUBLE_EQ(Cam(CAM(yy)), c.yy) << "limit " << c.roomEnd;
    }
    ExpectNoError();
}

TEST_F(CameraTest, JumpsIntoASideRoomsLockAndBackOntoThePlayer)
{
    const int32_t marker = Put(sideCamLocker, 40, 2008);
    EXPECT_EQ(RealOf(of.x(marker)), 80) << "the side room's resting point";
    // Both flags start set, so that entering the side room can be seen to clear them.
    global.achNoSideroom = 1;
    global.easter = 1;
    SetCamera(240, 2014);
    Hold(100, 1990);
    Step();
    EXPECT_EQ(Cam(CAM(x)), 80) << "over the side room in one step";
    EXPECT_EQ(Cam(CAM(y)), 2008) << "at the marker's height at once";
    EXPECT_EQ(Cam(CAM(sideLocked)), 1);
    EXPECT_EQ(RealOf(global.achNoSideroom), 0);
    EXPECT_EQ(RealOf(global.easter), 0);
    Hold(100, 1900);
    Step();
    EXPECT_EQ(Cam(CAM(y)), 2008) << "held at the side room's height";

    Hold(240, 2100);
    // Leaving the lock may take one or two steps; the loop accepts either.
    for (int step = 0; step < 2 && Cam(CAM(sideLocked)) != 0; step++) Step();
    EXPECT_EQ(Cam(CAM(sideLocked)), 0);
    EXPECT_EQ(Cam(CAM(x)), 240);
    EXPECT_EQ(Cam(CAM(y)), 2124) << "straight back onto the player";
    Step();
    EXPECT_EQ(Cam(CAM(y)), 2124);
    ExpectNoError();
}

TEST_F(CameraTest, AFocusPointTakesTheTargetAndTheDeadPlayerLeavesIt)
{
    Put(TestObjects::Get().locker, 300, 1200);
    Hold(300, 1200);
    Step();
    // The point is used as it is: no 24 pixels are added to the height, and x is not drawn back to
    // the room's middle at 240.
    EXPECT_EQ(Cam(CAM(camPointx)), 300);
    EXPECT_EQ(Cam(CAM(camPointy)), 1200);
    EXPECT_EQ(Cam(CAM(camSlowdownX)), 15);

    Hold(240, 3000);
    Step();
    EXPECT_EQ(Cam(CAM(camPointy)), 3024);
    global.death = 1;
    Hold(200, 6000);
    const double yy = Cam(CAM(yy));
    Step();
    EXPECT_EQ(Cam(CAM(camPointy)), 3024) << "the target stays after death";
    EXPECT_EQ(Cam(CAM(camPointx)), 240);
    EXPECT_DOUBLE_EQ(Cam(CAM(yy)), yy + (3024 - yy) / 5) << "but the camera still eases";
    global.death = 0;
}

TEST_F(CameraTest, ShakesWithinTheAmplitudeUntilItsAlarm)
{
    // The camera rests on its target, 24 below the held player, so each offset measured in the
    // loop is the shake alone.
    SetCamera(240, 1024);
    of.camShake(camera) = 1;
    of.camShakeAmt(camera) = 3;
    double lowX = 0, highX = 0, lowY = 0, highY = 0;
    for (int step = 0; step < 200; step++) {
        Step();
        const double dx = Cam(CAM(x)) - 240, dy = Cam(CAM(y)) - 1024;
        lowX = std::min(lowX, dx), highX = std::max(highX, dx);
        lowY = std::min(lowY, dy), highY = std::max(highY, dy);
        EXPECT_EQ(Cam(CAM(yy)), 1024) << "the shake leaves the eased position alone";
    }
    // The bounds must be reached as well as kept: `camShake` is the sideways amplitude and
    // `camShakeAmt` the vertical one.
    EXPECT_EQ(lowX, -1);
    EXPECT_EQ(highX, 1);
    EXPECT_EQ(lowY, -3);
    EXPECT_EQ(highY, 3);

    of.alarm(camera)[0] = 1;
    Step();
    EXPECT_EQ(Cam(CAM(camShake)), 0);
    EXPECT_EQ(Cam(CAM(camShakeAmt)), 0);
    EXPECT_EQ(Cam(CAM(x)), 240);
    EXPECT_EQ(Cam(CAM(y)), 1024);
}

TEST_F(CameraTest, TheEndingPansUpFreezesThePlayerAndPansBack)
{
    SetCamera(240, 1024);
    Hold(200, 1000);
    of.endingCamera(camera) = 1;
    // The offset moves half a pixel a step, -199 to -199.5 to -200. The target is computed before
    // the move, so the second step uses 1000 - 199.5 = 800.5.
    of.daop(camera) = -199;
    Step(2);
    EXPECT_EQ(Cam(CAM(daop)), -200);
    EXPECT_EQ(RealOf(global.noControl), 0);
    EXPECT_EQ(Cam(CAM(camPointy)), 800.5) << "the target follows the offset of the step before";
    // Only a step that begins at -200 takes the control away and moves the player from 200 to the
    // middle at 240.
    Step();
    EXPECT_EQ(RealOf(global.noControl), 1);
    EXPECT_EQ(Cam(CAM(creditSpawn)), 1);
    EXPECT_EQ(RealOf(self.xx), 240);

    // Back by half a pixel per step at 60 steps a second, by the step's real time.
    of.endingCamera(camera) = 2;
    of.daop(camera) = 23.75;
    Step();
    EXPECT_DOUBLE_EQ(Cam(CAM(daop)), 23.75 + 0.5 * (60 * RealOf(delta_time) / 1000000));
    EXPECT_EQ(Cam(CAM(endingCamera)), 2);
    // At 1/60 second the step before ends just past 24 but stays in mode 2; the mode ends in a
    // step that starts from 24.
    of.daop(camera) = 24;
    Step();
    EXPECT_EQ(Cam(CAM(daop)), 24);
    EXPECT_EQ(Cam(CAM(endingCamera)), 3);
    EXPECT_EQ(RealOf(global.noControl), 0);
}

// During the ending the camera keeps its place while its variables go on.
TEST_F(CameraTest, TheEndingHoldsTheView)
{
    SetCamera(240, 1024);
    Step();
    global.ending = 1;
    Hold(240, 2000);
    Step();
    EXPECT_GT(Cam(CAM(yy)), 1024);
    EXPECT_EQ(Cam(CAM(y)), 1024);
    global.ending = 0;
}

TEST_F(CameraTest, TheRoomDecidesTheModeAndTheOffset)
{
    const struct {
        int32_t room;
        double freeCam, daop;
    } cases[] = {{rmMenu, 1, -32}, {rmGroundGrave, 1, -32}, {rmDebug, 1, 24}, {rmBossFrog, 1, 24}, {room11, 0, 24}};
    for (const auto& c : cases) {
        EnterRoom(c.room);
        // Entering a room brings a new camera, so the old id must not be used.
        FindCamera();
        EXPECT_EQ(Cam(CAM(freeCam)), c.freeCam) << "room " << c.room;
        EXPECT_EQ(Cam(CAM(daop)), c.daop) << "room " << c.room;
    }
    // Free, the target keeps 80 pixels from the room's sides.
    EnterRoom(rmMenu);
    FindCamera();
    Hold(10, 200);
    Step();
    EXPECT_EQ(Cam(CAM(camPointx)), 80);
    // The offset `daop` is added to the player's height: 200 - 32 = 168.
    EXPECT_EQ(Cam(CAM(camPointy)), 168);
    ExpectNoError();
}

TEST_F(CameraTest, TheMarkersPlaceThemselvesAndLimitTheCamera)
{
    const struct {
        double placed, rests;
    } sides[] = {{40, 80}, {440, 400}, {200, 200}};
    for (const auto& s : sides) EXPECT_EQ(RealOf(of.x(Put(sideCamLocker, s.placed, 500))), s.rests) << s.placed;
    const int32_t locker = Put(camLocker, 120, 340);
    EXPECT_EQ(RealOf(of.pointerx(locker)), 120);
    EXPECT_EQ(RealOf(of.pointery(locker)), 340);
    Put(roomEndSetter, 240, 3000);
    // The setter writes the limit into the main camera, 176 pixels above its own place.
    EXPECT_EQ(Cam(CAM(roomEnd)), 2824);
    ExpectNoError();
}

// The layout cameras: where they start, and the target they keep.
TEST_F(CameraTest, LayoutCamerasStartByTheRoom)
{
    const int32_t placed = Put(objCam_n, 100, 300), menu = Put(camMenu, 100, 300);
    EXPECT_EQ(Cam(CAM(x), placed), 100);
    EXPECT_EQ(Cam(CAM(yy), placed), 300);
    EXPECT_EQ(Cam(CAM(freeCam), placed), 0);
    EXPECT_EQ(Cam(CAM(camSlowdownX), placed), 1);
    EXPECT_EQ(Cam(CAM(x), menu), 240) << "on the player";
    // The player stands at 1000, but the free camera's height stops at 464.
    EXPECT_EQ(Cam(CAM(y), menu), 464);
    EXPECT_EQ(Cam(CAM(freeCam), menu), 1);
    EXPECT_EQ(Cam(CAM(camSlowdownX), menu), 10);

    EnterRoom(rmMenu);
    const int32_t surface = Put(objCam_n, 40, 40);
    EXPECT_EQ(Cam(CAM(x), surface), RealOf(of.x(playerId)));
    EXPECT_EQ(Cam(CAM(y), surface), 464);
    EXPECT_EQ(Cam(CAM(freeCam), surface), 1);
    EXPECT_EQ(Cam(CAM(camSlowdownX), surface), 10);
    ExpectNoError();
}

TEST_F(CameraTest, LayoutCamerasClampFreeAndLatchTheHeightRightOfTheEdge)
{
    const int32_t menu = Put(camMenu, 0, 0), placed = Put(objCam_n, 240, 300);
    const struct {
        double py, target;
    } free[] = {{100, 160}, {600, 464}, {300, 300}};
    // In free mode the target height is held between 160 and 464.
    for (const auto& f : free) {
        Hold(240, f.py);
        Step();
        EXPECT_EQ(Cam(CAM(camPointy), menu), f.target) << f.py;
    }

    const struct {
        double px, py, memorized, targetX, targetY;
    } walk[] = {{150, 500, 0, 80, 500}, {170, 520, 520, 240, 416}, {200, 900, 520, 240, 416}, {150, 950, 0, 80, 950}};
    // The rows build on each other. Left of the edge, between 150 and 170, the target is 80 across
    // and the player's own height. On crossing to the right the height 520 is remembered and the
    // target stays at 520 - 104 = 416, even with the player at 900. Going back left clears the
    // memory.
    for (const auto& w : walk) {
        Hold(w.px, w.py);
        Step();
        EXPECT_EQ(Cam(CAM(memorizey), placed), w.memorized) << w.px << ", " << w.py;
        EXPECT_EQ(Cam(CAM(camPointx), placed), w.targetX) << w.px << ", " << w.py;
        EXPECT_EQ(Cam(CAM(camPointy), placed), w.targetY) << w.px << ", " << w.py;
    }
    // Outside free mode the target lies 48 pixels lower; reached at once while the camera
    // crosses to the left, then a fifth of the way.
    EXPECT_EQ(Cam(CAM(yy), placed), 998);
    Hold(150, 1100);
    Step();
    // The target is 1100 + 48 = 1148, so a fifth of the 150 pixels left gives 1028.
    EXPECT_DOUBLE_EQ(Cam(CAM(yy), placed), 998 + (1148 - 998) / 5.0);
    ExpectNoError();
}

#undef CAM

} // namespace
