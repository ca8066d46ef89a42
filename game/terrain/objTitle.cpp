// objTitle, the logo above the well: on the first visit after start it waits for the woken
// player and the camera, animates in with sparkles and releases the surface teleport; on
// later visits it shows finished and releases it after 10 steps.
#include "GameNames.h"

namespace game::obj_title {

constexpr double kTriggerWindow = 4;
constexpr double kRise = 3;

// A sparkle that drifts up from around the logo but is drawn upright; the random draws
// in the order of the effect's arguments.
void Sparkle(double spreadX, double animationLow, double animationHigh, double speedLow, double speedHigh)
{
    const Value dx = random_range(-spreadX, spreadX);
    const Value dy = random_range(-16, 16);
    const Value sprite = choose(654, 655);
    const Value animation = random_range(animationLow, animationHigh);
    const Value speed = speedLow == speedHigh ? Value(speedLow) : random_range(speedLow, speedHigh);
    emitMovingFx(x + dx, y + dy, sprite, animation, 90, speed);
    of.image_angle(self.myFx) = 0;
}

GAME_EVENT_INHERITED(objTitle, PreCreate, 0)

GAME_EVENT(objTitle, Create, 0)
{
    image_speed = 0;
    self.bong = 0;
    if (global.initTimes >= 2) {
        self.bong = 1;
        global.firstBoot = 1;
        image_index = image_number - 1;
        alarm[1] = 10;
    }
}

GAME_EVENT(objTitle, Step, 0)
{
    const Value viewX = __view_get(0, 0);
    const bool napping = instance_exists(objPlayer_n) && bool(of.napping(objPlayer_n));
    if (!napping && x > viewX + 80 - kTriggerWindow && x < viewX + 80 + kTriggerWindow && !global.firstBoot) {
        alarm[2] = 15;
        soundPlay(188, 80, 0, 1);
        global.firstBoot = 1;
    }
    if (global.firstBoot && image_index < image_number - 1 && choose(0, 1) == 1) Sparkle(66, 0.1, 0.5, 0.1, 0.1);
    if (image_index > image_number - 1) {
        image_speed = 0;
        if (!self.bong) {
            alarm[0] = 1;
            self.bong = 1;
        }
    }
    y = ystart - kRise * (image_index / (image_number - 1));
}

GAME_EVENT(objTitle, Alarm, 2) { image_speed = 0.32; }

GAME_EVENT(objTitle, Alarm, 0)
{
    for (int i = 0; i < 20; i++) Sparkle(70, 0.035, 0.2, 0.1, 0.2);
    alarm[1] = 75;
}

GAME_EVENT(objTitle, Alarm, 1) { WITH(objTeleportMain) self.titleOk = 1; }

GAME_EVENT(objTitle, Draw, 0) { draw_self(); }

} // namespace game::obj_title
