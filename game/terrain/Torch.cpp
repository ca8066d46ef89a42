// Torches and their flames: a torch finds its mounting once and lights a flame above it;
// the flame is a small particle fire that a shot or a stomp puts out, for gems.
#include "GameNames.h"

namespace game::torch {

// Mounts a torch on its first Step and creates a flame object 8 pixels above it, which then runs
// by itself. The flame is a table, fPart, whose columns hold x, y, age, x speed, y speed and
// ageing rate for each particle. Step moves and restarts particles, and Draw shows those younger
// than 8. A stomp sets objHp to 0, and PutOut then clears active, which stops the restarts. The
// loops share self.i, and Rebirth reads its particle from there.
constexpr int32_t kOuterFlame = 710, kInnerFlame = 711, kOutFlame = 83, kPuffSprite = 84;
constexpr int32_t kSpentMask = 582, kPutOutSound = 359;
constexpr double kRed = 255;
constexpr double kFlameFrames = 8;

// Particle i starts again at the flame's base, `spread` pixels about it at most.
void Rebirth(double spread, double rateLow, double rateHigh)
{
    const Value i = self.i;
    self.fPart(i, 2) = 0;
    self.spRand = random_range(0.2, 0.5);
    self.spRandx = self.spRand / random_range(2.5, 5) * choose(-1, 1);
    // The sideways speed is taken out of the total, so a particle that leans more rises less: a
    // total of 0.5 divided by 2.5 gives 0.2 sideways and 0.3 up.
    self.spRandy = self.spRand - abs(self.spRandx);
    self.posRand = random_range(-spread, spread);
    self.fPart(i, 0) = x + self.posRand;
    self.fPart(i, 1) = y + self.posRand;
    self.fPart(i, 3) = self.spRandx;
    self.fPart(i, 4) = -self.spRandy;
    self.fPart(i, 5) = random_range(rateLow, rateHigh);
}

void MoveParticles()
{
    for (self.i = 0; self.i <= self.fPartAmt; self.i += 1) {
        const Value i = self.i;
        if (self.fPart(i, 2) < kFlameFrames) {
            self.fPart(i, 2) += self.fPart(i, 5);
            self.fPart(i, 0) += self.fPart(i, 3);
            self.fPart(i, 1) += self.fPart(i, 4);
        } else if (self.active) {
            Rebirth(2, 0.2, 0.4);
        }
    }
}

void PutOut()
{
    soundPlay(kPutOutSound, 50, false, true);
    self.active = 0;
    mask_index = kSpentMask;
    emitMovingFx(x, y, kPuffSprite, 0.5, random(20), 1);
    emitMovingFx(x, y, kPuffSprite, 0.5, 180 - random(20), 1);
    scrCurrencySpawn(2);
    if (self.stomped) of.attracted(self.myGem) = 1;
    // One last burst: every particle restarts, and with active already 0 MoveParticles lets each
    // age out at 8, after about 27 to 54 moves.
    for (self.i = 0; self.i <= self.fPartAmt; self.i += 1) Rebirth(4, 0.15, 0.3);
}

// One pass of the particles in `sprite`; the frame is the age cut to a whole number.
void DrawLayer(const Value& sprite)
{
    for (self.i = 0; self.i <= self.fPartAmt; self.i += 1) {
        const Value i = self.i;
        self.fpx = round(self.fPart(i, 0));
        self.fpy = round(self.fPart(i, 1));
        self.fpl = self.fPart(i, 2);
        if (self.fpl < kFlameFrames) draw_sprite(sprite, floor(self.fpl), self.fpx, self.fpy);
    }
}

GAME_EVENT_INHERITED(Torch, PreCreate, 0)

GAME_EVENT(Torch, Create, 0)
{
    image_speed = 0;
    self.allSet = 0;
    self.xx = x;
    self.yy = y;
    self.placement = -1;
}

GAME_EVENT(Torch, Step, 0)
{
    if (self.allSet) return;
    if (place_meeting(self.xx, self.yy, sParentSolid)) instance_destroy();
    else if (place_meeting(self.xx, self.yy + 8, sParentSolid)) self.placement = 0;
    else if (place_meeting(self.xx + 8, self.yy, parentWall)) self.placement = 1;
    else if (place_meeting(self.xx - 8, self.yy, parentWall)) self.placement = 2;
    else instance_destroy();
    // instance_destroy does not end the event, so placement staying at -1 is what keeps a torch
    // without a mounting from lighting a flame.
    if (self.placement != -1) instance_create(x, y - 8, TorchFire);
    image_index = self.placement;
    self.allSet = 1;
}

GAME_EVENT_INHERITED(TorchFire, PreCreate, 0)

GAME_EVENT(TorchFire, Create, 0)
{
    event_inherited();
    self.fPartAmt = 8;
    if (global.lowSpec) self.fPartAmt = 2;
    self.objHp = 1;
    self.active = 1;
    self.stomped = 0;
    for (self.i = 0; self.i <= self.fPartAmt; self.i += 1) {
        const Value i = self.i;
        self.fPart(i, 0) = x;
        self.fPart(i, 1) = y;
        // Ages start half a frame apart, from 0 to 4 with nine particles, so the flame does not
        // restart all at once.
        self.fPart(i, 2) = i / 2;
        self.fPart(i, 3) = 0.3;
        self.fPart(i, 4) = -0.2;
        self.fPart(i, 5) = 0.2;
    }
}

GAME_EVENT(TorchFire, Step, 0)
{
    if (!TimeStopBound()) return;
    if (scrInView(0, 0, 0)) MoveParticles();
    scrOutofview();
    // A stomp during a time stop is not lost: objHp stays at 0 until Step gets this far again.
    if (self.objHp <= 0 && self.active) PutOut();
}

GAME_EVENT(TorchFire, Collision, objPlayer_n)
{
    if (!self.active || !(of.ysp(objPlayer_n) > 0)) return;
    self.objHp = 0;
    self.stomped = 1;
    if (global.playStyle == 2) scrFjump(0, 1.5);
    else scrFjump(0, 2.5);
    scrSShake(2, 4);
    if (global.pugExplodingKnees) {
        instance_create(x, y, bulletBlast);
        soundPlay(choose(91, 92, 93), 60, false, true);
    }
}

GAME_EVENT(TorchFire, Draw, 0)
{
    draw_set_colour(kRed);
    DrawLayer(self.active ? Value(kOuterFlame) : Value(kOutFlame));
    if (self.active) DrawLayer(kInnerFlame);
}

} // namespace game::torch
