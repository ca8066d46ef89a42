// The collision movers: one step of the caller's move (xx, yy by xsp, ysp) stopped flush
// against a family of solids, pixel by pixel, with the blocked axes in xcollision and
// ycollision. Sixty-two events call them every step, so the move is read from the caller
// once and walked on locals; what the passes leave on the caller (the position on a
// blocked axis and the work variables) is written as they leave it.
#include "GameNames.h"

namespace game::collision_movers {

struct Move {
    double checkTarget;
    double xx, yy, xsp, ysp;
    double workaroundx, workaroundy;
    double xcollision = 0, ycollision = 0;

    // The caller, placed at the point, overlaps the target.
    bool Probe(double px, double py) const { return bool(place_meeting(px, py, checkTarget)); }
};

// "At least", by the runtime's comparison of reals.
bool AtLeast(double a, double b) { return Value(a) >= b; }

Move SetUp()
{
    Move m{arg(0).Real(), Value(self.xx).Real(), Value(self.yy).Real(), Value(self.xsp).Real(),
           Value(self.ysp).Real()};
    // At least one whole pixel ahead on a moving axis, even below a pixel of speed.
    m.workaroundx = kit::round(m.xx) + kit::sign(m.xsp) * kit::ceil(kit::abs(m.xsp));
    m.workaroundy = kit::round(m.yy) + kit::sign(m.ysp) * kit::ceil(kit::abs(m.ysp));
    self.checkTarget = m.checkTarget;
    self.workaroundx = m.workaroundx;
    self.workaroundy = m.workaroundy;
    return m;
}

// Whole pixel by whole pixel along the speed while the next pixel is free: the pixels
// walked, or none when the walk reaches the size of the speed.
template <class Free>
double Walk(double speed, Free free)
{
    const double step = kit::sign(speed);
    double moveAmount = 0;
    while (free(moveAmount + step)) {
        moveAmount += step;
        if (AtLeast(kit::abs(moveAmount), kit::abs(speed))) {
            moveAmount = 0;
            break;
        }
    }
    self.whileLimit = speed;
    self.moveAmount = moveAmount;
    return moveAmount;
}

// Flush against the obstacle ahead on x, from the rounded position.
void WalkX(Move& m)
{
    m.xx = kit::round(m.xx);
    const double moved = Walk(m.xsp, [&m](double ahead) { return !m.Probe(m.xx + ahead, m.yy); });
    m.xx += moved;
    m.xcollision = kit::sign(m.xsp);
    self.xx = m.xx;
}

void WalkY(Move& m)
{
    m.yy = kit::round(m.yy);
    const double moved = Walk(m.ysp, [&m](double ahead) { return !m.Probe(m.xx, m.yy + ahead); });
    m.yy += moved;
    m.ycollision = kit::sign(m.ysp);
    self.yy = m.yy;
}

// The y pass runs after the x pass, from the xx it left.
void AxisPasses(Move& m)
{
    if (m.Probe(m.workaroundx, m.yy)) WalkX(m);
    if (m.Probe(m.xx, m.workaroundy)) WalkY(m);
}

// Free along each axis alone, but not diagonally.
bool CornerHit(const Move& m)
{
    return m.xcollision == 0 && m.ycollision == 0 && m.Probe(m.workaroundx, m.workaroundy);
}

// The diagonal walk, x before y at each pixel; `alsoWalls` stops it at parentWall too.
// Both axes count as blocked after it.
void CornerPass(Move& m, bool alsoWalls)
{
    const auto blocked = [&m, alsoWalls](double px, double py) {
        return m.Probe(px, py) || (alsoWalls && place_meeting(px, py, parentWall));
    };
    m.yy = kit::round(m.yy);
    m.xx = kit::round(m.xx);
    const double sx = kit::sign(m.xsp), sy = kit::sign(m.ysp);
    double xmoveAmount = 0, ymoveAmount = 0;
    while (true) {
        if (blocked(m.xx + xmoveAmount + sx, m.yy + ymoveAmount)) break;
        xmoveAmount += sx;
        if (blocked(m.xx + xmoveAmount, m.yy + ymoveAmount + sy)) break;
        ymoveAmount += sy;
        if (AtLeast(kit::abs(ymoveAmount), kit::abs(m.ysp))) {
            xmoveAmount = 0;
            ymoveAmount = 0;
            break;
        }
    }
    self.whileLimit = m.ysp;
    self.xmoveAmount = xmoveAmount;
    self.ymoveAmount = ymoveAmount;
    m.yy += ymoveAmount;
    m.xx += xmoveAmount;
    m.ycollision = sy;
    m.xcollision = sx;
    self.yy = m.yy;
    self.xx = m.xx;
}

void Finish(const Move& m)
{
    self.xcollision = m.xcollision;
    self.ycollision = m.ycollision;
}

GAME_SCRIPT(scrCheckCollisionWith)
{
    Move m = SetUp();
    AxisPasses(m);
    if (CornerHit(m)) CornerPass(m, false);
    Finish(m);
    return 0;
}

GAME_SCRIPT(scrPlayerPlatformCollision)
{
    Move m = SetUp();
    AxisPasses(m);
    if (CornerHit(m)) CornerPass(m, true);
    Finish(m);
    return 0;
}

// The older form that nothing calls: its corner pass walks vertically only.
GAME_SCRIPT(script101)
{
    Move m = SetUp();
    AxisPasses(m);
    if (CornerHit(m)) {
        m.xx = kit::round(m.xx);
        self.xx = m.xx;
        WalkY(m);
    }
    Finish(m);
    return 0;
}

} // namespace game::collision_movers
