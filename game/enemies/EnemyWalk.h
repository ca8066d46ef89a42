// What the walkers, rollers and hoppers share: gravity up to the top falling speed, the
// turn before a ledge ends and flush against a wall, the landing on the exact free
// distance to the floor, and the hoppers' platform, wall and ground tests.
//
// The creep to a wall and the landing's count of free pixels walk one whole pixel at a time
// until they touch a solid. The step's own test has found one within its speed, but a
// walker that overlaps a solid behind it or above it (placed there, or a block made on it)
// finds that solid at once and then none ahead: such a walk would cross the well, or run
// for ever where nothing lies ahead. Each walk stops after EnemyWalkReach(speed) pixels.
#pragma once

#include "GameNames.h"

namespace game {

inline bool EnemySolidAt(const Value& px, const Value& py) { return bool(place_meeting(px, py, sParentSolid)); }

// The most pixels a walk of `speed` takes: one more than the step can cover.
inline double EnemyWalkReach(const Value& speed) { return ceil(abs(speed)).Real() + 1; }

inline void EnemyFall(const Value& gravity)
{
    self.ysp += gravity;
    if (self.ysp >= global.maxgrav) self.ysp = global.maxgrav;
}

// A walker that begins a step grounded turns when no floor lies under its mask moved
// `ahead` pixels on; `active` holds the test off until it has first stood.
inline void EnemyTurnAtLedge(double ahead)
{
    if (self.grounded) self.active = 0;
    if (!self.active && self.grounded && !EnemySolidAt(self.xx + sign(self.xsp) * ahead, self.yy + 1)) self.xsp = -self.xsp;
}

// True when the step's `xsp` runs into a solid: the walker has crept whole pixels up to it.
inline bool EnemyCreepToWall()
{
    if (!EnemySolidAt(self.xx + self.xsp, self.yy)) return false;
    const Value step = sign(self.xsp);
    for (double n = EnemyWalkReach(self.xsp); n > 0 && !EnemySolidAt(self.xx + step, self.yy); n--) self.xx += step;
    return true;
}

// Creeps up to a wall in the way, then turns.
inline void EnemyTurnAtWall()
{
    if (EnemyCreepToWall()) self.xsp = -self.xsp;
}

// Falling into a floor: the free distance below, counted pixel by pixel in `coldis` with
// the offset in `i`, is the next fall; `grounded` follows on the step that finds the floor
// touching. A walker rising into a solid is not stopped.
inline void EnemyLand()
{
    if (!EnemySolidAt(self.xx, self.yy + self.ysp)) {
        self.grounded = EnemySolidAt(self.xx, self.yy + 1) ? 1 : 0;
        return;
    }
    if (self.ysp <= 0) return;
    if (EnemySolidAt(self.xx, self.yy + 1)) {
        self.ysp = 0;
        self.grounded = 1;
        return;
    }
    self.coldis = 0;
    self.i = 1;
    for (double n = EnemyWalkReach(self.ysp); n > 0 && !EnemySolidAt(self.xx, self.yy + self.i); n--) {
        self.coldis += 1;
        self.i += 1;
    }
    self.ysp = self.coldis;
}

// The hopper's collisions: platforms stop it only coming down onto them, walls send it back
// at `wallBounce` times its speed, floors and ceilings stop its fall or rise, and the
// ground test keeps it standing only on solids and only while it is not rising.
inline void EnemyHopperCollide(double wallBounce)
{
    scrCheckCollisionWith(parentThinwall);
    if (self.ycollision == 1 && !place_meeting(self.xx, self.yy, parentThinwall)) {
        self.grounded = 1;
        self.ysp = 0;
    }
    scrCheckCollisionWith(parentWall);
    if (self.xcollision != 0) self.xsp = self.xsp * wallBounce;
    if (self.ycollision != 0) {
        self.ysp = 0;
        if (self.ycollision == 1) self.grounded = 1;
    }
    if (EnemySolidAt(self.xx, self.yy + 1)) {
        if (self.ysp > 0) self.grounded = 1;
    } else {
        self.grounded = 0;
    }
}

} // namespace game
