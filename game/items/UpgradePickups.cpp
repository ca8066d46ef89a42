// Upgrade pickups: the icon of one entry of the upgrade table, given on touch; the random
// one draws an upgrade not yet owned to its maximum, or becomes a RICE BALL.
#include "GameNames.h"

namespace game::upgrade_pickups {

constexpr int32_t kRiceBall = 100;
constexpr int32_t kPickupSound = 4;
constexpr int32_t kMaxTries = 50;

GAME_EVENT_INHERITED(objObtainableUg, PreCreate, 0)

GAME_EVENT(objObtainableUg, Create, 0)
{
    image_index = 1;
    image_speed = 0;
    self.whichUg = 0;
}

// Whoever sets `whichUg` after the creation only sets the id: the icon follows here.
GAME_EVENT(objObtainableUg, Step, 0)
{
    if (sprite_index != global.ug(self.whichUg, 2)) sprite_index = global.ug(self.whichUg, 2);
}

GAME_EVENT(objObtainableUg, Collision, objPlayer_n)
{
    scrGainUg(self.whichUg);
    soundPlay(kPickupSound, 50, 0, 1);
    instance_destroy();
}

GAME_EVENT_INHERITED(objObtainableUgRandom, PreCreate, 0)

GAME_EVENT(objObtainableUgRandom, Create, 0)
{
    event_inherited();
    self.tries = 0;
    while (true) {
        self.whichUg = irandom(global.ugCount);
        if (global.ug(self.whichUg, 1) < global.ug(self.whichUg, 4)) break;
        self.tries += 1;
        if (self.tries > kMaxTries) {
            self.whichUg = kRiceBall;
            break;
        }
    }
}

} // namespace game::upgrade_pickups
