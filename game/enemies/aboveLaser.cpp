// The laser above: a beam across the well that eases to its middle and closes in from
// above on the instance it follows, its `body`, sinking a quarter pixel a step while time
// runs. It hurts the player and shoves it down, and breaks the solid walls it meets but
// the pillars; it has no hit points and is never culled.
#include "GameNames.h"

namespace game::above_laser {

constexpr double kMiddle = 240, kHover = 288;

GAME_EVENT_INHERITED(aboveLaser, PreCreate, 0)

// Not an enemy: no parent's values.
GAME_EVENT(aboveLaser, Create, 0)
{
    image_speed = 0.5;
    x = room_width / 2;
}

// Every step in the beam shoves the player down and locks its jump-shot, also while it is
// still hurt; the bounce refills its gun, which the lock keeps from firing in the beam.
void Shove()
{
    scrTypicalDamage(1, 0, -2);
    scrFjump(0, -2);
    WITH(objPlayer_n)
    {
        self.ysp = 3;
        self.jumpShootLock = 1;
    }
}

// Nothing gives the beam its body: while it names no instance the beam does not close in.
bool HasBody()
{
    const Value body = self.body;
    const bool set = body.Kind() != VALUE_UNSET && body.Kind() != VALUE_UNDEFINED;
    return set && instance_exists(body);
}

GAME_EVENT(aboveLaser, Step, 0)
{
    if (place_meeting(x, y, objPlayer_n)) Shove();
    self.ddd = kHover;
    if (HasBody()) {
        const Value top = of.y(self.body) - self.ddd;
        if (y < top) y += (top - y) / 15;
    }
    if (x != kMiddle) {
        x += (kMiddle - x) / 15;
        if (abs(x - kMiddle) < 1) x = kMiddle;
    }
    if (!global.pTimeStop) y += 0.25;
}

void Break()
{
    instance_create(x, y - 16, breakablesDebris);
    instance_create(x, y - 16, breakablesDebris);
    instance_destroy();
}

GAME_EVENT(aboveLaser, Collision, subparentSolidWall)
{
    if (other.object_index != objWall_n || !other.isPillar) WITH(other) Break();
}

GAME_EVENT(aboveLaser, Collision, GhostWall) { instance_destroy(other); }

GAME_EVENT(aboveLaser, Draw, 0) { draw_self(); }

} // namespace game::above_laser
