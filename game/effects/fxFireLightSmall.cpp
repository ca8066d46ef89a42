// A small fire's glow: the fire light's flicker, from its parent.
#include "GameNames.h"

namespace game::fx_fire_light_small {

GAME_EVENT(fxFireLightSmall, PreCreate, 0) { event_inherited(); }

} // namespace game::fx_fire_light_small
