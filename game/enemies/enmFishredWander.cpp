// The wandering red fish: a pulse swimmer that never chases; it curves along in strokes
// that run down to a standstill and start again at 1, a shot sends it off along the shot
// at 1.5, and it leaves a body.
#include "game/enemies/PulseSwimmer.h"

namespace game::enm_fishred_wander {

constexpr int32_t kNormalSprite = 321, kStunSprite = 322, kBodySprite = 323;
constexpr PulseSwimmer kSwimmer = {
    .frame = {.stunAlarm = 1},
    .death = {.form = EnemyDeathForm::Burst, .body = kBodySprite, .sound = {121, kEnemyMove}, .spentMask = true},
    .strokeEnd = 0,
    .homes = false,
    .turnsFromShooter = false,
    .shotSpeed = 1.5,
    .replansAfterBounce = true};

GAME_EVENT_INHERITED(enmFishredWander, PreCreate, 0)

// The homing values are set as the tadpole's and never read.
GAME_EVENT(enmFishredWander, Create, 0)
{
    event_inherited();
    SwimmerCreate(20, 1.0, false);
    SwimmerUnreadValues();
}

GAME_EVENT(enmFishredWander, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmFishredWander, Alarm, 2) { SwimmerCourseChange(kSwimmer); }

GAME_EVENT(enmFishredWander, Step, 0)
{
    SwimmerStep(kSwimmer);
    EnemySpriteSwap(kNormalSprite, kStunSprite);
}

GAME_EVENT(enmFishredWander, Step, 2) { scrOutofview(); }

GAME_EVENT(enmFishredWander, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(enmFishredWander, Draw, 0)
{
    drawShade();
    draw_self();
}

} // namespace game::enm_fishred_wander
