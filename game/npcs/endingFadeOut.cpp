// The ending's fade-out: the view darkens frame by frame, then after a wait the closing
// line shows for a while, and after a pause the end menu comes; the faded view stays
// under it until the room ends.
#include "GameNames.h"

namespace game::ending_fade_out {

constexpr int32_t kFadeSprite = 732;

GAME_EVENT_INHERITED(endingFadeOut, PreCreate, 0)

GAME_EVENT(endingFadeOut, Create, 0)
{
    self.fadeFrame = 11;
    self.fadeTimer = 10;
    alarm[0] = self.fadeTimer;
    self.showThanks = 0;
}

GAME_EVENT(endingFadeOut, Alarm, 0)
{
    if (self.fadeFrame >= 1) {
        self.fadeFrame -= 1;
        alarm[0] = self.fadeTimer;
    } else {
        alarm[1] = 120;
    }
}

// The closing line's phases: before, shown, after; then the menu.
GAME_EVENT(endingFadeOut, Alarm, 1)
{
    if (self.showThanks == 2) {
        instance_create(0, 0, EndMenu);
    } else {
        self.showThanks += 1;
        alarm[1] = 180;
    }
}

GAME_EVENT(endingFadeOut, Draw, 0)
{
    self.vx = __view_get(0, 0);
    self.vy = __view_get(1, 0);
    draw_sprite_tiled(kFadeSprite, self.fadeFrame, self.vx, self.vy);
    if (self.showThanks == 1) {
        draw_set_halign(fa_center);
        scrDrawBorderTextBlack(self.vx + 80, self.vy + 144, "THANK YOU FOR# PLAYING!");
    }
}

} // namespace game::ending_fade_out
