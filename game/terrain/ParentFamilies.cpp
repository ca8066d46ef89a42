// The family parents that carry no variables: they exist to be tested by object index,
// and their only events hand over to their own parents.
#include "GameNames.h"

namespace game::parent_families {

GAME_EVENT_INHERITED(subparentMovingWall, PreCreate, 0)

GAME_EVENT_INHERITED(subparentGhostWall, PreCreate, 0)

GAME_EVENT_INHERITED(subparentSolidWall, PreCreate, 0)

GAME_EVENT_INHERITED(sParentSolid, PreCreate, 0)

GAME_EVENT_INHERITED(parentWall, PreCreate, 0)

GAME_EVENT_INHERITED(parentCamera, PreCreate, 0)

GAME_EVENT_INHERITED(parentWater, PreCreate, 0)

GAME_EVENT(parentWater, Step, 0) {}

} // namespace game::parent_families
