// The parent of the things a bullet breaks.
#include "GameNames.h"

namespace game::parent_shootable_thing {

GAME_EVENT_INHERITED(parentShootableThing, PreCreate, 0)

GAME_EVENT(parentShootableThing, Create, 0)
{
    self.objHp = 1;
    self.hit = 0;
    self.hitEffect = 0;
}

} // namespace game::parent_shootable_thing
