// Tests of the caller's position against view 0.
#include "GameNames.h"

namespace game {

// Strictly inside the view box with the margins: a positive marginX narrows both sides, a
// positive marginTop lowers the top, a positive marginBottom lowers the bottom.
GAME_SCRIPT(scrInView)
{
    self.marginx = arg(0);
    self.marginyTop = arg(1);
    self.marginyBottom = arg(2);
    const bool inside = x > __view_get(0, 0) + self.marginx &&
                        x < __view_get(0, 0) + __view_get(2, 0) - self.marginx &&
                        y > __view_get(1, 0) + self.marginyTop &&
                        y < __view_get(1, 0) + __view_get(3, 0) + self.marginyBottom;
    return inside ? 1 : 0;
}

} // namespace game
