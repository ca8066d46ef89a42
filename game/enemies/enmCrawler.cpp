// The crawler: drops onto a block, then crawls a pixel every two steps around its faces,
// wrapping outer corners and turning at inner ones, clockwise or not as drawn at its
// creation; it falls again once no block touches it, and it cannot be stomped.
#include "game/enemies/BlockCrawl.h"
#include "game/enemies/EnemyPattern.h"

namespace game::enm_crawler {

constexpr int32_t kBodySprite = 278, kHurtSprite = 280, kDeadSprite = 281, kDeathSound = 124;
constexpr EnemyDeath kDeath = {.body = kDeadSprite, .sound = {kDeathSound, kEnemyMove}};

GAME_EVENT_INHERITED(enmCrawler, PreCreate, 0)

GAME_EVENT(enmCrawler, Create, 0)
{
    event_inherited();
    self.ehp = 3;
    self.xsp = 0;
    self.ysp = 0;
    self.clockwise = choose(1, -1);
    CrawlStart();
    self.money = 6;
    self.imgSp = 0.1;
    image_speed = self.imgSp;
    self.grounded = 0;
    self.latched = 0;
    self.active = 1;
}

// One crawling move; off screen the crawler turns but does not advance.
GAME_EVENT(enmCrawler, Alarm, 0)
{
    if (self.latched) CrawlHop(bool(scrInView(0, 0, 0)));
    alarm[0] = self.framespeed;
}

GAME_EVENT(enmCrawler, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmCrawler, Step, 0)
{
    if (global.pTimeStop) {
        image_speed = 0;
        alarmStop(1);
    } else {
        EnemyResumeAnimation();
        if (!self.latched && scrInView(0, 0, 64)) CrawlFall();
        x = round(self.xx);
        y = round(self.yy);
        image_angle = self.clockwise ? Value(self.movedir) : self.movedir + 180;
    }
    if (self.hit) {
        self.hit = 0;
        image_index = 0;
        self.hitStun = 1;
        alarm[1] = 5;
    }
    sprite_index = self.hitStun ? kHurtSprite : kBodySprite;
    if (EnemyDead()) EnemyDie(kDeath);
}

GAME_EVENT(enmCrawler, Step, 2) { scrOutofview(); }

GAME_EVENT(enmCrawler, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

} // namespace game::enm_crawler
