// The neon gas chaser: the gas chaser with 20 hit points, fuller fills and its shade drawn
// also while it dissolves.
#include "game/enemies/GasChaser.h"

namespace game::neon_gas_chaser {

constexpr GasChaser kChaser = {.body =
                                   [] {
                                       GasBody body = kFirstGasBody;
                                       body.lowSpecPartAmt = -1;
                                       body.fill = PuffFill::LessOne;
                                       return body;
                                   }(),
                               .ehp = 20,
                               .maxsp = 1.25};

GAME_EVENT_INHERITED(neonGasChaser, PreCreate, 0)

GAME_EVENT(neonGasChaser, Create, 0)
{
    event_inherited();
    GasChaserCreate(kChaser);
}

GAME_EVENT(neonGasChaser, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(neonGasChaser, Step, 0) { GasChaserStep(kChaser); }

GAME_EVENT(neonGasChaser, Step, 2) { scrOutofview(); }

GAME_EVENT(neonGasChaser, Collision, subparentEnemy) { EnemyJitter(); }

GAME_EVENT(neonGasChaser, Collision, objPlayer_n) { GasChaserTouch(); }

GAME_EVENT(neonGasChaser, Draw, 0)
{
    GasBodyDraw(kChaser.body);
    drawShade();
}

} // namespace game::neon_gas_chaser
