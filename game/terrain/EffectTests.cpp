// Two objects for trying out effects: a point of rising fire sparks, and a body of fading
// red rings that circles its start point.
#include "GameNames.h"

namespace game::effect_tests {

// firetest emits a spark when its alarm rings outside a time stop. fxtest keeps its particles in
// `fPart`, a row each: position, age, two speeds and ageing rate. Step ages and moves the rows and
// passes spent ones to Reborn, which takes its row from `self.i`, so the loop must count in that
// variable. Draw paints the living rows.
constexpr int32_t kSparkSprite = 709;
constexpr double kRed = 255, kBlack = 0;

void Reborn()
{
    const Value i = self.i;
    self.fPart(i, 2) = 0;
    self.spRand = random_range(0.3, 0.6);
    // Splits `spRand` between the axes: 0.4 divided by 4 gives 0.1 to one side and leaves 0.3 for
    // the climb.
    self.spRandx = self.spRand / random_range(2, 5) * choose(-1, 1);
    self.spRandy = self.spRand - abs(self.spRandx);
    self.posRand = random_range(-2, 2);
    self.fPart(i, 0) = x + self.posRand;
    self.fPart(i, 1) = y + self.posRand;
    self.fPart(i, 3) = self.spRandx;
    self.fPart(i, 4) = -self.spRandy;
    self.fPart(i, 5) = random_range(0.1, 0.2);
}

// Every live particle as a disc of `colour`, its radius the drawn size over `shrink`.
void DrawDiscs(double colour, double shrink)
{
    for (self.i = 0; self.i <= self.fPartAmt; self.i += 1) {
        const Value i = self.i;
        self.fpx = round(self.fPart(i, 0));
        self.fpy = round(self.fPart(i, 1));
        self.fpl = self.fPart(i, 2);
        if (self.fpl < self.rSize) {
            draw_set_colour(colour);
            // At age 4 of 16 the red radius is 12 and the black one 8, which leaves a ring 4 wide.
            draw_circle(self.fpx, self.fpy, (self.rSize - self.fpl) / shrink, false);
        }
    }
}

GAME_EVENT_INHERITED(firetest, PreCreate, 0)

GAME_EVENT(firetest, Create, 0)
{
    self.emitTimer = 3;
    alarm[0] = self.emitTimer;
    self.xx = x;
    self.yy = y;
}

GAME_EVENT(firetest, Alarm, 0)
{
    if (!global.pTimeStop) {
        const Value sparkX = self.xx + random_range(-2, 2);
        const Value sparkY = self.yy + random_range(-2, 2);
        const Value direction = 90 + random_range(-20, 20);
        const Value speed = random_range(0.2, 0.5);
        emitMovingFx(sparkX, sparkY, kSparkSprite, 0.2, direction, speed);
    }
    // Set again even in a time stop, or the sparks would not resume after it.
    alarm[0] = self.emitTimer;
}

GAME_EVENT(firetest, Step, 2) { scrOutofview(); }

GAME_EVENT_INHERITED(fxtest, PreCreate, 0)

GAME_EVENT(fxtest, Create, 0)
{
    self.rSize = 16;
    self.fPartAmt = 64;
    self.active = 1;
    for (self.i = 0; self.i <= self.fPartAmt; self.i += 1) {
        const Value i = self.i;
        self.fPart(i, 0) = x;
        self.fPart(i, 1) = y;
        // Staggered ages: row 8 starts at 4, while rows 32 to 64 start at 16 or more, already
        // spent, and go to Reborn on the first unfrozen step.
        self.fPart(i, 2) = i / 2;
        self.fPart(i, 3) = 0.3;
        self.fPart(i, 4) = -0.2;
        self.fPart(i, 5) = 0.2;
    }
    self.tt = 0;
}

// The particles freeze in a time stop; the body keeps circling.
GAME_EVENT(fxtest, Step, 0)
{
    if (TimeStopBound()) {
        for (self.i = 0; self.i <= self.fPartAmt; self.i += 1) {
            const Value i = self.i;
            if (self.fPart(i, 2) < self.rSize) {
                self.fPart(i, 2) += self.fPart(i, 5);
                self.fPart(i, 0) += self.fPart(i, 3);
                self.fPart(i, 1) += self.fPart(i, 4);
            } else if (self.active) {
                Reborn();
            }
        }
    }
    self.tt += 2;
    self.rr = 4;
    // At 2 degrees a step and radius 8, one circle takes 180 steps.
    x = xstart + lengthdir_x(self.rr * 2, self.tt);
    y = ystart + lengthdir_y(self.rr * 2, self.tt);
}

GAME_EVENT(fxtest, Draw, 0)
{
    draw_set_colour(kRed);
    // All red discs go first, so the black ones also cover the red of overlapping neighbours.
    DrawDiscs(kRed, 1);
    DrawDiscs(kBlack, 1.5);
}

} // namespace game::effect_tests
