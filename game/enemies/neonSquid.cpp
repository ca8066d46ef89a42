// The neon squid: a squid (SquidSwim.h) that starts on its first frame, keeps one mask
// for its life and is worth a single gem.
#include "game/enemies/SquidSwim.h"

namespace game::neon_squid {

GAME_EVENT_INHERITED(neonSquid, PreCreate, 0)

GAME_EVENT(neonSquid, Create, 0)
{
    event_inherited();
    self.normalSpr = 355;
    self.stunSpr = 325;
    self.deadSpr = 326;
    mask_index = 324;
    self.emitTimer = 2;
    alarm[2] = self.emitTimer;
    SquidValues(1);
}

GAME_EVENT(neonSquid, Alarm, 0) { self.hitStun = 0; }

GAME_EVENT(neonSquid, Alarm, 1) { SquidStartDive(); }

GAME_EVENT(neonSquid, Alarm, 2) { SquidInkTrail(); }

GAME_EVENT(neonSquid, Step, 0) { SquidStep(); }

GAME_EVENT(neonSquid, Step, 2) { scrOutofview(); }

GAME_EVENT(neonSquid, Collision, objPlayer_n) { typStompable(); }

GAME_EVENT(neonSquid, Other, 7) { SquidStrokeEnd(); }

GAME_EVENT(neonSquid, Draw, 0)
{
    drawShade();
    draw_self();
}

} // namespace game::neon_squid
