// The face enemies (the angry face, the up-shooter and the lunger): one body of sprite 619
// on the gated frame, with its stun on alarm 1, that mirrors its heading off the walls, is
// stomped, turns a little away from other enemies, and bursts into four puffs when it dies.
// The angry face and the up-shooter drift along `direction`; the lunger moves only in its
// dashes; the up-shooter, emptied, falls and bursts where it lands, leaving a spore.
#pragma once

#include "game/enemies/EnemyFrame.h"
#include "game/enemies/EnemySteering.h"

namespace game {

constexpr int32_t kFaceSprite = 619;
constexpr EnemyFrame kFaceFrame = {.stunAlarm = 1};
constexpr EnemyDeath kFaceDeath = {.form = EnemyDeathForm::Burst, .sound = {6}};

// How one face departs from the others.
struct FaceEnemy {
    bool drifts = true;            // its velocity follows `direction`; else only a dash moves it
    bool fallsWhenEmptied = false; // out of hit points it falls, and dies where it lands
};

// The Create after the parents' but for its last line, image_speed = imgSp, which comes
// after the lunger's own values.
inline void FaceCreate(bool bulletImmune, double movesp)
{
    self.ehp = 30;
    self.money = 10;
    self.imgSp = 0.2;
    self.bulletImmune = bulletImmune ? 1 : 0;
    direction = 45;
    self.movesp = movesp;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.active = 1;
}

// The hit, the drift along `direction`, the wall test and its bounce, and the facing.
inline void FaceSteer(const FaceEnemy& face)
{
    EnemyHitBlock(kFaceFrame);
    if (face.drifts) {
        self.xsp = lengthdir_x(self.movesp, direction);
        self.ysp = lengthdir_y(self.movesp, direction);
    }
    scrCheckCollisionWith(parentWall);
    EnemyBounce();
    if (self.xsp != 0) image_xscale = sign(self.xsp);
}

// An emptied up-shooter: gravity, a weak bounce off the side walls, a stop at a ceiling,
// and its death on a floor.
inline void FaceFall()
{
    self.ysp += global.grav;
    scrCheckCollisionWith(parentWall);
    if (self.xcollision != 0) self.xsp = self.xsp * -0.3;
    if (self.ycollision == -1) self.ysp = 0;
    if (self.ycollision == 1) self.alive = 0;
}

inline void FaceStep(const FaceEnemy& face)
{
    if (!EnemyFrozen(kFaceFrame)) {
        if (self.active) FaceSteer(face);
        else if (face.fallsWhenEmptied) FaceFall();
        const bool moves = face.fallsWhenEmptied ? bool(self.alive) : self.active && (face.drifts || self.lunge);
        if (moves) {
            self.xx += self.xsp;
            self.yy += self.ysp;
        }
        if (!face.fallsWhenEmptied || self.alive) {
            x = round(self.xx);
            y = round(self.yy);
        }
    }
    if (!face.fallsWhenEmptied) {
        if (EnemyDead()) EnemyDie(kFaceDeath);
    } else {
        if (self.ehp <= 0) self.active = 0;
        if (!self.alive) EnemyDie(kFaceDeath, [] { instance_create(x, y, Spore); });
    }
    sprite_index = kFaceSprite;
}

} // namespace game
