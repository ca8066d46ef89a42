// A water drop, thrown up by the player entering or leaving water: higher the faster the
// player falls; gone after 120 steps or on touching a solid wall.
#include "GameNames.h"

namespace game::fx_splash {

constexpr int32_t kHardModeSplashSprite = 723;

GAME_EVENT_INHERITED(fxSplash, PreCreate, 0)

GAME_EVENT(fxSplash, Create, 0)
{
    if (global.hardMode) sprite_index = kHardModeSplashSprite;
    const Value playerYsp = of.ysp(objPlayer_n);
    if (playerYsp > 0) {
        self.ysp = random_range(-playerYsp / 1.5, 0);
        const Value amount = random(2);
        self.xsp = amount * choose(1, -1);
    } else {
        self.ysp = random_range(-1, -2);
        const Value amount = random(1);
        self.xsp = amount * choose(1, -1);
    }
    alarm[0] = 120;
    self.ugrav = 0.02;
    image_speed = 0.3;
    image_index = irandom(7);
}

GAME_EVENT(fxSplash, Alarm, 0) { action_kill_object(); }

GAME_EVENT(fxSplash, Step, 0)
{
    self.xsp /= 1.01;
    self.ysp += self.ugrav;
    x += self.xsp;
    y += self.ysp;
}

GAME_EVENT(fxSplash, Collision, subparentShootableWall) { action_kill_object(); }

GAME_EVENT(fxSplash, Collision, subparentSolidWall) { action_kill_object(); }

} // namespace game::fx_splash
