// The living-thing parent: whatever descends from it is alive from its creation.
#include "GameNames.h"

namespace game::parent_life {

GAME_EVENT_INHERITED(parentLife, PreCreate, 0)

GAME_EVENT(parentLife, Create, 0) { self.alive = 1; }

} // namespace game::parent_life
