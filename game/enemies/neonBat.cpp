// The neon bat: the bat's flight from the start, with no perch (it wakes from a stun as a
// bat with none), in one look; it turns away from a bat it touches.
#include "game/enemies/BatFlight.h"

namespace game::neon_bat {

constexpr int32_t kSprite = 347;

GAME_EVENT_INHERITED(neonBat, PreCreate, 0)

GAME_EVENT(neonBat, Create, 0)
{
    event_inherited();
    self.ehp = 2;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    EnemyHoming(1.25, 1.25, 0.05, 0.025, 20, 10);
    direction = irandom(359);
    self.money = 10;
    self.active = 1;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
}

GAME_EVENT(neonBat, Alarm, 0) { self.hitStun = 0; }

GAME_EVENT(neonBat, Step, 0)
{
    if (global.pTimeStop) image_speed = 0;
    else BatMove(0);
    if (self.active) sprite_index = kSprite;
    if (EnemyDead()) EnemyDie(kBatDeath);
}

GAME_EVENT(neonBat, Step, 2) { scrOutofview(); }

GAME_EVENT(neonBat, Collision, enmBat) { direction = EnemyRepelHeading(); }

GAME_EVENT(neonBat, Collision, objPlayer_n) { typStompable(); }

} // namespace game::neon_bat
