// The neon skull: drifts on curves whose turn rate it draws anew every 30 to 180 steps, or
// straight at a player closer than 96 pixels, and bounces off walls; bullets only stop and
// stun it, a stomp kills it. It sheds a rising wisp every 30 steps.
#include "game/enemies/EnemyFrame.h"
#include "game/enemies/EnemySteering.h"

namespace game::neon_skull {

constexpr EnemyFrame kFrame = {.stunAlarm = 1};
constexpr EnemyDeath kDeath = {.form = EnemyDeathForm::Burst, .body = kDeadSpr, .sound = {117, kEnemyMove}};

void Drift()
{
    EnemyHitBlock(kFrame, [] {
        self.movesp = 0;
        self.imgSp = 0.4;
    });
    EnemyWanderCurve();
    EnemyBounceAway();
    if (self.xsp != 0) image_xscale = sign(self.xsp);
    self.xx += self.xsp;
    self.yy += self.ysp;
    x = round(self.xx);
    y = round(self.yy);
}

GAME_EVENT_INHERITED(neonSkull, PreCreate, 0)

GAME_EVENT(neonSkull, Create, 0)
{
    event_inherited();
    self.normalSpr = 353;
    self.stunSpr = 354;
    self.deadSpr = 229;
    self.ehp = 30;
    self.bulletImmune = 1;
    self.xsp = 0;
    self.ysp = 0;
    EnemyFirstCourse();
    self.emitTimer = 30;
    alarm[0] = self.emitTimer;
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    EnemyCruise();
    direction = random(359);
    self.money = 10;
    self.active = 1;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
}

GAME_EVENT(neonSkull, Alarm, 0)
{
    if (!global.pTimeStop) self.emitSpr = 704;
    EnemyTrailPuff(704, 0);
}

GAME_EVENT(neonSkull, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(neonSkull, Alarm, 2) { EnemyChangeCourse(); }

GAME_EVENT(neonSkull, Step, 0)
{
    if (!EnemyFrozen(kFrame)) Drift();
    if (EnemyDead()) EnemyDie(kDeath);
    EnemySpriteSwap();
}

GAME_EVENT(neonSkull, Step, 2) { EnemyCullFormB(); }

GAME_EVENT(neonSkull, Collision, subparentEnemy) { EnemyJitter(); }

GAME_EVENT(neonSkull, Collision, objPlayer_n) { typStompable(); }

GAME_EVENT(neonSkull, Draw, 0)
{
    drawShade();
    draw_self();
}

} // namespace game::neon_skull
