// DebugMenu, the debug menu.
#include "GameNames.h"

namespace game::debug_menu {

GAME_EVENT(DebugMenu, PreCreate, 0) { event_inherited(); }

} // namespace game::debug_menu
