// A glow that its owner carries along: a looping animation that does not move by itself.
#include "GameNames.h"

namespace game::fx_fire_light_follow {

GAME_EVENT_INHERITED(fxFireLightFollow, PreCreate, 0)

GAME_EVENT(fxFireLightFollow, Create, 0) { image_speed = 1; }

GAME_EVENT(fxFireLightFollow, Step, 0) {}

} // namespace game::fx_fire_light_follow
