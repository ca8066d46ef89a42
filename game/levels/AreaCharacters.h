// What the area character builders share: the character under the walk, its cell's row,
// the bubble burst, and Limbo's table with its two unselected variants.
#pragma once

#include "game/kit/Kit.h"

namespace game {

// The character at position i of levelStr, as one byte (0 past the end): the templates
// hold one byte per character.
char CellCharacter();
// The y of the cell's row: the builder's y plus 16 per row of k.
kit::Value CellY();
// Four instances of `object` within 32 pixels across and 16 up or down of the cell.
void BubbleBurst(int32_t object);
// Limbo's characters; the variants leave out the bubble burst or the spinning gas.
void LimboCharacter(bool bubbles, bool spinningGas);

} // namespace game
