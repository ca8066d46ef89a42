// The gatherer and its sister the wall lurker, one machine on the crawl round the blocks
// (BlockCrawl.h) whose `movedir` names the side of the block it holds: a first look 16
// pixels round for a block to hold, a pixel every second step round the outline, its sense
// drawn at its creation, the fall once nothing touches it, and the latch on the floor it
// lands on. Below the view it falls at 8 pixels a step and waits 64 pixels down. The lurker
// crawls only in view, and hurts and is stomped; the gatherer only hurts, and leaves an air
// bubble when it dies.
#pragma once

#include "game/enemies/BlockCrawl.h"
#include "game/enemies/EnemyFrame.h"

namespace game {

constexpr EnemyFrame kGathererFrame = {.heldAlarms = 1, .stunAlarm = 1};
constexpr EnemyDeath kGathererDeath = {.body = kDeadSpr, .sound = {6}, .extrasBeforeSound = true};

// How one of the two departs from the other.
struct Gatherer {
    int32_t normal, damaged, dead;
    double money;
    bool lurks; // crawls only in view, is harmful and stompable, and leaves no bubble
};

inline void GathererCreate(const Gatherer& kind)
{
    if (kind.lurks) self.harmful = 1;
    self.normalSpr = kind.normal;
    self.damageSpr = kind.damaged;
    self.deadSpr = kind.dead;
    self.ehp = 1;
    self.clockwise = choose(1, -1);
    CrawlStart();
    self.allSet = 0;
    self.money = kind.money;
    self.imgSp = 0.2 * self.clockwise;
    image_speed = self.imgSp;
    self.grounded = 0;
    self.latched = 1;
    self.active = 1;
}

// The crawl tick, which keeps its rhythm latched or not.
inline void GathererTick(const Gatherer& kind)
{
    if (!kind.lurks || scrInView(0, -16, 16)) {
        if (self.latched) CrawlHop(true, CrawlDir::BlockSide);
    }
    alarm[0] = self.framespeed;
}

// A block covering a point 16 pixels below, right, left or above, in that order: the
// gatherer takes its side and steps 5 pixels towards it.
inline void GathererFirstSearch()
{
    const auto blockAt = [](const Value& px, const Value& py) {
        return collision_point(px, py, parentWall, 0, 0) != noone;
    };
    if (blockAt(self.xx, self.yy + 16)) {
        self.yy += 5;
        self.latched = 1;
    } else if (blockAt(self.xx + 16, self.yy)) {
        self.movedir = 90;
        image_angle = 90;
        self.xx += 5;
        self.latched = 1;
    } else if (blockAt(self.xx - 16, self.yy)) {
        self.movedir = 270;
        image_angle = 270;
        self.xx -= 5;
        self.latched = 1;
    } else if (blockAt(self.xx, self.yy - 16)) {
        self.movedir = 180;
        image_angle = 180;
        self.yy -= 5;
        self.latched = 1;
    }
    self.allSet = 1;
}

// Below the view's bottom edge the fall is 8 pixels a step, and none from 64 pixels below.
inline void GathererFallBelowView()
{
    self.bottomline = __view_get(1, 0) + __view_get(3, 0);
    if (y > self.bottomline) self.ysp = y < self.bottomline + 64 ? 8 : 0;
}

// The hit and the stun's sprite come also in a time stop.
inline void GathererStep(const Gatherer& kind)
{
    if (!EnemyFrozen(kGathererFrame)) {
        if (!self.allSet) GathererFirstSearch();
        if (!self.latched) CrawlFall(CrawlDir::BlockSide, GathererFallBelowView);
        x = round(self.xx);
        y = round(self.yy);
        image_angle = self.movedir;
    }
    EnemyHitBlock(kGathererFrame);
    EnemySpriteSwap(self.normalSpr, self.damageSpr);
    if (EnemyDead()) {
        EnemyDie(kGathererDeath, [&kind] {
            if (!kind.lurks) instance_create(x, y, airBubbleS);
        });
    }
}

} // namespace game
