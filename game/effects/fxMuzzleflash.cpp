// A muzzle flash, played once.
#include "GameNames.h"

namespace game::fx_muzzleflash {

GAME_EVENT_INHERITED(fxMuzzleflash, PreCreate, 0)

GAME_EVENT(fxMuzzleflash, Create, 0) { image_speed = 0.5; }

GAME_EVENT(fxMuzzleflash, Other, 7) { action_kill_object(); }

} // namespace game::fx_muzzleflash
