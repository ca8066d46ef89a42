// The vertical gases, which sink or rise through the well's view and come back past its
// other edge: where one starts at creation, out of the view, and its re-entry.
#pragma once

#include "GameNames.h"

namespace game {

struct GasBody;

// The sinking gas's face, which other vertical gases wear too.
constexpr int32_t kGasFaceSprite = 364;

// Where a gas made in the well starts: 16 to 64 pixels above view 0, or 16 to 16 ×
// `belowRows` pixels below it. `SameSide`: above when placed above the view's top, else
// below; `OtherSide`: above when placed below the view's top, else below. Only `y` moves.
enum class GasStart : uint8_t { SameSide, OtherSide };

inline void GasPlaceOutside(GasStart start, int32_t belowRows)
{
    const Value top = __view_get(1, 0);
    const bool above = start == GasStart::SameSide ? y < top : y > top;
    if (above) y = top - 16 * irandom_range(1, 4);
    else y = top + __view_get(3, 0) + 16 * irandom_range(1, belowRows);
}

// The edge of view 0 a gas leaves by.
enum class GasEdge : uint8_t { Bottom, Top };

// A gas more than `beyond` pixels past `edge` comes back 16 or 32 pixels outside the other
// edge, in one of the nine columns of the well from 176 to 304; then it goes, without
// dying, when `counted` has `cap` instances or more (descendants included, itself too where
// it is one). Only `xx` and `yy` move: `x` and `y` follow at the next Step, and the puffs
// in flight run out where they are.
inline void GasReenter(GasEdge edge, int32_t counted, int32_t cap, double beyond = 64)
{
    const Value top = __view_get(1, 0);
    const Value bottom = top + __view_get(3, 0);
    const bool past = edge == GasEdge::Bottom ? self.yy > bottom + beyond : self.yy < top - beyond;
    if (!past) return;
    const Value outside = 16 * irandom_range(1, 2);
    self.yy = edge == GasEdge::Bottom ? top - outside : bottom + outside;
    self.xx = 160 + 16 * irandom_range(1, 9);
    if (instance_number(counted) >= cap) instance_destroy();
}

// The slow descender's values with its start out of view, which the fast descender's
// Create gives too (gasDescendSlow.cpp).
void GasDescenderValues();

// The rising gases' values with their start out of view, their cruising speed drawn from
// `speedLow` to `speedHigh`; then their course straight up (gasAscend.cpp).
void GasRiserValues(GasStart start, double speedLow, double speedHigh);
void GasRiserCourse();
// The rising gases' motion.
void GasRise(const GasBody& body);

} // namespace game
