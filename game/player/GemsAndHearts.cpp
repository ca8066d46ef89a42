// What the level hands out: gems with the gem-high streak and the gem upgrades, health
// with heart pieces that raise the maximum, and the experience table of a level scheme
// the game never uses.
#include "GameNames.h"

#include <iterator>

namespace game::gems_and_hearts {

// Gems raise the currency, the run's count and the streak through one shared helper, whether they
// come from a gem instance or from elsewhere. Healing fills the health first and turns what is
// left over into heart pieces, which in turn raise the maximum. Charge gains hold the depletion
// rate at zero and set a player alarm, and a separate script puts the rate back.
constexpr int32_t kSave3000Gems = 15;
constexpr int32_t kSave5000Gems = 22;
constexpr double kGemSickTime = 180;
constexpr int32_t kPickupSound = 167;
constexpr int32_t kPopSound = 341;
constexpr int32_t kHealSound = 3;
constexpr int32_t kSparkle = 105;
constexpr int32_t kPopFlash = 120;
constexpr int32_t kSmallPopSprite = 472;
constexpr int32_t kBigPopSprite = 473;

// The money, the run's count and the streak, with the streak's time started again.
void CreditGems(const Value& amount)
{
    global.gameGem += amount;
    global.gemStreak += amount;
    // The time is set afresh, not added up, so quick pickups don't stack it.
    global.gemStreakTimer = global.gemStreakTimerStart;
    if (global.pugLessResist) global.gemStreakTimer += kGemSickTime;
    WITH(objControlerN) self.gemStreakAscend = 0;
}

// POPPING GEMS: a bullet straight up from the player, stronger for a big gem.
void Pop()
{
    scrEffectSpawn(global.plx, global.ply - 8, kPopFlash, 0.4, 0, 0);
    self.myBullet = instance_create(global.plx, global.ply, bulletDrone);
    of.bDir(self.myBullet) = 90 + random_range(-2, 2);
    // The size comes from self.gemAmount, which the caller must have stored first: 9 is small, 10
    // is big.
    const bool small = bool(self.gemAmount < 10);
    of.sprite_index(self.myBullet) = small ? kSmallPopSprite : kBigPopSprite;
    of.bdmg(self.myBullet) = small ? 20 : 30;
    of.bSpeed(self.myBullet) = 6;
    soundPlay(kPopSound, 70, 0, 1);
}

GAME_SCRIPT(scrGainGem)
{
    if (!self.obtainable) return 0;
    self.gemAmount = arg(0);
    global.currency += self.gemAmount;
    // The test is on the balance after this gem is added: 2990 and a gem of 15 reach the first
    // achievement.
    if (global.currency >= 3000) {
        steamAchGet(kSave3000Gems);
        if (global.currency >= 5000) steamAchGet(kSave5000Gems);
    }
    CreditGems(self.gemAmount);
    if (global.pugGemPop) Pop();
    else soundPlayOL(kPickupSound, 60, 0, 1, "UI");
    scrFxNol(kSparkle, 0.8);
    if (global.pugGemPowered) scrRechargeGem();
    // The gem goes last, since the steps above run on its instance.
    instance_destroy();
    return 0;
}

GAME_SCRIPT(nonGemGainGem)
{
    self.gemAmount = arg(0);
    global.currency += self.gemAmount;
    CreditGems(self.gemAmount);
    soundPlay(kPickupSound, 80, 0, 1);
    scrFxNol(kSparkle, 0.8);
    return 0;
}

GAME_SCRIPT(gainHp)
{
    self.hpGain = arg(0);
    soundPlay(kHealSound, 90, 0, 1);
    if (global.playerHp + self.hpGain <= global.playerHpMax) {
        global.playerHp += self.hpGain;
        return 0;
    }
    // With 3 of 4 health and a gain of 3, one point fills the health and two become heart pieces.
    // If 3 pieces were held and 4 are needed, the maximum and the health become 5 and one piece is
    // left.
    self.maxDif = global.playerHpMax - global.playerHp;
    global.playerHp = global.playerHpMax;
    self.hpGain -= self.maxDif;
    global.heartPiece += self.hpGain;
    // One large gain can raise the maximum several times. heartPieceMax must be above zero for the
    // loop to end.
    while (global.heartPiece >= global.heartPieceMax) {
        global.playerHpMax += 1;
        global.playerHp = global.playerHpMax;
        scrRisingText(global.plx, global.ply - 8, "max HP up!");
        global.heartPiece -= global.heartPieceMax;
    }
    return 0;
}

GAME_SCRIPT(scrPlayerLevelCurve)
{
    static constexpr double kCurve[] = {0, 50, 100, 150, 400, 500, 10000, 1500, 1000000, 100000,
                                        10000, 10000, 10000, 10000, 10000, 10000, 10000};
    global.nextLevel = NewArray();
    for (int32_t i = 0; i < int32_t(std::size(kCurve)); i++) global.nextLevel[i] = kCurve[i];
    return 0;
}

GAME_SCRIPT(scrPlayerLevel)
{
    // A call climbs one level at most. At level 1, 60 experience passes the 50 in entry 1 and
    // gives level 2; falling below 50 there drops it back.
    if (global.playerLevel < 5 && global.playerExp > global.nextLevel[global.playerLevel]) global.playerLevel += 1;
    if (global.playerExp < global.nextLevel[global.playerLevel - 1]) global.playerLevel -= 1;
    return 0;
}

GAME_SCRIPT(gainCharge)
{
    global.currencyStreak += arg(0) * 2;
    WITH(objPlayer_n)
    {
        global.puDepletionRate = 0;
        // The amount counts double, so a gain of 50 from zero already earns the longer wait of 180
        // steps.
        alarm[8] = global.currencyStreak >= 100 ? 180 : 60;
    }
    return 0;
}

GAME_SCRIPT(playerChargeTimer)
{
    // A rate that is already running is left as it is.
    if (global.puDepletionRate == 0) global.puDepletionRate = 0.1;
    return 0;
}

} // namespace game::gems_and_hearts
