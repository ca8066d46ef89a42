// The heads-up display's sprite-font numbers: the HUD digit sheet (faces 0-9, edges
// 10-19, shadows 20-29, 8-pixel cells) drawn with a rim of shadow and edge digits.
#include "Digits.h"

namespace game::sprite_numbers {

constexpr int32_t kDigitSheet = 413;
constexpr int32_t kSeparator = 414;
constexpr int32_t kFace = 0, kEdge = 10, kShadow = 20;
constexpr int32_t kSeparatorShadow = 2;

using hud::DrawDigit;

// Takes the number's text, its length into stleng and digits = stleng - 1, and splits it.
Value Split(const Value& number)
{
    const Value text = string(number);
    self.stleng = string_length(text);
    self.digits = self.stleng - 1;
    hud::SplitDigits(text, self.stleng);
    return text;
}

// One HP number in drawSpriteHP: each cell's shadow to the right and below, then its face.
void DrawHpNumber(const Value& number, const Value& left)
{
    Split(number);
    for (self.i = 0; self.i <= self.digits; self.i += 1) {
        const Value digit = self.numb[self.i];
        const Value cx = left + 8 * self.i;
        DrawDigit(kDigitSheet, digit, kShadow, cx + 1, self.smaly);
        DrawDigit(kDigitSheet, digit, kShadow, cx + 1, self.smaly + 1);
        DrawDigit(kDigitSheet, digit, kShadow, cx, self.smaly + 1);
        DrawDigit(kDigitSheet, digit, kFace, cx, self.smaly);
    }
}

GAME_SCRIPT(drawSpriteNumber)
{
    self.smalx = arg(0);
    self.smaly = arg(1);
    self.smalnumb = arg(2);
    Split(self.smalnumb);
    for (self.i = 0; self.i <= self.digits; self.i += 1)
        DrawDigit(kDigitSheet, self.numb[self.i], kShadow, self.smalx + 8 * self.i + 1, self.smaly + 1);
    for (self.i = 0; self.i <= self.digits; self.i += 1)
        DrawDigit(kDigitSheet, self.numb[self.i], kFace, self.smalx + 8 * self.i, self.smaly);
    return 0;
}

// The current HP right-aligned before the separator, the maximum left-aligned after it;
// the third argument is not read.
GAME_SCRIPT(drawSpriteHP)
{
    self.smalx = arg(0) - 4;
    self.smaly = arg(1) - 5;
    self.smalnumb = arg(2);
    self.HPstleng = string_length(string(global.playerHp));
    self.HPmaxstlegn = string_length(string(global.playerHpMax));
    self.HPx = self.smalx - 8 * self.HPstleng - 1;
    self.HPmaxx = self.smalx + 8 + 1;
    DrawHpNumber(global.playerHp, self.HPx);
    draw_sprite(kSeparator, kSeparatorShadow, self.smalx + 1, self.smaly);
    draw_sprite(kSeparator, kSeparatorShadow, self.smalx + 1, self.smaly + 1);
    draw_sprite(kSeparator, kSeparatorShadow, self.smalx, self.smaly + 1);
    draw_sprite(kSeparator, 0, self.smalx, self.smaly);
    DrawHpNumber(global.playerHpMax, self.HPmaxx);
    return 0;
}

// Right-aligned: the last cell ends at x.
GAME_SCRIPT(drawSpriteGemNumber)
{
    self.smalx = arg(0);
    self.smaly = arg(1) - 5;
    self.smalnumb = arg(2);
    Split(self.smalnumb);
    self.smalx -= 8 * self.stleng;
    for (self.i = 0; self.i <= self.digits; self.i += 1) {
        const Value digit = self.numb[self.i];
        const Value cx = self.smalx + 8 * self.i;
        DrawDigit(kDigitSheet, digit, kEdge, cx - 1, self.smaly);
        DrawDigit(kDigitSheet, digit, kEdge, cx, self.smaly - 1);
        DrawDigit(kDigitSheet, digit, kShadow, cx + 1, self.smaly);
        DrawDigit(kDigitSheet, digit, kShadow, cx, self.smaly + 1);
    }
    for (self.i = 0; self.i <= self.digits; self.i += 1)
        DrawDigit(kDigitSheet, self.numb[self.i], kFace, self.smalx + 8 * self.i, self.smaly);
    return 0;
}

// Centred on x and slanted, each cell one pixel lower than the one before; the rim is the
// shadow around the cell, around the cell one pixel lower and one pixel to the right,
// with an edge inside it on the right and bottom.
GAME_SCRIPT(drawSpriteAmmoNumber)
{
    struct Rim {
        int32_t set, dx, dy;
    };
    static constexpr Rim kRim[] = {
        {kShadow, -1, 0}, {kShadow, 0, -1}, {kShadow, 1, 0},  {kShadow, 0, 1},  {kShadow, -1, 1}, {kShadow, 0, 0},
        {kShadow, 1, 1},  {kShadow, 0, 2},  {kShadow, 0, 0},  {kShadow, 1, -1}, {kShadow, 2, 0},  {kShadow, 1, 1},
        {kEdge, 0, 1},    {kEdge, 1, 0}};
    self.smalx = arg(0);
    self.smaly = arg(1);
    self.smalnumb = arg(2);
    Split(self.smalnumb);
    self.numberx = self.smalx - 4 * self.digits;
    for (self.i = 0; self.i <= self.digits; self.i += 1) {
        const Value digit = self.numb[self.i];
        const Value cx = self.numberx + 8 * self.i;
        const Value cy = self.smaly + self.i;
        for (const Rim& rim : kRim) DrawDigit(kDigitSheet, digit, rim.set, cx + rim.dx, cy + rim.dy);
    }
    for (self.i = 0; self.i <= self.digits; self.i += 1)
        DrawDigit(kDigitSheet, self.numb[self.i], kFace, self.numberx + 8 * self.i, self.smaly + self.i);
    return 0;
}

} // namespace game::sprite_numbers
