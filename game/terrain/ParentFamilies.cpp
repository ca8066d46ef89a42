// The family parents that carry no variables: they exist to be tested by object index,
// and their only events hand over to their own parents.
#include "GameNames.h"

namespace game::parent_families {

GAME_EVENT(subparentMovingWall, PreCreate, 0) { event_inherited(); }

GAME_EVENT(subparentGhostWall, PreCreate, 0) { event_inherited(); }

GAME_EVENT(subparentSolidWall, PreCreate, 0) { event_inherited(); }

GAME_EVENT(sParentSolid, PreCreate, 0) { event_inherited(); }

GAME_EVENT(parentWall, PreCreate, 0) { event_inherited(); }

GAME_EVENT(parentCamera, PreCreate, 0) { event_inherited(); }

GAME_EVENT(parentWater, PreCreate, 0) { event_inherited(); }

GAME_EVENT(parentWater, Step, 0) {}

} // namespace game::parent_families
