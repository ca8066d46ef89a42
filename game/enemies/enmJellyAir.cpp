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

GAME_EVENT(enmJellyAir, Collision, 4859914a_2f6a_451c_bb16_857a8b1bf8bf) { typStompable(); }

GAME_EVENT(enmJellyAir, Collision, d4f7046c_7f2b_41aa_93ed_c4462a64c7d3) { direction = EnemyRepelHeading(); }

GAME_EVENT(enmJellyAir, Draw, 0)
{
    drawShade();
    draw_sprite(kBeneathSprite, floor(image_index), x, y + 6);
    draw_self();
}

} // namespace game::enm_jelly_air
