// The spark of a bullet on a wall, played once.
#include "GameNames.h"

namespace game::fx_bullet_hit_wall {

constexpr int32_t kBulletHitSprite = 112;

GAME_EVENT_INHERITED(fxBulletHitWall, PreCreate, 0)

GAME_EVENT(fxBulletHitWall, Create, 0)
{
    sprite_index = kBulletHitSprite;
    image_speed = 0.6;
}

GAME_EVENT(fxBulletHitWall, Other, 7) { action_kill_object(); }

} // namespace game::fx_bullet_hit_wall
