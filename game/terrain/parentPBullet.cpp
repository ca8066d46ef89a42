// The player's bullets' parent: what the bullet code fills from the gun.
#include "GameNames.h"

namespace game::parent_p_bullet {

GAME_EVENT_INHERITED(parentPBullet, PreCreate, 0)

GAME_EVENT(parentPBullet, Create, 0)
{
    self.allSet = 0;
    self.hitWallFx = 101;
    self.bdmg = 0;
    self.bSpeed = 0;
    self.bDir = 0;
    self.bBounce = 0;
    self.bConsistent = 0;
    self.bWave = 0;
    self.bRange = 0;
    self.bExplode = 0;
    self.hitMemCount = 0;
    self.hitMem[0] = -1;
    self.hitIgnore = 0;
    self.xsp = 0;
    self.ysp = 0;
}

} // namespace game::parent_p_bullet
