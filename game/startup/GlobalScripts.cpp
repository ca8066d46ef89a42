// The global scripts, run once at game start before the first room: the compiler's
// initialisers and the object depth table; and the two empty scripts of the start-up.
#include "GameNames.h"

namespace game::global_scripts {

GAME_GLOBAL_SCRIPT(0) { __init_action(); }

GAME_GLOBAL_SCRIPT(1) { __init_global(); }

GAME_GLOBAL_SCRIPT(2) { __global_object_depths(); }

GAME_SCRIPT(___readme) { return 0; }

GAME_SCRIPT(macros) { return 0; }

} // namespace game::global_scripts
