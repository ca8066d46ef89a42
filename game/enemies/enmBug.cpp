// The bug: hovers about its home point, the point where it was made, turning 8 degrees a
// step so that it overshoots and comes back; its heading is thrown off now and then, a shot
// from above makes it dart off (once in 120 steps), a hit knocks it along the bullet's path,
// and it turns straight away from any enemy it touches. It flies through walls.
#include "game/enemies/HeadingSteering.h"

namespace game::enm_bug {

constexpr HeadingSteerer kSteer = {.rotsp = 8, .enmsp = 1, .maxsp = 1.75, .accl = 0.05, .dccl = 0.02, .viewcone = 25};

GAME_EVENT_INHERITED(enmBug, PreCreate, 0)

GAME_EVENT(enmBug, Create, 0)
{
    event_inherited();
    self.normalSpr = 311;
    self.stunSpr = 312;
    self.deadSpr = 313;
    alarm[2] = 10;
    self.dodgeStun = 0;
    self.ehp = 2;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.money = 1;
    self.imgSp = 0.4;
    image_speed = self.imgSp;
    HeadingCreate(kSteer);
}

GAME_EVENT(enmBug, Alarm, 0) { self.hitStun = 0; }

GAME_EVENT(enmBug, Alarm, 1) { self.dodgeStun = 0; }

// A short swerve: the home direction from the drawn position, turned by up to 30 degrees
// either way, which the steering turns back at 8 a step.
GAME_EVENT(enmBug, Alarm, 2)
{
    const Value sense = choose(-1, 1);
    const Value swerve = irandom(30);
    self.enmdir = point_direction(x, y, xstart, ystart) + sense * swerve;
    alarm[2] = irandom_range(5, 60);
}

// In the frozen strip of a time stop it stands but keeps animating.
GAME_EVENT(enmBug, Step, 0)
{
    if (TimeStopBound()) {
        HeadingDodge([] { self.enmdir = random(359); });
        self.pldir = point_direction(self.xx, self.yy, xstart, ystart);
        self.maxsp = 1.25;
        HeadingSteer();
        HeadingVelocity();
        image_xscale = self.xsp > 0 ? 1 : -1;
        HeadingGlide();
    }
    HeadingHitAndDeath(3);
}

GAME_EVENT(enmBug, Step, 2) { scrOutofview(); }

GAME_EVENT(enmBug, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(enmBug, Collision, subparentEnemy) { self.enmdir = EnemyRepelHeading(); }

} // namespace game::enm_bug
