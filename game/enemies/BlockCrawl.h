// The crawl round the outline of the blocks (`parentWall`) that the crawler and the
// crawlbot share: the fall that latches on the floor it lands on, and the hop of a timed
// alarm, which turns round an outer corner towards the clinging side or away from a block
// ahead, takes the velocity of the new heading, lets go once no block touches a diagonal
// neighbour, and moves. `clockwise` picks the clinging side: 90 degrees clockwise of
// `movedir` while it holds, counter-clockwise otherwise.
#pragma once

#include "GameNames.h"

namespace game {

// The four crawling headings, counter-clockwise: the next entry is 90 degrees left.
struct CrawlHeading {
    double degrees;
    int dx, dy;
};
constexpr CrawlHeading kCrawlHeadings[] = {{0, 1, 0}, {90, 0, -1}, {180, -1, 0}, {270, 0, 1}};

// The entry of `movedir`, -1 for a heading that is none of the four.
inline int CrawlHeadingOf(const Value& movedir)
{
    for (int n = 0; n < 4; n++)
        if (movedir == kCrawlHeadings[n].degrees) return n;
    return -1;
}

inline bool CrawlWallAt(const Value& px, const Value& py) { return bool(place_meeting(px, py, parentWall)); }

// A hop of 1 pixel every 2 steps, heading right, and the exact position.
inline void CrawlStart()
{
    self.movesp = 1;
    self.movedir = 0;
    self.framespeed = 2;
    alarm[0] = self.framespeed;
    self.xsp = lengthdir_x(self.movesp, self.movedir);
    self.ysp = lengthdir_y(self.movesp, self.movedir);
    self.xx = x;
    self.yy = y;
}

// Gravity and the fall's wall test; landing latches it, to crawl off along the floor.
inline void CrawlFall()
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

// Around an outer corner towards the clinging side, or away from a block ahead.
inline void CrawlTurn()
{
    const int n = CrawlHeadingOf(self.movedir);
    if (n < 0) return;
    const bool clockwise = bool(self.clockwise);
    const CrawlHeading& cling = kCrawlHeadings[clockwise ? (n + 3) % 4 : (n + 1) % 4];
    const CrawlHeading& away = kCrawlHeadings[clockwise ? (n + 1) % 4 : (n + 3) % 4];
    const CrawlHeading& ahead = kCrawlHeadings[n];
    if (!CrawlWallAt(self.xx + cling.dx, self.yy + cling.dy)) {
        self.movedir = cling.degrees;
    } else if (CrawlWallAt(self.xx + ahead.dx * self.movesp, self.yy + ahead.dy * self.movesp)) {
        self.movedir = away.degrees;
    }
}

inline bool CrawlTouchesABlock()
{
    return CrawlWallAt(self.xx + 1, self.yy + 1) || CrawlWallAt(self.xx - 1, self.yy - 1) ||
           CrawlWallAt(self.xx + 1, self.yy - 1) || CrawlWallAt(self.xx - 1, self.yy + 1);
}

// One hop of a latched crawler, which moves only where `advances` allows; the hop that lets
// go still moves.
inline void CrawlHop(bool advances)
{
    CrawlTurn();
    const int n = CrawlHeadingOf(self.movedir);
    if (n >= 0) {
        self.xsp = kCrawlHeadings[n].dx * self.movesp;
        self.ysp = kCrawlHeadings[n].dy * self.movesp;
    }
    if (!CrawlTouchesABlock()) self.latched = 0;
    if (advances) {
        self.xx += self.xsp;
        self.yy += self.ysp;
    }
}

} // namespace game
