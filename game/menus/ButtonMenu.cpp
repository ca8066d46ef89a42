// ButtonMenu, the touch-button menu.
#include "GameNames.h"

namespace game::button_menu {

GAME_EVENT(ButtonMenu, PreCreate, 0) { event_inherited(); }

} // namespace game::button_menu
