// The frog: rests, crouches 60 steps facing the player when on screen, then leaps at it;
// bounces off walls, lands on floors and on platforms from above, drags in water; a hit
// stuns it and cancels the leap; of two frogs touching, the lower id leaps.
#include "game/enemies/EnemyPattern.h"
#include "game/enemies/EnemyWalk.h"

namespace game::enm_frog {

constexpr int32_t kRestSprite = 166, kCrouchSprite = 170, kAirSprite = 168, kStunSprite = 173, kBodySprite = 172;
constexpr int32_t kCrouchSound = 113, kLeapSound = 116, kHitSound = 115, kDeathSound = 114;
constexpr EnemyDeath kDeath = {.body = kBodySprite, .sound = {kDeathSound, kEnemyMove}};

void Leap()
{
    self.ysp = -self.jumpsp;
    self.xsp = self.nsp;
    EnemySound(kLeapSound);
}

void ReactToHit()
{
    if (!self.hit) return;
    self.hit = 0;
    self.prepare = 0;
    EnemySound(kHitSound);
    image_index = 0;
    self.ysp = 0;
    self.xsp = self.xsp * 0.8;
    self.hitStun = 1;
    alarm[2] = 5;
    alarm[0] = 0;
    alarm[1] = 60;
}

void Move()
{
    EnemyResumeAnimation();
    // Half gravity whenever the player is in water, wherever the frog is.
    self.ysp += global.gInWater ? self.ugrav / 2 : Value(self.ugrav);
    if (self.ysp >= global.maxgrav) self.ysp = global.maxgrav;
    ReactToHit();
    EnemyHopperCollide(-0.3);
    if (self.xsp != 0) image_xscale = sign(self.xsp);
    if (self.grounded && self.landed == 0) {
        self.landed = 1;
        alarm[1] = 60;
    }
    if (!self.grounded) self.landed = 0;
    if (position_meeting(x, y, parentWater)) self.xsp = self.xsp * 0.95;
    if (scrInView(0, 0, 32)) {
        if (!self.grounded) self.xx += self.xsp;
        self.yy += self.ysp;
    }
    x = round(self.xx);
    y = round(self.yy);
}

void ChooseSprite()
{
    if (self.hitStun) {
        sprite_index = kStunSprite;
    } else if (self.grounded) {
        if (self.prepare == 1) {
            sprite_index = kCrouchSprite;
        } else {
            sprite_index = kRestSprite;
            self.imgSp = 0.2;
        }
    } else {
        sprite_index = kAirSprite;
        self.imgSp = 0;
        image_index = self.ysp < 0 ? 0 : 1;
    }
}

GAME_EVENT_INHERITED(enmFrog, PreCreate, 0)

GAME_EVENT(enmFrog, Create, 0)
{
    event_inherited();
    self.ehp = 35;
    self.money = 20;
    self.xsp = 0;
    self.ysp = 0;
    self.ugrav = 0.15;
    self.jumpsp = 4;
    self.nsp = 2;
    self.prepare = 0;
    self.grounded = 0;
    self.landed = 1;
    self.xx = x;
    self.yy = y;
    self.imgSp = 0;
    image_speed = self.imgSp;
    alarm[1] = random_range(60, 120);
}

GAME_EVENT(enmFrog, Alarm, 0)
{
    if (self.grounded) Leap();
    self.prepare = 0;
    alarm[1] = 60;
}

// On the ground and on screen it crouches facing the player; otherwise it asks again later.
GAME_EVENT(enmFrog, Alarm, 1)
{
    if (!self.grounded || !scrInView(0, 0, 0)) {
        alarm[1] = 60;
        return;
    }
    self.prepare = 1;
    EnemySound(kCrouchSound);
    const bool right = global.plx > x;
    self.xsp = right ? 1 : -1;
    self.nsp = right ? 2 : -2;
    alarm[0] = 60;
}

GAME_EVENT(enmFrog, Alarm, 2) { self.hitStun = 0; }

GAME_EVENT(enmFrog, Step, 0)
{
    if (global.pTimeStop) {
        image_speed = 0;
        EnemyHoldAlarms(2);
    } else {
        Move();
    }
    if (EnemyDead()) EnemyDie(kDeath);
    ChooseSprite();
}

GAME_EVENT(enmFrog, Step, 2) { scrOutofview(); }

GAME_EVENT(enmFrog, Collision, objPlayer_n) { typStompable(); }

// Two frogs touching: the lower id leaps, the other does nothing.
GAME_EVENT(enmFrog, Collision, enmFrog)
{
    if (!(id < other.id)) return;
    if (self.grounded) Leap();
    self.prepare = 0;
    alarm[1] = 90;
}

} // namespace game::enm_frog
