// The parent of the walls that bullets wear down.
#include "GameNames.h"

namespace game::subparent_shootable_wall {

GAME_EVENT_INHERITED(subparentShootableWall, PreCreate, 0)

GAME_EVENT(subparentShootableWall, Create, 0)
{
    self.wallHp = 5;
    self.hit = 0;
}

} // namespace game::subparent_shootable_wall
