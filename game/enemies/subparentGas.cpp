// The gas enemies' parent: its events only pass the enemy parent's defaults on.
#include "GameNames.h"

namespace game::subparent_gas {

GAME_EVENT_INHERITED(subparentGas, PreCreate, 0)

GAME_EVENT_INHERITED(subparentGas, Create, 0)

} // namespace game::subparent_gas
