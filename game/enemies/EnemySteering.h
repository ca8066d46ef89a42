// What the homing floaters share: the turn towards a target bearing at a fixed rate, the
// speed gained inside a cone around it and the decay above the cap, the velocity along
// the heading, the wall bounce and the turn away from a touching enemy.
#pragma once

#include "GameNames.h"

namespace game {

// A floater's speed, its cap, its gain inside the cone and its loss outside it, the cone's
// half-width and the turn per step.
inline void EnemyHoming(double movesp, double maxsp, double acclamt, double dcclamt, double moyacone, double rotatesp)
{
    self.movesp = movesp;
    self.maxsp = maxsp;
    self.acclamt = acclamt;
    self.dcclamt = dcclamt;
    self.moyacone = moyacone;
    self.rotatesp = rotatesp;
}

// `direction` keeps the sign of what is written to it, and the difference is corrected
// once only: a heading that has turned below 0 can take the long way round. That turn is
// the floaters' own and is kept.
inline void EnemyHomeDifference()
{
    self.directionDif = direction - self.playerDir;
    if (self.directionDif > 180) self.directionDif -= 360;
    else if (self.directionDif < -180) self.directionDif += 360;
}

// Speeds up inside the cone while `mayAccelerate()` allows it, slows above 1 outside it,
// sheds 0.2 above the cap, then turns by `rotatesp` towards `playerDir`.
template <typename Allow>
void EnemyHomeTurn(Allow mayAccelerate)
{
    EnemyHomeDifference();
    if (abs(self.directionDif) < self.moyacone) {
        if (self.movesp < self.maxsp && mayAccelerate()) self.movesp += self.acclamt;
    } else if (self.movesp > 1) {
        self.movesp -= self.dcclamt;
    }
    if (self.movesp > self.maxsp) self.movesp -= 0.2;
    if (self.directionDif > 0) direction -= self.rotatesp;
    else if (self.directionDif < 0) direction += self.rotatesp;
}
inline void EnemyHomeTurn()
{
    EnemyHomeTurn([] { return true; });
}

inline void EnemyVelocity()
{
    self.xsp = lengthdir_x(self.movesp, direction);
    self.ysp = lengthdir_y(self.movesp, direction);
}

// After the wall test: a blocked axis loses its speed and mirrors the heading, the
// vertical mirror first, then the horizontal one on the heading just written.
inline void EnemyBounce()
{
    if (self.xcollision == 0 && self.ycollision == 0) return;
    if (self.xcollision != 0) {
        self.xsp = 0;
        Value d = direction;
        if (self.xcollision == 1) direction = d > 180 ? d - (d - 270) * 2 : d + (90 - d) * 2;
        else direction = d > 180 ? d + (270 - d) * 2 : d - (d - 90) * 2;
    }
    if (self.ycollision != 0) {
        self.ysp = 0;
        Value d = direction;
        const bool downward = d > 90 && d <= 270;
        if (self.ycollision == 1) direction = downward ? d - (d - 180) * 2 : d + (360 - d) * 2;
        else direction = downward ? d + (180 - d) * 2 : d - d * 2;
    }
}

// Heads straight away from `other`, or anywhere when the two lie on one line x + y.
inline void EnemyTurnAway()
{
    if (x + y == other.x + other.y) direction = irandom(359);
    else direction = point_direction(other.x, other.y, x, y);
}

// A turn rate of 0.2 to 2 degrees a step for a wanderer's curve, its sense drawn first.
inline void EnemyDrawTurnRate()
{
    const Value sense = choose(1, -1);
    self.rotAmt = sense * random_range(0.2, 2);
}

// A wanderer's new curve, due again in 30 to 180 steps, or straight at a player closer
// than 96 pixels until then.
inline void EnemyChangeCourse()
{
    EnemyDrawTurnRate();
    self.rotSwitchAlarm = random_range(30, 180);
    alarm[2] = self.rotSwitchAlarm;
    if (point_distance(x, y, global.plx, global.ply) < 96) {
        direction = point_direction(x, y, global.plx, global.ply);
        self.rotAmt = 0;
    }
}

// The jostle of crowding enemies.
inline void EnemyJostle() { direction += random_range(-20, 20); }

} // namespace game
