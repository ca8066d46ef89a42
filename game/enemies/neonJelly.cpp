// The neon jelly: a white jelly of one hit point that a shot shoves at 2 without a stun.
#include "game/enemies/JellyFloat.h"

namespace game::neon_jelly {

constexpr int32_t kSprite = 348;
constexpr Jelly kJelly = {.shoveSpeed = 2, .hitStuns = false};

GAME_EVENT(neonJelly, PreCreate, 0) { event_inherited(); }

GAME_EVENT(neonJelly, Create, 0)
{
    event_inherited();
    self.bulletImmune = 0;
    self.ehp = 1;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    EnemyHoming(0.2, 0.2, 0.05, 0.001, 10, 1.5);
    direction = point_direction(x, y, global.plx, global.ply);
    self.money = 4;
    self.active = 1;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
}

GAME_EVENT(neonJelly, Alarm, 0) { EnemyTrailPuff(703, 0); }

GAME_EVENT(neonJelly, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(neonJelly, Step, 0)
{
    if (global.pTimeStop) image_speed = 0;
    else JellyMove(kJelly);
    if (EnemyDead()) JellyDie();
    sprite_index = kSprite;
}

GAME_EVENT(neonJelly, Step, 2) { scrOutofview(); }

GAME_EVENT(neonJelly, Collision, d4f7046c_7f2b_41aa_93ed_c4462a64c7d3) { direction = EnemyRepelHeading(); }

GAME_EVENT(neonJelly, Collision, 4859914a_2f6a_451c_bb16_857a8b1bf8bf) { typStompable(); }

GAME_EVENT(neonJelly, Draw, 0)
{
    drawShade();
    draw_self();
}

} // namespace game::neon_jelly
