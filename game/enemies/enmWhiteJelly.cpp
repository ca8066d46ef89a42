// The white jelly: floats after the target point, turning 1.5 degrees a step and speeding
// up inside a 10-degree cone, capped lower heading up than down; a hit knocks it along the
// shot and stuns it; it turns away from a touching enemy and dies in a burst of puffs.
#include "game/enemies/JellyFloat.h"

namespace game::enm_white_jelly {

constexpr int32_t kNormalSprite = 176, kStunSprite = 175;
constexpr Jelly kJelly = {.shoveSpeed = 3, .hitStuns = true};

GAME_EVENT(enmWhiteJelly, PreCreate, 0) { event_inherited(); }

GAME_EVENT(enmWhiteJelly, Create, 0)
{
    event_inherited();
    self.ehp = 25;
    self.money = 6;
    self.bulletThrough = 0;
    self.xx = x;
    self.yy = y;
    self.xsp = 0;
    self.ysp = 0;
    self.hitStun = 0;
    EnemyHoming(0.2, 0.2, 0.05, 0.001, 10, 1.5);
    direction = point_direction(x, y, global.plx, global.ply);
    self.playerDir = direction;
    self.active = 1;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
}

GAME_EVENT(enmWhiteJelly, Alarm, 0) { EnemyTrailPuff(703, 0); }

GAME_EVENT(enmWhiteJelly, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmWhiteJelly, Step, 0)
{
    if (global.pTimeStop) image_speed = 0;
    else JellyMove(kJelly);
    if (EnemyDead()) JellyDie();
    sprite_index = self.hitStun ? kStunSprite : kNormalSprite;
}

GAME_EVENT(enmWhiteJelly, Step, 2) { scrOutofview(); }

GAME_EVENT(enmWhiteJelly, Collision, d4f7046c_7f2b_41aa_93ed_c4462a64c7d3) { direction = EnemyRepelHeading(); }

GAME_EVENT(enmWhiteJelly, Collision, 4859914a_2f6a_451c_bb16_857a8b1bf8bf) { typStompable(); }

GAME_EVENT(enmWhiteJelly, Draw, 0)
{
    drawShade();
    draw_self();
}

} // namespace game::enm_white_jelly
