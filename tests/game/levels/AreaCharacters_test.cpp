// The area character builders: what each makes of its characters, at which cells and how
// often, the Cavern's gate and its draw for every character, and the Abyss's one gun
// module between two refills.
#include "game/levels/LevelsFixture.h"

#include <map>
#include <string>

namespace {

using namespace game;

// Runs the area character scripts one cell at a time on a single builder and checks what they
// create. SetUp makes that builder, Cell lays one character through a given script, and the tests
// repeat Cell to compare objects, positions and frequencies with tables. The tests set level and
// mode through the globals beforehand, and the builder keeps its other state from one Cell call to
// the next, which the gun module test relies on.
class AreaCharactersTest : public LevelsFixture {
protected:
    void SetUp() override
    {
        // An override replaces the base set-up, so it has to be called here, and before
        // MakeBuilder, which builds on the fixture.
        LevelsFixture::SetUp();
        builder = MakeBuilder();
    }

    // The builder's script on `character`, its cell at column x 200 on row 1 below y 1000;
    // what it made, the instances destroyed again.
    std::vector<Created> Cell(const kit::Script& script, char character)
    {
        // The level text is just this one character, so the position set below is 1, the first in
        // a GameMaker string.
        Set(builder, self.levelStr, std::string(1, character).c_str());
        Set(builder, self.i, 1);
        Set(builder, self.buildx, 200);
        Set(builder, self.k, 1);
        Set(builder, self.y, 1000);
        // Only what the script itself creates is returned; the builder stays for the next call.
        std::vector<Created> made = RunAs(builder, script);
        // Without this the thousands of calls below would pile up instances. The returned records
        // still give object and position, but their ids name destroyed instances.
        for (const Created& c : made) instance_destroy(c.id);
        return made;
    }

