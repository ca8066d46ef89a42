// The guntle: a tough standing enemy that lets two bubbles go at its own point every 15
// steps; a time stop changes nothing of it, and a stomp alone does not end it.
#include "game/enemies/EnemyPattern.h"

namespace game::enm_guntle {

constexpr int32_t kSprite = 304;

GAME_EVENT_INHERITED(enmGuntle, PreCreate, 0)

GAME_EVENT(enmGuntle, Create, 0)
{
    event_inherited();
    EnemyStandingCreate(kSprite, kSprite, 150, 6, 0.225);
    self.emitTimer = 15;
    alarm[1] = self.emitTimer;
}

GAME_EVENT(enmGuntle, Alarm, 0) { self.hitStun = 0; }

GAME_EVENT(enmGuntle, Alarm, 1)
{
    instance_create(x, y, guntleBubble);
    instance_create(x, y, guntleBubble);
    alarm[1] = self.emitTimer;
}

GAME_EVENT(enmGuntle, Step, 0) { EnemyStandingStep(); }

GAME_EVENT(enmGuntle, Step, 2) { scrOutofview(); }

GAME_EVENT(enmGuntle, Collision, objPlayer_n) { typStompable(); }

} // namespace game::enm_guntle
