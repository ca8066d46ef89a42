// The combo number with its milestone marks, and the combo count with an exclamation
// sign: the combo digit sprite (digits 0-9, marks 11-13), 6-pixel cells.
#include "Digits.h"

namespace game::combo_numbers {

constexpr int32_t kComboDigits = 403;
constexpr int32_t kExclamation = 405;

// Takes (x, y, number), computes adjx by `adjust` and draws the digits from smalx + adjx.
template <typename Adjust>
void DrawComboDigits(Adjust adjust)
{
    self.smalx = arg(0);
    self.smaly = arg(1);
    self.smalnumb = arg(2);
    const Value text = string(self.smalnumb);
    self.stleng = string_length(text);
    self.adjx = adjust();
    self.digits = self.stleng - 1;
    hud::SplitDigits(text, self.stleng);
    for (self.i = 0; self.i <= self.digits; self.i += 1)
        hud::DrawDigit(kComboDigits, self.numb[self.i], 0, self.smalx + 6 * self.i + self.adjx, self.smaly);
}

// Centred on x; the marks above follow global.comboCount, not the number.
GAME_SCRIPT(drawComboNumber)
{
    DrawComboDigits([] { return self.stleng >= 2 ? Value(-3 * (self.stleng - 1)) : Value(0); });
    const Value count = global.comboCount;
    const Value x = self.smalx, y = self.smaly - 6;
    if (count >= global.comboMilestone[2]) {
        draw_sprite(kComboDigits, 11, x - 6, y);
        draw_sprite(kComboDigits, 12, x, y);
        draw_sprite(kComboDigits, 13, x + 6, y);
    } else if (count >= global.comboMilestone[1]) {
        draw_sprite(kComboDigits, 11, x - 3, y);
        draw_sprite(kComboDigits, 12, x + 3, y);
    } else if (count >= global.comboMilestone[0]) {
        draw_sprite(kComboDigits, 11, x, y);
    }
    return 0;
}

GAME_SCRIPT(drawComboExc)
{
    DrawComboDigits([] { return self.smalnumb >= 10 ? Value(-21) : Value(-18); });
    draw_sprite(kExclamation, 0, self.smalx + 6 * self.stleng + self.adjx, self.smaly);
    return 0;
}

} // namespace game::combo_numbers
