// The poofer: drifts at a steady 0.2 a step towards the player, turning 3 degrees a step,
// and puffs four short-range bullets along the diagonals every 60 steps; a time stop holds
// the volley's timer. A shot turns it along the shot; only a player falling onto it from
// above stomps it.
#include "game/enemies/ConeFloater.h"

namespace game::enm_poofer {

constexpr int32_t kSprite = 282, kBulletSprite = 320, kVolleyAlarm = 0;
constexpr EnemyFrame kFrame = {.stunAlarm = 1};
constexpr ConeFloater kFloater = {.aimsAtPlayer = true, .capsByHeading = false};
constexpr EnemyDeath kDeath = {.form = EnemyDeathForm::Burst, .sound = {6}};

GAME_EVENT_INHERITED(enmPoofer, PreCreate, 0)

GAME_EVENT(enmPoofer, Create, 0)
{
    event_inherited();
    self.bulletImmune = 0;
    self.bulletThrough = 0;
    self.pooferTypeD = 1;
    sprite_index = kSprite;
    self.emitTimer = 60;
    alarm[kVolleyAlarm] = self.emitTimer;
    ConeFloaterCreate(60, 0.2, 3, 4);
}

GAME_EVENT(enmPoofer, Alarm, 0)
{
    for (self.i = 0; self.i <= 3; self.i += 1) {
        self.myPoof = instance_create(self.xx, self.yy, enmBulRanged);
        of.ebDir(self.myPoof) = 45 + 90 * self.i;
        of.sprite_index(self.myPoof) = kBulletSprite;
    }
    alarm[kVolleyAlarm] = self.emitTimer;
}

GAME_EVENT(enmPoofer, Alarm, 1) { self.hitStun = 0; }

// The time stop holds the volley by hand, wherever the poofer is; the stun runs on.
GAME_EVENT(enmPoofer, Step, 0)
{
    if (global.pTimeStop) {
        if (alarm[kVolleyAlarm] > 0) alarm[kVolleyAlarm] += 1;
        image_speed = 0;
    } else {
        EnemyResumeAnimation();
        if (self.active) {
            EnemyHitBlock(kFrame, [] { direction = self.hitDir; });
            ConeFloat(kFloater);
        }
        x = round(self.xx);
        y = round(self.yy);
    }
    if (EnemyDead()) EnemyDie(kDeath);
}

GAME_EVENT(enmPoofer, Step, 2) { scrOutofview(); }

GAME_EVENT(enmPoofer, Collision, objPlayer_n) { EnemyFallingStomp(self.yy); }

} // namespace game::enm_poofer
