// The drone companion: it circles the spot above the player on a flat ellipse and
// answers each player shot 4 steps later with one bullet straight down.
#include "GameNames.h"

namespace game::obj_drone {

constexpr int32_t kFlashSprite = 603;
constexpr int32_t kShotSound = 47;
constexpr double kShotDelay = 4;

GAME_EVENT_INHERITED(objDrone, PreCreate, 0)

GAME_EVENT(objDrone, Create, 0)
{
    self.xdir = 0;
    self.ydir = 0;
    self.droneShooting = 0;
    image_speed = 0.5;
}

GAME_EVENT(objDrone, Step, 0)
{
    self.xdir += 2;
    self.xl = lengthdir_x(24, self.xdir);
    self.ydir += 2;
    self.yl = lengthdir_y(8, self.ydir);
    x += (global.plx - x + self.xl) / 10;
    y += (global.ply - y + self.yl - 24) / 10;
    // Shots while one is pending are not answered.
    if (global.pFired && self.droneShooting == 0) {
        self.droneShooting = 1;
        alarm[0] = kShotDelay;
    }
    if (global.bossDead == 2) instance_destroy();
}

GAME_EVENT(objDrone, Alarm, 0)
{
    scrEffectSpawn(x, y + 12, kFlashSprite, 0.5, 270, -60000);
    self.myBullet = instance_create(x, y + 8, bulletDrone);
    of.bDir(self.myBullet) = 270;
    soundPlay(kShotSound, 60, 0, 1);
    self.droneShooting = 0;
}

GAME_EVENT(objDrone, Draw, 0) { drawFx(); }

} // namespace game::obj_drone
