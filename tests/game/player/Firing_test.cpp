// The gun-boots firing in the well room: a trigger shot and what it spends, makes and
// sets; each gun's bullets and pattern; the burst's delayed shots and the empty gun's
// clicks over real frames; the low-charge pitch; and the ending's climb and fade.
#include "game/player/PlayerFixture.h"

#include <algorithm>
#include <string>

namespace {

using namespace game;

// Tests of a single shot call the firing script directly, with the player as self, and look at
// what that one call made and set. Tests of timing hold the button over real frames and note the
// frames in which something happened. The gun is chosen with bStatUpdate before either.
class FiringTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        // The shots fly down an empty well: the builder goes before it lays the level,
        // whose blocks would land the player and recharge the gun.
        WITH(objBuilder) instance_destroy();
        global.ending = 0;
        global.pugLasersight = 0;
        // Picks the boot: -1 is the left one at x 239, the next shot comes from the right one at
        // 241, and 0 is the middle at 240.
        self.shootLeg = -1;
        // Falling at 3, so a recoil that ends the fall shows as a change even where the resulting
        // speed is 0.
        PlacePlayer(240, 100, 0, 3);
        ClearCalls();
    }

    // The instances of the object that are not in `before`.
    std::vector<int32_t> Made(const char* object, const std::vector<int32_t>& before) const
    {
        std::vector<int32_t> made;
        for (int32_t id : harness->Instances(object))
            if (std::find(before.begin(), before.end(), id) == before.end()) made.push_back(id);
        return made;
    }

    // One trigger shot of gun `type`; the bullets it made, in the order made.
    std::vector<int32_t> Shoot(int32_t type)
    {
        bStatUpdate(type, 0);
        const std::vector<int32_t> before = harness->Instances("bulletRanged"), lasers = harness->Instances("bulletLaser");
        scrPlayerShootN();
        std::vector<int32_t> made = Made("bulletRanged", before);
        for (int32_t id : Made("bulletLaser", lasers)) made.push_back(id);
        return made;
    }

    // Frames with the button held in the air; the frames (from 0) in which bullets appeared.
    std::vector<int> HoldInTheAir(int frames)
    {
        // Clears the lock and the delay, so that neither holds back the first shot.
        self.jumpShootLock = 0;
        self.shotDelay = 0;
        harness->KeyDown(vk_space);
        std::vector<int> firing;
        int32_t bullets = Count(bulletRanged);
        for (int frame = 0; frame < frames; frame++) {
            Step();
            if (Count(bulletRanged) != bullets) firing.push_back(frame);
            bullets = Count(bulletRanged);
        }
        return firing;
    }
};

TEST_F(FiringTest, ATriggerShotSpendsItsCostAndSetsItsTimers)
{
    // Taken before the shot, so that only the casing it throws is counted.
    const std::vector<int32_t> casings = harness->Instances("bulletCasing");
    const std::vector<int32_t> bullets = Shoot(0);
    ASSERT_EQ(bullets.size(), 1u);
    EXPECT_EQ(RealOf(of.x(bullets[0])), 239) << "from the left boot first";
    EXPECT_EQ(RealOf(of.y(bullets[0])), 104);
    EXPECT_EQ(RealOf(of.bDir(bullets[0])), 270);
    // The flash sits 8 below the bullet, at 104 + 8 = 112, and on the same boot.
    EXPECT_EQ(g_scrEffectSpawnCalls, (std::vector<std::vector<double>>{{239, 112, 603, 0.5, 270, -60000}}));
    EXPECT_EQ(Made("bulletCasing", casings).size(), 1u);
    EXPECT_EQ(RealOf(global.stammo), 7);
    // The same 7 steps that a held machine gun shows between its shots.
    EXPECT_EQ(RealOf(game::alarm[2]), 7);
    EXPECT_EQ(RealOf(self.shotDelay), 1);
    EXPECT_EQ(RealOf(self.nonAuto), 0);
    EXPECT_EQ(RealOf(global.pFired), 1);
    EXPECT_EQ(RealOf(global.achNoShot), 0);
    EXPECT_EQ(RealOf(self.ysp), 0) << "the recoil stops the fall";
    EXPECT_EQ(RealOf(self.shakeAmt), 2);
    EXPECT_EQ(RealOf(self.shakeDur), 3);
    EXPECT_EQ(FirstArguments(g_soundPlayOLCalls), std::vector<double>{18});

    EXPECT_EQ(RealOf(of.x(Shoot(0)[0])), 241) << "then the right one";
    self.shootLeg = 0;
    EXPECT_EQ(RealOf(of.x(Shoot(0)[0])), 240) << "LASER SIGHT's middle";
    ExpectNoError();
}

