// The gun table as start-up builds it, every row as the working gun globals take it, the
// reset that rebuilds it and the uncalled Japanese names.
#include "game/GameFixture.h"

#include <iterator>

namespace {

using namespace game;

// The fixture brings the game up with the gun table built and the first row applied, so the first
// test reads it without building anything. bStatUpdate copies the row of a type and level into the
// working globals, and ExpectWorking compares these with kRows. bStatInitialize rebuilds the table
// and applies the machine gun's row again, which is why the reset test damages both the table and
// the working row beforehand.
class GunTableTest : public GameFixture {};

// A number is tied to its global by position alone: values[n] belongs to entry n of the list in
// ExpectWorking. A new column has to go into both lists at the same place, and the size 28 changes
// in both.
struct GunRow {
    const char* name;
    double gunSprite;
    // object, bullet sprite, sound, muzzle | cost, interval, recoil, shake, shake steps,
    // delay kill, burst, burst rate, burst amount | damage, speed, spread, pierce, wave,
    // explode, range spread, range | pattern, pairs, step, music, aim turn, return, limit.
    double values[28];
};

// [type][level], copied from the design's four tables.
const GunRow kRows[7][2] = {
    {{"MACHINEGUN", 12, {220, 459, 18, 603, 1, 7, 0, 2, 3, 1, 0, 6, 1, 9, 8, 3, 0, 0, 0, 2, 12, 0, 0, 0, 0.8, 5, 2, 0}},
     {"MACHINEGUN", 12, {220, 458, 19, 602, 1, 6, 0, 3, 4, 1, 0, 5, 1, 15, 8, 3, 0, 0, 0, 2, 13, 0, 0, 0, 0.7, 5, 2, 0}}},
    {{"SHOTGUN", 18, {220, 472, 22, 603, 5, -20, -1.4, 4, 6, 0, 1, 0, 7, 6, 15, 10, 0, 0, 0, 5, 4, 0, 0, 0, 0.8, 5, 2, 0}},
     {"SHOTGUN", 18, {220, 473, 23, 602, 5, -15, -2, 5, 10, 0, 1, 0, 15, 6, 18, 12, 0, 0, 0, 10, 5, 0, 0, 0, 0.7, 5, 2, 0}}},
    {{"LASER", 11, {219, 466, 20, 602, 4, -5, -1, 3, 8, 0, 0, 6, 1, 25, 0, 0, 1, 0, 0, 3, 8, 0, 0, 0, 0, 5, 2, 0}},
     {"LASER", 11, {219, 465, 21, 601, 4, -12, -1.5, 4, 8, 0, 0, 0, 0, 35, 0, 0, 1, 0, 0, 5, 6, 0, 0, 0, 0, 5, 2, 0}}},
    {{"TRIPLE", 19, {220, 472, 24, 603, 2, 8, -0.3, 3, 4, 1, 0, 6, 1, 5, 6, 1, 0, 0, 0, 0, 14, 1, 1, 14, 0.8, 5, 2, 0}},
     {"TRIPLE", 19, {220, 473, 25, 602, 2, 7, -0.4, 4, 4, 1, 0, 5, 1, 8, 6, 1, 0, 0, 0, 0, 20, 1, 1, 14, 0.7, 5, 2, 0}}},
    {{"PUNCHER", 15, {220, 459, 43, 603, 2, 11, -0.5, 4, 4, 1, 0, 6, 1, 7, 7, 0, 0, 0, 0, 0, 14, 2, 1, 5, 0.8, 5, 2, 0}},
     {"PUNCHER", 15, {220, 458, 44, 602, 2, 10, -0.5, 5, 5, 1, 0, 5, 1, 9, 7, 0, 0, 0, 0, 0, 16, 2, 1, 6, 0.7, 5, 2, 0}}},
    {{"BURST", 1, {220, 472, 45, 603, 3, -13, 0, 2, 3, 0, 1, 5, 2, 7, 8, 2.5, 0, 0, 0, 0, 20, 0, 0, 0, 0.8, 5, 2, 0}},
     {"BURST", 1, {220, 473, 46, 602, 3, -10, 0, 3, 4, 0, 1, 5, 2, 14, 8, 2, 0, 0, 0, 0, 20, 0, 0, 0, 0.7, 5, 2, 0}}},
    {{"NOPPY", 13, {220, 472, 41, 603, 1, 5, 0, 4, 2, 1, 0, 6, 1, 8, 8, 6, 0, 0, 0, 2, 13, 0, 0, 0, 0, 4, 2, 25}},
     {"NOPPY", 13, {220, 473, 42, 602, 1, 5, 0, 5, 3, 1, 0, 5, 1, 12, 9, 5, 0, 0, 0, 2, 14, 0, 0, 0, 0, 4, 2, 25}}},
};

// The working globals hold row [type, level], in the order of its values.
void ExpectWorking(int32_t type, int32_t level)
{
    // References, not copies, in the column order of GunRow::values. Column 5, for example, is
    // pBulRof and holds 7 for the machine gun at level 0. pBulSpecial fills two columns, 19 and
    // 20.
    const kit::Ref working[28] = {
        global.pBulObject,      global.pBulSprite,    global.pBulSound,      global.pBulMuzzle,
        global.pBulConRate,     global.pBulRof,       global.pBulRecoil,     global.pBulScreenShake,
        global.pBulScreenShakeDur, global.pBulDelayKill, global.pBulBurst,   global.pBulBurstRate,
        global.pBulBurstAmount, global.pBulDamage,    global.pBulSpeed,      global.pBulAccuracy,
        global.pBulPierce,      global.pBulWave,      global.pBulExplode,    global.pBulSpecial[0],
        global.pBulSpecial[1],  global.pBulSpType,    global.pBulSp1,        global.pBulSp2,
        global.pBulSp3,         global.aimAngleAccl,  global.aimAngleDccl,   global.aimAngleLimit,
    };
    // kRows is indexed without a check, so type must be 0 to 6 and level 0 or 1.
    const GunRow& row = kRows[type][level];
    EXPECT_EQ(TextOf(global.pBulName), row.name) << type << ", " << level;
    for (size_t n = 0; n < std::size(working); n++)
        EXPECT_EQ(RealOf(working[n]), row.values[n]) << "gun " << type << ", level " << level << ", column " << n;
}

TEST_F(GunTableTest, StartUpBuildsSevenGunsAtTwoLevelsAndHoldsTheMachineGun)
{
    // Names and gun sprites have one entry per type, without a level, unlike the arrays in the
    // loop below.
    EXPECT_EQ(RealOf(CallNamed("array_length_1d", {global.bStatName})), 7);
    EXPECT_EQ(RealOf(CallNamed("array_length_1d", {global.bStatGunSprite})), 7);
    for (const kit::Ref& array : {global.bStatObject, global.bStatSp3, global.bStatAimAngleLimit}) {
        // An ASSERT, because the inner loop reads rows 0 to 6 and needs all seven to be there.
        ASSERT_EQ(RealOf(CallNamed("array_height_2d", {array})), 7);
        for (int32_t type = 0; type < 7; type++) EXPECT_EQ(RealOf(CallNamed("array_length_2d", {array, type})), 2);
    }
    // Types count from 0, so seven guns give 6 here and not 7.
    EXPECT_EQ(RealOf(global.bulletMaxNum), 6) << "the highest type";
    EXPECT_EQ(RealOf(global.pGunType), 0);
    EXPECT_EQ(RealOf(self.bnum), 0);
    ExpectWorking(0, 0);
}

TEST_F(GunTableTest, EveryRowReachesTheWorkingGlobals)
{
    for (int32_t type = 0; type < 7; type++) {
        // Compared with the level 0 row alone, since the game keeps one gun sprite per type; kRows
        // repeats it at level 1.
        EXPECT_EQ(RealOf(global.bStatGunSprite[type]), kRows[type][0].gunSprite) << type;
        for (int32_t level = 0; level < 2; level++) {
            bStatUpdate(type, level);
            // The working globals hold one row at a time, so each row is checked before the next
            // bStatUpdate overwrites it.
            ExpectWorking(type, level);
            EXPECT_EQ(RealOf(self.blvl), level);
        }
    }
    // Applying the same row again changes nothing.
    bStatUpdate(6, 1);
    // A column that was added to and not assigned would show here: the speed 9 would have grown to
    // 18.
    bStatUpdate(6, 1);
    ExpectWorking(6, 1);
}

TEST_F(GunTableTest, AResetRebuildsTheTableAndGivesBackTheMachineGun)
{
    global.pGunType = 5;
    // Overwrites the machine gun's interval of 7 in the table itself, so the 7 expected later
    // proves that the table was filled again.
    global.bStatRof(0, 0) = 99;
    // The working globals now hold the BURST row. The machine gun's row can be found in them after
    // the reset just because the reset applies it too.
    bStatUpdate(global.pGunType, 0);
    bStatInitialize();
    EXPECT_EQ(RealOf(global.bStatRof(0, 0)), 7);
    EXPECT_EQ(RealOf(global.pGunType), 0);
    ExpectWorking(0, 0);
    // The gem-high level stays what the run set.
    global.pGunLevel = 1;
    // The reset puts the type back to 0 but applies the row at the current pGunLevel, so damage is
    // 15 as at level 1 and not 9.
    bStatInitialize();
    ExpectWorking(0, 1);
}

TEST_F(GunTableTest, TheJapaneseNamesReplaceOnlyTheNames)
{
    // Writes the table's names and nothing else: the gun sprite of type 6 is still 13.
    bStatJp();
    const char* names[7] = {"マシンガン", "ショットガン", "レーザービーム", "トリプルショット", "プンチャー", "バースト", "ノッピー"};
    for (int32_t type = 0; type < 7; type++) EXPECT_EQ(TextOf(global.bStatName[type]), names[type]) << type;
    EXPECT_EQ(RealOf(global.bStatGunSprite[6]), 13);
    // pBulName is filled when a row is applied, so it keeps the old name until the next
    // bStatUpdate.
    EXPECT_EQ(TextOf(global.pBulName), "MACHINEGUN") << "until a row is applied";
}

} // namespace
