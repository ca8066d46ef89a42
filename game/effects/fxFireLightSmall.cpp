// A small fire's glow: the fire light's flicker, from its parent.
#include "GameNames.h"

namespace game::fx_fire_light_small {

GAME_EVENT_INHERITED(fxFireLightSmall, PreCreate, 0)

} // namespace game::fx_fire_light_small
