// The gate turret: sits on a block and fires bursts of three puffs upwards, 10 steps
// apart, every 60 steps: straight up, or 45 degrees to the side where the player lies
// flatter than that above its horizon. Shots glance off it; a stomp or the loss of its
// block ends it. A time stop changes nothing of it.
#include "game/enemies/EnemyPattern.h"

namespace game::enm_gate_turret {

constexpr int32_t kShotAlarm = 1, kBurst = 3, kShotGap = 10, kRest = 60;

GAME_EVENT_INHERITED(enmGateTurret, PreCreate, 0)

GAME_EVENT(enmGateTurret, Create, 0)
{
    event_inherited();
    EnemyStandingCreate(252, 253, 15, 6, 0.1);
    self.bulletImmune = 1;
    self.shotCount = 0;
    self.emitTimer = kRest;
    alarm[kShotAlarm] = self.emitTimer;
}

GAME_EVENT(enmGateTurret, Alarm, 0) { self.hitStun = 0; }

// A player below the horizon draws a shot straight up.
Value Aim(Value bearing)
{
    if (bearing > 180) bearing = 90;
    if (bearing > 135) return 135;
    if (bearing < 45) return 45;
    return 90;
}

GAME_EVENT(enmGateTurret, Alarm, 1)
{
    self.myPoof = instance_create(self.xx - sign(self.xsp) * 8, self.yy, pooferBullet);
    self.pldir = Aim(point_direction(x, y, global.plx, global.ply));
    of.ebDir(self.myPoof) = self.pldir;
    of.ebSpeed(self.myPoof) = 1.8;
    self.shotCount += 1;
    if (self.shotCount < kBurst) {
        self.emitTimer = kShotGap;
    } else {
        self.shotCount = 0;
        self.emitTimer = kRest;
    }
    alarm[kShotAlarm] = self.emitTimer;
}

GAME_EVENT(enmGateTurret, Step, 0)
{
    EnemyStun();
    if (!place_meeting(x, y + 8, parentWall)) self.ehp = 0;
    if (EnemyDead()) EnemyDie(kModelDeath);
}

GAME_EVENT(enmGateTurret, Step, 2) { scrOutofview(); }

GAME_EVENT(enmGateTurret, Collision, objPlayer_n) { typStompable(); }

} // namespace game::enm_gate_turret
