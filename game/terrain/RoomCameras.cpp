// objCam_n and camMenu, the cameras a room may place in its layout instead of making
// camMain: the same step, which keeps the player in sight with no shake, lock or limit.
#include "GameNames.h"

namespace game::room_cameras {

constexpr double kStripEdge = 160;
constexpr double kSurfaceHeight = 464;
constexpr double kTopHeight = 160;
constexpr double kLatchRise = 104;
constexpr double kCell = 16;

// The start both share; a room without a player keeps the camera where it was placed.
void StartAt(bool onPlayer, const Value& slowdownX, const Value& free)
{
    self.memorizey = 0;
    self.camSlowdown = 5;
    self.camSlowdownX = slowdownX;
    self.daop = 3;
    self.camPointy = instance_exists(objPlayer_n) ? Value(of.y(objPlayer_n)) : Value(y);
    self.camPointx = 80;
    self.chasePlayer = 1;
    self.freeCam = free;
    if (onPlayer) {
        if (instance_exists(objPlayer_n)) x = of.x(objPlayer_n);
        y = kSurfaceHeight;
    }
    self.xx = x;
    self.yy = y;
}

// The player's height is latched on its first step right of the strip's edge.
void Latch()
{
    if (!self.memorizey) self.memorizey = global.ply;
    self.camPointy = self.memorizey - kLatchRise;
    self.camPointx = 240;
}

void RoomCameraStep()
{
    if (self.freeCam) {
        self.camPointx = global.plx;
        if (global.ply > kSurfaceHeight) self.camPointy = kSurfaceHeight;
        else if (global.ply < kTopHeight) self.camPointy = kTopHeight;
        else self.camPointy = global.ply;
    } else if (global.death) {
        if (global.plx < kStripEdge) {
            if (!self.memorizey) self.memorizey = global.ply;
            self.camPointy = self.memorizey;
            self.camPointx = 80;
        } else {
            Latch();
            self.camSlowdown = 1;
        }
    } else if (global.plx < kStripEdge) {
        self.memorizey = 0;
        self.camPointx = 80;
        if (self.chasePlayer) self.camPointy = global.ply;
        self.camSlowdown = self.xx != 80 ? 1 : 5;
    } else {
        Latch();
        self.camSlowdown = self.xx != 240 ? 1 : 3;
    }

    self.camAcclx = (self.camPointx - self.xx) / self.camSlowdownX;
    if (self.freeCam) self.camAccly = (self.camPointy - self.yy) / self.camSlowdown;
    else self.camAccly = (self.camPointy + kCell * self.daop - self.yy) / self.camSlowdown;
    self.yy += self.camAccly;
    self.xx += self.camAcclx;
    x = round(self.xx);
    y = round(self.yy);
}

GAME_EVENT_INHERITED(objCam_n, PreCreate, 0)

GAME_EVENT(objCam_n, Create, 0)
{
    const bool surface = bool(groundRoom());
    StartAt(surface, surface ? 10 : 1, surface ? 1 : 0);
}

GAME_EVENT(objCam_n, Step, 0) { RoomCameraStep(); }

GAME_EVENT(objCam_n, Draw, 0) {}

GAME_EVENT_INHERITED(camMenu, PreCreate, 0)

GAME_EVENT(camMenu, Create, 0) { StartAt(true, 10, 1); }

GAME_EVENT(camMenu, Step, 0) { RoomCameraStep(); }

GAME_EVENT(camMenu, Draw, 0) {}

} // namespace game::room_cameras
