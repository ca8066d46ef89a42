// The up button, the player's one action button: a jump on the ground, the gun-boots and
// the jetpack in the air, a wall kick during a spin jump; and the bounce that stomps,
// hits and other objects give the player.
#include "GameNames.h"

namespace game::up_button {

constexpr int32_t kJumpSound = 86;
constexpr int32_t kRocketSound = 344;
constexpr int32_t kRocketBlastSprite = 461;
constexpr double kDefaultBounce = 2.7;

// A kick off a wall: direction -1 to the left (off a wall on the right), 1 to the right.
void WallKick(double direction)
{
    self.myJumpFx = instance_create(x, y, objJumpFx);
    soundPlay(kJumpSound, 80, 0, 1);
    self.jumpShootLock = 1;
    self.grounded = 0;
    image_index = 0;
    alarm[10] = 30;
    self.tinyJumpThreshold = 1;
    self.hardLandJump = 0;
    self.ysp = -self.wallkicksp;
    self.xsp = direction * self.maxsp;
    global.spinJumping = 0;
    of.image_angle(self.myJumpFx) = direction < 0 ? 90 : 270;
}

void Press()
{
    if (global.interactable) return;
    if (self.grounded) {
        if (self.tinyJumpThreshold && !place_meeting(x, y - 16, parentWall)) self.tinyJumpThreshold = 0;
        // Just after a kick, a press under a low ceiling shoots instead of jumping.
        if (self.tinyJumpThreshold && !self.hardLandJump) {
            scrPlayerShootN();
            self.tinyJumpThreshold = 0;
        } else {
            scrJump();
        }
    } else if (self.hardLandJump) {
        if (place_meeting(self.xx, self.yy + 8, sParentSolid)) scrJump();
        else self.hardLandJump = 0;
    } else if (global.spinJumping) {
        if (global.dLeft) {
            if (place_meeting(x + self.wallKickLength, y, subparentSolidWall)) WallKick(-1);
        } else if (global.dRight) {
            if (place_meeting(x - self.wallKickLength, y, subparentSolidWall)) WallKick(1);
        }
    }
}

// With no charge left the jetpack caps the fall, more loosely the longer it has run.
void Jetpack()
{
    if (self.jetFrame < self.jetMax && global.stammo > 0) self.jetpacking = 0;
    if (self.jetFrame < self.jetMax && global.stammo <= 0) {
        self.jetpacking = 1;
        self.jetFrame += 0.5;
        self.jetPower = 3 * self.jetFrame / self.jetMax;
        if (self.ysp > self.jetPower) self.ysp = self.jetPower;
    }
    if (self.jetFrame >= self.jetMax) self.jetpacking = 0;
}

GAME_SCRIPT(scrUpButtonFunctions)
{
    if (global.dUp) {
        Press();
        // Only a press that neither jumped nor kicked ends a spin jump.
        if (!self.jumpShootLock) {
            global.spinJumping = 0;
            global.yayJumping = 0;
        }
    }
    if (global.dUpRel) {
        if (self.ysp < 0) self.ysp = self.ysp / 2;
        self.jumpShootLock = 0;
        if (global.pBulDelayKill == 1) self.shotDelay = 0;
        self.nonAuto = 0;
        self.jetpacking = 0;
    }
    if (global.dUpHeld && !self.grounded) {
        if (!self.shotDelay && !self.jumpShootLock && !self.hardLandJump && !self.nonAuto && !global.noShot)
            scrPlayerShootN();
        if (global.pugJet && !self.nonAuto) Jetpack();
    }
    return 0;
}

GAME_SCRIPT(scrJump)
{
    if (self.napping) return 0;
    if (global.pugRocket) {
        self.myRocketBlast = instance_create(x, y + 4, bulletBlast);
        of.sprite_index(self.myRocketBlast) = kRocketBlastSprite;
        soundPlay(kRocketSound, 60, 0, 1);
        emitSmoke(global.plx, global.ply + 4, 15, 3);
        emitSmoke(global.plx, global.ply + 4, 165, 3);
    }
    if (global.gInWater) {
        self.ysp = -self.jumpspWater;
        soundPlayOL(choose(313, 314), 80, 0, 1, "waterThings");
        instance_create(x, y, airBubbleMicro);
        instance_create(x, y, airBubbleMicro);
    } else {
        self.ysp = -self.jumpsp;
        soundPlay(kJumpSound, 80, 0, 1);
        self.myJumpFx = instance_create(x, y, objJumpFx);
    }
    self.jumpShootLock = 1;
    self.grounded = 0;
    self.hardLandJump = 0;
    if (global.dLeft || global.dRight) {
        global.spinJumping = 1;
        if (global.ending) global.spinJumping = 0;
    }
    image_index = 0;
    return 0;
}

// Self is whatever bounces the player; the player is reached as every objPlayer_n.
GAME_SCRIPT(scrFjump)
{
    self.xfjump = arg(0);
    self.yfjump = arg(1);
    self.yfjumpdef = kDefaultBounce;
    if (self.yfjump == 0) self.yfjump = self.yfjumpdef;
    global.spinJumping = 1;
    scrRecharge();
    WITH(objPlayer_n)
    {
        self.grounded = 0;
        if (other.xfjump != 0) self.xsp = other.xfjump;
        self.ysp = -other.yfjump;
    }
    return 0;
}

} // namespace game::up_button
