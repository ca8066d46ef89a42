// OptionMenuPC, the desktop option menu.
#include "MenuPanel.h"

namespace game {

GAME_EVENT(OptionMenuPC, PreCreate, 0) { event_inherited(); }

GAME_EVENT(OptionMenuPC, Draw, 0) { panel::Draw(); }

} // namespace game
