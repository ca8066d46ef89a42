// Damage to enemies: shots and stomps take their health with a hit-stop or a bounce, and
// a dead enemy leaves a body that flies off with the last hit's impact.
#include "GameNames.h"

namespace game::enemy_damage {

// Health is taken from the calling enemy or from the other instance, and neither way tests here
// whether the enemy has died. A stomp runs on the enemy and joins the damage with the player's
// bounce, recharge and optional blast. The body is a separate instance that gets its picture,
// facing and speed from the dying enemy.
constexpr double kStompDamage = 100;
constexpr double kStompBounce = 2.5;
constexpr double kStyle2StompBounce = 1.5;
constexpr int32_t kStompSound = 122;
constexpr double kMaxBodyImpact = 4;

// The blast stands at the enemy, while the smoke leaves the player's feet in two mirrored pairs.
void Blast()
{
    instance_create(x, y, bulletBlast);
    soundPlay(choose(91, 92, 93), 60, 0, 1);
    const Value feetY = global.ply + 4;
    emitSmoke(global.plx, feetY, 0, 4);
    emitSmoke(global.plx, feetY, 180, 4);
    emitSmoke(global.plx, feetY, 15, 3);
    emitSmoke(global.plx, feetY, 165, 3);
}

GAME_SCRIPT(scrDamageToEnemy)
{
    self.ehp -= arg(0);
    return 0;
}

GAME_SCRIPT(scrDamageEnemy)
{
    other.ehp -= arg(0);
    momentDelay();
    return 0;
}

GAME_SCRIPT(scrEnemyStomped)
{
    if (global.death) return 0;
    scrBloodfx();
    scrFjump(0, global.playStyle == 2 ? kStyle2StompBounce : kStompBounce);
    scrSShake(2, 10);
    // This is plain subtraction: an enemy with 120 health keeps 20.
    scrDamageToEnemy(kStompDamage);
    soundPlayOL(kStompSound, 50, 0, 1, "footsteps");
    scrRecharge(global.rechargeAmount);
    self.hit = 1;
    self.stomped = 1;
    if (global.pugExplodingKnees) Blast();
    return 0;
}

GAME_SCRIPT(scrDeadBody)
{
    self.bodySpr = arg(0);
    self.impactSp = arg(1);
    if (self.impactSp > kMaxBodyImpact) self.impactSp = kMaxBodyImpact;
    self.myDeadBody = instance_create(x, y, objDeadBody);
    const Value body = self.myDeadBody;
    of.sprite_index(body) = self.bodySpr;
    of.ysp(body) = self.impactSp;
    of.image_xscale(body) = image_xscale;
    of.explosionFx(body) = arg(2);
    // A nearly still enemy gets a push the way it faces, so that its body still flies. With xsp
    // 0.2, facing -1 and impact 6, the impact is capped at 4, xsp becomes -1.5 and the body leaves
    // at -6 across and 4 down.
    if (abs(self.xsp) < 0.5) self.xsp = image_xscale * 1.5;
    if (self.impactSp != 0) of.xsp(body) = self.xsp * self.impactSp;
    else of.xsp(body) = sign(self.xsp) * 0.5;
    return 0;
}

} // namespace game::enemy_damage
