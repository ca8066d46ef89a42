// The squids' swim (the squid and the neon squid): kicks its way up out of the top of the
// view, turns over, and five steps later dives straight down through the whole view at 3,
// leaving an ink cloud every second step, until it is well below the view; it dies into
// four more clouds and a body. Its events but the Create are the same for both.
#pragma once

#include "game/enemies/EnemyFrame.h"

namespace game {

constexpr EnemyFrame kSquidFrame = {.heldAlarms = 2, .stunAlarm = 0, .hitSound = {150, kWaterEnemy}};
constexpr EnemyDeath kSquidDeath = {.body = kDeadSpr, .sound = {148, kWaterEnemy}, .extrasBeforeSound = true};
constexpr int32_t kSquidRisingKick = 151, kSquidDivingKick = 149, kSquidTurnSound = 152, kSquidSplashSprite = 119;

// The Create's values after the squid's sprites, mask and ink alarm: a still start, kicks of
// -2 upwards, strokes at 0.2 frames a step.
inline void SquidValues(double money)
{
    self.ehp = 15;
    self.xsp = 0;
    self.ysp = 0;
    self.maxsp = -2;
    self.ascending = 1;
    self.xx = x;
    self.yy = y;
    self.money = money;
    self.defImgSp = 0.2;
    self.imgSp = self.defImgSp;
    image_speed = self.imgSp;
}

// A kick's sound, fading with the distance from a centre below the view's top, and a bubble
// leaving it with a vertical speed drawn from `bubbleFrom` to `bubbleTo`.
inline void SquidKick(int32_t sound, double centre, double range, double bubbleFrom, double bubbleTo)
{
    self.swimKickSnd = soundPlayOL(sound, 50, 0, 1, "waterThings");
    self.sndgain = 1 - abs(__view_get(1, 0) + centre - y) / range;
    if (self.sndgain < 0) self.sndgain = 0;
    audio_sound_gain(self.swimKickSnd, self.sndgain, 0);
    self.swimKick = 1;
    self.myBubble = instance_create(x, y, airBubbleMicro);
    of.xsp(self.myBubble) = random_range(-1.5, 1.5);
    of.ysp(self.myBubble) = random_range(bubbleFrom, bubbleTo);
}

// Kicks on the first step of each pass in which the frame rounds to 4.
inline bool SquidKickDue()
{
    if (round(image_index) != 4) {
        self.swimKick = 0;
        return false;
    }
    return !self.swimKick;
}

// The push of a kick ebbs by 5 % a step; once it has died away the animation, stopped at
// its end, runs again towards the next kick.
inline void SquidRise()
{
    self.ysp = self.ysp * 0.95;
    if (self.ysp > -0.4) self.imgSp = self.defImgSp;
    if (SquidKickDue()) {
        self.ysp = self.maxsp;
        SquidKick(kSquidRisingKick, 160, 200, 2, 3);
    }
    if (y < __view_get(1, 0) - 8) {
        alarm[1] = 5;
        self.ascending = 0;
        image_yscale = -1;
        self.ysp = 0;
    }
}

inline void SquidDive()
{
    if (self.ysp < 0) self.ysp = self.ysp * 0.9;
    if (SquidKickDue()) SquidKick(kSquidDivingKick, 180, 300, -4, -3);
    if (y > __view_get(1, 0) + __view_get(3, 0) + 160) instance_destroy();
}

inline void SquidStep()
{
    if (!EnemyFrozen(kSquidFrame)) {
        EnemyHitBlock(kSquidFrame);
        EnemySpriteSwap();
        if (self.ascending) SquidRise();
        else SquidDive();
        self.xx += self.xsp;
        self.yy += self.ysp;
        roundPosition();
    }
    if (EnemyDead()) {
        EnemyDie(kSquidDeath, [] {
            for (int n = 0; n < 4; n++) {
                const Value spread = random_range(-45, 45);
                const Value speed = random_range(0.2, 2);
                emitSquidInk(x, y + 16, 270 + spread, speed);
            }
        });
    }
}

// Alarm 1, the dive: at 3, the animation looping faster, with a splash on the view's top
// edge.
inline void SquidStartDive()
{
    self.ysp = 3;
    self.imgSp = 0.3;
    emitMovingFx(x, __view_get(1, 0), kSquidSplashSprite, 0.7, 90, 0);
    soundPlayOL(kSquidTurnSound, 50, 0, 1, "waterThings");
}

// Alarm 2, the ink trail: once turned, a cloud straight down, swinging 20 degrees either
// way with the depth.
inline void SquidInkTrail()
{
    if (!self.ascending) {
        const Value heading = 270 + 20 * sin(y / 10);
        const Value speed = random_range(1.5, 2.2);
        emitSquidInk(x, y, heading, speed);
    }
    alarm[2] = self.emitTimer;
}

// Animation End: rising, the animation stops at its end until the next kick's push has
// died away.
inline void SquidStrokeEnd()
{
    if (self.ascending) {
        self.imgSp = 0;
        image_index = 0;
    }
}

} // namespace game
