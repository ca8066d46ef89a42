// A plain wall: its empty events keep the wall tile's look and culling off it.
#include "GameNames.h"

namespace game::wall {

GAME_EVENT_INHERITED(Wall, PreCreate, 0)

GAME_EVENT(Wall, Create, 0) {}

GAME_EVENT(Wall, Step, 2) {}

} // namespace game::wall
