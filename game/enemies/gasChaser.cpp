// The gas chaser: a gas body that homes on the target point, turning 2 degrees a step and
// speeding up only within 10 degrees of it; a shot knocks it back along its path.
#include "game/enemies/GasBody.h"

namespace game::gas_chaser {

void Steer() { GasChase(kFirstGasBody, 5); }

GAME_EVENT(gasChaser, PreCreate, 0) { event_inherited(); }

GAME_EVENT(gasChaser, Create, 0)
{
    event_inherited();
    FirstGasCreate();
    self.money = 10;
    EnemyHoming(1, 1.25, 0.05, 0.25, 10, 2);
    EnemyFacePlayer();
}

GAME_EVENT(gasChaser, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(gasChaser, Step, 0) { GasBodyStep(kFirstGasBody, Steer); }

GAME_EVENT(gasChaser, Step, 2) { scrOutofview(); }

GAME_EVENT(gasChaser, Collision, d4f7046c_7f2b_41aa_93ed_c4462a64c7d3) { EnemyJitter(); }

// A dissolving body does no harm.
GAME_EVENT(gasChaser, Collision, 4859914a_2f6a_451c_bb16_857a8b1bf8bf)
{
    if (self.alive) scrTypicalDamage(1, 3, 2);
}

GAME_EVENT(gasChaser, Draw, 0)
{
    GasBodyDraw(kFirstGasBody);
    if (self.alive) drawShade();
}

} // namespace game::gas_chaser
