// The snake: falls until it stands on a solid, then patrols its platform at half a pixel
// a step, turning at walls (flush against them) and 8 pixels before a ledge ends.
#include "game/enemies/EnemyPattern.h"
#include "game/enemies/EnemyWalk.h"

namespace game::enm_snake {

constexpr int32_t kWalkSprite = 163, kFallSprite = 164, kBodySprite = 165, kDeathSound = 121;
constexpr EnemyDeath kDeath = {.body = kBodySprite, .sound = {kDeathSound, kEnemyMove}};

void Walk()
{
    EnemyResumeAnimation();
    EnemyFall(global.grav);
    EnemyTurnAtLedge(8);
    EnemyTurnAtWall();
    self.inWater = place_meeting(self.xx, self.yy, parentWater) ? 1 : 0;
    EnemyLand();
    sprite_index = self.grounded ? kWalkSprite : kFallSprite;
    if (self.xsp != 0) image_xscale = sign(self.xsp);
    if (scrInView(0, 0, 32)) {
        self.xx += self.xsp;
        self.yy += self.ysp;
        x = round(self.xx);
        y = round(self.yy);
    }
}

GAME_EVENT_INHERITED(enmSnake, PreCreate, 0)

GAME_EVENT(enmSnake, Create, 0)
{
    event_inherited();
    self.ehp = 5;
    self.xsp = 0.5;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.money = 6;
    self.imgSp = 0.25;
    image_speed = self.imgSp;
    self.grounded = 1;
    self.active = 1;
}

GAME_EVENT(enmSnake, Step, 0)
{
    if (global.pTimeStop) image_speed = 0;
    else Walk();
    if (EnemyDead()) EnemyDie(kDeath);
}

GAME_EVENT(enmSnake, Step, 2) { scrOutofview(); }

GAME_EVENT(enmSnake, Collision, objPlayer_n) { typStompable(); }

} // namespace game::enm_snake
