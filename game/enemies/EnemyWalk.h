// What the walkers, rollers and hoppers share: gravity up to the top falling speed, the
// turn before a ledge ends and flush against a wall, the landing on the exact free
// distance to the floor, the stride, the walker template of the rat and the tentacle crab,
// and the hoppers' platform, wall and ground tests, stun, move and time stop.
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

// A settled walker (`active` 0) on the ground turns when no floor lies under its mask moved
// `ahead` pixels on.
inline void EnemyTurnBeforeLedge(double ahead)
{
    if (!self.active && self.grounded && !EnemySolidAt(self.xx + sign(self.xsp) * ahead, self.yy + 1)) self.xsp = -self.xsp;
}

// A walker that begins a step grounded settles for good, and turns before ledges from then on.
inline void EnemyTurnAtLedge(double ahead)
{
    if (self.grounded) self.active = 0;
    EnemyTurnBeforeLedge(ahead);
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

// A walker's start on the ground at its exact position: its hit points, its speed, its gems
// and its animation.
inline void EnemyWalkerStart(double ehp, double xsp, double money, double imgSp)
{
    self.ehp = ehp;
    self.xsp = xsp;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.money = money;
    self.imgSp = imgSp;
    image_speed = self.imgSp;
    self.grounded = 1;
}

// The stride after the turns and the landing: the facing along `xsp` (`facing` 1) or against
// it (-1), the move, which a stun halves to the nearest whole pixel (so a walker at 0.8 stops
// but still falls; one that does not `walk` only falls), and the whole-pixel position.
inline void EnemyStride(double facing, bool walks = true)
{
    if (self.xsp != 0) image_xscale = facing * sign(self.xsp);
    if (walks) self.xx += self.hitStun ? round(self.xsp / 2) : Value(self.xsp);
    self.yy += self.ysp;
    x = round(self.xx);
    y = round(self.yy);
}

// The walker template of the rat and the tentacle crab, and how one departs from the other.
struct EnemyWalker {
    double facing; // as EnemyStride's
    bool wakes;    // back in the band between the view's top and the player, it runs off ledges again
    bool walks;    // `xsp` moves it; else its turns only change its facing
};

// Gravity; settling while grounded outside the band between the view's top edge and the
// player's height (inside it a waking walker runs off ledges again); the turn 8 pixels
// before a ledge once settled; the step-up to a wall and the turn; the flush landing; the
// stride.
inline void EnemyWalk(const EnemyWalker& walker)
{
    EnemyFall(global.grav);
    if (self.yy < global.ply && self.yy > __view_get(1, 0)) {
        if (walker.wakes && !self.active) self.active = 1;
    } else if (self.grounded) {
        self.active = 0;
    }
    EnemyTurnBeforeLedge(8);
    EnemyTurnAtWall();
    EnemyLand();
    EnemyStride(walker.facing, walker.walks);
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

// The hoppers' time stop: each running alarm from 0 to `last` keeps its count, wherever the
// hopper is.
inline void EnemyHoldAlarms(int last)
{
    for (int n = 0; n <= last; n++)
        if (alarm[n] > 0) alarm[n] += 1;
}

// A hit lengthens the hopper's stun on alarm 0 by 3 steps (an idle alarm, at -1, gives 2)
// and restarts its animation; `react` comes first (a hit sound).
template <typename React>
void EnemyHopperStun(React react)
{
    if (!self.hit) return;
    self.hit = 0;
    react();
    image_index = 0;
    self.hitStun = 1;
    alarm[0] += 3;
}
inline void EnemyHopperStun()
{
    EnemyHopperStun([] {});
}

// A hopper moves only in view and while not stunned, sideways only in the air; it faces
// along its speed.
inline void EnemyHopperMove()
{
    if (scrInView(0, 0, 32) && !self.hitStun) {
        if (!self.grounded) self.xx += self.xsp;
        self.yy += self.ysp;
    }
    xscaleXsp();
    x = round(self.xx);
    y = round(self.yy);
}

} // namespace game
