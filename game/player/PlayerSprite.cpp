// playerSpriteControl: the pose the player shows this step and how it animates, derived
// afresh from its state: dead, asleep (and waking), on the ground, or in the air.
#include "GameNames.h"

namespace game::player_sprite {

constexpr int32_t kDeathSprite = 0;
constexpr int32_t kEdgeSprite = 15;
constexpr int32_t kWallKickSprite = 20;

void Dead()
{
    sprite_index = kDeathSprite;
    image_speed = 0;
    image_index = 0;
    // The body rests once it has nearly stopped sliding.
    if (abs(self.xsp) < 0.5) {
        self.xsp = 0;
        if (self.grounded && !self.deathani) image_index = 1;
    }
}

void Asleep()
{
    sprite_index = self.napSprite;
    image_speed = self.napImgSp;
    image_xscale = self.napXscale;
    self.xx = self.napx;
    self.yy = self.napy;
    if (global.anyInput && !global.noControl) {
        self.napping = 0;
        if (self.grounded) {
            soundLand();
            self.myLandFx = instance_create(self.xx, self.yy, objJumpSmallerFx);
            of.emitTo(self.myLandFx) = 0;
        }
    }
}

void OnGround()
{
    if (self.xsp != 0) {
        if (sprite_index != self.spriteRun) image_index = 0;
        image_speed = self.imgsprun;
        sprite_index = self.spriteRun;
    } else if (self.onEdge) {
        sprite_index = kEdgeSprite;
        image_speed = 0.25;
    } else {
        sprite_index = self.spriteIdle;
        image_speed = self.imgspstand;
    }
}

// The wall-kick pose looks for a solid wall on the side opposite the held direction.
void Spinning()
{
    sprite_index = self.spriteSpin;
    image_speed = self.imgspspin * global.spinJumping;
    if (global.dLeft) {
        if (place_meeting(x + self.wallKickLength, y, subparentSolidWall)) {
            sprite_index = kWallKickSprite;
            image_index = 0;
            image_xscale = -1;
        }
    } else if (global.dRight && place_meeting(x - self.wallKickLength, y, subparentSolidWall)) {
        sprite_index = kWallKickSprite;
        image_index = 0;
        image_xscale = 1;
    }
}

// The cheer holds its last frame.
void Cheering()
{
    if (sprite_index != self.spriteYay) {
        sprite_index = self.spriteYay;
        image_index = 0;
        image_speed = 0.2 * global.yayJumping;
    }
    if (image_index >= image_number - 1) {
        image_index = image_number - 1;
        image_speed = 0;
    } else {
        image_speed = 0.5 * global.yayJumping;
    }
}

// The air pose's frame follows the vertical speed.
void Falling()
{
    sprite_index = self.spriteAir;
    image_speed = 0;
    const Value f = floor(abs(self.ysp));
    if (self.ysp < 0) {
        image_index = 0;
        if (f <= 1) image_index = 1;
    } else {
        image_index = 4;
        if (f == 0) image_index = 2;
        else if (f == 1) image_index = 3;
    }
}

void InAir()
{
    if (global.spinJumping != 0) {
        Spinning();
    } else if (global.yayJumping != 0) {
        Cheering();
    } else if (self.airborneShot) {
        sprite_index = self.spriteShoot;
        if (image_index <= 3) image_speed = self.imgspshoot;
        else image_speed = 0;
    } else {
        Falling();
    }
}

GAME_SCRIPT(playerSpriteControl)
{
    if (global.death) Dead();
    else if (self.napping) Asleep();
    else if (self.grounded) OnGround();
    else InAir();
    return 0;
}

} // namespace game::player_sprite