TEST_F(FiringTest, EachGunsBulletsAndPattern)
{
    // Gun 1 fires eight times from alternating boots. Gun 3 fans out 14 degrees to each side of
    // 270, and gun 4 adds a bullet 5 to each side and 2 higher. Gun 5 is a burst, of which only
    // the first bullet exists without frames.
    const struct {
        int32_t type;
        const char* bullets; // x,y@dir of each, in the order made
        double recoil;
    } cases[] = {
        {0, "239,104@270", 0},
        {1, "239,104@270 241,104@270 239,104@270 241,104@270 239,104@270 241,104@270 239,104@270 241,104@270", -1.4},
        {2, "239,104@270", -1},
        {3, "239,104@270 239,104@284 239,104@256", -0.3},
        {4, "239,104@270 244,102@270 234,102@270", -0.5},
        {5, "239,104@270", 0},
        {6, "239,104@270", 0},
    };
    for (const auto& c : cases) {
        // Charge, boot and fall start afresh for each gun; otherwise the shot before would decide
        // the first boot and the charge left.
        global.stammo = 8;
        self.shootLeg = -1;
        self.ysp = 3;
        ClearCalls();
        std::string seen;
        for (int32_t id : Shoot(c.type)) {
            seen += (seen.empty() ? "" : " ") + std::to_string(int(RealOf(of.x(id)))) + "," +
                    std::to_string(int(RealOf(of.y(id)))) + "@" + std::to_string(int(RealOf(of.bDir(id))));
        }
        EXPECT_EQ(seen, c.bullets) << "gun " << c.type;
        EXPECT_EQ(RealOf(self.ysp), c.recoil) << "gun " << c.type;
        // Flashes go by emission, not by bullet: gun 1 has eight, while the three bullets of gun 3
        // share one.
        EXPECT_EQ(g_scrEffectSpawnCalls.size(), c.type == 1 ? 8u : 1u) << "a muzzle flash per emission";
    }
    ExpectNoError();
}

TEST_F(FiringTest, LaserSightTakesTheSpreadOfTheLastBulletOfTheFirstEmission)
{
    global.pugLasersight = 1;
    // `straight` is the index of the one bullet without spread. Guns 3 and 4 make three bullets at
    // once, so it is the last, index 2; gun 1 makes one at a time, so it is index 0 and the other
    // seven keep their spread.
    const struct {
        int32_t type;
        size_t straight;
    } cases[] = {{0, 0}, {3, 2}, {4, 2}, {1, 0}};
    for (const auto& c : cases) {
        const std::vector<int32_t> bullets = Shoot(c.type);
        for (size_t n = 0; n < bullets.size(); n++)
            EXPECT_EQ(RealOf(of.bdirRand(bullets[n])), n == c.straight ? 0 : RealOf(global.pBulAccuracy))
                << "gun " << c.type << ", bullet " << n;
    }
}

TEST_F(FiringTest, AShotCostingMoreThanIsLeftStillFiresAndEmptiesTheGun)
{
    global.stammo = 1;
    const int32_t smoke = Count(fxSmoke);
    EXPECT_EQ(Shoot(1).size(), 8u);
    // The charge stops at 0 and does not go negative, though the shot cost more than the 1 that
    // was left.
    EXPECT_EQ(RealOf(global.stammo), 0);
    EXPECT_EQ(g_scrRisingTextCalls.size(), 1u);
    EXPECT_EQ(FirstArguments(g_soundPlayCalls), std::vector<double>{26});
    EXPECT_EQ(Count(fxSmoke) - smoke, 2);
    EXPECT_EQ(RealOf(self.noChargeMsg), 1);
    EXPECT_EQ(RealOf(self.nonAuto), 1) << "the next shot needs a release";
    EXPECT_EQ(RealOf(game::alarm[2]), 20) << "the interval stands";
}

TEST_F(FiringTest, TheBurstFiresAtZeroFourAndNineStepsForOneCost)
{
    bStatUpdate(5, 0);
    const std::vector<int> firing = HoldInTheAir(30);
    ASSERT_EQ(firing.size(), 3u);
    // Shots at 0, 4 and 9 steps: the second gap is 5, one longer than the first.
    EXPECT_EQ(firing[1] - firing[0], 4);
    EXPECT_EQ(firing[2] - firing[0], 9);
    // One cost of 3 for the whole burst, 8 - 3 = 5, although three bullets and three casings came
    // out.
    EXPECT_EQ(RealOf(global.stammo), 5);
    EXPECT_EQ(RealOf(self.burstCount), 0);
    EXPECT_EQ(Count(bulletCasing), 3);
    ExpectNoError();
}

TEST_F(FiringTest, AHeldMachineGunFiresEveryInterval)
{
    bStatUpdate(0, 0);
    // With 7 steps between shots, 20 frames hold at most three: a fourth would come 21 frames
    // after the first.
    const std::vector<int> firing = HoldInTheAir(20);
    ASSERT_EQ(firing.size(), 3u);
    EXPECT_EQ(firing[1] - firing[0], 7);
    EXPECT_EQ(firing[2] - firing[1], 7);
}

