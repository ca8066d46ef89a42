// The flame wisp: the guntle without its bubbles, weaker, with a look of its own while
// stunned; it only hangs there, is stomped or hurts on contact, and dies.
#include "game/enemies/EnemyPattern.h"

namespace game::enm_flamewisp {

GAME_EVENT_INHERITED(enmFlamewisp, PreCreate, 0)

GAME_EVENT(enmFlamewisp, Create, 0)
{
    event_inherited();
    EnemyStandingCreate(289, 290, 15, 6, 0.1);
}

GAME_EVENT(enmFlamewisp, Alarm, 0) { self.hitStun = 0; }

GAME_EVENT(enmFlamewisp, Step, 0) { EnemyStandingStep(); }

GAME_EVENT(enmFlamewisp, Step, 2) { scrOutofview(); }

GAME_EVENT(enmFlamewisp, Collision, objPlayer_n) { typStompable(); }

} // namespace game::enm_flamewisp
