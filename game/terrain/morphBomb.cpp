// The morph bomb a bouncing ball leaves behind: a 60-step fuse, then an explosion that
// hurts the player and, in its first two steps, throws jumping bodies up.
#include "GameNames.h"

namespace game::morph_bomb {

constexpr int32_t kExplosionSprite = 470;

GAME_EVENT_INHERITED(morphBomb, PreCreate, 0)

GAME_EVENT(morphBomb, Create, 0)
{
    self.explode = 0;
    alarm[0] = 60;
}

GAME_EVENT(morphBomb, Alarm, 0)
{
    self.explode = 1;
    sprite_index = kExplosionSprite;
    image_index = 0;
    image_speed = 0.4;
    alarm[1] = 2;
}

GAME_EVENT(morphBomb, Alarm, 1) { self.explode = 2; }

GAME_EVENT(morphBomb, Collision, objPlayer_n)
{
    if (self.explode) scrTypicalDamage(1, 3, 2);
}

GAME_EVENT(morphBomb, Collision, enmSamball)
{
    if (self.explode == 1) other.ysp = other.jumpsp;
}

// The fuse sprite's own animation end does nothing.
GAME_EVENT(morphBomb, Other, 7)
{
    if (self.explode) instance_destroy();
}

} // namespace game::morph_bomb
