// The final boss run frame by frame: its record by mode, the opening's timeline from the
// first hit, contact, hits, charges and the pending hit, the phases with their alarms and
// boss chunks, minion waves, bursts, its drawing, and the death that ends the run.
#include "game/enemies/BossFixture.h"

#include "game/ScriptWatch.h"
#include "game/player/DrawTrace.h"

#include <algorithm>
#include <set>

using namespace game;

// Each boss chunk script run: its number and the id of the instance it ran on.
std::vector<std::pair<int, double>> g_bossChunks;
// The wrapper logs before it runs the real script and hands back its result, so the chunks are
// still laid and the tests see the well change as in the game. The id comes from self, which tells
// a run on the builder from one on the boss.
#define LOG_BOSS_CHUNKS(number)                                                                                        \
    WRAP_GAME_SCRIPT(scrBossPat##number)                                                                           \
    {                                                                                                                  \
        g_bossChunks.push_back({number, RealOf(self.id)});                                                             \
        return REAL_GAME_SCRIPT(scrBossPat##number)(args);                                                         \
    }
LOG_BOSS_CHUNKS(2)
LOG_BOSS_CHUNKS(3)
LOG_BOSS_CHUNKS(4)
LOG_BOSS_CHUNKS(5)

extern std::vector<std::vector<double>> g_scrFjumpCalls, g_saveStatsCalls, g_steamAchGetCalls, g_comboDoneCalls,
    g_scrRechargeCalls;

namespace final_boss_test {

using Steps = std::vector<int>;

class FinalBossTest : public BossTest {
protected:
    // The logs are globals that outlive a test, so each test starts by emptying them; otherwise a
    // call made in one test would satisfy a check on back() or size() in the next.
    void SetUp() override
    {
        BossTest::SetUp();
        g_bossChunks.clear();
        for (auto* calls : {&g_scrFjumpCalls, &g_saveStatsCalls, &g_steamAchGetCalls, &g_comboDoneCalls,
                            &g_scrRechargeCalls})
            calls->clear();
    }

    static Value Player(double px, double py)
    {
        const Value player = instance_create(px, py, objPlayer_n);
        of.sprite_index(player) = 31;
        return player;
    }

    // The fourth phase change: the boss dies in this step.
    void Kill(const Value& boss)
    {
        // Area 4 is the last, so one more lost threshold is the end and not another descent. The
        // hit points are set to exactly ehpMax less the threshold, 250000 - 880 = 249120 in normal
        // mode, and taken from the boss's own record so that the helper holds for the other modes
        // too.
        of.spawnArea(boss) = 4;
        of.ehp(boss) = of.ehpMax(boss) - of.threshold(boss);
        Step();
    }
    // Steps until the next step brings the final burst; how many steps that is.
    int ToTheFinalBurst(const Value& boss)
    {
        // The count starts at 1 because the loop stops one step short: alarm 11 stands at 1 and
        // fires in the step the caller has still to run. The cap of 1000 ends a chain that never
        // finishes, and the result then fails the caller's upper bound of 325.
        int steps = 1;
        while (!(of.endExplosion(boss) == 10 && of.alarm(boss)[11] == 1) && steps < 1000) {
            Step();
            steps++;
        }
        return steps;
    }
};

TEST_F(FinalBossTest, ItWaitsWithTheRecordOfItsMode)
{
    // Hard mode changes only the number of extra shots, from 0 to 1. Debug mode starts one area
    // further on and cuts both damage limits to 20, so a phase there costs 20 and not 880.
    const struct {
        const char* mode;
        double debug, hard;
        double spawnArea, ouchAmt, threshold, bossShotMax;
    } cases[] = {
        {"normal", 0, -1, 1, 220, 880, 0},
        {"hard", 0, 1, 1, 220, 880, 1},
        {"debug", 1, -1, 2, 20, 20, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Both modes are set before the boss is made, because the record checked below is the one
        // it starts with.
        global.debugMode = c.debug;
        global.hardMode = c.hard;
        const Value b = Boss();
        EXPECT_EQ(RealOf(of.spawnArea(b)), c.spawnArea);
        EXPECT_EQ(RealOf(of.ouchAmt(b)), c.ouchAmt);
        EXPECT_EQ(RealOf(of.threshold(b)), c.threshold);
        EXPECT_EQ(RealOf(of.bossShotMax(b)), c.bossShotMax);
        EXPECT_EQ(RealOf(of.state(b)), 2);
        EXPECT_EQ(RealOf(of.ehp(b)), 250000);
        EXPECT_EQ(RealOf(of.roomEnd(camera)), kBossY - 48) << "the camera holds above the boss";
        Step(30);
        EXPECT_EQ(RealOf(of.y(b)), kBossY) << "it waits motionless";
        EXPECT_EQ(RealOf(global.fightStarted), 0);
        // The next case needs a boss of its own, made under that case's modes.
        instance_destroy(b);
    }
}

// The alarms of the opening, counted from the step that takes the first hit; the alarm
// pass runs alarm 6 before alarm 7, so the first charge leaves alarm 7's first firing
// without a bullet. Five other enemies keep the waves from summoning.
TEST_F(FinalBossTest, TheFirstHitOpensTheFightOnItsTimeline)
{
    for (int n = 0; n < 5; n++) instance_create(16 * n, 250, TestObjects::Get().enemy);
    const Value b = Boss();
    Step();
    // The hit is faked by hand: the flag is raised and 1000 hit points are taken. That is more
    // than the normal threshold of 880, so if the loss were not given back the boss would change
    // phase here and not open the fight.
    of.hit(b) = 1;
    of.ehp(b) = 249000;
    Step();
    EXPECT_EQ(RealOf(global.fightStarted), 1);
    EXPECT_EQ(RealOf(of.ehp(b)), 250000) << "the first shot does no damage";
    EXPECT_EQ(RealOf(of.opening(b)), 1);
    EXPECT_EQ(LastSound(), 224);

    // The result maps an alarm's number to the steps at which it fired, counted from this call.
    // The second call therefore starts again at 1, and the times below, which are given from the
    // first hit, have 240 taken off: alarm 2 at 456 shows up as 216.
    std::map<int, std::vector<int>> fired = Fired(b, 240);
    EXPECT_EQ(fired[9], Steps{240});
    EXPECT_EQ(RealOf(of.opening(b)), 2);
    fired = Fired(b, 756 - 240);
    EXPECT_EQ(fired[2], Steps{456 - 240});
    EXPECT_EQ(fired[10], Steps{516 - 240});
    EXPECT_EQ(fired[8], Steps{636 - 240});
    EXPECT_EQ(fired[9], Steps{666 - 240});
    EXPECT_EQ(fired[1], (Steps{696 - 240, 706 - 240, 716 - 240, 726 - 240})) << "a series of four waves";
    EXPECT_EQ(fired[6], Steps{756 - 240});
    EXPECT_EQ(fired[7], Steps{756 - 240});

    EXPECT_EQ(RealOf(of.opening(b)), 0);
    EXPECT_EQ(RealOf(of.state(b)), 2) << "the first charge";
    EXPECT_EQ(RealOf(of.roomEnd(camera)), -1) << "the music freed the camera";
    EXPECT_TRUE(Exists(of.myTentacle(b)));
    EXPECT_EQ(CreatedOf(enmbul1).size(), 0u);
    // Five enemies and the boss itself make the six. The boss counts as one, which is why five
    // others are enough to hold the waves back.
    EXPECT_EQ(Number(subparentEnemy), 6) << "the waves summoned nothing";
    EXPECT_EQ(RealOf(of.shotCount(b)), 0) << "yet all four counted";
    // Alarm 7 fired in this very step and was set again at once, so its full 150 is still there.
    // It keeps its rhythm even when it fires without dropping a bullet.
    EXPECT_EQ(RealOf(of.alarm(b)[7]), 150);
}

TEST_F(FinalBossTest, APlayerBelowIsHurtAndBouncedOnlyOnceTheFightRuns)
{
    // Only the player's global height is set and the test makes no player instance, so the damage
    // cannot come from the contact that the next test covers. The jump differs as well: its second
    // argument is 3 here and 5 on contact.
    const Value b = Boss();
    global.ply = kBossY + 60;
    Step(3);
    EXPECT_TRUE(g_scrTypicalDamageCalls.empty());
    EXPECT_TRUE(g_scrFjumpCalls.empty());
    global.fightStarted = 1;
    Step();
    EXPECT_EQ(g_scrTypicalDamageCalls, (std::vector<std::vector<double>>{{1, 3, 2}}));
    EXPECT_EQ(g_scrFjumpCalls.back(), (std::vector<double>{0, 3}));
}

// Fighting, a rectangle under the boss catches the player and pushes the boss down; in the
// other states a circle below its origin does; a dead boss only bounces. The player stays
// above y + 48, where passing the boss hurts on its own.
TEST_F(FinalBossTest, ContactBouncesThePlayerAndHurtsWhileTheBossLives)
{
    // An offset of 30 and 40 lies 50 pixels from the boss's origin, and 24 and 40 both stay short
    // of the 48 at which being below the boss already hurts. The last case differs in alive, which
    // takes away the damage but leaves the bounce.
    const struct {
        const char* what;
        double state, alive, dx, dy;
        size_t hurt;
    } cases[] = {
        {"fighting, the rectangle's edge", 0, 1, 76, 24, 1},
        {"charging, inside the circle", 2, 1, 30, 40, 1},
        {"descending, dead", 1, 0, 30, 40, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Value b = FightingBoss();
        of.state(b) = c.state;
        of.stopped(b) = 0;
        of.alive(b) = c.alive;
        const Value player = Player(RealOf(of.x(b)) + c.dx, RealOf(of.y(b)) + c.dy);
        g_scrTypicalDamageCalls.clear();
        g_scrFjumpCalls.clear();
        // The speed starts from 0, so what is found after the step is the push alone: 2, less the
        // 0.01 and 0.05 that the same step takes off, which leaves 1.94.
        of.movesp(b) = 0;
        Step();
        EXPECT_EQ(g_scrTypicalDamageCalls.size(), c.hurt);
        ASSERT_FALSE(g_scrFjumpCalls.empty());
        EXPECT_EQ(g_scrFjumpCalls.back(), (std::vector<double>{0, 5}));
        if (c.state == 0) {
            EXPECT_NEAR(RealOf(of.movesp(b)), 2 - 0.01 - 0.05, 1e-9) << "pushed down";
        }
        instance_destroy(player);
        instance_destroy(of.myTentacle(b));
        instance_destroy(b);
        // This flag is global and outlives the destroyed boss, so a case that ran in the
        // descending state must not pass it on to the next one.
        global.bossDead = 0;
    }
}

TEST_F(FinalBossTest, HitsBounceTheEyeAndEnoughDamageStartsACharge)
{
    // The limit is the normal record's ouchAmt of 220. A hit of 10 is only added up and stuns,
    // with alarm 0 at 3; a hit of exactly 220 reaches the limit, so the sum goes back to 0, the
    // boss charges without a stun and alarm 4 is set to 75.
    const struct {
        double damage;
        double state, hitStun, alarm0, alarm4, accumDamage, powan;
    } cases[] = {
        {10, 0, 1, 3, -1, 10, 8},
        {220, 2, 0, -1, 75, 0, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        const Value b = FightingBoss();
        // The flag and the damage stand in for a bullet. The hit points are left alone, so no
        // phase change can mix with the charge that is tested here.
        of.hit(b) = 1;
        of.hitDmg(b) = c.damage;
        Step();
        EXPECT_EQ(RealOf(of.hit(b)), 0);
        EXPECT_EQ(RealOf(of.state(b)), c.state);
        EXPECT_EQ(RealOf(of.hitStun(b)), c.hitStun);
        EXPECT_EQ(RealOf(of.alarm(b)[0]), c.alarm0);
        EXPECT_EQ(RealOf(of.alarm(b)[4]), c.alarm4);
        EXPECT_EQ(RealOf(of.accumDamage(b)), c.accumDamage);
        // The hit sets 8 and the Draw of the same step takes a thirtieth away, so about 7.73 is
        // left when the step is over.
        EXPECT_NEAR(RealOf(of.powan(b)), c.powan * 29 / 30, 1e-9) << "the Draw's decay";
        EXPECT_EQ(RealOf(of.backSprite(b)), c.hitStun ? 667 : 671);
        EXPECT_EQ(RealOf(of.bulletImmune(b)), c.state == 2 ? 1 : 0);
        EXPECT_EQ(LastSound(), 208);
        instance_destroy(of.myTentacle(b));
        instance_destroy(b);
    }
}

TEST_F(FinalBossTest, AHitWhileTheBossIsImmuneWaitsUntilItFights)
{
    const Value b = FightingBoss();
    of.state(b) = 2;
    // Immunity follows the state only when a step has run, so this step has to come before the
    // hit. A hit raised at once would meet a boss that can still be hurt.
    Step();
    EXPECT_EQ(RealOf(of.bulletImmune(b)), 1);
    of.hit(b) = 1;
    of.hitDmg(b) = 12;
    Step(3);
    EXPECT_EQ(RealOf(of.hit(b)), 1);
    EXPECT_EQ(RealOf(of.accumDamage(b)), 0);
    // Two steps are needed from here: the first still sees the old immunity and lifts it at its
    // end, the second takes the waiting hit. Its 12 is then counted once, however long it waited.
    of.state(b) = 0;
    Step();
    EXPECT_EQ(RealOf(of.hit(b)), 1) << "immune until the end of that step";
    Step();
    EXPECT_EQ(RealOf(of.hit(b)), 0);
    EXPECT_EQ(RealOf(of.accumDamage(b)), 12);
}

TEST_F(FinalBossTest, APhaseCostsExactlyTheThreshold)
{
    // 879 is one short and changes nothing; 880 is enough. With 5879 the 4999 beyond the threshold
    // are lost: the boss moves on by one area only and its hit points are filled up to 250000, so
    // a huge hit cannot skip a phase.
    const struct {
        double lost;
        double state, spawnArea;
    } cases[] = {{879, 0, 1}, {880, 1, 2}, {5879, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lost);
        const Value b = FightingBoss();
        of.ehp(b) = 250000 - c.lost;
        Step();
        EXPECT_EQ(RealOf(of.state(b)), c.state);
        EXPECT_EQ(RealOf(of.spawnArea(b)), c.spawnArea);
        EXPECT_EQ(RealOf(of.ehp(b)), c.state == 1 ? 250000 : 250000 - c.lost);
        instance_destroy(of.myTentacle(b));
        instance_destroy(b);
        global.bossDead = 0;
    }
}

// The descent: the next chunks at 300 steps, the brake at 720 and the fight again at 960;
// the boss plunges, turns and sinks meanwhile, immune.
TEST_F(FinalBossTest, APhaseChangeRunsTheDescentsAlarmsAndLaysTheNextChunks)
{
    const Value b = FightingBoss();
    const Value tentacle = of.myTentacle(b);
    of.ehp(b) = 250000 - 880;
    Step();
    std::map<int, std::vector<int>> fired = Fired(b, 300);
    EXPECT_EQ(fired[5], Steps{300});
    // The id is the builder's: the chunk script runs on the builder although the boss's alarm 5
    // starts it.
    EXPECT_EQ(g_bossChunks, (std::vector<std::pair<int, double>>{{2, RealOf(builder)}}));
    EXPECT_EQ(RealOf(of.bodyDistance(tentacle)), 256);
    EXPECT_EQ(RealOf(of.stopped(b)), 1);
    EXPECT_EQ(RealOf(of.bulletImmune(b)), 1);
    EXPECT_EQ(RealOf(global.bossDead), 1);
    // This count starts 300 steps into the descent, so 720 and 960 are found at 420 and 660. Alarm
    // 2 fires in the last step counted, and that same step has to bring back the fighting state
    // and clear bossDead.
    fired = Fired(b, 660);
    EXPECT_EQ(fired[3], Steps{720 - 300});
    EXPECT_EQ(fired[2], Steps{960 - 300});
    EXPECT_EQ(RealOf(of.state(b)), 0);
    EXPECT_EQ(RealOf(global.bossDead), 0);
    EXPECT_GT(RealOf(of.y(b)), kBossY + 1000) << "it sank through the well";
}

// The chunks of the later phases, the tentacle's distance and the water.
TEST_F(FinalBossTest, EachDescentLaysItsOwnChunksAndWater)
{
    const Value b = FightingBoss();
    const Value tentacle = of.myTentacle(b);
    global.gInWater = 1;
    const struct {
        double bodyDistance;
        int32_t water;
    } phases[] = {{256, -1}, {272, WaterLine}, {240, WaterLineBottom}};
    // One boss goes through all three phases, because each change raises its area and the area
    // picks the chunks, the distance and the water. A fresh boss in each round would lay the first
    // descent's chunks again.
    for (const auto& phase : phases) {
        SCOPED_TRACE(phase.bodyDistance);
        g_created.clear();
        // The state is put back by hand so that the next change can start without waiting for the
        // rest of the 960 steps.
        of.state(b) = 0;
        of.ehp(b) = 250000 - 880;
        // One step makes the phase change and 300 more bring alarm 5, which lays the chunks.
        Step(301);
        EXPECT_EQ(RealOf(of.bodyDistance(tentacle)), phase.bodyDistance);
        if (phase.water >= 0) {
            ASSERT_EQ(CreatedOf(phase.water).size(), 1u);
            EXPECT_EQ(CreatedOf(phase.water)[0].y, RealOf(of.y(builder)));
        }
    }
    EXPECT_EQ(Number(WaterLine), 0) << "the bottom line replaced it";
    EXPECT_EQ(g_bossChunks, (std::vector<std::pair<int, double>>{
                                {2, RealOf(builder)}, {3, RealOf(builder)}, {4, RealOf(builder)}}));
}

TEST_F(FinalBossTest, AWaveSummonsWhileFewerThanSixEnemiesExist)
{
    // The boss is counted too, so four others make five and leave room for one minion, while five
    // others make six and leave none. A full room still uses up a wave, as shotCount goes to 1; a
    // charging boss neither summons nor counts.
    const struct {
        const char* what;
        int others;
        double state;
        size_t summoned;
        double shotCount;
    } cases[] = {
        {"five with the boss", 4, 0, 1, 1},
        {"six with the boss", 5, 0, 0, 1},
        {"charging", 0, 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Value b = FightingBoss();
        std::vector<Value> others;
        for (int n = 0; n < c.others; n++) others.push_back(instance_create(16 * n, 250, TestObjects::Get().enemy));
        of.state(b) = c.state;
        // An alarm at 1 fires in the next step, so a single step runs exactly one wave.
        of.alarm(b)[1] = 1;
        g_created.clear();
        Step();
        std::vector<Created> minions;
        for (const Created& made : g_created)
            if (made.object == neonBat || made.object == neonJelly || made.object == neonRedBall)
                minions.push_back(made);
        ASSERT_EQ(minions.size(), c.summoned);
        if (c.summoned) {
            const Created& m = minions[0];
            // The places lie 32 or 48 pixels to either side of x 240. Which of the four is taken
            // is left open, so the test accepts any of them.
            EXPECT_TRUE(m.x == 192 || m.x == 208 || m.x == 272 || m.x == 288) << m.x;
            EXPECT_GE(m.y, RealOf(of.y(b)) - 16);
            EXPECT_EQ(RealOf(of.money(m.id)), 40);
            EXPECT_EQ(RealOf(of.ehp(m.id)), 10);
            instance_destroy(m.id);
        }
        EXPECT_EQ(RealOf(of.shotCount(b)), c.shotCount);
        EXPECT_EQ(RealOf(of.alarm(b)[1]), 10) << "the series goes on";
        for (const Value& other : others) instance_destroy(other);
        instance_destroy(of.myTentacle(b));
        instance_destroy(b);
    }
}

// Each summoning group makes every one of its real enemies in time, with the boss's 10 hit
// points and 40 gems; they act, and killed they drop their 40 as four gems of 10.
TEST_F(FinalBossTest, EachSummoningGroupMakesItsRealEnemies)
{
    const struct {
        double area;
        std::vector<int32_t> group;
    } cases[] = {
        {1, {neonBat, neonJelly, neonRedBall}},
        {2, {neonObake, neonGasChaser}},
        {3, {neonMohawk, neonSquid}},
    };
    for (const auto& c : cases) {
        const Value b = FightingBoss();
        of.spawnArea(b) = c.area;
        std::set<int32_t> seen;
        // The test does not choose which enemy a wave brings, so it runs waves until the whole
        // group has been seen. After 40 it gives up, and the check on the size of the set then
        // reports the missing one.
        for (int wave = 0; wave < 40 && seen.size() < c.group.size(); wave++) {
            of.alarm(b)[1] = 1;
            g_created.clear();
            Step();
            for (const Created& made : g_created) {
                // A step may create other things as well, so whatever is not in this area's group
                // is passed over.
                if (std::find(c.group.begin(), c.group.end(), made.object) == c.group.end()) continue;
                seen.insert(made.object);
                EXPECT_EQ(RealOf(of.ehp(made.id)), 10) << made.object;
                EXPECT_EQ(RealOf(of.money(made.id)), 40) << made.object;
                Step(3);
                ASSERT_TRUE(Exists(made.id)) << made.object << " acts";
                EXPECT_EQ(RealOf(of.alive(made.id)), 1);
                EnemyCallsReset();
                of.ehp(made.id) = 0;
                Step();
                EXPECT_EQ(Logged("scrCurrencySpawn").args[0], 40) << made.object;
                // Some enemies vanish when killed and others may stay as a body, so either end is
                // accepted as long as nothing is left alive.
                EXPECT_TRUE(!Exists(made.id) || RealOf(of.alive(made.id)) == 0) << made.object;
            }
            // Bodies and leftovers go before the next wave; if they piled up to six enemies, no
            // wave would summon any more.
            for (int32_t object : c.group) WITH(object) instance_destroy();
        }
        EXPECT_EQ(seen.size(), c.group.size()) << c.area;
        instance_destroy(of.myTentacle(b));
        instance_destroy(b);
    }
}

// Normal mode: one attack per burst; hard mode: a second after a 20-step charge, armed by
// the first shot's alarm 6 of 20, which the same alarm pass already counts down. The
// falling bullets come every 150 or 90 steps.
TEST_F(FinalBossTest, HardModeDoublesEveryBurstAndHastensTheFallingBullets)
{
    // Alarm 6 fires at step 2 and the charge brings the shot at 92. In hard mode that shot sets
    // alarm 6 to 20, of which 19 are left after the same pass, so it fires at 111, and 20 more
    // steps of charge give 131.
    const struct {
        double hard;
        Steps shots, fallingBullets;
    } cases[] = {
        {-1, {92}, {1, 151}},
        {1, {92, 131}, {1, 91, 181}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hard);
        global.hardMode = c.hard;
        const Value b = FightingBoss();
        const double tentacleY = RealOf(of.y(of.myTentacle(b)));
        of.alarm(b)[7] = 1;
        // Alarm 6 is one step behind alarm 7 on purpose. Were both at 1, alarm 6 would run first
        // and start the charge, and the first falling bullet would not come.
        of.alarm(b)[6] = 2;
        g_created.clear();
        std::map<int, std::vector<int>> fired = Fired(b, 200);
        EXPECT_EQ(fired[4], c.shots);
        EXPECT_EQ(fired[7], c.fallingBullets);
        EXPECT_EQ(CreatedOf(bossLargeBullet).size(), 3 * c.shots.size());
        // The next burst is set to 360 steps or more at some point within these 200, so at least
        // 160 must be left at the end.
        EXPECT_GE(RealOf(of.alarm(b)[6]), 6 * 60 - 200) << "the next burst";
        const std::vector<Created> falling = CreatedOf(enmbul1);
        ASSERT_FALSE(falling.empty());
        EXPECT_EQ(falling[0].y, tentacleY) << "from the tentacle's height";
        instance_destroy(of.myTentacle(b));
        instance_destroy(b);
    }
}

TEST_F(FinalBossTest, TheAttackWaitsWhileTheBossIsBelowTheView)
{
    const Value b = FightingBoss();
    of.state(b) = 2;
    of.y(b) = 284 + 16;
    of.yy(b) = 284 + 16;
    of.alarm(b)[4] = 1;
    Step();
    // The shot is put off, not lost: alarm 4 is set to 10 and tries again. Back in view, ten more
    // steps bring the three bullets and return the boss to the fight.
    EXPECT_EQ(RealOf(of.alarm(b)[4]), 10);
    EXPECT_EQ(CreatedOf(bossLargeBullet).size(), 0u);
    of.y(b) = kBossY;
    of.yy(b) = kBossY;
    Step(10);
    EXPECT_EQ(CreatedOf(bossLargeBullet).size(), 3u);
    EXPECT_EQ(RealOf(of.state(b)), 0);
}

// The back, the eye (not while charging), the front and sixteen segments below, which
// flash with the hit flash.
TEST_F(FinalBossTest, ItDrawsItsBodyWithSixteenSegments)
{
    const Value b = FightingBoss();
    // No shade: only the boss's own sprites are drawn.
    global.lowSpec = 1;
    StartDrawTrace();
    of.hitStun(b) = 1;
    of.alarm(b)[0] = 5;
    Step();
    std::vector<TracedCall> sprites = Named(TracedBy(b.Int()), "draw_sprite");
    // Back, eye and front make three and the segments sixteen. The checks below go by position in
    // this list, so they also fix the drawing order.
    ASSERT_EQ(sprites.size(), 19u);
    const double by = RealOf(of.y(b));
    EXPECT_EQ(sprites[0].args[0], 667);
    EXPECT_EQ(sprites[1].args[0], 664) << "the eye";
    EXPECT_EQ(sprites[1].args[3], by);
    EXPECT_EQ(sprites[2].args[0], 667);
    for (int i = 0; i < 16; i++) {
        // The segments hang 48 pixels apart, the first at 96 below the boss and the last at 96 +
        // 48 * 15 = 816. The 1 is the image shown during the flash.
        EXPECT_EQ(sprites[3 + i].args, (std::vector<double>{673, 1, RealOf(of.x(b)), by + 96 + 48 * i})) << i;
    }
    of.state(b) = 2;
    of.hitStun(b) = 0;
    draw_trace::g_calls.clear();
    Step();
    sprites = Named(TracedBy(b.Int()), "draw_sprite");
    ASSERT_EQ(sprites.size(), 18u) << "no eye while charging";
    // Without the eye, entry 2 is no longer the front but the first segment.
    EXPECT_EQ(sprites[2].args[1], 0) << "the segments no longer flash";
}

// The first dead step bursts the tentacle and empties the chunks below; the chain of
// explosions ends in the final burst 125 to 325 steps later, and the boss goes 40 after.
TEST_F(FinalBossTest, ItsDeathBurstsTheTentacleAndEndsTheRun)
{
    // The run's 30 gems on top of the 100 owned must give 130. With gameGemSaved at 0 none of the
    // 30 counts as saved yet, so the first save has to add them all.
    global.gameGem = 30;
    global.totalGems = 100;
    global.gameGemSaved = 0;
    const Value b = FightingBoss();
    const Value tentacle = of.myTentacle(b);
    // The place is read before the boss dies, because the tentacle is gone after that step and the
    // first blast is compared with it.
    const double tx = RealOf(of.x(tentacle));
    Kill(b);
    EXPECT_EQ(RealOf(of.alive(b)), 0);
    EXPECT_EQ(RealOf(global.bossDead), 2);
    EXPECT_FALSE(Exists(tentacle));
    const std::vector<Created> blasts = CreatedOf(bulletExplosion1);
    ASSERT_EQ(blasts.size(), 5u);
    EXPECT_EQ(blasts[0].x, tx);
    EXPECT_EQ(g_bossChunks, (std::vector<std::pair<int, double>>{{5, RealOf(builder)}}));
    EXPECT_EQ(RealOf(of.alarm(b)[11]), 30);
    EXPECT_EQ(RealOf(of.backSprite(b)), 677);

    const int burst = ToTheFinalBurst(b);
    EXPECT_GE(burst, 125);
    EXPECT_LE(burst, 325);
    // Five blasts come from the tentacle and ten from each of the ten explosions in the chain, 105
    // so far. The final burst has not run yet, so nothing may be saved at this point; its step
    // adds 20 more.
    EXPECT_EQ(CreatedOf(bulletExplosion1).size(), 5u + 10 * 10);
    EXPECT_EQ(CreatedOf(boxFlash).size(), 1u);
    EXPECT_TRUE(g_saveStatsCalls.empty());
    Step();
    EXPECT_EQ(CreatedOf(bulletExplosion1).size(), 5u + 10 * 10 + 20);
    EXPECT_EQ(RealOf(global.noShot), 1);
    EXPECT_EQ(g_steamAchGetCalls.back(), (std::vector<double>{11}));
    EXPECT_EQ(g_saveStatsCalls.size(), 1u);
    EXPECT_EQ(RealOf(global.totalGems), 130);
    saveStats();
    EXPECT_EQ(RealOf(global.totalGems), 130) << "the end menu's save adds the run no more";
    // The burst sets the boss's last wait to 40 steps, so it must still exist after 39 and be gone
    // after one more.
    Step(39);
    EXPECT_TRUE(Exists(b));
    Step();
    EXPECT_FALSE(Exists(b));
}

TEST_F(FinalBossTest, OnlyALivingPlayerGetsTheEnding)
{
    for (const double death : {0.0, 1.0}) {
        SCOPED_TRACE(death);
        const Value b = FightingBoss();
        Kill(b);
        ToTheFinalBurst(b);
        // A dead player would save the run itself: only the living one is made.
        const Value player = death ? Value(noone) : Player(kBossX, 16);
        global.death = death;
        global.spinJumping = 1;
        // A stopped alarm reads -1, so a 600 found after the step can only have been set by the
        // burst. spinJumping is raised for the same reason: its fall to 0 shows that the ending
        // ran.
        of.alarm(objControlerN)[5] = -1;
        g_comboDoneCalls.clear();
        g_scrRechargeCalls.clear();
        g_saveStatsCalls.clear();
        Step();
        EXPECT_EQ(RealOf(of.alarm(objControlerN)[5]), death ? -1 : 600);
        EXPECT_EQ(g_comboDoneCalls.size(), death ? 0u : 1u);
        EXPECT_EQ(RealOf(global.spinJumping), death ? 1 : 0);
        // These three hold for both cases: shooting is turned off, the recharge runs and the run
        // is saved whether or not the player lives.
        EXPECT_EQ(RealOf(global.noShot), 1);
        EXPECT_EQ(g_scrRechargeCalls.size(), 1u);
        EXPECT_EQ(g_saveStatsCalls.size(), 1u);
        if (!death) instance_destroy(player);
        instance_destroy(b);
        // Both flags are global, so they are cleared before the next round makes a new boss.
        global.death = 0;
        global.bossDead = 0;
    }
}

} // namespace
