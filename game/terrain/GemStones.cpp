// The gem stones, shootable walls that pay out as they are worn down: a chip per full step
// of damage (10 for the sphere, 3 for the chunk), one chip per flash, then they crack open
// and throw out their gems.
#include "GameNames.h"

namespace game::gem_stones {

// Wears each stone down through a second health value, prvWallHp, which trails wallHp and drops
// one notch per flash. The Step events compare the two, start a flash, and set destroyed when the
// trailing value runs out; the next Step then opens the stone once and throws its gems through
// ThrowGems. Alarm 0 ends a flash and so lets the next notch be taken. Both stones share
// StoneDefaults and the flags flashing, destroyed and opened, which keep these stages from
// repeating.
constexpr int32_t kSpentMask = 582;
constexpr int32_t kChunkFlashSprite = 570, kChunkSprite = 569, kCrackFlashSprite = 118;

void StoneDefaults()
{
    self.material = "rock";
    image_speed = 0;
    self.wallHp = 30;
    self.prvWallHp = self.wallHp;
    self.destroyed = 0;
    self.flashing = 0;
    self.opened = 0;
}

// `count` gems thrown out of the stone, each with a speed drawn from the ranges; a value of
// 2 keeps the gem's own small defaults.
void ThrowGems(int32_t count, double value, double xRange, double yLow, double yHigh)
{
    for (int32_t n = 0; n < count; n++) {
        self.myGem = instance_create(x, y, objCurrency);
        of.ugrav(self.myGem) = 0.045;
        of.ugravhard(self.myGem) = 0.2;
        of.xsp(self.myGem) = random_range(-xRange, xRange);
        of.ysp(self.myGem) = random_range(yLow, yHigh);
        of.alarm(self.myGem)[0] = 20;
        of.alarm(self.myGem)[3] = 60;
        if (value > 2) {
            of.getAmount(self.myGem) = value;
            of.size(self.myGem) = 1;
        }
    }
}

GAME_EVENT_INHERITED(objGemSphere, PreCreate, 0)

GAME_EVENT(objGemSphere, Create, 0) { StoneDefaults(); }

GAME_EVENT(objGemSphere, Alarm, 0)
{
    // The last flash's alarm is still pending when the stone opens, so without this test it would
    // put frame 0 back over the opened look.
    if (self.opened) return;
    image_index = 0;
    self.flashing = 0;
}

GAME_EVENT(objGemSphere, Step, 0)
{
    if (self.destroyed && !self.opened) {
        self.opened = 1;
        soundPlay(10, 85, false, true);
        image_index = 2;
        mask_index = kSpentMask;
        scrFlashballfx(x, y, 3, 0, 5);
        ThrowGems(9, 10, 2, -4, -1);
        ThrowGems(10, 2, 2, -4, -1);
    }
    // One heavy hit is paid out over several flashes: if wallHp falls from 30 to 0 at once,
    // prvWallHp goes 30, 20, 10, 0, each drop waiting for alarm 0 to clear flashing. A fall to 21
    // does nothing yet, as 30 is below 31.
    if (!self.destroyed && self.prvWallHp >= self.wallHp + 10 && !self.flashing) {
        image_index = 1;
        alarm[0] = 4;
        self.flashing = 1;
        soundPlay(12, 50, false, true);
        self.prvWallHp -= 10;
        if (self.prvWallHp <= 0) self.destroyed = 1;
    }
}

GAME_EVENT_INHERITED(gemChunk, PreCreate, 0)

GAME_EVENT(gemChunk, Create, 0)
{
    StoneDefaults();
    alarm[1] = irandom_range(30, 60);
    alarm[2] = irandom_range(180, 360);
}

GAME_EVENT(gemChunk, Alarm, 0)
{
    if (self.opened) return;
    sprite_index = kChunkSprite;
    image_index = 0;
    self.flashing = 0;
}

GAME_EVENT(gemChunk, Alarm, 1)
{
    const Value side = irandom_range(14, 16);
    const Value sign = choose(-1, 1);
    const Value up = irandom_range(-16, 0);
    const Value sprite = choose(571, 572);
    const Value speed = random_range(0.1, 0.2);
    emitMovingFx(x + side * sign, y + up, sprite, speed, 0, 0);
    if (!self.destroyed) alarm[1] = irandom_range(30, 60);
}

GAME_EVENT(gemChunk, Alarm, 2)
{
    if (self.destroyed) return;
    image_speed = 0.3;
    alarm[2] = irandom_range(180, 360);
}

GAME_EVENT(gemChunk, Step, 0)
{
    if (self.destroyed) {
        // Set again on each Step, as image_speed may still be running from alarm 2 when the stone
        // cracks.
        image_index = 1;
        if (!self.opened) {
            self.opened = 1;
            soundPlay(162, 85, false, true);
            sprite_index = kChunkFlashSprite;
            image_index = 1;
            mask_index = kSpentMask;
            emitMovingFx(x, y, kCrackFlashSprite, 0.7, 0, 0);
            scrFlashballfx(x, y, 3, 0, 5);
            // Either way the gem amounts add up to 100: 5 times 20 or 10 times 10.
            if (global.lowSpec) ThrowGems(5, 20, 2.5, -2, -1);
            else ThrowGems(10, 10, 2.5, -2, -1);
        }
    }
    if (!self.destroyed && self.prvWallHp >= self.wallHp + 3 && !self.flashing) {
        sprite_index = kChunkFlashSprite;
        image_index = 0;
        alarm[0] = 4;
        self.flashing = 1;
        ThrowGems(1, 2, 2, -2.5, -1);
        soundPlay(161, 50, false, true);
        self.prvWallHp -= 3;
        if (self.prvWallHp <= 0) self.destroyed = 1;
    }
}

// Animation end: the run that alarm 2 started stops here until that alarm fires again.
GAME_EVENT(gemChunk, Other, 7) { image_speed = 0; }

} // namespace game::gem_stones
