// The squid: kicks its way up out of the top of the view, turns over, and five steps later
// dives straight down through the whole view at 3, leaving an ink cloud every second step,
// until it is well below the view; it dies into four more clouds and a body. Also the
// script that makes every ink cloud.
#include "game/enemies/EnemyPattern.h"

namespace game::enm_squid {

constexpr EnemyFrame kFrame = {.heldAlarms = 2, .stunAlarm = 0, .hitSound = {150, kWaterEnemy}};
constexpr EnemyDeath kDeath = {.body = kDeadSpr, .sound = {148, kWaterEnemy}, .extrasBeforeSound = true};
constexpr int32_t kRisingKick = 151, kDivingKick = 149, kTurnSound = 152, kSplashSprite = 119;

// A kick's sound, fading with the distance from a centre below the view's top, and a bubble
// leaving it with a vertical speed drawn from `bubbleFrom` to `bubbleTo`.
void Kick(int32_t sound, double centre, double range, double bubbleFrom, double bubbleTo)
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
bool KickDue()
{
    if (round(image_index) != 4) {
        self.swimKick = 0;
        return false;
    }
    return !self.swimKick;
}

// The push of a kick ebbs by 5 % a step; once it has died away the animation, stopped at
// its end, runs again towards the next kick.
void Rise()
{
    self.ysp = self.ysp * 0.95;
    if (self.ysp > -0.4) self.imgSp = self.defImgSp;
    if (KickDue()) {
        self.ysp = self.maxsp;
        Kick(kRisingKick, 160, 200, 2, 3);
    }
    if (y < __view_get(1, 0) - 8) {
        alarm[1] = 5;
        self.ascending = 0;
        image_yscale = -1;
        self.ysp = 0;
    }
}

void Dive()
{
    if (self.ysp < 0) self.ysp = self.ysp * 0.9;
    if (KickDue()) Kick(kDivingKick, 180, 300, -4, -3);
    if (y > __view_get(1, 0) + __view_get(3, 0) + 160) instance_destroy();
}

GAME_SCRIPT(emitSquidInk)
{
    self.posx = arg(0);
    self.posy = arg(1);
    self.inkdir = arg(2);
    self.inksp = arg(3);
    self.myInk = instance_create(self.posx, self.posy, squidInk);
    of.direction(self.myInk) = self.inkdir;
    of.movesp(self.myInk) = self.inksp;
    return 0;
}

GAME_EVENT(enmSquid, PreCreate, 0) { event_inherited(); }

GAME_EVENT(enmSquid, Create, 0)
{
    event_inherited();
    self.normalSpr = sprite_index;
    self.stunSpr = 325;
    self.deadSpr = 326;
    image_index = irandom(image_number);
    mask_index = self.normalSpr;
    self.emitTimer = 2;
    alarm[2] = self.emitTimer;
    self.ehp = 15;
    self.swimKick = 0;
    self.xsp = 0;
    self.ysp = 0;
    self.maxsp = -2;
    self.ascending = 1;
    self.xx = x;
    self.yy = y;
    self.money = 10;
    self.defImgSp = 0.2;
    self.imgSp = self.defImgSp;
    image_speed = self.imgSp;
}

GAME_EVENT(enmSquid, Alarm, 0) { self.hitStun = 0; }

// The dive: at 3, the animation looping faster, with a splash on the view's top edge.
GAME_EVENT(enmSquid, Alarm, 1)
{
    self.ysp = 3;
    self.imgSp = 0.3;
    emitMovingFx(x, __view_get(1, 0), kSplashSprite, 0.7, 90, 0);
    soundPlayOL(kTurnSound, 50, 0, 1, "waterThings");
}

// The ink trail: once turned, a cloud straight down, swinging 20 degrees either way with
// the depth.
GAME_EVENT(enmSquid, Alarm, 2)
{
    if (!self.ascending) {
        const Value heading = 270 + 20 * sin(y / 10);
        const Value speed = random_range(1.5, 2.2);
        emitSquidInk(x, y, heading, speed);
    }
    alarm[2] = self.emitTimer;
}

GAME_EVENT(enmSquid, Step, 0)
{
    if (!EnemyFrozen(kFrame)) {
        EnemyHitBlock(kFrame);
        EnemySpriteSwap();
        if (self.ascending) Rise();
        else Dive();
        self.xx += self.xsp;
        self.yy += self.ysp;
        roundPosition();
    }
    if (EnemyDead()) {
        EnemyDie(kDeath, [] {
            for (int n = 0; n < 4; n++) {
                const Value spread = random_range(-45, 45);
                const Value speed = random_range(0.2, 2);
                emitSquidInk(x, y + 16, 270 + spread, speed);
            }
        });
    }
}

GAME_EVENT(enmSquid, Step, 2) { scrOutofview(); }

GAME_EVENT(enmSquid, Collision, 4859914a_2f6a_451c_bb16_857a8b1bf8bf) { typStompable(); }

// Rising, the animation stops at its end until the next kick's push has died away.
GAME_EVENT(enmSquid, Other, 7)
{
    if (self.ascending) {
        self.imgSp = 0;
        image_index = 0;
    }
}

GAME_EVENT(enmSquid, Draw, 0)
{
    drawShade();
    draw_self();
}

} // namespace game::enm_squid
