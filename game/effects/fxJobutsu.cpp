// The puff a dead body vanishes in, played once; its creator sets the sprite, and the
// one-shot parent's animation end removes it.
#include "GameNames.h"

namespace game::fx_jobutsu {

GAME_EVENT_INHERITED(fxJobutsu, PreCreate, 0)

GAME_EVENT(fxJobutsu, Create, 0) { image_speed = 0.3; }

} // namespace game::fx_jobutsu
