// DisplayMenu, the desktop display menu.
#include "MenuPanel.h"

namespace game {

GAME_EVENT(DisplayMenu, Draw, 0) { panel::Draw(8); }

} // namespace game
