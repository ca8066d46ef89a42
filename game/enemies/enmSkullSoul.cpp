// The skull soul: turns to rise straight up the well, weaving 40 degrees about its heading,
// and trails a puff behind it every 20 steps; a hit knocks it back along its heading. It
// only hurts.
#include "game/enemies/Drifter.h"

namespace game::enm_skull_soul {

constexpr int32_t kSprite = 251, kStunSprite = 210;
constexpr EnemyDeath kDeath = {.form = EnemyDeathForm::Burst, .sound = {6}};

GAME_EVENT_INHERITED(enmSkullSoul, PreCreate, 0)

GAME_EVENT(enmSkullSoul, Create, 0)
{
    event_inherited();
    self.bulletThrough = 0;
    self.circle = irandom(359);
    self.wobblyAdd = 3;
    self.wobblySize = 40;
    image_index = irandom(3);
    self.emitTimer = 20;
    alarm[3] = self.emitTimer;
    self.ehp = 30;
    DrifterStart(0.5, 1, 3);
    self.money = 2;
    self.active = 1;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
}

GAME_EVENT(enmSkullSoul, Alarm, 0) { EnemyTrailPuff(703, 0); }

GAME_EVENT(enmSkullSoul, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmSkullSoul, Alarm, 2) { self.bulletThrough = 0; }

// The trail behind its heading.
GAME_EVENT(enmSkullSoul, Alarm, 3) { EnemyTrailPuff(703, 3, direction + 180); }

GAME_EVENT(enmSkullSoul, Step, 0)
{
    DrifterStep(true, [] {
        EnemyHitBlock(kDrifterFrame, [] { self.movesp = -1; });
        self.playerDir = 90;
        DrifterTurn();
        DrifterWeave();
        DrifterMove();
    });
    if (EnemyDead()) EnemyDie(kDeath);
    sprite_index = self.hitStun ? kStunSprite : kSprite;
}

GAME_EVENT(enmSkullSoul, Step, 2) { scrOutofview(); }

GAME_EVENT(enmSkullSoul, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

} // namespace game::enm_skull_soul
