// The test dark soul: a smaller dark soul of nine puffs with a thicker rim that hunts the
// player from its creation, turning 2 degrees a step; a shot flings it along its path.
// Walls mirror it as they do the dark soul.
#include "game/enemies/DarkSoul.h"

namespace game::testenm_file {

constexpr GasBody kBody = {.frame = {.stunAlarm = 1},
                           .rSize = 8,
                           .fPartAmt = 8,
                           .emission = kRisingPuffs,
                           .tail = GasTail::Own,
                           .stompEnds = false,
                           .look = GasLook::Discs,
                           .deathSound = {6}};

void Hunt()
{
    GasBodyHit(kBody, [] {
        direction = self.hitDir;
        self.movesp = 5;
    });
    DarkSoulHunt();
    DarkSoulWalls();
}

GAME_EVENT_INHERITED(testenm, PreCreate, 0)

GAME_EVENT(testenm, Create, 0)
{
    event_inherited();
    self.ehp = 50;
    DarkSoulValues();
    EnemyHoming(1, 1, 0.05, 0.25, 10, 2);
    EnemyFacePlayer();
    self.money = 10;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
    GasBodyCreate(kBody);
}

GAME_EVENT(testenm, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(testenm, Step, 0) { GasBodyStep(kBody, Hunt); }

GAME_EVENT(testenm, Step, 2) { EnemyCullFormB(); }

GAME_EVENT(testenm, Collision, subparentEnemy) { EnemyJitter(); }

GAME_EVENT(testenm, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(testenm, Draw, 0) { GasBodyDraw(kBody); }

} // namespace game::testenm_file
