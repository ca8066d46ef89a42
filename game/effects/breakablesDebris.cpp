// The debris of a broken block, in the look of the area's walls: scattered low, bouncing
// to a stop, blinking from step 15 and gone at step 30. It stands still in a time stop,
// cannot be kicked, and is drawn on the effects layer.
#include "BouncingDebris.h"

namespace game::breakables_debris {

// The debris sprite of areas 1 to 5; any other area keeps the object's own.
constexpr int32_t kAreaSprites[] = {115, 116, 115, 91, 115};

GAME_EVENT_INHERITED(breakablesDebris, PreCreate, 0)

GAME_EVENT(breakablesDebris, Create, 0)
{
    self.xsp = random_range(-2, 2);
    self.ysp = random_range(-0.5, 1);
    self.imgSp = choose(-0.5, -0.3, 0, 0.3, 0.5);
    image_speed = self.imgSp;
    image_index = random(7);
    for (int32_t area = 1; area <= 5; area++)
        if (global.area == area) sprite_index = kAreaSprites[area - 1];
    Debris_Start(0.1, 30, 15, 7);
}

GAME_EVENT(breakablesDebris, Alarm, 0) { action_kill_object(); }

GAME_EVENT(breakablesDebris, Alarm, 1) { self.dissapearing = 1; }

GAME_EVENT(breakablesDebris, Alarm, 2) { self.noTouch = 0; }

// A landing's random animation speed lasts only to this restore.
GAME_EVENT(breakablesDebris, Step, 0)
{
    if (!TimeStopBound()) {
        alarmStop(2);
        image_speed = 0;
        return;
    }
    image_speed = self.imgSp;
    Debris_Step(kPieceRule);
}

GAME_EVENT(breakablesDebris, Collision, objPlayer_n) {}

GAME_EVENT(breakablesDebris, Collision, subparentEnemy) {}

GAME_EVENT(breakablesDebris, Draw, 0)
{
    if (!self.dflash) drawFx();
}

} // namespace game::breakables_debris
