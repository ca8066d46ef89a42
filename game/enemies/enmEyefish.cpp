// The eyefish: swims along its row at half a pixel a step, turning back at walls; bullets
// only knock on it; its shot leaves behind it every 45 steps once its alarm 1 runs.
#include "game/enemies/EnemyPattern.h"

namespace game::enm_eyefish {

constexpr EnemyDeath kDeath = {.body = kDeadSpr};

void Swim()
{
    image_speed = self.imgSp;
    scrCheckCollisionWith(parentWall);
    if (self.xcollision != 0) self.xsp = self.movesp * -self.xcollision;
    self.xx += self.xsp;
    // A speed worn close to 0 comes back to the swimming speed; exactly 0 stays.
    if (abs(self.xsp) < 0.03) self.xsp = sign(self.xsp) * self.movesp;
    x = round(self.xx);
    xscaleXsp();
    if (self.hit) self.hit = 0;
}

GAME_EVENT_INHERITED(enmEyefish, PreCreate, 0)

GAME_EVENT(enmEyefish, Create, 0)
{
    event_inherited();
    self.normalSpr = 289;
    self.stunSpr = 290;
    self.deadSpr = 291;
    self.bulletImmune = 1;
    self.ehp = 15;
    self.money = 6;
    self.movesp = 0.5;
    self.xsp = choose(0.5, -0.5);
    self.ysp = 0;
    self.emitTimer = 45;
    self.xx = x;
    self.yy = y;
    self.imgSp = 0.2;
    mask_index = self.normalSpr;
    image_speed = self.imgSp;
}

GAME_EVENT(enmEyefish, Alarm, 0) { self.hitStun = 0; }

// The shot leaves 8 pixels behind the fish and flies the other way.
GAME_EVENT(enmEyefish, Alarm, 1)
{
    self.myPoof = instance_create(self.xx - sign(self.xsp) * 8, self.yy, pooferBullet);
    if (sign(self.xsp) == 1) of.ebDir(self.myPoof) = 180;
    else if (sign(self.xsp) == -1) of.ebDir(self.myPoof) = 0;
    alarm[1] = self.emitTimer;
}

GAME_EVENT(enmEyefish, Step, 0)
{
    if (global.pTimeStop) image_speed = 0;
    else Swim();
    sprite_index = self.hitStun ? Value(self.stunSpr) : Value(self.normalSpr);
    if (EnemyDead()) EnemyDie(kDeath);
}

GAME_EVENT(enmEyefish, Step, 2) { outOfView(64, 640); }

GAME_EVENT(enmEyefish, Collision, objPlayer_n) { typStompable(); }

GAME_EVENT(enmEyefish, Draw, 0) { draw_self(); }

} // namespace game::enm_eyefish
