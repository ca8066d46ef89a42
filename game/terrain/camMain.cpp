// camMain, the camera of every room with a player: it picks a target from the player, the
// side room it is held in, a focus point, the level's lower limit and the ending pan, eases
// towards it and shakes; view 0 follows it. scrSpawnCamera makes it.
#include "GameNames.h"

namespace game::cam_main {

constexpr double kStripEdge = 160;   // the well strip lies between 160 and room_width - 160
constexpr double kSideCentre = 80;   // a side room's resting point from the room's edge
constexpr double kLookAhead = 16;
constexpr double kTopLimit = 142;
constexpr double kEndingRise = -200;
constexpr double kRestingOffset = 24;

// `point` limited to `low` .. roomw - low, in the game's two-branch form.
Value Limited(const Value& point, double low, double high)
{
    if (point < low) return low;
    if (point > self.roomw - high) return self.roomw - low;
    return point;
}

void TargetFromPlayer()
{
    if (self.freeCam) {
        self.camPointx = Limited(global.plx + global.plxDir * self.xAhead, kSideCentre, kSideCentre);
        if (self.chasePlayer) self.camPointy = global.ply + self.daop;
        self.camSlowdown = 5;
        self.camSlowdownX = 10;
        return;
    }
    if (global.plx > kStripEdge && global.plx < self.roomw - kStripEdge) {
        self.camPointx = Limited(global.plx + global.plxDir * self.xAhead, 240, kStripEdge + kSideCentre);
        if (self.chasePlayer) self.camPointy = global.ply + self.daop;
        if (self.xx > kStripEdge && self.xx < self.roomw - kStripEdge) {
            self.camSlowdown = 5;
            self.camSlowdownX = 10;
        } else {
            // Still over a side room: catch up in one step.
            self.camSlowdown = 1;
            self.camSlowdownX = 1;
        }
        return;
    }
    self.camSlowdownX = 1;
    if (global.plx < kStripEdge) self.camPointx = kSideCentre;
    else if (global.plx > self.roomw - kStripEdge) self.camPointx = self.roomw - kSideCentre;
}

void LookAheadSwitch()
{
    if (self.centered && self.xAhead != 0) self.xAhead = 0;
    else if (!self.centered && self.xAhead == 0) self.xAhead = kLookAhead;
    // With no player there is no sideways move to wait for.
    if (self.centered && instance_exists(objPlayer_n) && of.xsp(objPlayer_n) != 0) {
        self.centered = 0;
        self.xAhead = kLookAhead;
    }
}

// Out of every side room while held in one: straight back onto the player.
void SideRelease()
{
    if (!self.sideLocked || place_meeting(x, y, sideCamLocker)) return;
    self.camPointy = global.ply + self.daop;
    self.yy = self.camPointy;
    y = self.camPointy;
    self.camSlowdown = 1;
    self.camPointx = Limited(global.plx + global.plxDir * kLookAhead, 240, kStripEdge + kSideCentre);
    self.xx = self.camPointx;
    x = self.camPointx;
    self.camSlowdownX = 1;
    self.sideLocked = 0;
}

void EndingPan()
{
    if (self.endingCamera == 1) {
        if (self.daop > kEndingRise) {
            self.daop -= 0.5;
        } else if (!self.creditSpawn) {
            global.noControl = 1;
            self.creditSpawn = 1;
            of.xx(objPlayer_n) = 240;
        }
    } else if (self.endingCamera == 2) {
        if (self.daop < kRestingOffset) {
            self.daop += 0.5 * (60 * delta_time / 1000000);
        } else {
            self.daop = kRestingOffset;
            self.endingCamera = 3;
            global.noControl = 0;
        }
    }
}

GAME_SCRIPT(scrSpawnCamera)
{
    self.myCam = instance_create(x, y, camMain);
    if (groundRoom()) of.freeCam(self.myCam) = 1;
    else if (room == rmDebug || room == rmBossFrog) of.freeCam(self.myCam) = 1;
    return 0;
}

GAME_EVENT_INHERITED(camMain, PreCreate, 0)

GAME_EVENT(camMain, Create, 0)
{
    self.roomw = room_width;
    // Made without a player (a room's layout), the camera starts where it stands.
    if (instance_exists(objPlayer_n)) {
        self.camPointx = of.x(objPlayer_n);
        self.camPointy = of.y(objPlayer_n);
    } else {
        self.camPointx = x;
        self.camPointy = y;
    }
    self.camSlowdownX = 1;
    self.camSlowdown = 5;
    self.xAhead = kLookAhead;
    self.centered = 1;
    self.daop = groundRoom() ? -32 : kRestingOffset;
    self.chasePlayer = 1;
    self.freeCam = 0;
    self.sideLocked = 0;
    self.roomEnd = -1;
    self.camShake = 0;
    self.camShakeAmt = 0;
    self.endingCamera = 0;
    self.creditSpawn = 0;
    x = self.camPointx;
    y = self.camPointy;
    self.xx = x;
    self.yy = y;
}

GAME_EVENT(camMain, Step, 0)
{
    if (!global.death) TargetFromPlayer();
    LookAheadSwitch();
    SideRelease();
    if (global.pCamFocus) {
        self.camPointy = of.pointery(global.pCamFocus);
        self.camPointx = of.pointerx(global.pCamFocus);
        self.camSlowdownX = 15;
    }
    if (self.roomEnd && self.camPointy > self.roomEnd) {
        self.camPointy = self.roomEnd;
        if (self.yy > self.roomEnd) self.yy = self.roomEnd;
    }
    EndingPan();

    self.camAcclx = (self.camPointx - self.xx) / self.camSlowdownX;
    self.camAccly = (self.camPointy - self.yy) / self.camSlowdown;
    self.yy += self.camAccly;
    self.xx += self.camAcclx;
    if (self.yy < kTopLimit) self.yy = kTopLimit;

    self.xxFinal = self.xx;
    self.yyFinal = self.yy;
    if (self.camShake) {
        // The bounds are cut toward zero by the builtin; the vertical shake is twice the
        // horizontal one.
        const Value amount = self.camShakeAmt;
        const Value dx = irandom_range(-amount / 2, amount / 2);
        self.xxFinal = self.xx + dx;
        const Value dy = irandom_range(-amount, amount);
        self.yyFinal = self.yy + dy;
    }
    if (!global.ending) {
        x = round(self.xxFinal);
        y = round(self.yyFinal);
    }
}

GAME_EVENT(camMain, Alarm, 0)
{
    self.camShake = 0;
    self.camShakeAmt = 0;
}

// The side-room marker holds the camera at its height.
GAME_EVENT(camMain, Collision, sideCamLocker)
{
    if (self.camPointy != other.y) {
        self.camPointy = other.y;
        if (!self.sideLocked) {
            self.yy = other.y;
            y = other.y;
            self.sideLocked = 1;
        }
    }
    global.easter = 0;
    global.achNoSideroom = 0;
}

} // namespace game::cam_main
