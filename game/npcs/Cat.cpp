// The cat at the bottom of the well: it sits and meows now and then, walks to and fro
// between the walls, and is picked up by a player who comes up from behind facing its way;
// the pick-up plays with the player hidden and still, then the player carries it.
#include "GameNames.h"

namespace game::cat {

constexpr int32_t kWalkSprite = 678, kSitSprite = 679, kPickUpSprite = 45;
constexpr int32_t kRunWithCat = 30, kAirWithCat = 41, kIdleWithCat = 36;

// The player at least 4 pixels behind it and facing the way it faces.
bool PlayerBehind()
{
    if (!place_meeting(x, y, objPlayer_n)) return false;
    return self.xdir * (x - of.x(objPlayer_n)) >= 4 && image_xscale == of.image_xscale(objPlayer_n);
}

void PickUp()
{
    of.noDraw(objPlayer_n) = 1;
    global.noControl = 1;
    global.noShot = 0;
    self.pickedUp = 1;
    image_xscale = of.image_xscale(objPlayer_n);
    self.xx = of.x(objPlayer_n);
    roundPosition();
    sprite_index = kPickUpSprite;
    image_index = 0;
    image_speed = 0;
    alarm[1] = 5;
}

// Turns at a wall: stopped for the step, the other way from the next.
void SitOrWalk()
{
    if (self.walking) {
        sprite_index = kWalkSprite;
        self.xsp = self.walksp * self.xdir;
        scrCheckCollisionWith(parentWall);
        if (self.xcollision != 0) {
            self.xsp = 0;
            self.xdir = -self.xdir;
        }
    } else {
        self.xsp = 0;
        sprite_index = kSitSprite;
        image_index = self.meow;
    }
}

// Once the pick-up has played through, the player shows again, carrying the cat with the
// default gun, and the ending begins.
void Carried()
{
    self.xsp = 0;
    if (image_index <= image_number - 1) return;
    image_speed = 0;
    of.noDraw(objPlayer_n) = 0;
    global.noControl = 0;
    WITH(objPlayer_n)
    {
        global.ending = 1;
        self.spriteRun = kRunWithCat;
        self.spriteAir = kAirWithCat;
        self.spriteIdle = kIdleWithCat;
        self.spriteShoot = kAirWithCat;
        global.pGunType = 0;
        bStatUpdate(global.pGunType, global.pGunLevel);
        sprite_index = self.spriteIdle;
    }
    instance_destroy();
}

GAME_EVENT_INHERITED(Cat, PreCreate, 0)

GAME_EVENT(Cat, Create, 0)
{
    self.xx = x;
    self.yy = y;
    self.xsp = 0;
    self.ysp = 0;
    self.walksp = 0.5;
    self.xdir = choose(1, -1);
    self.walking = -1;
    self.meow = 0;
    self.meowed = 0;
    self.pickedUp = 0;
    image_xscale = self.xdir;
    image_speed = 0.3;
    alarm[0] = 120;
    WITH(objPlayer_n) self.atPit = 1;
}

GAME_EVENT(Cat, Alarm, 0)
{
    self.walking = -1;
    alarm[2] = irandom_range(50, 90);
}

GAME_EVENT(Cat, Alarm, 1) { image_speed = 0.2; }

// A meow, which three times in four is followed by a walk; else by another meow.
GAME_EVENT(Cat, Alarm, 2)
{
    if (self.meowed) {
        self.meowed = 0;
        alarm[0] = irandom_range(120, 240);
        self.walking = 1;
        return;
    }
    self.meowsnd = soundPlay(choose(346, 347), 80, 0, 1);
    if (choose(0, 1, 1, 1)) {
        self.meowed = 1;
        alarm[2] = irandom_range(180, 300);
    } else {
        alarm[2] = irandom_range(120, 180);
    }
    self.meow = 1;
    alarm[3] = 30;
}

GAME_EVENT(Cat, Alarm, 3) { self.meow = 0; }

GAME_EVENT(Cat, Step, 0)
{
    if (!self.pickedUp && PlayerBehind()) PickUp();
    if (!self.pickedUp) SitOrWalk();
    else Carried();
    self.xx += self.xsp;
    xscaleXsp();
    roundPosition();
}

} // namespace game::cat
