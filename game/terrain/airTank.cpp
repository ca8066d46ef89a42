// The air tank: a shootable tank that flashes when hit and, broken, releases air bubbles.
#include "GameNames.h"

namespace game::air_tank {

GAME_EVENT_INHERITED(airTank, PreCreate, 0)

GAME_EVENT(airTank, Create, 0)
{
    event_inherited();
    self.material = "breakable";
    self.breakSound = 171;
    image_speed = 0;
    self.wallHp = 1;
    self.hit = 0;
    self.hitStun = 0;
}

// The alarm pass runs before Step, so the tank breaks in the same step.
GAME_EVENT(airTank, Alarm, 0) { self.wallHp = 0; }

GAME_EVENT(airTank, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(airTank, Step, 0)
{
    if (self.hit) {
        self.hit = 0;
        self.hitStun = 1;
        alarm[1] = 5;
    }
    if (self.wallHp <= 0) {
        soundPlay(self.breakSound, 50, 0, 1);
        scrSmokefx(x, y + 4, 1, 0);
        scrFlashballfx(x, y, 1, 0, 2);
        for (int32_t n = 0; n < 2; n++) instance_create(x, y - 30, breakablesDebris);
        self.bubbleAmt = global.hardMode ? 6 : 3;
        instance_destroy();
        for (int32_t n = 0; n < self.bubbleAmt; n++) instance_create(x, y, airBubbleS);
    }
    image_index = self.hitStun ? 1 : 0;
    alarmStop(0);
}

GAME_EVENT(airTank, Step, 2) { scrOutofview(); }

GAME_EVENT(airTank, Draw, 0) { draw_self(); }

} // namespace game::air_tank
