// Three small bullets that keep their own properties: the drone's shot, which slows and
// fades; the casing every shot ejects, which falls, bounces off side walls and blinks
// out (and burns enemies with HOT CASING); and the bullet that pops up and dies still.
#include "game/bullets/BulletLife.h"

namespace game::drone_casing_bounce {

constexpr int32_t kDroneSprite = 459;
constexpr int32_t kHotCasingSprite = 467;

GAME_EVENT_INHERITED(bulletDrone, PreCreate, 0)

GAME_EVENT(bulletDrone, Create, 0)
{
    event_inherited();
    image_speed = 0;
    sprite_index = kDroneSprite;
    self.bdmg = 4;
    self.bSpeed = 7;
    self.bBounce = 0;
    self.bConsistent = 0;
    self.bRange = 0;
    self.bWave = 0;
    self.bExplode = 0;
    self.bdirRand = 0;
    self.allSet = 0;
    self.animation = 0;
    image_index = 0;
    self.xsp = 0;
    self.ysp = 0;
    self.declSp = 0.8;
    self.decelerate = 0;
    self.decTimer = 16;
    alarm[0] = self.decTimer;
}

GAME_EVENT(bulletDrone, Alarm, 0) { self.decelerate = 1; }

GAME_EVENT(bulletDrone, Step, 0) { BulletBrakingStep(0.5); }

GAME_EVENT(bulletDrone, Step, 2) { BulletCull(); }
GAME_EVENT(bulletDrone, Collision, subparentEnemy) { scrTypicalBulletDamage(); }
GAME_EVENT(bulletDrone, Other, 7) { action_kill_object(); }
GAME_EVENT(bulletDrone, Draw, 0) { BulletDrawWhenSet(); }

GAME_EVENT_INHERITED(bulletCasing, PreCreate, 0)

GAME_EVENT(bulletCasing, Create, 0)
{
    event_inherited();
    self.bdmg = 0;
    // Thrown backwards, away from where the player faces.
    const Value facing = sign(of.image_xscale(objPlayer_n));
    self.xsp = random_range(-3, -1) * facing;
    self.ysp = random_range(-3, 0);
    image_speed = choose(-0.5, -0.3, 0, 0.3, 0.5);
    alarm[0] = 15;
    if (global.pugLeak) {
        self.bdmg = 5;
        alarm[0] = 30 * global.pugLeak;
        sprite_index = kHotCasingSprite;
    }
    self.dFlash = 1;
    self.flashing = 0;
    self.ugrav = 0.08;
    self.ugravhard = 0.2;
}

GAME_EVENT(bulletCasing, Alarm, 0)
{
    self.flashing = 1;
    alarm[1] = 15;
}

GAME_EVENT(bulletCasing, Alarm, 1) { action_kill_object(); }

GAME_EVENT(bulletCasing, Step, 0)
{
    if (self.flashing) self.dFlash = -self.dFlash;
    if (self.ysp < -1) self.ysp += self.ugravhard;
    else self.ysp += self.ugrav;
    if (place_meeting(x + self.xsp, y, parentWall)) self.xsp = -self.xsp * 0.7;
    self.bDir = point_direction(0, 0, self.xsp, self.ysp);
    if (abs(self.xsp) < 0.05) self.xsp = sign(self.xsp) * 0.05;
    scrBulCheckSolid();
    if (TimeStopBound()) BulletFly();
}

GAME_EVENT(bulletCasing, Step, 2) { BulletCull(); }

GAME_EVENT(bulletCasing, Collision, subparentEnemy)
{
    if (global.pugLeak) scrTypicalBulletDamage();
}

GAME_EVENT(bulletCasing, Draw, 0)
{
    if (self.dFlash > 0.5) draw_self();
}

GAME_EVENT_INHERITED(bulletBounce, PreCreate, 0)

GAME_EVENT(bulletBounce, Create, 0)
{
    event_inherited();
    self.bDir = 90;
    const Value slant = random_range(10, 40);
    self.bDir += slant * choose(1, -1);
    self.allSet = 0;
    alarm[0] = 5;
    self.disregardWall = 1;
}

GAME_EVENT(bulletBounce, Alarm, 0) { self.disregardWall = 0; }

GAME_EVENT(bulletBounce, Step, 0)
{
    if (!self.allSet) {
        self.bSpeed = 5;
        BulletAim();
        image_angle = self.bDir;
        self.allSet = 1;
    }
    if (!self.disregardWall) scrBulCheckSolid();
    BulletFly();
    self.xsp *= 0.9;
    self.ysp *= 0.9;
    // The signed speeds are added: up and to the right they cancel.
    if (abs(self.xsp + self.ysp) < 0.7) instance_destroy();
}

} // namespace game::drone_casing_bounce
