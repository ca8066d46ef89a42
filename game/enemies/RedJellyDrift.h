// The red jellies' drift (the red jelly and the neon red jelly): the speeds of the last
// stroke ebbing step by step, inside the well between x 160 and 320; outside it the jelly
// is pushed back in at its stroke's strength, held on frame 0 so that it never strokes
// there.
#pragma once

#include "GameNames.h"

namespace game {

inline void RedJellyBand()
{
    if (x < 160) {
        self.xsp = self.movesp;
        image_index = 0;
    } else if (x > 320) {
        self.xsp = -self.movesp;
        image_index = 0;
    }
}

// The ebb of each speed by its factor, and the move.
inline void RedJellyGlide(const Value& xEbb, const Value& yEbb)
{
    self.xsp = self.xsp * xEbb;
    self.ysp = self.ysp * yEbb;
    self.xx += self.xsp;
    self.yy += self.ysp;
    x = round(self.xx);
    y = round(self.yy);
}

} // namespace game
