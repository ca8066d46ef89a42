// A cloud of puffs kept as rows of the instance's `fPart` (no instance per puff): each puff
// ages towards `rSize`, drifting, and is emitted again while the owner is `active`, else
// marked spent at `rSize` + 1; drawn as shrinking discs, pass by pass, with the owner's
// core disc after each pass.
#pragma once

#include "GameNames.h"

namespace game {

// The columns of a puff's row: position, age, velocity and age per step.
enum PuffColumn { kPuffX = 0, kPuffY = 1, kPuffAge = 2, kPuffXsp = 3, kPuffYsp = 4, kPuffAgeStep = 5 };

// `emit` re-emits the puff of row `self.i`.
template <typename Emit>
void PuffCloudUpdate(Emit emit)
{
    for (self.i = 0; self.i <= self.fPartAmt; self.i += 1) {
        if (self.fPart(self.i, kPuffAge) < self.rSize) {
            self.fPart(self.i, kPuffAge) += self.fPart(self.i, kPuffAgeStep);
            self.fPart(self.i, kPuffX) += self.fPart(self.i, kPuffXsp);
            self.fPart(self.i, kPuffY) += self.fPart(self.i, kPuffYsp);
        } else if (self.active) {
            emit();
        } else {
            self.fPart(self.i, kPuffAge) = self.rSize + 1;
        }
    }
}

// The living puffs in `colour`, their radius divided by `shrink`, then the core while the
// owner is active, in whatever colour is current.
inline void PuffCloudDrawPass(const Value& colour, double shrink)
{
    for (self.i = 0; self.i <= self.fPartAmt; self.i += 1) {
        self.fpx = round(self.fPart(self.i, kPuffX));
        self.fpy = round(self.fPart(self.i, kPuffY));
        self.fpl = self.fPart(self.i, kPuffAge);
        if (self.fpl < self.rSize) {
            draw_set_colour(colour);
            draw_circle(self.fpx, self.fpy, (self.rSize - self.fpl) / shrink, false);
        }
    }
    if (self.active) draw_circle(x, y, self.rSize / shrink, false);
}

} // namespace game
