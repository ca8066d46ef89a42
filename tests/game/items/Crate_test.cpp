// Crates: opened by the top strip or a hit, each giving one gun module and its shell,
// which falls, then blinks until it goes.
#include "game/items/ItemsFixture.h"

namespace {

using namespace game;

class CrateTest : public ItemsTest {};

TEST_F(CrateTest, TheTopStripOrOneHitOpensItForOneModule)
{
    const struct {
        double px, py;
        bool hit, opens;
    } cases[] = {
        {40, 72, false, true},   // standing on it
        {47, 64, false, true},   // at the strip's corner
        {40, 100, false, false}, // below it
        {58, 80, false, false},  // beside it
        {0, 0, true, true},      // a bullet's hit, no player
    };
    for (const auto& c : cases) {
        const Value crate = instance_create(40, 80, Crate);
        Value player = noone;
        if (!c.hit) player = Player(c.px, c.py);
        else of.wallHp(crate) = 0;
        g_scrFjumpCalls.clear();
        Step();
        EXPECT_EQ(!Exists(crate), c.opens) << c.px << " " << c.py;
        EXPECT_EQ(Number(GunModule), c.opens ? 1 : 0);
        EXPECT_EQ(Number(objOpenedCrate), c.opens ? 1 : 0);
        EXPECT_EQ(Number(fxCrateLid), c.opens ? 1 : 0);
        EXPECT_EQ(Number(objCurrency), 0) << "a crate holds no gems";
        const bool stomped = c.opens && !c.hit;
        using Calls = std::vector<std::vector<double>>;
        const Calls bounces = stomped ? Calls{{0, 4}} : Calls{};
        EXPECT_EQ(g_scrFjumpCalls, bounces);
        EXPECT_EQ(RealOf(global.yayJumping), stomped ? 1 : 0);
        for (int32_t object : {Crate, GunModule, objOpenedCrate, fxCrateLid, objPlayer_n}) WITH(object) instance_destroy();
        global.yayJumping = 0;
        Step();
    }
    ExpectNoError();
}

// Its last 30 steps count from the 60th, in the alarm pass that arms them.
TEST_F(CrateTest, TheShellIsDrawnFor59StepsThenEveryOtherStepUntilItGoesAt89)
{
    const Value crate = instance_create(40, 80, Crate);
    of.wallHp(crate) = 0;
    Step();
    const Value shell = instance_find(objOpenedCrate, 0);
    std::vector<double> flashes;
    for (int step = 1; step <= 88; step++) {
        Step();
        flashes.push_back(RealOf(of.dFlash(shell)));
    }
    for (int step = 0; step < 59; step++) EXPECT_EQ(flashes[step], 1) << step;
    for (int step = 59; step < 88; step++) EXPECT_NE(flashes[step], flashes[step - 1]) << step;
    EXPECT_TRUE(Exists(shell));
    Step();
    EXPECT_FALSE(Exists(shell));
}

} // namespace
