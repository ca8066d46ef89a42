// The gas chaser: the first chasing gas, whose shade goes with its life.
#include "game/enemies/GasChaser.h"

namespace game::gas_chaser {

constexpr GasChaser kChaser = {.body = kFirstGasBody, .ehp = 10, .maxsp = 1.25};

GAME_EVENT_INHERITED(gasChaser, PreCreate, 0)

GAME_EVENT(gasChaser, Create, 0)
{
    event_inherited();
    GasChaserCreate(kChaser);
}

GAME_EVENT(gasChaser, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(gasChaser, Step, 0) { GasChaserStep(kChaser); }

GAME_EVENT(gasChaser, Step, 2) { scrOutofview(); }

GAME_EVENT(gasChaser, Collision, subparentEnemy) { EnemyJitter(); }

GAME_EVENT(gasChaser, Collision, objPlayer_n) { GasChaserTouch(); }

GAME_EVENT(gasChaser, Draw, 0)
{
    GasBodyDraw(kChaser.body);
    if (self.alive) drawShade();
}

} // namespace game::gas_chaser
