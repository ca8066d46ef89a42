// The shootable things: the template's single break, clams and bottles with their hit look
// and their air bubbles by the player's air, the bubble dome's refill, and the scattered
// ornament broken by a shot or by the player landing on it.
#include "game/ScriptWatch.h"
#include "game/terrain/WellThingsFixture.h"

#include <map>
#include <set>

namespace shootables_test {

using namespace game;

// Writes objHp or hit directly in place of a shot, steps, and checks flags, new instances and
// recorded calls. Clams, bottles and ornaments stay as instances when broken and go from active 1
// to 0; the dome goes from 0 to 1 as it opens, and the template disappears. WatchedStep returns
// what was created meanwhile. Recorded calls pile up over steps, so loops clear the ones they
// count before each case. ShootablesPlayerTest covers what needs a player's touch or position.
class ShootablesTest : public WellThingsFixture {};

TEST_F(ShootablesTest, TheTemplateBreaksOnceWithItsEffectsAndGoes)
{
    const int32_t thing = PutAt(shootable_thing_template, 3, 3);
    EXPECT_EQ(RealOf(of.objHp(thing)), 50);
    EXPECT_EQ(RealOf(of.hitEffect(thing)), 0);
    Step();
    EXPECT_TRUE(instance_exists(thing));
    // Damage can overshoot, so a value below 0 must break it just as 0 does.
    of.objHp(thing) = -2;
    const std::vector<Created> made = WatchedStep();
    EXPECT_FALSE(instance_exists(thing));
    EXPECT_FALSE(Of(made, fxSmoke).empty());
    EXPECT_FALSE(Of(made, fxFlashBall).empty());
    ExpectNoError();
}

// The air bubbles a break releases, over many breaks: the clam's first draw is 2, 2 or 3
// and the bottle's 1, 2, 2 or 3; below 50 the draw is 2 or 3, below 30 always 3.
TEST_F(ShootablesTest, BreakingReleasesMoreAirBubblesTheLessAirThePlayerHas)
{
    // The pairs 50 and 49, and 30 and 29, sit on either side of the two limits, and each limit
    // itself still belongs to the fuller side. Each row lists every count that may turn up.
    const struct {
        int32_t object;
        double oxygen;
        std::set<size_t> counts;
    } cases[] = {
        {Clam, 60, {2, 3}},   {Clam, 40, {2, 3}},   {Clam, 29, {3}},
        {Bottle, 60, {1, 2, 3}}, {Bottle, 50, {1, 2, 3}}, {Bottle, 49, {2, 3}}, {Bottle, 30, {2, 3}}, {Bottle, 29, {3}},
    };
    for (const auto& c : cases) {
        global.oxygen = c.oxygen;
        std::set<size_t> counts;
        // Forty breaks make a missed count unlikely: a bottle outcome with a chance of one in four
        // stays away about once in 100,000 runs.
        for (int32_t k = 0; k < 40; k++) {
            const int32_t thing = PutAt(c.object, 2 + k % 6, 3);
            of.objHp(thing) = 0;
            const std::vector<Created> made = WatchedStep();
            counts.insert(Of(made, airBubbleS).size());
            // The tiny bubbles do not depend on the air: there are three at every break.
            EXPECT_EQ(Of(made, airBubbleMicro).size(), 3u);
            EXPECT_EQ(RealOf(of.active(thing)), 0);
            // A broken one remains in the room, so it has to be removed by hand.
            instance_destroy(thing);
        }
        EXPECT_EQ(counts, c.counts) << c.object << " at " << c.oxygen;
    }
    ExpectNoError();
}

TEST_F(ShootablesTest, AClamPaysGemsAndPlaysBothSoundsABottleNeither)
{
    for (int32_t object : {Clam, Bottle}) {
        const int32_t thing = PutAt(object, 4, 4);
        of.objHp(thing) = 0;
        g_soundPlayCalls.clear();
        g_soundPlayOLCalls.clear();
        g_scrCurrencySpawnCalls.clear();
        Step();
        const bool clam = object == Clam;
        // The clam asks for gems once, with 2; the bottle never asks.
        EXPECT_EQ(g_scrCurrencySpawnCalls, clam ? std::vector<std::vector<double>>{{2}} : std::vector<std::vector<double>>{});
        // This second sound belongs to the clam alone, while sound 183 below is played by both.
        EXPECT_EQ(g_soundPlayOLCalls.size(), clam ? 1u : 0u);
        ASSERT_EQ(g_soundPlayCalls.size(), 1u);
        EXPECT_EQ(g_soundPlayCalls[0][0], 183);
        // It lies open on its last frame and breaks no more.
        g_scrCurrencySpawnCalls.clear();
        Step(5);
        EXPECT_EQ(RealOf(of.image_index(thing)), RealOf(of.image_number(thing)) - 1);
        EXPECT_EQ(RealOf(of.image_speed(thing)), 0);
        EXPECT_TRUE(g_scrCurrencySpawnCalls.empty());
        instance_destroy(thing);
    }
    ExpectNoError();
}

TEST_F(ShootablesTest, AHitShowsTheHitLookForThreeStepsAndASecondHitRenewsIt)
{
    const int32_t clam = PutAt(Clam, 3, 3);
    const double normal = RealOf(of.normalSprite(clam)), hit = RealOf(of.hitSprite(clam));
    // Each look has its hit version as the very next sprite.
    EXPECT_EQ(hit, normal + 1);
    std::vector<int32_t> hitLook;
    for (int32_t step = 1; step <= 8; step++) {
        // The hit in step 1 covers steps 1 to 3, and the one in step 3 starts the count again and
        // covers 3 to 5, hence steps 1 to 5 in all.
        if (step == 1 || step == 3) of.hit(clam) = 1;
        Step();
        // The flag is used up within the step, so each hit has to set it anew.
        EXPECT_EQ(RealOf(of.hit(clam)), 0);
        if (RealOf(of.sprite_index(clam)) == hit) hitLook.push_back(step);
    }
    EXPECT_EQ(hitLook, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    // The flag changes the look only; the damage has to be taken from objHp separately.
    EXPECT_EQ(RealOf(of.objHp(clam)), 30);
    EXPECT_EQ(RealOf(of.active(clam)), 1) << "a hit alone breaks nothing";
}

TEST_F(ShootablesTest, ThirtyPointsBreakAClamTwentyNineDoNot)
{
    const int32_t clam = PutAt(Clam, 3, 3);
    // One point of the 30 is left, which must still hold the clam closed.
    of.objHp(clam) -= 29;
    Step();
    EXPECT_EQ(RealOf(of.active(clam)), 1);
    of.objHp(clam) -= 1;
    Step();
    EXPECT_EQ(RealOf(of.active(clam)), 0);
}

TEST_F(ShootablesTest, AClamInTheRightHalfFacesLeftOfFourLooks)
{
    std::set<double> looks;
    for (int32_t k = 0; k < 40; k++) looks.insert(RealOf(of.normalSprite(PutAt(Clam, 2, 3))));
    // The numbers go up in twos because the hit version of each look lies between them.
    EXPECT_EQ(looks, (std::set<double>{539, 541, 543, 545}));
    const double half = RealOf(room_width) / 2;
    // The exact middle still faces right; the turn comes just past it.
    EXPECT_EQ(RealOf(of.image_xscale(instance_create(half, 40, Clam))), 1);
    EXPECT_EQ(RealOf(of.image_xscale(instance_create(half + 1, 40, Clam))), -1);
}

TEST_F(ShootablesTest, ABrokenOrnamentDropsGemsDebrisAndASoundOnce)
{
    const int32_t ornament = PutAt(Scattered16, 3, 3);
    of.objHp(ornament) = 0;
    g_soundPlayCalls.clear();
    // Three steps are watched although the break needs one, so a repeated break would double the
    // counts below.
    const std::vector<Created> made = WatchedStep(3);
    EXPECT_EQ(g_scrCurrencySpawnCalls, (std::vector<std::vector<double>>{{2}}));
    ASSERT_EQ(Of(made, breakablesDebris).size(), 2u);
    ASSERT_EQ(g_soundPlayCalls.size(), 1u);
    // One of four sounds is picked for each break.
    EXPECT_TRUE(std::set<double>({171, 172, 173, 174}).count(g_soundPlayCalls[0][0]));
    EXPECT_EQ(RealOf(of.sprite_index(ornament)), 551);
    for (Value gem : InstancesOf(objCurrency)) EXPECT_NE(RealOf(of.attracted(gem)), 1) << "shot, not stomped";
    ExpectNoError();
}

TEST_F(ShootablesTest, OneOrnamentInThreeHundredShowsTheRareLastFrame)
{
    std::map<double, int32_t> frames;
    std::set<double> facings;
    for (int32_t k = 0; k < 1500; k++) {
        const int32_t ornament = PutAt(Scattered16, k % 10, 2);
        frames[RealOf(of.image_index(ornament))]++;
        facings.insert(RealOf(of.image_xscale(ornament)));
        instance_destroy(ornament);
    }
    EXPECT_EQ(facings, (std::set<double>{-1, 1}));
    EXPECT_EQ(frames.begin()->first, 0);
    EXPECT_EQ(frames.rbegin()->first, 5) << "the sprite's last of six frames";
    // Of 1500 ornaments about 5 should show the rare frame, and if the other five share the rest
    // evenly each gets about 299. The limits of 200 and 20 are wide enough for chance.
    EXPECT_GE(frames[4], 200);
    EXPECT_LT(frames[5], 20);
}

TEST_F(ShootablesTest, AnUnopenedDomeNeverRefillsAnOpenedOneOpensOnce)
{
    // The dome works the other way round from the clams: active is 0 while it is closed.
    const int32_t dome = PutAt(bubbleDome, 3, 3);
    EXPECT_EQ(RealOf(of.active(dome)), 0);
    Step(3);
    EXPECT_EQ(RealOf(of.image_index(dome)), 0);
    of.objHp(dome) = 0;
    Step();
    EXPECT_EQ(RealOf(of.active(dome)), 1);
    EXPECT_EQ(RealOf(of.image_index(dome)), 1);
    // What the opening step created is dropped here, so the list that follows holds only later
    // creations.
    g_created.clear();
    const std::vector<Created> later = WatchedStep(3);
    EXPECT_TRUE(later.empty()) << "the opening runs once";
    ExpectNoError();
}

// Touches need a real player, whose vertical speed HoldPlayer sets.
class ShootablesPlayerTest : public WellPlayerFixture {};

TEST_F(ShootablesPlayerTest, AnyTouchBreaksAClamOrBottleTheStepAfterAndBouncesThePlayer)
{
    // A rising, a falling and a resting player all break the thing, unlike the ornament, which
    // needs a landing. With playStyle 2 the bounce is 1.5 instead of 2.5.
    const struct {
        int32_t object;
        double vsp, playStyle, bounce;
    } cases[] = {{Clam, -3, 0, 2.5}, {Clam, 1, 2, 1.5}, {Bottle, 0, 0, 2.5}};
    for (const auto& c : cases) {
        global.playStyle = c.playStyle;
        HoldPlayer(c.vsp);
        const int32_t thing = PutUnderPlayer(c.object);
        g_scrFjumpCalls.clear();
        g_scrCurrencySpawnCalls.clear();
        Step();
        // The touch merely takes objHp to 0; the break itself runs when the thing next steps,
        // which is why it is still active here.
        EXPECT_EQ(RealOf(of.objHp(thing)), 0);
        ASSERT_EQ(g_scrFjumpCalls.size(), 1u);
        EXPECT_EQ(g_scrFjumpCalls[0], (std::vector<double>{0, c.bounce}));
        EXPECT_EQ(RealOf(of.active(thing)), 1) << "broken in its next step";
        Step();
        EXPECT_EQ(RealOf(of.active(thing)), 0);
        EXPECT_EQ(g_scrCurrencySpawnCalls.size(), c.object == Clam ? 1u : 0u);
        EXPECT_EQ(g_scrFjumpCalls.size(), 1u) << "an open one does nothing to the player";
        instance_destroy(thing);
    }
    ExpectNoError();
}

TEST_F(ShootablesPlayerTest, TheBlastUpgradeMakesAClamTouchExplode)
{
    global.pugExplodingKnees = 1;
    HoldPlayer(1);
    PutUnderPlayer(Clam);
    Step();
    // The blast comes in the step of the touch, before the clam has broken.
    EXPECT_EQ(Count(bulletBlast), 1);
}

TEST_F(ShootablesPlayerTest, OnlyAPlayerLandingOnAnOrnamentBreaksItAndItsLastGemFliesToThePlayer)
{
    HoldPlayer(-3);
    const int32_t ornament = PutUnderPlayer(Scattered16);
    // The same ornament is used for both halves, so the change of vertical speed is all that
    // decides.
    Step(2);
    EXPECT_EQ(RealOf(of.active(ornament)), 1) << "rising";
    HoldPlayer(1);
    g_scrFjumpCalls.clear();
    // Two steps leave time for the landing and for the break that follows it.
    Step(2);
    EXPECT_EQ(RealOf(of.active(ornament)), 0);
    EXPECT_EQ(RealOf(of.stomped(ornament)), 1);
    EXPECT_EQ(g_scrFjumpCalls.size(), 1u);
    // The ornament remembers its gem in myGem and still exists after breaking, so it can be asked
    // for it.
    EXPECT_EQ(RealOf(of.attracted(of.myGem(ornament))), 1);
    ExpectNoError();
}

TEST_F(ShootablesPlayerTest, AnOpenDomeKeepsThePlayersAirFullWithinItsCircle)
{
    // At 40 pixels the player is outside the circle, and at 20, after the dome is moved below,
    // inside it.
    const int32_t dome = Put(bubbleDome, kPlayerX + 40, kPlayerY);
    global.oxygen = 40;
    HoldPlayer(0);
    Step();
    of.objHp(dome) = 0;
    Step();
    EXPECT_EQ(RealOf(global.oxygen), 40) << "the player is 40 pixels away";
    of.x(dome) = kPlayerX + 20;
    Step();
    // The air jumps from 40 to 100 in one step instead of rising bit by bit.
    EXPECT_EQ(RealOf(global.oxygen), 100);
    ExpectNoError();
}

} // namespace
