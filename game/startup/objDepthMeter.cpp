// objDepthMeter, the mark of the height at which the player started; it only stands there.
#include "GameNames.h"

namespace game::obj_depth_meter {

GAME_EVENT_INHERITED(objDepthMeter, PreCreate, 0)

} // namespace game::obj_depth_meter
