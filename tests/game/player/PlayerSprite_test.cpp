// The player's pose each step: dead, asleep and waking, standing, at an edge, running,
// spinning with its wall-kick pose, cheering, shooting and the air frames by speed.
#include "game/player/PlayerFixture.h"

namespace {

using namespace game;

class PlayerSpriteTest : public PlayerFixture {
protected:
    // The poses compete, so the flags that select one are cleared here and each test turns on just
    // the one it wants. An onEdge of -1 stands for no edge.
    void SetUp() override
    {
        PlayerFixture::SetUp();
        global.death = 0;
        global.spinJumping = 0;
        global.yayJumping = 0;
        global.dLeft = 0;
        global.dRight = 0;
        global.anyInput = 0;
        global.noControl = 0;
        self.napping = 0;
        self.airborneShot = 0;
        self.onEdge = -1;
    }
};

TEST_F(PlayerSpriteTest, OnTheGroundByTheSpeedAndTheEdge)
{
    // The border between standing and running lies above a speed of 0.000001 and at or below
    // 0.0001, so a tiny leftover speed still counts as standing. The edge pose is tried at speed 0
    // only.
    const struct {
        double xsp, onEdge, sprite, speed;
    } cases[] = {{1, -1, 27, 0.3}, {0.0001, -1, 27, 0.3}, {0, 1, 15, 0.25}, {0, -1, 31, 0.1}, {0.000001, -1, 31, 0.1}};
    for (const auto& c : cases) {
        PlacePlayer(240, 100, c.xsp, 0, true);
        self.onEdge = c.onEdge;
        playerSpriteControl();
        EXPECT_EQ(RealOf(sprite_index), c.sprite) << c.xsp << ", " << c.onEdge;
        EXPECT_NEAR(RealOf(image_speed), c.speed, 1e-7);
    }
    // Entering the run starts it at its first frame; staying keeps the frame.
    PlacePlayer(240, 100, 1, 0, true);
    // Sprite 31 is the standing pose. The first call changes it to 27 and must drop frame 2; the
    // second finds 27 already set and must leave frame 2 alone, or the run would stick on its
    // first frame.
    sprite_index = 31;
    image_index = 2;
    playerSpriteControl();
    EXPECT_EQ(RealOf(image_index), 0);
    image_index = 2;
    playerSpriteControl();
    EXPECT_EQ(RealOf(image_index), 2);
}

TEST_F(PlayerSpriteTest, TheAirFrameFollowsTheVerticalSpeed)
{
    // The steps are uneven: -1.5 and -0.5 share frame 1, while -2 is still frame 0 and 0 is
    // already frame 2. A plain floor of the speed would not give this table. Both ends are
    // clamped, so 6 shows the same frame as 2.
    const struct {
        double ysp, frame;
    } cases[] = {{-5, 0}, {-4, 0}, {-3.5, 0}, {-2, 0}, {-1.5, 1}, {-0.5, 1}, {0, 2},
                 {0.9, 2}, {1, 3},  {1.9, 3},   {2, 4},  {6, 4}};
    for (const auto& c : cases) {
        PlacePlayer(240, 100, 0, c.ysp);
        playerSpriteControl();
        EXPECT_EQ(RealOf(sprite_index), 37);
        // The animation has to stand still, or it would move on from the frame that the speed
        // picked.
        EXPECT_EQ(RealOf(image_speed), 0);
        EXPECT_EQ(RealOf(image_index), c.frame) << c.ysp;
    }
}

TEST_F(PlayerSpriteTest, ASpinShowsTheWallKickPoseOnlyForTheHeldSidesWall)
{
    // One wall serves all cases and is moved to the right side (247) or the left side (217) of the
    // player at 240.
    const int32_t wall = Put(TestObjects::Get().wall, 247, 92);
    // Holding left needs the wall on the right and turns the pose to -1; holding right needs it on
    // the left. With both held and the wall on the left the plain spin shows, so left is the side
    // that counts.
    const struct {
        bool left, right;
        double wallX;
        double sprite, xscale;
    } cases[] = {{true, false, 247, 20, -1}, {false, true, 217, 20, 1}, {true, true, 217, 1, 1},
                 {false, true, 247, 1, 1},   {false, false, 247, 1, 1}};
    for (const auto& c : cases) {
        of.x(wall) = c.wallX;
        PlacePlayer(240, 100, 0, -1);
        // A wall-kick case leaves the scale at -1, so it is put back before the next case.
        image_xscale = 1;
        global.spinJumping = 1;
        global.dLeft = c.left;
        global.dRight = c.right;
        playerSpriteControl();
        EXPECT_EQ(RealOf(sprite_index), c.sprite) << c.left << c.right << " wall at " << c.wallX;
        EXPECT_EQ(RealOf(image_xscale), c.xscale);
        if (c.sprite == 1) {
            EXPECT_NEAR(RealOf(image_speed), 0.3, 1e-7);
        }
    }
}

TEST_F(PlayerSpriteTest, TheCheerHoldsItsLastFrameAndTheShotPoseHoldsPastFrameThree)
{
    PlacePlayer(240, 100, 0, 1);
    global.yayJumping = 1;
    playerSpriteControl();
    EXPECT_EQ(RealOf(sprite_index), 10);
    EXPECT_EQ(RealOf(image_index), 0);
    EXPECT_NEAR(RealOf(image_speed), 0.5, 1e-7);
    // The first call has already set sprite 10, so image_number is the frame count of the cheer.
    // Setting the last frame before that call would use the count of another sprite.
    image_index = RealOf(image_number) - 1;
    playerSpriteControl();
    EXPECT_EQ(RealOf(image_speed), 0);
    EXPECT_EQ(RealOf(image_index), RealOf(image_number) - 1);

    // The cheer is switched off so that the shot pose is the only one asked for.
    global.yayJumping = 0;
    self.airborneShot = 1;
    // The hold begins strictly past 3: frame 3.0 still runs at 0.25, and 3.5 stops.
    for (double frame : {3.0, 3.5}) {
        image_index = frame;
        playerSpriteControl();
        EXPECT_EQ(RealOf(sprite_index), 3);
        EXPECT_NEAR(RealOf(image_speed), frame <= 3 ? 0.25 : 0, 1e-7) << frame;
    }
}

TEST_F(PlayerSpriteTest, TheDeadBodySlidesThenLies)
{
    global.death = 1;
    // A speed of 1 goes on sliding, while 0.4 is cut to 0 even in the air. The lying frame 1 also
    // needs ground underfoot and deathani at 0, as the last two cases show by missing one each.
    const struct {
        double xsp;
        bool standing;
        double deathani, xspAfter, frame;
    } cases[] = {{1, true, 0, 1, 0}, {0.4, true, 0, 0, 1}, {0.4, false, 0, 0, 0}, {0.4, true, 1, 0, 0}};
    for (const auto& c : cases) {
        PlacePlayer(240, 100, c.xsp, 0, c.standing);
        self.deathani = c.deathani;
        playerSpriteControl();
        EXPECT_EQ(RealOf(sprite_index), 0);
        EXPECT_EQ(RealOf(image_speed), 0);
        EXPECT_EQ(RealOf(self.xsp), c.xspAfter) << c.xsp;
        EXPECT_EQ(RealOf(image_index), c.frame) << c.xsp << " " << c.standing << " " << c.deathani;
    }
}

TEST_F(PlayerSpriteTest, ASleeperWakesOnInputUnlessControlIsTaken)
{
    // The nap's place, (200, 120), differs from the (240, 100) given to PlacePlayer below, so the
    // position checks prove that the sleeper is put back where the nap began.
    self.napping = 1;
    self.napSprite = 15;
    self.napImgSp = 0.1;
    self.napXscale = -1;
    self.napx = 200;
    self.napy = 120;
    // Input wakes the sleeper unless noControl is set. Waking in the air is silent; waking on the
    // ground plays one landing sound and makes one puff of dust.
    const struct {
        double anyInput, noControl;
        bool standing;
        double napping;
        size_t sounds;
    } cases[] = {{0, 0, true, 1, 0}, {1, 1, true, 1, 0}, {1, 0, false, 0, 0}, {1, 0, true, 0, 1}};
    for (const auto& c : cases) {
        PlacePlayer(240, 100, 0, 0, c.standing);
        // Earlier cases may have woken the player, so the nap starts again each time.
        self.napping = 1;
        global.anyInput = c.anyInput;
        global.noControl = c.noControl;
        ClearCalls();
        // Dust from earlier cases may still exist, so only the increase is compared.
        const int32_t dust = Count(objJumpSmallerFx);
        playerSpriteControl();
        // The step that wakes the player still shows the nap's sprite, side and place, so these
        // checks hold for every case.
        EXPECT_EQ(RealOf(sprite_index), 15);
        EXPECT_EQ(RealOf(image_xscale), -1);
        EXPECT_EQ(RealOf(self.xx), 200);
        EXPECT_EQ(RealOf(self.yy), 120);
        EXPECT_EQ(RealOf(self.napping), c.napping) << c.anyInput << c.noControl << c.standing;
        EXPECT_EQ(g_soundLandCalls.size(), c.sounds);
        EXPECT_EQ(size_t(Count(objJumpSmallerFx) - dust), c.sounds) << "dust with the sound";
    }
    ExpectNoError();
}

} // namespace
