// scrPlayerGlobalStat: the start values of the player's run-wide globals, at game start
// and at every reset.
#include "GameNames.h"

namespace game {

// Plain assignments with no conditions, so a second call throws away health, gun, currency and
// level progress. The order matters where a charge is copied from its capacity: ammo before
// stammo, oxygenMax before oxygen. x and y are the calling instance's, so the player's position
// and the enemies' target both start where the caller stands.
GAME_SCRIPT(scrPlayerGlobalStat)
{
    global.grav = 0.2;
    global.maxgrav = 7;
    global.gInWater = 0;
    global.falldepth = 0;
    global.fallspeed = 0;
    global.firstLand = 0;
    global.spinJumping = 0;
    global.yayJumping = 0;
    global.ballooning = 0;
    global.noControl = 0;
    global.pTimeStop = 0;
    global.pHit = 0;
    global.death = 0;

    global.ammo = 8;
    global.stammo = global.ammo;
    global.pGunType = 2;
    global.pGunLevel = 0;
    global.pFired = 0;
    global.rechargeAmount = 100;
    global.ammoConRate = 0;

    // Health is a second literal, not a copy of the maximum, so change both together.
    global.playerHpMax = 4;
    global.playerHp = 4;
    global.heartPiece = 0;
    global.heartPieceMax = 4;
    global.plx = x;
    global.eplx = x;
    global.ply = y;
    global.eply = y;
    global.plxDir = 1;
    global.pCamFocus = -1;
    global.playerDamaged = 0;
    global.heartGoal = 0;
    global.levelUp = 0;
    global.playerExp = 0;
    global.playerLevel = 1;
    global.nextLevel = 0;

    global.currency = 0;
    global.currencyText = 0;
    global.gemStreak = 0;
    global.gemStreakTimer = 0;
    // AfterImages divides by this, so it must not be zero.
    global.gemStreakTimerStart = 300;
    global.gemStreakThreshold = 100;
    global.gemGet = 0;
    global.comboCount = 0;
    global.currencyStreak = 0;

    global.oxygenMax = 100;
    global.oxygen = global.oxygenMax;
    global.oxygenDepRate = 13;
    global.droneNum = 0;
    global.puDepletionRate = 0.1;

    global.area = 0;
    global.level = 0;
    global.interactable = 0;
    global.inDebt = 0;
    global.criminal = 0;
    global.bodiesEaten = 0;
    return 0;
}

} // namespace game
