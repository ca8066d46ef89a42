// objBuilder, the host of the level builder: its scripts build the level step by step.
#include "GameNames.h"

namespace game::obj_builder {

GAME_EVENT_INHERITED(objBuilder, PreCreate, 0)

GAME_EVENT(objBuilder, Create, 0) { scrBuilderCreation(); }

GAME_EVENT(objBuilder, Step, 0) { scrBuilder(); }

} // namespace game::obj_builder
