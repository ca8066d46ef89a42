// What the walkers and hoppers share: gravity up to the top falling speed, the turn before a
// ledge ends and flush against a wall, the landing on the exact free distance to the floor,
// and the hoppers' platform, wall and ground tests.
#pragma once

#include "GameNames.h"

namespace game {

inline bool EnemySolidAt(const Value& px, const Value& py) { return bool(place_meeting(px, py, sParentSolid)); }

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

// Creeps whole pixels up to a wall in the way, then turns.
inline void EnemyTurnAtWall()
{
    if (!EnemySolidAt(self.xx + self.xsp, self.yy)) return;
    while (!EnemySolidAt(self.xx + sign(self.xsp), self.yy)) self.xx += sign(self.xsp);
    self.xsp = -self.xsp;
}

// Falling into a floor: the free distance below, found pixel by pixel, is the next fall;
// `grounded` follows on the step that finds the floor touching.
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
    while (!EnemySolidAt(self.xx, self.yy + self.i)) {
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
