// The bar: stands where it is placed, turned a quarter turn either way, and changes its
// look for good once the player has been straight above it; shot or stomped, it takes 100
// hit points to kill.
#include "game/enemies/EnemyFrame.h"

namespace game::enm_nbar {

constexpr int32_t kBarSprite = 292, kHurtSprite = 293, kBodySprite = 294, kPassedSprite = 295;
constexpr EnemyFrame kFrame = {.stunAlarm = 0};
constexpr EnemyDeath kDeath = {.body = kDeadSpr};

GAME_EVENT_INHERITED(enmNbar, PreCreate, 0)

GAME_EVENT(enmNbar, Create, 0)
{
    event_inherited();
    self.normalSpr = kBarSprite;
    self.stunSpr = kHurtSprite;
    self.deadSpr = kBodySprite;
    image_angle = choose(90, 270);
    self.ehp = 100;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.money = 6;
    self.imgSp = 0.225;
    image_speed = self.imgSp;
}

GAME_EVENT(enmNbar, Alarm, 0) { self.hitStun = 0; }

// Nothing of it moves, so a time stop leaves it be.
GAME_EVENT(enmNbar, Step, 0)
{
    if (global.plx > x - 16 && global.plx < x + 16 && global.ply < y) self.normalSpr = kPassedSprite;
    EnemyHitBlock(kFrame);
    EnemySpriteSwap();
    if (EnemyDead()) EnemyDie(kDeath);
}

GAME_EVENT(enmNbar, Step, 2) { scrOutofview(); }

GAME_EVENT(enmNbar, Collision, objPlayer_n) { typStompable(); }

} // namespace game::enm_nbar
