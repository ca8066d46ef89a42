// The frog of the later areas: hops at -3 under its own gravity of 0.15 every 10 to 60
// steps, drifting 0.5 sideways only in the air; it bounces off walls, lands on platforms
// only from above, and moves only in view and unstunned. Every hit lengthens its stun; a
// stomp hurts the stomper too.
#include "game/enemies/EnemyFrame.h"
#include "game/enemies/EnemyWalk.h"

namespace game::enm_vfrog {

constexpr int32_t kStunSprite = 222, kGroundSprite = 224, kAirSprite = 225;
constexpr EnemyDeath kDeath = {.sound = {6}};

void StartHopTimer()
{
    alarm[1] = irandom(50) + 10;
    self.leapState = 1;
}

void Hop()
{
    EnemyResumeAnimation();
    EnemyFall(self.ugrav);
    EnemyHopperStun();
    if (!self.active) {
        self.active = 1;
        StartHopTimer();
    }
    EnemyHopperCollide(-1);
    if (self.grounded && self.leapState == 2) StartHopTimer();
    EnemyHopperMove();
}

// In the air frame 1 near the top of a hop, frame 0 rising fast.
void ChooseSprite()
{
    if (self.hitStun) {
        sprite_index = kStunSprite;
    } else if (self.grounded) {
        sprite_index = kGroundSprite;
    } else {
        sprite_index = kAirSprite;
        image_index = abs(self.ysp) < 1 ? 1 : self.ysp < 0 ? 0 : 1;
    }
}

GAME_EVENT_INHERITED(enmVfrog, PreCreate, 0)

GAME_EVENT(enmVfrog, Create, 0)
{
    event_inherited();
    self.ehp = 35;
    self.active = 0;
    self.grounded = 0;
    self.xsp = 0.5;
    self.ysp = 0;
    self.ugrav = 0.15;
    self.jumpsp = -3;
    self.leapState = 0;
    self.xx = x;
    self.yy = y;
    self.money = 20;
    self.imgSp = 0.3;
    image_speed = self.imgSp;
}

GAME_EVENT(enmVfrog, Alarm, 0) { self.hitStun = 0; }

// A timer that runs out in the air tries again 10 to 60 steps later.
GAME_EVENT(enmVfrog, Alarm, 1)
{
    if (self.grounded) {
        self.leapState = 2;
        self.ysp = self.jumpsp;
        self.grounded = 0;
    } else {
        alarm[1] = irandom(50) + 10;
    }
}

GAME_EVENT(enmVfrog, Step, 0)
{
    if (global.pTimeStop) {
        image_speed = 0;
        EnemyHoldAlarms(1);
    } else {
        Hop();
    }
    if (EnemyDead()) EnemyDie(kDeath);
    ChooseSprite();
}

GAME_EVENT(enmVfrog, Step, 2) { scrOutofview(); }

// A stomp is followed by the contact's harm, and by a second harm in every case.
GAME_EVENT(enmVfrog, Collision, objPlayer_n)
{
    EnemyFallingStomp(self.yy, [] { self.hit = 1; });
    scrTypicalDamage(1, 3, 2);
}

// The lower id takes the jumping skull's opposite way; both hop at the next step.
GAME_EVENT(enmVfrog, Collision, enmJumpySkull)
{
    if (id < other.id) self.xsp = -other.xsp;
    alarm[1] = 1;
}

} // namespace game::enm_vfrog
