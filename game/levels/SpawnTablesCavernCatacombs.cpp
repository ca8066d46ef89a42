// The spawn tables of the Cavern and the Catacombs, normal and hard mode.
#include "game/levels/SpawnTables.h"

#include "GameNames.h"

namespace game::spawn_tables_cavern_catacombs {

// countdown, interval, jitter, min, max, above, candidates
const SpawnChannel kSet1Level1[] = {
    {160, 160, 32, 1, 1, 0, {enmWhiteJelly}},
};
// Repeats weight the draw in channel 1: enmBat holds five of six places, enmRedBall one.
const SpawnChannel kSet1Level2[] = {
    {160, 240, 120, 1, 1, 0, {enmWhiteJelly}},
    {2000, 360, 32, 1, 1, 0, {enmRedBall, enmBat, enmBat, enmBat, enmBat, enmBat}},
};
// Repeating the sole candidate of a row changes no odds: each of these channels has one possible
// result, however long its list.
const SpawnChannel kSet1Level3[] = {
    {160, 320, 64, 1, 1, 0, {enmWhiteJelly, enmWhiteJelly}},
    {800, 560, 100, 1, 1, 0, {enmBat, enmBat}},
    {1300, 800, 100, 1, 1, 0, {enmRedBall, enmRedBall, enmRedBall}},
};
// The last channel rises 0, 1, 2 along with the one, two and three rows of the levels.
const SpawnTable kSpawnerSet1 = {20, {{20, 0, kSet1Level1}, {20, 1, kSet1Level2}, {20, 2, kSet1Level3}}};

const SpawnChannel kHard1Level1[] = {
    {160, 240, 64, 1, 2, 0, {enmWhiteJelly, enmBat, enmEyefish, enmRedBall}},
    {160, 360, 32, 1, 1, 1, {neonRedBall}},
};
// A channel's number is its row's position, so neonRedBall is channel 0 here and in level 3 but
// channel 1 in level 1. Reordering rows renumbers the channels.
const SpawnChannel kHard1Level2[] = {
    {160, 300, 100, 1, 1, 1, {neonRedBall}},
    {160, 220, 32, 1, 2, 0, {enmRedBall, enmBat, enmEyefish, enmWhiteJelly}},
};
const SpawnChannel kHard1Level3[] = {
    {160, 240, 64, 1, 1, 1, {neonRedBall, neonRedBall}},
    {800, 200, 32, 1, 1, 0, {enmRedBall, enmBat, enmEyefish}},
};
const SpawnTable kHardSet1 = {20, {{20, 1, kHard1Level1}, {20, 1, kHard1Level2}, {20, 1, kHard1Level3}}};

const SpawnChannel kSet2Level1[] = {
    {800, 240, 120, 1, 1, 0, {enmObake}},
    {1000, 400, 80, 1, 1, 0, {gasWander, enmBat}},
    {2000, 1200, 300, 0, 1, 0, {enmObake}},
};
// Channel 0 draws enmObake three times in four, and channel 1 draws gasWander twice in three.
const SpawnChannel kSet2Level2[] = {
    {1500, 320, 100, 1, 1, 0, {enmWanderSkull, enmObake, enmObake, enmObake}},
    {600, 400, 80, 1, 1, 0, {enmObake, gasWander, gasWander}},
};
const SpawnChannel kSet2Level3[] = {
    {1000, 640, 120, 1, 1, 0, {enmWanderSkull}},
    {600, 400, 80, 1, 2, 0, {gasWander}},
    {800, 1200, 300, 1, 2, 0, {enmObake}},
};
// Level 2 has two rows between neighbours with three, so its last channel is 1. A 2 there would
// send the spawner to a channel this level does not write.
const SpawnTable kSpawnerSet2 = {20, {{20, 2, kSet2Level1}, {20, 1, kSet2Level2}, {20, 2, kSet2Level3}}};

const SpawnChannel kHard2Level1[] = {
    {0, 480, 80, 1, 1, 0, {enmBat, enmObake}},
    {600, 320, 48, 1, 1, 0, {gasWander}},
    {1600, 600, 120, 1, 1, 0, {enmObake}},
};
// Same timings as level 1; only the candidates of channels 0 and 1 change.
const SpawnChannel kHard2Level2[] = {
    {0, 480, 80, 1, 1, 0, {enmWanderSkull, enmObake}},
    {600, 320, 48, 1, 1, 0, {gasChaser, gasWander}},
    {1600, 600, 120, 1, 1, 0, {enmObake}},
};
// Against level 2, channel 0 has its interval cut from 480 to 320 and channel 1 has its max raised
// from 1 to 2.
const SpawnChannel kHard2Level3[] = {
    {0, 320, 80, 1, 1, 0, {enmWanderSkull, enmObake}},
    {600, 320, 48, 1, 2, 0, {gasChaser, gasWander}},
    {1600, 600, 120, 1, 1, 0, {enmObake}},
};
const SpawnTable kHardSet2 = {20, {{20, 2, kHard2Level1}, {20, 2, kHard2Level2}, {20, 2, kHard2Level3}}};

// Writes onto self, so the caller has to be the spawner, with global.level already set.
GAME_SCRIPT(spawnerSet1)
{
    WriteSpawnTable(kSpawnerSet1);
    return 0;
}

GAME_SCRIPT(hardSet1)
{
    WriteSpawnTable(kHardSet1);
    return 0;
}

GAME_SCRIPT(spawnerSet2)
{
    WriteSpawnTable(kSpawnerSet2);
    return 0;
}

GAME_SCRIPT(hardSet2)
{
    WriteSpawnTable(kHardSet2);
    return 0;
}

} // namespace game::spawn_tables_cavern_catacombs
