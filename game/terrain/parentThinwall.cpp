// The one-way platforms' parent.
#include "GameNames.h"

namespace game::parent_thinwall {

GAME_EVENT(parentThinwall, PreCreate, 0) { event_inherited(); }

GAME_EVENT(parentThinwall, Create, 0) { self.material = "thin"; }

} // namespace game::parent_thinwall
