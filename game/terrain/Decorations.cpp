// The Catacombs' decorations fit themselves to the walls once: catacomb things and cobwebs
// turn from a wall on their right, a chain measures its way up to the ceiling. The poison
// smoke trail rises, slows and goes at the end of its animation.
#include "GameNames.h"

namespace game::decorations {

constexpr double kLongestChain = 160;

GAME_EVENT_INHERITED(catacombThings, PreCreate, 0)

GAME_EVENT(catacombThings, Create, 0)
{
    self.allSet = 0;
    image_index = irandom(image_number - 1);
    image_speed = 0;
}

GAME_EVENT(catacombThings, Step, 0)
{
    if (self.allSet) return;
    if (place_meeting(x + 16, y, parentWall)) image_xscale = -1;
    self.allSet = 1;
}

GAME_EVENT_INHERITED(Cobweb, PreCreate, 0)

GAME_EVENT(Cobweb, Create, 0) { self.allSet = 0; }

// Only walls that stop bullets turn it.
GAME_EVENT(Cobweb, Step, 0)
{
    if (self.allSet) return;
    if (place_meeting(x + 16, y, subparentSolidWall)) image_xscale = -1;
    self.allSet = 1;
}

GAME_EVENT_INHERITED(Chain, PreCreate, 0)

GAME_EVENT(Chain, Create, 0)
{
    self.allSet = 0;
    self.chainLength = 0;
    image_speed = 0;
    image_index = 0;
}

GAME_EVENT(Chain, Step, 0)
{
    if (!self.allSet) {
        while (!place_meeting(x, y - self.chainLength, parentWall)) {
            self.chainLength += 16;
            if (self.chainLength > kLongestChain) break;
        }
        self.allSet = 1;
    }
    // Once it has hung free it keeps the hanging look.
    if (!place_meeting(x, y + 16, parentWall)) image_index = 1;
}

GAME_EVENT(Chain, Draw, 0)
{
    draw_self();
    for (Value i = 16; i < self.chainLength; i += 16) draw_sprite(sprite_index, 0, x, y - i);
}

GAME_EVENT_INHERITED(fxPoisonSmokeTrail, PreCreate, 0)

GAME_EVENT(fxPoisonSmokeTrail, Create, 0)
{
    self.xsp = 0;
    self.ysp = random_range(-5, -2);
    self.decspeed = 0.9;
    image_speed = random_range(0.15, 0.2);
    image_xscale = choose(-1, 1);
}

GAME_EVENT(fxPoisonSmokeTrail, Step, 0)
{
    x += self.xsp;
    y += self.ysp;
    self.xsp *= self.decspeed;
    self.ysp *= self.decspeed;
    if (collision_point(x + self.xsp, y + self.ysp, parentWall, false, false) != noone) {
        self.xsp *= 0.5;
        self.ysp *= 0.5;
    }
}

GAME_EVENT(fxPoisonSmokeTrail, Other, 7) { action_kill_object(); }

} // namespace game::decorations
