// Pattern set 5, which no area selects: bare well chunks, the Abyss's end chunks and left
// rooms, and side rooms and shops of its own.
#include "game/levels/ChunkStore.h"

#include "GameNames.h"

namespace game::pattern5_set {

GAME_SCRIPT(scrLevelPat5)
{
    self.extraColumn = 16;
    self.levelLength = 24;
    self.genCount = -10;
    self.rightRoomAmt = 1;
    self.rightRoomMade = 0;
    self.leftRoomAmt = 0;
    self.shopMade = 0;
    scrStartPat5();
    scrEndPat5();
    scrLeftPat5();
    scrRightPat5();
    scrShopPat5();
    StoreChunks(self.partMain, Pattern5Chunks().main);
    self.i = 0;
    return 0;
}

GAME_SCRIPT(scrStartPat5)
{
    StoreChunks(self.partStart, Pattern5Chunks().start);
    return 0;
}

GAME_SCRIPT(scrEndPat5)
{
    StoreChunks(self.partEnd, Pattern5Chunks().end);
    return 0;
}

GAME_SCRIPT(scrLeftPat5)
{
    StoreChunks(self.partLeft, Pattern5Chunks().left);
    return 0;
}

GAME_SCRIPT(scrRightPat5)
{
    StoreChunks(self.partRight, Pattern5Chunks().right);
    return 0;
}

GAME_SCRIPT(scrShopPat5)
{
    StoreChunks(self.partShopR, Pattern5Chunks().shop);
    return 0;
}

} // namespace game::pattern5_set
