// Gems: an amount paid out as large and small gems at the payer, and the gem itself,
// which scatters, falls and bounces, homes in on the player once near (or at once when
// dropped by a stomp), blinks out when left, and is collected on touch.
#include "game/effects/WallEscape.h"
#include "game/items/PickupTiming.h"

namespace game::gems {

constexpr int32_t kGemAttractor = 10;
constexpr int32_t kSmallGemSprite = 133;
constexpr int32_t kLargeGemSprite = 134;
constexpr int32_t kVanishSound = 166;
constexpr double kLargeGem = 10;
constexpr double kSmallGem = 2;
constexpr double kWallBounce = 0.7;
constexpr double kTileDepth = 100;

// A tile on this layer counts as solid even where no wall object stands. tile_layer_find gives an
// id when it finds a tile and -1 when it does not, hence the test above 0.5.
bool Blocked(const Value& px, const Value& py)
{
    return place_meeting(px, py, parentWall) || tile_layer_find(kTileDepth, px, py) > 0.5;
}

// A gem born in a wall tries up to 33 spots around its cell, never below it, and keeps
// the last one tried.
void Unstick()
{
    if (!Blocked(x, y)) return;
    FindClearOffset(Blocked, 64, true);
    x += self.rx;
    y += self.ry;
}

// instance_create runs the gem's Create event before it returns, so these assignments replace the
// defaults set there (amount 2, small, not attracted).
void MakeGem(double amount, bool large)
{
    self.myGem = instance_create(x, y, objCurrency);
    of.getAmount(self.myGem) = amount;
    if (large) of.size(self.myGem) = 1;
    if (self.atrState) of.attracted(self.myGem) = 1;
}

// Floors and ceilings both end here. A gem moving up or at rest just stops, while a falling one
// has an even chance of a small hop at speed -1. Either way it loses 30% of its sideways speed.
void Land()
{
    if (self.ysp <= 0) self.ysp = 0;
    else self.ysp = irandom_range(-1, 0);
    self.xsp *= kWallBounce;
    // Out of sight above the view it lands silently.
    if (self.yy > __view_get(1, 0)) self.mySound = soundPlay(self.bounceSnd, 30, 0, 1);
}

void Fall()
{
    if (image_speed != self.imgSp) image_speed = self.imgSp;
    if (self.ysp < self.umaxgrav) self.ysp += self.ugrav;
    else self.ysp = self.umaxgrav;

    scrCheckCollisionWith(parentThinwall);
    // A thin wall catches the gem only if the gem does not already overlap it. The result has to
    // be read before the wall check below, which reports through the same fields.
    if (self.ycollision == 1 && !place_meeting(self.xx, self.yy, parentThinwall)) Land();
    scrCheckCollisionWith(parentWall);
    if (self.xcollision != 0) self.xsp = -self.xsp * kWallBounce;
    if (self.ycollision != 0) Land();

    // Bounces never wear the drift down to nothing: 0.06 * 0.7 = 0.042 is lifted back to 0.05. A
    // speed of exactly 0 stays 0, as its sign is 0.
    if (abs(self.xsp) < 0.05) self.xsp = sign(self.xsp) * 0.05;
    self.gemdir = point_direction(0, 0, self.xsp, self.ysp);
    // The reach is a square, not a circle. A caught gem starts straight at the player with the
    // turn rate at its cap; Home takes over on the next step.
    if (abs(self.xx - global.plx) < self.atr && abs(self.yy - global.ply) < self.atr && self.suckable == 1) {
        self.attracted = 1;
        self.gemdir = point_direction(self.xx, self.yy, global.plx, global.ply);
        self.gemsp = 4;
        self.rotsp = 32;
    }
    if (position_meeting(x, y, parentWater)) {
        self.xsp *= 0.99;
        self.ysp *= 0.99;
    }
    self.xx += self.xsp;
    self.yy += self.ysp;
}

// A turn towards the player that tightens and speeds up every step.
void Home()
{
    self.pldir = point_direction(self.xx, self.yy, global.plx, global.ply);
    self.dirdif = self.gemdir - self.pldir;
    // Takes the short way round: heading 350 with the player at 10 gives 340, which becomes -20,
    // so the gem turns up through 360 rather than back.
    if (self.dirdif > 180) self.dirdif -= 360;
    else if (self.dirdif < -180) self.dirdif += 360;
    if (self.dirdif > self.rotsp) self.gemdir -= self.rotsp;
    else if (self.dirdif < -self.rotsp) self.gemdir += self.rotsp;
    else self.gemdir = self.pldir;
    self.rotsp += 0.6;
    if (self.rotsp > 32) self.rotsp = 32;
    self.gemsp += 0.125;
    if (self.gemsp > 9) self.gemsp = 9;
    self.xsp = lengthdir_x(self.gemsp, self.gemdir);
    self.ysp = lengthdir_y(self.gemsp, self.gemdir);
    self.xx += self.xsp;
    self.yy += self.ysp;
}

GAME_SCRIPT(scrCurrencySpawn)
{
    self.moniAmount = arg(0);
    self.atrState = 0;
    if (object_get_parent(object_index) == subparentEnemy && self.stomped == 1) self.atrState = 1;
    while (self.moniAmount >= kLargeGem) {
        MakeGem(kLargeGem, true);
        self.moniAmount -= kLargeGem;
    }
    // The remainder is rounded up to whole small gems: 25 pays two large and three small, 26 in
    // all. Zero or less pays nothing.
    while (self.moniAmount > 0) {
        MakeGem(kSmallGem, false);
        self.moniAmount -= kSmallGem;
    }
    return 0;
}

// Nothing calls it: a plain fall and bounce on the solids.
GAME_SCRIPT(scrTypicalItemGravity)
{
    if (self.ysp < self.umaxgrav) self.ysp += self.ugrav;
    else self.ysp = self.umaxgrav;
    scrCheckCollisionWith(sParentSolid);
    if (self.xcollision != 0) self.xsp = -self.xsp * kWallBounce;
    // Unlike Land, this keeps the sideways speed and never hops.
    if (self.ycollision != 0) self.ysp = 0;
    self.xx += self.xsp;
    self.yy += self.ysp;
    return 0;
}

GAME_EVENT_INHERITED(objCurrency, PreCreate, 0)

GAME_EVENT(objCurrency, Create, 0)
{
    self.xsp = random_range(-2, 2);
    self.ysp = random_range(-2, 2);
    if (global.area == 5) self.ysp = -random(3);
    self.getAmount = 2;
    self.size = 0;
    const bool slowWater = bool(global.area == 3) || bool(global.area == 4);
    // In these areas the gem gains 0.00875 a step and levels off near 0.5, against 0.035 and 4
    // elsewhere.
    self.ugrav = slowWater ? 0.035 / 4 : 0.035;
    self.umaxgrav = slowWater ? 0.5 : 4;
    // Kept in a field so that Fall can restore the spin after Step has set image_speed to 0.
    self.imgSp = choose(-0.5, -0.3, 0.3, 0.5);
    self.unobtime = 10;
    self.obtime = 180;
    self.distime = 120;
    self.obtainable = 0;
    self.dissapearing = 0;
    self.dflash = -1;
    self.suckable = 0;
    self.stuckKamo = 0;
    self.allSet = 0;
    alarm[0] = self.unobtime;
    image_speed = self.imgSp;
    // GEM ATTRACTOR doubles both the reach and the wait.
    if (global.ug(kGemAttractor, 1) > 0.5) {
        self.atr = 48;
        alarm[3] = 30;
    } else {
        self.atr = 24;
        alarm[3] = 15;
    }
    self.attracted = 0;
    self.rotsp = 5;
    self.gemsp = 1;
    if (choose(0, 1)) self.gemdir = irandom_range(-60, 10);
    else self.gemdir = irandom_range(170, 240);
    // Must come before xx and yy are copied, since Step rewrites x and y from them and would undo
    // the shift.
    Unstick();
    self.xx = x;
    self.yy = y;
}

GAME_EVENT(objCurrency, Alarm, 0) { PickupBecomesObtainable(); }
GAME_EVENT(objCurrency, Alarm, 1) { PickupStartsVanishing(); }

GAME_EVENT(objCurrency, Alarm, 2)
{
    // A gem already homing outlives its time limit.
    if (self.attracted) return;
    soundPlay(kVanishSound, 30, 0, 1);
    instance_destroy();
}

GAME_EVENT(objCurrency, Alarm, 3) { self.suckable = 1; }

GAME_EVENT(objCurrency, Step, 0)
{
    // Waits for the first step because the payer sets size only after Create has run.
    if (!self.allSet) {
        self.bounceSnd = self.size == 0 ? choose(168, 169, 170) : choose(163, 164);
        self.mySound = self.bounceSnd;
        self.allSet = 1;
    }
    if (!self.attracted) {
        if (place_meeting(x, y, parentWall)) {
            // Three steps in a row inside a wall remove the gem; one free step restarts the count.
            // Homing gems skip this and fly through walls.
            self.stuckKamo += 1;
            if (self.stuckKamo > 2) instance_destroy();
        } else {
            self.stuckKamo = 0;
        }
        if (TimeStopBound()) {
            Fall();
        } else {
            image_speed = 0;
            alarmStop(3);
            self.obtainable = 1;
        }
    } else {
        Home();
    }
    if (self.dissapearing == 1) self.dflash = -self.dflash;
    // The fractions stay in xx and yy; rounding those instead would swallow slow movement.
    x = round(self.xx);
    y = round(self.yy);
}

GAME_EVENT(objCurrency, Collision, objPlayer_n) { scrGainGem(self.getAmount); }

GAME_EVENT(objCurrency, Draw, 0)
{
    sprite_index = self.size == 0 ? kSmallGemSprite : kLargeGemSprite;
    if (mask_index != sprite_index) mask_index = sprite_index;
    // dflash rests at -1, which draws; once vanishing starts it flips sign each step, so the gem
    // shows every other step.
    if (!(self.dflash > 0.5)) drawFx();
}

} // namespace game::gems
