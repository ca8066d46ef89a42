// The neon mohawk: a pulse swimmer (PulseSwimmer.h) that homes on the player from above and
// circles below it, its look by heading; touching its partner it turns away even while
// time stands still.
#include "game/enemies/PulseSwimmer.h"

namespace game::neon_mohawk {

constexpr PulseSwimmer kSwimmer = {
    .frame = {.stunAlarm = 1, .hitSound = {154, kWaterEnemy}},
    .death = {.form = EnemyDeathForm::Burst, .sound = {153, kWaterEnemy}}};
constexpr HeadingLooks kLooks = {.side = 357, .diagonalUp = 360, .up = 361, .diagonalDown = 358, .down = 359};

GAME_EVENT_INHERITED(neonMohawk, PreCreate, 0)

// The look is chosen from the first heading, so a first Draw never reads it unset.
GAME_EVENT(neonMohawk, Create, 0)
{
    event_inherited();
    SwimmerCreate(10, 1.7, true);
    EnemyFirstLook(kLooks, direction);
}

GAME_EVENT(neonMohawk, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(neonMohawk, Alarm, 2) { SwimmerCourseChange(kSwimmer); }

GAME_EVENT(neonMohawk, Step, 0) { SwimmerStep(kSwimmer); }

GAME_EVENT(neonMohawk, Step, 2) { scrOutofview(); }

GAME_EVENT(neonMohawk, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(neonMohawk, Collision, enmMohawkmon) { SwimmerTurnApart(kSwimmer); }

GAME_EVENT(neonMohawk, Draw, 0) { SwimmerDraw(kLooks); }

} // namespace game::neon_mohawk
