// The laser emitter, whose beam spans the shaft from its wall to the opposite one for as
// long as its wall stands, and the emitter that fires a short burst of drone bullets down.
#include "GameNames.h"

namespace game::laser_emitters {

constexpr int32_t kBeamSprite = 622;
constexpr double kLongestBeam = 160;

// The wall beside the emitter, then the beam's length to the opposite wall in whole tiles;
// an emitter with no wall beside it or none across within reach is gone.
void LatchAndMeasure()
{
    self.allSet = 1;
    if (place_meeting(x - 16, y, parentWall)) self.latched = 1;
    else if (place_meeting(x + 16, y, parentWall)) self.latched = -1;
    else instance_destroy();
    self.leng2wall = 0;
    if (self.latched == 0) return;
    while (collision_line(x, y, x + self.leng2wall, y, parentWall, 0, 0) == noone) {
        self.leng2wall += 16 * self.latched;
        if (abs(self.leng2wall) > kLongestBeam) {
            self.allSet = 0;
            instance_destroy();
            return;
        }
    }
}

GAME_EVENT_INHERITED(laserEmitter, PreCreate, 0)

GAME_EVENT(laserEmitter, Create, 0)
{
    self.allSet = 0;
    self.latched = 0;
    image_speed = 0.5;
}

GAME_EVENT(laserEmitter, Step, 0)
{
    if (!self.allSet) LatchAndMeasure();
    if (!self.allSet) return;
    const Value beamX = x - 8 * self.latched;
    if (collision_line(beamX, y, beamX + self.leng2wall, y, objPlayer_n, 0, 0) != noone) scrTypicalDamage(1, 3, 2);
    if (!place_meeting(x - 16 * self.latched, y, parentWall)) instance_destroy();
}

GAME_EVENT(laserEmitter, Draw, 0)
{
    if (self.allSet)
        draw_sprite_ext(kBeamSprite, image_index, x - 8 * self.latched, y, self.leng2wall, 1, 0, c_white, 1);
}

GAME_EVENT_INHERITED(bulletlaserEmitter, PreCreate, 0)

GAME_EVENT(bulletlaserEmitter, Create, 0)
{
    self.emitTimer = 1;
    self.emitAmt = 5;
    self.emitted = 0;
    self.angRand = random_range(-2, 2);
    alarm[0] = self.emitTimer;
}

// The test comes before the count, so a burst holds six shots.
GAME_EVENT(bulletlaserEmitter, Alarm, 0)
{
    self.myBullet = instance_create(x, y, bulletDrone);
    of.bDir(self.myBullet) = 270 + self.angRand;
    of.bSpeed(self.myBullet) = 16;
    of.bdmg(self.myBullet) = 5;
    of.sprite_index(self.myBullet) = 475;
    if (self.emitted < self.emitAmt) alarm[0] = self.emitTimer;
    else instance_destroy();
    self.emitted += 1;
}

} // namespace game::laser_emitters
