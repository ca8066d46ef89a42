// The hazards that only hurt on contact: the wall spike, which turns away from its wall,
// the coral spike and the one-step damage box.
#include "GameNames.h"

namespace game::spikes {

GAME_EVENT_INHERITED(objSpike_n, PreCreate, 0)

GAME_EVENT(objSpike_n, Create, 0)
{
    self.set = 0;
    self.pdmg = 1;
    image_speed = 0;
    image_index = irandom(2);
}

// The first wall found wins, floor first, so a spike in a corner stands on the floor.
GAME_EVENT(objSpike_n, Step, 0)
{
    if (self.set) return;
    if (place_meeting(x, y + 8, parentWall)) {
        image_angle = 0;
        self.set = 1;
    } else if (place_meeting(x + 8, y, parentWall)) {
        image_angle = 90;
        self.set = 2;
    } else if (place_meeting(x - 8, y, parentWall)) {
        image_angle = 270;
        self.set = 3;
    } else if (place_meeting(x, y - 8, parentWall)) {
        image_angle = 180;
        self.set = 4;
    } else {
        instance_destroy();
    }
}

GAME_EVENT(objSpike_n, Step, 2) { scrOutofview(); }

GAME_EVENT(objSpike_n, Collision, objPlayer_n)
{
    if (!global.playerDamaged && !global.death) scrTypicalDamage(global.spikeDmg, 3, 2);
}

GAME_EVENT(objSpike_n, Draw, 0) { draw_self(); }

GAME_EVENT_INHERITED(coralSpike, PreCreate, 0)

GAME_EVENT(coralSpike, Create, 0)
{
    image_speed = 0;
    image_index = irandom(image_number - 1);
}

GAME_EVENT(coralSpike, Collision, objPlayer_n) { scrTypicalDamage(1, 0, 2); }

GAME_EVENT(coralSpike, Draw, 0) { draw_self(); }

GAME_EVENT_INHERITED(objDamageBox, PreCreate, 0)

GAME_EVENT(objDamageBox, Create, 0)
{
    self.boxDmg = 1;
    alarm[0] = 1;
}

GAME_EVENT(objDamageBox, Alarm, 0) { action_kill_object(); }

GAME_EVENT(objDamageBox, Collision, objPlayer_n) { scrTypicalDamage(self.boxDmg, 3, 2); }

} // namespace game::spikes
