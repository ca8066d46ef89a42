// The gas enemies' parent: its events only pass the enemy parent's defaults on.
#include "GameNames.h"

namespace game::subparent_gas {

GAME_EVENT(subparentGas, PreCreate, 0) { event_inherited(); }

GAME_EVENT(subparentGas, Create, 0) { event_inherited(); }

} // namespace game::subparent_gas
