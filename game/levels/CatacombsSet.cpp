// The Catacombs pattern set: area 2's level parameters and its chunk scripts, and the variant
// set that no area selects.
#include "game/levels/ChunkStore.h"

#include "GameNames.h"

namespace game::catacombs_set {

// Fills the builder's fields and chunk arrays before the side rooms get their chunk numbers, a
// draw that needs levelLength and rightRoomAmt. Both level scripts set the counters, run the same
// five chunk scripts and then store different main templates. Each chunk script fills one array
// through StoreChunks, which counts in the builder's own i.
GAME_SCRIPT(scrLevelPat2)
{
    self.extraColumn = 3;
    self.levelLength = 13 + global.level;
    // The steps at -10 to -2 lay nine empty chunks, and the one at -1 takes the start chunk.
    self.genCount = -10;
    self.rightRoomAmt = 2;
    if (global.level == 3) self.rightRoomAmt = 3;
    self.rightRoomMade = 0;
    self.leftRoomAmt = 0;
    self.shopMade = 0;
    scrStartPat2();
    scrEndPat2();
    scrLeftPat2();
    scrRightPat2();
    scrShopPat2();
    StoreChunks(self.partMain, CatacombsChunks().main);
    self.i = 0;
    return 0;
}

GAME_SCRIPT(script113)
{
    self.extraColumn = 1;
    self.levelLength = 16;
    self.genCount = -10;
    self.rightRoomAmt = 2;
    self.rightRoomMade = 0;
    self.leftRoomAmt = 1;
    self.shopMade = 0;
    scrStartPat2();
    scrEndPat2();
    scrLeftPat2();
    scrRightPat2();
    scrShopPat2();
    StoreChunks(self.partMain, CatacombsVariantMain());
    self.i = 0;
    return 0;
}

GAME_SCRIPT(scrStartPat2)
{
    StoreChunks(self.partStart, CatacombsChunks().start);
    return 0;
}

GAME_SCRIPT(scrEndPat2)
{
    StoreChunks(self.partEnd, CatacombsChunks().end);
    return 0;
}

GAME_SCRIPT(scrLeftPat2)
{
    StoreChunks(self.partLeft, CatacombsChunks().left);
    return 0;
}

// TakeSideRoom draws from this array again while the template it drew is already in sideRoomLog.
GAME_SCRIPT(scrRightPat2)
{
    StoreChunks(self.partRight, CatacombsChunks().right);
    return 0;
}

GAME_SCRIPT(scrShopPat2)
{
    StoreChunks(self.partShopR, CatacombsChunks().shop);
    return 0;
}

} // namespace game::catacombs_set
