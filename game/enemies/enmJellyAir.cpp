// The air jelly: a cone floater that turns 3 degrees a step, twice as fast heading down as
// up; a shot flings it along the shot's line; it turns away from a touching enemy, draws a
// second picture beneath itself and leaves a small air bubble where it bursts.
#include "game/enemies/ConeFloater.h"

namespace game::enm_jelly_air {

constexpr ConeJelly kJelly = {176, 175, {}};
constexpr EnemyDeath kDeath = {.form = EnemyDeathForm::Burst, .sound = {117, kEnemyMove}};
constexpr int32_t kBeneathSprite = 721;

GAME_EVENT_INHERITED(enmJellyAir, PreCreate, 0)

GAME_EVENT(enmJellyAir, Create, 0)
{
    event_inherited();
    self.bulletThrough = 0;
    ConeFloaterCreate(25, 0.4, 3, 4);
}

GAME_EVENT(enmJellyAir, Alarm, 0) { EnemyTrailPuff(703, 0); }

GAME_EVENT(enmJellyAir, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmJellyAir, Step, 0)
{
    ConeJellyStep(kJelly, kDeath, [] { instance_create(x, y, airBubbleS); });
}

GAME_EVENT(enmJellyAir, Step, 2) { scrOutofview(); }

GAME_EVENT(enmJellyAir, Collision, objPlayer_n) { typStompable(); }

GAME_EVENT(enmJellyAir, Collision, subparentEnemy) { direction = EnemyRepelHeading(); }

GAME_EVENT(enmJellyAir, Draw, 0)
{
    drawShade();
    draw_sprite(kBeneathSprite, floor(image_index), x, y + 6);
    draw_self();
}

} // namespace game::enm_jelly_air
