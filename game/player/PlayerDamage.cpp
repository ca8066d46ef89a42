// Damage to the player: every contact hit passes through scrTypicalDamage, which knocks
// the player back, opens the reaction window and clears the no-damage challenges; and
// the floating damage number.
#include "GameNames.h"

namespace game::player_damage {

constexpr int32_t kCandleUpgrade = 7;
constexpr double kHitInvincibility = 90;
constexpr double kCandleInvincibility = 240;
constexpr int32_t kHurtSound = 5;
constexpr int32_t kHurtFlash = 114;
constexpr double kSlowSpeed = 40;
constexpr double kSlowSteps = 40;

// The floating damage number, 4 pixels above the player, moving away from the source.
void DamageNumber(const Value& amount, const Value& direction)
{
    const Value number = instance_create(global.plx, global.ply - 4, objDmgCalcFxPlayer);
    of.dmgamt(number) = amount;
    of.enemydir(number) = direction;
}

GAME_SCRIPT(scrTypicalDamage)
{
    self.pdmg = arg(0);
    self.pximpact = arg(1);
    self.pyimpact = arg(2);
    if (global.playerDamaged) return 0;
    self.pdir = point_direction(x, y, global.plx, global.ply);
    scrPDamage(self.pdmg);
    scrFjump(lengthdir_x(self.pximpact, self.pdir), self.pyimpact);
    if (!global.death) scrSShake(5, 8);
    if (global.playerHp > 0) scrEffectSpawn(global.plx, global.ply, kHurtFlash, 0.4, 0, -100000);
    if (global.pugTime) {
        WITH(objPlayer_n)
        {
            if (!global.pTimeStop) instance_create(x, y, parentTimeField);
        }
    }
    global.achNoDamage = 0;
    global.achAreaNoDamage = 0;
    return 0;
}

GAME_SCRIPT(scrPDamage)
{
    const Value amount = arg(0);
    self.hitInvi = global.ug(kCandleUpgrade, 1) ? kCandleInvincibility : kHitInvincibility;
    if (!global.death && !global.playerDamaged) {
        global.playerHp -= amount;
        DamageNumber(amount, point_direction(x, y, global.plx, global.ply));
        soundPlay(kHurtSound, 90, 0, 0);
        bgmDuck(500, 0.7);
        global.pHit = 1;
        WITH(objControlerN)
        {
            room_speed = kSlowSpeed;
            self.slown = 23;
            alarm[0] = kSlowSteps;
        }
    }
    global.playerDamaged = 1;
    const Value invincibility = self.hitInvi;
    WITH(objPlayer_n) alarm[1] = invincibility;
    return 0;
}

GAME_SCRIPT(scrDmgCalcFxPlayer)
{
    DamageNumber(arg(0), arg(1));
    return 0;
}

GAME_SCRIPT(scrDmgCalcFxEnemy) { return 0; }

// A damaging area that lasts `lifetime` steps; no code makes one.
GAME_SCRIPT(scrDamageBox)
{
    self.dmgx = arg(0);
    self.dmgy = arg(1);
    self.myDmgBox = instance_create(self.dmgx, self.dmgy, objDamageBox);
    of.boxDmg(self.myDmgBox) = arg(2);
    of.alarm(self.myDmgBox)[0] = arg(3);
    of.sprite_index(self.myDmgBox) = arg(4);
    of.image_xscale(self.myDmgBox) = arg(5);
    return 0;
}

} // namespace game::player_damage
