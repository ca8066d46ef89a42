// OptionMenuAndroid, the Android option menu.
#include "MenuPanel.h"

namespace game {

GAME_EVENT(OptionMenuAndroid, PreCreate, 0) { event_inherited(); }

GAME_EVENT(OptionMenuAndroid, Draw, 0) { panel::Draw(); }

} // namespace game
