// The way out of a wall that bodies, gems, pickups and bubbles share: snapped to the grid,
// a random offset (in `rx`, `ry`) that widens by 4 with each try that still lands blocked.
#pragma once

#include "GameNames.h"

namespace game {

// True once an offset is clear; false after the 33rd blocked try, the last offset kept.
// `upOnly` draws no offset below the start; the widening stops past `widest`.
template <class Blocked>
bool FindClearOffset(Blocked blocked, double widest, bool upOnly = false)
{
    move_snap(16, 16);
    self.wl = 0;
    self.rr = 4;
    while (true) {
        self.rx = irandom_range(-self.rr, self.rr);
        self.ry = irandom_range(-self.rr, upOnly ? Value(0) : Value(self.rr));
        if (!blocked(x + self.rx, y + self.ry)) return true;
        if (self.rr <= widest) self.rr += 4;
        self.wl += 1;
        if (self.wl > 32) return false;
    }
}

inline bool WallAtAll(const Value& px, const Value& py) { return bool(place_meeting(px, py, parentWall)); }

} // namespace game
