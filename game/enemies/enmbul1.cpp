// The plain enemy bullet: flies straight, speeding up to its top speed, and is gone out
// of the view or while the final boss descends or is dead.
#include "game/enemies/EnemyBullet.h"

namespace game::enmbul1_file {

GAME_EVENT_INHERITED(enmbul1, PreCreate, 0)

GAME_EVENT(enmbul1, Create, 0)
{
    sprite_index = choose(319);
    EnemyBulletDefaults(0.5);
    image_speed = 0.2;
}

GAME_EVENT(enmbul1, Step, 0)
{
    EnemyBulletSetUp();
    if (!global.pTimeStop) EnemyBulletFly();
    EnemyBulletPlace();
    if (!scrInView(-32, -160, 160)) instance_destroy();
    if (global.bossDead) instance_destroy();
}

GAME_EVENT(enmbul1, Collision, objPlayer_n) { EnemyBulletHitsPlayer(); }

GAME_EVENT(enmbul1, Draw, 0)
{
    drawShade();
    draw_self();
}

} // namespace game::enmbul1_file
