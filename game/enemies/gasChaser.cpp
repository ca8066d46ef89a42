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

GAME_EVENT(gasChaser, Collision, d4f7046c_7f2b_41aa_93ed_c4462a64c7d3) { EnemyJitter(); }

GAME_EVENT(gasChaser, Collision, 4859914a_2f6a_451c_bb16_857a8b1bf8bf) { GasChaserTouch(); }

GAME_EVENT(gasChaser, Draw, 0)
{
    GasBodyDraw(kChaser.body);
    if (self.alive) drawShade();
}

} // namespace game::gas_chaser
