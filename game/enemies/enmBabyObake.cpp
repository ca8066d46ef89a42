// The baby ghost: drifts slowly at the player, turning 2 degrees a step, never further out
// of the well's middle strip; bullets pass it for its first 30 steps, a hit flings it along
// the bullet's way. A player falling onto it stomps it; a grounded one, or one below, is
// hurt. It keeps its side of a mother ghost's table of babies, which it has only when one
// links it.
#include "game/enemies/Drifter.h"

namespace game::enm_baby_obake {

constexpr int32_t kSprite = 196, kAvengingSprite = 197, kStunSprite = 199;
constexpr EnemyDeath kDeath = {.form = EnemyDeathForm::Burst, .sound = {6}};

// The mother's row for this baby no longer lives; a baby's death enrages her.
void LeaveTheMother(bool enrage)
{
    if (self.mother == 0) return;
    of.myBaby(self.mother)(self.childNum, 1) = 0;
    if (enrage) of.avenge(self.mother) = 1;
}

GAME_EVENT_INHERITED(enmBabyObake, PreCreate, 0)

// Nothing links a baby to a mother yet: it starts motherless.
GAME_EVENT(enmBabyObake, Create, 0)
{
    event_inherited();
    self.bulletThrough = 1;
    alarm[2] = 30;
    image_index = irandom(3);
    self.ehp = 5;
    DrifterStart(0.1, 0.2, 2);
    self.money = 2;
    self.active = 1;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
    self.avenge = 0;
    self.mother = 0;
    self.childNum = 0;
}

GAME_EVENT(enmBabyObake, Alarm, 0) { EnemyTrailPuff(703, 0); }

GAME_EVENT(enmBabyObake, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmBabyObake, Alarm, 2) { self.bulletThrough = 0; }

GAME_EVENT(enmBabyObake, Step, 0)
{
    DrifterStep(false, [] {
        EnemyHitBlock(kDrifterFrame, [] {
            direction = self.hitDir;
            self.movesp = 1;
        });
        self.playerDir = point_direction(self.xx, self.yy, global.plx, global.ply);
        DrifterTurn();
        EnemyVelocity();
        DrifterMove();
    });
    if (EnemyDead()) EnemyDie(kDeath, [] { LeaveTheMother(true); });
    if (self.hitStun) sprite_index = kStunSprite;
    else if (self.avenge) sprite_index = kAvengingSprite;
    else sprite_index = kSprite;
}

// Its own cull, 320 pixels above the view, which leaves the mother's table.
GAME_EVENT(enmBabyObake, Step, 2)
{
    const Value top = __view_get(1, 0);
    if ((y < top - 320 || y > top + 3000) && room == rmMain) {
        LeaveTheMother(false);
        instance_destroy();
    }
}

GAME_EVENT(enmBabyObake, Collision, objPlayer_n) { EnemyFallingStomp(self.yy); }

} // namespace game::enm_baby_obake
