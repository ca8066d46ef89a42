// The tentacle eye a popping crab throws: bullets pass it for 20 steps; it arcs under
// gravity, turning back off walls, and once down creeps on at 0.5 the way it flew, off
// ledges too; more than 32 pixels below the view it stops falling until the view comes.
// A hit never stuns it.
#include "game/enemies/EnemyFrame.h"
#include "game/enemies/EnemyWalk.h"

namespace game::enm_tentacleye {

constexpr int32_t kWalkSprite = 214;
constexpr EnemyDeath kDeath = {.sound = {6}};

GAME_EVENT_INHERITED(enmTentacleye, PreCreate, 0)

GAME_EVENT(enmTentacleye, Create, 0)
{
    event_inherited();
    self.bulletThrough = 1;
    alarm[0] = 20;
    self.ehp = 5;
    self.maxsp = 0.5;
    self.xsp = 0.5;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.money = 2;
    self.imgSp = 0.25;
    image_speed = self.imgSp;
    self.grounded = 1;
}

GAME_EVENT(enmTentacleye, Alarm, 0) { self.bulletThrough = 0; }

void Move()
{
    EnemyFall(global.grav);
    EnemyTurnAtWall();
    scrCheckCollisionWith(sParentSolid);
    if (self.ycollision != 0) {
        self.ysp = 0;
        if (self.ycollision == 1) self.grounded = 1;
    }
    self.grounded = EnemySolidAt(self.xx, self.yy + 1) ? 1 : 0;
    if (self.grounded) {
        sprite_index = kWalkSprite;
        if (abs(self.xsp) - self.maxsp > 0.00001) self.xsp = sign(self.xsp) * self.maxsp;
    } else {
        image_index = self.ysp > 0 ? 4 : 2;
    }
    if (self.xsp != 0) image_xscale = sign(self.xsp);
    self.xx += self.xsp;
    if (self.yy < __view_get(1, 0) + __view_get(3, 0) + 32) self.yy += self.ysp;
    x = round(self.xx);
    y = round(self.yy);
}

GAME_EVENT(enmTentacleye, Step, 0)
{
    if (!EnemyFrozen({})) Move();
    if (EnemyDead()) EnemyDie(kDeath);
}

GAME_EVENT(enmTentacleye, Step, 2) { scrOutofview(); }

GAME_EVENT(enmTentacleye, Collision, objPlayer_n) { EnemyFallingStomp(y); }

} // namespace game::enm_tentacleye
