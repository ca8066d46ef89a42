// The enemies' parent: their shared defaults on a 16-pixel grid, death by a time field,
// culling, the one-step stomp flag, the wrap of the well, and the shade under the sprite.
#include "GameNames.h"

namespace game::subparent_enemy {

GAME_EVENT_INHERITED(subparentEnemy, PreCreate, 0)

GAME_EVENT(subparentEnemy, Create, 0)
{
    event_inherited();
    self.ehp = 1;
    self.xsp = 0;
    self.ysp = 0;
    self.money = 1;
    self.takenImpact = 0;
    self.hitAngle = 0;
    move_snap(16, 16);
    self.timefieldImmune = 0;
    self.damageStun = 0;
    self.inWater = 0;
    self.bulletImmune = 0;
    self.bulletThrough = 0;
    self.hit = 0;
    self.stomped = 0;
    self.hitStun = 0;
    self.hitDir = 0;
    self.hitDmg = 0;
    self.grounded = 0;
    self.active = 0;
}

GAME_EVENT(subparentEnemy, Collision, parentTimeField)
{
    if (!self.timefieldImmune) self.ehp = 0;
}

GAME_EVENT(subparentEnemy, Step, 2)
{
    scrOutofview();
    if (self.stomped) self.stomped = 0;
    if (global.wrapMode) {
        if (self.xx > 320) self.xx = 160;
        else if (self.xx < 160) self.xx = 320;
    }
}

GAME_EVENT(subparentEnemy, Draw, 0)
{
    drawShade();
    draw_self();
}

} // namespace game::subparent_enemy
