// What the dodger and the dodge-shooter share: their look and values, the swerve from a shot
// fired from above, and the flight after the wanted direction (walls stop the blocked axis,
// the sprite follows the sideways speed).
#pragma once

#include "game/enemies/HeadingSteering.h"

namespace game {

// The Create after the parent's, the heading last; `maxsp` is the dodge-shooter's, which
// keeps it, and the dodger sets its own in every moving step.
inline void DodgerCreate(double ehp)
{
    self.normalSpr = 298;
    self.stunSpr = 301;
    self.deadSpr = 302;
    self.ehp = ehp;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.money = 6;
    self.imgSp = 0.4;
    image_speed = self.imgSp;
    HeadingCreate({.rotsp = 4, .enmsp = 1, .maxsp = 1.25, .accl = 0.05, .dccl = 0.02, .viewcone = 25});
}

// Down and away from the player's side at 2: to the right when the player is straight above.
inline void DodgerSwerve()
{
    self.enmdir = global.plx > x ? 225 : 315;
    self.enmsp = 2;
}

// At a point 8 pixels above the player's origin.
inline Value DodgerAim() { return point_direction(self.xx, self.yy, global.plx, global.ply - 8); }

inline void DodgerFly(bool speedRule)
{
    HeadingSteer(speedRule);
    HeadingVelocity();
    HeadingWalls();
    if (abs(self.xsp) > 0.4) self.normalSpr = self.xsp > 0 ? 300 : 299;
    else self.normalSpr = 298;
    HeadingGlide();
}

} // namespace game
