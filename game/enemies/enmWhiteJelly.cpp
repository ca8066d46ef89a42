// The white jelly: floats after the target point, turning 1.5 degrees a step and speeding
// up inside a 10-degree cone, capped lower heading up than down; a hit knocks it along the
// shot and stuns it in place; a ceiling turns it down; it turns away from a touching enemy
// and dies in a burst of puffs.
#include "game/enemies/ConeFloater.h"

namespace game::enm_white_jelly {

constexpr ConeJelly kJelly = {176, 175, {.ceilingTurnsDown = true, .stillWhileStunned = true}};
constexpr EnemyDeath kDeath = {.form = EnemyDeathForm::Burst, .sound = {117, kEnemyMove}, .burstSmokes = true};

GAME_EVENT_INHERITED(enmWhiteJelly, PreCreate, 0)

GAME_EVENT(enmWhiteJelly, Create, 0)
{
    event_inherited();
    self.bulletThrough = 0;
    ConeFloaterCreate(25, 0.2, 1.5, 6);
}

GAME_EVENT(enmWhiteJelly, Alarm, 0) { EnemyTrailPuff(703, 0); }

GAME_EVENT(enmWhiteJelly, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmWhiteJelly, Step, 0) { ConeJellyStep(kJelly, kDeath); }

GAME_EVENT(enmWhiteJelly, Step, 2) { scrOutofview(); }

GAME_EVENT(enmWhiteJelly, Collision, subparentEnemy) { direction = EnemyRepelHeading(); }

GAME_EVENT(enmWhiteJelly, Collision, objPlayer_n) { typStompable(); }

GAME_EVENT(enmWhiteJelly, Draw, 0)
{
    drawShade();
    draw_self();
}

} // namespace game::enm_white_jelly