    // Holds -1 until SetUp has run.
    int32_t builder = -1;
};

// Where Cell's values put a character: x is buildx itself, and y is 1000 plus one row of 16.
// Change these together with the values in Cell.
constexpr double kCellX = 200, kCellY = 1016;

// One row of the table: a script, a character and the level and mode it runs in, with the expected
// outcome.
struct Case {
    const char* script;
    kit::Script run;
    char character;
    double level, hard;
    // The length also picks the position check: four objects are a burst, two a pair on either
    // side of the cell, and one lies exactly on it.
    std::vector<int32_t> objects;  // what one success makes, in order; empty: nothing ever
    // The share of calls that make anything at all; a call that does must make the whole list.
    double chance;
};

// Expands to two initializers, the name as text for failure messages and the function itself,
// filling the first two fields of Case.
#define SCRIPT(name) #name, name

TEST_F(AreaCharactersTest, EachBuilderMakesItsObjectsAsOftenAsItsTableSays)
{
    // Cavern chances include the gate: 'c' in level 2 passes it 1 time in 2 and is then made 1
    // time in 2, hence 1/4.
    const Case cases[] = {
        // Cavern: decorations always looked up; enemies behind the gate (1 in 3 in level 1).
        {SCRIPT(builderCavern), 'I', 1, 0, {Torch}, 1},
        {SCRIPT(builderCavern), 'J', 1, 0, {Torch}, 1},
        {SCRIPT(builderCavern), 'A', 1, 0, {}, 0},
        {SCRIPT(builderCavern), 'M', 1, 0, {}, 0},
        {SCRIPT(builderCavern), '^', 1, 0, {Scattered16}, 4.0 / 5},
        {SCRIPT(builderCavern), 'a', 1, 0, {enmSnake}, 1.0 / 3},
        {SCRIPT(builderCavern), 'd', 2, 0, {enmFrog}, 1.0 / 2},
        {SCRIPT(builderCavern), 'e', 3, 0, {enmSnail}, 3.0 / 5},
        {SCRIPT(builderCavern), 't', 3, 1, {enmGroundTurtle}, 23.0 / 25},
        {SCRIPT(builderCavern), 'c', 1, 1, {}, 0},
        {SCRIPT(builderCavern), 'c', 2, 0, {enmCrawler}, 1.0 / 4},
        // Catacombs: no gate.
        {SCRIPT(builderCatacomb), 'A', 1, 0, {objSpike_n}, 1},
        {SCRIPT(builderCatacomb), 'M', 1, 0, {spikeTrap}, 1},
        {SCRIPT(builderCatacomb), 'I', 1, 0, {}, 0},
        {SCRIPT(builderCatacomb), 'J', 1, 0, {Torch}, 2.0 / 3},
        {SCRIPT(builderCatacomb), 'Z', 1, 0, {catacombThings}, 1},
        {SCRIPT(builderCatacomb), 'Y', 1, 0, {Cobweb}, 2.0 / 3},
        {SCRIPT(builderCatacomb), 'P', 1, 0, {Chain}, 1},
        {SCRIPT(builderCatacomb), 'a', 1, 0, {enmSnake}, 1.0 / 2},
        {SCRIPT(builderCatacomb), 'b', 1, 0, {enmBat}, 1.0 / 4},
        {SCRIPT(builderCatacomb), 'c', 1, 0, {enmJumpySkull}, 1.0 / 2},
        {SCRIPT(builderCatacomb), 'd', 1, 0, {enmJumpySkull, enmJumpySkull}, 1.0 / 2},
        {SCRIPT(builderCatacomb), 'e', 2, 0, {enmSkeleton}, 2.0 / 5},
        {SCRIPT(builderCatacomb), 'i', 1, 0, {enmSpider}, 1},
        {SCRIPT(builderCatacomb), 'j', 1, 0, {enmSkeleton}, 1.0 / 2},
        {SCRIPT(builderCatacomb), '%', 3, 0, {enmJumpySkull}, 3.0 / 5},
        {SCRIPT(builderCatacomb), '%', 3, 1, {enmJumpySkull}, 1},
        {SCRIPT(builderCatacomb), 't', 1, 0, {}, 0},
        // Aquifer.
        {SCRIPT(builderAquifer), 'A', 1, 0, {coralSpike}, 1},
        {SCRIPT(builderAquifer), 'S', 1, 0, {GateSwitch}, 1},
        {SCRIPT(builderAquifer), 'T', 1, 0, {Clam}, 1},
        {SCRIPT(builderAquifer), 'T', 1, 1, {}, 0},
        {SCRIPT(builderAquifer), '>', 1, 0, {enmShooter}, 1},
        {SCRIPT(builderAquifer), '`', 1, 0, {airBubbleMicro, airBubbleMicro, airBubbleMicro, airBubbleMicro}, 1},
        {SCRIPT(builderAquifer), 'G', 1, 0, {}, 0},
        {SCRIPT(builderAquifer), 'Y', 1, 0, {}, 0},
        {SCRIPT(builderAquifer), 'c', 1, 0, {}, 0},
        {SCRIPT(builderAquifer), '%', 1, 0, {}, 0},
        // Limbo, and its variants that no area selects.
        {SCRIPT(builderLimbo), 'A', 1, 0, {objSpike_n}, 1},
        {SCRIPT(builderLimbo), '^', 1, 0, {objSpike_n}, 1.0 / 2},
        {SCRIPT(builderLimbo), 'C', 1, 0, {limboDebris}, 1},
        {SCRIPT(builderLimbo), '`', 1, 0, {airBubbleMicro, airBubbleMicro, airBubbleMicro, airBubbleMicro}, 1},
        {SCRIPT(builderLimbo), 'b', 1, 0, {enmEyefish}, 1.0 / 2},
        {SCRIPT(builderLimbo), 'd', 1, 0, {gasSpin}, 1.0 / 2},
        {SCRIPT(builderLimbo), 'd', 1, 1, {}, 0},
        {SCRIPT(builderLimbo), '%', 1, 0, {enmCrawler}, 1.0 / 2},
        {SCRIPT(builderLimbo), 'a', 1, 0, {}, 0},
        {SCRIPT(builderLimbo), 'c', 1, 0, {}, 0},
        {SCRIPT(builderLimbo_new), '`', 1, 0, {}, 0},
        {SCRIPT(builderLimbo_new), 'd', 1, 0, {gasSpin}, 1.0 / 2},
        {SCRIPT(builderLimbo_new), 'C', 1, 0, {limboDebris}, 1},
        {SCRIPT(builderSpacey), '`', 1, 0, {}, 0},
        {SCRIPT(builderSpacey), 'd', 1, 0, {}, 0},
        {SCRIPT(builderSpacey), 'b', 1, 0, {enmEyefish}, 1.0 / 2},
        // Abyss.
        {SCRIPT(builderBoss), 'A', 1, 0, {coralSpike}, 1},
        {SCRIPT(builderBoss), 'C', 1, 0, {limboDebris}, 1},
        {SCRIPT(builderBoss), 'M', 1, 0, {spikeTrap}, 1},
        {SCRIPT(builderBoss), 'T', 1, 0, {airTank}, 1},
        {SCRIPT(builderBoss), ',', 1, 0, {limboShard, limboShard, limboShard, limboShard}, 1},
        {SCRIPT(builderBoss), '9', 1, 0, {TomatoObtainable}, 1},
        {SCRIPT(builderBoss), 'J', 1, 0, {Torch}, 1.0 / 2},
        {SCRIPT(builderBoss), 'Z', 1, 0, {catacombThings}, 1},
        {SCRIPT(builderBoss), 'z', 1, 0, {FINALBOSS}, 1},
        {SCRIPT(builderBoss), 'q', 1, 0, {Cat}, 1},
        {SCRIPT(builderBoss), 'I', 1, 0, {}, 0},
        {SCRIPT(builderBoss), 'c', 1, 0, {}, 0},
        {SCRIPT(builderBoss), 'j', 1, 0, {}, 0},
    };
#undef SCRIPT
    for (const Case& c : cases) {
        const std::string what = std::string(c.script) + " '" + c.character + "' level " + std::to_string(int(c.level)) +
                                 (c.hard ? " hard" : "");
        global.level = c.level;
        global.hardMode = c.hard;
        // A chance of exactly 0 or 1 leaves nothing to luck, so ten calls are enough and each must
        // agree.
        const bool sure = c.chance == 0 || c.chance == 1;
        const int calls = sure ? 10 : 1000;
        int made = 0;
        for (int n = 0; n < calls; ++n) {
            const std::vector<Created> cell = Cell(c.run, c.character);
            if (cell.empty()) continue;
            ++made;
            // Stops the test before a longer result could index past the expected list. It also
            // catches a row with no objects that made something.
            ASSERT_EQ(cell.size(), c.objects.size()) << what;
            for (size_t m = 0; m < cell.size(); ++m) {
                EXPECT_EQ(cell[m].object, c.objects[m]) << what;
                // Around the cell at 200, 1016 this allows x from 168 to below 232 and y from 1000
                // to below 1032.
                if (c.objects.size() == 4) {
                    // A burst: within 32 pixels across and 16 up or down, the upper bounds left out.
                    EXPECT_TRUE(cell[m].x >= kCellX - 32 && cell[m].x < kCellX + 32) << what << ' ' << cell[m].x;
                    EXPECT_TRUE(cell[m].y >= kCellY - 16 && cell[m].y < kCellY + 16) << what << ' ' << cell[m].y;
                } else if (c.objects.size() == 2) {
                    // The first of the pair lies at 208, the second at 192.
                    EXPECT_EQ(cell[m].x, kCellX + (m == 0 ? 8 : -8)) << what;
                    EXPECT_EQ(cell[m].y, kCellY) << what;
                } else {
                    EXPECT_EQ(cell[m].x, kCellX) << what;
                    EXPECT_EQ(cell[m].y, kCellY) << what;
                }
            }
        }
        // With tolerance 0 the share must match exactly, 10 of 10 or 0 of 10. For 1000 calls the
        // standard deviation is at most about 0.016, so 0.06 leaves room for chance.
        EXPECT_NEAR(double(made) / calls, c.chance, sure ? 0 : 0.06) << what;
        // Ends at the first failing row, whose label is already in the message.
        if (HasFailure()) break;
    }
    ExpectNoError();
}

TEST_F(AreaCharactersTest, TheCatacombsMixAndTheCavernsPickByLevel)
{
    // "%" of the Catacombs in levels 1 and 2: a skull 2 in 3, a snake 1 in 3, when made;
    // of the Cavern: a frog, snake, crawler or turtle, each as often.
    const struct {
        kit::Script run;
        double level, hard;
        // Shares of the cells that made something, not of all calls, so each row adds up to 1.
        std::vector<std::pair<int32_t, double>> shares;
    } cases[] = {
        {builderCatacomb, 1, 1, {{enmJumpySkull, 2.0 / 3}, {enmSnake, 1.0 / 3}}},
        {builderCavern, 3, 1, {{enmFrog, 0.25}, {enmSnake, 0.25}, {enmCrawler, 0.25}, {enmGroundTurtle, 0.25}}},
    };
    for (const auto& c : cases) {
        global.level = c.level;
        global.hardMode = c.hard;
        // Looking up an object that was never made yields 0, so it fails on its share.
        std::map<int32_t, int> counts;
        int made = 0;
        for (int n = 0; n < 1200; ++n)
            for (const Created& cell : Cell(c.run, '%')) ++counts[cell.object], ++made;
        for (const auto& [object, share] : c.shares) EXPECT_NEAR(double(counts[object]) / made, share, 0.05) << object;
    }
}

// The gate of every Cavern character: r below level + 2 opens it at r <= level, and in hard
// mode a second draw below 5 opens it above 1.
TEST_F(AreaCharactersTest, TheCavernGateOpensAsOftenAsItsLevelAndModeSay)
{
    // The gate alone opens level / (level + 2) of the time, and hard mode rescues 4 in 5 of the
    // refusals. Level 1 hard: 1 - 2/3 * 1/5 = 13/15.
    const struct {
        double level, hard, chance;
    } cases[] = {
        {1, 0, 1.0 / 3}, {2, 0, 1.0 / 2}, {3, 0, 3.0 / 5}, {1, 1, 13.0 / 15}, {2, 1, 9.0 / 10}, {3, 1, 23.0 / 25},
    };
    for (const auto& c : cases) {
        global.level = c.level;
        global.hardMode = c.hard;
        int open = 0;
        // The closest chances, 9/10 and 23/25, lie 0.02 apart, so the tolerance has to be 0.01,
        // and that needs this many draws.
        constexpr int kDraws = 20000;
        // 'b' is expected to make something whenever the gate opens, so a cell that is not empty
        // counts as an open gate.
        for (int n = 0; n < kDraws; ++n) open += !Cell(builderCavern, 'b').empty();
        EXPECT_NEAR(double(open) / kDraws, c.chance, 0.01) << "level " << c.level << (c.hard ? " hard" : "");
    }
}

// A level's seed gives one level only if every character draws its gate: "." and the row
// break's CR and LF included, one draw each in normal mode.
TEST_F(AreaCharactersTest, TheCavernDrawsItsGateForEveryCharacter)
{
    global.level = 1;
    for (char character : {'.', '\r', '\n', '1'}) {
        CallNamed("random_set_seed", {7});
        Cell(builderCavern, character);
        // The next number after the cell shows how far the script moved the generator.
        const double after = RealOf(game::random(1));
        CallNamed("random_set_seed", {7});
        // Stands in for the gate's draw. Had the script drawn nothing or twice, the next number
        // would be the first or third of the seed's sequence instead of the second.
        game::random(1);
        EXPECT_EQ(after, RealOf(game::random(1))) << int(character);
    }
}

TEST_F(AreaCharactersTest, TheAbyssGivesOneGunModuleBetweenTwoRefills)
{
    // Zero means a module is due; laying one sets the flag, so the second Q gives nothing.
    Set(builder, self.bossItemSpawn, 0);
    EXPECT_EQ(Cell(builderBoss, 'Q').size(), 1u);
    EXPECT_TRUE(Cell(builderBoss, 'Q').empty()) << "the second Q of the same chunks";
    // Cleared again so that only the boss's state can explain the empty cell that follows.
    Set(builder, self.bossItemSpawn, 0);
    const Value boss = instance_create(0, 0, FINALBOSS);
    of.state(boss) = 1;
    EXPECT_TRUE(Cell(builderBoss, 'Q').empty()) << "the boss in its state 1";
    // The flag is not cleared here: the Q refused in state 1 must have left it at 0 for this one
    // to give a module.
    of.state(boss) = 2;
    const std::vector<Created> module = Cell(builderBoss, 'Q');
    ASSERT_EQ(module.size(), 1u);
    EXPECT_EQ(module[0].object, GunModule);
    EXPECT_TRUE(Of(builder, self.bossItemSpawn));
    ExpectNoError();
}

TEST_F(AreaCharactersTest, TheAquiferWaterLineLiesOnTheWellsLeftWall)
{
    // The x expected is 160 although the cell's column is at 200: the water line ignores buildx
    // but keeps the row's y.
    const std::vector<Created> made = Cell(builderAquifer, '~');
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].object, WaterLine);
    EXPECT_EQ(made[0].x, 160);
    EXPECT_EQ(made[0].y, kCellY);
}

} // namespace
