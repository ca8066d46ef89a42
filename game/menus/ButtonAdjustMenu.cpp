// ButtonAdjustMenu, the touch-button adjustment menu.
#include "GameNames.h"

namespace game::button_adjust_menu {

GAME_EVENT(ButtonAdjustMenu, PreCreate, 0) { event_inherited(); }

} // namespace game::button_adjust_menu
