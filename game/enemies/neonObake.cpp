// The neon ghost: always makes its entrance, to a line 32 to 64 pixels under the player,
// then haunts; its stun lasts 5 steps, and nothing links it to small ghosts.
#include "game/enemies/GhostHaunt.h"

namespace game::neon_obake {

constexpr Ghost kGhost = {.chaseSprite = 349, .stunSteps = 5};

GAME_EVENT_INHERITED(neonObake, PreCreate, 0)

GAME_EVENT(neonObake, Create, 0)
{
    event_inherited();
    self.bulletThrough = 0;
    image_index = irandom(3);
    self.idleSpr = 350;
    self.dmgSpr = 194;
    self.deadSpr = 195;
    self.randAscent = irandom_range(32, 64);
    self.ascent = 1;
    self.ehp = 1;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    EnemyHoming(0.1, 1, 0.05, 0.001, 10, 6);
    direction = point_direction(x, y, global.plx, global.ply);
    self.playerDir = direction;
    self.money = 14;
    self.active = 1;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
}

GAME_EVENT(neonObake, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(neonObake, Step, 0)
{
    if (global.pTimeStop) {
        image_speed = 0;
    } else {
        EnemyResumeAnimation();
        if (self.active) {
            GhostHit(kGhost);
            GhostMove(kGhost);
        }
        x = round(self.xx);
        y = round(self.yy);
    }
    if (EnemyDead()) EnemyDie(kGhostDeath);
    sprite_index = self.hitStun ? self.dmgSpr : self.idleSpr;
    mask_index = sprite_index;
}

GAME_EVENT(neonObake, Step, 2)
{
    if (GhostOutOfReach()) instance_destroy();
}

GAME_EVENT(neonObake, Collision, subparentEnemy) { EnemyJitter(); }

GAME_EVENT(neonObake, Collision, objPlayer_n) { typStompable(); }

} // namespace game::neon_obake
