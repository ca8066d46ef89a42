// The gatherer: clings to the blocks and creeps round their outlines either way, lets go
// and falls once nothing touches it and latches where it lands; it only hurts, and leaves
// a small air bubble when it dies.
#include "game/enemies/Gatherer.h"

namespace game::enm_gatherer {

constexpr Gatherer kGatherer = {.normal = 332, .damaged = 333, .dead = 334, .money = 6, .lurks = false};

GAME_EVENT_INHERITED(enmGatherer, PreCreate, 0)

GAME_EVENT(enmGatherer, Create, 0)
{
    event_inherited();
    GathererCreate(kGatherer);
}

GAME_EVENT(enmGatherer, Alarm, 0) { GathererTick(kGatherer); }

GAME_EVENT(enmGatherer, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmGatherer, Step, 0) { GathererStep(kGatherer); }

GAME_EVENT(enmGatherer, Step, 2) { scrOutofview(); }

GAME_EVENT(enmGatherer, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(enmGatherer, Draw, 0)
{
    drawShade();
    draw_self();
}

} // namespace game::enm_gatherer
