// The spawn tables of the Aquifer, Limbo and the Abyss. The Aquifer's scripts carry the
// digit 4 and Limbo's the digit 3; the Abyss has one table for both modes, from which the
// spawner, never active there, releases nothing.
#include "game/levels/SpawnTables.h"

#include "GameNames.h"

namespace game::spawn_tables_aquifer_limbo_abyss {

// countdown, interval, jitter, min, max, above, candidates
const SpawnChannel kSet4Level1[] = {
    {1200, 200, 16, 1, 1, 0, {enmTurtle}},
    {2500, 160, 32, 1, 1, 0, {enmSquid, enmSquid}},
    {0, 48, 16, 1, 3, 0, {airBubbleMicro}},
    {1000, 240, 32, 1, 1, 0, {enmRedJelly, enmRedJelly, enmRedJelly}},
};
// In channel 1 the red jelly fills two of four places and so comes up in half the draws, the other
// two in a quarter each. Channel 3 is the one Aquifer row whose min is 0.
const SpawnChannel kSet4Level2[] = {
    {800, 180, 16, 1, 1, 0, {enmTurtle, enmTurtle}},
    {800, 250, 32, 1, 2, 0, {enmMohawkmon, enmSquid, enmRedJelly, enmRedJelly}},
    {0, 48, 16, 1, 3, 0, {airBubbleMicro}},
    {1000, 480, 80, 0, 1, 0, {enmSquid}},
};
// Here the doubled candidate of channel 1 is enmMohawkmon, two places in four.
const SpawnChannel kSet4Level3[] = {
    {800, 180, 16, 1, 1, 0, {enmTurtle, enmTurtle}},
    {800, 200, 32, 1, 1, 0, {enmMohawkmon, enmSquid, enmMohawkmon, enmRedJelly}},
    {0, 48, 16, 1, 3, 0, {airBubbleMicro}},
    {1500, 600, 80, 2, 4, 0, {enmSquid}},
};
// The second number of a level is an index, not a count: four rows make 3 the last channel. A row
// added to a level is visited only once this number is raised with it.
const SpawnTable kSpawnerSet4 = {20, {{20, 3, kSet4Level1}, {20, 3, kSet4Level2}, {20, 3, kSet4Level3}}};

// These arrays have to stay at namespace scope. A SpawnLevel holds only a span over its rows, so
// an array local to a function would leave the table pointing at dead storage.
const SpawnChannel kHard4Level1[] = {
    {1200, 1000, 16, 1, 1, 0, {enmTurtle}},
    {100, 600, 120, 1, 2, 0, {enmSquid, enmSquid}},
    {0, 48, 16, 1, 3, 0, {airBubbleMicro}},
    {1000, 210, 32, 1, 2, 0, {enmRedJelly, enmRedJelly, enmSquid}},
    {0, 128, 16, 1, 1, 0, {airBubbleS}},
};
// Differs from level 1 in two rows: channel 3 trades one of its two red jellies for enmMohawkmon,
// and the interval of channel 4 drops from 128 to 112.
const SpawnChannel kHard4Level2[] = {
    {1200, 1000, 16, 1, 1, 0, {enmTurtle}},
    {100, 600, 120, 1, 2, 0, {enmSquid, enmSquid}},
    {0, 48, 16, 1, 3, 0, {airBubbleMicro}},
    {1000, 210, 32, 1, 2, 0, {enmRedJelly, enmMohawkmon, enmSquid}},
    {0, 112, 16, 1, 1, 0, {airBubbleS}},
};
// Differs from level 2 only in the interval of channel 3, 200 in place of 210.
const SpawnChannel kHard4Level3[] = {
    {1200, 1000, 16, 1, 1, 0, {enmTurtle}},
    {100, 600, 120, 1, 2, 0, {enmSquid, enmSquid}},
    {0, 48, 16, 1, 3, 0, {airBubbleMicro}},
    {1000, 200, 32, 1, 2, 0, {enmRedJelly, enmMohawkmon, enmSquid}},
    {0, 112, 16, 1, 1, 0, {airBubbleS}},
};
// Five rows a level, hence 4 as the last channel, one more than in the normal table.
const SpawnTable kHardSet4 = {20, {{20, 4, kHard4Level1}, {20, 4, kHard4Level2}, {20, 4, kHard4Level3}}};

const SpawnChannel kSet3Level1[] = {
    {320, 260, 32, 1, 1, 0, {gasStraightBounce, gasAscendFast, gasWander, gasAscendFast}},
    {1000, 480, 32, 1, 1, 1, {gasDescendFast}},
    {0, 64, 32, 1, 3, 0, {limboShard}},
};
// Channel 2 has min and max both 0 but still takes a place in the numbering. It makes limboShard
// channel 3 here, while in levels 1 and 3 it is channel 2.
const SpawnChannel kSet3Level2[] = {
    {0, 240, 40, 1, 1, 0, {gasStraightBounce, gasAscendFast, gasWander, gasAscendFast}},
    {1000, 460, 32, 1, 2, 1, {gasDescendFast, gasDescendFast}},
    {320, 240, 32, 0, 0, 0, {gasStraightBounce}},
    {0, 64, 32, 1, 3, 0, {limboShard}},
};
// gasChaser takes the place of the second gasAscendFast, so the four candidates of channel 0 are
// equally likely.
const SpawnChannel kSet3Level3[] = {
    {0, 240, 100, 1, 2, 0, {gasStraightBounce, gasAscendFast, gasWander, gasChaser}},
    {0, 360, 32, 1, 2, 1, {gasDescendFast}},
    {0, 64, 32, 1, 3, 0, {limboShard}},
};
// The 16 lasts only for a level without an entry; each of the three levels replaces it with 8.
const SpawnTable kSpawnerSet3 = {16, {{8, 2, kSet3Level1}, {8, 3, kSet3Level2}, {8, 2, kSet3Level3}}};

// Every level of hard Limbo writes the same table.
const SpawnChannel kHard3Level[] = {
    {320, 100, 50, 1, 1, 0,
     {gasAscendFast, gasStraightBounce, gasWander, enmRedJelly, gasChaser, enmMohawkmon, enmRedBall}},
    {320, 92, 64, 1, 1, 0, {enmSquid, enmTurtle, enmEyefish, enmBat, enmObake, enmWanderSkull, limboDebris}},
    {0, 64, 32, 1, 3, 0, {limboShard}},
};
// All three entries view the same array, so a change to one row changes every level. To make one
// level differ, give it an array of its own.
const SpawnTable kHardSet3 = {16, {{12, 2, kHard3Level}, {12, 2, kHard3Level}, {12, 2, kHard3Level}}};

// Level 1 visits channel 0 only, although it writes four.
const SpawnChannel kSet5Level1[] = {
    {100000000, 1000000, 0, 1, 1, 0, {FINALBOSS}},
    {800, 160, 32, 1, 3, 0, {gasAscendFast, gasAscendFast}},
    {1000, 240, 32, 1, 1, 1, {gasDescendFast}},
    {0, 1000000, 32, 1, 1, 1, {aboveLaser}},
};
const SpawnChannel kSet5Level2[] = {
    {160, 160, 32, 1, 2, 0, {enmWhiteJelly}},
    {800, 360, 32, 1, 1, 0, {enmRedBall, enmBat}},
};
const SpawnChannel kSet5Level3[] = {
    {160, 240, 64, 1, 1, 0, {enmWhiteJelly, enmBat}},
    {800, 600, 32, 1, 2, 0, {enmRedBall, enmBat, enmRedBall}},
};
// Levels 2 and 3 visit both of their rows. In level 1 the 0 is what keeps channels 1 to 3 from
// being visited; a 3 there would bring them in.
const SpawnTable kSpawnerSet5 = {20, {{20, 0, kSet5Level1}, {20, 1, kSet5Level2}, {20, 1, kSet5Level3}}};

// Has to run with the spawner as self and after global.level is set, since the level's rows are
// picked at the moment of the call.
GAME_SCRIPT(spawnerSet4)
{
    WriteSpawnTable(kSpawnerSet4);
    return 0;
}

GAME_SCRIPT(hardSet4)
{
    WriteSpawnTable(kHardSet4);
    return 0;
}

GAME_SCRIPT(spawnerSet3)
{
    WriteSpawnTable(kSpawnerSet3);
    return 0;
}

GAME_SCRIPT(hardSet3)
{
    WriteSpawnTable(kHardSet3);
    return 0;
}

GAME_SCRIPT(spawnerSet5)
{
    WriteSpawnTable(kSpawnerSet5);
    return 0;
}

} // namespace game::spawn_tables_aquifer_limbo_abyss
