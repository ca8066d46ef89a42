// LanguageMenu, the language menu.
#include "MenuPanel.h"

namespace game {

GAME_EVENT(LanguageMenu, PreCreate, 0) { event_inherited(); }

GAME_EVENT(LanguageMenu, Draw, 0) { panel::Draw(); }

} // namespace game
