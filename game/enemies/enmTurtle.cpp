// The turtle: paddles left and right in strokes, one on each pass of frame 3, gliding to a
// slower pace between them and turning back from walls at stroke speed; bullets only
// push it down, so only a stomp kills it.
#include "game/enemies/EnemyPattern.h"

namespace game::enm_turtle {

constexpr EnemyFrame kFrame = {.heldAlarms = 0, .stunAlarm = 0, .hitKeepsFrame = true, .hitStuns = false};
constexpr EnemyDeath kDeath = {.body = kDeadSpr, .sound = {123, kWaterEnemy}};

void Paddle()
{
    scrCheckCollisionWith(parentWall);
    if (self.xcollision != 0) self.xsp = -self.xcollision * self.movesp;
    if (self.ycollision != 0) self.ysp = 0;
    self.xsp *= 0.95;
    self.ysp *= 0.9;
    self.xx += self.xsp;
    self.yy += self.ysp;
    if (abs(self.xsp) < 0.03) self.xsp = self.movesp * sign(self.xsp);
    x = round(self.xx);
    y = round(self.yy);
    xscaleXsp();
    EnemyHitBlock(kFrame, [] { self.ysp = 1; });
    if (floor(image_index) == 3) self.xsp = self.movesp * sign(self.xsp);
}

GAME_EVENT_INHERITED(enmTurtle, PreCreate, 0)

// Each turtle strokes at its own speed from its own frame, so neighbours do not paddle
// in step.
GAME_EVENT(enmTurtle, Create, 0)
{
    event_inherited();
    self.money = 4;
    self.normalSpr = 335;
    self.stunSpr = 336;
    self.deadSpr = 337;
    mask_index = sprite_index;
    self.bulletImmune = 1;
    image_index = irandom(image_number - 1);
    self.ehp = 50;
    self.movesp = random_range(0.5, 1);
    self.xsp = self.movesp * choose(1, -1);
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
}

GAME_EVENT(enmTurtle, Alarm, 0) { self.hitStun = 0; }

GAME_EVENT(enmTurtle, Step, 0)
{
    if (!EnemyFrozen(kFrame)) Paddle();
    EnemySpriteSwap();
    if (EnemyDead()) EnemyDie(kDeath);
}

GAME_EVENT(enmTurtle, Step, 2) { outOfView(64, 640); }

GAME_EVENT(enmTurtle, Collision, objPlayer_n) { typStompable(); }

GAME_EVENT(enmTurtle, Draw, 0)
{
    drawShade();
    draw_self();
}

} // namespace game::enm_turtle
