// objBackground: a backdrop that moves at a fifth of the view's vertical speed. It draws
// nothing itself, and its Draw event keeps the runtime from drawing its sprite.
#include "GameNames.h"

namespace game::obj_background {

GAME_EVENT_INHERITED(objBackground, PreCreate, 0)

GAME_EVENT(objBackground, Step, 0) { y = __view_get(1, 0) / 5; }

GAME_EVENT(objBackground, Draw, 0) {}

} // namespace game::obj_background
