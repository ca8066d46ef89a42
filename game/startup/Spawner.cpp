// Spawner, the host of the enemy spawner that the level builder places once per level.
#include "GameNames.h"

namespace game::spawner {

GAME_EVENT_INHERITED(Spawner, PreCreate, 0)

GAME_EVENT(Spawner, Create, 0) { spawnerInit(); }

GAME_EVENT(Spawner, Step, 0) { spawnerStep(); }

} // namespace game::spawner
