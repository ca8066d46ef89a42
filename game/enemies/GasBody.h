// The gas body that the gas enemies share: a core disc under the object's sprite and a
// handful of puffs that rise off it, shrink away and are emitted again; its step with the
// wall bounce, the death that throws off smoke, the slow dissolution of a dead body, and
// the two-colour drawing.
#pragma once

#include "game/enemies/EnemyPattern.h"
#include "game/enemies/EnemySteering.h"
#include "game/enemies/PuffCloud.h"

namespace game {

// The body's values and its puffs, staggered in age by half a unit and drifting together.
inline void GasBodyCreate()
{
    self.ehp = 10;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    self.active = 1;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
    self.rSize = 8;
    self.fPartAmt = 8;
    if (global.lowSpec) self.fPartAmt = 2;
    for (self.i = 0; self.i <= self.fPartAmt; self.i += 1) {
        self.fPart(self.i, kPuffX) = x;
        self.fPart(self.i, kPuffY) = y;
        self.fPart(self.i, kPuffAge) = self.i / 2;
        self.fPart(self.i, kPuffXsp) = 0.3;
        self.fPart(self.i, kPuffYsp) = -0.2;
        self.fPart(self.i, kPuffAgeStep) = 0.2;
    }
}

// A puff spends a speed budget partly sideways and the rest upwards.
inline void GasEmitPuff()
{
    self.fPart(self.i, kPuffAge) = 0;
    self.spRand = random_range(0.3, 0.6);
    const Value side = choose(-1, 1);
    const Value divisor = random_range(2, 5);
    self.spRandx = self.spRand / divisor * side;
    self.spRandy = self.spRand - abs(self.spRandx);
    self.posRand = random_range(-2, 2);
    self.fPart(self.i, kPuffX) = x + self.posRand;
    self.fPart(self.i, kPuffY) = y + self.posRand;
    self.fPart(self.i, kPuffXsp) = self.spRandx;
    self.fPart(self.i, kPuffYsp) = -self.spRandy;
    self.fPart(self.i, kPuffAgeStep) = random_range(0.3, 0.4);
}

constexpr EnemyDeath kGasDeath = {
    .form = EnemyDeathForm::Burst, .sound = {130, kEnemyMove}, .spentMask = true, .lingers = true};

inline void GasDie()
{
    self.active = 0;
    EnemyDie(kGasDeath);
}

// The dead body goes once every puff is spent: `dest` stays true only then.
inline void GasDissolve()
{
    self.dest = 1;
    for (self.i = 0; self.i <= self.fPartAmt; self.i += 1)
        if (self.fPart(self.i, kPuffAge) != self.rSize + 1) self.dest -= 1;
    if (self.dest) instance_destroy();
}

// The step of a gas body; `steer` is the object's hit reaction and steering, which ends
// with `xsp` and `ysp` set.
template <typename Steer>
void GasBodyStep(Steer steer)
{
    if (global.pTimeStop) {
        image_speed = 0;
    } else {
        EnemyResumeAnimation();
        PuffCloudUpdate(GasEmitPuff);
        if (self.active) {
            steer();
            scrCheckCollisionWith(parentWall);
            EnemyBounce();
            if (self.xsp != 0) image_xscale = sign(self.xsp);
            self.xx += self.xsp;
            self.yy += self.ysp;
        }
        x = round(self.xx);
        y = round(self.yy);
    }
    if (self.ehp <= 0) self.alive = 0;
    if (!self.alive) {
        if (self.active) GasDie();
        GasDissolve();
    }
}

// Red rims round black centres; white rims round red centres during a stun.
inline void GasBodyDraw()
{
    self.inColor = 0;
    self.outColor = 255;
    if (self.hitStun) {
        self.inColor = 255;
        self.outColor = 16777215;
    }
    PuffCloudDrawPass(self.outColor, 1);
    PuffCloudDrawPass(self.inColor, 1.5);
    if (self.active) draw_self();
}

} // namespace game
