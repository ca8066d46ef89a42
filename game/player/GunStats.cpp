// bStatUpdate: one row of the gun table made current in the working gun globals, which
// are all that firing, bullets, sounds and the heads-up display read.
#include "GameNames.h"

namespace game::gun_stats {

// The gun type and level pick one entry from each table array, and the entries are written over
// the working globals that firing and aiming use. The table must be filled before the first call,
// as bStatInitialize does. A later change to the table has no effect on the current gun until this
// runs again, and a direct change to a working global is lost at that point.
GAME_SCRIPT(bStatUpdate)
{
    self.bnum = arg(0);
    self.blvl = arg(1);
    // The name depends on the type alone, so its array has one index.
    global.pBulName = global.bStatName[self.bnum];
    global.pBulObject = global.bStatObject(self.bnum, self.blvl);
    global.pBulSprite = global.bStatBulletSprite(self.bnum, self.blvl);
    global.pBulSound = global.bStatSound(self.bnum, self.blvl);
    global.pBulMuzzle = global.bStatMuzzle(self.bnum, self.blvl);
    global.pBulConRate = global.bStatConRate(self.bnum, self.blvl);
    // The sign travels with the interval: the shotgun's -20 at level 0 means 20 steps and a new
    // press for the next shot.
    global.pBulRof = global.bStatRof(self.bnum, self.blvl);
    global.pBulRecoil = global.bStatRecoil(self.bnum, self.blvl);
    global.pBulScreenShake = global.bStatScreenShake(self.bnum, self.blvl);
    global.pBulScreenShakeDur = global.bStatScreenShakeDur(self.bnum, self.blvl);
    global.pBulDelayKill = global.bStatDelayKill(self.bnum, self.blvl);
    global.pBulBurst = global.bStatBurst(self.bnum, self.blvl);
    global.pBulBurstRate = global.bStatBurstRate(self.bnum, self.blvl);
    global.pBulBurstAmount = global.bStatBurstAmount(self.bnum, self.blvl);
    global.pBulDamage = global.bStatDamage(self.bnum, self.blvl);
    global.pBulSpeed = global.bStatSpeed(self.bnum, self.blvl);
    global.pBulAccuracy = global.bStatAccuracy(self.bnum, self.blvl);
    global.pBulPierce = global.bStatPierce(self.bnum, self.blvl);
    global.pBulWave = global.bStatWave(self.bnum, self.blvl);
    global.pBulExplode = global.bStatExplode(self.bnum, self.blvl);
    global.pBulSpecial[0] = global.bStatRangeRandom(self.bnum, self.blvl);
    global.pBulSpecial[1] = global.bStatRangeTimer(self.bnum, self.blvl);
    global.pBulSpType = global.bStatSpType(self.bnum, self.blvl);
    global.pBulSp1 = global.bStatSp1(self.bnum, self.blvl);
    global.pBulSp2 = global.bStatSp2(self.bnum, self.blvl);
    global.pBulSp3 = global.bStatSp3(self.bnum, self.blvl);
    global.aimAngleAccl = global.bStatAimAngleAccl(self.bnum, self.blvl);
    global.aimAngleDccl = global.bStatAimAngleDccl(self.bnum, self.blvl);
    // A limit of 0 pins the aim straight down, whatever the turn speed; NOPPY's 25 lets it swing.
    global.aimAngleLimit = global.bStatAimAngleLimit(self.bnum, self.blvl);
    return 0;
}

} // namespace game::gun_stats
