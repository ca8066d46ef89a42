// The parent of the things a bullet breaks.
#include "GameNames.h"

namespace game::parent_shootable_thing {

GAME_EVENT(parentShootableThing, PreCreate, 0) { event_inherited(); }

GAME_EVENT(parentShootableThing, Create, 0)
{
    self.objHp = 1;
    self.hit = 0;
    self.hitEffect = 0;
}

} // namespace game::parent_shootable_thing
