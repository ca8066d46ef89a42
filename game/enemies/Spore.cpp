// The spore: thrown at 1.5 in the direction its maker gives it (or its own, drawn at
// random), it arcs under a gravity of 0.02 until it meets a solid wall, which pops it, or
// the player, whom it hurts on the way. Nothing else ends one that misses: falling faster
// every step, it would soon pass through walls between two tests, so it is culled below
// the view as the enemies are.
#include "GameNames.h"

namespace game::spore {

GAME_EVENT_INHERITED(Spore, PreCreate, 0)

GAME_EVENT(Spore, Create, 0)
{
    self.allSet = 0;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.ugrav = 0.02;
    self.sporeSpeed = 1.5;
    self.sporeDir = irandom(359);
    image_speed = 0.2;
}

// The launch waits for the first Step, so that its maker may still set the direction.
GAME_EVENT(Spore, Step, 0)
{
    if (!self.allSet) {
        self.xsp = lengthdir_x(self.sporeSpeed, self.sporeDir);
        self.ysp = lengthdir_y(self.sporeSpeed, self.sporeDir);
        self.allSet = 1;
    }
    self.ysp += self.ugrav;
    self.xx += self.xsp;
    self.yy += self.ysp;
    x = round(self.xx);
    y = round(self.yy);
    scrOutofview();
}

GAME_EVENT(Spore, Collision, objPlayer_n)
{
    scrTypicalDamage(1, 3, 2);
    scrFxNol(85, 0.3);
    instance_destroy();
}

GAME_EVENT(Spore, Collision, subparentSolidWall)
{
    instance_destroy();
    scrFxNol(85, 0.3);
}

} // namespace game::spore
