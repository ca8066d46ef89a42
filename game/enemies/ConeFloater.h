// The cone floaters (the air jelly, the red fish, the white and neon jellies and the
// poofer's drift): they turn by `rotatesp` a step towards the player, whatever is left of
// the difference, so an aimed floater swings either side of the player; they gain speed
// only while the player lies inside the cone, shed 0.2 a step above their cap, stop on a
// blocked axis for the step and keep their heading. A jelly is flung along the shot that
// hits it.
//
//   Create   ConeFloaterCreate(ehp, maxsp, rotatesp, money)   after the enemy's own values;
//                                                              the mine's too, which never steers
//   Step     ConeJellyStep(kJelly, kDeath)                      the jellies and the fish
//            ConeFloat(kFloater)                                the poofer, under its own frame
#pragma once

#include "game/enemies/EnemyFrame.h"
#include "game/enemies/EnemySteering.h"

namespace game {

// How one floater departs from the others.
struct ConeFloater {
    bool aimsAtPlayer = false;      // at the player itself, not at the point a decoy may take
    bool capsByHeading = true;      // the cap is 0.8 heading above 180, else 0.4
    bool facesAlongSpeed = false;   // faces along the velocity, before the wall test
    bool ceilingTurnsDown = false;  // a ceiling sends it straight down
    bool stillWhileStunned = false; // the stun holds it where it is
};

// The drift towards the player after the enemy's own values: from 0.2 a step, facing the
// player, active.
inline void ConeFloaterCreate(double ehp, double maxsp, double rotatesp, double money)
{
    self.ehp = ehp;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    EnemyHoming(0.2, maxsp, 0.05, 0.001, 10, rotatesp);
    direction = point_direction(x, y, global.plx, global.ply);
    self.playerDir = direction;
    self.money = money;
    self.active = 1;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
}

// One step of the drift: the aim, the speed and the turn, the cap for the next step from
// the heading just turned, the velocity, the walls and the move.
inline void ConeFloat(const ConeFloater& floater)
{
    self.playerDir = floater.aimsAtPlayer ? point_direction(self.xx, self.yy, global.plx, global.ply)
                                          : point_direction(self.xx, self.yy, global.eplx, global.eply);
    EnemyHomeTurn();
    if (floater.capsByHeading) self.maxsp = direction > 180 ? 0.8 : 0.4;
    EnemyVelocity();
    if (floater.facesAlongSpeed) xscaleXsp();
    EnemyStopAtWalls(floater.ceilingTurnsDown);
    self.xx += self.xsp;
    self.yy += self.ysp;
}

// The jellies' frame: the stun on alarm 1 with sound 118, the animation alone stopped by
// the time stop, which holds no alarm.
constexpr EnemyFrame kConeJellyFrame = {.stunAlarm = 1, .hitSound = {118, kEnemyMove}};

// A jelly: its looks, its drift, the speed a shot flings it at and whether the shot stuns.
struct ConeJelly {
    int32_t normal, stunned;
    ConeFloater floater;
    double shoveSpeed = 3;
    bool hitStuns = true;
};

// The jellies' Step: frozen in a time stop; else, while active, flung along a shot and
// drifting; then the death, also in a time stop, with the enemy's `extras`, and the stun's
// look.
template <typename Extras>
void ConeJellyStep(const ConeJelly& jelly, const EnemyDeath& death, Extras extras)
{
    if (!EnemyFrozen(kConeJellyFrame)) {
        if (self.active) {
            EnemyFrame frame = kConeJellyFrame;
            frame.hitStuns = jelly.hitStuns;
            EnemyHitBlock(frame, [&jelly] {
                direction = self.hitDir;
                self.movesp = jelly.shoveSpeed;
            });
            if (!jelly.floater.stillWhileStunned || !self.hitStun) ConeFloat(jelly.floater);
        }
        x = round(self.xx);
        y = round(self.yy);
    }
    if (EnemyDead()) EnemyDie(death, extras);
    EnemySpriteSwap(jelly.normal, jelly.stunned);
}
inline void ConeJellyStep(const ConeJelly& jelly, const EnemyDeath& death)
{
    ConeJellyStep(jelly, death, [] {});
}

} // namespace game
