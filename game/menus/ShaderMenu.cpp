// ShaderMenu, the palette menu.
#include "GameNames.h"

namespace game {

GAME_EVENT(ShaderMenu, PreCreate, 0) { event_inherited(); }

} // namespace game
