// sleep, the busy wait of two effects, and three empty scripts that nothing calls.
#include "GameNames.h"

namespace game::utilities {

// Nothing else runs meanwhile: the whole game stands still for the time.
GAME_SCRIPT(sleep)
{
    const Value end = get_timer() + arg(0) * 1000;
    while (get_timer() < end) {
    }
    return 0;
}

GAME_SCRIPT(script123) { return 0; }
GAME_SCRIPT(script124) { return 0; }
GAME_SCRIPT(script125) { return 0; }

} // namespace game::utilities
