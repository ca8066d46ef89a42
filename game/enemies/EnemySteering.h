// What the homing floaters share: the turn towards a target bearing at a fixed rate, the
// speed gained inside a cone around it and the decay above the cap, with the cone's
// variants (a heading held, a waver about the target, a cap that follows the player's
// fall), the velocity along the heading, the stop or the bounce at walls, the well's
// middle strip, a wanderer's curves, and the look of a heading.
#pragma once

#include "GameNames.h"

namespace game {

// A floater's speed, its cap, its gain inside the cone and its loss outside it, the cone's
// half-width and the turn per step.
inline void EnemyHoming(double movesp, const Value& maxsp, double acclamt, double dcclamt, double moyacone, double rotatesp)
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
// and sheds 0.2 above the cap. Inside the cone means by more than the comparison's
// tolerance, and by `margin` more where an enemy's test asks for it.
template <typename Allow>
void EnemyConeSpeed(Allow mayAccelerate, double margin)
{
    if (abs(self.directionDif) - self.moyacone < -margin) {
        if (self.movesp < self.maxsp && mayAccelerate()) self.movesp += self.acclamt;
    } else if (self.movesp > 1) {
        self.movesp -= self.dcclamt;
    }
    if (self.movesp > self.maxsp) self.movesp -= 0.2;
}

// By `rotatesp` towards `playerDir`; on it, no turn.
inline void EnemyTurnToTarget()
{
    if (self.directionDif > 0) direction -= self.rotatesp;
    else if (self.directionDif < 0) direction += self.rotatesp;
}

// The cone's speed rule, then the turn towards `playerDir`.
template <typename Allow>
void EnemyHomeTurn(Allow mayAccelerate, double margin = 0)
{
    EnemyHomeDifference();
    EnemyConeSpeed(mayAccelerate, margin);
    EnemyTurnToTarget();
}
inline void EnemyHomeTurn(double margin = 0)
{
    EnemyHomeTurn([] { return true; }, margin);
}

// A heading kept whatever the turn does: the cone's speed rule aimed at `heading`, then
// `direction` set back on it.
inline void EnemyHoldHeading(const Value& heading)
{
    self.playerDir = heading;
    EnemyHomeTurn();
    direction = heading;
}

// The homing turn of a floater that wavers about its target: right on it (within the
// comparison's tolerance) it turns `rotatesp` to a side drawn at random.
inline void EnemyHomeWaver()
{
    EnemyHomeDifference();
    EnemyConeSpeed([] { return true; }, 0);
    if (self.directionDif == 0) {
        const Value side = choose(-1, 1);
        direction += self.rotatesp * side;
    } else {
        EnemyTurnToTarget();
    }
}

// The cap of a gas that keeps pace with the falling player: `origMaxsp`, raised by the
// player's fall over 1.5 while the player lives and falls. Without a player nothing falls.
inline void EnemyFallCap()
{
    const Value fall = instance_exists(objPlayer_n) ? Value(of.ysp(objPlayer_n)) : Value(0);
    if (!global.death && fall > 0) self.maxsp = self.origMaxsp + fall / 1.5;
    else self.maxsp = self.origMaxsp;
}

// Heading for the player, which is where the target bearing starts.
inline void EnemyFacePlayer()
{
    direction = point_direction(x, y, global.plx, global.ply);
    self.playerDir = direction;
}

inline void EnemyVelocity()
{
    self.xsp = lengthdir_x(self.movesp, direction);
    self.ysp = lengthdir_y(self.movesp, direction);
}

// Against the walls: a blocked axis loses its speed for this step only and the heading
// stays, so the floater slides along a wall or presses on it; where `ceilingTurnsDown`, a
// ceiling sends it straight down.
inline void EnemyStopAtWalls(bool ceilingTurnsDown = false)
{
    scrCheckCollisionWith(parentWall);
    if (self.xcollision != 0) self.xsp = 0;
    if (self.ycollision != 0) {
        self.ysp = 0;
        if (ceilingTurnsDown && self.ycollision == -1) direction = 270;
    }
}

// Inside the well's middle strip, from 160 to 160 short of the room's width, a floater that
// has strayed past an edge loses the speed that would take it further out.
inline void EnemyKeepInStrip()
{
    if ((self.xx > room_width - 160 && self.xsp > 0) || (self.xx < 160 && self.xsp < 0)) self.xsp = 0;
}

// After the wall test: a blocked axis loses its speed and mirrors the heading, the
// horizontal mirror first, then the vertical one on the heading just written.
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

// The wanderers' speed, eased towards `maxsp` (a climb above it answered in the same step),
// and their curve by `rotAmt`, then the velocity along the heading.
inline void EnemyWanderTurn()
{
    if (self.movesp < self.maxsp) self.movesp += self.acclamt;
    if (self.movesp > self.maxsp) self.movesp -= self.dcclamt;
    direction += self.rotAmt;
    EnemyVelocity();
}

// The wanderers' curve without a brake: the speed regained up to `maxsp` (the last gain
// may pass it), the turn by `rotAmt`, the velocity along the heading.
inline void EnemyWanderCurve()
{
    if (self.movesp < self.maxsp) self.movesp += self.acclamt;
    direction += self.rotAmt;
    EnemyVelocity();
}

// The wall test and, where a wall blocks, the mirrored heading taken at once at full speed.
inline void EnemyBounceAway()
{
    scrCheckCollisionWith(parentWall);
    if (self.xcollision == 0 && self.ycollision == 0) return;
    EnemyBounce();
    EnemyVelocity();
}

// A turn rate of 0.2 to 2 degrees a step for a wanderer's curve, its sense drawn first.
inline void EnemyDrawTurnRate()
{
    const Value sense = choose(1, -1);
    self.rotAmt = sense * random_range(0.2, 2);
}

// A wanderer's first curve, changed after 60 steps.
inline void EnemyFirstCourse()
{
    EnemyDrawTurnRate();
    self.rotSwitchAlarm = 60;
    alarm[2] = self.rotSwitchAlarm;
}

// A wanderer's cruising speed of 0.5 to 1, regained by 0.05 a step.
inline void EnemyCruise()
{
    self.movesp = random_range(0.5, 1);
    self.maxsp = self.movesp;
    self.acclamt = 0.05;
}

// A wanderer's turn rate drifting by 0.2 to 1 degrees a step, never beyond 2 either way.
inline void EnemyDriftTurnRate()
{
    const Value sense = choose(1, -1);
    self.rotAmt += sense * random_range(0.2, 1);
    if (abs(self.rotAmt) > 2) self.rotAmt = sign(self.rotAmt) * 2;
}

// The next change of a wanderer's course, in 30 to 180 steps.
inline void EnemyCourseDue()
{
    self.rotSwitchAlarm = random_range(30, 180);
    alarm[2] = self.rotSwitchAlarm;
}

// A wanderer's new curve, due again in 30 to 180 steps, or straight at a player closer
// than 96 pixels until then.
inline void EnemyChangeCourse()
{
    EnemyDrawTurnRate();
    EnemyCourseDue();
    if (point_distance(x, y, global.plx, global.ply) < 96) {
        direction = point_direction(x, y, global.plx, global.ply);
        self.rotAmt = 0;
    }
}

// The five looks of a heading, each a sprite.
struct HeadingLooks {
    int32_t side, diagonalUp, up, diagonalDown, down;
};

// `eye` and `eyex` (the sprite and its mirror) for `heading`, by sixteenths of a turn
// (`ang16`): sideways up to 1, diagonally up to 3, up to 5, then mirrored diagonally up to
// 7, sideways to 9, diagonally down to 11, down to 13, and unmirrored diagonally down to 15
// and sideways to one degree short of a turn. A heading below 0 or from 359 on lies in no
// sector and keeps the look it had.
inline void EnemyLookAlong(const HeadingLooks& looks, const Value& heading)
{
    struct Sector {
        double upTo;
        int32_t HeadingLooks::*look;
        int32_t xscale;
    };
    static constexpr Sector kSectors[] = {
        {1, &HeadingLooks::side, 1},          {3, &HeadingLooks::diagonalUp, 1},  {5, &HeadingLooks::up, 1},
        {7, &HeadingLooks::diagonalUp, -1},   {9, &HeadingLooks::side, -1},       {11, &HeadingLooks::diagonalDown, -1},
        {13, &HeadingLooks::down, -1},        {15, &HeadingLooks::diagonalDown, 1}, {16, &HeadingLooks::side, 1}};
    if (heading < 0) return;
    for (const Sector& sector : kSectors) {
        const Value upTo = sector.upTo == 16 ? self.ang16 * 16 - 1 : self.ang16 * sector.upTo;
        if (heading < upTo) {
            self.eye = looks.*sector.look;
            self.eyex = sector.xscale;
            return;
        }
    }
}

// The look a Create gives: that of the first heading, or sideways and unmirrored where the
// heading lies in no sector, so that no Draw reads the look unset.
inline void EnemyFirstLook(const HeadingLooks& looks, const Value& heading)
{
    self.eye = looks.side;
    self.eyex = 1;
    EnemyLookAlong(looks, heading);
}

} // namespace game
