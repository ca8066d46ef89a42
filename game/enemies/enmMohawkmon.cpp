// The mohawk: a pulse swimmer that homes on the player from above and circles below it,
// turned away from the player's side by a shot; it cannot be stomped, and touching
// another mohawk turns the two apart.
#include "game/enemies/PulseSwimmer.h"

namespace game::enm_mohawkmon {

constexpr PulseSwimmer kSwimmer = {
    .frame = {.stunAlarm = 1, .hitSound = {154, kWaterEnemy}},
    .death = {.form = EnemyDeathForm::Burst, .sound = {153, kWaterEnemy}, .spentMask = true},
    .coneMargin = 0.00001,
    .foldsHeading = true,
    .turnsApartWhenStopped = false};
constexpr HeadingLooks kLooks = {.side = 338, .diagonalUp = 341, .up = 342, .diagonalDown = 339, .down = 340};

GAME_EVENT_INHERITED(enmMohawkmon, PreCreate, 0)

// The look is chosen from the first heading, so a first Draw never reads it unset.
GAME_EVENT(enmMohawkmon, Create, 0)
{
    event_inherited();
    SwimmerCreate(10, 1.7, true);
    EnemyFirstLook(kLooks, direction);
}

GAME_EVENT(enmMohawkmon, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmMohawkmon, Alarm, 2) { SwimmerCourseChange(kSwimmer); }

GAME_EVENT(enmMohawkmon, Step, 0) { SwimmerStep(kSwimmer); }

GAME_EVENT(enmMohawkmon, Step, 2) { scrOutofview(); }

GAME_EVENT(enmMohawkmon, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(enmMohawkmon, Collision, enmMohawkmon) { SwimmerTurnApart(kSwimmer); }

GAME_EVENT(enmMohawkmon, Draw, 0) { SwimmerDraw(kLooks); }

} // namespace game::enm_mohawkmon
