// The pulse swimmers (the mohawk, the tadpole, the wandering red fish): a stroke whose
// speed ebbs by 0.01 a step and starts again at the top once spent; level with the player
// or above it a homer steers at it, below it (and a wanderer always) it curves by a turn
// rate that drifts at each course change, which points a homer straight up; it bounces
// off walls and moves only near the view. A new one goes at once when the gas enemies
// are too many.
#pragma once

#include "game/enemies/EnemyFrame.h"
#include "game/enemies/EnemySteering.h"

namespace game {

// One swimmer's columns: its frame and death, and how it departs from the others.
struct PulseSwimmer {
    EnemyFrame frame;                  // the time stop, the stun alarm and the hit's sound
    EnemyDeath death;
    double strokeEnd = 0.2;            // the stroke starts again once `movesp` has ebbed to this
    bool homes = true;                 // steers at the player while level with it or above it
    double coneMargin = 0;             // the homing cone's test keeps this much more margin
    bool turnsFromShooter = true;      // a shot's heading is turned 45 degrees away from the player's side
    double shotSpeed = 1;              // the speed a hit leaves it
    bool foldsHeading = false;         // brings `direction` into 0..360 first in each step
    bool movesAbovePlayer = false;     // moves only while the player is below it
    bool replansAfterBounce = false;   // a bounce aims the step's velocity along the new heading
    bool turnsApartWhenStopped = true; // touching another swimmer turns it while time stands still too
};

// The Create after the parents': the turn rate and its course-change alarm, the cap on
// the gas enemies, the stroke (`ehp`, the stroke's `topSpeed`) and the homing values.
inline void SwimmerCreate(double ehp, double topSpeed, bool maskIsSprite)
{
    EnemyDrawTurnRate();
    self.rotSwitchAlarm = 60;
    alarm[2] = self.rotSwitchAlarm;
    if (instance_number(subparentGas) > 8) instance_destroy();
    if (maskIsSprite) mask_index = sprite_index;
    self.ang16 = 22.5;
    self.ehp = ehp;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    self.movesp = 1;
    self.origMaxsp = topSpeed;
    self.maxsp = self.origMaxsp;
    self.acclamt = 0.05;
    self.dcclamt = 0.25;
    self.moyacone = 10;
    self.rotatesp = 2;
    direction = 90;
    self.playerDir = direction;
    self.money = 10;
    self.active = 1;
    self.imgSp = 0.1;
    image_speed = self.imgSp;
}

// The tadpole family's values that no event reads, and alarm 0, which has no event.
inline void SwimmerUnreadValues()
{
    self.wonder = irandom(359);
    self.stompa = 1;
    self.vel = random_range(1, 1.5);
    self.targetdir = 90;
    self.tt = 0;
    self.emitTimer = 10;
    alarm[0] = self.emitTimer;
}

// The Step up to the death check.
inline void SwimmerMove(const PulseSwimmer& swimmer)
{
    if (EnemyFrozen(swimmer.frame)) return;
    if (swimmer.foldsHeading) {
        if (direction < 0) direction += 360;
        else if (direction >= 360) direction -= 360;
    }
    if (self.active) {
        self.maxsp = self.origMaxsp;
        self.movesp -= 0.01;
        if (self.movesp <= swimmer.strokeEnd) self.movesp = self.maxsp;
        EnemyHitBlock(swimmer.frame, [&swimmer] {
            Value heading = self.hitDir;
            if (swimmer.turnsFromShooter) heading += sign(x - global.plx) * 45;
            direction = heading;
            self.movesp = swimmer.shotSpeed;
        });
        if (swimmer.homes && y <= global.ply) {
            self.playerDir = point_direction(self.xx, self.yy, global.eplx, global.eply);
            EnemyHomeTurn(swimmer.coneMargin);
        } else {
            direction += self.rotAmt;
        }
        EnemyVelocity();
        scrCheckCollisionWith(parentWall);
        if (self.xcollision != 0 || self.ycollision != 0) {
            EnemyBounce();
            if (swimmer.replansAfterBounce) EnemyVelocity();
        }
        xscaleXsp();
        if (scrInView(0, -32, 32) && (!swimmer.movesAbovePlayer || global.ply > y)) {
            self.xx += self.xsp;
            self.yy += self.ysp;
        }
    }
    x = round(self.xx);
    y = round(self.yy);
}

// The move, then the death check, outside the time stop; the death runs once, `active`
// marking it run.
inline void SwimmerStep(const PulseSwimmer& swimmer)
{
    SwimmerMove(swimmer);
    if (EnemyDead() && self.active) {
        self.active = 0;
        EnemyDie(swimmer.death);
    }
}

// The course change: the turn rate drifts by 0.2 to 1 within 2 degrees a step, due again
// in 30 to 180 steps; a homer below the player points straight up.
inline void SwimmerCourseChange(const PulseSwimmer& swimmer)
{
    const Value sense = choose(1, -1);
    self.rotAmt += sense * random_range(0.2, 1);
    if (abs(self.rotAmt) > 2) self.rotAmt = sign(self.rotAmt) * 2;
    self.rotSwitchAlarm = random_range(30, 180);
    alarm[2] = self.rotSwitchAlarm;
    if (swimmer.homes && y > global.ply) direction = 90;
}

// Touching another swimmer: the headings turn apart by 2 degrees a step.
inline void SwimmerTurnApart(const PulseSwimmer& swimmer)
{
    if (!swimmer.turnsApartWhenStopped && global.pTimeStop) return;
    direction += sign(direction - other.direction) * 2;
}

// The shade, the look of the heading, and the flash while stunned.
inline void SwimmerDraw(const HeadingLooks& looks)
{
    drawShade();
    EnemyLookAlong(looks, direction);
    sprite_index = self.eye;
    image_xscale = self.eyex;
    EnemyDrawStunFlash();
}

} // namespace game
