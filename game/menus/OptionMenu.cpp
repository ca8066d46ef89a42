// OptionMenu, the option menu of the platforms without one of their own.
#include "MenuPanel.h"

namespace game {

GAME_EVENT(OptionMenu, PreCreate, 0) { event_inherited(); }

GAME_EVENT(OptionMenu, Draw, 0) { panel::Draw(); }

} // namespace game
