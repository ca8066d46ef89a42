// The neon red jelly: a red jelly's drift (RedJellyDrift.h) that strokes each time its
// animation reaches frame 3, the other way and up or down by its flip, which it keeps; a
// hit pushes it down. Landing on it hurts all the same.
#include "game/enemies/EnemyFrame.h"
#include "game/enemies/RedJellyDrift.h"

namespace game::neon_red_jelly {

constexpr EnemyFrame kFrame = {.heldAlarms = 0, .stunAlarm = 0, .hitKeepsFrame = true, .hitStuns = false};
constexpr EnemyDeath kDeath = {};

void Stroke()
{
    if (floor(image_index) == 3) {
        self.xsp = -sign(self.xsp) * self.movesp;
        self.ysp = self.movesp * -image_yscale;
        image_index = 0;
    }
}

GAME_EVENT_INHERITED(neonRedJelly, PreCreate, 0)

GAME_EVENT(neonRedJelly, Create, 0)
{
    event_inherited();
    self.normalSpr = 356;
    self.stunSpr = 344;
    mask_index = sprite_index;
    image_yscale = choose(1, -1);
    if (global.area == 5) image_yscale = 1;
    image_index = irandom(image_number - 1);
    self.ehp = 5;
    self.movesp = 1;
    self.xsp = self.movesp * choose(1, -1);
    self.ysp = self.movesp * -image_yscale;
    self.xx = x;
    self.yy = y;
    self.money = 6;
    self.imgSp = 0.05;
    image_speed = self.imgSp;
}

GAME_EVENT(neonRedJelly, Alarm, 0) { self.hitStun = 0; }

GAME_EVENT(neonRedJelly, Step, 0)
{
    if (!EnemyFrozen(kFrame)) {
        RedJellyBand();
        RedJellyGlide(0.975, 0.989);
        xscaleXsp();
        EnemyHitBlock(kFrame, [] { self.ysp = 1; });
        Stroke();
    }
    EnemySpriteSwap();
    if (EnemyDead()) EnemyDie(kDeath);
}

GAME_EVENT(neonRedJelly, Step, 2) { outOfView(64, 640); }

GAME_EVENT(neonRedJelly, Collision, objPlayer_n) { EnemyStompAndHarm(); }

GAME_EVENT(neonRedJelly, Draw, 0)
{
    drawShade();
    draw_self();
}

} // namespace game::neon_red_jelly
