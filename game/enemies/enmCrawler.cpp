// The crawler: drops onto a block, then crawls a pixel every two steps around its faces,
// wrapping outer corners and turning at inner ones, clockwise or not as drawn at its
// creation; it falls again once no block touches it, and it cannot be stomped.
#include "game/enemies/EnemyPattern.h"

namespace game::enm_crawler {

constexpr int32_t kBodySprite = 278, kHurtSprite = 280, kDeadSprite = 281, kDeathSound = 124;
constexpr EnemyDeath kDeath = {.body = kDeadSprite, .sound = {kDeathSound, kEnemyMove}};

// The four crawling directions, counter-clockwise: the next entry is 90 degrees left.
struct Heading {
    double degrees;
    int dx, dy;
};
constexpr Heading kHeadings[] = {{0, 1, 0}, {90, 0, -1}, {180, -1, 0}, {270, 0, 1}};

int HeadingOf(const Value& movedir)
{
    for (int n = 0; n < 4; n++)
        if (movedir == kHeadings[n].degrees) return n;
    return -1;
}

bool WallAt(const Value& px, const Value& py) { return bool(place_meeting(px, py, parentWall)); }

// Around an outer corner towards the clinging side, or away from a block ahead.
void Turn()
{
    const int n = HeadingOf(self.movedir);
    if (n < 0) return;
    const bool clockwise = bool(self.clockwise);
    const Heading& cling = kHeadings[clockwise ? (n + 3) % 4 : (n + 1) % 4];
    const Heading& away = kHeadings[clockwise ? (n + 1) % 4 : (n + 3) % 4];
    if (!WallAt(self.xx + cling.dx, self.yy + cling.dy)) {
        self.movedir = cling.degrees;
    } else if (WallAt(self.xx + kHeadings[n].dx * self.movesp, self.yy + kHeadings[n].dy * self.movesp)) {
        self.movedir = away.degrees;
    }
}

bool TouchesABlock()
{
    return WallAt(self.xx + 1, self.yy + 1) || WallAt(self.xx - 1, self.yy - 1) || WallAt(self.xx + 1, self.yy - 1) ||
           WallAt(self.xx - 1, self.yy + 1);
}

void Fall()
{
    self.ysp += global.grav;
    self.movedir = self.clockwise ? 0 : 180;
    self.xsp = 0;
    scrCheckCollisionWith(parentWall);
    if (self.ycollision == 1) {
        self.ysp = 0;
        self.latched = 1;
    }
    self.xx += self.xsp;
    self.yy += self.ysp;
}

GAME_EVENT(enmCrawler, PreCreate, 0) { event_inherited(); }

GAME_EVENT(enmCrawler, Create, 0)
{
    event_inherited();
    self.ehp = 3;
    self.xsp = 0;
    self.ysp = 0;
    self.clockwise = choose(1, -1);
    self.movesp = 1;
    self.movedir = 0;
    self.framespeed = 2;
    alarm[0] = self.framespeed;
    self.xsp = lengthdir_x(self.movesp, self.movedir);
    self.ysp = lengthdir_y(self.movesp, self.movedir);
    self.xx = x;
    self.yy = y;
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
    if (self.latched) {
        Turn();
        const int n = HeadingOf(self.movedir);
        if (n >= 0) {
            self.xsp = kHeadings[n].dx * self.movesp;
            self.ysp = kHeadings[n].dy * self.movesp;
        }
        if (!TouchesABlock()) self.latched = 0;
        if (scrInView(0, 0, 0)) {
            self.xx += self.xsp;
            self.yy += self.ysp;
        }
    }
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
        if (!self.latched && scrInView(0, 0, 64)) Fall();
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

GAME_EVENT(enmCrawler, Collision, 4859914a_2f6a_451c_bb16_857a8b1bf8bf) { scrTypicalDamage(1, 3, 2); }

} // namespace game::enm_crawler
