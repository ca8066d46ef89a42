// Air under water: pockets that refill while touched, full-refill bubbles, the small
// bubbles that give 10 and pace the next breath, and the decorative micro bubbles.
#include "GameNames.h"
#include "game/effects/WallEscape.h"

namespace game::air_bubbles {

constexpr int32_t kHardMicroSprite = 723, kPopSprite = 548;
constexpr double kCrowded = 49;

void GiveOxygen(double amount)
{
    global.oxygen += amount;
    if (global.oxygen > 100) global.oxygen = 100;
}

// Offsets from the snapped position, widening to 36, until one is clear of walls; after
// the 33rd failed try the bubble is given up.
void EscapeWall()
{
    if (!FindClearOffset(WallAtAll, 32)) instance_destroy();
    x += self.rx;
    y += self.ry;
}

void DriftAndRise()
{
    image_speed = self.imgSp;
    self.ysp = -self.ascendsp;
    if (global.hardMode) self.ysp = self.ysp / 3;
    if (place_meeting(self.xx + self.xsp, self.yy, parentWall)) self.xsp = -self.xsp * 0.2;
    if (place_meeting(self.xx, self.yy + self.ysp, parentWall)) self.ysp = 0;
    if (!place_meeting(x, y, parentWater)) instance_destroy();
    if (abs(self.xsp) < 0.05) self.xsp = sign(self.xsp) * 0.05;
    self.xx += self.xsp;
    self.yy += self.ysp;
    self.xsp *= 0.97;
    self.ysp *= 0.9;
    x = round(self.xx);
    y = round(self.yy);
    if (abs(self.xsp) < 0.05) self.xsp = 0;
    if (abs(self.ysp) < 0.05) self.ysp = 0;
}

// The less air is left, the sooner the player's next breath comes.
void TakenByPlayer()
{
    gainOxygen(10);
    emitMovingFx(x, y, kPopSprite, 0.2, 0, 0);
    soundPlayOL(308, 85, 0, 1, "waterThings");
    const Value breath = of.breathTimer(objPlayer_n);
    if (global.oxygen > 40) of.alarm(objPlayer_n)[8] = breath;
    else if (global.oxygen > 20) of.alarm(objPlayer_n)[8] = breath / 2;
    else of.alarm(objPlayer_n)[8] = breath / 3;
    instance_destroy();
}

GAME_EVENT_INHERITED(airPocket, PreCreate, 0)

GAME_EVENT(airPocket, Collision, objPlayer_n) { GiveOxygen(3); }

GAME_EVENT_INHERITED(airBubble, PreCreate, 0)

GAME_EVENT(airBubble, Collision, objPlayer_n)
{
    GiveOxygen(100);
    instance_destroy();
}

GAME_EVENT_INHERITED(airBubbleS, PreCreate, 0)

GAME_EVENT(airBubbleS, Create, 0)
{
    self.xsp = random_range(-0.5, 0.5);
    self.obtainable = 0;
    alarm[1] = 10;
    self.ascendsp = random_range(0.2, 0.6);
    if (place_meeting(x, y, parentWall)) EscapeWall();
    self.xx = x;
    self.yy = y;
    self.imgSp = random_range(0.03, 0.05);
    image_speed = self.imgSp;
    image_index = random(7);
}

GAME_EVENT(airBubbleS, Alarm, 1) { self.obtainable = 1; }

// A bubble held by a time stop neither moves nor pops, but can still be taken.
GAME_EVENT(airBubbleS, Step, 0)
{
    if (TimeStopBound()) DriftAndRise();
    else image_speed = 0;
    self.oxygen100 = global.oxygen / 100;
    if (self.oxygen100 > 1) self.oxygen100 = 1;
    if (self.oxygen100 < 0.5) self.oxygen100 = 0.5;
    if (self.obtainable && collision_circle(self.xx, self.yy, 16 * self.oxygen100, objPlayer_n, 0, 0) != noone)
        TakenByPlayer();
}

// Of two bubbles at the same x only the later one moves, to the right.
GAME_EVENT(airBubbleS, Collision, airBubbleS)
{
    if (x != other.x) self.xsp = 0.2 * sign(x - other.x);
    else if (id > other.id) self.xsp = 0.2;
}

GAME_EVENT(airBubbleS, Draw, 0) { draw_self(); }

GAME_EVENT_INHERITED(airBubbleMicro, PreCreate, 0)

GAME_EVENT(airBubbleMicro, Create, 0)
{
    self.xsp = random_range(-0.5, 0.5);
    self.ysp = choose(0, -1, -1, -1, -2, -2);
    self.ascendsp = random_range(0.1, 0.6);
    if (global.hardMode) sprite_index = kHardMicroSprite;
    self.xx = x;
    self.yy = y;
    self.imgSp = random_range(0.01, 0.05);
    image_speed = self.imgSp;
    image_index = random(7);
}

// During a time stop it coasts on its last speeds; crowds thin out by a third a step.
GAME_EVENT(airBubbleMicro, Step, 0)
{
    if (TimeStopBound()) {
        image_speed = self.imgSp;
        self.ysp = -self.ascendsp;
        if (place_meeting(self.xx + self.xsp, self.yy, parentWall)) self.xsp = -self.xsp * 0.5;
        if (!place_meeting(x, y, parentWater)) instance_destroy();
    } else {
        image_speed = 0;
    }
    const Value viewTop = __view_get(1, 0);
    if (y < viewTop - 16) instance_destroy();
    if (abs(self.xsp) < 0.01) self.xsp = 0;
    self.xx += self.xsp;
    self.yy += self.ysp;
    self.xsp *= 0.975;
    self.ysp *= 0.9;
    x = round(self.xx);
    y = round(self.yy);
    if (abs(self.xsp) < 0.01) self.xsp = 0;
    if (abs(self.ysp) < 0.05) self.ysp = 0;
    if (y < viewTop) instance_destroy();
    if (instance_number(airBubbleMicro) >= kCrowded && choose(0, 0, 1) == 1) instance_destroy();
}

GAME_EVENT(airBubbleMicro, Draw, 0) { draw_self(); }

} // namespace game::air_bubbles
