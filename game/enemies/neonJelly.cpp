// The neon jelly: a white jelly (ConeFloater.h) of one hit point in one look, which a shot
// shoves at 2 without stunning it.
#include "game/enemies/ConeFloater.h"

namespace game::neon_jelly {

constexpr ConeJelly kJelly = {.normal = 348,
                              .stunned = 348,
                              .floater = {.ceilingTurnsDown = true, .stillWhileStunned = true},
                              .shoveSpeed = 2,
                              .hitStuns = false};
constexpr EnemyDeath kDeath = {.form = EnemyDeathForm::Burst, .sound = {117, kEnemyMove}, .burstSmokes = true};

GAME_EVENT_INHERITED(neonJelly, PreCreate, 0)

GAME_EVENT(neonJelly, Create, 0)
{
    event_inherited();
    self.bulletImmune = 0;
    ConeFloaterCreate(1, 0.2, 1.5, 4);
}

GAME_EVENT(neonJelly, Alarm, 0) { EnemyTrailPuff(703, 0); }

GAME_EVENT(neonJelly, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(neonJelly, Step, 0) { ConeJellyStep(kJelly, kDeath); }

GAME_EVENT(neonJelly, Step, 2) { scrOutofview(); }

GAME_EVENT(neonJelly, Collision, subparentEnemy) { direction = EnemyRepelHeading(); }

GAME_EVENT(neonJelly, Collision, objPlayer_n) { typStompable(); }

GAME_EVENT(neonJelly, Draw, 0)
{
    drawShade();
    draw_self();
}

} // namespace game::neon_jelly
