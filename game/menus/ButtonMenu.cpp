// ButtonMenu, the touch-button menu.
#include "GameNames.h"

namespace game {

GAME_EVENT(ButtonMenu, PreCreate, 0) { event_inherited(); }

} // namespace game
