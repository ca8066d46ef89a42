// boxFlash, the flash of the final boss's death: a red bar with a white core opens from a
// line while the screen shakes, holds, then narrows away; fully open, it switches the wall
// sheet of everything built afterwards to the first glitch sheet. It stays fixed on screen.
#include "GameNames.h"

namespace game::box_flash {

constexpr double kOpen = 800;
constexpr double kFirstGlitchSheet = 51;

void PinToView()
{
    x = __view_get(0, 0) + 80;
    y = __view_get(1, 0) + self.myy;
}

GAME_EVENT_INHERITED(boxFlash, PreCreate, 0)

GAME_EVENT(boxFlash, Create, 0)
{
    self.myy = ystart - __view_get(1, 0);
    self.xsize = 90;
    self.ysize = 0;
    self.yssp = 0.01;
    self.phase = 0;
    PinToView();
    alarm[1] = 3;
}

GAME_EVENT(boxFlash, Step, 0)
{
    if (self.phase == 0) {
        self.ysize += self.yssp;
        scrSShake(1, 2);
        of.camShakeAmt(camMain) = 1;
        self.yssp *= 1.5;
        if (self.ysize > kOpen) {
            self.phase = 1;
            alarm[0] = 138;
            global.wallTile = kFirstGlitchSheet;
        }
    }
    if (self.phase == 2) {
        self.xsize *= 0.925;
        if (self.xsize < 0.2) instance_destroy();
    }
}

GAME_EVENT(boxFlash, Draw, 0)
{
    PinToView();
    draw_set_colour(255);
    draw_rectangle(x - self.xsize, y - self.ysize, x + self.xsize, y + self.ysize, false);
    draw_set_colour(16777215);
    draw_rectangle(x - self.xsize * 0.5, y - self.ysize * 0.5, x + self.xsize * 0.5, y + self.ysize * 0.5, false);
}

GAME_EVENT(boxFlash, Alarm, 0) { self.phase = 2; }

GAME_EVENT(boxFlash, Alarm, 1) { soundPlayOL(356, 100, 0, 1, "boss"); }

} // namespace game::box_flash
