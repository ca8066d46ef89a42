// The player's wall collision for the coming move: snapped to platforms and walls, the
// blocked speed stopped, the ground found or left, a box above broken, a one-pixel
// overlap lifted, and on touching down the combo ended and the gun-boots recharged. Two
// older forms that no code calls stay beside it.
#include "GameNames.h"

namespace game::wall_collision {

// Something of the family one pixel below the player.
bool TouchingBelow(const Value& family) { return bool(place_meeting(self.xx, self.yy + 1, family)); }

// A horizontal hit stops the speed; it counts as pushing only towards the held side.
void HorizontalResult()
{
    if (self.xcollision != 0) {
        self.xsp = 0;
        if ((self.xcollision == 1 && global.dRight) || (self.xcollision == -1 && global.dLeft))
            self.wallColliding = 1;
    } else {
        self.wallColliding = 0;
    }
}

// Sunk one pixel into a wall: lifted out; deeper overlaps stay.
void LiftOutOfWall()
{
    if (place_meeting(self.xx, self.yy, parentWall) && !place_meeting(self.xx, self.yy - 1, parentWall))
        self.yy -= 1;
}

// The older forms: no touching-below tests, no box, no combo end, no extra gravity step.
void OlderWallCollision(bool lift)
{
    if (!self.hardLand && !self.hardLandJump) {
        if (self.ysp > 0) self.hardLand = 1;
    } else if (self.hardLand && self.ysp < self.hardLandSp) {
        self.hardLand = 0;
    }
    if (self.grounded) self.ysp = 0;
    scrCheckCollisionWith(parentThinwall);
    if (self.ycollision == 1 && !place_meeting(self.xx, self.yy, parentThinwall)) {
        self.grounded = 1;
        self.ysp = 0;
    }
    scrCheckCollisionWith(parentWall);
    HorizontalResult();
    if (self.ycollision != 0) {
        self.ysp = 0;
        if (self.ycollision == 1) self.grounded = 1;
    }
    if (self.grounded) {
        if (self.airstatus) scrRecharge(global.rechargeAmount);
        if (lift) LiftOutOfWall();
    }
    if (!TouchingBelow(sParentSolid)) self.grounded = 0;
}

GAME_SCRIPT(scrWallCol)
{
    // Set while falling slower than hardLandSp and clear of a hop, it toggles every step.
    if (!self.hardLand && !self.hardLandJump) self.hardLand = 1;
    else if (self.hardLand && self.ysp < self.hardLandSp) self.hardLand = 0;
    // Standing: the gravity step just added is taken back.
    if (self.grounded) self.ysp = 0;

    // Platforms carry the player only when it falls onto their top.
    scrPlayerPlatformCollision(parentThinwall);
    if (self.ycollision == 1 && !place_meeting(self.xx, self.yy, parentThinwall) && TouchingBelow(parentThinwall)) {
        self.grounded = 1;
        self.ysp = 0;
    }

    scrCheckCollisionWith(parentWall);
    HorizontalResult();
    if (self.ycollision == 1) {
        if (TouchingBelow(parentWall)) {
            self.grounded = 1;
            self.ysp = 0;
        }
    } else if (self.ycollision == -1) {
        self.ysp = 0;
        self.boxAbove = instance_place(self.xx, self.yy - 16, objBox_n);
        if (self.boxAbove) {
            of.wallHp(self.boxAbove) = 0;
            self.ysp = 1;
        }
    }

    if (self.grounded) {
        // Touching down; a landing into a wall spares the combo for one step.
        if (self.airstatus) {
            if (!global.pTimeStop && self.xcollision == 0) comboDone();
            scrRecharge(global.rechargeAmount);
        }
        LiftOutOfWall();
    }

    // Walking off a ledge: the first airborne step falls by the base gravity.
    if (!TouchingBelow(sParentSolid) && self.grounded == 1) {
        self.grounded = 0;
        self.ysp += global.grav;
    }
    return 0;
}

GAME_SCRIPT(script83)
{
    OlderWallCollision(false);
    return 0;
}

GAME_SCRIPT(script109_backup_0406)
{
    OlderWallCollision(true);
    return 0;
}

} // namespace game::wall_collision
