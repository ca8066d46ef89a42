// The jellofish: the red jelly's twin that hunts, from the middle of the well: once per
// animation cycle it pushes off at 2 towards where the player is, the push dying away by
// 3.5 % a step; a hit stops it dead until its next stroke. An ordinary stompable enemy.
#include "game/enemies/EnemyPattern.h"
#include "game/enemies/EnemySteering.h"

namespace game::enm_jellofish {

constexpr EnemyFrame kFrame = {.heldAlarms = 0, .stunAlarm = 0, .hitSound = {358, kWaterEnemy}, .hitKeepsFrame = true};
constexpr EnemyDeath kDeath = {.sound = {357, kWaterEnemy}};

// Each pass over frame 0 strokes once; the step moves by the speed before its decay.
void Swim()
{
    const Value frame = floor(image_index);
    if (frame == 0 && !self.boost) {
        direction = point_direction(x, y, global.eplx, global.eply);
        self.movesp = 2;
        self.boost = 1;
    } else if (frame != 0) {
        self.boost = 0;
    }
    EnemyVelocity();
    xscaleXsp();
    if (self.movesp > 0) self.movesp = self.movesp * 0.965;
    if (abs(self.movesp) < 0.05) self.movesp = 0;
    self.xx += self.xsp;
    self.yy += self.ysp;
    x = round(self.xx);
    y = round(self.yy);
}

GAME_EVENT_INHERITED(enmJellofish, PreCreate, 0)

// The first speeds only face it; its first step sets them from its stroke.
GAME_EVENT(enmJellofish, Create, 0)
{
    event_inherited();
    self.bulletThrough = 0;
    x = 240;
    self.normalSpr = 345;
    self.stunSpr = 346;
    direction = point_direction(x, y, global.eplx, global.eply);
    mask_index = sprite_index;
    if (global.area == 5) image_yscale = 1;
    self.boost = 0;
    image_index = irandom(image_number - 1);
    self.ehp = 100;
    self.movesp = 0.7;
    self.xsp = self.movesp * choose(1, -1);
    self.ysp = self.movesp * -image_yscale;
    self.xx = x;
    self.yy = y;
    self.money = 6;
    self.imgSp = 0.08;
    image_speed = self.imgSp;
    xscaleXsp();
}

GAME_EVENT(enmJellofish, Alarm, 0) { self.hitStun = 0; }

GAME_EVENT(enmJellofish, Step, 0)
{
    if (!EnemyFrozen(kFrame)) {
        Swim();
        EnemyHitBlock(kFrame, [] { self.movesp = 0; });
    }
    EnemySpriteSwap();
    if (EnemyDead()) EnemyDie(kDeath);
}

GAME_EVENT(enmJellofish, Step, 2) { outOfView(64, 640); }

GAME_EVENT(enmJellofish, Collision, objPlayer_n) { typStompable(); }

GAME_EVENT(enmJellofish, Draw, 0)
{
    drawShade();
    draw_self();
}

} // namespace game::enm_jellofish
