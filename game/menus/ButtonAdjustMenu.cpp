// ButtonAdjustMenu, the touch-button adjustment menu.
#include "GameNames.h"

namespace game {

GAME_EVENT(ButtonAdjustMenu, PreCreate, 0) { event_inherited(); }

} // namespace game
