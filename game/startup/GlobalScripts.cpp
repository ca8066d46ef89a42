// The global scripts, run once at game start before the first room: the compiler's
// initialisers and the object depth table.
#include "GameNames.h"

namespace game {

GAME_GLOBAL_SCRIPT(0) { __init_action(); }

GAME_GLOBAL_SCRIPT(1) { __init_global(); }

GAME_GLOBAL_SCRIPT(2) { __global_object_depths(); }

} // namespace game
