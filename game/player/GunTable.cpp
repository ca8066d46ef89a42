// The gun modules' statistics table: seven guns at two levels, written into the global
// arrays at start-up and at every reset, and the uncalled list of the guns' Japanese names.
#include "GameNames.h"

#include <iterator>

namespace game::gun_table {

// One gun at one level, in the order of the table's columns.
struct GunLevel {
    double object, bulletSprite, sound, muzzle;
    double conRate, rof, recoil, screenShake, screenShakeDur, delayKill, burst, burstRate, burstAmount;
    double damage, speed, accuracy, pierce, wave, explode, rangeRandom, rangeTimer;
    double spType, sp1, sp2, sp3, aimAngleAccl, aimAngleDccl, aimAngleLimit;
};

struct Gun {
    const char* name;
    const char* nameJp;
    double gunSprite;
    GunLevel levels[2];
};

// Each level row: bullet object, sprite, sound, muzzle | cost, interval, recoil, shake,
// shake steps, release ends the delay, burst, burst rate, burst amount | damage, speed,
// spread, pierce, wave, explode, range spread, range | pattern, pairs, step, music level,
// aim turn, aim return, aim limit.
constexpr Gun kGuns[] = {
    {"MACHINEGUN", "マシンガン", 12,
     {{bulletRanged, 459, 18, 603, 1, 7, 0, 2, 3, 1, 0, 6, 1, 9, 8, 3, 0, 0, 0, 2, 12, 0, 0, 0, 0.8, 5, 2, 0},
      {bulletRanged, 458, 19, 602, 1, 6, 0, 3, 4, 1, 0, 5, 1, 15, 8, 3, 0, 0, 0, 2, 13, 0, 0, 0, 0.7, 5, 2, 0}}},
    {"SHOTGUN", "ショットガン", 18,
     {{bulletRanged, 472, 22, 603, 5, -20, -1.4, 4, 6, 0, 1, 0, 7, 6, 15, 10, 0, 0, 0, 5, 4, 0, 0, 0, 0.8, 5, 2, 0},
      {bulletRanged, 473, 23, 602, 5, -15, -2, 5, 10, 0, 1, 0, 15, 6, 18, 12, 0, 0, 0, 10, 5, 0, 0, 0, 0.7, 5, 2, 0}}},
    {"LASER", "レーザービーム", 11,
     {{bulletLaser, 466, 20, 602, 4, -5, -1, 3, 8, 0, 0, 6, 1, 25, 0, 0, 1, 0, 0, 3, 8, 0, 0, 0, 0, 5, 2, 0},
      {bulletLaser, 465, 21, 601, 4, -12, -1.5, 4, 8, 0, 0, 0, 0, 35, 0, 0, 1, 0, 0, 5, 6, 0, 0, 0, 0, 5, 2, 0}}},
    {"TRIPLE", "トリプルショット", 19,
     {{bulletRanged, 472, 24, 603, 2, 8, -0.3, 3, 4, 1, 0, 6, 1, 5, 6, 1, 0, 0, 0, 0, 14, 1, 1, 14, 0.8, 5, 2, 0},
      {bulletRanged, 473, 25, 602, 2, 7, -0.4, 4, 4, 1, 0, 5, 1, 8, 6, 1, 0, 0, 0, 0, 20, 1, 1, 14, 0.7, 5, 2, 0}}},
    {"PUNCHER", "プンチャー", 15,
     {{bulletRanged, 459, 43, 603, 2, 11, -0.5, 4, 4, 1, 0, 6, 1, 7, 7, 0, 0, 0, 0, 0, 14, 2, 1, 5, 0.8, 5, 2, 0},
      {bulletRanged, 458, 44, 602, 2, 10, -0.5, 5, 5, 1, 0, 5, 1, 9, 7, 0, 0, 0, 0, 0, 16, 2, 1, 6, 0.7, 5, 2, 0}}},
    {"BURST", "バースト", 1,
     {{bulletRanged, 472, 45, 603, 3, -13, 0, 2, 3, 0, 1, 5, 2, 7, 8, 2.5, 0, 0, 0, 0, 20, 0, 0, 0, 0.8, 5, 2, 0},
      {bulletRanged, 473, 46, 602, 3, -10, 0, 3, 4, 0, 1, 5, 2, 14, 8, 2, 0, 0, 0, 0, 20, 0, 0, 0, 0.7, 5, 2, 0}}},
    {"NOPPY", "ノッピー", 13,
     {{bulletRanged, 472, 41, 603, 1, 5, 0, 4, 2, 1, 0, 6, 1, 8, 8, 6, 0, 0, 0, 2, 13, 0, 0, 0, 0, 4, 2, 25},
      {bulletRanged, 473, 42, 602, 1, 5, 0, 5, 3, 1, 0, 5, 1, 12, 9, 5, 0, 0, 0, 2, 14, 0, 0, 0, 0, 4, 2, 25}}},
};

// The two-dimensional arrays in the order the table is written, each with its field.
struct Column {
    kit::Ref array;
    double GunLevel::*value;
};
constexpr Column kColumns[] = {
    {global.bStatObject, &GunLevel::object},
    {global.bStatBulletSprite, &GunLevel::bulletSprite},
    {global.bStatSound, &GunLevel::sound},
    {global.bStatMuzzle, &GunLevel::muzzle},
    {global.bStatConRate, &GunLevel::conRate},
    {global.bStatRof, &GunLevel::rof},
    {global.bStatRecoil, &GunLevel::recoil},
    {global.bStatScreenShake, &GunLevel::screenShake},
    {global.bStatScreenShakeDur, &GunLevel::screenShakeDur},
    {global.bStatDelayKill, &GunLevel::delayKill},
    {global.bStatBurst, &GunLevel::burst},
    {global.bStatBurstRate, &GunLevel::burstRate},
    {global.bStatBurstAmount, &GunLevel::burstAmount},
    {global.bStatDamage, &GunLevel::damage},
    {global.bStatSpeed, &GunLevel::speed},
    {global.bStatAccuracy, &GunLevel::accuracy},
    {global.bStatPierce, &GunLevel::pierce},
    {global.bStatWave, &GunLevel::wave},
    {global.bStatExplode, &GunLevel::explode},
    {global.bStatRangeRandom, &GunLevel::rangeRandom},
    {global.bStatRangeTimer, &GunLevel::rangeTimer},
    {global.bStatSpType, &GunLevel::spType},
    {global.bStatSp1, &GunLevel::sp1},
    {global.bStatSp2, &GunLevel::sp2},
    {global.bStatSp3, &GunLevel::sp3},
    {global.bStatAimAngleAccl, &GunLevel::aimAngleAccl},
    {global.bStatAimAngleDccl, &GunLevel::aimAngleDccl},
    {global.bStatAimAngleLimit, &GunLevel::aimAngleLimit},
};

GAME_SCRIPT(bStatInitialize)
{
    bStatInitLevel1();
    global.pGunType = 0;
    bStatUpdate(global.pGunType, global.pGunLevel);
    return 0;
}

GAME_SCRIPT(bStatInitLevel1)
{
    self.gunnum = 0;
    for (const Gun& gun : kGuns) {
        // The counter moves on between guns only: it ends at the highest type, not the count.
        if (&gun != kGuns) self.gunnum += 1;
        global.bStatName[self.gunnum] = gun.name;
        global.bStatGunSprite[self.gunnum] = gun.gunSprite;
        for (const Column& column : kColumns) {
            column.array(self.gunnum, 0) = gun.levels[0].*column.value;
            column.array(self.gunnum, 1) = gun.levels[1].*column.value;
        }
    }
    global.bulletMaxNum = self.gunnum;
    return 0;
}

GAME_SCRIPT(bStatJp)
{
    for (int32_t type = 0; type < int32_t(std::size(kGuns)); type++) global.bStatName[type] = kGuns[type].nameJp;
    return 0;
}

} // namespace game::gun_table
