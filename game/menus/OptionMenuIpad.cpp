// OptionMenuIpad, the tablet option menu.
#include "MenuPanel.h"

namespace game::option_menu_ipad {

GAME_EVENT(OptionMenuIpad, PreCreate, 0) { event_inherited(); }

GAME_EVENT(OptionMenuIpad, Draw, 0) { panel::Draw(); }

} // namespace game::option_menu_ipad
