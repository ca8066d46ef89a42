// The player's movement: its position published to the rest of the game and the point
// that homing enemies chase; the held directions turned into speed, walls beside and
// ledges ahead noticed; the landing on the step after touch-down; the ground and air
// bookkeeping; and the death sequence.
#include "game/items/Decoy.h"

#include "GameNames.h"

namespace game::movement {

constexpr int32_t kHopSound = 88;
constexpr int32_t kDeathSound = 89;
// The ledge probe looks this far ahead and this far down.
constexpr double kLedgeAhead = 5;
constexpr double kLedgeDepth = 16;
constexpr double kDeathFriction = 0.08;
constexpr double kDeathSkipPresses = 3;

// Dust at the feet; it faces `direction` (-1, 1), or is not drawn for 0.
void Dust(const Value& direction)
{
    self.myLandFx = instance_create(self.xx, self.yy, objJumpSmallerFx);
    of.emitTo(self.myLandFx) = direction;
}

Value TopSpeed()
{
    if (self.grounded) return global.gInWater ? self.waterMaxsp : self.maxsp;
    return global.gInWater ? self.waterAirMaxsp : self.airMaxsp;
}

// One held direction, -1 left or 1 right; `otherHeld` is the opposite one.
void Steer(double direction, const Value& otherHeld)
{
    if (self.xsp * direction <= 0 && self.grounded && !otherHeld && !self.wallColliding) Dust(direction);
    self.xsp += direction * self.moveaccl;
    // Still moving the other way: a turn brakes hard.
    if (self.xsp * direction < 0) self.xsp -= (self.grounded ? 2 : 1) * sign(self.xsp);
    const Value cap = TopSpeed();
    if (self.xsp * direction > cap) self.xsp = direction * cap;
    if (place_meeting(self.xx + 2 * direction, self.yy, parentWall)) self.againstWall = direction;
    if (!global.spinJumping) image_xscale = direction;
}

void Coast()
{
    self.xsp -= sign(self.xsp) * (self.grounded ? self.decclsp : self.airdeccl);
    self.againstWall = 0;
    if (abs(self.xsp) < 0.3) self.xsp = 0;
    if (self.grounded) {
        self.whoaCheckx = kLedgeAhead * image_xscale;
        const Value probeX = x + self.whoaCheckx;
        self.onEdge = collision_line(probeX, y, probeX, y + kLedgeDepth, sParentSolid, 0, 0) ? -1 : 1;
    } else {
        self.onEdge = -1;
    }
}

void Controlled()
{
    if (global.dLeft) Steer(-1, global.dRight);
    if (global.dRight) Steer(1, global.dLeft);
    if (!global.dLeft && !global.dRight) Coast();
    else self.onEdge = -1;
    if (global.dLeft && global.dRight) self.xsp = 0;
    scrUpButtonFunctions();
}

// The step after touch-down: the challenges, the level's music cue, dust, and a hop off a
// hard landing while a direction is held.
void Landing()
{
    global.achAreaNoLand = 0;
    global.achNoLand = 0;
    self.airstatus = 0;
    if (!groundRoom()) {
        if (!global.bgmOn) global.bgmOn = 1;
        levelBeginCue();
    }
    Dust(sign(self.xsp));
    if (self.hardLand) {
        if ((global.dLeft || global.dRight) && global.playStyle != 3) {
            if (global.gInWater) scrFjump(0, 0.75);
            else scrFjump(0, 1);
            self.hardLandJump = 1;
            alarm[6] = 15;
            soundPlay(kHopSound, 30, 0, 1);
        } else {
            soundLand();
        }
        self.hardLand = 0;
    } else {
        soundLand();
    }
    if (self.noChargeMsg) self.noChargeMsg = 0;
    global.spinJumping = 0;
    global.yayJumping = 0;
    self.airborneShot = 0;
}

void OnGround()
{
    if (self.airstatus) Landing();
    if (!global.pTimeStop) comboDone();
    self.jetpacking = 0;
    self.jetFrame = 0;
    self.yy = round(self.yy);
    self.wet = 0;
    // One footstep as the run enters frame 1 or 5.
    const Value frame = floor(image_index);
    if (sprite_index == self.spriteRun && global.playStyle != 2 && global.playStyle != 3 && (frame == 1 || frame == 5)
        && floor(image_index - self.imgsprun) != frame)
        soundFootstep();
}

void InAir()
{
    if (global.pFired) {
        self.airborneShot = 1;
        image_index = 0;
    }
    self.airstatus = 1;
}

void Dying()
{
    if (!self.prvdeath) {
        instance_create(self.xx, self.yy, objDeathFlashFx);
        soundPlay(kDeathSound, 100, 0, 0);
        audio_sound_gain(global.bgm, 0, 0);
        audio_stop_sound(global.bgm);
        saveStats();
        alarm[0] = room_speed * 1.5;
    }
    // The third press opens the death menu at once, unless it is already there.
    if (global.dUp) {
        self.forceSkip += 1;
        if (self.forceSkip == kDeathSkipPresses && self.deathani >= -1) {
            self.deathani = -2;
            instance_create(0, 0, DeathMenu);
        }
    }
    self.xsp -= sign(self.xsp) * kDeathFriction;
    if (self.ysp < 0) self.ysp = self.ysp / 2;
    self.prvdeath = global.death;
}

GAME_SCRIPT(scrPlMovement)
{
    global.plx = self.xx;
    global.ply = self.yy;
    if (global.pugDecoy && Decoy_Held()) {
        global.eplx = of.x(global.ballooning);
        global.eply = of.y(global.ballooning);
    } else {
        global.eplx = global.plx;
        global.eply = global.ply;
    }
    if (!global.noControl && !self.napping && !global.death) Controlled();
    if (global.noControl) self.xsp = 0;
    if (self.grounded) OnGround();
    // After a landing hop this runs in the same step.
    if (!self.grounded) InAir();
    if (global.death) Dying();
    playerSpriteControl();
    return 0;
}

} // namespace game::movement
