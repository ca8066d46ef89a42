// A cloud of puffs kept as rows of the instance's `fPart` (no instance per puff): each puff
// ages towards `rSize`, drifting, and is emitted again while the owner is `active`, else
// marked spent at `rSize` + 1; drawn as shrinking discs, pass by pass, with the owner's
// core disc where its look has one.
#pragma once

#include "GameNames.h"

namespace game {

// The columns of a puff's row: position, age, velocity and age per step.
enum PuffColumn { kPuffX = 0, kPuffY = 1, kPuffAge = 2, kPuffXsp = 3, kPuffYsp = 4, kPuffAgeStep = 5 };

// Every puff at (x, y), drifting up and right, their ages staggered by half a unit.
inline void PuffCloudStart()
{
    for (self.i = 0; self.i <= self.fPartAmt; self.i += 1) {
        self.fPart(self.i, kPuffX) = x;
        self.fPart(self.i, kPuffY) = y;
        self.fPart(self.i, kPuffAge) = self.i / 2;
        self.fPart(self.i, kPuffXsp) = 0.3;
        self.fPart(self.i, kPuffYsp) = -0.2;
        self.fPart(self.i, kPuffAgeStep) = 0.2;
    }
}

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

// How much of a puff of `rSize` less its age a pass fills: all of it (the rim), two thirds,
// all but its outer pixel, or four fifths. Four fifths is kept in `icr` and drawn whenever
// it is below `rSize`, so a spent puff gets its disc too; the others only for a living puff.
enum class PuffFill : uint8_t { Whole, TwoThirds, LessOne, FourFifths };

inline Value PuffRadius(PuffFill fill, const Value& size)
{
    switch (fill) {
    case PuffFill::TwoThirds: return size / 1.5;
    case PuffFill::LessOne: return size - 1;
    case PuffFill::FourFifths: return size / 1.25;
    case PuffFill::Whole: break;
    }
    return size;
}

// One disc per puff in `colour`, filled as `fill` says.
inline void PuffCloudDrawPass(const Value& colour, PuffFill fill)
{
    for (self.i = 0; self.i <= self.fPartAmt; self.i += 1) {
        self.fpx = round(self.fPart(self.i, kPuffX));
        self.fpy = round(self.fPart(self.i, kPuffY));
        self.fpl = self.fPart(self.i, kPuffAge);
        const Value radius = PuffRadius(fill, self.rSize - self.fpl);
        bool drawn = self.fpl < self.rSize;
        if (fill == PuffFill::FourFifths) {
            self.icr = radius;
            drawn = self.icr < self.rSize;
        }
        if (!drawn) continue;
        draw_set_colour(colour);
        draw_circle(self.fpx, self.fpy, radius, false);
    }
}

// The owner's core while it is active: a disc of `rSize` filled as `fill` says, in whatever
// colour is current.
inline void PuffCloudCore(PuffFill fill)
{
    if (self.active) draw_circle(x, y, PuffRadius(fill, self.rSize), false);
}

} // namespace game
