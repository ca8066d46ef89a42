// The limbo chaser: a chasing gas of silent hits with a plain death sound, capped at 1 from
// a start of 0.7 to 1.2, its face over its smoke and no shade.
#include "game/enemies/GasChaser.h"

namespace game::limbo_chaser {

constexpr GasChaser kChaser = {.body =
                                   [] {
                                       GasBody body = kFirstGasBody;
                                       body.frame.hitSound = {};
                                       body.lowSpecPartAmt = -1;
                                       body.deathSound = {6};
                                       return body;
                                   }(),
                               .ehp = 20,
                               .maxsp = 1};

GAME_EVENT_INHERITED(limboChaser, PreCreate, 0)

GAME_EVENT(limboChaser, Create, 0)
{
    event_inherited();
    GasChaserCreate(kChaser);
    self.movesp = random_range(0.7, 1.2);
}

GAME_EVENT(limboChaser, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(limboChaser, Step, 0) { GasChaserStep(kChaser); }

GAME_EVENT(limboChaser, Step, 2) { scrOutofview(); }

GAME_EVENT(limboChaser, Collision, subparentEnemy) { EnemyJitter(); }

GAME_EVENT(limboChaser, Collision, objPlayer_n) { GasChaserTouch(); }

GAME_EVENT(limboChaser, Draw, 0) { GasBodyDraw(kChaser.body); }

} // namespace game::limbo_chaser
