// The rat: the walker template at 0.8 a pixel a step; it runs off ledges until it stands
// outside the band between the view's top and the player, then patrols its platform for
// good; a stun stops its walk but not its fall.
#include "game/enemies/EnemyFrame.h"
#include "game/enemies/EnemyWalk.h"

namespace game::enm_rat {

constexpr int32_t kWalkSprite = 189, kStunSprite = 190, kBodySprite = 191;
constexpr EnemyFrame kFrame = {.stunAlarm = 1};
constexpr EnemyDeath kDeath = {.body = kBodySprite, .sound = {6}};
constexpr EnemyWalker kWalker = {.facing = -1, .wakes = false, .walks = true};

GAME_EVENT_INHERITED(enmRat, PreCreate, 0)

GAME_EVENT(enmRat, Create, 0)
{
    event_inherited();
    EnemyWalkerStart(15, 0.8, 6, 0.3);
    self.active = 1;
}

GAME_EVENT(enmRat, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmRat, Step, 0)
{
    if (!EnemyFrozen(kFrame)) EnemyWalk(kWalker);
    EnemyHitBlock(kFrame);
    EnemySpriteSwap(kWalkSprite, kStunSprite);
    if (EnemyDead()) EnemyDie(kDeath);
}

GAME_EVENT(enmRat, Step, 2) { scrOutofview(); }

GAME_EVENT(enmRat, Collision, objPlayer_n) { EnemyFallingStomp(y); }

} // namespace game::enm_rat