TEST_F(FiringTest, AnEmptyGunClicksEverySixteenStepsAndSaysSoOnce)
{
    global.stammo = 0;
    // Lets the first click and its "EMPTY!" pass before the calls are cleared, so the loop below
    // sees only the repeats. The button stays held.
    HoldInTheAir(3);
    ClearCalls();
    std::vector<int> clicks;
    for (int frame = 0; frame < 50; frame++) {
        // Comparing the number of sounds before and after the frame tells in which frame a click
        // came.
        const size_t sounds = g_soundPlayCalls.size();
        Step();
        if (g_soundPlayCalls.size() != sounds) {
            EXPECT_EQ(g_soundPlayCalls.back()[0], 26);
            EXPECT_LE(RealOf(self.ysp), 3 + 1e-9) << "the fall capped at 3 by the click";
            clicks.push_back(frame);
        }
    }
    ASSERT_EQ(clicks.size(), 3u);
    EXPECT_EQ(clicks[1] - clicks[0], 16);
    EXPECT_EQ(clicks[2] - clicks[1], 16);
    EXPECT_TRUE(g_scrRisingTextCalls.empty()) << "\"EMPTY!\" came with the first click";
    EXPECT_EQ(Count(bulletRanged), 0);
}

TEST_F(FiringTest, WithJetpackTimeUsedAnEmptyGunStopsTheFallInstead)
{
    global.stammo = 0;
    self.jetFrame = 20;
    self.ysp = 2;
    scrPlayerShootN();
    EXPECT_EQ(RealOf(self.ysp), 0);
    // Ten more than the 20 it started with.
    EXPECT_EQ(RealOf(self.jetFrame), 30);
    EXPECT_EQ(RealOf(game::alarm[2]), 16);
    EXPECT_TRUE(g_soundPlayCalls.empty()) << "no click";
    EXPECT_EQ(RealOf(global.spinJumping), 0);
}

TEST_F(FiringTest, HalfTheChargeOrLessRaisesThePitchWithAClick)
{
    bStatUpdate(0, 0);
    // A full charge is 8, so 5 is still above half and 4 is the first to raise the pitch. Area 3
    // raises it less, to 1.4 instead of 1.8.
    const struct {
        double stammo, area;
        double pitch;
        bool click;
    } cases[] = {{5, 1, 1, false}, {4, 1, 1.8, true}, {4, 3, 1.4, true}, {1, 2, 1.8, true}};
    for (const auto& c : cases) {
        // Puts the sound back to its normal pitch, so that a case does not start from the one
        // before.
        audio_sound_pitch(global.pBulSound, 1);
        global.stammo = c.stammo;
        global.area = c.area;
        ClearCalls();
        scrShotSound();
        EXPECT_NEAR(RealOf(self.pitch), c.pitch, 1e-6) << c.stammo << ", area " << c.area;
        EXPECT_EQ(g_soundPlayOLCalls.size(), c.click ? 2u : 1u);
        if (c.click) {
            EXPECT_EQ(g_soundPlayOLCalls[1][0], 90);
        }
    }
}

TEST_F(FiringTest, TheEndingLiftsThePlayerAndFadesTheGunOut)
{
    bStatUpdate(0, 0);
    // The fade multiplies this gain shot by shot, so the count of 77 below holds only from a start
    // at 1.
    audio_sound_gain(global.pBulSound, 1, 0);
    global.ending = 1;
    // Exactly 64 above the view's top does not count as out of view yet; 65, set further down,
    // does.
    global.ply = RealOf(__view_get(1, 0)) - 64;
    global.stammo = 3;
    scrPlayerShootN();
    EXPECT_EQ(RealOf(global.stammo), 8) << "the charge never runs out";
    EXPECT_EQ(RealOf(self.ysp), -2);
    EXPECT_EQ(RealOf(global.ending), 1) << "not yet above the view";

    global.ply = RealOf(__view_get(1, 0)) - 65;
    int shots = 0;
    // The limit of 200 ends the loop if the ending never reaches 3. No frames run, so the height
    // set above stays the same for each shot.
    while (RealOf(global.ending) != 3 && shots < 200) {
        scrPlayerShootN();
        shots++;
        if (shots == 1) {
            EXPECT_EQ(RealOf(global.noControl), 1);
            EXPECT_EQ(RealOf(self.ysp), -3);
            EXPECT_NEAR(RealOf(audio_sound_get_gain(global.pBulSound)), 0.95, 1e-6);
        }
    }
    // After 76 shots the gain is about 0.0203 and after 77 about 0.0193.
    EXPECT_EQ(shots, 77) << "0.95 to the 77th power is the first below 0.02";
    EXPECT_EQ(RealOf(self.goalStop), 1);
    EXPECT_EQ(Count(endingFadeOut), 1);
    ExpectNoError();
}

} // namespace
