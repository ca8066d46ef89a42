// The returning gas chaser: a smoke body that homes on the target point as the gas chaser
// does, moving sideways only inside the view, and that climbs back in below the view each
// time the player has fallen past it. It shows no sprite; contact with the living chaser
// hurts.
#include "game/enemies/GasBody.h"
#include "game/enemies/GasCourse.h"

namespace game::gas_chaser_dodge {

constexpr GasBody kBody = {.frame = {.stunAlarm = 1},
                           .rSize = 8,
                           .fPartAmt = 8,
                           .emission = kRisingPuffs,
                           .tail = GasTail::Own,
                           .stompEnds = false,
                           .look = GasLook::Discs,
                           .deathSound = {6}};

void Chase()
{
    GasChase(kBody, 4);
    scrCheckCollisionWith(parentWall);
    EnemyBounce();
    if (self.xsp != 0) image_xscale = sign(self.xsp);
    if (scrInView(0, 0, 0)) self.xx += self.xsp;
    self.yy += self.ysp;
}

GAME_EVENT_INHERITED(gasChaserDodge, PreCreate, 0)

GAME_EVENT(gasChaserDodge, Create, 0)
{
    event_inherited();
    self.ehp = 30;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    EnemyHoming(1, 1.25, 0.05, 0.25, 10, 2);
    EnemyFacePlayer();
    self.money = 10;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
    GasBodyCreate(kBody);
}

GAME_EVENT(gasChaserDodge, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(gasChaserDodge, Step, 0) { GasBodyStep(kBody, Chase); }

// More than 16 pixels above the view it comes back below it, dying or not.
GAME_EVENT(gasChaserDodge, Step, 2)
{
    scrOutofview();
    GasReenter(GasEdge::Top, gasChaser, 9, 16);
}

GAME_EVENT(gasChaserDodge, Collision, subparentEnemy) { EnemyJitter(); }

GAME_EVENT(gasChaserDodge, Collision, objPlayer_n)
{
    if (self.alive) scrTypicalDamage(1, 3, 2);
}

GAME_EVENT(gasChaserDodge, Draw, 0) { GasBodyDraw(kBody); }

} // namespace game::gas_chaser_dodge
