// The one-way platforms' parent.
#include "GameNames.h"

namespace game::parent_thinwall {

GAME_EVENT_INHERITED(parentThinwall, PreCreate, 0)

GAME_EVENT(parentThinwall, Create, 0) { self.material = "thin"; }

} // namespace game::parent_thinwall
