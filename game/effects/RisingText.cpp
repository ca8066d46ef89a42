// What the rising notices share: their start, their rise with its blink, and where and how
// their text is drawn so that it stays inside the view.
#include "RisingText.h"

namespace game {

void RisingNotice_Create(double rise, int32_t life, int32_t blinkAt)
{
    self.ysp = rise;
    self.decreaseBy = 0.85;
    alarm[0] = life;
    alarm[1] = blinkAt;
    self.flashing = 0;
    self.drawing = 1;
}

void RisingText_Step()
{
    y += self.ysp;
    self.ysp *= self.decreaseBy;
    if (self.flashing) self.drawing = -self.drawing;
}

void RisingText_Place()
{
    self.stWidth = string_width(string_hash_to_newline(self.text));
    self.xxx = x;
    self.overXview = (x + self.stWidth / 2) - (__view_get(0, 0) + __view_get(2, 0));
    self.underXview = (x - self.stWidth / 2) - __view_get(0, 0);
    if (self.overXview > -10) self.xxx = x - self.overXview - 10;
    else if (self.underXview < 10) self.xxx = x - self.underXview + 10;
}

void RisingText_Draw(const kit::Script& style)
{
    RisingText_Place();
    draw_set_halign(fa_center);
    if (self.drawing) style(self.xxx, y, self.text);
    draw_set_halign(fa_left);
}

} // namespace game
