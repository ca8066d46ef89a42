// The Cavern pattern set: area 1's level parameters and its chunk scripts.
#include "game/levels/ChunkStore.h"

#include "GameNames.h"

namespace game::cavern_set {

// Sets the level's length, spacing and side-room counts, then has each chunk script fill one of
// the builder's arrays. The counters get their general values first, and the special cases of
// level 1 overwrite them.
GAME_SCRIPT(scrLevelPat1)
{
    self.extraColumn = global.level + 1;
    self.levelLength = 15 + global.level;
    self.genCount = -10;
    // Lays 29 empty chunks before the start chunk instead of nine; firstBoot then keeps later runs
    // at nine.
    if (global.level == 1 && global.firstBoot != 2) {
        self.genCount = -30;
        global.firstBoot = 2;
    }
    self.rightRoomAmt = choose(2, 2, 3);
    self.rightRoomMade = 0;
    self.shopMade = 0;
    // TakeSideRoom considers a shop only while shopMade is 0, so this level gets none. The area
    // test matters because areas below 1 run this set too.
    if (global.area == 1 && global.level == 1 && global.playStyle != 4) {
        self.shopMade = 1;
        self.rightRoomAmt = 2;
    }
    scrStartPat1();
    scrEndPat1();
    scrRightPat1();
    scrShopPat1();
    StoreChunks(self.partMain, CavernChunks().main);
    return 0;
}

GAME_SCRIPT(scrStartPat1)
{
    StoreChunks(self.partStart, CavernChunks().start);
    return 0;
}

GAME_SCRIPT(scrEndPat1)
{
    StoreChunks(self.partEnd, CavernChunks().end);
    return 0;
}

GAME_SCRIPT(scrRightPat1)
{
    StoreChunks(self.partRight, CavernChunks().right);
    return 0;
}

GAME_SCRIPT(scrShopPat1)
{
    StoreChunks(self.partShopR, CavernChunks().shop);
    return 0;
}

GAME_SCRIPT(scrLeftPat1)
{
    StoreChunks(self.partLeft, CavernChunks().left);
    return 0;
}

} // namespace game::cavern_set
