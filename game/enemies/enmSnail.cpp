// The snail: takes the wall beside it at its first step (or is removed), then crawls a
// tenth of a pixel a step up or down its face, turning where its way is blocked or the
// wall ends; it cannot be stomped, and each hit adds 5 steps to its stun.
#include "game/enemies/EnemyPattern.h"

namespace game::enm_snail {

constexpr int32_t kCrawlSprite = 177, kStunSprite = 178, kBodySprite = 179, kHitSound = 120, kDeathSound = 119;
constexpr EnemyDeath kDeath = {.body = kBodySprite, .sound = {kDeathSound, kEnemyMove}};

bool WallAt(const Value& px, const Value& py) { return bool(place_meeting(px, py, parentWall)); }

// Removed when it starts inside a wall or has none within 8 pixels; the right side wins.
void Attach()
{
    if (WallAt(self.xx, self.yy)) instance_destroy();
    if (WallAt(self.xx + 8, self.yy)) image_xscale = 1;
    else if (WallAt(self.xx - 8, self.yy)) image_xscale = -1;
    else instance_destroy();
    self.allSet = 1;
}

void Crawl()
{
    EnemyResumeAnimation();
    if (self.hit) {
        self.hit = 0;
        EnemySound(kHitSound);
        image_index = 0;
        self.hitStun = 1;
        alarm[2] += 5;
    }
    scrCheckCollisionWith(parentWall);
    const Value beside = collision_point(self.xx + image_xscale * 16, self.yy + sign(self.ysp) * 8, parentWall, false, false);
    if (self.ycollision != 0 || beside == noone) self.ysp = -self.ysp;
    self.yy += self.ysp;
    if (self.ysp != 0) image_yscale = -sign(self.ysp);
    x = round(self.xx);
    y = round(self.yy);
}

GAME_EVENT_INHERITED(enmSnail, PreCreate, 0)

GAME_EVENT(enmSnail, Create, 0)
{
    event_inherited();
    self.ehp = 20;
    self.money = 24;
    self.xx = x;
    self.yy = y;
    self.xsp = 0;
    self.ysp = choose(0.1, -0.1);
    self.allSet = 0;
    self.imgSp = 0.1;
    image_speed = self.imgSp;
}

GAME_EVENT(enmSnail, Alarm, 2) { self.hitStun = 0; }

GAME_EVENT(enmSnail, Step, 0)
{
    if (!self.allSet) Attach();
    if (global.pTimeStop) {
        image_speed = 0;
        if (alarm[2] > 0) alarm[2] += 1;
    } else {
        Crawl();
    }
    if (EnemyDead()) EnemyDie(kDeath);
    sprite_index = self.hitStun ? kStunSprite : kCrawlSprite;
}

GAME_EVENT(enmSnail, Step, 2) { scrOutofview(); }

GAME_EVENT(enmSnail, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

} // namespace game::enm_snail
