// Spawners placed in rooms: a metal ball launcher that fires for ever, two one-shot packs,
// and an emitter that rides under the view sending rising enemies up into it.
#include "GameNames.h"

namespace game::gimmick_spawners {

GAME_EVENT_INHERITED(ballSpawner, PreCreate, 0)

GAME_EVENT(ballSpawner, Create, 0)
{
    event_inherited();
    self.material = "metal";
    self.emitTimer = 60;
    alarm[0] = self.emitTimer;
}

GAME_EVENT(ballSpawner, Alarm, 0)
{
    instance_create(x + 16, y, enmStraightBall);
    alarm[0] = self.emitTimer;
}

GAME_EVENT(ballSpawner, Step, 0) {}

GAME_EVENT(ballSpawner, Step, 2) { scrOutofview(); }

GAME_EVENT_INHERITED(swarmSpawn, PreCreate, 0)

GAME_EVENT(swarmSpawn, Create, 0)
{
    const Value count = irandom_range(3, 6);
    for (Value n = 0; n < count; n += 1) instance_create(x, y, swarm);
    instance_destroy();
}

GAME_EVENT_INHERITED(bugbugbug, PreCreate, 0)

GAME_EVENT(bugbugbug, Create, 0)
{
    for (int32_t n = 0; n < 5; n++) instance_create(x, y, enmBug);
    instance_destroy();
}

GAME_EVENT_INHERITED(ascendSpawner, PreCreate, 0)

GAME_EVENT(ascendSpawner, Create, 0)
{
    y += 320;
    self.emitAmt = irandom_range(4, 7);
    self.emitted = 0;
    self.emitRate = 20;
    alarm[0] = self.emitRate;
    self.xsp = random(0.5);
    if (x > room_width / 2) self.xsp = -self.xsp;
}

// Never less than 32 pixels under the view's bottom edge.
GAME_EVENT(ascendSpawner, Step, 0)
{
    const Value lowest = __view_get(1, 0) + __view_get(3, 0) + 32;
    if (y < lowest) y = lowest;
    x += self.xsp;
}

GAME_EVENT(ascendSpawner, Alarm, 0)
{
    if (self.emitted < self.emitAmt) {
        instance_create(x, y, enmAscend);
        self.emitted += 1;
        alarm[0] = self.emitRate;
    } else {
        instance_destroy();
    }
}

} // namespace game::gimmick_spawners
