// OptionMenuAndroid, the Android option menu.
#include "MenuPanel.h"

namespace game::option_menu_android {

GAME_EVENT(OptionMenuAndroid, PreCreate, 0) { event_inherited(); }

GAME_EVENT(OptionMenuAndroid, Draw, 0) { panel::Draw(); }

} // namespace game::option_menu_android
