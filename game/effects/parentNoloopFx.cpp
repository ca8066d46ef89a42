// The one-shot effect parent: plays its sprite once and is gone at the end of it.
#include "GameNames.h"

namespace game::parent_noloop_fx {

GAME_EVENT_INHERITED(parentNoloopFx, PreCreate, 0)

GAME_EVENT(parentNoloopFx, Other, 7) { action_kill_object(); }

} // namespace game::parent_noloop_fx
