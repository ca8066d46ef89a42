// The wall lurker: the gatherer's crawl, only while it is in view; touching it hurts, and
// a player above stomps it in the same contact.
#include "game/enemies/Gatherer.h"

namespace game::enm_wall_lurker {

constexpr Gatherer kLurker = {.normal = 278, .damaged = 280, .dead = 281, .money = 2, .lurks = true};

GAME_EVENT_INHERITED(enmWallLurker, PreCreate, 0)

GAME_EVENT(enmWallLurker, Create, 0)
{
    event_inherited();
    GathererCreate(kLurker);
}

GAME_EVENT(enmWallLurker, Alarm, 0) { GathererTick(kLurker); }

GAME_EVENT(enmWallLurker, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmWallLurker, Step, 0) { GathererStep(kLurker); }

GAME_EVENT(enmWallLurker, Step, 2) { scrOutofview(); }

// The harmful contact first, then the stompable one.
GAME_EVENT(enmWallLurker, Collision, objPlayer_n)
{
    if (self.harmful) scrTypicalDamage(1, 3, 2);
    typStompable();
}

GAME_EVENT(enmWallLurker, Draw, 0)
{
    drawShade();
    draw_self();
}

} // namespace game::enm_wall_lurker
