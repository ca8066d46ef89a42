// The digit split that the sprite-number scripts share: the text of a number, one cell
// per character, into the caller's working array numb.
#pragma once

#include "GameNames.h"

namespace game::hud {

// numb[0 .. length - 1] = the characters of `text` from the left, as digits; a character
// that is not a digit (a sign, a decimal point) becomes -1, a cell left empty. The loop
// counter is the caller's i, as in every drawing script.
inline void SplitDigits(const Value& text, const Value& length)
{
    const Value last = length - 1;
    for (self.i = 0; self.i <= last; self.i += 1) self.numb[self.i] = 0;
    for (self.i = 0; self.i < length; self.i += 1) {
        const Value character = string_char_at(text, length - self.i);
        self.numb[last - self.i] = string_digits(character) == character ? real(character) : Value(-1);
    }
}

// Frame `digit` + `frameOffset` of `sprite` at (x, y); nothing for an empty cell.
inline void DrawDigit(int32_t sprite, const Value& digit, const Value& frameOffset, const Value& x, const Value& y)
{
    if (digit >= 0) draw_sprite(sprite, digit + frameOffset, x, y);
}

} // namespace game::hud
