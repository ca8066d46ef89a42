// The tadpole: a pulse swimmer that hangs and spins while below the player and strokes
// after it once above it, moving only while the player is below; a shot turns it away
// from the player's side; it cannot be stomped.
#include "game/enemies/PulseSwimmer.h"

namespace game::enm_tadpole {

constexpr PulseSwimmer kSwimmer = {
    .frame = {.stunAlarm = 1},
    .death = {.form = EnemyDeathForm::Burst, .sound = {121, kEnemyMove}, .spentMask = true},
    .movesAbovePlayer = true,
    .replansAfterBounce = true};
constexpr HeadingLooks kLooks = {.side = 338, .diagonalUp = 341, .up = 342, .diagonalDown = 339, .down = 340};

GAME_EVENT_INHERITED(enmTadpole, PreCreate, 0)

// The look is chosen from the first heading, so a first Draw never reads it unset.
GAME_EVENT(enmTadpole, Create, 0)
{
    event_inherited();
    SwimmerCreate(10, 1.7, true);
    SwimmerUnreadValues();
    EnemyFirstLook(kLooks, direction);
}

GAME_EVENT(enmTadpole, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmTadpole, Alarm, 2) { SwimmerCourseChange(kSwimmer); }

GAME_EVENT(enmTadpole, Step, 0) { SwimmerStep(kSwimmer); }

GAME_EVENT(enmTadpole, Step, 2) { scrOutofview(); }

GAME_EVENT(enmTadpole, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(enmTadpole, Collision, enmMohawkmon) { SwimmerTurnApart(kSwimmer); }

GAME_EVENT(enmTadpole, Draw, 0) { SwimmerDraw(kLooks); }

} // namespace game::enm_tadpole
