// The collision movers: one step of the caller's move (xx, yy by xsp, ysp) stopped flush
// against a family of solids, pixel by pixel, with the blocked axes in xcollision and
// ycollision.
#include "GameNames.h"

namespace game {

namespace {

// The probe: the caller, placed at the point, overlaps the target.
bool Probe(const Value& px, const Value& py) { return bool(place_meeting(px, py, self.checkTarget)); }

void SetUp()
{
    self.checkTarget = arg(0);
    // At least one whole pixel ahead on a moving axis, even below a pixel of speed.
    self.workaroundx = round(self.xx) + sign(self.xsp) * ceil(abs(self.xsp));
    self.workaroundy = round(self.yy) + sign(self.ysp) * ceil(abs(self.ysp));
    self.xcollision = 0;
    self.ycollision = 0;
}

// Flush against the obstacle on one axis: the rounded position moved by the free whole
// pixels ahead, or not moved at all when the walk reaches the size of the speed.
void WalkX()
{
    self.xx = round(self.xx);
    self.whileLimit = self.xsp;
    self.moveAmount = 0;
    while (!Probe(self.xx + self.moveAmount + sign(self.xsp), self.yy)) {
        self.moveAmount += sign(self.xsp);
        if (abs(self.moveAmount) >= abs(self.whileLimit)) {
            self.moveAmount = 0;
            break;
        }
    }
    self.xx += self.moveAmount;
    self.xcollision = sign(self.xsp);
}

void WalkY()
{
    self.yy = round(self.yy);
    self.whileLimit = self.ysp;
    self.moveAmount = 0;
    while (!Probe(self.xx, self.yy + self.moveAmount + sign(self.ysp))) {
        self.moveAmount += sign(self.ysp);
        if (abs(self.moveAmount) >= abs(self.whileLimit)) {
            self.moveAmount = 0;
            break;
        }
    }
    self.yy += self.moveAmount;
    self.ycollision = sign(self.ysp);
}

// Free along each axis alone, but not diagonally.
bool CornerHit()
{
    return self.xcollision == 0 && self.ycollision == 0 && Probe(self.workaroundx, self.workaroundy);
}

// The diagonal walk, x before y at each pixel; `alsoWalls` stops it at parentWall too.
void CornerPass(bool alsoWalls)
{
    if (!CornerHit()) return;
    const auto blocked = [alsoWalls](const Value& px, const Value& py) {
        return Probe(px, py) || (alsoWalls && place_meeting(px, py, parentWall));
    };
    self.yy = round(self.yy);
    self.xx = round(self.xx);
    self.whileLimit = self.ysp;
    self.xmoveAmount = 0;
    self.ymoveAmount = 0;
    while (true) {
        if (blocked(self.xx + self.xmoveAmount + sign(self.xsp), self.yy + self.ymoveAmount)) break;
        self.xmoveAmount += sign(self.xsp);
        if (blocked(self.xx + self.xmoveAmount, self.yy + self.ymoveAmount + sign(self.ysp))) break;
        self.ymoveAmount += sign(self.ysp);
        if (abs(self.ymoveAmount) >= abs(self.whileLimit)) {
            self.xmoveAmount = 0;
            self.ymoveAmount = 0;
            break;
        }
    }
    self.yy += self.ymoveAmount;
    self.xx += self.xmoveAmount;
    self.ycollision = sign(self.ysp);
    self.xcollision = sign(self.xsp);
}

} // namespace

GAME_SCRIPT(scrCheckCollisionWith)
{
    SetUp();
    if (Probe(self.workaroundx, self.yy)) WalkX();
    // After the x pass, from the xx it left.
    if (Probe(self.xx, self.workaroundy)) WalkY();
    CornerPass(false);
    return 0;
}

GAME_SCRIPT(scrPlayerPlatformCollision)
{
    SetUp();
    if (Probe(self.workaroundx, self.yy)) WalkX();
    if (Probe(self.xx, self.workaroundy)) WalkY();
    CornerPass(true);
    return 0;
}

// The older form: its corner pass walks vertically only.
GAME_SCRIPT(script101)
{
    SetUp();
    if (Probe(self.workaroundx, self.yy)) WalkX();
    if (Probe(self.xx, self.workaroundy)) WalkY();
    if (!CornerHit()) return 0;
    self.xx = round(self.xx);
    WalkY();
    return 0;
}

} // namespace game
