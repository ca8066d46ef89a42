// The heading steerers (the swarm, the dodgers, the twin robots and friends, the bug): a
// heading `enmdir` and a speed `enmsp` of their own, steered towards a wanted direction
// `pldir` that each enemy chooses in its Step. The difference `dirdif` is folded into
// -180..180 once; inside the cone of `viewcone` degrees the speed climbs by `accl` up to
// `maxsp` and snaps to it once there or above; outside it falls by `dccl` to a floor of
// 0.25; the heading turns by `rotsp` or snaps onto `pldir` within it. `enmdir` itself is
// never brought into 0..360: only the difference is.
//
//   Create   HeadingCreate(kSteer)                    after the enemy's own values
//   Step     HeadingDodge(swerve)                     a shot from above swerves, then a cool-down
//            pldir (and maxsp) as the enemy aims      its home, the player, a point beside it
//            HeadingSteer() or HeadingSteer(false)    false: the speed keeps its value (a charge)
//            the enemy's own turn over it             the partners' leash
//            HeadingVelocity(), HeadingWalls()        the blocked axis stops for the step
//            HeadingGlide()                           the exact position moves, x and y follow
//            HeadingHitAndDeath(knock)                also in a time stop
#pragma once

#include "game/enemies/EnemyFrame.h"

namespace game {

// One steerer's constants, as its Create sets them. A steerer that sets `maxsp` in every
// Step before it is read starts with its usual one.
struct HeadingSteerer {
    double rotsp;    // the turn per step, degrees
    double enmsp;    // the speed it starts with
    double maxsp;    // the top speed inside the cone
    double accl;     // the speed gained per step inside the cone
    double dccl;     // the speed lost per step outside it
    double viewcone; // the cone's half-width, degrees
};

// The heading's values, in the order the steerers' Creates give them: a whole-number
// heading drawn at random, no wanted direction yet, then the constants.
inline void HeadingCreate(const HeadingSteerer& steer)
{
    self.enmdir = irandom(359);
    self.pldir = 0;
    self.rotsp = steer.rotsp;
    self.enmsp = steer.enmsp;
    self.maxsp = steer.maxsp;
    self.accl = steer.accl;
    self.dccl = steer.dccl;
    self.viewcone = steer.viewcone;
}

// The difference, the speed (unless `speedRule` is false) and the turn towards `pldir`.
// Inside the cone means by more than the comparison's tolerance; a difference of exactly
// 180 either way is left as it is.
inline void HeadingSteer(bool speedRule = true)
{
    self.dirdif = self.enmdir - self.pldir;
    if (self.dirdif > 180) self.dirdif -= 360;
    else if (self.dirdif < -180) self.dirdif += 360;
    if (speedRule) {
        if (abs(self.dirdif) < self.viewcone) {
            if (self.enmsp < self.maxsp) self.enmsp += self.accl;
            else self.enmsp = self.maxsp;
        } else {
            if (self.enmsp > 0.25) self.enmsp -= self.dccl;
            else self.enmsp = 0.25;
        }
    }
    if (self.dirdif > self.rotsp) self.enmdir -= self.rotsp;
    else if (self.dirdif < -self.rotsp) self.enmdir += self.rotsp;
    else self.enmdir = self.pldir;
}

// The dodge of the dodger and the bug: a shot of the player's (`global.pFired`, true in
// the two steps of its pulse) while no dodge cool-down runs. From a player higher up the
// enemy swerves; from level or below it does not, and either way the 120 steps of the
// cool-down on alarm 1 start, which ignore every shot.
template <typename Swerve>
void HeadingDodge(Swerve swerve)
{
    if (!global.pFired || self.dodgeStun) return;
    if (global.ply < y) swerve();
    self.dodgeStun = 1;
    alarm[1] = 120;
}

inline void HeadingVelocity()
{
    self.xsp = lengthdir_x(self.enmsp, self.enmdir);
    self.ysp = lengthdir_y(self.enmsp, self.enmdir);
}

// Against the walls: a blocked axis loses its speed for the step, while the heading and
// `enmsp` stay, so a steerer pressed to a wall slides along it or stands.
inline void HeadingWalls()
{
    scrCheckCollisionWith(parentWall);
    if (self.xcollision != 0) self.xsp = 0;
    if (self.ycollision != 0) self.ysp = 0;
}

inline void HeadingGlide()
{
    self.xx += self.xsp;
    self.yy += self.ysp;
    x = round(self.xx);
    y = round(self.yy);
}

// The steerers' frame: the stun on alarm 0, the body of `deadSpr`, no sounds.
constexpr EnemyFrame kHeadingFrame = {.stunAlarm = 0};
constexpr EnemyDeath kHeadingDeath = {.body = kDeadSpr};

// What follows the steering in the Step, also in a time stop: a hit knocks the enemy along
// the shot at `knock` and runs its own `recoil`, the stun shows its sprite, and a spent
// enemy dies with its own `extras` last.
template <typename Recoil, typename Extras>
void HeadingHitAndDeath(double knock, Recoil recoil, Extras extras)
{
    EnemyHitBlock(kHeadingFrame, [knock, &recoil] {
        self.enmdir = self.hitDir;
        self.enmsp = knock;
        recoil();
    });
    EnemySpriteSwap();
    if (EnemyDead()) EnemyDie(kHeadingDeath, extras);
}
template <typename Recoil>
void HeadingHitAndDeath(double knock, Recoil recoil)
{
    HeadingHitAndDeath(knock, recoil, [] {});
}
inline void HeadingHitAndDeath(double knock)
{
    HeadingHitAndDeath(knock, [] {});
}

} // namespace game
