// The water test: whether the player is in water, and the splash, sounds, breath cycle
// and fall cap of going in and coming out.
#include "GameNames.h"

namespace game::water_test {

constexpr int32_t kDroplets = 24;
constexpr int32_t kEnterSound = 307;
constexpr int32_t kLeaveSound = 1;

// A droplet within two whole pixels of xx, at height py.
Value Droplet(const Value& py)
{
    const Value d = choose(-2, -1, 0, 1, 2);
    return instance_create(self.xx + d, py, fxSplash);
}

GAME_SCRIPT(scrCheckInWater)
{
    if (place_meeting(self.xx, self.yy, parentWater)) {
        if (global.gInWater) return 0;
        WITH(objControlerN) alarm[2] = 90;
        self.breath = -15;
        alarm[8] = 1;
        self.inWater = 1;
        global.gInWater = 1;
        // The whole pixels up to the surface: the droplets rise from there.
        self.sp = 0;
        while (place_meeting(self.xx, self.yy - self.sp, parentWater)) self.sp += 1;
        // The droplets take their speed from the fall, so they come before the cap.
        for (int32_t n = 0; n < kDroplets; n++) Droplet(self.yy - self.sp);
        soundPlayOL(kEnterSound, 85, 0, 1, "waterThings");
        if (self.ysp > 0.5) self.ysp = 0.5;
        return 0;
    }
    if (global.gInWater) {
        for (int32_t n = 0; n < kDroplets; n++) {
            const Value drop = Droplet(self.yy);
            of.ysp(drop) = random(3);
        }
        if (!global.death) soundPlayOL(kLeaveSound, 85, 0, 1, "waterThings");
        self.inWater = 0;
        global.gInWater = 0;
        self.wet = 0;
        alarm[4] = 1;
    }
    global.gInWater = 0;
    return 0;
}

} // namespace game::water_test
