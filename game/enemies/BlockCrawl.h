// The crawl round the outline of the blocks (`parentWall`) that the crawler, the crawlbot,
// the gatherer and the wall lurker share: the fall that latches on the floor it lands on,
// and the hop of a timed alarm, which turns round an outer corner towards the clinging side
// or away from a block ahead, takes the velocity of the new heading, lets go once no block
// touches a diagonal neighbour, and moves. `clockwise` picks the clinging side: 90 degrees
// clockwise of the heading while it holds, counter-clockwise otherwise.
#pragma once

#include "GameNames.h"

namespace game {

// The four crawling headings, counter-clockwise: the next entry is 90 degrees left.
struct CrawlHeading {
    double degrees;
    int dx, dy;
};
constexpr CrawlHeading kCrawlHeadings[] = {{0, 1, 0}, {90, 0, -1}, {180, -1, 0}, {270, 0, 1}};

// What `movedir` names: the heading (the crawler, the crawlbot), or the side its block lies
// on, 0 below, 90 right, 180 above, 270 left (the gatherer and the lurker, whose sprite turns
// by it to stand on the block): the heading going clockwise, half a turn from it otherwise.
enum class CrawlDir : uint8_t { Heading, BlockSide };

// The entry of the heading that `movedir` names, -1 for none of the four.
inline int CrawlHeadingOf(CrawlDir dir)
{
    for (int n = 0; n < 4; n++) {
        if (self.movedir != kCrawlHeadings[n].degrees) continue;
        return dir == CrawlDir::Heading || self.clockwise ? n : (n + 2) % 4;
    }
    return -1;
}

inline void CrawlHeadTo(CrawlDir dir, int n)
{
    self.movedir = kCrawlHeadings[dir == CrawlDir::Heading || self.clockwise ? n : (n + 2) % 4].degrees;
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

// Gravity, which `clamp` may then change, and the fall's wall test; landing latches it, to
// crawl off along the floor.
template <typename Clamp>
void CrawlFall(CrawlDir dir, Clamp clamp)
{
    self.ysp += global.grav;
    clamp();
    CrawlHeadTo(dir, self.clockwise ? 0 : 2);
    self.xsp = 0;
    scrCheckCollisionWith(parentWall);
    if (self.ycollision == 1) {
        self.ysp = 0;
        self.latched = 1;
    }
    self.xx += self.xsp;
    self.yy += self.ysp;
}
inline void CrawlFall()
{
    CrawlFall(CrawlDir::Heading, [] {});
}

// Around an outer corner towards the clinging side, or away from a block ahead.
inline void CrawlTurn(CrawlDir dir)
{
    const int n = CrawlHeadingOf(dir);
    if (n < 0) return;
    const bool clockwise = bool(self.clockwise);
    const int cling = clockwise ? (n + 3) % 4 : (n + 1) % 4;
    const int away = clockwise ? (n + 1) % 4 : (n + 3) % 4;
    const CrawlHeading& side = kCrawlHeadings[cling];
    const CrawlHeading& ahead = kCrawlHeadings[n];
    if (!CrawlWallAt(self.xx + side.dx, self.yy + side.dy)) {
        CrawlHeadTo(dir, cling);
    } else if (CrawlWallAt(self.xx + ahead.dx * self.movesp, self.yy + ahead.dy * self.movesp)) {
        CrawlHeadTo(dir, away);
    }
}

inline bool CrawlTouchesABlock()
{
    return CrawlWallAt(self.xx + 1, self.yy + 1) || CrawlWallAt(self.xx - 1, self.yy - 1) ||
           CrawlWallAt(self.xx + 1, self.yy - 1) || CrawlWallAt(self.xx - 1, self.yy + 1);
}

// One hop of a latched crawler, which moves only where `advances` allows; the hop that lets
// go still moves.
inline void CrawlHop(bool advances, CrawlDir dir = CrawlDir::Heading)
{
    CrawlTurn(dir);
    const int n = CrawlHeadingOf(dir);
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
