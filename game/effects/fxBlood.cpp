// A blood drop: flies, slows, falls, and is carried up with the falling player; gone
// after 120 steps or on touching a solid wall.
#include "GameNames.h"

namespace game::fx_blood {

GAME_EVENT_INHERITED(fxBlood, PreCreate, 0)

GAME_EVENT(fxBlood, Create, 0)
{
    self.ysp = random_range(-2, 1);
    const Value amount = random(1);
    self.xsp = amount * choose(1, -1);
    alarm[0] = 120;
    image_speed = 0.3;
    image_index = irandom(7);
}

GAME_EVENT(fxBlood, Alarm, 0) { action_kill_object(); }

GAME_EVENT(fxBlood, Step, 0)
{
    x += self.xsp;
    y += self.ysp;
    self.xsp /= 1.01;
    self.ysp += global.grav;
    y -= global.fallspeed;
}

GAME_EVENT(fxBlood, Collision, subparentShootableWall) { action_kill_object(); }

GAME_EVENT(fxBlood, Collision, subparentSolidWall) { action_kill_object(); }

} // namespace game::fx_blood
