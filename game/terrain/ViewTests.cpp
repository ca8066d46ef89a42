// Tests of the caller's position against view 0, the culling of the well room, and the
// small scripts every level object shares: one-shot effects and an enemy's death count.
#include "game/startup/ViewGet.h"

#include "GameNames.h"

namespace game::view_tests {

// Far outside the band from `above` over the view's top to `below` under that same top
// edge: destroyed, but only in the well room.
void CullOutside(const Value& above, const Value& below)
{
    // Every wall of the Abyss asks each frame: the view's top (straight from the camera, as
    // __view_get(1, 0) reads it) and the place are read once, as nothing between the two
    // tests moves either.
    const Value top = ViewBox(1, 0), at = y;
    if (at < top - above || at > top + below) {
        if (room == rmMain) instance_destroy();
    }
}

GAME_SCRIPT(scrOutofview)
{
    CullOutside(160, 3000);
    return 0;
}

GAME_SCRIPT(outOfView)
{
    CullOutside(arg(0), arg(1));
    return 0;
}

GAME_SCRIPT(checkOutOfViewV)
{
    return y < __view_get(1, 0) - arg(0) || y > __view_get(1, 0) + __view_get(3, 0) + arg(1) ? 1 : 0;
}

// Strictly inside the view box with the margins: a positive marginX narrows both sides, a
// positive marginTop lowers the top, a positive marginBottom lowers the bottom.
GAME_SCRIPT(scrInView)
{
    self.marginx = arg(0);
    self.marginyTop = arg(1);
    self.marginyBottom = arg(2);
    const bool inside = x > __view_get(0, 0) + self.marginx &&
                        x < __view_get(0, 0) + __view_get(2, 0) - self.marginx &&
                        y > __view_get(1, 0) + self.marginyTop &&
                        y < __view_get(1, 0) + __view_get(3, 0) + self.marginyBottom;
    return inside ? 1 : 0;
}

GAME_SCRIPT(scrFxNol)
{
    self.myFx = instance_create(x, y, parentNoloopFx);
    of.sprite_index(self.myFx) = arg(0);
    of.image_speed(self.myFx) = arg(1);
    return 0;
}

GAME_SCRIPT(scrEffectSpawn)
{
    self.myFx = instance_create(arg(0), arg(1), parentNoloopFx);
    of.sprite_index(self.myFx) = arg(2);
    of.image_speed(self.myFx) = arg(3);
    of.image_angle(self.myFx) = arg(4);
    of.depth(self.myFx) = arg(5);
    return 0;
}

GAME_SCRIPT(scrEnemyDeath)
{
    global.comboCount += 1;
    gunshotStop();
    global.killCount += 1;
    global.achNoKill = 0;
    momentDelay();
    levelBeginCue();
    return 0;
}

} // namespace game::view_tests
