// objInitRm, the start-up room's own object: it counts the splash pages up (the run
// controller draws them), lets the jump button skip them, and then goes to the surface.
#include "GameNames.h"

namespace game::obj_init_rm {

constexpr int32_t kSplashSpeed = 180;
constexpr int32_t kFirstPageSteps = 10;
constexpr int32_t kLongPageSteps = 240;
constexpr int32_t kShortPageSteps = 60;
constexpr int32_t kSplashOver = 7;

GAME_EVENT_INHERITED(objInitRm, PreCreate, 0)

GAME_EVENT(objInitRm, Create, 0)
{
    self.roomDestSet = 0;
    self.splashSpeed = kSplashSpeed;
    if (global.debugMode) {
        global.showSplash = 0;
        room_goto(rmMenu);
    }
}

GAME_EVENT(objInitRm, Alarm, 0)
{
    global.showSplash += 1;
    alarm[0] = self.splashSpeed;
    if (global.showSplash == 4) alarm[0] = kLongPageSteps;
    if (global.showSplash >= 5) alarm[0] = kShortPageSteps;
}

GAME_EVENT(objInitRm, Step, 2)
{
    if (!self.roomDestSet) {
        achievement_login();
        self.roomDest = rmMenu;
        self.roomDestSet = 1;
        if (global.showSplash) alarm[0] = kFirstPageSteps;
        else room_goto(self.roomDest);
    }
    if (global.showSplash) {
        if (global.dUp) {
            global.showSplash += 1;
            alarm[0] = kShortPageSteps;
        }
        if (global.showSplash >= kSplashOver) {
            global.showSplash = 0;
            room_goto(self.roomDest);
        }
    }
}

} // namespace game::obj_init_rm
