// Small numbers and the run timer: the small digit sprite (digits 0-9, frame 10 the
// area-level mark, frame 11 the timer's mark), 6-pixel cells.
#include "Digits.h"

namespace game::small_numbers {

constexpr int32_t kSmallDigits = 402;
constexpr int32_t kAreaMark = 10;
constexpr int32_t kTimerMark = 11;
// Two cells hold the minutes: the timer stops counting them at 99.
constexpr int32_t kMinutesShown = 99;

// One two-digit field of the timer, its units cell at smalx, a leading zero below 10.
void DrawTimerField(const Value& field)
{
    self.smalnumb = field;
    self.stleng = string_length(string(field));
    self.digits = 1;
    self.numb[0] = 0;
    self.numb[1] = 0;
    if (field < 10) {
        self.numb[1] = field;
    } else {
        const Value text = string(field);
        for (self.i = 0; self.i < self.stleng; self.i += 1) self.numb[1 - self.i] = real(string_char_at(text, self.stleng - self.i));
    }
    for (self.i = 0; self.i <= 1; self.i += 1) {
        self.drawx = self.smalx - 6 * self.digits + 6 * self.i;
        draw_sprite(kSmallDigits, self.numb[self.i], self.drawx, self.smaly);
    }
}

void DrawTimerMark()
{
    self.smalx -= 18;
    draw_sprite(kSmallDigits, kTimerMark, self.smalx + 6, self.smaly);
}

GAME_SCRIPT(smallNumber)
{
    self.smalx = arg(0);
    self.smaly = arg(1);
    self.smalnumb = arg(2);
    const Value text = string(self.smalnumb);
    self.stleng = string_length(text);
    self.digits = self.stleng - 1;
    hud::SplitDigits(text, self.stleng);
    for (self.i = 0; self.i <= self.digits; self.i += 1)
        hud::DrawDigit(kSmallDigits, self.numb[self.i], 0, self.smalx + 6 * self.i, self.smaly);
    return 0;
}

GAME_SCRIPT(smallNumberArea)
{
    draw_sprite(kSmallDigits, global.area, arg(0), arg(1));
    draw_sprite(kSmallDigits, kAreaMark, arg(0) + 7, arg(1));
    draw_sprite(kSmallDigits, global.level, arg(0) + 12, arg(1));
    return 0;
}

// The run time as minutes, seconds and hundredths, right-aligned on its last cell at x.
// The hundredths come from the fraction after the division, as the timer always showed
// them (frame 69 reads 14).
GAME_SCRIPT(timerNumber)
{
    self.smalx = arg(0);
    self.smaly = arg(1);
    self.gameTimeInt = floor(global.gameTime / 60);
    if (global.gameTime < 3600) {
        self.gameTimeMin = 0;
        self.gameTimeSec = self.gameTimeInt;
    } else {
        self.gameTimeMin = floor(self.gameTimeInt / 60);
        self.gameTimeSec = floor(self.gameTimeInt - 60 * self.gameTimeMin);
    }
    self.gameTimeDec = floor((global.gameTime / 60 - self.gameTimeInt) * 100);
    DrawTimerField(self.gameTimeDec);
    DrawTimerMark();
    DrawTimerField(self.gameTimeSec);
    DrawTimerMark();
    DrawTimerField(self.gameTimeMin > kMinutesShown ? Value(kMinutesShown) : Value(self.gameTimeMin));
    return 0;
}

} // namespace game::small_numbers
