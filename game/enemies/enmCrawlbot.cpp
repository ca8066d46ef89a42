// The crawlbot: drops onto a block, then crawls clockwise round the blocks' outline a pixel
// every two steps, its sprite turned along its way; it falls again once no block touches
// it. A time stop freezes its sprite but not its crawl, which it shows when time runs
// again. On top of a surface it is stomped as usual; on a wall or a ceiling only by a
// player dropping onto it, who is hurt all the same.
#include "game/enemies/BlockCrawl.h"
#include "game/enemies/EnemyFrame.h"

namespace game::enm_crawlbot {

constexpr int32_t kBodySprite = 285, kHurtSprite = 287, kDeadSprite = 281, kDeathSound = 6;
constexpr EnemyFrame kFrame = {.stunAlarm = 1};
constexpr EnemyDeath kDeath = {.body = kDeadSprite, .sound = {kDeathSound}};

GAME_EVENT_INHERITED(enmCrawlbot, PreCreate, 0)

GAME_EVENT(enmCrawlbot, Create, 0)
{
    event_inherited();
    self.ehp = 15;
    self.money = 6;
    self.latched = 0;
    self.clockwise = 1;
    CrawlStart();
    self.imgSp = 0.2;
    image_speed = self.imgSp;
    self.grounded = 0;
    self.active = 1;
}

// The crawl hop runs through a time stop.
GAME_EVENT(enmCrawlbot, Alarm, 0)
{
    if (self.latched) CrawlHop(true);
    alarm[0] = self.framespeed;
}

GAME_EVENT(enmCrawlbot, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmCrawlbot, Step, 0)
{
    if (!EnemyFrozen(kFrame)) {
        if (!self.latched) CrawlFall();
        x = round(self.xx);
        y = round(self.yy);
        image_angle = self.movedir;
    }
    EnemyHitBlock(kFrame);
    EnemySpriteSwap(kBodySprite, kHurtSprite);
    if (EnemyDead()) EnemyDie(kDeath);
}

GAME_EVENT(enmCrawlbot, Step, 2) { scrOutofview(); }

GAME_EVENT(enmCrawlbot, Collision, objPlayer_n)
{
    if (image_angle == 0) {
        typStompable();
        return;
    }
    if (y > global.ply && !of.grounded(objPlayer_n) && of.ysp(objPlayer_n) > 0) scrEnemyStomped();
    scrTypicalDamage(1, 3, 2);
}

} // namespace game::enm_crawlbot
