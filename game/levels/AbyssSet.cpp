// The Abyss pattern set, and the main chunk sets that the final boss and the credits put in
// place of its main chunks while the level runs.
#include "game/levels/ChunkStore.h"

#include "GameNames.h"

namespace game::abyss_set {

GAME_SCRIPT(scrLevelPat6)
{
    self.extraColumn = 1;
    self.genCount = -10;
    self.bossItemSpawn = 0;
    self.rightRoomAmt = 0;
    self.rightRoomMade = 0;
    self.leftRoomAmt = 0;
    self.shopMade = 0;
    scrStartPat6();
    scrEndPat6();
    scrLeftPat6();
    scrRightPat6();
    scrShopPat6();
    StoreChunks(self.partMain, AbyssChunks().main);
    self.i = 0;
    return 0;
}

GAME_SCRIPT(scrStartPat6)
{
    if (global.easter)
        StoreChunks(self.partStart, {&AbyssHiddenStart(), 1});
    else
        StoreChunks(self.partStart, AbyssChunks().start);
    return 0;
}

GAME_SCRIPT(scrEndPat6)
{
    StoreChunks(self.partEnd, AbyssChunks().end);
    return 0;
}

GAME_SCRIPT(scrLeftPat6)
{
    StoreChunks(self.partLeft, AbyssChunks().left);
    return 0;
}

GAME_SCRIPT(scrRightPat6)
{
    StoreChunks(self.partRight, AbyssChunks().right);
    return 0;
}

GAME_SCRIPT(scrShopPat6)
{
    StoreChunks(self.partShopR, AbyssChunks().shop);
    return 0;
}

// A replacement of the main chunks: entries above the new last index keep their old texts,
// which the draw, bounded by entry 100, never reaches.
void ReplaceMainChunks(std::span<const ChunkTemplate> templates)
{
    StoreChunks(self.partMain, templates);
    self.i = 0;
}

GAME_SCRIPT(scrBossPat2)
{
    self.extraColumn = 2;
    self.bossItemSpawn = 0;
    ReplaceMainChunks(BossChunks().phase2);
    return 0;
}

GAME_SCRIPT(scrBossPat3)
{
    self.extraColumn = 2;
    self.bossItemSpawn = 0;
    ReplaceMainChunks(BossChunks().phase3);
    return 0;
}

GAME_SCRIPT(scrBossPat4)
{
    self.extraColumn = 2;
    ReplaceMainChunks(BossChunks().phase4);
    return 0;
}

GAME_SCRIPT(scrBossPat5)
{
    self.extraColumn = 2;
    ReplaceMainChunks(BossChunks().afterDeath);
    return 0;
}

GAME_SCRIPT(scrBossPatPit)
{
    self.extraColumn = 2;
    ReplaceMainChunks(BossChunks().pit);
    return 0;
}

} // namespace game::abyss_set
